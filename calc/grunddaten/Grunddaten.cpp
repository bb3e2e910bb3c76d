/*
 * Holds altitude, air temperatures and the ambient temperatures of three zone columns for the
 * chimney calculation, and derives air pressure and density from them. Default temperatures are
 * read from the profile into a table of keys by columns, and SelectZoneSet moves one column of it
 * into the items the user has not set. The state of an item, preset or user, thus decides whether
 * a later default may replace it. After a change of altitude or air temperature, CalcLuftdruck has
 * to run again to renew the derived values. For editing, CreatePages gives the page a copy, which
 * UpdateFromPages later compares, takes over and validates.
 */
#include "calc/grunddaten/Grunddaten.h"

#include "calc/grunddaten/AnlagenZugriff.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/app/Seitenbefehle.h"
#include "foundation/strings/StringTable.h"
#include "foundation/units/UnitTable.h"
#include "foundation/util/Numeric.h"
#include "platform/text/Format.h"

#include <cmath>
#include <memory>
#include <type_traits>

namespace kestrel {

using archive::CObject;
KESTREL_IMPLEMENT_DYNCREATE(CGrunddaten, CObject, 1)

namespace {

constexpr std::string_view kSection = "Grunddaten";

// Limits and unit choices of the class: read again at every construction,
// shared by all objects.
struct Grenzwerte {
    double geoHMin = 0, geoHMax = 0;
    double seMin = 0, seMax = 0;
    double shMin = 0, shMax = 0;
    double tlMin = 0, tlMax = 0;
    double tlNebMin = 0, tlNebMax = 0;
    double tuoMin = 0, tuoMax = 0;
    // The pairs tuf, tuk, tuw and tua limit the items Tul, Tuu, Tuh and Tub; a dry item and its
    // wet variant share one pair.
    double tufMin = 0, tufMax = 0;
    double tukMin = 0, tukMax = 0;
    double tuwMin = 0, tuwMax = 0;
    double tuaMin = 0, tuaMax = 0;
    // Units handed to the items beside their fixed base units m and degC; these initial values
    // hold until ReadGrenzwerte replaces them.
    unsigned short unitGeoH = Unit::m;
    unsigned short unitTl = Unit::degC, unitTlNeb = Unit::degC;
    unsigned short unitTuo = Unit::degC, unitTul = Unit::degC, unitTuu = Unit::degC;
    unsigned short unitTuh = Unit::degC, unitTub = Unit::degC;
};

// A function-local static, so the record exists from the first call on, whatever the order in
// which other static objects are built.
Grenzwerte& grenzwerte() {
    static Grenzwerte limits;
    return limits;
}

// The default is a text too and passes through the same conversion as a stored entry, so both
// follow the same number format.
double readNumber(std::string_view key, std::string_view defaultText) {
    return StringToDouble(CKestrelApp::GetProfileString(kSection, key, defaultText));
}

// Profile key stems of the zone defaults and their default texts per column.
struct ZonenVorgabe {
    const char* key;
    std::array<const char*, 3> defaults;
};
// The row index here is also the row of m_dZonenTabelle, which is addressed with kTl, kTlNeb, kTuo
// and so on. A new or moved row needs the same change in those constants, or items take the
// defaults of another key.
constexpr std::array<ZonenVorgabe, CGrunddaten::kZonenSchluessel> kZonenVorgaben{{
    {"Tl", {"15.0", "15.0", "15.0"}},
    {"Tl_neb", {"0", "0", "0"}},
    {"Tuo", {"0", "0", "0"}},
    {"Tuo_f", {"-15.0", "-15.0", "-15.0"}},
    {"Tul", {"0", "15", "0"}},
    {"Tul_f", {"-15.0", "0", "-15"}},
    {"Tuu", {"0", "15", "0"}},
    {"Tuu_f", {"0", "0", "-15"}},
    {"Tuh", {"20", "20", "0"}},
    {"Tub", {"15", "15", "0"}},
}};

// The 24 ambient items in the order of validation and storage: per column
// Tuo, TuoF, Tul, TulF, Tuu, TuuF, Tuh, Tub.
template <class G>
auto ambientItems(G& g) {
    using Item = std::conditional_t<std::is_const_v<G>, const CWDouble, CWDouble>;
    // G may be const or not, so the same walk serves reading, comparing and changing. The pointers
    // lead into g itself and are valid only as long as that object lives.
    std::vector<Item*> items;
    items.reserve(24);
    for (std::size_t c = 0; c < CGrunddaten::kSpalten; ++c) {
        // Index = 8 * column + place in this list: index 9 is m_dTuoF[1]. Serialize writes the
        // items in this order, so a change here makes existing files load values into the wrong
        // items.
        for (auto* a : {&g.m_dTuo, &g.m_dTuoF, &g.m_dTul, &g.m_dTulF, &g.m_dTuu, &g.m_dTuuF, &g.m_dTuh, &g.m_dTub})
            items.push_back(&(*a)[c]);
    }
    return items;
}


}  // namespace

// The order matters: SetItemAttributes passes on the limits and units that ReadGrenzwerte has
// read, and SelectZoneSet needs the table filled by ReadStandardTemperaturen. Pressure and density
// are not calculated here.
CGrunddaten::CGrunddaten() {
    ReadStandardTemperaturen();
    ReadGrenzwerte();
    // The first two values are replaced by the zone defaults at the end of the constructor. The
    // third, -15, has no zone key and stays.
    m_dTl[0].SetValue(15.0);
    m_dTl[1].SetValue(0.0);
    m_dTl[2].SetValue(-15.0);
    m_dSe.SetValue(1.5);
    m_dSh.SetValue(0.5);
    m_dRl.SetValue(288.0);
    m_dSeVorgabe = 1.5;
    m_dShVorgabe = 0.5;
    m_dFaktorVorgabe = 0.9;
    // The current values stay 0 until a temperature set is selected, CalcLuftdruck runs or a file
    // supplies them.
    m_dTlAktuell = m_dRhoLAktuell = m_dPlAktuell = 0.0;
    ReadGrenzwerte();
    SetItemAttributes();
    ReadStandardTemperaturen();
    // One call for each of the three columns; zone kind 1 shares column 0 with kind 0. Each call
    // also rewrites m_dTl[0], m_dTl[1] and the current row, so after the last one these hold
    // column 2.
    SelectZoneSet(0);
    SelectZoneSet(2);
    SelectZoneSet(3);
}

CGrunddaten::~CGrunddaten() = default;

// Besides the shared limits and units this sets values of the object itself: the Reynolds number,
// the altitude default and the altitude. A call on an object in use therefore replaces an altitude
// that was entered.
void CGrunddaten::ReadGrenzwerte() {
    Grenzwerte& g = grenzwerte();
    g.geoHMin = readNumber("GeoH_min", "0");
    g.geoHMax = readNumber("GeoH_max", "5000");
    g.seMin = readNumber("Se_min", "1.0");
    g.seMax = readNumber("Se_max", "1.5");
    g.shMin = readNumber("Sh_min", "0.5");
    g.shMax = readNumber("Sh_max", "1.0");
    // The default texts are no numbers: both limits 0, so no range check.
    g.tlMin = readNumber("m_dTl_min", "T_GRENZE_MIN");
    g.tlMax = readNumber("m_dTl_max", "T_GRENZE_MAX");
    g.tlNebMin = readNumber("Tl_neb_min", "T_GRENZE_MIN");
    g.tlNebMax = readNumber("Tl_neb_max", "T_GRENZE_MAX");
    g.tuoMin = readNumber("Tuo_min", "T_GRENZE_MIN");
    g.tuoMax = readNumber("Tuo_max", "T_GRENZE_MAX");
    g.tufMin = readNumber("Tuf_min", "T_GRENZE_MIN");
    g.tufMax = readNumber("Tuf_max", "T_GRENZE_MAX");
    g.tukMin = readNumber("Tuk_min", "T_GRENZE_MIN");
    g.tukMax = readNumber("Tuk_max", "T_GRENZE_MAX");
    g.tuwMin = readNumber("Tuw_min", "T_GRENZE_MIN");
    g.tuwMax = readNumber("Tuw_max", "T_GRENZE_MAX");
    g.tuaMin = readNumber("Tua_min", "T_GRENZE_MIN");
    g.tuaMax = readNumber("Tua_max", "T_GRENZE_MAX");
    // The altitude default read here is the one SaveDefaults writes, so a saved value is the
    // starting altitude of the next object built.
    m_dReMin.SetValue(readNumber("ReynoldsZahl", "2300.0"));
    m_dGeoHoeheVorgabe = readNumber("GeoHoehe", "325");
    m_dGeoHoehe.SetValue(m_dGeoHoeheVorgabe);

    constexpr std::string_view kLaenge = "1280 # 0x0500";
    constexpr std::string_view kTemperatur = "512 # 0x0200";
    g.unitGeoH = LoadUnitSetting(1064, kLaenge);
    g.unitTl = LoadUnitSetting(1072, kTemperatur);
    g.unitTlNeb = LoadUnitSetting(1074, kTemperatur);
    g.unitTuo = LoadUnitSetting(1077, kTemperatur);
    g.unitTul = LoadUnitSetting(1078, kTemperatur);
    g.unitTuu = LoadUnitSetting(1079, kTemperatur);
    g.unitTuh = LoadUnitSetting(1080, kTemperatur);
    g.unitTub = LoadUnitSetting(1085, kTemperatur);
}

void CGrunddaten::ReadStandardTemperaturen() {
    for (int k = 0; k < kZonenSchluessel; ++k) {
        const ZonenVorgabe& v = kZonenVorgaben[static_cast<std::size_t>(k)];
        for (int c = 0; c < kSpalten; ++c) {
            // The digit is the column, not the zone kind: "Tuo_f2" is the wet Tuo default for zone
            // kind 3.
            const std::string key = text::Format("%s%d", v.key, c);
            m_dZonenTabelle[static_cast<std::size_t>(k)][static_cast<std::size_t>(c)] =
                readNumber(key, v.defaults[static_cast<std::size_t>(c)]);
        }
    }
}

// Every item starts as a preset, which lets SelectZoneSet and ApplyProjectAltitude fill it.
// m_dTl[2] gets no attributes, as it is neither validated nor reset to a default.
void CGrunddaten::SetItemAttributes() {
    const Grenzwerte& g = grenzwerte();
    m_dGeoHoehe.SetAttributes(1064, 118, 271, 47, 4, g.unitGeoH, Unit::m, 1065, kStatePreset, 112, g.geoHMin,
                              g.geoHMax, 0);
    m_dSe.SetAttributes(1068, 0, 85, 9, 8, 0, 0, 0, kStatePreset, 113, g.seMin, g.seMax, 0);
    m_dSh.SetAttributes(1069, 0, 85, 9, 8, 0, 0, 0, kStatePreset, 114, g.shMin, g.shMax, 0);
    m_dTl[0].SetAttributes(1072, 0, 111, 13, 4, g.unitTl, Unit::degC, 1073, kStatePreset, 116, g.tlMin, g.tlMax, 0);
    m_dTl[1].SetAttributes(1074, 0, 111, 13, 4, g.unitTlNeb, Unit::degC, 1075, kStatePreset, 117, g.tlNebMin,
                           g.tlNebMax, 0);
    // The three columns of a row get the same numbers, so these identify the row but not the
    // column. AmbientArrayOf therefore finds an item by its address.
    for (std::size_t c = 0; c < kSpalten; ++c) {
        m_dTuo[c].SetAttributes(1077, 123, 111, 13, 4, g.unitTuo, Unit::degC, 1081, kStatePreset, 118, g.tuoMin,
                                g.tuoMax, 0);
        m_dTuoF[c].SetAttributes(1092, 123, 111, 13, 4, g.unitTuo, Unit::degC, 1093, kStatePreset, 118, g.tuoMin,
                                 g.tuoMax, 0);
        m_dTul[c].SetAttributes(1078, 123, 111, 13, 4, g.unitTul, Unit::degC, 1082, kStatePreset, 119, g.tufMin,
                                g.tufMax, 0);
        m_dTulF[c].SetAttributes(0, 123, 111, 13, 4, g.unitTul, Unit::degC, 0, kStatePreset, 119, g.tufMin,
                                 g.tufMax, 0);
        m_dTuu[c].SetAttributes(1079, 123, 111, 13, 4, g.unitTuu, Unit::degC, 1083, kStatePreset, 120, g.tukMin,
                                g.tukMax, 0);
        m_dTuuF[c].SetAttributes(1090, 123, 111, 13, 4, g.unitTuu, Unit::degC, 1091, kStatePreset, 120, g.tukMin,
                                 g.tukMax, 0);
        m_dTuh[c].SetAttributes(1080, 123, 111, 13, 4, g.unitTuh, Unit::degC, 1084, kStatePreset, 121, g.tuwMin,
                                g.tuwMax, 0);
        // Range text 10726 names the warm zone, also for the installation room: kept as the program has it.
        m_dTub[c].SetAttributes(1085, 123, 111, 13, 4, g.unitTub, Unit::degC, 1086, kStatePreset, 10726, g.tuaMin,
                                g.tuaMax, 0);
    }
}

// Maps zone kinds 0 and 1 to column 0, 2 to column 1 and 3 to column 2. Any other kind also falls
// to column 0, so the result is always a valid index.
int CGrunddaten::ZonenSpalte(int zoneKind) noexcept {
    switch (zoneKind) {
    case 2: return 1;
    case 3: return 2;
    default: return 0;
    }
}

// Barometric formula with 97000 Pa at altitude 0, then density by the ideal gas law, for each of
// the three air temperatures. With 325 m, Rl = 288 and 15 °C: the exponent is -9.81 * 325 / 288 /
// 288.15 = -0.0384, the pressure about 93340 Pa and the density about 1.125 kg/m³. Rl and the
// absolute temperature are divisors and must not be 0.
void CGrunddaten::CalcLuftdruck() {
    const double rl = m_dRl.GetValue();
    const double a = -9.81 * m_dGeoHoehe.GetValue() / rl;
    for (std::size_t s = 0; s < 3; ++s) {
        const double t = CelsiusToKelvin(m_dTl[s].GetValue());
        const double pl = 97000.0 * std::exp(a / t);
        m_dPl[s].SetValue(pl);
        m_dRhoL[s].SetValue(pl / (rl * t));
    }
    // The current values are copies, not references, so they have to be taken again after the sets
    // have changed. This also makes set 0 current, whichever set was selected before.
    SelectTemperatureSet(0);
}

// Copies one air temperature with its density and pressure into the current values; an index
// outside 0 to 2 leaves them unchanged. The set must have been calculated or loaded before.
void CGrunddaten::SelectTemperatureSet(int set) {
    if (set < 0 || set > 2) return;
    const auto s = static_cast<std::size_t>(set);
    m_dTlAktuell = m_dTl[s].GetValue();
    m_dRhoLAktuell = m_dRhoL[s].GetValue();
    m_dPlAktuell = m_dPl[s].GetValue();
}

// Makes the column of the zone kind the current row and offers it to the items. The ambient items
// have one place per column, but m_dTl[0] and m_dTl[1] exist once for all zones, so the last call
// decides their defaults.
void CGrunddaten::SelectZoneSet(int zoneKind) {
    const auto c = static_cast<std::size_t>(ZonenSpalte(zoneKind));
    for (std::size_t k = 0; k < kZonenSchluessel; ++k) m_dZonenZeile[k] = m_dZonenTabelle[k][c];

    auto take = [this](CWDouble& item, int key) {
        // A value entered by the user survives every change of zone; an item in another state is
        // overwritten.
        if (item.GetState() != kStateUser) item.SetValue(m_dZonenZeile[static_cast<std::size_t>(key)]);
    };
    take(m_dTl[0], kTl);
    take(m_dTl[1], kTlNeb);
    take(m_dTuo[c], kTuo);
    take(m_dTuoF[c], kTuoF);
    take(m_dTul[c], kTul);
    take(m_dTulF[c], kTulF);
    take(m_dTuu[c], kTuu);
    take(m_dTuuF[c], kTuuF);
    take(m_dTuh[c], kTuh);
    take(m_dTub[c], kTub);
}

double CGrunddaten::GetUmgebungsTemperatur(int zoneKind, bool wet, double height) const {
    // Up to and including height 5, zone kind 2 gives the dry value even in wet operation. With
    // the built-in defaults, wet, kind 2: height 5 gives 0 °C, height 5.1 gives -15 °C.
    if (zoneKind == 2 && height <= 5.0) return m_dTuo[1].GetValue();
    const auto c = static_cast<std::size_t>(ZonenSpalte(zoneKind));
    return wet ? m_dTuoF[c].GetValue() : m_dTuo[c].GetValue();
}

double CGrunddaten::GetUmgebungsTemperaturEx(int zoneKind, double a, double b, double c, double d,
                                             int mode) const {
    const auto col = static_cast<std::size_t>(ZonenSpalte(zoneKind));
    if (mode == 1) {
        // The order of the tests decides: b and c both 0 gives Tub, then b and d 0 with c set
        // gives Tuh, and the rest goes on to the sum. The comparisons with 0 are exact, so a tiny
        // remainder counts as set.
        if (b == 0.0 && c == 0.0) return m_dTub[col].GetValue();
        if (b == 0.0 && c != 0.0 && d == 0.0) return m_dTuh[col].GetValue();
        // The limit is strict: for zone kind 2 with a = 3, b = 2 the sum 5 still gives Tuu
        // (default 15), while b = 2.5 gives TuuF (default 0).
        if ((zoneKind == 2 || zoneKind == 3) && a + b > 5.0) return m_dTuuF[col].GetValue();
        return m_dTuu[col].GetValue();
    }
    return d == 0.0 ? m_dTuh[col].GetValue() : m_dTub[col].GetValue();
}

void CGrunddaten::GetZoneValues(double height, bool wet, int zoneKind, double& warm, double& cold, double& room,
                                double& outlet) const {
    // For an unknown zone kind the four results stay as the caller passed them, so they need
    // initial values there.
    if (zoneKind < 0 || zoneKind > 3) return;
    const auto c = static_cast<std::size_t>(ZonenSpalte(zoneKind));
    warm = m_dTuh[c].GetValue();
    room = m_dTub[c].GetValue();
    const double outletWet = wet ? m_dTuoF[c].GetValue() : m_dTuo[c].GetValue();
    if (zoneKind <= 1) {
        cold = m_dTuu[c].GetValue();
        // Zone kinds 0 and 1 ignore the height.
        outlet = outletWet;
    } else if (height <= 5.0) {
        cold = m_dTuu[c].GetValue();
        outlet = m_dTul[c].GetValue();
    } else {
        // Above height 5, kind 3 uses the outlet temperature for the cold zone as well, while kind
        // 2 has its own wet value. With the built-in defaults, wet, at height 6: kind 2 gives cold
        // 0 and outlet -15, kind 3 gives -15 for both.
        cold = zoneKind == 2 ? m_dTuuF[c].GetValue() : outletWet;
        outlet = outletWet;
    }
}

void CGrunddaten::ApplyProjectAltitude() {
    // Without a document both altitudes stay at -99, the mark for unknown, and the present default
    // is kept.
    double standort = -99.0;
    double empfaenger = -99.0;
    if (const IKestrelDocWerte* doc = AktivesDokument()) {
        standort = doc->GetStandortHoehe();
        empfaenger = doc->GetEmpfaengerHoehe();
    }
    ApplyProjectAltitude(standort, empfaenger);
}

void CGrunddaten::ApplyProjectAltitude(double standortHoehe, double empfaengerHoehe) {
    // An entered altitude is protected only while the data are valid. In faulty data a known
    // project altitude replaces it.
    const bool userValue = m_dGeoHoehe.GetState() == kStateUser && m_nStatus == kStatusValid;
    if (!userValue) {
        // The site takes precedence over the recipient: site -99 and recipient 420 gives a default
        // of 420. If neither is known, default and state stay as they are.
        if (standortHoehe > -99.0) {
            m_dGeoHoeheVorgabe = standortHoehe;
            m_dGeoHoehe.SetState(kStatePreset);
        } else if (empfaengerHoehe > -99.0) {
            m_dGeoHoeheVorgabe = empfaengerHoehe;
            m_dGeoHoehe.SetState(kStatePreset);
        }
    }
    // Runs also when no project altitude is known, so a preset altitude always equals the default.
    if (m_dGeoHoehe.GetState() == kStatePreset) m_dGeoHoehe.SetValue(m_dGeoHoeheVorgabe);
}

// Compares addresses, not values, so an item is found only if it belongs to this very object; the
// same item of a copy gives null. Column and key are then left unchanged.
std::array<CWDouble, 3>* CGrunddaten::AmbientArrayOf(const CWerte& item, int& column, int& key) {
    struct Entry {
        std::array<CWDouble, 3>* items;
        int key;
    };
    const Entry entries[] = {{&m_dTuo, kTuo}, {&m_dTuoF, kTuoF}, {&m_dTul, kTul}, {&m_dTulF, kTulF},
                             {&m_dTuu, kTuu}, {&m_dTuuF, kTuuF}, {&m_dTuh, kTuh}, {&m_dTub, kTub}};
    for (const Entry& e : entries) {
        for (int c = 0; c < kSpalten; ++c) {
            if (&(*e.items)[static_cast<std::size_t>(c)] == &item) {
                column = c;
                key = e.key;
                return e.items;
            }
        }
    }
    return nullptr;
}

void CGrunddaten::SetDefault(CWerte& item) {
    int column = 0;
    int key = 0;
    if (&item == &m_dGeoHoehe) {
        m_dGeoHoehe.SetValue(m_dGeoHoeheVorgabe);
    } else if (&item == &m_dSe) {
        m_dSe.SetValue(m_dSeVorgabe);
    } else if (&item == &m_dSh) {
        m_dSh.SetValue(m_dShVorgabe);
    } else if (&item == &m_dTl[0]) {
        // The air temperatures go back to the zone selected last, whereas an ambient item takes
        // the table value of its own column, whatever zone is current.
        m_dTl[0].SetValue(m_dZonenZeile[kTl]);
    } else if (&item == &m_dTl[1]) {
        m_dTl[1].SetValue(m_dZonenZeile[kTlNeb]);
    } else if (auto* array = AmbientArrayOf(item, column, key)) {
        (*array)[static_cast<std::size_t>(column)].SetValue(
            m_dZonenTabelle[static_cast<std::size_t>(key)][static_cast<std::size_t>(column)]);
    } else {
        // An item without a default, such as m_dTl[2], keeps both value and state.
        return;
    }
    item.SetState(kStatePreset);
}

// Marks an edited item as the user's, which shields it from later zone defaults. False means that
// the item is not one of the editable items of this object.
bool CGrunddaten::OnValueChanged(CWerte& item) {
    int column = 0;
    int key = 0;
    const bool ours = &item == &m_dGeoHoehe || &item == &m_dSe || &item == &m_dSh || &item == &m_dTl[0] ||
                      &item == &m_dTl[1] || AmbientArrayOf(item, column, key) != nullptr;
    if (!ours) return false;
    item.SetState(kStateUser);
    return true;
}

// The states must be reset before the zone selections, since SelectZoneSet passes over user items.
// The altitude keeps its value and state.
void CGrunddaten::SetAllStatesProposed() {
    m_dTl[0].SetState(kStatePreset);
    m_dTl[1].SetState(kStatePreset);
    for (CWDouble* item : ambientItems(*this)) item->SetState(kStatePreset);
    m_dSe.SetValue(m_dSeVorgabe);
    m_dSe.SetState(kStatePreset);
    m_dSh.SetValue(m_dShVorgabe);
    m_dSh.SetState(kStatePreset);
    SelectZoneSet(0);
    SelectZoneSet(2);
    SelectZoneSet(3);
}

// Stores the default, not the value of the altitude item, which may have been entered by the user.
// "%f" writes six decimals, 325 as 325.000000.
void CGrunddaten::SaveDefaults() {
    CKestrelApp::WriteProfileString(kSection, "GeoHoehe", text::Format("%f", m_dGeoHoeheVorgabe));
}

// A result of true means that an item failed, as UpdateFromPages reads it.
bool CGrunddaten::Validate(std::string* message, std::vector<int>* failedIds) {
    std::vector<CWerte*> items{&m_dGeoHoehe, &m_dSe, &m_dSh, &m_dTl[0], &m_dTl[1]};
    for (CWDouble* item : ambientItems(*this)) items.push_back(item);
    return ValidateItems(std::span<CWerte* const>(items), message, failedIds);
}

// Takes over the inputs, their defaults and the first pressure. Densities, the other pressures and
// the current values are not among them; CalcLuftdruck forms them from the copied inputs.
void CGrunddaten::CopyFrom(const CGrunddaten& other) {
    m_nStatus = other.m_nStatus;
    m_dPl[0].CopyFrom(other.m_dPl[0]);
    m_dTl[0].CopyFrom(other.m_dTl[0]);
    m_dTl[2].CopyFrom(other.m_dTl[2]);
    m_dTl[1].CopyFrom(other.m_dTl[1]);
    m_dSe.CopyFrom(other.m_dSe);
    m_dSh.CopyFrom(other.m_dSh);
    m_dRl.CopyFrom(other.m_dRl);
    m_dGeoHoehe.CopyFrom(other.m_dGeoHoehe);
    for (std::size_t c = 0; c < kSpalten; ++c) {
        m_dTuo[c].CopyFrom(other.m_dTuo[c]);
        m_dTuoF[c].CopyFrom(other.m_dTuoF[c]);
        m_dTul[c].CopyFrom(other.m_dTul[c]);
        m_dTulF[c].CopyFrom(other.m_dTulF[c]);
        m_dTuu[c].CopyFrom(other.m_dTuu[c]);
        m_dTuuF[c].CopyFrom(other.m_dTuuF[c]);
        m_dTuh[c].CopyFrom(other.m_dTuh[c]);
        m_dTub[c].CopyFrom(other.m_dTub[c]);
    }
    m_dGeoHoeheVorgabe = other.m_dGeoHoeheVorgabe;
    m_dSeVorgabe = other.m_dSeVorgabe;
    m_dShVorgabe = other.m_dShVorgabe;
    m_dFaktorVorgabe = other.m_dFaktorVorgabe;
    // The row values of the wet variants (Tuo_f, Tul_f, Tuu_f) are not copied.
    for (int k : {kTl, kTlNeb, kTuo, kTul, kTuu, kTuh, kTub})
        m_dZonenZeile[static_cast<std::size_t>(k)] = other.m_dZonenZeile[static_cast<std::size_t>(k)];
    m_dReMin.CopyFrom(other.m_dReMin);
}

// Compares numbers exactly and ignores item states: a preset that the user confirms with the same
// number is no difference. The fields compared follow those that CopyFrom takes over, so a new
// field belongs in both.
bool CGrunddaten::IsEqual(const CGrunddaten& o) const {
    if (m_dPl[0].GetValue() != o.m_dPl[0].GetValue()) return false;
    for (std::size_t s = 0; s < 3; ++s)
        if (m_dTl[s].GetValue() != o.m_dTl[s].GetValue()) return false;
    if (m_dSe.GetValue() != o.m_dSe.GetValue() || m_dSh.GetValue() != o.m_dSh.GetValue() ||
        m_dRl.GetValue() != o.m_dRl.GetValue() || m_dGeoHoehe.GetValue() != o.m_dGeoHoehe.GetValue())
        return false;
    if (m_dGeoHoeheVorgabe != o.m_dGeoHoeheVorgabe || m_dSeVorgabe != o.m_dSeVorgabe ||
        m_dShVorgabe != o.m_dShVorgabe || m_dFaktorVorgabe != o.m_dFaktorVorgabe)
        return false;
    for (int k : {kTl, kTlNeb, kTuo, kTul, kTuu, kTuh, kTub})
        if (m_dZonenZeile[static_cast<std::size_t>(k)] != o.m_dZonenZeile[static_cast<std::size_t>(k)]) return false;
    if (m_dReMin.GetValue() != o.m_dReMin.GetValue() || m_nStatus != o.m_nStatus) return false;
    const auto mine = ambientItems(*this);
    const auto theirs = ambientItems(o);
    for (std::size_t i = 0; i < mine.size(); ++i)
        if (mine[i]->GetValue() != theirs[i]->GetValue()) return false;
    return true;
}

// The counter goes up once, and every line carries that number as its group.
void CGrunddaten::ListWerte(AusgabeZeilen& lines, int& counter) const {
    ++counter;
    const int group = counter;
    auto valueLine = [&](unsigned labelId, const CWDouble& item, std::string_view unit) {
        CAusgabeZeile& line = AddAusgabeZeile(lines, group, 0, 0, CAusgabeZeile::kWertZeile);
        line.m_Spalte[CAusgabeZeile::kBezeichnung] = LoadString(labelId);
        line.m_Spalte[CAusgabeZeile::kWert1] = item.GetCompactText(false);
        line.m_Spalte[CAusgabeZeile::kEinheit] = std::string(unit);
    };
    auto columnsLine = [&](unsigned labelId, const std::array<CWDouble, 3>& items) {
        CAusgabeZeile& line = AddAusgabeZeile(lines, group, 0, 0, CAusgabeZeile::kWertZeile);
        line.m_Spalte[CAusgabeZeile::kBezeichnung] = LoadString(labelId);
        for (std::size_t c = 0; c < kSpalten; ++c)
            line.m_Spalte[CAusgabeZeile::kWert1 + c] = items[c].GetCompactText(false);
        // The unit is taken from the first column for the whole line; the three columns get the
        // same unit in SetItemAttributes.
        line.m_Spalte[CAusgabeZeile::kEinheit] = std::string(items[0].GetUnitName());
    };

    AddAusgabeZeile(lines, group, 0, 0, CAusgabeZeile::kInfoZeile).m_Spalte[CAusgabeZeile::kBezeichnung] =
        LoadString(10095);
    valueLine(10096, m_dGeoHoehe, m_dGeoHoehe.GetUnitName());
    valueLine(10097, m_dSe, m_dSe.GetUnitName());
    // With the restrictive flag set, the list ends after the heading, the altitude and Se.
    if (RestrictiveCalcFlag() != 0) return;
    valueLine(10098, m_dSh, m_dSh.GetUnitName());
    valueLine(10100, m_dTl[0], m_dTl[0].GetUnitName());

    AddAusgabeZeile(lines, group, 0, 0, CAusgabeZeile::kUnterUeberschrift).m_Spalte[CAusgabeZeile::kBezeichnung] =
        LoadString(10101);
    const IAufBauEWerte* structure = AktiveAufBauE();
    // Without a structure the dry values are listed. Only the Tuo line changes with wet operation.
    const bool wet = structure && structure->IsFeuchtbetrieb();
    columnsLine(10102, wet ? m_dTuoF : m_dTuo);
    columnsLine(10103, m_dTul);
    columnsLine(10104, m_dTuu);
    columnsLine(10105, m_dTuh);
    columnsLine(10727, m_dTub);

    valueLine(10863, m_dPl[0], "Pa");
    valueLine(10864, m_dRhoL[0], "kg/m³");
    valueLine(10865, m_dRhoL[1], "kg/m³");
    valueLine(10866, m_dRl, "J/(kg*K)");
}

// One routine reads and writes, so the order of the calls is the file format. Writing uses the
// current version; reading follows the version of the file, and members that an older file lacks
// keep the values they had.
void CGrunddaten::Serialize(archive::CArchive& ar) {
    const int v = ar.IsStoring() ? kCurrentFileVersion : FileVersion();
    m_dPl[0].Serialize(ar);
    m_dTl[0].Serialize(ar);
    m_dTl[1].Serialize(ar);
    if (v < 55) {
        // Read only to move past a value that stands in the file but has no member here.
        CWDouble discarded;
        // Files before version 55 hold one column only, and m_dTuo[0] stands ahead of m_dSe there.
        m_dTuo[0].Serialize(ar);
        m_dSe.Serialize(ar);
        m_dSh.Serialize(ar);
        m_dRl.Serialize(ar);
        discarded.Serialize(ar);
        m_dGeoHoehe.Serialize(ar);
        m_dTul[0].Serialize(ar);
        m_dTuu[0].Serialize(ar);
        m_dTuh[0].Serialize(ar);
        m_dTub[0].Serialize(ar);
        // The items the old layout did not hold take their proposals.
        for (CWDouble* item : ambientItems(*this)) {
            if (item == &m_dTuo[0] || item == &m_dTul[0] || item == &m_dTuu[0] || item == &m_dTuh[0] ||
                item == &m_dTub[0])
                continue;
            // Resetting the state lets the zone selections below fill these items. Items read from
            // the file with user state keep their value, while those read as presets take the
            // present defaults.
            item->SetState(kStatePreset);
        }
        SelectZoneSet(0);
        SelectZoneSet(2);
        SelectZoneSet(3);
    } else {
        // Keeps the slot between m_dRl and the altitude: written as an empty item, ignored on
        // reading. Without it all following items would shift.
        CWDouble placeholder;
        m_dSe.Serialize(ar);
        m_dSh.Serialize(ar);
        m_dRl.Serialize(ar);
        placeholder.Serialize(ar);
        m_dGeoHoehe.Serialize(ar);
        for (CWDouble* item : ambientItems(*this)) item->Serialize(ar);
    }
    m_dRhoL[0].Serialize(ar);
    m_dRhoL[1].Serialize(ar);
    if (ar.IsStoring()) {
        // Stored as 32 bits whatever the type of the member, so the width in the file stays fixed.
        ar << static_cast<std::int32_t>(m_nStatus);
    } else {
        std::int32_t status = 0;
        ar >> status;
        m_nStatus = status;
    }
    // The later additions stand at the end, each behind its version: a file of version 106 has the
    // third air temperature and density but not the current values.
    if (v >= 105) {
        m_dTl[2].Serialize(ar);
        m_dRhoL[2].Serialize(ar);
    }
    if (v >= 108) {
        if (ar.IsStoring()) {
            ar << m_dTlAktuell << m_dRhoLAktuell << m_dPlAktuell;
        } else {
            ar >> m_dTlAktuell >> m_dRhoLAktuell >> m_dPlAktuell;
        }
    }
}

void CGrunddaten::CreatePages(PageList& pages) {
    // Before the copy is made, so that the page shows the project altitude. This changes the
    // object itself, even if the page is never confirmed.
    ApplyProjectAltitude();
    auto copy = std::make_unique<CGrunddaten>();
    copy->CopyFrom(*this);

    const IAufBauEWerte* structure = AktiveAufBauE();
    // The page refers to the copy by plain pointer. Moving the unique_ptr into PageWithCopy leaves
    // the copy at its address, so the pointer stays valid while that entry lives.
    const GrunddatenSeite seite{.grunddaten = copy.get(),
                                .folgebefehl = Seite::kAufstellraum,
                                .anordnung2 = structure && structure->GetAnordnung() == 2};
    std::unique_ptr<IPage> page = CreatePage(PageRequest("CDlgGrunddaten", 153, copy.get(), seite));
    // Without a page the copy is dropped and the list stays as it was.
    if (!page) return;
    pages.push_back(std::make_unique<PageWithCopy<CGrunddaten>>(std::move(copy), std::move(page)));
}

void CGrunddaten::UpdateFromPages(const PageList& pages, const std::function<void(int)>& setItemImage) {
    // Looks only at the first entry, so the page of CreatePages has to stand at the front of the
    // list.
    if (pages.empty() || !pages.front()) return;
    const auto* copy = dynamic_cast<const CGrunddaten*>(pages.front()->Request().owner);
    if (!copy) return;
    // Must come before CopyFrom, after which no difference would be left to report.
    if (copy->IsDifferent(*this)) {
        if (IKestrelDocWerte* doc = AktivesDokument()) doc->SetModifiedFlag(true);
    }
    CopyFrom(*copy);
    // The status is formed anew from the accepted values, replacing the one copied along. Faulty
    // input is thus kept and marked, not rejected, and ApplyProjectAltitude may later replace its
    // altitude.
    m_nStatus = Validate(nullptr, nullptr) ? kStatusFaulty : kStatusValid;
    if (setItemImage) setItemImage(m_nStatus);
}

}  // namespace kestrel
