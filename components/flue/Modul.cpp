/*
 * Links the modules into a tree and supplies the walks that run through it. Each node points
 * upstream through m_pVor and to a chain beside it through m_pZweig; Append builds these links,
 * UnlinkAbzweige bypasses the junctions and CutLinks clears them. CalcTree and CalcTreePump go to
 * the far ends first and call Calc on the way back, so a module receives finished upstream states,
 * whereas CalcDrueckeTeilbaum calls CalcDruecke first and then descends. Broadcasts and lookups
 * use the same two links. IterateSecant serves modules that must repeat a calculation until a
 * residual vanishes, and keeps its best value and history in the module.
 */
#include "components/flue/Modul.h"

#include "components/flue/CalcExeption.h"
#include "components/flue/Querschnitt.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/app/Progress.h"
#include "foundation/util/Numeric.h"
#include "platform/archive/Archive.h"
#include "platform/text/Format.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace kestrel {

// The index arrives in 64 bits so that the range is checked before narrowing; 40000, for instance,
// would otherwise turn into -25536. The value -1 is allowed.
std::int16_t CheckedStepIndex(std::int64_t stored, std::string_view owner) {
    if (stored < -1 || stored > std::numeric_limits<std::int16_t>::max())
        throw archive::ArchiveError(archive::ArchiveError::Cause::BadLength,
                                    text::Format("%s: Schrittindex %d ausserhalb -1 bis %d", owner, stored,
                                                 std::numeric_limits<std::int16_t>::max()));
    return static_cast<std::int16_t>(stored);
}

using archive::CObject;
KESTREL_IMPLEMENT_DYNAMIC(CModul, CObject, 1)

namespace {

constexpr std::size_t kSecantHistory = 25;
constexpr int kSecantMaxSteps = 250;

// Compares the exact class name, so a derived class does not count here, unlike in IsKindOfName.
bool isSecondaryAirDevice(const CModul* m) {
    if (!m) return false;
    const std::string_view name = ClassName(*m);
    return name == "CNebenLuft" || name == "CAbgasAbluft";
}

// The class a lookup kind stands for; null for the kinds the lookups do not take.
const char* lookupClass(int kind) {
    switch (kind) {
        case ModulKind::kAbzweige: return "CAbzweige";
        case ModulKind::kWaerme: return "CWaerme";
        case ModulKind::kSchorn: return "CSchorn";
        case ModulKind::kVerb: return "CVerb";
        default: return nullptr;
    }
}

// A negative number matches anything: 2 and -1 accept every sub-number of module 2.
bool numbersMatch(const CModul& m, int number, int subNumber) {
    return (number < 0 || m.m_nNummer == number) && (subNumber < 0 || m.m_nSubNummer == subNumber);
}

// Has to run before the upstream module is walked, since its calculation may need the area and air
// value of its downstream neighbour.
void handDown(CModul& node, CModul& upstream) {
    upstream.SetQuerschnittNach(node.GetQuerschnitt());
    upstream.SetLuftNach(node.GetLuftWert());
}

void resetLengths(CModul* m) {
    if (!m) return;
    resetLengths(m->m_pVor);
    resetLengths(m->m_pZweig);
    m->ResetLaenge();
}

// Gives each run of neighbouring sections of one class its total length. The sum grows on the way
// upstream and is copied back on return: 2, 3 and 4 m become 2, 5 and 9, then 9, 9 and 9. A
// neighbour of another class, such as a junction, ends the run.
void sumLengths(CModul* node) {
    for (CModul* n = node; n; n = n->m_pZweig) {
        CModul* u = n->m_pVor;
        if (!u) continue;
        const bool sameClass = ClassName(*u) == ClassName(*n);
        if (sameClass) u->AddLaenge(n->GetLaenge());
        sumLengths(u);
        if (sameClass) n->SetLaenge(u->GetLaenge());
    }
}

}  // namespace

// Follows the chain of base classes, so an object also counts as each of its bases. Names are
// compared by content, not by pointer.
bool IsKindOfName(const CObject& object, std::string_view className) {
    for (const archive::CRuntimeClass* c = object.GetRuntimeClass(); c; c = c->m_pBaseClass)
        if (className == c->m_lpszClassName) return true;
    return false;
}

std::string_view ClassName(const CObject& object) { return object.GetRuntimeClass()->m_lpszClassName; }

int GetModulKind(const CObject* object) {
    if (!object) return ModulKind::kUnbekannt;
    // The walks ask for the kind of every module at every pass; a class's
    // place in the hierarchy never changes, so the answer is kept per class.
    const archive::CRuntimeClass* runtimeClass = object->GetRuntimeClass();
    // One table per thread, so no lock is needed. An unknown class is remembered too, with
    // kUnbekannt.
    thread_local std::array<std::pair<const archive::CRuntimeClass*, int>, 16> known{};
    thread_local std::size_t knownCount = 0;
    for (std::size_t i = 0; i < knownCount; ++i)
        if (known[i].first == runtimeClass) return known[i].second;
    static constexpr std::pair<const char*, int> kKinds[] = {
        {"CAbzweige", ModulKind::kAbzweige}, {"CWaerme", ModulKind::kWaerme},   {"CNebenLuft", ModulKind::kNebenLuft},
        {"CSchorn", ModulKind::kSchorn},     {"CVerb", ModulKind::kVerb},       {"CSKopf", ModulKind::kSKopf},
        {"CWTauscher", ModulKind::kWTauscher}, {"CSauger", ModulKind::kSauger},
    };
    int result = ModulKind::kUnbekannt;
    // The first match in table order wins, which matters if a class derives from more than one of
    // the listed names.
    for (const auto& [name, kind] : kKinds)
        if (IsKindOfName(*object, name)) {
            result = kind;
            break;
        }
    // Once the 16 places are taken, further classes are still answered correctly, but searched
    // anew at each call.
    if (knownCount < known.size()) known[knownCount++] = {runtimeClass, result};
    return result;
}

// --- Copy ---------------------------------------------------------------------

CModul::CModul(const CModul& other)
    : CObject(other),
      m_nNummer(other.m_nNummer),
      m_nSubNummer(other.m_nSubNummer),
      m_nBelegungsId(other.m_nBelegungsId) {}

// Copies the numbers and the occupancy id only. Links, junction flags and secant memory stay as
// they are, so a copied module does not end up sharing the source's upstream tree.
CModul& CModul::operator=(const CModul& other) {
    if (&other != this) {
        m_nNummer = other.m_nNummer;
        m_nSubNummer = other.m_nSubNummer;
        m_nBelegungsId = other.m_nBelegungsId;
    }
    return *this;
}

// Unlike assignment, this leaves m_nBelegungsId alone, so the module keeps its own occupancy.
void CModul::CopyNummern(const CModul& other) {
    m_nNummer = other.m_nNummer;
    m_nSubNummer = other.m_nSubNummer;
}

// --- Defaults of the component operations ------------------------------------------

void CModul::GetSchrittWerte(int, bool, double*, double*) {}
void CModul::GetMasseXml(std::string& text) { text.clear(); }
void CModul::GetErgebnisHtml(std::string&) {}
bool CModul::SetGeometrie(double, double, double, int, double, double, double, int) { return false; }
double CModul::GetUmgebungsTemperatur(int) { return 20.0; }

// The base version merely forwards. An override that does not forward as well cuts off everything
// upstream of it.
void CModul::SetMassenstromAll(int step, double massFlow) {
    if (m_pVor) m_pVor->SetMassenstromAll(step, massFlow);
    if (m_pZweig) m_pZweig->SetMassenstromAll(step, massFlow);
}

void CModul::GetZuflussWert(double* value, int* count, int arg) {
    if (m_pVor) m_pVor->GetZuflussWert(value, count, arg);
    if (m_pZweig) m_pZweig->GetZuflussWert(value, count, arg);
}

void CModul::WriteXml(std::string& text, int flag) {
    if (m_pVor) m_pVor->WriteXml(text, flag);
    if (m_pZweig) m_pZweig->WriteXml(text, flag);
}

void CModul::PrintAll(AusgabeZeilen& lines, int& counter, int flag) {
    // Upstream modules print before this one, and the side chain before the main chain, so
    // changing the order reorders the output.
    if (m_pZweig) m_pZweig->PrintAll(lines, counter, flag);
    if (m_pVor) m_pVor->PrintAll(lines, counter, flag);
    Print(lines, counter, flag);
}

void CModul::WriteWiderstandXml(std::string&) {}

void CModul::AddZwischenergebnisse(AusgabeZeilen& lines, int& counter, int step, int flag) {
    if (m_pZweig) m_pZweig->AddZwischenergebnisse(lines, counter, step, flag);
    if (m_pVor) m_pVor->AddZwischenergebnisse(lines, counter, step, flag);
}

void CModul::ReadPreset(double*) {}
void CModul::AddAusgabe(AusgabeZeilen&, int&) {}
void CModul::Print(AusgabeZeilen&, int&, int) {}
void CModul::RemoveStep(int) {}
// A null result tells CalcDrueckeTeilbaum to end the pressure walk at this module.
AbgasZustand* CModul::CalcDruecke(AbgasZustand*, int, int, int) { return nullptr; }
void CModul::ExchangeState(int*, double*, double*) {}

void CModul::GetErgebnisWerte(double* massFlow, double* area, double* gapArea, double* airFlow, int) {
    // Each target may be null. The zeros make sure that a caller never reads leftovers from a
    // module without results.
    if (massFlow) *massFlow = 0.0;
    if (area) *area = 0.0;
    if (gapArea) *gapArea = 0.0;
    if (airFlow) *airFlow = 0.0;
}

AbgasZustand* CModul::CalcDrueckeTeilbaum(AbgasZustand* state, int arg) {
    // One scratch state for the whole run: the pressure walk is not re-entrant.
    static AbgasZustand scratch;
    PumpMessages();
    AbgasZustand* result = CalcDruecke(state, CurrentCaseCode(), CurrentStep(), arg);
    // Nothing upstream is walked in this case. The caller gets a copy of the state it passed in,
    // so its verdict and sums stay unchanged.
    if (!result) {
        if (state) scratch.CopyFrom(*state);
        return &scratch;
    }
    if (m_pVor) {
        AbgasZustand* r = m_pVor->CalcDrueckeTeilbaum(result, arg);
        // Falling back to the own result turns the following lines into assignments of a value to
        // itself.
        if (!r) r = result;
        result->m_nAllesOk &= r->m_nAllesOk;
        result->m_dPzeSumme = r->m_dPzeSumme;
        result->m_dPLuftSumme = r->m_dPLuftSumme;
    }
    if (m_pZweig) {
        AbgasZustand* r = m_pZweig->CalcDrueckeTeilbaum(result, arg);
        if (!r) r = result;
        result->m_nAllesOk &= r->m_nAllesOk;
        result->m_dPzeSumme = r->m_dPzeSumme;
        // The verdict and required pressure follow the chain just walked, but the air-side
        // resistance is added: 3 from the main chain and 5 returned by the side chain give 8.
        result->m_dPLuftSumme = r->m_dPLuftSumme + result->m_dPLuftSumme;
    }
    return result;
}

// --- Building the tree ---------------------------------------------------------------

void CModul::Append(CModul*& link, CModul* module) {
    // The link is a reference to the parent's pointer, so setting it attaches the module directly.
    if (!link) {
        link = module;
        return;
    }
    CModul* node = link;
    for (;;) {
        const bool junction = IsKindOfName(*node, "CAbzweige");
        // While the first chain of a junction is open, new modules go into it through m_pVor.
        // Example: after a junction, CVerb and CWaerme land in the first chain, the CWaerme closes
        // it, and the next CVerb starts the second chain in m_pZweig.
        if (junction && !node->m_bErsterZweigZu) {
            Append(node->m_pVor, module);
            // These classes end a chain, so the flag sends whatever follows to the second chain.
            if (module && (IsKindOfName(*module, "CWaerme") || IsKindOfName(*module, "CAbgasAbluft") ||
                           IsKindOfName(*module, "CNebenLuft")))
                node->m_bErsterZweigZu = 1;
            return;
        }
        CModul*& next = junction ? node->m_pZweig : node->m_pVor;
        if (!next) {
            next = module;
            return;
        }
        node = next;
    }
}

// The first chain counts as complete afterwards, so later Append calls that reach this junction
// continue in m_pZweig.
void CModul::SetAbzweig(CModul* module) {
    m_pVor = module;
    m_bErsterZweigZu = 1;
}

void CModul::UnlinkAbzweige() {
    for (CModul* n = this; n; n = n->m_pZweig) {
        CModul* u = n->m_pVor;
        if (u && IsKindOfName(*u, "CAbzweige")) {
            // The node takes over both chains of the junction, and the loop then continues along
            // the second one. The junction object is not freed and keeps its own links.
            n->m_pZweig = u->m_pZweig;
            n->m_pVor = u->m_pVor;
        }
        if (n->m_pVor) n->m_pVor->UnlinkAbzweige();
    }
}

void CModul::CutLinks() {
    // The recursion must come before the links are cleared, or the upstream modules could no
    // longer be reached. No module is deleted, so whoever owns them needs pointers of its own.
    if (m_pVor) m_pVor->CutLinks();
    if (m_pZweig) m_pZweig->CutLinks();
    m_pVor = nullptr;
    m_pZweig = nullptr;
}

// --- Walks -------------------------------------------------------------------------------

AbgasZustand* CModul::CalcTree() {
    // Holds the side chain's state until the main chain is handled. A secondary-air device takes
    // it as input; any other m_pVor replaces it with the state of its own walk.
    AbgasZustand* state = nullptr;
    if (m_pZweig) {
        handDown(*this, *m_pZweig);
        state = m_pZweig->CalcTree();
    }
    if (m_pVor) {
        handDown(*this, *m_pVor);
        // A secondary-air device or mixer is not walked: it works on the
        // flue gas of the chain beside it.
        if (isSecondaryAirDevice(m_pVor))
            state = m_pVor->Calc(state, CurrentCaseCode(), CurrentStep(), nullptr, 0);
        else
            state = m_pVor->CalcTree();
    }
    // The second state is null in this walk, so a junction reached here passes its first state on
    // without mixing. CalcTreePump is the walk that delivers both.
    return Calc(state, CurrentCaseCode(), CurrentStep(), nullptr, 0);
}

AbgasZustand* CModul::CalcTreePump(int arg) {
    PumpMessages();
    AbgasZustand* second = nullptr;
    AbgasZustand* first = nullptr;
    if (m_pZweig) {
        // The side chain is walked before the main chain, but both states are kept and handed to
        // Calc separately. A junction may start this walk again for its first chain, so one run
        // can call a module's Calc many times.
        handDown(*this, *m_pZweig);
        second = m_pZweig->CalcTreePump(arg);
    }
    if (m_pVor) {
        handDown(*this, *m_pVor);
        first = m_pVor->CalcTreePump(arg);
    }
    return Calc(first, CurrentCaseCode(), CurrentStep(), second, arg);
}

void CModul::PumpMessages() { GetProgress().Pump(); }

// --- Broadcasts --------------------------------------------------------------------------

void CModul::WriteAusgabeAll(AusgabeZeilen& lines, int& counter) {
    if (m_pZweig) m_pZweig->WriteAusgabeAll(lines, counter);
    if (m_pVor) m_pVor->WriteAusgabeAll(lines, counter);
    AddAusgabe(lines, counter);
}

void CModul::DropLastStepAll() {
    if (m_pVor) m_pVor->DropLastStepAll();
    if (m_pZweig) m_pZweig->DropLastStepAll();
    RemoveLastStep();
}

void CModul::RemoveStepAll(int step) {
    if (m_pVor) m_pVor->RemoveStepAll(step);
    if (m_pZweig) m_pZweig->RemoveStepAll(step);
    RemoveStep(step);
}

void CModul::ReadPresetAll(double* value) {
    if (m_pZweig) m_pZweig->ReadPresetAll(value);
    if (m_pVor) m_pVor->ReadPresetAll(value);
    // All modules share one value. This call comes after those upstream, so the module furthest
    // downstream has the last word.
    ReadPreset(value);
}

void CModul::SumLaengenAll() {
    // The summing adds onto the current lengths, so without the reset a second call would count
    // the earlier totals again.
    resetLengths(this);
    sumLengths(this);
}

void CModul::SetAbzweigIndexAll(int flag) {
    for (CModul* n = this; n;) {
        n->m_nAbzweigIndex = flag;
        CModul* u = n->m_pVor;
        if (u && isSecondaryAirDevice(u) && n->m_pZweig) {
            // The secondary-air device is skipped: the second chain joins here.
            flag = n->FindAbzweigZeta();
            n = n->m_pZweig;
            continue;
        }
        if (u) u->SetAbzweigIndexAll(n->FindAbzweigZeta());
        // The flag applied to the first node alone; the chains beside it start without one.
        flag = 0;
        n = n->m_pZweig;
    }
}

void CModul::ExchangeStateAll(int* kind, double* zeta, double* angle) {
    for (CModul* n = this; n; n = n->m_pZweig) {
        n->ExchangeState(kind, zeta, angle);
        if (!n->m_pVor) continue;
        // What this node set is kept across its upstream subtree, so the next chain in m_pZweig
        // continues from these values and not from changes made further up.
        const int k = *kind;
        const double z = *zeta;
        const double a = *angle;
        n->m_pVor->ExchangeStateAll(kind, zeta, angle);
        *kind = k;
        *zeta = z;
        *angle = a;
    }
}

// --- Lookups -------------------------------------------------------------------------------

CModul* CModul::GetVorModul(int kind, int number, int subNumber) const {
    // Looks at the direct neighbour only. Derived classes count, and negative numbers leave that
    // part open.
    const char* cls = lookupClass(kind);
    if (!cls || !m_pVor || !IsKindOfName(*m_pVor, cls)) return nullptr;
    return numbersMatch(*m_pVor, number, subNumber) ? m_pVor : nullptr;
}

CModul* CModul::GetZweigModul(int kind, int number, int subNumber) const {
    const char* cls = lookupClass(kind);
    if (!cls || !m_pZweig || !IsKindOfName(*m_pZweig, cls)) return nullptr;
    return numbersMatch(*m_pZweig, number, subNumber) ? m_pZweig : nullptr;
}

CModul* CModul::FindModul(int kind, int number, int subNumber) {
    const char* cls = lookupClass(kind);
    if (!cls) return nullptr;
    // The numbers must match exactly here: -1 is no wildcard as it is in GetVorModul and
    // GetZweigModul. The node itself is tested first, then the main chain, then the side chain.
    if (IsKindOfName(*this, cls) && m_nNummer == number && m_nSubNummer == subNumber) return this;
    if (m_pVor)
        if (CModul* hit = m_pVor->FindModul(kind, number, subNumber)) return hit;
    if (m_pZweig)
        if (CModul* hit = m_pZweig->FindModul(kind, number, subNumber)) return hit;
    return nullptr;
}

// Lists upstream modules before downstream ones. Of several modules with the same class and
// non-zero occupancy id, the first one reached stands for all; two CVerb with id 3 give one entry,
// a CVerb and a CWaerme with id 3 give two. The list should start empty, because a repeated call
// enters modules again.
void CModul::CollectByClass(std::vector<CModul*>& list) {
    if (m_pZweig) m_pZweig->CollectByClass(list);
    if (m_pVor) m_pVor->CollectByClass(list);
    if (IsKindOfName(*this, "CAbzweige") || IsKindOfName(*this, "CHosenSt")) return;
    if (m_nBelegungsId == 0 || list.empty()) {
        list.push_back(this);
        return;
    }
    for (const CModul* m : list)
        if (m != this && m->m_nBelegungsId == m_nBelegungsId && ClassName(*m) == ClassName(*this)) return;
    list.push_back(this);
}

double CModul::SumAnschlussQuerschnitt() {
    // The module next to the heat generator supplies the connection cross-section, and the
    // recursion ends there.
    if (m_pVor && IsKindOfName(*m_pVor, "CWaerme")) return GetAnschlussQuerschnitt();
    double sum = m_pVor ? m_pVor->SumAnschlussQuerschnitt() : 0.0;
    if (m_pZweig) sum += m_pZweig->SumAnschlussQuerschnitt();
    return sum;
}

void CModul::SchaetzeDurchmesser(double* diameter) {
    // The estimate is the diameter of a circle with 80 % of the summed connection area. Example:
    // 0.05 gives 0.04, and the root of 0.04 * 4 / pi is about 0.226 before rounding.
    if (!diameter) return;
    *diameter = RoundTo(std::sqrt(0.8 * SumAnschlussQuerschnitt() * 4.0 / kPi), 1000.0);
}

// --- Secant iteration -------------------------------------------------------------------

bool CModul::IterateSecant(SecantState& s) {
    // The caller fills in x, its residual r and accept after a walk, then calls this. True means
    // walk again with the new x; false means the end, with stop set if the iteration gave up. A
    // counter of 0 starts afresh, so each reset below also discards the best value and the
    // history.
    if (s.counter == 0) {
        m_dBestResiduum = std::fabs(s.r);
        m_dBestWert = s.x;
        m_IterHistory.clear();
    } else if (m_IterHistory.size() >= kSecantHistory) {
        // 25 values without success: go back to the best one with a wider tolerance.
        s.x = m_dBestWert;
        // The margin lets the best value pass when it is walked again: a best residual of 0.3
        // gives a tolerance of 0.31.
        s.tolerance = m_dBestResiduum + 0.01;
        m_IterHistory.clear();
        s.counter = 0;
        return true;
    }

    m_IterHistory.push_back(s.x);
    if (std::fabs(s.r) < m_dBestResiduum) {
        m_dBestResiduum = std::fabs(s.r);
        m_dBestWert = s.x;
    }
    s.stop = false;

    // A small residual is not enough; the walk behind it must have converged as well.
    if (std::fabs(s.r) <= s.tolerance && s.accept) return false;

    // Two equal residuals give a secant without slope, so a fixed step moves x away and the
    // iteration restarts. The counter test matters because rPrev holds nothing usable before the
    // first step.
    if (s.r == s.rPrev && s.counter > 0) {
        s.x += s.stepWidth;
        s.counter = 0;
        return true;
    }

    if (!s.accept) {
        // The walk did not converge, so its residual says nothing about the direction and x is
        // merely shifted by 5 %. Examples: 100 becomes 105, -20 becomes -21 and then 21, and 980
        // exceeds 1000 and becomes 0.
        s.x *= 1.05;
        if (s.x + kKelvinOffset < 0.0) {
            s.x = 15.0;
        } else {
            if (s.x < 0.0) s.x = -s.x;
            if (s.x > 1000.0) s.x = 0.0;
        }
        s.counter = 0;
        return true;
    }

    if (s.counter >= kSecantMaxSteps) {
        s.stop = true;
        return false;
    }

    // Kept because x is overwritten below, while the residual r belongs to this value.
    const double x0 = s.x;
    if (s.counter <= 0) {
        // No usable pair of points yet, so one fixed step is taken. It assumes that the residual
        // grows with x: at x = 50, r = 2 and a width of 10 the next value is 40.
        s.x = s.r > 0.0 ? s.x - s.stepWidth : s.x + s.stepWidth;
    } else {
        bool belowZero = false;
        s.x = SecantStep(s.r, s.x, s.xPrev, s.rPrev, s.stepWidth, s.counter, &belowZero, s.damping);
        if (belowZero) {
            // The module may be used again after the exception is caught, so its history and the
            // caller's counter are reset before the throw.
            m_IterHistory.clear();
            s.counter = 0;
            CCalcExeption e;
            e.m_dWert1 = s.x;
            e.m_bFlag3 = 1;
            // Gives for example "CVerb(2.1)", which names the module whose iteration failed.
            e.m_strMessage = text::Format("%s(%d.%d)", ClassName(*this), m_nNummer, m_nSubNummer);
            throw e;
        }
    }

    if (s.x > 1500.0) {
        // The negative counter forces fixed steps until it reaches 0 again. Example: counter 4
        // with a previous x of 300 continues at 285 with counter -3 after the increment below.
        s.counter = -s.counter;
        s.x = s.xPrev - 15.0;
    }
    // The residual of this step, also after the reset above (the value there
    // used to be the new x, which made the next secant step meaningless).
    s.rPrev = s.r;
    // Pairs the residual stored above with the x it was calculated for; the next secant step needs
    // both from the same walk.
    s.xPrev = x0;
    s.counter += 1;
    return true;
}

CAusgabeZeile& AddModulZeile(AusgabeZeilen& lines, int group, const CModul& m, int kind, std::string label) {
    // The number pair comes from the module, so the line can be traced back to it. The line is
    // returned by reference for the caller to fill further columns.
    CAusgabeZeile& line = AddAusgabeZeile(lines, group, m.m_nNummer, m.m_nSubNummer, kind);
    line.m_Spalte[CAusgabeZeile::kBezeichnung] = std::move(label);
    return line;
}

}  // namespace kestrel
