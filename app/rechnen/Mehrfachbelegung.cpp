// The multiple-occupancy calculation (EN 13384-2): several heat generators on
// several floors share one chimney. A fixed sequence of operating variants
// runs per pass (all at full load, all at part load, each heat generator
// alone at full and at part load, the two cases of maximum underpressure and
// the temperature condition); each variant repeats its outer iteration, in
// which the flue-gas walk and the pressure pass alternate until every heat
// generator's pressure balance holds. With the cross-section optimisation the
// sequence runs once per tried size.

#include "app/doc/KestrelDoc.h"
#include "app/rechnen/LuftSuche.h"
#include "calc/rechnen/RechenAbbruch.h"
#include "calc/stoff/Stoff.h"
#include "components/flue/rohr/Rohr.h"
#include "components/flue/skopf/SKopf.h"
#include "components/flue/ueberstroem/UeberStroem.h"
#include "components/heat/waerme/Waerme.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/app/Prompter.h"
#include "foundation/util/Numeric.h"

#include <cmath>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <vector>

namespace kestrel {
namespace {

constexpr unsigned kTextVolllastAlle = 10067;
constexpr unsigned kTextTeillastAlle = 10069;
// Shown with the numbers of the generator that runs alone; the status lines of the other variants
// pass no generator numbers.
constexpr unsigned kTextVolllastEinzel = 10071;
constexpr unsigned kTextTeillastEinzel = 10073;
constexpr unsigned kTextMaxUnterdruckVL = 10931;
constexpr unsigned kTextMaxUnterdruckTL = 10932;
constexpr unsigned kTextTemperatur = 10034;

constexpr unsigned kMeldungKeineLoesung = 57350;
// Caps the walks within one round of IterateAnlageMF, whatever MaxIteration allows, so a gap-air
// search that keeps asking for another walk still ends.
constexpr int kPassGrenze = 500;
// Compared before the doubling, so the distance can end above it. From the default .3, fifteen
// failed walks lead to 9830.4; the next failure leaves the distance alone and switches the DIN
// correction off instead.
constexpr double kMaxDistanceGrenze = 9000.0;
constexpr std::uint32_t kMaskeUeberdruckPruefung = 0x20000030u;

// The variants as the shared rounds tell them apart.
enum Art : int { kArtVolllastAlle, kArtTeillastAlle, kArtVolllastEinzel, kArtTeillastEinzel, kArtMaxUnterdruck, kArtTemperatur };

// Gives null for an empty slot as well as for a module of another type, which is why the loops
// over the module arrays test the result before they use it.
CWaerme* waerme(const std::unique_ptr<CModul>& m) { return dynamic_cast<CWaerme*>(m.get()); }
CRohr* rohr(const std::unique_ptr<CModul>& m) { return dynamic_cast<CRohr*>(m.get()); }

// Off unless the profile sets it. It matters together with positive pressure: off, each variant is
// cut to one round and the preliminary pass in VarianteRunden is ruled out; on, positive pressure
// alone no longer stops the iteration.
bool pwuModus() { return CKestrelApp::GetProfileInt("WRZ", "PwuModus", 0) != 0; }

// The flow an air-transfer opening of area A lets through, kg/s.
double uebertragungsStrom(double area) { return std::pow(area / 0.24, 1.0 / 0.7); }

}  // namespace

// --- The measures and the fan --------------------------------------------------------------

// Measures 5 and 17 of multiple occupancy ("Rauchsauger") ask for a fan.
bool CKestrelDoc::IsRauchsaugerMassnahmeMF() const {
    // The cast gives null both without measures and for measures of another type, so the selection
    // is only asked of a COpti_M.
    return dynamic_cast<const COpti_M*>(m_pOpti.get()) != nullptr && m_pOpti->IsSaugerGewaehlt();
}

// After this call IsRauchsaugerMassnahmeMF answers false. The driver therefore holds the fan
// decision in a local, which it still needs for the fan command at its end.
void CKestrelDoc::VerwerfeMassnahmenMF() { m_pOpti.reset(); }

// --- Helpers of the variants ---------------------------------------------------------------

CSKopf* CKestrelDoc::KopfBezugMF() {
    // The head takes area and shape from the first chimney section, whereas single occupancy takes
    // them from the top one. The variants repeat this because an optimisation run changes the size
    // between passes; without a section the head keeps its old values.
    CSKopf* kopf = RechenKopf();
    if (const CRohr* first = GetSchorn(0)) {
        kopf->m_dQuerschnitt = first->m_dFlaeche.GetValue();
        kopf->m_nForm = first->m_nQForm.GetValue();
    }
    return kopf;
}

int CKestrelDoc::NaechsterSchrittMF() {
    // A negative step means that no walk has written a record yet: the variant gets step 0, but
    // the counter stays at -1 so that the walks begin the records themselves. Otherwise the
    // counter moves on, for example from 0 after the common full-load variant to 1 for part load.
    const int index = CurrentStep();
    if (index < 0) return 0;
    SetCurrentStep(index + 1);
    return index + 1;
}

void CKestrelDoc::ZeigeStatusMF(unsigned textId, int number1, int number2) {
    // Without a progress window there is nothing to show, so the variants can call this
    // unconditionally.
    if (!m_pProgressWnd) return;
    const CRohr* first = GetSchorn(0);
    m_pProgressWnd->SetStatus(textId, m_nOptimierung, first ? first->m_nQForm.GetValue() : 0, m_dOptiAnzeige[0],
                              m_dOptiAnzeige[2], m_dOptiAnzeige[1], number1, number2);
}

// --- The driver ---------------------------------------------------------------------------------

void CKestrelDoc::CalcMehrfachbelegung() {
    const CProfilLauf profil;  // the deciding profile entries read once per run
    const CDinKorrekturLauf dinKorrektur;
    const CBelegungsLauf belegung;  // the occupancy mode read once per run
    CAufBauE& s = m_AufBau;
    CGrunddaten& g = s.m_Grunddaten;
    // When this is 1, each variant passes it on as finalPass and ends after one round without
    // waiting for the pressure balance. The driver then also leaves out the cases in which one
    // generator runs alone.
    int ohneIteration = s.m_OhneIteration.GetValue() != 0 ? 1 : 0;
    m_nSaugerMassnahmeMF = 0;
    bool maxUnterdruck = false;
    if (m_arrWaerme.empty() || m_arrSchorn.empty())
        throw std::invalid_argument("the calculation needs a heat generator and a chimney section");
    CSKopf* kopf = RechenKopf();
    CWaerme* letzte = waerme(m_arrWaerme.back());
    CRohr* ersterSchorn = GetSchorn(0);
    CRohr* letzterSchorn = rohr(m_arrSchorn.back());
    if (!letzte || !ersterSchorn || !letzterSchorn)
        throw std::invalid_argument("the calculation needs a heat generator and a chimney section");

    // 2., 3.
    const auto* laenge = reinterpret_cast<const double*>(DocValue(DocKey::kOutdoorAndColdLength, 0, 0));
    const double t3 = g.GetUmgebungsTemperatur(3, s.m_Feucht.GetValue() != 0, laenge ? *laenge : 0.0);
    const double t0 = g.m_dTl[0].GetValue();
    m_dLuftTemp1 = StartLuftTemperatur(letzte->m_dTwVL.GetValue(), t3);
    m_dLuftTemp0 = StartLuftTemperatur(letzte->m_dTwVL.GetValue(), t0);
    // Only air guide 3 in the last chimney section starts from an estimate based on the flue-gas
    // temperature; otherwise the search begins at the plain ambient values.
    if (letzterSchorn->GetLuftFuehrung() != 3) {
        m_dLuftTemp1 = t3;
        m_dLuftTemp0 = t0;
    }

    // 4. The transfer opening starts from what its area lets through less
    // what the heat generators send.
    if (s.m_Ueberstroem.GetValue() != 0) {
        if (CUeberStroem* oeffnung = letzterSchorn->GetUeberStroem()) {
            double summe = 0.0;
            for (const auto& m : m_arrWaerme)
                if (const CWaerme* w = waerme(m)) summe += w->m_dMVL.GetValue();
            // For an area of 0.024 the formula gives (0.1)^(1/0.7), about 0.0373 kg/s. If the
            // generators send 0.02 kg/s together, the start value is 0.0173. The absolute value
            // keeps it from going negative when they send more than the opening lets through.
            oeffnung->m_dMassenstrom = std::fabs(uebertragungsStrom(ersterSchorn->m_dFlaeche.GetValue()) - summe);
        }
    }

    // 5., 6.
    if (s.m_ArtWrz.GetValue() != 0 || (s.m_Ueberdruck.GetValue() != 0 && !pwuModus())) ohneIteration = 1;
    m_nStopOptimierung = 0;
    m_arrOptiErgebnisseMF.clear();

    // 7. A cancelled start dialog or no size in the table: one pass as the sections are.
    double d = 0.0, w2 = 0.0, w1 = 0.0;
    int weiter = 1;
    if (m_nOptimierung != 0 && OptimiereQuerschnittMF(d, w2, w1) == 0) m_nOptimierung = 0;

    // 8. The fan measure.
    const bool sauger = IsRauchsaugerMassnahmeMF() || s.m_AbgasAbluft.GetValue() != 0;
    m_nSaugerMassnahmeMF = sauger ? 1 : 0;
    for (const auto& m : m_arrWaerme)
        if (CWaerme* w = waerme(m)) w->m_nMindestStrom = m_nSaugerMassnahmeMF;
    // A fan run calculates the present size only, so the optimisation is dropped. The zero in
    // m_nAus also rules out the preliminary pass in VarianteRunden.
    if (sauger) {
        m_nOptimierung = 0;
        m_Sauger.m_nAus = 0;
    } else {
        const CSauger neu;
        m_Sauger.CopyFrom(neu);
    }

    // 9., 10., 11.
    for (const auto& m : m_arrSchorn)
        if (CRohr* r = rohr(m)) r->SetSettings(&s);
    // The window comes after the size lookup and the fan decision because both may still clear
    // m_nOptimierung, which picks its template.
    m_pProgressWnd = std::make_unique<CDlgBStatusMF>(*this);
    m_pProgressWnd->Create(m_nOptimierung != 0 ? CDlgBStatusMF::kVorlageOptimierung : CDlgBStatusMF::kVorlageEinfach);
    g.CalcLuftdruck();
    m_pKopf->SumLaengenAll();

    // 12. One pass per cross-section.
    while (weiter != 0 && m_nStopOptimierung == 0) {
        // Index 1 holds w2 and index 2 holds w1. ZeigeStatusMF reads them as 0, 2, 1 to pass
        // diameter, w1, w2; a change of the order here must be made there too.
        m_dOptiAnzeige[0] = d;
        m_dOptiAnzeige[1] = w2;
        m_dOptiAnzeige[2] = w1;
        int teillast = 0;
        maxUnterdruck = false;
        for (const auto& m : m_arrWaerme) {
            CWaerme* w = waerme(m);
            if (!w) continue;
            w->m_nInBetrieb = 1;
            w->m_nUebersprungen = 0;
            w->m_nVariante = 0;
            w->m_dKorrekturMassenstrom = w->m_dMVL.GetValue();
            // One generator that can run at part load is enough for the part-load variants,
            // whereas CalcBetriebsfaelle requires it of all of them.
            if (w->TeillastMoeglich()) ++teillast;
            if (w->m_MaxUnterdruckAngabe.GetValue() != 0) maxUnterdruck = true;
        }
        // A variant enters its step only when it really runs. Without this reset a variant the
        // grid leaves out would still point to the step it had for the previous size.
        for (int i = 0; i < KopfFall::kAnzahl; ++i) kopf->SetAuswahl(i, -1);
        m_nBetriebsVariante = 0;
        SetCurrentStep(-1);
        kopf->m_bSatz1 = 0;
        KopfBezugMF();
        for (const auto& m : m_arrSchorn)
            if (CRohr* r = rohr(m)) r->SetZuschlag(kopf->m_dWdwAnrechenbar.GetValue());
        LinkWaermeAufRaum();

        std::uint8_t ergebnis = CalcVolllastAlle(d, w2, w1, ohneIteration);
        // The assumption is saved because the part-load variant overwrites m_dLuftTemp0 before the
        // single full-load cases get their turn. s2 does the same for the part-load side and
        // equals s0 when there is no part load.
        const double s0 = m_dLuftTemp0;
        double s2 = s0;
        if (teillast != 0) {
            m_dLuftTemp1 = StartLuftTemperatur(letzte->m_dTwTL.GetValue(), t3);
            m_dLuftTemp0 = StartLuftTemperatur(letzte->m_dTwTL.GetValue(), t0);
            ergebnis = CalcTeillastAlle(d, w2, w1, ohneIteration);
            s2 = m_dLuftTemp0;
        }
        // Single cases need the balance iteration to settle the small flows through the idle
        // generators, so they run neither with a fan nor in single-round mode.
        if (!sauger && ohneIteration == 0) {
            m_dLuftTemp0 = s0;
            ergebnis = CalcVolllastEinzel(d, w2, w1, ohneIteration, ergebnis);
        }
        if (teillast != 0 && !sauger && ohneIteration == 0) {
            m_dLuftTemp0 = s2;
            ergebnis = CalcTeillastEinzel(d, w2, w1, ohneIteration, ergebnis);
        }
        if (!sauger && maxUnterdruck) {
            int schritt = -1;
            ergebnis = CalcMaxUnterdruck(d, w2, w1, ohneIteration, &schritt, 1);
            if (teillast != 0) ergebnis = CalcMaxUnterdruck(d, w2, w1, ohneIteration, &schritt, 2);
        }
        // The variant called last decides the start here: a nonzero answer lets the temperature
        // condition go on from its gap-air temperature, while 0, which a variant left out by the
        // grid also returns, makes it estimate a new one.
        CalcTemperaturbedingung(d, w2, w1, ohneIteration, ergebnis);

        FillErgebnisMF();
        CErgebnisListe& ergebnisse = kopf->GetErgebnisse();
        CErgebnis_MF* mf = ergebnisse.GetErgebnisMF();
        if (!mf) mf = &ergebnisse.CreateErgebnisMF();
        mf->m_nForm = ersterSchorn->m_nQForm.GetValue();
        mf->m_dMasse = {ersterSchorn->m_dDurchmesser.GetValue(), ersterSchorn->m_dWeite1.GetValue(),
                        ersterSchorn->m_dWeite2.GetValue()};
        mf->m_strText.clear();

        // Without optimisation the loop ends here after its single pass, before anything is added
        // to the list of sizes. A stop during the calculation also leaves this size out of the
        // list.
        if (m_nOptimierung == 0 || m_nStopOptimierung != 0) break;
        // The views show this size's results before the next one is applied
        // (they draw synchronously).
        m_nBerechnet = 1;
        View().UpdateAllViews(ViewHint::kBerechnet);
        m_nBerechnet = 0;
        m_pProgressWnd->AddQuerschnitt(*mf);
        m_arrOptiErgebnisseMF.push_back(std::make_unique<CErgebnis_MF>(*mf));
        // The stop flag is read again because the views and the window were updated since the last
        // test. A stop seen here keeps the finished size in the list and asks for no further one.
        if (m_nStopOptimierung != 0) break;
        weiter = OptimiereQuerschnittMF(d, w2, w1);
    }

    // 13. No completed walk, no verdict: a section without a record of each
    // condition set leaves the run without a solution, as in single occupancy.
    m_pProgressWnd.reset();
    m_nOptimierung = 0;
    VerwerfeMassnahmenMF();
    // The calculated state is withdrawn before the records are examined, so the early return below
    // leaves the document marked as not calculated.
    m_nBerechnet = 0;
    SetCalculatedFlag(0);
    if (!KlassifizierbarMF()) {
        MessageBox(kMeldungKeineLoesung);
        return;
    }
    m_nBerechnet = 1;
    SetCalculatedFlag(1);
    KlassifiziereMF();
    if (sauger) View().PostCommand(ViewMsg::kCmdSauger);
}

// --- The rounds every variant shares ----------------------------------------------------------

std::uint8_t CKestrelDoc::VarianteRunden(int art, int step, int set, int withoutIterations) {
    // Each round may run a preliminary pass that estimates the mass flows, then picks start
    // values, then runs the real iteration. The first round that succeeds ends the variant; a
    // failed one is repeated from better start values, up to m_nIterationMax times.
    const CAufBauE& s = m_AufBau;
    const bool alle = art == kArtVolllastAlle || art == kArtTeillastAlle;
    const bool einzel = art == kArtVolllastEinzel || art == kArtTeillastEinzel;
    // These two kinds renew their estimate by a preliminary pass in every round. The others make
    // one in the first round at most and later start from their best residual so far, so the two
    // lists must stay complementary.
    const bool vorlaufJedeRunde = art == kArtTeillastAlle || art == kArtMaxUnterdruck;
    const bool vorlaufMoeglich = !(s.m_Ueberdruck.GetValue() != 0 && !pwuModus()) && m_Sauger.m_nAus != 0 &&
                                 (!alle || s.m_OhneIteration.GetValue() == 0);
    int korrektur = 1;
    int schaetzung = 1;
    switch (art) {
    case kArtVolllastAlle: schaetzung = 2; break;
    case kArtTeillastAlle: korrektur = schaetzung = 2; break;
    case kArtTeillastEinzel: korrektur = 2; break;
    default: break;
    }
    const bool volllastAlle = art == kArtVolllastAlle;
    const bool ueberdruckPruefung = volllastAlle && s.m_Ueberdruck.GetValue() != 0 &&
                                    s.MatchSchachtCode(kMaskeUeberdruckPruefung);
    const auto pruefeUeberdruck = [&] {
        if (!ueberdruckPruefung) return;
        UeberdruckPruefungMF& p = m_UeberdruckMF;
        FindMinUeberdruck(0, &p.flag, &p.value, &p.limit, &p.first, &p.second);
        // Tells CalcVolllastAlle that the check took place; without it the result record would be
        // filled with the cleared values.
        p.ran = true;
    };
    // Searches the sections from the bottom of the array for one with an opening, while
    // transferOeffnung below looks at the last section alone and gives null if that one has none.
    const auto ersteOeffnung = [this]() -> CUeberStroem* {
        for (const auto& m : m_arrSchorn)
            if (const CRohr* r = rohr(m); r && r->GetUeberStroem()) return r->GetUeberStroem();
        return nullptr;
    };
    const auto transferOeffnung = [this]() -> CUeberStroem* {
        const CRohr* r = m_arrSchorn.empty() ? nullptr : rohr(m_arrSchorn.back());
        return r ? r->GetUeberStroem() : nullptr;
    };
    const auto alleWaerme = [this](const auto& fn) {
        for (const auto& m : m_arrWaerme)
            if (CWaerme* w = waerme(m)) fn(*w);
    };

    std::uint8_t ok = 0;
    // The header does not count up: r rises only after a failed round, so it is the number of
    // failures so far and r == 0 marks the first attempt.
    for (int r = 0; r < m_nIterationMax;) {
        if (m_pProgressWnd) m_pProgressWnd->ResetProgress();
        if ((r == 0 || vorlaufJedeRunde) && vorlaufMoeglich) {
            // Full load writes step 0 and starts the records anew, so the counter must be back at
            // -1 before each of its walks, both here and ahead of the real iteration.
            if (volllastAlle) SetCurrentStep(-1);
            // With finalPass 1 this is one round only, and a nonzero answer means that its walk
            // completed, not that the balance holds. The corrections read the step it wrote, so
            // they must come before DropLastStepAll removes that step and frees its number for the
            // real iteration.
            if (IterateAnlageMF(step, 1, set) != 0) {
                if (r == 0) pruefeUeberdruck();
                alleWaerme([&](CWaerme& w) { w.CorrectMassenstrom(korrektur, step); });
                if (!einzel)
                    if (CUeberStroem* o = ersteOeffnung()) o->EstimateStrom(schaetzung, step);
                m_pKopf->DropLastStepAll();
            }
        }
        if (r > 0 && (volllastAlle || einzel || art == kArtTemperatur)) {
            alleWaerme([](CWaerme& w) { w.FindBestResidual(true); });
            if (!einzel)
                if (CUeberStroem* o = ersteOeffnung()) o->FindBestResidual(true);
        }
        if (art == kArtVolllastEinzel) {
            // A negative answer means the opening has no residual to start from yet, so its flow
            // is estimated; otherwise the call has already set the best one.
            if (CUeberStroem* o = ersteOeffnung(); o && o->FindBestResidual(true) < 0) o->EstimateStrom(schaetzung, step);
        } else if (art == kArtTeillastEinzel) {
            // Part load judges by the step value instead: the first round estimates, and a later
            // one does so again only where the opening still holds -1.
            if (CUeberStroem* o = transferOeffnung(); o && (r == 0 || o->GetStepValue() == -1.0))
                o->EstimateStrom(schaetzung, step);
        }

        if (volllastAlle) SetCurrentStep(-1);
        ok = IterateAnlageMF(step, withoutIterations, set);
        // With positive pressure and PwuModus off there is no preliminary pass, so the check reads
        // the real iteration, and the last round's result stands. With PwuModus on, the check
        // after the first preliminary pass stands and is not overwritten here.
        if (!pwuModus()) pruefeUeberdruck();
        if (ok != 0) break;
        ++r;
        // After the last permitted round nothing is reset, since no further attempt follows that
        // would need a cleared step.
        if (r < m_nIterationMax) alleWaerme([step](CWaerme& w) { w.ResetSchritt(step); });
    }
    if (ok != 0)
        for (const auto& m : m_arrWaerme)
            if (CWaerme* w = waerme(m)) w->ResetSchritt(step);
    // A variant that gave up before any walk completed keeps its step: else
    // the next variant took the same step and the given-up variant's results
    // showed the records of the next one.
    if (CurrentStep() < step) SetCurrentStep(step);
    return ok;
}

// --- The variants -------------------------------------------------------------------------------

std::uint8_t CKestrelDoc::CalcVolllastAlle(double, double, double, int withoutIterations) {
    // Each variant asks its grid before it touches the step counter or its entry in the head. A
    // variant that is left out returns 0 and keeps the entry -1 set by the driver.
    if (ApplyBetriebsRaster(m_AufBau.m_VolllastAlle)) return 0;
    ZeigeStatusMF(kTextVolllastAlle);
    CSKopf* kopf = RechenKopf();
    // Full load for all is fixed to step 0 and does not go through NaechsterSchrittMF, because it
    // is the first variant and starts the records.
    kopf->SetAuswahl(KopfFall::kVolllastAlle, 0);
    m_AufBau.m_Grunddaten.SelectTemperatureSet(0);
    m_nBetriebsVariante = 0;
    SetCurrentCaseCode(1);
    for (const auto& m : m_arrWaerme)
        if (CWaerme* w = waerme(m)) w->m_dKorrekturMassenstrom = w->m_dMVL.GetValue();

    // Cleared so that a check from the previous size cannot reach this size's result when the
    // check does not run this time.
    m_UeberdruckMF = {};
    const std::uint8_t ok = VarianteRunden(kArtVolllastAlle, 0, 0, withoutIterations);

    // The sections fed through a junction keep the pressure of the rooms behind it.
    if (m_AufBau.m_Zuluft.GetValue() == 0) {
        for (const auto& m : m_arrSchorn) {
            double value = 0.0;
            int count = 0;
            if (m) m->GetZuflussWert(&value, &count, 0);
        }
    }
    if (m_UeberdruckMF.ran)
        if (CErgebnis_MF* mf = kopf->GetErgebnisse().GetErgebnisMF()) {
            mf->m_bPZOAktiv = m_UeberdruckMF.flag;
            mf->m_dPZO = m_UeberdruckMF.value;
            mf->m_dPZOmax = m_UeberdruckMF.limit;
            mf->m_nPZOBelegung = m_UeberdruckMF.first;
            mf->m_nPZOWaermeerzeuger = m_UeberdruckMF.second;
        }
    return ok;
}

std::uint8_t CKestrelDoc::CalcTeillastAlle(double, double, double, int withoutIterations) {
    if (ApplyBetriebsRaster(m_AufBau.m_TeillastAlle)) return 0;
    ZeigeStatusMF(kTextTeillastAlle);
    CSKopf* kopf = KopfBezugMF();
    const int step = NaechsterSchrittMF();
    kopf->SetAuswahl(KopfFall::kTeillastAlle, step);
    m_AufBau.m_Grunddaten.SelectTemperatureSet(0);
    m_nBetriebsVariante = 0;
    SetCurrentCaseCode(2);
    // Generators whose part load is not permitted still take part in this variant; they start from
    // m_dME instead of the part-load flow.
    for (const auto& m : m_arrWaerme)
        if (CWaerme* w = waerme(m))
            w->m_dKorrekturMassenstrom =
                w->m_TeillastErlaubt.GetValue() != 0 ? w->m_dMTL.GetValue() : w->m_dME.GetValue();
    return VarianteRunden(kArtTeillastAlle, step, 0, withoutIterations);
}

// The previous answer is ignored: CalcEinzel estimates a new gap-air temperature for its first
// case in any event.
std::uint8_t CKestrelDoc::CalcVolllastEinzel(double diameter, double side2, double side1, int withoutIterations,
                                             std::uint8_t) {
    return CalcEinzel(false, diameter, side2, side1, withoutIterations);
}

std::uint8_t CKestrelDoc::CalcTeillastEinzel(double diameter, double side2, double side1, int withoutIterations,
                                             std::uint8_t) {
    return CalcEinzel(true, diameter, side2, side1, withoutIterations);
}

// Runs the generators one at a time, each as a case with its own step, while the idle ones let a
// small flow through. The head is given only the first step; the other cases follow it in
// consecutive steps.
std::uint8_t CKestrelDoc::CalcEinzel(bool teillast, double, double, double, int withoutIterations) {
    const CWShortGrid& raster = teillast ? m_AufBau.m_TeillastEinzel : m_AufBau.m_VolllastEinzel;
    if (ApplyBetriebsRaster(raster)) return 0;
    CSKopf* kopf = KopfBezugMF();
    const CRohr* first = GetSchorn(0);

    // 1.
    CGrunddaten& g = m_AufBau.m_Grunddaten;
    g.SelectTemperatureSet(0);
    const double t = g.GetTlAktuell();
    int step = NaechsterSchrittMF();
    kopf->SetAuswahl(teillast ? KopfFall::kTeillastEinzel : KopfFall::kVolllastEinzel, step);
    m_nBetriebsVariante = 0;
    SetCurrentCaseCode(teillast ? 2 : 1);

    // 2.
    double summeQn = 0.0, summeM = 0.0;
    for (const auto& m : m_arrWaerme) {
        CWaerme* w = waerme(m);
        if (!w) continue;
        w->m_nInBetrieb = 0;
        w->m_nVariante = 1;
        w->m_nUebersprungen = 0;
        // VarianteRunden looks for the best residual of earlier rounds. Values left by the common
        // variants would be mixed in, so the histories are emptied before the first single case.
        w->m_Residuen.clear();
        w->m_ResiduenMassenstrom.clear();
        summeQn += w->m_dQnVL.GetValue();
        summeM += w->m_dMVL.GetValue();
    }
    const double n = static_cast<double>(m_arrWaerme.size());

    // 3.
    std::uint8_t result = 1;
    bool erster = true;
    std::uint8_t vorigesOk = 1;
    for (const auto& km : m_arrWaerme) {
        CWaerme* k = waerme(km);
        if (!k || !m_AufBau.EinzelfallLaeuft(*k, teillast)) continue;

        ZeigeStatusMF(teillast ? kTextTeillastEinzel : kTextVolllastEinzel, k->m_nNummer, k->m_nSubNummer);
        k->m_nInBetrieb = 1;
        // After a case that succeeded, the next one goes on from the gap-air temperature found
        // there. The first case and one that follows a failure start from a new estimate, so a
        // runaway value is not handed on.
        if (erster || vorigesOk == 0)
            m_dLuftTemp0 = StartLuftTemperatur(teillast ? k->m_dTwTL.GetValue() : k->m_dTwVL.GetValue(), t);
        erster = false;

        // The others out of operation let a little flow through, in proportion
        // to their heat output, at most half their own.
        k->m_dKorrekturMassenstrom = k->GetLastWert(teillast ? 2 : 1);
        for (std::size_t i = 0; i < m_arrWaerme.size(); ++i) {
            CWaerme* w = waerme(m_arrWaerme[i]);
            if (!w || w == k) continue;
            if (w->m_nUeberdruckEingabe != 0 || (!teillast && summeQn == 0.0)) {
                w->m_dKorrekturMassenstrom = 1e-9;
            } else {
                // The share also grows with the position in the list. With four generators of 20
                // out of 80 in total and a total flow of 0.08, the first gets 1/4 * 20 * 0.08 / 80
                // = 0.005. The last would get 0.02, but with a flow of its own of 0.02 it is held
                // at 0.01.
                const double ref = teillast && w->TeillastMoeglich() ? w->m_dMTL.GetValue() : w->m_dMVL.GetValue();
                const double anteil = (static_cast<double>(i) + 1.0) / n * w->m_dQnVL.GetValue() * summeM / summeQn;
                w->m_dKorrekturMassenstrom = std::min(0.5 * ref, anteil);
            }
            if (teillast) w->m_nUebersprungen = 0;
        }
        // Each case resets the opening to the full flow for the area of the first section. Nothing
        // is subtracted for the generators here, unlike at the start of the run.
        if (m_AufBau.m_Ueberstroem.GetValue() != 0 && !m_arrSchorn.empty())
            if (CRohr* transfer = rohr(m_arrSchorn.back()); transfer && transfer->GetUeberStroem())
                transfer->GetUeberStroem()->m_dMassenstrom = std::fabs(uebertragungsStrom(first->m_dFlaeche.GetValue()));

        vorigesOk = VarianteRunden(teillast ? kArtTeillastEinzel : kArtVolllastEinzel, step, 0, withoutIterations);
        // One failed case makes the whole variant fail, but the remaining generators are still
        // calculated.
        result = result != 0 && vorigesOk != 0 ? 1 : 0;

        k->m_nInBetrieb = 0;
        // The next step is prepared before it is known whether another case follows, and one is
        // taken back after the loop. Two cases from step 2 use 2 and 3, prepare 4 and end at 3. If
        // no case runs, the step reserved at the beginning is given back in the same way.
        step = CurrentStep() + 1;
        SetCurrentStep(step);
    }
    // 4. The step prepared for a next single case is not used.
    SetCurrentStep(std::max(CurrentStep() - 1, -1));
    return result;
}

std::uint8_t CKestrelDoc::CalcMaxUnterdruck(double, double, double, int withoutIterations, int* stepNumber,
                                            short mode) {
    if (ApplyBetriebsRaster(m_AufBau.m_MaxUnterdruck)) return 0;
    ZeigeStatusMF(mode == 1 ? kTextMaxUnterdruckVL : kTextMaxUnterdruckTL);
    CSKopf* kopf = KopfBezugMF();
    const int step = NaechsterSchrittMF();
    if (stepNumber) *stepNumber = step;
    kopf->SetAuswahl(mode == 1 ? KopfFall::kMaxUnterdruckVL : KopfFall::kMaxUnterdruckTL, step);

    // The skip flags the grid set stay.
    for (const auto& m : m_arrWaerme)
        if (CWaerme* w = waerme(m)) {
            w->m_nInBetrieb = 1;
            // Mode 2 sets no flows here: the generators start from the correction flows the
            // preceding variant left behind.
            if (mode == 1) w->m_dKorrekturMassenstrom = w->m_dMVL.GetValue();
        }
    kopf->m_bSatz1 = 0;
    CGrunddaten& g = m_AufBau.m_Grunddaten;
    // Both factors count as 1.0 for this variant only. Their states are saved along with the
    // values, because SetState(0) below would otherwise lose how the entries were marked.
    const double se = g.m_dSe.GetValue(), sh = g.m_dSh.GetValue();
    const int seState = g.m_dSe.GetState(), shState = g.m_dSh.GetState();
    g.m_dSe.SetValue(1.0);
    g.m_dSe.SetState(0);
    g.m_dSh.SetValue(1.0);
    g.m_dSh.SetState(0);
    g.SelectTemperatureSet(2);
    m_nBetriebsVariante = 0;
    SetCurrentCaseCode(mode);

    const std::uint8_t ok = VarianteRunden(kArtMaxUnterdruck, step, 0, withoutIterations);

    if (CurrentStep() == -1) SetCurrentStep(0);
    // The iteration runs under the plain code 1 or 2, and the marked one is set only afterwards: 1
    // | 128 = 129 and 2 | 128 = 130, the codes single occupancy uses for the same cases.
    SetCurrentCaseCode(mode | 128);
    g.m_dSe.SetValue(se);
    g.m_dSe.SetState(seState);
    g.m_dSh.SetValue(sh);
    g.m_dSh.SetState(shState);
    // Must follow the restoring of both factors, since until then the base data still hold 1.0 for
    // them.
    g.CalcLuftdruck();
    return ok;
}

std::uint8_t CKestrelDoc::CalcTemperaturbedingung(double, double, double, int withoutIterations,
                                                  std::uint8_t previousResult) {
    CAufBauE& s = m_AufBau;
    CGrunddaten& g = s.m_Grunddaten;
    const auto* laenge = reinterpret_cast<const double*>(DocValue(DocKey::kOutdoorAndColdLength, 0, 0));
    const double t3 = g.GetUmgebungsTemperatur(3, s.m_Feucht.GetValue() != 0, laenge ? *laenge : 0.0);
    if (ApplyBetriebsRaster(s.m_Temperaturbedingung)) return 0;
    g.SelectTemperatureSet(0);
    ZeigeStatusMF(kTextTemperatur);
    CSKopf* kopf = KopfBezugMF();
    // Remembered because NaechsterSchrittMF moves the counter; the early return below needs the
    // step that follows the previous variant.
    const int eingang = CurrentStep();
    const int step = NaechsterSchrittMF();

    // 2. Open fireplaces and the like do not take part; the grid only decides
    // whether the variant runs.
    bool einer = false;
    for (const auto& m : m_arrWaerme) {
        CWaerme* w = waerme(m);
        if (!w) continue;
        w->m_nUebersprungen = 0;
        w->m_nVariante = 0;
        const int art = w->GetArtCode();
        w->m_nInBetrieb = art == 5 || art == 8 ? 0 : 1;
        if (w->m_nInBetrieb != 0) einer = true;
    }
    // With no generator left to operate, the condition is not calculated and gets no entry in the
    // head, so the previous variant's answer is passed through.
    if (!einer) {
        if (CurrentStep() == -1) SetCurrentStep(0);
        if (previousResult != 0)
            for (const auto& m : m_arrWaerme)
                if (CWaerme* w = waerme(m)) w->ResetSchritt(eingang + 1);
        return previousResult;
    }

    // 3.
    double summeQn = 0.0, summeM = 0.0;
    for (const auto& m : m_arrWaerme)
        if (const CWaerme* w = waerme(m)) {
            summeQn += w->m_dQnVL.GetValue();
            summeM += w->GetLastWert(w->m_TeillastErlaubt.GetValue() != 0 ? 2 : 1);
        }
    for (const auto& m : m_arrWaerme) {
        CWaerme* w = waerme(m);
        if (!w) continue;
        // Idle generators share the last total flow by heat output, without the position factor
        // and the cap of CalcEinzel: an output of 20 out of 80 with 0.04 in total gives 0.01. If
        // no output is known, a tiny flow avoids the division by zero.
        if (w->m_nInBetrieb == 0)
            w->m_dKorrekturMassenstrom = summeQn != 0.0 ? w->m_dQnVL.GetValue() * summeM / summeQn : 1e-9;
        else
            w->m_dKorrekturMassenstrom = w->GetLastWert(w->TeillastMoeglich() ? 2 : 1);
    }

    // 4., 5.
    if (previousResult != 0) {
        // This variant iterates condition set 1, but the variants before it sought their gap air
        // in m_dLuftTemp0, so a good result has to be carried over.
        m_dLuftTemp1 = m_dLuftTemp0;
    } else {
        const CWaerme* erste = waerme(m_arrWaerme.front());
        const double tw = erste && erste->m_TeillastErlaubt.GetValue() != 0 ? erste->m_dTwTL.GetValue()
                                                                            : (erste ? erste->m_dTwVL.GetValue() : 0.0);
        m_dLuftTemp1 = StartLuftTemperatur(tw, t3);
    }
    m_nBetriebsVariante = 1;
    // Goes together with the set 1 passed to VarianteRunden below. The driver and
    // CalcMaxUnterdruck put the flag back to 0 for the variants that work on set 0.
    kopf->m_bSatz1 = 1;
    SetCurrentCaseCode(2);
    kopf->SetAuswahl(KopfFall::kTemperatur, step);

    return VarianteRunden(kArtTemperatur, step, 1, withoutIterations);
}

// --- The outer iteration of one variant ------------------------------------------------------

std::uint8_t CKestrelDoc::IterateAnlageMF(int step, int finalPass, int set) {
    // The inner loop repeats the flue-gas walk until one completes with its gap air found. The
    // outer loop then calculates the room pressures and the pressure pass and starts another round
    // while the balance fails. Both the distance and the DIN correction are read anew, since
    // failures in an earlier call have changed them.
    m_dMaxDistance = StringToDouble(CKestrelApp::GetProfileString("Global", "MaxDistance", ".3"));
    m_bDinKorrektur = CKestrelApp::GetProfileInt("Global", "DinKorrektur", 1) != 0 ? 1 : 0;
    // Clears the mark of this step at the beginning; it is set again at the end only if the
    // iteration gives up.
    SetSchrittFlagAll(0, step);
    CSKopf* kopf = RechenKopf();
    // Holds one assumed temperature for each round whose walk completed, in round order, so that a
    // generator's best round can be looked up after giving up.
    std::vector<double> verlauf;
    std::uint8_t result = 1;
    int i = 0;
    std::unique_ptr<CCalcExeption> gehalten;
    const int maxIteration = m_nMaxIteration;
    // A reference to the member, not a copy: a change StepLuftTemperatur makes to that member
    // shows up here at once and is how the handler notices that the search must restart.
    double& annahme = set != 0 ? m_dLuftTemp1 : m_dLuftTemp0;
    // As in single occupancy, the assumed temperature of the air leaving a
    // concentric gap at the bottom is sought until the air entering the gap
    // at the top is at its ambient there: walked once from its start value
    // the gap air runs away, and the flue-gas temperatures with it. Each
    // round seeks it anew, since the mass flows have moved.
    SecantState luft = luftsuche::Start(annahme);

    bool ok = false;
    for (;;) {
        kopf->m_IterHistory.clear();
        int j = 0;
        double k = 1.0;
        int sekante = 0;
        int weiter = 1;
        luft.x = annahme;
        luft.counter = 0;
        bool luftGefunden = false;
        // A round counts only with a walk that completed (and found its gap air).
        bool vollendet = false;
        // Once more than half the rounds have passed without a balance, the correction stays off
        // for the rest of this call. With a maximum of 50 this happens at the start of the 27th
        // round, when i is 26.
        if (i > maxIteration / 2 && m_bDinKorrektur != 0) m_bDinKorrektur = 0;
        if (m_nStop != 0) throw CRechenAbbruch(m_nStop);
        do {
            // Thrown outside the try block, so the handler for failed walks does not take a
            // cancelled run for one more failed pass.
            if (m_nStop != 0) throw CRechenAbbruch(m_nStop);
            if (m_pProgressWnd) m_pProgressWnd->StepIt();
            ++j;
            // Taken before the walk, so after a failure the step is given the value this pass
            // really assumed.
            const double current = annahme;
            try {
                const AbgasZustand* z = m_pKopf->CalcTreePump(0);
                // Stands inside the try and ahead of the reset: a CCalcExeption from this check is
                // handled like a failed walk, and the exception held from the previous failure is
                // still there for the step.
                PruefeEndlich(step);
                gehalten.reset();
                // Without a segmented gap on the path the round's passes end
                // with the first walk that completes.
                if (z && z->m_bSegmentiert != 0 && !luftGefunden) {
                    luftsuche::Residuum(luft, *z, set != 0, m_AufBau.m_Grunddaten.GetTlAktuell());
                    luftGefunden = !m_pKopf->IterateSecant(luft);
                    annahme = luft.x;
                    // A search that gave up leaves the round without a solution.
                    if (luft.stop) {
                        j = maxIteration;
                        break;
                    }
                    // In a do-while loop this jumps to the condition at the end, so the abort flag
                    // and the pass limit are still tested before the next walk.
                    if (!luftGefunden) continue;
                }
                vollendet = true;
                break;
            } catch (CCalcExeption& e) {
                // The step shrinks with each failure of the round: 5, 2.5, 1.67 and so on down to
                // 0.25 at the twentieth, after which it starts again at 5.
                const double schritt = 5.0 / k;
                k += 1.0;
                if (k > 20.0) k = 1.0;
                int nicht1 = 0, nicht0 = 0;
                StepLuftTemperatur(sekante, e, nicht1, nicht0, current, schritt, gehalten.get());
                // The search starts again from where the step left the assumption.
                if (annahme != luft.x) {
                    luft.x = annahme;
                    luft.counter = 0;
                    luftGefunden = false;
                }
                weiter = 1;
                // The latest failure is kept until a walk completes, whereas single occupancy
                // drops it at every second failure.
                if (!gehalten)
                    gehalten = std::make_unique<CCalcExeption>(e);
                else
                    *gehalten = e;
                if (m_dMaxDistance < kMaxDistanceGrenze)
                    m_dMaxDistance *= 2.0;
                else
                    m_bDinKorrektur = 0;
                if (e.m_bFlag3 != 0) m_bDinKorrektur = 0;
                if (j >= maxIteration) {
                    gehalten.reset();
                    break;
                }
            }
        } while (weiter != 0 && m_bAbbruch == 0 && j < kPassGrenze);

        // 4. The passes found no walk that completed: also when they stopped
        // at the cap of 500 below a higher MaxIteration.
        if (j >= maxIteration || !vollendet) {
            i = maxIteration + 1;
            break;
        }
        // 5.
        verlauf.push_back(annahme);
        SetCurrentStep(step);
        // The rooms are recalculated from the flows of the walk that has just completed, before
        // the pressure pass decides on the balance; in the reverse order it would judge by the
        // room pressures of the round before.
        CalcRaumDruckMF(step, CurrentCaseCode());
        const AbgasZustand* zustand = m_pKopf->CalcDrueckeTeilbaum(nullptr, finalPass);
        ok = zustand && zustand->m_nAllesOk != 0;
        SetCurrentStep(step);
        if (m_pProgressWnd) m_pProgressWnd->StepIt();
        ++i;
        // With finalPass set, one round is enough whatever the balance says. Otherwise a maximum
        // of 3 permits a fourth round, and leaving after it gives i = 4, which the test below
        // takes as given up.
        if (!(i - 1 < maxIteration && !ok && finalPass == 0)) break;
    }

    // 7. The statistics of the step (a step the walks never reached has none).
    {
        CErgebnisListe& ergebnisse = kopf->GetErgebnisse();
        const int index = CurrentStep();
        const CErgebnis_MF* mf = ergebnisse.GetErgebnisMF();
        // An index equal to the size is accepted as the next new entry; a larger one would leave a
        // gap in the statistics and is passed over.
        if (mf && index >= 0 && static_cast<std::size_t>(index) <= mf->m_Statistik.size())
            ergebnisse.StoreStatistik(index, m_bDinKorrektur != 0, i, m_dMaxDistance);
    }

    // 8. Given up: the assumed temperature goes back to where the heat
    // generators came closest to their balance.
    if (i > maxIteration) {
        double summe = 0.0;
        int anzahl = 0;
        for (const auto& m : m_arrWaerme) {
            const CWaerme* w = waerme(m);
            if (!w) continue;
            const int index = w->FindMinimum();
            // An index of -1 or one beyond the completed rounds keeps that generator out of the
            // mean. Best rounds at 40 and 44 degrees give 42; if no generator has one, the
            // assumption stays as it is.
            if (index >= 0 && static_cast<std::size_t>(index) < verlauf.size()) {
                summe += verlauf[static_cast<std::size_t>(index)];
                ++anzahl;
            }
        }
        if (anzahl > 0) annahme = summe / anzahl;
        result = 0;
        SetSchrittFlagAll(1, step);
    }
    return result;
}

// --- Room pressures ---------------------------------------------------------------------------------

void CKestrelDoc::CalcRaumDruckMF(int step, int) {
    if (m_arrAufRaumMF.empty()) return;
    // In this mode all generators draw on the first room, whatever room number they carry.
    if (m_nEinRaum != 0) {
        CAufRaum_MF& raum = *m_arrAufRaumMF.front();
        raum.m_dRefMassenstrom = 0.0;
        raum.m_dAktMassenstrom = 0.0;
        for (const auto& m : m_arrWaerme)
            if (const CWaerme* w = waerme(m)) {
                raum.m_Pl.SetState(2);
                w->AddMassenstroeme(step, raum.m_dRefMassenstrom, raum.m_dAktMassenstrom);
            }
        // Only this kind of supply recalculates the room here. Both flows of the temporary state
        // are set to the reference flow, and the exponent must be in place before CalcDruck is
        // called.
        if (m_AufBau.m_Zuluft.GetValue() == 0) {
            AbgasZustand zustand;
            zustand.Init();
            zustand.m_dMassenstrom = raum.m_dRefMassenstrom;
            zustand.m_dMassenstromLuft = raum.m_dRefMassenstrom;
            raum.m_Pl.SetValue(m_AufRaum.CalcPl(zustand, &m_AufBau));
            const int art = m_AufRaum.m_Art.GetValue();
            raum.m_dExponent.SetValue(art == ZuluftArt::kHeizraum || art == ZuluftArt::kVerbrennungsluftleitung ? 2.0
                                                                                                                : 1.5);
            raum.CalcDruck();
        }
        return;
    }
    std::vector<const CWaerme*> alle;
    alle.reserve(m_arrWaerme.size());
    for (const auto& m : m_arrWaerme)
        if (const CWaerme* w = waerme(m)) alle.push_back(w);
    for (const auto& raum : m_arrAufRaumMF) {
        if (!raum) continue;
        raum->m_dRefMassenstrom = 0.0;
        raum->m_dAktMassenstrom = 0.0;
        for (const CWaerme* w : alle) {
            // A generator whose number matches no room adds to none. The pressure is recalculated
            // after each match, so the last call sees the full sum; a room without generators has
            // its flows cleared but its pressure left alone.
            if (w->m_RaumNr.GetValue() != raum->m_nRaumNr) continue;
            w->AddMassenstroeme(step, raum->m_dRefMassenstrom, raum->m_dAktMassenstrom);
            raum->CalcDruck();
        }
    }
}

// --- Overpressure check --------------------------------------------------------------------------------

void CKestrelDoc::FindMinUeberdruck(int step, int* flag, double* value, double* limit, int* firstNumber,
                                    int* secondNumber) {
    // On equal values the earlier generator stays, because only a smaller one replaces it: of 30,
    // 20 and 20 the second is chosen.
    const CWaerme* best = nullptr;
    for (const auto& m : m_arrWaerme)
        if (const CWaerme* w = waerme(m); w && (!best || w->m_dPwoVL.GetValue() < best->m_dPwoVL.GetValue())) best = w;
    if (!best) throw std::invalid_argument("the overpressure check needs a heat generator");
    // The record the pressure pass of the full-load variant wrote: that
    // variant iterates condition set 0.
    const CRechnen* r = best->Schritt(0, step);
    if (!r) r = best->Schritt(1, step);
    if (flag) *flag = 1;
    // The sign is turned round for the report: a stored -12 is shown as 12. Without a record in
    // either condition set the value is 0.
    if (value) *value = r ? -r->m_dPz : 0.0;
    if (limit) *limit = StringToDouble(CKestrelApp::GetProfileString("Global", "DVGWPmax", "50.0"));
    if (firstNumber) *firstNumber = best->m_nNummer;
    if (secondNumber) *secondNumber = best->m_nSubNummer;
}

// --- Classification ---------------------------------------------------------------------------------------

bool CKestrelDoc::KlassifizierbarMF() const {
    // These are the records KlassifiziereMF falls back on for the same sections, so a positive
    // answer keeps it from throwing.
    for (const auto* array : {&m_arrVerb, &m_arrSchorn})
        for (const auto& m : *array)
            if (const CRohr* r = rohr(m); r && (!r->Zustand(0, true) || !r->Zustand(0, false))) return false;
    return true;
}

void CKestrelDoc::KlassifiziereMF() {
    // The chimney sections carry every heat generator's flue gas: they are
    // classified for the fuel of the largest class (solid before oil before
    // gas), each connecting piece for its own heat generator's fuel, as single
    // occupancy classifies for its heat generator's fuel. (Rows 0 to 2 of the
    // fuel cache, which the class once picked, are all gases.)
    int fuel = 2;
    // Starts below class 0 so that a generator of class 0 also replaces the preset fuel. Among
    // generators of the same class the first one decides.
    int klasse = -1;
    for (const auto& m : m_arrWaerme)
        if (const CWaerme* w = waerme(m)) {
            const int c = static_cast<int>(DocValue(4, w->m_nNummer, w->m_nSubNummer));
            if (c > klasse) {
                klasse = c;
                fuel = w->m_Brennstoff.GetValue();
            }
        }
    const IDocKopf* kopf = Kopf();
    const int temperatur = kopf ? kopf->GetFallSchritt(KopfFall::kTemperatur) : -1;
    const auto compose = [&](const std::vector<std::unique_ptr<CModul>>& array, bool verb) {
        for (const auto& m : array) {
            CRohr* r = rohr(m);
            if (!r) continue;
            // The state of the temperature condition comes first. If that case did not run or left
            // no record in this section, the set 1 state of the first step takes its place.
            const CRechnen* a = temperatur >= 0 ? r->Zustand(temperatur, true) : nullptr;
            if (!a) a = r->Zustand(0, true);
            const CRechnen* b = r->Zustand(0, false);
            if (!a || !b) throw std::invalid_argument("a section without a record in each condition set");
            int eigener = fuel;
            // A connecting piece that finds no generator before it keeps the fuel chosen for the
            // chimney.
            if (verb)
                if (const auto* w = dynamic_cast<const CWaerme*>(r->GetVorModul(ModulKind::kWaerme, -1, -1)))
                    eigener = w->m_Brennstoff.GetValue();
            r->m_Klassifizierung.Compose(*a, *b, b->m_dPz, eigener, verb);
        }
    };
    compose(m_arrVerb, true);
    compose(m_arrSchorn, false);
}

}  // namespace kestrel
