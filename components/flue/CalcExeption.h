#pragma once
// The exception a calculation step throws when its iteration cannot go on:
// the secant iteration of a module whose next estimate lies below absolute
// zero, and the segmented air-gap calculation of a concentric section. It
// passes through the modules to the document's outer iteration, which reads
// its values and flags, corrects its assumptions and walks again.

#include <cstdint>
#include <exception>
#include <string>

namespace kestrel {

class CCalcExeption : public std::exception {
public:
    CCalcExeption() = default;

    const char* what() const noexcept override { return m_strMessage.c_str(); }

    // Chosen by the thrower: the secant iteration stores its last estimate in
    // value 1; the segmented air-gap calculation the air temperatures at the
    // upper and lower end of the segment and the section's inlet and outlet
    // flue-gas temperatures.
    double m_dWert1 = 0.0;
    double m_dWert2 = 0.0;
    double m_dWert3 = 0.0;
    double m_dWert4 = 0.0;
    // The secant iteration sets flag 3. The segment calculation sets flag 1
    // for condition set 1, flag 2 for a connecting piece, flag 3 when it did
    // not converge.
    std::uint8_t m_bFlag1 = 0;
    std::uint8_t m_bFlag2 = 0;
    std::uint8_t m_bFlag3 = 0;
    std::int32_t m_nSegment = 0;  // segment index of the segment calculation (-1 in its final pass)
    std::string m_strMessage;     // "%s(%d.%d)": class name and number pair of the module
    double m_dReserve = 0.0;
    std::uint8_t m_bReserve = 0;
};

}  // namespace kestrel
