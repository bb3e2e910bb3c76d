#pragma once
// The document: one flue-gas system, one project file.
//
// It owns every model object of the system and the calculation settings the
// profile supplies, and answers the keyed query DocValue (keys 0 to 95)
// through which pages, components, the sketch, help and printing read and
// set its state without holding a document pointer. CKestrelApp::
// QueryActiveDocument finds the document a query is meant for through the
// document registry (DocumentRegistry.h): only user documents register
// there, never the undo and comparison copies.
//
// Components whose classes are not part of the program yet have their place
// here (see the members marked so); the keys that need them answer their
// default until they exist.

#include "app/aufbau/AufBauE.h"
#include "app/doc/DocKomponenten.h"
#include "app/doc/InfoText.h"
#include "app/doc/Skizze.h"
#include "app/projekt/Projekt.h"
#include "app/rechnen/BStatusMF.h"
#include "app/rechnen/UndoListe.h"
#include "calc/ergebnis/Ergebnis.h"
#include "calc/ergebnis/ErgebnisMF.h"
#include "calc/grunddaten/AnlagenZugriff.h"
#include "components/flue/CalcExeption.h"
#include "calc/zeta/Zeta.h"
#include "components/flue/Abzweige.h"
#include "components/flue/SplitLage.h"
#include "components/flue/Modul.h"
#include "components/flue/hosenst/HosenSt.h"
#include "components/flue/schorn/AbschnittUmfeld.h"
#include "components/flue/skopf/KopfUmfeld.h"
#include "app/opti/Opti.h"
#include "components/heat/abgasabluft/AbgasAbluft.h"
#include "components/heat/aufraum/AufRaum.h"
#include "components/heat/luftverbund/LuftVerbund.h"
#include "components/heat/nebenluft/NebenLuft.h"
#include "components/heat/sauger/Sauger.h"
#include "components/heat/waerme/WaermeAufbau.h"
#include "components/heat/wtauscher/WTauscher.h"
#include "foundation/app/PageFactory.h"
#include "foundation/app/ProcessValues.h"  // key 89: SetSegmentWaermebilanzA
#include "foundation/app/ViewChannel.h"
#include "calc/oberfltemp/OberflTemp.h"
#include "foundation/values/WString.h"
#include "platform/archive/Archive.h"
#include "platform/archive/Object.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

class CQMTBase;
class CRohr;
class CSchorn;
class CSKopf;
class CVerb;
class CWaerme;
class CErgebnisListe;
class CWDouble;
class CWShortGrid;
class IDocKopf;

// Commands of the document menu.
namespace DocBefehl {
inline constexpr unsigned kPdf = 41541;
inline constexpr unsigned kEmail = 57612;
inline constexpr unsigned kLageHosenstueck = 41027;
inline constexpr unsigned kSauger = 41033;
inline constexpr unsigned kOberflTemp = 41037;
inline constexpr unsigned kUndo = 40018;
inline constexpr unsigned kRedo = 40019;
inline constexpr unsigned kDruckverhaeltnisse = 41043;
inline constexpr unsigned kLegende = 41536;
}  // namespace DocBefehl

// A user document registers for the keyed query; a copy (undo stack,
// comparison copy) does not.
enum class DocRole { User, Kopie };

// What the start cross-section dialog of the multiple-occupancy optimisation
// ("Startquerschnitt Optimieren", template 377) shows and gives back.
struct OptiQuerschnittWerte {
    double durchmesser = 0.0;  // proposed from the summed mass flows
    double weite1 = 0.0;
    double weite2 = 0.0;
    int form = 0;              // shape of the first chimney section
    int bauart = -1;           // its construction type
};

// What the split dialog ("CDlgSplittRohr", template 366) shows and gives
// back: both resistance lists, the summed length and effective height and
// each part's values (m).
struct SplitRohrWerte {
    int kind = 0;              // 1 the trouser piece, 0 another part
    bool imSchornstein = false;
    int form = 0;              // the trouser piece's leg: shape (0 round ... 3 oval) ...
    double durchmesser = 0.0;  // ... and dimensions, m
    double weite1 = 0.0, weite2 = 0.0;
    CZeta zeta1;               // the first section's resistances
    CZeta zeta2;               // the second's
    double laengeSumme = 0.0;
    double hoeheSumme = 0.0;
    double laenge1 = 0.0, hoehe1 = 0.0;
    double laenge2 = 0.0, hoehe2 = 0.0;
};

// The merge question of two sections ("CDlgZusammRohr", template 371).
struct ZusammRohrSeite {
    CRohr* behalten = nullptr;  // the section that stays
    int kind = 0;               // 1 the trouser piece, 0 another part
    int wert = 0;
};

// The fan page ("CDlgSauger").
struct SaugerSeite {
    CSauger* sauger = nullptr;  // the document's copy for the page
    bool hosenstueck = false;   // the structure has a trouser piece
};

// A notice with a checkbox to stop it ("DlgInfoMuendung", template 509):
// the check box stands for the profile key of that section.
struct InfoSeite {
    unsigned textId = 0;
    std::string abschnitt = "MUENDUNG";
    std::string schluessel = "InfoMuendung";
};

class CProjektSperre;

class CKestrelDoc : public archive::CObject,
                    public IKestrelDocWerte,
                    public IAbschnittDokument,
                    public IKopfDokument,
                    public IWaermeDokument {
    KESTREL_DECLARE_DYNCREATE(CKestrelDoc);

public:
    // A user document (the framework's creation, the document template).
    CKestrelDoc();
    explicit CKestrelDoc(DocRole role);
    ~CKestrelDoc() override;
    CKestrelDoc(const CKestrelDoc&) = delete;
    CKestrelDoc& operator=(const CKestrelDoc&) = delete;

    DocRole Role() const noexcept { return m_role; }

    // The keyed query. Keys answering a double or a text answer the address
    // of one shared static double or string, valid until the next query on
    // any document. A key above 95 (compared unsigned) answers 0, and so does
    // a key that names an array element the document does not have.
    std::intptr_t DocValue(int key, std::intptr_t a, std::intptr_t b);

    // --- IKestrelDocWerte ----------------------------------------------------------
    // Marks the document modified; a set flag also clears the calculated flag
    // (and its global copy) and refreshes the views.
    void SetModifiedFlag(bool modified) override;
    double GetStandortHoehe() const override { return m_Projekt.m_dStandortHoehe; }
    double GetEmpfaengerHoehe() const override { return m_Projekt.m_dEmpfaengerHoehe; }
    bool IsModified() const noexcept { return m_bModified; }

    // --- Views -------------------------------------------------------------------------
    // The channel to the document's views: the attached one, else the own queue.
    IViewChannel& View();
    // Not owned; null returns to the own queue.
    void AttachView(IViewChannel* channel) { m_pView = channel; }
    ViewQueue& OwnViewQueue() noexcept { return m_ViewQueue; }

    // --- Services ---------------------------------------------------------------------
    // Bit 1 the pressure part, bit 2 the placement part.
    std::string FormatAnlagenText(int flags) const;
    static std::string FormatQuerschnitt(int shape, const CWDouble& diameter, const CWDouble& width1,
                                         const CWDouble& width2);
    // Replaces the first "@key@" of text with value.
    static std::string ReplacePlaceholder(std::string_view key, std::string_view value, std::string_view text);
    // The operating states of a multiple-occupancy calculation in step order,
    // as the table of internal values and the pressure-conditions dialog list
    // them: the text and the step of every state that ran. The single cases
    // take consecutive steps in heat-generator order, skipping those the
    // structure's grid (or a missing part load) keeps out of the calculation.
    struct BetriebszustandMF {
        enum Art { kAlleMax, kAlleMin, kEinzelMax, kEinzelMin, kDruck, kTemperatur };
        Art art;
        std::string text;
        int schritt;
        const CWaerme* waerme = nullptr;  // the single cases' heat generator
    };
    std::vector<BetriebszustandMF> GetBetriebszustaendeMF() const;
    // Appends the table of internal values of the calculation: heading,
    // legend of the step columns, then the tree's intermediate results in
    // blocks of at most five steps.
    void AddInterneWerte(AusgabeZeilen& lines, int& counter) const;
    // Writes "qmt_allgemein.ini" into the program folder and returns its path.
    std::filesystem::path WriteAllgemeinIni() const;

    // --- Component arrays (DocAnlage.cpp) -----------------------------------------
    // The arrays own their elements as CModul; the typed accessors answer
    // null for an index outside the array or an element of another class.
    int GetWaermeAnzahl() const noexcept { return static_cast<int>(m_arrWaerme.size()); }
    int GetVerbAnzahl() const override { return static_cast<int>(m_arrVerb.size()); }
    int GetSchornAnzahl() const override { return static_cast<int>(m_arrSchorn.size()); }
    CWaerme* GetWaermeAt(int index) const;
    CVerb* GetVerbAt(int index) const;
    CSchorn* GetSchornAt(int index) const;
    // IKopfDokument: the pipe sections in array order.
    CRohr* GetVerb(int index) const override;
    CRohr* GetSchorn(int index) const override;
    // The chimney head (the tree's root; null when the root is no CSKopf).
    CSKopf* GetKopf() const;

    // An empty array receives count new objects; a longer one loses
    // (size - count) objects from index at (from count when at is -1)
    // unless keep is set; a shorter one is filled up with new objects.
    void ResizeWaerme(int count, bool keep = false, int at = -1);
    void ResizeVerb(int count, bool keep = false, int at = -1);
    void ResizeSchorn(int count, bool keep = false, int at = -1);

    // Kind 0, 1, 2: connecting piece 0, 1 (0 when there is only one), 2;
    // 3, 4: chimney section 0; 5: section 1 (0 when only one); 6: section 2.
    // Throws std::invalid_argument for another kind or a missing element.
    CRohr& GetRohr(int kind) const;
    // The value owner of heat generator (kind 2), chimney section (4) or
    // connecting piece (5) with that number pair, or of the head (7); null otherwise.
    CQMTBase* FindQMTBase(int kind, int part1, int part2) const;
    // The current index of that kind becomes the object's index, 0 when it is not in the array.
    void SetCurrentWaerme(const CModul& object) override;
    void SetCurrentVerb(const CRohr& section) override;
    void SetCurrentSchorn(const CRohr& section) override;
    // Every heat generator's positive-pressure flag takes on (and two value
    // states reset with it); entered heat generators get status 2.
    void SetUeberdruckWaerme(bool on);
    // Multiple occupancy: heat generator i takes the room number of room
    // entry i, then points to entry 0 (common room) or to the first entry with its room number.
    void LinkWaermeAufRaum();
    // Cuts every link of the module tree (the head stays as its root).
    void DeleteModulTree();

    // --- IAbschnittDokument -------------------------------------------------------------
    CModul* GetModulBaum() const override { return m_pKopf.get(); }
    int GetVerbStartIndex() const override { return m_nStartIndex; }
    bool IsBauartChanged(const CRohr& edited, const CRohr& stored) const override;
    bool IsQuerschnittChanged(const CRohr& edited, const CRohr& stored) const override;
    void ApplyQuerschnittToAll(CRohr& source) override;
    void ApplyBauartToAll(CRohr& source) override;
    void CopySchornToGroup(CRohr& source) override;
    void CopyVerbToGroup(CRohr& source) override;
    void CopyWaermeToGroup(const CWaerme& source);

    // --- IWaermeDokument --------------------------------------------------------------------
    void WaermeUebernommen(const CWaerme& waerme) override;

    // --- IKopfDokument --------------------------------------------------------------------
    // The smallest inner-wall temperature at the outlet over the
    // chimney sections but the last (9999: none); with the head's
    // insulation kind 1 or 2 also the inner-wall temperatures where the
    // insulation begins, over all sections.
    double FindMinTiob(int step) const override;
    IKopfWaerme* GetErsteWaerme() const override;
    // The fan answers only while it is in use.
    IKopfSauger* GetSauger() const override {
        return m_Sauger.m_nAus == 0 ? const_cast<CSauger*>(&m_Sauger) : nullptr;
    }
    bool IsNebenluftAktiv() const override { return m_AufBau.m_Nebenluft.GetValue() != 0; }

    // --- Building and changing the system (DocAnlage.cpp, DocStruktur.cpp) ------------
    // Rebuild arrays, module tree and sketch from the structure.
    void BuildAnlage();
    void BuildAnlageMF();
    // Takes over an edited structure (only when it differs) and rebuilds.
    // The two flags are the set-up pages' and change nothing here.
    void ApplyAufbau(const CAufBauE& edited, bool rebuild = true, bool validate = true);
    void ApplyAufbauMF(const CAufBauE& edited, bool rebuild = true, bool validate = true);
    // Divides the first connecting piece (chimney section with inChimney)
    // into two around an inserted part (kind 1 the trouser piece, 0 another)
    // through dialog 366; true when it was divided.
    bool SplitRohr(int kind, bool inChimney, bool keep);
    // Joins two sections again through dialog 371; 1 when the user joined them.
    int MergeAbschnitte(int kind, int value, CRohr& removed, CRohr& kept, int& remaining, int& flag);
    // Exchanges the wall-layer sets of the chimney sections from index from
    // on when the chimney goes into (inShaft) or out of a shaft.
    void SetSchachtSchichten(bool inShaft, int from);
    // A secondary-air device joins the chain at link through a new junction.
    void AddNebenLuftJunction(CModul*& link, int place, CModul* section);
    // Multiple occupancy: a new connecting piece at index + 1; the one at
    // index takes the structure, mode value, number (floor + 1, position) and
    // its GruppeVerb group; position then counts down by one.
    void InsertVerbMF(int index, int value, int floor, int& position);

    // Makes this document an equal copy of the source (DocKopie.cpp).
    void CopyDocument(const CKestrelDoc& source);

    // The mixing unit and the heat exchanger; null for a stand-in.
    CAbgasAbluft* GetAbgasAbluft() const { return dynamic_cast<CAbgasAbluft*>(m_pAbgasAbluft.get()); }
    CWTauscher* GetWTauscher() const { return dynamic_cast<CWTauscher*>(m_pWTauscher.get()); }

    // The root of the module tree (the head), null while there is none.
    CModul* TreeRoot() const noexcept { return m_pKopf.get(); }
    // The head as the calculation helpers read it; null without one.
    IDocKopf* Kopf() const;

    // The sketch: the registered node factory (not owned), else the own recording.
    INavFabrik& Skizze() noexcept { return m_pNavFabrik ? *m_pNavFabrik : m_NavAufzeichnung; }
    void SetNavFabrik(INavFabrik* factory) noexcept { m_pNavFabrik = factory; }
    const CNavAufzeichnung& NavAufzeichnung() const noexcept { return m_NavAufzeichnung; }

    // --- Calculation helpers of the drivers (DocRechnen.cpp) -------------------------
    // Start value of an assumed air temperature: for the air-flue structure
    // codes the mean of value and temperature, else the temperature.
    double StartLuftTemperatur(double value, double temperature) const;
    // Corrects the assumed air temperature of the exception's condition set
    // after a failed walk: bisection against a previous exception of the same
    // set whose difference had the other sign (true), else a step of width
    // step against the difference (false); a stop flag restarts both sets
    // (false, the out flags untouched). The exception keeps the value used.
    // Sets rounds to 0 and both not-converged flags.
    bool StepLuftTemperatur(int& rounds, CCalcExeption& record, int& notConverged1, int& notConverged0,
                            double current, double step, const CCalcExeption* previous);
    // The secant search of the mixed-in flow of the component (a secondary-
    // air device or draught diverter) for the current case; step is the step
    // of the same case without mixing. 0 when that case left no draught to
    // mix into; else 1.
    int IterateBeimischung(CModul& component, int mode, int step);
    // Every heat generator takes its cell of the grid (0 "Norm", 1 "Aus", 2
    // "-"); true when no heat generator's cell is 0.
    bool ApplyBetriebsRaster(const CWShortGrid& grid);
    void SetSchrittFlagAll(int flag, int step);
    // No heat generator with a record of that step (set 0 with setZero, else
    // set 1) has its step flag set there.
    bool IsSchrittFrei(int step, bool setZero) const;
    // The next cross-section of the multiple-occupancy optimisation into the
    // chimney sections (the start cross-section from its dialog when all three
    // values are 0); non-zero when the sections were changed.
    int OptimiereQuerschnittMF(double& diameter, double& width2, double& width1);
    // The head's multiple-occupancy result tables from the heat generators'
    // and sections' steps of the variants.
    void FillErgebnisMF();
    void ClearErgebnisListen();
    void SetAbbruch(int value) noexcept { m_nStop = value; }

    // --- Combustion-air composite (DocLuftVerbund.cpp) ---------------------------------
    // The composite's page was confirmed: its copy becomes the document's
    // composite (status 1, document modified). With the duct transfer switch
    // and an installation room whose supply air comes from its duct, that duct
    // goes to the project's installation room (kind 3), the first heat
    // generator's air/flue-gas ratio follows from the duct's air flow, and a
    // calculation is posted.
    void UebernimmLuftVerbund(const CLuftVerbund& seite);

    // --- Calculation command and single-occupancy driver (app/rechnen) --------------
    // Command 40005: takes over the open pages, writes the recovery snapshot,
    // checks the input, runs the driver, keeps the comparison copy and the
    // undo stack up to date. Does nothing on a calculated document.
    void OnBerechnungDurchfuehren();
    // Command 40014: the stored cross-section, then command 40005 with the
    // optimisation running.
    void OnQuerschnittOptimieren();
    // 1 when every component's input is complete and the system is prepared
    // for a calculation; 0 after message 186 (or 1065) and the page command
    // of the first faulty component.
    int CheckEingabe();
    // The flow safety coefficient SE of the basic data by pressure mode, air
    // supply and heat generators, unless the user entered it.
    void SetzeSicherheitsbeiwert();
    // Single occupancy with the optional cross-section optimisation; the
    // document ends calculated unless a case had to be given up.
    void CalcEinfachbelegung();
    // All operating cases once; 0 when a case was given up (the remaining
    // cases are not calculated).
    std::uint8_t CalcBetriebsfaelle();
    // The outer iteration of the current case; 0 when it gave up (message 57350).
    std::uint8_t IterateAnlage();
    // The heat-exchanger page taken back with the position chosen on it (0
    // none, 1 connecting piece, 2 vertical section): the edited copy is
    // taken, validated and its areas computed; a new position changes the
    // structure in single occupancy. True when the structure was applied.
    // The split of the position page (null: none) then goes into the
    // sections before and after the exchanger's position.
    bool WTauscherUebernehmen(const CWTauscher& edited, int position, const SplitLage* lage = nullptr);
    // The secondary-air page taken back alike: the position (-1 none chosen)
    // becomes the structure's "Nebenluft-Ort", the split goes into the
    // sections around it. True when the structure was applied.
    bool NebenLuftUebernehmen(const CNebenLuft& edited, int position, const SplitLage* lage = nullptr);
    // The pipe section that a keyed query 55 to 58 answers for a position code; null for none.
    CRohr* AbschnittAmGeraet(int key, int position);
    // The measures dialog closed with OK: when the edited measures differ
    // from the document's, they are taken and applied, the document is no
    // longer calculated and the view is asked to optimise (40014, when a
    // cross-section measure is chosen) or to calculate (40005). Single
    // occupancy: the condensation-heat measure is also stored in the profile.
    // True when something was applied.
    bool MassnahmenAnwenden(const COpti_E& edited);
    bool MassnahmenAnwenden(const COpti_M& edited);
    // The fan page closed with OK (single occupancy): the edited fan is
    // taken; a fan switched off is reset and the system recalculated (40005);
    // a fan in use makes up the draught of every result, and with the
    // profile's "Sauger"/"DIN18160" the cases run once more for that proof.
    void SaugerUebernehmen(const CSauger& edited);
    // Before the fan page opens: the fan takes the operating data of the
    // calculated system (its case, the draught to spare, the gas at the fan
    // and the flow at the first connecting piece). False without a case.
    bool SaugerBetriebsdaten();
    // The fan page closed: OK takes its copy; otherwise a fan never entered
    // is switched off and the system recalculated.
    void SaugerSeiteGeschlossen(int result);
    // The operating cases again with the fan out of operation (DIN 18160),
    // after the fan page closed with the proof switched on.
    void RechneDin18160();

    // --- Multiple-occupancy driver (app/rechnen/Mehrfachbelegung.cpp) ---------------
    // Every operating variant of EN 13384-2, once or per tried cross-section;
    // the document ends calculated even when variants did not converge (the
    // result tables show which). The stop request leaves it as an integer abort.
    void CalcMehrfachbelegung();
    // The outer iteration of one variant: walks and pressure passes until every
    // heat generator's balance holds (1) or the bounds are reached (0).
    // finalPass limits it to one round; set 1 iterates the assumed air
    // temperature of condition set 1, else that of set 0.
    std::uint8_t IterateAnlageMF(int step, int finalPass, int set);
    // The variants; the three lengths are the optimisation's cross-section
    // (for the progress window). Each answers 1 when it converged.
    std::uint8_t CalcVolllastAlle(double diameter, double side2, double side1, int withoutIterations);
    std::uint8_t CalcTeillastAlle(double diameter, double side2, double side1, int withoutIterations);
    std::uint8_t CalcVolllastEinzel(double diameter, double side2, double side1, int withoutIterations,
                                    std::uint8_t previousResult);
    std::uint8_t CalcTeillastEinzel(double diameter, double side2, double side1, int withoutIterations,
                                    std::uint8_t previousResult);
    std::uint8_t CalcTemperaturbedingung(double diameter, double side2, double side1, int withoutIterations,
                                         std::uint8_t previousResult);
    // mode 1 full load, 2 part load; the variant's step goes to *stepNumber.
    std::uint8_t CalcMaxUnterdruck(double diameter, double side2, double side1, int withoutIterations,
                                   int* stepNumber, short mode);
    // The pressures of the installation rooms from their heat generators' flows.
    void CalcRaumDruckMF(int step, int caseCode);
    // The heat generator with the smallest overpressure Pwo VL (the first of
    // equal ones) against the profile's limit "Global"/"DVGWPmax".
    void FindMinUeberdruck(int step, int* flag, double* value, double* limit, int* firstNumber, int* secondNumber);
    void KlassifiziereMF();

    // Seams for the parts still to come, called by command 40005.
    // The recovery snapshot (a project file, Wiederherstellung.h), written
    // before the input check; a user document writes it through the active
    // recovery instance.
    std::function<void(CKestrelDoc&)> m_fnRecoverySnapshot;
    // Called after the combustion-air composite has sized the ducts of its
    // room tree and balanced its occupancies (tests watch the order).
    std::function<void(CKestrelDoc&)> m_fnCalcVerbLuftAll;
    void RecoverySnapshotHook() {
        if (m_fnRecoverySnapshot) m_fnRecoverySnapshot(*this);
    }
    void CalcVerbLuftAllHook() {
        // Only a confirmed composite: an untouched one holds no rooms to size.
        if (m_LuftVerbund.GetStatus() == kStatusValid) m_LuftVerbund.CalcAll();
        if (m_fnCalcVerbLuftAll) m_fnCalcVerbLuftAll(*this);
    }

    // --- Document commands (DocBefehle.cpp) ----------------------------------------
    // Whether a command of the document menu is enabled; the commands that
    // the framework or the view enable answer true.
    bool IsBefehlAktiv(unsigned command) const;
    // Undo and redo: open pages close, the newest copy becomes the document,
    // the comparison copy follows it, the views rebuild. Nothing on an empty stack.
    void OnUndo();
    void OnRedo();
    // Splits the first section around the trouser piece and calculates.
    void OnLageHosenstueck();
    // The pressure-ratio dialog; a change marks the document and calculates.
    void OnDruckverhaeltnisse();
    // The legend dialog with info text 50.
    void OnLegende();
    // Command 40007: the remarks editor on the document's remark; a changed
    // remark is taken and marks the document modified, still calculated.
    void OnBemerkungen();
    // The info table's text of a number (key "%3d"), a line of 50 "=" under
    // it; its "%s" gets the program title and numbers fill the placeholders
    // that follow. Empty when the table has no such text.
    static std::string GetInfoText(int number);
    static std::string GetInfoText(int number, std::span<const InfoArg> numbers);
    // The info text after a calculation. Single occupancy: the pressure and
    // temperature conditions of the head's results (the secondary-air cases
    // alone when there are such), a missing secondary-air case and a heat
    // exchanger that heats the flue gas. A new measures object of the
    // occupancy kind analyses the results.
    void GetErgebnisInfo(std::string& out);
    // After a multiple-occupancy calculation: posts the pressure-ratio
    // command when no heat generator works in negative pressure and the
    // pressure check fails.
    void CheckDruckverhaeltnisse();
    // The stand-alone pages over the view, with their template ids.
    std::unique_ptr<IPage> OpenSauger(int& templateId);
    // The surface-temperature page edits a copy of the document's proof,
    // which lives with the page (a PageWithCopy<COberflTemp>); null without a page.
    std::unique_ptr<IPage> OpenOberflTemp(int& templateId);
    // The document's part of the page-close protocol. The surface-temperature
    // page (453): with 1 its copy is taken when it differs (modified), with 2
    // nothing; any other result takes it likewise and, unless flag (the view
    // closes the page itself), posts that result as a command.
    void OnPageClosed(IPage* page, int templateId, int result, bool flag);

    // The path name of the project file; empty for a new document.
    const std::string& GetPathName() const noexcept { return m_strPathName; }
    // The framework's path setting, then, after a store, the companion file
    // (the path's last three characters replaced by "BRX") with the tag
    // description; never onto the project file itself.
    void SetPathName(std::string path, bool addToRecentList = true);
    // Only the path and title (no companion file).
    void SetPathNameOnly(std::string path) { m_strPathName = std::move(path); }
    // Opened while another copy of the program has the project open: it is
    // not saved under its own name.
    bool IsNurLesen() const noexcept { return m_bNurLesen; }
    static std::filesystem::path BegleitPfad(const std::filesystem::path& project);

    // --- Project file and lifecycle (DocArchiv.cpp, DocDatei.cpp) ------------------
    // The whole document into or out of one archive (see DocArchiv.cpp).
    // Reading a version newer than the program's throws NeuereDateiversion
    // before anything changes.
    void Serialize(archive::CArchive& ar) override;
    // Loads a project file into this new document; false after the message
    // (the caller discards the document). An empty file leaves it new. The
    // document holds the project's lock (ProjektSperre.h); a project another
    // copy holds is opened only for reading, after the question.
    bool OnOpenDocument(const std::filesystem::path& path);
    // Stores into path (a new file renamed over the old one) and sets the
    // path; false after the message, the old file and the modified flag kept.
    // Never onto a project that another copy has open.
    bool DoSave(const std::filesystem::path& path);
    // Commands 57603 and 57604.
    void OnDateiSpeichern();
    void OnDateiSpeichernUnter();
    // The question before closing; true lets the document close.
    bool SaveModified();
    // A new document: in the BERECHNUNG start mode the first one loads the
    // transfer file (exceptions of the load reach the caller).
    bool OnNewDocument();
    // Loads this document from the recovery file; a missing file loads nothing.
    void LoadRecoveryFile(const std::filesystem::path& path);
    // Fills this new single-occupancy document from the calculation
    // transfer file and posts the calculation; returns 1.
    int LoadTransferFile(const std::filesystem::path& path);
    // The tag description of the system into text (replacing its content).
    void WriteSystemTags(std::string& text);
    // The description answered when no project is open.
    static constexpr std::string_view kTagsOhneProjekt = "<ABGASANLAGE FORMAT=0></ABGASANLAGE>";
    // The taking back of the project page: the page's project (its
    // confirmation, endWithResult, runs only when it differs) becomes this
    // one, a document without a path gets the default one, and the basic
    // data take the altitude.
    void UebernehmeProjekt(const CProjekt& seite, const std::function<void()>& endWithResult);

    // --- Members, in the order of old ------------------------------------------------
    CAufBauE m_AufBau;
    CAufRaum m_AufRaum;                                 // installation room of single occupancy
    std::vector<std::unique_ptr<CModul>> m_arrWaerme;   // heat generators, in position order
    std::vector<std::unique_ptr<CModul>> m_arrVerb;     // connecting pieces
    std::vector<std::unique_ptr<CModul>> m_arrSchorn;   // chimney sections, bottom first
    AufRaumMFListe m_arrAufRaumMF;                      // room entries of multiple occupancy
    // sketch root CNavigate: comes with the sketch.
    CProjekt m_Projekt;
    // The head: CSKopf comes with the flue-gas path. Until then the tree's
    // root is any module that answers IDocKopf (DocKomponenten.h); the keys
    // and helpers that need the head read it through that interface.
    std::unique_ptr<CModul> m_pKopf;
    CNebenLuft m_NebenLuft;            // secondary-air device
    // The exhaust-air mixing unit and the heat exchanger; the builders place
    // them where the structure asks for them (a test may put a stand-in here).
    std::unique_ptr<CModul> m_pAbgasAbluft;
    std::unique_ptr<CModul> m_pWTauscher;
    CSauger m_Sauger;                  // the fan; switched off while unused
    std::unique_ptr<CSauger> m_pSaugerSeite;  // the copy the open fan page edits
    std::unique_ptr<CSauger> m_pSaugerGeschlossen;  // that of the page closed last, until its window is gone
    // The measures of the last calculation (COpti_E or COpti_M); null before.
    std::unique_ptr<COpti> m_pOpti;
    std::vector<std::unique_ptr<CAbzweige>> m_arrAbzweige;  // one per joining point of the tree
    std::vector<std::unique_ptr<archive::CObject>> m_arrWeitere;  // further owned array
    CHosenSt m_HosenSt;                // trouser piece
    CLuftVerbund m_LuftVerbund;        // combustion-air composite of connected rooms
    COberflTemp m_OberflTemp;          // surface-temperature proof
    int m_nOrtId = 0;                  // record id of the project's location (key 82; print reads it)
    bool m_bGespeichert = false;       // stored: the next SetPathName writes the companion file
    CWString m_Bemerkung;
    std::vector<CModul*> m_ModulListe;
    std::uint8_t m_bSerialisierung = 0;  // serialising or copying: the builders open no dialog
    std::uint8_t m_bSplitDone = 0;       // the first section was split around an inserted part
    int m_nSeitenBefehl = 0;             // page command of a section the split could not take
    int m_nBeschriftung = -1;          // result record the sketch shows; -1 the bar's default
    int m_nAktWaerme = 0;
    int m_nAktVerb = 0;
    int m_nAktSchorn = 0;
    int m_nStartIndex = 0;
    int m_nBerechnet = 0;
    int m_nOptimierung = 0;
    int m_nVergleich = 1;
    int m_nQForm = 0;                  // stored cross-section
    double m_dDurchmesser = 0.0;
    double m_dWeite1 = 0.0;
    double m_dWeite2 = 0.0;
    int m_nBelegungsModus = 0;         // 0 single, 1 multiple occupancy
    int m_nBetriebsVariante = 0;
    int m_nFileType = -1;              // -1 both kinds, 1 single, 2 multiple
    int m_nStopOptimierung = 0;
    int m_nEinRaum = 0;
    int m_nMaxIteration = 500;
    std::uint8_t m_bDinKorrektur = 1;
    int m_nIterationMax = 5;
    int m_nStop = 0;                   // stop request of a multiple-occupancy run (2: the user stopped)
    double m_dLuftTemp1 = 13.5;        // assumed air temperature leaving the annular gap, set 1
    double m_dLuftTemp0 = 24.0;        // the same, set 0
    double m_dMaxDistance = 0.3;
    std::unique_ptr<CDlgBStatusMF> m_pProgressWnd;  // progress window of a multiple-occupancy run
    int m_nKondensation = 0;
    int m_nWmin = 0;
    int m_nGaskonstante = 0;
    int m_nSchichten = 1;
    int m_nEN13384 = 1;
    int m_nDruckFlag = 1;
    std::uint8_t m_bDin18160 = 0;

    // Results of the cross-section optimisation: one result list per tried
    // cross-section (single occupancy) and one result copy per tried
    // cross-section (multiple occupancy).
    std::vector<std::vector<std::unique_ptr<CErgebnis>>> m_arrOptiErgebnisse;
    std::vector<std::unique_ptr<CErgebnis_MF>> m_arrOptiErgebnisseMF;
    // The tried cross-section the single-occupancy optimisation takes: the
    // first whose every case holds, else the first whose pressure conditions
    // all hold (the measure is there for a failed pressure condition), else
    // the first; -1 without candidates.
    int OptiAuswahl() const;
    // That size into the optimised sections (and, under positive pressure,
    // the connecting pieces), as the optimisation applies its sizes.
    void SetzeOptiQuerschnitt(int shape, double d, double w1, double w2);
    // The cross-section the multiple-occupancy optimisation applied last.
    int m_nOptiForm = 0;
    double m_dOptiDurchmesser = 0.0;
    double m_dOptiWeite1 = 0.0;
    double m_dOptiWeite2 = 0.0;

    // The calculation command and the single-occupancy driver.
    std::uint8_t m_bAbbruch = 0;       // an outer iteration gave up
    bool m_bRechnetGerade = false;     // the driver runs: the calculation commands are refused
    int m_nDurchgaenge = 0;            // walks of the outer iterations of the last CalcBetriebsfaelle
    // The application runs a web-interface or file-in/file-out job (not in
    // its debug mode): the optimisation stops at the first fulfilled size and
    // the results are handed over after the calculation.
    bool m_bAutomatikJob = false;
    CUndoListe m_UndoListe;
    std::unique_ptr<CKestrelDoc> m_pVergleich;  // comparison copy: the state of the last calculation

private:
    void Store(archive::CArchive& ar);
    void Load(archive::CArchive& ar);
    void SerializeKomponenten(archive::CArchive& ar);
    // Rows of the combustion-air composite, the fan, the heat exchanger and
    // the mixing unit at version v.
    void SerializeZusatzKomponenten(archive::CArchive& ar, int v);
    // The hand-over of the data-access mode; headVerdicts: selection 1 of
    // the head's value lines also for multiple occupancy.
    void UebergebeDatenzugriff(bool headVerdicts);

    void UndoRedo(bool undo);
    // The fan reset to a new one, never entered; the system recalculated without it (40005).
    void SaugerAusschalten();
    // The single-occupancy info text: the conditions of the head's results
    // and the secondary-air case.
    void GetErgebnisInfoEinzel(std::string& out) const;
    void GetErgebnisText(std::string& out);
    // The head at the root of the tree; invalid_argument without one.
    CSKopf* RechenKopf() const;
    // The first component, from the heat generators up to the head, whose
    // states of the step (every step for -1) hold a value that is not a
    // number; null when all are numbers.
    CModul* NichtEndlicheKomponente(int step) const;
    // After a completed walk: a value that is not a number ends the run as an
    // unsolvable one does, with message 57350 and the component named
    // (CRechenAbbruch with kKeineZahl). Checked at once, before the next walk
    // spreads it (multiple occupancy feeds the flows back).
    void PruefeEndlich(int step);
    // Every section has the records of both condition sets the classification reads.
    bool KlassifizierbarMF() const;
    // The measures of multiple occupancy ask for a fan ("Rauchsauger").
    bool IsRauchsaugerMassnahmeMF() const;
    // The measures are consumed by each calculation.
    void VerwerfeMassnahmenMF();
    // The rounds of a variant (the skeleton every variant shares).
    std::uint8_t VarianteRunden(int art, int step, int set, int withoutIterations);
    std::uint8_t CalcEinzel(bool teillast, double diameter, double side2, double side1, int withoutIterations);
    // The head takes the first chimney section's area and shape as its reference.
    CSKopf* KopfBezugMF();
    // The variant's step: the current step index + 1 (0 while it is -1).
    int NaechsterSchrittMF();
    void ZeigeStatusMF(unsigned textId, int number1 = -1, int number2 = -1);
    int m_nSaugerMassnahmeMF = 0;
    // The overpressure check of the full-load variant, for the head's result.
    struct UeberdruckPruefungMF {
        bool ran = false;
        int flag = 0;
        double value = 0.0;
        double limit = 0.0;
        int first = 0;
        int second = 0;
    } m_UeberdruckMF;
    double m_dOptiAnzeige[3] = {0.0, 0.0, 0.0};  // the optimisation's cross-section the status shows
    void OptimiereQuerschnitt(int last);
    // After the last size: the document takes the chosen size and its
    // results, so that it shows what the cross-section table marks.
    void UebernimmOptiAuswahl();
    void Klassifiziere(const CErgebnisListe& ergebnisse, const CWaerme& erste);
    // Shows the message (with a line naming what is wrong, when given),
    // makes value the current index and opens the page; answers 0.
    int MeldeEingabeFehler(unsigned message, int* index, int value, unsigned page, const std::string& detail = {});

    // The first valid module of an array with that number pair, or null.
    static CModul* FindByNummer(const std::vector<std::unique_ptr<CModul>>& array, std::intptr_t first,
                                std::intptr_t second);
    // Element i, or null when there is none.
    static CModul* ElementAt(const std::vector<std::unique_ptr<CModul>>& array, std::size_t i);
    std::intptr_t ByPositionCode(std::intptr_t code) const;

    // The builders' steps (DocAnlage.cpp).
    void SetLuftFuehrung(CSchorn& section, int index, bool& firstCounterflow);
    void SetLuftFuehrungMF(CSchorn& section);
    void PrepareSchornMF(CSchorn& section);
    void SetVerbLuft(CVerb& piece);
    // Connecting pieces of a floor (positions and their further sections).
    static int AnzahlVerbMF(const CAufBauE& s, int floor);
    static int GruppeSchornMF(const CAufBauE& s, int number);
    // The removals of a multiple-occupancy structure change (DocStruktur.cpp);
    // the caller has cut the module tree before.
    void RemoveWaermeMF(CAufBauE& neu);
    void RemoveEtagen(CAufBauE& neu);

    DocRole m_role = DocRole::User;
    CNavAufzeichnung m_NavAufzeichnung;
    INavFabrik* m_pNavFabrik = nullptr;
    // Adapts the real head to what the calculation helpers read of it.
    mutable std::unique_ptr<IDocKopf> m_pKopfAdapter;
    mutable const CModul* m_pKopfAdapterFuer = nullptr;
    bool m_bModified = false;
    std::string m_strPathName;
    std::unique_ptr<CProjektSperre> m_pSperre;  // the lock of the open project
    bool m_bNurLesen = false;
    // Another document of this program that holds the project's lock: the
    // same project open twice here is no second copy of the program.
    CKestrelDoc* SperreImProgramm(const std::filesystem::path& path) const;
    ViewQueue m_ViewQueue;
    IViewChannel* m_pView = nullptr;
};

}  // namespace kestrel
