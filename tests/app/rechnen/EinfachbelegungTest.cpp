// The single-occupancy calculation of the standard system on the shipped
// master data: the cases and their results, the outer iteration when the
// walks fail, the integer abort, the cross-section optimisation and the
// properties every correct proof must have.

#include "tests/app/rechnen/RechnenTestEnv.h"
#include "tests/app/LasAnlage.h"

#include "calc/rechnen/RechenAbbruch.h"
#include "components/flue/rohr/Rohr.h"
#include "foundation/util/Numeric.h"

#include <cmath>
#include <string>
#include <vector>

namespace kestrel::test {
namespace {

class Einfachbelegung : public RechnenTest {
protected:
    // The case was given up after so many walks: message 57350, not calculated.
    void ErwarteAufgegeben(int walks) {
        EXPECT_EQ(Meldungen(), std::vector<unsigned>{57350});
        EXPECT_EQ(stoerer.walks, walks);
        EXPECT_EQ(doc->m_nDurchgaenge, walks);
        EXPECT_EQ(doc->m_nBerechnet, 0);
        EXPECT_EQ(CalculatedFlag(), 0);
        EXPECT_EQ(doc->m_bAbbruch, 1);
    }
};

TEST_F(Einfachbelegung, VierFaelleMitIhrenWertenImKopf) {
    Baue();
    Rechne();
    EXPECT_TRUE(Meldungen().empty());
    EXPECT_EQ(Seitenbefehle(), std::vector<unsigned>{});
    EXPECT_EQ(doc->m_nBerechnet, 1);
    EXPECT_EQ(CalculatedFlag(), 1);

    // Full load, its cold set, part load, its cold set: one walk each, and
    // the assumed air temperatures keep their start values.
    const CErgebnisListe& r = Ergebnisse();
    ASSERT_EQ(r.GetSize(), 4);
    const int codes[] = {1, 129, 2, 130};
    for (int i = 0; i < 4; ++i) {
        const CErgebnis& e = *r.GetAt(i);
        SCOPED_TRACE(codes[i]);
        EXPECT_EQ(e.m_nBetriebsfall, codes[i]);
        EXPECT_EQ(e.m_nStatRunden, 1);
        for (double v : {e.m_dPz, e.m_dPze, e.m_dPB, e.m_dTiob, e.m_dTg, e.m_dTob, e.m_dWm})
            EXPECT_TRUE(std::isfinite(v));
        EXPECT_GT(e.m_dPz, 0.0);
        EXPECT_GT(e.m_dWm, 0.0);
        EXPECT_LT(e.m_dTob, codes[i] & 2 ? 100.0 : 140.0);  // cooled on the way up
        EXPECT_LT(e.m_dTiob, e.m_dTob);
    }
    EXPECT_EQ(doc->m_nDurchgaenge, 4);

    // The verdicts follow the values: pressure and temperature of the warm
    // cases, the maximum draught of the cold ones merged into the warm.
    for (int code : {1, 2}) {
        const CErgebnis& e = *Fall(code);
        const CErgebnis& kalt = *Fall(code | 128);
        SCOPED_TRACE(code);
        EXPECT_EQ(e.m_bBedingung[CErgebnis::kBedingungDruck] != 0, RoundTo(e.m_dPz, 100.0) >= RoundTo(e.m_dPze, 100.0));
        EXPECT_EQ(e.m_bBedingung[CErgebnis::kBedingungTemperatur] != 0,
                  RoundTo(e.m_dTiob, 10.0) >= RoundTo(e.m_dTg, 10.0));
        EXPECT_DOUBLE_EQ(e.m_dPzm, kalt.m_dPz);
        EXPECT_DOUBLE_EQ(e.m_dPzem, kalt.m_dPze);
        EXPECT_GT(e.m_dTg, 0.0);  // the dew point of the dry chimney
    }
    // The cold set gives more draught than the warm one.
    EXPECT_GT(Fall(129)->m_dPz, Fall(1)->m_dPz);
    // The standard system is sound at full load, and every section got its classification.
    EXPECT_EQ(Fall(1)->m_bGesamt, 1);
    for (int i = 0; i < doc->GetSchornAnzahl(); ++i)
        EXPECT_FALSE(doc->GetSchorn(i)->m_Klassifizierung.m_strTemperaturklasse.empty());
    EXPECT_EQ(doc->m_dMaxDistance, 0.0);
}

TEST_F(Einfachbelegung, TeillastUndKalteFaelleNurWennAngegeben) {
    struct Zeile {
        bool teillast;
        bool einstellwert;
        bool maxUnterdruck;
        std::vector<int> codes;
        bool din18160 = false;
    };
    const Zeile zeilen[] = {
        {true, false, true, {1, 129, 2, 130}},
        {true, false, false, {1, 2}},
        {false, false, true, {1, 129}},
        {true, true, true, {1, 129}},  // a setting value suppresses part load
        {true, false, true, {65}, true},  // the DIN 18160 fan run ends after full load
    };
    for (const Zeile& z : zeilen) {
        StandardAnlageWerte w;
        w.teillast = z.teillast;
        w.maxUnterdruck = z.maxUnterdruck;
        Baue(w);
        doc->GetWaermeAt(0)->m_EinstellwertAktiv.SetValue(z.einstellwert ? 1 : 0);
        doc->m_bDin18160 = z.din18160 ? 1 : 0;
        Rechne();
        std::vector<int> codes;
        for (const auto& e : Ergebnisse().m_Ergebnisse) codes.push_back(e->m_nBetriebsfall);
        EXPECT_EQ(codes, z.codes);
        EXPECT_EQ(doc->m_nDurchgaenge, static_cast<int>(z.codes.size()));
    }
}

TEST_F(Einfachbelegung, UnloesbarGibtNach350DurchgaengenAuf) {
    Baue();
    std::vector<double> luft;
    StoererEinbauen().action = [&] {
        luft.push_back(doc->m_dLuftTemp1);
        CCalcExeption e;
        e.m_bFlag1 = 1;
        e.m_dWert1 = 1.0;  // assumed too warm, every time
        throw e;
    };
    Rechne();
    ErwarteAufgegeben(350);
    // The case ended the run: no other case and no classification ran.
    EXPECT_EQ(Fall(129), nullptr);
    EXPECT_EQ(Fall(2), nullptr);
    EXPECT_TRUE(doc->GetSchorn(0)->m_Klassifizierung.m_strTemperaturklasse.empty());
    // Steps of 5/k against the difference, MaxDistance doubled up to 9000.
    ASSERT_GE(luft.size(), 4u);
    EXPECT_NEAR(luft[1], luft[0] - 5.0, 1e-9);
    EXPECT_NEAR(luft[2], luft[1] - 2.5, 1e-9);
    EXPECT_NEAR(luft[3], luft[2] - 5.0 / 3.0, 1e-9);
    EXPECT_GE(doc->m_dMaxDistance, 9000.0);
    EXPECT_LT(doc->m_dMaxDistance, 18000.0);
    EXPECT_EQ(doc->m_bDinKorrektur, 0);
}

TEST_F(Einfachbelegung, UnloesbarGibtNach250RundenAuf) {
    // One failure that sets the not-converged flags, then walks that stop
    // without a new assumption: the rounds are no longer reset, and the case
    // is given up after 250 of them, before the pass limit.
    Baue();
    StoererEinbauen().action = [this] {
        CCalcExeption e;
        e.m_bFlag1 = 1;
        e.m_dWert1 = 1.0;
        e.m_bFlag3 = stoerer.walks > 1 ? 1 : 0;
        throw e;
    };
    Rechne();
    ErwarteAufgegeben(251);
    EXPECT_EQ(doc->m_bDinKorrektur, 0);  // the stop flag switches it off
}

TEST_F(Einfachbelegung, EinFehlschlagWirdMitDerNaechstenWanderungGeheilt) {
    Baue();
    StoererEinbauen().action = [this] {
        if (stoerer.walks != 2) return;  // the second walk of the first case fails
        CCalcExeption e;
        e.m_dWert1 = -1.0;  // set 0, assumed too cold
        throw e;
    };
    Rechne();
    EXPECT_TRUE(Meldungen().empty());
    EXPECT_EQ(doc->m_nBerechnet, 1);
    EXPECT_EQ(stoerer.walks, 5);
    EXPECT_EQ(doc->m_nDurchgaenge, 5);
    ASSERT_EQ(Ergebnisse().GetSize(), 4);
}

TEST_F(Einfachbelegung, LuftsucheOhneGueltigenSatzGibtAuf) {
    // An air-flue system whose set 1 never succeeds: the search for the air
    // leaving the gap goes on walk after walk without an exception; after 175
    // passes DinKorrektur is given up, after 250 rounds the case.
    doc = std::make_unique<CKestrelDoc>();
    BaueLasAnlage(*doc);
    std::vector<int> din;
    CWaerme* waerme = doc->GetWaermeAt(0);
    StoererEinbauen().action = [&] {
        din.push_back(doc->m_bDinKorrektur);
        waerme->m_Zustand.m_bOk1 = 0;
    };
    Rechne();
    ErwarteAufgegeben(250);
    ASSERT_EQ(din.size(), 250u);
    EXPECT_EQ(din[174], 1);
    EXPECT_EQ(din[175], 0);
}

TEST_F(Einfachbelegung, EinFehlschlagLaesstDieAnnahmeDesAnderenSatzes) {
    // A section has stored the air at its upper end for set 0 (key 75) when a
    // later one fails in set 1: the next walk starts set 0 from its assumption
    // again, not from what the section stored.
    Baue();
    std::vector<double> luft0;
    StoererEinbauen().action = [&] {
        luft0.push_back(doc->m_dLuftTemp0);
        if (stoerer.walks != 1) return;
        double oben = 99.0;
        doc->DocValue(75, 2, reinterpret_cast<std::intptr_t>(&oben));
        CCalcExeption e;
        e.m_bFlag1 = 1;
        e.m_dWert1 = 1.0;
        throw e;
    };
    Rechne();
    ASSERT_GE(luft0.size(), 2u);
    EXPECT_DOUBLE_EQ(luft0[1], luft0[0]);
    EXPECT_EQ(doc->m_nBerechnet, 1);
}

TEST_F(Einfachbelegung, GanzzahligerAbbruchLaesstUnberechnet) {
    struct Zeile {
        int code;
        std::vector<unsigned> meldungen;
    };
    for (const Zeile& z : {Zeile{1, {10876}}, Zeile{2, {}}}) {
        Baue();
        prompter.Clear();
        stoerer = Stoerer();
        doc->m_nOptimierung = 0;
        StoererEinbauen().action = [code = z.code] { throw CRechenAbbruch(code); };
        Rechne();
        SCOPED_TRACE(z.code);
        EXPECT_EQ(Meldungen(), z.meldungen);
        EXPECT_EQ(doc->m_nBerechnet, 0);
        EXPECT_EQ(CalculatedFlag(), 0);
        EXPECT_EQ(doc->m_nOptimierung, 0);
        // The command went on: the comparison copy is there.
        EXPECT_NE(doc->m_pVergleich, nullptr);
        doc->m_pKopf->CutLinks();
    }
}

TEST_F(Einfachbelegung, EinHaltOhneLoesungGibtAuf) {
    // A walk that throws with the stop flag has not solved its case: in the
    // first case on every walk, and only in the part-load case.
    struct Zeile {
        int fallCode;  // the case whose walks throw
        std::vector<int> codes;  // the cases with results afterwards
    };
    for (const Zeile& z : {Zeile{1, {}}, Zeile{2, {1, 129}}}) {
        SCOPED_TRACE(z.fallCode);
        Baue();
        prompter.Clear();
        stoerer = Stoerer();
        StoererEinbauen().action = [code = z.fallCode] {
            if (CurrentCaseCode() != code) return;
            CCalcExeption e;
            e.m_bFlag3 = 1;
            throw e;
        };
        Rechne();
        EXPECT_EQ(Meldungen(), std::vector<unsigned>{57350});
        EXPECT_EQ(doc->m_nBerechnet, 0);
        EXPECT_EQ(CalculatedFlag(), 0);
        EXPECT_EQ(doc->m_bAbbruch, 1);
        std::vector<int> codes;
        for (const auto& e : Ergebnisse().m_Ergebnisse)
            if (e) codes.push_back(e->m_nBetriebsfall);
        EXPECT_EQ(codes, z.codes);
        EXPECT_TRUE(doc->GetSchorn(0)->m_Klassifizierung.m_strTemperaturklasse.empty());
        doc->m_pKopf->CutLinks();
    }
}

TEST_F(Einfachbelegung, VolllastPrueftAuchDieUnterenAbschnitte) {
    // Condition 2 takes the lowest inner-wall temperature at the outlet of
    // the sections below the top one, in full load as in part load.
    Baue();
    Rechne();
    ASSERT_EQ(doc->m_nBerechnet, 1);
    for (int code : {1, 2}) {
        SCOPED_TRACE(code);
        const int index = Ergebnisse().FindErgebnis(code);
        ASSERT_GE(index, 0);
        const CRechnen* unten = doc->GetSchorn(0)->Zustand(index, true);
        ASSERT_NE(unten, nullptr);
        EXPECT_DOUBLE_EQ(Fall(code)->m_dTirb, unten->m_dTiob.GetValue());
    }
}

TEST_F(Einfachbelegung, GeschwindigkeitsdruckWandertAuchBeiVolllast) {
    // A narrower connecting piece takes over the chimney's velocity-pressure
    // change at its entry, when the heat generator asks for the correction.
    Baue();
    CVerb& verb = *doc->GetVerbAt(0);
    Rund(verb, 0.11, 0.001, 1.0, 0.5, 0.05, 0.001);
    doc->GetWaermeAt(0)->m_nUeberdruckEingabe = 1;
    Rechne();
    ASSERT_EQ(doc->m_nBerechnet, 1);
    for (int code : {1, 2}) {
        SCOPED_TRACE(code);
        const int index = Ergebnisse().FindErgebnis(code);
        ASSERT_GE(index, 0);
        const CErgebnis& r = *Fall(code);
        EXPECT_EQ(r.m_nPBArt, 1);
        EXPECT_EQ(doc->GetSchorn(0)->Zustand(index, false)->m_dPG.GetValue(), 0.0);
        const CRechnen& s0 = *doc->GetSchorn(0)->Zustand(index, false);
        EXPECT_DOUBLE_EQ(r.m_dPfv2, s0.m_dPRges.GetValue() - s0.m_dPH.GetValue());
    }
}

TEST_F(Einfachbelegung, GrenztemperaturMitZuschlagDesBrennstoffs) {
    // The dry limit is the dew point plus the fuel's addition (heating oil
    // 15 K, wood 10 K, coal 25 K, gas 0), as in the section's own limit.
    struct Zeile {
        int brstnr;
        double zuschlag;
    };
    for (const Zeile& z : {Zeile{0, 0.0}, Zeile{6, 15.0}, Zeile{12, 10.0}, Zeile{15, 25.0}}) {
        SCOPED_TRACE(z.brstnr);
        StandardAnlageWerte w;
        w.brstnr = z.brstnr;
        w.co2 = w.co2TL = z.brstnr == 0 ? 9.0 : 12.0;
        Baue(w);
        Rechne();
        ASSERT_NE(Fall(1), nullptr);
        const CRohr& oben = *doc->GetSchorn(1);
        const CRechnen& s = *oben.Zustand(0, true);
        EXPECT_NEAR(Fall(1)->m_dTg, s.m_dTaupunkt.GetValue() + z.zuschlag, 1e-9);
        double tg = 0.0;
        oben.GetTg(0, nullptr, nullptr, &tg, nullptr, nullptr);
        EXPECT_NEAR(Fall(1)->m_dTg, tg, 1e-9);
        EXPECT_EQ(Fall(1)->m_bBedingung[CErgebnis::kBedingungTemperatur] != 0,
                  RoundTo(Fall(1)->m_dTiob, 10.0) >= RoundTo(s.m_dTaupunkt.GetValue() + z.zuschlag, 10.0) &&
                      RoundTo(Fall(1)->m_dTirb, 10.0) >= RoundTo(s.m_dTaupunkt.GetValue() + z.zuschlag, 10.0));
        doc->m_pKopf->CutLinks();
    }
}

TEST_F(Einfachbelegung, DerMuendungswiderstandZaehlt) {
    // The outlet's coefficient enters the top section's resistance sum and
    // takes draught; the lower section is not touched.
    Baue();
    Rechne();
    ASSERT_NE(Fall(1), nullptr);
    const double zetaOhne = doc->GetSchorn(1)->m_dZetaSumme.GetValue();
    const double zetaUnten = doc->GetSchorn(0)->m_dZetaSumme.GetValue();
    const double pzOhne = Fall(1)->m_dPz;
    doc->m_pKopf->CutLinks();

    Baue();
    doc->GetKopf()->m_Muendung.m_dZetaAustritt.SetValue(1.5);
    const auto addr = [](const CModul* m) { return reinterpret_cast<std::intptr_t>(m); };
    EXPECT_EQ(doc->DocValue(DocKey::kHeadResistance, addr(doc->GetSchorn(1)), 0),
              reinterpret_cast<std::intptr_t>(&doc->GetKopf()->m_Muendung.m_dZetaAustritt));
    EXPECT_EQ(doc->DocValue(DocKey::kHeadResistance, addr(doc->GetSchorn(0)), 0), 0);
    Rechne();
    ASSERT_NE(Fall(1), nullptr);
    EXPECT_NEAR(doc->GetSchorn(1)->m_dZetaSumme.GetValue(), zetaOhne + 1.5, 1e-9);
    EXPECT_NEAR(doc->GetSchorn(0)->m_dZetaSumme.GetValue(), zetaUnten, 1e-9);
    EXPECT_LT(Fall(1)->m_dPz, pzOhne);

    // The air inlet's coefficient, 1.0 more behind a grille.
    CMuendung& m = doc->GetKopf()->m_Muendung;
    m.m_dZetaEintritt.SetValue(0.4);
    m.m_bVergittert = 1;
    const auto* luft = reinterpret_cast<const double*>(
        doc->DocValue(DocKey::kHeadAirResistance, addr(doc->GetSchorn(1)), 0));
    ASSERT_NE(luft, nullptr);
    EXPECT_DOUBLE_EQ(*luft, 1.4);
    doc->m_AufBau.m_Aufsatz.SetValue(1);  // then the section below the top piece
    EXPECT_EQ(doc->DocValue(DocKey::kHeadAirResistance, addr(doc->GetSchorn(1)), 0), 0);
    EXPECT_NE(doc->DocValue(DocKey::kHeadAirResistance, addr(doc->GetSchorn(0)), 0), 0);
}

TEST_F(Einfachbelegung, SchluesselDerVorhandenenTeile) {
    Baue();
    const auto addr = [](const void* p) { return reinterpret_cast<std::intptr_t>(p); };
    CWaerme& wrz = *doc->GetWaermeAt(0);
    EXPECT_EQ(doc->DocValue(19, 0, 0), 0);
    wrz.m_nUeberdruckEingabe = 1;
    EXPECT_EQ(doc->DocValue(19, 0, 0), 1);
    // A flue damper for the connecting piece the heat generator feeds.
    EXPECT_EQ(doc->DocValue(71, addr(static_cast<CModul*>(&wrz)), 0), 1);
    const CZeta& z = doc->GetVerbAt(0)->m_Zeta;
    EXPECT_EQ(z.m_DamperKind.GetValue(), 4);
    EXPECT_EQ(z.m_DamperZetaOpen.GetValue(), 1.2);
    EXPECT_EQ(z.m_DamperZetaClosed.GetValue(), 1000.0);
    EXPECT_EQ(z.m_DamperZetaClosed.GetState(), kStatePreset);
    EXPECT_EQ(doc->DocValue(71, addr(doc->GetSchorn(0)), 0), 0);
    EXPECT_EQ(doc->DocValue(71, 0, 0), 0);
    // The value texts of a section.
    const CSchorn& s = *doc->GetSchornAt(0);
    const auto text = [&](int key, int a, int b) {
        return *reinterpret_cast<const std::string*>(doc->DocValue(key, a, b));
    };
    const auto wert = [](const CWDouble& v) { return v.GetText(false) + std::string(v.GetUnitName()); };
    EXPECT_EQ(text(30, s.m_nNummer, s.m_nSubNummer), "L=" + wert(s.m_dLaenge) + " H=" + wert(s.m_dWirksameHoehe));
    EXPECT_EQ(text(31, s.m_nNummer, s.m_nSubNummer), "Dh=" + wert(s.m_dDurchmesser));
    const CVerb& v = *doc->GetVerbAt(0);
    EXPECT_EQ(text(29, v.m_nNummer, v.m_nSubNummer),
              v.m_strBezeichnung.GetValue() + "\r\nL=" + wert(v.m_dLaenge) + " H=" + wert(v.m_dWirksameHoehe) +
                  "\r\nDh=" + wert(v.m_dDurchmesser));
    EXPECT_EQ(text(30, 99, 1), "");
    // The chimney's summary: the sums reach the last section numbered 1.
    const CSchorn& erster = *doc->GetSchornAt(0);
    ASSERT_EQ(erster.m_nNummer, 1);
    const std::string zusammen = text(34, 0, 0);
    EXPECT_EQ(zusammen.rfind(doc->FormatAnlagenText(3) + "\r\nBauart :\t" + erster.m_strBezeichnung.GetValue() +
                                 "\r\nQuerschnitt :\t" +
                                 CKestrelDoc::FormatQuerschnitt(0, erster.m_dDurchmesser, erster.m_dWeite1,
                                                                erster.m_dWeite2),
                             0),
              0u)
        << zusammen;
    CWDouble vier;
    vier.CopyFrom(erster.m_dLaenge);
    vier.SetValue(4.0);
    const std::string m = vier.GetText(false) + " " + std::string(vier.GetUnitName());
    EXPECT_NE(zusammen.find("ges.Höhe :\t" + m + "\r\nges.Länge :\t" + m), std::string::npos) << zusammen;
}

TEST_F(Einfachbelegung, KondensationswaermeNurBeiInnenwandUnterNull) {
    // Wet operation, a cool flue gas and an upper section fully outdoors: its
    // inner wall at the outlet lies below 0 degC, the lower one's above. The
    // setting "Kondensationswärme berücksichtigen" acts only where the wall
    // temperature of the pass before lies below 0 degC, and only wet.
    struct Lauf {
        std::vector<double> oben, unten;  // set-1 outlet temperatures per step
        std::vector<double> alphaOben, alphaUnten;
    };
    const auto rechne = [&](bool feucht, bool waerme) {
        Baue(KuehleAnlageImFreien());
        doc->m_AufBau.m_Feucht.SetValue(feucht ? 1 : 0);
        doc->m_AufBau.ApplyBetriebsweise();
        doc->DocValue(41, waerme ? 1 : 0, 0);
        Rechne();
        EXPECT_EQ(doc->m_nBerechnet, 1);
        Lauf l;
        for (int i = 0; i < Ergebnisse().GetSize(); ++i) {
            const CRechnen& o = *doc->GetSchorn(1)->Zustand(i, true);
            const CRechnen& u = *doc->GetSchorn(0)->Zustand(i, true);
            l.oben.push_back(o.m_dTo.GetValue());
            l.unten.push_back(u.m_dTo.GetValue());
            l.alphaOben.push_back(o.m_dAlphaKond);
            l.alphaUnten.push_back(u.m_dAlphaKond);
            if (feucht) {
                EXPECT_LT(o.m_dTiob.GetValue(), 0.0);
                EXPECT_GT(u.m_dTiob.GetValue(), 0.0);
            }
        }
        doc->m_pKopf->CutLinks();
        return l;
    };
    const Lauf ohne = rechne(true, false);
    const Lauf mit = rechne(true, true);
    const Lauf trocken = rechne(false, true);
    ASSERT_EQ(ohne.oben.size(), 4u);
    ASSERT_EQ(mit.oben.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The condensing wall releases heat: the gas leaves warmer.
        EXPECT_GT(mit.alphaOben[i], 0.0);
        EXPECT_GT(mit.oben[i], ohne.oben[i]);
        EXPECT_EQ(ohne.alphaOben[i], 0.0);
        // Above 0 degC the setting changes nothing, nor in dry operation.
        EXPECT_EQ(mit.alphaUnten[i], 0.0);
        EXPECT_DOUBLE_EQ(mit.unten[i], ohne.unten[i]);
        EXPECT_EQ(trocken.alphaOben[i], 0.0);
    }
}

// --- Cross-section optimisation ---------------------------------------------------------------

class Optimierung : public RechnenTest {
protected:
    // The sizes the chimney's system offers for round sections.
    static std::vector<double> Groessen() { return CRohr::GetInnenTabellen().rund; }
    bool Erfuellt(const std::vector<std::unique_ptr<CErgebnis>>& liste) {
        CErgebnisListe l;
        for (const auto& e : liste) l.Add(std::make_unique<CErgebnis>(*e));
        return l.IsNachweisErfuellt();
    }
};

// Interactively every size is tried up to the largest; the document then
// takes the size the optimisation chose, never a failing one where one
// passes: the standard system's part load is too cold at every size, so no
// size holds in every case, and the choice is the first whose pressure
// conditions all hold. Its results are what the document shows.
TEST_F(Optimierung, InteraktivAlleGroessenUndDieGewaehlte) {
    Baue();
    const std::vector<double> groessen = Groessen();
    ASSERT_GE(groessen.size(), 2u);
    doc->OnQuerschnittOptimieren();
    EXPECT_EQ(doc->m_nOptimierung, 1);  // left set for the cross-section table
    EXPECT_EQ(doc->m_nVergleich, 0);
    EXPECT_EQ(doc->m_pVergleich, nullptr);  // an optimisation makes no comparison copy
    EXPECT_DOUBLE_EQ(doc->m_dDurchmesser, 0.13);  // the stored cross-section
    ASSERT_EQ(doc->m_arrOptiErgebnisse.size(), groessen.size());
    for (std::size_t i = 0; i < groessen.size(); ++i) {
        ASSERT_FALSE(doc->m_arrOptiErgebnisse[i].empty());
        EXPECT_DOUBLE_EQ(doc->m_arrOptiErgebnisse[i].front()->m_dAbschnitt[0], groessen[i]);
    }
    const auto druck = [](const std::vector<std::unique_ptr<CErgebnis>>& liste) {
        return std::all_of(liste.begin(), liste.end(), [](const auto& r) {
            return r->m_bBedingung[CErgebnis::kBedingungDruck] && r->m_bBedingung[CErgebnis::kBedingungAufstellraum] &&
                   r->m_bBedingung[CErgebnis::kBedingungKalt];
        });
    };
    const auto& listen = doc->m_arrOptiErgebnisse;
    for (const auto& liste : listen) EXPECT_FALSE(Erfuellt(liste));
    const int wahl = doc->OptiAuswahl();
    ASSERT_GT(wahl, 0);
    EXPECT_TRUE(druck(listen[static_cast<std::size_t>(wahl)]));
    for (int i = 0; i < wahl; ++i) EXPECT_FALSE(druck(listen[static_cast<std::size_t>(i)])) << i;
    const double d = listen[static_cast<std::size_t>(wahl)].front()->m_dAbschnitt[0];
    for (int i = 0; i < doc->GetSchornAnzahl(); ++i) EXPECT_DOUBLE_EQ(doc->GetSchorn(i)->m_dDurchmesser.GetValue(), d);
    // The document's results are the chosen size's, its pressure holds.
    const CErgebnisListe& jetzt = Ergebnisse();
    ASSERT_EQ(jetzt.GetSize(), static_cast<int>(listen[static_cast<std::size_t>(wahl)].size()));
    for (int i = 0; i < jetzt.GetSize(); ++i) {
        EXPECT_DOUBLE_EQ(jetzt.GetAt(i)->m_dPz, listen[static_cast<std::size_t>(wahl)][static_cast<std::size_t>(i)]->m_dPz);
        EXPECT_DOUBLE_EQ(jetzt.GetAt(i)->m_dPze, listen[static_cast<std::size_t>(wahl)][static_cast<std::size_t>(i)]->m_dPze);
    }
    const CErgebnis* voll = Fall(1);
    ASSERT_NE(voll, nullptr);
    EXPECT_GE(RoundTo(voll->m_dPz, 100.0), RoundTo(voll->m_dPze, 100.0));
    EXPECT_EQ(doc->m_nBerechnet, 1);
}

TEST_F(Optimierung, AutomatischBeiDerErstenErfuelltenGroesse) {
    // The standard system's part load is too cold at every size; at full load
    // only, the small sizes fail on draught and a larger one holds.
    StandardAnlageWerte w;
    w.teillast = false;
    Baue(w);
    doc->m_bAutomatikJob = true;
    doc->OnQuerschnittOptimieren();
    const auto& listen = doc->m_arrOptiErgebnisse;
    ASSERT_FALSE(listen.empty());
    ASSERT_LT(listen.size(), Groessen().size());
    for (std::size_t i = 0; i + 1 < listen.size(); ++i) EXPECT_FALSE(Erfuellt(listen[i])) << i;
    EXPECT_TRUE(Erfuellt(listen.back()));
    const double d = listen.back().front()->m_dAbschnitt[0];
    EXPECT_DOUBLE_EQ(doc->GetSchorn(1)->m_dDurchmesser.GetValue(), d);
    EXPECT_EQ(doc->m_nBerechnet, 1);
}

TEST_F(Optimierung, UnterschiedlicheQuerschnitteFragenVorher) {
    for (MsgAnswer antwort : {MsgAnswer::No, MsgAnswer::Yes}) {
        Baue();
        prompter.Clear();
        doc->GetSchornAt(1)->m_dDurchmesser.SetValue(0.15);
        prompter.Answer(antwort);
        doc->OnQuerschnittOptimieren();
        EXPECT_EQ(Meldungen(), std::vector<unsigned>{10375});
        EXPECT_EQ(doc->m_arrOptiErgebnisse.empty(), antwort == MsgAnswer::No);
        EXPECT_EQ(doc->m_nOptimierung, antwort == MsgAnswer::Yes ? 1 : 0);
    }
}

// --- Properties of a correct proof -------------------------------------------------------------

struct Lauf {
    const CErgebnis* voll = nullptr;
    const CErgebnis* teil = nullptr;
    double pr = 0.0;  // friction and fitting losses of the chimney sections, full load
};

struct Eigenschaft {
    std::string name;
    std::function<void(StandardAnlageWerte&)> a;
    std::function<void(StandardAnlageWerte&)> b;
    std::function<bool(const Lauf& a, const Lauf& b)> gilt;
};

class Physik : public RechnenTest {
protected:
    // Calculates the system and keeps its results (the document is replaced by the next run).
    Lauf Rechne(const std::function<void(StandardAnlageWerte&)>& change) {
        StandardAnlageWerte w;
        if (change) change(w);
        Baue(w);
        RechnenTest::Rechne();
        EXPECT_EQ(doc->m_nBerechnet, 1);
        m_behalten.push_back(std::move(doc));
        CKestrelDoc& d = *m_behalten.back();
        Lauf lauf;
        const CErgebnisListe& r = d.GetKopf()->GetErgebnisse();
        lauf.voll = r.GetAt(r.FindErgebnis(1));
        const int teil = r.FindErgebnis(2);
        lauf.teil = teil >= 0 ? r.GetAt(teil) : nullptr;
        if (w.sauger) {
            // The fan page closes with a fan in use.
            CSauger fan;
            fan.CopyFrom(d.m_Sauger);
            fan.m_nAus = 0;
            d.SaugerUebernehmen(fan);
        }
        for (int i = 0; i < d.GetSchornAnzahl(); ++i)
            lauf.pr += d.GetSchorn(i)->Zustand(0, false)->m_dPRges.GetValue();
        return lauf;
    }
    void TearDown() override {
        for (auto& d : m_behalten) d->m_pKopf->CutLinks();
        m_behalten.clear();
        RechnenTest::TearDown();
    }
    std::vector<std::unique_ptr<CKestrelDoc>> m_behalten;
};

TEST_F(Physik, EigenschaftenEinesRichtigenNachweises) {
    const auto bedingung = [](const CErgebnis& e) { return e.m_bBedingung[CErgebnis::kBedingungDruck] != 0; };
    const Eigenschaft eigenschaften[] = {
        {"a taller chimney gives more draught", nullptr, [](StandardAnlageWerte& w) { w.hoehe = 12.0; },
         [](const Lauf& a, const Lauf& b) { return b.voll->m_dPz > a.voll->m_dPz; }},
        {"a rougher flue has more resistance", nullptr, [](StandardAnlageWerte& w) { w.rauigkeit = 0.005; },
         [](const Lauf& a, const Lauf& b) { return b.pr > a.pr && b.voll->m_dPz < a.voll->m_dPz; }},
        {"a narrower flue has more resistance", nullptr, [](StandardAnlageWerte& w) { w.durchmesser = 0.10; },
         [](const Lauf& a, const Lauf& b) { return b.pr > a.pr && b.voll->m_dWm > a.voll->m_dWm; }},
        {"outdoor sections cool the gas more than indoor ones",
         [](StandardAnlageWerte& w) { w.anteilFreien = 0.0; }, [](StandardAnlageWerte& w) { w.anteilFreien = 100.0; },
         [](const Lauf& a, const Lauf& b) { return b.voll->m_dTob < a.voll->m_dTob; }},
        {"part load leaves the chimney cooler than full load", nullptr, nullptr,
         [](const Lauf& a, const Lauf&) { return a.teil && a.teil->m_dTob < a.voll->m_dTob; }},
        // A short chimney leaves less draught than the system requires.
        {"the verdict flips where Pz crosses Pze", nullptr, [](StandardAnlageWerte& w) { w.hoehe = 2.0; },
         [&](const Lauf& a, const Lauf& b) {
             return a.voll->m_dPz > a.voll->m_dPze && bedingung(*a.voll) && b.voll->m_dPz < b.voll->m_dPze &&
                    !bedingung(*b.voll) && b.voll->m_bGesamt == 0;
         }},
        {"a fan adds the draught a short chimney lacks", [](StandardAnlageWerte& w) { w.hoehe = 2.0; },
         [](StandardAnlageWerte& w) {
             w.hoehe = 2.0;
             w.sauger = true;
         },
         [](const Lauf& a, const Lauf& b) {
             return a.voll->m_dPz < a.voll->m_dPze && b.voll->m_dPz >= b.voll->m_dPze && b.voll->m_dPz > a.voll->m_dPz;
         }},
        {"a heat exchanger cools the gas", nullptr, [](StandardAnlageWerte& w) { w.waermetauscher = 1; },
         [](const Lauf& a, const Lauf& b) { return b.voll->m_dTob < a.voll->m_dTob; }},
        {"a mixing unit lowers the dew point", [](StandardAnlageWerte& w) { w.hoehe = 16.0; },
         [](StandardAnlageWerte& w) {
             w.hoehe = 16.0;
             w.abgasAbluft = true;
         },
         [](const Lauf& a, const Lauf& b) { return b.voll->m_dTg < a.voll->m_dTg - 10.0; }},
    };
    for (const Eigenschaft& e : eigenschaften) {
        const Lauf a = Rechne(e.a);
        const Lauf b = Rechne(e.b);
        ASSERT_TRUE(a.voll && b.voll) << e.name;
        EXPECT_TRUE(e.gilt(a, b)) << e.name << ": Pz " << a.voll->m_dPz << " / " << b.voll->m_dPz << ", Pze "
                                  << a.voll->m_dPze << " / " << b.voll->m_dPze << ", Tob " << a.voll->m_dTob << " / "
                                  << b.voll->m_dTob << ", PR " << a.pr << " / " << b.pr;
    }
}

}  // namespace
}  // namespace kestrel::test
