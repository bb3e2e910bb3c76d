#pragma once
// The mixing record of one calculation step: what mixing air into the flue
// gas gave. The secondary-air device keeps one per condition set and step,
// and so do the flue-gas/exhaust-air unit and the exhaust-air valve, which
// give the ninth and tenth values their own meanings.

#include "platform/archive/Archive.h"
#include "platform/archive/Object.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace kestrel {

class CNebWerte : public archive::CObject {
    KESTREL_DECLARE_DYNCREATE(CNebWerte);

public:
    CNebWerte() = default;

    void CopyFrom(const CNebWerte& other) { *this = other; }
    // The first ten values, the case text, the mixed-in mass flow, zeta and
    // the case code, in this order.
    void Serialize(archive::CArchive& ar) override;
    // The fewest bytes a stored record takes: twelve doubles, the code and an empty text.
    static constexpr std::size_t kMinArchiveBytes = 12 * sizeof(double) + sizeof(std::int32_t) + 1;

    double m_dCpL = 0.0;          // heat capacity of the air, J/(kg K)
    double m_dTM = 0.0;           // mixed temperature, degC
    double m_dH2O = 0.0;          // sigma(H2O), %
    double m_dCO2 = 0.0;          // sigma(CO2), %
    double m_dRM = 0.0;           // gas constant of the mixture, J/(kg K)
    double m_dRhoM = 0.0;         // density of the mixture, kg/m3
    double m_dWM = 0.0;           // velocity of the mixture, m/s
    double m_dPl = 0.0;           // room pressure term, Pa
    double m_dWert9 = 0.0;        // device: setting pressure; mixer: exhaust-air volume flow; valve: its loss
    double m_dWert10 = 0.0;       // device and mixer: device pressure; valve: the branch loss
    double m_dMassenstromL = 0.0; // mixed-in mass flow, kg/s
    double m_dZeta = 0.0;
    std::int32_t m_nBetriebsfall = 0;
    std::string m_strBetriebsfall;
};

}  // namespace kestrel
