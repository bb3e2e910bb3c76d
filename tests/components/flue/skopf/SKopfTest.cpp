// The chimney head: the head calculation on prepared states at the top, its
// edge cases, the exported results, the pressure walk's start, listing,
// pages and the archive.

#include "components/flue/skopf/SKopf.h"
#include "foundation/util/Numeric.h"
#include "platform/archive/Archive.h"
#include "tests/components/flue/schorn/AbschnittTestEnv.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kestrel::test {
namespace {

class SKopfTest : public AbschnittTest {
protected:
    void SetUp() override {
        AbschnittTest::SetUp();
        kopf = std::make_unique<CSKopf>();
        kopf->SetAufBau(&struktur);
        kopf->SetDokument(&doc);
        kopf->SetAufRaum(&raum);
        doc.waerme = &waerme;
    }
    void TearDown() override {
        kopf.reset();
        AbschnittTest::TearDown();
    }

    // The state at the top of a chimney: p draught, q required pressure.
    static AbgasZustand Oben(double p, double q) {
        AbgasZustand L;
        L.Init();
        L.m_dPzSumme = p;
        L.m_dPzeSumme = q;
        L.m_dDh = 0.16;
        L.m_dWandstaerke = 0.005;
        L.m_dWaermeWiderstand = 0.25;
        L.m_dAlphaI = 10.0;
        L.m_dAlphaA = 11.0;
        L.m_Satz1.m_dT = 100.0;
        L.m_dTaupunkt = 45.0;
        L.m_dWMittel = 3.0;
        L.m_dWAus = 2.5;
        L.m_dRhoL = 1.16;
        L.m_dMassenstrom = 0.02;
        L.m_dRhoAus0 = 0.9;
        return L;
    }

    const CErgebnis& Rechne(AbgasZustand L, int caseCode, int step = -1) {
        kopf->CalcKopf(&L, caseCode, step);
        return *kopf->GetErgebnisse().GetAt(kopf->GetErgebnisse().GetLastStep());
    }

    // The ambient temperature at the outlet of the test's basic data.
    double Tu() const { return struktur.grunddaten->GetUmgebungsTemperatur(0, false, hoehe); }

    std::unique_ptr<CSKopf> kopf;
    FakeAufstellraum raum;
    FakeKopfWaerme waerme;
};

TEST_F(SKopfTest, EinSatzJeSchritt) {
    AbgasZustand L = Oben(20.0, 10.0);
    for (int step : {-1, 0, 1, 2}) kopf->CalcKopf(&L, 1, step);
    EXPECT_EQ(kopf->GetErgebnisse().GetSize(), 3);
    EXPECT_EQ(kopf->GetErgebnisse().GetLastStep(), 2);
    kopf->CalcKopf(&L, 1, -1);
    EXPECT_EQ(kopf->GetErgebnisse().GetSize(), 1);
    // The step arrives widened from 16 bits through the module call.
    kopf->Calc(&L, 1, 0xFFFF, nullptr, 0);
    EXPECT_EQ(kopf->GetErgebnisse().GetSize(), 1);
    kopf->Calc(&L, 2, 1, nullptr, 0);
    EXPECT_EQ(kopf->GetErgebnisse().GetSize(), 2);
    EXPECT_EQ(kopf->GetStatus(), kStatusValid);
}

TEST_F(SKopfTest, DruckeUndUrteil) {
    raum.pl = 3.0;
    const CErgebnis& r = Rechne(Oben(20.0, 10.0), 1);
    EXPECT_DOUBLE_EQ(r.m_dPz, 20.0);
    EXPECT_DOUBLE_EQ(r.m_dPB, 3.0);
    EXPECT_DOUBLE_EQ(r.m_dPze, 13.0);
    EXPECT_EQ(r.m_nBetriebsfall, 1);
    EXPECT_EQ(r.m_strBetriebsfall, " (VL/Einstellwert)");
    EXPECT_DOUBLE_EQ(r.m_dRhoL, 1.16);
    EXPECT_EQ(r.m_bGesamt, 1);
    const double tu = Tu();
    const double k = 1.0 / (0.25 + 1.0 / 10.0 + 0.16 / (0.17 * 23.0));
    EXPECT_DOUBLE_EQ(r.m_dK, k);
    EXPECT_DOUBLE_EQ(r.m_dTuo, tu);
    EXPECT_DOUBLE_EQ(r.m_dTiob, 100.0 - (100.0 - tu) * k / 10.0);
    EXPECT_DOUBLE_EQ(r.m_dTob, 100.0);
    EXPECT_DOUBLE_EQ(r.m_dTg, 45.0);
    EXPECT_DOUBLE_EQ(r.m_dTirb, CErgebnis::kKeineTirb);
    EXPECT_DOUBLE_EQ(r.m_dWm, 3.0);
    EXPECT_DOUBLE_EQ(r.m_dWo, 2.5);
    EXPECT_DOUBLE_EQ(kopf->m_dAlphaAussen.GetValue(), 23.0);
    EXPECT_DOUBLE_EQ(kopf->m_dDurchmesserAussen.GetValue(), 0.17);
    // The construction values of what the calculation does not fill.
    EXPECT_DOUBLE_EQ(r.m_dPzmin, 0.0);
    EXPECT_DOUBLE_EQ(r.m_dHzuD, 0.0);
    EXPECT_EQ(r.m_strErfuellt[CErgebnis::kTextDruck], "ja");

    // Too little draught, and the room asks for more than there is.
    raum.pl = 25.0;
    const CErgebnis& f = Rechne(Oben(20.0, 10.0), 1);
    EXPECT_EQ(f.m_bBedingung[CErgebnis::kBedingungDruck], 0);
    EXPECT_EQ(f.m_bBedingung[CErgebnis::kBedingungAufstellraum], 0);
    EXPECT_EQ(f.m_bGesamt, 0);
    // An exhaust-air system has no room condition.
    struktur.artWrz = 2;
    EXPECT_EQ(Rechne(Oben(20.0, 10.0), 1).m_bBedingung[CErgebnis::kBedingungAufstellraum], 1);
}

TEST_F(SKopfTest, RundungDerVergleiche) {
    // -10.004 against -10.0 passes: both are -10.00.
    const CErgebnis& r = Rechne(Oben(-10.004, -10.0), 1);
    EXPECT_EQ(r.m_bBedingung[CErgebnis::kBedingungDruck], 1);
    EXPECT_DOUBLE_EQ(r.m_dPz, -10.004);
    EXPECT_EQ(Rechne(Oben(-10.006, -10.0), 1).m_bBedingung[CErgebnis::kBedingungDruck], 0);
    // Case 9 takes Pze for Pz when they differ by at most 0.004.
    const CErgebnis& n = Rechne(Oben(20.004, 20.0), 9);
    EXPECT_DOUBLE_EQ(n.m_dPz, 20.0);
    EXPECT_DOUBLE_EQ(Rechne(Oben(20.02, 20.0), 9).m_dPz, 20.02);
    // The snap compares the difference rounded to 1/100 with 0.01, on both sides.
    struct Schnapp {
        double pz;
        double erwartet;
    };
    for (const Schnapp& f : {Schnapp{20.01, 20.0}, Schnapp{20.014, 20.0}, Schnapp{19.986, 20.0},
                             Schnapp{20.016, 20.016}, Schnapp{19.984, 19.984}})
        EXPECT_DOUBLE_EQ(Rechne(Oben(f.pz, 20.0), 9).m_dPz, f.erwartet) << f.pz;
    EXPECT_DOUBLE_EQ(Rechne(Oben(20.004, 20.0), 1).m_dPz, 20.004) << "only the mixing cases snap";
    // Condition 3 holds while Pz, rounded, is not below PB, rounded.
    struct Raum {
        double pl;
        int erfuellt;
    };
    for (const Raum& f : {Raum{20.0, 1}, Raum{20.004, 1}, Raum{20.006, 0}, Raum{19.99, 1}}) {
        raum.pl = f.pl;
        EXPECT_EQ(Rechne(Oben(20.0, 5.0), 1).m_bBedingung[CErgebnis::kBedingungAufstellraum], f.erfuellt) << f.pl;
    }
    raum.pl = 0.0;
    // Case 9 without an air-side duct: PB is the air-side sum, Pze stays q.
    AbgasZustand L = Oben(30.0, 20.0);
    L.m_dPLuftSumme = 4.0;
    raum.pl = 9.0;
    const CErgebnis& nl = Rechne(L, 9);
    EXPECT_DOUBLE_EQ(nl.m_dPB, 4.0);
    EXPECT_DOUBLE_EQ(nl.m_dPze, 20.0);
    EXPECT_EQ(nl.m_nBetriebsfall, 9);
    struktur.abgasAbluft = true;
    EXPECT_EQ(Rechne(L, 9).m_nBetriebsfall, 1);
}

// A value that is not a number fulfils no condition: a NaN compared with a
// limit is neither above nor below it, and a check that only looks for a
// failure would read it as fulfilled.
TEST_F(SKopfTest, KeineZahlErfuelltNichts) {
    const double nan = std::nan("");
    struct Fall {
        const char* was;
        void (*setze)(AbgasZustand&, double);
        int code;
    };
    const Fall faelle[] = {
        {"draught", [](AbgasZustand& L, double v) { L.m_dPzSumme = v; }, 1},
        {"required draught", [](AbgasZustand& L, double v) { L.m_dPzeSumme = v; }, 1},
        {"temperature", [](AbgasZustand& L, double v) { L.m_Satz1.m_dT = v; }, 1},
        {"inner coefficient", [](AbgasZustand& L, double v) { L.m_dAlphaI = v; }, 1},
        {"dew point", [](AbgasZustand& L, double v) { L.m_dTaupunkt = v; }, 1},
        {"draught, cold set", [](AbgasZustand& L, double v) { L.m_dPzSumme = v; }, 129},
        {"infinite draught", [](AbgasZustand& L, double) { L.m_dPzSumme = HUGE_VAL; }, 1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        // The cold set asks for at most the required draught.
        AbgasZustand L = f.code & 128 ? Oben(5.0, 10.0) : Oben(20.0, 10.0);
        EXPECT_EQ(Rechne(L, f.code).m_bGesamt, 1);  // fulfilled with numbers
        f.setze(L, nan);
        const CErgebnis& r = Rechne(L, f.code);
        EXPECT_EQ(r.m_bGesamt, 0);
        for (const int c : {CErgebnis::kBedingungDruck, CErgebnis::kBedingungTemperatur,
                            CErgebnis::kBedingungAufstellraum, CErgebnis::kBedingungKalt})
            EXPECT_EQ(r.m_bBedingung[static_cast<std::size_t>(c)], 0) << c;
    }
}

// The boundaries as the Parts state them, on the rounded values: the
// temperature condition holds at Tiob = Tg (and Tirb = Tg), the cold set's
// maximum-draught check at Pz = Pze.
TEST_F(SKopfTest, GleichheitErfuelltDieBedingungen) {
    const double tu = Tu();
    const double k = 1.0 / (0.25 + 1.0 / 10.0 + 0.16 / (0.17 * 23.0));
    const double tiob = 100.0 - (100.0 - tu) * k / 10.0;
    struct Fall {
        const char* name;
        double tg, tirb;
        int erfuellt;
    };
    const Fall faelle[] = {
        {"Tiob = Tg", tiob, CErgebnis::kKeineTirb, 1},
        {"Tiob 0.1 below Tg", tiob + 0.1, CErgebnis::kKeineTirb, 0},
        {"Tirb = Tg", tiob - 5.0, tiob - 5.0, 1},
        {"Tirb 0.1 below Tg", tiob - 5.0, tiob - 5.1, 0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        doc.minTiob = f.tirb;
        AbgasZustand L = Oben(20.0, 10.0);
        L.m_dTaupunkt = f.tg;
        EXPECT_EQ(Rechne(L, 1).m_bBedingung[CErgebnis::kBedingungTemperatur], f.erfuellt);
    }
    doc.minTiob = CErgebnis::kKeineTirb;
    EXPECT_EQ(Rechne(Oben(10.0, 10.0), 129).m_bBedingung[CErgebnis::kBedingungKalt], 1);
    EXPECT_EQ(Rechne(Oben(10.004, 10.0), 129).m_bBedingung[CErgebnis::kBedingungKalt], 1);
    EXPECT_EQ(Rechne(Oben(10.01, 10.0), 129).m_bBedingung[CErgebnis::kBedingungKalt], 0);
}

// "Abzweige"/"ImVerb": the first chimney section's branch loss v counts in
// the connecting piece instead, and both the draught and the required
// draught grow by v x S_E (1.5 here), so the balance keeps its margin.
TEST_F(SKopfTest, AbzweigImVerbindungsstueck) {
    WriteMainProfile("[Abzweige]\nImVerb=1\n");
    auto verb = NeuesVerb(0, 1);
    auto schorn = NeuerSchorn(1);
    for (CRohr* r : {static_cast<CRohr*>(verb.get()), static_cast<CRohr*>(schorn.get())}) {
        CRohr::AddRechnen(r->Zustaende0());
        CRohr::AddRechnen(r->Zustaende1());
        r->m_nLetzterSchritt = 0;
    }
    ZetaEntry& e = schorn->m_Zeta.m_Entries[0];
    e.m_nType = ZetaTyp::kAbzweig;
    e.m_Zeta.SetValue(0.8);
    CRechnen& st = *schorn->Zustaende0()[0];
    st.m_dW.SetValue(3.0);
    st.m_dRho.SetValue(0.9);
    const double v = 0.8 * 0.9 * 3.0 * 3.0 / 2.0;
    doc.verbs = {verb.get()};
    doc.schorne = {schorn.get()};
    ASSERT_DOUBLE_EQ(struktur.grunddaten->GetSe(), 1.5);
    const CErgebnis& r = Rechne(Oben(20.0, 10.0), 1, 0);
    EXPECT_DOUBLE_EQ(r.m_dPz, 20.0 + v * 1.5);
    EXPECT_DOUBLE_EQ(r.m_dPze, 10.0 + v * 1.5);
    EXPECT_DOUBLE_EQ(verb->Zustaende0()[0]->m_dPR.GetValue(), v);
    doc.verbs.clear();
    doc.schorne.clear();
}

TEST_F(SKopfTest, DaemmungUndVerkleidung) {
    kopf->m_dWdw.SetValue(0.5);
    kopf->m_dDicke.SetValue(0.04);
    const double tu = Tu();
    const auto kMit = [](double rz, double da, double alpha) {
        return 1.0 / (rz + 0.25 + 1.0 / 10.0 + 0.16 / (da * alpha));
    };
    // Kind 0: neither the resistance nor the thickness counts.
    EXPECT_DOUBLE_EQ(Rechne(Oben(20, 10), 1).m_dK, kMit(0.0, 0.17, 23.0));
    // Kind 1: both count, outdoors 23.
    kopf->m_nDaemmungsArt.SetValue(KopfDaemmung::kImFreien);
    const CErgebnis& a = Rechne(Oben(20, 10), 1);
    EXPECT_DOUBLE_EQ(a.m_dK, kMit(0.5, 0.25, 23.0));
    EXPECT_DOUBLE_EQ(kopf->m_dWdwAnrechenbar.GetValue(), 0.5);
    EXPECT_DOUBLE_EQ(kopf->m_dDurchmesserAussen.GetValue(), 0.25);
    // Kind 3: credited the same way, but alpha_a 8 whatever the section had.
    kopf->m_nDaemmungsArt.SetValue(KopfDaemmung::kVerkleidung);
    const CErgebnis& c = Rechne(Oben(20, 10), 1);
    EXPECT_DOUBLE_EQ(kopf->m_dAlphaAussen.GetValue(), 8.0);
    EXPECT_DOUBLE_EQ(c.m_dK, kMit(0.5, 0.25, 8.0));
    EXPECT_DOUBLE_EQ(c.m_dTiob, 100.0 - (100.0 - tu) * c.m_dK / 10.0);
    // Indoors the section had alpha_a 8: the head keeps 8.
    kopf->m_nDaemmungsArt.SetValue(KopfDaemmung::kKeine);
    AbgasZustand innen = Oben(20, 10);
    innen.m_dAlphaA = 8.0;
    Rechne(innen, 1);
    EXPECT_DOUBLE_EQ(kopf->m_dAlphaAussen.GetValue(), 8.0);
}

// An insulation thicker than the profile's limit (default 0.001 to 0.5 m)
// is named with its limits, as every checked value of the head.
TEST_F(SKopfTest, DaemmdickeAusserhalbDerGrenzen) {
    kopf->m_dDicke.SetValue(0.8);
    int failed = 0;
    const std::string text = kopf->m_dDicke.Check(nullptr, &failed);
    EXPECT_EQ(failed, 1);
    EXPECT_NE(text.find("Dicke Dämmschicht:"), std::string::npos) << text;
    EXPECT_NE(text.find("0.001"), std::string::npos) << text;
    EXPECT_NE(text.find("0.500"), std::string::npos) << text;
}

TEST_F(SKopfTest, GrenztemperaturFeuchtUndVelar) {
    struktur.feucht = true;
    const CErgebnis& nass = Rechne(Oben(20, 10), 1);
    EXPECT_DOUBLE_EQ(nass.m_dTg, 0.0);
    EXPECT_EQ(nass.m_bBedingung[CErgebnis::kBedingungTemperatur], 1);
    // A second inner-wall temperature below 0 fails the condition.
    doc.minTiob = -0.2;
    EXPECT_EQ(Rechne(Oben(20, 10), 1).m_bBedingung[CErgebnis::kBedingungTemperatur], 0);
    doc.minTiob = -0.04;  // -0.0 rounded: not below 0
    EXPECT_EQ(Rechne(Oben(20, 10), 1).m_bBedingung[CErgebnis::kBedingungTemperatur], 1);
    struktur.feucht = false;
    doc.minTiob = CErgebnis::kKeineTirb;

    // Construction type 62 of the first chimney section takes "TgVelar".
    auto schorn = NeuerSchorn(1);
    schorn->m_Wdw.Schicht(0).m_bNeuBerechnen = 1;
    schorn->m_Wdw.Schicht(0).m_nBauartNr = 62;
    doc.schorne = {schorn.get()};
    EXPECT_DOUBLE_EQ(Rechne(Oben(20, 10), 1).m_dTg, 45.0);  // "-99.0": the dew point stays
    WriteMainProfile("[Global]\nTgVelar=40\n");
    const CErgebnis& velar = Rechne(Oben(20, 10), 1);
    EXPECT_DOUBLE_EQ(velar.m_dTg, 40.0);
    doc.schorne.clear();
}

TEST_F(SKopfTest, KalterSatzOhneWinddruck) {
    // The outlet lies in the wind zone of a steep roof: P_L 25 Pa.
    kopf->m_Muendung.m_dDachneigung.SetValue(45.0);
    EXPECT_DOUBLE_EQ(Rechne(Oben(40.0, 10.0), 1).m_dPz, 15.0);
    const CErgebnis& kalt = Rechne(Oben(40.0, 10.0), 129);
    EXPECT_DOUBLE_EQ(kalt.m_dPz, 40.0);
    // Only the maximum-draught check: the draught exceeds what is needed.
    EXPECT_EQ(kalt.m_bBedingung[CErgebnis::kBedingungKalt], 0);
    EXPECT_EQ(kalt.m_bBedingung[CErgebnis::kBedingungDruck], 1);
    EXPECT_EQ(kalt.m_bGesamt, 0);
    EXPECT_EQ(kalt.m_strBetriebsfall, " (VL/Einstellwert)");
    const CErgebnis& genug = Rechne(Oben(5.0, 10.0), 130);
    EXPECT_EQ(genug.m_bBedingung[CErgebnis::kBedingungKalt], 1);
    EXPECT_EQ(genug.m_bBedingung[CErgebnis::kBedingungDruck], 1);  // not evaluated
    EXPECT_EQ(genug.m_strBetriebsfall, " (TL)");
    // Under overpressure Pze = PB + q as well.
    struktur.ueberdruck = true;
    raum.pl = 2.0;
    const CErgebnis& ue = Rechne(Oben(5.0, 10.0), 129);
    EXPECT_DOUBLE_EQ(ue.m_dPze, 12.0);
    EXPECT_EQ(ue.m_bBedingung[CErgebnis::kBedingungKalt], 1);
}

TEST_F(SKopfTest, LuftseiteKorrekturUndSauger) {
    // Room-air independent: PB is the air-side sum; the room is not asked.
    struktur.zuluft = true;
    AbgasZustand L = Oben(20.0, 10.0);
    L.m_dPLuftSumme = 3.5;
    const CErgebnis& r = Rechne(L, 1);
    EXPECT_DOUBLE_EQ(r.m_dPB, 3.5);
    EXPECT_DOUBLE_EQ(r.m_dPze, 13.5);
    EXPECT_EQ(raum.aufrufe, 0);
    struktur.zuluft = false;

    // The first heat generator's correction.
    waerme.korrektur = true;
    waerme.differenz = -1.5;
    raum.pl = 1.0;
    const CErgebnis& k = Rechne(Oben(20.0, 10.0), 1);
    EXPECT_DOUBLE_EQ(waerme.letzteDifferenz, 20.0 - 11.0);
    EXPECT_DOUBLE_EQ(k.m_dPze, 9.5);
    waerme.korrektur = false;

    // Case 65: the fan's loss is taken off the draught for fuel group A only.
    FakeSauger sauger;
    sauger.zeta = 9000.0;
    doc.sauger = &sauger;
    const double verlust = 9000.0 * 0.02 * 0.02 / 0.9;
    EXPECT_DOUBLE_EQ(Rechne(Oben(20.0, 10.0), 65).m_dPz, 20.0);
    waerme.gruppeA = true;
    EXPECT_DOUBLE_EQ(Rechne(Oben(20.0, 10.0), 65).m_dPz, 20.0 - verlust);
    EXPECT_DOUBLE_EQ(Rechne(Oben(20.0, 10.0), 1).m_dPz, 20.0);
    doc.sauger = nullptr;
}

TEST_F(SKopfTest, GeschwindigkeitsdruckAmEintritt) {
    waerme.korrektur = true;
    // Choice "2 Abschnitte" with only one connecting piece: no second piece to work on.
    struktur.verbindungsstueck = 1;
    auto v1 = NeuesVerb(0, 1);
    v1->m_dFlaeche.SetValue(Kreis(0.13));
    doc.verbs = {v1.get()};
    const CErgebnis& einzeln = Rechne(Oben(20.0, 10.0), 1);
    EXPECT_EQ(einzeln.m_nPBArt, 2);
    EXPECT_DOUBLE_EQ(einzeln.m_dPfv2, 0.0);
    // No connecting piece at all: nothing either.
    doc.verbs.clear();
    EXPECT_EQ(Rechne(Oben(20.0, 10.0), 1).m_nPBArt, 2);

    // Two pieces: Pfv2 from the second piece's set-0 state, its velocity pressure to the first.
    auto v2 = NeuesVerb(0, 2);
    v2->m_dFlaeche.SetValue(Kreis(0.15));
    for (CVerb* v : {v1.get(), v2.get()}) {
        CRohr::AddRechnen(v->Zustaende0());
        CRohr::AddRechnen(v->Zustaende1());
        v->m_nLetzterSchritt = 0;
    }
    CRechnen& s2 = *v2->Zustaende0()[0];
    s2.m_dPRges.SetValue(6.0);
    s2.m_dPH.SetValue(2.0);
    s2.m_dPG.SetValue(1.5);
    doc.verbs = {v1.get(), v2.get()};
    const CErgebnis& zwei = Rechne(Oben(20.0, 10.0), 1, 0);
    EXPECT_DOUBLE_EQ(zwei.m_dPfv2, 4.0);
    EXPECT_DOUBLE_EQ(zwei.m_dPze, 10.0);  // q and p do not change
    EXPECT_DOUBLE_EQ(v2->Zustaende0()[0]->m_dPG.GetValue(), 0.0);
    EXPECT_DOUBLE_EQ(v1->Zustaende0()[0]->m_dPG.GetValue(), 1.5);

    // Choice "1 Abschnitt": the chimney section gives its velocity pressure to the piece.
    struktur.verbindungsstueck = 0;
    auto schorn = NeuerSchorn(1);
    schorn->m_dFlaeche.SetValue(Kreis(0.2));
    CRohr::AddRechnen(schorn->Zustaende0());
    schorn->Zustaende0()[0]->m_dPG.SetValue(2.0);
    doc.schorne = {schorn.get()};
    const CErgebnis& eins = Rechne(Oben(20.0, 10.0), 1, 0);
    EXPECT_EQ(eins.m_nPBArt, 1);
    EXPECT_DOUBLE_EQ(eins.m_dPz, 20.0 + 2.0 * 1.5);
    EXPECT_DOUBLE_EQ(eins.m_dPze, 10.0 + 2.0 * 1.5);
    // A piece as wide as the chimney section keeps the velocity pressure where it is.
    schorn->Zustaende0()[0]->m_dPG.SetValue(2.0);
    v1->m_dFlaeche.SetValue(Kreis(0.2));
    const CErgebnis& gleich = Rechne(Oben(20.0, 10.0), 1, 0);
    EXPECT_EQ(gleich.m_nPBArt, 1);
    EXPECT_DOUBLE_EQ(gleich.m_dPz, 20.0);
    EXPECT_DOUBLE_EQ(gleich.m_dPze, 10.0);
    EXPECT_DOUBLE_EQ(schorn->Zustaende0()[0]->m_dPG.GetValue(), 2.0);
    v1->m_dFlaeche.SetValue(Kreis(0.13));
    // Not under overpressure, not for the cold set.
    EXPECT_EQ(Rechne(Oben(20.0, 10.0), 129).m_nPBArt, 0);
    doc.verbs.clear();
    doc.schorne.clear();
}

TEST_F(SKopfTest, ErgebnisWerteNachSchluesseln) {
    CErgebnisListe& liste = kopf->GetErgebnisse();
    CErgebnis& vl = liste.ErgebnisFuerSchritt(-1);
    vl.m_nBetriebsfall = 1;
    vl.m_dPz = 12.346;
    vl.m_dPze = 8.0;
    vl.m_dTiob = 55.55;
    vl.m_dTob = 88.04;
    vl.m_dTg = 45.0;
    vl.m_dWm = 2.345678;
    std::vector<std::pair<std::string, std::string>> werte;
    const auto sammle = [&]() {
        werte.clear();
        ErgebnisCursor cursor;
        std::string key, value;
        while (kopf->ErgebnisWert(cursor, value, key) == 1) werte.emplace_back(key, value);
    };
    sammle();
    ASSERT_EQ(werte.size(), 22u);
    const std::vector<std::string> keys = {
        "Pz",     "Pze",     "Tiob",   "Tob",   "Tg",    "Wm",    "Wo",    "Pzmin", "HzuD",     "HzuDmax",  "Pz_tl",
        "Pze_tl", "Tiob_tl", "Tob_tl", "Tg_tl", "Wm_tl", "Wo_tl", "Fkt_p", "Fkt_t", "Fkt_pmin", "Fkt_hzud", "Fkt_w"};
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(werte[i].first, keys[i]);
    EXPECT_EQ(werte[0].second, "12.35");
    EXPECT_EQ(werte[2].second, "55.6");
    EXPECT_EQ(werte[3].second, "88");
    EXPECT_EQ(werte[5].second, "2.35");
    EXPECT_EQ(werte[10].second, "12.35");  // no part load: the main result
    EXPECT_EQ(werte[17].second, "ja");
    EXPECT_EQ(werte[18].second, "ja");

    // A part-load result whose temperature condition fails, then its cold
    // set's result: the part load shown is the warm one. The verdicts come
    // from the condition flags, whatever the texts say; overpressure negates.
    CErgebnis& tl = liste.ErgebnisFuerSchritt(1);
    tl.m_nBetriebsfall = 2;
    tl.m_dPz = 4.0;
    tl.m_dTiob = 21.9;
    tl.m_bBedingung[CErgebnis::kBedingungTemperatur] = 0;
    CErgebnis& kalt = liste.ErgebnisFuerSchritt(2);
    kalt.m_nBetriebsfall = 130;
    kalt.m_dPz = 17.14;
    kalt.m_dTiob = 21.8;
    vl.m_bBedingung[CErgebnis::kBedingungKalt] = 0;
    struktur.ueberdruck = true;
    sammle();
    EXPECT_EQ(werte[0].second, "-12.35");
    EXPECT_EQ(werte[10].second, "-4");
    EXPECT_EQ(werte[12].second, "21.9");
    EXPECT_EQ(werte[17].second, "nein\t/ ja");
    EXPECT_EQ(werte[18].second, "ja\t/ nein");
    EXPECT_EQ(werte[19].second, "\t/ ");

    // Without results nothing is enumerated.
    liste.RemoveAll();
    sammle();
    EXPECT_TRUE(werte.empty());
}

TEST_F(SKopfTest, DruckgangBeginntAnDerMuendung) {
    kopf->m_Muendung.m_dDachneigung.SetValue(45.0);
    CGrunddaten& g = *struktur.grunddaten;
    g.m_dRhoLAktuell = 1.2;
    g.m_dTlAktuell = 15.0;
    g.m_dRhoL[1].SetValue(1.27);
    g.m_dTl[1].SetValue(0.0);
    AbgasZustand egal = Oben(1, 1);
    const AbgasZustand* s = kopf->CalcDruecke(&egal, 1, 0, 0);
    EXPECT_DOUBLE_EQ(s->m_dPzSumme, -25.0);
    EXPECT_DOUBLE_EQ(s->m_dRhoL, 1.2);
    EXPECT_DOUBLE_EQ(s->m_dTL, 15.0);
    EXPECT_EQ(s->m_nAllesOk, 1u);
    EXPECT_DOUBLE_EQ(s->m_dPzeSumme, 0.0);
    kopf->m_bSatz1 = 1;
    s = kopf->CalcDruecke(&egal, 129, 0, 0);
    EXPECT_DOUBLE_EQ(s->m_dPzSumme, 0.0);
    EXPECT_DOUBLE_EQ(s->m_dRhoL, 1.27);
    EXPECT_EQ(s->m_bSatz1, 1);
}

TEST_F(SKopfTest, MehrfachbelegungSammeltNur) {
    SetMultipleOccupancy(true);
    AbgasZustand L = Oben(20.0, 10.0);
    const AbgasZustand* out = kopf->Calc(&L, 1, 0xFFFF, nullptr, 0);
    EXPECT_NE(kopf->GetErgebnisse().GetErgebnisMF(), nullptr);
    EXPECT_EQ(kopf->GetErgebnisse().GetSize(), 0);
    EXPECT_DOUBLE_EQ(out->m_dPzSumme, 20.0);
}

TEST_F(SKopfTest, DaemmungAusSchichten) {
    // Without a material source the layers give nothing: resistance and thickness 0.
    kopf->m_bSchichten = 1;
    kopf->m_nDaemmungsArt.SetValue(KopfDaemmung::kImFreien);
    Rechne(Oben(20, 10), 1);
    EXPECT_DOUBLE_EQ(kopf->m_dWdw.GetValue(), 0.0);
    EXPECT_DOUBLE_EQ(kopf->m_dDicke.GetValue(), 0.0);
    // An entered resistance clears the layer flag.
    kopf->m_dWdw.SetValue(0.4);
    EXPECT_TRUE(kopf->OnValueChanged(kopf->m_dWdw));
    EXPECT_EQ(kopf->m_bSchichten, 0);
    // The sections reach the head through the registered conversion.
    IKopfZuschlag* zuschlag = KopfZuschlag(kopf.get());
    ASSERT_EQ(zuschlag, kopf.get());
    EXPECT_DOUBLE_EQ(zuschlag->BestimmeZuschlag(0.16, 0.17, 100.0, 23.0, 0.25, 10.0), 0.4);
    EXPECT_DOUBLE_EQ(kopf->m_dWdwAnrechenbar.GetValue(), 0.4);
    // The proposal only while the resistance is the user's.
    kopf->SetDefault(kopf->m_dWdw);
    EXPECT_DOUBLE_EQ(kopf->m_dWdw.GetValue(), 0.1);
    EXPECT_EQ(kopf->m_dWdw.GetState(), kStateResult);
    kopf->m_dWdw.SetValue(0.3);
    kopf->SetDefault(kopf->m_dWdw);
    EXPECT_DOUBLE_EQ(kopf->m_dWdw.GetValue(), 0.3);
}

TEST_F(SKopfTest, SpaeterePlaetzeRueckenNach) {
    AbgasZustand L = Oben(20.0, 10.0);
    for (int step : {-1, 1, 2}) {
        L.m_dPzSumme = 20.0 + step;
        kopf->CalcKopf(&L, 1, step);
    }
    kopf->RemoveStep(0);
    kopf->RemoveStep(-1);  // nothing
    ASSERT_EQ(kopf->GetErgebnisse().GetSize(), 2);
    EXPECT_DOUBLE_EQ(kopf->GetErgebnisse().GetAt(0)->m_dPz, 21.0);
    EXPECT_DOUBLE_EQ(kopf->GetErgebnisse().GetAt(1)->m_dPz, 22.0);
    kopf->RemoveLastStep();
    EXPECT_EQ(kopf->GetErgebnisse().GetSize(), 1);
}

TEST_F(SKopfTest, ListeUndDruck) {
    raum.pl = 3.0;
    Rechne(Oben(20.0, 10.0), 1);
    AusgabeZeilen lines;
    int counter = 0;
    kopf->AddAusgabe(lines, counter);
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[0]->m_Spalte[0], "Mündung");
    EXPECT_EQ(lines[1]->m_Spalte[0], "Temperatur  (VL/Einstellwert)");
    EXPECT_EQ(lines[3]->m_Spalte[0], "Wärmeübergangskoeffizient, außen :");
    EXPECT_EQ(lines[3]->m_Spalte[1], "23.0000");
    EXPECT_EQ(lines[3]->m_Spalte[6], "W/(m²*K)");
    EXPECT_EQ(lines[10]->m_Spalte[0], "Unterdruck Abgaseinführung :");
    EXPECT_EQ(lines[10]->m_Spalte[1], "20.0000");
    EXPECT_EQ(lines[12]->m_Spalte[0], "notwendiger Förderdruck Zuluft");
    EXPECT_EQ(lines[12]->m_Spalte[7], "01.0.0");
    struktur.ueberdruck = true;
    lines.clear();
    kopf->AddAusgabe(lines, counter);
    EXPECT_EQ(lines[10]->m_Spalte[0], "Überdruck Abgaseinführung :");
    EXPECT_EQ(lines[10]->m_Spalte[1], "-20.0000");

    lines.clear();
    kopf->PrintAll(lines, counter, 0);
    EXPECT_TRUE(lines.empty());  // kind 0 prints nothing
    kopf->m_nDaemmungsArt.SetValue(KopfDaemmung::kFreienKalt);
    kopf->m_bSchichten = 1;
    kopf->m_Wdw.Schicht(0).m_strName.SetValue("Mineralwolle");
    kopf->m_Wdw.Schicht(0).m_dDicke.SetValue(0.05);
    kopf->PrintAll(lines, counter, 0);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0]->m_Spalte[0], "Verkleidung im Freien");
    EXPECT_EQ(lines[1]->m_Spalte[1], "Im Freien und im Kaltbereich");
    EXPECT_EQ(lines[4]->m_Spalte[0], "SCHICHTENAUFBAU");
    EXPECT_EQ(lines[4]->m_Spalte[3], "d [m]");
    EXPECT_EQ(lines[5]->m_Spalte[0], "Mineralwolle");
}

TEST_F(SKopfTest, SeitenUndUebernahme) {
    PageList pages;
    kopf->CreatePages(pages);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(seiten.Created()[0].pageClass, "CDlgMuendung");
    EXPECT_EQ(seiten.Created()[0].templateId, 488);
    EXPECT_EQ(seiten.Created()[1].pageClass, "CDlgSKopf");
    EXPECT_EQ(seiten.Created()[1].templateId, 156);
    auto* k = dynamic_cast<CSKopf*>(pages[1]->Request().owner);
    auto* m = dynamic_cast<CMuendung*>(pages[0]->Request().owner);
    ASSERT_TRUE(k && m && k != kopf.get() && m != &kopf->m_Muendung);
    k->m_nDaemmungsArt.SetValue(KopfDaemmung::kImFreien);
    k->m_dDicke.SetValue(0.9);  // above "Dicke_max"
    EXPECT_EQ(kopf->UpdateTreeStatus(pages), kStatusFaulty);
    EXPECT_EQ(kopf->GetDaemmungsArt(), KopfDaemmung::kImFreien);
    EXPECT_EQ(doc.geaendert, 1);
    k->m_dDicke.SetValue(0.1);
    EXPECT_EQ(kopf->UpdateTreeStatus(pages), kStatusValid);
    // Kind 3 is not checked.
    k->m_nDaemmungsArt.SetValue(KopfDaemmung::kVerkleidung);
    k->m_dDicke.SetValue(0.9);
    EXPECT_EQ(kopf->UpdateTreeStatus(pages), kStatusValid);
    EXPECT_EQ(kopf->UpdateTreeStatus(PageList{}), kStatusValid);
    EXPECT_EQ(kopf->GetTreeEntry(false), (ModulBaumEintrag{10350, kStatusValid, 1}));
    EXPECT_FALSE(kopf->GetTreeEntry(true).has_value());
    EXPECT_EQ(kopf->GetBezeichnung(), "Mündung");
}

class SKopfArchivTest : public SKopfTest {
protected:
    std::vector<std::uint8_t> Store(const std::string& name) {
        SetFileVersion(kCurrentFileVersion);
        auto ar = archive::CArchive::ForStoring(name);
        kopf->Serialize(ar);
        return ar.TakeBytes();
    }
    bool Load(CSKopf& k, std::vector<std::uint8_t> bytes, int version, const std::string& name) {
        SetFileVersion(version);
        auto ar = archive::CArchive::ForLoading(std::move(bytes), name);
        k.Serialize(ar);
        SetFileVersion(kCurrentFileVersion);
        return ar.AtEnd();
    }
    void Fuellen() {
        kopf->m_nDaemmungsArt.SetValue(2);
        kopf->m_dWdw.SetValue(0.7);
        kopf->m_dQuerschnitt = 0.02;
        kopf->m_nForm = 1;
        kopf->SetAuswahl(0, 3);
        kopf->SetAuswahl(5, 4);
        kopf->m_Muendung.m_dDachneigung.SetValue(30.0);
        AbgasZustand L = Oben(20.0, 10.0);
        kopf->CalcKopf(&L, 1, -1);
        kopf->CalcKopf(&L, 2, 1);
        kopf->GetErgebnisse().CreateErgebnisMF();
    }
};

TEST_F(SKopfArchivTest, ProjektdateiUndSpd) {
    Fuellen();
    const std::vector<std::uint8_t> voll = Store("anlage.qv1");
    CSKopf k;
    ASSERT_TRUE(Load(k, voll, kCurrentFileVersion, "anlage.qv1"));
    EXPECT_TRUE(k.IsEqual(*kopf));
    EXPECT_EQ(k.GetErgebnisse().GetSize(), 2);
    EXPECT_EQ(k.GetErgebnisse().GetAt(1)->m_nBetriebsfall, 2);
    EXPECT_NE(k.GetErgebnisse().GetErgebnisMF(), nullptr);
    EXPECT_EQ(k.GetAuswahl(0), 3);
    EXPECT_EQ(k.GetAuswahl(5), 4);

    // A ".SPD" file holds neither the multiple-occupancy results nor the selections.
    kopf->GetErgebnisse().DeleteErgebnisMF();
    const std::vector<std::uint8_t> ohne = Store("anlage.qv1");
    const std::vector<std::uint8_t> spd = Store("ALT.spd");
    EXPECT_EQ(ohne.size(), spd.size() + 8 * 4);
    CSKopf s;
    ASSERT_TRUE(Load(s, spd, kCurrentFileVersion, "ALT.SPD"));
    EXPECT_EQ(s.GetAuswahl(0), -1);
    EXPECT_TRUE(s.IsEqual(*kopf));
    // A file below version 98 has no fifth and sixth selection.
    CSKopf alt;
    std::vector<std::uint8_t> v97 = ohne;
    EXPECT_FALSE(Load(alt, v97, 97, "anlage.qv1"));  // the stored two ints are left over
}

TEST_F(SKopfArchivTest, Version51HatKeineMuendung) {
    kopf->m_nDaemmungsArt.SetValue(1);
    kopf->m_dWdw.SetValue(0.7);
    kopf->m_Wdw.Schicht(0).m_dDicke.SetValue(0.05);
    // The layout of version 51, written field by field: the items, the wall
    // (layers without the later flags), the plain values, the multiple-
    // occupancy flag and five selections, no results, no outlet.
    auto ar = archive::CArchive::ForStoring("anlage.qv1");
    kopf->m_nDaemmungsArt.Serialize(ar);
    for (CWDouble* item :
         {&kopf->m_dWdw, &kopf->m_dDicke, &kopf->m_dWdwAnrechenbar, &kopf->m_dAlphaAussen, &kopf->m_dDurchmesserAussen})
        item->Serialize(ar);
    kopf->m_Wdw.m_dWdwGesamt.Serialize(ar);
    kopf->m_Wdw.m_dDickeGesamt.Serialize(ar);
    for (int i = 0; i < CWdw::kSchichten; ++i) {
        SCHICHT& l = kopf->m_Wdw.Schicht(i);
        l.m_strName.Serialize(ar);
        l.m_dDicke.Serialize(ar);
        l.m_dLambda.Serialize(ar);
        l.m_dWdw.Serialize(ar);
        ar << l.m_bMehrzeilig << l.m_bLuft << l.m_bNeuBerechnen << l.m_bLambda;
        for (int row = 0; row < SCHICHT::kKennwertZeilen; ++row) ar << 0.0 << 0.0 << 0.0 << 0.0;
    }
    ar << std::int32_t{0};
    ar << kopf->m_bSchichten << kopf->m_dQuerschnitt << kopf->m_nForm << std::int32_t{-1} << std::int32_t{1}
       << kopf->m_dReserve;
    ar << std::int32_t{0};
    for (int i = 0; i < 5; ++i) ar << std::int32_t{-1};
    std::vector<std::uint8_t> bytes = ar.TakeBytes();

    CSKopf k;
    k.m_Muendung.m_dDachneigung.SetValue(50.0);
    ASSERT_TRUE(Load(k, bytes, 51, "anlage.qv1"));
    CMuendung frisch;
    frisch.ResetDefaults();
    EXPECT_TRUE(k.m_Muendung.IsEqual(frisch));
    EXPECT_DOUBLE_EQ(k.m_Muendung.m_dDachneigung.GetValue(), 0.0);
    EXPECT_EQ(k.GetErgebnisse().GetSize(), 0);
    EXPECT_EQ(k.GetDaemmungsArt(), 1);
    EXPECT_DOUBLE_EQ(k.m_dWdw.GetValue(), 0.7);
    EXPECT_EQ(k.m_Wdw.Schicht(0).m_bAktiv, 1);  // a layer with a thickness is in use
    EXPECT_EQ(k.GetStatus(), kStatusValid);
}

TEST_F(SKopfTest, KopieUndVergleich) {
    kopf->m_dWdw.SetValue(0.8);
    kopf->m_bSchichten = 1;
    AbgasZustand L = Oben(20.0, 10.0);
    kopf->CalcKopf(&L, 1, -1);
    CSKopf k;
    k.CopyFrom(*kopf);
    EXPECT_TRUE(k.IsEqual(*kopf));
    EXPECT_EQ(k.GetErgebnisse().GetSize(), 1);
    EXPECT_NE(k.GetErgebnisse().GetAt(0), kopf->GetErgebnisse().GetAt(0));
    EXPECT_EQ(k.AufBau(), &struktur);
    k.m_nDaemmungsArt.SetValue(1);
    EXPECT_TRUE(k.IsDifferent(*kopf));
}

}  // namespace
}  // namespace kestrel::test
