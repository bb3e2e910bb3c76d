#pragma once
// The units table: every unit the program shows, its name and its conversions.
//
// A unit key is group * 256 + index; the index is the unit's position in its
// group (and in the unit dialog's list). Each unit carries its conversions to
// the units of its group as postfix formulas, one per target index, each
// ending with "@"; "%f" in a formula stands for the value to convert, which
// enters with six decimals. Values are stored in one base unit per quantity
// and only shown and entered in others.
//
// The table is built once, on first use, and never changes. Names are UTF-8
// here; the Windows-1252 bytes of old ("°" 0xB0, "²" 0xB2, "³" 0xB3) only
// appear at file boundaries.

#include "foundation/units/UpnRechner.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

// Unit keys by name.
namespace Unit {
inline constexpr unsigned short kW = 256, Ps = 257, cal_s = 258, kcal_h = 259;
inline constexpr unsigned short degC = 512, K = 513, degF = 514, degR = 515;
inline constexpr unsigned short Pa = 768, mbar = 769, at = 770, mmWs = 771, atm = 772, Torr = 773;
inline constexpr unsigned short kg_s = 1024, kg_h = 1025, g_s = 1026, g_h = 1027;
inline constexpr unsigned short m = 1280, dm = 1281, cm = 1282, mm = 1283, Inch = 1284;
inline constexpr unsigned short m2 = 40960, dm2 = 40961, cm2 = 40962, mm2 = 40963;
inline constexpr unsigned short Percent = 1536, kg_m3 = 1792, m2K_W = 2048, W_mK = 2304, m3_h = 49152;
}  // namespace Unit

class CMEinheitElement {
public:
    CMEinheitElement(int key, std::string name, std::string formulas);

    int GetKey() const noexcept { return m_nKey; }
    const std::string& GetName() const noexcept { return m_strName; }
    const std::string& GetFormulas() const noexcept { return m_strFormulas; }

    // The value converted into the unit with the index toKey & 0xFF of this
    // unit's group (the group of toKey is not examined). Without formulas the
    // value comes back unchanged; without a formula for that index message 39
    // is shown and the result is 0.
    double Convert(double value, unsigned short toKey) const;

private:
    int m_nKey;
    std::string m_strName;
    std::string m_strFormulas;
    // Segment k of the formulas, compiled; an empty program where the segment is empty.
    std::vector<UpnProgram> m_segments;
};

class CMEinheitListe {
public:
    // The one table of the program.
    static const CMEinheitListe& Instance();

    const std::vector<CMEinheitElement>& Elements() const noexcept { return m_elements; }
    // The element with that key, or null.
    const CMEinheitElement* Find(unsigned short key) const noexcept;
    // The name of the unit, empty when there is none.
    std::string_view GetUnitName(unsigned short key) const noexcept;
    // The names of the units of key's group, in index order (the unit dialog's list).
    std::vector<std::string> FillUnitList(unsigned short key) const;

private:
    CMEinheitListe();

    std::vector<CMEinheitElement> m_elements;
    // Per group: first element of the group in m_elements and the unit count.
    std::array<std::uint16_t, 256> m_groupFirst{};
    std::array<std::uint8_t, 256> m_groupCount{};
};

// The value converted from one unit into another of the same group; 0 when
// no unit has the key fromKey. Callers skip it when both keys are equal.
double ConvertUnit(double value, unsigned short fromKey, unsigned short toKey);

}  // namespace kestrel
