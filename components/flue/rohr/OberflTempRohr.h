#pragma once
// The pipe section behind a surface-temperature proof: the proof's private
// copy of the chosen section, and the filling of a proof from a section.

#include "calc/oberfltemp/OberflTemp.h"
#include "components/flue/rohr/Rohr.h"

#include <memory>

namespace kestrel {

// A private copy of a section, of the section's own class (a connecting
// piece stays a connecting piece, a chimney section a chimney section).
class OberflTempRohr final : public IOberflTempRohr {
public:
    // A whole copy of the section; null when its class cannot be made by name.
    static std::unique_ptr<OberflTempRohr> KopieVon(const CRohr& section);

    std::unique_ptr<IOberflTempRohr> Kopie() const override;
    // CRohr::IteriereWaermedurchlass with the wall kept, on the set-1 state of the step.
    CRechnen* IteriereWaermedurchlass(double t, int step) override;

    CRohr& Rohr() noexcept { return *m_pRohr; }
    const CRohr& Rohr() const noexcept { return *m_pRohr; }

private:
    explicit OberflTempRohr(std::unique_ptr<CRohr> rohr) : m_pRohr(std::move(rohr)) {}
    std::unique_ptr<CRohr> m_pRohr;
};

// Fills the proof from the chosen section and its condition-set-1 state of
// the step: alpha_a, the diameters, the shape, T_u (the section's mean ambient
// temperature), the name, the number pair and the kind from the section;
// alpha_i, T_g (the state's inlet temperature), k and the inner-wall
// temperature at the inlet from the state; the step; and a new private copy
// of the section, which recomputes the wall's thermal resistance at the
// section's wall temperature (GetWdwTemperatur) and gives layer 1 its
// thickness and resistance. The other layers are the user's.
// Returns false, changing nothing, when the section has no state for the step
// or cannot be copied.
bool FillOberflTemp(const CRohr& section, int step, COberflTemp& proof);

}  // namespace kestrel
