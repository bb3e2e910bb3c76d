#pragma once
// Where the wall layers take their materials and construction types from.
//
// The walls read four master tables: MATERIAL (name and air-layer flag of a
// material), MATKENNW (its characteristic rows: thermal resistance and
// conductivity by temperature and thickness), BAUART (construction types with
// their layer pairs) and QUERSCHN (the outer width of a manufacturer system's
// cross-section, for the air gap of concentric systems). The table layer sits
// beside the calculation, so the walls see them only through this interface;
// the program registers the implementation on the real tables once at
// start-up, tests register a fixture source. Without a registered source every
// lookup fails with kWdwKeineQuelle.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

// Lookup results: 0 found, anything else the table's error or not-found code.
inline constexpr int kWdwGefunden = 0;
inline constexpr int kWdwNichtGefunden = 2;  // the table library's "after": no such key
inline constexpr int kWdwKeineQuelle = -1;   // no source registered (tables not available)

// One record of MATERIAL as the walls use it.
struct WdwMaterial {
    std::string bez;    // BEZ
    bool luft = false;  // LUFT = 'T': an air layer
};

// One row of MATKENNW.
struct WdwKennwert {
    double sdicke = 0.0;  // SDICKE, m; 0 when the values do not depend on the thickness
    double wdw = 0.0;     // WDW, thermal resistance m2K/W
    double wlz = 0.0;     // WLZ, thermal conductivity W/(m K)
    double temp = 0.0;    // TEMP, degC
};

// One record of BAUART as the walls use it.
struct WdwBauart {
    std::string bezeichnung;        // BEZEICHNUN
    double wa = 0.0;                // WA, wall thickness m
    double wdw = 0.0;               // WDW
    int sysnr = 0;                  // SYSNR
    std::optional<bool> wdwCalc;    // WDWCALC; none when the table has no such column
    bool lasHl = false;             // LAS_HL: concentric air-flue system, rear-ventilated
    double rauhigkeit = 0.0;        // RAUHIGKEIT
    double rausen = 0.0;            // RAUSEN
    std::optional<double> rschacht; // RSCHACHT; none when the table has no such column
    std::array<int, 5> s{};         // S1 .. S5: material numbers of the layers (0 = none)
    std::array<double, 5> w{};      // W1 .. W5: their thicknesses, m
};

class IWdwMaterialSource {
public:
    virtual ~IWdwMaterialSource() = default;

    // MATERIAL by MATNR.
    virtual int FindMaterial(int matnr, WdwMaterial& out) = 0;
    // All MATKENNW rows of a material, ordered by temperature, then thickness
    // (the query "MATNR=%d" sorted by "STR(TEMP)+STR(SDICKE)"); may be more than the walls keep.
    virtual std::vector<WdwKennwert> GetKennwerte(int matnr) = 0;
    // BAUART by record number (the construction page's list), by SYSNR (tag
    // KEY_SYS) and by BEZEICHNUN.
    virtual int GoBauart(long recordNumber, WdwBauart& out) = 0;
    virtual int FindBauartBySysNr(int sysnr, WdwBauart& out) = 0;
    virtual int FindBauartByName(std::string_view bezeichnung, WdwBauart& out) = 0;
    // W1_S of the QUERSCHN row found under tag FINDWA with the key
    // "%5d%2d%5.3f%5.3f" of (sysnr, qform, weite1, weite2).
    virtual int FindAussenweite(int sysnr, int qform, double weite1, double weite2, double& w1s) = 0;
};

// The registered source, or null.
IWdwMaterialSource* GetWdwMaterialSource();
// Registers the source (not owned); null removes it.
void SetWdwMaterialSource(IWdwMaterialSource* source);

class ScopedWdwMaterialSource {
public:
    explicit ScopedWdwMaterialSource(IWdwMaterialSource& source) : m_previous(GetWdwMaterialSource()) {
        SetWdwMaterialSource(&source);
    }
    ~ScopedWdwMaterialSource() { SetWdwMaterialSource(m_previous); }
    ScopedWdwMaterialSource(const ScopedWdwMaterialSource&) = delete;
    ScopedWdwMaterialSource& operator=(const ScopedWdwMaterialSource&) = delete;

private:
    IWdwMaterialSource* m_previous;
};

}  // namespace kestrel
