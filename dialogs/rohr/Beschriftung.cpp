/*
 * Walks every grid below a widget and makes the next focusable control in a label's row its buddy,
 * so the label's "&" key moves the focus there.
 */
#include "dialogs/rohr/Beschriftung.h"

#include <QGridLayout>
#include <QLabel>
#include <QWidget>

namespace kestrel::ui {

void VerbindeBeschriftungen(QWidget& root) {
    QList<QGridLayout*> grids = root.findChildren<QGridLayout*>();
    if (auto* own = qobject_cast<QGridLayout*>(root.layout())) grids.prepend(own);
    for (QGridLayout* grid : grids) {
        for (int i = 0; i < grid->count(); ++i) {
            auto* label = qobject_cast<QLabel*>(grid->itemAt(i)->widget());
            if (!label) continue;
            int row = 0, column = 0, rows = 1, columns = 1;
            grid->getItemPosition(i, &row, &column, &rows, &columns);
            // Starts behind the label's own span; a label in column 0 two columns wide begins at
            // 2.
            for (int c = column + columns; c < grid->columnCount(); ++c) {
                QLayoutItem* beside = grid->itemAtPosition(row, c);
                QWidget* w = beside ? beside->widget() : nullptr;
                // Unit texts and other labels take no focus and are passed over.
                if (w && w->focusPolicy() != Qt::NoFocus) {
                    label->setBuddy(w);
                    break;
                }
            }
        }
    }
}

}  // namespace kestrel::ui
