#pragma once
// Characteristic curves of a heat generator: how its flue-gas temperature and
// its delivery pressure follow the load in four operating states (out of
// operation, full load, part load, setting value).
//
// Each state has one factor set: two temperature curves T = y0 + y1 * c^y2
// (with and without thermal steady state) and a pressure polynomial
// P = b0 + b1 c + b2 c^2 + b3 c^3 + b4 c^4 over the load ratio c. The
// coefficients are either derived from a few parameters (P0 .. P4) by one of
// the curve types 0 to 3 of EN 13384-2, or typed in freely (curve type -1).
//
// Every heat generator owns one CWRZKennlinie; its curves page shows the 44
// coefficients, the heat generator reads them for its calculation and its
// diagrams and passes its nominal temperatures and pressures in (SelectSets).

#include "foundation/values/QMTBase.h"
#include "foundation/values/WDouble.h"
#include "foundation/values/WShort.h"
#include "platform/archive/Archive.h"
#include "platform/archive/Object.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

// Quantity kinds of Evaluate, SetParameter, SelectSets and CalcByType. For the
// temperature kinds, kMitBeharrung in the high 16 bits asks for the curve with
// thermal steady state.
namespace KennlinienArt {
inline constexpr int kFoerderdruckVollast = 0;
inline constexpr int kFoerderdruckTeillast = 1;
inline constexpr int kFoerderdruckEinstellwert = 2;
inline constexpr int kAbgastempVollast = 3;
inline constexpr int kAbgastempTeillast = 4;
inline constexpr int kAbgastempEinstellwert = 5;
// Flue-gas temperature out of operation with steady state (parameter P2 only).
inline constexpr int kAbgastempAusserBetriebBeharrung = 6;
inline constexpr int kAbgastempAusserBetrieb = 7;
inline constexpr int kFoerderdruckAusserBetrieb = 8;
inline constexpr int kMitBeharrung = 0x10000;
}  // namespace KennlinienArt

// Curve types; -1 is free input.
inline constexpr int kKurvenTypFrei = -1;

// What the curves read of the system structure. The structure implements it
// beside its other model interfaces and answers the document query key 51.
class IAufBauEBetriebsweise {
public:
    virtual ~IAufBauEBetriebsweise() = default;
    // "Betriebsweise" (control 1666) is 1 "Überdruck".
    virtual bool IsUeberdruck() const = 0;
};

// The curves of one operating state.
class CWRZKennlinieFaktoren : public archive::CObject {
public:
    // Indices of the eleven coefficients.
    enum Faktor : int {
        kY0Mit = 0, kY1Mit, kY2Mit,     // temperature curve with steady state
        kY0Ohne, kY1Ohne, kY2Ohne,      // temperature curve without steady state
        kB0, kB1, kB2, kB3, kB4,        // pressure polynomial (Pa)
        kFaktoren
    };

    CWRZKennlinieFaktoren() = default;

    // Stores type and mode, gives the parameter defaults the values of the
    // type, with takeDefaults copies them into P0 .. P4, and recomputes the
    // coefficients; returns 0. Type -1 only stores type and mode and returns the mode.
    int SetCurveType(int type, int mode, bool takeDefaults);
    // Stores type and mode; any type but -1 then goes through SetCurveType.
    void SelectCurveType(int type, int mode, bool takeDefaults);
    // P0 := default of P0, ... P4 := default of P4.
    void TakeDefaults();
    // The eleven coefficient values from P0 .. P4, type and mode; free input
    // (and any unknown type) leaves them. States and attributes stay.
    void ApplyCurve();
    // Kinds 0 to 2 set P0, 3 to 5 P1, 6 P2; then ApplyCurve in every case.
    void SetParameter(int kind, double value);
    // The parameter of the kind back to its default (kinds 0 to 2 P0, 3 to 5
    // P1) and the coefficients recomputed; returns the new parameter (0 for
    // other kinds). With free input: the curve value at c = 1, nothing changed.
    double ResetParameter(int kind);
    // The curve value at the load ratio b / a: temperature kinds rounded to
    // 1/10, the pressure to 1/100. A ratio with a = 0, or a result that is not
    // a finite number (a negative ratio with a broken exponent), gives 0.
    double Evaluate(int kind, double a, double b) const;
    // State of all eleven coefficient items.
    void SetState(short state);
    // Check of the eleven items in order; their lines (each ending in "\r\n")
    // are appended to *message. True when any failed.
    bool Validate(std::string* message, std::vector<int>* failedIds);

    void CopyFrom(const CWRZKennlinieFaktoren& other);
    bool IsEqual(const CWRZKennlinieFaktoren& other) const;

    // Items, ten doubles, type and mode. A short or damaged archive throws
    // and leaves the set as it was.
    void Serialize(archive::CArchive& ar) override;

    std::array<CWDouble, kFaktoren> m_dFaktor;
    double m_dP0 = 0.0;  // pressure parameter (Pa)
    double m_dP1 = 0.0;  // flue-gas temperature parameter (degC)
    double m_dP2 = 0.0;  // flue-gas temperature out of operation with steady state (degC)
    double m_dP3 = 0.0;  // pressure offset of curve type 3 (Pa)
    double m_dP4 = 0.0;  // quadratic pressure term of curve type 3 (Pa)
    // What a reset gives P0 .. P4 (in the order of the archive).
    double m_dP0Vorgabe = 0.0;
    double m_dP4Vorgabe = 0.0;
    double m_dP3Vorgabe = 0.0;
    double m_dP1Vorgabe = 0.0;
    double m_dP2Vorgabe = 0.0;
    std::int32_t m_nKurvenTyp = kKurvenTypFrei;
    std::int32_t m_nModus = 0;  // 1 in operation, 0 out of operation
};

class CWRZKennlinie : public CQMTBase {
public:
    // The four factor sets.
    enum Satz : int { kAusserBetrieb = 0, kVollast, kTeillast, kEinstellwert, kSaetze };

    CWRZKennlinie();
    CWRZKennlinie(const CWRZKennlinie&) = default;
    CWRZKennlinie& operator=(const CWRZKennlinie&) = default;
    ~CWRZKennlinie() override = default;

    // CQMTBase. Only the curve-type item reacts: every set takes the curve
    // type (out of operation with mode 0, the others with mode 1) with its
    // defaults; true. Any other item: false.
    void SetDefault(CWerte&) override {}
    void SaveDefaults() override {}
    void OnUnitChanged(CWerte&) override {}
    bool OnValueChanged(CWerte& item) override;
    void SetProposal() override {}
    std::string_view GetClassKey() const override { return "WRZKennlinie"; }
    // Empties the message and validates the four sets in order; true when
    // any failed. The status is left to the page.
    bool Validate(std::string* message, std::vector<int>* failedIds) override;

    // SetCurveType(curve type, mode, defaults taken) on the four sets.
    void ApplyCurveType();
    // The state of all 44 coefficients (1 derived curves, 0 free input).
    void SetFactorsState(short state);
    // The set of the kind's low 16 bits (0 and 3 full load, 1 and 4 part load,
    // 2 and 5 setting value, 7 and 8 out of operation) evaluated with the whole
    // kind; 0 for any other kind.
    double Evaluate(int kind, double a, double b) const;
    // Passes a nominal value of the heat generator to the sets of the kind:
    // 0 full load (and out of operation: the value under overpressure with
    // "WRZ"/"PwuModus" set, else its default), 1 and 4 part load, 3 full
    // load, 2 and 5 setting value, 6 all four sets; other kinds nothing.
    void SelectSets(int kind, double value);
    // The value that a reset of the kind's parameter gives (0 for other kinds).
    double CalcByType(int kind);

    // Status, the four sets, the mode word and the curve type.
    void CopyFrom(const CWRZKennlinie& other);
    // The four sets, the curve type and the mode word; not the status.
    bool IsEqual(const CWRZKennlinie& other) const;

    // Mode word, curve type, the four sets and (from file version 59) the
    // status. A short or damaged archive throws and leaves the object as it was.
    virtual void Serialize(archive::CArchive& ar);

    CWRZKennlinieFaktoren& GetSatz(int satz) { return m_Saetze.at(static_cast<std::size_t>(satz)); }
    const CWRZKennlinieFaktoren& GetSatz(int satz) const { return m_Saetze.at(static_cast<std::size_t>(satz)); }

    int GetKurvenTyp() const noexcept { return m_KurvenTyp.GetValue(); }
    void SetKurvenTyp(int type) noexcept { m_KurvenTyp.SetValue(type); }
    // The curve-type item that the page binds to its curve choice and reports
    // through OnValueChanged.
    CWShort& KurvenTypItem() noexcept { return m_KurvenTyp; }

    int GetModusWort() const noexcept { return m_nModusWort; }
    void SetModusWort(int word) noexcept { m_nModusWort = word; }

    // The mode of a set: 0 out of operation, 1 the others.
    static int ModusOf(int satz) noexcept { return satz == kAusserBetrieb ? 0 : 1; }

private:
    std::array<CWRZKennlinieFaktoren, kSaetze> m_Saetze;
    // Two choice indices of the heat generator's page (high and low 16 bits);
    // kept, compared and archived, never interpreted here.
    std::int32_t m_nModusWort = 0;
    CWShort m_KurvenTyp;
};

}  // namespace kestrel
