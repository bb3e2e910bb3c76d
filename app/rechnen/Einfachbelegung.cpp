// The single-occupancy calculation: the operating cases one after the other,
// the outer iteration of each case, the cross-section optimisation over the
// sizes of the manufacturer system, and the classification of the sections
// after the run.

#include "app/doc/KestrelDoc.h"
#include "app/rechnen/LuftSuche.h"
#include "calc/ergebnis/ErgebnisListe.h"
#include "calc/stoff/Stoff.h"
#include "components/flue/ModulKlasse.h"
#include "components/flue/Querschnitt.h"
#include "components/flue/rohr/Rohr.h"
#include "components/flue/schorn/Schorn.h"
#include "components/flue/verb/Verb.h"
#include "components/flue/skopf/SKopf.h"
#include "components/heat/waerme/Waerme.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/app/Prompter.h"
#include "foundation/util/Numeric.h"

#include <algorithm>
#include <memory>
#include <tuple>
#include <stdexcept>

namespace kestrel {
namespace {

constexpr unsigned kMeldungKeineLoesung = 57350;
constexpr unsigned kMeldungKeineQuerschnitte = 10376;
constexpr int kPassGrenze = 350;
constexpr int kRundenGrenze = 250;
constexpr int kDinKorrekturBis = 175;  // passes after which DinKorrektur is given up
constexpr double kMaxDistanceGrenze = 9000.0;

double maxDistanceAusProfil() {
    return StringToDouble(CKestrelApp::GetProfileString("Global", "MaxDistance", ".3"));
}

}  // namespace

CSKopf* CKestrelDoc::RechenKopf() const {
    CSKopf* kopf = GetKopf();
    if (!kopf) throw std::invalid_argument("the calculation needs the chimney head at the root of the tree");
    return kopf;
}

// --- The whole calculation --------------------------------------------------------------

void CKestrelDoc::CalcEinfachbelegung() {
    // Every section state of the run reads "DinKorrektur" from here.
    const CProfilLauf profil;  // the deciding profile entries read once per run
    const CDinKorrekturLauf dinKorrektur;
    const CBelegungsLauf belegung;  // the occupancy mode read once per run
    // The fan measure: the heat generators run at their minimum flow, the fan
    // is in use and its page follows the run. Without it the fan is reset.
    const bool saugerMassnahme = m_pOpti && m_pOpti->IsSaugerGewaehlt();
    for (int i = 0; i < GetWaermeAnzahl(); ++i)
        if (CWaerme* w = GetWaermeAt(i)) w->m_nMindestStrom = saugerMassnahme ? 1 : 0;
    if (saugerMassnahme) {
        m_nOptimierung = 0;
        m_Sauger.m_nAus = 0;
    } else {
        const CSauger neu;
        m_Sauger.CopyFrom(neu);
    }

    const int last = m_AufBau.m_AbsSchorn.GetValue() + (m_AufBau.m_Aufsatz.GetValue() != 0 ? 1 : 0);
    if (m_nOptimierung == 0) {
        CalcBetriebsfaelle();
    } else {
        OptimiereQuerschnitt(last);
        UebernimmOptiAuswahl();
    }

    if (m_pOpti) m_pOpti->Reset();
    m_nBerechnet = m_bAbbruch != 0 ? 0 : 1;
    SetCalculatedFlag(m_nBerechnet);
    if (saugerMassnahme) View().PostCommand(ViewMsg::kCmdSauger);
}

void CKestrelDoc::SaugerUebernehmen(const CSauger& edited) {
    if (m_Sauger.IsDifferent(edited)) {
        m_Sauger.CopyFrom(edited);
        SetModifiedFlag(true);
    }
    if (m_Sauger.m_nAus != 0) {
        SaugerAusschalten();
        return;
    }
    if (m_nBelegungsModus != 0) return;
    // The fan makes up the draught the system lacks.
    RechenKopf()->GetErgebnisse().SetPzToPze();
    const bool din = CKestrelApp::GetProfileInt("Sauger", "DIN18160", 0) != 0;
    m_Sauger.m_Din18160.SetValue(din ? 1 : 0);
    if (din && DocValue(12, 0, 0) != 0) RechneDin18160();
    m_nBerechnet = 1;
    SetCalculatedFlag(1);
}

void CKestrelDoc::SaugerAusschalten() {
    // A fresh fan, never entered, and the system again without it.
    const CSauger neu;
    m_Sauger.CopyFrom(neu);
    m_Sauger.SetStatus(kStatusNotValidated);
    m_nBerechnet = 0;
    SetCalculatedFlag(0);
    View().PostCommand(ViewMsg::kCmdBerechnen);
}

void CKestrelDoc::RechneDin18160() {
    // The full-load case once more with the fan out of operation counted
    // against the draught (case code 65).
    const CProfilLauf profil;  // the deciding profile entries read once per run
    const CDinKorrekturLauf dinKorrektur;
    const CBelegungsLauf belegung;  // the occupancy mode read once per run
    m_bDin18160 = 1;
    CalcBetriebsfaelle();
    m_bDin18160 = 0;
}

// --- Cross-section optimisation ---------------------------------------------------------

void CKestrelDoc::OptimiereQuerschnitt(int last) {
    const int start = m_AufBau.m_Hosenstueck.GetValue() == 2 && m_AufBau.m_HoseEN13384.GetValue() == 0 ? 1 : 0;
    CRohr* ref = GetSchorn(start);
    if (!ref) throw std::invalid_argument("the optimisation needs the chimney section it starts with");
    const int shape = ref->m_nQForm.GetValue();

    double d = 0.0, w1 = 0.0, w2 = 0.0;
    ref->FindSystemWeite(0, shape, &d, &w2, &w1, false);
    if (d == 0.0 && w1 == 0.0 && w2 == 0.0) {
        MessageBox(kMeldungKeineQuerschnitte, MsgButtons::Ok, MsgIcon::Information);
        m_nOptimierung = 0;
        CalcBetriebsfaelle();
        return;
    }

    const bool ueberdruck = m_AufBau.m_Ueberdruck.GetValue() != 0;
    const int hose = m_AufBau.m_Hosenstueck.GetValue();
    for (;;) {
        bool passt = true;
        for (int i = start; i <= last; ++i)
            if (CRohr* r = GetSchorn(i)) passt = r->SetInnenQuerschnitt(d, w1, w2, shape) && passt;
        // Under positive pressure the connecting pieces take the same size.
        if (ueberdruck && !m_arrVerb.empty() && hose != 2)
            for (int i = hose == 1 ? 1 : 0; i < static_cast<int>(m_arrVerb.size()); ++i)
                if (CRohr* r = GetVerb(i)) passt = r->SetInnenQuerschnitt(d, w1, w2, shape) && passt;

        CalcBetriebsfaelle();
        std::vector<std::unique_ptr<CErgebnis>> liste;
        for (const auto& r : RechenKopf()->GetErgebnisse().m_Ergebnisse) {
            if (!r) continue;
            auto copy = std::make_unique<CErgebnis>();
            copy->CopyFrom(*r);
            copy->m_nForm = static_cast<std::int16_t>(shape);
            copy->m_dAbschnitt = {ref->m_dDurchmesser.GetValue(), ref->m_dWeite1.GetValue(),
                                  ref->m_dWeite2.GetValue(), ref->m_dFlaeche.GetValue(), ref->m_dUmfang.GetValue()};
            liste.push_back(std::move(copy));
        }
        m_arrOptiErgebnisse.push_back(std::move(liste));
        SetCalculatedFlag(1);

        if (!passt) {
            m_nOptimierung = 0;
            return;
        }
        // An automatic job takes the first size that fulfils the proof; the
        // user is shown every size up to the largest.
        if (m_bAutomatikJob && RechenKopf()->GetErgebnisse().IsNachweisErfuellt()) return;

        double nd = d, nw1 = w1, nw2 = w2;
        ref->FindSystemWeite(0, shape, &nd, &nw2, &nw1, false);
        if (GleicheGroesse(shape, d, w1, w2, nd, nw1, nw2)) return;
        d = nd;
        w1 = nw1;
        w2 = nw2;
    }
}

int CKestrelDoc::OptiAuswahl() const {
    const auto alle = [](const std::vector<std::unique_ptr<CErgebnis>>& kandidat, auto&& gilt) {
        return !kandidat.empty() && std::all_of(kandidat.begin(), kandidat.end(), [&](const auto& r) { return r && gilt(*r); });
    };
    const auto erfuellt = [](const CErgebnis& r) { return r.m_bGesamt != 0; };
    const auto druck = [](const CErgebnis& r) {
        return r.m_bBedingung[CErgebnis::kBedingungDruck] && r.m_bBedingung[CErgebnis::kBedingungAufstellraum] &&
               r.m_bBedingung[CErgebnis::kBedingungKalt];
    };
    const auto erster = [&](auto&& gilt) {
        for (std::size_t i = 0; i < m_arrOptiErgebnisse.size(); ++i)
            if (alle(m_arrOptiErgebnisse[i], gilt)) return static_cast<int>(i);
        return -1;
    };
    if (m_arrOptiErgebnisse.empty()) return -1;
    if (const int i = erster(erfuellt); i >= 0) return i;
    if (const int i = erster(druck); i >= 0) return i;
    return 0;
}

void CKestrelDoc::SetzeOptiQuerschnitt(int shape, double d, double w1, double w2) {
    const int hose = m_AufBau.m_Hosenstueck.GetValue();
    const bool mehrfach = m_nBelegungsModus != 0;
    const int first = !mehrfach && hose == 2 && m_AufBau.m_HoseEN13384.GetValue() == 0 ? 1 : 0;
    for (int i = first; i < GetSchornAnzahl(); ++i)
        if (CRohr* r = GetSchorn(i)) r->SetInnenQuerschnitt(d, w1, w2, shape);
    if (!mehrfach && m_AufBau.m_Ueberdruck.GetValue() != 0 && hose != 2)
        for (int i = hose == 1 ? 1 : 0; i < GetVerbAnzahl(); ++i)
            if (CRohr* r = GetVerb(i)) r->SetInnenQuerschnitt(d, w1, w2, shape);
}

void CKestrelDoc::UebernimmOptiAuswahl() {
    // The loop leaves the last size it tried; a choice before it is
    // calculated once more, so that the sections' states belong to it too.
    const int wahl = OptiAuswahl();
    if (m_nOptimierung == 0 || wahl < 0 || wahl + 1 == static_cast<int>(m_arrOptiErgebnisse.size())) return;
    const auto& kandidat = m_arrOptiErgebnisse[static_cast<std::size_t>(wahl)];
    if (kandidat.empty() || !kandidat.front()) return;
    const CErgebnis& e = *kandidat.front();
    SetzeOptiQuerschnitt(e.m_nForm, e.m_dAbschnitt[0], e.m_dAbschnitt[1], e.m_dAbschnitt[2]);
    CalcBetriebsfaelle();
}

// --- The operating cases ---------------------------------------------------------------

std::uint8_t CKestrelDoc::CalcBetriebsfaelle() {
    if (m_dMaxDistance == 0.0) m_dMaxDistance = maxDistanceAusProfil();
    m_bAbbruch = 0;
    m_nDurchgaenge = 0;

    CSKopf* kopf = RechenKopf();
    CWaerme* erste = GetWaermeAt(0);
    if (!erste || m_arrSchorn.empty())
        throw std::invalid_argument("the calculation needs a heat generator and a chimney section");
    CAufBauE& s = m_AufBau;
    CGrunddaten& g = s.m_Grunddaten;

    // The mixing component of the cases 9, 10, 137 and 138.
    CModul* mischer = nullptr;
    int modus = s.m_Nebenluft.GetValue();
    if (modus != 0) mischer = &m_NebenLuft;
    if (s.m_AbgasAbluft.GetValue() != 0) {
        mischer = m_pAbgasAbluft.get();
        modus = 2;
    } else if (DocValue(DocKey::kSolidFuel, 0, 0) != 0 && s.m_Nebenluft.GetValue() == 0 &&
               s.m_Hosenstueck.GetValue() == 0 && CKestrelApp::GetProfileInt("Wrz", "StroemSicherung", 1) != 0) {
        mischer = &erste->m_NebenLuft;  // the draught diverter
        modus = 3;
    }

    // Ambient temperatures of the start values.
    const auto* hoehe = reinterpret_cast<const double*>(DocValue(DocKey::kOutdoorAndColdLength, 0, 0));
    const double t3 = g.GetUmgebungsTemperatur(3, s.m_Feucht.GetValue() != 0, hoehe ? *hoehe : 0.0);
    const double t0 = g.m_dTl[0].GetValue();

    // The junction angle of the mixing component (of the secondary-air
    // device without one) from the first chimney section's air side.
    auto* winkel = reinterpret_cast<const double*>(DocValue(44, 0, 0));
    if (auto* nl = dynamic_cast<CNebenLuft*>(mischer ? mischer : &m_NebenLuft)) nl->m_dWinkel = winkel ? *winkel : 0.0;

    m_pKopf->UnlinkAbzweige();
    m_arrWeitere.clear();
    g.CalcLuftdruck();
    m_pKopf->SumLaengenAll();
    g.SelectTemperatureSet(0);

    const auto startwerte = [&](double tw) {
        m_dLuftTemp1 = StartLuftTemperatur(tw, t3);
        m_dLuftTemp0 = StartLuftTemperatur(tw, t0);
    };
    const double twVoll = erste->m_dTwVL.GetValue();
    const double twTeil = erste->m_dTwTL.GetValue();
    startwerte(twVoll);

    const int last = s.m_AbsSchorn.GetValue() + (s.m_Aufsatz.GetValue() != 0 ? 1 : 0);
    CRohr* oben = GetSchorn(last);
    if (!oben) throw std::invalid_argument("the chimney section at the top is missing");
    kopf->m_dReserve = -1.0;
    kopf->m_dQuerschnitt = oben->m_dFlaeche.GetValue();
    kopf->m_nForm = oben->m_nQForm.GetValue();

    int step = 0;
    const auto fall = [&](int set, int code) {
        g.SelectTemperatureSet(set);
        SetCurrentStep(++step);
        SetCurrentCaseCode(code);
        return IterateAnlage() != 0;
    };

    // Full load: its walks start the step records anew.
    SetCurrentCaseCode(m_bDin18160 != 0 ? Betriebsfall::kVolllast | Betriebsfall::kSauger : Betriebsfall::kVolllast);
    SetCurrentStep(-1);
    if (!IterateAnlage()) return 0;
    SetCurrentStep(0);
    if (m_bDin18160 != 0) return 1;

    // The mixing cases; the search's answers are not evaluated. With an
    // exhaust-air unit or a draught diverter a found flow replaces its plain
    // case: the plain step goes and the later steps move down by one, so each
    // such case runs right after its plain case and takes its place; the cases
    // keep their order and the first step stays the full-load case. A
    // secondary-air device keeps both, and its cases follow all plain ones.
    const bool ersetzt = modus == 2 || modus == 3;
    const auto mischfall = [&](int set, int code, int ohneMischung) {
        if (!mischer || modus == 0) return;
        g.SelectTemperatureSet(set);
        SetCurrentStep(++step);
        SetCurrentCaseCode(code);
        IterateBeimischung(*mischer, modus, ohneMischung);
        step = CurrentStep();  // the search may have dropped a step
    };
    const auto ersetze = [&](int set, int code) {
        if (ersetzt) mischfall(set, code, step);
    };
    ersetze(1, 9);

    const bool maxUnterdruck = erste->m_MaxUnterdruckAngabe.GetValue() != 0;
    if (maxUnterdruck) {
        startwerte(twVoll);
        if (!fall(2, 129)) return 0;
        ersetze(2, 137);
    }

    // Part load only when every heat generator allows it without a setting value.
    const int anzahl = s.m_AnzWrz.GetValue();
    int c = -1;
    for (int i = 0; i <= anzahl && i < static_cast<int>(m_arrWaerme.size()); ++i)
        if (const CWaerme* w = GetWaermeAt(i); w && w->TeillastMoeglich()) ++c;
    const bool teillast = c == anzahl;
    int teilSchritt = 0;
    if (teillast) {
        startwerte(twTeil);
        if (!fall(0, 2)) return 0;
        teilSchritt = step;
        ersetze(1, 10);
        if (maxUnterdruck) {
            startwerte(twTeil);
            if (!fall(2, 130)) return 0;
            ersetze(2, 138);
        }
    }

    if (!ersetzt) {
        mischfall(1, 9, 0);
        if (maxUnterdruck) mischfall(2, 137, 0);
        if (teillast) {
            mischfall(1, 10, teilSchritt);
            if (maxUnterdruck) mischfall(2, 138, teilSchritt);
        }
    }

    CErgebnisListe& ergebnisse = kopf->GetErgebnisse();
    ergebnisse.MergeSet2Results();
    Klassifiziere(ergebnisse, *erste);
    m_dMaxDistance = 0.0;
    return 1;
}

void CKestrelDoc::Klassifiziere(const CErgebnisListe& ergebnisse, const CWaerme& erste) {
    const CErgebnis* r = ergebnisse.GetSize() > 0 ? ergebnisse.GetAt(0) : nullptr;
    if (!r) throw std::invalid_argument("the classification needs the first result record");
    const int fuel = erste.m_Brennstoff.GetValue();
    const auto compose = [&](const std::vector<std::unique_ptr<CModul>>& array, bool verb) {
        for (const auto& m : array) {
            auto* rohr = ModulAls<CRohr, CSchorn, CVerb>(m.get());
            if (!rohr) continue;
            const CRechnen* a = rohr->Zustand(0, true);
            const CRechnen* b = rohr->Zustand(0, false);
            if (!a || !b) throw std::invalid_argument("a section without a first calculation step");
            rohr->m_Klassifizierung.Compose(*a, *b, r->m_dPz, fuel, verb);
        }
    };
    compose(m_arrVerb, true);
    compose(m_arrSchorn, false);
}

// --- The outer iteration of one case --------------------------------------------------------

std::uint8_t CKestrelDoc::IterateAnlage() {
    m_dMaxDistance = maxDistanceAusProfil();
    m_bDinKorrektur = CKestrelApp::GetProfileInt("Global", "DinKorrektur", 1) != 0 ? 1 : 0;
    double k = 1.0;
    int passes = 0;
    int rounds = 0;
    int nichtKonvergiert1 = 0;
    int nichtKonvergiert0 = 0;
    std::unique_ptr<CCalcExeption> vorige;
    bool vollendet = false;  // a case counts only with a walk that completed

    // The assumed temperature of the air leaving a concentric gap at the
    // heat generator is sought until the air entering the gap at the top is
    // at the ambient temperature there: walked up from a wrong assumption the
    // gap air runs away (hundreds of degrees at the top in part load) and
    // with it the flue-gas temperatures of the proof. The sections store
    // their upper air temperatures in the same members during the walk, so
    // the assumptions live here. Each set has its own history.
    SecantState luft1 = luftsuche::Start(m_dLuftTemp1);
    SecantState luft0 = luftsuche::Start(m_dLuftTemp0);
    CModul& verlauf1 = *m_pKopf;
    CModul& verlauf0 = GetWaermeAnzahl() > 0 ? *m_arrWaerme.front() : *m_pKopf;
    bool luft1Gefunden = false;
    bool luft0Gefunden = false;

    for (;;) {
        ++passes;
        ++rounds;
        if (passes > kDinKorrekturBis) m_bDinKorrektur = 0;
        m_dLuftTemp1 = luft1.x;
        m_dLuftTemp0 = luft0.x;
        bool luftWeiter = false;
        try {
            const AbgasZustand* z = m_pKopf->CalcTree();
            PruefeEndlich(std::max(CurrentStep(), 0));
            vorige.reset();
            if (z && z->m_bSegmentiert != 0) {
                luftsuche::Residuum(luft1, *z, true, m_AufBau.m_Grunddaten.GetTlAktuell());
                luftsuche::Residuum(luft0, *z, false, m_AufBau.m_Grunddaten.GetTlAktuell());
                if (!luft1Gefunden) luft1Gefunden = !verlauf1.IterateSecant(luft1);
                if (!luft0Gefunden) luft0Gefunden = !verlauf0.IterateSecant(luft0);
                // A search that gave up leaves the case without a solution.
                if (luft1.stop || luft0.stop) break;
                luftWeiter = !(luft1Gefunden && luft0Gefunden);
            }
            if (!luftWeiter) {
                vollendet = true;
                break;
            }
        } catch (CCalcExeption& e) {
            const double schritt = 5.0 / k;
            k += 1.0;
            if (k > 20.0) k = 1.0;
            // The step starts from the assumptions of the failed walk.
            m_dLuftTemp1 = luft1.x;
            m_dLuftTemp0 = luft0.x;
            const double current = e.m_bFlag1 != 0 ? luft1.x : luft0.x;
            StepLuftTemperatur(rounds, e, nichtKonvergiert1, nichtKonvergiert0, current, schritt, vorige.get());
            // The secant starts again from where the step left the assumption.
            for (auto [state, wert, gefunden] : {std::tuple{&luft1, m_dLuftTemp1, &luft1Gefunden},
                                                 std::tuple{&luft0, m_dLuftTemp0, &luft0Gefunden}}) {
                if (state->x == wert) continue;
                state->x = wert;
                state->counter = 0;
                *gefunden = false;
            }
            // Every second failure keeps its exception for the bisection of the next.
            if (!vorige)
                vorige = std::make_unique<CCalcExeption>(e);
            else
                vorige.reset();
            if (m_dMaxDistance < kMaxDistanceGrenze)
                m_dMaxDistance *= 2.0;
            else
                m_bDinKorrektur = 0;
            if (e.m_bFlag3 != 0) m_bDinKorrektur = 0;
        }
        if (!(luftWeiter || nichtKonvergiert1 || nichtKonvergiert0) || m_bAbbruch != 0 || rounds >= kRundenGrenze ||
            passes >= kPassGrenze)
            break;
    }
    m_nDurchgaenge += passes;

    // The head keeps the statistics in the record of the case (the first
    // case writes record 0 under the step -1); a case that never completed a
    // walk may have none.
    CErgebnisListe& ergebnisse = RechenKopf()->GetErgebnisse();
    const int index = std::max(CurrentStep(), 0);
    if (index < ergebnisse.GetSize() && ergebnisse.GetAt(index))
        ergebnisse.StoreStatistik(index, m_bDinKorrektur != 0, rounds, m_dMaxDistance);

    // A walk that stopped with the stop flag leaves the loop without a
    // solution too: it gives up like any unsolvable case.
    if ((rounds >= kRundenGrenze && (nichtKonvergiert1 || nichtKonvergiert0)) || m_bAbbruch != 0 ||
        passes >= kPassGrenze || !vollendet) {
        m_bAbbruch = 1;
        MessageBox(kMeldungKeineLoesung);
        return 0;
    }
    return 1;
}

}  // namespace kestrel
