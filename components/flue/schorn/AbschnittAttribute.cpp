// The metadata of the value items of a chimney section and of a connecting
// piece: one table, with the few rows in which the connecting piece differs.

#include "components/flue/rohr/Rohr.h"
#include "components/flue/schorn/AbschnittAttribute.h"
#include "foundation/units/UnitTable.h"

namespace kestrel {

namespace {

// One table row: the target item, then the arguments of its SetAttributes call in call order,
// without the constant 0 that goes second. Rows are filled by position and many neighbouring
// fields share one integer type, so swapping two fields here without changing the rows and the
// call still compiles and puts values in the wrong place.
struct Zeile {
    CWerte* item;
    unsigned short id;
    unsigned short hint;
    unsigned short caps;
    unsigned short kind;
    // Lengths, widths and roughnesses take the unit choice that was read together with the limits;
    // percentages and thermal resistances show a fixed unit, and items without a unit have 0.
    unsigned short shown;
    unsigned short base;
    unsigned short label;
    short state;
    unsigned short range;
    double min;
    double max;
    // 1 in the Freien, Kalt and Warm rows, for shares and lengths alike; 0 in the other rows, the
    // two Raum rows included.
    int check;
};

constexpr unsigned short kAny = WerteKind::kAny;
constexpr unsigned short kDec = WerteKind::kDecimal;
constexpr unsigned short kUDec = WerteKind::kUnsignedDecimal;

}  // namespace

// Fills one table for both kinds and hands each row to its item. A control number is no unique key
// here: m_dAnteilFreien and m_dLaengeFreien both carry 1045, m_dDurchmesser and m_dWeite1 both
// 1039. The table holds pointers into r and lives only for this call; g is only read.
void SetzeAbschnittAttribute(CRohr& r, const AbschnittGrenzen& g, bool verbindung) {
    // The argument is the control that leads a unit group, which need not be the row's own:
    // m_dWirksameHoehe has id 1037 but asks for 1036, m_dWeite2 has 1186 but asks for 1039. A
    // control outside kEinheitControls yields 0, the same as no unit.
    const auto u = [&g](unsigned short control) { return g.Einheit(control); };
    const unsigned short m = Unit::m;
    const unsigned short pct = Unit::Percent;
    const unsigned short wdw = Unit::m2K_W;
    // Upper limit of a single zone length in metres, independent of the configured Lmax. It does
    // not bound the zones together; for a chimney section Validate compares their sum with the
    // section's length.
    const double zoneMax = verbindung ? 40.0 : 200.0;
    // The connecting piece's value where it differs, else the chimney section's.
    const auto v = [verbindung](unsigned short verb, unsigned short schorn) { return verbindung ? verb : schorn; };
    // The signed counterpart of v: the state field is a short, and a run-time unsigned short in
    // the braces of a row would be a narrowing conversion that does not compile.
    const auto vs = [verbindung](short verb, short schorn) { return verbindung ? verb : schorn; };

    // clang-format off
    const Zeile rows[] = {
        {&r.m_dLaenge, 1036, 58, 12, kUDec, u(1036), m, 1192, 0, 59, g.Lmin, g.Lmax, 0},
        {&r.m_dWirksameHoehe, 1037, v(61, 1081), v(12, 13), kDec, u(1036), m, 1191, vs(0, 2), 60, g.Hmin, g.Hmax, 0},
        {&r.m_nQForm, 1073, 57, 10, kDec, 0, 0, 0, 0, 0, 0.0, 0.0, 0},
        {&r.m_dDurchmesser, 1039, 275, 45, kDec, u(1039), m, 1189, 0, 63, g.Dhmin, g.Dhmax, 0},
        {&r.m_dWeite1, 1039, 221, 44, kDec, u(1039), m, 1189, 0, 65, g.Dhmin, g.Dhmax, 0},
        {&r.m_dWeite2, 1186, 62, 12, kDec, u(1039), m, v(1189, 1190), 0, 64, g.Dhmin, g.Dhmax, 0},
        {&r.m_nWdwGruppe, 1075, 143, 11, kDec, 0, 0, 0, vs(2, 0), 0, 0.0, 0.0, 0},
        {&r.m_dWdw, 1061, v(40, 85), v(8, 9), kUDec, wdw, wdw, 0, 3, 67, 0.0, g.Wdwmax, 0},
        {&r.m_dWandstaerke, 1196, 68, 13, kUDec, u(1196), m, 1197, 0, 69, g.Wamin, g.Wamax, 0},
        {&r.m_dDicke1, 1088, 68, 13, kUDec, u(1088), m, 1103, 0, 69, g.Wamin, g.Wamax, 0},
        {&r.m_dDicke2, 1089, 68, 13, kUDec, u(1089), m, 1229, 2, 69, g.Wamin, g.Wamax, 0},
        {&r.m_dAnteilFreien, 1045, v(77, 234), v(24, 25), kUDec, pct, pct, 1193, 0, 71, 0.0, 100.0, 1},
        {&r.m_dAnteilKalt, 1043, v(77, 234), v(24, 25), kUDec, pct, pct, 1194, 0, 70, 0.0, 100.0, 1},
        {&r.m_dAnteilWarm, 4712, 77, v(25, 24), kUDec, pct, pct, 1647, 0, 71, 0.0, 100.0, 1},
        {&r.m_dAnteilRaum, 1716, 40, 8, kUDec, pct, pct, 1717, 0, 0, 0.0, 0.0, 0},
        {&r.m_dLaengeFreien, 1045, v(78, 235), v(28, 29), kUDec, u(1043), m, 1193, 0, 71, 0.0, zoneMax, 1},
        {&r.m_dLaengeKalt, 1043, v(78, 235), v(28, 29), kUDec, u(1043), m, 1194, 0, 72, 0.0, zoneMax, 1},
        {&r.m_dLaengeWarm, 4712, 78, v(29, 28), kUDec, u(1043), m, 1647, 0, 71, 0.0, zoneMax, 1},
        {&r.m_dLaengeRaum, 1716, 40, 8, kUDec, u(1043), m, 1717, 0, 0, 0.0, 0.0, 0},
        // The table sets the preset roughness with state 0: the user's entry counts as given.
        {&r.m_dRauigkeit, 1044, 99, 45, kUDec, u(1044), m, 1191, 0, 76, g.Rmin, g.Rmax, 0},
        {&r.m_dRauigkeitAussen, 1159, 99, 45, kUDec, u(1044), m, 1202, 0, 76, g.Rmin, g.Rmax, 0},
        {&r.m_dZetaSumme, 1059, 40, 8, kUDec, 0, 0, 0, 3, 0, -10.0, 10.0, 0},
        {&r.m_dLaengeUeberSchacht, 1047, v(74, 111), v(12, 13), kUDec, u(1047), m, 1203, 0, 130, 0.0, 40.0, 0},
        {&r.m_dWdwAussen, 1218, 40, 8, kUDec, wdw, wdw, 0, vs(0, 2), 67, 0.0, g.Wdwmax, 0},
        {&r.m_nWdwGruppeAussen, 1217, 143, 11, verbindung ? kDec : kAny, 0, 0, 0, 2, 0, 0.0, 0.0, 0},
        {&r.m_nQFormAussen, 1074, 57, 10, kDec, 0, 0, 0, 0, 0, 0.0, 0.0, 0},
        {&r.m_dDurchmesserAussen, 1051, 221, 44, kDec, u(1051), m, 1184, 0, 63, g.Dhmin, g.Dhmax, 0},
        {&r.m_dWeite1Aussen, 1051, 221, 44, kDec, u(1051), m, 1184, 0, 65, g.Dhmin, g.Dhmax, 0},
        {&r.m_dWeite2Aussen, 1046, 62, 12, kDec, u(1051), m, 1253, 0, 64, g.Dhmin, g.Dhmax, 0},
        {&r.m_dRauigkeitSchacht, 1058, 99, 45, kUDec, u(1044), m, 1192, 0, 76, g.Rmin, g.Rmax, 0},
        {&r.m_dWandstaerkeAussen, 1198, 68, 13, kUDec, u(1198), m, 1199, 0, 69, g.Wamin, g.Wamax, 0},
        {&r.m_dZetaSummeLuft, 1060, 40, 8, kUDec, 0, 0, 0, 3, 0, -10.0, 10.0, 0},
        {&r.m_dEintrittsWinkel, 1048, 40, 8, kUDec, 0, 0, 0, 0, 91, 0.0, 0.0, 0},
        {&r.m_nEintrittsArt, 1158, 40, 8, kAny, 0, 0, 0, 0, 0, 0.0, 0.0, 0},
    };
    // clang-format on
    for (const Zeile& z : rows)
        z.item->SetAttributes(z.id, 0, z.hint, z.caps, z.kind, z.shown, z.base, z.label, z.state, z.range, z.min, z.max,
                              z.check);

    // The connecting piece keeps the designations' attributes of the pipe section.
    if (!verbindung) {
        r.m_strBezeichnung.SetAttributes(1083, 0, 266, 8, kAny, 0, 0, 0, 0, 0, 0.0, 0.0, 0);
        r.m_strBezeichnungSchacht.SetAttributes(1185, 0, 266, 8, kAny, 0, 0, 0, 0, 0, 0.0, 0.0, 0);
    }
}

}  // namespace kestrel
