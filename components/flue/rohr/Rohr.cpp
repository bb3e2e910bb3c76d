// Pipe section: construction, archive, copy, equality and the module
// operations that work on the stored data.

#include "components/flue/rohr/Rohr.h"

#include "calc/grunddaten/AnlagenZugriff.h"
#include "calc/grunddaten/Grunddaten.h"
#include "components/flue/abluftventil/AbluftVentil.h"
#include "components/flue/rohr/RohrAufbau.h"
#include "components/flue/ueberstroem/UeberStroem.h"
#include "components/flue/verbluft/VerbLuft.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/tables/ConstructionTables.h"
#include "foundation/tables/Datenbank.h"
#include "foundation/units/UnitTable.h"
#include "foundation/util/Numeric.h"

#include <algorithm>

namespace kestrel {

KESTREL_IMPLEMENT_DYNAMIC(CRohr, CModul, 1)

namespace {

// Hint and range texts of the items the base gives attributes.
constexpr unsigned short kHintBezeichnung = 214;
constexpr unsigned short kHintBezeichnungSchacht = 215;
constexpr unsigned short kHintBezeichnung2 = 222;
constexpr unsigned short kHintWandModus = 223;
constexpr unsigned short kRangeWinkel = 91;
constexpr unsigned short kRangeVersatz = 59;

// State shared by all sections. The count of living sections decides how long the inner tables
// stay loaded: the constructor fills them when they are empty, and the destructor of the last
// section drops them.
struct Geteilt {
    int lebende = 0;
    InnenTabellen innen;
    int rsVariante = 1;
    int copyMode = RohrKopie::kAlles;
};

// A function-local static is built on first use, so a section constructed during static
// initialisation of another source file still finds it ready.
Geteilt& geteilt() {
    static Geteilt g;
    return g;
}

// A 32-bit int member in both directions.
void io32(archive::CArchive& ar, std::int32_t& v) {
    if (ar.IsStoring()) ar << v;
    else ar >> v;
}

// Makes deep copies, so the two sections never share a state. An empty slot stays an empty slot:
// leaving it out would move the later states to a wrong step index.
void copyStates(CRohr::Zustaende& to, const CRohr::Zustaende& from) {
    to.clear();
    to.reserve(from.size());
    for (const auto& s : from) to.push_back(s ? std::make_unique<CRechnen>(*s) : nullptr);
}

// The text before the character that precedes a tab (older files kept a
// number behind the name).
void schneideVorTab(CWString& name) {
    const std::string& text = name.GetValue();
    const auto tab = text.find('\t');
    if (tab == std::string::npos) return;
    // For "Rohr#", a tab and "7", the tab is at index 5 and the first 4 characters, "Rohr",
    // remain. A tab at index 0 gives an empty name, since 0 - 1 would wrap to a huge length.
    name.SetValue(text.substr(0, tab == 0 ? 0 : tab - 1));
}

// The material table, null when it is not open.
CMaterialTable* materialTabelle() {
    CDatenbank* db = GetDatenbank();
    CMaterialTable* material = db ? db->Material() : nullptr;
    return material && material->IsOpen() ? material : nullptr;
}

// The name found is compared in full, so a seek that stops at a different record does not count as
// a match. An empty name is refused before the table is touched.
bool istMaterialName(CMaterialTable& material, const std::string& name) {
    return !name.empty() && material.SeekBez(name) && FieldText(material.BEZ) == name;
}

}  // namespace

// --- Shared state ------------------------------------------------------------------

int CRohr::GetCopyMode() noexcept { return geteilt().copyMode; }
// The mode holds for every section until it is set again. Whoever narrows it for one operation
// must put the previous value back, or later copies will leave out parts.
void CRohr::SetCopyMode(int mode) noexcept { geteilt().copyMode = mode; }
int CRohr::GetRSVariante() noexcept { return geteilt().rsVariante; }
const InnenTabellen& CRohr::GetInnenTabellen() noexcept { return geteilt().innen; }
int CRohr::GetLebendeAbschnitte() noexcept { return geteilt().lebende; }

void CRohr::ReadInnenTabellen() {
    Geteilt& g = geteilt();
    // Without a living section nothing is read: the next constructor finds the tables empty and
    // loads them itself.
    if (g.lebende > 0) g.innen = kestrel::ReadInnenTabellen();
}

// --- Construction --------------------------------------------------------------------

CRohr::CRohr() : m_pAbluftVentil(std::make_unique<CAbluftVentil>()) {
    using namespace WerteCaps;
    using namespace WerteKind;
    m_strHerstellerKennzeichnung.SetAttributes(1743, 0, kHintHilfe, kHelp, kAny, 0, 0, 0, kStateUser, 0, 0.0, 0.0,
                                               0);
    m_strBezeichnung.SetAttributes(1083, 0, kHintBezeichnung, kPresets | kHelp | kFreeInput, kAny, 0, 0, 0,
                                   kStateUser, 0, 0.0, 0.0, 0);
    m_strBezeichnungSchacht.SetAttributes(1185, 0, kHintBezeichnungSchacht, kHelp | kFreeInput, kAny, 0, 0, 0,
                                          kStateUser, 0, 0.0, 0.0, 0);
    m_strBezeichnung2.SetAttributes(1084, 0, kHintBezeichnung2, kHelp | kFreeInput | kChoice, kAny, 0, 0, 0,
                                    kStateUser, 0, 0.0, 0.0, 0);
    m_nWandModus.SetAttributes(1638, 0, kHintWandModus, kHelp, 0, 0, 0, 0, kStateUser, 0, 0.0, 0.0, 0);
    // A new section starts with its wall described by layers. KonvertiereWandVor53 relies on the
    // same meaning and treats any other value as a wall given by its resistance.
    m_nWandModus.SetValue(1);
    m_dAufbauHoehe.SetAttributes(1038, 0, kHintHilfe, kHelp, kDecimal, Unit::m, Unit::m, 0, kStateUser, 0, 0.0, 0.0,
                                 0);
    m_dVersatzWinkel.SetAttributes(1218, 0, 0, 0, kUnsignedDecimal, 0, 0, 0, kStateUser, kRangeWinkel, 0.0, 80.0, 0);
    m_dVersatzV.SetAttributes(1219, 0, 0, 0, kUnsignedDecimal, 0, 0, 0, kStateUser, kRangeVersatz, 0.0, 99999.0, 0);
    m_dVersatzL.SetAttributes(1220, 0, 0, 0, kUnsignedDecimal, 0, 0, 0, kStateUser, kRangeVersatz, 0.0, 99999.0, 0);
    m_dVersatzH.SetAttributes(1221, 0, 0, 0, kUnsignedDecimal, 0, 0, 0, kStateUser, kRangeVersatz, 0.0, 99999.0, 0);

    Geteilt& g = geteilt();
    ++g.lebende;
    // The empty round table is the mark for "not loaded". If reading leaves it empty, the next
    // section constructed tries again.
    if (g.innen.rund.empty()) g.innen = kestrel::ReadInnenTabellen();
    // The profile is read for each new section, so a changed setting takes effect with the next
    // construction, for the shared variant as well.
    g.rsVariante = CKestrelApp::GetProfileInt("Global", "RSVariante", 1);
    SetSegmentWaermebilanzA(g.rsVariante != 0);
}

CRohr::~CRohr() {
    Geteilt& g = geteilt();
    // Counts down first, so the last section to go sees 0 and releases the tables. Each
    // constructor must therefore be matched by exactly one destructor.
    if (--g.lebende == 0) g.innen = {};
}

int CRohr::AddRechnen(Zustaende& list) {
    // The new state is appended at the end, and the returned index is its position: 0 for the
    // first state of an empty list.
    list.push_back(std::make_unique<CRechnen>(nullptr));
    return static_cast<int>(list.size()) - 1;
}

// --- Structure -------------------------------------------------------------------------

void CRohr::SetSettings(const IAufBauEWerte* settings) {
    m_pSettings = settings;
    // Both pointers name the same settings object; the second is null when the settings do not
    // offer the pipe interface. Set them together, since the rest of the class reads either one.
    // The section does not own the settings and never deletes them.
    m_pAufbau = dynamic_cast<const IAufBauERohr*>(settings);
}

const IAufBauERohr* CRohr::Aufbau() const { return m_pAufbau; }

CGrunddaten* CRohr::Grunddaten() const { return m_pSettings ? m_pSettings->GetGrunddaten() : nullptr; }

// --- Owned parts ---------------------------------------------------------------------

void CRohr::CreateVerbLuft(const IAufBauEWerte* settings) {
    // An existing duct is kept with its data, and the settings passed are then ignored. To get a
    // fresh duct, delete the old one first, as CopyFrom does.
    if (!m_pVerbLuft) m_pVerbLuft = std::make_unique<CVerbLuft>(settings);
}

void CRohr::DeleteVerbLuft() { m_pVerbLuft.reset(); }

CUeberStroem& CRohr::CreateUeberStroem() {
    if (!m_pUeberStroem) m_pUeberStroem = std::make_unique<CUeberStroem>();
    return *m_pUeberStroem;
}

void CRohr::DeleteUeberStroem() { m_pUeberStroem.reset(); }

CRechnen* CRohr::Zustand(int step, bool set1) const {
    const Zustaende& list = set1 ? m_Zustaende1 : m_Zustaende0;
    // The range check makes -1, the last step index of a section without steps, a valid question
    // with the answer null. A slot inside the list can also be empty, so callers test the result
    // in either case.
    if (step < 0 || step >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(step)].get();
}

// --- Archive ---------------------------------------------------------------------------

bool CRohr::IsSpdDatei(const archive::CArchive& ar) {
    const std::string& name = ar.GetFileName();
    return name.size() >= 4 && name.compare(name.size() - 4, 4, ".SPD") == 0;
}

void CRohr::Serialize(archive::CArchive& ar) {
    const bool storing = ar.IsStoring();
    // Writing always uses the current layout; reading follows the version of the file. The order
    // of the calls below is the file format: a new item needs a new version number and a condition
    // on it, and moving a line makes existing files unreadable.
    const int v = storing ? kCurrentFileVersion : FileVersion();

    // 1. Items, the two resistance lists and the wall.
    m_strBezeichnung.Serialize(ar);
    m_dLaenge.Serialize(ar);
    m_dWirksameHoehe.Serialize(ar);
    if (v >= 11) m_dAufbauHoehe.Serialize(ar);
    // The order of this list is the order in the stream. It mixes inner and outer pipe items, so
    // it must not be sorted or grouped.
    for (CWerte* item : std::initializer_list<CWerte*>{
             &m_nQForm, &m_dDurchmesser, &m_dFlaeche, &m_dUmfang, &m_dWeite1, &m_dWeite2, &m_nWdwGruppe,
             &m_dWandstaerke, &m_dDhAussen, &m_dWdw, &m_dAnteilFreien, &m_dLaengeFreien, &m_dAnteilKalt,
             &m_dLaengeKalt, &m_dRauigkeit, &m_dZetaSumme, &m_dAlphaAussen, &m_dUmgebungstemperatur,
             &m_dRauigkeitAussen, &m_dLaengeUeberSchacht, &m_dDicke1, &m_dDicke2, &m_strBezeichnung2, &m_nWandModus,
             &m_dEintrittsWinkel, &m_nEintrittsArt, &m_strBezeichnungSchacht, &m_nWdwGruppeAussen, &m_dWdwAussen,
             &m_nQFormAussen, &m_dDurchmesserAussen, &m_dFlaecheAussen, &m_dUmfangAussenrohr, &m_dWeite1Aussen,
             &m_dWeite2Aussen, &m_dRauigkeitSchacht, &m_dWandstaerkeAussen, &m_dZetaSummeLuft})
        item->Serialize(ar);
    m_ZetaLuft.Serialize(ar);
    m_Wdw.Serialize(ar);
    m_Zeta.Serialize(ar);
    m_dReserve.Serialize(ar);

    // 2. Plain values and the construction lists.
    std::int32_t hatLuft = m_pVerbLuft ? 1 : 0;
    // Only the flag stands here. The duct itself follows after the construction lists, and when
    // reading, this flag decides whether there is one to read.
    io32(ar, hatLuft);
    if (storing) ar << m_dLaengeGesamt;
    else ar >> m_dLaengeGesamt;
    io32(ar, m_bZonenAlsLaengen);
    for (std::int32_t& i : m_nSchichtIndex) io32(ar, i);
    std::int32_t letzter = m_nLetzterSchritt;
    io32(ar, letzter);
    // The index read from the file is checked before it is used, because it sets the number of
    // states read further down.
    m_nLetzterSchritt = CheckedStepIndex(letzter, "Rohr");
    std::int32_t status = m_nStatus;
    io32(ar, status);
    m_nStatus = status;
    io32(ar, m_bHatEintritt);
    for (std::int32_t& f : m_bSchichtSatz) io32(ar, f);
    io32(ar, m_nHerstellerSystem);
    io32(ar, m_nSystemTyp);
    // All three counts come before the first list entry in the stream, so the counting loop and
    // the loop over the entries cannot be merged.
    std::array<std::int32_t, 3> counts{};
    for (std::size_t l = 0; l < 3; ++l) {
        counts[l] = static_cast<std::int32_t>(m_Bauarten[l].size());
        io32(ar, counts[l]);
    }
    for (std::size_t l = 0; l < 3; ++l) {
        if (storing) {
            for (const auto& b : m_Bauarten[l]) b->Serialize(ar);
            continue;
        }
        m_Bauarten[l].clear();
        for (std::int32_t n = 0; n < counts[l]; ++n) {
            auto b = std::make_unique<CBauart>();
            b->Serialize(ar);
            m_Bauarten[l].push_back(std::move(b));
        }
    }

    // 3. The combustion-air duct.
    if (hatLuft == 1) {
        // When storing, the flag came from an existing duct, so this call changes nothing. When
        // loading, a duct already present is reused and overwritten by the data read.
        CreateVerbLuft(m_pSettings);
        m_pVerbLuft->Serialize(ar);
    } else if (!storing) {
        m_pVerbLuft.reset();
    }

    // 4., 5. The states of every step, set 1 before set 0.
    if (v >= 87) {
        if (storing) {
            ar << m_nLetzterSchritt;
        } else {
            std::int16_t stored = 0;
            ar >> stored;
            // From version 87 on the index is in the file a second time, as a 16-bit value, and
            // this later one is the one that counts for the states that follow.
            m_nLetzterSchritt = CheckedStepIndex(stored, "Rohr");
        }
    }
    if (storing) {
        const CRechnen leer(nullptr);
        // The index is that of the last step, so the loop includes it: 2 writes three pairs of
        // states, -1 writes none. The reading loop must run over the same range.
        for (int step = 0; step <= m_nLetzterSchritt; ++step) {
            for (const bool set1 : {true, false}) {
                // A missing state is written as a fresh one, so the file stays readable.
                if (CRechnen* s = Zustand(step, set1)) s->Serialize(ar);
                else CRechnen(leer).Serialize(ar);
            }
        }
    } else {
        // Loaded states replace the present ones; without clearing, the new states would be
        // appended behind the old and no longer match their step.
        m_Zustaende1.clear();
        m_Zustaende0.clear();
        // The base data comes from the settings, so these must be set before loading. Otherwise
        // the states are given a null pointer.
        CGrunddaten* grunddaten = Grunddaten();
        for (int step = 0; step <= m_nLetzterSchritt; ++step) {
            auto s1 = std::make_unique<CRechnen>(nullptr);
            auto s0 = std::make_unique<CRechnen>(nullptr);
            s1->Serialize(ar);
            s0->Serialize(ar);
            s1->SetGrunddaten(grunddaten);
            s0->SetGrunddaten(grunddaten);
            m_Zustaende1.push_back(std::move(s1));
            m_Zustaende0.push_back(std::move(s0));
        }
    }

    // 6. to 16.
    if (v >= 9) io32(ar, m_bSonderabschnitt);
    // A file whose name ends in .SPD carries no valve data. The test applies to writing and
    // reading alike, so both sides skip the same block.
    if (v >= 24 && !IsSpdDatei(ar)) m_pAbluftVentil->Serialize(ar);
    if (v >= 53) {
        m_dAnteilWarm.Serialize(ar);
        m_dLaengeWarm.Serialize(ar);
    } else if (!storing) {
        // Must come after the blocks above: the conversion works on the wall, the layer flags and
        // the thicknesses already read from the file.
        KonvertiereWandVor53();
    }
    if (v >= 56) {
        m_dVersatzWinkel.Serialize(ar);
        m_dVersatzV.Serialize(ar);
        m_dVersatzL.Serialize(ar);
        m_dVersatzH.Serialize(ar);
        for (std::int32_t* f : {&m_bVersatz, &m_bVersatzWinkelGewaehlt, &m_bVersatzHGewaehlt, &m_bVersatzLGewaehlt,
                                &m_bVersatzVGewaehlt})
            io32(ar, *f);
    }
    if (v >= 65) m_Klassifizierung.Serialize(ar);
    if (v >= 66) io32(ar, m_nHerstellerSystemAussen);
    if (v >= 78) {
        m_dLaengeRaum.Serialize(ar);
        m_dAnteilRaum.Serialize(ar);
    } else if (!storing) {
        // Older files hold neither of the two room items; this takes the place of reading them and
        // runs after the warm zone has been read.
        BerechneRestbereich();
    }
    if (v >= 85) {
        io32(ar, m_bHatUeberstroem);
        // The flag, not the pointer, decides what is in the stream. When storing with the flag set
        // but no part present, an empty part is created and written, so the reader finds what the
        // flag announces.
        if (m_bHatUeberstroem == 1) CreateUeberStroem().Serialize(ar);
        else if (!storing) m_pUeberStroem.reset();
    }
    if (v >= 90) io32(ar, m_bSchachtEingabe);
    if (v >= 109) m_strHerstellerKennzeichnung.Serialize(ar);
    if (v >= 115) {
        m_dUmfangUeberAussenwand.Serialize(ar);
        m_dDhUeberAussenwand.Serialize(ar);
    }

    // 17.
    m_bRingspaltIsoliert = CheckRingspaltWdw();
}

// Brings the wall of an older file into the layer form. A wall in mode 1 already has layers: their
// names are cut, checked against the material table and marked active by thickness. In any other
// mode only a name, thickness and resistance are known, and these become layer 0.
void CRohr::KonvertiereWandVor53() {
    if (m_nWandModus.GetValue() == 1) {
        // Without the material table nothing can be told about the names: the flags stay.
        CMaterialTable* material = materialTabelle();
        for (int i = 0; i < CWdw::kSchichten; ++i) {
            SCHICHT& s = m_Wdw.Schicht(i);
            schneideVorTab(s.m_strName);
            // The flag is only ever cleared here, never set: a name missing from the table has no
            // table data to recompute the layer from.
            if (material && !istMaterialName(*material, s.m_strName.GetValue())) s.m_bNeuBerechnen = 0;
            // A layer with a thickness is in use.
            if (s.m_dDicke.GetValue() > 0.0) s.m_bAktiv = 1;
        }
        return;
    }

    // The wall was given by its resistance: it becomes one layer of the construction type.
    const std::string& name = m_strBezeichnung.GetValue();
    CDatenbank* db = GetDatenbank();
    CBauartTable* bauart = db ? db->Bauart() : nullptr;
    bool found = false;
    int sysnr = 0;
    if (bauart && bauart->IsOpen() && bauart->FindByBezeichnung(name)) {
        found = true;
        sysnr = bauart->SYSNR.AsInt();
    }
    // Without air routing the wall consists of the one layer built below, so leftovers in the
    // others are removed. With air routing the other layers keep what was read.
    if (GetLuftFuehrung() == 0)
        for (int i = 1; i < CWdw::kSchichten; ++i) m_Wdw.Schicht(i).Reset();
    SCHICHT& s = m_Wdw.Schicht(0);
    // The stored flag is taken over only if the construction type was found. Otherwise the layer
    // keeps its name but has number 0, and GetBauartNr answers -1 for it.
    s.m_bNeuBerechnen = found ? m_bSchichtSatz[0] : 0;
    s.m_strName.SetValue(name);
    s.m_nBauartNr = sysnr;
    // The layer is given by its resistance, so the conductivity is cleared along with its flag.
    s.m_bLambda = 0;
    s.m_dLambda.SetValue(0.0);
    if (GetLuftFuehrung() == 0) {
        s.m_dDicke.SetValue(m_dWandstaerke.GetValue());
        s.m_dWdw.SetValue(m_dWdw.GetValue());
    } else {
        // With air routing the thickness comes from the separate inner thickness item, and the
        // resistance starts at 0 instead of being taken from the section.
        s.m_dDicke.SetValue(m_dDicke1.GetValue());
        s.m_dWdw.SetValue(0.0);
    }
    s.m_bAktiv = 1;
}

// --- Copy ------------------------------------------------------------------------------------

void CRohr::CopyFrom(const CRohr& o) {
    // Needed for correctness, not only speed: the owned parts are reset before they are copied, so
    // copying a section onto itself would destroy its own source.
    if (&o == this) return;
    // The shared mode is a set of bits, one for each of the three blocks below. A block whose bit
    // is missing leaves the target's values as they are, so a partial copy mixes data of both
    // sections.
    const int mode = GetCopyMode();

    if (mode & RohrKopie::kRest) {
        m_nStatus = o.m_nStatus;
        CopyNummern(o);
        m_dLaenge.CopyFrom(o.m_dLaenge);
        m_dWirksameHoehe.CopyFrom(o.m_dWirksameHoehe);
        m_dAufbauHoehe.CopyFrom(o.m_dAufbauHoehe);
        m_dAnteilFreien.CopyFrom(o.m_dAnteilFreien);
        m_dLaengeFreien.CopyFrom(o.m_dLaengeFreien);
        m_dAnteilKalt.CopyFrom(o.m_dAnteilKalt);
        m_dLaengeKalt.CopyFrom(o.m_dLaengeKalt);
        m_dAnteilWarm.CopyFrom(o.m_dAnteilWarm);
        m_dLaengeWarm.CopyFrom(o.m_dLaengeWarm);
        m_dLaengeRaum.CopyFrom(o.m_dLaengeRaum);
        m_dAnteilRaum.CopyFrom(o.m_dAnteilRaum);
        m_dZetaSumme.CopyFrom(o.m_dZetaSumme);
        m_dAlphaAussen.CopyFrom(o.m_dAlphaAussen);
        m_dUmgebungstemperatur.CopyFrom(o.m_dUmgebungstemperatur);
        m_dLaengeGesamt = o.m_dLaengeGesamt;
        m_Zeta.CopyFrom(o.m_Zeta);
        m_dFrei = o.m_dFrei;
        m_dLaengeUeberSchacht.CopyFrom(o.m_dLaengeUeberSchacht);
        m_dEintrittsWinkel.CopyFrom(o.m_dEintrittsWinkel);
        m_nEintrittsArt.CopyFrom(o.m_nEintrittsArt);
        m_bHatEintritt = o.m_bHatEintritt;
        m_ZetaLuft.CopyFrom(o.m_ZetaLuft);
        m_dZetaSummeLuft.CopyFrom(o.m_dZetaSummeLuft);
        m_nFrei = o.m_nFrei;
        m_bZonenAlsLaengen = o.m_bZonenAlsLaengen;
        m_bSonderabschnitt = o.m_bSonderabschnitt;
        m_bHatUeberstroem = o.m_bHatUeberstroem;
        // Dropped first, so a target whose source has no overflow part ends without one, and
        // otherwise starts from a fresh part.
        m_pUeberStroem.reset();
        if (o.m_pUeberStroem) CreateUeberStroem().CopyFrom(*o.m_pUeberStroem);
        // Every section has a valve from its constructor on, so neither side needs a null test.
        m_pAbluftVentil->CopyFrom(*o.m_pAbluftVentil);
        m_nLuftFuehrung = o.m_nLuftFuehrung;
        m_pVerbLuft.reset();
        if (o.m_pVerbLuft) {
            // The source's settings are passed because this section's own pointer is replaced only
            // in the construction block below, and not at all if that bit is missing.
            CreateVerbLuft(o.m_pSettings);
            m_pVerbLuft->CopyFrom(*o.m_pVerbLuft);
        }
        m_dVersatzWinkel.CopyFrom(o.m_dVersatzWinkel);
        m_dVersatzV.CopyFrom(o.m_dVersatzV);
        m_dVersatzL.CopyFrom(o.m_dVersatzL);
        m_dVersatzH.CopyFrom(o.m_dVersatzH);
        m_bVersatz = o.m_bVersatz;
        m_bVersatzWinkelGewaehlt = o.m_bVersatzWinkelGewaehlt;
        m_bVersatzHGewaehlt = o.m_bVersatzHGewaehlt;
        m_bVersatzLGewaehlt = o.m_bVersatzLGewaehlt;
        m_bVersatzVGewaehlt = o.m_bVersatzVGewaehlt;
        m_bSchachtEingabe = o.m_bSchachtEingabe;
        m_nLetzterSchritt = o.m_nLetzterSchritt;
        // The states are duplicated together with the last step index, so that index and lists
        // still fit each other in the target.
        copyStates(m_Zustaende1, o.m_Zustaende1);
        copyStates(m_Zustaende0, o.m_Zustaende0);
        m_Klassifizierung.CopyFrom(o.m_Klassifizierung);
    }

    if (mode & RohrKopie::kQuerschnitt) {
        m_nQForm.CopyFrom(o.m_nQForm);
        // Each pair names the target item and the source item of the same member. An item added to
        // the cross-section belongs here, or it stays unchanged when only this group is copied.
        for (auto [to, from] : {std::pair{&m_dDurchmesser, &o.m_dDurchmesser}, {&m_dFlaeche, &o.m_dFlaeche},
                                {&m_dUmfang, &o.m_dUmfang}, {&m_dWeite1, &o.m_dWeite1}, {&m_dWeite2, &o.m_dWeite2},
                                {&m_dDhAussen, &o.m_dDhAussen}, {&m_dDurchmesserAussen, &o.m_dDurchmesserAussen},
                                {&m_dFlaecheAussen, &o.m_dFlaecheAussen},
                                {&m_dUmfangAussenrohr, &o.m_dUmfangAussenrohr},
                                {&m_dWeite1Aussen, &o.m_dWeite1Aussen}, {&m_dWeite2Aussen, &o.m_dWeite2Aussen},
                                {&m_dUmfangUeberAussenwand, &o.m_dUmfangUeberAussenwand},
                                {&m_dDhUeberAussenwand, &o.m_dDhUeberAussenwand}})
            to->CopyFrom(*from);
        m_nQFormAussen.CopyFrom(o.m_nQFormAussen);
    }

    if (mode & RohrKopie::kBauart) {
        // Both pointers are taken over together, which keeps them consistent without a new cast.
        // Afterwards the two sections refer to the same settings object.
        m_pSettings = o.m_pSettings;
        m_pAufbau = o.m_pAufbau;
        m_bSchichtSatz = o.m_bSchichtSatz;
        m_strBezeichnung.CopyFrom(o.m_strBezeichnung);
        m_strHerstellerKennzeichnung.CopyFrom(o.m_strHerstellerKennzeichnung);
        m_nHerstellerSystemAussen = o.m_nHerstellerSystemAussen;
        m_nWdwGruppe.CopyFrom(o.m_nWdwGruppe);
        m_dWandstaerke.CopyFrom(o.m_dWandstaerke);
        m_dWdw.CopyFrom(o.m_dWdw);
        m_dRauigkeit.CopyFrom(o.m_dRauigkeit);
        m_dRauigkeitAussen.CopyFrom(o.m_dRauigkeitAussen);
        m_Wdw.CopyFrom(o.m_Wdw);
        m_nWandModus.CopyFrom(o.m_nWandModus);
        m_dDicke1.CopyFrom(o.m_dDicke1);
        m_dDicke2.CopyFrom(o.m_dDicke2);
        m_strBezeichnung2.CopyFrom(o.m_strBezeichnung2);
        m_strBezeichnungSchacht.CopyFrom(o.m_strBezeichnungSchacht);
        m_nWdwGruppeAussen.CopyFrom(o.m_nWdwGruppeAussen);
        m_dWdwAussen.CopyFrom(o.m_dWdwAussen);
        m_dWandstaerkeAussen.CopyFrom(o.m_dWandstaerkeAussen);
        m_dRauigkeitSchacht.CopyFrom(o.m_dRauigkeitSchacht);
        m_nSchichtIndex = o.m_nSchichtIndex;
        // The construction lists are not carried over: the target ends with empty lists, whatever
        // the source holds. IstGleich does not look at them either, so this alone does not make a
        // copy unequal.
        for (auto& list : m_Bauarten) list.clear();
        m_nHerstellerSystem = o.m_nHerstellerSystem;
        m_nSystemTyp = o.m_nSystemTyp;
    }
}

// --- Equality ------------------------------------------------------------------------------

// The number items compared by IstGleich; the page take-over also compares
// their states and shown units.
constexpr CWDouble CRohr::* kVergleichsWerte[] = {
    &CRohr::m_dLaenge,
    &CRohr::m_dWirksameHoehe,
    &CRohr::m_dAufbauHoehe,
    &CRohr::m_dDurchmesser,
    &CRohr::m_dFlaeche,
    &CRohr::m_dUmfang,
    &CRohr::m_dWeite1,
    &CRohr::m_dWeite2,
    &CRohr::m_dWandstaerke,
    &CRohr::m_dDhAussen,
    &CRohr::m_dWdw,
    &CRohr::m_dAnteilFreien,
    &CRohr::m_dLaengeFreien,
    &CRohr::m_dAnteilKalt,
    &CRohr::m_dLaengeKalt,
    &CRohr::m_dAnteilWarm,
    &CRohr::m_dLaengeWarm,
    // The ventilated room and the outer resistance are input values as
    // well: without them an edit of only these would be lost.
    &CRohr::m_dLaengeRaum,
    &CRohr::m_dAnteilRaum,
    &CRohr::m_dWdwAussen,
    &CRohr::m_dRauigkeit,
    &CRohr::m_dZetaSumme,
    &CRohr::m_dAlphaAussen,
    &CRohr::m_dUmgebungstemperatur,
    &CRohr::m_dRauigkeitAussen,
    &CRohr::m_dLaengeUeberSchacht,
    &CRohr::m_dDicke1,
    &CRohr::m_dDicke2,
    &CRohr::m_dEintrittsWinkel,
    &CRohr::m_dDurchmesserAussen,
    &CRohr::m_dFlaecheAussen,
    &CRohr::m_dUmfangAussenrohr,
    &CRohr::m_dUmfangUeberAussenwand,
    &CRohr::m_dDhUeberAussenwand,
    &CRohr::m_dWeite1Aussen,
    &CRohr::m_dWeite2Aussen,
    &CRohr::m_dRauigkeitSchacht,
    &CRohr::m_dWandstaerkeAussen,
    &CRohr::m_dZetaSummeLuft,
    &CRohr::m_dVersatzWinkel,
    &CRohr::m_dVersatzV,
    &CRohr::m_dVersatzL,
    &CRohr::m_dVersatzH,
};

// Looks only at the state and shown unit of the number and choice items, never at their values;
// texts are left out. Two sections can thus agree here and differ in IstGleich, or the other way
// round.
bool CRohr::GleicheZustaende(const CRohr& o) const {
    const auto gleich = [](const CWerte& a, const CWerte& b) {
        return a.GetState() == b.GetState() && a.GetUnit() == b.GetUnit();
    };
    return std::all_of(std::begin(kVergleichsWerte), std::end(kVergleichsWerte),
                       [&](CWDouble CRohr::*item) { return gleich(this->*item, o.*item); }) &&
           gleich(m_nQForm, o.m_nQForm) && gleich(m_nWdwGruppe, o.m_nWdwGruppe) &&
           gleich(m_nEintrittsArt, o.m_nEintrittsArt) && gleich(m_nQFormAussen, o.m_nQFormAussen) &&
           gleich(m_nWdwGruppeAussen, o.m_nWdwGruppeAussen) && gleich(m_nWandModus, o.m_nWandModus);
}

// Compares in stages, from plain items to the owned parts, and stops at the first stage that
// differs. Numbers must match exactly, without tolerance. The calculated states, the last step
// index and the classification take no part, so sections with different results can still count as
// equal.
bool CRohr::IstGleich(const CRohr& o) const {
    const bool items =
        std::all_of(std::begin(kVergleichsWerte), std::end(kVergleichsWerte),
                    [&](CWDouble CRohr::*item) { return (this->*item).GetValue() == (o.*item).GetValue(); }) &&
        m_nQForm.GetValue() == o.m_nQForm.GetValue() && m_nWdwGruppe.GetValue() == o.m_nWdwGruppe.GetValue() &&
        m_nEintrittsArt.GetValue() == o.m_nEintrittsArt.GetValue() &&
        m_nQFormAussen.GetValue() == o.m_nQFormAussen.GetValue() &&
        m_nWdwGruppeAussen.GetValue() == o.m_nWdwGruppeAussen.GetValue() &&
        m_nWandModus.GetValue() == o.m_nWandModus.GetValue() &&
        m_strBezeichnung.GetValue() == o.m_strBezeichnung.GetValue() &&
        m_strHerstellerKennzeichnung.GetValue() == o.m_strHerstellerKennzeichnung.GetValue() &&
        m_strBezeichnung2.GetValue() == o.m_strBezeichnung2.GetValue() &&
        m_strBezeichnungSchacht.GetValue() == o.m_strBezeichnungSchacht.GetValue();
    if (!items) return false;

    const bool plain =
        m_dLaengeGesamt == o.m_dLaengeGesamt && m_dFrei == o.m_dFrei && m_nStatus == o.m_nStatus &&
        m_bHatEintritt == o.m_bHatEintritt && m_nLuftFuehrung == o.m_nLuftFuehrung &&
        m_bSchichtSatz == o.m_bSchichtSatz && m_nSchichtIndex == o.m_nSchichtIndex &&
        m_bZonenAlsLaengen == o.m_bZonenAlsLaengen && m_nFrei == o.m_nFrei &&
        m_nHerstellerSystem == o.m_nHerstellerSystem && m_nHerstellerSystemAussen == o.m_nHerstellerSystemAussen &&
        m_nSystemTyp == o.m_nSystemTyp && m_bSonderabschnitt == o.m_bSonderabschnitt &&
        m_bHatUeberstroem == o.m_bHatUeberstroem && m_bSchachtEingabe == o.m_bSchachtEingabe &&
        m_bVersatz == o.m_bVersatz && m_bVersatzWinkelGewaehlt == o.m_bVersatzWinkelGewaehlt &&
        m_bVersatzHGewaehlt == o.m_bVersatzHGewaehlt && m_bVersatzLGewaehlt == o.m_bVersatzLGewaehlt &&
        m_bVersatzVGewaehlt == o.m_bVersatzVGewaehlt &&
        (m_pVerbLuft != nullptr) == (o.m_pVerbLuft != nullptr);
    if (!plain) return false;

    if (!m_pAbluftVentil->IsEqual(*o.m_pAbluftVentil) || !m_Zeta.IsEqual(o.m_Zeta) ||
        !m_ZetaLuft.IsEqual(o.m_ZetaLuft) || !m_Wdw.IsEqual(o.m_Wdw))
        return false;
    // That both or neither have a duct was settled above, so here only the contents remain to be
    // compared.
    if (m_pVerbLuft && o.m_pVerbLuft && !m_pVerbLuft->IsEqual(*o.m_pVerbLuft)) return false;
    // For the overflow part the flag was compared above, not the pointer. The contents are
    // compared only when both sections hold the part.
    if (m_pUeberStroem && o.m_pUeberStroem && !m_pUeberStroem->IstGleich(*o.m_pUeberStroem)) return false;
    return true;
}

// --- Module operations -------------------------------------------------------------------

void CRohr::GetSchrittWerte(int, bool set1, double* a, double* b) {
    // The values are those of the last step, whatever step is passed. Without a state the outputs
    // stay untouched, so the caller should give them a starting value.
    const CRechnen* s = Zustand(m_nLetzterSchritt, set1);
    if (!s) return;
    if (a) *a = s->m_dTeLuft.GetValue();
    if (b) *b = s->m_dToLuft.GetValue();
}

// Exactly -1.0 asks for the section's own area; any other value, 0.0 included, is stored as it is.
void CRohr::SetQuerschnittNach(double area) { m_dQuerschnittNach = area == -1.0 ? m_dFlaeche.GetValue() : area; }

void CRohr::SetLuftNach(double value) {
    if (m_pVerbLuft) m_pVerbLuft->m_FlaecheNach.SetValue(value);
}

double CRohr::GetLuftWert() {
    if (!m_pVerbLuft) return 0.0;
    // Routing 3 is the concentric one, as in IsKonzentrisch. The duct is updated first so that the
    // area returned fits the present dimensions.
    if (GetLuftFuehrung() == 3) UpdateLuftKanal();
    return m_pVerbLuft->m_Flaeche.GetValue();
}

double CRohr::GetUmgebungsTemperatur(int flag) {
    // A nonzero flag skips the calculation and yields -1.0, which the caller must tell apart from
    // a temperature.
    if (flag) return -1.0;
    return CalcUmgebungstemperatur();
}

void CRohr::ReadPreset(double* value) {
    if (!value) return;
    // The value goes both ways. With an inlet, 45 is stored as the inlet angle and comes back as
    // 0, meaning it has been used up.
    if (*value != 0.0 && m_bHatEintritt) {
        m_dEintrittsWinkel.SetValue(*value);
        *value = 0.0;
    } else if (m_bPresetAusProfil) {
        // The profile is asked once only, because the flag is cleared here. Without a profile
        // entry the caller receives 60; later calls that reach this branch leave the value alone.
        m_bPresetAusProfil = 0;
        *value = StringToDouble(CKestrelApp::GetProfileString("Eintritt", "WKL", "60.0"));
    }
}

void CRohr::AddLaenge(double length) {
    // A total of 0.0 means that none has been formed yet. With 1 above the shaft and a length of
    // 4, adding 2 gives 5 + 2 = 7, and adding 3 more gives 10; ResetLaenge returns to 5.
    if (m_dLaengeGesamt == 0.0) m_dLaengeGesamt = m_dLaengeUeberSchacht.GetValue() + m_dLaenge.GetValue();
    m_dLaengeGesamt += length;
}

void CRohr::ResetLaenge() { m_dLaengeGesamt = m_dLaengeUeberSchacht.GetValue() + m_dLaenge.GetValue(); }

// The first matching entry wins. Without a match the index is set to the number of entries, one
// past the last valid position, so test the return value before using it.
int CRohr::FindAbzweigZeta(int* index) const {
    for (int i = 0; i < CZeta::kEntries; ++i) {
        if (m_Zeta.m_Entries[static_cast<std::size_t>(i)].m_nType == ZetaTyp::kAbzweig) {
            if (index) *index = i;
            return 1;
        }
    }
    if (index) *index = CZeta::kEntries;
    return 0;
}

int CRohr::FindAbzweigZeta() { return FindAbzweigZeta(nullptr); }

void CRohr::RemoveLastStep() {
    // The test for an empty list matters because size() - 1 is unsigned and would wrap to a huge
    // position.
    if (!m_Zustaende0.empty()) m_Vorrat.Zurueck(m_Zustaende0, m_Zustaende0.size() - 1);
    if (!m_Zustaende1.empty()) m_Vorrat.Zurueck(m_Zustaende1, m_Zustaende1.size() - 1);
    // -1 stays the mark of empty lists.
    if (m_nLetzterSchritt >= 0) --m_nLetzterSchritt;
    if (m_pUeberStroem) m_pUeberStroem->RemoveLastStep();
}

// Later steps move down by one: with steps 0 to 3, removing 1 turns the old step 2 into step 1 and
// the last index into 2. The owned parts are told the same number so that their steps stay aligned
// with the states.
void CRohr::RemoveStep(int step) {
    if (step < 0 || step > m_nLetzterSchritt) return;
    for (Zustaende* list : {&m_Zustaende1, &m_Zustaende0})
        if (step >= 0 && step < static_cast<int>(list->size())) list->erase(list->begin() + step);
    --m_nLetzterSchritt;
    if (m_pUeberStroem) m_pUeberStroem->RemoveStep(step);
    if (m_pAbluftVentil) m_pAbluftVentil->RemoveStep(step);
    if (m_pVerbLuft) m_pVerbLuft->RemoveStep(step);
}

void CRohr::ExchangeState(int* kind, double* zeta, double* angle) { m_Zeta.TauscheUebergang(true, kind, zeta, angle); }

// Each output is optional and each pointer passed receives a value: the flows are 0 without a
// state, and the gap area and air flow are 0 without a duct.
void CRohr::GetErgebnisWerte(double* massFlow, double* area, double* gapArea, double* airFlow, int set1) {
    const CRechnen* s = Zustand(m_nLetzterSchritt, set1 != 0);
    if (massFlow) *massFlow = s ? s->m_dMassenstrom : 0.0;
    if (area) *area = m_dFlaeche.GetValue();
    if (m_pVerbLuft) {
        if (gapArea) *gapArea = m_pVerbLuft->m_Flaeche.GetValue();
        if (airFlow) *airFlow = s ? s->m_dMassenstromLuft : 0.0;
    } else {
        if (gapArea) *gapArea = 0.0;
        if (airFlow) *airFlow = 0.0;
    }
}

bool CRohr::GetAbmessungen(double* d, double* w1, double* w2, int*, double* dOut, double* w1Out, double* w2Out,
                           int*) {
    // Until the section's status is valid, nothing is written. The outer dimensions are written
    // only with air routing, so the caller must not read them otherwise without having preset
    // them.
    if (m_nStatus != kStatusValid) return false;
    if (d) *d = m_dDurchmesser.GetValue();
    if (w1) *w1 = m_dWeite1.GetValue();
    if (w2) *w2 = m_dWeite2.GetValue();
    if (GetLuftFuehrung() != 0) {
        if (dOut) *dOut = m_dDurchmesserAussen.GetValue();
        if (w1Out) *w1Out = m_dWeite1Aussen.GetValue();
        if (w2Out) *w2Out = m_dWeite2Aussen.GetValue();
    }
    return true;
}

// --- Small queries --------------------------------------------------------------------------

int CRohr::GetBauartNr() const {
    const SCHICHT& s = m_Wdw.Schicht(0);
    // A number counts only while the layer is still to be recomputed from its type; a layer with
    // the flag cleared gives -1 even if a number is left in it.
    return s.m_bNeuBerechnen && s.m_nBauartNr > 0 ? s.m_nBauartNr : -1;
}

int CRohr::GetBauartNr2() const {
    // The same rule as in GetBauartNr, applied to the last layer.
    const SCHICHT& s = m_Wdw.Schicht(CWdw::kSchichten - 1);
    return s.m_bNeuBerechnen && s.m_nBauartNr > 0 ? s.m_nBauartNr : -1;
}

double CRohr::GetBauartKennwert() const {
    const int nr = GetBauartNr();
    if (nr < 0) return -1.0;
    CDatenbank* db = GetDatenbank();
    CBauartTable* bauart = db ? db->Bauart() : nullptr;
    if (!bauart || !bauart->IsOpen()) return -1.0;
    bauart->SelectTag(bauart->m_pTagKeySys);
    const bool found = bauart->Seek(static_cast<double>(nr)) == dbase::DbStatus::Ok;
    // The primary order is restored before the result is examined, so both the found and the
    // not-found path leave the shared table sorted as other searches expect.
    bauart->SelectTag(bauart->m_pTagPrimary);
    if (!found) return -1.0;
    const double winkel = bauart->MAXWINKEL.AsDouble();
    // A 0 in the table means no value has been entered and is reported as -1.0, like a missing
    // type or a closed table.
    return winkel != 0.0 ? winkel : -1.0;
}

bool CRohr::IsKonzentrisch(const IAufBauEWerte* settings) {
    const IAufBauEWerte* own = m_pSettings;
    // The given settings are lent to the section only for the one question. SetSettings also
    // derives the pipe interface anew, so both pointers fit during the question and again after
    // the own settings are put back.
    SetSettings(settings);
    const int routing = GetLuftFuehrung();
    SetSettings(own);
    return routing == 3;
}

}  // namespace kestrel
