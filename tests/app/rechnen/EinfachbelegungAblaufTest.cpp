// The single-occupancy driver's control of its cases and of its outer
// iteration, shown on the standard system: which cases run, and how a failed
// walk changes the assumed temperature and the DIN correction.

#include "tests/app/rechnen/RechnenTestEnv.h"

#include <vector>

namespace kestrel::test {
namespace {

class EinfachbelegungAblauf : public RechnenTest {
protected:
    std::vector<int> Codes() {
        std::vector<int> codes;
        for (const auto& e : Ergebnisse().m_Ergebnisse)
            if (e) codes.push_back(e->m_nBetriebsfall);
        return codes;
    }
};

// The step of a failed walk is 5/k, k counting the failures from 1 and
// starting again at 1 after 20: after 25 failures on set 0 (each saying the
// assumption is too warm) the assumption has come down by 5 (1 + 1/2 + ...
// + 1/20) + 5 (1 + ... + 1/5).
TEST_F(EinfachbelegungAblauf, SchrittweiteBeginntNachZwanzigFehlschlaegenNeu) {
    Baue();
    std::vector<double> luft;
    ScheitereZuWarm(25, luft);
    Rechne();
    ASSERT_EQ(doc->m_nBerechnet, 1);
    ErwarteSchrittweiten(luft, 25);
}

// A failed walk with the stop flag switches the DIN correction off, even
// while MaxDistance is far from its limit; it ends its case unsolved.
TEST_F(EinfachbelegungAblauf, StopFlagSchaltetDieDinKorrekturAb) {
    for (const int stop : {0, 1}) {
        SCOPED_TRACE(stop);
        Baue();
        prompter.Clear();
        stoerer = Stoerer();
        StoererEinbauen().action = [this, stop] {
            if (CurrentCaseCode() != 2 || stoerer.walks > 6) return;
            CCalcExeption e;
            e.m_dWert1 = -1.0;
            e.m_bFlag3 = stop;
            throw e;
        };
        Rechne();
        EXPECT_EQ(doc->m_bDinKorrektur, stop ? 0 : 1);
        EXPECT_EQ(doc->m_nBerechnet, stop ? 0 : 1);
        doc->m_pKopf->CutLinks();
    }
}

// An atmospheric gas burner has its draught diverter as the mixing
// component only when the system has no secondary-air device: with one, the
// device mixes, and its cases follow all plain cases instead of taking their places.
TEST_F(EinfachbelegungAblauf, NebenluftvorrichtungStattStroemungssicherung) {
    StandardAnlageWerte w;
    w.brstnr = 1;  // "Erdgas H atmosph."
    w.hoehe = 16.0;
    Baue(w);
    NebenluftEinbauen(5);
    ASSERT_NE(doc->DocValue(DocKey::kSolidFuel, 0, 0), 0);
    Rechne();
    ASSERT_EQ(doc->m_nBerechnet, 1);
    const std::vector<int> codes = Codes();
    ASSERT_GE(codes.size(), 4u);
    EXPECT_EQ((std::vector<int>(codes.begin(), codes.begin() + 4)), (std::vector<int>{1, 129, 2, 130}));
    doc->m_pKopf->CutLinks();
}

// The head's reference area is that of the topmost chimney section, here
// 0.15 m over a lower section of 0.13 m.
TEST_F(EinfachbelegungAblauf, KopfflaecheVomObersten) {
    Baue();
    CSchorn& oben = *doc->GetSchornAt(1);
    Rund(oben, 0.15, 0.005, 4.0, 4.0, 0.40, 0.001);
    oben.m_dAnteilFreien.SetValue(20.0);
    oben.m_dLaengeFreien.SetValue(0.8);
    Rechne();
    ASSERT_EQ(doc->m_nBerechnet, 1);
    EXPECT_NEAR(doc->GetKopf()->m_dQuerschnitt, 3.141592654 * 0.15 * 0.15 / 4.0, 1e-9);
    doc->m_pKopf->CutLinks();
}

// The sections' pressure class counts the draught the system has, not the
// one it needs: a connecting piece with a resistance (zeta 40) larger than
// the chimney's draught stands under overpressure (P1/P2, from
// P_H - P_tot + Pz of its full-load record below 0), though the proof,
// whose Pze carries that resistance, fails.
TEST_F(EinfachbelegungAblauf, DruckklasseNachDemVorhandenenZug) {
    Baue();
    ZetaEntry& e = doc->GetVerbAt(0)->m_Zeta.m_Entries[0];
    e.m_nType = ZetaTyp::kZetaJeStueck;  // the angle field carries the zeta per piece
    e.m_Count.SetValue(1);
    e.m_Angle.SetValue(40.0);
    e.m_Zeta.SetValue(40.0);
    Rechne();
    ASSERT_EQ(doc->m_nBerechnet, 1);
    const CErgebnis& voll = *Fall(1);
    EXPECT_LT(voll.m_dPz, voll.m_dPze);
    const CRechnen& v = *doc->GetVerbAt(0)->Zustand(0, false);
    const double x = v.m_dPH.GetValue() - v.m_dPRges.GetValue() + voll.m_dPz;
    ASSERT_LT(x, 0.0);
    ASSERT_GT(v.m_dPH.GetValue() - v.m_dPRges.GetValue() + voll.m_dPze, 0.0);
    EXPECT_EQ(doc->GetVerbAt(0)->m_Klassifizierung.m_strDruckklasse, "P1/P2");
    doc->m_pKopf->CutLinks();
}

// Two heat generators on a trouser piece: part load runs only when both allow it.
TEST_F(EinfachbelegungAblauf, TeillastNurWennJederWaermeerzeugerSieErlaubt) {
    for (const bool zweiteTeillast : {true, false}) {
        SCOPED_TRACE(zweiteTeillast);
        Baue();
        CAufBauE& s = doc->m_AufBau;
        s.m_AnzWrz.SetValue(1);
        s.m_Hosenstueck.SetValue(1);
        doc->BuildAnlage();
        ASSERT_EQ(doc->GetWaermeAnzahl(), 2);
        for (int i = 0; i < 2; ++i) {
            StandardAnlageWerte w;
            w.teillast = i == 0 || zweiteTeillast;
            SetzeWaermeWerte(*doc->GetWaermeAt(i), w);
        }
        for (int i = 0; i < doc->GetVerbAnzahl(); ++i) {
            Rund(*doc->GetVerbAt(i), 0.13, 0.001, 1.0, 0.5, 0.05, 0.001);
            doc->GetVerbAt(i)->SetStatus(kStatusValid);
        }
        for (int i = 0; i < doc->GetSchornAnzahl(); ++i) doc->GetSchornAt(i)->SetStatus(kStatusValid);
        Rechne();
        ASSERT_EQ(doc->m_nBerechnet, 1) << (Meldungen().empty() ? 0u : Meldungen().front());
        EXPECT_EQ(Codes(), zweiteTeillast ? (std::vector<int>{1, 129, 2, 130}) : (std::vector<int>{1, 129}));
        doc->m_pKopf->CutLinks();
    }
}

}  // namespace
}  // namespace kestrel::test
