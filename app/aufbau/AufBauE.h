#pragma once
// The system structure: how the firing installation of one project is built.
//
// Which components exist follows from it (the document rebuilds its arrays
// and its module tree from it): air-flue system or not and how the
// combustion air runs, shaft and rear ventilation (the structure code), the
// number of connecting-piece and chimney sections, trouser piece, secondary
// air, heat exchanger and, for multiple occupancy, the heat generators per
// floor with their connections, groups, rooms and the operating cases the
// proof considers. It owns the basic data of the calculation.
//
// Grid sizes: BelegungCount() floor rows and BelegFstCount() positions per
// floor. They belong to each structure object: a new structure takes the
// pair the profile gives ("Global"/"Belegung", "BelegFst"; read once per
// run), a copy takes its source's, a loaded one the file's. So a second
// document read with other counts never leaves another structure with grids
// that do not fit, and structures of different sizes never compare equal.

#include "calc/ergebnis/ErgebnisMF.h"
#include "calc/grunddaten/AnlagenZugriff.h"
#include "calc/grunddaten/Grunddaten.h"
#include "calc/kennlinie/WRZKennlinie.h"
#include "calc/klassifizierung/Klassifizierung.h"
#include "components/flue/rohr/RohrAufbau.h"
#include "components/flue/schorn/AbschnittUmfeld.h"
#include "components/heat/waerme/WaermeAufbau.h"
#include "foundation/app/PageFactory.h"
#include "foundation/values/QMTBase.h"
#include "foundation/values/WShort.h"
#include "foundation/values/WString.h"
#include "platform/archive/Archive.h"
#include "platform/archive/Object.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrel {

class CVarianteTable;
class CWaerme;

// A rectangular grid of integer value items, row by row.
class CWShortGrid {
public:
    CWShortGrid() = default;
    // rows x columns fresh items (value 0); a negative size counts as 0.
    CWShortGrid(int rows, int columns);

    int GetRows() const noexcept { return m_nRows; }
    int GetColumns() const noexcept { return m_nColumns; }
    bool Contains(int row, int column) const noexcept {
        return row >= 0 && row < m_nRows && column >= 0 && column < m_nColumns;
    }
    // Throws std::out_of_range outside the grid.
    CWShort& At(int row, int column);
    const CWShort& At(int row, int column) const;
    // Null outside the grid.
    CWShort* Cell(int row, int column) noexcept;
    const CWShort* Cell(int row, int column) const noexcept;
    // The value, 0 outside the grid.
    int Value(int row, int column) const noexcept;

    // The other grid's size and items (metadata, undo texts and values).
    void Assign(const CWShortGrid& other);
    void SetAll(int value);

private:
    int m_nRows = 0;
    int m_nColumns = 0;
    std::vector<CWShort> m_Cells;
};

// One heat generator's rectangle of the occupancy diagram.
struct CBelegZelle {
    int left = 0, top = 0, right = 0, bottom = 0;
    int floor = 0;     // from 1
    int position = 0;  // from 1
};

// One drawing step of the occupancy diagram, in client pixels (y downwards).
struct AufbauStrich {
    enum class Art { Rechteck, Linie, Text };
    Art art = Art::Linie;
    int stift = 1;                 // pen width
    std::uint32_t farbe = 0xFF8000;  // 0xRRGGBB
    bool fuellen = false;          // a rectangle filled with the colour
    std::vector<std::pair<int, int>> punkte;  // rectangle: two corners; line: the points; text: its place
    std::string text;
    bool rechtsbuendig = false;    // a text that ends at its place
};

// The occupancy diagram: what to paint, and the layout it was made with.
struct AufbauZeichnung {
    std::vector<AufbauStrich> striche;
    bool kaminRechts = false;  // the chimney stands at the right (some floor has more than 3)
    int zeilenHoehe = 0;       // the step between two occupied floors
};

// Label flags of the occupancy diagram.
namespace AufbauBeschriftung {
inline constexpr int kWaerme = 1, kVerb = 2, kSchorn = 4;
}

// An entry the structure adds under its own item of the tree of input masks.
struct MaskTreeEntry {
    unsigned textId = 0;
    int data = 0;  // 1 occupancy table, 2 groups, 3 connecting pieces, 4 components, 5 proof
    bool operator==(const MaskTreeEntry&) const = default;
};

// The structure codes the structure page offers, with their texts.
struct SchachtCodeEintrag {
    std::uint32_t code;
    unsigned groupTextId;  // 0: a leaf without group
    unsigned leafTextId;
};
const std::vector<SchachtCodeEintrag>& SchachtCodeTabelle();

// Document value 2 of the active document: nonzero for multiple occupancy.
int IsMehrfachbelegung();

class CAufBauE : public archive::CObject,
                 public CQMTBase,
                 public IAufBauEWerte,
                 public IAufBauEFeuerstaette,
                 public IAufBauEBetriebsweise,
                 public IAufBauEMehrfach,
                 public IAufBauERohr,
                 public IAufBauEWaerme,
                 public IAufBauEAbschnitt {
    KESTREL_DECLARE_DYNCREATE(CAufBauE);

public:
    CAufBauE();
    CAufBauE(const CAufBauE&) = delete;
    CAufBauE& operator=(const CAufBauE&) = delete;
    ~CAufBauE() override;

    // --- Sizes ---------------------------------------------------------------
    int BelegungCount() const noexcept { return m_nBelegungCount; }
    int BelegFstCount() const noexcept { return m_nBelegFstCount; }
    // New counts and RebuildGrids.
    void SetCounts(int belegungCount, int belegFstCount);
    // The pair a new structure takes: "Global"/"Belegung" and "BelegFst" read
    // at the first construction of the run; a value up to 5 (also a negative
    // one) gives 5, a larger one is taken.
    static std::pair<int, int> ProfileCounts();
    // Forgets the pair read from the profile (tests).
    static void ForgetProfileCounts();
    // Files hold the counts themselves; larger ones are a damaged file.
    static constexpr int kMaxCount = 255;

    // The per-floor arrays and the twelve grids anew for the current counts.
    void RebuildGrids();
    // The control id of a cell of the occupancy pages; 0 outside the table.
    static unsigned short GetGridControlId(int row, int column);

    // --- Copy and comparison ---------------------------------------------------
    // Everything but Unveraendert and the cell list; takes the other's counts.
    CAufBauE& CopyFrom(const CAufBauE& other);
    bool IsEqual(const CAufBauE& other) const;
    bool IsDifferent(const CAufBauE& other) const { return !IsEqual(other); }

    // --- Structure code ----------------------------------------------------------
    // True when the code has the mask's digit at every hex position where the mask's digit is not 0.
    bool MatchSchachtCode(std::uint32_t mask) const override;
    static bool MatchSchachtCode(std::uint32_t code, std::uint32_t mask);
    // 3 concentric, 2 rear-ventilated, 1 not rear-ventilated, 0 none.
    int GetHinterlueftung() const override;
    // Radio index of the basic-data page: 1 for 2, 2 for 3, else 0.
    int GetHinterlueftungIndex() const;
    bool IsLas() const;
    int GetLage() const { return m_Lage.GetValue(); }
    // Types 1 to 20 of a transferred component set; others change nothing.
    void SetSchachtCodeByTyp(int type);
    // Pressure mode, wetness, placement, code, Zuluft and the altitude of other; then validates.
    void CopyAufbauCode(const CAufBauE& other);

    // --- Variants ---------------------------------------------------------------------
    // "%d %d %d %d %d %d": Ueberdruck, Feucht, Zuluft, Lage, SchachtCode (decimal), Aufsatz.
    std::string GetVarianteConfig() const;
    // Aufsatz 0, then up to six integers in that order; missing ones stay.
    void SetVarianteConfig(std::string_view text);
    // Looks the name up in table VARIANTE and applies its configuration;
    // false (options unchanged) when the table or the record is missing.
    bool LoadVariante(CVarianteTable& table, std::string_view name);
    // Stores GetVarianteConfig() as a new record of table VARIANTE under the
    // name. A name the table cannot hold as it is (empty, longer than the
    // field, a line break, a character Windows-1252 lacks) is refused with a
    // message; false then, and when the table cannot be written.
    bool SaveVariante(CVarianteTable& table, std::string_view name) const;

    // --- Operation ---------------------------------------------------------------------
    // Presets of S_E, S_H and the third factor by the pressure mode; the zone set by the ventilation.
    void ApplyBetriebsweise();
    // No calculation grid cell is set and OhneIteration is 0.
    bool AreAllBetriebszustaendeChecked() const override;
    // Every calculation grid cell 0 ("Norm") and OhneIteration 0.
    void ResetBetriebszustaende();

    // The entries FillTree adds under the structure's tree item, given the item
    // data of the children it already has.
    std::vector<MaskTreeEntry> GetTreeEntries(const std::vector<int>& existingChildData) const;
    // The six set-up pages on one new copy of this structure; the first page owns the copy.
    void CreatePages(PageList& pages);
    // Takes the copy of the first page back (switching the document's occupancy
    // mode where it must) and validates; returns the new status.
    int UpdateTreeStatus(const PageList& pages);

    void Serialize(archive::CArchive& ar) override;
    // Files before version 54: the variant, pressure mode, wetness, code,
    // Zuluft and placement from Anordnung, AufbauAlt and Sanierung.
    void ConvertPre54();

    // --- CQMTBase -----------------------------------------------------------------------
    void SetDefault(CWerte& item) override;
    void SaveDefaults() override {}
    void OnUnitChanged(CWerte&) override {}
    bool OnValueChanged(CWerte&) override { return false; }
    void SetProposal() override {}
    std::string_view GetClassKey() const override { return kClassKey; }
    // Multiple occupancy only: closes floor gaps by one row, checks the
    // per-floor counts, at least two heat generators, normalises AbschnitteVerb.
    bool Validate(std::string* message, std::vector<int>* failedIds) override;

    // --- Model interfaces (reached by a cross-cast of document value 51) ----------------
    bool IsFeuchtbetrieb() const override { return m_Feucht.GetValue() != 0; }
    bool HatNebenluft() const override { return m_Nebenluft.GetValue() != 0; }
    int GetAnordnung() const override { return m_Anordnung.GetValue(); }
    CGrunddaten* GetGrunddaten() const override { return const_cast<CGrunddaten*>(&m_Grunddaten); }
    int GetHosenstueck() const override { return m_Hosenstueck.GetValue(); }
    int GetArtWrz() const override { return m_ArtWrz.GetValue(); }
    std::uint32_t GetSchachtCode() const override { return static_cast<std::uint32_t>(m_SchachtCode.GetValue()); }
    bool IsZuluftRaumunabhaengig() const override { return m_Zuluft.GetValue() == 1; }
    int GetNebenluftOrt() const override { return m_NebenluftOrt.GetValue(); }
    int GetWaermetauscher() const override { return m_Waermetauscher.GetValue(); }
    int GetOffeneFeuerstaette() const override { return m_ArtWrz.GetValue() == 1 ? 1 : 0; }
    bool IsUeberdruck() const override { return m_Ueberdruck.GetValue() != 0; }
    int GetVerbindungsstueck() const override { return m_AbsVerb.GetValue(); }
    // With a trouser piece: 0 two inner pipes in one shaft, 1 one shaft per inner pipe.
    int GetRingspalt() const override { return m_EinsatzrohrSchacht.GetValue(); }
    int GetBelegungen() const override { return m_AnzBelegung.GetValue(); }
    int GetPlatzierung() const override { return m_Lage.GetValue(); }
    bool IsAbgasAbluftAnlage() const override { return m_AbgasAbluft.GetValue() != 0; }
    int GetBelegAbluft(int row) const override { return BelegAbluft(row); }
    bool HatUeberstroem() const override { return m_Ueberstroem.GetValue() != 0; }
    int GetWaermeerzeugerAnzahl(int belegung) const override;
    bool IsAusgeschlossen(int raster, int belegung, int waermeerzeuger) const override;

    // IAufBauEAbschnitt: the top extension (control 1407), the section
    // option (control 1037), the trouser piece after EN 13384-1 and, per
    // occupancy from 1, the heat generators and the cascade connection.
    bool HatAufsatz() const override { return m_Aufsatz.GetValue() != 0; }
    bool IsZweiAbschnitte() const override { return m_Aufsatz.GetValue() != 0; }
    bool IsAbschnittOption() const override { return m_AbsSchorn.GetValue() != 0; }
    int GetAbsSchorn() const override { return m_AbsSchorn.GetValue(); }
    bool IsHosenstueckFlag() const override { return m_HoseEN13384.GetValue() != 0; }
    int GetWaermeAnzahl(int occupancy) const override { return BelegAnzWrz(occupancy - 1); }
    bool IsKaskade(int occupancy) const override { return BelegVerbArt(occupancy - 1) == 0; }
    // Per-floor values, 0 for a row outside the arrays.
    int BelegAnzWrz(int row) const noexcept;
    int BelegVerbArt(int row) const noexcept;
    int BelegAbluft(int row) const noexcept;

    static constexpr std::string_view kClassKey = "INIT-EINFACH";

    // --- Fields, in the order of old ----------------------------------------------------
    CWShort m_Anordnung;
    CWShort m_AufbauAlt;
    CWShort m_AbsSchorn;
    CWShort m_Sanierung;
    CWShort m_Aufsatz;
    CWShort m_AbgasAbluft;
    CWShort m_Hosenstueck;
    CWShort m_EinsatzrohrSchacht;
    CWShort m_HoseEN13384;
    CWShort m_AbsVerb;
    CWShort m_AnzWrz;
    CWShort m_ArtWrz;
    CWShort m_Zuluft;
    CWShort m_Nebenluft;
    CWShort m_NebenluftOrt;
    CWShort m_Waermetauscher;
    CWShort m_Ueberstroem;
    CWShort m_AnzBelegung;

    std::vector<CWShort> m_BelegAnzWrz;
    std::vector<CWShort> m_BelegVerbArt;
    std::vector<CWShort> m_BelegAbluft;

    // BelegungCount() x 2 BelegFstCount().
    CWShortGrid m_GruppeWrz;
    CWShortGrid m_GruppeReserve;
    CWShortGrid m_GruppeVerb;
    CWShortGrid m_GruppeSchorn;
    CWShortGrid m_RaumWrz;
    CWShortGrid m_AbschnitteVerb;
    // BelegungCount() x BelegFstCount(): 0 "Norm", 1 "Aus", 2 "-".
    CWShortGrid m_VolllastAlle;
    CWShortGrid m_TeillastAlle;
    CWShortGrid m_VolllastEinzel;
    CWShortGrid m_TeillastEinzel;
    // The heat generator's cell of the single cases at full or part load is "Norm" ...
    bool EinzelfallNorm(const CWaerme& w, bool teillast) const;
    // ... and, at part load, part load is possible: its single case runs.
    bool EinzelfallLaeuft(const CWaerme& w, bool teillast) const;
    CWShortGrid m_Temperaturbedingung;
    CWShortGrid m_MaxUnterdruck;

    CWShort m_OhneIteration;
    CWString m_Variante;
    CWShort m_Ueberdruck;
    CWShort m_Feucht;
    CWShort m_Lage;
    CWShort m_SchachtCode;
    int m_nVarianteRecNo = -1;
    CGrunddaten m_Grunddaten;
    std::uint8_t m_bUnveraendert = 1;
    std::vector<CBelegZelle> m_Zellen;

    // --- Occupancy diagram (AufBauEZeichnung.cpp) ----------------------------------------
    // The diagram for a client area of width x height; records the heat
    // generators' cells anew.
    AufbauZeichnung DrawAlternateHighlight(int width, int height, int flags);
    // The first cell of the last drawing that holds the point.
    bool HitTestCell(int x, int y, int& floor, int& position) const;
    bool GetCellRect(CBelegZelle& rect, int floor, int position) const;

private:
    void SetOptionAttributes();
    void SerializeMembers(archive::CArchive& ar);
    void SerializeBelegung(archive::CArchive& ar);
    void SerializeBelegungAlt(archive::CArchive& ar, int version);
    // The six calculation grids in the order of old.
    std::vector<CWShortGrid*> CalcGrids();
    std::vector<const CWShortGrid*> CalcGrids() const;

    int m_nBelegungCount = 0;
    int m_nBelegFstCount = 0;
};

}  // namespace kestrel
