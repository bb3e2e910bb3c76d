// The document's small calculation operations that the drivers call between
// and around their walks of the module tree.

#include "app/doc/DocKomponenten.h"
#include "app/doc/KestrelDoc.h"
#include "calc/ergebnis/ErgebnisListe.h"
#include "components/flue/ModulKlasse.h"
#include "components/flue/Querschnitt.h"
#include "components/flue/rohr/Rohr.h"
#include "components/flue/schorn/Schorn.h"
#include "components/flue/verb/Verb.h"
#include "components/heat/nebenluft/NebenLuft.h"
#include "components/heat/waerme/Waerme.h"
#include "foundation/app/PageFactory.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/app/Prompter.h"
#include "foundation/util/Numeric.h"

#include <cmath>

namespace kestrel {
namespace {

// Adjusts inputs between walks of the module tree and evaluates the records those walks leave
// behind. The search for the mixed-in flow depends on the shared step counter and case code: a
// step given up here must also be taken off the counter, or the next walk would count on from the
// wrong place. For multiple occupancy, a grid sets which generators run, a cross-section is tried
// on all chimney sections, and FillErgebnisMF gathers the finished steps into tables. Lookups for
// modules and records can yield null, which the loops skip.
constexpr int kBeimischungRunden = 50;
constexpr unsigned kMeldungKeineQuerschnitte = 10376;

CWaerme* waerme(const std::unique_ptr<CModul>& m) { return ModulAls<CWaerme>(m.get()); }
CRohr* rohr(const std::unique_ptr<CModul>& m) { return ModulAls<CRohr, CSchorn, CVerb>(m.get()); }

// The flow value the search adjusts: the mixed-in flow of a secondary-air
// device or draught diverter. The flue-gas/exhaust-air unit joins here when
// it is built.
CWDouble* beimischStrom(CModul& component) {
    // Points into the device itself, so a value set through it takes effect in the next walk. Null
    // for other components makes IterateBeimischung return 0 at once.
    if (auto* device = dynamic_cast<CNebenLuft*>(&component)) return &device->m_dMassenstromL;
    return nullptr;
}

// The walk's case code for the time of one walk.
class CaseCodeGuard {
public:
    // The destructor puts the old code back even when a walk throws. Copying is barred because a
    // second destructor would restore the code again at a later, wrong moment.
    explicit CaseCodeGuard(int code) : m_saved(CurrentCaseCode()) { SetCurrentCaseCode(code); }
    ~CaseCodeGuard() { SetCurrentCaseCode(m_saved); }
    CaseCodeGuard(const CaseCodeGuard&) = delete;
    CaseCodeGuard& operator=(const CaseCodeGuard&) = delete;

private:
    int m_saved;
};

// The result record of a step, null when there is none.
CErgebnis* ergebnisAt(const CErgebnisListe& list, int step) {
    // Also catches the -1 of a variant that did not run, so callers may pass a step unchecked.
    if (step < 0 || step >= list.GetSize()) return nullptr;
    return list.GetAt(step);
}

// The record the walks of the current step write.
CErgebnis* aktuellesErgebnis(const CErgebnisListe& list) {
    // Falls back to the last step of the list when the counter points at no record; the result can
    // still be null if the list is empty.
    if (CErgebnis* r = ergebnisAt(list, CurrentStep())) return r;
    return ergebnisAt(list, list.GetLastStep());
}

}  // namespace


// --- Assumed air temperatures ---------------------------------------------------------

double CKestrelDoc::StartLuftTemperatur(double value, double temperature) const {
    // For these shaft codes the start value is the mean of both arguments, for example 30 for 40
    // and 20. With other codes value is ignored and temperature is returned as it is.
    static constexpr std::uint32_t kLuftAbgas[] = {0x20001130u, 0x20001230u, 0x20010000u, 0x20010130u,
                                                   0x20010230u, 0x20012000u, 0x20012110u, 0x20012120u};
    const auto code = static_cast<std::uint32_t>(m_AufBau.m_SchachtCode.GetValue());
    for (std::uint32_t c : kLuftAbgas)
        if (code == c) return (value + temperature) / 2.0;
    return temperature;
}

// The exception of a failed walk carries the difference between the assumed
// and the computed temperature in its first value; the second receives the
// assumed temperature it occurred at.
bool CKestrelDoc::StepLuftTemperatur(int& rounds, CCalcExeption& record, int& notConverged1, int& notConverged0,
                                     double current, double step, const CCalcExeption* previous) {
    // Stored before anything else because the next call may receive this record as previous and
    // needs the temperature that belongs to its difference.
    record.m_dWert2 = current;
    // This flag ends the correction: both temperatures return to fixed start values, while rounds
    // and the two convergence flags stay as the caller had them.
    if (record.m_bFlag3 != 0) {
        m_dLuftTemp1 = 0.0;
        m_dLuftTemp0 = 15.0;
        return false;
    }
    const bool set1 = record.m_bFlag1 != 0;
    double& temperature = set1 ? m_dLuftTemp1 : m_dLuftTemp0;
    bool bisection = false;
    // Halving needs two failures of the same temperature set with differences of opposite sign,
    // since only then does the wanted value lie between them. A difference of 3 at 20 degrees and
    // of -2 at 10 degrees leads to 15.
    if (previous && (previous->m_bFlag1 != 0) == set1 && Sign(previous->m_dWert1) != Sign(record.m_dWert1)) {
        temperature = (previous->m_dWert2 + record.m_dWert2) / 2.0;
        bisection = true;
    } else {
        // Without such a bracket the value moves by one full step: up for a negative difference,
        // down otherwise, zero included.
        temperature = record.m_dWert1 < 0.0 ? current + step : current - step;
    }
    // Keeps a run of upward steps from drifting off: 98 plus a step of 5 gives 103 and restarts at
    // 15.
    if (m_dLuftTemp1 > 100.0) m_dLuftTemp1 = 15.0;
    if (m_dLuftTemp0 > 100.0) m_dLuftTemp0 = 15.0;
    rounds = 0;
    notConverged1 = 1;
    notConverged0 = 1;
    return bisection;
}

// --- Mixed-in flow ---------------------------------------------------------------------

int CKestrelDoc::IterateBeimischung(CModul& component, int mode, int step) {
    // Walks the tree repeatedly and changes the mixed-in flow until the draught surplus Pz - Pze
    // is practically zero. Returns 0 if no search took place and 1 after a search, even one that
    // did not converge or ended with no flow.
    IDocKopf* kopf = Kopf();
    CModul* root = TreeRoot();
    CWDouble* flow = beimischStrom(component);
    if (!kopf || !root || !flow) return 0;
    CErgebnisListe& results = kopf->GetErgebnisse();

    // A case without draught left over has nothing to mix into.
    if (const CErgebnis* before = ergebnisAt(results, step); before && before->m_dPz < before->m_dPze) {
        // The step is given up, so the counter goes back by one. Equal pressures or a missing
        // record do not count as a lack of draught and go on to the search.
        SetCurrentStep(CurrentStep() - 1);
        return 0;
    }

    double baseFlow = 0.0;
    {
        // Clears only bit 8 of the case code. The enclosing block ends the guard's life here, so
        // the walks of the search below run with the original code again.
        const CaseCodeGuard withoutMixing(CurrentCaseCode() & ~8);
        if (const AbgasZustand* state = root->CalcTree()) baseFlow = state->m_dMassenstrom;
    }
    // The secant starts from the first walk with mixing. The walk without it
    // gives the base flow only: its heat generator takes the outside air of
    // the plain case, not of the middle set, so its draught lies on another
    // curve and would turn the first secant the wrong way. Until a second
    // point exists the search takes a plain step.
    double previousTotal = baseFlow;
    double previousD = 0.0;
    // The lower bound keeps the step above zero even when the walk returned no state and baseFlow
    // is still 0.
    bool havePrevious = false;
    // The width of a plain step where the secant has no slope.
    const double stepWidth = std::max(0.01 * baseFlow, 1e-6);

    bool converged = false;
    for (int round = 0; round < kBeimischungRunden; ++round) {
        root->CalcTree();
        CErgebnis* r = aktuellesErgebnis(results);
        if (!r) break;
        const double d = r->m_dPz - r->m_dPze;
        if (std::fabs(RoundTo(d, 100.0)) <= 0.01) {
            // The small remainder within the tolerance is removed, so that later comparisons of
            // the two pressures find them equal.
            r->m_dPz = r->m_dPze;
            converged = true;
            break;
        }
        // The search runs on the total flow, not on the mixed-in part; baseFlow is taken off again
        // before the value is set.
        const double total = flow->GetValue() + baseFlow;
        // On the deficit Pze - Pz, which grows with the mixed-in flow.
        const double nextTotal = havePrevious
                                     ? SecantStep(-d, total, previousTotal, -previousD, stepWidth, 1, nullptr, false)
                                     : SecantStep(-d, total, total, -d, stepWidth, 1, nullptr, false);
        previousTotal = total;
        previousD = d;
        havePrevious = true;
        // With a base flow of 20, a proposed total of 19.5 means -0.5 to mix in. A negative flow
        // is impossible, so the search ends at 0.
        const double next = nextTotal - baseFlow;
        if (next <= 0.0) {
            flow->SetValue(0.0);
            converged = true;  // nothing to mix in: no search left unfinished
            break;
        }
        flow->SetValue(next);
    }

    if (flow->GetValue() > 0.0) {
        // Reached with converged still false after 50 rounds or when no record was found; the flow
        // set last stays in the device.
        if (!converged)
            if (CErgebnis* r = aktuellesErgebnis(results)) r->m_bNichtKonvergiert = 1;
        if (mode == 2 || mode == 3) {
            // In these two modes the step handed in is removed once the mixing has produced its
            // own, and the counter follows so that it matches the shortened lists.
            root->RemoveStepAll(step);
            SetCurrentStep(CurrentStep() - 1);
        }
    } else {
        // Nothing is mixed in, so here the newest step is dropped from the tree and the one handed
        // in stays.
        root->DropLastStepAll();
        SetCurrentStep(CurrentStep() - 1);
    }
    return 1;
}

// --- Inner-wall temperature ---------------------------------------------------------------

double CKestrelDoc::FindMinTiob(int step) const {
    // Remains 9999.0 when no section has a record for the step, so a caller comparing with a lower
    // limit sees no violation.
    double result = 9999.0;
    // Leaves out the last section. Writing i + 1 instead of size() - 1 matters for an empty array,
    // where the unsigned subtraction would wrap round.
    for (std::size_t i = 0; i + 1 < m_arrSchorn.size(); ++i) {
        const CRohr* r = rohr(m_arrSchorn[i]);
        const CRechnen* s = r ? r->Zustand(step, true) : nullptr;
        if (!s) continue;
        // Every calculated section counts, below 0 degC too: in wet
        // operation the limit is 0 degC and a colder wall must fail.
        const double t = s->m_dTiob.GetValue();
        if (t < result) result = t;
    }
    const IDocKopf* kopf = Kopf();
    const int art = kopf ? kopf->GetDaemmungsArt() : 0;
    if (art == 1 || art == 2) {
        // Unlike the loop above, this one includes the last section. With a lowest m_dTiob of 8
        // and an m_dTiwX of 6, the result is 6.
        for (const auto& section : m_arrSchorn) {
            const CRohr* r = rohr(section);
            const CRechnen* s = r ? r->Zustand(step, true) : nullptr;
            if (!s) continue;
            // Where the head's insulation begins; elsewhere it is not computed and stays 0.
            const double t = s->m_dTiwX.GetValue();
            if (t > 0.0 && t < result) result = t;
        }
    }
    return result;
}

// --- Calculation grids and step flags --------------------------------------------------------

bool CKestrelDoc::ApplyBetriebsRaster(const CWShortGrid& grid) {
    // Stays true if no generator is set to "Norm", which includes an empty array and a grid
    // without matching cells.
    bool keinNorm = true;
    for (const auto& m : m_arrWaerme) {
        CWaerme* w = waerme(m);
        if (!w) continue;
        // Numbers count from 1 and grid cells from 0: generator 2.1 reads row 1, column 0. A
        // generator outside the grid keeps its flags.
        const CWShort* cell = grid.Cell(w->m_nNummer - 1, w->m_nSubNummer - 1);
        if (!cell) continue;
        switch (cell->GetValue()) {
            case 0:  // "Norm"
                w->m_nInBetrieb = 1;
                w->m_nUebersprungen = 0;
                keinNorm = false;
                break;
            case 1:  // "Aus"
                w->m_nInBetrieb = 0;
                w->m_nUebersprungen = 0;
                break;
            case 2:  // "-"
                w->m_nInBetrieb = 0;
                w->m_nUebersprungen = 1;
                break;
            default: break;
        }
    }
    return keinNorm;
}

void CKestrelDoc::SetSchrittFlagAll(int flag, int step) {
    for (const auto& m : m_arrWaerme)
        if (CWaerme* w = waerme(m)) w->SetSchrittFlag(flag, step);
}

// The step is free unless some generator has its flag set there; a generator without a record for
// it does not block. Note the inversion: setZero true reads set 0, false reads set 1.
bool CKestrelDoc::IsSchrittFrei(int step, bool setZero) const {
    for (const auto& m : m_arrWaerme) {
        const CWaerme* w = waerme(m);
        const CRechnen* r = w ? w->Schritt(setZero ? 0 : 1, step) : nullptr;
        if (r && r->m_bSchrittFlag != 0) return false;
    }
    return true;
}

// --- Optimisation of multiple occupancy ------------------------------------------------------

int CKestrelDoc::OptimiereQuerschnittMF(double& diameter, double& width2, double& width1) {
    // All three sizes at zero ask the user for a starting size; otherwise the first section's
    // system supplies the next one. Returns 1 only if every section took the new size. Mind the
    // parameter order: width2 comes before width1 here and in FindSystemWeite, but after it in
    // SetInnenQuerschnitt, and the compiler cannot notice a swap of doubles.
    if (m_arrSchorn.empty()) return 0;
    CRohr* first = rohr(m_arrSchorn.front());
    if (!first) return 0;
    int shape = first->m_nQForm.GetValue();
    bool fromDialog = false;

    if (diameter == 0.0 && width1 == 0.0 && width2 == 0.0) {
        // Remembers the present size, against which a proposal is compared and to which the
        // sections return if one refuses.
        if (const CRohr* top = rohr(m_arrSchorn.back())) {
            m_nOptiForm = top->m_nQForm.GetValue();
            m_dOptiDurchmesser = top->m_dDurchmesser.GetValue();
            m_dOptiWeite1 = top->m_dWeite1.GetValue();
            m_dOptiWeite2 = top->m_dWeite2.GetValue();
        }
        double massFlow = 0.0;
        for (const auto& m : m_arrWaerme)
            if (const CWaerme* w = waerme(m)) massFlow += w->m_dMVL.GetValue();
        // 0.24 m^0.7 is the estimated area; the dialog proposes its round diameter.
        OptiQuerschnittWerte values;
        // A total mass flow of 0.1 gives an area of 0.0479 and a proposed diameter of 0.247.
        values.durchmesser = RoundTo(std::sqrt(4.0 * 0.24 * std::pow(massFlow, 0.7) / kPi), 1000.0);
        values.form = shape;
        values.bauart = first->GetBauartNr();
        if (RunModalPage(PageRequest("CDlgOptiQuerschnitt", 377, nullptr, SeiteVon<OptiQuerschnittWerte>{&values})) != 1) {
            m_nOptimierung = 0;
            return 0;
        }
        diameter = values.durchmesser;
        width1 = values.weite1;
        width2 = values.weite2;
        shape = values.form;
        fromDialog = true;
    } else {
        first->FindSystemWeite(0, shape, &diameter, &width2, &width1, false);
    }

    if (diameter == 0.0 && width1 == 0.0 && width2 == 0.0) {
        MessageBox(kMeldungKeineQuerschnitte, MsgButtons::Ok, MsgIcon::Information);
        return 0;
    }
    // A size from the search that equals the remembered one brings nothing new and ends with 0. A
    // size chosen in the dialog is applied even if it is equal.
    if (!fromDialog && shape == m_nOptiForm &&
        GleicheGroesse(shape, diameter, width1, width2, m_dOptiDurchmesser, m_dOptiWeite1, m_dOptiWeite2))
        return 0;

    bool passt = true;
    // One refusal is enough to reject the size, but the loop still goes through the remaining
    // sections; that is why all of them are set back afterwards.
    for (const auto& section : m_arrSchorn)
        if (CRohr* r = rohr(section); r && !r->SetInnenQuerschnitt(diameter, width1, width2, shape)) passt = false;
    if (!passt) {
        for (const auto& section : m_arrSchorn)
            if (CRohr* r = rohr(section))
                r->SetInnenQuerschnitt(m_dOptiDurchmesser, m_dOptiWeite1, m_dOptiWeite2, m_nOptiForm);
    }
    m_nOptiForm = shape;
    m_dOptiDurchmesser = diameter;
    m_dOptiWeite1 = width1;
    m_dOptiWeite2 = width2;
    return passt ? 1 : 0;
}

// --- Result tables of multiple occupancy ------------------------------------------------------

void CKestrelDoc::FillErgebnisMF() {
    IDocKopf* kopf = Kopf();
    if (!kopf) return;
    CErgebnisListe& results = kopf->GetErgebnisse();
    CErgebnis_MF* mf = results.GetErgebnisMF();
    // The tables are created and laid out on the first call only; later calls write into the
    // existing cells.
    if (!mf) {
        mf = &results.CreateErgebnisMF();
        mf->Aufbauen();
    }
    const int passLimit = m_nMaxIteration;
    auto zelle = [mf](int table, int row, int column) -> CErgebnisZelle* {
        CErgebnisTabelle& t = mf->Tabelle(table);
        // Positions outside the table yield null, and the two helpers below then write nothing.
        if (row < 0 || row >= t.GetRows() || column < 0 || column >= t.GetColumns()) return nullptr;
        return &t.At(row, column);
    };
    auto fuelle = [&](int table, const WaermeSchrittWerte& v) {
        if (CErgebnisZelle* c = zelle(table, v.belegung, v.position)) {
            c->m_dWert = {v.mLast, v.mIst, v.wert1, v.wert2, v.pl};
            c->m_bGueltig = static_cast<std::uint8_t>(v.ok);
        }
    };
    auto keinWert = [&](int table, const CWaerme& w) {
        // Marks a cell as having no value by -1.0 in its first number; the other numbers and the
        // validity flag are left alone.
        if (CErgebnisZelle* c = zelle(table, w.m_nNummer - 1, w.m_nSubNummer - 1)) c->m_dWert[0] = -1.0;
    };

    for (const auto& m : m_arrWaerme) {
        const CWaerme* w = waerme(m);
        if (!w) continue;
        WaermeSchrittWerte v;
        const int alleVoll = kopf->GetFallSchritt(KopfFall::kVolllastAlle);
        if (alleVoll >= 0 && w->GetSchrittWerte(alleVoll, 1, passLimit, v)) fuelle(0, v);
        const int alleTeil = kopf->GetFallSchritt(KopfFall::kTeillastAlle);
        if (alleTeil >= 0 && w->GetSchrittWerte(alleTeil, 2, passLimit, v)) fuelle(1, v);
        if (m_AufBau.EinzelfallNorm(*w, false)) {
            int position = kopf->GetFallSchritt(KopfFall::kVolllastEinzel);
            if (position >= 0 && w->NextSchrittWerte(position, 1, passLimit, v)) {
                // A single case counts as valid only if its own values are in order and no
                // generator has a flag at that step in set 0.
                v.ok = v.ok != 0 && IsSchrittFrei(position, true) ? 1 : 0;
                fuelle(2, v);
            }
        }
        if (m_AufBau.EinzelfallNorm(*w, true)) {
            int position = kopf->GetFallSchritt(KopfFall::kTeillastEinzel);
            if (position >= 0 && w->NextSchrittWerte(position, 2, passLimit, v)) {
                v.ok = v.ok != 0 && IsSchrittFrei(position, true) ? 1 : 0;
                fuelle(3, v);
            } else {
                keinWert(3, *w);
            }
        }
        const std::pair<int, int> kalt[] = {{KopfFall::kMaxUnterdruckVL, 129}, {KopfFall::kMaxUnterdruckTL, 130}};
        for (std::size_t k = 0; k < 2; ++k) {
            // Full load goes to table 4 and part load to table 5. A generator without a given
            // negative pressure gets the no-value mark in both.
            const int table = 4 + static_cast<int>(k);
            int position = kopf->GetFallSchritt(kalt[k].first);
            if (w->m_MaxUnterdruckAngabe.GetValue() != 0 && position >= 0 &&
                w->NextSchrittWerte(position, kalt[k].second, passLimit, v))
                fuelle(table, v);
            else
                keinWert(table, *w);
        }
    }

    const int temperatur = kopf->GetFallSchritt(KopfFall::kTemperatur);
    const int volllast = kopf->GetFallSchritt(KopfFall::kVolllastAlle);
    for (const auto& section : m_arrSchorn) {
        const CRohr* r = rohr(section);
        if (!r || r->m_nNummer <= 0) continue;
        // Section 1 fills row 0. Sections numbered 0 or below, or beyond the prepared rows, have
        // been or are skipped.
        const auto index = static_cast<std::size_t>(r->m_nNummer - 1);
        if (index >= mf->m_Temperatur.size()) continue;
        CTemperaturZeile& row = mf->m_Temperatur[index];
        short n = 0;
        if (temperatur >= 0) {
            r->GetTg(temperatur, &n, &row.m_dWert[0], &row.m_dWert[1], &row.m_dWert[2], &row.m_dWert[3]);
        } else {
            // Without a temperature step only the first two values get the mark -999.0; the values
            // at 4 and 5 come from the full-load step and are read in either case.
            row.m_dWert[0] = -999.0;
            row.m_dWert[1] = -999.0;
        }
        r->GetAbschnittWerte(volllast, &n, &row.m_dWert[4], &row.m_dWert[5]);
        row.m_nWert = 1;
    }
}

void CKestrelDoc::ClearErgebnisListen() {
    for (auto& list : m_arrOptiErgebnisse) list.clear();
    m_arrOptiErgebnisse.clear();
    m_arrOptiErgebnisseMF.clear();
}

}  // namespace kestrel
