#pragma once
// The view of a document without its widget: hovering, clicks, single keys,
// the close protocol of the pages and the cross-section table. The widget
// (KestrelView.h) turns Qt events into these calls and carries out what the
// controller asks of it through IViewFenster; tests drive it directly.

#include "foundation/app/PageFactory.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kestrel {

class CKestrelDoc;

// A sketch element under a point, in sketch coordinates.
struct SkizzenTreffer {
    int kind = 0;             // 2 heat generator, 3 secondary air, 4 section, 5/6 piece, 7 head, 8 heat exchanger
    int number = 0;           // from 1
    int left = 0, top = 0, right = 0, bottom = 0;
    std::string hint;         // the status text of the element, number appended
    bool kopfStil2 = false;   // the head of the second sketch style (the one with the fan)

    bool Contains(int x, int y) const noexcept {
        return x >= std::min(left, right) && x <= std::max(left, right) && y >= std::min(top, bottom) &&
               y <= std::max(top, bottom);
    }
};

// The value information of the fan in use, shown over the head.
inline constexpr int kWerteInfoSauger = 10;

// Finds the element at a point of the sketch (the sketch's own coordinates).
class ISkizzenSuche {
public:
    virtual ~ISkizzenSuche() = default;
    virtual std::optional<SkizzenTreffer> FindAt(int x, int y) = 0;
};

// What the controller asks of its window.
class IViewFenster {
public:
    virtual ~IViewFenster() = default;
    // Queued for the view (a command, or a message with its parameters).
    virtual void Post(unsigned id, std::intptr_t wParam = 0, std::intptr_t lParam = 0) = 0;
    // Queued for the document frame (the framework's file commands).
    virtual void PostToParent(unsigned command) = 0;
    virtual void SetStatusText(const std::string& text) = 0;
    virtual void SetHandCursor(bool hand) = 0;
    virtual void CaptureMouse(bool capture) = 0;
    // The value information of the element: made (hidden) for it, shown, hidden.
    virtual void PrepareWerteInfo(const SkizzenTreffer& element) = 0;
    virtual void SetWerteInfoVisible(bool visible) = 0;
    virtual void Repaint() = 0;
};

// The master dialog with the tree of input masks, as far as the view uses it.
class IMasterDialog {
public:
    virtual ~IMasterDialog() = default;
    // Stores its open pages; the command of the page that was open (0 none).
    virtual unsigned StorePages() = 0;
    // Closes all its pages (0x412 with 2).
    virtual void CloseAll() = 0;
    // Selects the component of a page command and shows its page.
    virtual void SelectComponent(unsigned command) = 0;
    // Clears and refills the tree from the document's components.
    virtual void RebuildTree() {}
};

// The open stand-alone page (fan or surface temperature), as far as the view ends it.
class IStandAlonePage {
public:
    virtual ~IStandAlonePage() = default;
    // Ends the page without a further close message.
    virtual void EndWithoutNotify() = 0;
    // The page as the document made it (it holds the copy the document takes back).
    virtual IPage* Page() { return nullptr; }
};

class COpti_E;
class COpti_M;
class CErgebnis;

// The view's result windows: the cross-section table and the information
// page (modeless, one each), the value table and the measures (modal).
class IErgebnisFenster {
public:
    virtual ~IErgebnisFenster() = default;
    virtual bool QTabOffen() const = 0;
    // Makes the table when it is not open, with the stored cross-section.
    virtual void QTabOeffnen(int shape, double d, double w1, double w2) = 0;
    // Shows the rows with the selected one; an empty heading keeps the legend.
    virtual void QTabFuellen(const std::string& heading, const std::vector<std::string>& rows, int selected) = 0;
    // The open table was left with cancel.
    virtual bool QTabAbgebrochen() const = 0;
    virtual void QTabSchliessen() = 0;
    virtual bool InfoOffen() const = 0;
    // Makes the page when it is not open and shows the text.
    virtual void InfoZeigen(const std::string& text) = 0;
    virtual void InfoSchliessen() = 0;
    // The internal values of the element, modal.
    virtual void WerteTabelle(const SkizzenTreffer& element) = 0;
    // The editor of the master data's text lists, modal.
    virtual void TextListen() {}
    // The measures dialogs on a copy; 1 for OK.
    virtual int MassnahmenE(COpti_E& copy) = 0;
    virtual int MassnahmenM(COpti_M& copy) = 0;
};

namespace ViewBefehl {
inline constexpr unsigned kWaerme = 32771, kVerb = 32780, kSchorn = 32785, kGrunddaten = 40001, kKopf = 40003,
                          kAufstellraum = 40006, kProjekt = 32783, kNebenluft = 40004, kWTauscher = 41538,
                          kAufbau = 32777, kSauger = 41033, kOberflTemp = 41037, kBemerkung = 40007,
                          kDrucken = 40009, kVorschau = 40010, kUndo = 40018, kRedo = 40019, kBerechnen = 40005,
                          kOptimieren = 40014, kNeu = 57600, kOeffnen = 57601, kSpeichern = 57603,
                          kInfo = 40016, kInfoAutomatik = 41024, kMassnahmen = 41028, kDruckerDef = 41036;
inline constexpr int kOberflTempVorlage = 453;
inline constexpr int kSaugerVorlage = 101;
}  // namespace ViewBefehl

class CKestrelViewLogik {
public:
    // Ticks of the hover timer (500 ms) after the last movement before the
    // value information shows: the third.
    static constexpr int kHoverTicks = 2;
    static constexpr const char* kStatusLeer = "Drücken Sie F1, um Hilfe zu erhalten.";

    CKestrelViewLogik(CKestrelDoc& doc, IViewFenster& fenster, ISkizzenSuche& suche);

    void SetMaster(IMasterDialog* master) noexcept { m_pMaster = master; }
    void SetErgebnisFenster(IErgebnisFenster* fenster) noexcept { m_pErgebnis = fenster; }
    // The document's fan counts as active when this says so.
    void SetSaugerAktiv(std::function<bool()> aktiv) { m_fnSaugerAktiv = std::move(aktiv); }

    // --- Pointer and keys (sketch coordinates) -----------------------------------------
    void OnMouseMove(int x, int y);
    void OnTimer();
    void OnKillFocus();
    void OnLButtonDown(int x, int y);
    // The key's letter (upper or lower case); false when the default handling follows.
    bool OnKeyDown(char key);

    // --- Messages ----------------------------------------------------------------------
    // 0x407: selects the component (index into the document) and posts its page command.
    void OnSelectComponent(int kind, std::intptr_t lParam);
    // The close message of the pages; the answer.
    int OnCloseMessage(int result, int navigation);
    // 0x413: applies the candidate line; lParam 0: all views update.
    void OnQTabLine(int line, std::intptr_t lParam);
    // 0x412 with 200: the table closed; cancelled gives the stored size back.
    void OnQTabClosed(bool cancelled);
    // 0x412: a dialog of the view closed (200 the cross-section table, 294 the information page).
    void OnDialogClosed(int which);
    // Right button released: the value table of the element under the point.
    void OnRButtonUp(int x, int y);
    // 0x417 and 41028: the measures dialog; the answer 1.
    int OnMassnahmen();

    // --- Update and results -------------------------------------------------------------
    // "Update all views" with its hint.
    void OnUpdate(int hint);
    // The cross-section table after a calculation (single and multiple occupancy).
    void ShowErgebnisTabelle(int hint);
    void ShowErgebnisTabelleMF(int hint);
    // A line of the table for one candidate of single occupancy.
    static std::string QTabZeile(const std::vector<std::unique_ptr<CErgebnis>>& kandidat, bool nebenluft);
    // The information page's text; empty when it has none to show.
    std::string InfoText();
    // Shows the information page, or closes it when there is nothing to show.
    void ShowInfo();
    // 40016: shows or closes it.
    void OnInfo();
    // 41024: the automatic information page on or off ("Global"/"Info").
    void OnInfoAutomatik();
    bool InfoAuto() const noexcept { return m_bInfoAuto; }
    // Enable states of 40016 and 41028.
    bool InfoEnabled();
    // The update handlers: whether a command of the view can be given now.
    bool BefehlAktiv(unsigned command);

    // --- Stand-alone pages --------------------------------------------------------------
    // Makes the page the open one (closing the one that is open), opened by command.
    void OpenStandAlone(unsigned command, std::unique_ptr<IStandAlonePage> page);
    // The same with a page made only after the open one was handed back
    // (the new page copies what the document took from the old one).
    void OpenStandAlone(unsigned command, const std::function<std::unique_ptr<IStandAlonePage>()>& make);
    bool HasStandAlone() const noexcept { return m_pPage != nullptr; }

    // --- State (for the widget and tests) ------------------------------------------------
    bool Hover() const noexcept { return m_bHover; }
    int Ticks() const noexcept { return m_nTicks; }
    bool WerteInfoShown() const noexcept { return m_bWerteInfoShown; }
    unsigned LastCommand() const noexcept { return m_nLastCommand; }
    const std::optional<SkizzenTreffer>& Hot() const noexcept { return m_hot; }

private:
    bool SaugerAktiv() const { return m_fnSaugerAktiv && m_fnSaugerAktiv(); }
    bool Berechnet() const;
    // Hands the stand-alone page to the document with the result and flag and closes it.
    void ClosePage(int result, bool flag);
    int PageTemplate() const;
    void ApplyQuerschnitt(int shape, double d, double w1, double w2);

    CKestrelDoc& m_Doc;
    IViewFenster& m_Fenster;
    ISkizzenSuche& m_Suche;
    IMasterDialog* m_pMaster = nullptr;
    IErgebnisFenster* m_pErgebnis = nullptr;
    bool m_bInfoAuto = true;
    std::function<bool()> m_fnSaugerAktiv;
    std::unique_ptr<IStandAlonePage> m_pPage;
    unsigned m_nLastCommand = 0;
    std::optional<SkizzenTreffer> m_hot;
    bool m_bHover = false;
    bool m_bCursorSaved = false;
    bool m_bWerteInfo = false;       // made for the element under the pointer
    bool m_bWerteInfoShown = false;
    int m_nTicks = 0;
};

}  // namespace kestrel
