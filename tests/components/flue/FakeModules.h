#pragma once
// Test doubles of the modules of the flue-gas path and of its leaves (heat
// generator, secondary-air device, mixer). The leaves' run-time class names
// are the real ones; the doubles of the classes this library has (chimney
// section, connecting piece, head, trouser piece) carry names of their own
// whose run-time classes derive from the real ones, so the tree tells their
// kinds as it tells the real modules'. Every call of a walk goes into one
// shared log.

#include "components/flue/Modul.h"

#include <string>
#include <vector>

namespace kestrel::test {

class FakeModul : public CModul {
    KESTREL_DECLARE_DYNAMIC(FakeModul)

public:
    // Name in the log; the number pair tags the states the module returns (m_dFrei1).
    void Setup(std::string name, std::vector<std::string>* log, int number = 0, int subNumber = 0);

    AbgasZustand* Calc(AbgasZustand* in, int caseCode, int step, AbgasZustand* second, int arg) override;
    void SetQuerschnittNach(double area) override { m_dQuerschnittNach = area; }
    double GetQuerschnitt() override { return m_dQuerschnitt; }
    void SetLuftNach(double value) override { m_dLuftNach = value; }
    double GetLuftWert() override { return m_dLuftWert; }
    int GetStatus() const override { return 1; }
    void SetLaenge(double length) override { m_dLaenge = length; }
    void AddLaenge(double length) override { m_dLaenge += length; }
    double GetLaenge() override { return m_dLaenge; }
    void ResetLaenge() override { m_dLaenge = m_dEigeneLaenge; }
    int FindAbzweigZeta() override { return m_nAbzweigZeta; }
    int GetLuftFuehrung() override { return m_nLuftFuehrung; }
    double GetAnschlussQuerschnitt() override { return m_dAnschluss; }
    void AddAusgabe(AusgabeZeilen& lines, int& counter) override;
    void RemoveLastStep() override;
    void RemoveStep(int step) override;
    void ReadPreset(double* value) override;
    void ExchangeState(int* kind, double* zeta, double* angle) override;
    AbgasZustand* CalcDruecke(AbgasZustand* state, int caseCode, int step, int arg) override;
    void GetErgebnisWerte(double* massFlow, double* area, double* gapArea, double* airFlow, int set1) override;
    void GetSchrittWerte(int step, bool set1, double* a, double* b) override;
    void GetZuflussWert(double* value, int* count, int arg) override;

    // A tag for a state: the number of the module that returned it, -1 for none.
    static double Tag(const AbgasZustand* s) { return s ? s->m_dFrei1 : -1.0; }

    std::string m_strName;
    std::vector<std::string>* m_pLog = nullptr;
    // What Calc hands on: the inlet state (or a fresh one) with these set.
    AbgasZustand m_Out;
    double m_dMassenstrom = -1.0;  // >= 0: the outlet mass flow
    // What the module hands upstream and what it received.
    double m_dQuerschnitt = 0.0;
    double m_dLuftWert = 0.0;
    double m_dQuerschnittNach = -99.0;
    double m_dLuftNach = -99.0;
    // Last call.
    int m_nCalls = 0;
    double m_dInTag = -2.0;
    double m_dSecondTag = -2.0;
    int m_nCase = 0;
    int m_nStep = 0;
    // Lengths, flags, exchanged transition settings.
    double m_dEigeneLaenge = 0.0;
    double m_dLaenge = 0.0;
    int m_nAbzweigZeta = 0;
    int m_nLuftFuehrung = 0;
    double m_dAnschluss = 0.0;
    int m_nEintrittArt = 0;     // handed down in ExchangeState
    int m_nAustrittArt = -1;    // received
    // Pressure walk: what it adds and what it saw.
    double m_dPze = 0.0;
    std::uint32_t m_nOk = 1;
    bool m_bDrueckeNull = false;
    int m_nSeenAbzweigArt = -1;
    double m_dSeenMassenstromZweig = -1.0;
    double m_dSeenWVor = -1.0;
    double m_dSeenPz = -1.0;
    // Results handed to a junction; step values; inflow value.
    double m_dErgebnis[4] = {0, 0, 0, 0};
    double m_dSchrittB = 0.0;
    double m_dZufluss = 0.0;
    int m_nZuflussCount = 0;
    // Concentric chain: the air leaving the gap follows the assumed temperature (doc key 73).
    bool m_bLuftAusAnnahme = false;

private:
    AbgasZustand m_Druck;
};

#define KESTREL_FAKE_MODULE(Name)                \
    class Name : public FakeModul {              \
        KESTREL_DECLARE_DYNCREATE(Name);         \
    };

KESTREL_FAKE_MODULE(CWaerme)
KESTREL_FAKE_MODULE(CNebenLuft)
KESTREL_FAKE_MODULE(CAbgasAbluft)
KESTREL_FAKE_MODULE(CFakeSchorn)
KESTREL_FAKE_MODULE(CFakeVerb)
KESTREL_FAKE_MODULE(CFakeSKopf)
KESTREL_FAKE_MODULE(CFakeHosenSt)
KESTREL_FAKE_MODULE(CWTauscher)
KESTREL_FAKE_MODULE(CSauger)

#undef KESTREL_FAKE_MODULE

}  // namespace kestrel::test
