#pragma once
// The tree of input masks of a document and the objects behind its items:
// which object an item stands for, how it makes its pages and how it takes
// them back.
#include "foundation/app/PageFactory.h"

#include <QIcon>

class QTreeWidget;
class QTreeWidgetItem;

namespace kestrel {
class CKestrelDoc;
class CModul;
}

namespace kestrel::ui {

enum class MaskObjekt {
    kNone, kProjekt, kAufBauE, kGrunddaten, kAufRaum, kAufRaumMF, kWaerme, kVerb, kSchorn, kKopf,
    kNebenLuft, kAbgasAbluft, kWTauscher
};

// Item data: a top-level item holds its object and kind, a child the index
// of a page of its parent's object.
inline constexpr int kRoleObject = Qt::UserRole;
inline constexpr int kRoleKind = Qt::UserRole + 1;
inline constexpr int kRolePage = Qt::UserRole;

void* ItemObject(const QTreeWidgetItem* item);
MaskObjekt ItemKind(const QTreeWidgetItem* item);
int ItemPage(const QTreeWidgetItem* item);
// The status picture of an item (0 never checked, 1 without errors, 2 with errors).
QIcon StatusIcon(int status);
void SetItemStatus(QTreeWidgetItem* item, int status);
QTreeWidgetItem* AddChildItem(QTreeWidgetItem* parent, unsigned textId, int data, int status);

// Empties the tree and adds the masks of the document in their order.
void FillMaskTree(CKestrelDoc& doc, QTreeWidget& tree);
// The object of the item makes its pages; answers the object when it is a
// component or section (its sketch node is marked), else null.
void* CreateItemPages(CKestrelDoc& doc, QTreeWidgetItem* item, PageList& pages);
// The object takes its values back from the pages and its item shows the
// new status; answers the object for components and the structure.
void* StoreItemPages(CKestrelDoc& doc, QTreeWidgetItem* item, const PageList& pages);
// The top-level item of an object (by its data, else by name and number), or null.
QTreeWidgetItem* FindObjectItem(QTreeWidget& tree, const void* object, CModul* modul = nullptr);

}  // namespace kestrel::ui
