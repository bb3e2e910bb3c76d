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
#include "app/projekt/Projekt.h"
#include "calc/ergebnis/Ergebnis.h"
#include "calc/ergebnis/ErgebnisMF.h"
#include "calc/grunddaten/AnlagenZugriff.h"
#include "components/flue/CalcExeption.h"
#include "components/flue/Modul.h"
#include "components/heat/aufraum/AufRaum.h"
#include "foundation/app/ProcessValues.h"  // key 89: SetSegmentWaermebilanzA
#include "foundation/app/ViewChannel.h"
#include "foundation/values/WString.h"
#include "platform/archive/Object.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

class CWDouble;
class CWShortGrid;
class IDocKopf;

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

class CKestrelDoc : public archive::CObject, public IKestrelDocWerte {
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
    // Writes "qmt_allgemein.ini" into the program folder and returns its path.
    std::filesystem::path WriteAllgemeinIni() const;

    // The structure as the set-up pages give it back (the structure changes
    // rebuild the component arrays from it).
    void ApplyAufbau(const CAufBauE& edited, bool rebuild, bool validate);
    void ApplyAufbauMF(const CAufBauE& edited, bool rebuild, bool validate);

    // The root of the module tree (the head), null while there is none.
    CModul* TreeRoot() const noexcept { return m_pKopf.get(); }
    // The head as the calculation helpers read it; null without one.
    IDocKopf* Kopf() const;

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
    // The smallest positive inner-wall temperature at the outlet over the
    // chimney sections but the last (9999: none); with the head's
    // insulation kind 1 or 2 also the inner-wall temperatures where the
    // insulation begins, over all sections.
    double FindMinTiob(int step) const;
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

    // The path name of the project file; empty for a new document.
    const std::string& GetPathName() const noexcept { return m_strPathName; }
    void SetPathName(std::string path) { m_strPathName = std::move(path); }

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
    // secondary-air device, exhaust-air unit, combustion-air composite,
    // surface-temperature proof, fan, heat exchanger: come with their
    // components.
    std::vector<std::unique_ptr<archive::CObject>> m_arrWeitere;  // further owned array
    // trouser piece CHosenSt: comes with the flue-gas path.
    CWString m_Bemerkung;
    std::vector<CModul*> m_ModulListe;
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
    void* m_pProgressWnd = nullptr;    // progress window of a multiple-occupancy run (not owned here)
    int m_nKondensation = 0;
    int m_nWmin = 0;
    int m_nGaskonstante = 0;
    int m_nSchichten = 1;
    int m_nEN13384 = 1;
    int m_nDruckFlag = 1;
    int m_nDruckOption = 0;
    std::uint8_t m_bDin18160 = 0;

    // Results of the cross-section optimisation: one result list per tried
    // cross-section (single occupancy) and one result copy per tried
    // cross-section (multiple occupancy).
    std::vector<std::vector<std::unique_ptr<CErgebnis>>> m_arrOptiErgebnisse;
    std::vector<std::unique_ptr<CErgebnis_MF>> m_arrOptiErgebnisseMF;
    // The cross-section the multiple-occupancy optimisation applied last.
    int m_nOptiForm = 0;
    double m_dOptiDurchmesser = 0.0;
    double m_dOptiWeite1 = 0.0;
    double m_dOptiWeite2 = 0.0;

private:
    // The first valid module of an array with that number pair, or null.
    static CModul* FindByNummer(const std::vector<std::unique_ptr<CModul>>& array, std::intptr_t first,
                                std::intptr_t second);
    // Element i, or null when there is none.
    static CModul* ElementAt(const std::vector<std::unique_ptr<CModul>>& array, std::size_t i);
    std::intptr_t ByPositionCode(std::intptr_t code) const;

    DocRole m_role = DocRole::User;
    bool m_bModified = false;
    std::string m_strPathName;
    ViewQueue m_ViewQueue;
    IViewChannel* m_pView = nullptr;
};

}  // namespace kestrel
