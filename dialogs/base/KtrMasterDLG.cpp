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

QTreeWidgetItem* NextSibling(QTreeWidgetItem* item) {
    if (!item) return nullptr;
    QTreeWidgetItem* parent = item->parent();
    QTreeWidget* tree = item->treeWidget();
    const int index = parent ? parent->indexOfChild(item) : tree->indexOfTopLevelItem(item);
    const int count = parent ? parent->childCount() : tree->topLevelItemCount();
    if (index + 1 >= count) return nullptr;
    return parent ? parent->child(index + 1) : tree->topLevelItem(index + 1);
}

QTreeWidgetItem* PreviousSibling(QTreeWidgetItem* item) {
    if (!item) return nullptr;
    QTreeWidgetItem* parent = item->parent();
    QTreeWidget* tree = item->treeWidget();
    const int index = parent ? parent->indexOfChild(item) : tree->indexOfTopLevelItem(item);
    if (index <= 0) return nullptr;
    return parent ? parent->child(index - 1) : tree->topLevelItem(index - 1);
}

QTreeWidgetItem* FirstChild(QTreeWidgetItem* item) { return item && item->childCount() ? item->child(0) : nullptr; }
QTreeWidgetItem* LastChild(QTreeWidgetItem* item) {
    return item && item->childCount() ? item->child(item->childCount() - 1) : nullptr;
}

QTreeWidgetItem* ChildWithData(QTreeWidgetItem* item, int data) {
    for (int i = 0; item && i < item->childCount(); ++i)
        if (ItemPage(item->child(i)) == data) return item->child(i);
    return nullptr;
}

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
    std::vector<CModul*> list;
    if (CModul* root = doc.TreeRoot()) root->CollectByClass(list);
    return list;
}

}  // namespace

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
        CKtrDialog* page = Page(m_nCurrentPage);
        ShowHelp(m_pCurrentItem && page ? page->m_nHelpContext : 0);
    });
    connect(m_pTree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* now, QTreeWidgetItem*) { OnTreeSelChanged(now); });

    m_pStrip = CreateNavigationStrip(*this, m_pSkizze);
    AddStandardTooltips(*this, m_pStrip);
    m_bFillLock = true;
    FillMaskTree(m_Doc, *m_pTree);
    m_bFillLock = false;
}

CKtrMasterDLG::~CKtrMasterDLG() {
    m_bFillLock = true;
    DestroyPages();
}

void CKtrMasterDLG::OnInitDialog() { PlaceWindow(); }

CKtrDialog* CKtrMasterDLG::Page(int index) const {
    return ValidPage(index) ? PageWindow(m_Pages[static_cast<std::size_t>(index)].get()) : nullptr;
}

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

void CKtrMasterDLG::Select(QTreeWidgetItem* item) { m_pTree->setCurrentItem(item); }

void CKtrMasterDLG::HidePage(int index) {
    if (CKtrDialog* page = Page(index)) page->hide();
}

void CKtrMasterDLG::ShowPage(int index) {
    CKtrDialog* page = Page(index);
    if (!page) return;
    page->setEnabled(true);
    page->show();
    setWindowTitle(QString::fromStdString(page->m_strTitle));
}

void CKtrMasterDLG::UpdateTitleBar() {
    CKtrDialog* first = Page(0);
    m_pTitle->setText(first ? QString::fromStdString(first->m_strTitle) : QString());
    // A style sheet: the dialog's colour refresh resets the controls' palettes.
    m_pTitle->setStyleSheet(first ? QString("QLabel { background-color: %1; color: %2; }")
                                        .arg(first->m_HeaderColour.name(), first->m_TextColour.name())
                                  : QString());
}

void CKtrMasterDLG::Mark(void* object, int mark) {
    CNavigate* root = m_pSkizze ? m_pSkizze->Root() : nullptr;
    if (!root || !object || !m_pCurrentItem) return;
    const int kind = SketchKind(ItemKind(m_pCurrentItem));
    if (kind < 0) return;
    const auto* modul = static_cast<const CModul*>(object);
    if (m_Doc.m_nBelegungsModus != 0)
        root->SetNodeData(kind, modul->m_nNummer, modul->m_nSubNummer, mark);
    else
        root->MarkNode(kind, modul->m_nSubNummer != 0 ? modul->m_nSubNummer : modul->m_nNummer, mark);
}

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

void CKtrMasterDLG::StoreAllPages() {
    // The object cannot reach the windows of its pages: the master applies
    // them on its behalf (the resistances page records its status).
    for (const auto& p : m_Pages)
        if (CKtrDialog* page = PageWindow(p.get())) {
            page->ExchangeItems(true);
            page->ApplyPage();
        }
}

void CKtrMasterDLG::OnTreeSelChanged(QTreeWidgetItem* item) {
    if (m_bFillLock) return;
    if (m_bSuppress) {
        m_bSuppress = false;
        return;
    }
    if (!item) return;
    if (item->parent()) {
        if (CKtrDialog* page = Page(m_nCurrentPage)) {
            page->ExchangeItems(true);
            page->hide();
        }
        m_nCurrentPage = ItemPage(item);
        if (!ValidPage(m_nCurrentPage)) return;
        ShowPage(m_nCurrentPage);
        if (!m_bNoCheck) PostSelf([](CKtrMasterDLG& m) { m.OnCheckPage(); });
        return;
    }
    m_pZurueck->setEnabled(PreviousSibling(item) != nullptr);
    HidePage(m_nCurrentPage);
    if (item != m_pCurrentItem) {
        if (m_pCurrentItem && !m_Pages.empty()) {
            m_pCurrentItem->setExpanded(false);
            m_pWeiter->setFocus();
            StoreAllPages();
            const std::vector<CModul*> before = Components(m_Doc);
            m_bFillLock = true;
            void* stored = StoreItemPages(m_Doc, m_pCurrentItem, m_Pages);
            m_bFillLock = false;
            if (m_pTree->currentItem() != item || Components(m_Doc) != before) {
                // Storing rebuilt the system (a new structure): the items are
                // stale, the tree is filled anew once this signal is over, and
                // the view opens the mask again.
                DestroyPages();
                m_nCurrentPage = 0;
                m_pCurrentItem = nullptr;
                m_bSuppress = false;
                PostSelf([](CKtrMasterDLG& m) { m.RebuildTree(); });
                Post(m_nResultCode == 1 ? 40001u : 32783u);
                return;
            }
            Mark(stored, 0);
        }
        DestroyPages();
        m_pCurrentItem = item;
        item->setExpanded(true);
        {
            ScopedPageParent parent(m_pFrame);
            m_bFillLock = true;
            void* created = CreateItemPages(m_Doc, item, m_Pages);
            m_bFillLock = false;
            Mark(created, 1);
        }
        for (const auto& p : m_Pages)
            if (CKtrDialog* page = PageWindow(p.get())) {
                page->m_pNotify = this;
                if (page->parentWidget() != m_pFrame) page->setParent(m_pFrame, Qt::Widget);
                m_pFrame->layout()->addWidget(page);
                page->hide();
            }
        UpdateTitleBar();
        update();
        m_bCheckPending = true;
    }
    m_nCurrentPage = 0;
    ShowPage(0);
    UpdateTitleBar();
    if (!m_bNoCheck) PostSelf([](CKtrMasterDLG& m) { m.OnCheckPage(); });
}

void CKtrMasterDLG::EndWithResult() {
    QTreeWidgetItem* s = m_pTree->currentItem();
    if (!s) return;
    QTreeWidgetItem* target = nullptr;
    if (m_nResultCode == 1) {
        target = FirstChild(s);
        if (!target) target = NextSibling(s);
        if (!target) target = NextSibling(m_pCurrentItem);
        if (!target) {
            Post(40005);
            hide();
            return;
        }
        Select(target);
        return;
    }
    if (s == m_pCurrentItem || !s->parent()) {
        // Without a previous component the selection stays.
        QTreeWidgetItem* previous = PreviousSibling(s);
        if (!previous) return;
        Select(previous);
        if (QTreeWidgetItem* last = LastChild(previous)) Select(last);
        return;
    }
    target = FirstChild(s);
    if (!target) target = PreviousSibling(s);
    if (!target) target = m_pCurrentItem;
    Select(target);
}

std::intptr_t CKtrMasterDLG::OnNextPage(std::intptr_t startOver) {
    if (m_Pages.empty()) return 0;
    HidePage(m_nCurrentPage);
    const int was = m_nCurrentPage;
    m_nCurrentPage = startOver ? 0 : m_nCurrentPage + 1;
    QTreeWidgetItem* s = m_pTree->currentItem();
    if (s && s->childCount() == 0) {
        QTreeWidgetItem* next = s->parent() ? NextSibling(s) : nullptr;
        m_nCurrentPage = next ? ItemPage(next) : static_cast<int>(m_Pages.size());
    }
    if (ValidPage(m_nCurrentPage)) {
        m_bSuppress = true;
        Select(s == m_pCurrentItem ? FirstChild(s) : NextSibling(s));
        m_bSuppress = false;
        ShowPage(m_nCurrentPage);
        FocusFirst(*Page(m_nCurrentPage), false);
        return 1;
    }
    if (CKtrDialog* page = Page(was)) page->setEnabled(false);
    if (QTreeWidgetItem* next = NextSibling(m_pCurrentItem))
        Select(next);
    else
        Post(40005);
    return 1;
}

std::intptr_t CKtrMasterDLG::OnPreviousPage() {
    m_bNoCheck = true;
    HidePage(m_nCurrentPage);
    --m_nCurrentPage;
    if (m_nCurrentPage < 0) {
        if (QTreeWidgetItem* previous = PreviousSibling(m_pCurrentItem)) {
            Select(previous);
            if (QTreeWidgetItem* last = LastChild(previous)) Select(last);
        } else {
            m_nCurrentPage = 0;
            ShowPage(0);
        }
    } else {
        QTreeWidgetItem* s = m_pTree->currentItem();
        QTreeWidgetItem* previous = s && s->parent() ? PreviousSibling(s) : nullptr;
        m_bSuppress = true;
        Select(previous ? previous : m_pCurrentItem);
        m_bSuppress = false;
        if (!previous && m_pCurrentItem) m_pCurrentItem->setExpanded(true);
        ShowPage(m_nCurrentPage);
    }
    if (CKtrDialog* page = Page(m_nCurrentPage)) FocusFirst(*page, true);
    m_bNoCheck = false;
    return 1;
}

std::intptr_t CKtrMasterDLG::OnNextComponent() {
    QTreeWidgetItem* s = m_pTree->currentItem();
    if (!s) return 0;
    QTreeWidgetItem* target = NextSibling(s->parent() ? s->parent() : s);
    if (m_pCurrentItem) m_pCurrentItem->setExpanded(false);
    m_nResultCode = 1;
    if (target) {
        Select(target);
    } else {
        Post(40005);
        hide();
    }
    return 1;
}

std::intptr_t CKtrMasterDLG::OnCheckPage() {
    if (m_pTree->currentItem() && m_pTree->currentItem() == m_pCurrentItem) {
        const int first = FirstPageWithErrors();
        if (first > 0)
            if (QTreeWidgetItem* child = ChildWithData(m_pCurrentItem, first)) {
                Select(child);
                return 1;
            }
    }
    CKtrDialog* page = Page(m_nCurrentPage);
    if (!page) return 0;
    if (page->CheckAndShowErrors() == 1)
        FocusFirst(*page, false);
    else
        CKtrDialog::CheckPageAndFocus(*page);
    return 1;
}

int CKtrMasterDLG::FirstPageWithErrors() {
    if (!m_bCheckPending) return -1;
    m_bCheckPending = false;
    for (int i = 0; i < static_cast<int>(m_Pages.size()); ++i)
        if (CKtrDialog* page = Page(i); page && page->CheckAndShowErrors() == 0) return i;
    return -1;
}

std::intptr_t CKtrMasterDLG::OnSelectSubItem(int data) {
    if (!m_pCurrentItem) return 0;
    if (data == 0) data = 1;
    if (ChildWithData(m_pCurrentItem, data)) {
        m_pCurrentItem->setExpanded(true);
        return 0;
    }
    if (CKtrDialog* page = Page(m_nCurrentPage)) page->AddTreeEntries(m_pTree, m_pCurrentItem);
    m_pCurrentItem->setExpanded(true);
    return 1;
}

std::intptr_t CKtrMasterDLG::OnDeleteSubItem(int data) {
    if (QTreeWidgetItem* child = ChildWithData(m_pCurrentItem, data)) delete child;
    return 1;
}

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
    const int low = static_cast<int>(lParam & 0xFFFF), high = static_cast<int>((lParam >> 16) & 0xFFFF);
    // Multiple occupancy names the component by its numbers (the first one
    // when none matches), single occupancy by its index; it becomes the current one.
    const auto pick = [&](int count, auto at, bool both, int& current) -> CModul* {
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
    if (QTreeWidgetItem* item = FindObjectItem(*m_pTree, object, static_cast<CModul*>(object))) Select(item);
    return 0;
}

void CKtrMasterDLG::OnClosePages(int code) {
    if (m_pCurrentItem) m_pCurrentItem->setExpanded(false);
    if (code != 2) return;
    DestroyPages();
    m_nCurrentPage = 0;
    m_pCurrentItem = nullptr;
    m_bSuppress = true;
    m_pTree->setCurrentItem(nullptr);
    m_bSuppress = false;
    if (CNavigate* root = m_pSkizze ? m_pSkizze->Root() : nullptr) root->ClearMarks();
    UpdateTitleBar();
    hide();
    Post(PageMsg::kClosePages, 2, 0);
}

void CKtrMasterDLG::reject() { OnClosePages(2); }

void CKtrMasterDLG::OnNextMask(QWidget*) { OnNextPage(0); }
void CKtrMasterDLG::OnPreviousMask(QWidget*) { OnPreviousPage(); }

void CKtrMasterDLG::DestroyPages() {
    while (!m_Pages.empty()) m_Pages.pop_back();  // each page lets its window go
}

void CKtrMasterDLG::RebuildTree() {
    DestroyPages();
    m_nCurrentPage = 0;
    m_pCurrentItem = nullptr;
    m_bSuppress = m_bNoCheck = false;
    m_bFillLock = true;
    FillMaskTree(m_Doc, *m_pTree);
    m_bFillLock = false;
    UpdateTitleBar();
}

void CKtrMasterDLG::SelectComponent(const void* object) {
    QTreeWidgetItem* item = FindObjectItem(*m_pTree, object);
    if (!item) return;
    Select(item);
    show();
    raise();
}

int CKtrMasterDLG::GetOpenPageCommand() const {
    const CKtrDialog* first = Page(0);
    if (!first) return 0;
    const std::string& c = first->m_strPageClass;
    if (c == "CDlgProjektV2") return 32783;
    if (c == "CDlgGrunddaten") return 40001;
    if (c == "CDlgAufRaum" || c == "CDlgAufraum_MF") return 40006;
    if (c == "CDlgWaerme") return 32771;
    if (c == "CDlgBauart") return ItemKind(m_pCurrentItem) == MaskObjekt::kVerb ? 32780 : 32785;
    if (c == "CDlgMuendung") return 40003;
    if (c == "CDlgNLV") return 40004;
    if (c == "CDlgWTauscher") return 41538;
    return 0;
}

int CKtrMasterDLG::StorePages() {
    if (!m_pCurrentItem || m_Pages.empty()) return 0;
    const int command = GetOpenPageCommand();
    m_pWeiter->setFocus();
    StoreAllPages();
    const std::vector<CModul*> before = Components(m_Doc);
    m_bFillLock = true;
    StoreItemPages(m_Doc, m_pCurrentItem, m_Pages);
    m_bFillLock = false;
    OnClosePages(2);
    if (Components(m_Doc) != before) RebuildTree();  // the items stood for the old components
    return command;
}

void CKtrMasterDLG::PlaceWindow() {
    QWidget* p = parentWidget();
    if (!p) return;
    // Centred over the view, its lower edge on the main window's.
    const QPoint origin = p->mapToGlobal(QPoint(0, 0));
    const int x = origin.x() + p->width() / 2 - width() / 2;
    const int y = p->window()->geometry().bottom() - height();
    move(x, std::max(p->window()->geometry().top(), y));
}

}  // namespace kestrel::ui
