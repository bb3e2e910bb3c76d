// The chimney section: presets and limits, dependent values, checks, labels,
// product filters and suitability, the insulation measure, the pressure walk
// of its subtree, its pages and the acceptance of their edits.

#include "components/flue/ModulSeiten.h"
#include "components/flue/schorn/Schorn.h"
#include "components/flue/ueberstroem/UeberStroem.h"
#include "foundation/units/UnitTable.h"
#include "foundation/util/Numeric.h"
#include "tests/components/flue/schorn/AbschnittTestEnv.h"

#include <gtest/gtest.h>

namespace kestrel::test {
namespace {

using SchornTest = AbschnittTest;

// A section made without a profile of its own test has to start with the built-in presets. Value
// states matter here as much as numbers: the roughness starts in the user state, while the
// effective height starts as a preset and can therefore still follow the length.
TEST_F(SchornTest, NeuerAbschnittNimmtDieVorgaben) {
    auto s = NeuerSchorn();
    EXPECT_EQ(s->m_nQForm.GetValue(), 0);
    EXPECT_EQ(s->m_nQFormAussen.GetValue(), 1);
    EXPECT_EQ(s->m_nHerstellerSystem, 0);
    EXPECT_DOUBLE_EQ(s->m_dRauigkeit.GetValue(), 0.001);
    EXPECT_EQ(s->m_dRauigkeit.GetState(), kStateUser);
    EXPECT_EQ(s->m_dWirksameHoehe.GetState(), kStatePreset);
    EXPECT_EQ(s->GetClassKey(), "SCHORN");
    EXPECT_EQ(s->IsChimneySection(), 1);
    EXPECT_TRUE(s->IstSchornsteinAbschnitt());
    EXPECT_FALSE(s->IstVerbindungsstueck());
    EXPECT_EQ(GetModulKind(s.get()), ModulKind::kSchorn);
    // Limits of the defaults: L 0.01 to 999, D 0.05 to 2, shown in metres.
    EXPECT_DOUBLE_EQ(s->m_dLaenge.GetMin(), 0.01);
    EXPECT_DOUBLE_EQ(s->m_dLaenge.GetMax(), 999.0);
    EXPECT_DOUBLE_EQ(s->m_dDurchmesser.GetMax(), 2.0);
    EXPECT_EQ(s->m_dDurchmesser.GetUnit(), Unit::m);
    EXPECT_EQ(s->m_dLaengeFreien.GetMax(), 200.0);
    EXPECT_EQ(s->m_dWdw.GetState(), kStateResult);
}

TEST_F(SchornTest, GrenzenUndVorgabenAusDemProfil) {
    // 0x040F is control 1039: the unit of the inner pipe's diameter and widths.
    WriteMainProfile(
        "[Schorn]\nLmax=50\nDhmin=0.08\nR_VOR=0.002\n[SCHORN]\nQFORM=2\nQFORM_S=0\n0x040F=1282 # 0x0502\n"
        "[Global]\nHerstellerSysS=7\nHerstellerSysS_S=9\n");
    // The section is created after the profile is written because its presets and limits come from
    // there. The profile has both [Schorn] and [SCHORN], and the entries under both spellings take
    // effect: Lmax from the first, QFORM from the second.
    auto s = NeuerSchorn();
    EXPECT_DOUBLE_EQ(s->m_dLaenge.GetMax(), 50.0);
    EXPECT_DOUBLE_EQ(s->m_dWeite1.GetMin(), 0.08);
    EXPECT_DOUBLE_EQ(s->m_dRauigkeit.GetValue(), 0.002);
    EXPECT_EQ(s->m_nQForm.GetValue(), 2);
    EXPECT_EQ(s->m_nQFormAussen.GetValue(), 0);
    EXPECT_EQ(s->m_nHerstellerSystem, 7);
    EXPECT_EQ(s->m_nHerstellerSystemAussen, 9);
    // The key 0x040F holds 1282, which is 0x0502, and the diameter and width 2 change to
    // centimetres together. The length does not belong to that control, so it stays in metres.
    EXPECT_EQ(s->m_dDurchmesser.GetUnit(), Unit::cm);
    EXPECT_EQ(s->m_dWeite2.GetUnit(), Unit::cm);
    EXPECT_EQ(s->m_dLaenge.GetUnit(), Unit::m);
    // The limits are read once per run: a later section keeps them.
    WriteMainProfile("[Schorn]\nLmax=10\n");
    EXPECT_DOUBLE_EQ(NeuerSchorn()->m_dLaenge.GetMax(), 50.0);
}

// The effective height is a dependent value: it copies the length while it is a preset and becomes
// independent once the user has entered it. The test goes through both phases on the same section.
TEST_F(SchornTest, WirksameHoeheFolgtDerLaengeBisZurEingabe) {
    auto s = NeuerSchorn();
    s->m_dLaenge.SetValue(12.0);
    // SetValue stores the number, and the dependent values are expected after OnValueChanged has
    // been told which field changed. A test that leaves out this call would look at a stale
    // height.
    EXPECT_TRUE(s->OnValueChanged(s->m_dLaenge));
    EXPECT_DOUBLE_EQ(s->m_dWirksameHoehe.GetValue(), 12.0);
    EXPECT_DOUBLE_EQ(s->GetLaenge(), 12.0);

    s->m_dWirksameHoehe.SetValue(10.0);
    EXPECT_TRUE(s->OnValueChanged(s->m_dWirksameHoehe));
    EXPECT_EQ(s->m_dWirksameHoehe.GetState(), kStateUser);
    // With the height already entered as 10, the longer section of 15 m must leave that value
    // alone. What still moves is its upper limit, which becomes the new length.
    s->m_dLaenge.SetValue(15.0);
    s->OnValueChanged(s->m_dLaenge);
    EXPECT_DOUBLE_EQ(s->m_dWirksameHoehe.GetValue(), 10.0);
    EXPECT_DOUBLE_EQ(s->m_dWirksameHoehe.GetMax(), 15.0);
}

TEST_F(SchornTest, LaengeTraegtDieLeitungUndDieZonenMit) {
    // The shaft code is set before the section and its air duct are built, since CreateVerbLuft
    // receives the structure and the test needs GetVerbLuft to give it a duct.
    struktur.schachtCode = 0x2000;
    auto s = NeuerSchorn();
    s->CreateVerbLuft(&struktur);
    // The duct's length is put in the preset state so that it counts as a value that may follow
    // the section's length of 8 m.
    s->GetVerbLuft()->m_Laenge.SetState(kStatePreset);
    // A cold share of 25 % on 8 m gives a cold length of 2 m. With nothing entered for the
    // open-air zone, 100 - 25 leaves 75 % for the warm zone.
    s->m_dAnteilKalt.SetValue(25.0);
    s->m_dLaenge.SetValue(8.0);
    s->OnValueChanged(s->m_dLaenge);
    EXPECT_DOUBLE_EQ(s->GetVerbLuft()->m_Laenge.GetValue(), 8.0);
    // Share mode: the cold length follows its share; the share keeps its state.
    EXPECT_DOUBLE_EQ(s->m_dLaengeKalt.GetValue(), 2.0);
    EXPECT_EQ(s->m_dAnteilKalt.GetState(), kStateUser);
    // The warm zone takes what is left.
    EXPECT_DOUBLE_EQ(s->m_dAnteilWarm.GetValue(), 75.0);
}

// One row of the zone check. The numbers are metres when laengen is set and percent otherwise;
// fehler is the expected result of Validate, where true means that a fault was found.
struct ZonenFall {
    bool laengen;
    double a, b, c;  // cold, open air, warm
    bool fehler;
};

TEST_F(SchornTest, ZonensummeInBeidenEingabearten) {
    const ZonenFall faelle[] = {
        {true, 4.0, 5.0, 4.0, true},      // 13 m on 12 m
        {true, 4.0, 4.0, 4.0, false},     // 12 m
        {false, 40.0, 40.0, 30.0, true},  // 110 %
        {false, 40.0, 30.0, 30.0, false},
    };
    for (const ZonenFall& f : faelle) {
        // A new section per row keeps the zone values of one input mode from reaching the next
        // row, where the other three fields are filled.
        auto s = NeuerSchorn();
        s->m_bZonenAlsLaengen = f.laengen ? 1 : 0;
        s->m_dLaenge.SetValue(12.0);
        // Height, diameter and wall thickness get valid values so that the zone sum is the one
        // thing left to fail. The height equals the length, which is its upper limit.
        s->m_dWirksameHoehe.SetValue(12.0);
        s->m_dDurchmesser.SetValue(0.2);
        s->m_Wdw.Schicht(0).m_dDicke.SetValue(0.005);
        // The references pick the three fields that belong to the input mode, so the same steps
        // below serve both lengths and shares.
        CWDouble& kalt = f.laengen ? s->m_dLaengeKalt : s->m_dAnteilKalt;
        CWDouble& freien = f.laengen ? s->m_dLaengeFreien : s->m_dAnteilFreien;
        CWDouble& warm = f.laengen ? s->m_dLaengeWarm : s->m_dAnteilWarm;
        kalt.SetValue(f.a);
        freien.SetValue(f.b);
        warm.SetValue(f.c);
        std::string message;
        std::vector<int> ids;
        // The limit itself is allowed: 4 + 4 + 4 fills the 12 m exactly and passes, as does 40 +
        // 30 + 30 = 100 %. The values and the collected message are streamed so that a failing row
        // can be told apart.
        EXPECT_EQ(s->Validate(&message, &ids), f.fehler) << f.a << " " << f.b << " " << f.c << "\n" << message;
        if (f.fehler) {
            // The sum reports with the range text of the open-air zone.
            EXPECT_NE(message.find(f.laengen ? "Mantelfläche im Freien:" : "Mantelfläche im Freien:"),
                      std::string::npos);
            // The sum is expected as the last fault in the list, under the same id in both input
            // modes.
            EXPECT_EQ(ids.back(), 1045);
        }
    }
}

TEST_F(SchornTest, SeitenverhaeltnisNurImRestriktivenModus) {
    // Runs one validation with width 1 fixed at 0.2 m and returns how many prompts it raised.
    // Clearing the prompter first makes the count belong to this call alone; the requests stay
    // readable until the next call.
    const auto pruefe = [&](double w2, int restrictive) {
        prompter.Clear();
        SetRestrictiveCalcFlag(restrictive);
        auto s = NeuerSchorn();
        s->m_nQForm.SetValue(2);
        s->m_dLaenge.SetValue(5.0);
        s->m_dWirksameHoehe.SetValue(5.0);
        s->m_dWeite1.SetValue(0.2);
        s->m_dWeite2.SetValue(w2);
        s->m_Wdw.Schicht(0).m_dDicke.SetValue(0.005);
        // Both output pointers are null here, so Validate must work for a caller that wants the
        // result alone. The ratio warning goes to the prompter instead.
        const bool fehler = s->Validate(nullptr, nullptr);
        EXPECT_FALSE(fehler);  // the warning adds nothing to the result
        return prompter.Requests().size();
    };
    // 0.35 / 0.2 = 1.75 lies above 1.5 and asks once. The text and button checks must follow
    // directly, because the next call of the lambda clears the request.
    EXPECT_EQ(pruefe(0.35, 1), 1u);
    EXPECT_EQ(prompter.Requests().at(0).text, "Seitenverhältnis lichte Weite1 / lichte Weite2 ist größer als 1,5");
    EXPECT_EQ(prompter.Requests().at(0).buttons, MsgButtons::Ok);
    // 0.30 / 0.2 = 1.5 is the limit and raises nothing. The last call repeats the ratio of 1.75
    // with the restrictive flag off and stays silent too.
    EXPECT_EQ(pruefe(0.30, 1), 0u);
    EXPECT_EQ(pruefe(0.35, 0), 0u);
}

TEST_F(SchornTest, PruefungDesSchachtsUndDerLeitung) {
    struktur.schachtCode = 0x2000;
    auto s = NeuerSchorn();
    s->m_dLaenge.SetValue(5.0);
    s->m_dWirksameHoehe.SetValue(5.0);
    s->m_dDurchmesser.SetValue(0.2);
    // The inner pipe needs 0.2 + 2 * 0.005 = 0.21 m, far more than the 0.01 m shaft below. One
    // small value thus breaks two separate rules.
    s->m_Wdw.Schicht(0).m_dDicke.SetValue(0.005);
    s->m_nLuftFuehrung = 1;
    s->m_nQFormAussen.SetValue(0);
    s->m_dDurchmesserAussen.SetValue(0.01);  // below Dhmin, and the inner pipe does not fit
    s->m_dRauigkeitSchacht.SetValue(0.001);
    std::string message;
    std::vector<int> ids;
    // Validation goes on after a fault: the message must hold both the range text of the shaft
    // diameter and the text about the pipe that does not fit. The range fault's id comes first.
    EXPECT_TRUE(s->Validate(&message, &ids));
    EXPECT_NE(message.find("Durchmesser:"), std::string::npos);
    EXPECT_NE(message.find("Innenrohr paßt nicht in den Schacht !!"), std::string::npos);
    EXPECT_EQ(ids.front(), 1051);
}

TEST_F(SchornTest, KurzeUndLangeBezeichnung) {
    auto s = NeuerSchorn(2);
    EXPECT_EQ(s->GetBezeichnung(), "Abgasanlage senkrecht");
    // The section number appears in the short label when the document counts three sections. With
    // two sections and zweiAbschnitte set, the label goes back to the plain form.
    doc.schornAnzahl = 3;
    EXPECT_EQ(s->GetBezeichnung(), "Abgasanlage senkrecht (2)");
    doc.schornAnzahl = 2;
    struktur.zweiAbschnitte = true;
    EXPECT_EQ(s->GetBezeichnung(), "Abgasanlage senkrecht");
    s->m_bSonderabschnitt = 1;
    EXPECT_EQ(s->GetBezeichnung(), "Aufsatz");
    // Both flags are set at this point, so the check also fixes their rank: the overflow opening
    // decides the label before the special section does.
    s->m_bHatUeberstroem = 1;
    EXPECT_EQ(s->GetBezeichnung(), "Abgasanlage senkrecht (Überströmöffnung)");

    // One row for the long title: the structure's settings, the section number and the expected
    // text. With hose at 2 the title says before or after the trouser piece, and ueberdruck
    // selects the wording.
    struct Fall {
        int hose;
        bool ueberdruck;
        int nummer;
        bool flag;
        bool option;
        std::string text;
    };
    const Fall faelle[] = {
        {2, true, 1, false, false, "Abgasanlage senkrecht, VOR Hosenstück"},
        {2, true, 1, true, false, "Abgasanlage senkrecht, NACH Hosenstück"},
        {2, true, 2, false, false, "Abgasanlage senkrecht, NACH Hosenstück"},
        {2, false, 1, false, false, "Eingaben Schornstein; VOR Hosenstück"},
        {2, false, 3, false, false, "Eingaben Schornstein; NACH Hosenstück"},
        {0, false, 3, false, false, "Schornstein"},
        {0, true, 3, false, false, "Abgasleitung, senkrechter Abschnitt"},
        {1, false, 3, false, true, "Schornstein (Abschnitt 3)"},
    };
    // For hose 2 the first section stands before the trouser piece unless the flag is set; numbers
    // 2 and 3 stand after it without the flag. The last row shows that the option adds the section
    // number.
    for (const Fall& f : faelle) {
        struktur.hosenstueck = f.hose;
        struktur.ueberdruck = f.ueberdruck;
        struktur.hosenFlag = f.flag;
        struktur.abschnittOption = f.option;
        auto t = NeuerSchorn(f.nummer);
        std::string title;
        t->GetSectionTitle(&title);
        EXPECT_EQ(title, f.text);
    }
    // The trouser piece and the option are switched off so that multiple occupancy alone has to
    // bring the number into the title. Overpressure is already off after the last row, hence the
    // word for a chimney.
    struktur.hosenstueck = 0;
    struktur.abschnittOption = false;
    SetMultipleOccupancy(true);
    auto mf = NeuerSchorn(4);
    std::string title;
    mf->GetSectionTitle(&title);
    EXPECT_EQ(title, "Schornstein (Abschnitt 4)");
    // The special section replaces the whole title, and the number 4 disappears with it even under
    // multiple occupancy.
    mf->m_bSonderabschnitt = 1;
    mf->GetSectionTitle(&title);
    EXPECT_EQ(title, "Schornsteinaufsatz");
}

// Input and expected filter of one row. shaft asks for the shaft's product list instead of the
// pipe's, and routing goes into m_nLuftFuehrung.
struct FilterFall {
    bool shaft;
    int routing;
    bool aufsatz;
    bool ueberdruck;
    bool feucht;
    const char* text;
};

TEST_F(SchornTest, ProduktfilterZeichengenau) {
    const FilterFall faelle[] = {
        {true, 3, false, false, false, "HERSTELLER=12 .and. (SCHACHT=.T. .or. LAS_HL=.T.)"},
        {true, 1, false, true, true, "HERSTELLER=12 .and. SCHACHT=.T."},
        {false, 0, true, true, false, "HERSTELLER=12 .and. PUE=.T. .and. AUFSATZ=.T."},
        {false, 1, true, false, false, "HERSTELLER=12 .and. AUFSATZ=.T."},
        {false, 0, true, false, true, "HERSTELLER=12 .and. (FU=.T. .or. PUE=.T.) .and. AUFSATZ=.T."},
        {false, 3, false, true, false, "HERSTELLER=12 .and. EROHR=.T. .and. PUE=.T. .and. LAS_HL=.F."},
        {false, 1, false, true, false, "HERSTELLER=12 .and. EROHR=.T. .and. PUE=.T."},
        {false, 2, false, true, true, "HERSTELLER=12 .and. EROHR=.T. .and. PUE=.T."},
        {false, 2, false, false, false, "HERSTELLER=12 .and. EROHR=.T."},
        {false, 1, false, false, true, "HERSTELLER=12 .and. EROHR=.T. .and. (FU=.T. .or. PUE=.T.)"},
        {false, 0, false, true, false, "HERSTELLER=12 .and. SCHORN=.T. .and. PUE=.T."},
        {false, 0, false, false, false, "HERSTELLER=12 .and. SCHORN=.T."},
        {false, 0, false, false, true, "HERSTELLER=12 .and. SCHORN=.T. .and. (FU=.T. .or. PUE=.T.)"},
    };
    // The rows fix a ranking. The shaft list ignores pressure and damp operation. A special
    // section asks for AUFSATZ whatever the routing is; otherwise routing 0 asks for SCHORN and
    // the others for EROHR. Overpressure demands PUE alone and outranks damp operation, which
    // accepts FU or PUE. LAS_HL=.F. appears for routing 3 under overpressure.
    for (const FilterFall& f : faelle) {
        struktur.ueberdruck = f.ueberdruck;
        struktur.feucht = f.feucht;
        auto s = NeuerSchorn();
        s->m_nLuftFuehrung = f.routing;
        s->m_bSonderabschnitt = f.aufsatz ? 1 : 0;
        std::string filter;
        // -1 as the second manufacturer means there is none, and the filter then carries a single
        // HERSTELLER term without brackets.
        s->BuildProductFilter(&filter, f.shaft, 12, -1);
        EXPECT_EQ(filter, f.text);
    }
    // A second manufacturer joins only the shaft list.
    struktur.ueberdruck = false;
    // The last row leaves damp operation switched on. Without this reset the pipe filter below
    // would gain the term with FU and PUE.
    struktur.feucht = false;
    auto s = NeuerSchorn();
    s->m_nLuftFuehrung = 3;
    std::string filter;
    s->BuildProductFilter(&filter, true, 12, 345);
    EXPECT_EQ(filter, "(HERSTELLER=12 .or. HERSTELLER=345) .and. (SCHACHT=.T. .or. LAS_HL=.T.)");
    s->BuildProductFilter(&filter, false, 12, 345);
    EXPECT_EQ(filter, "HERSTELLER=12 .and. EROHR=.T.");
}

// IsProductSuitable judges the current record of the Bauart table and must agree in substance with
// the filter texts tested above. A field that a row does not name counts as not set.
TEST_F(SchornTest, EignungDesAktuellenBauartSatzes) {
    WriteTable(TableId::Bauart, {
                                    {{"SCHORN", "T"}},                    // 1
                                    {{"SCHORN", "T"}, {"FU", "T"}},       // 2
                                    {{"SCHORN", "T"}, {"PUE", "T"}},      // 3
                                    {{"EROHR", "T"}},                     // 4
                                    {{"EROHR", "T"}, {"SHFT_GLH", "T"}},  // 5
                                    {{"AUFSATZ", "T"}, {"FU", "T"}},      // 6
                                });
    CDatenbank& db = OpenTables();
    CBauartTable& t = *db.Bauart();
    // Moves the table to the record first, since the check takes no argument and reads wherever
    // the table stands. Record numbers start at 1, as noted beside the rows.
    const auto passt = [&](CSchorn& s, std::uint32_t record) {
        t.Go(record);
        return s.IsProductSuitable();
    };
    auto s = NeuerSchorn();
    EXPECT_TRUE(passt(*s, 1));
    EXPECT_FALSE(passt(*s, 4));
    // The same section is asked again after the structure changes, so its answer must come from
    // the structure's present state. Damp operation rejects record 1, which has neither FU nor
    // PUE.
    struktur.feucht = true;
    EXPECT_FALSE(passt(*s, 1));
    EXPECT_TRUE(passt(*s, 2));
    struktur.feucht = false;
    struktur.ueberdruck = true;
    EXPECT_TRUE(passt(*s, 3));
    // Under overpressure FU is not enough: record 2, accepted a moment ago for damp operation, now
    // fails, while record 3 passes with PUE.
    EXPECT_FALSE(passt(*s, 2));
    struktur.ueberdruck = false;
    s->m_nLuftFuehrung = 1;
    EXPECT_TRUE(passt(*s, 4));
    EXPECT_TRUE(passt(*s, 5));  // excludes only the ventilated gap
    // Record 5 differs from record 4 by SHFT_GLH. That mark is harmless with routing 1 and
    // excludes the product with routing 2.
    s->m_nLuftFuehrung = 2;
    EXPECT_FALSE(passt(*s, 5));
    s->m_bSonderabschnitt = 1;
    EXPECT_FALSE(passt(*s, 1));
    struktur.feucht = true;
    // Record 6 passes although routing is still 2 and it has no EROHR: for a special section
    // AUFSATZ replaces the pipe type, and FU satisfies damp operation.
    EXPECT_TRUE(passt(*s, 6));
    EXPECT_TRUE(s->IsProductAllowed());
    CloseTables();
    // With the tables closed there is no record to judge, and the answer must be no instead of a
    // fault.
    EXPECT_FALSE(s->IsProductSuitable());
}

TEST_F(SchornTest, DaemmungImRingspalt) {
    struct Fall {
        std::uint32_t code;
        double spalt;
        double dicke;
    };
    // Inner pipe 0.2 m in a round shaft: the gap is (D - 0.2 - 2 * 0.001) / 2.
    const Fall faelle[] = {{0x130, 0.06, 0.015}, {0x130, 0.09, 0.03}, {0x120, 0.06, 0.03},
                           {0x110, 0.02, 0.015}, {0x130, 0.01, 0.0},  {0x120, 0.01, 0.0}};
    // The rows show that thickness depends on gap and routing. At 0.06 m the code 0x130 gives
    // 0.015 m and 0x120 gives 0.03 m; 0x130 needs 0.09 m for the thicker layer. A gap of 0.01 m
    // leaves room for none.
    for (const Fall& f : faelle) {
        struktur.schachtCode = f.code;
        auto s = NeuerSchorn();
        // The routing is taken from the second hexadecimal digit of the code, so both inputs
        // agree: 0x130 gives 3, 0x120 gives 2 and 0x110 gives 1.
        s->m_nLuftFuehrung = static_cast<int>((f.code >> 4) & 0xF);
        s->m_nQForm.SetValue(0);
        s->m_nQFormAussen.SetValue(0);
        s->m_dDurchmesser.SetValue(0.2);
        s->m_dDicke1.SetValue(0.001);
        // The gap formula turned round: a gap of 0.06 m needs a shaft of 0.2 + 0.002 + 0.12 =
        // 0.322 m. Recomputing the gap from it can differ in the last digits, so the result is
        // compared with a tolerance.
        s->m_dDurchmesserAussen.SetValue(0.2 + 0.002 + 2.0 * f.spalt);
        s->m_dDicke2.SetValue(0.0);
        s->ApplyInsulationMeasure();
        EXPECT_NEAR(s->m_dDicke2.GetValue(), f.dicke, 1e-12) << std::hex << f.code << " " << f.spalt;
    }
}

TEST_F(SchornTest, DruckgangDesTeilbaums) {
    auto s = NeuerSchorn();
    Rund(*s, 0.16, 0.005, 6.0, 0.25);
    FakeModul up;
    up.Setup("up", &log);
    up.m_dPze = 3.5;
    s->m_pVor = &up;
    // A section without a state of the step takes no part and faults nothing.
    AbgasZustand z = Eingang(150.0, Kreis(0.16));
    // No Calc has run yet, so the section holds no state for step 0 and the walk returns null.
    EXPECT_EQ(s->CalcDrueckeTeilbaum(&z, 0), nullptr);

    AbgasZustand in = Eingang(150.0, Kreis(0.16));
    SetCurrentCaseCode(1);
    SetCurrentStep(0xFFFF);
    // Calc creates the state that the pressure walk needs; the step set as current matches the
    // step passed here. The walk then starts from a fresh inlet state, not from the one handed to
    // Calc.
    s->Calc(&in, 1, 0xFFFF, nullptr, 0);
    AbgasZustand start = Eingang(150.0, Kreis(0.16));
    start.m_nAllesOk = 1;
    AbgasZustand* out = s->CalcDrueckeTeilbaum(&start, 0);
    ASSERT_NE(out, nullptr);
    // The walk delivers its sums twice, in the returned state and in the section's own state for
    // the step. The three comparisons hold both to the same figures.
    const CRechnen& st = *s->Zustand(0, false);
    EXPECT_DOUBLE_EQ(st.m_dPze, out->m_dPzeSumme);
    EXPECT_DOUBLE_EQ(st.m_dPz, out->m_dPzSumme);
    EXPECT_DOUBLE_EQ(st.m_dPzWert, out->m_dPLuftSumme);
    EXPECT_EQ(up.m_nCalls, 0);  // the fake's Calc is not the pressure walk
    // up was declared after the section and is destroyed before it, so the link is cut while both
    // still exist.
    s->m_pVor = nullptr;
}

TEST_F(SchornTest, ZuflussNurUeberEineVerzweigung) {
    auto s = NeuerSchorn();
    FakeModul up;
    up.m_dZufluss = 7.5;
    s->m_pVor = &up;
    // 1.0 is a marker: had the section taken over the 7.5 of its neighbour, by adding or by
    // replacing, the value would have changed.
    double value = 1.0;
    int count = 0;
    s->GetZuflussWert(&value, &count, 0);
    EXPECT_EQ(value, 1.0);  // not a junction: nothing happens
    s->m_pVor = nullptr;
}

TEST_F(SchornTest, SeitenUndUebernahme) {
    auto verb = NeuesVerb(0, 1);
    // This diameter comes back further down as the copy's m_dDurchmesserVorgabe, which shows that
    // the preset is read from the section linked through m_pVor.
    verb->m_dDurchmesser.SetValue(0.13);
    auto s = NeuerSchorn(1);
    s->m_pVor = verb.get();
    s->m_bHatEintritt = 1;
    PageList pages;
    s->CreatePages(pages);
    ASSERT_EQ(pages.size(), 3u);
    const auto& created = seiten.Created();
    EXPECT_EQ(created.at(0).pageClass, "CDlgBauart");
    EXPECT_EQ(created.at(0).templateId, 489);
    EXPECT_EQ(created.at(1).pageClass, "CDlgGeomet_V");
    EXPECT_EQ(created.at(1).templateId, 506);
    EXPECT_EQ(created.at(2).pageClass, "CDlgZeta");
    EXPECT_EQ(created.at(2).templateId, 445);
    EXPECT_EQ(created.at(2).title, "SCHORN");
    const auto* zeta = created.at(2).Settings<ZetaSeite>();
    ASSERT_NE(zeta, nullptr);
    EXPECT_EQ(zeta->katalogart, 26);
    EXPECT_EQ(zeta->titelId, 175);
    EXPECT_TRUE(zeta->offenerEintritt);
    EXPECT_TRUE(zeta->eintritt);
    EXPECT_EQ(doc.aufrufe.at(0), "SetCurrentSchorn");
    // The pages work on a copy of the section, reached through the owner of the page request. The
    // original stays unchanged until UpdateTreeStatus accepts the copy.
    auto* copy = dynamic_cast<CSchorn*>(pages[0]->Request().owner);
    ASSERT_NE(copy, nullptr);
    // The page edits the copy's resistances, and knows the copy as their section.
    EXPECT_EQ(zeta->zeta, &copy->m_Zeta);
    EXPECT_EQ(zeta->rohr, copy);
    EXPECT_NE(copy, s.get());
    EXPECT_DOUBLE_EQ(copy->m_dDurchmesserVorgabe, 0.13);

    // The user edits the copy; a valid section takes it.
    copy->m_dLaenge.SetValue(5.0);
    copy->m_dWirksameHoehe.SetValue(5.0);
    copy->m_dDurchmesser.SetValue(0.18);
    copy->m_Wdw.Schicht(0).m_dDicke.SetValue(0.005);
    copy->m_Wdw.Schicht(0).m_dLambda.SetValue(17.0);  // steel: the wall can be computed
    seiten.Clear();
    // The entries are fetched before the update so that the change of the first image from 0 to
    // the valid status can be seen.
    std::vector<ModulBaumEintrag> kinder = s->GetTreeEntries();
    ASSERT_EQ(kinder.size(), 2u);
    EXPECT_EQ(kinder[0], (ModulBaumEintrag{10710, 0, 1}));
    // Acceptance validates and computes the copy, takes its values over, marks the tree entries
    // and reports one change to the document. The area of a 0.18 m circle shows that derived
    // values arrive too.
    EXPECT_EQ(s->UpdateTreeStatus(pages, &kinder), kStatusValid);
    EXPECT_DOUBLE_EQ(s->m_dLaenge.GetValue(), 5.0);
    EXPECT_NEAR(s->m_dFlaeche.GetValue(), Kreis(0.18), 1e-9);
    EXPECT_EQ(kinder[0].image, kStatusValid);
    EXPECT_EQ(doc.geaendert, 1);

    // An edit of only a state or a shown unit is taken too: a proposal
    // confirmed by typing it no longer follows other values.
    for (const bool einheit : {false, true}) {
        PageList neu;
        s->CreatePages(neu);
        auto* kopie = dynamic_cast<CSchorn*>(neu[0]->Request().owner);
        ASSERT_NE(kopie, nullptr);
        s->m_dRauigkeit.SetState(kStatePreset);
        kopie->m_dRauigkeit.SetState(einheit ? kStatePreset : kStateUser);
        if (einheit) kopie->m_dLaenge.SetUnit(static_cast<unsigned short>(s->m_dLaenge.GetUnit() + 1));
        // IstGleich calls the two equal although a state or a unit differs. This assertion keeps
        // the case meaningful: acceptance must not depend on that comparison alone.
        ASSERT_TRUE(kopie->IstGleich(*s));
        EXPECT_EQ(s->UpdateTreeStatus(neu), kStatusValid);
        if (einheit) EXPECT_EQ(s->m_dLaenge.GetUnit(), kopie->m_dLaenge.GetUnit());
        else EXPECT_EQ(s->m_dRauigkeit.GetState(), kStateUser);
    }
    s->m_pVor = nullptr;

    // Fewer than three pages: nothing is taken, no fault.
    PageList kurz;
    // Moving the page out leaves an empty slot in pages, so this has to stay behind the last use
    // of that list.
    kurz.push_back(std::move(pages[0]));
    EXPECT_EQ(s->UpdateTreeStatus(kurz), -1);
    EXPECT_EQ(s->UpdateTreeStatus(PageList{}), -1);
}

TEST_F(SchornTest, FragenNachDerAenderung) {
    struct Fall {
        int restrictive;
        bool aufsatz;
        std::vector<unsigned> fragen;
    };
    // The restrictive flag removes question 1061, and a special section removes question 1062.
    // Without either, both are asked in this order.
    const Fall faelle[] = {{0, false, {1061, 1062}}, {1, false, {1062}}, {0, true, {1061}}};
    for (const Fall& f : faelle) {
        prompter.Clear();
        doc.aufrufe.clear();
        SetRestrictiveCalcFlag(f.restrictive);
        // Two sections and both change marks are the starting point for the questions, since a
        // spread needs another section to go to. They are set again for every row.
        doc.schornAnzahl = 2;
        doc.querschnittGeaendert = true;
        doc.bauartGeaendert = true;
        auto s = NeuerSchorn(1);
        PageList pages;
        s->CreatePages(pages);
        ASSERT_EQ(pages.size(), 3u);
        auto* copy = dynamic_cast<CSchorn*>(pages[0]->Request().owner);
        copy->m_dLaenge.SetValue(5.0);
        copy->m_dWirksameHoehe.SetValue(5.0);
        copy->m_dDurchmesser.SetValue(0.18);
        copy->m_Wdw.Schicht(0).m_dDicke.SetValue(0.005);
        copy->m_Wdw.Schicht(0).m_dLambda.SetValue(17.0);
        copy->m_bSonderabschnitt = f.aufsatz ? 1 : 0;
        // The answers are queued in the order of asking, not by question. Yes goes to whichever
        // question comes first: 1061 in the first and third row, 1062 in the second.
        prompter.Answer(MsgAnswer::Yes);
        prompter.Answer(MsgAnswer::No);
        ASSERT_EQ(s->UpdateTreeStatus(pages), kStatusValid);
        std::vector<unsigned> gefragt;
        for (const PromptRequest& r : prompter.Requests()) gefragt.push_back(r.textId);
        EXPECT_EQ(gefragt, f.fragen) << f.restrictive << f.aufsatz;
        EXPECT_EQ(prompter.Requests().at(0).buttons, MsgButtons::YesNo);
        EXPECT_EQ(prompter.Requests().at(0).icon, MsgIcon::Question);
        // The first answer is yes: that spread goes to the document.
        const std::string erwartet = f.fragen.at(0) == 1061 ? "ApplyQuerschnittToAll" : "ApplyBauartToAll";
        // In the first row the second question gets No, so the call caused by the first one must
        // still be the last in the document's list.
        EXPECT_EQ(doc.aufrufe.back(), erwartet);
    }
}

TEST_F(SchornTest, NeuerAbschnittUebernimmtDenNachbarn) {
    auto unten = NeuerSchorn(1);
    // The neighbour is marked valid and given values of its own, including an inlet and a branch
    // entry, so that the test can tell what is inherited from what is left behind.
    unten->SetStatus(kStatusValid);
    unten->m_dDurchmesser.SetValue(0.22);
    unten->m_dFlaeche.SetValue(Kreis(0.22));
    unten->m_dLaenge.SetValue(7.0);
    unten->m_bHatEintritt = 1;
    unten->m_Zeta.m_Entries[0].m_nType = ZetaTyp::kAbzweig;
    unten->m_Zeta.m_Entries[0].m_Count.SetValue(1);
    auto s = NeuerSchorn(2);
    s->m_pVor = unten.get();
    PageList pages;
    s->CreatePages(pages);
    ASSERT_FALSE(pages.empty());
    auto* copy = dynamic_cast<CSchorn*>(pages[0]->Request().owner);
    // The copy takes over the dimensions but keeps its own number and has no inlet.
    EXPECT_EQ(copy->m_nNummer, 2);
    EXPECT_DOUBLE_EQ(copy->m_dDurchmesser.GetValue(), 0.22);
    EXPECT_DOUBLE_EQ(copy->m_dLaenge.GetValue(), 7.0);
    EXPECT_EQ(copy->m_bHatEintritt, 0);
    EXPECT_EQ(copy->FindAbzweigZeta(), 0);  // the neighbour's branch entry is not taken

    // A trouser piece in the chimney: the second section's leg takes half the area.
    struktur.hosenstueck = 2;
    PageList hose;
    auto zwei = NeuerSchorn(2);
    zwei->m_pVor = unten.get();
    zwei->CreatePages(hose);
    copy = dynamic_cast<CSchorn*>(hose[0]->Request().owner);
    // Half the area A/2 = pi * d² / 4 gives d = sqrt(2A / pi). For 0.22 m that is 0.22 / sqrt(2),
    // about 0.1556 m before RoundTo. Both the preset and the proposed diameter must carry it, not
    // the neighbour's 0.22 m.
    EXPECT_DOUBLE_EQ(copy->m_dDurchmesserVorgabe, RoundTo(std::sqrt(2.0 * Kreis(0.22) / 3.141592654), 1000.0));
    EXPECT_DOUBLE_EQ(copy->m_dDurchmesser.GetValue(), copy->m_dDurchmesserVorgabe);
    s->m_pVor = nullptr;
    zwei->m_pVor = nullptr;
}

TEST_F(SchornTest, BaumeintraegeNachDemAufbau) {
    struktur.schachtCode = 0x3000;
    auto s = NeuerSchorn(1);
    s->CreateVerbLuft(&struktur);
    // The flag is set before CreateUeberStroem. Together with the air duct this adds two entries
    // to the two that a plain section has, in the order checked below.
    s->m_bHatUeberstroem = 1;
    s->CreateUeberStroem();
    const std::vector<ModulBaumEintrag> e = s->GetTreeEntries();
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[2].textId, 10356u);
    EXPECT_EQ(e[2].data, 3);
    EXPECT_EQ(e[3].textId, 10875u);
    EXPECT_EQ(e[3].data, 4);
    // As a special section the same object shows one entry fewer, although none of its parts was
    // removed.
    s->m_bSonderabschnitt = 1;
    EXPECT_EQ(s->GetTreeEntries().size(), 3u);
}

TEST_F(SchornTest, SpaeterePlaetzeRueckenNach) {
    auto s = NeuerSchorn();
    // Both state lists get the same three slots, and the values 100, 101 and 102 mark the slots so
    // that they can be recognised after the move.
    for (int i = 0; i < 3; ++i) {
        CRohr::AddRechnen(s->Zustaende1());
        CRohr::AddRechnen(s->Zustaende0());
        s->Zustaende1().back()->m_dTo.SetValue(100.0 + i);
    }
    s->m_nLetzterSchritt = 2;
    // Removing step 0 closes the gap: the slots marked 101 and 102 become steps 0 and 1, and the
    // last step drops from 2 to 1 with them.
    s->RemoveStep(0);
    EXPECT_EQ(s->m_nLetzterSchritt, 1);
    EXPECT_EQ(s->Zustand(0, true)->m_dTo.GetValue(), 101.0);
    EXPECT_EQ(s->Zustand(1, true)->m_dTo.GetValue(), 102.0);
}

}  // namespace
}  // namespace kestrel::test
