#pragma once
// The junction: the node of the module tree where two inflow chains meet.
//
// In multiple occupancy the flue gas of one floor's connecting piece enters
// the chimney here, or a second heat-generator chain joins the first. The
// calculation walk hands it both states and it mixes them into one flue gas
// (mass flows added, temperature by heat capacity, composition by volume and
// mass); a concentric air-flue first chain is first walked again until the
// air leaving its gap matches the second chain's. The pressure walk runs both
// chains and combines their verdicts. In single occupancy the document
// removes the junctions before calculating (UnlinkAbzweige). The junction has
// no input values, no page and is not stored.

#include "components/flue/Modul.h"

namespace kestrel {

class CAbzweige : public CModul {
    KESTREL_DECLARE_DYNCREATE(CAbzweige);

public:
    CAbzweige() = default;

    AbgasZustand* Calc(AbgasZustand* first, int caseCode, int step, AbgasZustand* second, int arg) override;
    // The downstream area and air value pass through the junction to both chains.
    void SetQuerschnittNach(double area) override { m_dQuerschnitt = area; }
    double GetQuerschnitt() override { return m_dQuerschnitt; }
    void SetLuftNach(double value) override { m_dLuftWert = value; }
    double GetLuftWert() override { return m_dLuftWert; }
    int GetStatus() const override { return 0; }
    void GetZuflussWert(double* value, int* count, int arg) override;
    void WriteXml(std::string& text, int flag) override;
    void SetLaenge(double) override {}
    void AddLaenge(double) override {}
    double GetLaenge() override { return 0.0; }
    void ResetLaenge() override {}
    // The junction flag handed to the junction itself.
    int FindAbzweigZeta() override { return m_nAbzweigIndex; }
    AbgasZustand* CalcDruecke(AbgasZustand* state, int caseCode, int step, int arg) override;
    AbgasZustand* CalcDrueckeTeilbaum(AbgasZustand* state, int arg) override;

    // The upstream neighbour is a connecting piece.
    bool IsVerbVor() const;

    // Mixes the gas blocks A and B (mass flows mA, mB) into R: temperature by
    // heat capacity, CO2 by the dry gas, H2O and R by mass, the fuel
    // coefficients by CO2 content. Nothing happens when a block is missing.
    static void MischeZustaende(AbgasGas* r, const AbgasGas* a, const AbgasGas* b, double mA, double mB);

    // Walks a concentric first chain again until the air leaving its gap
    // matches x, the second chain's air temperature; the state of the last walk.
    AbgasZustand* IteriereLuftTemperatur(double x, int step, int arg, bool set1);

    const AbgasZustand& Zustand() const noexcept { return m_Zustand; }

private:
    AbgasZustand m_Zustand;
    double m_dPzGespeichert = 0.0;  // draught of the state that reached the junction in the pressure walk
    double m_dQuerschnitt = 0.0;
    double m_dLuftWert = 0.0;
};

}  // namespace kestrel
