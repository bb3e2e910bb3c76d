/*
 * Builds the list of input masks from the document as plain entries, shows that list in a tree
 * control, and opens and stores the pages behind each entry. MaskTreeItems reads the document,
 * ShowMaskTree turns the entries into tree items, CreateItemPages fills the page list for one
 * entry, and StoreItemPages takes the edited pages back and renews the entry's status. The tree
 * control is not touched by storing; UpdateMaskTree has to run afterwards to show the new status.
 * Entries and tree items are matched by position alone, so both must keep the same order. An entry
 * holds its object as an untyped pointer, and its kind decides how that pointer is read back.
 */
#include "dialogs/base/MaskTree.h"

#include "app/doc/KestrelDoc.h"
#include "components/flue/ModulSeiten.h"
#include "components/flue/schorn/Schorn.h"
#include "components/flue/skopf/SKopf.h"
#include "components/flue/verb/Verb.h"
#include "components/heat/abgasabluft/AbgasAbluft.h"
#include "components/heat/nebenluft/NebenLuft.h"
#include "components/heat/waerme/Waerme.h"
#include "components/heat/wtauscher/WTauscher.h"
#include "dialogs/base/KtrDialog.h"
#include "dialogs/base/KtrPages.h"
#include "foundation/strings/StringTable.h"

#include <QPainter>
#include <QPixmap>
#include <QTreeWidget>

namespace kestrel::ui {

namespace {

// The kind must fit the object, because later casts rely on it. For component kinds the pointer
// has to come from a CModul pointer, since it is cast back to exactly that type.
MaskEintrag Eintrag(const std::string& text, void* object, MaskObjekt kind, int status) {
    MaskEintrag e;
    e.text = text;
    e.objekt = object;
    e.art = kind;
    e.status = status;
    return e;
}

// The image number a component reports becomes the child's status, so it is drawn with the same
// numbering as StatusIcon.
void AddChildren(MaskEintrag& item, const std::vector<ModulBaumEintrag>& entries) {
    for (const ModulBaumEintrag& e : entries) item.kinder.push_back({LoadString(e.textId), e.data, e.image});
}

// The number is stored beside the icon because UpdateMaskTree compares it to decide whether an
// item needs a new picture.
void SetItemStatus(QTreeWidgetItem* item, int status) {
    item->setIcon(0, StatusIcon(status));
    item->setData(0, kRoleStatus, status);
}

}  // namespace

// The address is kept in the item as an integer and turned back here; a child item carries none of
// its own, so it yields null.
void* ItemObject(const QTreeWidgetItem* item) {
    return item ? reinterpret_cast<void*>(item->data(0, kRoleObject).value<quintptr>()) : nullptr;
}

// Only top items carry a kind; a child or a null item gives kNone.
MaskObjekt ItemKind(const QTreeWidgetItem* item) {
    return item && !item->parent() ? static_cast<MaskObjekt>(item->data(0, kRoleKind).toInt()) : MaskObjekt::kNone;
}

// The counterpart of ItemKind: only children carry a page number. A top item gives 0, so 0 alone
// does not tell a top item from a child with page 0.
int ItemPage(const QTreeWidgetItem* item) { return item && item->parent() ? item->data(0, kRolePage).toInt() : 0; }

// Draws a dot of 11 pixels in a transparent 16 by 16 picture: green for 1, red for 2, grey for
// everything else.
QIcon StatusIcon(int status) {
    static const QColor colours[] = {QColor(160, 160, 160), QColor(0, 170, 0), QColor(220, 0, 0)};
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Any status outside the table falls back to index 0, so -1 or 7 gives grey instead of reading
    // past the array.
    p.setBrush(colours[status == 1 || status == 2 ? status : 0]);
    p.setPen(Qt::black);
    p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    return QIcon(pixmap);
}

// The order of the entries is the order of the masks in the tree: project, structure, basic data,
// room, then the components as collected from the tree root. The entries point into the document
// and are usable only while those objects live.
std::vector<MaskEintrag> MaskTreeItems(CKestrelDoc& doc) {
    std::vector<MaskEintrag> items;
    items.push_back(Eintrag(LoadString(10725), &doc.m_Projekt, MaskObjekt::kProjekt, doc.m_Projekt.GetStatus()));
    // This reference is good only until the next entry is added, as the vector may then move its
    // elements. The children are therefore filled in at once.
    MaskEintrag& aufbau =
        items.emplace_back(Eintrag(LoadString(10058), &doc.m_AufBau, MaskObjekt::kAufBauE, doc.m_AufBau.GetStatus()));
    for (const MaskTreeEntry& e : doc.m_AufBau.GetTreeEntries({})) aufbau.kinder.push_back({LoadString(e.textId), e.data, 0});
    CGrunddaten* grund = doc.m_AufBau.GetGrunddaten();
    items.push_back(Eintrag(LoadString(10095), grund, MaskObjekt::kGrunddaten, grund->GetStatus()));
    // The room entry exists only for the air supply value 0. Mode 0 shows the single room; any
    // other mode shows one entry for the whole room list, and none when that list is empty.
    if (doc.m_AufBau.m_Zuluft.GetValue() == 0) {
        if (doc.m_nBelegungsModus == 0) {
            MaskEintrag& raum =
                items.emplace_back(Eintrag(LoadString(10404), &doc.m_AufRaum, MaskObjekt::kAufRaum, doc.m_AufRaum.GetStatus()));
            // A room with a combustion-air line has the line's page as its child.
            if (doc.m_AufRaum.m_Art.GetValue() == ZuluftArt::kVerbrennungsluftleitung) {
                const AufRaumBaumEintrag e = doc.m_AufRaum.GetTreeEntry();
                raum.kinder.push_back({LoadString(e.textId), e.data, e.image});
            }
        }
        else if (!doc.m_arrAufRaumMF.empty())
            items.push_back(Eintrag(LoadString(10404), doc.m_arrAufRaumMF.front().get(), MaskObjekt::kAufRaumMF,
                                    doc.m_arrAufRaumMF.front()->GetStatus()));
    }
    // Without a tree root the list stays empty and only the general masks appear. A module that
    // fits none of the classes below gets no entry.
    std::vector<CModul*> modules;
    if (CModul* root = doc.TreeRoot()) root->CollectByClass(modules);
    for (CModul* m : modules) {
        if (auto* w = dynamic_cast<CWaerme*>(m)) {
            // The untyped pointer is made from m, not from the derived pointer w, because
            // CreateItemPages and StoreItemPages cast it back to CModul first.
            AddChildren(items.emplace_back(Eintrag(w->GetBezeichnung(), m, MaskObjekt::kWaerme, m->GetStatus())),
                        w->GetTreeEntries());
        } else if (auto* v = dynamic_cast<CVerb*>(m)) {
            AddChildren(items.emplace_back(Eintrag(v->GetBezeichnung(), m, MaskObjekt::kVerb, m->GetStatus())),
                        v->GetTreeEntries());
        } else if (auto* s = dynamic_cast<CSchorn*>(m)) {
            AddChildren(items.emplace_back(Eintrag(s->GetBezeichnung(), m, MaskObjekt::kSchorn, m->GetStatus())),
                        s->GetTreeEntries());
        } else if (auto* k = dynamic_cast<CSKopf*>(m)) {
            MaskEintrag& item = items.emplace_back(Eintrag(k->GetBezeichnung(), m, MaskObjekt::kKopf, m->GetStatus()));
            // The head reports its child page only in some cases; without one the entry simply has
            // no children.
            if (const auto e = k->GetTreeEntry(false)) AddChildren(item, {*e});
        } else if (auto* a = dynamic_cast<CAbgasAbluft*>(m)) {
            AddChildren(items.emplace_back(Eintrag(a->GetBezeichnung(), m, MaskObjekt::kAbgasAbluft, m->GetStatus())),
                        a->GetTreeEntries());
        } else if (auto* n = dynamic_cast<CNebenLuft*>(m)) {
            items.push_back(Eintrag(n->GetBezeichnung(), m, MaskObjekt::kNebenLuft, m->GetStatus()));
        } else if (auto* t = dynamic_cast<CWTauscher*>(m)) {
            items.push_back(Eintrag(t->GetBezeichnung(), m, MaskObjekt::kWTauscher, m->GetStatus()));
        }
    }
    return items;
}

namespace {
CAufRaum_MF* ErsterRaum(CKestrelDoc& doc) {
    return doc.m_arrAufRaumMF.empty() ? nullptr : doc.m_arrAufRaumMF.front().get();
}
}  // namespace

// Fills the pages for one entry. The return value is the object itself for heat generator,
// connecting piece, chimney and head, and null for the other kinds even though their pages were
// made, so null does not mean failure. The component casts are used unchecked and rely on the
// entry's kind being right.
void* CreateItemPages(CKestrelDoc& doc, const MaskEintrag& item, PageList& pages) {
    void* object = item.objekt;
    if (!object) return nullptr;
    auto* modul = static_cast<CModul*>(object);  // only read for the component kinds
    switch (item.art) {
        case MaskObjekt::kWaerme: dynamic_cast<CWaerme*>(modul)->CreatePages(pages); return object;
        case MaskObjekt::kVerb: dynamic_cast<CVerb*>(modul)->CreatePages(pages); return object;
        case MaskObjekt::kSchorn: dynamic_cast<CSchorn*>(modul)->CreatePages(pages); return object;
        case MaskObjekt::kKopf: dynamic_cast<CSKopf*>(modul)->CreatePages(pages); return object;
        case MaskObjekt::kProjekt: doc.m_Projekt.CreatePages(pages); return nullptr;
        case MaskObjekt::kAufBauE: doc.m_AufBau.CreatePages(pages); return nullptr;
        case MaskObjekt::kGrunddaten: static_cast<CGrunddaten*>(object)->CreatePages(pages); return nullptr;
        case MaskObjekt::kAufRaum: doc.m_AufRaum.CreatePages(pages); return nullptr;
        // The rooms' item stands for the document's current list: a structure
        // change rebuilds the entries while the tree keeps its items.
        case MaskObjekt::kAufRaumMF:
            if (CAufRaum_MF* erster = ErsterRaum(doc)) erster->CreatePages(pages, doc.m_arrAufRaumMF);
            return nullptr;
        case MaskObjekt::kNebenLuft: dynamic_cast<CNebenLuft*>(modul)->CreatePages(pages); return nullptr;
        case MaskObjekt::kAbgasAbluft: dynamic_cast<CAbgasAbluft*>(modul)->CreatePages(pages, doc.m_nBerechnet != 0); return nullptr;
        // The exchanger's pages are made together with the document's first heat generator.
        case MaskObjekt::kWTauscher: dynamic_cast<CWTauscher*>(modul)->CreatePages(pages, doc.GetWaermeAt(0)); return nullptr;
        case MaskObjekt::kNone: break;
    }
    return nullptr;
}

// Takes the values of the open pages into the document and writes the new status to the entry and
// its children. With no object or no pages nothing changes. The returned object is set for a
// different group of kinds than in CreateItemPages: the structure also answers with its object
// here.
void* StoreItemPages(CKestrelDoc& doc, MaskEintrag& item, const PageList& pages) {
    void* object = item.objekt;
    if (!object || pages.empty()) return nullptr;
    auto* modul = static_cast<CModul*>(object);
    // The children as the component reports them, taking their new status pictures.
    std::vector<ModulBaumEintrag> children;
    // Same order as the entry's children, because the pictures are copied back by index at the
    // end.
    for (const MaskSeite& k : item.kinder) children.push_back({0, 0, k.seite});
    // -1 means that no new status was reported, and the entry then keeps its old one.
    int status = -1;
    void* answer = nullptr;
    switch (item.art) {
        case MaskObjekt::kWaerme: {
            auto* w = dynamic_cast<CWaerme*>(modul);
            status = w->UpdateTreeStatus(pages, &children);
            answer = object;
            // The exchanger's part-load values follow the heat generator.
            if (CWTauscher* wt = doc.GetWTauscher(); wt && doc.m_AufBau.m_Waermetauscher.GetValue() != 0)
                wt->m_nTeillast = w->m_TeillastErlaubt.GetValue() != 0 ? 1 : 0;
            break;
        }
        case MaskObjekt::kVerb: status = dynamic_cast<CVerb*>(modul)->UpdateTreeStatus(pages, &children); answer = object; break;
        case MaskObjekt::kSchorn: status = dynamic_cast<CSchorn*>(modul)->UpdateTreeStatus(pages, &children); answer = object; break;
        case MaskObjekt::kKopf: status = dynamic_cast<CSKopf*>(modul)->UpdateTreeStatus(pages); answer = object; break;
        case MaskObjekt::kAufBauE: status = doc.m_AufBau.UpdateTreeStatus(pages); answer = object; break;
        case MaskObjekt::kProjekt: {
            // The edited copy is reached through the owner of the first page's request. If that is
            // no project, nothing is stored and the status stays as it was.
            const auto* copy = dynamic_cast<const CProjekt*>(pages.front()->Request().owner);
            if (!copy) break;
            // A changed project runs the page's close first: altitudes of its places, editor list.
            CKtrDialog* page = PageWindow(pages.front().get());
            doc.UebernehmeProjekt(*copy, [page] {
                if (page) page->EndWithResult();
            });
            // Read only after the takeover, so that it reflects the values just stored.
            status = doc.m_Projekt.GetStatus();
            break;
        }
        case MaskObjekt::kGrunddaten:
            // The status arrives through the callback; if it is not called, -1 remains and the
            // entry is left alone.
            static_cast<CGrunddaten*>(object)->UpdateFromPages(pages, [&status](int s) { status = s; });
            break;
        case MaskObjekt::kAufRaum: {
            int childImage = -1;
            status = doc.m_AufRaum.UpdateTreeStatus(pages, &childImage);
            if (childImage >= 0)
                for (auto& c : children) c.image = childImage;
            break;
        }
        case MaskObjekt::kAufRaumMF:
            if (CAufRaum_MF* erster = ErsterRaum(doc)) status = erster->UpdateTreeStatus(pages, doc.m_arrAufRaumMF);
            break;
        case MaskObjekt::kNebenLuft:
            // The device at the position chosen on its page, the split into the sections around it.
            if (const auto* copy = SeitenKopie<CNebenLuft>(pages)) {
                // The position comes from the first page, with -1 as the fallback when the page
                // gives no answer.
                const bool applied = doc.NebenLuftUebernehmen(*copy, static_cast<int>(pages[0]->Result("Position", -1)),
                                                              SeitenLage(pages));
                // The status is read here only when the takeover was not applied; after an applied
                // one the entry's status is not changed at this place.
                if (!applied) status = doc.m_NebenLuft.GetStatus();
            }
            break;
        case MaskObjekt::kAbgasAbluft: status = dynamic_cast<CAbgasAbluft*>(modul)->UpdateTreeStatus(pages, &children); break;
        case MaskObjekt::kWTauscher:
            if (const auto* copy = SeitenKopie<CWTauscher>(pages)) {
                const bool applied = doc.WTauscherUebernehmen(*copy, static_cast<int>(pages[0]->Result("Position", -1)),
                                                              SeitenLage(pages));
                // The document may hold no exchanger at this point, so it is asked for before its
                // status is read.
                if (!applied && doc.GetWTauscher()) status = doc.GetWTauscher()->GetStatus();
            }
            break;
        default: break;
    }
    if (status >= 0) item.status = status;
    // Stops at the shorter of the two lists, so a component may change the number of children
    // without an index running over.
    for (std::size_t i = 0; i < item.kinder.size() && i < children.size(); ++i) item.kinder[i].status = children[i].image;
    return answer;
}

// Looks for the same address first and needs the module only if that fails. The second search
// reads the objects of the entries, so these must still be alive. The result is the index of the
// first match, or -1.
int FindObjectItem(const std::vector<MaskEintrag>& items, const void* object, CModul* modul) {
    if (!object) return -1;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].objekt == object) return static_cast<int>(i);
    // Numbers of 0 or below do not identify a component, so no search by name is made for them.
    if (!modul || modul->m_nNummer <= 0) return -1;
    // By name and number: a rebuilt system has new objects for the same components.
    const std::string name = modul->GetBezeichnung();
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Relies on the order of the kinds: those before kWaerme are not modules, and casting
        // their pointer to CModul would be invalid.
        if (items[i].art < MaskObjekt::kWaerme) continue;
        auto* other = static_cast<CModul*>(items[i].objekt);
        if (other->m_nNummer == modul->m_nNummer && other->GetBezeichnung() == name) return static_cast<int>(i);
    }
    return -1;
}

// Rebuilds the control from nothing. Clearing deletes the old items, so pointers to them must not
// be used afterwards; a MaskPos taken with PosOf can be looked up again.
void ShowMaskTree(const std::vector<MaskEintrag>& items, QTreeWidget& tree) {
    tree.clear();
    for (const MaskEintrag& e : items) {
        auto* top = new QTreeWidgetItem(&tree, QStringList(QString::fromStdString(e.text)));
        top->setData(0, kRoleObject, QVariant::fromValue(reinterpret_cast<quintptr>(e.objekt)));
        top->setData(0, kRoleKind, static_cast<int>(e.art));
        SetItemStatus(top, e.status);
        for (const MaskSeite& k : e.kinder) {
            auto* child = new QTreeWidgetItem(top, QStringList(QString::fromStdString(k.text)));
            child->setData(0, kRolePage, k.seite);
            SetItemStatus(child, k.status);
        }
    }
    // The statuses already agree here, so this call only opens or closes the items, which needs
    // their children in place.
    UpdateMaskTree(items, tree);
}

// Renews pictures and expansion without replacing items, so the selection and held item pointers
// survive. It adds and removes nothing; surplus entries or items on either side are skipped.
void UpdateMaskTree(const std::vector<MaskEintrag>& items, QTreeWidget& tree) {
    for (int i = 0; i < tree.topLevelItemCount() && i < static_cast<int>(items.size()); ++i) {
        const MaskEintrag& e = items[static_cast<std::size_t>(i)];
        QTreeWidgetItem* top = tree.topLevelItem(i);
        if (top->data(0, kRoleStatus).toInt() != e.status) SetItemStatus(top, e.status);
        for (int k = 0; k < top->childCount() && k < static_cast<int>(e.kinder.size()); ++k)
            if (top->child(k)->data(0, kRoleStatus).toInt() != e.kinder[static_cast<std::size_t>(k)].status)
                SetItemStatus(top->child(k), e.kinder[static_cast<std::size_t>(k)].status);
        top->setExpanded(e.offen);
    }
}

// The second child of the third top item gives 2 and 1; a top item has -1 as its child index. The
// item must belong to a tree, as the tree is asked for the index.
MaskPos PosOf(const QTreeWidgetItem* item) {
    if (!item) return {};
    if (QTreeWidgetItem* parent = item->parent())
        return {parent->treeWidget()->indexOfTopLevelItem(parent), parent->indexOfChild(const_cast<QTreeWidgetItem*>(item))};
    return {item->treeWidget()->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)), -1};
}

// The reverse of PosOf. A position that no longer exists gives null, for example child 3 of an
// item with three children.
QTreeWidgetItem* ItemAt(QTreeWidget& tree, MaskPos pos) {
    if (!pos.Gueltig() || pos.top >= tree.topLevelItemCount()) return nullptr;
    QTreeWidgetItem* top = tree.topLevelItem(pos.top);
    if (!pos.IstKind()) return top;
    return pos.kind < top->childCount() ? top->child(pos.kind) : nullptr;
}

}  // namespace kestrel::ui
