#pragma once
// The result record of one operating case of a single-occupancy calculation,
// and the statistics record of the outer iteration.
//
// The chimney head fills one CErgebnis per calculated case: draught and
// required draught at the flue-gas inlet, temperatures, velocities,
// slenderness, the condition flags of the proof and their shown verdicts.
// Units: Pa, degC, m/s, W/(m2 K), kg/m3.
//
// Case codes: bit 0 (1) full load or setting value, bit 1 (2) part load,
// bit 3 (8) the secondary-air device works (9, 10), bit 6 (64) added to the
// full-load code while the fan's loss is subtracted (65), bit 7 (128) the
// cold temperature set (129, 130, 137, 138).

#include "platform/archive/Archive.h"
#include "platform/archive/Object.h"

#include <array>
#include <cstdint>
#include <string>

namespace kestrel {

namespace Betriebsfall {
inline constexpr int kVolllast = 1;
inline constexpr int kTeillast = 2;
inline constexpr int kNebenluft = 8;
inline constexpr int kSauger = 64;
inline constexpr int kKalt = 128;
}  // namespace Betriebsfall

class CErgebnis : public archive::CObject {
    KESTREL_DECLARE_DYNCREATE(CErgebnis);

public:
    // Condition flags (index into m_nBedingung).
    static constexpr int kBedingungDruck = 0;        // Pz against Pze
    static constexpr int kBedingungTemperatur = 1;   // Tiob and Tirb against Tg
    static constexpr int kBedingungAufstellraum = 2; // Pz against PB
    static constexpr int kBedingungKalt = 6;         // the case of the cold temperature set
    static constexpr int kBedingungen = 7;
    // Verdict texts (index into m_strErfuellt).
    static constexpr int kTextDruck = 0;
    static constexpr int kTextTemperatur = 1;
    static constexpr int kTextPzmin = 2;
    static constexpr int kTextGeschwindigkeit = 3;
    static constexpr int kTextSchlankheit = 4;
    static constexpr int kTexte = 5;
    // No second inner-wall temperature.
    static constexpr double kKeineTirb = 9999.0;

    CErgebnis();
    CErgebnis(const CErgebnis&) = default;
    CErgebnis& operator=(const CErgebnis&) = default;
    ~CErgebnis() override = default;

    // Every value, flag and text of the record, the statistics included
    // (undo and the comparison copy rely on a full copy).
    void CopyFrom(const CErgebnis& other);
    // The seven condition flags and the overall flag back to 1.
    void ResetFlags();
    bool HatBit(int bit) const noexcept { return (m_nBetriebsfall & bit) != 0; }

    void Serialize(archive::CArchive& ar) override;

    double m_dPz = 0.0;
    double m_dPze = 0.0;
    double m_dPzm = 0.0;      // draught of the matching cold-set case
    double m_dPzem = 0.0;     // required draught of that case
    double m_dK = 0.0;
    double m_dTiob = 0.0;
    double m_dTirb = 0.0;     // kKeineTirb: none
    double m_dTob = 0.0;
    double m_dPzmin = 0.0;
    double m_dWmin = 0.0;
    double m_dWm = 0.0;
    double m_dWo = 0.0;
    double m_dHzuDmax = 0.0;
    double m_dHzuD = 0.0;
    double m_dTg = 0.0;
    double m_dPB = 0.0;
    double m_dTuo = 0.0;
    double m_dRhoL = 0.0;     // outside air density of the case
    std::int32_t m_nPBArt = 0;  // 1: Pz against PB, 2: against PB + Pfv2
    double m_dPfv2 = 0.0;
    double m_dWert30 = 30.0;    // only constructed, stored and copied
    std::int32_t m_nBetriebsfall = 0;
    std::int32_t m_bGesamt = 1;  // every condition of the case fulfilled
    std::array<std::int32_t, kBedingungen> m_bBedingung{1, 1, 1, 1, 1, 1, 1};
    std::array<std::string, kTexte> m_strErfuellt;
    // Candidates of the cross-section optimisation: shape and the section's
    // dimensions and area at that moment. Not stored.
    std::int16_t m_nForm = 0;
    std::array<double, 5> m_dAbschnitt{};
    std::string m_strBetriebsfall;  // case label: "VL/Einstellwert (...)" ...
    // The search of the mixed-in flow ended after its last round without
    // converging; the case still counts as calculated. Copied, not stored.
    std::uint8_t m_bNichtKonvergiert = 0;
    // Statistics of the outer iteration.
    std::uint8_t m_bStatFlag = 1;
    double m_dStatLaenge = 0.0;
    std::int32_t m_nStatRunden = 0;
};

// Statistics of one operating variant of the outer iteration (multiple occupancy).
class CErgebnisStat : public archive::CObject {
    KESTREL_DECLARE_DYNCREATE(CErgebnisStat);

public:
    CErgebnisStat() = default;
    void CopyFrom(const CErgebnisStat& other);
    // Flag as a 32-bit integer, length, rounds.
    void Serialize(archive::CArchive& ar) override;

    std::uint8_t m_bFlag = 0;
    double m_dLaenge = 0.0;
    std::int32_t m_nRunden = 0;

    static constexpr std::size_t kArchivGroesse = 16;
};

}  // namespace kestrel
