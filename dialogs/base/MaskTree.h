#pragma once
// The tree of input masks of a document and the objects behind its items:
// which items the document has, how an item's object makes its pages and how
// it takes them back, and how the tree control shows the items.
#include "dialogs/base/MasterLogik.h"
#include "foundation/app/PageFactory.h"

#include <QIcon>

#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace kestrel {
class CKestrelDoc;
class CModul;
}

namespace kestrel::ui {

// The masks of the document in their order.
std::vector<MaskEintrag> MaskTreeItems(CKestrelDoc& doc);
// The object of the item makes its pages; answers the object when it is a
// component or section (its sketch node is marked), else null.
void* CreateItemPages(CKestrelDoc& doc, const MaskEintrag& item, PageList& pages);
// The object takes its values back from the pages and the item takes its new
// status and its children's; answers the object for components and the structure.
void* StoreItemPages(CKestrelDoc& doc, MaskEintrag& item, const PageList& pages);
// The top-level item of an object (by its data, else by name and number), or -1.
int FindObjectItem(const std::vector<MaskEintrag>& items, const void* object, CModul* modul = nullptr);

// The tree control's items: a top-level item holds its object and kind, a
// child the index of a page of its parent's object; both their status.
inline constexpr int kRoleObject = Qt::UserRole;
inline constexpr int kRoleKind = Qt::UserRole + 1;
inline constexpr int kRolePage = Qt::UserRole;
inline constexpr int kRoleStatus = Qt::UserRole + 2;

void* ItemObject(const QTreeWidgetItem* item);
MaskObjekt ItemKind(const QTreeWidgetItem* item);
int ItemPage(const QTreeWidgetItem* item);
// The status picture of an item (0 never checked, 1 without errors, 2 with errors).
QIcon StatusIcon(int status);
// Empties the tree control and shows the items.
void ShowMaskTree(const std::vector<MaskEintrag>& items, QTreeWidget& tree);
// The statuses and the expanded state of the items, into the shown tree.
void UpdateMaskTree(const std::vector<MaskEintrag>& items, QTreeWidget& tree);
// Where a tree item stands, and the item at a place (null when there is none).
MaskPos PosOf(const QTreeWidgetItem* item);
QTreeWidgetItem* ItemAt(QTreeWidget& tree, MaskPos pos);

}  // namespace kestrel::ui
