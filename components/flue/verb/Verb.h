#pragma once
// The connecting piece: the pipe that leads the flue gas from a heat
// generator (or from a preceding connecting piece) to the chimney section or
// the junction.
//
// Like the chimney section it is a pipe section and stores nothing of its
// own. It differs in its limits (profile section "VERB", class key "VERB"),
// item set-up, checks, labels, product filters, its element VERBSTUECK of the
// tag description and its dimension element, its pages, the three measures
// of the cross-section optimiser, its connection area and the import of the
// section "Verbindungsstück-1" of the text interface file.
//
// Number pair (i, j): in multiple occupancy the occupancy and the position of
// the heat generator whose flue gas it carries; in single occupancy j numbers
// the connecting pieces. Module kind 5.

#include "components/flue/rohr/Rohr.h"
#include "components/flue/schorn/AbschnittUmfeld.h"
#include "components/flue/verb/VerbUmfeld.h"
#include "foundation/app/PageFactory.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

class CVerb : public CRohr {
    KESTREL_DECLARE_DYNCREATE(CVerb);

public:
    static constexpr std::string_view kClassKey = "VERB";
    static constexpr std::string_view kSchnittstellenAbschnitt = "Verbindungsstück-1";

    CVerb();

    // --- Class-wide limits --------------------------------------------------
    // The "VERB" limits and unit choices, read on first use in a run. In a
    // multiple-occupancy project the minimum effective height becomes 0 for
    // the rest of the run.
    static const AbschnittGrenzen& ReadGrenzwerte();
    static void ForgetGrenzwerte();

    // The pipe section's copy, then the connection diameter.
    void CopyFrom(const CRohr& other) override;

    // --- Module operations ---------------------------------------------------
    // The dimension element "Masse", written regardless of the status.
    void GetMasseXml(std::string& text) override;
    // 6 for the first connecting piece (j = 1), else 2.
    int GetMasseTyp() override { return m_nSubNummer == 1 ? 6 : 2; }
    std::string GetBezeichnung() override;
    // The element VERBSTUECK, then the subtree.
    void WriteXml(std::string& text, int flag) override;
    double GetAnschlussQuerschnitt() override { return m_dFlaeche.GetValue(); }

    // --- Operations of the pipe section -----------------------------------------
    void ApplyInsulationMeasure() override;
    // The LAS test on the current record of BAUART (true without the table).
    bool IsProductAllowed() override;
    bool IsProductSuitable() override;
    void GetSectionTitle(std::string* out) override;
    // Numbers and fixed texts only.
    void BuildProductFilter(std::string* out, bool shaft, int manufacturer, int secondManufacturer) override;

    // --- Measures of the cross-section optimiser -------------------------------------
    // Raises the effective height to half the length when it is less.
    void SetMinSteigung();
    // A round cross-section estimated from the heat generator's mass flow.
    void SetQuerschnittWieStutzen();
    // A thermal flue damper with its preset coefficients.
    void SetAbgasklappeThermisch();

    // --- Text interface ---------------------------------------------------------------
    // Fills the connecting piece from section "Verbindungsstück-1" of the file.
    void ReadSchnittstelle(const std::filesystem::path& file);

    // --- Pages and tree ----------------------------------------------------------------
    void CreatePages(PageList& pages);
    // Takes the working copy back (the owner of the first page); -1 and
    // nothing changed for an empty page list.
    int UpdateTreeStatus(const PageList& pages, std::vector<ModulBaumEintrag>* children = nullptr);
    std::vector<ModulBaumEintrag> GetTreeEntries() const;

    // --- CQMTBase ----------------------------------------------------------------------
    void SetDefault(CWerte& item) override;
    void SaveDefaults() override {}
    void SetProposal() override {}
    void OnUnitChanged(CWerte& item) override;
    bool OnValueChanged(CWerte& item) override;
    std::string_view GetClassKey() const override { return kClassKey; }
    bool Validate(std::string* message, std::vector<int>* failedIds) override;
    int GetValueLine(int& cursor, ValueLine& line, int step, int flag) override;

    // The structure code asks for a combustion-air duct and the duct exists.
    bool HatVerbrennungsluftleitung() const;
    // The heat generator upstream, null when there is none.
    IVerbWaerme* GetWaerme() const;
};

}  // namespace kestrel
