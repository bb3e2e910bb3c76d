#pragma once
// Owner-drawn combo boxes: items with a small picture ("text;@bitmap",
// "text;@\"name", "text;|icon") or as a green heading ("@title"), selected by
// the first letter typed; and the heat-generator type list that shows the
// nominal output beside each type and an info panel for the highlighted one.
#include "ui/controls/MyComboBox.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kestrel::ui {

struct CItemBuffer {
    std::string m_strText;
};

// What a stored item text says about its picture and shown text.
struct CustItemParts {
    enum Picture { None, Bitmap, Icon, Heading } picture = None;
    std::string pictureName;  // resource name or number
    std::string display;      // the text before the first ";" (a heading: after the "@")
};
CustItemParts ParseCustItem(const std::string& stored);

class CCustComboBox : public CMyComboBox {
    Q_OBJECT
public:
    explicit CCustComboBox(QWidget* parent = nullptr);
    ~CCustComboBox() override;

    int AddItem(const std::string& text);
    int FindItemPrefix(int start, const std::string& text);
    int FindNextByFirstChar(int start, char upper) const;
    std::string GetItemText() const override;
    void SetItemText(const std::string& text) override;
    std::string GetLBText(int index) const override;

    // Left indent of the text after the last picture drawn (0, 25 or 40).
    int TextOffset() const noexcept { return m_nTextOffset; }
    void SetTextOffset(int offset) noexcept { m_nTextOffset = offset; }
    static constexpr int kItemHeight = 32;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::vector<std::unique_ptr<CItemBuffer>> m_Items;
    int m_nTextOffset = 0;
};

// The draw routine of the custom items, usable on any painter (the list's
// delegate calls it); answers the text offset after the item.
int DrawCustItem(QPainter& painter, const QRect& rect, const std::string& stored, bool selected, int textOffset,
                 const QPalette& palette);

// The heat-generator type list.
struct WrzRecord {
    int tlFlag = 0;
    double qnTl = 0.0;
    double qn = 0.0;
};
// "%.1f - %.1f kW" with part-load and nominal output when TLFLAG is set, else "%.1f kW".
std::string WrzLeistungText(const WrzRecord& record);

// The info panel beside the open list (template 131, made by the database
// dialogs); the combo makes it through a factory.
class IWrzInfoPanel {
public:
    virtual ~IWrzInfoPanel() = default;
    virtual void Reset() = 0;
    virtual bool HasWindow() const = 0;
    virtual bool CreateWindow(QWidget* parent) = 0;
    virtual void MoveTo(const QPoint& screenTopLeft) = 0;
    virtual void ShowRecord(int recordNumber) = 0;
};

class CComboWrzTyp : public CMyComboBox {
    Q_OBJECT
public:
    explicit CComboWrzTyp(QWidget* parent = nullptr);
    ~CComboWrzTyp() override;

    using PanelFactory = std::function<std::unique_ptr<IWrzInfoPanel>()>;
    static void SetPanelFactory(PanelFactory factory);
    // The record of a type by its record number in the heat-generator table.
    std::function<std::optional<WrzRecord>(int recordNumber)> recordSource;

    // True only when this call made the panel's window.
    bool ShowWrzInfo();
    IWrzInfoPanel* Panel() const { return m_pPanel.get(); }
    // The output text of a list entry (empty for an entry without record).
    std::string OutputText(int index) const;

private:
    std::unique_ptr<IWrzInfoPanel> m_pPanel;
};

}  // namespace kestrel::ui
