// The installation room of a project: Pl, the import from the text interface
// file, the proposed duct, the output lines, copy, storage and pages.

#include "components/heat/aufraum/AufRaum.h"

#include "calc/grunddaten/AnlagenZugriff.h"
#include "calc/kennlinie/WRZKennlinie.h"
#include "components/flue/ModulSeiten.h"
#include "components/flue/Querschnitt.h"
#include "foundation/app/DocumentQuery.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/strings/StringTable.h"
#include "foundation/units/UnitTable.h"
#include "foundation/util/Numeric.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Format.h"

#include <cmath>
#include <stdexcept>

namespace kestrel {

KESTREL_IMPLEMENT_DYNCREATE(CAufRaum, CObject, 1)

namespace {


// String ids.
constexpr unsigned kHintHilfeEinheit = 74;
constexpr unsigned kRangePl = 148;
constexpr unsigned kTextAufstellraum = 10000;
constexpr unsigned kTextRingspalt = 10002;
constexpr unsigned kTextFoerderdruckZuluft = 10003;
constexpr unsigned kTextExponent = 10004;
constexpr unsigned kTextArtBasis = 262;  // + kind: the print text of the kind
constexpr unsigned kTextLeitung = 10356;

// Document keys.
constexpr int kKeyZuluft = 15;
constexpr int kKeyPlVolllast = 17;
constexpr int kKeyExponent = 10;
constexpr int kKeyMassenstrom = 42;
constexpr int kKeyPlTeillast = 61;

// Catalogue masks and types of the duct's resistances.
constexpr int kMaskeImport = 193;
constexpr int kMaskeVorschlag = 1;
constexpr int kTypRichtungsaenderung = 2;
constexpr int kTypEintritt = 28;
constexpr int kTypAustritt = 26;
constexpr int kTypKnick = 1;
constexpr int kTypUeberstroemoeffnung = 24;

AufRaumGrenzen& grenzen() {
    static AufRaumGrenzen g;
    return g;
}

// The flag is kept outside the limits struct, so ForgetLimits has to reset both.
bool& grenzenGelesen() {
    static bool read = false;
    return read;
}

// The fallback is text because it passes through the same conversion as an entry from the profile.
double profileNumber(std::string_view key, std::string_view fallback) {
    return StringToDouble(CKestrelApp::GetProfileString(CAufRaum::kClassKey, key, fallback));
}

// A double the document hands out by address; null when it has none.
const double* documentDouble(int key) {
    return CKestrelApp::QueryActiveDocumentPtr<const double>(key);
}

// Writes a pressure from the document in the compact form that m_Pl uses. Pa is both the stored
// and the shown unit here, which matches the fixed "Pa" in AddAusgabe.
std::string druckText(double value) {
    CWDouble item;
    item.SetAttributes(0, 0, 0, 0, WerteKind::kDecimal, Unit::Pa, Unit::Pa, 0, kStateUser, 0, 0.0, 0.0, 0);
    item.SetValue(value);
    return item.GetCompactText(false);
}

}  // namespace

AufRaumGrenzen AufRaumGrenzen::Lesen() {
    AufRaumGrenzen g;
    g.plMin = profileNumber("Plmin", "0.0");
    g.plMax = profileNumber("Plmax", "100.0");
    g.unitPl = CQMTBase::LoadUnitSetting(CAufRaum::kClassKey, CAufRaum::kIdPl, "768 # 0x0300");
    return g;
}

const AufRaumGrenzen& CAufRaum::Grenzen() {
    // The flag is set after the reading, so an exception during it leaves the limits unread and
    // the next call tries again.
    if (!grenzenGelesen()) {
        grenzen() = AufRaumGrenzen::Lesen();
        grenzenGelesen() = true;
    }
    return grenzen();
}

void CAufRaum::ForgetLimits() {
    grenzen() = AufRaumGrenzen{};
    grenzenGelesen() = false;
}

CAufRaum::CAufRaum() { setItemAttributes(); }

void CAufRaum::setItemAttributes() {
    const AufRaumGrenzen& g = Grenzen();
    // Of the two items only m_Pl has a range, from the profile, by default 0 to 100 Pa. m_Art gets
    // none, and Validate does not check it.
    m_Pl.SetAttributes(kIdPl, 0, kHintHilfeEinheit, WerteCaps::kHelp | WerteCaps::kUnit, WerteKind::kDecimal,
                       g.unitPl, Unit::Pa, 1125, kStateUser, kRangePl, g.plMin, g.plMax, 0);
    m_Art.SetAttributes(kIdArt, 0, kHintHilfe, WerteCaps::kHelp, WerteKind::kAny, 0, 0, 0, kStateUser, 0, 0.0, 0.0, 0);
}

// --- Required supply-air pressure ---------------------------------------------------

double CAufRaum::CalcPl(const AbgasZustand& state, const IAufBauEWerte* structure) {
    // For the other kinds the stored pressure is the answer, whatever the state and the structure
    // are.
    if (m_Art.GetValue() != ZuluftArt::kVerbrennungsluftleitung) return m_Pl.GetValue();
    // The structure has to be handed over beforehand, because CalcZustand is not given it.
    m_VerbLuft.SetSettings(structure);
    // Step -1: the duct starts a fresh list of per-state values every time.
    m_Pl.SetValue(m_VerbLuft.CalcZustand(state, CurrentCaseCode(), -1));
    return m_Pl.GetValue();
}

// --- Import from the text interface file ---------------------------------------------

void CAufRaum::ReadSchnittstelle(std::string_view file) {
    auto read = [&](std::string_view key) {
        return CKestrelApp::ReadPrivateProfileString(kSchnittstelle, key, "", file);
    };
    const std::string element = read("Element");
    // The element decides the kind: an opening to the outside gives 3 Pa and a supply duct is read
    // in detail. Everything else, a missing entry included, falls to the last branch with 4 Pa.
    if (element == "Öffnung ins Freie") {
        m_Art.SetValue(ZuluftArt::kHeizraum);
        m_Pl.SetValue(3.0);
    } else if (element == "Verbrennungsluftzuleitung") {
        m_Art.SetValue(ZuluftArt::kVerbrennungsluftleitung);
        CVerbLuft& duct = m_VerbLuft;
        // The length is entered text: read in the length's shown unit.
        if (const std::string length = read("Länge"); !length.empty()) duct.m_Laenge.SetText(length);
        // A missing area leaves the dimensions as they were.
        if (!read("Querschnitt").empty()) {
            // The file's area is divided by 10000 to get m²: 314.16 becomes 0.031416 m², which as
            // a round duct gives a diameter of 0.2 m.
            const double area =
                CKestrelApp::ReadPrivateProfileDouble(kSchnittstelle, "Querschnitt", file, 0.0) / 10000.0;
            // A shape with none of the four names below leaves form and dimensions unchanged, even
            // though an area was given.
            const std::string shape = read("Querschnittsform");
            if (shape == "Rund") {
                duct.m_QForm.SetValue(QForm::kRund);
                duct.m_Durchmesser.SetValue(std::sqrt(4.0 * area / kPi));
            } else if (shape == "Quadratisch") {
                duct.m_QForm.SetValue(QForm::kQuadrat);
                duct.m_Weite1.SetValue(std::sqrt(area));
            } else if (shape == "Rechteckig") {
                // The file gives an area but no sides, so a side ratio of 1 to 1.5 is assumed:
                // 0.015 m² gives 0.1 m by 0.15 m.
                const double a = std::sqrt(area / 1.5);
                duct.m_QForm.SetValue(QForm::kRechteck);
                duct.m_Weite1.SetValue(a);
                duct.m_Weite2.SetValue(1.5 * a);
            } else if (shape == "Oval") {
                // The oval counts as an ellipse with axes in the ratio 1 to 1.5 and an area of pi
                // / 4 * a * 1.5a. An area of 0.0471 m² gives 0.2 m and 0.3 m.
                const double a = std::sqrt(4.0 * area / (1.5 * kPi));
                duct.m_QForm.SetValue(QForm::kOval);
                duct.m_Weite1.SetValue(a);
                duct.m_Weite2.SetValue(1.5 * a);
            }
        }
        // A missing, zero or negative number adds no bends, while the inlet and the outlet are
        // entered for every duct.
        const int bends = CKestrelApp::ReadPrivateProfileInt(kSchnittstelle, "AnzahlRichtungsänderungen", file, 0);
        if (bends > 0)
            duct.m_Zeta.AddCatalogueEntries(kTypRichtungsaenderung, 90.0, 0, kMaskeImport, bends, 0, 0.0, {});
        duct.m_Zeta.AddCatalogueEntries(kTypEintritt, 0.0, 0, kMaskeImport, 1, 0, 0.0, {});
        duct.m_Zeta.AddCatalogueEntries(kTypAustritt, 0.0, 0, kMaskeImport, 1, 0, 0.0, {});
        const bool faulty = duct.Validate(nullptr, nullptr);
        duct.SetStatus(faulty ? kStatusFaulty : kStatusValid);
        // The geometry is derived only from dimensions that passed the check.
        if (!faulty) duct.UpdateGeometrie();
    } else {
        m_Art.SetValue(ZuluftArt::kLueftungsverbund);
        m_Pl.SetValue(4.0);
    }
    // The check of the whole room comes last, when kind, pressure and duct are settled; for a duct
    // it includes the duct once more.
    const bool faulty = Validate(nullptr, nullptr);
    m_nStatus = faulty ? kStatusFaulty : kStatusValid;
}

// --- Proposed duct ----------------------------------------------------------------

void CAufRaum::ProposeVerbLuft() {
    const double* m = documentDouble(kKeyMassenstrom);
    // Without a mass flow in the document it counts as 0, and the proposed diameter is then 0 too.
    const double massFlow = m ? *m : 0.0;
    m_Art.SetValue(ZuluftArt::kVerbrennungsluftleitung);
    CVerbLuft& duct = m_VerbLuft;
    // Without profile entries the proposal takes a length of 1.0, a roughness of 0.001 and a
    // temperature of 15.
    duct.m_Laenge.SetValue(profileNumber("Ldef", "1.0"));
    duct.m_Rauigkeit.SetValue(profileNumber("rdef", "0.001"));
    duct.m_Temperatur.SetValue(profileNumber("Tldef", "15"));
    // The cross-section of 0.24 (0.9 m)^0.7 as a round duct, to the centimetre.
    const double d = RoundTo(std::sqrt(0.24 * std::pow(0.9 * massFlow, 0.7) * 4.0 / kPi), 100.0);
    duct.m_QForm.SetValue(QForm::kRund);
    duct.m_Durchmesser.SetValue(d);
    // Form and diameter have to be set before the geometry is derived from them.
    duct.UpdateGeometrie();
    // Clearing the set first keeps a repeated proposal from piling up resistances.
    duct.m_Zeta.ResetAllEntries();
    duct.m_Zeta.AddCatalogueEntries(kTypKnick, 90.0, 0, kMaskeVorschlag, 1, 0, 0.0, {});
    duct.m_Zeta.AddCatalogueEntries(kTypUeberstroemoeffnung, 0.0, 0, kMaskeVorschlag, 1, 0, 0.0, {});
}

// --- Output lines ---------------------------------------------------------------------

void CAufRaum::AddAusgabe(AusgabeZeilen& lines, int& counter) {
    const int art = m_Art.GetValue();
    const bool leitung = art == ZuluftArt::kVerbrennungsluftleitung;
    // The cast gives null without an active structure or for one that lacks this interface; the
    // room is then listed.
    const auto* mode = dynamic_cast<const IAufBauEBetriebsweise*>(AktiveAufBauE());
    // Under positive pressure the room matters only with a duct.
    if (mode && mode->IsUeberdruck() && !leitung) return;

    // The number is taken after the early return, so a room that is left out leaves no gap in the
    // numbering.
    ++counter;
    // The row is kept apart because the duct's listing at the end gets the counter itself and may
    // advance it.
    const int row = counter;
    AddAusgabeZeile(lines, row, 0, 0, CAusgabeZeile::kWertZeile).m_Spalte[CAusgabeZeile::kBezeichnung] =
        LoadString(kTextAufstellraum);

    const bool luftAbgas = CKestrelApp::QueryActiveDocument(kKeyZuluft) != 0;
    CAusgabeZeile& kind = AddAusgabeZeile(lines, row, 0, 0, CAusgabeZeile::kInfoZeile);
    if (luftAbgas) {
        kind.m_Spalte[CAusgabeZeile::kBezeichnung] = LoadString(kTextRingspalt);
    } else {
        kind.m_Spalte[CAusgabeZeile::kBezeichnung] = text::ToUpper(LoadString(kTextAufstellraum));
        // The texts of the kinds have consecutive ids in the order of the kind values: kind 2
        // takes 264.
        kind.m_Spalte[CAusgabeZeile::kWert1] = LoadString(kTextArtBasis + static_cast<unsigned>(art));
    }

    // Both pointers stay null for a kind without a duct or annular gap, and the line then shows
    // the room's own m_Pl.
    const double* volllast = nullptr;
    const double* teillast = nullptr;
    if (luftAbgas || leitung) {
        volllast = documentDouble(kKeyPlVolllast);
        teillast = documentDouble(kKeyPlTeillast);
    }
    CAusgabeZeile& pl = AddAusgabeZeile(lines, row, 0, 0, CAusgabeZeile::kWertZeile);
    pl.m_Spalte[CAusgabeZeile::kBezeichnung] = LoadString(kTextFoerderdruckZuluft);
    if (volllast) {
        pl.m_Spalte[CAusgabeZeile::kWert1] = druckText(*volllast);
        // The part-load value goes into the second column and appears only next to a full-load
        // value.
        if (teillast) pl.m_Spalte[CAusgabeZeile::kWert1 + 1] = druckText(*teillast);
        pl.m_Spalte[CAusgabeZeile::kEinheit] = "Pa";
    } else {
        pl.m_Spalte[CAusgabeZeile::kWert1] = m_Pl.GetCompactText(false);
        // m_Pl is written in the unit the user chose for it, unlike the document's values, which
        // are written in Pa.
        pl.m_Spalte[CAusgabeZeile::kEinheit] = std::string(m_Pl.GetUnitName());
    }

    if (CBelegungsLauf::Mehrfachbelegung()) {
        if (const double* exponent = documentDouble(kKeyExponent)) {
            CAusgabeZeile& e = AddAusgabeZeile(lines, row, 0, 0, CAusgabeZeile::kWertZeile);
            e.m_Spalte[CAusgabeZeile::kBezeichnung] = LoadString(kTextExponent);
            e.m_Spalte[CAusgabeZeile::kWert1] = text::Format("%.1f", *exponent);
        }
    }
    // With the annular gap the duct is not listed, even when the kind says duct.
    if (leitung && !luftAbgas) m_VerbLuft.AddAusgabe(lines, counter);
}

// --- Copy, comparison, storage -----------------------------------------------------------

void CAufRaum::CopyFrom(const CAufRaum& other) {
    if (&other == this) return;
    m_nStatus = other.m_nStatus;
    m_Pl.CopyFrom(other.m_Pl);
    m_Art.CopyFrom(other.m_Art);
    m_VerbLuft.CopyFrom(other.m_VerbLuft);
}

bool CAufRaum::IsEqual(const CAufRaum& other) const {
    // The status is compared as well, so two rooms with the same input but different statuses
    // count as different.
    return m_nStatus == other.m_nStatus && m_Art.GetValue() == other.m_Art.GetValue() &&
           m_Pl.GetValue() == other.m_Pl.GetValue() && m_VerbLuft.IsEqual(other.m_VerbLuft);
}

void CAufRaum::Serialize(archive::CArchive& ar) {
    if (ar.IsStoring()) {
        serializeMembers(ar);
        return;
    }
    // Read into a copy, so that a short or damaged file leaves the room as it was.
    CAufRaum loaded;
    // Starting from the present values matters for what a file does not hold: after reading an
    // ".SPD" file the room still has its duct.
    loaded.CopyFrom(*this);
    loaded.serializeMembers(ar);
    CopyFrom(loaded);
}

void CAufRaum::serializeMembers(archive::CArchive& ar) {
    m_Pl.Serialize(ar);
    m_Art.Serialize(ar);
    // The test applies to both directions, so an ".SPD" file is written without the duct and read
    // back the same way.
    if (!ar.FileNameEndsWith(".SPD")) m_VerbLuft.Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(m_nStatus);
    } else {
        std::int32_t status = 0;
        ar >> status;
        m_nStatus = status;
    }
}

// --- Tree and pages ------------------------------------------------------------------------

AufRaumBaumEintrag CAufRaum::GetTreeEntry() const { return {kTextLeitung, m_VerbLuft.GetStatus(), 1}; }

void CAufRaum::CreatePages(PageList& pages) {
    auto copy = std::make_unique<CAufRaum>();
    copy->CopyFrom(*this);
    // The plain pointer stays valid after the copy moves into PageWithCopy, because the object
    // itself stays where it is on the heap.
    CAufRaum* edited = copy.get();
    std::unique_ptr<IPage> page =
        CreatePage(PageRequest("CDlgAufRaum", 168, edited, AufRaumSeite{.raum = edited, .struktur = AktiveAufBauE()}));
    if (!page) return;
    pages.push_back(std::make_unique<PageWithCopy<CAufRaum>>(std::move(copy), std::move(page)));

    // The duct page works on the duct inside the same copy, so it must not outlive the room page
    // that owns it.
    const PageRequest duct("CDlgVLuftLeitung", 507, &edited->m_VerbLuft,
                           LuftLeitungSeite{.leitung = &edited->m_VerbLuft,
                                            .katalogart = kMaskeImport,
                                            .seitenmodus = CVerbLuft::kBildAufstellraum});
    // The room page comes first and the duct page second, the order UpdateTreeStatus expects. If
    // the duct page cannot be created the list is one short, and UpdateTreeStatus throws when
    // given that list alone.
    if (std::unique_ptr<IPage> second = CreatePage(duct)) pages.push_back(std::move(second));
}

int CAufRaum::UpdateTreeStatus(const PageList& pages, int* childImage) {
    if (pages.size() < 2 || !pages[0] || !pages[1])
        throw std::invalid_argument("the installation room takes back its room page and its duct page");
    const auto* copy = dynamic_cast<const CAufRaum*>(pages[0]->Request().owner);
    if (copy && copy != this) {
        // The document is marked before the copy is taken over, while a difference can still be
        // seen.
        if (IsDifferent(*copy))
            if (IKestrelDocWerte* doc = AktivesDokument()) doc->SetModifiedFlag(true);
        CopyFrom(*copy);
    }
    const auto* seite = pages[1]->Request().Settings<LuftLeitungSeite>();
    // The duct page's resistances are taken from that page's own duct, which with pages from
    // CreatePages is the one in the room's copy.
    if (const CVerbLuft* duct = seite ? seite->leitung : nullptr; duct && duct != &m_VerbLuft)
        m_VerbLuft.m_Zeta.CopyFrom(duct->m_Zeta);
    const bool faulty = Validate(nullptr, nullptr);
    m_nStatus = faulty ? kStatusFaulty : kStatusValid;
    // As in the import, the geometry is derived only for a duct whose input is valid.
    if (m_Art.GetValue() == ZuluftArt::kVerbrennungsluftleitung && m_nStatus == kStatusValid)
        m_VerbLuft.UpdateGeometrie();
    if (childImage) *childImage = m_VerbLuft.m_Zeta.GetStatus();
    return m_nStatus;
}

// --- Validation ----------------------------------------------------------------------------

bool CAufRaum::Validate(std::string* message, std::vector<int>* failedIds) {
    // True means failure, and every call also sets m_nStatus.
    bool failed = ValidateItems({&m_Pl}, message, failedIds);
    // Faults in the duct count only while the room uses it; with another kind a faulty duct does
    // not make the room faulty.
    if (m_Art.GetValue() == ZuluftArt::kVerbrennungsluftleitung) {
        // The duct's text is collected apart and appended, so the room's own message stays in
        // front. The failed ids of both go into the one list.
        std::string ductMessage;
        if (m_VerbLuft.Validate(&ductMessage, failedIds)) failed = true;
        if (message) *message += ductMessage;
    }
    m_nStatus = failed ? kStatusFaulty : kStatusValid;
    return failed;
}

}  // namespace kestrel
