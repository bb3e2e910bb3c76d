// The fan's operating point, the heat exchanger's step and the mixing
// unit's opening; expected numbers from geraete_werte.py beside this file.

#include "components/flue/ModulSeiten.h"
#include "components/heat/abgasabluft/AbgasAbluft.h"
#include "components/heat/sauger/Sauger.h"
#include "components/heat/wtauscher/WTauscher.h"
#include "foundation/app/RecordingPageFactory.h"
#include "foundation/strings/StringTable.h"
#include "tests/components/heat/HeatTestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace kestrel::test {
namespace {

// --- Fan ---------------------------------------------------------------------------------

class SaugerTest : public HeatTest {
protected:
    // Reference values of a calculated single-occupancy system.
    static void Referenzwerte(CSauger& s) {
        s.m_dT.SetValue(150.04);
        s.m_dPL = 100000.0;
        s.m_dR = 300.0;
        s.m_dMassenstrom = 0.01;
        s.m_dRho2 = 0.9;
        s.m_dW2 = 2.0;
        s.m_dRho3 = 0.85;
    }
    static void Betriebsdaten(CSauger& s, int throttle, int mode = 0) {
        s.m_Drossel.SetValue(throttle);
        Referenzwerte(s);
        s.SetBetriebsdaten(1.5, 3.456, true, mode, 2, 0.005);
    }
};

TEST_F(SaugerTest, NewFanIsSwitchedOff) {
    CSauger s;
    EXPECT_EQ(s.m_Drossel.GetValue(), -1);
    EXPECT_EQ(s.m_nAus, 1);
    EXPECT_EQ(s.m_nHerstellerAusListe, 1);
    EXPECT_EQ(s.m_nTypAusListe, 1);
    EXPECT_DOUBLE_EQ(s.m_dZetaH, 0.7);
    EXPECT_EQ(s.m_nHnr, -1);
    EXPECT_EQ(s.GetBezeichnung(), "Rauchsauger");
}

TEST_F(SaugerTest, OperatingDataTurnTheThrottle) {
    struct Fall {
        int throttle, mode, expected;
    };
    for (const Fall f : {Fall{-1, 0, 0}, Fall{0, 0, 0}, Fall{1, 0, 1}, Fall{1, 1, -1}, Fall{-1, 1, -1}}) {
        CSauger s;
        Betriebsdaten(s, f.throttle, f.mode);
        EXPECT_EQ(s.m_Drossel.GetValue(), f.expected) << f.throttle << " mode " << f.mode;
        EXPECT_DOUBLE_EQ(s.m_dPD.GetValue(), 25.0) << "fuel test on a fan never entered";
        EXPECT_DOUBLE_EQ(s.m_dPVerf, 3.46);
    }
}

TEST_F(SaugerTest, OperatingPoint) {
    struct Fall {
        const char* name;
        int throttle, mode, combined;
        bool volumeEntered;
        double zetaD, pF, v;
    };
    const Fall faelle[] = {
        {"throttle", 1, 0, 0, false, 9.25925925926, 34.59, 45.7},
        {"combined flues", 1, 0, 1, false, 9.25925925926, 37.47, 45.7},
        {"entered volume flow", 1, 0, 0, true, 9.25925925926, 34.59, 99.0},
        {"multiple occupancy", 1, 1, 0, false, 0.0, 21.54, 45.7},
    };
    for (const Fall& f : faelle) {
        CSauger s;
        Betriebsdaten(s, f.throttle, f.mode);
        s.m_nZuegeZusammen = f.combined;
        if (f.volumeEntered) {
            s.m_dV.SetValue(99.0);
            s.OnValueChanged(s.m_dV);
        }
        EXPECT_TRUE(s.CalcBetriebspunkt()) << f.name;
        EXPECT_DOUBLE_EQ(s.m_dT.GetValue(), 150.0) << f.name;
        EXPECT_NEAR(s.m_dRho.GetValue(), 0.787742723227, 1e-11) << f.name;
        EXPECT_NEAR(s.m_dZetaD.GetValue(), f.zetaD, 1e-10) << f.name;
        EXPECT_DOUBLE_EQ(s.m_dPF.GetValue(), f.pF) << f.name;
        EXPECT_DOUBLE_EQ(s.m_dV.GetValue(), f.v) << f.name;
    }
}

TEST_F(SaugerTest, WithoutOperatingDataNothingIsComputable) {
    CSauger s;
    s.m_Drossel.SetValue(1);
    s.m_dPF.SetValue(7.0);
    s.m_dRho.SetValue(0.9);
    s.m_dZetaD.SetValue(3.0);
    EXPECT_FALSE(s.CalcBetriebspunkt());
    EXPECT_DOUBLE_EQ(s.m_dPF.GetValue(), 7.0);
    EXPECT_DOUBLE_EQ(s.m_dRho.GetValue(), 0.9);
    // The gas constant known, the air pressure not: no density, the previous one stays.
    s.m_dR = 300.0;
    EXPECT_FALSE(s.CalcBetriebspunkt());
    EXPECT_DOUBLE_EQ(s.m_dRho.GetValue(), 0.9);
    // Density known, but neither area nor the second case: P_F and zeta_D keep their values.
    s.m_dPL = 100000.0;
    EXPECT_FALSE(s.CalcBetriebspunkt());
    EXPECT_DOUBLE_EQ(s.m_dRho.GetValue(), 100000.0 / 300.0 / 273.15);  // at 0 degC
    EXPECT_DOUBLE_EQ(s.m_dPF.GetValue(), 7.0);
    EXPECT_DOUBLE_EQ(s.m_dZetaD.GetValue(), 3.0);
    EXPECT_FALSE(std::isnan(s.m_dW));
}

// A fan whose operating data were handed without SetBetriebsdaten keeps the
// throttle -1: in single occupancy that is no "without throttle", so zeta_D
// follows P_D (geraete_werte.py, as with the throttle).
TEST_F(SaugerTest, ThrottleStillMinusOneTakesZetaFromPD) {
    CSauger s;
    ASSERT_EQ(s.m_Drossel.GetValue(), -1);
    Referenzwerte(s);
    s.m_dSE = 1.5;
    s.m_dPVerf = 3.46;
    s.m_dFlaeche = 0.005;
    s.m_dPD.SetValue(25.0);
    EXPECT_TRUE(s.CalcBetriebspunkt());
    EXPECT_NEAR(s.m_dZetaD.GetValue(), 9.25925925926, 1e-10);
    EXPECT_DOUBLE_EQ(s.m_dPF.GetValue(), 34.59);
}

// F2 on a value: the preset. P_D and t take theirs; V and P_F go back to
// the computation, which the operating point at once carries out.
TEST_F(SaugerTest, PresetHandsTheValueBackToTheComputation) {
    CSauger s;
    Betriebsdaten(s, 1);
    s.m_dTRef = 140.0;
    s.m_dV.SetValue(99.0);
    s.OnValueChanged(s.m_dV);
    s.m_dPF.SetValue(7.0);
    s.OnValueChanged(s.m_dPF);
    s.m_dPD.SetValue(40.0);
    s.OnValueChanged(s.m_dPD);
    ASSERT_EQ(s.m_dV.GetState(), kStateUser);
    ASSERT_DOUBLE_EQ(s.m_dV.GetValue(), 99.0);
    ASSERT_DOUBLE_EQ(s.m_dPF.GetValue(), 7.0);

    s.SetDefault(s.m_dPD);
    EXPECT_DOUBLE_EQ(s.m_dPD.GetValue(), 25.0);
    EXPECT_EQ(s.m_dPD.GetState(), kStatePreset);
    EXPECT_DOUBLE_EQ(s.m_dV.GetValue(), 99.0) << "an entered V stays";
    s.SetDefault(s.m_dV);
    EXPECT_EQ(s.m_dV.GetState(), kStatePreset);
    EXPECT_DOUBLE_EQ(s.m_dV.GetValue(), 45.7);
    EXPECT_DOUBLE_EQ(s.m_dPF.GetValue(), 7.0) << "an entered P_F stays";
    s.SetDefault(s.m_dPF);
    EXPECT_EQ(s.m_dPF.GetState(), kStatePreset);
    EXPECT_DOUBLE_EQ(s.m_dPF.GetValue(), 34.59);
    s.SetDefault(s.m_dT);
    EXPECT_DOUBLE_EQ(s.m_dT.GetValue(), 140.0);
    EXPECT_EQ(s.m_dT.GetState(), kStatePreset);
}

// Multiple occupancy has no throttle: the data sheet says so and shows no draught loss.
TEST_F(SaugerTest, DataSheetOfMultipleOccupancy) {
    CSauger s;
    Betriebsdaten(s, 1, 1);
    AusgabeZeilen lines;
    int n = 0;
    s.Datenblatt(n, lines);
    std::string drossel;
    bool zugbedarf = false;
    for (const auto& l : lines) {
        if (l->m_Spalte[CAusgabeZeile::kBezeichnung] == "Drosselklappe") drossel = l->m_Spalte[CAusgabeZeile::kWert1];
        if (l->m_Spalte[CAusgabeZeile::kBezeichnung] == "- Zugbedarf") zugbedarf = true;
    }
    EXPECT_EQ(drossel, "nicht vorhanden");
    EXPECT_FALSE(zugbedarf);
}

TEST_F(SaugerTest, ResistancePressureAndInfoLines) {
    CSauger s;
    s.m_dOmega.SetValue(2.0);
    EXPECT_DOUBLE_EQ(s.CalcDruckZeta(0.01, 0.8), 2.0 * 0.01 * 0.01 / 0.8);
    EXPECT_DOUBLE_EQ(s.m_dDruckZeta.GetValue(), 0.00025);
    int cursor = 5;
    ValueLine line;
    EXPECT_EQ(s.GetValueLine(cursor, line, 0, 0), 1) << "line 5 without the DIN flag is empty";
    EXPECT_TRUE(line.label.empty());
    EXPECT_EQ(s.GetValueLine(cursor, line, 0, 0), 0);
}

TEST_F(SaugerTest, DataSheet) {
    CSauger s;
    s.m_Hersteller.SetValue("Rauchfix-\t7");
    s.m_Typ.SetValue("RS 200-\t3");
    s.m_Drossel.SetValue(1);
    s.m_Din18160.SetValue(1);
    AusgabeZeilen lines;
    int n = 0;
    s.Datenblatt(n, lines);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(s.m_nHnr, 7);
    std::vector<std::string> labels;
    for (const auto& l : lines) labels.push_back(l->m_Spalte[CAusgabeZeile::kBezeichnung]);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1]->m_Spalte[CAusgabeZeile::kWert1], "Rauchfix") << "no manufacturer table here";
    EXPECT_EQ(lines[2]->m_Spalte[CAusgabeZeile::kWert1], "RS 200");
    EXPECT_NE(std::find(labels.begin(), labels.end(), "- Zugbedarf"), labels.end());
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Widerstandsdruck (RS auser Betrieb)"), labels.end());
    EXPECT_EQ(labels.back(), " ");
}

// --- Heat exchanger -----------------------------------------------------------------------

class WTauscherTest : public HeatTest {
protected:
    void SetUp() override {
        HeatTest::SetUp();
        structure->grunddaten->m_dPlAktuell = 101325.0;
        structure->grunddaten->m_dSe.SetValue(1.5);
        w.SetAufBau(structure.get());
        w.m_dTaVL.SetValue(60.0);
        w.m_dPfVL.SetValue(12.0);
        w.m_dTaTL.SetValue(45.0);
        w.m_dPfTL.SetValue(4.0);
        w.m_Eintritt.m_Form.SetValue(0);
        w.m_Eintritt.m_dD.SetValue(0.2);
        w.m_Austritt.m_Form.SetValue(0);
        w.m_Austritt.m_dD.SetValue(0.15);
        w.m_Eintritt.Berechne(true);
        w.m_Austritt.Berechne(true);
        w.m_Zeta.m_InletKind.SetValue(ZetaUebergang::kManuell);
        w.m_Zeta.m_InletZeta.SetValue(0.4);
        w.m_Zeta.m_OutletKind.SetValue(ZetaUebergang::kManuell);
        w.m_Zeta.m_OutletZeta.SetValue(0.25);
        w.SetQuerschnittNach(0.03);
        in.m_dMassenstrom = 0.015;
        in.m_dMassenstrom2 = 0.005;
        in.m_Satz0.m_dR = 300.0;
        in.m_Satz0.m_dT = 150.0;
        in.m_Satz1.m_dT = 150.0;
        in.m_dFlaeche = 0.05;
        in.m_dPzeSumme = 100.0;
        in.m_dPzSumme = 200.0;
    }
    CWTauscher w;
    AbgasZustand in;
};

TEST_F(WTauscherTest, PositionDecidesTheSignOfTheLoss) {
    const double dP = 12.389226006;
    for (int position : {1, 2}) {
        structure->waermetauscher = position;
        const AbgasZustand* out = w.Calc(&in, 1, -1, nullptr, 0);
        ASSERT_NE(out, nullptr);
        const CRechnen& r = *w.Schritte().at(0);
        EXPECT_NEAR(r.m_dRhoEin.GetValue(), 0.798180314309, 1e-10);
        EXPECT_NEAR(r.m_dWAus.GetValue(), 1.1163543167, 1e-10);
        EXPECT_NEAR(r.m_dPR.GetValue(), 0.101552174915, 1e-11);
        EXPECT_NEAR(r.m_dPG.GetValue(), 0.157931829086, 1e-11);
        EXPECT_NEAR(r.m_dPRges.GetValue(), dP, 1e-9);
        EXPECT_NEAR(w.m_dVolVL.GetValue(), 71.0193930422, 1e-8);
        EXPECT_DOUBLE_EQ(out->m_Satz0.m_dT, 60.0);
        EXPECT_DOUBLE_EQ(out->m_Satz1.m_dT, 60.0);
        EXPECT_NEAR(out->m_dFlaeche, 0.0176714586787, 1e-12);
        if (position == 1) {
            EXPECT_NEAR(out->m_dPzeSumme, 100.0 + dP, 1e-9);
            EXPECT_DOUBLE_EQ(out->m_dPzSumme, 200.0);
        } else {
            EXPECT_DOUBLE_EQ(out->m_dPzeSumme, 100.0);
            EXPECT_NEAR(out->m_dPzSumme, 200.0 - dP, 1e-9);
        }
    }
    // A negative delivery pressure lowers the loss.
    structure->waermetauscher = 1;
    w.m_dPfVL.SetValue(-2500.0);
    EXPECT_NEAR(w.Calc(&in, 1, -1, nullptr, 0)->m_dPzeSumme, 100.0 + dP - 12.0 - 2500.0, 1e-9);
}

TEST_F(WTauscherTest, TransitionModes) {
    structure->waermetauscher = 1;
    // Mode 3: no transition losses, only the delivery pressure.
    w.m_Zeta.m_InletKind.SetValue(ZetaUebergang::kOhne);
    w.m_Zeta.m_OutletKind.SetValue(ZetaUebergang::kOhne);
    w.Calc(&in, 1, -1, nullptr, 0);
    EXPECT_DOUBLE_EQ(w.Schritte()[0]->m_dPR.GetValue(), 0.0);
    EXPECT_DOUBLE_EQ(w.Schritte()[0]->m_dPG.GetValue(), 0.0);
    EXPECT_DOUBLE_EQ(w.Schritte()[0]->m_dPRges.GetValue(), 12.0);
    // Mode 2 takes the entered zeta unchanged (0.4 and 0.25 above).
    w.m_Zeta.m_InletKind.SetValue(ZetaUebergang::kManuell);
    w.m_Zeta.m_InletZeta.SetValue(0.37);
    w.Calc(&in, 1, -1, nullptr, 0);
    EXPECT_DOUBLE_EQ(w.m_Zeta.m_Entries[CZeta::kEntryInlet].m_Zeta.GetValue(), 0.37);
    EXPECT_NEAR(w.Schritte()[0]->m_dPR.GetValue(), 0.37 * 0.798180314309 / 2 * std::pow(0.797588916779, 2), 1e-10);
}

TEST_F(WTauscherTest, PartLoadWithoutItsFlagUsesFullLoadValues) {
    structure->waermetauscher = 1;
    w.m_nTeillast = 0;
    w.Calc(&in, 2, -1, nullptr, 0);
    EXPECT_DOUBLE_EQ(w.Schritte()[0]->m_dTo.GetValue(), 60.0);
    EXPECT_NEAR(w.Schritte()[0]->m_dPRges.GetValue(), 12.389226006, 1e-9);
    EXPECT_NEAR(w.m_dVolTL.GetValue(), 71.0193930422, 1e-8);
    EXPECT_DOUBLE_EQ(w.m_dVolVL.GetValue(), 0.0);
    // With the flag the part-load values apply.
    w.m_nTeillast = 1;
    w.Calc(&in, 2, -1, nullptr, 0);
    EXPECT_DOUBLE_EQ(w.Schritte()[0]->m_dTo.GetValue(), 45.0);
    // An outlet above the inlet marks the kind of the case.
    w.m_dTaVL.SetValue(170.0);
    w.Calc(&in, 1, -1, nullptr, 0);
    EXPECT_EQ(w.m_nUeberVL, 1);
    EXPECT_EQ(w.m_nUeberTL, 0);
}

// The case flags choose the values: 0x01 and 0x20 count as full load, so
// only the plain part-load case 2 takes the part-load values, and only with
// the part-load flag (geraete_werte.py: 60 degC and 12 Pa give a total of
// 12.389226006 Pa and 71.0193930422 m3/h, 45 degC and 4 Pa 4.37855974109 Pa
// and 67.821761658 m3/h).
TEST_F(WTauscherTest, CaseFlagsAndPartLoadFlagChooseTheValues) {
    structure->waermetauscher = 1;
    for (const int code : {0x01, 0x20, 0x02, 0x22}) {
        for (const int teillast : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "case " << code << " part-load flag " << teillast);
            w.m_nTeillast = teillast;
            w.m_dVolVL.SetValue(0.0);
            w.m_dVolTL.SetValue(0.0);
            const AbgasZustand* out = w.Calc(&in, code, -1, nullptr, 0);
            ASSERT_NE(out, nullptr);
            const bool voll = code != 0x02;
            const bool teilwerte = !voll && teillast != 0;
            const double dP = teilwerte ? 4.37855974109 : 12.389226006;
            const double v = teilwerte ? 67.821761658 : 71.0193930422;
            EXPECT_DOUBLE_EQ(w.Schritte()[0]->m_dTo.GetValue(), teilwerte ? 45.0 : 60.0);
            EXPECT_NEAR(w.Schritte()[0]->m_dPRges.GetValue(), dP, 1e-9);
            EXPECT_NEAR(out->m_dPzeSumme, 100.0 + dP, 1e-9);
            EXPECT_NEAR(w.m_dVolVL.GetValue(), voll ? v : 0.0, 1e-8);
            EXPECT_NEAR(w.m_dVolTL.GetValue(), voll ? 0.0 : v, 1e-8);
        }
    }
}

// The pressure pass takes the record's total out of the pressure balance
// and into the resistance sum, and hands on the inlet's velocity and density.
TEST_F(WTauscherTest, PressurePassMovesTheRecordTotal) {
    structure->waermetauscher = 2;
    w.Calc(&in, 1, -1, nullptr, 0);
    AbgasZustand s;
    s.m_dPzSumme = 50.0;
    s.m_dPSumme2 = 7.0;
    const AbgasZustand* out = w.CalcDruecke(&s, 0, 0, 0);
    ASSERT_NE(out, nullptr);
    EXPECT_NEAR(out->m_dPzSumme, 50.0 - 12.389226006, 1e-9);
    EXPECT_NEAR(out->m_dPSumme2, 7.0 + 12.389226006, 1e-9);
    EXPECT_NEAR(out->m_dWVor, 0.797588916779, 1e-10);
    EXPECT_NEAR(out->m_dRhoVor, 0.798180314309, 1e-10);
}

// Which connection dimensions the range check reads, by shape: round and
// square the diameter item, rectangular both clear widths, oval none; the
// part-load values only with the part-load flag. Every diameter item and
// second width is out of range, every first width within it.
TEST_F(WTauscherTest, ValidationByShapeAndPartLoadFlag) {
    w.m_dTaTL.SetValue(1200.0);
    w.m_dPfTL.SetValue(2000.0);
    for (CAnschluss* a : {&w.m_Eintritt, &w.m_Austritt}) {
        a->m_dD.SetValue(0.01);
        a->m_dW1.SetValue(0.2);
        a->m_dW2.SetValue(0.01);
    }
    const std::vector<int> nachForm[] = {{1047, 1051}, {1047, 1051}, {1048, 1052}, {}};
    for (int form = 0; form < 4; ++form) {
        for (const int teillast : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "shape " << form << " part-load flag " << teillast);
            w.m_Eintritt.m_Form.SetValue(form);
            w.m_Austritt.m_Form.SetValue(form);
            w.m_nTeillast = teillast;
            std::vector<int> ids;
            std::vector<int> erwartet;
            if (teillast) erwartet = {1036, 1039};
            for (const int id : nachForm[form]) erwartet.push_back(id);
            EXPECT_EQ(w.Validate(nullptr, &ids), !erwartet.empty());
            EXPECT_EQ(ids, erwartet);
        }
    }
}

// Transition modes 0 and 1 take their zeta from the areas (contraction at the
// inlet, expansion at the outlet, sudden or conical) and mark it as computed.
TEST_F(WTauscherTest, SuddenAndConicalTransitions) {
    structure->waermetauscher = 1;
    struct Fall {
        int kind;
        double angle;
        unsigned inlet, outlet;  // the entries' names
    };
    for (const Fall f : {Fall{ZetaUebergang::kScharf, 0.0, 135, 134}, Fall{ZetaUebergang::kKonisch, 30.0, 136, 136}}) {
        SCOPED_TRACE(f.kind);
        w.m_Zeta.m_InletKind.SetValue(f.kind);
        w.m_Zeta.m_InletAngle.SetValue(f.angle);
        w.m_Zeta.m_OutletKind.SetValue(f.kind);
        w.m_Zeta.m_OutletAngle.SetValue(f.angle);
        w.Calc(&in, 1, -1, nullptr, 0);
        CZeta ref;
        const double aE = w.m_Eintritt.m_dFlaeche.GetValue();
        const double aA = w.m_Austritt.m_dFlaeche.GetValue();
        const bool scharf = f.kind == ZetaUebergang::kScharf;
        const double zE = scharf ? ref.CalcContractionZeta(0.05, aE) : ref.CalcConicalContractionZeta(f.angle, 0.05, aE);
        const double zA = scharf ? ref.CalcExpansionZeta(aA, 0.03) : ref.CalcConicalExpansionZeta(f.angle, aA, 0.03);
        EXPECT_GT(zE, 0.0);
        EXPECT_GT(zA, 0.0);
        EXPECT_DOUBLE_EQ(w.m_Zeta.m_InletZeta.GetValue(), zE);
        EXPECT_DOUBLE_EQ(w.m_Zeta.m_OutletZeta.GetValue(), zA);
        const CRechnen& r = *w.Schritte()[0];
        EXPECT_NEAR(r.m_dPR.GetValue(), zE * r.m_dRhoEin.GetValue() / 2.0 * std::pow(r.m_dWEin.GetValue(), 2), 1e-12);
        EXPECT_NEAR(r.m_dPG.GetValue(), zA * r.m_dRhoAus.GetValue() / 2.0 * std::pow(r.m_dWAus.GetValue(), 2), 1e-12);
        EXPECT_EQ(w.m_Zeta.m_Entries[CZeta::kEntryInlet].m_Name.GetValue(), LoadString(f.inlet));
        EXPECT_EQ(w.m_Zeta.m_Entries[CZeta::kEntryOutlet].m_Name.GetValue(), LoadString(f.outlet));
        EXPECT_EQ(w.m_Zeta.m_Entries[CZeta::kEntryInlet].m_Zeta.GetState(), kStatePreset);
    }
}

// One step index names one case: removing a step moves the later ones down.
TEST_F(WTauscherTest, RemoveStepMovesTheLaterStepsDown) {
    for (int step = -1; step < 3; ++step) {
        w.m_dTaVL.SetValue(50.0 + 10.0 * std::max(step, 0));
        w.Calc(&in, 1, step < 0 ? -1 : step, nullptr, 0);
    }
    ASSERT_EQ(w.GetLetzterSchritt(), 2);
    w.RemoveStep(5);
    EXPECT_EQ(w.GetLetzterSchritt(), 2);
    w.RemoveStep(0);
    ASSERT_EQ(w.GetLetzterSchritt(), 1);
    EXPECT_DOUBLE_EQ(w.Schritte()[0]->m_dTo.GetValue(), 60.0);
    EXPECT_DOUBLE_EQ(w.Schritte()[1]->m_dTo.GetValue(), 70.0);
}

TEST_F(WTauscherTest, ZeroAreaGivesNoNaN) {
    w.m_Eintritt.m_dFlaeche.SetValue(0.0);
    w.m_Austritt.m_dFlaeche.SetValue(0.0);
    in.m_Satz0.m_dR = 0.0;
    in.m_Satz1.m_dR = 0.0;
    const AbgasZustand* out = w.Calc(&in, 1, -1, nullptr, 0);
    const CRechnen& r = *w.Schritte()[0];
    for (double v : {r.m_dRhoEin.GetValue(), r.m_dWEin.GetValue(), r.m_dPRges.GetValue(), out->m_dPzSumme,
                     out->m_dPzeSumme, w.m_dVolVL.GetValue()})
        EXPECT_FALSE(std::isnan(v) || std::isinf(v));
}

TEST_F(WTauscherTest, PagesNeedAHeatGenerator) {
    RecordingPageFactory factory;
    ScopedPageFactory guard{factory};
    PageList pages;
    EXPECT_FALSE(w.CreatePages(pages, nullptr));
    EXPECT_TRUE(pages.empty());
    CWaerme erste(structure.get());
    erste.m_TeillastErlaubt.SetValue(1);
    EXPECT_TRUE(w.CreatePages(pages, &erste));
    EXPECT_EQ(pages.size(), 2u);
    EXPECT_EQ(w.m_nTeillast, 1);
    ASSERT_EQ(factory.Created().size(), 2u);
    EXPECT_EQ(factory.Created()[0].templateId, 428);
    EXPECT_EQ(factory.Created()[1].templateId, 450);
}

// --- Mixing unit ---------------------------------------------------------------------------

TEST_F(HeatTest, MixingUnitOpening) {
    CAbgasAbluft::ForgetLimits();
    CAbgasAbluft a;
    EXPECT_EQ(a.m_Oeffnung.m_Form.GetValue(), 2);
    EXPECT_DOUBLE_EQ(a.m_Oeffnung.m_dW1.GetValue(), 0.1);
    EXPECT_DOUBLE_EQ(a.m_Oeffnung.m_dW2.GetValue(), 0.15);
    EXPECT_EQ(a.GetBezeichnung(), "Abluftöffnung");
    structure->grunddaten->m_dPlAktuell = 101325.0;
    structure->grunddaten->m_dSe.SetValue(1.5);
    structure->grunddaten->m_dRl.SetValue(288.0);
    a.SetSettings(structure.get());
    a.m_dQuerschnitt = 0.03;
    AbgasZustand s;
    s.m_dMassenstrom = 0.01;
    s.m_Satz0 = {9.0, 10.0, 300.0, 120.0, 1100.0};
    CNebWerte e;
    a.CalcMischung(e, s, 0);
    EXPECT_NEAR(a.m_Oeffnung.m_dD.GetValue(), 0.12, 1e-12);
    EXPECT_NEAR(a.m_Oeffnung.m_dFlaeche.GetValue(), 0.015, 1e-12);

    // Exhaust air is drier than flue gas: the mixture's water vapour, and with
    // it its dew point, goes down. The volume flow takes the fixed 288.
    a.m_dMassenstromL.SetValue(0.002);
    a.m_dTL.SetValue(20.0);
    a.CalcMischung(e, s, 0);
    EXPECT_NEAR(e.m_dH2O, 8.56644295302, 1e-10);
    EXPECT_LT(e.m_dH2O, s.m_Satz0.m_dH2O);
    EXPECT_NEAR(e.m_dWert9, 5.99926809771, 1e-9);
    EXPECT_FALSE(std::isnan(e.m_dWert10));

    // The basic data's gas constant of air is not the exhaust air's: V_L
    // stays with the fixed 288 (geraete_werte.py).
    structure->grunddaten->m_dRl.SetValue(300.0);
    a.CalcMischung(e, s, 0);
    EXPECT_NEAR(e.m_dWert9, 5.99926809771, 1e-9);

    RecordingPageFactory factory;
    ScopedPageFactory guard{factory};
    PageList pages;
    a.CreatePages(pages, false);
    ASSERT_EQ(factory.Created().size(), 2u);
    EXPECT_EQ(factory.Created()[1].templateId, 442);
    const auto* zeta = factory.Created()[1].Settings<ZetaSeite>();
    ASSERT_NE(zeta, nullptr);
    EXPECT_EQ(zeta->katalogart, 193);
    EXPECT_EQ(LoadString(static_cast<unsigned>(zeta->titelId)), "Einzelwiderstände Abluftöffnung");
    EXPECT_EQ(zeta->rohr, nullptr);
}

// The opening's range check by shape: round the diameter item, square the
// first clear width, rectangular both widths. The diameter item and the
// second width are out of range, the first width within it.
TEST_F(HeatTest, MixingUnitValidationByShape) {
    CAbgasAbluft::ForgetLimits();
    CAbgasAbluft a;
    a.m_Oeffnung.m_dD.SetValue(0.01);
    a.m_Oeffnung.m_dW1.SetValue(0.12);
    a.m_Oeffnung.m_dW2.SetValue(0.01);
    const std::vector<int> erwartet[] = {{1590}, {}, {1592}};
    for (int form = 0; form < 3; ++form) {
        SCOPED_TRACE(form);
        a.m_Oeffnung.m_Form.SetValue(form);
        std::vector<int> ids;
        EXPECT_EQ(a.Validate(nullptr, &ids), !erwartet[form].empty());
        EXPECT_EQ(ids, erwartet[form]);
    }
}

}  // namespace
}  // namespace kestrel::test
