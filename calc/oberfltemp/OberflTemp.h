#pragma once
// The proof of the surface temperature of one pipe section: the layers around
// the flue (layer 1 the flue pipe, 2 and 3 insulation, 4 and 5 wall), the
// heat-transfer coefficients, the flue-gas and room temperatures of a
// calculated section, and the surface temperature at the outside of the
// insulation,
//
//     T_s = T_u + (T_g - T_u) (R_W + 1/a_a) / (1/a_a + R_W + R_D + R_A + 1/a_i),
//
// rounded to whole degrees.
//
// The proof keeps a private copy of the chosen section, but the section
// belongs to the flue-gas path above this library: it reaches it only through
// IOberflTempRohr, which the flue-gas path implements over its copy
// (components/flue/rohr/OberflTempRohr.h fills a proof from a section).
// Without a section the calculation does nothing.
//
// The document owns one proof and stores it with the project (file version 45
// on); the surface-temperature page, its diagram and its print work on copies.
//
// Units: temperatures in degC, heat-transfer coefficients in W/(m2 K),
// thermal resistances in m2K/W, diameters in m.

#include "calc/wdw/Wdw.h"
#include "foundation/app/PageFactory.h"
#include "platform/archive/Archive.h"
#include "platform/archive/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kestrel {

class CRechnen;

// The chosen pipe section as the proof uses it.
class IOberflTempRohr {
public:
    virtual ~IOberflTempRohr() = default;
    // A new copy of the same kind (a connecting piece stays a connecting
    // piece); null when none can be made.
    virtual std::unique_ptr<IOberflTempRohr> Kopie() const = 0;
    // Runs the section's thermal-resistance iteration at the flue-gas
    // temperature t with its wall kept, on its condition-set-1 state of the
    // step, and returns that state; null when the section has none for the step.
    virtual CRechnen* IteriereWaermedurchlass(double t, int step) = 0;
};

// A rectangle of a drawing surface, in its device units.
struct DiagrammRechteck {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

class COberflTemp;

// The diagram asked for by the print: a copy of the proof drawn into the
// rectangle of the print's device context (the report engine's painter).
struct OberflTempDiagramm {
    const COberflTemp* proof = nullptr;
    std::intptr_t dc = 0;
    DiagrammRechteck rect;
};

class COberflTemp : public archive::CObject {
    KESTREL_DECLARE_DYNCREATE(COberflTemp);

public:
    // The page kind the diagram is asked for through the page factory.
    static constexpr SeitenName kDiagrammSeite = "CWndDiagOberFLTemo";

    COberflTemp();
    COberflTemp(const COberflTemp&) = delete;
    COberflTemp& operator=(const COberflTemp&) = delete;
    ~COberflTemp() override;

    // Computes the surface temperature (see the top); does nothing without a
    // section or when the section has no state for m_nSchritt.
    void CalcOberflTemp();

    // Deep copy: numbers, texts, layers and a new copy of the section (none
    // when the source has none).
    void CopyFrom(const COberflTemp& other);
    // Exact equality of the numbers, the texts and the layers; the section
    // and the step are not compared.
    bool IsEqual(const COberflTemp& other) const;
    bool IsDifferent(const COberflTemp& other) const { return !IsEqual(other); }

    // Draws the diagram of a copy of this proof into the rectangle of the
    // device context dc (the print's user object). The drawing belongs to the
    // user interface: the registered page factory is asked, modally, for the
    // page kDiagrammSeite with the copy, dc and rect (OberflTempDiagramm); the
    // copy lives for that call only.
    // Without a factory nothing is drawn.
    void DrawDiagram(std::intptr_t dc, const DiagrammRechteck& rect) const;

    // The stored members in their order, then the layers; not the section and
    // not the step.
    void Serialize(archive::CArchive& ar) override;

    const IOberflTempRohr* GetRohr() const noexcept { return m_pRohr.get(); }
    IOberflTempRohr* GetRohr() noexcept { return m_pRohr.get(); }
    void SetRohr(std::unique_ptr<IOberflTempRohr> rohr) noexcept { m_pRohr = std::move(rohr); }

    double m_dAlphaAussen = 0.0;   // alpha_a of the section
    double m_dAlphaInnen = 0.0;    // alpha_i of the state
    double m_dRAbgas = 0.0;        // R_A: layer 1, the flue pipe
    double m_dRDaemm = 0.0;        // R_D: layers 2 and 3, insulation
    double m_dRWandAussen = 0.0;   // R_W: layers 4 and 5, wall
    double m_dTRaum = 0.0;         // T_u, the section's mean ambient temperature
    double m_dTAbgas = 0.0;        // T_g, the inlet temperature of the state
    double m_dTOberfl = 0.0;       // the surface temperature, whole degrees
    std::int32_t m_nRohrArt = 0;   // 1 chimney section, 0 connecting piece
    std::int32_t m_nNummer2 = 0;   // the section's component number pair
    std::int32_t m_nNummer1 = 0;
    double m_dDh = 0.0;            // hydraulic diameter
    double m_dDha = 0.0;           // outer hydraulic diameter including the wall
    std::int32_t m_nQuerschnittsform = 0;  // 0 circular, 1 square, 2 rectangular, 3 oval
    double m_dKWert = 0.0;         // k of the state
    double m_dTiwEintritt = 0.0;   // inner-wall temperature at the inlet
    std::string m_strBezeichnung;  // construction-type name of the section
    std::string m_strBemerkung;    // remark printed with the proof
    CWdw m_Schichten;
    std::int32_t m_nSchritt = 0;   // calculation step whose state is used

private:
    std::unique_ptr<IOberflTempRohr> m_pRohr;
};

}  // namespace kestrel
