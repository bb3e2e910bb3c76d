#pragma once
// The property-page twin of the dialog base, the pages of the system and the
// sheet with its own button texts, no Apply button and a remembered start page.
#include "ui/controls/QMTDialog.h"

#include <QDialog>

#include <functional>
#include <vector>

class QTabWidget;
class QVBoxLayout;

namespace kestrel::ui {

class CQMTPropSheet;

class CQMTPropertyPage : public CQMTDialog {
public:
    CQMTPropertyPage(int templateId, CQMTBase* owner, int promptMode, unsigned captionId);
    // Leaving the page: false when its store fails (it stays active).
    virtual bool OnKillActive();
    // Stores the controls and ends the sheet as OK would.
    virtual void CloseSheet();
    void EndWithResult() override { CloseSheet(); }
    std::intptr_t OnEndWithCode(int code) override;
    void PlaceWindow() override {}
    QString Caption() const { return m_Caption; }
    CQMTPropSheet* Sheet() const;

protected:
    void OnInitDialog() override;

private:
    QString m_Caption;
};

class CQMTPropPage : public CQMTPropertyPage {
public:
    CQMTPropPage(int templateId, unsigned captionId, CQMTBase* owner) : CQMTPropertyPage(templateId, owner, 1, captionId) {}
    bool m_bModified = false;
};

class CQMTPropSheet : public QDialog {
public:
    CQMTPropSheet(unsigned captionId, QWidget* parent, int startPage = 0);
    void AddPage(CQMTPropertyPage* page);
    int DoModal();
    // Shows the sheet without its own event loop (tests drive it).
    void Open();
    // OK: the active page is left and its index remembered.
    void OnOK();
    QTabWidget* Tabs() const { return m_pTabs; }
    int ActiveIndex() const;
    int m_nStartPage = 0;
    int m_nHelpContext = 0;

private:
    QTabWidget* m_pTabs = nullptr;
    int m_nLastIndex = 0;
    bool m_bReverting = false;
};

// Row lists: one small dialog per row, stacked in a scroll area.
class CListDlg;

class CListDialog : public CQMTDialog {
public:
    explicit CListDialog(int rowValue, int templateId = 543);
    virtual std::string GetRowText() const { return {}; }
    void EndWithResult() override {}
    QWidget* GetOuterDialog() const;
    CListDlg* List() const;
    QColor Background() const { return m_Background; }
    int m_nRowValue = 0;

protected:
    void OnInitDialog() override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void reject() override;
    std::intptr_t OnItemEdited(int controlId, CWerte* item) override;

private:
    friend class CListDlg;
    QColor m_Background = QColor(255, 255, 255);
};

// The list's height for its rows: rows × row height + 2 up to the limit, 2
// more at the limit, kept beyond it (and a scroll bar's width more).
struct ListSize {
    int height = 0;
    bool scrollBar = false;
};
ListSize RowListSize(int rows, int rowHeight, int limit, bool fixedHeight);

class CListDlg : public QWidget {
public:
    explicit CListDlg(QWidget* parent = nullptr);
    int AddRow(CListDialog* row);
    // The row goes with its window; the rows after it move up.
    void DeleteRow(int index);
    // Every row goes.
    void ResetContent();
    void SelectRow(int index);
    void SelectRowOf(const CListDialog* row);
    int Selected() const noexcept { return m_nSelected; }
    int RowCount() const { return static_cast<int>(m_Rows.size()); }
    CListDialog* Row(int index) const;
    // Tab past the last or before the first row of the list.
    void LeaveList(bool forward);
    int m_nLimit = 10;
    bool m_bFixedHeight = false;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Resize();
    static void Faerbe(CListDialog& row, int index);
    std::vector<CListDialog*> m_Rows;
    int m_nSelected = -1;
    QWidget* m_pContent = nullptr;
    QVBoxLayout* m_pLayout = nullptr;
};

// The cross-section table: rows with "-" white on red, the others black on
// green; the selected one white with red or dark green text.
class CLBQtabStd : public QWidget {
public:
    explicit CLBQtabStd(QWidget* parent = nullptr);
    int AddRow(const std::string& text);
    void ResetRows();
    void SetSelected(int index);
    int Selected() const noexcept { return m_nSelected; }
    int RowCount() const noexcept { return static_cast<int>(m_Rows.size()); }
    // The colours a row is drawn in: text, background.
    static std::pair<QColor, QColor> RowColours(const std::string& text, bool selected);
    static constexpr int kRowHeight = 8;
    // A row chosen by the mouse or the arrow keys (not by SetSelected).
    std::function<void(int)> onSelChange;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QSize sizeHint() const override;

private:
    void Choose(int index);
    std::vector<std::string> m_Rows;
    int m_nSelected = -1;
};

}  // namespace kestrel::ui
