#pragma once
// A label of a template whose text holds a mnemonic leads to the control
// beside it in its grid row, so that the "&" marks a key and not itself.

#include <QGridLayout>
#include <QLabel>

namespace kestrel {

inline void LabelsVerbinden(QWidget& dialog) {
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (!grid) return;
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c + 1 < grid->columnCount(); ++c) {
            QLayoutItem* a = grid->itemAtPosition(r, c);
            QLayoutItem* b = grid->itemAtPosition(r, c + 1);
            auto* label = a ? qobject_cast<QLabel*>(a->widget()) : nullptr;
            if (label && b && b->widget() && label->text().contains('&')) label->setBuddy(b->widget());
        }
}

}  // namespace kestrel
