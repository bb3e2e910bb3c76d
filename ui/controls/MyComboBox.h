#pragma once
// The bound combo box with heading rows, partner edit for free input and
// display window; the display window itself; the bound button.
#include "foundation/values/WString.h"
#include "ui/controls/DlgItem.h"
#include "ui/controls/ParsedEdit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QStyledItemDelegate>

#include <memory>
#include <string>

class QAbstractButton;

namespace kestrel {
class CListModel;
}

namespace kestrel::ui {

class CComboEdit;

// The rows of a table's list into the combo box, their record numbers as
// item data, with the list's selection.
void InsCombo(QComboBox* combo, const CListModel& list);

// Draws the list entries: "@" rows as centred blue titles on green, the rest
// with the text the dialog answers to 0x428 while the list is open.
// How a list entry is drawn: "@" rows as headings without the "@".
struct ComboRow {
    bool heading = false;
    QString text;
};
ComboRow ComboRowOf(const QString& text);

class CComboDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class CMyComboBox : public QComboBox, public CDlgItem {
    Q_OBJECT
public:
    explicit CMyComboBox(QWidget* parent = nullptr);
    ~CMyComboBox() override;

    // Binds the item to the combo box of the dialog whose id is the item's
    // control id, in mode 0 (plain), 2 (partner edit) or the id of a dialog
    // edit that becomes the display window. Null when there is none.
    static CMyComboBox* SubclassItem(CWerte& item, QWidget* dialog, int mode, bool listShown, int partnerHintId,
                                     unsigned partnerCapabilities, bool editablePartner);

    virtual std::string GetItemText() const;
    virtual void SetItemText(const std::string& text);
    virtual std::string GetLBText(int index) const;
    int AddStringId(unsigned stringId);
    void ResetContent();
    void SetCurSel(int index);
    int SelectString(int start, const std::string& text);
    void SetFocusItem();
    void EnableItem(bool enable);
    void ShowEdit(bool lock);
    void ShowCombo(bool lock);
    void SetInputLock(bool lock);
    int SetReadOnly(bool readOnly);

    bool ListShown() const;
    CParsedEdit* Partner() const { return m_pPartner; }
    QLineEdit* DisplayWindow() const;
    int PartnerId() const noexcept { return m_nPartnerId; }
    int Mode() const noexcept { return m_nMode; }
    // The drop-down list's width as last measured.
    int DropDownWidth() const noexcept { return m_nDropDownWidth; }

    int m_nSelectionHeight = -1;
    bool m_bClearable = false;
    bool m_bNotifyArrive = true;
    bool m_bListRefilled = true;
    CWString m_PartnerValue;

signals:
    // The selection changed by the combo box's own keys (Delete, type-ahead).
    void selectionChanged(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    virtual void OnSetFocus(QWidget* previous);
    virtual void OnKillFocus(QWidget* next);
    void MeasureDropDown();

private:
    QPointer<CParsedEdit> m_pPartner;
    std::unique_ptr<CComboEdit> m_pDisplay;
    int m_nMode = 0;
    int m_nPartnerId = 0;
    int m_nDropDownWidth = 0;
    // Dropped first: a combo that loses the focus while it is destroyed must not hear of it.
    QMetaObject::Connection m_FocusConnection;
};

// The display window of a combo box: an edit of the dialog that stands in for
// the combo box while it has no focus and hands the focus to it.
class CComboEdit : public QObject {
public:
    CComboEdit(QLineEdit* edit, QWidget* focusTarget, CWerte* item);
    QLineEdit* Edit() const { return m_pEdit; }
    int HelpId() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QLineEdit> m_pEdit;
    QPointer<QWidget> m_pTarget;
    CWerte* m_pWerte;
};

// A check box, radio button or push button bound to a value item.
class CMyButton : public QObject, public CDlgItem {
public:
    CMyButton() = default;
    bool SubclassItem(int controlId, CWerte& item, QWidget* dialog);
    QAbstractButton* Button() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The next id of a partner edit: from 65534 downwards, never reused.
int NextPartnerId();

}  // namespace kestrel::ui
