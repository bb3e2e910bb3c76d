#pragma once
// The fuel cache: the fuels of one fuel group, taken from table BRST into a
// fixed table that the gas properties and the heat generator read by row index.
//
// It is program-wide state, replaced as a whole when a fuel group is loaded
// (at start-up, when a project is created or loaded, when its structure changes)
// and read in between, on the user-interface thread only.

#include <array>
#include <cstdint>

namespace kestrel {

struct BrennstoffZeile {
    double CO2MAX = 0.0;
    double FM1 = 0.0, FM2 = 0.0;
    double FR_OK = 0.0, FR_MK = 0.0;
    double FC0 = 0.0, FC1 = 0.0, FC2 = 0.0, FC3 = 0.0;
    double FW = 0.0;
    std::int16_t GRUPPE = 0;
    double FX1 = 0.0, FX2 = 0.0, FX3 = 0.0;
    double FS1 = 0.0, FS2 = 0.0;
    std::int32_t nResId = 0;  // name text number: RESID, RESID1 or RESID2 by the fuel group
    std::int32_t ATMO = 0;
    std::int32_t BRSTNR = 0;
    double HU = 0.0;
};

struct BrennstoffCache {
    static constexpr int kMaxRows = 30;
    std::int16_t nLastIndex = -1;  // rows 0 .. nLastIndex are in use; -1 when empty
    std::array<BrennstoffZeile, kMaxRows> rows{};

    int Count() const noexcept { return nLastIndex + 1; }
    // The row of an index; row 0 for an index outside the rows in use, so that a
    // damaged fuel index never reads past the table.
    const BrennstoffZeile& Row(int index) const noexcept {
        return (index >= 0 && index <= nLastIndex) ? rows[static_cast<std::size_t>(index)] : rows[0];
    }
    void Clear() noexcept { *this = BrennstoffCache{}; }
};

// The program's fuel cache.
BrennstoffCache& BrennstoffDaten();

}  // namespace kestrel
