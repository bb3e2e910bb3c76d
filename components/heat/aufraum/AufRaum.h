#pragma once
// The installation room ("Aufstellraum"): the room in which the heat
// generators stand and from which they take their combustion air.
//
// It holds how the air reaches the room and turns that into the required
// supply-air pressure Pl ("notwendiger Förderdruck Zuluft", Pa), which the
// pressure condition adds to the required draught. With an opening to the
// open, connected rooms or a pressure given by hand Pl is entered; with a
// combustion-air duct Pl is the duct's pressure loss, computed for the flows
// of the calculation.
//
// CAufRaum is the one room of a project (single occupancy, and multiple
// occupancy when all heat generators share one room). CAufRaum_MF is one
// room entry per heat generator of multiple occupancy; the entries of one
// room are summed to one room pressure, scaled with the flue-gas flow.
//
// Limits: profile section "AufRaum" (also the class key): "Plmin", "Plmax",
// the shown unit of Pl, and the presets of a proposed duct.

#include "calc/ausgabe/AusgabeZeile.h"
#include "components/flue/AbgasZustand.h"
#include "components/flue/skopf/KopfUmfeld.h"
#include "components/flue/verbluft/VerbLuft.h"
#include "components/heat/aufraum/AufRaumZugriff.h"
#include "foundation/app/PageFactory.h"
#include "foundation/values/QMTBase.h"
#include "foundation/values/WDouble.h"
#include "foundation/values/WShort.h"
#include "platform/archive/Archive.h"
#include "platform/archive/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

class IAufBauEWerte;

// How the combustion air reaches the room.
namespace ZuluftArt {
inline constexpr int kHeizraum = 0;                 // "Heizraum mit Zuluftöffnung"
inline constexpr int kLueftungsverbund = 1;         // "Lüftungsverbund"
inline constexpr int kManuell = 2;                  // "manuelle Vorgabe Förderdruck Zuluft"
inline constexpr int kVerbrennungsluftleitung = 3;  // "Verbrennungsluftleitung"
}  // namespace ZuluftArt

// Limits and the shown unit of Pl, from profile section "AufRaum".
struct AufRaumGrenzen {
    double plMin = 0.0;
    double plMax = 100.0;
    unsigned short unitPl = 0;

    static AufRaumGrenzen Lesen();
};

// The child entry the room adds under its item of the tree of input masks.
struct AufRaumBaumEintrag {
    unsigned textId = 0;  // 10356 "Verbrennungsluftleitung"
    int image = 0;        // the duct's status
    int data = 0;         // 1
};

class CAufRaum : public archive::CObject, public CQMTBase, public IAufRaumZuluft, public IKopfAufstellraum {
    KESTREL_DECLARE_DYNCREATE(CAufRaum);

public:
    static constexpr unsigned short kIdPl = 1124;
    static constexpr unsigned short kIdArt = 1121;
    static constexpr std::string_view kClassKey = "AufRaum";
    // The section of the text interface file (so spelled).
    static constexpr std::string_view kSchnittstelle = "Verbrennunsgluftzufuhr-1";

    CAufRaum();
    CAufRaum(const CAufRaum&) = delete;
    CAufRaum& operator=(const CAufRaum&) = delete;
    ~CAufRaum() override = default;

    // The class-wide limits, read at the first construction of the run.
    static const AufRaumGrenzen& Grenzen();
    // Forgets them, so that the next room reads the profile again (tests).
    static void ForgetLimits();

    // --- Air supply ---------------------------------------------------------
    int GetZuluftArt() const override { return m_Art.GetValue(); }
    // Pl for the state: the entered value, or with a duct the duct's loss for
    // the state's flows, which every call computes afresh (step -1) and
    // stores in Pl.
    double CalcPl(const AbgasZustand& state, const IAufBauEWerte* structure) override;

    // Import of section "Verbrennunsgluftzufuhr-1" of a text interface file;
    // never fails: missing keys fall into the connected-rooms kind or leave
    // the duct's values as they were. Validates the room afterwards.
    void ReadSchnittstelle(std::string_view file);
    // The room gets a combustion-air duct sized for the first heat
    // generator's mass flow (document value 42); not validated.
    void ProposeVerbLuft();
    // The room's lines of the value listing; the counter is the row of the room.
    void AddAusgabe(AusgabeZeilen& lines, int& counter);

    // --- Copy, comparison, storage ------------------------------------------
    void CopyFrom(const CAufRaum& other);
    bool IsEqual(const CAufRaum& other) const;
    bool IsDifferent(const CAufRaum& other) const { return !IsEqual(other); }
    // Pl, the kind, the duct (not in a ".SPD" file) and the status.
    void Serialize(archive::CArchive& ar) override;

    // --- Tree of input masks and pages ----------------------------------------
    AufRaumBaumEintrag GetTreeEntry() const;
    // The room page (template 168) on a copy of the room, then the duct page
    // (template 507) on the copy's duct.
    void CreatePages(PageList& pages);
    // Takes the room page's copy back (marking the document modified when it
    // differs), validates, recomputes the duct's geometry for a valid duct
    // room and returns the room's status; *childImage receives the status of
    // the duct's resistances. Both pages are required (std::invalid_argument).
    int UpdateTreeStatus(const PageList& pages, int* childImage = nullptr);

    // --- CQMTBase -------------------------------------------------------------
    // Proposal, unit and edit reactions belong to the duct.
    void SetDefault(CWerte& item) override { m_VerbLuft.SetDefault(item); }
    void SaveDefaults() override {}
    void OnUnitChanged(CWerte& item) override { m_VerbLuft.OnUnitChanged(item); }
    bool OnValueChanged(CWerte& item) override { return m_VerbLuft.OnValueChanged(item); }
    void SetProposal() override {}
    std::string_view GetClassKey() const override { return kClassKey; }
    // Pl against its limits; with a duct the duct's checks too.
    bool Validate(std::string* message, std::vector<int>* failedIds) override;

    // --- Values ---------------------------------------------------------------
    CWDouble m_Pl;          // 1124, Pa
    CWShort m_Art;          // 1121: ZuluftArt
    CVerbLuft m_VerbLuft;   // the room's duct (picture 62)

private:
    void setItemAttributes();
    void serializeMembers(archive::CArchive& ar);
};

// One room entry of a heat generator of multiple occupancy.
class CAufRaum_MF : public archive::CObject, public CQMTBase {
    KESTREL_DECLARE_DYNCREATE(CAufRaum_MF);

public:
    static constexpr unsigned short kIdPl = 1124;
    static constexpr unsigned short kIdArt = 1768;

    // Reads the limits at every construction.
    CAufRaum_MF();
    CAufRaum_MF(const CAufRaum_MF&) = delete;
    CAufRaum_MF& operator=(const CAufRaum_MF&) = delete;
    ~CAufRaum_MF() override = default;

    // Room pressure = Pl * (current / reference mass flow) ^ exponent. A room
    // without reference flow (no heat generator with one) keeps Pl.
    double CalcDruck();
    // The preset of Pl for the kind: 4.0 Pa for connected rooms, else 3.0 Pa.
    double GetVorgabePl() const;

    void CopyFrom(const CAufRaum_MF& other);
    bool IsEqual(const CAufRaum_MF& other) const;
    bool IsDifferent(const CAufRaum_MF& other) const { return !IsEqual(other); }
    // Kind, exponent, Pl, then status, occupancy, position and common-room flag.
    void Serialize(archive::CArchive& ar) override;

    // The multiple-occupancy room page (template 1546) with copies of the
    // document's entries, sized to their count.
    void CreatePages(PageList& pages, const std::vector<std::unique_ptr<CAufRaum_MF>>& entries);
    // Every document entry takes the page's copy back and is validated; the
    // document is marked modified when one differed. Returns the overall
    // status (this object's): 1, or 2 when an entry failed.
    int UpdateTreeStatus(const PageList& pages, std::vector<std::unique_ptr<CAufRaum_MF>>& entries);

    // --- CQMTBase -------------------------------------------------------------
    void SetDefault(CWerte& item) override;
    void SaveDefaults() override {}
    void OnUnitChanged(CWerte& item) override;
    bool OnValueChanged(CWerte& item) override;
    void SetProposal() override {}
    std::string_view GetClassKey() const override { return CAufRaum::kClassKey; }
    bool Validate(std::string* message, std::vector<int>* failedIds) override;

    // --- Values ---------------------------------------------------------------
    CWShort m_Art;                   // 1768: ZuluftArt
    CWDouble m_dExponent;            // n of the flow scaling
    CWDouble m_Pl;                   // 1124, Pa
    std::int32_t m_nBelegung = 0;    // occupancy of the heat generator, from 1
    std::int32_t m_nPosition = 0;    // its position within the occupancy
    std::int32_t m_nRaumNr = 0;      // room number of the occupancy set-up (0: the occupancy's room); not stored
    double m_dRefMassenstrom = 0.0;  // reference flue-gas mass flows of the room's heat generators, kg/s
    double m_dAktMassenstrom = 0.0;  // their mass flows of the current step, kg/s
    double m_dRaumDruck = 0.0;       // result of CalcDruck, Pa
    std::int32_t m_nEinRaum = 0;     // 1: all heat generators stand in one room

private:
    void setItemAttributes(const AufRaumGrenzen& g);
};

using AufRaumMFListe = std::vector<std::unique_ptr<CAufRaum_MF>>;

// The room page ("CDlgAufRaum"): the room's copy and the document's structure.
struct AufRaumSeite {
    CAufRaum* raum = nullptr;
    const IAufBauEWerte* struktur = nullptr;
    int modus = 2;  // prompts in the main frame's status bar
};

// The rooms page of multiple occupancy ("CDlgAufraumMF_V2"): copies of all room entries.
struct AufRaumMFSeite {
    AufRaumMFListe* kopien = nullptr;
    int modus = 2;
};

// Brings the entries to count: an empty list gets count new entries; a
// longer one loses its surplus from index at (-1: from count) unless keep is
// set; a shorter one grows to count. An index that leaves too few entries
// behind it raises std::invalid_argument.
void ResizeAufRaumMF(AufRaumMFListe& entries, int count, bool keep, int at = -1);

}  // namespace kestrel
