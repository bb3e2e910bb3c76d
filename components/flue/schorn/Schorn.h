#pragma once
// The chimney section: one vertical piece of the flue-gas path between the
// connecting pieces (or the junction that joins them) and the chimney head.
//
// It is a pipe section and stores nothing of its own; what it adds are its
// limits and presets (profile section "Schorn", class key "SCHORN"), the
// metadata of its items, its checks, the product filters on the construction
// types for chimneys, top extensions, inner pipes and shafts, the insulation
// measure of the cross-section optimiser, the pressure walk of its upstream
// subtree, its labels, its input pages with the acceptance of their edits,
// and its output: the tag-description element ABSCHNITT, the dimension
// element and the value lines.
//
// The number pair is (n, 0), n = 1, 2, ... from the bottom; module kind 4.

#include "components/flue/rohr/Rohr.h"
#include "components/flue/schorn/AbschnittUmfeld.h"
#include "foundation/app/PageFactory.h"

#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

class CSchorn : public CRohr {
    KESTREL_DECLARE_DYNCREATE(CSchorn);

public:
    static constexpr std::string_view kClassKey = "SCHORN";

    // Tree entry codes.
    static constexpr int kEintragGeometrie = 1;
    static constexpr int kEintragWiderstaende = 2;

    CSchorn();

    // --- Class-wide limits --------------------------------------------------
    // The "Schorn" limits and the unit choices, read on first use in a run.
    static const AbschnittGrenzen& ReadGrenzwerte();
    // Forgets them, so that the next section reads them again (tests).
    static void ForgetGrenzwerte();

    // --- Module operations ---------------------------------------------------
    // The dimension element "Masse"; empty unless the status is 1.
    void GetMasseXml(std::string& text) override;
    // 9 with a shaft gap of kind 1 or 2, else 1.
    int GetMasseTyp() override;
    // "Abgasanlage senkrecht" with the section number where several exist.
    std::string GetBezeichnung() override;
    // Through a junction upstream only: its inflow value becomes the
    // set-0 state's air value of that step (a missing state takes nothing).
    void GetZuflussWert(double* value, int* count, int step) override;
    // The element ABSCHNITT and the subtree below it.
    void WriteXml(std::string& text, int flag) override;
    // The pressures of the section, then of its upstream subtree merged in;
    // null when the section takes no part in the step. A missing state of the
    // step takes no pressures.
    AbgasZustand* CalcDrueckeTeilbaum(AbgasZustand* state, int arg) override;

    // --- Operations of the pipe section -----------------------------------------
    // Optimiser: a construction type with a higher resistance, or an
    // insulation layer in the ring gap of a chimney in a shaft.
    void ApplyInsulationMeasure() override;
    // Makes the section a top piece: "Aufsatz"/"Höhe" (0.5 m) high, in the
    // open, of the size of the section below, with its default construction
    // type; status 1 when it validates, else 2.
    void SetAufsatzHoehe();
    bool IsProductAllowed() override { return true; }
    // The current record of BAUART for the manufacturer list (false without the table).
    bool IsProductSuitable() override;
    // The long label.
    void GetSectionTitle(std::string* out) override;
    int IsChimneySection() override { return 1; }
    // Numbers and fixed texts only.
    void BuildProductFilter(std::string* out, bool shaft, int manufacturer, int secondManufacturer) override;

    // --- Pages and tree -------------------------------------------------------------
    // The working copy and its pages (construction type, geometry,
    // resistances, then duct, exhaust-air valve and air-transfer opening
    // where they apply); the first page owns the copy.
    void CreatePages(PageList& pages);
    // Takes the edits of the working copy (the owner of the first page) and
    // returns the new status; the child entries receive their images. -1
    // and nothing changed for fewer than three pages.
    int UpdateTreeStatus(const PageList& pages, std::vector<ModulBaumEintrag>* children = nullptr);
    std::vector<ModulBaumEintrag> GetTreeEntries() const;

    // --- CQMTBase -------------------------------------------------------------------
    void SaveDefaults() override {}
    void SetProposal() override {}
    // Gives the coupled items the unit and stores it.
    void OnUnitChanged(CWerte& item) override;
    bool OnValueChanged(CWerte& item) override;
    std::string_view GetClassKey() const override { return kClassKey; }
    bool Validate(std::string* message, std::vector<int>* failedIds) override;
    // The value lines of a step (0 at the end).
    int GetValueLine(int& cursor, ValueLine& line, int step, int flag) override;

    // --- Helpers the connecting piece shares ---------------------------------------------
    // The section has a combustion-air duct by the structure code.
    bool HatVerbrennungsluftleitung() const;
    // The aspect warning of a rectangular cross-section in the restrictive mode.
    static void PruefeSeitenverhaeltnis(const CRohr& section);
    // Copies the unit of item to the items of its group and stores them; false
    // for an item of no group.
    static bool KoppleEinheiten(CRohr& section, CWerte& item, std::string_view classKey);
    // Takes a neighbour's data for a new section (the number pair, the
    // occupancy identity, the inlet flag and the air routing stay).
    static void UebernimmNachbarn(CRohr& copy, const CRohr& neighbour);
    // Line `line` of the chimney section's value lines (0 to 17) for a
    // section of either kind; a connecting piece labels lines 1 to 3 "Lv",
    // "Hv", "Dhv". False when the step lacks the states the line needs.
    static bool WertZeile(const CRohr& section, int line, int step, bool mask, bool verbindung, ValueLine& out);

private:
    void SetItemAttributes(const AbschnittGrenzen& g);
};

}  // namespace kestrel
