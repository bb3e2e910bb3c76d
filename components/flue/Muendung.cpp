/*
 * Works out the wind pressure at the chimney outlet from its place above the roof and from nearby
 * obstacles, and stores, checks and lists the inputs behind it. An edit passes through
 * OnValueChanged into CalcGeschwindigkeitsdruck, which leaves its result in m_dPL and
 * m_strHinweis; the listing only reads m_dPL. The roof zone is tested first, and the obstacles
 * count only when it yields no pressure. The preset texts, the units and the two pressure values
 * come from the application's profile, the geometry from the project file, whose layout depends on
 * the file version.
 */
#include "components/flue/Muendung.h"

#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/strings/FormatText.h"
#include "foundation/strings/StringTable.h"
#include "foundation/units/UnitTable.h"
#include "foundation/util/Numeric.h"
#include "platform/text/NumberText.h"

#include <cmath>

namespace kestrel {

using archive::CObject;
KESTREL_IMPLEMENT_DYNCREATE(CMuendung, CObject, 1)

namespace {

// Section of the saved preset texts; the wind pressures are read from kWindSection, whose spelling
// differs only in case.
constexpr std::string_view kSection = "MUENDUNG";
constexpr std::string_view kWindSection = "Muendung";
constexpr std::string_view kLaengeVorgabe = "1280 # 0x0500";  // m

// Hints and range texts.
constexpr unsigned short kHintVorschlag = 85;      // "F1 = Hilfe, F3 = Vorschlag"
constexpr unsigned short kHintGestaltung = 10718;  // "F1 = Hilfe, F2 = Als Vorschlag, F4 = Auswahl"
constexpr unsigned short kHintLaenge = 10719;      // "F1 = Hilfe, F5 = Maßeinheit"
constexpr unsigned short kRangeAbstand = 10720;
constexpr unsigned short kRangeDachneigung = 10721;
constexpr unsigned short kRangeWinkel = 10723;
constexpr unsigned short kRangeS1 = 10769;
constexpr unsigned short kRangeS2 = 10770;
constexpr unsigned short kRangeHH = 10771;

// Texts.
constexpr unsigned kOffeneMuendung = 10773;
// Both texts take one positive length, the amount by which to raise or to shorten the outlet; the
// sign of the height change selects the text.
constexpr unsigned kErhoehung = 10889;
constexpr unsigned kKuerzung = 10890;
constexpr unsigned kTextLuftSeite = 10852;     // + value
constexpr unsigned kTextRegion = 10854;        // + value

// The zone near the roof: closer than this to the roof skin, and less than
// kHoeheZone above the ridge.
constexpr double kAbstandZone = 2.3;
constexpr double kHoeheZone = 0.4;

double degrees(double radians) { return radians * 180.0 / kPi; }

// arccos(l / side) in degrees where the obstacle is seen over that side, else 0.
double winkelUeber(double l, double side) {
    // The side is the hypotenuse, so l must not exceed it: acos of a ratio above 1 is not a
    // number. The tests for zero also keep the division defined. With l = 10 and side = 20 the
    // result is acos(0.5) = 60 degrees; with l equal to side it is 0.
    return (l > 0.0 && side > 0.0 && l <= side) ? degrees(std::acos(l / side)) : 0.0;
}

std::string numberText(const CWDouble& item) { return item.GetCompactText(false); }

}  // namespace

// A new object starts with the texts that SaveDefaults last wrote, so two objects made at
// different times can differ.
CMuendung::CMuendung() {
    SetItemAttributes();
    m_strGestaltung.SetValue(CKestrelApp::GetProfileString(kSection, "INIT"));
    m_strEintritt.SetValue(CKestrelApp::GetProfileString(kSection, "INIT-LAS"));
}

CMuendung::CMuendung(const CMuendung& other) = default;
CMuendung& CMuendung::operator=(const CMuendung& other) = default;

void CMuendung::SetItemAttributes() {
    using namespace WerteCaps;
    using namespace WerteKind;
    // The numbers are the ids the items get below, so every length has a display unit of its own.
    // The ranges further down are in the items' base unit, m.
    const unsigned short unitA = LoadUnitSetting(1218, kLaengeVorgabe);
    const unsigned short unitH = LoadUnitSetting(1219, kLaengeVorgabe);
    const unsigned short unitL = LoadUnitSetting(1221, kLaengeVorgabe);
    const unsigned short unitS1 = LoadUnitSetting(1227, kLaengeVorgabe);
    const unsigned short unitS2 = LoadUnitSetting(1228, kLaengeVorgabe);
    const unsigned short unitHH = LoadUnitSetting(1229, kLaengeVorgabe);

    m_strGestaltung.SetAttributes(1654, 0, kHintGestaltung, kHelp | kPresets | kChoice, kAny, 0, 0, 0,
                                  kStatePreset, 0, 0.0, 0.0, 0);
    m_strEintritt.SetAttributes(1667, 0, kHintGestaltung, kHelp | kPresets | kChoice, kAny, 0, 0, 0,
                                kStatePreset, 0, 0.0, 0.0, 0);
    m_dZetaAustritt.SetAttributes(1225, 0, kHintVorschlag, kHelp | kProposal, kUnsignedDecimal, 0, 0, 0,
                                  kStatePreset, 0, 0.0, 0.0, 0);
    m_dZetaEintritt.SetAttributes(1226, 0, kHintVorschlag, kHelp | kProposal, kUnsignedDecimal, 0, 0, 0,
                                  kStatePreset, 0, 0.0, 0.0, 0);
    m_dA.SetAttributes(1218, 0, kHintLaenge, kHelp | kUnit, kUnsignedDecimal, unitA, Unit::m, 0, kStateUser,
                       kRangeAbstand, 0.0, 20.0, 0);
    // The height is measured from the ridge and may be negative, hence kDecimal and a range that
    // starts at -20, where the other lengths are unsigned.
    m_dH.SetAttributes(1219, 0, kHintLaenge, kHelp | kUnit, kDecimal, unitH, Unit::m, 0, kStateUser, kRangeAbstand,
                       -20.0, 20.0, 0);
    m_dDachneigung.SetAttributes(1220, 0, kHintHilfe, kHelp, kUnsignedDecimal, 0, 0, 0, kStateUser,
                                 kRangeDachneigung, 0.0, 80.0, 0);
    m_nLuftSeite.SetAttributes(1657, 0, kHintAuswahl, kHelp | kChoice, kDigits, 0, 0, 0, kStateUser, 0, 0.0, 1.0, 0);
    m_nRegion.SetAttributes(1658, 0, kHintAuswahl, kHelp | kChoice, kDigits, 0, 0, 0, kStateUser, 0, 0.0, 1.0, 0);
    m_nHindernisse.SetAttributes(1659, 0, kHintAuswahl, kHelp | kChoice, kDigits, 0, 0, 0, kStateUser, 0, 0.0, 1.0,
                                 0);
    m_dL.SetAttributes(1221, 0, kHintLaenge, kHelp | kUnit, kUnsignedDecimal, unitL, Unit::m, 0, kStateUser,
                       kRangeAbstand, 0.0, 200.0, 0);
    // The two angles and the wind pressure start in the preset state because they are computed
    // here, by BerechneWinkel and CalcGeschwindigkeitsdruck.
    m_dAlpha.SetAttributes(1222, 0, kHintHilfe, kHelp, kUnsignedDecimal, 0, 0, 0, kStatePreset, kRangeWinkel, 0.0,
                           180.0, 0);
    m_dBeta.SetAttributes(1223, 0, kHintHilfe, kHelp, kUnsignedDecimal, 0, 0, 0, kStatePreset, kRangeWinkel, 0.0,
                          80.0, 0);
    m_dPL.SetAttributes(1224, 0, kHintHilfe, kHelp, kDecimal, Unit::Pa, Unit::Pa, 0, kStatePreset, 0, 0.0, 0.0, 0);
    m_dS1.SetAttributes(1227, 0, kHintLaenge, kHelp | kUnit, kUnsignedDecimal, unitS1, Unit::m, 0, kStateUser,
                        kRangeS1, 0.0, 50.0, 0);
    m_dS2.SetAttributes(1228, 0, kHintLaenge, kHelp | kUnit, kUnsignedDecimal, unitS2, Unit::m, 0, kStateUser,
                        kRangeS2, 0.0, 50.0, 0);
    m_dHH.SetAttributes(1229, 0, kHintLaenge, kHelp | kUnit, kUnsignedDecimal, unitHH, Unit::m, 0, kStateUser,
                        kRangeHH, 0.0, 50.0, 0);
}

// Returns the wind pressure in Pa, 0 where none applies, and rewrites m_dPL and the hint each
// time. It must run again after a change of geometry, region or obstacles, since nothing else here
// refreshes the two.
double CMuendung::CalcGeschwindigkeitsdruck() {
    m_dPL.SetValue(0.0);
    // With the zone rule switched off neither roof nor obstacles count, and a hint from an earlier
    // calculation must go too.
    if (m_bZonenregelAus) {
        m_strHinweis.clear();
        return 0.0;
    }
    // Any region other than the coast takes the inland pressure.
    const bool coast = m_nRegion.GetValue() == kKueste;
    // Read only where an outlet lies in a zone: every read asks the file system.
    const auto p = [coast] {
        // Without a profile entry the pressure is 40 Pa on the coast and 25 Pa inland.
        return StringToDouble(
            CKestrelApp::GetProfileString(kWindSection, coast ? "PL_KUESTE" : "PL_INLAND", coast ? "40.0" : "25.0"));
    };
    const double a = m_dA.GetValue();
    const double h = m_dH.GetValue();
    const double pitch = m_dDachneigung.GetValue();

    double pl = 0.0;
    double d = 0.0;  // the change of height that would leave the zone
    // Both limits are exclusive: an outlet exactly 2.3 m from the roof skin or 0.4 m above the
    // ridge lies outside.
    if (a < kAbstandZone && h < kHoeheZone) {
        const double t = std::tan(pitch * kPi / 180.0);
        // On a steep roof the side of the air inlet does not matter. The missing distance is
        // converted to height by the slope: a = 1.3 at 45 degrees gives d = (2.3 - 1.3) * 1 = 1 m
        // to raise. A pitch of exactly 40 belongs to the next branch.
        if (pitch > 40.0) {
            pl = p();
            d = (kAbstandZone - a) * t;
        } else if (pitch > 25.0 && m_nLuftSeite.GetValue() == kGegenueber) {
            // At or above the ridge line the limit is 1 m from the roof skin: a = 2 at 30 degrees
            // gives d = 1 * 0.577, about 0.58 m. With a at 1 or less there is no pressure from the
            // roof.
            if (h >= 0.0) {
                if (a > 1.0) {
                    pl = p();
                    d = (a - 1.0) * t;
                }
            } else {
                // Below the ridge the depth, weighted by the slope, is added to the distance: h =
                // -1 and a = 1 at 30 degrees give x = 1.577, which is over the limit. Then d = (1
                // - 1.577) * 0.577, about -0.33, and the negative sign selects the shortening
                // text.
                const double x = std::fabs(h) * t + a;
                // Only an outlet inside the zone gets the advice to leave it.
                if (x > 1.0) {
                    pl = p();
                    d = (a - x) * t;
                }
            }
        }
    }
    // Zero stands for "the roof gives no pressure", so a profile value of 0 also leads here, and d
    // has to be dropped with it.
    if (pl == 0.0) {
        // The advice concerns the roof zone only.
        d = 0.0;
        if (m_nHindernisse.GetValue() != kKeineHindernisse) {
            BerechneWinkel();
            // The three conditions must hold together: at most 15 m away, more than 30 degrees
            // wide and more than 10 degrees high. The angles are inputs to this test, so
            // BerechneWinkel has to run before it. With l = 10, S1 = S2 = 12 and HH = 12, alpha is
            // about 67 and beta about 34 degrees, and the pressure applies.
            if (m_dL.GetValue() <= 15.0 && m_dAlpha.GetValue() > 30.0 && m_dBeta.GetValue() > 10.0) pl = p();
        }
    }
    m_dPL.SetValue(pl);

    if (d > 0.0)
        m_strHinweis = FormatString(kErhoehung, d);
    else if (d < 0.0)
        m_strHinweis = FormatString(kKuerzung, std::fabs(d));
    else
        m_strHinweis.clear();
    return pl;
}

// Overwrites both angles from the lengths, so a value entered for them lasts only until the next
// call. Alpha is the sum of the parts over S1 and S2; a side that is 0 or shorter than l adds
// nothing.
void CMuendung::BerechneWinkel() {
    const double l = m_dL.GetValue();
    const double hH = m_dHH.GetValue();
    m_dBeta.SetValue((l > 0.0 && hH > 0.0 && l <= hH) ? RoundTo(degrees(std::acos(l / hH)), 10) : 0.0);
    m_dAlpha.SetValue(RoundTo(winkelUeber(l, m_dS1.GetValue()) + winkelUeber(l, m_dS2.GetValue()), 10));
}

int CMuendung::GetNummer() const {
    const std::string& text = m_strEintritt.GetValue();
    if (text.empty()) return -1;
    // The number is read from the last two characters of the inlet text, so a text ending in "12"
    // yields 12. The size test keeps substr in range for a text of one character, which is then
    // used whole.
    const std::string_view tail = std::string_view(text).substr(text.size() >= 2 ? text.size() - 2 : 0);
    return text::ParseLeadingInt(tail);
}

// The reset also fetches the inlet text from the profile again through the constructor; only the
// outlet text is replaced by the open outlet. The status becomes valid only if that text could be
// loaded.
void CMuendung::ResetDefaults() {
    *this = CMuendung();
    m_strGestaltung.SetValue(LoadString(kOffeneMuendung));
    if (!m_strGestaltung.GetValue().empty()) m_nStatus = kStatusValid;
}

// Copies item by item through the items' own CopyFrom. Unlike the defaulted assignment it leaves
// the hint and the status of this object alone.
void CMuendung::CopyFrom(const CMuendung& o) {
    m_strGestaltung.CopyFrom(o.m_strGestaltung);
    m_strEintritt.CopyFrom(o.m_strEintritt);
    m_nFrei.CopyFrom(o.m_nFrei);
    m_bVergittert = o.m_bVergittert;
    m_bZonenregelAus = o.m_bZonenregelAus;
    m_dZetaAustritt.CopyFrom(o.m_dZetaAustritt);
    m_dZetaEintritt.CopyFrom(o.m_dZetaEintritt);
    m_dA.CopyFrom(o.m_dA);
    m_dH.CopyFrom(o.m_dH);
    m_dDachneigung.CopyFrom(o.m_dDachneigung);
    m_nLuftSeite.CopyFrom(o.m_nLuftSeite);
    m_nRegion.CopyFrom(o.m_nRegion);
    m_nHindernisse.CopyFrom(o.m_nHindernisse);
    m_dL.CopyFrom(o.m_dL);
    m_dAlpha.CopyFrom(o.m_dAlpha);
    m_dBeta.CopyFrom(o.m_dBeta);
    m_dPL.CopyFrom(o.m_dPL);
    m_dZetaEintrittVorschlag = o.m_dZetaEintrittVorschlag;
    m_dZetaAustrittVorschlag = o.m_dZetaAustrittVorschlag;
    m_dS1.CopyFrom(o.m_dS1);
    m_dS2.CopyFrom(o.m_dS2);
    m_dHH.CopyFrom(o.m_dHH);
}

// Compares values, not states or units. m_nFrei and the two proposed zetas are left out, so
// objects that differ only there count as equal.
bool CMuendung::IsEqual(const CMuendung& o) const {
    if (m_strGestaltung.GetValue() != o.m_strGestaltung.GetValue() ||
        m_strEintritt.GetValue() != o.m_strEintritt.GetValue() || m_bVergittert != o.m_bVergittert ||
        m_bZonenregelAus != o.m_bZonenregelAus || m_nLuftSeite.GetValue() != o.m_nLuftSeite.GetValue() ||
        m_nRegion.GetValue() != o.m_nRegion.GetValue() || m_nHindernisse.GetValue() != o.m_nHindernisse.GetValue())
        return false;
    // A new numeric input has to be entered in this table, or a change to it goes unnoticed. The
    // comparison is exact, without tolerance.
    const CWDouble CMuendung::*const doubles[] = {
        &CMuendung::m_dZetaAustritt, &CMuendung::m_dZetaEintritt, &CMuendung::m_dA,     &CMuendung::m_dH,
        &CMuendung::m_dDachneigung,  &CMuendung::m_dL,            &CMuendung::m_dAlpha, &CMuendung::m_dBeta,
        &CMuendung::m_dPL,           &CMuendung::m_dS1,           &CMuendung::m_dS2,    &CMuendung::m_dHH,
    };
    for (auto member : doubles)
        if ((this->*member).GetValue() != (o.*member).GetValue()) return false;
    return true;
}

void CMuendung::Serialize(archive::CArchive& ar) {
    if (ar.IsStoring()) {
        // Saving uses the current layout whatever version the object was loaded from.
        SerializeMembers(ar, kCurrentFileVersion);
        return;
    }
    // Read into a copy, so that a short or damaged file leaves the object as it was.
    CMuendung loaded(*this);
    // Since the copy starts from this object, fields that an older file lacks keep their present
    // values.
    loaded.SerializeMembers(ar, FileVersion());
    *this = std::move(loaded);
}

// The order of the calls is the file layout and must be the same for reading and writing. New
// fields belong at the end behind a version test. A file of version 70, for example, holds the
// three obstacle lengths but neither m_nFrei nor the inlet text.
void CMuendung::SerializeMembers(archive::CArchive& ar, int v) {
    if (ar.IsStoring())
        ar << m_bZonenregelAus << m_dZetaEintrittVorschlag << m_dZetaAustrittVorschlag;
    else
        ar >> m_bZonenregelAus >> m_dZetaEintrittVorschlag >> m_dZetaAustrittVorschlag;
    m_strGestaltung.Serialize(ar);
    m_dZetaAustritt.Serialize(ar);
    m_dZetaEintritt.Serialize(ar);
    m_dA.Serialize(ar);
    m_dH.Serialize(ar);
    m_dDachneigung.Serialize(ar);
    m_nLuftSeite.Serialize(ar);
    m_nRegion.Serialize(ar);
    m_nHindernisse.Serialize(ar);
    m_dL.Serialize(ar);
    m_dAlpha.Serialize(ar);
    m_dBeta.Serialize(ar);
    m_dPL.Serialize(ar);
    if (v > 61) {
        m_dS1.Serialize(ar);
        m_dS2.Serialize(ar);
        m_dHH.Serialize(ar);
    }
    if (v > 82) m_nFrei.Serialize(ar);
    if (v >= 86) {
        m_strEintritt.Serialize(ar);
        if (ar.IsStoring())
            ar << m_bVergittert;
        else
            ar >> m_bVergittert;
    }
}

// Calculates nothing: pressure and angles are printed as they stand, so CalcGeschwindigkeitsdruck
// should have run after the last change.
void CMuendung::AddAusgabe(AusgabeZeilen& lines, int& counter) const {
    ++counter;
    // The raised counter is the group number shared by the lines added here.
    const int group = counter;
    auto add = [&](int kind) -> CAusgabeZeile& { return AddAusgabeZeile(lines, group, 0, 0, kind); };
    auto heading = [&](unsigned textId, int kind) {
        add(kind).m_Spalte[CAusgabeZeile::kBezeichnung] = LoadString(textId);
    };
    auto valueLine = [&](unsigned textId, std::string value, std::string unit, int kind) {
        CAusgabeZeile& line = add(kind);
        line.m_Spalte[CAusgabeZeile::kBezeichnung] = LoadString(textId);
        line.m_Spalte[CAusgabeZeile::kWert1] = std::move(value);
        line.m_Spalte[CAusgabeZeile::kEinheit] = std::move(unit);
    };

    heading(10274, CAusgabeZeile::kInfoZeile);  // "Mündung"
    {
        CAusgabeZeile& line = add(CAusgabeZeile::kWertZeile);
        line.m_Spalte[CAusgabeZeile::kBezeichnung] = m_strGestaltung.GetValue();
        // Zeta has no unit, so the unit column carries its label; the outlet value stands in the
        // first value column, the inlet value in the second.
        line.m_Spalte[CAusgabeZeile::kEinheit] = LoadString(10384);  // "Zeta"
        line.m_Spalte[CAusgabeZeile::kWert1] = numberText(m_dZetaAustritt);
        line.m_Spalte[CAusgabeZeile::kWert1 + 1] = numberText(m_dZetaEintritt);
    }
    valueLine(10823, numberText(m_dPL), "Pa", CAusgabeZeile::kWertZeile);  // "Winddruck"
    // The texts for the choices follow one another in the string table: region 1 takes 10854 + 1 =
    // 10855. A value outside 0 to 1 would fetch an unrelated text.
    valueLine(10921, LoadString(kTextRegion + static_cast<unsigned>(m_nRegion.GetValue())), {},
              CAusgabeZeile::kInfoZeile);  // "Region"

    // Three zeros are taken as no position entered, and the section is left out.
    if (m_dH.GetValue() != 0.0 || m_dA.GetValue() != 0.0 || m_dDachneigung.GetValue() != 0.0) {
        heading(10916, CAusgabeZeile::kUnterUeberschrift);  // "WINDDRUCK - LAGE AM GEBÄUDE"
        valueLine(10917, numberText(m_dH), std::string(m_dH.GetUnitName()), CAusgabeZeile::kWertZeile);
        valueLine(10918, numberText(m_dA), std::string(m_dA.GetUnitName()), CAusgabeZeile::kWertZeile);
        valueLine(10919, numberText(m_dDachneigung), "°", CAusgabeZeile::kWertZeile);
        std::string side = LoadString(kTextLuftSeite + static_cast<unsigned>(m_nLuftSeite.GetValue()));
        // Drops the explanation in brackets; without a bracket find returns npos and the text
        // stays whole.
        side = side.substr(0, side.find('('));
        valueLine(10920, std::move(side), {}, CAusgabeZeile::kInfoZeile);
    }
    if (m_nHindernisse.GetValue() != kKeineHindernisse) {
        heading(10922, CAusgabeZeile::kUnterUeberschrift);  // "WINDDRUCK - UMGEBUNG/HINDERNISSE"
        valueLine(10923, numberText(m_dL), std::string(m_dL.GetUnitName()), CAusgabeZeile::kWertZeile);
        valueLine(10924, numberText(m_dAlpha), "°", CAusgabeZeile::kWertZeile);
        valueLine(10925, numberText(m_dBeta), "°", CAusgabeZeile::kWertZeile);
    }
}

// Items are recognised by address, so the argument must be a member of this object. Only the two
// zetas have a proposal to return to; for any other item just the state changes.
void CMuendung::SetDefault(CWerte& item) {
    if (&item == &m_dZetaAustritt)
        m_dZetaAustritt.SetValue(m_dZetaAustrittVorschlag);
    else if (&item == &m_dZetaEintritt)
        m_dZetaEintritt.SetValue(m_dZetaEintrittVorschlag);
    item.SetState(kStatePreset);
}

// Writes the keys that the constructor reads, so the texts serve every outlet created afterwards.
void CMuendung::SaveDefaults() {
    CKestrelApp::WriteProfileString(kSection, "INIT", m_strGestaltung.GetValue());
    CKestrelApp::WriteProfileString(kSection, "INIT-LAS", m_strEintritt.GetValue());
}

void CMuendung::OnUnitChanged(CWerte& item) { SaveUnitSetting(item); }

bool CMuendung::OnValueChanged(CWerte& item) {
    // A zeta edited by hand is marked as the user's own, until SetDefault makes it a preset again.
    if (&item == &m_dZetaAustritt || &item == &m_dZetaEintritt) item.SetState(kStateUser);
    CalcGeschwindigkeitsdruck();
    return true;
}

// Checks only what the calculation will use: nothing with the zone rule off, and null in place of
// the four obstacle lengths when no obstacles are chosen.
bool CMuendung::Validate(std::string* message, std::vector<int>* failedIds) {
    if (m_bZonenregelAus) return ValidateItems({}, message, failedIds);
    const bool obstacles = m_nHindernisse.GetValue() != kKeineHindernisse;
    return ValidateItems({&m_dA, &m_dH, &m_dDachneigung, obstacles ? &m_dL : nullptr, obstacles ? &m_dS1 : nullptr,
                          obstacles ? &m_dS2 : nullptr, obstacles ? &m_dHH : nullptr},
                         message, failedIds);
}

}  // namespace kestrel
