/*
 * Computes the loss coefficients of a duct section from a fixed array of fittings plus the
 * transitions at its inlet and outlet. Fittings arrive from catalogue lines or direct calls, are
 * parsed into a free entry and priced by CalcEntryZeta; CalcSectionZeta then redoes what depends
 * on areas and flows, adds the transitions and returns the total. A count of 0 marks an entry as
 * free throughout, and the state of a coefficient tells a computed value from a typed one, which
 * decides whether later edits recompute it. Limits and damper presets come from the profile and
 * are shared by all sets.
 */
#include "calc/zeta/Zeta.h"

#include "calc/zeta/ZetaKatalog.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/app/Prompter.h"
#include "foundation/strings/StringTable.h"
#include "foundation/util/Numeric.h"
#include "platform/archive/Archive.h"
#include "platform/text/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace kestrel {

using archive::CObject;
KESTREL_IMPLEMENT_DYNCREATE(CZeta, CObject, 1)

namespace {

// Whether a cross-section is larger than another: areas worked out from the
// same size in other ways (another pi, another order of the factors) differ
// in their last digits, and that is no transition.
constexpr double kFlaechenToleranz = 1e-6;
// With other at 0 a positive area still counts as larger; the transition methods then see the zero
// area and store a coefficient of 0.
bool groesser(double area, double other) { return area > other * (1.0 + kFlaechenToleranz); }
// The smaller area over the larger; 1 for areas equal in that sense.
double verhaeltnis(double a, double b) {
    // Both areas must be non-zero, or this divides by zero; the transition methods test for that
    // before they call.
    const double r = std::min(a, b) / std::max(a, b);
    // An exact 1 lets callers test r >= 1.0 and makes the tables end on their last point, which is
    // 0.
    return r >= 1.0 - kFlaechenToleranz ? 1.0 : r;
}

// String ids.
constexpr unsigned kHintVorschlag = 85;
constexpr unsigned kHintAuswahlBezeichnung = 224;
constexpr unsigned kHintFoerderdruck = 10391;
constexpr unsigned kHintEinheitZeta = 10392;
constexpr unsigned kRangeWinkel = 91;
constexpr unsigned kRangeZeta = 92;
constexpr unsigned kRangeSchall = 93;
constexpr unsigned kRangeAnzahl = 98;
constexpr unsigned kRangeSchallZeta = 10389;
constexpr unsigned kTextKleinGross = 134;
constexpr unsigned kTextGrossKlein = 135;
constexpr unsigned kTextKonisch = 136;
constexpr unsigned kTextManuell = 1070;
constexpr unsigned kTextHosenstueck = 10359;
constexpr unsigned kTextHoseZvhAbzweig = 10581;
constexpr unsigned kTextHoseZvhEinfach = 10582;
constexpr unsigned kMsgKeinPlatzHose = 10365;
constexpr unsigned kMsgZusammenfuehrung = 10370;

// Matches trouserTable at 45 degrees, the angle InsertTrouserPiece sets, so recomputing a freshly
// inserted piece gives the same number. Change the two together.
constexpr double kZetaHosenstueck = 0.7;
constexpr double kZetaHoseZvhEinfach = 0.6;
constexpr double kZetaHoseZvhAbzweig = 2.6;

struct Pt {
    double x;
    double y;
};

// Linear through the points (ascending x); beyond the ends along the end segments.
template <std::size_t N>
double linear(const Pt (&pts)[N], double x) {
    // A segment needs two points. Two neighbouring points with the same x would divide by zero.
    static_assert(N >= 2);
    // The loop stops at the last segment even when x lies beyond it, which is what extends the
    // line past the ends. For kTableA at 75 it stops on the segment 60 to 90 and gives 0.5 + 15 *
    // 0.7 / 30 = 0.85.
    std::size_t i = 1;
    while (i < N - 1 && x > pts[i].x) ++i;
    const Pt& a = pts[i - 1];
    const Pt& b = pts[i];
    return a.y + (x - a.x) * (b.y - a.y) / (b.x - a.x);
}

// Callers use this to keep an argument inside a table, because linear would otherwise extrapolate.
// It needs lo <= hi.
double between(double x, double lo, double hi) { return x < lo ? lo : (x > hi ? hi : x); }

// CalcSectionZeta applies this again to each entry before adding, so the total is built from the
// same rounded figures that the entries hold.
double round100(double x) { return RoundTo(x, 100.0); }

// Bilinear in a table of rows (by angle) and columns (by area ratio); both
// arguments must lie inside the table.
template <std::size_t R, std::size_t C>
double bilinear(const double (&angles)[R], const double (&ratios)[C], const double (&values)[R][C], double angle,
                double r) {
    // Interpolates along the ratios inside one row, giving the value of that row's angle at r.
    auto rowValue = [&](std::size_t row) {
        Pt pts[C];
        for (std::size_t c = 0; c < C; ++c) pts[c] = {ratios[c], values[row][c]};
        return linear(pts, r);
    };
    // The row results become points over the angle and are interpolated once more. For the conical
    // contraction at 45 degrees and ratio 0.35, the rows for 30 and 60 give 0.045 and 0.07, and
    // halfway between them lies 0.0575.
    Pt rows[R];
    for (std::size_t row = 0; row < R; ++row) rows[row] = {angles[row], rowValue(row)};
    return linear(rows, angle);
}

double mitreTable(int type, double angle) {
    static constexpr Pt kTableA[] = {{10, 0.1}, {30, 0.2}, {45, 0.3}, {60, 0.5}, {90, 1.2}};
    static constexpr Pt kTableB[] = {{10, 0.1}, {30, 0.3}, {45, 0.4}, {60, 0.7}, {90, 1.6}};
    // Runs before the tests below, so 135 degrees is looked up as 45 while 90 itself keeps its own
    // table value.
    if (angle > 90.0) angle -= 90.0;
    // Zero is tested apart from the flat 0.1 that holds up to 10 degrees: no deflection means no
    // loss.
    if (angle == 0.0) return 0.0;
    if (angle <= 10.0) return 0.1;
    return type == ZetaTyp::kKnickA ? linear(kTableA, angle) : linear(kTableB, angle);
}

// Only two support points exist per type, at 60 and 90 degrees. An unknown type keeps both at 0
// and so yields 0.
double bendTable(int type, double angle) {
    double at60 = 0.0;
    double at90 = 0.0;
    switch (type) {
        case 3: at60 = 0.6; at90 = 1.0; break;
        case 4: at60 = 1.0; at90 = 1.2; break;
        case 5: at60 = 0.2; at90 = 0.25; break;
        case 6: at60 = 0.3; at90 = 0.3; break;
        case 7: at60 = 0.1; at90 = 0.2; break;
        case 8: at60 = 0.1; at90 = 0.2; break;
        default: break;
    }
    // The angle is held between 60 and 90, so a 30 degree bend counts like a 60 degree one. Type 3
    // at 75 degrees gives 0.8, halfway between 0.6 and 1.0.
    const Pt pts[] = {{60, at60}, {90, at90}};
    return linear(pts, between(angle, 60.0, 90.0));
}

double trouserTable(double angle) {
    static constexpr Pt kTableC[] = {{10, 0.1}, {30, 0.3}, {45, 0.7}, {60, 1.0}, {90, 1.4}};
    // Without this the first segment would be extended downwards and reach 0 at 0 degrees. Above
    // 90 degrees the last segment is extended; 50 degrees gives 0.7 + 5 * 0.3 / 15 = 0.8.
    if (angle < 10.0) return 0.1;
    return linear(kTableC, angle);
}

bool isMultipleOccupancy() { return CBelegungsLauf::Mehrfachbelegung(); }

// The fallback goes through the same parser as a stored setting, so it has to be numeric text as
// well.
double profileNumber(std::string_view section, std::string_view key, std::string_view fallback) {
    return text::ParseLeadingDouble(CKestrelApp::GetProfileString(section, key, fallback));
}

// The flag records that the profile has been read. Comparing limits with their defaults could not
// show that, since a setting may equal its default.
struct LimitsSlot {
    ZetaLimits limits;
    bool read = false;
};

LimitsSlot& limitsSlot() {
    static LimitsSlot slot;
    return slot;
}

// The fields of an entry that moving it to another entry takes along; the
// items keep their control ids and limits.
void copyEntryValues(ZetaEntry& to, const ZetaEntry& from) {
    // m_nAutoInserted is not carried over; the target keeps its own mark. RemoveEntry matches on
    // that mark, so a piece copied into a cleared entry no longer counts as inserted
    // automatically.
    to.m_nType = from.m_nType;
    to.m_Count.SetValue(from.m_Count.GetValue());
    to.m_Name.SetValue(from.m_Name.GetValue());
    to.m_nReserved = from.m_nReserved;
    to.m_Angle.SetValue(from.m_Angle.GetValue());
    to.m_Zeta.SetValue(from.m_Zeta.GetValue());
    to.m_Zeta.SetState(from.m_Zeta.GetState());
    to.m_nAngleAdjustable = from.m_nAngleAdjustable;
    to.m_dValue1 = from.m_dValue1;
    to.m_dValue2 = from.m_dValue2;
}

}  // namespace

// --- ZetaEntry --------------------------------------------------------------

void ZetaEntry::CopyFrom(const ZetaEntry& other) {
    // Unlike copyEntryValues this hands over the whole items and also m_nAutoInserted, as needed
    // for a true duplicate of the entry.
    m_nType = other.m_nType;
    m_Count.CopyFrom(other.m_Count);
    m_Name.CopyFrom(other.m_Name);
    m_Angle.CopyFrom(other.m_Angle);
    m_Zeta.CopyFrom(other.m_Zeta);
    m_nAngleAdjustable = other.m_nAngleAdjustable;
    m_dValue1 = other.m_dValue1;
    m_dValue2 = other.m_dValue2;
    m_nReserved = other.m_nReserved;
    m_nAutoInserted = other.m_nAutoInserted;
}

// Compares values only. Two entries that differ just in the state of their coefficient, preset
// against typed, count as equal.
bool ZetaEntry::IsEqual(const ZetaEntry& other) const {
    return m_Angle.GetValue() == other.m_Angle.GetValue() && m_Zeta.GetValue() == other.m_Zeta.GetValue() &&
           m_dValue1 == other.m_dValue1 && m_dValue2 == other.m_dValue2 && m_nType == other.m_nType &&
           m_Count.GetValue() == other.m_Count.GetValue() && m_nAngleAdjustable == other.m_nAngleAdjustable &&
           m_nReserved == other.m_nReserved && m_nAutoInserted == other.m_nAutoInserted &&
           m_Name.GetValue() == other.m_Name.GetValue();
}

// --- Construction -------------------------------------------------------------

const ZetaLimits& CZeta::ReadLimits() {
    // The returned reference points into the shared slot, so ForgetLimits changes what a caller
    // still holding it sees. Fetch it again rather than keeping it.
    LimitsSlot& slot = limitsSlot();
    ZetaLimits& l = slot.limits;
    if (slot.read) return l;
    slot.read = true;
    // The cast drops a fraction: a setting of 10.7 becomes a maximum of 10.
    l.anzZetaMax = static_cast<int>(profileNumber("ZETA", "AnzZETAmax", "10"));
    l.zetaMin = profileNumber("ZETA", "ZETAmin", "-100");
    l.zetaMax = profileNumber("ZETA", "ZETAmax", "100");
    l.pSchallMin = profileNumber("ZETA", "PSchallmin", "0");
    l.pSchallMax = profileNumber("ZETA", "PSchallmax", "1000");
    l.pZetaSchallMin = profileNumber("ZETA", "PZetachallmin", "0");
    l.pZetaSchallMax = profileNumber("ZETA", "PZetachallmax", "5");
    l.klappeZu = profileNumber("WRZ", "KlappeZu", "50.0");
    l.klappeAuf = profileNumber("WRZ", "KlappeAuf", "1.2");
    return l;
}

// The next ReadLimits reads the profile again. Sets that already exist keep the ranges and damper
// values their constructor took from the old limits.
void CZeta::ForgetLimits() { limitsSlot() = LimitsSlot{}; }

// Gives the items their control ids, hints and ranges, then sets the starting values. The limits
// have to be read first, because several ranges are built from them.
CZeta::CZeta(int ownedByPage) : m_bOwnedByPage(static_cast<std::uint8_t>(ownedByPage != 0)) {
    const ZetaLimits& l = ReadLimits();
    constexpr unsigned short kAny = WerteKind::kAny;
    for (int i = 0; i < kEntries; ++i) {
        ZetaEntry& e = m_Entries[static_cast<std::size_t>(i)];
        e.m_nReserved = i < kUserEntries ? 1 : 0;
        // Entries from kUserEntries on have no controls; the loops that look for a free entry or
        // handle an edit stop before them too.
        if (i >= kUserEntries) continue;
        // Each column of controls has consecutive ids, so the angle of entry 2 is 1149 + 2 = 1151.
        // The bases lie 4 apart: a fifth user entry would make the last count id equal the first
        // name id, 1145.
        const auto id = [i](int base) { return static_cast<unsigned short>(base + i); };
        e.m_Count.SetAttributes(id(1141), id(1141), kHintHilfe, 8, 2, 0, 0, 0, kStateUser, kRangeAnzahl, 0.0,
                                l.anzZetaMax, 0);
        e.m_Name.SetAttributes(id(1145), id(1145), kHintAuswahlBezeichnung, 56, kAny, 0, 0, 0, kStateUser, 0, 0.0,
                               0.0, 0);
        e.m_Angle.SetAttributes(id(1149), id(1149), kHintHilfe, 8, 8, 0, 0, 0, kStateUser, kRangeWinkel, 0.0, 0.0,
                                0);
        e.m_Zeta.SetAttributes(id(1153), id(1153), kHintVorschlag, 9, 4, 0, 0, 0, kStateUser, kRangeZeta, l.zetaMin,
                               l.zetaMax, 0);
    }
    m_AbsorberName.SetAttributes(1106, 1106, kHintHilfe, 8, kAny, 0, 0, 0, kStateUser, 0, 0.0, 0.0, 0);
    m_AbsorberChoice.SetAttributes(1215, 1215, kHintAuswahl, 8, kAny, 0, 0, 0, kStateUser, 0, 0.0, 0.0, 0);
    constexpr unsigned short kPascal = 768;
    m_AbsorberLoss.SetAttributes(1108, 1108, kHintEinheitZeta, 28, 4, LoadUnitSetting(1108, "768 # 0x0300"),
                                 kPascal, 1140, kStateUser, kRangeSchall, l.pSchallMin, l.pSchallMax, 0);
    m_AbsorberZeta.SetAttributes(1109, 1109, kHintFoerderdruck, 24, 4, 0, 0, 0, kStateUser, kRangeSchallZeta,
                                 l.pZetaSchallMin, l.pZetaSchallMax, 0);
    m_InletKind.SetAttributes(1157, 1157, 0, 8, kAny, 0, 0, 0, kStateUser, 0, 0.0, 0.0, 0);
    m_InletAngle.SetAttributes(1104, 1104, kHintHilfe, 8, 8, 0, 0, 0, kStateUser, kRangeWinkel, 30.0, 90.0, 0);
    m_InletZeta.SetAttributes(1105, 1105, kHintVorschlag, 9, 4, 0, 0, 0, kStateUser, kRangeZeta, l.zetaMin,
                              l.zetaMax, 0);
    m_OutletKind.SetAttributes(1132, 1132, 0, 8, kAny, 0, 0, 0, kStateUser, 0, 0.0, 0.0, 0);
    m_OutletZeta.SetAttributes(1107, 1107, kHintHilfe, 8, 4, 0, 0, 0, kStateUser, kRangeZeta, l.zetaMin, l.zetaMax,
                               0);
    m_DamperKind.SetAttributes(1216, 1216, kHintAuswahl, 40, kAny, 0, 0, 0, kStateUser, 0, 0.0, 0.0, 0);
    // The ranges of the open and the closed damper meet at 1.2, which is also the built-in
    // fallback for the open one.
    m_DamperZetaOpen.SetAttributes(1218, 1218, kHintVorschlag, 9, 8, 0, 0, 0, kStatePreset, kRangeZeta, 0.0, 1.2,
                                   0);
    m_DamperZetaClosed.SetAttributes(1220, 1220, kHintVorschlag, 9, 8, 0, 0, 0, kStatePreset, kRangeZeta, 1.2,
                                     1000.0, 0);
    m_DamperText1.SetAttributes(1216, 1216, kHintAuswahl, 8, kAny, 0, 0, 0, kStateUser, 0, 0.0, 0.0, 0);
    m_DamperText2.SetAttributes(1217, 1217, kHintAuswahl, 8, kAny, 0, 0, 0, kStateUser, 0, 0.0, 0.0, 0);

    // These are the same figures that SetDefault restores and OnValueChanged compares with, so an
    // untouched damper counts as preset.
    m_DamperZetaOpen.SetValue(l.klappeAuf);
    m_DamperZetaClosed.SetValue(l.klappeZu);
    m_InletKind.SetValue(ZetaUebergang::kKonisch);
    // Lies within the 30 to 90 degrees set as the range above. A new set therefore starts with a
    // conical inlet at 60 degrees.
    m_InletAngle.SetValue(60.0);
}

// m_bOwnedByPage is not copied: whether a page owns the set belongs to the object and not to its
// contents. Serialize assigns it separately.
void CZeta::CopyFrom(const CZeta& other) {
    if (&other == this) return;
    m_nStatus = other.m_nStatus;
    m_nNotice = other.m_nNotice;
    for (int i = 0; i < kEntries; ++i)
        m_Entries[static_cast<std::size_t>(i)].CopyFrom(other.m_Entries[static_cast<std::size_t>(i)]);
    m_AbsorberChoice.CopyFrom(other.m_AbsorberChoice);
    m_AbsorberName.CopyFrom(other.m_AbsorberName);
    m_AbsorberLoss.CopyFrom(other.m_AbsorberLoss);
    m_AbsorberZeta.CopyFrom(other.m_AbsorberZeta);
    m_nAbsorberMode = other.m_nAbsorberMode;
    m_InletKind.CopyFrom(other.m_InletKind);
    m_InletZeta.CopyFrom(other.m_InletZeta);
    m_InletAngle.CopyFrom(other.m_InletAngle);
    m_OutletKind.CopyFrom(other.m_OutletKind);
    m_OutletZeta.CopyFrom(other.m_OutletZeta);
    m_OutletAngle.CopyFrom(other.m_OutletAngle);
    m_DamperKind.CopyFrom(other.m_DamperKind);
    m_DamperZetaOpen.CopyFrom(other.m_DamperZetaOpen);
    m_DamperZetaClosed.CopyFrom(other.m_DamperZetaClosed);
    m_DamperText1.CopyFrom(other.m_DamperText1);
    m_DamperText2.CopyFrom(other.m_DamperText2);
}

// Neither m_nStatus nor the states of the items take part, so a difference in those alone leaves
// two sets equal.
bool CZeta::IsEqual(const CZeta& o) const {
    for (int i = 0; i < kEntries; ++i)
        if (!m_Entries[static_cast<std::size_t>(i)].IsEqual(o.m_Entries[static_cast<std::size_t>(i)])) return false;
    return m_AbsorberLoss.GetValue() == o.m_AbsorberLoss.GetValue() &&
           m_AbsorberZeta.GetValue() == o.m_AbsorberZeta.GetValue() && m_nAbsorberMode == o.m_nAbsorberMode &&
           m_InletKind.GetValue() == o.m_InletKind.GetValue() && m_InletAngle.GetValue() == o.m_InletAngle.GetValue() &&
           m_InletZeta.GetValue() == o.m_InletZeta.GetValue() && m_OutletKind.GetValue() == o.m_OutletKind.GetValue() &&
           m_OutletAngle.GetValue() == o.m_OutletAngle.GetValue() &&
           m_OutletZeta.GetValue() == o.m_OutletZeta.GetValue() && m_DamperKind.GetValue() == o.m_DamperKind.GetValue() &&
           m_DamperZetaOpen.GetValue() == o.m_DamperZetaOpen.GetValue() &&
           m_DamperZetaClosed.GetValue() == o.m_DamperZetaClosed.GetValue() && m_nNotice == o.m_nNotice && m_AbsorberChoice.GetValue() == o.m_AbsorberChoice.GetValue() &&
           m_AbsorberName.GetValue() == o.m_AbsorberName.GetValue() &&
           m_DamperText1.GetValue() == o.m_DamperText1.GetValue() &&
           m_DamperText2.GetValue() == o.m_DamperText2.GetValue();
}

// --- Coefficients ---------------------------------------------------------------

void CZeta::CalcEntryZeta(int index) {
    if (index < 0 || index >= kEntries) return;
    ZetaEntry& e = m_Entries[static_cast<std::size_t>(index)];
    // A typed entry with count 0 would be taken for a free one and overwritten by the next
    // insertion, so it becomes one piece.
    if (e.m_nType != ZetaTyp::kLeer && e.m_Count.GetValue() == 0) e.m_Count.SetValue(1);
    const double count = e.m_Count.GetValue();
    const double angle = e.m_Angle.GetValue();
    switch (e.m_nType) {
        case ZetaTyp::kKnickA:
        case ZetaTyp::kKnickB:
            // The table gives the value of one piece: two kKnickA pieces at 60 degrees come to 0.5
            // * 2 = 1.0.
            e.m_Zeta.SetValue(round100(mitreTable(e.m_nType, angle) * count));
            break;
        case 3: case 4: case 5: case 6: case 7: case 8:
            e.m_Zeta.SetValue(round100(bendTable(e.m_nType, angle) * count));
            break;
        case ZetaTyp::kAbzweig:
            // Areas and flows are not known here, so equal areas, full flow and 90 degrees stand
            // in and give 1.2. CalcSectionZeta replaces this provisional figure with the real one.
            CalcBranchZeta(index, 1.0, 1.0, 1.0, 1.0, 90.0);
            break;
        case ZetaTyp::kHosenstueck:
            // The coefficient belongs to one piece and is not multiplied, so the count is forced
            // to match it.
            e.m_Count.SetValue(1);
            e.m_Zeta.SetValue(round100(trouserTable(angle)));
            break;
        case ZetaTyp::kVerengung:
        case ZetaTyp::kVerengungKonisch:
        case ZetaTyp::kErweiterung:
        case ZetaTyp::kErweiterungKonisch:
            // Transitions need the areas of the neighbours: the section total computes them.
            break;
        case ZetaTyp::kStufen:
            // The angle only selects a step, with 15 and 30 belonging to the lower one. Three
            // pieces at 20 degrees give 3 * 0.3 = 0.9.
            e.m_Zeta.SetValue(count * (angle <= 15.0 ? 0.2 : (angle <= 30.0 ? 0.3 : 0.4)));
            break;
        case ZetaTyp::kZetaJeStueck:
            // For this type the angle field holds the coefficient of one piece, not an angle: 3
            // pieces at 0.35 give 1.05.
            e.m_Zeta.SetValue(round100(count * angle));
            break;
        case ZetaTyp::kHoseZvhEinfach:
            // A fixed coefficient for the one trouser piece; value 1 holds the lowest
            // angle 10, so count times value 1 would give 10 per piece.
            e.m_Zeta.SetValue(kZetaHoseZvhEinfach);
            break;
        case ZetaTyp::kHoseZvhAbzweig:
            e.m_Zeta.SetValue(kZetaHoseZvhAbzweig);
            break;
        default:
            // Other catalogue fittings carry their coefficient per piece in value 1. A cleared
            // entry also lands here and gets 0, as both factors are 0.
            e.m_Zeta.SetValue(round100(count * e.m_dValue1));
            break;
    }
}

// Works for an entry or, with an index outside the array, as a plain calculation. The return value
// is unrounded, while the entry stores the rounded one.
double CZeta::CalcBranchZeta(int index, double area1, double area2, double flowPart, double flowTotal,
                             double angleDeg) {
    // Guards the two divisions below. The entry is left untouched in this case and keeps its
    // earlier coefficient.
    if (area1 == 0.0 || area2 == 0.0 || flowPart == 0.0 || flowTotal == 0.0) return 0.0;
    const double phi = angleDeg * kPi / 180.0;
    const double q = area2 / area1;
    // The area ratio has a floor of 1: areas 0.02 and 0.03 give 1.5, but the reverse gives 1 and
    // not 0.67.
    const double j = q >= 1.0 ? q : 1.0;
    const double c = flowPart / flowTotal;
    const double cosPhi = std::cos(phi);
    // With equal areas, 90 degrees and half the flow this is 0.25 - (-0.3 + 0.23) = 0.32. At a
    // flow share of 0.2 it is about -0.38, so a negative coefficient is a valid result.
    const double zeta = c * (1.0 - c) * (2.0 - 1.0 / j) -
                        ((1.2 * (j * cosPhi - 1.0) + 0.8 * (1.0 - j * j) - (j - 1.0) * cosPhi) * c * c +
                         0.92 * (1.0 - c) * (1.0 - c));
    if (index >= 0 && index < kEntries) {
        ZetaEntry& e = m_Entries[static_cast<std::size_t>(index)];
        e.m_Count.SetValue(1);
        e.m_Zeta.SetValue(round100(zeta));
    }
    return zeta;
}

// Same arguments, zero handling and floor on the area ratio as CalcBranchZeta, with another
// formula. With a valid index it returns the stored, rounded value instead of the raw one.
double CZeta::CalcJunctionZeta(int index, double area1, double area2, double flowPart, double flowTotal,
                               double angleDeg) {
    if (area1 == 0.0 || area2 == 0.0 || flowPart == 0.0 || flowTotal == 0.0) return 0.0;
    const double phi = angleDeg * kPi / 180.0;
    const double q = area2 / area1;
    const double j = q >= 1.0 ? q : 1.0;
    const double c = flowPart / flowTotal;
    // With equal areas, 90 degrees and half the flow the three terms are 0.0075, +0.155 and 0.25,
    // together 0.4125.
    const double zeta = 0.03 * (1.0 - c) * (1.0 - c) -
                        (1.0 + 1.62 * (j * std::cos(phi) - 1.0) - 0.38 * (1.0 - 1.0 / j)) * c * c +
                        (2.0 - 1.0 / j) * c * (1.0 - c);
    if (index < 0 || index >= kEntries) return zeta;
    ZetaEntry& e = m_Entries[static_cast<std::size_t>(index)];
    e.m_Count.SetValue(1);
    e.m_Zeta.SetValue(round100(zeta));
    return e.m_Zeta.GetValue();
}

// Common end of the four transition calculations. The index is not checked, so pass only the fixed
// entry constants.
double CZeta::storeTransition(int index, int type, double zeta) {
    ZetaEntry& e = m_Entries[static_cast<std::size_t>(index)];
    const double rounded = round100(zeta);
    e.m_nType = type;
    // A transition that rounds to nothing gets count 0 like an empty entry, though its type stays
    // set.
    e.m_Count.SetValue(rounded == 0.0 ? 0 : 1);
    e.m_Zeta.SetValue(rounded);
    return rounded;
}

double CZeta::CalcContractionZeta(double areaLarge, double areaSmall) {
    static constexpr Pt kTable[] = {{0.0, 0.6}, {0.2, 0.45}, {0.4, 0.33}, {0.6, 0.25}, {0.8, 0.15}, {1.0, 0.0}};
    if (areaLarge == 0.0 || areaSmall == 0.0) return storeTransition(kEntryInlet, ZetaTyp::kVerengung, 0.0);
    const double r = verhaeltnis(areaLarge, areaSmall);
    // The bit is only added here; CalcSectionZeta clears the notices before it starts on the
    // transitions.
    if (r < 0.4 || r > 0.8) m_nNotice |= kZetaHinweisVerhaeltnis;
    return storeTransition(kEntryInlet, ZetaTyp::kVerengung, r > 1.0 ? 0.0 : linear(kTable, r));
}

double CZeta::CalcExpansionZeta(double areaSmall, double areaLarge) {
    static constexpr Pt kTable[] = {{0.0, 1.0}, {0.2, 0.7}, {0.4, 0.4}, {0.6, 0.2}, {0.8, 0.1}, {1.0, 0.0}};
    if (areaLarge == 0.0 || areaSmall == 0.0) return storeTransition(kEntryOutlet, ZetaTyp::kErweiterung, 0.0);
    const double r = verhaeltnis(areaLarge, areaSmall);
    return storeTransition(kEntryOutlet, ZetaTyp::kErweiterung, r > 1.0 ? 0.0 : linear(kTable, r));
}

double CZeta::CalcConicalExpansionZeta(double angle, double areaSmall, double areaLarge) {
    static constexpr double kAngles[] = {10, 15, 20, 30, 40, 60};
    static constexpr double kRatios[] = {0.25, 0.33, 0.5};
    static constexpr double kValues[6][3] = {{0.13, 0.11, 0.07}, {0.20, 0.16, 0.09}, {0.28, 0.22, 0.13},
                                             {0.46, 0.36, 0.21}, {0.62, 0.48, 0.27}, {0.63, 0.50, 0.28}};
    if (areaLarge == 0.0 || areaSmall == 0.0)
        return storeTransition(kEntryOutlet, ZetaTyp::kErweiterungKonisch, 0.0);
    const double r = verhaeltnis(areaLarge, areaSmall);
    // Below the smallest tabled angle the cone counts as loss-free, and so does one between equal
    // areas. Both cases return before the notice is set.
    if (angle < 10.0 || r >= 1.0) return storeTransition(kEntryOutlet, ZetaTyp::kErweiterungKonisch, 0.0);
    m_nNotice |= kZetaHinweisKonisch;
    // Both arguments are pulled inside the table, as bilinear requires. At 25 degrees and ratio
    // 0.7 the ratio is held at 0.5, and the result lies midway between 0.13 and 0.21, at 0.17.
    const double zeta = bilinear(kAngles, kRatios, kValues, std::min(angle, 60.0), between(r, 0.25, 0.5));
    return storeTransition(kEntryOutlet, ZetaTyp::kErweiterungKonisch, zeta);
}

double CZeta::CalcConicalContractionZeta(double angle, double areaLarge, double areaSmall) {
    static constexpr double kAngles[] = {30, 60, 90};
    static constexpr double kRatios[] = {0.1, 0.25, 0.45, 1.0};
    static constexpr double kValues[3][4] = {{0.05, 0.04, 0.05, 0.0}, {0.08, 0.07, 0.07, 0.0},
                                             {0.19, 0.17, 0.14, 0.0}};
    if (areaLarge == 0.0 || areaSmall == 0.0)
        return storeTransition(kEntryInlet, ZetaTyp::kVerengungKonisch, 0.0);
    const double r = verhaeltnis(areaLarge, areaSmall);
    // The limit is 30 degrees here, the first row of this table, against 10 for the conical
    // expansion.
    if (angle < 30.0 || r >= 1.0) return storeTransition(kEntryInlet, ZetaTyp::kVerengungKonisch, 0.0);
    // The ratio needs a lower bound only: it is below 1 at this point, and the last column ends at
    // 1.0 with a coefficient of 0.
    const double zeta = bilinear(kAngles, kRatios, kValues, std::min(angle, 90.0), std::max(r, 0.1));
    return storeTransition(kEntryInlet, ZetaTyp::kVerengungKonisch, zeta);
}

// A section answers for a narrowing at its start and a widening at its end. A larger upstream area
// gives an inlet transition, a larger downstream area an outlet one; the opposite changes add
// nothing here.
double CZeta::CalcSectionZeta(double areaOwn, double areaUpstream, double areaDownstream, double flowPart,
                              double flowTotal, int noOutletTransition) {
    const bool multiple = isMultipleOccupancy();
    for (int i = 0; i < kUserEntries; ++i) {
        ZetaEntry& e = m_Entries[static_cast<std::size_t>(i)];
        // Branches and types 1 to 8 are worked out afresh on each call. The other user entries
        // enter the total with the coefficient they already hold.
        if (e.m_nType == ZetaTyp::kAbzweig) {
            // With multiple occupancy a branch has no loss of its own; the sum below leaves it out
            // as well.
            if (multiple) e.m_Zeta.SetValue(0.0);
            else CalcBranchZeta(i, areaUpstream, areaOwn, flowPart, flowTotal, e.m_Angle.GetValue());
        } else if (e.m_nType >= 1 && e.m_nType <= 8) {
            CalcEntryZeta(i);
        }
    }

    // Has to come before the transitions, which add their bits again. Otherwise a notice from
    // earlier dimensions would remain.
    m_nNotice = 0;

    ZetaEntry& outlet = m_Entries[kEntryOutlet];
    const int outletKind = m_OutletKind.GetValue();
    // The comparison relies on the numeric order of the kinds: kScharf, kKonisch and kManuell must
    // stay below kOhne, or their branches are not reached.
    if (groesser(areaDownstream, areaOwn) && outletKind < ZetaUebergang::kOhne && noOutletTransition == 0) {
        outlet.m_Name.SetValue(LoadString(kTextKleinGross));
        outlet.m_nAngleAdjustable = 0;
        if (outletKind == ZetaUebergang::kScharf) {
            const double zeta = CalcExpansionZeta(areaOwn, areaDownstream);
            outlet.m_Zeta.SetState(kStatePreset);
            // For the computed kinds the result flows from the entry to the outlet item, marked as
            // preset.
            m_OutletZeta.SetValue(zeta);
            m_OutletZeta.SetState(kStatePreset);
        } else if (outletKind == ZetaUebergang::kKonisch) {
            const double zeta = CalcConicalExpansionZeta(m_OutletAngle.GetValue(), areaOwn, areaDownstream);
            outlet.m_Zeta.SetState(kStatePreset);
            outlet.m_Name.SetValue(LoadString(kTextKonisch));
            outlet.m_nAngleAdjustable = 1;
            outlet.m_Angle.SetValue(m_OutletAngle.GetValue());
            m_OutletZeta.SetValue(zeta);
            m_OutletZeta.SetState(kStatePreset);
        } else if (outletKind == ZetaUebergang::kManuell) {
            // For the manual kind the direction is reversed: the typed outlet value is the source
            // and the entry takes it over, with count and type set by hand because storeTransition
            // is not involved.
            outlet.m_Zeta.SetValue(m_OutletZeta.GetValue());
            outlet.m_Zeta.SetState(kStateUser);
            outlet.m_Count.SetValue(1);
            outlet.m_Name.SetValue(LoadString(kTextManuell));
            outlet.m_nType = ZetaTyp::kErweiterung;
        }
    } else {
        // Without this, the transition of an earlier call would stay in the entry and be added to
        // the total below.
        ResetEntry(kEntryOutlet);
        m_OutletZeta.SetValue(0.0);
        m_OutletZeta.SetState(kStateUser);
    }

    ResetEntry(kEntryUnused);
    // The inlet entry is cleared before the kinds are examined, so its else branch only has to
    // clear the inlet item.
    ResetEntry(kEntryInlet);

    ZetaEntry& inlet = m_Entries[kEntryInlet];
    const int inletKind = m_InletKind.GetValue();
    // Unlike the outlet, the inlet has no argument that suppresses its transition.
    if (groesser(areaUpstream, areaOwn) && inletKind < ZetaUebergang::kOhne) {
        if (inletKind == ZetaUebergang::kScharf) {
            const double zeta = CalcContractionZeta(areaUpstream, areaOwn);
            inlet.m_Zeta.SetState(kStatePreset);
            inlet.m_Name.SetValue(LoadString(kTextGrossKlein));
            inlet.m_nAngleAdjustable = 0;
            m_InletZeta.SetValue(zeta);
            m_InletZeta.SetState(kStatePreset);
        } else if (inletKind == ZetaUebergang::kKonisch) {
            const double zeta = CalcConicalContractionZeta(m_InletAngle.GetValue(), areaUpstream, areaOwn);
            inlet.m_Zeta.SetState(kStatePreset);
            inlet.m_Name.SetValue(LoadString(kTextKonisch));
            inlet.m_nAngleAdjustable = 1;
            inlet.m_Angle.SetValue(m_InletAngle.GetValue());
            m_InletZeta.SetValue(zeta);
            m_InletZeta.SetState(kStatePreset);
        } else if (inletKind == ZetaUebergang::kManuell) {
            // As at the outlet, the typed value feeds the entry instead of receiving the result.
            inlet.m_Zeta.SetValue(m_InletZeta.GetValue());
            inlet.m_Zeta.SetState(kStateUser);
            inlet.m_Count.SetValue(1);
            inlet.m_Name.SetValue(LoadString(kTextManuell));
            inlet.m_nType = ZetaTyp::kVerengung;
        }
    } else {
        m_InletZeta.SetValue(0.0);
        m_InletZeta.SetState(kStateUser);
    }

    double sum = 0.0;
    // Runs over all entries, not just the user ones, which is how the transitions get into the
    // total.
    for (ZetaEntry& e : m_Entries) {
        if (multiple && e.m_nType == ZetaTyp::kAbzweig) continue;
        const double zeta = round100(e.m_Zeta.GetValue());
        // The rounded value is written back so that the entries shown add up to the returned
        // fittings total.
        e.m_Zeta.SetValue(zeta);
        sum += zeta;
    }
    // The absorber's coefficient counts only in mode 0. Files older than version 19 load with mode
    // 1 and so leave it out.
    if (m_nAbsorberMode == 0) sum += m_AbsorberZeta.GetValue();
    return sum;
}

// --- Catalogue ------------------------------------------------------------------

bool CZeta::MatchesCondition(std::string_view definition, int conditionCode, double conditionValue) {
    // Conditions stand in the fields after the name; a name never carries one.
    const std::size_t afterName = definition.find(';');
    // A definition without a semicolon has no fields and therefore meets each condition.
    const std::string_view fields =
        afterName == std::string_view::npos ? std::string_view{} : definition.substr(afterName);

    // The code list is consulted only for codes 60 to 80. With another code, such as the 0 from
    // AddBogen, a line matches whatever its list says.
    if (conditionCode >= 60 && conditionCode <= 80) {
        const std::size_t dollar = fields.find('$');
        // A line without a list is open to all codes.
        if (dollar != std::string_view::npos) {
            std::string_view list = fields.substr(dollar + 1);
            bool found = false;
            // Reads a comma-separated list: for "$61,65" and code 65 the first pass takes 61 and
            // drops the comma, the second finds 65. Text that is no number, or a missing comma,
            // ends the list.
            while (!found) {
                std::size_t used = 0;
                const double code = text::ParseLeadingDouble(list, &used);
                if (used == 0) break;
                if (static_cast<int>(code) == conditionCode) found = true;
                list.remove_prefix(used);
                if (list.empty() || list.front() != ',') break;
                list.remove_prefix(1);
            }
            if (!found) return false;
        }
    }

    // The value range is tested for each caller that reaches this point. One that passes 0 gets
    // only lines whose range includes 0, or that have none.
    const std::size_t hash = fields.find('#');
    if (hash != std::string_view::npos) {
        std::string_view rest = fields.substr(hash + 1);
        std::size_t used = 0;
        const double minimum = text::ParseLeadingDouble(rest, &used);
        rest.remove_prefix(used);
        double maximum = 9999999.9;
        // The minimum has already been cut off, so a sign in front of it is not taken for the
        // separator. "#0.1-0.5" accepts 0.1 to 0.5 with both ends included; "#0.1" alone is open
        // upwards.
        const std::size_t dash = rest.find('-');
        if (dash != std::string_view::npos) maximum = text::ParseLeadingDouble(rest.substr(dash + 1));
        if (conditionValue < minimum || conditionValue > maximum) return false;
    }
    return true;
}

// Fills an entry from one catalogue line and returns its index, or -1 if there is no room. An
// index of -1 asks for the first free entry. The count is left to the caller, so the entry still
// looks free until that is set.
int CZeta::ParseEntry(std::string_view definition, int groupMask, int index, double maxAngle) {
    if (index == -1) {
        for (int i = 0; i < kUserEntries; ++i)
            if (m_Entries[static_cast<std::size_t>(i)].m_Count.GetValue() == 0) {
                index = i;
                break;
            }
    }
    if (index < 0 || index >= kEntries) return -1;

    const ZetaKatalogZeile line = ZetaKatalogZeile::Parse(definition);
    ZetaEntry& e = m_Entries[static_cast<std::size_t>(index)];
    e.m_Name.SetValue(line.name);
    e.m_nType = line.type;
    e.m_nAngleAdjustable = line.adjustable;
    e.m_dValue1 = line.value1;
    // Uses the count the entry has now, which is 0 for a free one. AddCatalogueEntries sets the
    // count afterwards and prices the entry again.
    if (e.m_nAngleAdjustable == 0) e.m_Zeta.SetValue(line.value1 * e.m_Count.GetValue());
    // Value 2 has two meanings: the largest angle when the angle is adjustable, the fixed angle
    // itself otherwise.
    if (e.m_nAngleAdjustable == 1) e.m_dValue2 = line.value2;
    else e.m_Angle.SetValue(line.value2);
    if (e.m_nAngleAdjustable == 1) {
        e.m_Angle.SetLimits(line.value1, line.value2);
        // For the two mitre types the caller may replace the catalogue's upper angle. A maxAngle
        // below 1 means no such limit, which is what AddCatalogueEntries passes.
        if (line.group != 4 && (groupMask & 4) != 0 && maxAngle >= 1.0 &&
            (e.m_nType == ZetaTyp::kKnickA || e.m_nType == ZetaTyp::kKnickB))
            e.m_Angle.SetLimits(line.value1, maxAngle);
    }
    return index;
}

// Inserts a fitting without the catalogue. Name, values 1 and 2 and the adjustable flag stay as
// they are in the free entry, so it suits types priced by angle and count.
int CZeta::AddEintrag(int type, double angle, int count) {
    if (count <= 0) return -1;
    for (int i = 0; i < kUserEntries; ++i) {
        ZetaEntry& e = m_Entries[static_cast<std::size_t>(i)];
        if (e.m_Count.GetValue() != 0) continue;
        e.m_nType = type;
        e.m_Angle.SetValue(angle);
        e.m_Count.SetValue(count);
        // Marks the coefficient as computed, so OnValueChanged keeps it in step with later edits
        // of count and angle.
        e.m_Zeta.SetState(kStatePreset);
        CalcEntryZeta(i);
        return i;
    }
    return -1;
}

// Takes name, values and state from the template and then prices the copy. For a transition type
// CalcEntryZeta does nothing, and the template's coefficient remains.
int CZeta::AddEintrag(const ZetaEntry& vorlage) {
    if (vorlage.m_Count.GetValue() <= 0) return -1;
    for (int i = 0; i < kUserEntries; ++i) {
        ZetaEntry& e = m_Entries[static_cast<std::size_t>(i)];
        if (e.m_Count.GetValue() != 0) continue;
        copyEntryValues(e, vorlage);
        CalcEntryZeta(i);
        return i;
    }
    return -1;
}

int CZeta::AddBogen(int type, double angle, int count, int groupMask) {
    if (count <= 0) return -1;
    // The catalogue is preferred because it also supplies the name and the angle range. If the set
    // is full the fallback finds no room either, and the result is -1.
    const int index = AddCatalogueEntries(type, angle, 0, groupMask, count, 0, 0.0, {});
    return index >= 0 ? index : AddEintrag(type, angle, count);
}

int CZeta::AddCatalogueEntries(int type, double angle, int autoInserted, int groupMask, int count,
                               int conditionCode, double conditionValue, std::string_view name) {
    if (count == 0) return -1;
    const std::vector<std::string>& lines = CZetaKatalog::Instance().Lines();
    for (const std::string& line : lines) {
        const ZetaKatalogZeile z = ZetaKatalogZeile::Parse(line);
        // Groups are bits: a line belongs to the selection if it shares at least one with the
        // mask.
        if ((z.group & groupMask) == 0) continue;
        if (!MatchesCondition(line, conditionCode, conditionValue)) continue;
        // A given name decides alone and the type is then not compared. The first line that passes
        // all tests is used, so the order of the catalogue matters.
        if (!name.empty() ? z.name != name : z.type != type) continue;

        const int index = ParseEntry(line, groupMask, -1, 0.0);
        if (index < 0) return -1;
        ZetaEntry& e = m_Entries[static_cast<std::size_t>(index)];
        e.m_nAutoInserted = autoInserted;
        // Must stand before CalcEntryZeta, which multiplies by the count.
        e.m_Count.SetValue(count);
        // These types are priced by angle, so the caller's angle replaces the one from the
        // catalogue. Other types keep the catalogue's fixed angle and the state the entry had.
        if ((type >= 1 && type <= 8) || type == ZetaTyp::kAbzweig || type == ZetaTyp::kHosenstueck) {
            e.m_Angle.SetValue(angle);
            e.m_Zeta.SetState(kStatePreset);
        }
        CalcEntryZeta(index);
        return index;
    }
    return -1;
}

// --- Housekeeping ---------------------------------------------------------------

bool CZeta::InsertTrouserPiece(bool structureTrouserFlag, int trouserPosition) {
    int type = ZetaTyp::kHosenstueck;
    if (structureTrouserFlag) type = trouserPosition == 1 ? ZetaTyp::kHoseZvhEinfach : ZetaTyp::kHoseZvhAbzweig;
    // Switched off in the profile is not a failure, so the caller sees success and nothing
    // changes.
    if (CKestrelApp::GetProfileInt("ZETAVorEin", "Hose", 1) == 0) return true;

    auto isTrouser = [](int t) {
        return t == ZetaTyp::kHosenstueck || t == ZetaTyp::kHoseZvhEinfach || t == ZetaTyp::kHoseZvhAbzweig;
    };
    int index = -1;
    for (int i = 0; i < kUserEntries && index < 0; ++i)
        if (isTrouser(m_Entries[static_cast<std::size_t>(i)].m_nType)) index = i;
    // Runs only if the first loop found nothing, because index is then still negative.
    for (int i = 0; i < kUserEntries && index < 0; ++i)
        if (m_Entries[static_cast<std::size_t>(i)].m_Count.GetValue() == 0) index = i;
    if (index < 0) {
        MessageBox(kMsgKeinPlatzHose);
        return false;
    }

    ZetaEntry& e = m_Entries[static_cast<std::size_t>(index)];
    // Values 1 and 2 hold the angle range, 10 to 90 degrees, as they do for an adjustable
    // catalogue entry.
    e.m_dValue1 = 10.0;
    e.m_dValue2 = 90.0;
    e.m_Angle.SetValue(45.0);
    e.m_Count.SetValue(1);
    e.m_nType = type;
    e.m_nAngleAdjustable = type == ZetaTyp::kHosenstueck ? 1 : 0;
    switch (type) {
        case ZetaTyp::kHoseZvhEinfach:
            e.m_Zeta.SetValue(kZetaHoseZvhEinfach);
            e.m_Name.SetValue(LoadString(kTextHoseZvhEinfach));
            break;
        case ZetaTyp::kHoseZvhAbzweig:
            e.m_Zeta.SetValue(kZetaHoseZvhAbzweig);
            e.m_Name.SetValue(LoadString(kTextHoseZvhAbzweig));
            break;
        default:
            e.m_Zeta.SetValue(kZetaHosenstueck);
            e.m_Name.SetValue(LoadString(kTextHosenstueck));
            break;
    }
    e.m_Zeta.SetState(kStatePreset);
    // The mark lets RemoveTrouserPieces take the piece out again without touching one the user
    // entered.
    e.m_nAutoInserted = 1;
    return true;
}

// Removes the first match only. Further entries with the same type and mark stay until the next
// call.
void CZeta::RemoveEntry(int type, int autoInserted) {
    for (int i = 0; i < kUserEntries; ++i) {
        const ZetaEntry& e = m_Entries[static_cast<std::size_t>(i)];
        if (e.m_nType == type && e.m_nAutoInserted == autoInserted) {
            ResetEntry(i);
            return;
        }
    }
}

// Tries all three types, since the inserted one depends on the structure at the time of insertion.
void CZeta::RemoveTrouserPieces() {
    RemoveEntry(ZetaTyp::kHosenstueck, 1);
    RemoveEntry(ZetaTyp::kHoseZvhEinfach, 1);
    RemoveEntry(ZetaTyp::kHoseZvhAbzweig, 1);
}

// Ignores the mark and clears each user entry of the type, unlike RemoveEntry.
void CZeta::RemoveEntriesOfType(int type) {
    for (int i = 0; i < kUserEntries; ++i)
        if (m_Entries[static_cast<std::size_t>(i)].m_nType == type) ResetEntry(i);
}

// Count 0 frees the entry for the next insertion. m_nReserved and the angle limits are not touched
// here.
void CZeta::ResetEntry(int index) {
    if (index < 0 || index >= kEntries) return;
    ZetaEntry& e = m_Entries[static_cast<std::size_t>(index)];
    e.m_nType = ZetaTyp::kLeer;
    e.m_Count.SetValue(0);
    e.m_nAngleAdjustable = 0;
    e.m_dValue1 = 0.0;
    e.m_dValue2 = 0.0;
    e.m_Angle.SetValue(0.0);
    e.m_Zeta.SetValue(0.0);
    e.m_Zeta.SetState(kStateUser);
    e.m_nAutoInserted = 0;
    e.m_Name.SetValue({});
}

void CZeta::ResetAllEntries() {
    for (int i = 0; i < kEntries; ++i) ResetEntry(i);
}

// Copies the occupied entries of the other set into free ones here, without combining equal
// fittings. If room runs out, a message appears and the entries copied so far stay.
bool CZeta::MergeEntries(const CZeta& other) {
    for (int j = 0; j < kUserEntries; ++j) {
        const ZetaEntry& from = other.m_Entries[static_cast<std::size_t>(j)];
        if (from.m_Count.GetValue() == 0) continue;
        ZetaEntry* to = nullptr;
        for (int i = 0; i < kUserEntries && !to; ++i)
            if (m_Entries[static_cast<std::size_t>(i)].m_Count.GetValue() == 0)
                to = &m_Entries[static_cast<std::size_t>(i)];
        if (!to) {
            MessageBox(kMsgZusammenfuehrung);
            return false;
        }
        copyEntryValues(*to, from);
    }
    return true;
}

// Moves a single piece, not the whole entry, and returns its index in the target or -1. Moving
// within the same set is refused.
int CZeta::VerschiebeStueck(int index, CZeta& target) {
    if (index < 0 || index >= kUserEntries || &target == this) return -1;
    ZetaEntry& from = m_Entries[static_cast<std::size_t>(index)];
    if (from.m_Count.GetValue() <= 0) return -1;
    int to = -1;
    for (int i = 0; i < kUserEntries && to < 0; ++i) {
        const ZetaEntry& e = target.m_Entries[static_cast<std::size_t>(i)];
        // An entry with the same type, name and angle takes the piece in; a free one is used only
        // if none matches.
        if (e.m_Count.GetValue() != 0 && e.m_nType == from.m_nType && e.m_Name.GetValue() == from.m_Name.GetValue() &&
            e.m_Angle.GetValue() == from.m_Angle.GetValue())
            to = i;
    }
    for (int i = 0; i < kUserEntries && to < 0; ++i)
        if (target.m_Entries[static_cast<std::size_t>(i)].m_Count.GetValue() == 0) to = i;
    if (to < 0) return -1;
    ZetaEntry& ziel = target.m_Entries[static_cast<std::size_t>(to)];
    // Read before copyEntryValues, which overwrites it with the source's count. With 3 pieces here
    // and 2 there, the target ends at 3 and this entry at 2.
    const int count = ziel.m_Count.GetValue();
    copyEntryValues(ziel, from);
    ziel.m_Count.SetValue(count + 1);
    from.m_Count.SetValue(from.m_Count.GetValue() - 1);
    // The last piece has gone, so type and name must go as well; otherwise the type searches would
    // still find the entry.
    if (from.m_Count.GetValue() == 0) ResetEntry(index);
    return to;
}

// Reports the first branch. The pointer may be null when only its presence matters; without a
// branch the value is set to 0.
bool CZeta::FindBranchEntry(double* zeta) const {
    for (int i = 0; i < kUserEntries; ++i) {
        const ZetaEntry& e = m_Entries[static_cast<std::size_t>(i)];
        if (e.m_nType == ZetaTyp::kAbzweig) {
            if (zeta) *zeta = e.m_Zeta.GetValue();
            return true;
        }
    }
    if (zeta) *zeta = 0.0;
    return false;
}

bool CZeta::HasBendEntry(int firstIndex) const {
    // A negative start is treated as 0, and one at or beyond kUserEntries finds nothing.
    for (int i = firstIndex < 0 ? 0 : firstIndex; i < kUserEntries; ++i) {
        const int t = m_Entries[static_cast<std::size_t>(i)].m_nType;
        if (t == ZetaTyp::kKnickA || t == ZetaTyp::kKnickB || t == ZetaTyp::kBogenFest) return true;
    }
    return false;
}

// --- Value events ---------------------------------------------------------------

void CZeta::SetDefault(CWerte& item) {
    for (int i = 0; i < kUserEntries; ++i) {
        ZetaEntry& e = m_Entries[static_cast<std::size_t>(i)];
        if (&item == &e.m_Zeta) {
            // The default of a fitting's coefficient is whatever its type, count and angle give
            // now.
            CalcEntryZeta(i);
            e.m_Zeta.SetState(kStatePreset);
            return;
        }
    }
    const ZetaLimits& l = ReadLimits();
    if (&item == &m_DamperZetaClosed) {
        m_DamperZetaClosed.SetValue(l.klappeZu);
        m_DamperZetaClosed.SetState(kStatePreset);
    } else if (&item == &m_DamperZetaOpen) {
        m_DamperZetaOpen.SetValue(l.klappeAuf);
        m_DamperZetaOpen.SetState(kStatePreset);
    }
}

// Call after the new value is in the item. The result tells whether the item is one this set
// reacts to.
bool CZeta::OnValueChanged(CWerte& item) {
    for (int i = 0; i < kUserEntries; ++i) {
        ZetaEntry& e = m_Entries[static_cast<std::size_t>(i)];
        // A fitting whose value per piece is typed into the angle field
        // follows that value, whatever the state of its coefficient.
        const bool folgt = e.m_Zeta.GetState() != kStateUser || e.m_nType == ZetaTyp::kZetaJeStueck;
        if (&item == &e.m_Count) {
            // Entering a count of 0 is how a fitting is deleted.
            if (e.m_Count.GetValue() == 0) ResetEntry(i);
            else if (folgt) CalcEntryZeta(i);
            return true;
        }
        if (&item == &e.m_Angle) {
            if (folgt) CalcEntryZeta(i);
            return true;
        }
        if (&item == &e.m_Zeta) {
            // CalcEntryZeta overwrites the coefficient, so the typed one is kept aside. If both
            // agree the state stays as it was; if not, the typed value returns and is marked as
            // the user's, which stops it from following later edits.
            const double entered = e.m_Zeta.GetValue();
            CalcEntryZeta(i);
            if (e.m_Zeta.GetValue() != entered) {
                e.m_Zeta.SetValue(entered);
                e.m_Zeta.SetState(kStateUser);
            }
            return true;
        }
    }
    const ZetaLimits& l = ReadLimits();
    // The same comparison for the dampers, with a fixed preset from the profile in place of a
    // calculation.
    auto presetOrEntered = [](CWDouble& zeta, double preset) {
        const double entered = zeta.GetValue();
        zeta.SetValue(preset);
        if (entered != preset) {
            zeta.SetValue(entered);
            zeta.SetState(kStateUser);
        }
    };
    if (&item == &m_DamperZetaClosed) {
        presetOrEntered(m_DamperZetaClosed, l.klappeZu);
        return true;
    }
    if (&item == &m_DamperZetaOpen) {
        presetOrEntered(m_DamperZetaOpen, l.klappeAuf);
        return true;
    }
    return false;
}

// Changes the set as well as testing it: free entries are cleared completely and unused angles go
// to 0 before the collected items are tested.
bool CZeta::Validate(std::string* message, std::vector<int>* failedIds) {
    std::vector<CWerte*> items;
    for (int i = 0; i < kUserEntries; ++i) {
        ZetaEntry& e = m_Entries[static_cast<std::size_t>(i)];
        items.push_back(&e.m_Count);
        if (e.m_Count.GetValue() == 0) ResetEntry(i);
        // Only an adjustable angle is tested. A fixed one is cleared, except for kBogenFest, which
        // keeps its angle.
        if (e.m_nAngleAdjustable) items.push_back(&e.m_Angle);
        else if (e.m_nType != ZetaTyp::kBogenFest) e.m_Angle.SetValue(0.0);
        items.push_back(&e.m_Zeta);
    }
    items.push_back(&m_AbsorberLoss);
    items.push_back(&m_AbsorberZeta);
    // Inlet fields are tested only for the kind that uses them, so a leftover value from another
    // kind cannot block the input.
    if (m_InletKind.GetValue() == ZetaUebergang::kKonisch) items.push_back(&m_InletAngle);
    if (m_InletKind.GetValue() == ZetaUebergang::kManuell) items.push_back(&m_InletZeta);
    // The outlet's manual zeta is used (and so tested) only by the manual kind.
    if (m_OutletKind.GetValue() == ZetaUebergang::kManuell) items.push_back(&m_OutletZeta);
    return ValidateItems(std::span<CWerte* const>(items), message, failedIds);
}

// --- Archive --------------------------------------------------------------------

void CZeta::Serialize(archive::CArchive& ar) {
    if (ar.IsStoring()) {
        serializeInto(ar);
        return;
    }
    // Load into a copy, so that a damaged file leaves this set as it was.
    CZeta loaded(*this);
    loaded.serializeInto(ar);
    CopyFrom(loaded);
    m_bOwnedByPage = loaded.m_bOwnedByPage;
}

// One routine serves both directions, so reading and writing follow the same order. New fields
// need a higher version and a check of their own, as older files do not contain them.
void CZeta::serializeInto(archive::CArchive& ar) {
    const bool storing = ar.IsStoring();
    const int version = storing ? kCurrentFileVersion : FileVersion();
    auto io = [&](auto& value) {
        if (storing) ar << value;
        else ar >> value;
    };
    // Passes integers through a 32-bit value, which fixes their width in the file independently of
    // int.
    auto ioInt = [&](int& value) {
        std::int32_t v = value;
        io(v);
        value = v;
    };

    for (ZetaEntry& e : m_Entries) {
        e.m_Count.Serialize(ar);
        e.m_Name.Serialize(ar);
        e.m_Angle.Serialize(ar);
        e.m_Zeta.Serialize(ar);
        ioInt(e.m_nType);
        ioInt(e.m_nAngleAdjustable);
        io(e.m_dValue1);
        io(e.m_dValue2);
        ioInt(e.m_nReserved);
        // The notice belongs to the whole set, yet a copy travels with each entry, and on loading
        // the last one stands. Moving it out of the loop would shift the fields that follow in
        // existing files.
        if (storing || version >= 2) ioInt(m_nNotice);
        if (version >= 16) ioInt(e.m_nAutoInserted);
    }
    m_AbsorberName.Serialize(ar);
    m_AbsorberLoss.Serialize(ar);
    if (version >= 19) {
        m_AbsorberZeta.Serialize(ar);
        ioInt(m_nAbsorberMode);
        m_AbsorberChoice.Serialize(ar);
    } else {
        // Older files have no absorber mode; 1 keeps CalcSectionZeta from adding the absorber's
        // coefficient to their total.
        m_nAbsorberMode = 1;
        m_AbsorberChoice.SetValue({});
    }
    m_InletKind.Serialize(ar);
    m_InletZeta.Serialize(ar);
    m_InletAngle.Serialize(ar);
    m_OutletKind.Serialize(ar);
    m_OutletZeta.Serialize(ar);
    if (version >= 2) m_OutletAngle.Serialize(ar);
    ioInt(m_nStatus);
    if (version >= 4) {
        m_DamperKind.Serialize(ar);
        m_DamperZetaOpen.Serialize(ar);
        m_DamperZetaClosed.Serialize(ar);
    }
    if (version >= 47) {
        m_DamperText1.Serialize(ar);
        m_DamperText2.Serialize(ar);
    }
}

void CZeta::TauscheUebergang(bool ownInlet, int* kind, double* zeta, double* angle) {
    // The own values are read before anything is written, since the writes below can hit the items
    // they come from. A null pointer leaves that value out of the exchange.
    const int ownKind = (ownInlet ? m_InletKind : m_OutletKind).GetValue();
    const double ownZeta = (ownInlet ? m_InletZeta : m_OutletZeta).GetValue();
    const double ownAngle = (ownInlet ? m_InletAngle : m_OutletAngle).GetValue();
    if (kind) m_OutletKind.SetValue(*kind);
    if (zeta) m_OutletZeta.SetValue(*zeta);
    if (angle) m_OutletAngle.SetValue(*angle);
    if (kind) *kind = ownKind;
    if (zeta) *zeta = ownZeta;
    if (angle) *angle = ownAngle;
}

}  // namespace kestrel
