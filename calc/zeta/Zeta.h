#pragma once
// Single resistances of one flow section.
//
// A set holds the fittings the user enters (bends, mitres, branches, trouser
// pieces, anything with a fixed resistance coefficient) in entries 0 to 3,
// the transitions the section has because its cross-section differs from its
// neighbours' (entry 5 at the outlet, small to large; entry 6 at the inlet,
// large to small), a sound absorber and a flue-gas damper. It computes the
// coefficient of each fitting after the tables of EN 13384-1 and the sum over
// the section, which the pipe section multiplies with the dynamic pressure.
// Fittings are added from the catalogue of table SONST ("ZETA", see
// ZetaKatalog.h).

#include "foundation/values/QMTBase.h"
#include "foundation/values/WDouble.h"
#include "foundation/values/WShort.h"
#include "foundation/values/WString.h"
#include "platform/archive/Object.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

// Resistance type codes of an entry.
namespace ZetaTyp {
inline constexpr int kLeer = 0;
inline constexpr int kKnickA = 1;              // mitre, table A
inline constexpr int kKnickB = 2;              // mitre, table B
inline constexpr int kAbzweig = 12;            // branch
inline constexpr int kHosenstueck = 14;        // trouser piece by angle, table C
inline constexpr int kVerengung = 15;          // sharp-edged contraction (inlet transition)
inline constexpr int kVerengungKonisch = 16;   // conical contraction
inline constexpr int kErweiterung = 17;        // sharp-edged expansion (outlet transition), also manual
inline constexpr int kErweiterungKonisch = 18; // conical expansion
inline constexpr int kBogenFest = 19;          // fixed bend: keeps its angle
inline constexpr int kStufen = 21;             // 0.2 / 0.3 / 0.4 by angle
inline constexpr int kZetaJeStueck = 22;       // the angle field carries the zeta per piece
inline constexpr int kHoseZvhEinfach = 29;     // "Hosenstück nach ZVH (einfach)", zeta 0.6
inline constexpr int kHoseZvhAbzweig = 30;     // "Hosenstück nach ZVH (mit Abzweige)", zeta 2.6
}  // namespace ZetaTyp

// Kinds of a transition.
namespace ZetaUebergang {
inline constexpr int kScharf = 0;        // sharp-edged
inline constexpr int kKonisch = 1;       // conical, by the cone angle
inline constexpr int kManuell = 2;       // the manual zeta
inline constexpr int kOhne = 3;          // not considered
}  // namespace ZetaUebergang

// Notice flags of a set.
inline constexpr int kZetaHinweisKonisch = 0x20;      // a conical outlet transition was computed
inline constexpr int kZetaHinweisVerhaeltnis = 0x40;  // contraction ratio outside 0.4 .. 0.8

// One resistance entry.
struct ZetaEntry {
    int m_nType = ZetaTyp::kLeer;
    CWShort m_Count;       // number of equal fittings; 0 = free entry
    CWString m_Name;
    CWDouble m_Angle;      // degrees; for type 22 the zeta per piece
    CWDouble m_Zeta;       // coefficient of all pieces of the entry
    int m_nAngleAdjustable = 0;  // 1: the angle is an input between value 1 and value 2
    double m_dValue1 = 0.0;      // adjustable: lowest angle; otherwise zeta per piece
    double m_dValue2 = 0.0;      // adjustable: highest angle
    int m_nReserved = 0;         // 1 in the user entries; stored and compared only
    int m_nAutoInserted = 0;     // 1 for a trouser piece the program inserted

    void CopyFrom(const ZetaEntry& other);
    bool IsEqual(const ZetaEntry& other) const;
};

// The limits of the profile sections "ZETA" and "WRZ", read once per run.
struct ZetaLimits {
    int anzZetaMax = -1;  // -1 until read
    double zetaMin = 0.0, zetaMax = 0.0;
    double pSchallMin = 0.0, pSchallMax = 0.0;
    double pZetaSchallMin = 0.0, pZetaSchallMax = 0.0;
    double klappeZu = 0.0, klappeAuf = 0.0;
};

class CZeta : public archive::CObject, public CQMTBase {
    KESTREL_DECLARE_DYNCREATE(CZeta);

public:
    static constexpr int kEntries = 7;
    static constexpr int kUserEntries = 4;   // entries 0 .. 3
    static constexpr int kEntryUnused = 4;   // always empty
    static constexpr int kEntryOutlet = 5;   // outlet transition (small to large)
    static constexpr int kEntryInlet = 6;    // inlet transition (large to small)

    explicit CZeta(int ownedByPage = 0);
    CZeta(const CZeta&) = default;
    CZeta& operator=(const CZeta&) = default;
    ~CZeta() override = default;

    // The process-wide limits; read from the profile by the first set constructed.
    static const ZetaLimits& ReadLimits();
    // Forgets them, so that the next set reads them again (tests).
    static void ForgetLimits();

    void CopyFrom(const CZeta& other);
    // Equal entries, values, kinds and texts. The status is the check of those
    // values, not an input: a page that only checked them changes nothing.
    bool IsEqual(const CZeta& other) const;
    bool IsDifferent(const CZeta& other) const { return !IsEqual(other); }

    // --- Coefficients ------------------------------------------------------
    // One entry by its type; a typed entry with count 0 gets count 1 first.
    void CalcEntryZeta(int index);
    // Recomputes the section's entries and transitions; returns the total.
    double CalcSectionZeta(double areaOwn, double areaUpstream, double areaDownstream, double flowPart,
                           double flowTotal, int noOutletTransition);
    // Branch and junction after EN 13384-1; index -1 computes without touching an entry.
    double CalcBranchZeta(int index, double area1, double area2, double flowPart, double flowTotal,
                          double angleDeg);
    double CalcJunctionZeta(int index, double area1, double area2, double flowPart, double flowTotal,
                            double angleDeg);
    // Transitions into entry 6 (contractions) or entry 5 (expansions); return the rounded zeta.
    double CalcContractionZeta(double areaLarge, double areaSmall);
    double CalcExpansionZeta(double areaSmall, double areaLarge);
    double CalcConicalExpansionZeta(double angle, double areaSmall, double areaLarge);
    double CalcConicalContractionZeta(double angle, double areaLarge, double areaSmall);

    // --- Catalogue ---------------------------------------------------------
    // Adds the first catalogue line of the group mask that the condition
    // accepts and that has the name (or, with an empty name, the type); the
    // entry index, or -1 when none fits or no entry is free.
    int AddCatalogueEntries(int type, double angle, int autoInserted, int groupMask, int count, int conditionCode,
                            double conditionValue, std::string_view name);
    // count fittings of a type and angle into the first free user entry, as a
    // plain entry whose coefficient follows from type and angle; the entry
    // index, or -1 when the count is not above 0 or no entry is free.
    int AddEintrag(int type, double angle, int count);
    // An entry of another list into the first free user entry with all it
    // carries (a catalogue fitting keeps its coefficient per piece, which type
    // and angle alone would lose); the index or -1 as above.
    int AddEintrag(const ZetaEntry& vorlage);
    // count fittings from the catalogue group when it offers the type, else as
    // a plain entry, so that no bend of a transfer file is lost; the entry
    // index or -1.
    int AddBogen(int type, double angle, int count, int groupMask);
    // Fills an entry from a catalogue line; index -1 takes the first free user entry.
    int ParseEntry(std::string_view definition, int groupMask, int index, double maxAngle);
    static bool MatchesCondition(std::string_view definition, int conditionCode, double conditionValue);

    // --- Housekeeping ------------------------------------------------------
    // Inserts the trouser piece of the structure: type 14, or with the
    // structure's trouser-piece flag 29 (trouser piece among the connecting
    // pieces, position 1) or 30. False (with a message) when no entry is free.
    bool InsertTrouserPiece(bool structureTrouserFlag, int trouserPosition);
    void RemoveTrouserPieces();
    void RemoveEntry(int type, int autoInserted);
    void RemoveEntriesOfType(int type);
    void ResetEntry(int index);
    void ResetAllEntries();
    // Copies the used user entries of other into free entries; false (with a
    // message) when they do not all fit.
    bool MergeEntries(const CZeta& other);
    // Moves one piece of user entry index into target: into its entry of the
    // same kind, name and angle, else into its first empty user entry, which
    // takes the entry's values. The source entry is emptied with its last
    // piece. The target's index, or -1 (nothing moved) when it has neither.
    int VerschiebeStueck(int index, CZeta& target);
    // The zeta of the first user entry of type 12; false and 0 when none.
    bool FindBranchEntry(double* zeta) const;
    // The transition settings handed down (kind, manual zeta, cone angle)
    // become the outlet transition; the own inlet settings (ownInlet) or the
    // previous outlet settings go back in their place.
    void TauscheUebergang(bool ownInlet, int* kind, double* zeta, double* angle);
    // A user entry from firstIndex to 3 is a mitre or a fixed bend.
    bool HasBendEntry(int firstIndex) const;

    // --- Value-owner interface ---------------------------------------------
    void SetDefault(CWerte& item) override;
    void SaveDefaults() override {}
    void OnUnitChanged(CWerte&) override {}
    bool OnValueChanged(CWerte& item) override;
    void SetProposal() override {}
    std::string_view GetClassKey() const override { return "ZETA"; }
    bool Validate(std::string* message, std::vector<int>* failedIds) override;

    void Serialize(archive::CArchive& ar) override;

    // --- Members -----------------------------------------------------------
    std::array<ZetaEntry, kEntries> m_Entries;
    CWString m_AbsorberChoice;       // 1215
    CWString m_AbsorberName;         // 1106
    CWDouble m_AbsorberLoss;         // 1108, Pa
    CWDouble m_AbsorberZeta;         // 1109
    int m_nAbsorberMode = 1;         // 1: by its pressure loss; 0: its zeta enters the total
    CWShort m_InletKind;             // 1157, ZetaUebergang
    CWDouble m_InletZeta;            // 1105: manual zeta, shows the computed one
    CWDouble m_InletAngle;           // 1104: cone angle
    CWShort m_OutletKind;            // 1132
    CWDouble m_OutletZeta;           // 1107
    CWDouble m_OutletAngle;
    CWShort m_DamperKind;            // 1216
    CWDouble m_DamperZetaOpen;       // 1218
    CWDouble m_DamperZetaClosed;     // 1220
    CWString m_DamperText1;          // 1216
    CWString m_DamperText2;          // 1217
    int m_nNotice = 0;               // kZetaHinweis...
    std::uint8_t m_bOwnedByPage = 0; // the page that shows the set deletes it

private:
    void serializeInto(archive::CArchive& ar);
    double storeTransition(int index, int type, double zeta);
    bool isUserEntry(int index) const { return index >= 0 && index < kUserEntries; }
};

}  // namespace kestrel
