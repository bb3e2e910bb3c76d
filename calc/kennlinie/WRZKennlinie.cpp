/*
 * Turns a curve type and a few parameters into the coefficients of temperature curves and pressure
 * polynomials for four operating states, and evaluates them at a load ratio. A nominal value
 * enters through SelectSets, or is taken back through CalcByType; the sets concerned store the
 * parameter and rewrite their coefficients in ApplyCurve. Evaluate reads only the coefficient
 * items, so a changed parameter has no effect until ApplyCurve has run. With free input ApplyCurve
 * leaves the items alone and typed coefficients survive. The curve type is held in the outer
 * object and again in each set, so SetKurvenTyp must be followed by ApplyCurveType or
 * OnValueChanged.
 */
#include "calc/kennlinie/WRZKennlinie.h"

#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/units/UnitTable.h"
#include "foundation/util/Numeric.h"

#include <cmath>

namespace kestrel {
namespace {

using F = CWRZKennlinieFaktoren;

constexpr unsigned short kRangeTitel = 128;   // the program's title: the check names no range
constexpr double kTempGrenze = 1000.0;
constexpr double kDruckGrenze = 1000000.0;

// Control ids of the curves page, per set in the order of the coefficients
// (with steady state y0 y1 y2, without y0 y1 y2, b0 .. b4).
constexpr std::array<std::array<unsigned short, F::kFaktoren>, CWRZKennlinie::kSaetze> kControlIds{{
    {1232, 1233, 1234, 1218, 1219, 1220, 1224, 1225, 1226, 1230, 1285},
    {1235, 1236, 1237, 1221, 1222, 1223, 1227, 1228, 1229, 1231, 1282},
    {1268, 1269, 1270, 1262, 1263, 1264, 1274, 1275, 1276, 1277, 1283},
    {1271, 1272, 1273, 1265, 1266, 1267, 1278, 1279, 1280, 1281, 1284},
}};

// The low half names the quantity and the high half is a flag: 0x10003 splits into kind 3 and
// true, the full-load temperature with steady state.
int low16(int kind) { return static_cast<int>(static_cast<unsigned>(kind) & 0xFFFFu); }
bool high16(int kind) { return (static_cast<unsigned>(kind) >> 16) != 0; }

// Kind 6 is not listed because it only addresses parameter P2; a set asked to evaluate it would
// use the pressure polynomial.
bool isTemperatureKind(int kind) {
    const int k = low16(kind);
    return k == 3 || k == 4 || k == 5 || k == 7;
}

// The set that answers a quantity kind, or -1.
int satzOf(int kind) {
    switch (low16(kind)) {
    case 0: case 3: return CWRZKennlinie::kVollast;
    case 1: case 4: return CWRZKennlinie::kTeillast;
    case 2: case 5: return CWRZKennlinie::kEinstellwert;
    case 7: case 8: return CWRZKennlinie::kAusserBetrieb;
    default: return -1;
    }
}

// A missing structure and one without the interface both count as no overpressure, since
// dynamic_cast gives null in either case.
bool structureUnderOverpressure() {
    auto* object = CKestrelApp::QueryActiveDocumentPtr<archive::CObject>(DocKey::kStructure);
    const auto* structure = dynamic_cast<const IAufBauEBetriebsweise*>(object);
    return structure && structure->IsUeberdruck();
}

}  // namespace

// --- CWRZKennlinieFaktoren ----------------------------------------------------

int CWRZKennlinieFaktoren::SetCurveType(int type, int mode, bool takeDefaults) {
    m_nKurvenTyp = type;
    m_nModus = mode;
    // Free input stops before the defaults and coefficients, so the last derived curve stays as
    // the starting point for typing.
    if (type == kKurvenTypFrei) return mode;

    const bool in = mode != 0;
    switch (type) {
    case 0:
    case 1:
        // P1 can be 0 out of operation because the curves of that mode take their temperature from
        // P2.
        m_dP0Vorgabe = in ? 9.0 : 13.5;
        m_dP1Vorgabe = in ? 250.0 : 0.0;
        m_dP2Vorgabe = 20.0;
        m_dP3Vorgabe = 0.0;
        m_dP4Vorgabe = 0.0;
        break;
    case 2:
        m_dP0Vorgabe = in ? 3.1 : 3.6;
        m_dP1Vorgabe = in ? 130.0 : 0.0;
        m_dP2Vorgabe = 20.0;
        m_dP3Vorgabe = 0.0;
        m_dP4Vorgabe = 0.0;
        break;
    case 3:
        // Type 3 computes the pressure as P0 + P3 + P4 * c^2. With these defaults that is -50 Pa
        // at c = 0 and 0 - 50 + 50 = 0 Pa at c = 1, so P0 is the pressure at c = 1 as long as P3
        // and P4 cancel.
        m_dP0Vorgabe = 0.0;
        m_dP1Vorgabe = in ? 130.0 : 0.0;
        m_dP2Vorgabe = 20.0;
        m_dP3Vorgabe = -50.0;
        m_dP4Vorgabe = 50.0;
        break;
    default:
        break;  // an unknown type keeps the defaults it had
    }
    // Without takeDefaults the parameters of the previous type go into the new type's formulas.
    if (takeDefaults) TakeDefaults();
    ApplyCurve();
    return 0;
}

void CWRZKennlinieFaktoren::SelectCurveType(int type, int mode, bool takeDefaults) {
    m_nKurvenTyp = type;
    m_nModus = mode;
    if (type != kKurvenTypFrei) SetCurveType(type, mode, takeDefaults);
}

// Changes the parameters only; the coefficients keep their old values until ApplyCurve runs.
void CWRZKennlinieFaktoren::TakeDefaults() {
    m_dP0 = m_dP0Vorgabe;
    m_dP1 = m_dP1Vorgabe;
    m_dP2 = m_dP2Vorgabe;
    m_dP3 = m_dP3Vorgabe;
    m_dP4 = m_dP4Vorgabe;
}

// Each form sets all eleven coefficients, zeros included, so nothing of an earlier curve type is
// left behind. With y1 = 0 a temperature curve is the constant y0.
void CWRZKennlinieFaktoren::ApplyCurve() {
    struct Kurve {
        std::array<double, 3> mit;
        std::array<double, 3> ohne;
        std::array<double, 5> b;
    };
    const bool in = m_nModus != 0;
    // Out of operation the types 0 to 2 (and 3 with P0 >= 0) share one form.
    const Kurve ausserBetrieb{{m_dP2, 0, 0}, {15, 0, 0}, {0, 0, m_dP0, 0, 0}};
    Kurve k{};
    switch (m_nKurvenTyp) {
    case 0:
        // In operation the temperature is the constant P1 when EN13384A3() holds, else P1 * c^0.8.
        // With P1 = 250, P0 = 9 and c = 0.5 the latter gives about 143.6 degC, and the pressure P0
        // * c^4 is 0.56 Pa.
        if (!in) k = ausserBetrieb;
        else if (EN13384A3()) k = {{m_dP1, 0, 0}, {m_dP1, 0, 0}, {0, 0, 0, 0, m_dP0}};
        else k = {{0, m_dP1, 0.8}, {0, m_dP1, 0.8}, {0, 0, 0, 0, m_dP0}};
        break;
    case 1:
        k = in ? Kurve{{m_dP1, 0, 0}, {m_dP1, 0, 0}, {0, 0, m_dP0, 0, 0}} : ausserBetrieb;
        break;
    case 2:
        // The exponent -1 makes the temperature rise as the ratio falls, and both curves meet P1
        // at c = 1. With P1 = 130, P2 = 20 and c = 0.5 steady state gives 20 + 110 / 0.5 = 240,
        // the other curve 15 + 115 / 0.5 = 245.
        k = in ? Kurve{{m_dP2, m_dP1 - m_dP2, -1}, {15, m_dP1 - 15, -1}, {0, 0, m_dP0, 0, 0}} : ausserBetrieb;
        break;
    case 3:
        // Out of operation only the sign of P0 counts. From 0 upwards P4 is the quadratic term;
        // below 0 the temperatures become 0 and the quadratic term 1000000, equal to the item's
        // upper limit kDruckGrenze.
        if (in) k = {{m_dP1, 0, 0}, {m_dP1, 0, 0}, {m_dP0 + m_dP3, 0, m_dP4, 0, 0}};
        else if (m_dP0 >= 0.0) k = {{m_dP2, 0, 0}, {15, 0, 0}, {0, 0, m_dP4, 0, 0}};
        else k = {{0, 0, 0}, {0, 0, 0}, {0, 0, 1000000, 0, 0}};
        break;
    default:
        return;  // free input and unknown types: the coefficients are the user's
    }
    // The items are addressed by offset, so the enum must keep y0, y1, y2 of each curve and b0 to
    // b4 consecutive.
    for (int i = 0; i < 3; ++i) {
        m_dFaktor[static_cast<std::size_t>(kY0Mit + i)].SetValue(k.mit[static_cast<std::size_t>(i)]);
        m_dFaktor[static_cast<std::size_t>(kY0Ohne + i)].SetValue(k.ohne[static_cast<std::size_t>(i)]);
    }
    for (int i = 0; i < 5; ++i) m_dFaktor[static_cast<std::size_t>(kB0 + i)].SetValue(k.b[static_cast<std::size_t>(i)]);
}

// The kind is compared whole, so one carrying the steady-state flag sets no parameter. With free
// input the parameter is stored but the coefficients do not follow.
void CWRZKennlinieFaktoren::SetParameter(int kind, double value) {
    switch (kind) {
    case 0: case 1: case 2: m_dP0 = value; break;
    case 3: case 4: case 5: m_dP1 = value; break;
    case 6: m_dP2 = value; break;
    default: break;
    }
    ApplyCurve();
}

double CWRZKennlinieFaktoren::ResetParameter(int kind) {
    // There is no default to return to, so the answer is the curve itself at c = 1: b0 + ... + b4
    // for a pressure, y0 + y1 for a temperature.
    if (m_nKurvenTyp == kKurvenTypFrei) return Evaluate(kind, 1.0, 1.0);
    switch (kind) {
    case 0: case 1: case 2:
        m_dP0 = m_dP0Vorgabe;
        ApplyCurve();
        return m_dP0;
    case 3: case 4: case 5:
        m_dP1 = m_dP1Vorgabe;
        ApplyCurve();
        return m_dP1;
    // Kind 6 also ends here: P2 is not reset and 0 comes back.
    default:
        ApplyCurve();
        return 0.0;
    }
}

double CWRZKennlinieFaktoren::Evaluate(int kind, double a, double b) const {
    if (a == 0.0) return 0.0;
    const double c = b / a;
    auto value = [this](int i) { return m_dFaktor[static_cast<std::size_t>(i)].GetValue(); };
    double result = 0.0;
    double factor = 100.0;
    if (isTemperatureKind(kind)) {
        const int first = high16(kind) ? kY0Mit : kY0Ohne;
        result = value(first) + value(first + 1) * std::pow(c, value(first + 2));
        factor = 10.0;
    } else {
        result = value(kB0) + value(kB1) * c + value(kB2) * c * c + value(kB3) * c * c * c +
                 value(kB4) * c * c * c * c;
    }
    // Catches the NaN of a negative ratio with a broken exponent and the infinity of c = 0 with a
    // negative exponent, as in curve type 2.
    if (!std::isfinite(result)) return 0.0;
    return RoundTo(result, factor);
}

void CWRZKennlinieFaktoren::SetState(short state) {
    for (CWDouble& item : m_dFaktor) item.SetState(state);
}

// Goes on after a failure so that one pass collects the lines of all items. The text is appended,
// not replaced, because four sets share one message.
bool CWRZKennlinieFaktoren::Validate(std::string* message, std::vector<int>* failedIds) {
    int failed = 0;
    for (CWDouble& item : m_dFaktor) {
        const std::string line = item.Check(failedIds, &failed);
        if (message) *message += line;
    }
    return failed != 0;
}

// Parameters and defaults must travel with the items; otherwise the next ApplyCurve on the copy
// would rebuild its coefficients from other values.
void CWRZKennlinieFaktoren::CopyFrom(const CWRZKennlinieFaktoren& other) {
    for (std::size_t i = 0; i < m_dFaktor.size(); ++i) m_dFaktor[i].CopyFrom(other.m_dFaktor[i]);
    m_dP0 = other.m_dP0;
    m_dP1 = other.m_dP1;
    m_dP2 = other.m_dP2;
    m_dP3 = other.m_dP3;
    m_dP4 = other.m_dP4;
    m_dP0Vorgabe = other.m_dP0Vorgabe;
    m_dP4Vorgabe = other.m_dP4Vorgabe;
    m_dP3Vorgabe = other.m_dP3Vorgabe;
    m_dP1Vorgabe = other.m_dP1Vorgabe;
    m_dP2Vorgabe = other.m_dP2Vorgabe;
    m_nKurvenTyp = other.m_nKurvenTyp;
    m_nModus = other.m_nModus;
}

// Item states and attributes do not count, but the defaults do: two sets with the same curves and
// different defaults are unequal.
bool CWRZKennlinieFaktoren::IsEqual(const CWRZKennlinieFaktoren& other) const {
    for (std::size_t i = 0; i < m_dFaktor.size(); ++i)
        if (m_dFaktor[i].GetValue() != other.m_dFaktor[i].GetValue()) return false;
    return m_dP0 == other.m_dP0 && m_dP1 == other.m_dP1 && m_dP2 == other.m_dP2 && m_dP3 == other.m_dP3 &&
           m_dP4 == other.m_dP4 && m_dP0Vorgabe == other.m_dP0Vorgabe && m_dP4Vorgabe == other.m_dP4Vorgabe &&
           m_dP3Vorgabe == other.m_dP3Vorgabe && m_dP1Vorgabe == other.m_dP1Vorgabe &&
           m_dP2Vorgabe == other.m_dP2Vorgabe && m_nKurvenTyp == other.m_nKurvenTyp && m_nModus == other.m_nModus;
}

void CWRZKennlinieFaktoren::Serialize(archive::CArchive& ar) {
    if (ar.IsStoring()) {
        for (CWDouble& item : m_dFaktor) item.Serialize(ar);
        // The defaults go out in the order P0, P4, P3, P1, P2. Reading must keep the same order,
        // because swapped doubles would load without an error.
        ar << m_dP0 << m_dP1 << m_dP2 << m_dP3 << m_dP4 << m_dP0Vorgabe << m_dP4Vorgabe << m_dP3Vorgabe
           << m_dP1Vorgabe << m_dP2Vorgabe << m_nKurvenTyp << m_nModus;
        return;
    }
    // Reading fills a copy that is assigned only at the end, so an exception on the way discards
    // just the copy.
    CWRZKennlinieFaktoren loaded(*this);
    for (CWDouble& item : loaded.m_dFaktor) item.Serialize(ar);
    ar >> loaded.m_dP0 >> loaded.m_dP1 >> loaded.m_dP2 >> loaded.m_dP3 >> loaded.m_dP4 >> loaded.m_dP0Vorgabe >>
        loaded.m_dP4Vorgabe >> loaded.m_dP3Vorgabe >> loaded.m_dP1Vorgabe >> loaded.m_dP2Vorgabe >>
        loaded.m_nKurvenTyp >> loaded.m_nModus;
    *this = loaded;
}

// --- CWRZKennlinie ----------------------------------------------------------------

CWRZKennlinie::CWRZKennlinie() {
    m_KurvenTyp.SetValue(kKurvenTypFrei);
    for (int s = 0; s < kSaetze; ++s) {
        CWRZKennlinieFaktoren& satz = GetSatz(s);
        // A new set has mode 0, so the three sets in operation need their mode here before any
        // curve is derived.
        satz.m_nModus = ModusOf(s);
        for (int i = 0; i < F::kFaktoren; ++i) {
            const bool druck = i >= F::kB0;
            // The exponents carry no unit but share the limits of the temperatures, -1000 to 1000.
            const bool exponent = i == F::kY2Mit || i == F::kY2Ohne;
            const unsigned short unit = druck ? Unit::Pa : exponent ? 0 : Unit::degC;
            const double limit = druck ? kDruckGrenze : kTempGrenze;
            satz.m_dFaktor[static_cast<std::size_t>(i)].SetAttributes(
                kControlIds[static_cast<std::size_t>(s)][static_cast<std::size_t>(i)], 0, kHintHilfe,
                WerteCaps::kHelp, WerteKind::kDecimal, unit, unit, 0, kStatePreset, kRangeTitel, -limit, limit, 0);
        }
    }
}

bool CWRZKennlinie::OnValueChanged(CWerte& item) {
    // The item is recognised by its address, so it must be the one of this very object, not of a
    // copy.
    if (&item != &m_KurvenTyp) return false;
    // Taking the defaults discards nominal values passed in earlier; the caller has to pass them
    // again if they are to count under the new type.
    for (int s = 0; s < kSaetze; ++s) GetSatz(s).SelectCurveType(GetKurvenTyp(), ModusOf(s), true);
    return true;
}

bool CWRZKennlinie::Validate(std::string* message, std::vector<int>* failedIds) {
    if (message) message->clear();
    bool failed = false;
    // The call stands left of the ||, so a failed set does not keep the later ones from being
    // checked.
    for (CWRZKennlinieFaktoren& satz : m_Saetze) failed = satz.Validate(message, failedIds) || failed;
    return failed;
}

void CWRZKennlinie::ApplyCurveType() {
    for (int s = 0; s < kSaetze; ++s) GetSatz(s).SetCurveType(GetKurvenTyp(), ModusOf(s), true);
}

void CWRZKennlinie::SetFactorsState(short state) {
    for (CWRZKennlinieFaktoren& satz : m_Saetze) satz.SetState(state);
}

double CWRZKennlinie::Evaluate(int kind, double a, double b) const {
    const int satz = satzOf(kind);
    return satz < 0 ? 0.0 : GetSatz(satz).Evaluate(kind, a, b);
}

void CWRZKennlinie::SelectSets(int kind, double value) {
    switch (kind) {
    case KennlinienArt::kFoerderdruckVollast:
        // The else branch matters after an earlier call under overpressure: it takes the full-load
        // value out of the out-of-operation set again.
        if (structureUnderOverpressure() && CKestrelApp::GetProfileInt("WRZ", "PwuModus", 0) != 0)
            GetSatz(kAusserBetrieb).SetParameter(kind, value);
        else
            GetSatz(kAusserBetrieb).ResetParameter(kind);
        GetSatz(kVollast).SetParameter(kind, value);
        break;
    case KennlinienArt::kFoerderdruckTeillast:
    case KennlinienArt::kAbgastempTeillast:
        GetSatz(kTeillast).SetParameter(kind, value);
        break;
    case KennlinienArt::kAbgastempVollast:
        GetSatz(kVollast).SetParameter(kind, value);
        break;
    case KennlinienArt::kFoerderdruckEinstellwert:
    case KennlinienArt::kAbgastempEinstellwert:
        GetSatz(kEinstellwert).SetParameter(kind, value);
        break;
    case KennlinienArt::kAbgastempAusserBetriebBeharrung:
        // P2 also shapes curves in operation: for type 2 with P1 = 130 and c = 0.5, raising P2
        // from 20 to 30 lowers the steady-state temperature from 240 to 230.
        for (CWRZKennlinieFaktoren& satz : m_Saetze) satz.SetParameter(kind, value);
        break;
    default:
        break;
    }
}

// Not a mere query: unless the input is free, the parameter really goes back to its default and
// the coefficients are recomputed. For type 1, kind 0 returns 9 and also puts P0 out of operation
// back to 13.5.
double CWRZKennlinie::CalcByType(int kind) {
    switch (kind) {
    case KennlinienArt::kFoerderdruckVollast:
        GetSatz(kAusserBetrieb).ResetParameter(kind);
        return GetSatz(kVollast).ResetParameter(kind);
    case KennlinienArt::kFoerderdruckTeillast:
    case KennlinienArt::kAbgastempTeillast:
        return GetSatz(kTeillast).ResetParameter(kind);
    case KennlinienArt::kFoerderdruckEinstellwert:
    case KennlinienArt::kAbgastempEinstellwert:
        return GetSatz(kEinstellwert).ResetParameter(kind);
    case KennlinienArt::kAbgastempVollast: {
        // Kept aside because the second reset returns the out-of-operation value, which is 0 for
        // P1 with types 0 to 3.
        const double vollast = GetSatz(kVollast).ResetParameter(kind);
        GetSatz(kAusserBetrieb).ResetParameter(kind);
        return vollast;
    }
    default:
        return 0.0;
    }
}

void CWRZKennlinie::CopyFrom(const CWRZKennlinie& other) {
    m_nStatus = other.m_nStatus;
    for (std::size_t s = 0; s < m_Saetze.size(); ++s) m_Saetze[s].CopyFrom(other.m_Saetze[s]);
    m_nModusWort = other.m_nModusWort;
    m_KurvenTyp.SetValue(other.m_KurvenTyp.GetValue());
}

bool CWRZKennlinie::IsEqual(const CWRZKennlinie& other) const {
    for (std::size_t s = 0; s < m_Saetze.size(); ++s)
        if (!m_Saetze[s].IsEqual(other.m_Saetze[s])) return false;
    return GetKurvenTyp() == other.GetKurvenTyp() && m_nModusWort == other.m_nModusWort;
}

void CWRZKennlinie::Serialize(archive::CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_nModusWort << static_cast<std::int32_t>(GetKurvenTyp());
        for (CWRZKennlinieFaktoren& satz : m_Saetze) satz.Serialize(ar);
        ar << static_cast<std::int32_t>(m_nStatus);
        return;
    }
    // Read into a copy, so that a damaged archive changes nothing.
    std::int32_t word = 0;
    std::int32_t type = 0;
    ar >> word >> type;
    std::array<CWRZKennlinieFaktoren, kSaetze> saetze = m_Saetze;
    for (CWRZKennlinieFaktoren& satz : saetze) satz.Serialize(ar);
    // Archives before version 59 hold no status, so the object then keeps its present one.
    std::int32_t status = m_nStatus;
    if (FileVersion() >= 59) ar >> status;
    m_nModusWort = word;
    // The type is set without reapplying it: the loaded sets bring their own type, parameters and
    // coefficients, and ApplyCurveType would overwrite them with defaults.
    m_KurvenTyp.SetValue(type);
    m_Saetze = saetze;
    m_nStatus = status;
}

}  // namespace kestrel
