#pragma once
// The wall of a flue-gas section: up to five layers from the inside (layer 1,
// next to the flue gas) out, each with a name, a thickness and either a
// thermal conductivity lambda or a thermal resistance R.
//
// Layers are filled from the material tables (name, air-layer flag and the
// characteristic rows of lambda and R by temperature and thickness) or from a
// construction type; the tables are reached through IWdwMaterialSource. The
// wall computes its thermal resistance (1/Lambda of EN 13384-1) for a plane
// wall with an iteration of the layer temperatures, and the heat transfer
// through a circular, square, rectangular or oval layered wall, updating the
// temperature-dependent lambda values at the layer temperatures.
//
// Faults of the master data (more characteristic rows than a layer keeps, a
// material or construction type that does not exist) never change a layer by
// accident: the wall keeps what it has and records the gap (GetDatenluecken).

#include "calc/stoff/ZustandsWert.h"
#include "calc/wdw/WdwMaterialSource.h"
#include "foundation/values/QMTBase.h"
#include "foundation/values/WDouble.h"
#include "foundation/values/WString.h"
#include "platform/archive/Archive.h"
#include "platform/archive/Object.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

// One characteristic row: SDICKE (m), WDW (R), WLZ (lambda), TEMP (degC).
struct SchichtKennwert {
    double dSDicke = 0.0;
    double dWdw = 0.0;
    double dWlz = 0.0;
    double dTemp = 0.0;
    bool operator==(const SchichtKennwert&) const = default;
};

// One wall layer.
class SCHICHT : public archive::CObject {
public:
    static constexpr int kKennwertZeilen = 20;

    SCHICHT() = default;
    SCHICHT(const SCHICHT&) = default;
    SCHICHT& operator=(const SCHICHT&) = default;

    // Name, values, states, flags and rows; not the origin index.
    void CopyFrom(const SCHICHT& other);
    // Back to an empty layer; the items keep their attributes.
    void Reset();
    void ClearKennwerte();
    void Serialize(archive::CArchive& ar) override;

    CWString m_strName;
    CWDouble m_dDicke;   // m
    CWDouble m_dLambda;  // W/(m K)
    CWDouble m_dWdw;     // m2K/W
    // More than one characteristic row: lambda and R follow the temperature (and thickness).
    std::int32_t m_bMehrzeilig = 0;
    // An air layer (MATERIAL.LUFT).
    std::int32_t m_bLuft = 0;
    // 1: chosen from the material list, lambda and R follow the rows at the layer
    // temperature; 0: entered freely.
    std::int32_t m_bNeuBerechnen = 1;
    // 1: given by lambda (R = thickness/lambda); 0: by R.
    std::int32_t m_bLambda = 1;
    // SYSNR of the construction type the layer was taken from; 0 = none.
    std::int32_t m_nBauartNr = 0;
    // In use (set by the construction page when the user fills the layer).
    std::int32_t m_bAktiv = 0;
    // Computed from the layers of its construction type (BAUART.WDWCALC).
    std::int32_t m_bAusBauart = 0;
    // In working copies the index 0..4 of the layer copied from; -1 otherwise.
    std::int32_t m_nUrsprung = -1;
    std::array<SchichtKennwert, kKennwertZeilen> m_Kennwerte{};
};

// A fault of the master data the wall met.
struct WdwDatenluecke {
    enum class Art {
        KennwerteUeberzaehlig,  // a material with more characteristic rows than a layer keeps
        MaterialFehlt,          // a material number not in MATERIAL
        BauartFehlt,            // a construction number not in BAUART
    };
    Art art;
    int nummer;      // material or construction number
    int anzahl = 0;  // rows found (KennwerteUeberzaehlig)
    bool operator==(const WdwDatenluecke&) const = default;
};

// A German text of the gap for a message or a log.
std::string BeschreibeDatenluecke(const WdwDatenluecke& luecke);

class CWdw : public CQMTBase, public archive::CObject {
    KESTREL_DECLARE_DYNCREATE(CWdw);

public:
    static constexpr int kSchichten = 5;

    CWdw();
    CWdw(const CWdw&) = delete;
    CWdw& operator=(const CWdw&) = delete;
    ~CWdw() override;

    // The class-wide limits ("WDW"/"Wamin" ...) and the shown unit of the
    // thicknesses, read when the first wall is constructed.
    static void LoadLimits();
    // Forgets them, so that the next wall reads them again (tests).
    static void ForgetLimits();

    // --- Filling layers from the tables -----------------------------------
    // The characteristic rows of a material into the layer.
    void LoadMaterial(int layer, int matnr);
    void LoadMaterial(SCHICHT& layer, int matnr);
    // Name, thickness (state 2), air flag and rows of a material; 0 or the
    // table's code (the layer is then unchanged).
    int SetLayerMaterial(int layer, int matnr, double thickness);
    int SetLayerMaterial(SCHICHT& layer, int matnr, double thickness);
    // A new working layer of a material, or null (no number, or not found).
    std::unique_ptr<SCHICHT> CreateLayer(int matnr, double thickness);
    // A construction type into the layer at layerIndex (or, for a concentric
    // type with concentricFlag set, into all layers); the roughness values of
    // the type are handed out. 0 or the table's code (nothing changes then).
    int LoadFromBauart(int layerIndex, long recordNumber, double& roughness, double& secondRoughness,
                       double& shaftRoughness, int concentricFlag);
    bool LoadFromBauartByName(std::string_view bezeichnung, int layerIndex, double& roughness,
                              double& secondRoughness, double& shaftRoughness, int concentricFlag);
    bool LoadFromBauartBySysNr(int sysnr, int layerIndex, double& roughness, double& secondRoughness,
                               double& shaftRoughness, int concentricFlag);

    // --- Computations -----------------------------------------------------
    // lambda and R of a multi-row layer at temperature t (degC).
    static void InterpolateLayer(SCHICHT& layer, double t);
    void InterpolateLayer(int layer, double t) { InterpolateLayer(m_Schicht.at(static_cast<std::size_t>(layer)), t); }
    // The plane-wall resistance for the surface-temperature proof; kind is the
    // air routing (2, 3: the air layer in layer 4 or 5 and what lies outside it
    // do not count).
    int CalcThermalResistance(double tCheck, double ti, double ta, int kind, double alphaI, double alphaA);
    // The resistance of the layered wall of a section (EN 13384-1). D inner
    // hydraulic diameter, d0 the diameter the first layer begins at (0: D),
    // shape 0 circular, 1 square, 2 rectangular, 3 oval, tm the flue-gas
    // temperature, k the heat transmission coefficient, tu the ambient
    // temperature, tStart the inner wall temperature, g a factor on the heat
    // flux, airRouting 2 and 3 for an air gap in the wall. layerTemperatures
    // receives the temperature at the outer side of each layer, as far as it reaches.
    int CalcHeatTransfer(double d, double d0, int shape, double tm, double k, double tu, double tStart, double g,
                         int airRouting, std::span<CZustandsWert> layerTemperatures = {});
    // The air gap of a concentric product from the outer width of its cross-section.
    void AdjustAirGap(SCHICHT& layer, int sysnr, double d, double inner);

    void CopyFrom(const CWdw& other);
    bool IsEqual(const CWdw& other) const;
    bool IsDifferent(const CWdw& other) const { return !IsEqual(other); }
    void Serialize(archive::CArchive& ar) override;

    // --- CQMTBase ---------------------------------------------------------
    void SetDefault(CWerte& item) override;
    void SaveDefaults() override {}
    void OnUnitChanged(CWerte& item) override;
    bool OnValueChanged(CWerte& item) override;
    void SetProposal() override {}
    std::string_view GetClassKey() const override { return "WDW"; }
    bool Validate(std::string* message, std::vector<int>* failedIds) override;

    // Gaps of the master data met since construction or the last clear, each once.
    const std::vector<WdwDatenluecke>& GetDatenluecken() const noexcept { return m_Datenluecken; }
    void ClearDatenluecken() { m_Datenluecken.clear(); }
    // Looks up the construction type of every layer that takes its build-up
    // from one, so that a missing type is known before a calculation meets
    // it; answers every gap recorded so far.
    const std::vector<WdwDatenluecke>& PruefeStammdaten();
    // Whether the layers can give the wall a resistance: at least one layer
    // counts (a thickness, or a construction type it is built from), and
    // every layer with a thickness has a conductivity above 0 (or rows to
    // find one), or a resistance of its own. A wall of empty layers or of a
    // layer without conductivity would make the calculation divide by zero.
    bool HatNutzbareSchichten() const;

    SCHICHT& Schicht(int i) { return m_Schicht.at(static_cast<std::size_t>(i)); }
    const SCHICHT& Schicht(int i) const { return m_Schicht.at(static_cast<std::size_t>(i)); }
    double GetWdwGesamt() const noexcept { return m_dWdwGesamt.GetValue(); }
    double GetDickeGesamt() const noexcept { return m_dDickeGesamt.GetValue(); }

    std::array<SCHICHT, kSchichten> m_Schicht;
    std::vector<std::unique_ptr<SCHICHT>> m_Arbeitsschichten;
    CWDouble m_dWdwGesamt;
    CWDouble m_dDickeGesamt;
    std::int32_t m_bKonzentrisch = 0;

private:
    void ApplyBauart(const WdwBauart& bauart, int layerIndex, double& roughness, double& secondRoughness,
                     double& shaftRoughness, int concentricFlag);
    void LoadLasLayers(const WdwBauart& bauart);
    // The working records of a from-construction layer; false when its type is missing.
    bool AppendBauartLayers(SCHICHT& layer, double d);
    void SetLayerAttributes(int i);
    void Melde(const WdwDatenluecke& luecke);
    // The layer whose item this is, and which item: 0 thickness, 1 lambda, 2 R.
    SCHICHT* LayerOf(const CWerte& item, int& which);

    std::vector<WdwDatenluecke> m_Datenluecken;
};

}  // namespace kestrel
