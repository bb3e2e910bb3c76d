/*
 * Hosts the input pages of one component at a time beside a tree of the document's components.
 * m_Logik decides which item and page come next, while this window does the work on the widgets:
 * it creates, shows, stores and drops the pages in m_Pages and mirrors the selection in the tree.
 * Requests from buttons, pages and tree clicks go to m_Logik; calls that could destroy their own
 * sender are put off through PostSelf or Post. m_bMirror marks the tree changes made by the
 * program, which must not come back as selections.
 */
#include "dialogs/base/KtrMasterDLG.h"

#include "app/doc/KestrelDoc.h"
#include "components/flue/schorn/Schorn.h"
#include "components/flue/skopf/SKopf.h"
#include "components/flue/verb/Verb.h"
#include "components/heat/abgasabluft/AbgasAbluft.h"
#include "components/heat/waerme/Waerme.h"
#include "components/heat/wtauscher/WTauscher.h"
#include "dialogs/base/KtrPages.h"
#include "dialogs/base/MaskTree.h"
#include "foundation/app/KestrelApp.h"
#include "ui/sketch/Navigate.h"
#include "ui/sketch/Skizze.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kestrel::ui {

namespace {

// Without autoDefault off, a focused button would take over Enter; this way Enter stays with the
// Weiter button, which is made the default.
QPushButton* MakeButton(QWidget* parent, int id, const char* text) {
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    b->setAutoDefault(false);
    SetControlId(b, id);
    return b;
}

// The sketch kinds of the objects whose sketch node is marked.
int SketchKind(MaskObjekt kind) {
    switch (kind) {
        case MaskObjekt::kWaerme: return 2;
        case MaskObjekt::kSchorn: return 4;
        case MaskObjekt::kVerb: return 5;
        case MaskObjekt::kKopf: return 7;
        default: return -1;
    }
}

// The components of the document as the tree shows them.
std::vector<CModul*> Components(CKestrelDoc& doc) {
    // An empty document tree gives an empty list. StorePages compares two such lists, so the order
    // in which components are collected matters there.
    std::vector<CModul*> list;
    if (CModul* root = doc.TreeRoot()) root->CollectByClass(list);
    return list;
}

}  // namespace

// The order counts: CreateNavigationStrip and AddStandardTooltips look controls up by id, so place
// 1067 and the four buttons must exist first. RebuildTree comes last because it needs the finished
// tree and title label.
CKtrMasterDLG::CKtrMasterDLG(CKestrelDoc& doc, CSkizze* skizze, QWidget* parent, ViewPost post)
    : CQMTDialog(458, parent, nullptr, 1), m_Doc(doc), m_pSkizze(skizze), m_fnPost(std::move(post)) {
    MarkControl(1606);
    MarkControl(1607);
    setWindowTitle(QString::fromUtf8("Datenerfassung"));
    auto* grid = new QGridLayout(this);
    m_pTitle = new QLabel(this);
    SetControlId(m_pTitle, 1374);
    m_pTitle->setAlignment(Qt::AlignCenter);
    m_pTitle->setAutoFillBackground(true);
    m_pTitle->setMinimumHeight(30);
    QFont titleFont("Arial");
    titleFont.setPixelSize(22);
    m_pTitle->setFont(titleFont);
    grid->addWidget(m_pTitle, 0, 0, 1, 2);

    m_pFrame = new QFrame(this);
    SetControlId(m_pFrame, 1644);
    m_pFrame->setMinimumSize(560, 520);
    auto* frameLayout = new QVBoxLayout(m_pFrame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(m_pFrame, 1, 0, 2, 1);

    auto* treeGroup = new QGroupBox(QString::fromUtf8("Datenerfassung"), this);
    SetControlId(treeGroup, 1607);
    auto* treeLayout = new QVBoxLayout(treeGroup);
    m_pTree = new QTreeWidget(treeGroup);
    SetControlId(m_pTree, 1637);
    m_pTree->setHeaderHidden(true);
    m_pTree->setMinimumWidth(260);
    treeLayout->addWidget(m_pTree);
    grid->addWidget(treeGroup, 1, 1);

    auto* navGroup = new QGroupBox(QString::fromUtf8("Navigieren"), this);
    SetControlId(navGroup, 1606);
    auto* navLayout = new QVBoxLayout(navGroup);
    auto* navPlace = new QWidget(navGroup);
    SetControlId(navPlace, 1067);
    navPlace->setMinimumHeight(120);
    navLayout->addWidget(navPlace);
    grid->addWidget(navGroup, 2, 1);

    auto* buttons = new QHBoxLayout;
    m_pZurueck = MakeButton(this, 3, "<  &Zurück");
    m_pWeiter = MakeButton(this, 1, "&Weiter  >");
    m_pWeiter->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(m_pZurueck);
    buttons->addWidget(m_pWeiter);
    buttons->addWidget(MakeButton(this, 32773, "Hilfe"));
    buttons->addWidget(MakeButton(this, 2, "Abbruch"));
    grid->addLayout(buttons, 3, 0, 1, 2);

    connect(m_pWeiter, &QPushButton::clicked, this, [this] {
        m_nResultCode = 1;
        EndWithResult();
    });
    connect(m_pZurueck, &QPushButton::clicked, this, [this] {
        m_nResultCode = 3;
        EndWithResult();
    });
    connect(qobject_cast<QPushButton*>(FindControl(this, 2)), &QPushButton::clicked, this, [this] { OnClosePages(2); });
    connect(qobject_cast<QPushButton*>(FindControl(this, 32773)), &QPushButton::clicked, this, [this] {
        CKtrDialog* page = Page(m_Logik.CurrentPage());
        ShowHelp(m_Logik.CurrentItem() >= 0 && page ? page->m_nHelpContext : 0);
    });
    // A click in the tree; the walk's own moves are only shown there.
    connect(m_pTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* now, QTreeWidgetItem*) {
        // Without the flag, setCurrentItem in TreeChanged would start another selection while
        // m_Logik is still working on the first.
        if (!m_bMirror) m_Logik.Select(PosOf(now));
    });

    m_pStrip = CreateNavigationStrip(*this, m_pSkizze);
    AddStandardTooltips(*this, m_pStrip);
    RebuildTree();
}

// The flag keeps tree changes during teardown away from m_Logik, and the pages go while the frame
// and the other members still exist.
CKtrMasterDLG::~CKtrMasterDLG() {
    m_bMirror = true;
    DestroyPages();
}

void CKtrMasterDLG::OnInitDialog() { PlaceWindow(); }

// Answers null for an index out of range, such as the -1 of no page, so the methods below can pass
// indexes on without a check of their own.
CKtrDialog* CKtrMasterDLG::Page(int index) const {
    return index >= 0 && index < static_cast<int>(m_Pages.size()) ? PageWindow(m_Pages[static_cast<std::size_t>(index)].get())
                                                                   : nullptr;
}

QTreeWidgetItem* CKtrMasterDLG::CurrentComponentItem() const { return ItemAt(*m_pTree, {m_Logik.CurrentItem(), -1}); }

// Runs the call from the event loop, after the current handler has returned. If the window is gone
// by then, the call is dropped.
void CKtrMasterDLG::PostSelf(std::function<void(CKtrMasterDLG&)> call) {
    QPointer<CKtrMasterDLG> self(this);
    QTimer::singleShot(0, this, [self, call = std::move(call)] {
        if (self) call(*self);
    });
}

void CKtrMasterDLG::Post(unsigned id, std::intptr_t wParam, std::intptr_t lParam) {
    if (!m_fnPost) return;
    QTimer::singleShot(0, this, [post = m_fnPost, id, wParam, lParam] { post(id, wParam, lParam); });
}

// --- What the walk asks of the window -------------------------------------------------------

int CKtrMasterDLG::CreatePages(MaskEintrag& item) {
    {
        // The inner block ends this object right after the pages are made, before they are moved
        // to the frame.
        ScopedPageParent parent(m_pFrame);
        CreateItemPages(m_Doc, item, m_Pages);
    }
    for (const auto& p : m_Pages)
        if (CKtrDialog* page = PageWindow(p.get())) {
            // A page with a notify window ends by signal instead of done(), and its shared Cancel
            // finds this window as a CKtrPageHost.
            page->m_pNotify = this;
            // setParent and the layout can change visibility, so each page is hidden afterwards
            // and waits for ShowPage.
            if (page->parentWidget() != m_pFrame) page->setParent(m_pFrame, Qt::Widget);
            m_pFrame->layout()->addWidget(page);
            page->hide();
        }
    UpdateTitleBar();
    update();
    return static_cast<int>(m_Pages.size());
}

void CKtrMasterDLG::StoreAllPages() {
    // The object cannot reach the windows of its pages: the master applies
    // them on its behalf (the resistances page records its status).
    for (const auto& p : m_Pages)
        if (CKtrDialog* page = PageWindow(p.get())) {
            page->ExchangeItems(true);
            page->ApplyPage();
        }
}

// False means that storing changed the set or order of the components, so tree items may stand for
// objects that no longer exist. The lists are compared by address, without touching the old
// objects: {A, B} before and {A, C} after gives false.
bool CKtrMasterDLG::StorePages(MaskEintrag& item) {
    StoreAllPages();
    const std::vector<CModul*> before = Components(m_Doc);
    StoreItemPages(m_Doc, item, m_Pages);
    return Components(m_Doc) == before;
}

void CKtrMasterDLG::DestroyPages() {
    while (!m_Pages.empty()) m_Pages.pop_back();  // each page lets its window go
}

void CKtrMasterDLG::StorePage(int index) {
    if (CKtrDialog* page = Page(index)) page->ExchangeItems(true);
}

// The window caption follows the page shown, whereas the coloured title bar follows page 0.
// Enabling undoes an earlier DisablePage.
void CKtrMasterDLG::ShowPage(int index) {
    CKtrDialog* page = Page(index);
    if (!page) return;
    page->setEnabled(true);
    page->show();
    setWindowTitle(QString::fromStdString(page->m_strTitle));
}

void CKtrMasterDLG::HidePage(int index) {
    if (CKtrDialog* page = Page(index)) page->hide();
}

void CKtrMasterDLG::DisablePage(int index) {
    if (CKtrDialog* page = Page(index)) page->setEnabled(false);
}

void CKtrMasterDLG::FocusPage(int index, bool last) {
    if (CKtrDialog* page = Page(index)) FocusFirst(*page, last);
}

// A missing page counts as free of errors; 1 is also the answer on which
// CKtrDialog::CheckPageAndFocus moves the focus.
int CKtrMasterDLG::CheckAndShowErrors(int index) {
    CKtrDialog* page = Page(index);
    return page ? page->CheckAndShowErrors() : 1;
}

void CKtrMasterDLG::CheckPageAndFocus(int index) {
    if (CKtrDialog* page = Page(index)) CKtrDialog::CheckPageAndFocus(*page);
}

void CKtrMasterDLG::AddTreeEntries(int page, MaskEintrag& item) {
    if (CKtrDialog* p = Page(page)) p->AddTreeEntries(item);
}

void CKtrMasterDLG::PostCheckPage() {
    PostSelf([](CKtrMasterDLG& m) { m.OnCheckPage(); });
}

// The cast relies on the four kinds that SketchKind accepts holding a CModul; other kinds have
// left before it.
void CKtrMasterDLG::Mark(const MaskEintrag& item, bool mark) {
    CNavigate* root = m_pSkizze ? m_pSkizze->Root() : nullptr;
    const int kind = SketchKind(item.art);
    if (!root || !item.objekt || kind < 0) return;
    const auto* modul = static_cast<const CModul*>(item.objekt);
    if (m_Doc.m_nBelegungsModus != 0)
        root->SetNodeData(kind, modul->m_nNummer, modul->m_nSubNummer, mark ? 1 : 0);
    else
        root->MarkNode(kind, modul->m_nSubNummer != 0 ? modul->m_nSubNummer : modul->m_nNummer, mark ? 1 : 0);
}

// The flag is cleared before TreeChanged because that method sets and clears it itself; it does
// not nest.
void CKtrMasterDLG::TreeFilled() {
    m_bMirror = true;
    ShowMaskTree(m_Logik.Items(), *m_pTree);
    m_bMirror = false;
    TreeChanged();
}

// Brings texts, selection and the back button in line with m_Logik. The flag covers
// setCurrentItem, which would otherwise report the program's own move as a click.
void CKtrMasterDLG::TreeChanged() {
    m_bMirror = true;
    UpdateMaskTree(m_Logik.Items(), *m_pTree);
    QTreeWidgetItem* selected = ItemAt(*m_pTree, m_Logik.Selection());
    if (m_pTree->currentItem() != selected) m_pTree->setCurrentItem(selected);
    m_bMirror = false;
    m_pZurueck->setEnabled(m_Logik.BackEnabled());
    UpdateTitleBar();
}

void CKtrMasterDLG::FocusWeiter() { m_pWeiter->setFocus(); }

void CKtrMasterDLG::PostRebuild() {
    PostSelf([](CKtrMasterDLG& m) { m.RebuildTree(); });
}

// --- The window -------------------------------------------------------------------------------

void CKtrMasterDLG::UpdateTitleBar() {
    // Page 0 gives title and colours for the whole component. With no pages the label and its
    // style sheet are emptied, as after a close.
    CKtrDialog* first = Page(0);
    m_pTitle->setText(first ? QString::fromStdString(first->m_strTitle) : QString());
    // A style sheet: the dialog's colour refresh resets the controls' palettes.
    m_pTitle->setStyleSheet(first ? QString("QLabel { background-color: %1; color: %2; }")
                                        .arg(first->m_HeaderColour.name(), first->m_TextColour.name())
                                  : QString());
}

// The focus chain is a ring through the whole window, so the walk ends on coming back to the page
// and keeps just its own usable controls. isVisibleTo asks about visibility inside the page and
// also works while a window above it is hidden. Walking back enters at the last stop, walking
// forward at the first.
void CKtrMasterDLG::FocusFirst(CKtrDialog& page, bool last) {
    QList<QWidget*> stops;
    for (QWidget* w = page.nextInFocusChain(); w && w != &page; w = w->nextInFocusChain())
        if (page.isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(&page) && w->isEnabled())
            stops.push_back(w);
    if (stops.isEmpty()) {
        CKtrDialog::CheckPageAndFocus(page);
        return;
    }
    (last ? stops.back() : stops.front())->setFocus(last ? Qt::BacktabFocusReason : Qt::TabFocusReason);
}

// Replaces the usual dialog end: the buttons set 1 or 3 in m_nResultCode first, and m_Logik
// decides from it whether to move on, go back or close.
void CKtrMasterDLG::EndWithResult() { m_Logik.EndWithResult(m_nResultCode); }

std::intptr_t CKtrMasterDLG::OnNextPage(std::intptr_t startOver) { return m_Logik.NextPage(startOver != 0); }

std::intptr_t CKtrMasterDLG::OnPreviousPage() { return m_Logik.PreviousPage(); }

// An answer of 0 leaves m_nResultCode untouched.
std::intptr_t CKtrMasterDLG::OnNextComponent() {
    const int answer = m_Logik.NextComponent();
    if (answer) m_nResultCode = m_Logik.ResultCode();
    return answer;
}

std::intptr_t CKtrMasterDLG::OnCheckPage() { return m_Logik.CheckPage(); }

int CKtrMasterDLG::FirstPageWithErrors() { return m_Logik.FirstPageWithErrors(); }

std::intptr_t CKtrMasterDLG::OnSelectSubItem(int data) { return m_Logik.SelectSubItem(data); }

std::intptr_t CKtrMasterDLG::OnDeleteSubItem(int data) { return m_Logik.DeleteSubItem(data); }

// A nonzero store takes the values from the controls, 0 goes the other way. The answer is 1 when
// at least one such page is open, and 0 for other template ids.
std::intptr_t CKtrMasterDLG::OnExchangeZetaPages(int store, int templateId) {
    if (templateId != 442 && templateId != 445) return 0;
    bool any = false;
    for (const auto& p : m_Pages)
        if (CKtrDialog* page = PageWindow(p.get()); page && page->IsZetaPage()) {
            page->ExchangeItems(store != 0);
            any = true;
        }
    return any ? 1 : 0;
}

std::intptr_t CKtrMasterDLG::OnSelectAndClose(std::intptr_t kind, std::intptr_t lParam) {
    const bool mf = m_Doc.m_nBelegungsModus != 0;
    // Two 16-bit numbers share lParam in multiple occupancy: 0x00020001 names number 1 with sub
    // number 2. In single occupancy the whole value is the index.
    const int low = static_cast<int>(lParam & 0xFFFF), high = static_cast<int>((lParam >> 16) & 0xFFFF);
    // Multiple occupancy names the component by its numbers (the first one
    // when none matches), single occupancy by its index; it becomes the current one.
    const auto pick = [&](int count, auto at, bool both, int& current) -> CModul* {
        // Chimney sections pass both as false and match by the main number alone. If nothing
        // matches, n stays 0 and the first component becomes current.
        int n = static_cast<int>(lParam);
        if (mf) {
            n = 0;
            for (int i = 0; i < count; ++i)
                if (CModul* c = at(i); c && c->m_nNummer == low && (!both || c->m_nSubNummer == high)) {
                    n = i;
                    break;
                }
        }
        current = n;
        return at(n);
    };
    // The pointer loses its type here and is cast back to CModul* below, so each case has to
    // convert to CModul* before storing it; a derived pointer stored directly could have a
    // different address.
    void* object = nullptr;
    switch (kind) {
        case 2:
            object = pick(m_Doc.GetWaermeAnzahl(), [&](int i) -> CModul* { return m_Doc.GetWaermeAt(i); }, true,
                          m_Doc.m_nAktWaerme);
            break;
        case 3: object = static_cast<CModul*>(&m_Doc.m_NebenLuft); break;
        case 4:
            object = pick(m_Doc.GetSchornAnzahl(), [&](int i) -> CModul* { return m_Doc.GetSchornAt(i); }, false,
                          m_Doc.m_nAktSchorn);
            break;
        case 5:
        case 6:
            object = pick(m_Doc.GetVerbAnzahl(), [&](int i) -> CModul* { return m_Doc.GetVerbAt(i); }, true,
                          m_Doc.m_nAktVerb);
            break;
        case 7: object = static_cast<CModul*>(m_Doc.GetKopf()); break;
        case 8: object = static_cast<CModul*>(m_Doc.GetWTauscher()); break;
        case 9: object = static_cast<CModul*>(m_Doc.GetAbgasAbluft()); break;
        default: return 0;
    }
    // The document's current index has already changed by now, even if the object has no item in
    // the tree and nothing is selected.
    if (const int item = FindObjectItem(m_Logik.Items(), object, static_cast<CModul*>(object)); item >= 0)
        m_Logik.Select({item, -1});
    return 0;
}

// Expects the pages to be closed already, since UpdateTitleBar would otherwise show page 0 again.
// The view hears of it through the queued kClosePages.
void CKtrMasterDLG::AfterClose() {
    if (CNavigate* root = m_pSkizze ? m_pSkizze->Root() : nullptr) root->ClearMarks();
    UpdateTitleBar();
    hide();
    Post(PageMsg::kClosePages, 2, 0);
}

// Codes other than 2 just collapse the current item and keep the window open. Code 2 comes from
// Abbruch, from reject and from the shared Cancel of a page.
void CKtrMasterDLG::OnClosePages(int code) {
    if (code != 2) {
        m_Logik.CollapseCurrent();
        return;
    }
    m_Logik.CloseAll();
    AfterClose();
}

void CKtrMasterDLG::reject() { OnClosePages(2); }

void CKtrMasterDLG::OnNextMask(QWidget*) { OnNextPage(0); }
void CKtrMasterDLG::OnPreviousMask(QWidget*) { OnPreviousPage(); }

// Fill receives a fresh list of items, so indexes taken from the old list no longer hold
// afterwards.
void CKtrMasterDLG::RebuildTree() {
    m_Logik.Fill(MaskTreeItems(m_Doc));
    UpdateTitleBar();
}

// An object without an item in the tree leaves both the selection and the window's visibility as
// they are.
void CKtrMasterDLG::SelectComponent(const void* object) {
    const int item = FindObjectItem(m_Logik.Items(), object);
    if (item < 0) return;
    m_Logik.Select({item, -1});
    show();
    raise();
}

// The class of page 0 names the command that would open the component again; 0 means no page or a
// class without a command. "CDlgBauart" serves several kinds, so the current item decides: kVerb
// gives 32780, the others 32785.
int CKtrMasterDLG::GetOpenPageCommand() const {
    const CKtrDialog* first = Page(0);
    if (!first) return 0;
    const std::string& c = first->m_strPageClass;
    const int current = m_Logik.CurrentItem();
    const MaskObjekt kind = current >= 0 ? m_Logik.Items()[static_cast<std::size_t>(current)].art : MaskObjekt::kNone;
    if (c == "CDlgProjektV2") return 32783;
    if (c == "CDlgGrunddaten") return 40001;
    // The pages of multiple occupancy are kinds of the single-occupancy ones.
    if (c == "CDlgAufRaum" || c == "CDlgAufraum_MF" || c == "CDlgAufraumMF_V2") return 40006;
    if (c == "CDlgWaerme" || c == "CDlgWaermeM") return 32771;
    if (c == "CDlgBauart") return kind == MaskObjekt::kVerb ? 32780 : 32785;
    if (c == "CDlgMuendung") return 40003;
    if (c == "CDlgNLV") return 40004;
    if (c == "CDlgWTauscher") return 41538;
    return 0;
}

// Stores and closes the open pages and returns the command that reopens them, or 0 if nothing was
// stored. The command is read first because it depends on page 0 and the current item, which
// closing may take away.
int CKtrMasterDLG::StorePages() {
    if (m_Logik.CurrentItem() < 0 || m_Pages.empty()) return 0;
    const int command = GetOpenPageCommand();
    const CMasterLogik::Gespeichert stored = m_Logik.StoreAndClose();
    if (stored == CMasterLogik::Gespeichert::kNichts) return 0;
    AfterClose();
    if (stored == CMasterLogik::Gespeichert::kNeuesSystem) RebuildTree();  // the items stood for the old components
    return command;
}

void CKtrMasterDLG::PlaceWindow() {
    QWidget* p = parentWidget();
    if (!p) return;
    // Centred over the view, its lower edge on the main window's.
    const QPoint origin = p->mapToGlobal(QPoint(0, 0));
    const int x = origin.x() + p->width() / 2 - width() / 2;
    const int y = p->window()->geometry().bottom() - height();
    // A window higher than the main one is held at its top: with the main window from 100 to 899
    // and a height of 900, y would be -1 and becomes 100.
    move(x, std::max(p->window()->geometry().top(), y));
}

}  // namespace kestrel::ui
