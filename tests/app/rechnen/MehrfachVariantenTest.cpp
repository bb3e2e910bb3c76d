// What each variant of multiple occupancy calculates with, on the standard
// system of two floors with two heat generators each: the temperature
// condition at part load in condition set 1, the cold cases in temperature
// set 2 without safety coefficient, the heat generators that sit the
// temperature condition out, the exponent of a common room.

#include "app/opti/Opti.h"
#include "tests/app/StandardAnlageMF.h"
#include "tests/app/rechnen/RechnenTestEnv.h"

#include <cmath>
#include <vector>

namespace kestrel::test {
namespace {

class MehrfachVarianten : public RechnenTest {
protected:
    void BaueMF(const StandardAnlageMFWerte& w = {}) {
        if (doc && doc->m_pKopf) doc->m_pKopf->CutLinks();
        doc = std::make_unique<CKestrelDoc>();
        BaueStandardAnlageMF(*doc, w);
    }
    int Schritt(int fall) { return doc->GetKopf()->GetAuswahl(fall); }
    // The air pressure of the basic data at an outside temperature (97000 Pa
    // at sea level, the barometric formula with R_L 288).
    double Luftdruck(double tl) const {
        const double z = doc->m_AufBau.m_Grunddaten.GetGeoHoehe();
        return 97000.0 * std::exp(-9.81 * z / 288.0 / (tl + 273.15));
    }
};

// The temperature condition runs every heat generator at part load (6 kW:
// 0.00339 kg/s, 100 degC, 8.68 % CO2) in condition set 1; its sections'
// limit is the dew point of that gas, 51.6314 degC (reference/referenz.py,
// the standard system's part load).
TEST_F(MehrfachVarianten, TemperaturbedingungBeiTeillastImSatz1) {
    BaueMF();
    Rechne();
    ASSERT_EQ(doc->m_nBerechnet, 1);
    const int step = Schritt(KopfFall::kTemperatur);
    ASSERT_GE(step, 0);
    for (int i = 0; i < doc->GetWaermeAnzahl(); ++i) {
        const CWaerme& w = *doc->GetWaermeAt(i);
        SCOPED_TRACE(std::to_string(w.m_nNummer) + "." + std::to_string(w.m_nSubNummer));
        const CRechnen* r = w.Schritt(1, step);
        ASSERT_NE(r, nullptr);
        EXPECT_DOUBLE_EQ(r->m_dMassenstromNenn, 0.00339);
        EXPECT_DOUBLE_EQ(r->m_dTg, 100.0);
        EXPECT_DOUBLE_EQ(r->m_dCO2, 8.68);
        EXPECT_EQ(r->m_nWrzWert, 1);
    }
    const CErgebnis_MF* mf = Ergebnisse().GetErgebnisMF();
    ASSERT_NE(mf, nullptr);
    for (int k = 0; k < doc->GetSchornAnzahl(); ++k) EXPECT_NEAR(mf->m_Temperatur[static_cast<std::size_t>(k)].m_dWert[1], 51.6314, 0.005) << k;
    doc->m_pKopf->CutLinks();
}

// The result information after a calculation makes the measures of
// multiple occupancy for the document.
TEST_F(MehrfachVarianten, ErgebnisinformationMachtDieMassnahmen) {
    BaueMF();
    Rechne();
    ASSERT_EQ(doc->m_nBerechnet, 1);
    std::string info;
    doc->GetErgebnisInfo(info);
    const auto* opti = dynamic_cast<const COpti_M*>(doc->m_pOpti.get());
    ASSERT_NE(opti, nullptr);
    EXPECT_EQ(opti->GetDocument(), doc.get());
    doc->m_pKopf->CutLinks();
}

// The cases of maximum underpressure take the cold temperature set (-15
// degC outside) and neither safety coefficient: the sections' densities
// belong to the air pressure of -15 degC, their total pressure loss is the
// plain sum of its terms, and their heat transmission
// 1 / k = 1 / alpha_i + (1 / Lambda + D_h / (D_ha alpha_a)) S_H counts the
// wall without S_H's allowance (S_H 1); the full-load case takes the warm set
// with S_E 1.5 and S_H 0.5.
TEST_F(MehrfachVarianten, KalteFaelleImKaltenSatzOhneSicherheitsbeiwert) {
    StandardAnlageMFWerte w;
    w.waerme.maxUnterdruck = true;
    BaueMF(w);
    Rechne();
    ASSERT_EQ(doc->m_nBerechnet, 1);
    const CGrunddaten& g = doc->m_AufBau.m_Grunddaten;
    ASSERT_DOUBLE_EQ(g.m_dTl[2].GetValue(), -15.0);
    ASSERT_DOUBLE_EQ(g.GetSe(), 1.5);
    ASSERT_DOUBLE_EQ(g.GetSh(), 0.5);
    struct Fall {
        int fall;
        double tl, se, sh;
    };
    for (const Fall f : {Fall{KopfFall::kVolllastAlle, g.m_dTl[0].GetValue(), 1.5, 0.5},
                         Fall{KopfFall::kMaxUnterdruckVL, -15.0, 1.0, 1.0},
                         Fall{KopfFall::kMaxUnterdruckTL, -15.0, 1.0, 1.0}}) {
        SCOPED_TRACE(f.fall);
        const int step = Schritt(f.fall);
        ASSERT_GE(step, 0);
        for (int i = 0; i < doc->GetSchornAnzahl(); ++i) {
            SCOPED_TRACE(i);
            const CRechnen* r = doc->GetSchorn(i)->Zustand(step, false);
            ASSERT_NE(r, nullptr);
            const double pL = r->m_dRho.GetValue() * r->m_dR.GetValue() * (r->m_dTm.GetValue() + 273.15);
            EXPECT_NEAR(pL, Luftdruck(f.tl), 1e-6 * pL);
            const auto teil = [&](double x) { return x > 0.0 ? f.se * x : x; };
            EXPECT_NEAR(r->m_dPRges.GetValue(),
                        f.se * r->m_dPR.GetValue() + teil(r->m_dPG.GetValue()) + teil(r->m_dP13.GetValue()) +
                            teil(r->m_dP23.GetValue()),
                        1e-9);
            const CRohr& s = *doc->GetSchorn(i);
            const double wand = r->m_dRWand.GetValue() + s.m_dDurchmesser.GetValue() /
                                                             (s.m_dDhAussen.GetValue() * s.m_dAlphaAussen.GetValue());
            const double innen = 1.0 / (r->m_dAlphaI.GetValue() + r->m_dAlphaKond);
            EXPECT_NEAR((1.0 / r->m_dK.GetValue() - innen) / wand, f.sh, 1e-9);
        }
    }
    doc->m_pKopf->CutLinks();
}

// Open fireplaces and the like (kinds 5 and 8: atmospheric gas appliances
// of kinds 1 and 4) sit the temperature condition out.
TEST_F(MehrfachVarianten, TemperaturbedingungOhneDieKinder5Und8) {
    StandardAnlageMFWerte w;
    w.waerme.brstnr = 1;  // "Erdgas H atmosph."
    BaueMF(w);
    CWaerme* a = doc->GetWaermeAt(0);
    CWaerme* b = doc->GetWaermeAt(1);
    a->m_Art.SetValue(4);
    b->m_Art.SetValue(1);
    ASSERT_EQ(a->GetArtCode(), 8);
    ASSERT_EQ(b->GetArtCode(), 5);
    Rechne();
    ASSERT_EQ(doc->m_nBerechnet, 1);
    const int step = Schritt(KopfFall::kTemperatur);
    ASSERT_GE(step, 0);
    for (int i = 0; i < doc->GetWaermeAnzahl(); ++i) {
        const CWaerme& wz = *doc->GetWaermeAt(i);
        SCOPED_TRACE(std::to_string(wz.m_nNummer) + "." + std::to_string(wz.m_nSubNummer));
        const CRechnen* r = wz.Schritt(1, step);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->m_nWrzWert, &wz == a || &wz == b ? 0 : 1);
    }
    doc->m_pKopf->CutLinks();
}

// One room for all: its exponent follows the installation room's kind, 2.0
// for a boiler room ("Heizraum") and a combustion-air duct, 1.5 otherwise.
TEST_F(MehrfachVarianten, ExponentDesGemeinsamenRaums) {
    struct Fall {
        int art;
        double exponent;
    };
    for (const Fall f : {Fall{0, 2.0}, Fall{1, 1.5}, Fall{2, 1.5}, Fall{3, 2.0}}) {
        SCOPED_TRACE(f.art);
        StandardAnlageMFWerte w;
        w.einRaum = true;
        BaueMF(w);
        if (f.art == 3) doc->m_AufRaum.ProposeVerbLuft();  // a duct of its proposed size
        doc->m_AufRaum.m_Art.SetValue(f.art);
        doc->m_AufRaum.SetStatus(kStatusValid);
        Rechne();
        ASSERT_EQ(doc->m_nBerechnet, 1);
        ASSERT_FALSE(doc->m_arrAufRaumMF.empty());
        const CAufRaum_MF& raum = *doc->m_arrAufRaumMF.front();
        EXPECT_DOUBLE_EQ(raum.m_dExponent.GetValue(), f.exponent);
        if (f.art == 3) {
            // The duct is sized for the reference flow, the four heat generators' nominal 0.01067 kg/s.
            AbgasZustand z;
            z.Init();
            z.m_dMassenstrom = z.m_dMassenstromLuft = 4 * 0.01067;
            const double pl = doc->m_AufRaum.CalcPl(z, &doc->m_AufBau);
            EXPECT_GT(pl, 0.0);
            EXPECT_NEAR(raum.m_Pl.GetValue(), pl, 1e-12);
        }
        doc->m_pKopf->CutLinks();
    }
}

// The step of a failed walk is 5/k as in single occupancy, k counting the
// failures of the round from 1 and starting again at 1 after 20: 25 failures
// of the full-load variant on set 0, each saying the assumption is too warm,
// bring it down by 5 (1 + 1/2 + ... + 1/20) + 5 (1 + ... + 1/5).
TEST_F(MehrfachVarianten, SchrittweiteBeginntNachZwanzigFehlschlaegenNeu) {
    BaueMF();
    std::vector<double> luft;
    ScheitereZuWarm(25, luft);
    Rechne();
    ASSERT_EQ(doc->m_nBerechnet, 1);
    ErwarteSchrittweiten(luft, 25);
    doc->m_pKopf->CutLinks();
}

// A variant whose walks never complete gives up and marks its step: its
// cells are "not computed", not the zeros of a walk that never ran.
TEST_F(MehrfachVarianten, AufgegebeneVarianteMarkiertIhrenSchritt) {
    BaueMF();
    doc->m_nMaxIteration = 20;
    StoererEinbauen().action = [] {
        if (CurrentCaseCode() == 1 && CurrentStep() <= 0) throw CCalcExeption{};
    };
    Rechne();
    ASSERT_EQ(doc->m_nBerechnet, 1);
    const CErgebnis_MF* mf = Ergebnisse().GetErgebnisMF();
    ASSERT_NE(mf, nullptr);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) {
            SCOPED_TRACE(std::to_string(r) + "." + std::to_string(c));
            EXPECT_EQ(mf->Tabelle(0).At(r, c).m_bGueltig, 0);
        }
    // The part-load variant after it has a step of its own.
    EXPECT_EQ(Schritt(KopfFall::kVolllastAlle), 0);
    EXPECT_EQ(Schritt(KopfFall::kTeillastAlle), 1);
    doc->m_pKopf->CutLinks();
}

// A single case of full load that gives up marks its own cells, also when
// it is not the last heat generator's: the others' single cases and the
// cases of all stay computed.
TEST_F(MehrfachVarianten, AufgegebenerEinzelfallMarkiertSeineZellen) {
    for (const bool scheitert : {false, true}) {
        SCOPED_TRACE(scheitert);
        BaueMF();
        doc->m_nMaxIteration = 20;
        stoerer = Stoerer();
        const CWaerme* erster = doc->GetWaermeAt(0);
        const CWaerme* zweiter = doc->GetWaermeAt(1);
        StoererEinbauen().action = [&] {
            if (scheitert && CurrentCaseCode() == 1 && erster->m_nInBetrieb != 0 && zweiter->m_nInBetrieb == 0)
                throw CCalcExeption{};
        };
        Rechne();
        ASSERT_EQ(doc->m_nBerechnet, 1);
        const CErgebnis_MF* mf = Ergebnisse().GetErgebnisMF();
        ASSERT_NE(mf, nullptr);
        for (int i = 0; i < doc->GetWaermeAnzahl(); ++i) {
            const CWaerme& w = *doc->GetWaermeAt(i);
            SCOPED_TRACE(std::to_string(w.m_nNummer) + "." + std::to_string(w.m_nSubNummer));
            EXPECT_EQ(mf->Tabelle(2).At(w.m_nNummer - 1, w.m_nSubNummer - 1).m_bGueltig, scheitert && i == 0 ? 0 : 1);
            EXPECT_EQ(mf->Tabelle(0).At(w.m_nNummer - 1, w.m_nSubNummer - 1).m_bGueltig, 1);
        }
        doc->m_pKopf->CutLinks();
    }
}

// The chimney sections are classified for the fuel of the largest class
// among the heat generators, each connecting piece for its own heat
// generator's fuel: with oil ("Heizöl EL", corrosion class 2) on the upper
// floor and natural gas (class 1) below, the chimney sections and the upper
// piece take class 2, the lower piece class 1.
TEST_F(MehrfachVarianten, KlassifizierungNachDemBrennstoff) {
    StandardAnlageMFWerte w;
    w.etagen = {1, 1};
    BaueMF(w);
    for (int i = 0; i < doc->GetWaermeAnzahl(); ++i)
        if (CWaerme& wz = *doc->GetWaermeAt(i); wz.m_nNummer == 2) {
            StandardAnlageWerte oel = w.waerme;
            oel.brstnr = 6;  // "Heizöl EL"
            SetzeWaermeWerte(wz, oel);
            SetzeKennlinien(wz);
        }
    ASSERT_EQ(doc->DocValue(4, 2, 1), 1) << "oil above";
    ASSERT_EQ(doc->DocValue(4, 1, 1), 0) << "gas below";
    Rechne();
    ASSERT_EQ(doc->m_nBerechnet, 1);
    for (int i = 0; i < doc->GetSchornAnzahl(); ++i)
        EXPECT_EQ(doc->GetSchorn(i)->m_Klassifizierung.m_strKorrosionsklasse, "2") << "chimney section " << i;
    for (int i = 0; i < doc->GetVerbAnzahl(); ++i) {
        const CVerb& v = *doc->GetVerbAt(i);
        EXPECT_EQ(v.m_Klassifizierung.m_strKorrosionsklasse, v.m_nNummer == 2 ? "2" : "1") << "floor " << v.m_nNummer;
    }
    doc->m_pKopf->CutLinks();
}

}  // namespace
}  // namespace kestrel::test
