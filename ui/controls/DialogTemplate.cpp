/*
 * Turns tables of control specs into Qt widgets in grid layouts and offers helpers that work on
 * the result. BuildFromTemplate makes one widget and one grid item per spec, in table order;
 * BuildGroups applies it to each box of a page. SetLabelBuddies and FillGroupBox then read the
 * same table again and match it to the widgets by text, id or position, so they need the table
 * unchanged and the build done first. The remaining helpers find a control by its id to connect it
 * or to put another widget in its place.
 */
#include "ui/controls/DialogTemplate.h"

#include "ui/controls/BitmapButtons.h"
#include "ui/controls/CustComboBox.h"
#include "ui/controls/ParsedEdit.h"
#include "ui/controls/PropertySheet.h"
#include "ui/controls/SmallControls.h"
#include "ui/controls/QMTMessages.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QRadioButton>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <string_view>

namespace kestrel::ui {

void BuildGroups(QWidget& dialog, const std::vector<GroupSpec>& groups) {
    // Constructing the grid with the widget as parent installs it as the widget's layout. Qt
    // accepts one layout per widget, so this and BuildFromTemplate need a widget that has none.
    auto* grid = new QGridLayout(&dialog);
    for (const GroupSpec& g : groups) {
        QWidget* box = nullptr;
        if (g.text[0] != '\0')
            box = new QGroupBox(QString::fromUtf8(g.text), &dialog);
        else
            box = new QWidget(&dialog);
        if (g.id != -1) SetControlId(box, g.id);
        const DialogTemplate t{0, "", g.controls};
        BuildFromTemplate(*box, t);
        // Done box by box, so a label is paired with a control of its own group even if another
        // group has a label with the same text.
        SetLabelBuddies(*box, t);
        grid->addWidget(box, g.row, g.column, g.rowSpan, g.columnSpan);
    }
}

void BuildFromTemplate(QWidget& dialog, const DialogTemplate& layout) {
    auto* grid = new QGridLayout(&dialog);
    dialog.setWindowTitle(QString::fromUtf8(layout.title));
    for (const ControlSpec& c : layout.controls) {
        const QString text = QString::fromUtf8(c.text);
        // The switch has a case for every CtlKind; a new kind needs one too, or a null pointer
        // reaches SetControlId and the grid.
        QWidget* w = nullptr;
        switch (c.kind) {
            case CtlKind::Label: {
                auto* label = new QLabel(text, &dialog);
                label->setWordWrap(true);
                w = label;
                break;
            }
            case CtlKind::Edit: w = new CParsedEdit(&dialog); break;
            case CtlKind::TextView: {
                auto* view = new QPlainTextEdit(&dialog);
                view->setReadOnly(true);
                w = view;
                break;
            }
            case CtlKind::List: w = new QListWidget(&dialog); break;
            case CtlKind::Button:
            case CtlKind::DefaultButton: {
                auto* button = new QPushButton(text, &dialog);
                // In a QDialog push buttons are auto-default, so the focused one would take over
                // Enter. Switched off, Enter stays with the template's DefaultButton.
                button->setAutoDefault(false);
                button->setDefault(c.kind == CtlKind::DefaultButton);
                w = button;
                break;
            }
            case CtlKind::Group: w = new QGroupBox(text, &dialog); break;
            case CtlKind::Combo: w = new CMyComboBox(&dialog); break;
            case CtlKind::CustCombo: w = new CCustComboBox(&dialog); break;
            case CtlKind::WrzCombo: w = new CComboWrzTyp(&dialog); break;
            case CtlKind::Check: w = new QCheckBox(text, &dialog); break;
            case CtlKind::Radio: w = new QRadioButton(text, &dialog); break;
            case CtlKind::BitmapButton: {
                auto* button = new CQMTBitmapButton(&dialog);
                button->setText(text);  // the caption names the pictures
                w = button;
                break;
            }
            case CtlKind::FlatButton: {
                auto* button = new CQMTFlatButton(&dialog);
                button->setText(text);
                w = button;
                break;
            }
            case CtlKind::TabControl: w = new CQMTCtrlTab(&dialog); break;
            case CtlKind::TextControl: {
                auto* label = new CTextControl(&dialog);
                label->setText(text);
                w = label;
                break;
            }
            case CtlKind::TibButton: {
                auto* button = new CTibButton(&dialog);
                button->setText(text);
                w = button;
                break;
            }
            case CtlKind::RowList: w = new CListDlg(&dialog); break;
            case CtlKind::QTabList: w = new CLBQtabStd(&dialog); break;
            case CtlKind::Frame: {
                auto* frame = new QFrame(&dialog);
                frame->setFrameShape(QFrame::StyledPanel);
                w = frame;
                break;
            }
        }
        if (c.id != -1) SetControlId(w, c.id);
        // One item per control, in table order, also for those without an id: FillGroupBox relies
        // on this to match items to specs by index.
        grid->addWidget(w, c.row, c.column, c.rowSpan, c.columnSpan);
    }
}

void SetLabelBuddies(QWidget& dialog, const DialogTemplate& layout) {
    const auto labels = dialog.findChildren<QLabel*>();
    const std::vector<ControlSpec>& c = layout.controls;
    // Stops one before the end, since the last control has no follower. Writing i + 1 on the left
    // also keeps an empty table from underflowing.
    for (std::size_t i = 0; i + 1 < c.size(); ++i) {
        const bool mnemonic = std::string_view(c[i].text).find('&') != std::string_view::npos;
        if (c[i].kind != CtlKind::Label || c[i + 1].id == -1 || !mnemonic) continue;
        QWidget* control = FindControl(&dialog, c[i + 1].id);
        if (!control) continue;
        const QString text = QString::fromUtf8(c[i].text);
        // Widgets are matched by text, as labels often have no id. Skipping those that already
        // have a buddy lets a second label with the same text get its own control: the first pass
        // takes the first label, the next pass the second.
        for (QLabel* l : labels)
            if (l->text() == text && !l->buddy()) {
                l->setBuddy(control);
                break;
            }
    }
}

void FillGroupBox(QWidget& dialog, const DialogTemplate& layout, int groupId) {
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    auto* box = qobject_cast<QGroupBox*>(FindControl(&dialog, groupId));
    const std::vector<ControlSpec>& c = layout.controls;
    // Item i stands for spec i just as long as the counts agree. Once controls have moved into a
    // box, the grid holds fewer items and a further call returns without change.
    if (!grid || !box || grid->count() != static_cast<int>(c.size())) return;
    const auto g = std::find_if(c.begin(), c.end(), [groupId](const ControlSpec& s) { return s.id == groupId; });
    // The builder added one item per control, in the template's order.
    std::vector<QWidget*> widgets;
    // Collected before anything moves, because removeWidget shifts the indices of the items behind
    // it.
    for (int i = 0; i < grid->count(); ++i) widgets.push_back(grid->itemAt(i)->widget());
    auto* inner = new QGridLayout(box);
    for (std::size_t i = 0; i < c.size(); ++i) {
        const ControlSpec& s = c[i];
        // A control counts as inside when its top-left cell is; its span is not checked. A group
        // at row 2, column 0 with spans 3 and 2 covers rows 2 to 4 and columns 0 to 1, so a
        // control at row 3, column 1 lands in the inner cell 1, 1. The group box itself is
        // excluded, as it would otherwise move into itself.
        const bool inside = &s != &*g && s.row >= g->row && s.row < g->row + g->rowSpan && s.column >= g->column &&
                            s.column < g->column + g->columnSpan;
        if (!inside || !widgets[i]) continue;
        grid->removeWidget(widgets[i]);
        widgets[i]->setParent(box);
        inner->addWidget(widgets[i], s.row - g->row, s.column - g->column, s.rowSpan, s.columnSpan);
    }
}

void OnButton(QWidget& dialog, int id, std::function<void()> action) {
    // The cast gives null for a missing control as well as for one that is not a button. The
    // dialog is the connection's context, so the action is not called after its destruction; a
    // second call for the same id adds a second action.
    if (auto* b = qobject_cast<QAbstractButton*>(FindControl(&dialog, id)))
        QObject::connect(b, &QAbstractButton::clicked, &dialog, std::move(action));
}

void SetFixedPitch(QWidget& list, int characters) {
    QFont font = list.font();
    font.setFamily("Courier New");
    font.setStyleHint(QFont::TypeWriter);
    font.setWeight(QFont::Normal);
    list.setFont(font);
    // Measured with the changed font, as the old face may have other widths: 40 characters of 8
    // pixels give 320. Frame and scroll bar are not included.
    list.setMinimumWidth(QFontMetrics(font).horizontalAdvance(QString(characters, 'x')));
}

void TakePlaceOf(QWidget& placeholder, QWidget& widget) {
    QWidget* host = placeholder.parentWidget();
    // The widget must share the placeholder's parent, because the layout manages that parent's
    // children and the fallback rectangle is in its coordinates.
    if (widget.parentWidget() != host) widget.setParent(host);
    if (!(host && host->layout() && host->layout()->replaceWidget(&placeholder, &widget)))
        widget.setGeometry(placeholder.geometry());
    placeholder.hide();
}

void ReplaceControl(QWidget& dialog, int id, QWidget* widget) {
    // Looked up before the new widget gets the id; afterwards two controls could carry it and the
    // search might return the new one.
    QWidget* platz = FindControl(&dialog, id);
    SetControlId(widget, id);
    // Without a placeholder the widget just receives the id and stays where it is.
    if (platz) TakePlaceOf(*platz, *widget);
    delete platz;
}

}  // namespace kestrel::ui
