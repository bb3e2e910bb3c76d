#pragma once
// The designation of a flue-gas section after DIN V 18160-1 / EN 1443,
// composed from the states of a calculation: temperature class, pressure
// class, condensate resistance, corrosion-resistance class, soot-fire
// resistance and thermal-resistance class, joined into one text such as
// "DIN V 18160-1 - T200-N1/N2-W-1-O-TR12".
//
// Every pipe section owns one; after a calculation the document composes it
// for the connecting pieces (pressure addition on) and the chimney sections
// (off). Only the six class texts are stored: the designation is composed
// again by the next calculation, so a text read from a file stays as it was
// written until then.

#include "foundation/values/WString.h"
#include "platform/archive/Archive.h"

#include <cstdint>
#include <string>

namespace kestrel {

class CRechnen;

// What the designation reads of the system structure besides its wet
// operation (IAufBauEWerte): the open-fireplace option. The structure
// implements it; it is reached by a cross-cast of document value 51.
class IAufBauEFeuerstaette {
public:
    virtual ~IAufBauEFeuerstaette() = default;
    // The open-fireplace option of the structure (1 = open fireplace).
    virtual int GetOffeneFeuerstaette() const = 0;
};

class CKlassifizierung {
public:
    CKlassifizierung();

    // stateA: the section's state of the first step with thermal equilibrium
    // (inlet temperature, wall resistance, inner-wall and dew-point
    // temperatures); stateB: the state without it (pressures). pz: the
    // draught added to the pressure balance when flag is set.
    void Compose(const CRechnen& stateA, const CRechnen& stateB, double pz, int fuelIndex, bool flag);

    // "T080" ... "T300" for fuels of a group other than 1 and 2, "T400",
    // "T450", "T600" above and for groups 1 and 2; "T???" above 600 degC.
    void SetTemperaturklasse(double t, int fuelIndex);
    // x = P_H - P_R (+ P_Z with the pressure addition): x >= 0 "N1/N2",
    // -200 <= x < 0 "P1/P2", below "H1/H2".
    void SetDruckklasse(double ph, double pr, double pz);
    // "TR%02d" of floor(100 R), at most 99.
    void SetWaermedurchlassklasse(double r);
    // "W" when the inner wall at the outlet lies below the limit temperature,
    // or without the pressure addition in a wet-operated structure; else "D".
    void SetKondensatklasse(double tiob, double tg);
    void SetRussbrandklasse(int fuelIndex);
    void SetKorrosionsklasse(int fuelIndex);

    // The designation of the classes as they stand.
    std::string BuildBezeichnung() const;
    const std::string& GetBezeichnung() const noexcept { return m_Bezeichnung.GetValue(); }

    void CopyFrom(const CKlassifizierung& other);
    // The six class texts in member order.
    void Serialize(archive::CArchive& ar);

    std::string m_strTemperaturklasse;
    std::string m_strDruckklasse;
    std::string m_strKorrosionsklasse;
    std::string m_strRussbrandklasse;
    std::string m_strKondensatklasse;
    std::string m_strWaermeklasse;
    std::uint8_t m_bDruckZuschlag = 0;
    CWString m_Bezeichnung;
};

}  // namespace kestrel
