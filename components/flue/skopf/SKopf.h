#pragma once
// The chimney head: the root of the module tree and the last module the flue
// gas passes.
//
// It carries the head's additional thermal insulation or cladding, owns the
// outlet and roof data (CMuendung) and the results: in single occupancy one
// CErgebnis per calculated operating case, in multiple occupancy one
// CErgebnis_MF. Its calculation turns the state arriving at the top into the
// values of the proof after EN 13384-1 (Pz and Pze at the flue-gas inlet, the
// installation room's PB, k, Tiob, Tg, Tob, the velocities) with the verdicts
// of the pressure, temperature, installation-room and cold-set conditions. It
// starts the pressure walk from the top, lists and prints its data, hands its
// results out by key, and stores itself with the results in the project file.
//
// Profile section "SKOPF" (the class key) holds its limits. The structure,
// the installation room and the document are links set by the document (not
// owned); see KopfUmfeld.h for what the head reads through them.

#include "calc/ausgabe/AusgabeZeile.h"
#include "calc/ergebnis/ErgebnisListe.h"
#include "calc/wdw/Wdw.h"
#include "components/flue/AbgasZustand.h"
#include "components/flue/Modul.h"
#include "components/flue/Muendung.h"
#include "components/flue/rohr/KopfZuschlag.h"
#include "components/flue/schorn/AbschnittUmfeld.h"
#include "components/flue/skopf/KopfUmfeld.h"
#include "foundation/app/PageFactory.h"
#include "foundation/values/QMTBase.h"
#include "foundation/values/WDouble.h"
#include "foundation/values/WShort.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

class IAufBauEAbschnitt;
class IAufBauERohr;
class IAufBauEWerte;

// The additional insulation of the head (control 4711).
namespace KopfDaemmung {
inline constexpr int kKeine = 0;        // "keine zusätzliche Wärmedämmung"
inline constexpr int kImFreien = 1;     // "zusätzliche Wärmedämmung im Freien (a)"
inline constexpr int kFreienKalt = 2;   // "... im Freien und Kaltbereich (b)"
inline constexpr int kVerkleidung = 3;  // "Verkleidung im Freien, Verkleidung hinterlüftet, ..."
}  // namespace KopfDaemmung

// Where an enumeration of the exported results stands (CSKopf::ErgebnisWert).
struct ErgebnisCursor {
    bool started = false;
    int counter = 0;
    int main = -1;      // index of the main result
    int teillast = -1;  // index of the part-load result, -1 none
};

class CSKopf : public CModul, public CQMTBase, public IKopfZuschlag {
    KESTREL_DECLARE_DYNCREATE(CSKopf);

public:
    static constexpr std::string_view kClassKey = "SKOPF";
    static constexpr int kAuswahlen = 7;
    static constexpr unsigned short kIdDaemmung = 4711;
    static constexpr unsigned short kIdWdw = 1105;
    static constexpr unsigned short kIdDicke = 1102;
    static constexpr unsigned short kIdWdwAnrechenbar = 1096;

    // The limits of section "SKOPF", read at the first construction in a run.
    struct Grenzen {
        double wdwMax = 10.0;
        double dickeMin = 0.001;
        double dickeMax = 0.5;
        unsigned short dickeEinheit = 1280;
    };
    static const Grenzen& ReadGrenzwerte();
    static void ForgetGrenzwerte();

    CSKopf();
    CSKopf(const CSKopf&) = delete;
    CSKopf& operator=(const CSKopf&) = delete;
    ~CSKopf() override = default;

    // --- Links set by the document (not owned) ------------------------------------
    void SetAufBau(const IAufBauEWerte* structure);
    void SetAufRaum(IKopfAufstellraum* room) noexcept { m_pAufRaum = room; }
    void SetDokument(IKopfDokument* document) noexcept { m_pDokument = document; }
    // The link, else the active document's.
    const IAufBauEWerte* AufBau() const;
    IKopfAufstellraum* AufRaum() const;
    IKopfDokument* Dokument() const;

    // --- Module operations -----------------------------------------------------------
    // Single occupancy: the head calculation; multiple occupancy: a fresh
    // CErgebnis_MF at step -1 and the inlet state handed back unchanged.
    AbgasZustand* Calc(AbgasZustand* in, int caseCode, int step, AbgasZustand* second, int arg) override;
    // Builds the result record of the step from the state at the top.
    AbgasZustand* CalcKopf(AbgasZustand* in, int caseCode, int step);
    // Starts the pressure walk from the top with a fresh state.
    AbgasZustand* CalcDruecke(AbgasZustand* state, int caseCode, int step, int arg) override;
    void SetQuerschnittNach(double area) override { m_dQuerschnitt = area; }
    double GetQuerschnitt() override { return m_dQuerschnitt; }
    void SetLuftNach(double) override {}
    double GetLuftWert() override { return 0.0; }
    int GetStatus() const override { return CQMTBase::GetStatus(); }
    // "Mündung".
    std::string GetBezeichnung() override;
    void PrintAll(AusgabeZeilen& lines, int& counter, int flag) override;
    void SetLaenge(double) override {}
    void AddLaenge(double) override {}
    double GetLaenge() override { return 0.0; }
    void ResetLaenge() override {}
    int FindAbzweigZeta() override { return 0; }
    void AddAusgabe(AusgabeZeilen& lines, int& counter) override;
    void RemoveLastStep() override { m_Ergebnisse.RemoveLastStep(); }
    // The later steps move down by one.
    void RemoveStep(int step) override;
    // The pressures, temperatures and velocity of the result records.
    bool IsEndlich(int step) const override;

    // --- IKopfZuschlag ------------------------------------------------------------------
    // The creditable resistance of the insulation, recomputed from its layers
    // first when the layer flag is set.
    double BestimmeZuschlag(double dh, double dha, double tAus, double alphaA, double wdw, double alphaI) override;

    // --- Insulation -------------------------------------------------------------------------
    // Resistance and thickness of the insulation from its layers.
    void BerechneSchichtDaemmung(double dh, double da, double t, double alphaA, double wdw, double alphaI);
    // Creditable resistance := thermal resistance.
    void UebernimmWiderstand() { m_dWdwAnrechenbar.SetValue(m_dWdw.GetValue()); }
    int GetDaemmungsArt() const noexcept { return m_nDaemmungsArt.GetValue(); }

    // --- Results --------------------------------------------------------------------------
    CErgebnisListe& GetErgebnisse() noexcept { return m_Ergebnisse; }
    const CErgebnisListe& GetErgebnisse() const noexcept { return m_Ergebnisse; }
    // The step of a result selection (-1 none).
    int GetAuswahl(int index) const;
    void SetAuswahl(int index, int step);
    // The next exported result (key and value text); 1, or 0 after the last key.
    int ErgebnisWert(ErgebnisCursor& cursor, std::string& value, std::string& key) const;

    // --- Printed proof ------------------------------------------------------------------------
    // The print operation: the printed proof of multiple occupancy; single occupancy adds nothing.
    void Print(AusgabeZeilen& lines, int& counter, int flag) override;
    void PrintNachweis(int& counter, int spare, AusgabeZeilen& lines);
    // One result table; false when some listed fireplace had no solution. A
    // failed or unsolved fireplace clears the overall pressure verdict.
    bool PrintErgebnisTabelle(int counter, AusgabeZeilen& lines, int table, unsigned title, bool& pressure,
                              bool withPressure, bool maxVariant);

    // --- Value lines ------------------------------------------------------------------------
    // Multiple occupancy by document value 2: AusgabeAbschnitte, else the single-occupancy
    // lines (AusgabeZeilenEinfach; the name AusgabeZeilen is the line array's).
    int GetValueLine(int& cursor, ValueLine& line, int step, int flag) override;
    // Cursor 0 starts with line 0, -1 with line 100 (the result values of the
    // result the selector's low 16 bits name); a label "+" on the first call
    // picks the main result. Negative differences set the result's verdict
    // texts to "nein", which the result export reads.
    int AusgabeZeilenEinfach(int& cursor, ValueLine& line, int selector, int spare);
    // The multiple-occupancy lines of the selector; cursor 0 starts and sets
    // the stored verdict to fulfilled, a failed line (unit "-") clears it.
    int AusgabeAbschnitte(int& cursor, ValueLine& line, int selector, int spare);
    bool IsNachweisErfuellt() const noexcept { return m_bNachweisMF; }

    // --- Result page ----------------------------------------------------------------------
    // The fragment of the result page: multiple occupancy by document value 2, else single.
    void GetErgebnisHtml(std::string& html) override;
    std::string HtmlErgebnisEinfach() const;
    std::string HtmlErgebnis() const;
    // One value row: label, formula symbol by string id, value rounded by its
    // unit, class "std" (-1), "NOK" (0) or "OK".
    static std::string HtmlWertZeile(std::string_view label, unsigned symbol, double value, int verdict,
                                     std::string_view unit);
    // The same with the label by string id (0 none) and a trailing ":" removed.
    static std::string HtmlWertZeileById(unsigned label, unsigned symbol, double value, int verdict,
                                         std::string_view unit);
    // The title of a single-occupancy case.
    static std::string BetriebsfallText(int code);
    void HtmlBetriebsfall(const CErgebnis& result, std::string& html) const;
    void HtmlFeuerstaetteMF(std::string& html, const CErgebnisZelle& cell, int position, int place,
                            bool maxVariant) const;
    void HtmlTemperaturMF(std::string& html) const;
    void HtmlStatistik(int index, std::string& html) const;

    // --- Pages and tree ----------------------------------------------------------------
    // The outlet page on a copy of the outlet data, then the head page on a copy of the head.
    void CreatePages(PageList& pages);
    // Takes the copies back and returns the head's status (the image of its
    // item and first child); the status unchanged for an empty list.
    int UpdateTreeStatus(const PageList& pages);
    // "Zusätzliche Wärmedämmung" when the parent item has no child yet.
    std::optional<ModulBaumEintrag> GetTreeEntry(bool parentHasChild) const;

    // --- Copy, comparison, storage ------------------------------------------------------
    void CopyFrom(const CSKopf& other);
    bool IsEqual(const CSKopf& other) const;
    bool IsDifferent(const CSKopf& other) const { return !IsEqual(other); }
    void Serialize(archive::CArchive& ar) override;

    // --- CQMTBase ---------------------------------------------------------------------------
    void SetDefault(CWerte& item) override;
    void SaveDefaults() override {}
    void OnUnitChanged(CWerte& item) override;
    bool OnValueChanged(CWerte& item) override;
    void SetProposal() override {}
    std::string_view GetClassKey() const override { return kClassKey; }
    // The thermal resistance and the insulation thickness.
    bool Validate(std::string* message, std::vector<int>* failedIds) override;

    // --- Members ------------------------------------------------------------------------------
    CWShort m_nDaemmungsArt;        // KopfDaemmung
    CWDouble m_dWdw;                // thermal resistance of the insulation, m2K/W
    CWDouble m_dDicke;              // thickness of the insulation, m
    CWDouble m_dWdwAnrechenbar;     // resistance credited in the calculation
    CWDouble m_dAlphaAussen;        // outer coefficient at the outlet (set by the calculation)
    CWDouble m_dDurchmesserAussen;  // outer hydraulic diameter at the outlet (set by the calculation)
    CWdw m_Wdw;                     // the insulation as layers
    CMuendung m_Muendung;
    std::int32_t m_bSchichten = 0;  // resistance and thickness come from the layers
    double m_dReserve = -1.0;
    double m_dQuerschnitt = 0.0;  // area of the chimney section the head sits on
    std::int32_t m_nForm = 0;     // its shape
    std::int32_t m_bSatz1 = 0;    // multiple occupancy: the set being calculated
    // The attachment on the outlet as the tag description names it: code 32
    // none, 13 rain cap, 33 attachment, 34 air/flue attachment, with its
    // designation. Nothing of the input fills them yet; they are not stored.
    std::int32_t m_nAufsatzCode = 32;
    std::string m_strAufsatz;

private:
    void SetItemAttributes();
    // The structure's interfaces beside IAufBauEWerte.
    const IAufBauERohr* AufBauRohr() const;
    const IAufBauEAbschnitt* AufBauAbschnitt() const;
    // The ambient temperature at the outlet.
    double UmgebungsTemperatur() const;

    const IAufBauEWerte* m_pAufBau = nullptr;
    // Its other interfaces, found once (the head asks for them in every walk).
    const IAufBauERohr* m_pAufBauRohr = nullptr;
    const IAufBauEAbschnitt* m_pAufBauAbschnitt = nullptr;
    IKopfAufstellraum* m_pAufRaum = nullptr;
    IKopfDokument* m_pDokument = nullptr;
    std::array<std::int32_t, kAuswahlen> m_nAuswahl{-1, -1, -1, -1, -1, -1, -1};
    CErgebnisListe m_Ergebnisse;
    AbgasZustand m_Zustand;
    bool m_bNachweisMF = true;  // the verdict the multiple-occupancy lines wrote last
};

}  // namespace kestrel
