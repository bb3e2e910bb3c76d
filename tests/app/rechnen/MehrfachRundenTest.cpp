// The rounds of the multiple-occupancy variants: which rounds begin with a
// pre-pass at the nominal flows, where the pre-pass's mass-flow correction
// puts each heat generator, where a later round starts, and where a single
// case starts after the one before it gave up.

#include "tests/app/LasAnlage.h"
#include "tests/app/StandardAnlageMF.h"
#include "tests/app/rechnen/RechnenTestEnv.h"

#include "components/flue/verb/Verb.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace kestrel::test {
namespace {

// Also passes the pressure pass through to the heat generator below it, and
// runs its second action after that heat generator's pressure pass.
class DruckStoerer : public Stoerer {
public:
    AbgasZustand* CalcDruecke(AbgasZustand* state, int, int, int) override { return state; }
    // Keeps the flow of the heat generator below it.
    AbgasZustand* Calc(AbgasZustand* in, int code, int step, AbgasZustand* out, int arg) override {
        strom = in ? in->m_dMassenstrom : 0.0;
        return Stoerer::Calc(in, code, step, out, arg);
    }
    double strom = 0.0;
    AbgasZustand* CalcDrueckeTeilbaum(AbgasZustand* state, int arg) override {
        AbgasZustand* r = CModul::CalcDrueckeTeilbaum(state, arg);
        if (druck) druck();
        return r;
    }
    std::function<void()> druck;
};

class MehrfachRunden : public RechnenTest {
protected:
    void BaueMF(const StandardAnlageMFWerte& w = {}) {
        if (doc && doc->m_pKopf) doc->m_pKopf->CutLinks();
        doc = std::make_unique<CKestrelDoc>();
        BaueStandardAnlageMF(*doc, w);
    }
    // Two floors of one heat generator each as an air-flue system, of
    // structure code schachtCode.
    void BaueLasMF(std::uint32_t schachtCode = 0x20010130) {
        StandardAnlageMFWerte w;
        w.etagen = {1, 1};
        w.schachtCode = schachtCode;
        w.zuluft = 1;
        BaueMF(w);
        LasAnlageMF(*doc);
    }
    // A disturbing module between a heat generator and its connecting piece.
    template <class S>
    S& StoererUnter(CWaerme& w, S& s) {
        for (int i = 0; i < doc->GetVerbAnzahl(); ++i)
            if (CVerb* v = doc->GetVerbAt(i); v->m_pVor == &w) {
                s.m_pVor = &w;
                v->m_pVor = &s;
            }
        EXPECT_EQ(s.m_pVor, &w);
        return s;
    }
    // The heat generator of floor n.
    CWaerme& Etage(int n) {
        for (int i = 0; i < doc->GetWaermeAnzahl(); ++i)
            if (doc->GetWaermeAt(i)->m_nNummer == n) return *doc->GetWaermeAt(i);
        ADD_FAILURE() << "no heat generator on floor " << n;
        return *doc->GetWaermeAt(0);
    }
    // The heat generator a walk computes first (branches go first): a
    // module below it sees the assumptions before any section rewrites them.
    CWaerme& ZuerstGerechnet() {
        CModul* m = doc->m_pKopf.get();
        while (m && !dynamic_cast<CWaerme*>(m)) m = m->m_pZweig ? m->m_pZweig : m->m_pVor;
        EXPECT_NE(m, nullptr);
        return *dynamic_cast<CWaerme*>(m);
    }
    // Each walk of a calculation: the case, the variant, whether a single
    // case runs, and the assumed air temperatures of sets 0 and 1 as the
    // first heat generator's walk sees them.
    struct Gang {
        int code, variante, einzel;
        double luft0, luft1;
    };
    std::vector<Gang> RechneMitGaengen() {
        std::vector<Gang> gaenge;
        const CWaerme* erster = doc->GetWaermeAt(0);
        StoererUnter(ZuerstGerechnet(), stoerer).action = [&] {
            gaenge.push_back({CurrentCaseCode(), doc->m_nBetriebsVariante, erster->m_nVariante, doc->m_dLuftTemp0,
                              doc->m_dLuftTemp1});
        };
        Rechne();
        stoerer.action = nullptr;
        return gaenge;
    }
    DruckStoerer druckStoerer;
};

// Every walk fails, so each outer iteration gives up after MaxIteration (2)
// passes and every one of the IterationMax (3) rounds runs: part load of all
// and both cases of maximum underpressure begin each round with a pre-pass,
// the others only round 0 (a single case per heat generator, four here).
TEST_F(MehrfachRunden, VorlaufInDenRundenDerTabelle) {
    struct Fall {
        std::string name;
        std::function<void(CKestrelDoc&)> rufe;
        int gaenge;
    };
    const auto schritt = [](CKestrelDoc& d) {
        SetCurrentStep(0);
        return &d;
    };
    const Fall faelle[] = {
        {"full load of all", [](CKestrelDoc& d) { d.CalcVolllastAlle(0, 0, 0, 0); }, 2 + 3 * 2},
        {"part load of all", [&](CKestrelDoc& d) { schritt(d)->CalcTeillastAlle(0, 0, 0, 0); }, 3 * (2 + 2)},
        {"single cases at full load", [&](CKestrelDoc& d) { schritt(d)->CalcVolllastEinzel(0, 0, 0, 0, 1); },
         4 * (2 + 3 * 2)},
        {"single cases at part load", [&](CKestrelDoc& d) { schritt(d)->CalcTeillastEinzel(0, 0, 0, 0, 1); },
         4 * (2 + 3 * 2)},
        {"maximum underpressure, full load",
         [&](CKestrelDoc& d) {
             int s = -1;
             schritt(d)->CalcMaxUnterdruck(0, 0, 0, 0, &s, 1);
         },
         3 * (2 + 2)},
        {"maximum underpressure, part load",
         [&](CKestrelDoc& d) {
             int s = -1;
             schritt(d)->CalcMaxUnterdruck(0, 0, 0, 0, &s, 2);
         },
         3 * (2 + 2)},
        {"temperature condition", [&](CKestrelDoc& d) { schritt(d)->CalcTemperaturbedingung(0, 0, 0, 0, 1); },
         2 + 3 * 2},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        StandardAnlageMFWerte w;
        w.waerme.maxUnterdruck = true;
        BaueMF(w);
        Rechne();
        ASSERT_EQ(doc->m_nBerechnet, 1);
        stoerer = Stoerer();
        StoererEinbauen().action = [] { throw CCalcExeption{}; };
        doc->m_nMaxIteration = 2;
        doc->m_nIterationMax = 3;
        f.rufe(*doc);
        EXPECT_EQ(stoerer.walks, f.gaenge);
        doc->m_pKopf->CutLinks();
    }
}

// A round after one that gave up starts each heat generator from the flow
// of its smallest residual in the round before, with a fresh step: on the
// standard system full load of all and each single case at full load give
// up after MaxIteration + 1 (3) passes, and the next round starts from the
// flow of the pass whose residual was smallest (the third, or the second in
// the lower heat generator's single case, whose third pass overshot), not
// from where the first pass started or where the last one's step would go.
TEST_F(MehrfachRunden, NaechsteRundeBeginntBeimKleinstenResiduum) {
    struct Fall {
        bool einzel;
        int etage;         // of the heat generator looked at
        std::size_t best;  // the pass of round 0 with the smallest residual
    };
    for (const Fall f : {Fall{false, 1, 3}, Fall{false, 2, 3}, Fall{true, 1, 2}, Fall{true, 2, 3}}) {
        const int etage = f.etage;
        SCOPED_TRACE(testing::Message() << "floor " << etage << (f.einzel ? ", single case" : ", all"));
        BaueMF();
        ASSERT_EQ(doc->CheckEingabe(), 1);
        doc->m_nMaxIteration = 2;
        doc->m_nIterationMax = 2;
        CWaerme& wz = Etage(etage);
        const auto imFall = [&] {
            if (CurrentCaseCode() != 1) return false;
            if (f.einzel) return wz.m_nVariante == 1 && wz.m_nInBetrieb != 0;
            return doc->GetKopf()->GetAuswahl(KopfFall::kTeillastAlle) < 0 && wz.m_nVariante == 0;
        };
        std::vector<double> gaenge, residuen, stroeme;
        druckStoerer = DruckStoerer();
        StoererUnter(wz, druckStoerer).action = [&] {
            if (imFall()) gaenge.push_back(druckStoerer.strom);
        };
        druckStoerer.druck = [&] {
            if (!imFall() || wz.m_Residuen.empty()) return;
            residuen.push_back(wz.m_Residuen.back());
            stroeme.push_back(wz.m_ResiduenMassenstrom.back());
        };
        Rechne();
        ASSERT_EQ(doc->m_nBerechnet, 1);
        // The pre-pass, three passes of round 0, the first of round 1.
        ASSERT_GE(gaenge.size(), 5u);
        ASSERT_GE(residuen.size(), 4u);
        for (std::size_t i = 1; i <= 3; ++i)
            if (i != f.best) {
                EXPECT_LT(std::fabs(residuen[f.best]), std::fabs(residuen[i])) << i;
            }
        EXPECT_DOUBLE_EQ(gaenge[4], stroeme[f.best]);
        doc->m_pKopf->CutLinks();
    }
}

// An outer iteration that gives up takes the assumed temperature back to
// the mean of the assumptions of the rounds where each heat generator came
// closest to its balance. Each round's first walk fails and steps set 0
// down by 5 K, so every round has an assumption of its own; after round 0 a
// room pressure of 1000 Pa (Pl) takes both heat generators far from their
// balance, so round 0 stays the closest for both.
TEST_F(MehrfachRunden, AufgegebeneIterationNimmtDieAnnahmeDerBestenRunde) {
    StandardAnlageMFWerte w;
    w.etagen = {1, 1};
    BaueMF(w);
    Rechne();
    ASSERT_EQ(doc->m_nBerechnet, 1);
    CWaerme& unten = *doc->GetWaermeAt(0);
    std::vector<double> verlauf;
    bool neueRunde = true;
    StoererUnter(unten, druckStoerer).action = [&] {
        if (!neueRunde) return;
        neueRunde = false;
        CCalcExeption e;
        e.m_bFlag1 = 0;
        e.m_dWert1 = 1.0;
        throw e;
    };
    druckStoerer.druck = [&] {
        verlauf.push_back(doc->m_dLuftTemp0);
        neueRunde = true;
        for (int i = 0; i < doc->GetWaermeAnzahl(); ++i) doc->GetWaermeAt(i)->m_pAufRaum->m_Pl.SetValue(1000.0);
    };
    doc->m_nMaxIteration = 3;
    doc->m_AufBau.m_Grunddaten.SelectTemperatureSet(0);
    doc->m_nBetriebsVariante = 0;
    doc->GetKopf()->m_bSatz1 = 0;
    for (int i = 0; i < doc->GetWaermeAnzahl(); ++i) {
        CWaerme& wz = *doc->GetWaermeAt(i);
        wz.m_nInBetrieb = 1;
        wz.m_nVariante = 0;
        wz.m_dKorrekturMassenstrom = wz.m_dMVL.GetValue();
        wz.ResetSchritt(0);
    }
    doc->m_dLuftTemp0 = 15.0;
    SetCurrentStep(0);
    SetCurrentCaseCode(1);
    EXPECT_EQ(doc->IterateAnlageMF(0, 0, 0), 0);
    ASSERT_EQ(verlauf, (std::vector<double>{10.0, 5.0, 0.0, -5.0}));
    for (int i = 0; i < doc->GetWaermeAnzahl(); ++i) EXPECT_EQ(doc->GetWaermeAt(i)->FindMinimum(), 0) << i;
    EXPECT_DOUBLE_EQ(doc->m_dLuftTemp0, 10.0);
}

// A single case that gave up hands on no assumption, and the single cases
// answer for all of them: when the first heat generator's single case at
// part load gives up (each of its walks steps set 0 down), the second one
// starts set 0 again from the outside air, and the temperature condition
// after the single cases starts set 1 from the zone temperature T3, not from
// set 0 (not an air-flue system: the start values are the temperatures
// themselves).
TEST_F(MehrfachRunden, AufgegebenerEinzelfallGibtNichtsWeiter) {
    BaueMF();
    doc->m_nMaxIteration = 20;
    doc->m_nIterationMax = 1;
    const CWaerme* erster = doc->GetWaermeAt(0);
    const CWaerme* zweiter = doc->GetWaermeAt(1);
    std::vector<double> zweiterFall, temperatur;
    StoererEinbauen().action = [&] {
        if (doc->m_nBetriebsVariante == 1) temperatur.push_back(doc->m_dLuftTemp1);
        if (CurrentCaseCode() != 2 || doc->m_nBetriebsVariante != 0 || erster->m_nVariante == 0) return;
        if (erster->m_nInBetrieb != 0) {
            CCalcExeption e;
            e.m_bFlag1 = 0;
            e.m_dWert1 = 1.0;
            throw e;
        }
        if (zweiter->m_nInBetrieb != 0) zweiterFall.push_back(doc->m_dLuftTemp0);
    };
    Rechne();
    ASSERT_EQ(doc->m_nBerechnet, 1);
    ASSERT_FALSE(zweiterFall.empty());
    ASSERT_FALSE(temperatur.empty());
    const CGrunddaten& g = doc->m_AufBau.m_Grunddaten;
    const auto* laenge = reinterpret_cast<const double*>(doc->DocValue(DocKey::kOutdoorAndColdLength, 0, 0));
    const double t3 = g.GetUmgebungsTemperatur(3, false, laenge ? *laenge : 0.0);
    EXPECT_DOUBLE_EQ(zweiterFall.front(), g.m_dTl[0].GetValue());
    EXPECT_DOUBLE_EQ(temperatur.front(), t3);
}

// Where each variant starts the assumed air temperatures of an air-flue
// system (code 0x20010130: the mean of the flue-gas temperature and the
// ambient, here 15 degC outside in set 0 and 0 degC in the zone of set 1):
// full load of all from the last heat generator's Tw VL (140 degC), part
// load of all from its Tw TL (100 degC), the first single case of each load
// from its own, and the temperature condition after variants that converged
// takes set 0's assumption as it was left.
TEST_F(MehrfachRunden, StartwerteDerLuftVonLuftAbgasAnlagen) {
    BaueLasMF();
    ASSERT_EQ(doc->m_AufBau.m_Grunddaten.m_dTl[0].GetValue(), 15.0);

    // The assumptions at each variant's first walk, and set 0's at the last walk before it.
    const std::vector<Gang> gaenge = RechneMitGaengen();
    ASSERT_EQ(doc->m_nBerechnet, 1);
    const auto erster_gang = [&](int code, int variante, int einzel) -> std::pair<const Gang*, const Gang*> {
        for (std::size_t i = 0; i < gaenge.size(); ++i)
            if (gaenge[i].code == code && gaenge[i].variante == variante && gaenge[i].einzel == einzel)
                return {&gaenge[i], i > 0 ? &gaenge[i - 1] : nullptr};
        return {nullptr, nullptr};
    };
    struct Fall {
        std::string name;
        int code, variante, einzel;
        double luft0, luft1;  // expected, NaN where the variant does not start it
    };
    const double nan = std::nan("");
    const Fall faelle[] = {
        {"full load of all", 1, 0, 0, (140.0 + 15.0) / 2.0, (140.0 + 0.0) / 2.0},
        {"part load of all", 2, 0, 0, (100.0 + 15.0) / 2.0, (100.0 + 0.0) / 2.0},
        {"first single case at full load", 1, 0, 1, (140.0 + 15.0) / 2.0, nan},
        {"first single case at part load", 2, 0, 1, (100.0 + 15.0) / 2.0, nan},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const auto [g, vorher] = erster_gang(f.code, f.variante, f.einzel);
        ASSERT_NE(g, nullptr);
        EXPECT_DOUBLE_EQ(g->luft0, f.luft0);
        if (!std::isnan(f.luft1)) {
            EXPECT_DOUBLE_EQ(g->luft1, f.luft1);
        }
    }
    const auto [temperatur, vorher] = erster_gang(2, 1, 0);
    ASSERT_NE(temperatur, nullptr);
    ASSERT_NE(vorher, nullptr);
    EXPECT_DOUBLE_EQ(temperatur->luft1, vorher->luft0) << "the temperature condition";
}

// An air-flue system whose last (lowest) chimney section carries no air in a gap
// (code 0x20010000) starts full load of all from the ambient temperatures
// themselves: the outside air (15 degC) in set 0, the zone temperature T3 in
// set 1 (with a gap it starts from their means with Tw, see above).
TEST_F(MehrfachRunden, LuftAbgasAnlageOhneRingspaltStartetBeiDerUmgebung) {
    StandardAnlageMFWerte w;
    w.etagen = {1, 1};
    w.schachtCode = 0x20010000;
    w.zuluft = 1;
    BaueMF(w);
    ASSERT_NE(doc->GetSchorn(doc->GetSchornAnzahl() - 1)->GetLuftFuehrung(), 3);
    std::vector<std::pair<double, double>> volllast;
    StoererUnter(ZuerstGerechnet(), stoerer).action = [&] {
        if (CurrentCaseCode() == 1 && volllast.empty()) volllast.emplace_back(doc->m_dLuftTemp0, doc->m_dLuftTemp1);
    };
    Rechne();
    ASSERT_FALSE(volllast.empty());
    const CGrunddaten& g = doc->m_AufBau.m_Grunddaten;
    const auto* laenge = reinterpret_cast<const double*>(doc->DocValue(DocKey::kOutdoorAndColdLength, 0, 0));
    EXPECT_DOUBLE_EQ(volllast.front().first, 15.0);
    EXPECT_DOUBLE_EQ(volllast.front().second, g.GetUmgebungsTemperatur(3, false, laenge ? *laenge : 0.0));
}

// When the part-load single cases of an air-flue system run but none takes
// part (the only heat generator at part load is off in their grid, the other
// has no part load),
// set 0 enters them with the assumption part load of all reached (S2), and
// the temperature condition after them, which answered 1, starts set 1 from
// there, not from where the full-load single cases left set 0.
TEST_F(MehrfachRunden, LeereTeillastEinzelfaelleGebenDieAnnahmeDerTeillastAllerWeiter) {
    BaueLasMF();  // an air-flue system: its assumptions move
    Etage(2).m_TeillastErlaubt.SetValue(0);
    doc->m_AufBau.m_TeillastEinzel.At(0, 0).SetValue(1);
    doc->m_AufBau.m_TeillastEinzel.At(1, 0).SetValue(0);
    const std::vector<Gang> gaenge = RechneMitGaengen();
    ASSERT_EQ(doc->m_nBerechnet, 1);
    const Gang* teillastAlle = nullptr;    // its last walk
    const Gang* volllastEinzel = nullptr;  // its last walk
    const Gang* temperatur = nullptr;      // its first walk
    for (const Gang& g : gaenge) {
        if (g.variante == 1) {
            if (!temperatur) temperatur = &g;
            continue;
        }
        EXPECT_FALSE(g.code == 2 && g.einzel == 1) << "no part-load single case walks";
        if (g.code == 2 && g.einzel == 0) teillastAlle = &g;
        if (g.code == 1 && g.einzel == 1) volllastEinzel = &g;
    }
    ASSERT_NE(teillastAlle, nullptr);
    ASSERT_NE(volllastEinzel, nullptr);
    ASSERT_NE(temperatur, nullptr);
    ASSERT_NE(teillastAlle->luft0, volllastEinzel->luft0) << "the fixture tells the two apart";
    EXPECT_DOUBLE_EQ(temperatur->luft1, teillastAlle->luft0);
}

}  // namespace
}  // namespace kestrel::test
