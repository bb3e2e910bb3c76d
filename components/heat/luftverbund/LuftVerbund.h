#pragma once
// The combustion-air composite ("Verbrennungsluftverbund") of connected rooms.
//
// Per occupancy, a tree of rooms proves that the installation room and the
// rooms joined to it supply the combustion air of the heat generator:
// "Schutzziel 1" by room volume, "Schutzziel 2" by the air volume flow the
// rooms let in against what the appliances and exhaust devices take.
//
// The tree: the project node has the occupancy nodes as its first child and
// their siblings (rising occupancy number); each occupancy node has its
// installation room as first child; connected rooms hang below the
// installation room as its children and their siblings. Nodes own their
// first child and next sibling.

#include "calc/ausgabe/AusgabeZeile.h"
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

class CVerbLuft;
class CVerbLuftTRGI;

// Kinds of a node of the room tree.
namespace LVKnoten {
inline constexpr int kProjekt = 0;
inline constexpr int kBelegung = 1;
inline constexpr int kAufstellraum = 2;
inline constexpr int kRaum = 3;
}  // namespace LVKnoten

// Appliance groups of an occupancy record.
namespace LVGruppe {
inline constexpr int kRaumvolumen = 1;        // proved by room volume; air need from the heat output
inline constexpr int kFeuerraumoeffnung = 2;  // air need from the fire-chamber opening
}  // namespace LVGruppe

// One occupancy's inputs and results.
struct LVBelegung {
    LVBelegung();

    void CopyFrom(const LVBelegung& other);
    // The layout of file version v (the fuel text and the available air from 26).
    void Serialize(archive::CArchive& ar, int v);

    std::int32_t m_nErster = 0;  // kept and stored
    std::int32_t m_nGruppe = 0;  // LVGruppe, or another value: air need from the heat output
    std::int32_t m_nDritter = 0; // kept and stored
    CWDouble m_Leistung;         // nominal heat output Q, kW
    CWDouble m_Oeffnung;         // fire-chamber opening, m2
    CWDouble m_Zuluftdruck;      // supply-air pressure, Pa
    double m_dVolumenBenoetigt = 0.0;  // required room volume, m3
    double m_dLuftBenoetigt = 0.0;     // required air volume flow, m3/h
    double m_dLuftVorhanden = 0.0;     // available air volume flow, m3/h
    std::int32_t m_nVierter = 0;       // not stored
    std::string m_strBrennstoff;       // printed as "Brennstoff"
};

// The dimensions of a room, from which its volume follows.
class CRaum : public CQMTBase {
public:
    CRaum();
    CRaum(const CRaum&) = default;
    CRaum& operator=(const CRaum&) = default;
    ~CRaum() override = default;

    void CopyFrom(const CRaum& other) { *this = other; }
    // Length, width, floor area, height, volume, the area-entered flag.
    void Serialize(archive::CArchive& ar);

    void SetDefault(CWerte&) override {}
    void SaveDefaults() override {}
    void OnUnitChanged(CWerte&) override {}
    // Floor area from length and width (unless it is entered), volume from
    // height and floor area.
    bool OnValueChanged(CWerte& item) override;
    void SetProposal() override {}
    std::string_view GetClassKey() const override { return "RAUMVERBUND"; }
    bool Validate(std::string* message, std::vector<int>* failedIds) override;

    CWDouble m_Laenge;        // 1218, m
    CWDouble m_Breite;        // 1219, m
    CWDouble m_Grundflaeche;  // 1220, m2
    CWDouble m_Hoehe;         // 1222, m
    CWDouble m_Volumen;       // 1221, m3
    std::int32_t m_nFlaecheEingegeben = 0;  // 1: the floor area is entered directly
};

// One node of the room tree.
class CLVRaum : public archive::CObject {
    KESTREL_DECLARE_DYNCREATE(CLVRaum);

public:
    // Picture kinds of GetBildNr.
    enum class Bild { Tuer, Feuerstaette, Zuluft, Abluft, Fenster };

    CLVRaum();
    CLVRaum(int kind, int occupancy, std::string name);
    CLVRaum(const CLVRaum&) = delete;
    CLVRaum& operator=(const CLVRaum&) = delete;
    // Releases the subtree without recursing along long chains.
    ~CLVRaum() override;

    // Values, name, number, kind, occupancy; the dimensions and the duct as
    // new copies (or none); not the links.
    void CopyFrom(const CLVRaum& other);
    // A deep copy of this node, its children and its following siblings.
    std::unique_ptr<CLVRaum> CopyTree() const;
    // The thirteen values, name, number, kind, occupancy; from file version
    // 26 the dimensions and the duct, each behind an int flag.
    void Serialize(archive::CArchive& ar) override;

    // --- Tree ----------------------------------------------------------------
    // Nodes of this node, its children and its following siblings.
    int CountNodes() const;
    // Drops the children and the following siblings.
    void DeleteTree();
    // Paths into the numbers: this node gets path, its first child path + "R",
    // its next sibling path + "L".
    void AssignPaths(const std::string& path);
    // Places node by a path of AssignPaths relative to this node. A path
    // through a missing node or onto a taken place is a damaged file (ArchiveError).
    void PlaceByPath(std::unique_ptr<CLVRaum> node, std::string_view path);
    // Places a node of a file before version 39 (this is the project node).
    void InsertByNumber(std::unique_ptr<CLVRaum> node);
    // Numbers "%d" from counter in pre-order (node, children, siblings).
    void NumberNodes(int& counter);
    // Every node of the subtree with a duct takes the duct's largest volume
    // flow as its supply-air volume flow.
    void CalcVerbLuftAll();

    // --- Air balance ---------------------------------------------------------
    // Air need (m3/h): exhaust air plus the additional fireplace's part.
    double GetLuftBedarf() const;
    // Available air (m3/h): supply air (none while ohneZuluft is set) plus
    // the joint air of the windows.
    double GetLuftVorhanden(bool ohneZuluft);
    // Adds need and available air of node, its following siblings and, where
    // the air passes, their subtrees.
    static void SumLuftbilanz(CLVRaum* node, double& benoetigt, double& vorhanden, bool ohneZuluft);
    // Joint air of a room of volume v (m3/h, to 1/10).
    static double RaumluftVolumenstrom(double v);
    static double FugenluftKurve1(double v);
    static double FugenluftKurve2(double v);
    static double FugenluftKurve3(double v);
    // The bitmap resource of a picture kind and value; 0 for none.
    static int GetBildNr(Bild bild, int kind);

    // --- Values ---------------------------------------------------------------
    CWShort m_FeuerArt;        // 1215: additional fireplace kind, 0 none
    CWDouble m_FeuerLeistung;  // 1218, kW
    CWDouble m_FeuerOeffnung;  // 1218, m2
    CWDouble m_Oberflaeche;    // 1218, m2
    CWShort m_ZuluftArt;       // 1220: 0 no opening, 1 fan, 2 opening, 3 duct to the open
    CWDouble m_Zuluft;         // 1223, m3/h; state not 0 while it comes from the duct
    CWShort m_AbluftArt;       // 1221: codes as the supply air
    CWDouble m_Abluft;         // 1222, m3/h
    CWDouble m_Volumen;        // 1219, V in m3
    CWShort m_TuerArt;         // 1217
    CWShort m_FensterArt;      // 1216: 0 none, 1 with seal, 2 without seal
    CWDouble m_WeiterWert;     // stored, no attributes
    CWDouble m_Anrechenbar;    // creditable volume flow (m3/h), set by the output
    std::string m_strName;
    std::string m_strNummer;   // node number or tree path
    std::unique_ptr<CRaum> m_pRaum;
    std::unique_ptr<CVerbLuftTRGI> m_pVerbLuft;
    std::unique_ptr<CLVRaum> m_pNext;
    std::unique_ptr<CLVRaum> m_pChild;
    std::int32_t m_nFrei = 0;
    std::int32_t m_nArt = LVKnoten::kRaum;
    std::int32_t m_nBelegung = 0;

private:
    void initItems();
};

// The balance of one occupancy: its numbers and the texts of the page's "Bilanz" group.
struct LVBilanz {
    bool schutzziel1 = false;      // the appliance group proves by room volume
    double volumenVorhanden = 0.0; // m3
    double volumenBenoetigt = 0.0;
    double luftVorhanden = 0.0;    // m3/h
    double luftBenoetigt = 0.0;
    std::string volumenVorhandenText;
    std::string volumenBilanzText;
    std::string luftBilanzText;
    std::string luftBenoetigtText;
    std::string luftVorhandenText;
    std::string brennstoffText;
    std::string zuluftdruckText;
    std::string leistungLabel;
    std::string leistungText;
};

class CLuftVerbund : public archive::CObject, public CQMTBase {
    KESTREL_DECLARE_DYNCREATE(CLuftVerbund);

public:
    static constexpr std::string_view kClassKey = "RAUMVERBUND";

    // N records, the two profile switches, the project node with "Belegung 1"
    // and its "Aufstellraum".
    CLuftVerbund();
    CLuftVerbund(const CLuftVerbund&) = delete;
    CLuftVerbund& operator=(const CLuftVerbund&) = delete;
    ~CLuftVerbund() override = default;

    void CopyFrom(const CLuftVerbund& other);
    // Reads into a copy: a short or damaged file throws and leaves the composite as it was.
    void Serialize(archive::CArchive& ar) override;

    // Balance of the current occupancy into its record and the page's texts;
    // an occupancy without its node or installation room gives zeros.
    LVBilanz CalcBilanz();
    // Before a calculation's results are shown: the ducts of the whole tree,
    // then the balance of every occupancy of the tree into its record.
    void CalcAll();
    // Supply-air volume flow of the current occupancy's installation room
    // while it comes from the room's duct, else 0.
    double GetAufstellraumDruck() const;
    // Copies the current occupancy's installation-room duct into duct when
    // the room has a supply-air kind.
    bool GetAufstellraumVerbLuft(CVerbLuft& duct) const;
    // Output lines of the whole tree.
    void AddAusgabe(AusgabeZeilen& lines, int& counter);

    // The occupancy node of a (from 1) and its installation room; null when missing.
    CLVRaum* FindBelegung(int a) const;
    CLVRaum* FindAufstellraum(int a) const;
    // The record of an occupancy (from 1); null outside the records.
    LVBelegung* Belegung(int a);

    // --- CQMTBase ---------------------------------------------------------------
    void SetDefault(CWerte&) override {}
    void SaveDefaults() override {}
    void OnUnitChanged(CWerte&) override {}
    // The current node's volume drops its dimensions, its supply air its duct.
    bool OnValueChanged(CWerte& item) override;
    void SetProposal() override {}
    std::string_view GetClassKey() const override { return kClassKey; }
    bool Validate(std::string*, std::vector<int>*) override { return false; }

    std::unique_ptr<CLVRaum> m_pRoot;
    std::vector<LVBelegung> m_Belegungen;
    std::string m_strBemerkung;
    std::int32_t m_nRegel = 0;              // "Luftverbund"/"TrgiZvshk"
    std::int32_t m_nLeitungUebernehmen = 0; // "Luftverbund"/"CalcWithVll", check box 1749
    CLVRaum* m_pAktuell = nullptr;          // the node selected in the page
    int m_nAktBelegung = 1;

private:
    void serializeMembers(archive::CArchive& ar, int v);
    void addBelegung(AusgabeZeilen& lines, int& counter, CLVRaum& node);
    void addRaum(AusgabeZeilen& lines, int& counter, CLVRaum& node);
};

}  // namespace kestrel
