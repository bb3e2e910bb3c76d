// The room entries of multiple occupancy: the flow scaling of the room
// pressure, the preset of Pl, copy, storage, the room page and the sizing of
// the entry list.

#include "calc/grunddaten/AnlagenZugriff.h"
#include "components/heat/aufraum/AufRaum.h"
#include "foundation/units/UnitTable.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace kestrel {

// Scales the supply-air pressure of a room entry with the flue-gas flow and carries a list of such
// entries through the input page. CreatePages gives the page its own copy of the list;
// UpdateTreeStatus later compares, copies back and validates the entries one by one, matching them
// by index. The list must therefore keep its order between the two calls. CalcDruck works on the
// two mass flows in the entry, which must be filled in before it runs.
KESTREL_IMPLEMENT_DYNCREATE(CAufRaum_MF, CObject, 1)

namespace {

constexpr unsigned kHintVorschlagEinheit = 111;
constexpr unsigned kRangePl = 148;

void serializeInt(archive::CArchive& ar, std::int32_t& value) {
    if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
}

}  // namespace

CAufRaum_MF::CAufRaum_MF() {
    setItemAttributes(AufRaumGrenzen::Lesen());
    // Kind and pressure must fit together: 4.0 is what GetVorgabePl returns for connected rooms,
    // so a new entry starts on its own preset.
    m_Art.SetValue(ZuluftArt::kLueftungsverbund);
    m_dExponent.SetValue(1.5);
    m_Pl.SetValue(4.0);
}

void CAufRaum_MF::setItemAttributes(const AufRaumGrenzen& g) {
    m_Art.SetAttributes(kIdArt, 0, kHintAuswahl, WerteCaps::kHelp | WerteCaps::kChoice, WerteKind::kAny, 0, 0, 0,
                        kStateUser, 0, 0.0, 0.0, 0);
    m_Pl.SetAttributes(kIdPl, 0, kHintVorschlagEinheit, WerteCaps::kProposal | WerteCaps::kHelp | WerteCaps::kUnit,
                       WerteKind::kDecimal, g.unitPl, Unit::Pa, 1125, kStatePreset, kRangePl, g.plMin, g.plMax, 0);
}

double CAufRaum_MF::CalcDruck() {
    // A room without a reference flow has no ratio to scale by: it keeps Pl.
    if (m_dRefMassenstrom == 0.0)
        m_dRaumDruck = m_Pl.GetValue();
    else
        m_dRaumDruck = m_Pl.GetValue() * std::pow(m_dAktMassenstrom / m_dRefMassenstrom, m_dExponent.GetValue());
    return m_dRaumDruck;
}

double CAufRaum_MF::GetVorgabePl() const { return m_Art.GetValue() == ZuluftArt::kLueftungsverbund ? 4.0 : 3.0; }

// --- Copy, comparison, storage -----------------------------------------------------

void CAufRaum_MF::CopyFrom(const CAufRaum_MF& other) {
    if (&other == this) return;
    // The mass flows and m_dRaumDruck are not copied: the target keeps its own, so taking a page's
    // copy back does not disturb a running calculation's values.
    m_nStatus = other.m_nStatus;
    m_Art.CopyFrom(other.m_Art);
    m_dExponent.CopyFrom(other.m_dExponent);
    m_Pl.CopyFrom(other.m_Pl);
    m_nBelegung = other.m_nBelegung;
    m_nPosition = other.m_nPosition;
    m_nRaumNr = other.m_nRaumNr;
    m_nEinRaum = other.m_nEinRaum;
}

bool CAufRaum_MF::IsEqual(const CAufRaum_MF& other) const {
    // Compares input only. Status, mass flows and the computed pressure do not count, so they
    // cannot mark the document modified.
    return m_nEinRaum == other.m_nEinRaum && m_nRaumNr == other.m_nRaumNr && m_nPosition == other.m_nPosition &&
           m_nBelegung == other.m_nBelegung && m_Art.GetValue() == other.m_Art.GetValue() &&
           m_Pl.GetValue() == other.m_Pl.GetValue() && m_dExponent.GetValue() == other.m_dExponent.GetValue();
}

void CAufRaum_MF::Serialize(archive::CArchive& ar) {
    // The order of these calls is the file layout, for loading as well as storing; moving one
    // makes existing files unreadable.
    m_Art.Serialize(ar);
    m_dExponent.Serialize(ar);
    m_Pl.Serialize(ar);
    std::int32_t status = m_nStatus;
    serializeInt(ar, status);
    m_nStatus = status;
    serializeInt(ar, m_nBelegung);
    serializeInt(ar, m_nPosition);
    serializeInt(ar, m_nEinRaum);
}

// --- Page -------------------------------------------------------------------------

void CAufRaum_MF::CreatePages(PageList& pages, const AufRaumMFListe& entries) {
    // The page settings hold only a raw pointer to this list. Moving the unique_ptr into
    // PageWithCopy below leaves the list at the same address, so the pointer stays good as long as
    // that page object lives.
    auto copies = std::make_unique<AufRaumMFListe>();
    ResizeAufRaumMF(*copies, static_cast<int>(entries.size()), false);
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i]) (*copies)[i]->CopyFrom(*entries[i]);
    PageRequest request("CDlgAufraumMF_V2", 1546, this, AufRaumMFSeite{.kopien = copies.get()});
    request.title = std::string(GetClassKey());
    std::unique_ptr<IPage> page = CreatePage(request);
    if (!page) return;
    pages.push_back(std::make_unique<PageWithCopy<AufRaumMFListe>>(std::move(copies), std::move(page)));
}

int CAufRaum_MF::UpdateTreeStatus(const PageList& pages, AufRaumMFListe& entries) {
    const AufRaumMFListe* copies = nullptr;
    // If several pages carry the template, the last one wins. Without such a page copies stays
    // null, and the entries are only validated.
    for (const auto& page : pages)
        if (page && page->Request().templateId == 1546)
            if (const auto* seite = page->Request().Settings<AufRaumMFSeite>()) copies = seite->kopien;
    bool modified = false;
    bool failed = false;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        CAufRaum_MF* entry = entries[i].get();
        if (!entry) continue;
        if (copies && i < copies->size() && (*copies)[i]) {
            // The comparison has to come before CopyFrom, after which the two would be equal.
            if (entry->IsDifferent(*(*copies)[i])) modified = true;
            entry->CopyFrom(*(*copies)[i]);
        }
        // Validate returns true when a check fails, not when it passes.
        if (entry->Validate(nullptr, nullptr)) failed = true;
    }
    if (modified)
        if (IKestrelDocWerte* doc = AktivesDokument()) doc->SetModifiedFlag(true);
    m_nStatus = failed ? kStatusFaulty : kStatusValid;
    return m_nStatus;
}

// --- CQMTBase ---------------------------------------------------------------------

void CAufRaum_MF::SetDefault(CWerte& item) {
    if (&item != &m_Pl) return;
    m_Pl.SetValue(GetVorgabePl());
    m_Pl.SetState(kStatePreset);
}

void CAufRaum_MF::OnUnitChanged(CWerte& item) {
    if (&item == &m_Pl) SaveUnitSetting(m_Pl);
}

bool CAufRaum_MF::OnValueChanged(CWerte& item) {
    if (&item != &m_Pl) return false;
    // A value equal to the preset stays a preset; any other counts as entered.
    const CWDouble entered = m_Pl;
    // SetDefault overwrites m_Pl, which is why the input was saved first. For connected rooms an
    // input of 4.0 remains a preset, while 3.5 is put back and marked as the user's.
    SetDefault(m_Pl);
    if (m_Pl.GetValue() != entered.GetValue()) {
        m_Pl.CopyFrom(entered);
        m_Pl.SetState(kStateUser);
    }
    return true;
}

bool CAufRaum_MF::Validate(std::string* message, std::vector<int>* failedIds) {
    return ValidateItems({&m_Pl}, message, failedIds);
}

// --- The list of entries ---------------------------------------------------------

void ResizeAufRaumMF(AufRaumMFListe& entries, int count, bool keep, int at) {
    if (count < 0) count = 0;
    const auto wanted = static_cast<std::size_t>(count);
    if (entries.size() > wanted) {
        if (keep) return;
        const std::size_t surplus = entries.size() - wanted;
        const std::size_t start = at < 0 ? wanted : static_cast<std::size_t>(at);
        // Keeps the erased range inside the list. With 5 entries and count 3 the surplus is 2: at
        // = 1 removes entries 1 and 2 and leaves 0, 3 and 4, while at = 4 is greater than 3 and
        // throws.
        if (start > entries.size() - surplus)
            throw std::invalid_argument("room entries from " + std::to_string(start) + ": only " +
                                        std::to_string(entries.size()) + " entries");
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(start),
                      entries.begin() + static_cast<std::ptrdiff_t>(start + surplus));
        return;
    }
    while (entries.size() < wanted) entries.push_back(std::make_unique<CAufRaum_MF>());
}

}  // namespace kestrel
