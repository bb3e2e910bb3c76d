/*
 * Holds the units with their conversion formulas and converts values between units of one group.
 * On first use the list turns each row into an element, which splits its formula text at "@" and
 * compiles the pieces, so later conversions only run ready programs. ConvertUnit finds the element
 * of the source key, and the low byte of the target key picks the program to run. After
 * construction the list is only read.
 */
#include "foundation/units/UnitTable.h"

#include "foundation/app/Prompter.h"
#include "foundation/strings/FormatText.h"

namespace kestrel {
namespace {

// One row of the table below. The rows of a group must stand together and start at index 0,
// because the list stores just the first position and the count per group. The formulas follow the
// index order of the targets: for "°C" segment 1 is "%f,273.15,+,", which turns 20 into 293.15 K.
// Adding a unit to a group with formulas therefore means adding a segment to each row of that
// group.
struct UnitRow {
    int key;
    const char* name;
    const char* formulas;
};

// In table order; within a group the units stand in index order.
constexpr UnitRow kUnits[] = {
    {256, "kW", "%f,@%f,0.7355,/,@%f,1000,*,4.19,/,@%f,1000,*,1.16,/,@"},
    {257, "Ps", "%f,.7355,*,@%f,@%f,735.5,*,4.19,/,@%f,735.5,*,1.16,/,@"},
    {258, "cal/s", "%f,4.19,*,1000,/,@%f,4.19,*,735.5,/,@%f,@%f,4.19,*,1.16,/,@"},
    {259, "kcal/h", "%f,1.16,*,1000,/,@%f,1.16,*,735.5,/,@%f,1.16,*,4.19,/,@%f,@"},
    {512, "°C", "%f,@%f,273.15,+,@%f,17.78,+,0.5556,/,@%f,1.25,/,@"},
    {513, "K", "%f,273.15,-,@%f,@%f,273.15,-,17.78,+,0.5556,/,@%f,273.15,-,1.25,/,@"},
    {514, "°F", "%f,0.5556,*,17.78,-,@%f,0.5556,*,17.78,-,273.15,+,@%f,@%f,0.5556,*,17.78,-,1.25,/,@"},
    {515, "°R", "%f,1.25,*,@%f,1.25,*,273.15,+,@%f,1.25,*,17.78,+,0.5556,/,@%f,@"},
    {768, "Pa", "%f,@%f,100,/,@%f,1.0197,*,1e-5,*,@%f,0.10197,*,@%f,0.9869,*,1e-5,*,@%f,0.75006,*,1e-2,*,@"},
    {769, "mbar", "%f,100,*,@%f,@%f,1.0197,*,1e-3,*,@%f,10.197,*,@%f,0.98692,*,1e-3,*,@%f,0.75006,*,@"},
    {770, "at", "%f,98066.5,*,@%f,980.665,*,@%f,@%f,10000.3,*,@%f,0.96784,*,@%f,735.56,*,@"},
    {771, "mm Ws", "%f,9.80645,*,@%f,0.098064,*,@%f,0.99997,*,1e-4,*,@%f,@%f,0.96781,*,1e-4,*,@%f,0.073554,*,@"},
    {772, "atm", "%f,101325,*,@%f,1013.25,*,@%f,1.03323,*,@%f,10332.6,*,@%f,@%f,760,*,@"},
    {773, "Torr", "%f,133.32,*,@%f,1.3332,*,@%f,1.3565,*,1e-3,*,@%f,13.595,*,@%f,1.3158,*,1e-3,*,@%f,@"},
    {1024, "kg/s", "%f,@%f,3600,*,@%f,1000,*,@%f,3600000,*,@"},
    {1025, "kg/h", "%f,3600,/,@%f,@%f,3.6,/,@%f,1000,*,@"},
    {1026, "g/s", "%f,1000,/,@%f,3.6,*,@%f,@%f,3600,*,@"},
    {1027, "g/h", "%f,3600000,/,@%f,1000,/,@%f,3600,/,@%f,@"},
    {1280, "m", "%f,@%f,10,*,@%f,100,*,@%f,1000,*,@%f,100,*,2.54,/,@"},
    {1281, "dm", "%f,10,/,@%f,@%f,10,*,@%f,100,*,@%f,10,*,2.54,/,@"},
    {1282, "cm", "%f,100,/,@%f,10,/,@%f,@%f,10,*,@%f,2.54,/,@"},
    {1283, "mm", "%f,1000,/,@%f,100,/,@%f,10,/,@%f,@%f,25.4,/,@"},
    {1284, "Inch", "%f,2.54,*,100,/,@%f,2.54,*,10,/,@%f,2.54,*,@%f,25.4,*,@%f,@"},
    {40960, "m²", "%f,@%f,100,*,@%f,10000,*,@%f,1000000,*,@"},
    {40961, "dm²", "%f,100,/,@%f,@%f,100,*,@%f,10000,*,@"},
    {40962, "cm²", "%f,10000,/,@%f,100,/,@%f,@%f,100,*,@"},
    {40963, "mm²", "%f,1000000,/,@%f,10000,/,@%f,100,/,@%f,@"},
    {1536, "%", ""},
    {1792, "kg/m³", ""},
    {2048, "m²K/W", ""},
    {2304, "W/m*K", ""},
    {49152, "m³/h", ""},
};

constexpr unsigned kConversionErrorText = 39;  // "Fehler beim Umrechnen von %0xd nach %0xd !"

}  // namespace

CMEinheitElement::CMEinheitElement(int key, std::string name, std::string formulas)
    : m_nKey(key), m_strName(std::move(name)), m_strFormulas(std::move(formulas)) {
    if (m_strFormulas.empty()) return;
    // Segment k is the text between the k-th and the (k+1)-th "@" (segment 0
    // before the first); the text after the last "@" is one more, empty segment.
    std::size_t begin = 0;
    // "%f,@%f,3600,*,@" would give the segments "%f,", "%f,3600,*," and an empty one. The end is
    // tested after the push, so the empty last segment is stored as well.
    for (;;) {
        const std::size_t at = m_strFormulas.find('@', begin);
        const std::string_view segment = std::string_view(m_strFormulas).substr(
            begin, at == std::string::npos ? std::string::npos : at - begin);
        m_segments.push_back(UpnProgram::Compile(segment, true));
        if (at == std::string::npos) break;
        begin = at + 1;
    }
}

double CMEinheitElement::Convert(double value, unsigned short toKey) const {
    const unsigned index = toKey & 0xFFu;
    // Tested before the index, so that units without formulas, such as "%", pass their value
    // through and don't raise the message.
    if (m_strFormulas.empty()) return value;
    // Both tests are needed: "kg/s" has four formulas and five segments, so index 4 meets the
    // empty last segment and index 5 lies past the end.
    if (index >= m_segments.size() || m_segments[index].empty()) {
        MessageBox(FormatString(kConversionErrorText, index, m_nKey), MsgButtons::Ok, MsgIcon::Warning);
        return 0.0;
    }
    return m_segments[index].Run(value);
}

CMEinheitListe::CMEinheitListe() {
    m_elements.reserve(std::size(kUnits));
    for (const UnitRow& row : kUnits) {
        const auto group = static_cast<std::size_t>((row.key >> 8) & 0xFF);
        // Must run before the count goes up and the element is added: a count of 0 marks the first
        // unit of a group, and the current size is the position it is about to take. "kW" gets 0,
        // "°C" gets 4.
        if (m_groupCount[group] == 0) m_groupFirst[group] = static_cast<std::uint16_t>(m_elements.size());
        ++m_groupCount[group];
        m_elements.emplace_back(row.key, row.name, row.formulas);
    }
}

// The local static is built on the first call and lives until the program ends, so pointers and
// views into its elements stay valid.
const CMEinheitListe& CMEinheitListe::Instance() {
    static const CMEinheitListe table;
    return table;
}

const CMEinheitElement* CMEinheitListe::Find(unsigned short key) const noexcept {
    const std::size_t group = key >> 8;
    const std::size_t index = key & 0xFFu;
    // The direct way: key 1026 is group 4, index 2; the group starts at position 14, so element
    // 16, "g/s", is taken once its key is confirmed.
    if (index < m_groupCount[group]) {
        const CMEinheitElement& e = m_elements[m_groupFirst[group] + index];
        if (e.GetKey() == key) return &e;
    }
    // Reached when the position holds no matching key; with the present rows that means the key is
    // not in the table.
    for (const CMEinheitElement& e : m_elements)
        if (static_cast<unsigned short>(e.GetKey()) == key) return &e;
    return nullptr;
}

std::string_view CMEinheitListe::GetUnitName(unsigned short key) const noexcept {
    const CMEinheitElement* e = Find(key);
    return e ? std::string_view(e->GetName()) : std::string_view();
}

std::vector<std::string> CMEinheitListe::FillUnitList(unsigned short key) const {
    std::vector<std::string> names;
    const int group = key >> 8;
    for (const CMEinheitElement& e : m_elements)
        if (((e.GetKey() >> 8) & 0xFF) == group) names.push_back(e.GetName());
    return names;
}

// 2 kg/s into kg/h: key 1025 gives index 1, whose formula multiplies by 3600, so the result is
// 7200. An unknown fromKey gives 0 without a message.
double ConvertUnit(double value, unsigned short fromKey, unsigned short toKey) {
    const CMEinheitElement* e = CMEinheitListe::Instance().Find(fromKey);
    return e ? e->Convert(value, toKey) : 0.0;
}

}  // namespace kestrel
