// The measures of multiple occupancy on a system of two floors with two heat
// generators each, judged from a result written by hand.

#include "app/opti/Opti.h"
#include "calc/ergebnis/ErgebnisListe.h"
#include "calc/ergebnis/ErgebnisMF.h"
#include "tests/app/AnlageFixture.h"

#include <gtest/gtest.h>

namespace kestrel::test {
namespace {

class OptiM : public AnlageTest {
protected:
    void SetUp() override {
        AnlageTest::SetUp();
        doc = std::make_unique<CKestrelDoc>();
        doc->m_nBelegungsModus = 1;
        doc->m_nStartIndex = 0;
        CAufBauE& s = doc->m_AufBau;
        s.m_AbsSchorn.SetValue(0);
        s.m_SchachtCode.SetValue(0x10000000);
        s.m_AnzBelegung.SetValue(2);
        s.m_BelegAnzWrz[0].SetValue(2);
        s.m_BelegAnzWrz[1].SetValue(2);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c) s.m_GruppeVerb.At(r, c).SetValue(3);
        doc->BuildAnlageMF();
        result = &doc->GetKopf()->GetErgebnisse().CreateErgebnisMF();
        result->Aufbauen();
        Bestanden();
        for (CTemperaturZeile& row : result->m_Temperatur) row.m_dWert = {80.0, 40.0, 2.0, 0.5, 0.0, 0.0};
    }
    // Every cell passes: actual mass flow above nominal, draught above the supply-air need.
    void Bestanden() {
        for (int t = 0; t < 4; ++t)
            for (int r = 0; r < result->Tabelle(t).GetRows(); ++r)
                for (int c = 0; c < result->Tabelle(t).GetColumns(); ++c)
                    result->Tabelle(t).At(r, c).m_dWert = {0.01, 0.02, 10.0, 0.0, 5.0};
    }
    CWaerme* Waerme(int floor, int pos) const {
        return dynamic_cast<CWaerme*>(doc->FindQMTBase(ModulKind::kWaerme, floor, pos));
    }
    void Brennstoff(int floor, int pos, int brstnr) {
        Waerme(floor, pos)->m_Brennstoff.SetValue(CBrstTable::FindBrennstoffIndex(brstnr));
    }
    // The heat generator (floor, pos) lacks mass flow when it runs alone at full load.
    void Scheitert(int floor, int pos) { result->Tabelle(2).At(floor - 1, pos - 1).m_dWert[1] = 0.005; }

    std::unique_ptr<CKestrelDoc> doc;
    CErgebnis_MF* result = nullptr;
};

TEST_F(OptiM, AbgasklappeNurFuerGasUndErstWennEinGasgeraetScheitert) {
    Brennstoff(1, 1, 0);
    Brennstoff(1, 2, 6);
    Brennstoff(2, 1, 0);
    Brennstoff(2, 2, 0);
    ASSERT_EQ(Waerme(1, 2)->GetBrennstoffNummer(), 6);

    struct Fall {
        int floor, pos;
        std::array<int, 4> klappe;  // cells (0,0) (0,1) (1,0) (1,1)
    };
    const Fall faelle[] = {
        // A failing gas appliance: every gas appliance may get a damper, the oil one never.
        {1, 1, {0, -1, 0, 0}},
        // Only the oil appliance fails: no damper anywhere.
        {1, 2, {-1, -1, -1, -1}},
    };
    for (const Fall& f : faelle) {
        Bestanden();
        Scheitert(f.floor, f.pos);
        COpti_M opti;
        opti.Analyse(*doc);
        const COptiMatrix& k = opti.Zellen(COpti_M::kAbgasklappe);
        EXPECT_EQ((std::array<int, 4>{k.Get(0, 0), k.Get(0, 1), k.Get(1, 0), k.Get(1, 1)}), f.klappe)
            << f.floor << "." << f.pos;
        // The failed pressure proof opens the general measures of page 378 only.
        EXPECT_EQ(opti.Wert(COpti_M::kQuerschnittDruck), 0);
        EXPECT_EQ(opti.Wert(COpti_M::kAufsatz), 0);
        EXPECT_EQ(opti.Wert(COpti_M::kSaugerDruck), 0);
        EXPECT_EQ(opti.Wert(COpti_M::kFeucht), -1);
        EXPECT_EQ(opti.Wert(COpti_M::kQuerschnittW), -1);
    }
}

TEST_F(OptiM, OhneFehlschlagBleibtAllesNichtAnwendbar) {
    COpti_M opti;
    opti.Analyse(*doc);
    COpti_M neu;
    EXPECT_TRUE(opti.IsEqual(neu));
    opti.Apply();
    for (int i = 0; i < doc->GetVerbAnzahl(); ++i) {
        const CVerb* v = doc->GetVerbAt(i);
        if (v->m_pVor && IsKindOfName(*v->m_pVor, "CWaerme")) {
            EXPECT_EQ(v->m_nBelegungsId, 0) << "applying takes every found piece out of its group";
        }
    }
}

TEST_F(OptiM, AnwendenNimmtJedesGefundeneStueckAusSeinerGruppe) {
    int gruppiert = 0;
    for (int i = 0; i < doc->GetVerbAnzahl(); ++i)
        if (doc->GetVerbAt(i)->m_nBelegungsId == 3) ++gruppiert;
    ASSERT_GE(gruppiert, 4);
    COpti_M opti;
    opti.Analyse(*doc);
    opti.Wert(COpti_M::kFeucht) = COpti::kGewaehlt;  // one change, nothing chosen for the pieces
    opti.Apply();
    EXPECT_EQ(doc->m_AufBau.m_Feucht.GetValue(), 1);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) EXPECT_EQ(doc->m_AufBau.m_GruppeVerb.Value(r, c), 0) << r << "." << c;
    for (int i = 0; i < doc->GetVerbAnzahl(); ++i) {
        const CVerb* v = doc->GetVerbAt(i);
        if (v->m_pVor && IsKindOfName(*v->m_pVor, "CWaerme")) {
            EXPECT_EQ(v->m_nBelegungsId, 0);
        }
    }
}

TEST_F(OptiM, TemperaturUndGeschwindigkeitNurAusDenAbschnittszeilen) {
    result->m_Temperatur[1].m_dWert[0] = 30.0;  // Tiob below Tg
    result->m_Temperatur[2].m_dWert[2] = 0.4;   // w below w_min
    COpti_M opti;
    opti.Analyse(*doc);
    EXPECT_EQ(opti.Wert(COpti_M::kFeucht), 0);
    EXPECT_EQ(opti.Wert(COpti_M::kQuerschnittW), 0);
    EXPECT_EQ(opti.Wert(COpti_M::kSaugerW), 0);
    EXPECT_EQ(opti.Wert(COpti_M::kQuerschnittDruck), -1) << "the pressure proof holds";
    EXPECT_FALSE(opti.IsSaugerGewaehlt());
}

// Exactly at the thresholds nothing is applicable, just past them it is: a
// height-to-length ratio of 0.5 and a diameter 0.02 m off the proposed one.
TEST_F(OptiM, SchwellenDerVerbindungsstueckeSindStreng) {
    // 0.24 * 0.016^0.7 * 4 / pi = 0.016902 m^2: a proposed diameter of 0.13 m.
    for (int i = 0; i < doc->GetWaermeAnzahl(); ++i) doc->GetWaermeAt(i)->m_dME.SetValue(0.016);
    struct Fall {
        const char* name;
        double hoehe, laenge, durchmesser;
        COpti_M::Matrix matrix;
        int erwartet;
    };
    const Fall faelle[] = {
        {"ratio 0.5", 0.6, 1.2, 0.13, COpti_M::kMatrixHoehe, -1},
        {"ratio 0.49", 0.49, 1.0, 0.13, COpti_M::kMatrixHoehe, 0},
        {"0.02 below", 1.0, 1.0, 0.11, COpti_M::kMatrixQuerschnitt, -1},
        {"0.02 above", 1.0, 1.0, 0.15, COpti_M::kMatrixQuerschnitt, -1},
        {"0.03 below", 1.0, 1.0, 0.10, COpti_M::kMatrixQuerschnitt, 0},
        {"0.03 above", 1.0, 1.0, 0.16, COpti_M::kMatrixQuerschnitt, 0},
    };
    for (const Fall& f : faelle) {
        for (int i = 0; i < doc->GetVerbAnzahl(); ++i) {
            CVerb* v = doc->GetVerbAt(i);
            v->m_dWirksameHoehe.SetValue(f.hoehe);
            v->m_dLaenge.SetValue(f.laenge);
            v->m_dDurchmesser.SetValue(f.durchmesser);
        }
        Bestanden();
        Scheitert(1, 1);
        COpti_M opti;
        opti.Analyse(*doc);
        EXPECT_EQ(opti.Zellen(f.matrix).Get(0, 0), f.erwartet) << f.name;
        EXPECT_EQ(opti.Zellen(f.matrix).Get(1, 1), -1) << f.name << ": a passing heat generator";
    }
}

// The thresholds of the insulation and the roughness, strict as stated: a
// thermal resistance of exactly 0.12 m2K/W and a roughness of exactly
// 0.0015 m make nothing applicable, 0.119 and 0.0016 do; the topmost
// section (index 0 in multiple occupancy) counts in the open from 0.1 m.
TEST_F(OptiM, SchwellenDerDaemmungUndDerRauigkeit) {
    struct Fall {
        const char* name;
        double wdwVerb, rauigkeit, imFreien;
        int druckZelle, temperatur11, kaltbereich12, geschwindigkeit16;
    };
    const Fall faelle[] = {
        {"R 0.12", 0.12, 0.001, 0.0, -1, -1, -1, -1},
        {"R 0.119", 0.119, 0.001, 0.0, 0, 0, -1, -1},
        {"roughness 0.0015", 0.2, 0.0015, 0.0, -1, -1, -1, -1},
        {"roughness 0.0016", 0.2, 0.0016, 0.0, -1, -1, -1, 0},
        {"0.1 m in the open", 0.2, 0.001, 0.1, -1, -1, 0, -1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        for (int i = 0; i < doc->GetVerbAnzahl(); ++i) doc->GetVerbAt(i)->m_dWdw.SetValue(f.wdwVerb);
        doc->GetSchornAt(0)->m_dRauigkeit.SetValue(f.rauigkeit);
        doc->GetSchornAt(0)->m_dLaengeFreien.SetValue(f.imFreien);
        for (int i = 1; i < doc->GetSchornAnzahl(); ++i) doc->GetSchornAt(i)->m_dLaengeFreien.SetValue(0.5);
        Bestanden();
        Scheitert(1, 1);
        result->m_Temperatur[1].m_dWert[0] = 30.0;  // Tiob below Tg
        result->m_Temperatur[2].m_dWert[2] = 0.4;   // w below w_min
        COpti_M opti;
        opti.Analyse(*doc);
        EXPECT_EQ(opti.Zellen(COpti_M::kMatrixDaemmung).Get(0, 0), f.druckZelle);
        EXPECT_EQ(opti.Wert(COpti_M::kDaemmungVerb), f.temperatur11);
        EXPECT_EQ(opti.Wert(COpti_M::kDaemmungKalt), f.kaltbereich12);
        EXPECT_EQ(opti.Wert(COpti_M::kSanierungW), f.geschwindigkeit16);
    }
}

}  // namespace
}  // namespace kestrel::test
