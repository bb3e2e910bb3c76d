#include "dialogs/base/MaskTree.h"

#include "app/doc/KestrelDoc.h"
#include "components/flue/schorn/Schorn.h"
#include "components/flue/skopf/SKopf.h"
#include "components/flue/verb/Verb.h"
#include "components/heat/abgasabluft/AbgasAbluft.h"
#include "components/heat/nebenluft/NebenLuft.h"
#include "components/heat/waerme/Waerme.h"
#include "components/heat/wtauscher/WTauscher.h"
#include "foundation/strings/StringTable.h"

#include <QPainter>
#include <QPixmap>
#include <QTreeWidget>

namespace kestrel::ui {

namespace {

QTreeWidgetItem* AddTop(QTreeWidget& tree, const std::string& text, void* object, MaskObjekt kind, int status) {
    auto* item = new QTreeWidgetItem(&tree, QStringList(QString::fromStdString(text)));
    item->setData(0, kRoleObject, QVariant::fromValue(reinterpret_cast<quintptr>(object)));
    item->setData(0, kRoleKind, static_cast<int>(kind));
    SetItemStatus(item, status);
    return item;
}

void AddChildren(QTreeWidgetItem* item, const std::vector<ModulBaumEintrag>& entries) {
    for (const ModulBaumEintrag& e : entries) AddChildItem(item, e.textId, e.data, e.image);
}

// The child entries as the component reports them, with the item's children
// taking their new status pictures.
std::vector<ModulBaumEintrag> ChildEntries(QTreeWidgetItem* item) {
    std::vector<ModulBaumEintrag> entries;
    for (int i = 0; i < item->childCount(); ++i) entries.push_back({0, 0, ItemPage(item->child(i))});
    return entries;
}

void ApplyChildEntries(QTreeWidgetItem* item, const std::vector<ModulBaumEintrag>& entries) {
    for (int i = 0; i < item->childCount() && i < static_cast<int>(entries.size()); ++i)
        SetItemStatus(item->child(i), entries[static_cast<std::size_t>(i)].image);
}

}  // namespace

void* ItemObject(const QTreeWidgetItem* item) {
    return item ? reinterpret_cast<void*>(item->data(0, kRoleObject).value<quintptr>()) : nullptr;
}

MaskObjekt ItemKind(const QTreeWidgetItem* item) {
    return item && !item->parent() ? static_cast<MaskObjekt>(item->data(0, kRoleKind).toInt()) : MaskObjekt::kNone;
}

int ItemPage(const QTreeWidgetItem* item) { return item && item->parent() ? item->data(0, kRolePage).toInt() : 0; }

QIcon StatusIcon(int status) {
    static const QColor colours[] = {QColor(160, 160, 160), QColor(0, 170, 0), QColor(220, 0, 0)};
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colours[status == 1 || status == 2 ? status : 0]);
    p.setPen(Qt::black);
    p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    return QIcon(pixmap);
}

void SetItemStatus(QTreeWidgetItem* item, int status) {
    if (!item) return;
    item->setIcon(0, StatusIcon(status));
    item->setData(0, Qt::UserRole + 2, status);
}

QTreeWidgetItem* AddChildItem(QTreeWidgetItem* parent, unsigned textId, int data, int status) {
    auto* child = new QTreeWidgetItem(parent, QStringList(QString::fromStdString(LoadString(textId))));
    child->setData(0, kRolePage, data);
    SetItemStatus(child, status);
    return child;
}

void FillMaskTree(CKestrelDoc& doc, QTreeWidget& tree) {
    tree.clear();
    AddTop(tree, LoadString(10725), &doc.m_Projekt, MaskObjekt::kProjekt, doc.m_Projekt.GetStatus());
    QTreeWidgetItem* aufbau =
        AddTop(tree, LoadString(10058), &doc.m_AufBau, MaskObjekt::kAufBauE, doc.m_AufBau.GetStatus());
    for (const MaskTreeEntry& e : doc.m_AufBau.GetTreeEntries({})) AddChildItem(aufbau, e.textId, e.data, 0);
    CGrunddaten* grund = doc.m_AufBau.GetGrunddaten();
    AddTop(tree, LoadString(10095), grund, MaskObjekt::kGrunddaten, grund->GetStatus());
    if (doc.m_AufBau.m_Zuluft.GetValue() == 0) {
        if (doc.m_nBelegungsModus == 0)
            AddTop(tree, LoadString(10404), &doc.m_AufRaum, MaskObjekt::kAufRaum, doc.m_AufRaum.GetStatus());
        else if (!doc.m_arrAufRaumMF.empty())
            AddTop(tree, LoadString(10404), doc.m_arrAufRaumMF.front().get(), MaskObjekt::kAufRaumMF,
                   doc.m_arrAufRaumMF.front()->GetStatus());
    }
    std::vector<CModul*> modules;
    if (CModul* root = doc.TreeRoot()) root->CollectByClass(modules);
    for (CModul* m : modules) {
        if (auto* w = dynamic_cast<CWaerme*>(m)) {
            AddChildren(AddTop(tree, w->GetBezeichnung(), m, MaskObjekt::kWaerme, m->GetStatus()), w->GetTreeEntries());
        } else if (auto* v = dynamic_cast<CVerb*>(m)) {
            AddChildren(AddTop(tree, v->GetBezeichnung(), m, MaskObjekt::kVerb, m->GetStatus()), v->GetTreeEntries());
        } else if (auto* s = dynamic_cast<CSchorn*>(m)) {
            AddChildren(AddTop(tree, s->GetBezeichnung(), m, MaskObjekt::kSchorn, m->GetStatus()), s->GetTreeEntries());
        } else if (auto* k = dynamic_cast<CSKopf*>(m)) {
            QTreeWidgetItem* item = AddTop(tree, k->GetBezeichnung(), m, MaskObjekt::kKopf, m->GetStatus());
            if (const auto e = k->GetTreeEntry(false)) AddChildren(item, {*e});
        } else if (auto* a = dynamic_cast<CAbgasAbluft*>(m)) {
            AddTop(tree, a->GetBezeichnung(), m, MaskObjekt::kAbgasAbluft, m->GetStatus());
        } else if (auto* n = dynamic_cast<CNebenLuft*>(m)) {
            AddTop(tree, n->GetBezeichnung(), m, MaskObjekt::kNebenLuft, m->GetStatus());
        } else if (auto* t = dynamic_cast<CWTauscher*>(m)) {
            AddTop(tree, t->GetBezeichnung(), m, MaskObjekt::kWTauscher, m->GetStatus());
        }
    }
}

void* CreateItemPages(CKestrelDoc& doc, QTreeWidgetItem* item, PageList& pages) {
    void* object = ItemObject(item);
    if (!object) return nullptr;
    auto* modul = static_cast<CModul*>(object);  // only read for the component kinds
    switch (ItemKind(item)) {
        case MaskObjekt::kWaerme: dynamic_cast<CWaerme*>(modul)->CreatePages(pages); return object;
        case MaskObjekt::kVerb: dynamic_cast<CVerb*>(modul)->CreatePages(pages); return object;
        case MaskObjekt::kSchorn: dynamic_cast<CSchorn*>(modul)->CreatePages(pages); return object;
        case MaskObjekt::kKopf: dynamic_cast<CSKopf*>(modul)->CreatePages(pages); return object;
        case MaskObjekt::kProjekt: {
            // The project page edits the document's project itself and takes nothing back.
            if (auto page = CreatePage(PageRequest("CDlgProjektV2", 0, &doc.m_Projekt, SeiteVon<CProjekt>{&doc.m_Projekt})))
                pages.push_back(std::move(page));
            return nullptr;
        }
        case MaskObjekt::kAufBauE: doc.m_AufBau.CreatePages(pages); return nullptr;
        case MaskObjekt::kGrunddaten: static_cast<CGrunddaten*>(object)->CreatePages(pages); return nullptr;
        case MaskObjekt::kAufRaum: doc.m_AufRaum.CreatePages(pages); return nullptr;
        case MaskObjekt::kAufRaumMF: static_cast<CAufRaum_MF*>(object)->CreatePages(pages, doc.m_arrAufRaumMF); return nullptr;
        case MaskObjekt::kNebenLuft: dynamic_cast<CNebenLuft*>(modul)->CreatePages(pages); return nullptr;
        case MaskObjekt::kAbgasAbluft: dynamic_cast<CAbgasAbluft*>(modul)->CreatePages(pages, doc.m_nBerechnet != 0); return nullptr;
        case MaskObjekt::kWTauscher: dynamic_cast<CWTauscher*>(modul)->CreatePages(pages, doc.GetWaermeAt(0)); return nullptr;
        case MaskObjekt::kNone: break;
    }
    return nullptr;
}

void* StoreItemPages(CKestrelDoc& doc, QTreeWidgetItem* item, const PageList& pages) {
    void* object = ItemObject(item);
    if (!object || pages.empty()) return nullptr;
    auto* modul = static_cast<CModul*>(object);
    std::vector<ModulBaumEintrag> children = ChildEntries(item);
    int status = -1;
    void* answer = nullptr;
    switch (ItemKind(item)) {
        case MaskObjekt::kWaerme: status = dynamic_cast<CWaerme*>(modul)->UpdateTreeStatus(pages, &children); answer = object; break;
        case MaskObjekt::kVerb: status = dynamic_cast<CVerb*>(modul)->UpdateTreeStatus(pages, &children); answer = object; break;
        case MaskObjekt::kSchorn: status = dynamic_cast<CSchorn*>(modul)->UpdateTreeStatus(pages, &children); answer = object; break;
        case MaskObjekt::kKopf: status = dynamic_cast<CSKopf*>(modul)->UpdateTreeStatus(pages); answer = object; break;
        case MaskObjekt::kAufBauE: status = doc.m_AufBau.UpdateTreeStatus(pages); answer = object; break;
        case MaskObjekt::kGrunddaten:
            static_cast<CGrunddaten*>(object)->UpdateFromPages(pages, [&status](int s) { status = s; });
            break;
        case MaskObjekt::kAufRaum: {
            int childImage = -1;
            status = doc.m_AufRaum.UpdateTreeStatus(pages, &childImage);
            if (childImage >= 0)
                for (auto& c : children) c.image = childImage;
            break;
        }
        case MaskObjekt::kAufRaumMF: status = static_cast<CAufRaum_MF*>(object)->UpdateTreeStatus(pages, doc.m_arrAufRaumMF); break;
        default: break;
    }
    if (status >= 0) SetItemStatus(item, status);
    ApplyChildEntries(item, children);
    return answer;
}

QTreeWidgetItem* FindObjectItem(QTreeWidget& tree, const void* object, CModul* modul) {
    if (!object) return nullptr;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        if (ItemObject(tree.topLevelItem(i)) == object) return tree.topLevelItem(i);
    if (!modul || modul->m_nNummer <= 0) return nullptr;
    // By name and number: a rebuilt system has new objects for the same components.
    const std::string name = modul->GetBezeichnung();
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = tree.topLevelItem(i);
        if (ItemKind(item) < MaskObjekt::kWaerme) continue;
        auto* other = static_cast<CModul*>(ItemObject(item));
        if (other->m_nNummer == modul->m_nNummer && other->GetBezeichnung() == name) return item;
    }
    return nullptr;
}

}  // namespace kestrel::ui
