/*
 * Computes a boiler's fuel quantity, heat outputs and flue-gas volume flows from eight inputs,
 * with steam and water properties interpolated from a fixed table. A committed value reaches
 * Berechne through OnValueChanged; it does both table lookups, then fuel and outputs, then the
 * flows, and rounds at the very end. Inputs and results live in the same object, so a step that is
 * skipped leaves its earlier values for the steps after it. Copying, comparing and storing walk
 * one ordered list of items, whose positions also fix the file layout.
 */
#include "calc/massenstrom/CalcMassenstrom.h"

#include "foundation/util/Numeric.h"

#include <array>

namespace kestrel {
namespace {

// Rows must rise in temperature, because the interpolation looks for the pair that encloses a
// value. The spacing is 5 degrees up to 100 and 10 above, so the row distance is taken from the
// rows themselves.
constexpr std::array<DampfTafelZeile, 30> kDampfTafel{{
    {60, 0.1992, 1.0171, 7.679, 0.1302, 251.09, 2609.7, 2358.6},
    {65, 0.2501, 1.0199, 6.202, 0.1612, 272.02, 2618.4, 2346.3},
    {70, 0.3116, 1.0228, 5.046, 0.1982, 292.97, 2626.9, 2334},
    {75, 0.3855, 1.0259, 4.134, 0.2419, 313.94, 2635.4, 2321.5},
    {80, 0.4736, 1.0292, 3.409, 0.2933, 334.92, 2643.8, 2308.8},
    {85, 0.578, 1.0326, 2.829, 0.3535, 355.92, 2652, 2296.5},
    {90, 0.7011, 1.0361, 2.361, 0.4235, 376.94, 2660.1, 2283.2},
    {95, 0.8453, 1.0399, 1.982, 0.5045, 397.99, 2668.1, 2270.2},
    {100, 1.0133, 1.0437, 1.673, 0.5977, 419.06, 2676, 2256.9},
    {110, 1.4327, 1.0519, 1.21, 0.8265, 461.32, 2691.3, 2230},
    {120, 1.9854, 1.0606, 0.8915, 1.122, 503.72, 2706, 2202.2},
    {130, 2.7013, 1.07, 0.6681, 1.497, 546.31, 2719.9, 2173.6},
    {140, 3.614, 1.0801, 0.5085, 1.967, 589.1, 2733.1, 2144},
    {150, 4.76, 1.0908, 0.3924, 2.548, 632.15, 2745.4, 2113.2},
    {160, 6.181, 1.1022, 0.3068, 3.26, 675.47, 2756.7, 2081.3},
    {170, 7.92, 1.1145, 0.2426, 4.123, 719.12, 2767.1, 2047.9},
    {180, 10.027, 1.1275, 0.1938, 5.16, 763.12, 2776.3, 2013.1},
    {190, 12.551, 1.1415, 0.1563, 6.397, 807.52, 2784.3, 1976.7},
    {200, 15.549, 1.1565, 0.1272, 7.864, 852.37, 2790.9, 1938.6},
    {210, 19.077, 1.1726, 0.1042, 9.593, 897.74, 2796.2, 1898.5},
    {220, 23.198, 1.19, 0.086, 11.62, 943.67, 2799.9, 1856.2},
    {230, 27.976, 1.2087, 0.0715, 14, 990.26, 2802, 1811.7},
    {240, 33.478, 1.2291, 0.0597, 16.76, 1037.2, 2802.2, 1764.6},
    {250, 39.776, 1.2513, 0.05, 19.99, 1085.8, 2800.4, 1714.6},
    {260, 46.943, 1.2756, 0.0421, 23.73, 1134.9, 2796.4, 1661.5},
    {270, 55.058, 1.3025, 0.0356, 28.1, 1185.2, 2789.9, 1604.6},
    {280, 64.202, 1.3324, 0.0301, 33.19, 1236.8, 2780.4, 1543.6},
    {290, 74.461, 1.3659, 0.0255, 39.16, 1290, 2767.6, 1477.6},
    {300, 85.927, 1.4041, 0.02165, 46.19, 1345, 2751, 1406},
    {310, 98.7, 1.448, 0.0183, 54.54, 1402.4, 2730, 1327.6},
}};


struct Eingabe {
    // A pointer to member names the item without an object; the constructor binds it to its own
    // instance.
    CWDouble CCalcMassenstrom::*item;
    unsigned short controlId;
    unsigned short rangeTextId;
    double minimum;
    double maximum;
};

// The order matters only to the setup loop, not to the file. The limits 60 and 310 of both water
// and steam temperature are the ends of the steam table and have to change together with it.
constexpr std::array<Eingabe, 8> kEingaben{{
    {&CCalcMassenstrom::m_dDampfmenge, 1749, 10895, 1, 25000},
    {&CCalcMassenstrom::m_dWirkungsgrad, 1219, 10896, 50, 100},
    {&CCalcMassenstrom::m_dTAbgasKessel, 1220, 10897, 20, 999},
    {&CCalcMassenstrom::m_dTDampf, 1221, 10898, 60, 310},
    {&CCalcMassenstrom::m_dTSpeisewasser, 1222, 10899, 60, 310},
    {&CCalcMassenstrom::m_dLuftmenge, 1224, 10900, 1, 100},
    {&CCalcMassenstrom::m_dLuftueberschuss, 1225, 10901, 1, 2},
    {&CCalcMassenstrom::m_dHeizwert, 1231, 10902, 1, 100},
}};

// Results carry no limits or range text: the constructor passes zeros for them.
struct Ergebnis {
    CWDouble CCalcMassenstrom::*item;
    unsigned short controlId;
};

// Together with the eight inputs these make up the 21 entries of Items. An item missing from both
// tables would get no control id or attributes.
constexpr std::array<Ergebnis, 13> kErgebnisse{{
    {&CCalcMassenstrom::m_dNennleistung, 1232},
    {&CCalcMassenstrom::m_dBrennstoffmenge, 1226},
    {&CCalcMassenstrom::m_dDruckDampf, 1227},
    {&CCalcMassenstrom::m_dDruckSpeisewasser, 1228},
    {&CCalcMassenstrom::m_dHDampf, 1229},
    {&CCalcMassenstrom::m_dHSpeisewasser, 1230},
    {&CCalcMassenstrom::m_dNormvolumenstrom, 1234},
    {&CCalcMassenstrom::m_dBetriebsvolumenstrom, 1233},
    {&CCalcMassenstrom::m_dFeuerungsleistung, 1223},
    {&CCalcMassenstrom::m_dVSpeisewasser, 1235},
    {&CCalcMassenstrom::m_dVDampf, 1236},
    {&CCalcMassenstrom::m_dRhoDampf, 1237},
    {&CCalcMassenstrom::m_dVerdampfungswaerme, 1238},
}};

// The rounded number replaces the stored one, so later reads, comparisons and files see the
// rounded value.
void roundItem(CWDouble& item, double factor) { item.SetValue(RoundTo(item.GetValue(), factor)); }

}  // namespace

// The span points into a constant with static lifetime, so it stays valid for the whole run and
// copies nothing.
std::span<const DampfTafelZeile> DampfTafel() { return kDampfTafel; }

std::optional<DampfTafelZeile> InterpoliereDampfTafel(double x) {
    if (!(x >= kDampfTafel.front().t)) return std::nullopt;  // below the table, or not a number
    // The last row closes the table: its temperature is the upper input limit.
    if (x == kDampfTafel.back().t) return kDampfTafel.back();
    for (std::size_t i = 0; i + 1 < kDampfTafel.size(); ++i) {
        const DampfTafelZeile& lo = kDampfTafel[i];
        const DampfTafelZeile& hi = kDampfTafel[i + 1];
        // Intervals include their lower end only, so each row temperature belongs to one interval.
        // There s is 0 and the row comes back unchanged.
        if (!(lo.t <= x && x < hi.t)) continue;
        const double s = (x - lo.t);
        // At 105 degrees the rows 100 and 110 enclose x and s is 5: h'' becomes 2676 + (2691.3 -
        // 2676) / 10 * 5 = 2683.65.
        auto lerp = [&](double DampfTafelZeile::*column) {
            return lo.*column + (hi.*column - lo.*column) / (hi.t - lo.t) * s;
        };
        // The values are matched to the fields by position, so this list must follow the field
        // order of DampfTafelZeile.
        return DampfTafelZeile{x,
                               lerp(&DampfTafelZeile::p),
                               lerp(&DampfTafelZeile::vWasser),
                               lerp(&DampfTafelZeile::vDampf),
                               lerp(&DampfTafelZeile::rho),
                               lerp(&DampfTafelZeile::hWasser),
                               lerp(&DampfTafelZeile::hDampf),
                               lerp(&DampfTafelZeile::r)};
    }
    return std::nullopt;  // above the table
}

// Self may be const or not, so one list serves both reading and writing callers. The return type
// is deduced, so the definition has to stand before its first use.
template <class Self>
auto CCalcMassenstrom::Items(Self& self) {
    // The position in this list is the index used by IsEqual and Serialize. Moving an entry
    // changes the file format, and a new item is neither copied nor stored until it is added here.
    return std::array{&self.m_dDampfmenge,          &self.m_dWirkungsgrad,      &self.m_dTAbgasKessel,
                      &self.m_dTDampf,              &self.m_dTSpeisewasser,     &self.m_dLuftmenge,
                      &self.m_dLuftueberschuss,     &self.m_dHeizwert,          &self.m_dNennleistung,
                      &self.m_dBrennstoffmenge,     &self.m_dDruckDampf,        &self.m_dDruckSpeisewasser,
                      &self.m_dHDampf,              &self.m_dHSpeisewasser,     &self.m_dNormvolumenstrom,
                      &self.m_dBetriebsvolumenstrom, &self.m_dFeuerungsleistung, &self.m_dVSpeisewasser,
                      &self.m_dVDampf,              &self.m_dRhoDampf,          &self.m_dVerdampfungswaerme};
}

CCalcMassenstrom::CCalcMassenstrom() {
    for (const Eingabe& e : kEingaben)
        (this->*e.item)
            .SetAttributes(e.controlId, 0, kHintHilfe, WerteCaps::kHelp, WerteKind::kUnsignedDecimal, 0, 0, 0,
                           kStateUser, e.rangeTextId, e.minimum, e.maximum, 0);
    for (const Ergebnis& e : kErgebnisse)
        (this->*e.item)
            .SetAttributes(e.controlId, 0, kHintHilfe, WerteCaps::kHelp, WerteKind::kAny, 0, 0, 0, kStateUser, 0,
                           0.0, 0.0, 0);
    // A new object starts with 20 percent excess air, inside the permitted range of 1 to 2.
    m_dLuftueberschuss.SetValue(1.2);
}

bool CCalcMassenstrom::OnValueChanged(CWerte&) {
    Berechne();
    return true;
}

bool CCalcMassenstrom::LookupDampf() {
    const auto row = InterpoliereDampfTafel(m_dTDampf.GetValue());
    if (!row) return false;
    m_dHDampf.SetValue(row->hDampf);
    // The table holds absolute pressure; taking off 1 bar gives the gauge value. At 100 degrees
    // this is 0.0133, and at 60 degrees it is negative, -0.8008.
    m_dDruckDampf.SetValue(row->p - 1.0);
    m_dVDampf.SetValue(row->vDampf);
    m_dRhoDampf.SetValue(row->rho);
    m_dVerdampfungswaerme.SetValue(row->r);
    return true;
}

bool CCalcMassenstrom::LookupSpeisewasser() {
    const auto row = InterpoliereDampfTafel(m_dTSpeisewasser.GetValue());
    if (!row) return false;
    // The liquid columns are used here, where the steam lookup takes the vapour ones; the
    // saturation pressure comes from the same column in both.
    m_dHSpeisewasser.SetValue(row->hWasser);
    m_dDruckSpeisewasser.SetValue(row->p - 1.0);
    m_dVSpeisewasser.SetValue(row->vWasser);
    return true;
}

void CCalcMassenstrom::Berechne() {
    // The return values are not needed: after a failed lookup the calculation goes on with the
    // enthalpies already held.
    LookupDampf();
    LookupSpeisewasser();

    const double eta = m_dWirkungsgrad.GetValue();
    const double hu = m_dHeizwert.GetValue();
    // Without a heating value the fuel quantity would be a division by zero:
    // it keeps its value as it does without an efficiency.
    if (eta > 0.0 && hu != 0.0) {
        // The factor 3600 turns kJ into kWh, and 100 offsets the efficiency in percent. For 1000
        // kg/h of steam at 180 degrees, feed water at 100, efficiency 90 and heating value 10:
        // (2776.3 - 419.06) * 1000 * 100 / 36000 / 90 = 72.75 kg/h.
        const double b = (m_dHDampf.GetValue() - m_dHSpeisewasser.GetValue()) * m_dDampfmenge.GetValue() * 100.0 /
                         (hu * 3600.0) / eta;
        m_dBrennstoffmenge.SetValue(b);
        // The efficiency cancels out against b, leaving the heat taken up by the steam: 654.8 kW
        // in the example. Dividing by the efficiency gives the heat put in with the fuel, 727.5
        // kW.
        const double qn = eta * (hu * b) / 100.0;
        m_dNennleistung.SetValue(qn);
        m_dFeuerungsleistung.SetValue(qn / eta * 100.0);
    }
    // Only a zero is filled in, so an air quantity already present stays. A heating value of 10
    // gives 9.36. This has to precede the volume flow, which multiplies by it.
    if (m_dLuftmenge.GetValue() == 0.0) m_dLuftmenge.SetValue(hu * 2.6 * 3600.0 / 10000.0);

    // Reads the fuel quantity from its item, not from b, so the flow is also defined when the
    // block above was skipped. In the example 1.2 * 9.36 * 72.75 gives about 817.
    const double vn = m_dLuftueberschuss.GetValue() * m_dLuftmenge.GetValue() * m_dBrennstoffmenge.GetValue();
    m_dNormvolumenstrom.SetValue(vn);
    // Scales the volume with absolute temperature at equal pressure; at 0 degrees both flows would
    // be the same.
    m_dBetriebsvolumenstrom.SetValue(vn * (m_dTAbgasKessel.GetValue() + kKelvinOffset) / kKelvinOffset);

    // Rounding waits until here so that the flows are computed from the unrounded fuel quantity.
    // The two gauge pressures are not rounded.
    for (CWDouble* item : {&m_dBrennstoffmenge, &m_dNennleistung, &m_dFeuerungsleistung, &m_dNormvolumenstrom,
                           &m_dBetriebsvolumenstrom, &m_dHDampf, &m_dHSpeisewasser, &m_dVerdampfungswaerme})
        roundItem(*item, 10.0);
    // These values can be very small, v'' falls to 0.0183 in the table, so they get a much larger
    // factor.
    for (CWDouble* item : {&m_dVSpeisewasser, &m_dVDampf, &m_dRhoDampf}) roundItem(*item, 10000.0);
    // The air quantity is rounded whether it was entered or filled in above, and only after the
    // flow has used it.
    roundItem(m_dLuftmenge, 100.0);
}

void CCalcMassenstrom::CopyFrom(const CCalcMassenstrom& other) {
    const auto mine = Items(*this);
    const auto theirs = Items(other);
    // Takes over each item as a whole, not just its number. The mode is no item and is therefore
    // copied separately.
    for (std::size_t i = 0; i < mine.size(); ++i) mine[i]->CopyFrom(*theirs[i]);
    m_nModusMassenstrom = other.m_nModusMassenstrom;
}

bool CCalcMassenstrom::IsEqual(const CCalcMassenstrom& other) const {
    const auto mine = Items(*this);
    const auto theirs = Items(other);
    // Neither the mode nor items 14 to 20 count: two objects that differ only there are equal.
    for (std::size_t i = 0; i <= 13; ++i)
        if (mine[i]->GetValue() != theirs[i]->GetValue()) return false;
    return true;
}

void CCalcMassenstrom::Serialize(archive::CArchive& ar) {
    if (ar.IsStoring()) {
        const auto items = Items(*this);
        // The mode lies between items 13 and 14 in the file, which is why the list is written in
        // two parts. Reading has to split at the same place.
        for (std::size_t i = 0; i <= 13; ++i) items[i]->Serialize(ar);
        ar << m_nModusMassenstrom;
        for (std::size_t i = 14; i < items.size(); ++i) items[i]->Serialize(ar);
        return;
    }
    // Reading fills a copy that starts from the present state. If a read throws, only the copy is
    // lost, and the object is assigned once everything has arrived.
    CCalcMassenstrom loaded(*this);
    const auto items = Items(loaded);
    for (std::size_t i = 0; i <= 13; ++i) items[i]->Serialize(ar);
    ar >> loaded.m_nModusMassenstrom;
    for (std::size_t i = 14; i < items.size(); ++i) items[i]->Serialize(ar);
    *this = loaded;
}

}  // namespace kestrel
