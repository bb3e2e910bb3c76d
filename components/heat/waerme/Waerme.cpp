/*
 * Sets up the items of a heat generator with their ids, units, ranges and start states, and
 * copies, compares and classifies such objects. The limits and display units are one set for the
 * whole process, read from the profile section "WRZ" on first need and used by each object as it
 * is constructed. Copy and compare walk a single ordered item list in pairs, so that list decides
 * which items take part. Questions about the installation go to the object's own settings or,
 * without them, to the active structure. The classification at the end derives codes and texts
 * from the fuel number together with m_Art.
 */
#include "components/heat/waerme/Waerme.h"

#include "calc/grunddaten/AnlagenZugriff.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/strings/StringTable.h"
#include "foundation/units/UnitTable.h"
#include "foundation/util/Numeric.h"

#include <type_traits>

namespace kestrel {

KESTREL_IMPLEMENT_DYNCREATE(CWaerme, CModul, 1)

namespace {

// The function-local static is created on first use, so no order of static initialization has to
// be observed.
WaermeGrenzen& grenzen() {
    static WaermeGrenzen g;
    return g;
}

// The fallback is text as well, so a default passes through the same conversion as a profile
// entry.
double profileNumber(std::string_view key, std::string_view fallback) {
    return StringToDouble(CKestrelApp::GetProfileString("WRZ", key, fallback));
}

// Hint and range-text ids of the items.

}  // namespace

// --- Class-wide limits ----------------------------------------------------------

const WaermeGrenzen& CWaerme::LoadLimits() {
    WaermeGrenzen& g = grenzen();
    // A Qnmin of -1.0 marks the set as not loaded. Anything else ends the call here, so later
    // calls cost no profile access and keep units changed by SetGruppenEinheit.
    if (g.Qnmin != -1.0) return g;
    g.Qnmin = profileNumber("Qnmin", "0.5");
    g.Qnmax = profileNumber("Qnmax", "99999.0");
    g.Qfmin = profileNumber("Qfmin", "0.5");
    g.Qfmax = profileNumber("Qfmax", "99999.0");
    g.Etamin = profileNumber("Etamin", "1.0");
    g.Etamax = profileNumber("Etamax", "130.0");
    g.Volmin = profileNumber("Volmin", "1.0");
    g.Volmax = profileNumber("Volmax", "150000.0");
    g.CO2min = profileNumber("CO2min", "0.5");
    g.CO2max = profileNumber("CO2max", "25.0");
    g.O2min = profileNumber("O2min", "1.0");
    g.O2max = profileNumber("O2max", "21.0");
    g.Mmin = profileNumber("Mmin", "0.00001");
    g.Mmax = profileNumber("Mmax", "50.0");
    g.Twmin = profileNumber("Twmin", "20.0");
    g.Twmax = profileNumber("Twmax", "999.0");
    g.Geomin = profileNumber("Geomin", "0.05");
    g.Geomax = profileNumber("Geomax", "2.0");
    g.Pwmin = profileNumber("Pwmin", "0.0");
    g.Pwmax = profileNumber("Pwmax", "500.0");
    g.Pwumin = profileNumber("Pwumin", "0.0");
    g.Pwumax = profileNumber("Pwumax", "9999999.0");
    // The number passed here is the id of an item that stands for the whole group: 1035 is
    // m_dQnVL, yet its unit also serves m_dQfVL, m_dQnTL and the other powers. The fallback states
    // one number twice, decimal and hexadecimal: 256 is 0x0100.
    g.unitLeistung = CQMTBase::LoadUnitSetting("WRZ", 1035, "256 # 0x0100");
    g.unitMassenstrom = CQMTBase::LoadUnitSetting("WRZ", 111, "1024 # 0x0400");
    g.unitTemperatur = CQMTBase::LoadUnitSetting("WRZ", 112, "512 # 0x0200");
    g.unitDruck = CQMTBase::LoadUnitSetting("WRZ", 113, "768 # 0x0300");
    g.unitAbmessung = CQMTBase::LoadUnitSetting("WRZ", 120, "1280 # 0x0500");
    g.unitFeueroeffnung = CQMTBase::LoadUnitSetting("WRZ", 104, "1280 # 0x0500");
    g.unitDruckSeite = CQMTBase::LoadUnitSetting("WRZ", 1219, "768 # 0x0300");
    return g;
}

const WaermeGrenzen& CWaerme::GetGrenzen() { return LoadLimits(); }

// Puts the set back to its initial state, so the next LoadLimits reads the profile again. Units
// chosen through SetGruppenEinheit are lost with it.
void CWaerme::ForgetLimits() { grenzen() = WaermeGrenzen{}; }

// The group is named by a pointer to member, for example &WaermeGrenzen::unitDruck. Loading has to
// come first, because a later first load would overwrite the unit set here. Only the shared set
// changes; this function does not visit the items of existing objects.
void CWaerme::SetGruppenEinheit(unsigned short WaermeGrenzen::*group, unsigned short unit) {
    LoadLimits();
    grenzen().*group = unit;
}

// --- Construction -------------------------------------------------------------------

CWaerme::CWaerme() { InitValues(); }

// The pointer is stored before InitValues runs, since that asks the structure for its operating
// mode and passes the pointer on to m_NebenLuft.
CWaerme::CWaerme(const IAufBauEWerte* settings) : m_pSettings(settings) { InitValues(); }

CWaerme::~CWaerme() = default;

// An id does not identify an item by itself: m_dPwVL and m_dPwoVL share 113, m_dQfVL and m_dEtaVL
// share 103, and m_dQnVL and m_dVolVL share 1035. Code that searches by id has to allow for this.
void CWaerme::setItemAttributes() {
    const WaermeGrenzen& g = LoadLimits();
    constexpr unsigned short kAny = WerteKind::kAny;
    constexpr unsigned short kZahl = WerteKind::kUnsignedDecimal;     // 8
    constexpr unsigned short kVorzeichen = WerteKind::kDecimal;       // 4
    // The start state differs by item: s2 marks a preset, s0 a value that counts as the user's
    // own.
    constexpr short s0 = kStateUser;
    constexpr short s2 = kStatePreset;
    auto text = [](CWerte& item, unsigned short id, unsigned short help, unsigned short hint, unsigned short keys) {
        // These items have neither unit nor range; only ids, hints and keys differ.
        item.SetAttributes(id, help, hint, keys, kAny, 0, 0, 0, kStateUser, 0, 0.0, 0.0, 0);
    };
    text(m_Hersteller, 107, 131, 10419, 0x3A);
    text(m_Typ, 108, 131, 10712, 0x18);
    text(m_Baujahr, 109, 131, 0, 8);
    text(m_Beschreibung, 1594, 133, 0, 8);
    text(m_CENR, 110, 0, 0, 8);
    text(m_Brennstoff, 123, 132, 54, 0x0A);
    text(m_MaxUnterdruckAngabe, 1772, 0, 0, 8);
    text(m_EinstellwertAktiv, 1324, 142, 272, 8);
    text(m_QForm, 121, 154, 57, 0x0A);
    text(m_LuftAnschluss, 1216, 0, 266, 0x28);
    text(m_Art, 1215, 0, 266, 0x28);
    text(m_KennlinienEingabe, 1394, 136, kHintHilfe, 8);
    text(m_RaumNr, 1218, 0, kHintHilfe, 8);
    text(m_TeillastErlaubt, 128, 141, 56, 8);

    // The group units fill the first unit argument of the items below. The second one, such as
    // Unit::kg_s or Unit::Pa, is fixed and does not follow the profile.
    const unsigned short uP = g.unitLeistung;
    const unsigned short uM = g.unitMassenstrom;
    const unsigned short uT = g.unitTemperatur;
    const unsigned short uD = g.unitDruck;
    const unsigned short uA = g.unitAbmessung;
    const unsigned short uF = g.unitFeueroeffnung;
    m_dMVL.SetAttributes(111, 150, 46, 0x0D, kZahl, uM, Unit::kg_s, 1039, s2, 31, g.Mmin, g.Mmax, 0);
    m_dMAktuell.SetAttributes(0, 0, 0, 0, kZahl, Unit::kg_s, Unit::kg_s, 0, s2, 0, 0.0, 0.0, 0);
    m_dCO2VL.SetAttributes(101, 149, 44, 0x1D, kZahl, Unit::Percent, Unit::Percent, 0, s2, 29, g.CO2min, g.CO2max, 0);
    m_dTwVL.SetAttributes(112, 151, 47, 0x0C, kZahl, uT, Unit::degC, 1040, s0, 32, g.Twmin, g.Twmax, 0);
    m_dPwVL.SetAttributes(113, 152, 49, 0x1D, kZahl, uD, Unit::Pa, 1041, s2, 34, g.Pwmin, g.Pwmax, 0);
    m_dPwoVL.SetAttributes(113, 152, 50, 0x1C, kZahl, uD, Unit::Pa, 1041, s0, 33, g.Pwmin, g.Pwmax, 0);
    m_dMTL.SetAttributes(115, 150, 46, 0x0D, kZahl, uM, Unit::kg_s, 1039, s2, 31, g.Mmin, g.Mmax, 0);
    m_dCO2TL.SetAttributes(114, 149, 44, 0x19, kZahl, Unit::Percent, Unit::Percent, 0, s2, 29, g.CO2min, g.CO2max, 0);
    m_dTwTL.SetAttributes(116, 151, 48, 0x0D, kZahl, uT, Unit::degC, 1040, s0, 32, g.Twmin, g.Twmax, 0);
    m_dPwTL.SetAttributes(117, 152, 50, 0x1D, kZahl, uD, Unit::Pa, 1041, s2, 34, g.Pwmin, g.Pwmax, 0);
    m_dPwoTL.SetAttributes(117, 152, 49, 0x1C, kZahl, uD, Unit::Pa, 1041, s0, 33, g.Pwmin, g.Pwmax, 0);
    m_dQnVL.SetAttributes(1035, 143, 41, 0x1C, kZahl, uP, Unit::kW, 129, s0, 23, g.Qnmin, g.Qnmax, 0);
    m_dQfVL.SetAttributes(103, 148, 43, 0x1D, kZahl, uP, Unit::kW, 1042, s2, 25, g.Qfmin, g.Qfmax, 0);
    m_dEtaVL.SetAttributes(103, 147, 42, 0x1D, kZahl, Unit::Percent, Unit::Percent, 1042, s2, 26, g.Etamin, g.Etamax,
                           0);
    m_dVolVL.SetAttributes(1035, 0, 52, 0x18, kZahl, Unit::m3_h, Unit::m3_h, 129, s0, 24, g.Volmin, g.Volmax, 0);
    m_dO2VL.SetAttributes(101, 0, 45, 0x18, kZahl, Unit::Percent, Unit::Percent, 0, s0, 28, g.O2min, g.O2max, 0);
    m_dQnTL.SetAttributes(124, 143, 238, 0x1D, kZahl, uP, Unit::kW, 129, s0, 23, g.Qnmin, g.Qnmax, 0);
    m_dQfTL.SetAttributes(106, 148, 43, 0x1D, kZahl, uP, Unit::kW, 1042, s2, 25, g.Qfmin, g.Qfmax, 0);
    m_dEtaTL.SetAttributes(106, 147, 42, 0x19, kZahl, Unit::Percent, Unit::Percent, 0, s2, 26, g.Etamin, g.Etamax, 0);
    m_dVolTL.SetAttributes(124, 0, 52, 0x18, kZahl, Unit::m3_h, Unit::m3_h, 129, s0, 24, g.Volmin, g.Volmax, 0);
    m_dO2TL.SetAttributes(114, 0, 45, 0x18, kZahl, Unit::Percent, Unit::Percent, 0, s0, 28, g.O2min, g.O2max, 0);
    // The bounds 0.1 and 10.0 are fixed here; no profile entry changes them.
    m_dLuftVerhaeltnis.SetAttributes(1070, 0, 10523, 0x09, kZahl, 0, 0, 0, s2, 115, 0.1, 10.0, 0);
    // This item and the next use the signed kind, because their range reaches from -9999 to 9999
    // and a minus sign must be possible.
    m_dMaxUnterdruckVL.SetAttributes(1071, 152, kHintHilfe, 0x0C, kVorzeichen, uD, Unit::Pa, 1047, s0, 34, -9999.0,
                                     9999.0, 0);
    m_dMaxUnterdruckTL.SetAttributes(1072, 152, kHintHilfe, 0x0C, kVorzeichen, uD, Unit::Pa, 1047, s0, 34, -9999.0,
                                     9999.0, 0);
    // Within the set-value column this item alone has bounds, the same as the other Qn items.
    m_dQnE.SetAttributes(130, 0, kHintHilfe, 8, kZahl, uP, Unit::kW, 0, s0, 23, g.Qnmin, g.Qnmax, 0);
    // The set-value column is derived and never range-checked.
    m_dQfE.SetAttributes(131, 0, kHintHilfe, 8, kZahl, uP, Unit::kW, 0, s2, 0, 0.0, 0.0, 0);
    m_dEtaE.SetAttributes(131, 0, kHintHilfe, 8, kZahl, Unit::Percent, Unit::Percent, 0, s2, 0, 0.0, 0.0, 0);
    m_dVolE.SetAttributes(130, 0, kHintHilfe, 8, kZahl, Unit::m3_h, Unit::m3_h, 0, s0, 0, 0.0, 0.0, 0);
    m_dO2E.SetAttributes(132, 0, kHintHilfe, 8, kZahl, Unit::Percent, Unit::Percent, 0, s2, 0, 0.0, 0.0, 0);
    m_dME.SetAttributes(133, 0, kHintHilfe, 8, kZahl, uM, Unit::kg_s, 0, s2, 0, 0.0, 0.0, 0);
    m_dCO2E.SetAttributes(132, 0, kHintHilfe, 8, kZahl, Unit::Percent, Unit::Percent, 0, s2, 0, 0.0, 0.0, 0);
    m_dTwE.SetAttributes(134, 0, kHintHilfe, 8, kZahl, uT, Unit::degC, 0, s2, 0, 0.0, 0.0, 0);
    m_dPwE.SetAttributes(135, 0, kHintHilfe, 8, kZahl, uD, Unit::Pa, 0, s2, 0, 0.0, 0.0, 0);
    m_dPwoE.SetAttributes(135, 0, kHintHilfe, 8, kZahl, uD, Unit::Pa, 0, s2, 0, 0.0, 0.0, 0);
    m_dDHW.SetAttributes(120, 155, 51, 0x0C, kZahl, uA, Unit::m, 1043, s0, 36, g.Geomin, g.Geomax, 0);
    m_dL1.SetAttributes(120, 155, 51, 0x0C, kZahl, uA, Unit::m, 1043, s0, 37, g.Geomin, g.Geomax, 0);
    m_dL2.SetAttributes(122, 155, 51, 0x0C, kZahl, uA, Unit::m, 127, s0, 37, g.Geomin, g.Geomax, 0);
    // The lower bound is a fixed 0.04 and not Geomin, whose default of 0.05 would exclude slightly
    // smaller values. The upper bound does follow the profile.
    m_dDHA.SetAttributes(136, 155, 51, 0x0C, kZahl, uA, Unit::m, 137, s0, 10602, 0.04, g.Geomax, 0);
    m_dFeuBr.SetAttributes(1044, 146, 53, 0x0C, kZahl, uF, Unit::m, 129, s0, 0, 0.0, 0.0, 0);
    m_dFeuH.SetAttributes(104, 146, 53, 0x0C, kZahl, uF, Unit::m, 1042, s0, 0, 0.0, 0.0, 0);
    m_dFeuFlaeche.SetAttributes(104, 146, 53, 0x0C, kZahl, Unit::m2, Unit::m2, 1042, s0, 0, 0.0, 0.0, 0);
}

void CWaerme::InitValues() {
    // Comes first because it also loads the shared limits; the values set below then meet items
    // that already have their attributes.
    setItemAttributes();
    m_QForm.SetValue(CKestrelApp::GetProfileInt("WRZ", "QFORM", 0));
    m_nVolumenEingabe = VolumenEingabe::kLeistung;
    m_nFeuerungEingabe = 0;
    m_nO2Eingabe = 0;
    // The operating mode is read once, at this moment. A later SetSettings does not recompute the
    // flag.
    m_nUeberdruckEingabe = IsUeberdruckAnlage() ? 1 : 0;
    m_nInBetrieb = 1;
    m_nVariante = 0;
    m_nInDatenbank = 1;
    m_nFehlenderBrennstoff = -1;
    // The calculation records are dropped together with the index of the last step, which goes to
    // -1 so that it cannot point into an emptied list.
    for (Schritte& s : m_Schritte) s.clear();
    m_nLetzterSchritt = -1;
    m_dMAktuell.SetValue(0.0);
    m_dKorrekturMassenstrom = 0.0;
    m_Iteration = WaermeIteration{};
    m_NebenLuft.m_nArt = CNebenLuft::kStroemungssicherung;
    // The pointer is null after the default constructor; Struktur then falls back to the active
    // structure for this object.
    m_NebenLuft.SetSettings(m_pSettings);
}

void CWaerme::SetSettings(const IAufBauEWerte* settings) {
    // The settings are borrowed and not deleted here, so they must outlive their use by this
    // object. Setting both pointers in one place keeps m_NebenLuft on the same structure.
    m_pSettings = settings;
    m_NebenLuft.SetSettings(settings);
}

// --- Structure and document -----------------------------------------------------

const IAufBauEWerte* CWaerme::Struktur() const { return m_pSettings ? m_pSettings : AktiveAufBauE(); }

bool CWaerme::IsUeberdruckAnlage() const {
    // The operating mode is read through the interface the curves share.
    const auto* mode = dynamic_cast<const IAufBauEBetriebsweise*>(Struktur());
    // A dynamic_cast of a null pointer gives null, so a missing structure and one without this
    // interface both answer false.
    return mode && mode->IsUeberdruck();
}

int CWaerme::GetArtWrz() const {
    const IAufBauEWerte* s = Struktur();
    // With no structure at all, the conventional kind is assumed.
    return s ? s->GetArtWrz() : ArtWrz::kHerkoemmlich;
}

// The answer comes from the occupancy run and does not depend on this object or its settings.
bool CWaerme::IsMehrfachbelegung() { return CBelegungsLauf::Mehrfachbelegung(); }

// --- Copy and compare -----------------------------------------------------------

template <class Self>
auto CWaerme::werteListe(Self& w) {
    using Item = std::conditional_t<std::is_const_v<Self>, const CWerte*, CWerte*>;
    // One template serves the const and the non-const caller, so both get the same order. CopyFrom
    // and IsEqual pair items by index and rely on it. An item added to the class is copied and
    // compared only once it is entered here.
    return std::vector<Item>{
        &w.m_Hersteller, &w.m_Typ, &w.m_Baujahr, &w.m_Beschreibung, &w.m_CENR, &w.m_Brennstoff,
        &w.m_MaxUnterdruckAngabe, &w.m_EinstellwertAktiv, &w.m_QForm, &w.m_LuftAnschluss, &w.m_Art,
        &w.m_KennlinienEingabe, &w.m_RaumNr, &w.m_TeillastErlaubt, &w.m_StandardKessel, &w.m_dMVL, &w.m_dMAktuell,
        &w.m_dCO2VL, &w.m_dTwVL, &w.m_dPwVL, &w.m_dPwoVL, &w.m_dMTL, &w.m_dCO2TL, &w.m_dTwTL, &w.m_dPwTL,
        &w.m_dPwoTL, &w.m_dQnVL, &w.m_dQfVL, &w.m_dEtaVL, &w.m_dVolVL, &w.m_dO2VL, &w.m_dQnTL, &w.m_dQfTL,
        &w.m_dEtaTL, &w.m_dVolTL, &w.m_dO2TL, &w.m_dLuftVerhaeltnis, &w.m_dMaxUnterdruckVL, &w.m_dMaxUnterdruckTL,
        &w.m_dQnE, &w.m_dQfE, &w.m_dEtaE, &w.m_dVolE, &w.m_dO2E, &w.m_dME, &w.m_dCO2E, &w.m_dTwE, &w.m_dPwE,
        &w.m_dPwoE, &w.m_dDHW, &w.m_dStutzenFlaeche, &w.m_dStutzenUmfang, &w.m_dL1, &w.m_dL2, &w.m_dStutzenLaenge,
        &w.m_dReserve, &w.m_dUebergangZeta, &w.m_dDHA, &w.m_dLuftFlaeche, &w.m_dFeuBr, &w.m_dFeuH,
        &w.m_dFeuFlaeche};
}

// The vector is built anew on each call and holds pointers into this object, so it must not be
// kept beyond the object's life.
std::vector<CWerte*> CWaerme::AlleWerte() { return werteListe(*this); }

std::vector<const CWerte*> CWaerme::AlleWerte() const { return werteListe(*this); }

namespace {

// Only the target's type is tested; the source is cast without a check. This is valid because both
// pointers come from the same position of the same list, and pairing items of different types
// would be undefined behaviour. An item of a type other than these three is left uncopied.
void copyItem(CWerte* to, const CWerte* from) {
    if (auto* d = dynamic_cast<CWDouble*>(to)) {
        d->CopyFrom(static_cast<const CWDouble&>(*from));
    } else if (auto* i = dynamic_cast<CWShort*>(to)) {
        i->CopyFrom(static_cast<const CWShort&>(*from));
    } else if (auto* t = dynamic_cast<CWString*>(to)) {
        t->CopyFrom(static_cast<const CWString&>(*from));
    }
}

bool equalItem(const CWerte* a, const CWerte* b) {
    if (const auto* d = dynamic_cast<const CWDouble*>(a)) return d->GetValue() == static_cast<const CWDouble*>(b)->GetValue();
    if (const auto* i = dynamic_cast<const CWShort*>(a)) return i->GetValue() == static_cast<const CWShort*>(b)->GetValue();
    if (const auto* t = dynamic_cast<const CWString*>(a)) return t->GetValue() == static_cast<const CWString*>(b)->GetValue();
    // A type not handled above counts as equal, in step with copyItem, which does not copy it.
    return true;
}

}  // namespace

void CWaerme::CopyFrom(const CWaerme& other) {
    // Without this test, copying an object onto itself would clear the calculation records below
    // before they are read.
    if (&other == this) return;
    const std::vector<CWerte*> to = AlleWerte();
    const std::vector<const CWerte*> from = other.AlleWerte();
    for (std::size_t i = 0; i < to.size(); ++i) copyItem(to[i], from[i]);
    m_nReserviert = other.m_nReserviert;
    m_nVolumenEingabe = other.m_nVolumenEingabe;
    m_nFeuerungEingabe = other.m_nFeuerungEingabe;
    m_nO2Eingabe = other.m_nO2Eingabe;
    m_nUeberdruckEingabe = other.m_nUeberdruckEingabe;
    m_nInDatenbank = other.m_nInDatenbank;
    m_nFehlenderBrennstoff = other.m_nFehlenderBrennstoff;
    m_Zeta.CopyFrom(other.m_Zeta);
    m_Kennlinie.CopyFrom(other.m_Kennlinie);
    m_CalcMassenstrom.CopyFrom(other.m_CalcMassenstrom);
    m_strWeiterText1 = other.m_strWeiterText1;
    m_strWeiterText2 = other.m_strWeiterText2;
    m_nWeiterInt = other.m_nWeiterInt;
    m_dWert107 = other.m_dWert107;
    // Goes through SetSettings instead of a plain assignment so that m_NebenLuft changes over as
    // well.
    SetSettings(other.m_pSettings);
    m_nStatus = other.m_nStatus;
    CopyNummern(other);
    m_nLetzterSchritt = other.m_nLetzterSchritt;
    for (std::size_t set = 0; set < m_Schritte.size(); ++set) {
        m_Schritte[set].clear();
        for (const auto& record : other.m_Schritte[set]) {
            // The sets own their records through unique_ptr, so each one is rebuilt with the
            // source's basic data and then filled. The two objects share no record afterwards. The
            // old records of the target were released by the clear above.
            auto copy = std::make_unique<CRechnen>(record->GetGrunddaten());
            copy->CopyFrom(*record);
            m_Schritte[set].push_back(std::move(copy));
        }
    }
}

bool CWaerme::IsEqual(const CWaerme& other) const {
    const std::vector<const CWerte*> a = AlleWerte();
    const std::vector<const CWerte*> b = other.AlleWerte();
    // The first differing item ends the comparison before the members with their own IsEqual are
    // asked. Values are compared exactly and states are ignored. The records in m_Schritte take no
    // part, though m_nLetzterSchritt does.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!equalItem(a[i], b[i])) return false;
    return m_strWeiterText1 == other.m_strWeiterText1 && m_Zeta.IsEqual(other.m_Zeta) &&
           m_Kennlinie.IsEqual(other.m_Kennlinie) && m_CalcMassenstrom.IsEqual(other.m_CalcMassenstrom) &&
           m_nLetzterSchritt == other.m_nLetzterSchritt && m_nVolumenEingabe == other.m_nVolumenEingabe &&
           m_nFeuerungEingabe == other.m_nFeuerungEingabe && m_nO2Eingabe == other.m_nO2Eingabe &&
           m_nUeberdruckEingabe == other.m_nUeberdruckEingabe && m_nWeiterInt == other.m_nWeiterInt &&
           m_nStatus == other.m_nStatus;
}

// --- Classification -----------------------------------------------------------------

int CWaerme::GetArtCode() const {
    // The fuel number selects a group and m_Art the variant within it; 99 means there is no code
    // for the combination. Fuel 3 with kind 2 gives 6, fuel 8 with kind 0 gives 3, and fuel 12
    // with kind 1 gives 2, but with kind 2 it gives 99.
    const int nr = GetBrennstoffNummer();
    const int art = m_Art.GetValue();
    if (nr == 0 || nr == 2 || nr == 4) return art == 0 ? 10 : 99;
    if (nr == 1 || nr == 3 || nr == 5) {
        static constexpr int kCodes[] = {4, 5, 6, 7, 8, 9};
        // The range test must stand before the table access, since m_Art can hold a value that
        // belongs to another fuel group.
        return art >= 0 && art <= 5 ? kCodes[art] : 99;
    }
    if (nr >= 6 && nr <= 10) return art == 0 ? 3 : 99;
    if (nr >= 11 && nr <= 16) {
        if (art == 0) return 1;
        if (art == 1) return 2;
        return 99;
    }
    return 99;
}

std::string CWaerme::GetArtText() const {
    // Uses the fuel groups of GetArtCode, but the results do not match one to one: fuels 11 to 16
    // with kind 2 have a text here and the code 99 there. A kind that does not fit its group gives
    // the "unknown" text, while a fuel number outside 0 to 16 gives an empty string.
    const int nr = GetBrennstoffNummer();
    const int art = m_Art.GetValue();
    constexpr unsigned kUnbekannt = 1053;
    unsigned id = kUnbekannt;
    if (nr == 0 || nr == 2 || nr == 4) {
        if (art == 0) id = 1060;
    } else if (nr == 1 || nr == 3 || nr == 5) {
        // The ids are not consecutive (1083 stands at index 3), so they cannot be computed from
        // the kind.
        static constexpr unsigned kIds[] = {1055, 1056, 1057, 1083, 1058, 1059};
        if (art >= 0 && art <= 5) id = kIds[art];
    } else if (nr >= 6 && nr <= 10) {
        if (art == 0) id = 1054;
    } else if (nr >= 11 && nr <= 16) {
        static constexpr unsigned kIds[] = {1051, 1052, 1078};
        if (art >= 0 && art <= 2) id = kIds[art];
    } else {
        return {};
    }
    return LoadString(id);
}

bool CWaerme::IsBrennstoffGruppeA() const {
    const int nr = GetBrennstoffNummer();
    // The limits cut across the groups used elsewhere: fuel 10 belongs here, although the kind
    // functions treat it with 6 to 9.
    return nr == 0 || (nr >= 10 && nr <= 13);
}

int CWaerme::TestBrennstoffTyp() const {
    const int nr = GetBrennstoffNummer();
    if (nr == 0 || nr == 2 || nr == 4) return 0;
    // Only in this group does the kind matter: kind 1 gives 0, any other kind 1. Fuel numbers not
    // named in this function, including unknown ones, end at 1.
    if (nr >= 6 && nr <= 10) return m_Art.GetValue() == 1 ? 0 : 1;
    return 1;
}

int CWaerme::GetAtmo() const { return Brennstoff().ATMO; }

double CWaerme::GetLastWert(int caseFlags) const {
    // Bit 2 is tested first and wins: flags of 3 return m_dMTL, not the value for bit 1.
    if (caseFlags & 2) return m_dMTL.GetValue();
    // While the set value is active, its own mass flow takes the place of m_dMVL.
    if (caseFlags & 1) return m_EinstellwertAktiv.GetValue() != 0 ? m_dME.GetValue() : m_dMVL.GetValue();
    return 0.0;
}

int CWaerme::IsUnterdruck() const {
    // Zero counts as well, so an item holding 0 already answers 1.
    if (m_dPwVL.GetValue() >= 0.0) return 1;
    // The second pressure counts only when partial load is permitted. With m_dPwVL = -5 and
    // m_dPwTL = 3 the result is 1 if it is permitted and 0 if not.
    if (m_TeillastErlaubt.GetValue() != 0 && m_dPwTL.GetValue() >= 0.0) return 1;
    return 0;
}

}  // namespace kestrel
