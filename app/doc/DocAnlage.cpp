// The document's component arrays, their lookups, and the builders that
// make arrays, module tree and sketch from the structure.

#include "app/doc/DocKomponenten.h"
#include "app/doc/KestrelDoc.h"
#include "components/flue/ModulKlasse.h"
#include "components/flue/schorn/Schorn.h"
#include "components/flue/skopf/SKopf.h"
#include "components/flue/verb/Verb.h"
#include "components/heat/waerme/Waerme.h"
#include "foundation/app/KestrelApp.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>

namespace kestrel {
namespace {

constexpr int kZetaAbzweig = 12;  // branch resistance
constexpr int kStatusGeaendert = 3;

// The head as the calculation helpers read it.
class KopfAdapter : public IDocKopf {
public:
    // Holds a reference, not the head itself, so the adapter may be used only as long as its head
    // exists. Kopf() therefore notes which head it was made for.
    explicit KopfAdapter(CSKopf& kopf) : m_kopf(kopf) {}
    CErgebnisListe& GetErgebnisse() override { return m_kopf.GetErgebnisse(); }
    int GetDaemmungsArt() const override { return m_kopf.GetDaemmungsArt(); }
    int GetFallSchritt(int fall) const override { return m_kopf.GetAuswahl(fall); }

private:
    CSKopf& m_kopf;
};

template <class T, class... Exakt>
T* elementAt(const std::vector<std::unique_ptr<CModul>>& array, int index) {
    // An index outside the array answers null, so callers may ask for a section that the present
    // structure does not have.
    if (index < 0 || index >= static_cast<int>(array.size())) return nullptr;
    return ModulAls<T, Exakt...>(array[static_cast<std::size_t>(index)].get());
}

// The resize rule of the three arrays.
template <class T, class Make>
void resize(std::vector<std::unique_ptr<CModul>>& array, int count, bool keep, int at, Make make) {
    // A negative count means none. Growing appends new objects at the end and leaves the existing
    // ones in place; shrinking deletes one connected block, unless keep is set.
    count = std::max(count, 0);
    const auto n = static_cast<std::size_t>(count);
    if (array.empty()) {
        for (std::size_t i = 0; i < n; ++i) array.push_back(make());
        return;
    }
    if (array.size() > n) {
        if (keep) return;
        const std::size_t removed = array.size() - n;
        // Without a place the block is taken from the end. With five objects, count 3 and at = 1,
        // objects 1 and 2 go; with at = 4 the start is drawn back to 3, so that 3 and 4 go and the
        // range ends with the array.
        std::size_t from = at < 0 ? n : static_cast<std::size_t>(at);
        // The objects removed always lie in the array.
        from = std::min(from, n);
        array.erase(array.begin() + static_cast<std::ptrdiff_t>(from),
                    array.begin() + static_cast<std::ptrdiff_t>(from + removed));
        return;
    }
    while (array.size() < n) array.push_back(make());
}

// Compares addresses, not contents: an edited copy of a section is not found and gives -1.
int indexOf(const std::vector<std::unique_ptr<CModul>>& array, const CModul& object) {
    for (std::size_t i = 0; i < array.size(); ++i)
        if (array[i].get() == &object) return static_cast<int>(i);
    return -1;
}

// The whole code must be equal to one of the list; a code that differs in a single bit does not
// count.
bool matchAny(const CAufBauE& s, std::initializer_list<std::uint32_t> codes) {
    const auto code = static_cast<std::uint32_t>(s.m_SchachtCode.GetValue());
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// The duct and the routing that single and multiple occupancy share: a
// section in a shaft with an air duct gets its duct; the codes that fix the
// routing whatever the section's place answer it, the others -1.
int festeLuftFuehrung(const CAufBauE& s, CSchorn& section) {
    // The duct is made before the routing is looked up, so a section can have received one even
    // when the answer is -1 and the caller decides the routing.
    if (s.MatchSchachtCode(0x2000) || s.MatchSchachtCode(0x3000) ||
        (s.m_AbsVerb.GetValue() == -1 && s.MatchSchachtCode(0x1000)))
        section.CreateVerbLuft(&s);
    if (matchAny(s, {0x10000000u, 0x20001000u, 0x20001230u, 0x20003000u, 0x20010000u, 0x20010230u, 0x20012000u}))
        return 0;
    if (matchAny(s, {0x10000110u, 0x20001110u, 0x20003110u, 0x20012110u})) return 1;
    if (matchAny(s, {0x10000120u, 0x20001120u, 0x20003120u, 0x20012120u})) return 2;
    if (matchAny(s, {0x20001130u, 0x20010130u})) {
        // Every concentric section computes its own gap, not only the first.
        section.CreateVerbLuft(&s);
        return 3;
    }
    return -1;
}

}  // namespace

// --- Typed access -----------------------------------------------------------------------

CWaerme* CKestrelDoc::GetWaermeAt(int index) const { return elementAt<CWaerme>(m_arrWaerme, index); }
CVerb* CKestrelDoc::GetVerbAt(int index) const { return elementAt<CVerb>(m_arrVerb, index); }
CSchorn* CKestrelDoc::GetSchornAt(int index) const { return elementAt<CSchorn>(m_arrSchorn, index); }
CRohr* CKestrelDoc::GetVerb(int index) const { return elementAt<CRohr, CVerb, CSchorn>(m_arrVerb, index); }
CRohr* CKestrelDoc::GetSchorn(int index) const { return elementAt<CRohr, CSchorn, CVerb>(m_arrSchorn, index); }
// The components ask for the head at every pass of a walk.
CSKopf* CKestrelDoc::GetKopf() const { return ModulAls<CSKopf>(m_pKopf.get()); }

// Answers in three steps: the adapter already made for this very head, then a head that implements
// the interface itself, then a new adapter. Without a head the answer is null.
IDocKopf* CKestrelDoc::Kopf() const {
    if (CModul* head = m_pKopf.get();
        head && m_pKopfAdapter && m_pKopfAdapterFuer == head && typeid(*head) == typeid(CSKopf))
        return m_pKopfAdapter.get();
    if (auto* own = dynamic_cast<IDocKopf*>(m_pKopf.get())) return own;
    CSKopf* kopf = GetKopf();
    if (!kopf) return nullptr;
    // A different head gets a new adapter, which destroys the previous one. A pointer obtained
    // from Kopf() must therefore not be kept across an exchange of the head.
    if (m_pKopfAdapterFuer != kopf || !m_pKopfAdapter) {
        m_pKopfAdapter = std::make_unique<KopfAdapter>(*kopf);
        m_pKopfAdapterFuer = kopf;
    }
    return m_pKopfAdapter.get();
}

IKopfWaerme* CKestrelDoc::GetErsteWaerme() const { return GetWaermeAt(0); }

// Reads the values straight from the members of a real pipe section and otherwise through the
// IDocRohr interface. A module that is neither gives no value, which callers must tell apart from
// a section of length zero.
std::optional<DocRohrWerte> LeseRohrWerte(const CModul* module) {
    // Asked for every section at every pass.
    if (const auto* r = ModulAls<const CRohr, CSchorn, CVerb>(module)) {
        DocRohrWerte w;
        w.laenge = r->m_dLaenge.GetValue();
        w.hoehe = r->m_dWirksameHoehe.GetValue();
        w.ueberSchacht = r->m_dLaengeUeberSchacht.GetValue();
        w.imFreien = r->m_dLaengeFreien.GetValue();
        w.kalt = r->m_dLaengeKalt.GetValue();
        w.klappe = r->m_Zeta.m_DamperKind.GetValue();
        w.klappeWert2 = r->m_Zeta.m_DamperZetaClosed.GetValue();
        return w;
    }
    if (const auto* r = dynamic_cast<const IDocRohr*>(module)) {
        return DocRohrWerte{r->GetGestreckteLaenge(), r->GetWirksameHoehe(), r->GetLaengeUeberSchacht(),
                            r->GetLaengeImFreien(),   r->GetLaengeKaltbereich(), r->GetAbgasklappe(),
                            r->GetAbgasklappeWert2()};
    }
    return std::nullopt;
}

// --- Arrays --------------------------------------------------------------------------------

void CKestrelDoc::ResizeWaerme(int count, bool keep, int at) {
    // Each new heat generator is given the address of the document's own structure, not of a copy,
    // so later changes there are seen through the same pointer.
    resize<CWaerme>(m_arrWaerme, count, keep, at, [this] { return std::make_unique<CWaerme>(&m_AufBau); });
}

void CKestrelDoc::ResizeVerb(int count, bool keep, int at) {
    resize<CVerb>(m_arrVerb, count, keep, at, [] { return std::make_unique<CVerb>(); });
}

void CKestrelDoc::ResizeSchorn(int count, bool keep, int at) {
    resize<CSchorn>(m_arrSchorn, count, keep, at, [] { return std::make_unique<CSchorn>(); });
}

// Kinds 0 to 2 mean connecting pieces and 3 to 6 chimney sections. Where an array holds a single
// element, kinds 1 and 5 fall back to it; kinds 3 and 4 both mean the lowest entry of the array.
CRohr& CKestrelDoc::GetRohr(int kind) const {
    CRohr* r = nullptr;
    switch (kind) {
        case 0: r = GetVerb(0); break;
        case 1: r = GetVerb(m_arrVerb.size() == 1 ? 0 : 1); break;
        case 2: r = GetVerb(2); break;
        case 3: case 4: r = GetSchorn(0); break;
        case 5: r = GetSchorn(m_arrSchorn.size() == 1 ? 0 : 1); break;
        case 6: r = GetSchorn(2); break;
        default: break;
    }
    // The answer is a reference, so there is no way to report "none" but to throw. Callers must
    // ask for kinds the structure has.
    if (!r) throw std::invalid_argument("CKestrelDoc::GetRohr: no section of this kind");
    return *r;
}

// Finds an element by its number pair and not by its index, the first match winning. For the head
// both parts are ignored, as there is only one.
CQMTBase* CKestrelDoc::FindQMTBase(int kind, int part1, int part2) const {
    const auto find = [part1, part2](const std::vector<std::unique_ptr<CModul>>& array) -> CQMTBase* {
        for (const auto& m : array)
            if (m && m->m_nNummer == part1 && m->m_nSubNummer == part2) return dynamic_cast<CQMTBase*>(m.get());
        return nullptr;
    };
    switch (kind) {
        case ModulKind::kWaerme: return find(m_arrWaerme);
        case ModulKind::kSchorn: return find(m_arrSchorn);
        case ModulKind::kVerb: return find(m_arrVerb);
        case ModulKind::kSKopf: return dynamic_cast<CQMTBase*>(m_pKopf.get());
        default: return nullptr;
    }
}

// An object that is not in the array makes element 0 the current one: indexOf gives -1 and the
// maximum turns it into 0.
void CKestrelDoc::SetCurrentWaerme(const CModul& object) { m_nAktWaerme = std::max(indexOf(m_arrWaerme, object), 0); }
void CKestrelDoc::SetCurrentVerb(const CRohr& section) { m_nAktVerb = std::max(indexOf(m_arrVerb, section), 0); }
void CKestrelDoc::SetCurrentSchorn(const CRohr& section) {
    m_nAktSchorn = std::max(indexOf(m_arrSchorn, section), 0);
}

void CKestrelDoc::SetUeberdruckWaerme(bool on) {
    for (const auto& m : m_arrWaerme) {
        CWaerme* w = dynamic_cast<CWaerme*>(m.get());
        if (!w) continue;
        w->m_nUeberdruckEingabe = on ? 1 : 0;
        if (on) {
            // The overpressures are to be entered anew.
            w->m_dPwoVL.SetState(0);
            w->m_dPwoTL.SetState(0);
        }
        // A heat generator already validated is marked faulty, since its pressure data no longer
        // fit the mode. One that was not validated yet keeps that status.
        if (w->GetStatus() != kStatusNotValidated) w->SetStatus(kStatusFaulty);
    }
}

// Works in two passes: room numbers are copied by position, then each heat generator is linked by
// room number. Numbers 1, 2, 1 link the first and third heat generator to the same entry, the
// first one with number 1.
void CKestrelDoc::LinkWaermeAufRaum() {
    if (m_arrWaerme.size() != m_arrAufRaumMF.size()) return;  // both arrays follow the same positions
    for (std::size_t i = 0; i < m_arrWaerme.size(); ++i)
        if (CWaerme* w = dynamic_cast<CWaerme*>(m_arrWaerme[i].get()); w && m_arrAufRaumMF[i])
            w->m_RaumNr.SetValue(m_arrAufRaumMF[i]->m_nRaumNr);
    for (const auto& m : m_arrWaerme) {
        CWaerme* w = dynamic_cast<CWaerme*>(m.get());
        if (!w || m_arrAufRaumMF.empty()) continue;
        // With a common room the numbers do not matter, and every heat generator shares the first
        // entry. m_nEinRaum must therefore be settled before this method is called.
        if (m_nEinRaum != 0) {
            w->m_pAufRaum = m_arrAufRaumMF.front().get();
            continue;
        }
        for (const auto& entry : m_arrAufRaumMF) {
            if (entry && entry->m_nRaumNr == w->m_RaumNr.GetValue()) {
                // The pointer is borrowed from m_arrAufRaumMF. Whoever clears that array must
                // first reset these pointers or link them again, as both builders do.
                w->m_pAufRaum = entry.get();
                break;
            }
        }
    }
}

void CKestrelDoc::DeleteModulTree() {
    // Only the links go. The components stay in their arrays and the head stays in the document,
    // so a rebuild can use them again with their values.
    if (m_pKopf) m_pKopf->CutLinks();
}

// --- Changes of single sections ---------------------------------------------------------

bool CKestrelDoc::IsQuerschnittChanged(const CRohr& edited, const CRohr& stored) const {
    // With choice 2 of the trouser piece, or for a special section such as the top piece, a
    // changed cross-section is not reported at all.
    if (m_AufBau.m_Hosenstueck.GetValue() == 2 || edited.m_bSonderabschnitt != 0) return false;
    const int status = edited.GetStatus();
    // Only an edit that is valid or marked as changed is compared; half-entered or faulty data
    // count as no change.
    if (status != kStatusValid && status != kStatusGeaendert) return false;
    if (edited.m_nQForm.GetValue() != stored.m_nQForm.GetValue() ||
        edited.m_dDurchmesser.GetValue() != stored.m_dDurchmesser.GetValue() ||
        edited.m_dWeite1.GetValue() != stored.m_dWeite1.GetValue() ||
        edited.m_dWeite2.GetValue() != stored.m_dWeite2.GetValue())
        return true;
    // The outer dimensions matter only where the section has an air routing. With routing 0 a
    // difference in them is ignored.
    if (edited.m_nLuftFuehrung == 0) return false;
    return edited.m_nQFormAussen.GetValue() != stored.m_nQFormAussen.GetValue() ||
           edited.m_dDurchmesserAussen.GetValue() != stored.m_dDurchmesserAussen.GetValue() ||
           edited.m_dWeite1Aussen.GetValue() != stored.m_dWeite1Aussen.GetValue() ||
           edited.m_dWeite2Aussen.GetValue() != stored.m_dWeite2Aussen.GetValue();
}

bool CKestrelDoc::IsBauartChanged(const CRohr& edited, const CRohr& stored) const {
    // Both sides are tested here: neither a special section as the source nor one as the stored
    // counterpart counts as a change of construction.
    if (edited.m_bSonderabschnitt != 0 || stored.m_bSonderabschnitt != 0) return false;
    const int status = edited.GetStatus();
    if (status != kStatusValid && status != kStatusGeaendert) return false;
    return edited.m_Wdw.IsDifferent(stored.m_Wdw);
}

namespace {
// Copies source into every chimney section but itself and the top piece in
// one copy mode; the lowest is skipped with the trouser piece in the vertical section.
void applyToAll(std::vector<std::unique_ptr<CModul>>& sections, const CRohr& source, int mode, bool skipLowest) {
    // The copy mode is shared by all sections, as it is set on the class. It is remembered and put
    // back after the loop, because later copies would otherwise take over only this part of a
    // section.
    const int previous = CRohr::GetCopyMode();
    CRohr::SetCopyMode(mode);
    for (std::size_t i = 0; i < sections.size(); ++i) {
        CRohr* r = dynamic_cast<CRohr*>(sections[i].get());
        // The source is left out because it may itself lie in the array. The top piece keeps its
        // own data, and with skipLowest so does element 0, which is the lowest section in single
        // occupancy.
        if (!r || r == &source || r->m_bSonderabschnitt != 0 || (skipLowest && i == 0)) continue;
        r->CopyFrom(source);
    }
    CRohr::SetCopyMode(previous);
}
}  // namespace

void CKestrelDoc::ApplyQuerschnittToAll(CRohr& source) {
    applyToAll(m_arrSchorn, source, RohrKopie::kQuerschnitt, m_AufBau.m_Hosenstueck.GetValue() == 2);
}

void CKestrelDoc::ApplyBauartToAll(CRohr& source) {
    applyToAll(m_arrSchorn, source, RohrKopie::kBauart, m_AufBau.m_Hosenstueck.GetValue() == 2);
}

// Group numbers belong to multiple occupancy: elements of the same group are
// kept equal. The multiple-occupancy build gives every component its group
// from the structure's grids.
namespace {
template <class T, class Copy>
void copyToGroup(const std::vector<std::unique_ptr<CModul>>& array, const T& source, Copy copy) {
    // Group 0 means "in no group", so such a component copies nothing, not even to others that
    // also carry 0.
    const int group = source.m_nBelegungsId;
    if (group == 0) return;
    for (const auto& m : array) {
        T* target = dynamic_cast<T*>(m.get());
        if (!target || target == &source || target->m_nBelegungsId != group) continue;
        // The copy must not change which place the target has. Its two numbers are saved before
        // and written back after, since FindQMTBase and the next multiple-occupancy build find
        // components by them.
        const int n1 = target->m_nNummer, n2 = target->m_nSubNummer;
        copy(*target, source);
        target->m_nNummer = n1;
        target->m_nSubNummer = n2;
        target->m_nBelegungsId = group;
    }
}
}  // namespace

void CKestrelDoc::CopySchornToGroup(CRohr& source) {
    copyToGroup<CRohr>(m_arrSchorn, source, [](CRohr& t, const CRohr& s) { t.CopyFrom(s); });
}

void CKestrelDoc::CopyVerbToGroup(CRohr& source) {
    copyToGroup<CRohr>(m_arrVerb, source, [](CRohr& t, const CRohr& s) { t.CopyFrom(s); });
}

void CKestrelDoc::CopyWaermeToGroup(const CWaerme& source) {
    copyToGroup<CWaerme>(m_arrWaerme, source, [](CWaerme& t, const CWaerme& s) { t.CopyFrom(s); });
}

// Called for a heat generator whose data were taken over. The heat exchanger follows its part-load
// permission, 1 or 0, and the rest of its group is brought into line only in multiple occupancy.
void CKestrelDoc::WaermeUebernommen(const CWaerme& waerme) {
    if (m_AufBau.m_Waermetauscher.GetValue() != 0)
        if (CWTauscher* wt = GetWTauscher()) wt->m_nTeillast = waerme.m_TeillastErlaubt.GetValue() != 0 ? 1 : 0;
    if (m_nBelegungsModus != 0) CopyWaermeToGroup(waerme);
}

// --- Single occupancy ---------------------------------------------------------------------

void CKestrelDoc::SetLuftFuehrung(CSchorn& section, int index, bool& firstCounterflow) {
    const CAufBauE& s = m_AufBau;
    // Index of the topmost section; in single occupancy the array runs from the lowest section
    // upwards.
    const int t = static_cast<int>(m_arrSchorn.size()) - 1;
    if (s.m_Aufsatz.GetValue() != 0 && index == t) return;  // the top piece keeps its routing
    if (s.MatchSchachtCode(0x30)) {
        // The flag belongs to the caller's loop and goes from one section to the next. The first
        // section that comes here takes the counterflow and clears it, so the loop must start at
        // the lowest section with the flag set.
        if (firstCounterflow) {
            firstCounterflow = false;
            section.m_nLuftFuehrung = 3;
            section.CreateVerbLuft(&m_AufBau);
            return;
        }
        if (s.MatchSchachtCode(0x200)) {
            // Partly in a shaft: only the first section carries the counterflow.
            section.m_nLuftFuehrung = 0;
            return;
        }
    }
    // What the shared rule leaves open depends on the place: for the codes listed below, the
    // lowest section gets 0 and those above it 1 or 2. For a code in none of the lists the section
    // keeps the routing it had.
    if (int routing = festeLuftFuehrung(s, section); routing >= 0)
        section.m_nLuftFuehrung = routing;
    else if (matchAny(s, {0x10000210u, 0x20001210u}))
        section.m_nLuftFuehrung = index == 0 ? 0 : 1;
    else if (matchAny(s, {0x10000220u, 0x20001220u}))
        section.m_nLuftFuehrung = index == 0 ? 0 : 2;
}

void CKestrelDoc::SetLuftFuehrungMF(CSchorn& section) {
    const CAufBauE& s = m_AufBau;
    // The section's number and its slot in the array must be set before this call, as both place
    // tests read them. The floor number 1 marks the lowest section.
    const bool lowest = section.m_nNummer == 1;
    // The topmost section is the first of the array here.
    const bool topmost = !m_arrSchorn.empty() && m_arrSchorn.front().get() == &section;
    if (int routing = festeLuftFuehrung(s, section); routing >= 0)
        section.m_nLuftFuehrung = routing;
    else if (matchAny(s, {0x10000210u, 0x10000220u}))
        section.m_nLuftFuehrung = lowest ? 0 : 2;
    else if (matchAny(s, {0x20001210u}))
        section.m_nLuftFuehrung = topmost ? 0 : 1;
    else if (matchAny(s, {0x20001220u}))
        section.m_nLuftFuehrung = topmost ? 0 : 2;
}

// Puts a branch for the secondary air device into the chain and the sketch. The order of the two
// Append calls counts: the device has to take the first inflow, so that what is appended later
// continues the main path through the other.
void CKestrelDoc::AddNebenLuftJunction(CModul*& link, int place, CModul* section) {
    auto junction = std::make_unique<CAbzweige>();
    CModul::Append(link, junction.get());
    Skizze().AppendNode(Knoten(NavArt::Abzweige, 0, 0, junction.get()));
    NavKnoten node = Knoten(NavArt::NebNeu, 0, 0, &m_NebenLuft);
    // The place tells the sketch where the device sits: values from 3 on are in the chimney, lower
    // ones at a connecting piece.
    node.imSchornstein = place >= 3;
    node.platz3 = place == 3;
    Skizze().AppendNode(node);
    CModul::Append(link, &m_NebenLuft);  // the device closes the junction's first inflow
    m_NebenLuft.SetRohr(section);
    // The array owns the junction, while tree and sketch hold plain pointers to it. Clearing the
    // array is allowed only after both have been emptied.
    m_arrAbzweige.push_back(std::move(junction));
}

void CKestrelDoc::BuildAnlage() {
    // Builds single occupancy. The component arrays are resized, not replaced, so existing objects
    // keep their values; numbers, routing, tree and sketch are made anew. The counts come first,
    // then the arrays, then the chain from the head, because each stage relies on the one before.
    CAufBauE& s = m_AufBau;
    // 1. No heat generator may keep pointing into the deleted room entries.
    for (const auto& m : m_arrWaerme)
        if (auto* w = dynamic_cast<CWaerme*>(m.get())) w->m_pAufRaum = nullptr;
    m_arrAufRaumMF.clear();
    const bool las = s.MatchSchachtCode(0x10000);
    // 2.
    Skizze().Loeschen();
    // The links are cut before the arrays are resized: shrinking deletes objects the old tree may
    // still point to.
    DeleteModulTree();
    m_ModulListe.clear();
    m_bSplitDone = 0;
    if (!GetKopf()) m_pKopf = std::make_unique<CSKopf>();

    // 3. The least counts the parts need.
    const int hose = s.m_Hosenstueck.GetValue();
    const bool hoseEN = s.m_HoseEN13384.GetValue() != 0;
    const bool nl = s.m_Nebenluft.GetValue() != 0;
    // Without a secondary air device the place is -1, which no comparison further down matches, as
    // indices and places start at 0.
    const int ort = nl ? s.m_NebenluftOrt.GetValue() : -1;
    const int wt = s.m_Waermetauscher.GetValue();
    // These corrections are written into the structure itself, so the raised counts stay there
    // after the build. The trouser piece raises only 0 and leaves -1 for "no connecting piece",
    // while a device placed at piece 1 raises -1 as well.
    if (hose == 1 && s.m_AbsVerb.GetValue() == 0) s.m_AbsVerb.SetValue(1);
    if (hose == 2 && !hoseEN && s.m_AbsSchorn.GetValue() == 0) s.m_AbsSchorn.SetValue(1);
    if (ort == 5 && s.m_AbsSchorn.GetValue() < 1) s.m_AbsSchorn.SetValue(1);
    if (ort == 1 && s.m_AbsVerb.GetValue() < 1) s.m_AbsVerb.SetValue(1);
    if (wt == 2 && s.m_AbsSchorn.GetValue() < 1) s.m_AbsSchorn.SetValue(1);
    if (wt == 1 && s.m_AbsVerb.GetValue() < 1) s.m_AbsVerb.SetValue(1);
    // The stored number counts the further heat generators: 0 still means one, and 2 means three.
    const int anzWrz = std::max(s.m_AnzWrz.GetValue(), 0);
    const int absVerb = s.m_AbsVerb.GetValue();

    // 4. Heat generators.
    ResizeWaerme(anzWrz + 1);
    for (const auto& m : m_arrWaerme) {
        CWaerme& w = *dynamic_cast<CWaerme*>(m.get());
        w.SetSettings(&s);
        // Overpressure switches the input on here, but its absence does not switch it off.
        if (s.m_Ueberdruck.GetValue() != 0) w.m_nUeberdruckEingabe = 1;
    }

    // 5. Connecting pieces.
    ResizeVerb(absVerb + 2 * anzWrz + 1);
    // The array holds two pieces per further heat generator and behind them the main chain. With
    // anzWrz = 2 and absVerb = 1 there are six: indices 0 to 3 belong to the heat generators, 4
    // and 5 to the main chain.
    for (int i = 0; i < GetVerbAnzahl(); ++i) {
        CVerb& v = *GetVerbAt(i);
        v.m_nNummer = 1;
        v.m_nSubNummer = i + 1;
        v.SetSettings(&s);
        if (las) {
            v.m_nLuftFuehrung = 3;
            v.CreateVerbLuft(&s);
        } else {
            // A piece that was concentric under the previous code goes back to routing 0 and is
            // marked as changed, so its old status does not stand. Other routings are left alone.
            if (v.m_nLuftFuehrung == 3) {
                v.m_nLuftFuehrung = 0;
                if (v.GetStatus() != kStatusNotValidated) v.SetStatus(kStatusGeaendert);
            }
            if (s.MatchSchachtCode(0x1000) || s.MatchSchachtCode(0x3000)) v.CreateVerbLuft(&s);
        }
    }

    // 6. Chimney sections; a negative count (a damaged file) still leaves the lowest.
    int t = std::max(s.m_AbsSchorn.GetValue(), 0);
    // t is the index of the topmost section, not the count. AbsSchorn = 1 with a top piece and a
    // code matching 0x200 gives t = 3, hence four sections.
    if (s.m_Aufsatz.GetValue() != 0) ++t;
    if (s.MatchSchachtCode(0x200)) ++t;
    ResizeSchorn(t + 1);
    bool firstCounterflow = true;
    for (int i = 0; i <= t; ++i) {
        CSchorn& section = *GetSchornAt(i);
        section.m_nNummer = i + 1;
        section.m_nSubNummer = 0;
        section.SetSettings(&s);
        // The old routing is remembered so that only a section whose routing really changed loses
        // its status; a rebuild without changes leaves the statuses as they are.
        const int before = section.m_nLuftFuehrung;
        SetLuftFuehrung(section, i, firstCounterflow);
        if (section.m_nLuftFuehrung != before && section.GetStatus() != kStatusNotValidated)
            section.SetStatus(kStatusGeaendert);
    }

    // 7. The junctions of the previous build.
    m_arrAbzweige.clear();

    // 8. Sketch and tree from the head upstream.
    CSKopf& kopf = *GetKopf();
    CModul* root = &kopf;
    Skizze().AppendNode(Knoten(NavArt::KopfNeu, 0, 0, &kopf));
    m_NebenLuft.SetSettings(&s);
    m_NebenLuft.SetAufRaum(&m_AufRaum);
    // Its section is noted anew where it joins; the one of an earlier build may be gone.
    m_NebenLuft.SetRohr(nullptr);
    // Notes which sections are already in the tree. Some are appended early so that a device comes
    // after them, and a second Append of the same section would tie the chain to itself.
    std::vector<bool> inChain(static_cast<std::size_t>(t + 1), false);
    const auto appendSchorn = [&](int i) {
        if (inChain[static_cast<std::size_t>(i)]) return;
        CModul::Append(root, GetSchornAt(i));
        inChain[static_cast<std::size_t>(i)] = true;
    };
    // The topmost section hangs directly on the head, before any device. With t = 0 it is also the
    // lowest, so whatever the loop adds follows it.
    appendSchorn(t);
    for (int i = t; i >= 0; --i) {
        Skizze().AppendNode(Knoten(NavArt::SchornNeu, i + 1, 0, GetSchornAt(i)));
        // Here the lowest section goes in ahead of the device. With t = 2 and place 3 the chain is
        // section 2, 1, 0, then the junction. Without this line the junction would come between
        // sections 1 and 0.
        if (i == 0 && t >= 1 && ((ort == 3 || ort == 4) || (hose == 2 && hoseEN))) appendSchorn(0);
        // The junction and the unit closing its first inflow go in before section 0 when that is
        // not yet in the chain. The condition tests the object too, as the structure can ask for a
        // unit the document has not made.
        if (i == 0 && s.m_AbgasAbluft.GetValue() != 0 && m_pAbgasAbluft) {
            auto junction = std::make_unique<CAbzweige>();
            CModul::Append(root, junction.get());
            Skizze().AppendNode(Knoten(NavArt::Abzweige, 0, 0, junction.get()));
            CModul::Append(root, m_pAbgasAbluft.get());  // closes the junction's first inflow
            Skizze().AppendNode(Knoten(NavArt::AbgasABL, 0, 0, m_pAbgasAbluft.get()));
            m_arrAbzweige.push_back(std::move(junction));
        }
        // Places 3 and 4 mean the lowest section, 5 the second and 6 the third. The same index
        // also gives the device its section.
        if ((i == 0 && (ort == 3 || ort == 4)) || (i == 1 && ort == 5) || (i == 2 && ort == 6))
            AddNebenLuftJunction(root, ort, GetSchornAt(i));
        // The exchanger lies between sections 1 and 0. The sketch gets it right after the node of
        // section 1, the tree just before section 0 is appended; step 3 made sure that section 1
        // exists.
        if (wt == 2 && i == 1) Skizze().AppendNode(Knoten(NavArt::WTauscher, 0, 0, m_pWTauscher.get()));
        if (wt == 2 && i == 0 && m_pWTauscher) CModul::Append(root, m_pWTauscher.get());
        if (hose == 2 && i == 0) {
            CModul::Append(root, &m_HosenSt);
            Skizze().AppendNode(Knoten(NavArt::HoseNeu, 0, 0, &m_HosenSt));
        }
        appendSchorn(i);
    }
    for (int i = 0; i <= t; ++i) {
        CSchorn& section = *GetSchornAt(i);
        // The connecting pieces enter at the lowest section alone. It has no branch either when
        // the trouser piece after EN 13384 sits below it or when there are no connecting pieces,
        // and then stale branch resistances are removed.
        const bool keinAbzweig = i > 0 || (hose == 2 && hoseEN) || absVerb == -1;
        if (keinAbzweig) {
            section.m_Zeta.RemoveEntriesOfType(kZetaAbzweig);
            section.m_bHatEintritt = 0;
        } else {
            section.m_bHatEintritt = 1;
        }
    }

    // c. The connecting pieces of the main chain.
    for (int k = absVerb; k >= 0; --k) {
        // The main chain lies behind the pieces of the heat generators. For anzWrz = 2, piece k =
        // 0 is array index 4, the one nearest the heat generators.
        const int j = k + 2 * anzWrz;
        CVerb* piece = GetVerbAt(j);
        Skizze().AppendNode(Knoten(NavArt::RohrNeu, j + 1, 0, piece));
        if (k == 1 && wt == 1) Skizze().AppendNode(Knoten(NavArt::WTauscher, 0, 0, m_pWTauscher.get()));
        // As in the chimney, the exchanger is appended before piece 0 and so lies between pieces 1
        // and 0, matching its node in the sketch after piece 1.
        if (k == 0 && wt == 1 && m_pWTauscher) CModul::Append(root, m_pWTauscher.get());
        if (k == 0 && hose == 1) {
            CModul::Append(root, &m_HosenSt);
            Skizze().AppendNode(Knoten(NavArt::HoseNeu, 0, 0, &m_HosenSt));
        }
        CModul::Append(root, piece);
        // Only the last piece of the main chain meets the branch of several heat generators; with
        // a single one there is nothing to join.
        piece->m_bHatEintritt = (k == 0 && anzWrz > 0) ? 1 : 0;
        if (ort == k) AddNebenLuftJunction(root, ort, piece);
    }

    // d. The heat generators with their own pieces.
    int next = 0;
    // For anzWrz = 2 the order is piece 0 and heat generator 0, then piece 1, piece 2 and heat
    // generator 1, then piece 3 and heat generator 2. That uses exactly the 2 * anzWrz pieces in
    // front of the main chain.
    for (int k = 0; k <= anzWrz; ++k) {
        if (k > 0) {
            // The last heat generator has no collecting piece before its own. The sketch still
            // gets a node for it, with number 0 and no object, while the tree gets nothing.
            CVerb* piece = k < anzWrz ? GetVerbAt(next) : nullptr;
            Skizze().AppendNode(Knoten(NavArt::RohrNeu, piece ? next + 1 : 0, 6, piece));
            if (piece) {
                CModul::Append(root, piece);
                piece->m_bHatEintritt = 1;
                ++next;
            }
        }
        if (anzWrz > 0) {
            CVerb* piece = GetVerbAt(next);
            Skizze().AppendNode(Knoten(NavArt::RohrNeu, next + 1, 0, piece));
            CModul::Append(root, piece);
            ++next;
        }
        CWaerme* w = GetWaermeAt(k);
        Skizze().AppendNode(Knoten(NavArt::WrzNeu, k + 1, 0, w));
        CModul::Append(root, w);
    }

    // 9.
    kopf.CollectByClass(m_ModulListe);
    m_HosenSt.SetSettings(&s);
    kopf.SetAufBau(&s);
    kopf.SetAufRaum(&m_AufRaum);
    kopf.SetDokument(this);
    // The zone set follows the routing of the lowest section, so this has to come after step 6 has
    // fixed it.
    s.m_Grunddaten.SelectZoneSet(GetSchornAt(0)->m_nLuftFuehrung);

    // 10. The top piece.
    for (int i = 0; i <= t; ++i) GetSchornAt(i)->m_bSonderabschnitt = 0;
    // The marks of all sections were cleared just before, because after a change of the count the
    // former top piece may now be an ordinary section.
    if (s.m_Aufsatz.GetValue() != 0) {
        CSchorn& top = *GetSchornAt(t);
        top.m_bSonderabschnitt = 1;
        // A piece set on the chimney stands in the open.
        top.m_dAnteilFreien.SetValue(100.0);
        top.m_nHerstellerSystem = CKestrelApp::GetProfileInt("Global", "HerstellerSysA", 0);
    }

    // 11.
    kopf.UnlinkAbzweige();

    // 12.
    if (m_bSerialisierung == 0) {
        // While a document is being read or written, nothing is split here.
        if (hose == 1) SplitRohr(1, false, true);
        if (hose == 2 && !hoseEN) SplitRohr(1, true, true);
    }
    if (hose == 1 || hose == 2) {
        // Looked up only after the splitting, so the entry goes to what is piece 0 or section 0 by
        // then.
        CRohr* first = hose == 1 ? GetVerb(0) : GetSchorn(0);
        if (first) first->m_Zeta.InsertTrouserPiece(hoseEN, hose);
    } else {
        // Without a trouser piece both places are cleaned, since the previous structure may have
        // had it in either of them.
        if (CRohr* v = GetVerb(0)) v->m_Zeta.RemoveTrouserPieces();
        if (CRohr* sec = GetSchorn(0)) sec->m_Zeta.RemoveTrouserPieces();
    }
}

// --- Multiple occupancy -------------------------------------------------------------------

namespace {

// The objects of the previous build; a component of the new build takes the
// old one with its number (its values and results stay with it).
template <class T>
std::unique_ptr<CModul> nimmAlt(std::vector<std::unique_ptr<CModul>>& alt, int n1, int n2) {
    // Hands the object over and takes its slot out of the list, so that no object can be used
    // twice. Null means there was none with these numbers, and the caller keeps its newly made
    // one.
    for (auto it = alt.begin(); it != alt.end(); ++it) {
        if (*it && dynamic_cast<T*>(it->get()) && (*it)->m_nNummer == n1 && (*it)->m_nSubNummer == n2) {
            std::unique_ptr<CModul> found = std::move(*it);
            alt.erase(it);
            return found;
        }
    }
    return nullptr;
}

int abschnitte(const CAufBauE& s, int floor, int column) { return s.m_AbschnitteVerb.Value(floor, column); }

}  // namespace

int CKestrelDoc::AnzahlVerbMF(const CAufBauE& s, int floor) {
    // Counts the pieces of a floor: its positions plus the extra sections within them. Three heat
    // generators give 5 positions, or 6 with kind 1; one position of 3 sections adds 2, while 0 or
    // 1 section adds nothing.
    const int n = s.BelegAnzWrz(floor);
    if (n <= 0) return 0;
    const int positions = (s.BelegVerbArt(floor) == 1 && n > 1) ? 2 * n : 2 * n - 1;
    int count = positions;
    for (int c = 0; c < positions; ++c) count += std::max(abschnitte(s, floor, c) - 1, 0);
    return count;
}

int CKestrelDoc::GruppeSchornMF(const CAufBauE& s, int number) {
    // The group of a section stands in the first cell of its number's row.
    return s.m_GruppeSchorn.Value(number - 1, 0);
}

void CKestrelDoc::InsertVerbMF(int index, int value, int floor, int& position) {
    // Fills the element at index and puts a blank one behind it for the next call, so indices must
    // be used in ascending order. Position comes in as the number to give and goes out one lower.
    if (index < 0) return;
    const auto i = static_cast<std::size_t>(index);
    // The element at index is the one the previous insertion left; an array
    // that does not reach it yet is filled up rather than left with holes.
    while (m_arrVerb.size() <= i) m_arrVerb.push_back(std::make_unique<CVerb>());
    m_arrVerb.insert(m_arrVerb.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::make_unique<CVerb>());
    CVerb& v = *GetVerbAt(index);
    v.SetSettings(&m_AufBau);
    v.m_bIstVerbindung = value;
    v.m_nNummer = floor + 1;
    v.m_nSubNummer = position;
    // Numbers count from 1 and grid columns from 0, hence the minus one. The group must be read
    // before position is counted down.
    v.m_nBelegungsId = m_AufBau.m_GruppeVerb.Value(floor, position - 1);
    --position;
    // A piece inserted with a value other than 0 starts without a damper.
    if (value != 0) v.m_Zeta.m_DamperKind.SetValue(0);
}

void CKestrelDoc::SetVerbLuft(CVerb& v) {
    const CAufBauE& s = m_AufBau;
    // The same rule as step 5 of BuildAnlage, applied to one piece; a change to either belongs in
    // both, or the two modes treat the same code differently.
    if (s.MatchSchachtCode(0x10000)) {
        v.m_nLuftFuehrung = 3;
        v.CreateVerbLuft(&m_AufBau);
        return;
    }
    if (v.m_nLuftFuehrung == 3) {
        v.m_nLuftFuehrung = 0;
        if (v.GetStatus() != kStatusNotValidated) v.SetStatus(kStatusGeaendert);
    }
    if (s.MatchSchachtCode(0x1000) || s.MatchSchachtCode(0x3000)) v.CreateVerbLuft(&m_AufBau);
}

void CKestrelDoc::PrepareSchornMF(CSchorn& section) {
    // Clears the roles a section may have had in the previous build. The caller sets the inlet or
    // top-piece mark afterwards, never before.
    section.SetSettings(&m_AufBau);
    section.m_bHatEintritt = 0;
    section.m_bSonderabschnitt = 0;
}

void CKestrelDoc::BuildAnlageMF() {
    // Builds multiple occupancy. Unlike BuildAnlage it empties the arrays and fills them from the
    // highest floor down, taking over old objects by type and number. A component so keeps its
    // values when floors or positions around it come or go.
    CAufBauE& s = m_AufBau;
    // 1. The previous objects; what the new build does not take is deleted at the end.
    std::vector<std::unique_ptr<CModul>> altWaerme = std::move(m_arrWaerme);
    std::vector<std::unique_ptr<CModul>> altVerb = std::move(m_arrVerb);
    std::vector<std::unique_ptr<CModul>> altSchorn = std::move(m_arrSchorn);
    AufRaumMFListe altRaum = std::move(m_arrAufRaumMF);
    // Moving leaves a vector valid but with no promised contents, so the arrays are emptied
    // explicitly before they are filled again.
    m_arrWaerme.clear();
    m_arrVerb.clear();
    m_arrSchorn.clear();
    m_arrAufRaumMF.clear();

    // 2. The old tree links into old objects and junctions: cut it first.
    Skizze().Loeschen();
    DeleteModulTree();
    // Every old object is cut as well, not only what the head still reaches. A component taken
    // over is appended anew and must not bring old neighbours with it.
    for (const auto& m : altWaerme) if (m) m->CutLinks();
    for (const auto& m : altVerb) if (m) m->CutLinks();
    for (const auto& m : altSchorn) if (m) m->CutLinks();
    m_arrAbzweige.clear();
    m_ModulListe.clear();
    m_NebenLuft.SetRohr(nullptr);  // its section may be among the old objects
    if (!GetKopf()) m_pKopf = std::make_unique<CSKopf>();
    CSKopf& kopf = *GetKopf();

    // 3. Head and sketch: one node that draws the whole occupancy picture.
    const int h = std::max(s.m_AbsSchorn.GetValue(), 0) + (s.m_Aufsatz.GetValue() != 0 ? 1 : 0);
    NavKnoten head = Knoten(NavArt::Kopf, 0, 0, &kopf);
    if (CKestrelApp::GetProfileInt("Global", "NavigateNeu", 0) != 0) head.art = NavArt::KopfNeu;
    // The sketch node receives the counts of all stored floors, also those above the number in
    // use.
    for (int row = 0; row < s.BelegungCount(); ++row) head.wrzProEtage.push_back(s.BelegAnzWrz(row));
    Skizze().AppendNode(head);
    CModul* root = &kopf;

    // The number of floors is held within the stored rows, so the loops below do not ask for a
    // floor the grids lack.
    const int floors = std::clamp(s.m_AnzBelegung.GetValue(), 0, s.BelegungCount());
    // Sections are numbered from the top down: a floor's section has the
    // floor's number (so an empty floor leaves its number out and the lowest
    // floor's section stays number 1), the transfer section below has 0.
    const auto schornAt = [&](std::size_t index, int nummer) -> CSchorn& {
        while (m_arrSchorn.size() <= index) m_arrSchorn.push_back(std::make_unique<CSchorn>());
        // An old section replaces the new one before anything is set. The number must then come
        // before the group and the routing, and the slot must be filled by now, because
        // SetLuftFuehrungMF compares with the front of the array.
        if (auto old = nimmAlt<CSchorn>(altSchorn, nummer, 0)) m_arrSchorn[index] = std::move(old);
        CSchorn& section = *GetSchornAt(static_cast<int>(index));
        section.m_nNummer = nummer;
        section.m_nSubNummer = 0;
        section.m_nBelegungsId = GruppeSchornMF(s, nummer);
        PrepareSchornMF(section);
        SetLuftFuehrungMF(section);
        CModul::Append(root, &section);
        return section;
    };

    // 4. The sections above the highest floor.
    ResizeSchorn(h + 1, true);
    std::size_t schornIndex = 0;
    // With h = 2 and three floors these sections get the numbers 5 and 4; the floors follow with
    // 3, 2 and 1.
    for (int i = 0; i < h; ++i) schornAt(schornIndex++, h + floors - i);

    // 6. The floors from the highest down.
    const int start = m_nStartIndex;
    int verbIndex = 0;
    int waermeIndex = 0;
    for (int f = floors - 1; f >= 0; --f) {
        const int n = s.BelegAnzWrz(f);
        // An empty floor makes neither section nor junction, and schornIndex does not advance: the
        // array has no gap, only the numbers do.
        if (n <= 0) continue;
        // a., b.
        CSchorn& section = schornAt(schornIndex++, f + 1);
        // Set after schornAt, which clears the mark by way of PrepareSchornMF.
        section.m_bHatEintritt = 1;
        auto owned = std::make_unique<CAbzweige>();
        CAbzweige* etage = owned.get();
        CModul::Append(root, etage);
        m_arrAbzweige.push_back(std::move(owned));

        // c.
        const bool sammler = s.BelegVerbArt(f) == 1 && n > 1;
        // The pieces are numbered downwards from the chimney outwards, so the count starts at the
        // total of the floor and InsertVerbMF lowers it with each piece.
        int laufend = AnzahlVerbMF(s, f);
        // Zero-based column of the position next to the chimney: 4 for three heat generators, 5
        // with kind 1. It falls by one after each position and reads the number of sections there.
        int spalte = (sammler ? 2 * n : 2 * n - 1) - 1;
        // Each floor grows its own chain, starting empty. It is hung into the junction at the end,
        // when all its parts are in it.
        CModul* kette = nullptr;
        CVerb* letztes = nullptr;
        const auto neuesVerb = [&]() -> CVerb& {
            const int index = verbIndex++;
            // Value 1: the piece stays a connecting piece, whose resistance
            // the pressure walk counts as required pressure of its heat generator.
            InsertVerbMF(index, 1, f, laufend);
            CVerb& fresh = *GetVerbAt(index);
            if (auto old = nimmAlt<CVerb>(altVerb, fresh.m_nNummer, fresh.m_nSubNummer)) {
                // The old piece keeps its values but takes the group the structure now gives this
                // position.
                old->m_nBelegungsId = fresh.m_nBelegungsId;
                m_arrVerb[static_cast<std::size_t>(index)] = std::move(old);
            }
            // Fetched again on purpose: when an old piece took the slot, the new one was destroyed
            // and the reference fresh is no longer valid.
            CVerb& v = *GetVerbAt(index);
            v.SetSettings(&m_AufBau);
            v.m_bHatEintritt = 0;
            SetVerbLuft(v);
            letztes = &v;
            return v;
        };
        const auto neueAbzweigung = [&] {
            auto junction = std::make_unique<CAbzweige>();
            CModul::Append(kette, junction.get());
            m_arrAbzweige.push_back(std::move(junction));
        };

        // d.
        for (int k = n; k >= 1; --k) {
            // i.
            for (int j = start; j < abschnitte(s, f, spalte); ++j) CModul::Append(kette, &neuesVerb());
            --spalte;
            // ii.
            if (k > 1 || sammler) {
                // With start 0 the piece made last carries the inlet and the junction comes
                // directly after it. With another start a piece is made for the inlet first and
                // the junction follows that.
                if (start == 0) {
                    if (letztes) letztes->m_bHatEintritt = 1;
                    neueAbzweigung();
                    CModul::Append(kette, &neuesVerb());
                } else {
                    CVerb& v = neuesVerb();
                    --laufend;  // the number after it stays free
                    v.m_bHatEintritt = 1;
                    CModul::Append(kette, &v);
                    neueAbzweigung();
                }
                for (int j = start + 1; j < abschnitte(s, f, spalte); ++j) CModul::Append(kette, &neuesVerb());
                --spalte;
            }
            // iii., e.
            const int wi = waermeIndex++;
            ResizeWaerme(wi + 1, true);
            // Taken over by floor and position, whatever its index was. If the floor above lost a
            // heat generator, the indices shift but the values stay with the right one.
            if (auto old = nimmAlt<CWaerme>(altWaerme, f + 1, k)) m_arrWaerme[static_cast<std::size_t>(wi)] = std::move(old);
            CWaerme& w = *GetWaermeAt(wi);
            w.SetSettings(&s);
            w.m_nNummer = f + 1;
            w.m_nSubNummer = k;
            w.m_nBelegungsId = s.m_GruppeWrz.Value(f, k - 1);
            // The input of the pressure follows the pressure mode, also for a kept heat generator.
            w.m_nUeberdruckEingabe = s.m_Ueberdruck.GetValue() != 0 ? 1 : 0;
            // Room entries are kept at the same index as the heat generators, which
            // LinkWaermeAufRaum requires of the two arrays.
            ResizeAufRaumMF(m_arrAufRaumMF, wi + 1, true);
            CAufRaum_MF& raum = *m_arrAufRaumMF[static_cast<std::size_t>(wi)];
            const int raumNr = s.m_RaumWrz.Value(f, k - 1);
            // Room data follow the room number, not the position. Two heat generators given room 2
            // both start with a copy of the old entry for room 2; a new number leaves the entry as
            // it was made.
            for (const auto& old : altRaum) {
                if (old && old->m_nRaumNr == raumNr) {
                    raum.CopyFrom(*old);
                    break;
                }
            }
            // Written after the copy, so that the entry carries its own floor and position and not
            // those of its model.
            raum.m_nBelegung = f + 1;
            raum.m_nPosition = k;
            raum.m_nRaumNr = raumNr;
            CModul::Append(kette, &w);
        }
        // f.
        etage->SetAbzweig(kette);
    }
    // 5. The transfer section below the lowest floor.
    if (s.m_Ueberstroem.GetValue() != 0) {
        // Comes after the floor loop although its step number is lower: sections are appended from
        // the head down and this one lies below them all.
        CSchorn& transfer = schornAt(schornIndex++, 0);
        transfer.m_bHatUeberstroem = 1;
        transfer.CreateUeberStroem();
    }

    // 7. Module list, settings, zone set; the arrays hold what was made.
    m_arrSchorn.resize(schornIndex);
    // InsertVerbMF leaves one unused element behind the last piece, which is dropped here.
    m_arrVerb.resize(static_cast<std::size_t>(verbIndex));
    m_arrWaerme.resize(static_cast<std::size_t>(waermeIndex));
    m_arrAufRaumMF.resize(static_cast<std::size_t>(waermeIndex));
    kopf.CollectByClass(m_ModulListe);
    kopf.SetAufBau(&s);
    kopf.SetAufRaum(&m_AufRaum);
    kopf.SetDokument(this);
    m_HosenSt.SetSettings(&s);
    // Uses the topmost section, the first of the array in this mode, where BuildAnlage takes the
    // lowest. With no section at all the zone set stays.
    if (CSchorn* first = GetSchornAt(0)) s.m_Grunddaten.SelectZoneSet(first->m_nLuftFuehrung);
    // The last element becomes the current one, for the chimney the lowest section. An empty array
    // gives 0.
    m_nAktSchorn = std::max(GetSchornAnzahl() - 1, 0);
    m_nAktWaerme = std::max(GetWaermeAnzahl() - 1, 0);
    m_nAktVerb = std::max(GetVerbAnzahl() - 1, 0);

    // 8. The common room.
    const int vorher = m_nEinRaum;
    bool gleich = true;
    // One differing room number is enough to end the common room. Without entries the flag stays
    // true, which is why the front is read below only after a test for an empty list.
    for (const auto& r : m_arrAufRaumMF)
        if (r->m_nRaumNr != m_arrAufRaumMF.front()->m_nRaumNr) gleich = false;
    m_nEinRaum = gleich ? 1 : 0;
    for (const auto& r : m_arrAufRaumMF) r->m_nEinRaum = m_nEinRaum;
    // Only the change to a common room copies type and pressure from the first entry; later builds
    // leave the input of the shared room alone.
    if (m_nEinRaum == 1 && vorher == 0 && !m_arrAufRaumMF.empty()) {
        m_AufRaum.SetStatus(kStatusFaulty);
        m_AufRaum.m_Art.SetValue(m_arrAufRaumMF.front()->m_Art.GetValue());
        m_AufRaum.m_Pl.SetValue(m_arrAufRaumMF.front()->m_Pl.GetValue());
    } else if (m_nEinRaum == 0 && vorher != 0) {
        int art = m_AufRaum.m_Art.GetValue();
        // Only types 0 and 1 are passed on to the single rooms, another one becomes 0. Type 1 then
        // gives each entry the values 4.0 and 1.5, type 0 gives 3.0 and 2.0.
        if (art != 0 && art != 1) art = 0;
        for (const auto& r : m_arrAufRaumMF) {
            r->m_Art.SetValue(art);
            r->m_Pl.SetValue(art == 0 ? 3.0 : 4.0);
            r->m_Pl.SetState(2);
            r->m_dExponent.SetValue(art == 0 ? 2.0 : 1.5);
        }
    }
    // Has to wait until the common-room flag is settled and both arrays have their final size, as
    // it reads all three.
    LinkWaermeAufRaum();

    // 9. The top piece is the topmost section here.
    for (const auto& m : m_arrSchorn) dynamic_cast<CSchorn&>(*m).m_bSonderabschnitt = 0;
    // The marks were cleared for every section first, since one taken over may have been the top
    // piece before.
    if (s.m_Aufsatz.GetValue() != 0 && !m_arrSchorn.empty()) {
        CSchorn& top = *GetSchornAt(0);
        top.m_bSonderabschnitt = 1;
        top.m_dAnteilFreien.SetValue(100.0);
        top.m_nHerstellerSystem = CKestrelApp::GetProfileInt("Global", "HerstellerSysA", 0);
    }
    // 10. The old objects that were not taken go with the lists.
}

}  // namespace kestrel
