// The measures of single occupancy on the standard system: the thresholds of
// the analysis, the inlet design and the application through the view.

#include "app/opti/Opti.h"
#include "calc/ergebnis/ErgebnisListe.h"
#include "tests/app/AnlageFixture.h"
#include "tests/app/opti/MassnahmenZustand.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kestrel::test {
namespace {

class OptiE : public AnlageTest {
protected:
    void SetUp() override {
        AnlageTest::SetUp();
        doc = std::make_unique<CKestrelDoc>();
        BaueStandardAnlage(*doc);
        opti.Analyse(*doc);  // no results yet: nothing applicable, the document kept
    }
    // A record whose pressure (or temperature) condition failed.
    static CErgebnis Fehlschlag(bool druck, bool temperatur, double pzMinusPze = 0.0) {
        CErgebnis r;
        r.m_nBetriebsfall = 1;
        r.m_bBedingung[CErgebnis::kBedingungDruck] = druck ? 0 : 1;
        r.m_bBedingung[CErgebnis::kBedingungTemperatur] = temperatur ? 0 : 1;
        r.m_dPze = 10.0;
        r.m_dPz = 10.0 + pzMinusPze;
        return r;
    }
    bool Gepostet(unsigned command) const {
        const auto& q = doc->OwnViewQueue().Pending();
        return std::any_of(q.begin(), q.end(), [command](const ViewMessage& m) { return m.id == command; });
    }

    std::unique_ptr<CKestrelDoc> doc;
    COpti_E opti;
};

TEST_F(OptiE, SchwellenSindStrengWieAngegeben) {
    struct Fall {
        const char* name;
        std::function<void(CKestrelDoc&)> setze;
        bool druck, temperatur;
        double pzMinusPze;
        COpti_E::Massnahme massnahme;
        int erwartet;
    };
    const auto zweig = [](double zeta) {
        return [zeta](CKestrelDoc& d) {
            ZetaEntry& e = d.GetSchornAt(0)->m_Zeta.m_Entries[0];
            e.m_nType = ZetaTyp::kAbzweig;
            e.m_Zeta.SetValue(zeta);
        };
    };
    const auto rau = [](double k) { return [k](CKestrelDoc& d) { d.GetSchornAt(0)->m_dRauigkeit.SetValue(k); }; };
    const auto wdwVerb = [](double r) { return [r](CKestrelDoc& d) { d.GetVerbAt(0)->m_dWdw.SetValue(r); }; };
    // A chimney in a shaft, a manufacturer's system without insulation.
    const auto bauart = [](double r) {
        return [r](CKestrelDoc& d) {
            d.m_AufBau.m_SchachtCode.SetValue(0x10000010);
            CSchorn* s = d.GetSchornAt(0);
            s->m_dWdw.SetValue(r);
            s->m_bIstHerstellerSystem = 1;
            s->m_dDicke2.SetValue(0.0);
        };
    };
    // "Querschnitt optimieren": one chimney section; a connecting piece of
    // more than one section only under negative pressure.
    const auto querschnitt = [](int absVerb, int ueberdruck) {
        return [absVerb, ueberdruck](CKestrelDoc& d) {
            d.m_AufBau.m_AbsSchorn.SetValue(0);
            d.m_AufBau.m_AbsVerb.SetValue(absVerb);
            d.m_AufBau.m_Ueberdruck.SetValue(ueberdruck);
        };
    };
    // "Isolierung Kaltbereich und Freien": the topmost section (index AbsSchorn) in the open.
    const auto imFreien = [](double laenge) {
        return [laenge](CKestrelDoc& d) {
            d.GetSchornAt(0)->m_dLaengeFreien.SetValue(0.0);
            d.GetSchornAt(1)->m_dLaengeFreien.SetValue(laenge);
        };
    };
    const Fall faelle[] = {
        {"one section, AbsVerb 1, negative pressure", querschnitt(1, 0), true, false, 0.0, COpti_E::kQuerschnitt, 0},
        {"one section, AbsVerb 1, positive pressure", querschnitt(1, 1), true, false, 0.0, COpti_E::kQuerschnitt, -1},
        {"one section, AbsVerb 0, positive pressure", querschnitt(0, 1), true, false, 0.0, COpti_E::kQuerschnitt, 0},
        {"two sections", nullptr, true, false, 0.0, COpti_E::kQuerschnitt, -1},
        {"top section 0 m in the open", imFreien(0.0), false, true, 0.0, COpti_E::kDaemmungKalt, -1},
        {"top section 0.1 m in the open", imFreien(0.1), false, true, 0.0, COpti_E::kDaemmungKalt, 0},
        {"branch 1.2", zweig(1.2), true, false, 0.0, COpti_E::kEintritt, -1},
        {"branch 1.21", zweig(1.21), true, false, 0.0, COpti_E::kEintritt, 0},
        {"roughness 0.0015", rau(0.0015), true, false, 0.0, COpti_E::kSanierungDruck, -1},
        {"roughness 0.0016", rau(0.0016), true, false, 0.0, COpti_E::kSanierungDruck, 0},
        {"connecting piece R 0.12", wdwVerb(0.12), false, true, 0.0, COpti_E::kDaemmungVerb, -1},
        {"connecting piece R 0.119", wdwVerb(0.119), false, true, 0.0, COpti_E::kDaemmungVerb, 0},
        {"shaft R 0.65", bauart(0.65), false, true, 0.0, COpti_E::kBauart, -1},
        {"shaft R 0.649", bauart(0.649), false, true, 0.0, COpti_E::kBauart, 0},
        {"Pz - Pze 5", nullptr, false, true, 5.0, COpti_E::kNebenluft, 0},
        {"Pz - Pze 4.99", nullptr, false, true, 4.99, COpti_E::kNebenluft, -1},
        {"no failed proof", nullptr, false, false, 9.0, COpti_E::kQuerschnitt, -1},
        {"a fan switched off may be proposed", nullptr, true, false, 0.0, COpti_E::kSauger, 0},
        {"room-air dependent: supply air", nullptr, true, false, 0.0, COpti_E::kZuluft, 0},
    };
    for (const Fall& f : faelle) {
        BaueStandardAnlage(*doc);
        if (f.setze) f.setze(*doc);
        opti.Reset();
        const CErgebnis r = Fehlschlag(f.druck, f.temperatur, f.pzMinusPze);
        opti.CheckDruck(r);
        opti.CheckTemperatur(r);
        EXPECT_EQ(opti.Wert(f.massnahme), f.erwartet) << f.name;
        if (!f.druck && !f.temperatur) {
            EXPECT_TRUE(std::all_of(opti.m_nWert.begin(), opti.m_nWert.end(), [](int v) { return v == -1; }));
        }
    }
}

// The analysis on the records of a calculated standard system: its proof
// fails only at part load, on the temperature condition (Tiob 21.88 degC
// below Tg 51.63 degC, reference/referenz.py); the cold cases hold. The
// records of the cold set carry no warm verdict: the measures come from the
// warm records, whose flag 7 holds the cold one.
TEST_F(OptiE, AnalyseDerGerechnetenSaetze) {
    struct Fall {
        const char* name;
        double unterdruckMax;  // the cold set's limit, Pa
        std::vector<COpti_E::Massnahme> anwendbar;
    };
    // Temperature: wet operation, the connecting piece's insulation (0.05 < 0.12),
    // the head's (0.8 m in the open), another construction type and the
    // liner (no shaft); not the secondary air (Pz - Pze 1.19 < 5 Pa), not
    // the condensation heat (dry).
    const std::vector<COpti_E::Massnahme> temperatur = {COpti_E::kFeucht, COpti_E::kDaemmungVerb,
                                                         COpti_E::kDaemmungKalt, COpti_E::kBauart,
                                                         COpti_E::kSanierungTemperatur};
    // At 20 Pa the cold set's 28.57 Pa of full load (and 17.14 of part load
    // below it) are too much: a pressure failure, with supply air and fan.
    std::vector<COpti_E::Massnahme> kalt = temperatur;
    kalt.insert(kalt.end(), {COpti_E::kZuluft, COpti_E::kSauger});
    const Fall faelle[] = {{"standard", 50.0, temperatur}, {"cold set fails", 20.0, kalt}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        doc = std::make_unique<CKestrelDoc>();
        StandardAnlageWerte w;
        w.unterdruckMax = f.unterdruckMax;
        BaueStandardAnlage(*doc, w);
        doc->m_AufBau.m_Grunddaten.SetStatus(kStatusValid);
        doc->OnBerechnungDurchfuehren();
        ASSERT_EQ(doc->m_nBerechnet, 1);
        // The result information after the calculation makes the measures.
        std::string info;
        doc->GetErgebnisInfo(info);
        const auto* o = dynamic_cast<const COpti_E*>(doc->m_pOpti.get());
        ASSERT_NE(o, nullptr);
        for (int m = 0; m < COpti_E::kAnzahl; ++m) {
            const bool erwartet = std::find(f.anwendbar.begin(), f.anwendbar.end(), m) != f.anwendbar.end();
            EXPECT_EQ(o->m_nWert[static_cast<std::size_t>(m)], erwartet ? 0 : -1) << "measure " << m + 1;
        }
        doc->m_pKopf->CutLinks();
    }
}

// With a secondary-air device a record of its cases (bit 8) counts for full
// and for part load; without one a record must carry the load's bit.
TEST_F(OptiE, NebenluftfallZaehltFuerBeideLasten) {
    for (const int nebenluft : {0, 1}) {
        SCOPED_TRACE(nebenluft);
        BaueStandardAnlage(*doc);
        doc->m_AufBau.m_Nebenluft.SetValue(nebenluft);
        CErgebnisListe& liste = doc->GetKopf()->GetErgebnisse();
        liste.m_Ergebnisse.clear();
        auto voll = std::make_unique<CErgebnis>(Fehlschlag(false, false));
        auto nur8 = std::make_unique<CErgebnis>(Fehlschlag(false, true));
        nur8->m_nBetriebsfall = Betriebsfall::kNebenluft;
        liste.m_Ergebnisse.push_back(std::move(voll));
        liste.m_Ergebnisse.push_back(std::move(nur8));
        COpti_E o;
        o.Analyse(*doc);
        // Only the bit-8 record fails, on its temperature.
        EXPECT_EQ(o.Wert(COpti_E::kFeucht), nebenluft ? 0 : -1);
        EXPECT_EQ(o.Wert(COpti_E::kDaemmungVerb), nebenluft ? 0 : -1);
        liste.m_Ergebnisse.clear();
    }
}

// "Einbau Nebenluftvorrichtung": the device goes to position 4, "Abgasanlage,
// oberhalb Eintritt Verbindungsstück", whatever the position was before,
// sized for its heat generator, complete, and built into the tree.
TEST_F(OptiE, NebenluftvorrichtungKommtAnPosition4) {
    for (const int vorher : {0, 2, 6}) {
        SCOPED_TRACE(vorher);
        BaueStandardAnlage(*doc);
        doc->m_AufBau.m_NebenluftOrt.SetValue(vorher);
        COpti_E o;
        o.SetDocument(doc.get());
        o.Wert(COpti_E::kNebenluft) = COpti::kGewaehlt;
        o.Apply();
        EXPECT_EQ(doc->m_AufBau.m_Nebenluft.GetValue(), 1);
        EXPECT_EQ(doc->m_AufBau.m_NebenluftOrt.GetValue(), 4);
        EXPECT_EQ(doc->m_NebenLuft.GetStatus(), kStatusValid);
        bool imBaum = false;
        for (const CModul* m = doc->m_pKopf.get(); m; m = m->m_pVor)
            if (m == &doc->m_NebenLuft || (m->m_pZweig == &doc->m_NebenLuft)) imBaum = true;
        EXPECT_TRUE(imBaum);
    }
}

// Each measure of the plain kind changes its own part and nothing else.
TEST_F(OptiE, JedeMassnahmeAendertNurIhrenTeil) {
    struct Fall {
        const char* name;
        COpti_E::Massnahme massnahme;
        Werte erwartet;
    };
    const Fall faelle[] = {
        {"6 Feuchte Betriebsweise", COpti_E::kFeucht, {{"Feucht", 1}}},
        {"7 Isolierung Verbindungsstück",
         COpti_E::kDaemmungVerb,
         {{"Verb 1.1 Wandgruppe", 6}, {"Verb 1.1 Dämmschicht", 0.03}}},
        {"8 Isolierung Kaltbereich", COpti_E::kDaemmungKalt, {{"Kopf Dämmung", 2}, {"Kopf Dämmschicht", 0.03}}},
        {"10 Nebenluftvorrichtung", COpti_E::kNebenluft, {{"Nebenluft", 1}, {"Nebenluft-Ort", 4}}},
        {"11 Kondensationswärme", COpti_E::kKondensation, {{"Kondensation", 1}}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        doc = std::make_unique<CKestrelDoc>();
        BaueStandardAnlage(*doc);
        ErwarteMassnahme<COpti_E>(*doc, f.massnahme, f.erwartet);
        doc->m_pKopf->CutLinks();
    }
}

TEST_F(OptiE, GestaltungEintrittTeiltDasVerbindungsstueck) {
    struct Fall {
        double laenge, neu, alt;
    };
    for (const Fall f : {Fall{0.6, 0.3, 0.3}, Fall{0.5, 0.25, 0.25}, Fall{2.0, 0.3, 1.7}}) {
        doc = std::make_unique<CKestrelDoc>();
        BaueStandardAnlage(*doc);
        doc->GetVerbAt(0)->m_dLaenge.SetValue(f.laenge);
        doc->GetSchornAt(0)->m_dDurchmesser.SetValue(0.16);
        COpti_E o;
        o.SetDocument(doc.get());
        o.Wert(COpti_E::kEintritt) = COpti::kGewaehlt;
        o.Apply();
        ASSERT_EQ(doc->m_AufBau.m_AbsVerb.GetValue(), 1);
        ASSERT_EQ(doc->GetVerbAnzahl(), 2);
        EXPECT_DOUBLE_EQ(doc->GetVerbAt(1)->m_dLaenge.GetValue(), f.neu) << f.laenge;
        EXPECT_DOUBLE_EQ(doc->GetVerbAt(0)->m_dLaenge.GetValue(), f.alt) << f.laenge;
        EXPECT_DOUBLE_EQ(doc->GetVerbAt(1)->m_dWirksameHoehe.GetValue(), 0.0);
        EXPECT_NEAR(doc->GetVerbAt(1)->m_dDurchmesser.GetValue(), 0.16, 1e-12);
        doc->m_pKopf->CutLinks();
    }
}

TEST_F(OptiE, AnwendenRechnetUeberDenViewKanalNeu) {
    // Nothing chosen: the copy does not differ, nothing is applied.
    COpti_E edited;
    doc->m_pOpti = std::make_unique<COpti_E>();
    EXPECT_FALSE(doc->MassnahmenAnwenden(edited));
    EXPECT_TRUE(doc->OwnViewQueue().Empty());

    // The fan alone still changes the copy: calculate.
    edited.Wert(COpti_E::kSauger) = COpti::kGewaehlt;
    EXPECT_TRUE(doc->MassnahmenAnwenden(edited));
    EXPECT_TRUE(Gepostet(ViewMsg::kCmdBerechnen));
    EXPECT_EQ(doc->m_nBerechnet, 0);

    // The cross-section measure optimises; measure 11 goes into the profile.
    doc->OwnViewQueue().Take();
    edited.Wert(COpti_E::kQuerschnitt) = COpti::kGewaehlt;
    edited.Wert(COpti_E::kKondensation) = COpti::kGewaehlt;
    EXPECT_TRUE(doc->MassnahmenAnwenden(edited));
    EXPECT_TRUE(Gepostet(ViewMsg::kCmdOptimieren));
    EXPECT_EQ(CKestrelApp::GetProfileInt("Kondensation", "Kondensat", 0), 1);
    EXPECT_EQ(doc->m_nKondensation, 1);
}

TEST_F(OptiE, SanierungSetztDasEinsatzrohrInDenSchacht) {
    COpti_E o;
    o.SetDocument(doc.get());
    o.Wert(COpti_E::kSanierungDruck) = COpti::kGewaehlt;
    o.Apply();
    EXPECT_EQ(doc->m_AufBau.m_SchachtCode.GetValue() & 0x110, 0x110);
    EXPECT_TRUE(doc->m_AufBau.m_Variante.GetValue().empty());
    for (int i = 0; i < doc->GetSchornAnzahl(); ++i) {
        const CSchorn& s = *doc->GetSchornAt(i);
        EXPECT_EQ(s.m_nQForm.GetValue(), 0);
        // The liner of the heat generator's outlet, smaller only where it did not fit.
        EXPECT_LE(s.m_dDurchmesser.GetValue(), 0.13 + 1e-12);
        EXPECT_EQ(s.m_dRauigkeit.GetState(), kStatePreset);
        EXPECT_EQ(s.m_nWdwGruppe.GetValue(), 6);
    }
}

// The liner starts at the heat generator's outlet (0.13 m) in the shaft that
// the chimney's old flue becomes; the construction type of the profile gives
// its wall, 1 mm of stainless steel. The ring gap (shaft - liner - 2 x 1 mm) / 2
// must be positive, else the liner takes the next smaller standard diameter
// (... 0.06, 0.07, ..., 0.12, 0.125, 0.13, ...):
//   shaft 0.20: 0.034 at 0.13;  0.13: 0.0015 only at 0.125;  0.125: 0.0015 at 0.12;
//   0.061: -0.0005 even at the smallest 0.06, where the step-down ends.
TEST_F(OptiE, SanierungStuftDasEinsatzrohrBisZumPositivenRingspaltAb) {
    CKestrelApp::WriteProfileString("SCHORN", "DefBauArt16", "Edelstahlrohr");
    const struct {
        double schacht, einsatzrohr;
    } faelle[] = {{0.20, 0.13}, {0.13, 0.125}, {0.125, 0.12}, {0.061, 0.06}};
    for (const auto& f : faelle) {
        doc = std::make_unique<CKestrelDoc>();
        BaueStandardAnlage(*doc);
        for (int i = 0; i < doc->GetSchornAnzahl(); ++i) {
            CSchorn& s = *doc->GetSchornAt(i);
            Rund(s, f.schacht, 0.005, 4.0, 4.0, 0.40, 0.001);
            s.SetStatus(kStatusValid);
        }
        COpti_E o;
        o.SetDocument(doc.get());
        o.Wert(COpti_E::kSanierungTemperatur) = COpti::kGewaehlt;
        o.Apply();
        for (int i = 0; i < doc->GetSchornAnzahl(); ++i) {
            CSchorn& s = *doc->GetSchornAt(i);
            EXPECT_NEAR(s.m_dDurchmesserAussen.GetValue(), f.schacht, 1e-12) << f.schacht;
            EXPECT_DOUBLE_EQ(s.m_dDurchmesser.GetValue(), f.einsatzrohr) << f.schacht;
            EXPECT_NEAR(s.m_dFlaeche.GetValue(), 3.141592654 * f.einsatzrohr * f.einsatzrohr / 4.0, 1e-9) << f.schacht;
            EXPECT_DOUBLE_EQ(s.m_dDicke1.GetValue(), 0.001) << f.schacht;
            EXPECT_EQ(s.CalcRingspalt() > 0.0, f.schacht > 0.1) << f.schacht;
        }
    }
}

}  // namespace
}  // namespace kestrel::test
