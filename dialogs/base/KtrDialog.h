#pragma once
// The base of every input page: created modeless inside the master's page
// frame or over the view, titled and coloured by the kind of the component it
// edits, closing reported to its notify window by a queued signal instead of
// ending a modal loop, keys between tabs, masks and components, tooltips, the
// navigation strip, scaling for small screens.
#include "ui/controls/QMTDialog.h"

#include <QColor>
#include <QPointer>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class QLabel;
class QTabWidget;

namespace kestrel {
class CSkizze;
}

namespace kestrel::ui {

struct MaskEintrag;

// What the pages and the master post besides the page requests below: the
// close of all pages to the view, and the commands of the page accelerators,
// which carry the numbers of the master's messages 0x41e, 0x41f and 0x424.
namespace PageMsg {
inline constexpr unsigned kClosePages = 0x412;
inline constexpr int kCmdNextTab = 1054, kCmdPreviousTab = 1055, kCmdNextComponent = 1060;
}  // namespace PageMsg

// The window that hosts pages and answers their requests (the master): next
// and previous mask (0x41e, 0x41f), select, add or delete a child item
// (0x422, 0x423), next component (0x424), exchange of the resistances pages
// (0x425), and the close of all pages (0x412).
class CKtrPageHost {
public:
    virtual ~CKtrPageHost() = default;
    // 0x412: with 2 every page goes without storing and the host ends with Cancel.
    virtual void OnClosePages(int code) = 0;
    virtual std::intptr_t OnNextPage(std::intptr_t startOver) = 0;
    virtual std::intptr_t OnPreviousPage() = 0;
    virtual std::intptr_t OnSelectSubItem(int data) = 0;
    virtual std::intptr_t OnDeleteSubItem(int data) = 0;
    virtual std::intptr_t OnNextComponent() = 0;
    virtual std::intptr_t OnExchangeZetaPages(int store, int templateId) = 0;
};

// What the title of a page depends on, gathered from the active document.
struct SeitenTitelDaten {
    std::string key;              // the kind key ("WRZ", "VERB", "SCHORN" ...)
    bool mehrfach = false;        // multiple occupancy
    int nummer = 0, subNummer = 0;
    int hosenstueck = 0;          // structure setting Hosenstueck
    int absVerb = 0, absSchorn = 0;
    bool aufsatz = false;         // structure setting Aufsatz
    int schornAnzahl = 0;
    bool ueberstroem = false;     // the current section has an overflow opening
    bool sonderabschnitt = false; // the current section is the attachment
    bool hosenVariante = false;   // the structure's trouser-piece variant flag
};
// The title of a page of that kind; empty for a key without title.
std::string SeitenTitel(const SeitenTitelDaten& d);
// The data of a page of that key editing owner, from the active document.
SeitenTitelDaten SammleTitelDaten(std::string_view key, const CQMTBase* owner);
// The navigation strip over control 1067 of dialog (the sketch in small),
// when there is a sketch and profile Global/"Navigate" (default 1) is on.
QWidget* CreateNavigationStrip(QWidget& dialog, CSkizze* skizze);
// Tooltips 10421-10424 on buttons 1, 3, 32773 and 2 when Global/"ToolTip" is on.
void AddStandardTooltips(QWidget& dialog, QWidget* strip);
// "%d %d %d" into colour components that start from start (missing ones stay).
QColor ParseFarbe(const std::string& text, QColor start);
// The factors of a screen below 1024 pixels wide (width / 1024, height / 768);
// none for a wider screen.
std::optional<std::pair<double, double>> ScaleFactors(int screenWidth, int screenHeight);
// The application's one filter that drops F6 pressed in a page; installed
// with the first page.
QObject* PageKeyFilter();

class CKtrDialog : public CQMTDialog {
    Q_OBJECT
public:
    CKtrDialog(int templateId, QWidget* parent, CQMTBase* owner, int promptMode);
    ~CKtrDialog() override;

    // Creates the window as a caption-less child of parent and derives title and
    // colours from the kind key (empty: the owner's class key).
    bool CreateModeless(int templateId, QWidget* parent, std::string_view kindKey = {});
    // Stores the controls and ends without telling the notify window.
    void EndWithoutNotify();

    virtual void ApplyPage() {}
    // The page's own child items under its object's item in the master's tree.
    virtual void AddTreeEntries(MaskEintrag& /*item*/) {}
    virtual void OnTabSelected(int /*index*/) {}
    virtual std::intptr_t OnPageMessage(std::intptr_t /*wParam*/, std::intptr_t /*lParam*/) { return 0; }
    // A value the page hands back to its creator.
    virtual std::intptr_t Result(std::string_view /*name*/, std::intptr_t fallback) const { return fallback; }
    // The resistances page answers true.
    virtual bool IsZetaPage() const { return false; }

    void OnCancelPage();
    // The shared Cancel of the input pages: 0x412 (2, lParam) to the notify
    // window, queued; the master then drops all its pages unstored, the view
    // repaints. The page itself stays open; without a notify window nothing.
    void PostClosePages(std::intptr_t lParam);
    // With the page as lParam, as most pages post it.
    void OnSharedCancel() { PostClosePages(reinterpret_cast<std::intptr_t>(this)); }
    void EndWithResult() override;
    // Besides the base's colours: edits whose value the program set are green
    // while they do not have the focus.
    void RefreshColours() override;

    // Scales the font for a screen narrower than 1024 pixels; control 110 keeps its font.
    void ScaleToScreen(int screenWidth, int screenHeight);
    // Check the page; without errors it takes the focus.
    static void CheckPageAndFocus(CQMTDialog& page);
    void FillComboFromStrings(int controlId, unsigned first, unsigned last);
    void SetTabPage(int index, QWidget* page);
    // The command of an accelerator.
    void OnCommand(int command);

    // Title and colours (header and text of the master's title bar).
    QColor m_HeaderColour{255, 255, 128};
    QColor m_TextColour{0, 0, 0};
    CSkizze* m_pSkizze = nullptr;     // the sketch of the navigation strip; none: no strip
    QPointer<QWidget> m_pNotify;      // receives closeRequested; null: modal behaviour
    QPointer<QWidget> m_pStrip;
    bool m_bNoScaling = false;
    int m_nCurrentTab = -1;
    std::string m_strPageClass;       // the class the page stands for

    // Where the page's requests go: the nearest host above it.
    CKtrPageHost* Host() const;

signals:
    // Stands for the registered close message: code in wParam, lParam beside.
    void closeRequested(int code, std::intptr_t lParam);
    // Stands for 0x412 to a notify window that hosts no pages (the view).
    void closePagesRequested(int code, std::intptr_t lParam);

protected:
    void OnInitDialog() override;
    void reject() override;
    QTabWidget* OwnTabs() const;
    void SwitchTab(int index);
};

// A page of a class not built yet: its title and a German note that it is
// not available, no controls, takes nothing back.
class CKtrStandIn : public CKtrDialog {
    Q_OBJECT
public:
    CKtrStandIn(int templateId, QWidget* parent, CQMTBase* owner, std::string pageClass);

protected:
    void OnInitDialog() override;

private:
    QLabel* m_pLabel;
};

}  // namespace kestrel::ui
