/*
 * Keeps and paints the entries of two owner-drawn combo boxes. CCustComboBox holds each stored
 * text in its own vector beside the Qt model, which gets just the shown part, so row numbers in
 * both must stay equal. Its delegate fetches the stored text by row, ParseCustItem splits it and
 * DrawCustItem paints it, handing the text indent back to the combo for the next item.
 * CComboWrzTyp keeps a record number in each entry's user data; its delegate looks up the output
 * through recordSource and, while painting the selected row, moves and fills the info panel that
 * ShowWrzInfo has opened.
 */
#include "ui/controls/CustComboBox.h"

#include "platform/text/Format.h"
#include "ui/controls/Pictures.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QTimer>

#include <cctype>

namespace kestrel::ui {

namespace {

// The icon resource of an item's icon number.
QString IconResource(int n) {
    // Numbers 1 to 15 go through the table and others pass unchanged: 2 gives "147", 16 gives
    // "16". A text without digits arrives from atoi as 0 and gives "0".
    static const int icons[] = {134, 147, 150, 151, 152, 153, 154, 155, 156, 363, 374, 375, 376, 377, 378};
    return QString::number(n >= 1 && n <= 15 ? icons[n - 1] : n);
}

class CustDelegate : public QStyledItemDelegate {
public:
    explicit CustDelegate(CCustComboBox* combo) : QStyledItemDelegate(combo), m_combo(combo) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The model's text has lost the picture marks, so the stored text is fetched from the
        // combo by row.
        const std::string stored = m_combo->GetLBText(index.row());
        // The indent goes in and comes back through the combo, so an item without a picture is
        // drawn at the indent of the picture item painted before it.
        m_combo->SetTextOffset(DrawCustItem(*painter, option.rect, stored, option.state & QStyle::State_Selected,
                                            m_combo->TextOffset(), option.palette));
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), CCustComboBox::kItemHeight};
    }

private:
    CCustComboBox* m_combo;
};

}  // namespace

// A leading "@" is tested first and ends the parsing, so a heading carries no picture. "Oil;|2"
// gives the text "Oil" and the icon "147"; "Gas;@\"flame" gives "Gas" and the bitmap "flame".
CustItemParts ParseCustItem(const std::string& stored) {
    CustItemParts parts;
    if (!stored.empty() && stored.front() == '@') {
        parts.picture = CustItemParts::Heading;
        parts.display = stored.substr(1);
        return parts;
    }
    // Without a ";" find returns npos and the whole stored text is shown, marks included.
    parts.display = stored.substr(0, stored.find(';'));
    // The search starts at the second character, so a mark needs text or a ";" before it. A "|"
    // wins over an "@" when both occur.
    if (const auto bar = stored.find('|', 1); bar != std::string::npos) {
        parts.picture = CustItemParts::Icon;
        parts.pictureName = IconResource(std::atoi(stored.c_str() + bar + 1)).toStdString();
    } else if (const auto at = stored.find('@', 1); at != std::string::npos) {
        parts.picture = CustItemParts::Bitmap;
        std::string rest = stored.substr(at + 1);
        if (!rest.empty() && rest.front() == '"') rest.erase(0, 1);
        parts.pictureName = rest;
    }
    return parts;
}

int DrawCustItem(QPainter& painter, const QRect& rect, const std::string& stored, bool selected, int textOffset,
                 const QPalette& palette) {
    const CustItemParts parts = ParseCustItem(stored);
    // Pen changes must not leak into the next item: both ways out of the function restore the
    // painter.
    painter.save();
    if (parts.picture == CustItemParts::Heading) {
        painter.fillRect(rect, QColor(0, 255, 0));
        painter.setPen(Qt::black);
        painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, QString::fromStdString(parts.display));
        painter.restore();
        return textOffset;
    }
    if (parts.picture == CustItemParts::Icon) {
        const QPixmap icon = LoadPicture(QString::fromStdString(parts.pictureName), QSize(32, 32));
        if (!icon.isNull()) painter.drawPixmap(rect.topLeft(), icon);
        // The indent is set even when the icon did not load, so texts stay aligned: 32 pixels of
        // icon and 8 of gap.
        textOffset = 40;
    } else if (parts.picture == CustItemParts::Bitmap) {
        const QPixmap bitmap = LoadPicture(QString::fromStdString(parts.pictureName), QSize(20, 18));
        if (!bitmap.isNull()) painter.drawPixmap(rect.topLeft(), bitmap);
        textOffset = 25;  // also when the picture is missing
    }
    // The fill starts at the indent so that the highlight does not cover the picture just drawn.
    const QRect fill = rect.adjusted(textOffset, 0, 0, 0);
    painter.fillRect(fill, palette.color(selected ? QPalette::Highlight : QPalette::Base));
    painter.setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter.drawText(fill, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QString::fromStdString(parts.display));
    painter.restore();
    return textOffset;
}

CCustComboBox::CCustComboBox(QWidget* parent) : CMyComboBox(parent) { setItemDelegate(new CustDelegate(this)); }

CCustComboBox::~CCustComboBox() = default;

int CCustComboBox::AddItem(const std::string& text) {
    // Stored before addItem, because adding the first entry to an empty combo makes Qt select it
    // and signal the change; a receiver can then already read its text through GetLBText.
    m_Items.push_back(std::make_unique<CItemBuffer>(CItemBuffer{text}));
    addItem(QString::fromStdString(ParseCustItem(text).display));
    return count() - 1;
}

std::string CCustComboBox::GetLBText(int index) const {
    // An index of -1, meaning no selection, ends here too and gives an empty text.
    if (index < 0 || index >= static_cast<int>(m_Items.size())) return {};
    return m_Items[static_cast<std::size_t>(index)]->m_strText;
}

// Searches from the entry after start, so -1 begins at the top, and does not wrap. The comparison
// is case-sensitive and uses the stored text, so a heading matches with its "@". A hit is also
// selected; a miss leaves the selection alone.
int CCustComboBox::FindItemPrefix(int start, const std::string& text) {
    if (text.empty()) return -1;
    for (int i = start + 1; i < static_cast<int>(m_Items.size()); ++i) {
        if (m_Items[static_cast<std::size_t>(i)]->m_strText.rfind(text, 0) == 0) {
            SetCurSel(i);
            return i;
        }
    }
    return -1;
}

// The caller passes the letter in upper case, since just the entry's side is converted here.
// Headings begin with "@" in the stored text, so a letter passes over them. There is no wrap: the
// key handler makes a second call for that.
int CCustComboBox::FindNextByFirstChar(int start, char upper) const {
    for (int i = start + 1; i < static_cast<int>(m_Items.size()); ++i) {
        const std::string& t = m_Items[static_cast<std::size_t>(i)]->m_strText;
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which non-ASCII bytes may have.
        if (!t.empty() && std::toupper(static_cast<unsigned char>(t.front())) == static_cast<unsigned char>(upper)) return i;
    }
    return -1;
}

std::string CCustComboBox::GetItemText() const {
    if (isHidden()) return CMyComboBox::GetItemText();
    const int i = currentIndex();
    return i >= 0 ? ParseCustItem(GetLBText(i)).display : std::string();
}

void CCustComboBox::SetItemText(const std::string& text) {
    if (isHidden()) {
        CMyComboBox::SetItemText(text);
        return;
    }
    int found = -1;
    for (int i = 0; !text.empty() && i < static_cast<int>(m_Items.size()) && found < 0; ++i) {
        // Compared with the shown text, not the stored one; the first of several equal entries
        // wins. An empty or unknown text leaves found at -1, which goes to SetCurSel.
        if (ParseCustItem(GetLBText(i)).display == text) found = i;
    }
    SetCurSel(found);
}

void CCustComboBox::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    // Letters with Ctrl or Alt are left to the base class, so shortcuts and mnemonics still work.
    if (typed.size() == 1 && typed.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(typed.at(0).toLatin1())));
        const int current = currentIndex();
        int found = FindNextByFirstChar(current, upper);
        // Wraps to the top. With "Aaa", "Bbb", "Abc" and entry 2 current, "a" finds nothing
        // further down and then takes entry 0. If the current entry is the sole match, the search
        // returns to it and no signal is sent.
        if (found == -1) found = FindNextByFirstChar(-1, upper);
        if (found != -1 && found != current) {
            SetCurSel(found);
            // The signal waits for the event loop, so its receivers run after the key handler has
            // returned. With the combo as context, the call is dropped if the combo is destroyed
            // first.
            QTimer::singleShot(0, this, [this, found] { emit selectionChanged(found); });
        }
        // The list's own keyboard search would choose again: the letter ends here.
        return;
    }
    CMyComboBox::keyPressEvent(event);
}

std::string WrzLeistungText(const WrzRecord& r) {
    return r.tlFlag != 0 ? text::Format("%.1f - %.1f kW", r.qnTl, r.qn) : text::Format("%.1f kW", r.qn);
}

namespace {
CComboWrzTyp::PanelFactory& Factory() {
    // Created on first use, so a factory may be set even during static initialisation.
    static CComboWrzTyp::PanelFactory factory;
    return factory;
}

class WrzDelegate : public QStyledItemDelegate {
public:
    explicit WrzDelegate(CComboWrzTyp* combo) : QStyledItemDelegate(combo), m_combo(combo) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QString name = index.data(Qt::DisplayRole).toString();
        if (name.isEmpty()) return;
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        painter->fillRect(option.rect, option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        // Painting drives the panel: each repaint of the selected row moves it and shows that
        // row's record. Without an open window this step is skipped.
        if (selected && m_combo->Panel() && m_combo->Panel()->HasWindow()) {
            const QPoint topRight = m_combo->view()->viewport()->mapToGlobal(option.rect.topRight());
            const int edge = m_combo->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
            const int scroll = m_combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
            const QPoint comboBottom = m_combo->mapToGlobal(QPoint(0, m_combo->height()));
            // Frame and scroll bar widths keep the panel clear of the list: a row ending at x 300
            // with a frame of 1 and a bar of 16 puts it at 317. The height comes from the combo's
            // lower edge, so it does not jump from row to row.
            m_combo->Panel()->MoveTo(QPoint(topRight.x() + edge + scroll, comboBottom.y()));
            m_combo->Panel()->ShowRecord(index.data(Qt::UserRole).toInt());
        }
        painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
        painter->drawText(option.rect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                          QString::fromStdString(m_combo->OutputText(index.row())));
        painter->restore();
    }

private:
    CComboWrzTyp* m_combo;
};
}  // namespace

void CComboWrzTyp::SetPanelFactory(PanelFactory factory) { Factory() = std::move(factory); }

CComboWrzTyp::CComboWrzTyp(QWidget* parent) : CMyComboBox(parent) {
    setItemDelegate(new WrzDelegate(this));
    // The factory is asked once, here: a combo built before SetPanelFactory stays without a panel.
    if (Factory()) m_pPanel = Factory()();
}

CComboWrzTyp::~CComboWrzTyp() = default;

std::string CComboWrzTyp::OutputText(int index) const {
    // recordSource may be unset, and the delegate calls this for every named row it paints, so a
    // missing source must give an empty text instead of an empty std::function call, which throws.
    if (!recordSource || index < 0 || index >= count()) return {};
    const auto record = recordSource(itemData(index, Qt::UserRole).toInt());
    return record ? WrzLeistungText(*record) : std::string();
}

bool CComboWrzTyp::ShowWrzInfo() {
    if (!m_pPanel) return false;
    // The reset happens on every call, also when the window already exists and the answer is
    // false.
    m_pPanel->Reset();
    if (m_pPanel->HasWindow()) return false;
    if (!m_pPanel->CreateWindow(this)) return false;
    m_pPanel->MoveTo(mapToGlobal(QPoint(width(), 0)));
    return true;
}

}  // namespace kestrel::ui
