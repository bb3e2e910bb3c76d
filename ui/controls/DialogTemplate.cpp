#include "ui/controls/DialogTemplate.h"

#include "ui/controls/ParsedEdit.h"
#include "ui/controls/QMTMessages.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kestrel::ui {

void BuildFromTemplate(QWidget& dialog, const DialogTemplate& layout) {
    auto* grid = new QGridLayout(&dialog);
    dialog.setWindowTitle(QString::fromUtf8(layout.title));
    for (const ControlSpec& c : layout.controls) {
        const QString text = QString::fromUtf8(c.text);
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
                button->setAutoDefault(false);
                button->setDefault(c.kind == CtlKind::DefaultButton);
                w = button;
                break;
            }
            case CtlKind::Group: w = new QGroupBox(text, &dialog); break;
        }
        if (c.id != -1) SetControlId(w, c.id);
        grid->addWidget(w, c.row, c.column, c.rowSpan, c.columnSpan);
    }
}

}  // namespace kestrel::ui
