// The multiple-occupancy calculation: the whole run through the calculation
// command for a cascade, a common installation room and a connecting-piece
// collector; the variant sequence and its edge cases; the stop by the user;
// the physical sense of the results.

#include "tests/app/LasAnlage.h"
#include "tests/app/StandardAnlageMF.h"
#include "tests/app/rechnen/RechnenTestEnv.h"

#include "components/flue/ueberstroem/UeberStroem.h"
#include "foundation/app/Progress.h"
#include "foundation/app/RecordingPageFactory.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace kestrel::test {
namespace {

// Stops after a number of calls between modules, and keeps what the window showed.
class StopProgress : public IProgress {
public:
    void Pump() override { ++pumps; }
    void SetText(std::string_view text) override { texts.emplace_back(text); }
    bool IsCancelled() const override { return stopNach > 0 && pumps >= stopNach; }
    void Open(int templateId) override { templates.push_back(templateId); }
    void Close() override { ++closed; }
    void AddLine(std::string_view line, int) override { lines.emplace_back(line); }

    int pumps = 0;
    int stopNach = 0;
    int closed = 0;
    std::vector<int> templates;
    std::vector<std::string> texts;
    std::vector<std::string> lines;
};

class Mehrfachbelegung : public RechnenTest {
protected:
    void BaueMF(const StandardAnlageMFWerte& w = {}) {
        if (doc && doc->m_pKopf) doc->m_pKopf->CutLinks();
        doc = std::make_unique<CKestrelDoc>();
        BaueStandardAnlageMF(*doc, w);
    }
    CErgebnis_MF* MF() { return Ergebnisse().GetErgebnisMF(); }
    int Schritt(int fall) { return doc->GetKopf()->GetAuswahl(fall); }
    std::vector<int> Schritte() {
        std::vector<int> out;
        for (int f = 0; f < KopfFall::kAnzahl; ++f) out.push_back(Schritt(f));
        return out;
    }
    // The flue-gas mass flow and the pressure resistance of the topmost section at full load.
    const CRechnen& Oben() {
        const CRechnen* r = doc->GetSchorn(0)->Zustand(Schritt(KopfFall::kVolllastAlle), false);
        EXPECT_NE(r, nullptr);
        static CRechnen leer;
        return r ? *r : leer;
    }
};

// --- The whole run ---------------------------------------------------------------------------------

TEST_F(Mehrfachbelegung, ZweiEtagenMitJeZweiWaermeerzeugernWerdenBerechnet) {
    struct Fall {
        std::string name;
        bool einRaum;
        int verbArt;
    };
    for (const Fall& f : {Fall{"cascade", false, 0}, Fall{"common room", true, 0}, Fall{"collector", false, 1}}) {
        SCOPED_TRACE(f.name);
        StandardAnlageMFWerte w;
        w.einRaum = f.einRaum;
        w.verbArt = f.verbArt;
        w.waerme.maxUnterdruck = true;
        BaueMF(w);
        EXPECT_EQ(doc->m_nEinRaum, f.einRaum ? 1 : 0);
        StopProgress progress;
        SetProgress(&progress);
        Rechne();
        SetProgress(nullptr);
        EXPECT_TRUE(Meldungen().empty());
        EXPECT_EQ(doc->m_nBerechnet, 1);
        EXPECT_EQ(CalculatedFlag(), 1);
        EXPECT_EQ(doc->m_pProgressWnd, nullptr);
        EXPECT_EQ(progress.templates, std::vector<int>{355});
        EXPECT_EQ(progress.closed, 1);
        // Steps in the order of the sequence: the single cases take one step
        // per heat generator (four each), then both cold cases and the
        // temperature condition.
        EXPECT_EQ(Schritte(), (std::vector<int>{0, 1, 2, 6, 10, 11, 12}));
        EXPECT_EQ(progress.texts.front(), "Druckbedingung : alle Wrz. Volllast");
        EXPECT_NE(std::find(progress.texts.begin(), progress.texts.end(), "Druckbedingung : Wrz.: 2.1 Teillast"),
                  progress.texts.end());
        ASSERT_NE(MF(), nullptr);
        // Every heat generator has its cell in the six tables; mass flows are positive.
        for (int t = 0; t < 6; ++t)
            for (int r = 0; r < 2; ++r)
                for (int c = 0; c < 2; ++c) {
                    SCOPED_TRACE("table " + std::to_string(t));
                    const CErgebnisZelle& z = MF()->Tabelle(t).At(r, c);
                    EXPECT_GT(z.m_dWert[1], 0.0);
                    EXPECT_TRUE(std::isfinite(z.m_dWert[2]));
                    // A valid cell's balance holds to the iteration's 0.1 Pa.
                    if (t < 4 && z.m_bGueltig) {
                        EXPECT_LE(std::fabs(z.m_dWert[2] - z.m_dWert[3]), 0.105);
                    }
                }
        // The temperature rows of the three sections, the verdicts of both conditions.
        for (int i = 0; i < 3; ++i) {
            EXPECT_GT(MF()->m_Temperatur[static_cast<std::size_t>(i)].m_dWert[0], 0.0);
            EXPECT_GT(MF()->m_Temperatur[static_cast<std::size_t>(i)].m_dWert[1], 0.0);
        }
        EXPECT_EQ(MF()->m_Statistik.size(), 13u);
        const std::string zeile = MF()->BuildZeile();
        EXPECT_EQ(zeile.rfind("rund : 0.250 m    P ", 0), 0u) << zeile;
        doc->m_pKopf->CutLinks();
    }
}

// Every variant of cascades, collectors and common rooms of two and five
// floors finds its balance within the bounds: no outer iteration of any step
// needs MaxIteration + 1 rounds.
TEST_F(Mehrfachbelegung, AlleVariantenFindenIhrGleichgewicht) {
    struct Fall {
        std::string name;
        std::vector<int> etagen;
        int verbArt;
        bool einRaum;
    };
    const std::vector<int> zwei1{1, 1}, zwei2{2, 2}, fuenf2{2, 2, 2, 2, 2};
    std::vector<Fall> faelle;
    for (const auto& [name, etagen] : {std::pair{"2x1", zwei1}, std::pair{"2x2", zwei2}, std::pair{"5x2", fuenf2}}) {
        faelle.push_back({std::string(name) + " cascade", etagen, 0, false});
        faelle.push_back({std::string(name) + " collector", etagen, 1, false});
        faelle.push_back({std::string(name) + " common room", etagen, 0, true});
    }
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        StandardAnlageMFWerte w;
        w.etagen = f.etagen;
        w.verbArt = f.verbArt;
        w.einRaum = f.einRaum;
        w.waerme.maxUnterdruck = true;
        BaueMF(w);
        Rechne();
        ASSERT_NE(MF(), nullptr);
        const int waerme = doc->GetWaermeAnzahl();
        // Full and part load of all, one single case per heat generator and load, both cold cases, temperature.
        ASSERT_EQ(MF()->m_Statistik.size(), static_cast<std::size_t>(2 + 2 * waerme + 3));
        for (std::size_t i = 0; i < MF()->m_Statistik.size(); ++i)
            EXPECT_LT(MF()->m_Statistik[i]->m_nRunden, doc->m_nMaxIteration + 1) << "step " << i;
        doc->m_pKopf->CutLinks();
    }
}

// An air-flue system of two floors: every piece and section concentric, the
// combustion air coming down the gaps in counterflow, computed segment by
// segment. In every case that found its balance the air entering the
// topmost gap is at its ambient there: for condition set 1 the ambient of
// the outdoor part, for set 0 the outside air of the case's temperature set.
TEST_F(Mehrfachbelegung, DieLuftImRingspaltKommtObenMitDerUmgebungstemperaturAn) {
    StandardAnlageMFWerte w;
    w.etagen = {1, 1};
    w.schachtCode = 0x20010130;
    w.zuluft = 1;
    BaueMF(w);
    LasAnlageMF(*doc);
    Rechne();
    ASSERT_NE(MF(), nullptr);
    ASSERT_EQ(doc->m_nBerechnet, 1);

    // As in the single-occupancy reference: every zone of the concentric
    // routing is at 0 degC, the outside air of temperature set 0 at 15 degC.
    constexpr double kZone = 0.0, kAussenluft = 15.0;
    CRohr& oben = *doc->GetSchorn(0);
    for (const int fall : {KopfFall::kVolllastAlle, KopfFall::kTeillastAlle}) {
        const int schritt = Schritt(fall);
        ASSERT_GE(schritt, 0) << fall;
        const CRechnen* satz1 = oben.Zustand(schritt, true);
        const CRechnen* satz0 = oben.Zustand(schritt, false);
        ASSERT_NE(satz1, nullptr);
        ASSERT_NE(satz0, nullptr);
        EXPECT_NEAR(satz1->m_dToLuft.GetValue(), kZone, 0.05) << fall;
        EXPECT_NEAR(satz0->m_dToLuft.GetValue(), kAussenluft, 0.05) << fall;
    }
    // The temperature condition seeks the air of condition set 1, the one it walks.
    const CRechnen* temperatur = oben.Zustand(Schritt(KopfFall::kTemperatur), true);
    ASSERT_NE(temperatur, nullptr);
    EXPECT_NEAR(temperatur->m_dToLuft.GetValue(), kZone, 0.05);
    doc->m_pKopf->CutLinks();
}

// At the balance of full and part load every heat generator's draught meets
// its requirement to a tenth of a pascal; the requirement is its curve at the
// flow it found (the fan curve -50 + 50 (m / m ref)^2 Pa) plus the pressure
// of its floor's room (Pl (sum m / sum m VL)^n of the floor's two heat
// generators) plus what its connecting piece asks; and the topmost section
// carries what all of them send.
TEST_F(Mehrfachbelegung, MassenstromIterationFindetDasGleichgewicht) {
    StandardAnlageMFWerte w;
    w.etagen = {2, 2, 2};
    BaueMF(w);
    Rechne();
    for (const int fall : {KopfFall::kVolllastAlle, KopfFall::kTeillastAlle}) {
        SCOPED_TRACE(fall);
        const int step = Schritt(fall);
        double summe = 0.0;
        std::vector<double> etage(3, 0.0), etageRef(3, 0.0);
        for (int i = 0; i < doc->GetWaermeAnzahl(); ++i) {
            const CWaerme& wrz = *doc->GetWaermeAt(i);
            const CRechnen* r = wrz.Schritt(0, step);
            ASSERT_NE(r, nullptr);
            etage.at(static_cast<std::size_t>(wrz.m_nNummer - 1)) += r->m_dMassenstrom;
            etageRef.at(static_cast<std::size_t>(wrz.m_nNummer - 1)) += wrz.m_dMVL.GetValue();
        }
        for (int i = 0; i < doc->GetWaermeAnzahl(); ++i) {
            const CWaerme& wrz = *doc->GetWaermeAt(i);
            const CRechnen* r = wrz.Schritt(0, step);
            ASSERT_NE(r, nullptr);
            const double ref = fall == KopfFall::kVolllastAlle ? wrz.m_dMVL.GetValue() : wrz.m_dMTL.GetValue();
            const double c = r->m_dMassenstrom / ref;
            EXPECT_NEAR(r->m_dPwIst, -50.0 + 50.0 * c * c, 1e-9);
            ASSERT_NE(wrz.m_pAufRaum, nullptr);
            const auto e = static_cast<std::size_t>(wrz.m_nNummer - 1);
            EXPECT_NEAR(r->m_dPwLuft,
                        wrz.m_pAufRaum->m_Pl.GetValue() *
                            std::pow(etage[e] / etageRef[e], wrz.m_pAufRaum->m_dExponent.GetValue()),
                        1e-9);
            // The connecting piece in front of it adds its resistance less its buoyancy.
            const CRechnen* verb = nullptr;
            for (int v = 0; v < doc->GetVerbAnzahl(); ++v)
                if (doc->GetVerbAt(v)->m_pVor == &wrz) verb = doc->GetVerbAt(v)->Zustand(step, false);
            ASSERT_NE(verb, nullptr);
            EXPECT_NEAR(r->m_dPze,
                        r->m_dPwLuft + r->m_dPwIst + verb->m_dPRges.GetValue() - verb->m_dPH.GetValue(), 1e-9);
            EXPECT_LE(std::fabs(r->m_dPz - r->m_dPze), 0.105);
            EXPECT_GT(c, 0.5);
            EXPECT_LT(c, 2.0);
            summe += r->m_dMassenstrom;
        }
        const CRechnen* oben = doc->GetSchorn(0)->Zustand(step, false);
        ASSERT_NE(oben, nullptr);
        EXPECT_NEAR(oben->m_dMassenstrom, summe, 1e-12);
    }
    doc->m_pKopf->CutLinks();
}

// A variant that gives up leaves no message; the document ends calculated and
// the table shows the failed cells. Its step gives DinKorrektur up after half
// of MaxIteration.
TEST_F(Mehrfachbelegung, EineVarianteOhneLoesungGibtStillAuf) {
    BaueMF();
    // At full load every heat generator asks for 500 Pa whatever its flow:
    // no chimney gives that.
    for (int i = 0; i < doc->GetWaermeAnzahl(); ++i)
        doc->GetWaermeAt(i)->m_Kennlinie.GetSatz(CWRZKennlinie::kVollast).m_dFaktor[CWRZKennlinieFaktoren::kB0].SetValue(500.0);
    Rechne();
    EXPECT_TRUE(Meldungen().empty());
    EXPECT_EQ(doc->m_nBerechnet, 1);
    ASSERT_NE(MF(), nullptr);
    EXPECT_EQ(MF()->m_Statistik.at(0)->m_nRunden, 501) << "MaxIteration + 1 rounds";
    EXPECT_EQ(MF()->m_Statistik.at(0)->m_bFlag, 0) << "DinKorrektur off from round 251";
    EXPECT_EQ(MF()->m_Statistik.at(1)->m_bFlag, 1) << "a step that converged keeps it";
    EXPECT_EQ(MF()->Tabelle(0).At(0, 0).m_bGueltig, 0);
    EXPECT_EQ(MF()->Tabelle(1).At(0, 0).m_bGueltig, 1);
    EXPECT_FALSE(MF()->CheckDruckBedingung(CErgebnis_MF::kDruck));
}

// A round's passes end at 500 walks also when MaxIteration is higher, and
// a round that ends without a completed walk gives the iteration up.
TEST_F(Mehrfachbelegung, HoechstensFuenfhundertGaengeJeRunde) {
    for (const int maxIteration : {1000, 500}) {
        SCOPED_TRACE(maxIteration);
        BaueMF();
        ASSERT_EQ(doc->CheckEingabe(), 1);
        StoererEinbauen().action = [] { throw CCalcExeption{}; };
        stoerer.walks = 0;
        doc->m_nMaxIteration = maxIteration;
        SetCurrentStep(-1);
        SetCurrentCaseCode(1);
        const std::uint8_t ok = doc->IterateAnlageMF(0, 1, 0);
        EXPECT_EQ(stoerer.walks, 500);
        EXPECT_EQ(ok, 0);
        doc->m_pKopf->CutLinks();
    }
}

// --- Edge cases of the sequence --------------------------------------------------------------------

TEST_F(Mehrfachbelegung, RandfaelleDerVariantenfolge) {
    struct Fall {
        std::string name;
        std::function<void(CKestrelDoc&)> setze;
        std::vector<int> schritte;
        std::vector<unsigned> befehle;
    };
    const auto aus = [](CWShortGrid& g) {
        for (int r = 0; r < g.GetRows(); ++r)
            for (int c = 0; c < g.GetColumns(); ++c) g.At(r, c).SetValue(1);
    };
    const Fall faelle[] = {
        {"full load grid without Norm", [&](CKestrelDoc& d) { aus(d.m_AufBau.m_VolllastAlle); },
         {-1, 0, 1, 5, 9, 10, 11}, {}},
        {"no part load",
         [](CKestrelDoc& d) {
             for (int i = 0; i < d.GetWaermeAnzahl(); ++i) d.GetWaermeAt(i)->m_TeillastErlaubt.SetValue(0);
         },
         {0, -1, 1, -1, 5, -1, 6}, {}},
        {"OhneIteration", [](CKestrelDoc& d) { d.m_AufBau.m_OhneIteration.SetValue(1); },
         {0, 1, -1, -1, 2, 3, 4}, {}},
        {"ArtWrz", [](CKestrelDoc& d) { d.m_AufBau.m_ArtWrz.SetValue(2); }, {0, 1, -1, -1, 2, 3, 4}, {}},
        {"positive pressure with PwuModus 0", [](CKestrelDoc& d) { d.m_AufBau.m_Ueberdruck.SetValue(1); },
         {0, 1, -1, -1, 2, 3, 4}, {}},
        {"exhaust-air unit, also while optimising",
         [](CKestrelDoc& d) {
             d.m_AufBau.m_AbgasAbluft.SetValue(1);
             d.m_nOptimierung = 1;
         },
         {0, 1, -1, -1, -1, -1, 2}, {41033}},
        {"fan measure 17",
         [](CKestrelDoc& d) {
             auto massnahmen = std::make_unique<COpti_M>();
             massnahmen->Wert(COpti_M::kSaugerW) = COpti::kGewaehlt;
             d.m_pOpti = std::move(massnahmen);
         },
         {0, 1, -1, -1, -1, -1, 2}, {41033}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        StandardAnlageMFWerte w;
        w.waerme.maxUnterdruck = true;
        BaueMF(w);
        // Few rounds keep the cases short.
        doc->m_nMaxIteration = 2;
        f.setze(*doc);
        doc->OwnViewQueue().Clear();
        Rechne();
        EXPECT_EQ(doc->m_nBerechnet, 1);
        EXPECT_EQ(Schritte(), f.schritte);
        std::vector<unsigned> befehle;
        for (unsigned b : Seitenbefehle())
            if (b == ViewMsg::kCmdSauger) befehle.push_back(b);
        EXPECT_EQ(befehle, f.befehle);
        EXPECT_TRUE(doc->m_arrOptiErgebnisseMF.empty()) << "the fan measure switches the optimisation off";
        EXPECT_EQ(doc->m_pOpti, nullptr) << "each calculation consumes the measures";
        EXPECT_EQ(doc->m_Sauger.m_nAus, f.befehle.empty() ? 1 : 0);
        for (int i = 0; i < doc->GetWaermeAnzahl(); ++i)
            EXPECT_EQ(doc->GetWaermeAt(i)->m_nMindestStrom, f.befehle.empty() ? 0 : 1);
        // Without iterations both all-heat-generator variants run one round
        // in final mode and no pre-pass.
        if (f.name == "OhneIteration") {
            EXPECT_EQ(MF()->m_Statistik.at(0)->m_nRunden, 1);
            EXPECT_EQ(MF()->m_Statistik.at(1)->m_nRunden, 1);
        }
        doc->m_pKopf->CutLinks();
    }
}

// The temperature condition starts its set-1 temperature from the first heat
// generator unless the variant before it converged.
TEST_F(Mehrfachbelegung, TemperaturbedingungStartwert) {
    BaueMF();
    doc->m_nIterationMax = 0;  // no rounds: the start values stay
    doc->m_dLuftTemp0 = 33.0;
    doc->CalcTemperaturbedingung(0, 0, 0, 0, 1);
    EXPECT_EQ(doc->m_dLuftTemp1, 33.0);
    doc->CalcTemperaturbedingung(0, 0, 0, 0, 0);
    // Not an air-flue system: the ambient temperature of zone kind 3.
    const CGrunddaten& g = doc->m_AufBau.m_Grunddaten;
    const auto* laenge = reinterpret_cast<const double*>(doc->DocValue(DocKey::kOutdoorAndColdLength, 0, 0));
    EXPECT_EQ(doc->m_dLuftTemp1, g.GetUmgebungsTemperatur(3, false, laenge ? *laenge : 0.0));
    EXPECT_EQ(doc->m_nBetriebsVariante, 1) << "the walks compute condition set 1";
    EXPECT_EQ(doc->GetKopf()->m_bSatz1, 1);
    doc->m_pKopf->CutLinks();
}

// In a single case every other heat generator lets through
// min(m_ref / 2, (i + 1) / n * Qn_i * sum m / sum Qn), one with the overpressure input 1e-9.
TEST_F(Mehrfachbelegung, EinzelfallMassenstroemeDerAnderen) {
    BaueMF();
    // Heat outputs 20, 30, 40, 50 kW: m VL grows with them.
    for (int i = 0; i < 4; ++i) {
        CWaerme& w = *doc->GetWaermeAt(i);
        w.m_dQnVL.SetValue(20.0 + 10.0 * i);
        w.CalcBrennstoffWerte();
    }
    doc->GetWaermeAt(1)->m_nUeberdruckEingabe = 1;
    double summeM = 0.0;
    for (int i = 0; i < 4; ++i) summeM += doc->GetWaermeAt(i)->m_dMVL.GetValue();
    const double summeQn = 20.0 + 30.0 + 40.0 + 50.0;
    doc->m_nIterationMax = 0;
    SetCurrentStep(1);
    doc->CalcVolllastEinzel(0, 0, 0, 0, 1);
    // The last single case is that of the last heat generator (array index 3).
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const CWaerme& w = *doc->GetWaermeAt(i);
        const double anteil = (i + 1) / 4.0 * (20.0 + 10.0 * i) * summeM / summeQn;
        const double erwartet = i == 1 ? 1e-9 : std::min(0.5 * w.m_dMVL.GetValue(), anteil);
        EXPECT_DOUBLE_EQ(w.m_dKorrekturMassenstrom, erwartet);
    }
    EXPECT_DOUBLE_EQ(doc->GetWaermeAt(3)->m_dKorrekturMassenstrom, doc->GetWaermeAt(3)->GetLastWert(1));
    // Index 0: (1/4) * 20 * sum m / 140 is below half its own flow; index 2 is capped.
    EXPECT_LT(doc->GetWaermeAt(0)->m_dKorrekturMassenstrom, 0.5 * doc->GetWaermeAt(0)->m_dMVL.GetValue());
    EXPECT_DOUBLE_EQ(doc->GetWaermeAt(2)->m_dKorrekturMassenstrom, 0.5 * doc->GetWaermeAt(2)->m_dMVL.GetValue());
    EXPECT_EQ(doc->GetKopf()->GetAuswahl(KopfFall::kVolllastEinzel), 2);
    EXPECT_EQ(CurrentStep(), 5) << "four single cases from step 2";
    doc->m_pKopf->CutLinks();
}

// The transfer opening starts with |(A / 0.24)^(1 / 0.7) - sum m| in the
// driver, with |(A / 0.24)^(1 / 0.7)| in the single cases.
TEST_F(Mehrfachbelegung, UeberstroemoeffnungStartstrom) {
    doc = std::make_unique<CKestrelDoc>();
    doc->m_AufBau.m_Ueberstroem.SetValue(1);
    BaueStandardAnlageMF(*doc);
    ASSERT_EQ(doc->CheckEingabe(), 1);
    CUeberStroem* o = doc->GetSchornAt(doc->GetSchornAnzahl() - 1)->GetUeberStroem();
    ASSERT_NE(o, nullptr);
    const double a = kPi * 0.25 * 0.25 / 4.0;
    const double frei = std::pow(a / 0.24, 1.0 / 0.7);
    double summe = 0.0;
    for (int i = 0; i < 4; ++i) summe += doc->GetWaermeAt(i)->m_dMVL.GetValue();

    double beimErstenGang = -1.0;
    StoererEinbauen().action = [&] {
        if (beimErstenGang < 0.0) beimErstenGang = o->m_dMassenstrom;
    };
    doc->m_nMaxIteration = 1;
    doc->m_nIterationMax = 1;
    doc->CalcMehrfachbelegung();
    EXPECT_NEAR(beimErstenGang, std::fabs(frei - summe), 1e-12);

    doc->m_nIterationMax = 0;
    SetCurrentStep(1);
    doc->CalcVolllastEinzel(0, 0, 0, 0, 1);
    EXPECT_NEAR(o->m_dMassenstrom, frei, 1e-12);
    doc->m_pKopf->CutLinks();
}

// A room entry to which no heat generator belongs keeps its pressure; one
// common room with the combustion air from outside gets its sums only.
TEST_F(Mehrfachbelegung, RaumOhneWaermeerzeugerBehaeltSeinenDruck) {
    BaueMF();
    Rechne();
    ASSERT_EQ(doc->m_nEinRaum, 0);
    CAufRaum_MF& leer = *doc->m_arrAufRaumMF.at(1);
    leer.m_nRaumNr = 99;
    leer.m_dRaumDruck = 7.5;
    doc->CalcRaumDruckMF(0, 1);
    EXPECT_EQ(leer.m_dRaumDruck, 7.5);
    // The room of floor 1 takes Pl scaled by its heat generators' flows.
    const CAufRaum_MF& raum = *doc->m_arrAufRaumMF.at(2);
    ASSERT_GT(raum.m_dRefMassenstrom, 0.0);
    EXPECT_NEAR(raum.m_dRaumDruck,
                raum.m_Pl.GetValue() * std::pow(raum.m_dAktMassenstrom / raum.m_dRefMassenstrom,
                                                raum.m_dExponent.GetValue()),
                1e-9);
    doc->m_pKopf->CutLinks();

    // One room with the combustion air from outside: the sums, no new pressure.
    StandardAnlageMFWerte w;
    w.einRaum = true;
    BaueMF(w);
    Rechne();
    ASSERT_EQ(doc->m_nEinRaum, 1);
    doc->m_AufBau.m_Zuluft.SetValue(1);
    CAufRaum_MF& gemeinsam = *doc->m_arrAufRaumMF.front();
    gemeinsam.m_dRaumDruck = 7.5;
    gemeinsam.m_dRefMassenstrom = 0.0;
    doc->CalcRaumDruckMF(0, 1);
    EXPECT_EQ(gemeinsam.m_dRaumDruck, 7.5);
    double summe = 0.0;
    for (int i = 0; i < 4; ++i) summe += doc->GetWaermeAt(i)->m_dME.GetValue();
    EXPECT_DOUBLE_EQ(gemeinsam.m_dRefMassenstrom, summe);
    doc->m_pKopf->CutLinks();
}

// The check takes the first of equal smallest Pwo VL, and the available
// underpressure that the full-load pass computed (condition set 0).
TEST_F(Mehrfachbelegung, UeberdruckpruefungNimmtDenErstenKleinsten) {
    BaueMF();
    Rechne();
    const double pwo[] = {5.0, 3.0, 3.0, 4.0};
    for (int i = 0; i < 4; ++i) doc->GetWaermeAt(i)->m_dPwoVL.SetValue(pwo[i]);
    int flag = 0, first = 0, second = 0;
    double value = 0.0, limit = 0.0;
    doc->FindMinUeberdruck(0, &flag, &value, &limit, &first, &second);
    const CWaerme& w = *doc->GetWaermeAt(1);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(first, w.m_nNummer);
    EXPECT_EQ(second, w.m_nSubNummer);
    EXPECT_EQ(limit, 50.0);
    ASSERT_NE(w.Schritt(0, 0), nullptr);
    EXPECT_NE(w.Schritt(0, 0)->m_dPz, 0.0);
    // The full-load variant leaves the set-1 record of its step as it was made.
    if (const CRechnen* satz1 = w.Schritt(1, 0)) {
        EXPECT_EQ(satz1->m_dPz, 0.0);
    }
    EXPECT_EQ(value, -w.Schritt(0, 0)->m_dPz);
    doc->m_pKopf->CutLinks();
}

// The calculation runs the overpressure check only for a system under
// overpressure whose structure code matches 0x20000030 (room-air independent,
// concentric), with either PwuModus; the head's result takes the heat
// generator with the smallest Pwo VL (all 0 here: the first), the available
// draught of its full-load record as value and DVGWPmax as limit. With
// PwuModus 0 the full-load variant walks once at the nominal flows, and the
// check follows that walk; with PwuModus 1 the variant iterates, and the check
// follows only its pre-pass, the same walk at the nominal flows.
TEST_F(Mehrfachbelegung, UeberdruckpruefungNachDerVolllast) {
    struct Fall {
        int ueberdruck;
        int code;
        int pwuModus;
        int aktiv;
    };
    double nenn = 0.0;  // -Pz of the walk at the nominal flows
    for (const Fall f : {Fall{1, 0x20000030, 0, 1}, Fall{1, 0x20000030, 1, 1}, Fall{1, 0x10000000, 0, 0},
                         Fall{0, 0x20000030, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << f.ueberdruck << " " << std::hex << f.code << " " << f.pwuModus);
        WriteMainProfile("[WRZ]\nPwuModus=" + std::to_string(f.pwuModus) + "\n");
        BaueMF();
        doc->m_AufBau.m_Ueberdruck.SetValue(f.ueberdruck);
        doc->m_AufBau.m_SchachtCode.SetValue(f.code);
        Rechne();
        ASSERT_EQ(doc->m_nBerechnet, 1);
        const CErgebnis_MF* mf = Ergebnisse().GetErgebnisMF();
        ASSERT_NE(mf, nullptr);
        EXPECT_EQ(mf->m_bPZOAktiv, f.aktiv);
        if (f.aktiv != 0) {
            const CWaerme& w = *doc->GetWaermeAt(0);
            ASSERT_NE(w.Schritt(0, 0), nullptr);
            EXPECT_GT(w.Schritt(0, 0)->m_dPz, 0.0);
            if (f.pwuModus == 0) {
                nenn = -w.Schritt(0, 0)->m_dPz;
                EXPECT_EQ(mf->m_dPZO, nenn);
            } else {
                EXPECT_EQ(mf->m_dPZO, nenn);
                EXPECT_GT(std::fabs(mf->m_dPZO + w.Schritt(0, 0)->m_dPz), 0.1);  // the iterated record
            }
            EXPECT_EQ(mf->m_dPZOmax, 50.0);
            EXPECT_EQ(mf->m_nPZOBelegung, w.m_nNummer);
            EXPECT_EQ(mf->m_nPZOWaermeerzeuger, w.m_nSubNummer);
        }
        doc->m_pKopf->CutLinks();
    }
}

// --- Stop by the user ---------------------------------------------------------------------------------

TEST_F(Mehrfachbelegung, AbbruchLaesstDasDokumentUnberechnet) {
    BaueMF();
    StopProgress progress;
    progress.stopNach = 50;
    SetProgress(&progress);
    Rechne();
    SetProgress(nullptr);
    EXPECT_EQ(doc->m_nBerechnet, 0);
    EXPECT_EQ(CalculatedFlag(), 0);
    EXPECT_TRUE(Meldungen().empty()) << "no message 10876";
    EXPECT_EQ(doc->m_pProgressWnd, nullptr);
    EXPECT_EQ(progress.closed, 1);
    EXPECT_EQ(doc->m_nStop, 0);
    doc->m_pKopf->CutLinks();
}

TEST_F(Mehrfachbelegung, AbbruchImOptimierenBeendetNachDemQuerschnitt) {
    BaueMF();
    RecordingPageFactory seiten;
    ScopedPageFactory guard(seiten);
    doc->OwnViewQueue().SetSendHandler([this](const ViewMessage& m) -> std::intptr_t {
        if (m.kind == ViewMessage::Kind::SendMessage && m.id == ViewMsg::kStopOptimierung) doc->m_nStopOptimierung = 1;
        return 0;
    });
    StopProgress progress;
    progress.stopNach = 50;
    SetProgress(&progress);
    doc->OnQuerschnittOptimieren();
    SetProgress(nullptr);
    EXPECT_EQ(progress.templates, std::vector<int>{376});
    EXPECT_EQ(doc->m_nBerechnet, 1) << "the document keeps the size it had reached";
    EXPECT_EQ(doc->m_nOptimierung, 0);
    EXPECT_TRUE(doc->m_arrOptiErgebnisseMF.empty()) << "stopped before the first size was added";

    EXPECT_NE(std::find(progress.texts.begin(), progress.texts.end(), "Warte auf Abbruch..."), progress.texts.end());
    doc->m_pKopf->CutLinks();
}

// Every tried size adds one line to the progress window and one copy to the
// list, and the views show each size before the next is applied.
TEST_F(Mehrfachbelegung, OptimierenUeberDieGroessen) {
    BaueMF();
    RecordingPageFactory seiten;
    ScopedPageFactory guard(seiten);
    StopProgress progress;
    SetProgress(&progress);
    // The document refuses the calculation commands while it calculates.
    int innen = 0;
    doc->OwnViewQueue().SetSendHandler([this, &innen](const ViewMessage& m) -> std::intptr_t {
        if (m.kind == ViewMessage::Kind::UpdateAllViews && doc->m_pProgressWnd) {
            ++innen;
            doc->OnQuerschnittOptimieren();
            doc->OnBerechnungDurchfuehren();
        }
        return 0;
    });
    doc->m_nMaxIteration = 20;
    doc->m_nIterationMax = 1;
    doc->OnQuerschnittOptimieren();
    SetProgress(nullptr);
    ASSERT_EQ(seiten.Modal().size(), 1u) << "no second optimisation started";
    EXPECT_EQ(seiten.Modal()[0].templateId, 377);
    const std::size_t groessen = doc->m_arrOptiErgebnisseMF.size();
    EXPECT_GE(groessen, 2u);
    EXPECT_EQ(progress.lines.size(), groessen);
    EXPECT_EQ(innen, static_cast<int>(groessen));
    EXPECT_EQ(progress.templates.size(), 1u);
    int ansichten = 0;
    for (const ViewMessage& m : doc->OwnViewQueue().Pending())
        if (m.kind == ViewMessage::Kind::UpdateAllViews && m.hint == ViewHint::kBerechnet) ++ansichten;
    // One per size, and the command's own after the run.
    EXPECT_EQ(ansichten, static_cast<int>(groessen) + 1);
    // The sizes grow; each copy keeps its cross-section.
    for (std::size_t i = 1; i < groessen; ++i)
        EXPECT_GT(doc->m_arrOptiErgebnisseMF[i]->m_dMasse[0], doc->m_arrOptiErgebnisseMF[i - 1]->m_dMasse[0]);
    EXPECT_EQ(doc->m_nOptimierung, 0);
    EXPECT_EQ(doc->m_nBerechnet, 1);
    doc->m_pKopf->CutLinks();
}

// --- Physical sense ------------------------------------------------------------------------------------

TEST_F(Mehrfachbelegung, PhysikalischePlausibilitaet) {
    BaueMF();
    Rechne();
    const double strom = Oben().m_dMassenstrom;
    const double widerstand = Oben().m_dPR.GetValue();
    ASSERT_GT(strom, 0.0);
    ASSERT_GT(widerstand, 0.0);

    struct Fall {
        std::string name;
        std::function<void(StandardAnlageMFWerte&)> werte;
        std::function<void(CKestrelDoc&)> doc;
        int stromHoeher;  // -1: either
        bool widerstandHoeher;
    };
    const Fall faelle[] = {
        {"a third floor", [](StandardAnlageMFWerte& w) { w.etagen = {2, 2, 2}; }, nullptr, true, true},
        {"heat generator 1.1 out of operation", nullptr,
         [](CKestrelDoc& d) { d.m_AufBau.m_VolllastAlle.At(0, 0).SetValue(1); }, false, false},
        {"larger cross-section", [](StandardAnlageMFWerte& w) { w.durchmesser = 0.3; }, nullptr, -1, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        StandardAnlageMFWerte w;
        if (f.werte) f.werte(w);
        BaueMF(w);
        if (f.doc) f.doc(*doc);
        Rechne();
        if (f.stromHoeher >= 0) {
            EXPECT_EQ(Oben().m_dMassenstrom > strom, f.stromHoeher != 0) << Oben().m_dMassenstrom << " against " << strom;
        }
        EXPECT_EQ(Oben().m_dPR.GetValue() > widerstand, f.widerstandHoeher)
            << Oben().m_dPR.GetValue() << " against " << widerstand;
        doc->m_pKopf->CutLinks();
    }
}

}  // namespace
}  // namespace kestrel::test
