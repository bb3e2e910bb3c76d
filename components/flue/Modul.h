#pragma once
// The base of every component of the flue-gas path and the module tree.
//
// Each module is a node of a tree whose root is the chimney head and whose
// links lead upstream, against the flow, to the heat generators: every
// module points to its upstream neighbour, a junction also to a second
// inflow chain. The leaves are heat generators, secondary-air devices and
// flue-gas/exhaust-air mixers. The document owns every module; the links
// never own. It builds the tree before a calculation (Append, then
// UnlinkAbzweige in single occupancy or SetAbzweig in multiple occupancy),
// walks it once per pass and case (CalcTree, CalcTreePump) and cuts it again
// (CutLinks). On the way up a walk hands every module's cross-section and
// air-side value to its upstream neighbour; on the way back every module gets
// the state its upstream subtree produced and returns its own.
//
// Kinds are told by run-time class (class names, so that this layer needs
// no header of the heat-generator side): 1 CAbzweige, 2 CWaerme, 3
// CNebenLuft, 4 CSchorn, 5 CVerb, 7 CSKopf, 8 CWTauscher, 10 CSauger.

#include "calc/ausgabe/AusgabeZeile.h"
#include "components/flue/AbgasZustand.h"
#include "platform/archive/Object.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

namespace ModulKind {
inline constexpr int kAbzweige = 1;
inline constexpr int kWaerme = 2;
inline constexpr int kNebenLuft = 3;
inline constexpr int kSchorn = 4;
inline constexpr int kVerb = 5;
inline constexpr int kSKopf = 7;
inline constexpr int kWTauscher = 8;
inline constexpr int kSauger = 10;
inline constexpr int kUnbekannt = -1;
}  // namespace ModulKind

// Run-time class membership by class name (the class or one of its bases).
bool IsKindOfName(const archive::CObject& object, std::string_view className);
// The class name of an object's own run-time class.
std::string_view ClassName(const archive::CObject& object);

// A step index read from a project file: -1 (no steps) up to the largest
// 16-bit index the step counters keep. Anything else comes from a damaged
// file and throws ArchiveError, so that the next save does not write a
// truncated count.
std::int16_t CheckedStepIndex(std::int64_t stored, std::string_view owner);

// What the caller of CModul::IterateSecant keeps across calls, and what it
// passes in each call.
struct SecantState {
    double x = 0.0;           // the iterated value (in and out)
    double xPrev = 0.0;       // previous value and residual
    double rPrev = 0.0;
    int counter = 0;          // 0 = start; negative: plain steps until positive again
    double stepWidth = 0.01;
    double tolerance = 0.1;   // in and out: widened after 25 values
    bool stop = false;        // set when the iteration gave up (250 counted steps)
    // Per call.
    double r = 0.0;           // residual: result of the walk - x
    bool accept = false;      // the success flag of the set in the state the walk returned
    bool damping = false;
};

class CModul : public archive::CObject {
    KESTREL_DECLARE_DYNAMIC(CModul)

public:
    CModul() = default;
    // A copy takes the numbers and identity, never the links.
    CModul(const CModul& other);
    CModul& operator=(const CModul& other);
    ~CModul() override = default;

    // --- Operations of the components --------------------------------------
    // The two air temperatures a pipe section's air-gap calculation left in
    // the state of the last step (set 1 or set 0); the first argument is not read.
    virtual void GetSchrittWerte(int step, bool set1, double* a, double* b);
    virtual void GetMasseXml(std::string& text);
    virtual int GetMasseTyp() { return -1; }
    virtual void GetErgebnisHtml(std::string& html);
    // 0 none, 1 combustion air in the shaft gap (not rear-ventilated), 2 in
    // the rear-ventilated gap, 3 in counterflow around the flue (concentric).
    virtual int GetLuftFuehrung() { return 0; }
    virtual bool SetGeometrie(double d, double w1, double w2, int shape, double dOut, double w1Out, double w2Out,
                              int shapeOut);
    // The calculation: the inlet state (null for a leaf), the case and step of
    // the walk, the second chain's state (multiple occupancy only) and the
    // walk argument; returns the module's own outlet state.
    virtual AbgasZustand* Calc(AbgasZustand* in, int caseCode, int step, AbgasZustand* second, int arg) = 0;
    // The downstream neighbour's cross-section (-1: take the own one) and air-side value.
    virtual void SetQuerschnittNach(double area) = 0;
    virtual double GetQuerschnitt() = 0;
    virtual void SetLuftNach(double value) = 0;
    virtual double GetLuftWert() = 0;
    // Input status: 1 valid, 2 faulty, 0 for modules without inputs.
    virtual int GetStatus() const = 0;
    virtual std::string GetBezeichnung() { return {}; }
    virtual double GetUmgebungsTemperatur(int flag);
    virtual void SetMassenstromAll(int step, double massFlow);
    virtual void GetZuflussWert(double* value, int* count, int arg);
    virtual void WriteXml(std::string& text, int flag);
    virtual void PrintAll(AusgabeZeilen& lines, int& counter, int flag);
    virtual void WriteWiderstandXml(std::string& text);
    virtual void AddZwischenergebnisse(AusgabeZeilen& lines, int& counter, int step, int flag);
    // A preset handed along the tree; a pipe section takes it or supplies one.
    virtual void ReadPreset(double* value);
    virtual void SetLaenge(double length) = 0;
    virtual void AddLaenge(double length) = 0;
    virtual double GetLaenge() = 0;
    virtual void ResetLaenge() = 0;
    // 1 when the module holds a junction resistance (type 12).
    virtual int FindAbzweigZeta() = 0;
    virtual void AddAusgabe(AusgabeZeilen& lines, int& counter);
    virtual void Print(AusgabeZeilen& lines, int& counter, int flag);
    virtual void RemoveLastStep() {}
    virtual void RemoveStep(int step);
    // Whether what the component computed for the step (for every step when
    // it is negative) is a number; a component without such values has none.
    virtual bool IsEndlich(int /*step*/) const { return true; }
    virtual double GetAnschlussQuerschnitt() { return 0.0; }
    virtual AbgasZustand* CalcDruecke(AbgasZustand* state, int caseCode, int step, int arg);
    // Takes the transition settings handed down (kind, manual zeta, cone
    // angle) as the outlet transition and leaves the own inlet settings in their place.
    virtual void ExchangeState(int* kind, double* zeta, double* angle);
    // Mass flow, area, air-gap area and combustion-air mass flow of the current step.
    virtual void GetErgebnisWerte(double* massFlow, double* area, double* gapArea, double* airFlow, int set1);
    // Pressures over the subtree.
    virtual AbgasZustand* CalcDrueckeTeilbaum(AbgasZustand* state, int arg);

    // --- Building the tree ----------------------------------------------------
    // Appends module at the upstream end of the chain that link designates: a
    // junction collects its first chain up to the first heat generator,
    // secondary-air device or mixer; later modules go to its second chain.
    static void Append(CModul*& link, CModul* module);
    // The upstream link becomes module, and the first chain counts as closed.
    void SetAbzweig(CModul* module);
    // On the root: dissolves every junction; the node below it carries both chains.
    void UnlinkAbzweige();
    // Clears both links in the whole subtree.
    void CutLinks();
    void CopyNummern(const CModul& other);

    // --- Walks ------------------------------------------------------------------
    // Single occupancy: the second chain first, a secondary-air device or mixer
    // upstream works on its state; only the upstream state reaches Calc.
    AbgasZustand* CalcTree();
    // Multiple occupancy: both chains are walked and both states reach Calc;
    // the progress seam is called once per module.
    AbgasZustand* CalcTreePump(int arg);
    // Lets the user interface breathe between two modules (no event loop).
    static void PumpMessages();

    // --- Broadcasts -------------------------------------------------------------
    void WriteAusgabeAll(AusgabeZeilen& lines, int& counter);
    void DropLastStepAll();
    void RemoveStepAll(int step);
    void ReadPresetAll(double* value);
    void SumLaengenAll();
    void SetAbzweigIndexAll(int flag);
    void ExchangeStateAll(int* kind, double* zeta, double* angle);

    // --- Lookups ----------------------------------------------------------------
    // Kinds 1, 2, 4 and 5 only; a negative number or sub-number matches any.
    CModul* GetVorModul(int kind, int number, int subNumber) const;
    CModul* GetZweigModul(int kind, int number, int subNumber) const;
    // Depth first (node, upstream, second) for exactly that number pair.
    CModul* FindModul(int kind, int number, int subNumber);
    // Each distinct component of the subtree (junctions and trouser pieces
    // left out; nodes of one occupancy cell counted once).
    void CollectByClass(std::vector<CModul*>& list);
    double SumAnschlussQuerschnitt();
    // A circular section with 80 % of the summed connection areas, to 1 mm.
    void SchaetzeDurchmesser(double* diameter);

    // One step of the secant iteration over tree walks; true: walk again
    // with s.x, false: stop. Throws CCalcExeption when the next estimate lies
    // below absolute zero.
    bool IterateSecant(SecantState& s);

    // --- Fields -----------------------------------------------------------------
    int m_nNummer = 0;
    int m_nSubNummer = 0;
    int m_nBelegungsId = 0;       // occupancy cell the node stands for (0 = none)
    int m_nAbzweigIndex = 0;      // the downstream neighbour of this chain holds a junction resistance
    std::vector<double> m_IterHistory;
    double m_dBestResiduum = 0.0;
    double m_dBestWert = 0.0;
    CModul* m_pZweig = nullptr;   // second inflow chain (not owned)
    CModul* m_pVor = nullptr;     // upstream neighbour (not owned)
    std::int16_t m_bErsterZweigZu = 0;  // junction: the first chain ends in a leaf
};

// The kind code of an object (ModulKind), -1 for anything else.
int GetModulKind(const archive::CObject* object);

// A line of a component's listing under group, with the component's numbers and its label.
CAusgabeZeile& AddModulZeile(AusgabeZeilen& lines, int group, const CModul& m, int kind, std::string label);

}  // namespace kestrel
