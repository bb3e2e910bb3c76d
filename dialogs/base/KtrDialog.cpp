/*
 * Carries an input page from creation to close. CreateModeless gathers the owner's numbers and the
 * active document's settings, makes the title from them and reads the colours of the kind key from
 * the profile; OnInitDialog then adds strip, font scaling, tooltips and the tab connection.
 * Whether m_pNotify is set decides how a page ends: with it the close is a queued signal, without
 * it done() ends the dialog directly. Keyboard commands meet in OnCommand, which moves between
 * tabs or asks the nearest CKtrPageHost for the next component.
 */
#include "dialogs/base/KtrDialog.h"

#include "app/doc/DocumentRegistry.h"
#include "app/doc/KestrelDoc.h"
#include "components/flue/Modul.h"
#include "components/flue/schorn/Schorn.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/strings/StringTable.h"
#include "foundation/values/QMTBase.h"
#include "ui/controls/MyComboBox.h"
#include "ui/controls/ParsedEdit.h"
#include "ui/controls/QMTMessages.h"
#include "ui/sketch/QMTStatic.h"
#include "ui/sketch/SkizzenAnsicht.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>

namespace kestrel::ui {

namespace {

// F6 pressed in any page is dropped; the bound controls act on its release.
class CSeitenTastenFilter : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true swallows the press. The filter sits on the whole application, so it climbs
    // the parents of the receiver and lets F6 through when no CKtrDialog is among them.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F6) return false;
        for (auto* w = qobject_cast<QWidget*>(watched); w; w = w->parentWidget())
            if (qobject_cast<CKtrDialog*>(w)) return true;
        return false;
    }
};

// A format with one %d simply leaves b unread, which printf allows. Text beyond 31 characters
// would be cut.
std::string Suffix(const char* format, int a, int b = 0) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return buffer;
}

}  // namespace

// The order of the tests is the priority of the titles. For "VERB", hosenstueck 1 wins over the
// numbered forms, so a page with mehrfach set and numbers 2 and 1 gets " (2.1)" only when
// hosenstueck is not 1.
std::string SeitenTitel(const SeitenTitelDaten& d) {
    const std::string& k = d.key;
    const int i = d.nummer, j = d.subNummer;
    if (k == "WRZ") return LoadString(32772) + (d.mehrfach ? Suffix(" (%d.%d)", i, j) : "");
    if (k == "VERB") {
        if (d.hosenstueck == 1) return LoadString(j == 1 ? 243 : 244);
        if (d.mehrfach) return LoadString(97) + Suffix(" (%d.%d)", i, j);
        return LoadString(97) + (d.absVerb > 0 ? Suffix(" (%d)", j) : "");
    }
    if (k == "SCHORN") {
        if (d.ueberstroem) return LoadString(145) + " (" + LoadString(10946) + ")";
        if (d.sonderabschnitt) return LoadString(1072);
        if (d.hosenstueck == 2) return LoadString(i == 1 && !d.hosenVariante ? 245 : 248);
        std::string title = LoadString(145);
        // Two sections of which one comes from aufsatz count as a single chimney and skip this
        // number. With three sections, nummer 2 gives " (2)".
        if (d.schornAnzahl > 1 && !(d.schornAnzahl == 2 && d.aufsatz)) return title + Suffix(" (%d)", i);
        if (d.absSchorn > 0) return title + Suffix(" (%d)", j);
        return title;
    }
    static const std::pair<const char*, unsigned> plain[] = {
        {"MUENDUNG", 1084}, {"PROJEKT", 10725}, {"INIT-EINFACH", 10058}, {"Grunddaten", 10095},
        {"AufRaum", 10404}, {"WTAUSCHER", 10590}, {"Nebenluft", 10039},  {"ABGASABL", 10612}};
    for (const auto& [key, id] : plain)
        if (k == key) return LoadString(id);
    return {};
}

// An owner that is not a CModul leaves both numbers 0, and without an active document the
// remaining fields keep their defaults, so SeitenTitel still gets usable data.
SeitenTitelDaten SammleTitelDaten(std::string_view key, const CQMTBase* owner) {
    SeitenTitelDaten d;
    d.key = std::string(key);
    if (const auto* modul = dynamic_cast<const CModul*>(owner)) {
        d.nummer = modul->m_nNummer;
        d.subNummer = modul->m_nSubNummer;
    }
    const CKestrelDoc* doc = CDocumentRegistry::Instance().FindTarget();
    if (!doc) return d;
    d.mehrfach = doc->m_nBelegungsModus != 0;
    d.hosenstueck = doc->m_AufBau.m_Hosenstueck.GetValue();
    d.absVerb = doc->m_AufBau.m_AbsVerb.GetValue();
    d.absSchorn = doc->m_AufBau.m_AbsSchorn.GetValue();
    d.aufsatz = doc->m_AufBau.m_Aufsatz.GetValue() != 0;
    d.hosenVariante = doc->m_AufBau.m_HoseEN13384.GetValue() != 0;
    d.schornAnzahl = doc->GetSchornAnzahl();
    // These flags come from the document's current section, not from owner, so m_nAktSchorn must
    // already point at the section being edited when the title is made.
    if (key == "SCHORN")
        if (const CSchorn* s = doc->GetSchornAt(doc->m_nAktSchorn)) {
            d.ueberstroem = s->m_bHatUeberstroem != 0;
            d.sonderabschnitt = s->m_bSonderabschnitt != 0;
        }
    return d;
}

// sscanf stops at the first part that is not a number, and the components after it keep their
// start value: "10 20" from black gives 10, 20, 0. The mask keeps the low byte, so 256 becomes 0.
QColor ParseFarbe(const std::string& text, QColor start) {
    int rgb[3] = {start.red(), start.green(), start.blue()};
    std::sscanf(text.c_str(), "%d %d %d", &rgb[0], &rgb[1], &rgb[2]);
    return QColor(rgb[0] & 0xFF, rgb[1] & 0xFF, rgb[2] & 0xFF);
}

// The width alone decides: 800 x 600 gives 0.78125 for both factors, while 1024 x 600 gives none.
std::optional<std::pair<double, double>> ScaleFactors(int screenWidth, int screenHeight) {
    if (screenWidth >= 1024) return std::nullopt;
    return std::make_pair(screenWidth / 1024.0, screenHeight / 768.0);
}

// The strip sends its hints and the chosen component to the dialog.
QWidget* CreateNavigationStrip(QWidget& dialog, CSkizze* skizze) {
    return skizze ? CQMTStatic::AttachToPage(*skizze, &dialog) : nullptr;
}

void AddStandardTooltips(QWidget& dialog, QWidget* strip) {
    if (CKestrelApp::GetProfileInt("Global", "ToolTip", 1) == 0) return;
    static const std::pair<int, unsigned> tips[] = {{1, 10421}, {3, 10422}, {32773, 10423}, {2, 10424}};
    for (const auto& [id, text] : tips)
        if (QWidget* w = FindControl(&dialog, id)) w->setToolTip(QString::fromStdString(LoadString(text)));
    if (strip) strip->setToolTip(" ");
}

// The QPointer turns null when the application object deletes the filter, so a later application
// gets a new one. Without an application the result is null.
QObject* PageKeyFilter() {
    // One for the application, made with the first page; it goes with the application.
    static QPointer<CSeitenTastenFilter> filter;
    if (!filter && qApp) {
        filter = new CSeitenTastenFilter(qApp);
        qApp->installEventFilter(filter);
    }
    return filter;
}

// The shortcuts work while the focus is in the page or one of its children. Shift+Tab can reach Qt
// as Key_Backtab or as Key_Tab, and Enter differs between main block and number pad, hence the
// double entries.
CKtrDialog::CKtrDialog(int templateId, QWidget* parent, CQMTBase* owner, int promptMode)
    : CQMTDialog(templateId, parent, owner, promptMode) {
    MarkControl(1606);
    const auto shortcut = [this](QKeySequence keys, int command) {
        auto* s = new QShortcut(keys, this);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, [this, command] { OnCommand(command); });
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), PageMsg::kCmdNextTab);
    shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), PageMsg::kCmdPreviousTab);
    shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), PageMsg::kCmdPreviousTab);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), PageMsg::kCmdNextComponent);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Enter), PageMsg::kCmdNextComponent);
    PageKeyFilter();
}

CKtrDialog::~CKtrDialog() = default;

// A page without an owner stops early with its present title and the default colours. An empty
// title from SeitenTitel does not overwrite m_strTitle, so a title set beforehand survives for
// kinds without one.
bool CKtrDialog::CreateModeless(int templateId, QWidget* parent, std::string_view kindKey) {
    m_nTemplateId = templateId;
    setParent(parent, parent ? Qt::Widget : Qt::Dialog | Qt::FramelessWindowHint);
    if (!m_pOwner) return true;
    const std::string key = kindKey.empty() ? std::string(m_pOwner->GetClassKey()) : std::string(kindKey);
    const std::string title = SeitenTitel(SammleTitelDaten(key, m_pOwner));
    if (!title.empty()) m_strTitle = title;
    if (!key.empty()) {
        m_HeaderColour = ParseFarbe(CKestrelApp::GetProfileString(key, "CLHEADER", "255 255 128"), QColor(0, 0, 0));
        m_TextColour = ParseFarbe(CKestrelApp::GetProfileString(key, "CLFONT", "0 0 0"), m_HeaderColour);
    }
    return true;
}

// With m_pNotify cleared, EndWithResult takes its done() branch and sends no signal. The QPointer
// copy restores null if the notify window was destroyed in the meantime.
void CKtrDialog::EndWithoutNotify() {
    QPointer<QWidget> notify = m_pNotify;
    m_pNotify = nullptr;
    EndWithResult();
    m_pNotify = notify;
}

CKtrPageHost* CKtrDialog::Host() const {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* host = dynamic_cast<CKtrPageHost*>(w)) return host;
    return nullptr;
}

// Unlike EndWithResult this does not exchange the controls, so their contents are not stored. The
// signal is queued so that the page can be dropped by its receiver after the current event has
// finished.
void CKtrDialog::OnCancelPage() {
    if (m_pNotify) {
        QPointer<CKtrDialog> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self) emit self->closeRequested(2, 0);
        });
        return;
    }
    done(2);
}

void CKtrDialog::reject() { OnCancelPage(); }

// A notify window that hosts pages is called directly; another one, such as the view, is reached
// by the signal, which needs this page to be still alive.
void CKtrDialog::PostClosePages(std::intptr_t lParam) {
    QPointer<QWidget> notify = m_pNotify;
    if (!notify) return;
    QPointer<CKtrDialog> self(this);
    // Queued on the receiver: the host may drop this page while it answers.
    QTimer::singleShot(0, notify, [self, notify, lParam] {
        if (!notify) return;
        if (auto* host = dynamic_cast<CKtrPageHost*>(notify.data()))
            host->OnClosePages(2);
        else if (self)
            emit self->closePagesRequested(2, lParam);
    });
}

// The controls are stored at once, before the queued signal, so the receiver finds the values in
// place. The code is copied too: a change to m_nResultCode before the signal leaves does not alter
// it.
void CKtrDialog::EndWithResult() {
    ExchangeItems(true);
    if (m_pNotify) {
        QPointer<CKtrDialog> self(this);
        const int code = m_nResultCode;
        QTimer::singleShot(0, this, [self, code] {
            if (self) emit self->closeRequested(code, 0);
        });
        return;
    }
    done(m_nResultCode);
}

// Must follow the base, whose palette colours it paints over. Controls without an id and the edit
// with the focus keep the base's colour.
void CKtrDialog::RefreshColours() {
    CQMTDialog::RefreshColours();
    QWidget* focus = QApplication::focusWidget();
    for (CParsedEdit* edit : findChildren<CParsedEdit*>()) {
        if (edit == focus || ControlId(edit) == 0 || edit->IsProgramValue() != 4711) continue;
        QPalette p = edit->palette();
        p.setColor(QPalette::Base, QColor(0, 255, 0));
        edit->setPalette(p);
    }
}

// A derived page has to create its tab control before calling this, or tab changes stay
// unconnected. The strip comes before the tooltips because it gets one as well.
void CKtrDialog::OnInitDialog() {
    CQMTDialog::OnInitDialog();
    if (!m_pStrip) m_pStrip = CreateNavigationStrip(*this, m_pSkizze);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        ScaleToScreen(screen->size().width(), screen->size().height());
    AddStandardTooltips(*this, m_pStrip);
    // The pointer jumps to button 1 just when it already rests over the visible page; elsewhere it
    // is left alone.
    if (QWidget* ok = FindControl(this, 1); ok && isVisible() && rect().contains(mapFromGlobal(QCursor::pos())))
        QCursor::setPos(ok->mapToGlobal(ok->rect().center()));
    if (QTabWidget* tabs = OwnTabs())
        connect(tabs, &QTabWidget::currentChanged, this, [this](int index) { SwitchTab(index); });
}

// Only the height factor is applied: a 16 pixel font on a 600 pixel high screen becomes 16 *
// 0.78125 = 12.5, rounded to 13. Fonts are set in pixels or points, and pixelSize() is -1 for the
// latter, hence the two branches.
void CKtrDialog::ScaleToScreen(int screenWidth, int screenHeight) {
    const auto factors = ScaleFactors(screenWidth, screenHeight);
    if (m_bNoScaling || !factors) return;
    QWidget* keep = FindControl(this, 110);
    const QFont kept = keep ? keep->font() : QFont();
    QFont f = font();
    f.setFamily("Arial");
    if (f.pixelSize() > 0)
        f.setPixelSize(std::max(1, static_cast<int>(std::lround(f.pixelSize() * factors->second))));
    else
        f.setPointSizeF(f.pointSizeF() * factors->second);
    setFont(f);
    // setFont on the page passes down to its children, so control 110 gets its earlier font back
    // explicitly.
    if (keep) keep->setFont(kept);
}

void CKtrDialog::CheckPageAndFocus(CQMTDialog& page) {
    if (page.CheckAndShowErrors() == 1) page.setFocus(Qt::OtherFocusReason);
}

// Both ends are included and the range may run downwards: 10 to 7 adds four items, equal ends add
// one. An id without text repeats the previous text, so the item index still equals the distance
// from first.
void CKtrDialog::FillComboFromStrings(int controlId, unsigned first, unsigned last) {
    auto* combo = qobject_cast<QComboBox*>(FindControl(this, controlId));
    if (!combo) return;
    combo->clear();
    QString previous;
    const int step = first < last ? 1 : -1;
    for (long id = first;; id += step) {
        const std::string text = LoadString(static_cast<unsigned>(id));
        if (!text.empty()) previous = QString::fromStdString(text);
        combo->addItem(previous);
        if (id == static_cast<long>(last)) break;
    }
}

QTabWidget* CKtrDialog::OwnTabs() const { return qobject_cast<QTabWidget*>(FindControl(const_cast<CKtrDialog*>(this), 1603)); }

// The new page goes in front of the old one while the old tab text can still be read. removeTab
// does not delete the page, so that is done here, deferred in case it is still handling an event.
// An index past the end appends a tab.
void CKtrDialog::SetTabPage(int index, QWidget* page) {
    QTabWidget* tabs = OwnTabs();
    if (!tabs || index < 0) return;
    if (index < tabs->count()) {
        QWidget* old = tabs->widget(index);
        tabs->insertTab(index, page, tabs->tabText(index));
        tabs->removeTab(index + 1);
        if (old) old->deleteLater();
    } else {
        tabs->addTab(page, QString());
    }
}

// The pages being left are stored before the new one is checked, so its check sees their values.
// m_nCurrentTab is updated before OnTabSelected, which derived pages override.
void CKtrDialog::SwitchTab(int index) {
    QTabWidget* tabs = OwnTabs();
    if (!tabs || index < 0) return;
    for (int i = 0; i < tabs->count(); ++i) {
        if (i == index) continue;
        if (auto* page = dynamic_cast<CQMTDialog*>(tabs->widget(i))) {
            page->ExchangeItems(true);
            page->hide();
        }
    }
    if (auto* page = dynamic_cast<CQMTDialog*>(tabs->widget(index))) {
        page->show();
        CheckPageAndFocus(*page);
    }
    m_nCurrentTab = index;
    OnTabSelected(index);
}

// The next-component request is queued because the host may drop this page while answering. Tab
// commands from a page nested in another page's tabs go to the outer page; QTabWidget keeps its
// pages in a QStackedWidget, which is what the parent test looks for.
void CKtrDialog::OnCommand(int command) {
    if (command == PageMsg::kCmdNextComponent) {
        QPointer<CKtrDialog> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self)
                if (CKtrPageHost* h = self->Host()) h->OnNextComponent();
        });
        return;
    }
    // A tab page of another page hands the key on to that page.
    if (qobject_cast<QStackedWidget*>(parentWidget()) && parentWidget()->parentWidget() &&
        qobject_cast<QTabWidget*>(parentWidget()->parentWidget())) {
        for (QWidget* w = parentWidget(); w; w = w->parentWidget())
            if (auto* outer = dynamic_cast<CKtrDialog*>(w)) {
                outer->OnCommand(command);
                return;
            }
        return;
    }
    QTabWidget* tabs = OwnTabs();
    if (!tabs || tabs->count() == 0 || m_nCurrentTab < 0) return;
    QWidget* focus = QApplication::focusWidget();
    // True when the focus is outside the tabs. Next then enters the first tab and Previous the
    // last one; stepping beyond either end returns to the page itself. With three tabs and tab 2
    // current, Next gives 3, which equals the count.
    const bool onPage = focus && !tabs->isAncestorOf(focus);
    if (command == PageMsg::kCmdNextTab) {
        const int next = onPage ? 0 : m_nCurrentTab + 1;
        if (next == tabs->count()) {
            CheckPageAndFocus(*this);
            return;
        }
        tabs->setCurrentIndex(next);
        if (next == m_nCurrentTab) SwitchTab(next);
    } else if (command == PageMsg::kCmdPreviousTab) {
        const int start = onPage ? tabs->count() : m_nCurrentTab;
        if (start == 0) {
            CheckPageAndFocus(*this);
            return;
        }
        tabs->setCurrentIndex(start - 1);
        if (start - 1 == m_nCurrentTab) SwitchTab(start - 1);
    }
}

CKtrStandIn::CKtrStandIn(int templateId, QWidget* parent, CQMTBase* owner, std::string pageClass)
    : CKtrDialog(templateId, parent, owner, 1) {
    m_strPageClass = std::move(pageClass);
    auto* layout = new QVBoxLayout(this);
    m_pLabel = new QLabel(this);
    m_pLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_pLabel);
}

// The text is set here and not in the constructor because CreateModeless derives m_strTitle after
// construction.
void CKtrStandIn::OnInitDialog() {
    CKtrDialog::OnInitDialog();
    // The user reads what the page is and that it cannot be filled in yet.
    const std::string hinweis = "Diese Eingabemaske ist in dieser Programmversion noch nicht verfügbar.\n"
                                "Die Werte bleiben, wie sie sind.";
    m_pLabel->setText(QString::fromStdString(m_strTitle.empty() ? hinweis : m_strTitle + "\n\n" + hinweis));
}

}  // namespace kestrel::ui
