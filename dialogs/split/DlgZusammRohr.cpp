/*
 * Asks a yes/no question beside a picture and returns the answer as 1 or 2. RunModal() builds the
 * dialog, copies mode and place from the request, lets OnInitDialog() choose text and picture from
 * them, and only then starts the modal loop. The picture widget keeps no name of its own: it reads
 * m_strBild through a callback, so a changed name needs just a repaint.
 */
#include "dialogs/split/DlgZusammRohr.h"

#include "app/doc/KestrelDoc.h"
#include "dialogs/split/SplitBild.h"
#include "foundation/strings/StringTable.h"
#include "ui/controls/DialogTemplate.h"
#include "ui/controls/QMTMessages.h"

#include <QGridLayout>
#include <QLabel>

namespace kestrel::ui {

CDlgZusammRohr::CDlgZusammRohr(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Anschnitte zusammenführen"));
    auto* grid = new QGridLayout(this);
    auto* bild = new CSplitBild(this, [this] { return m_strBild; });
    SetControlId(bild, 1477);
    bild->setMinimumSize(240, 160);
    grid->addWidget(bild, 0, 0, 2, 1);
    auto* text = new QLabel(this);
    SetControlId(text, 1479);
    text->setWordWrap(true);
    text->setMinimumWidth(320);
    QPalette p = text->palette();
    p.setColor(QPalette::WindowText, QColor(0, 128, 0));
    text->setPalette(p);
    grid->addWidget(text, 0, 1);
    auto* knoepfe = new QWidget(this);
    BuildFromTemplate(*knoepfe,
                      {0, "", {{1, CtlKind::DefaultButton, "&Ja", 0, 0}, {2, CtlKind::Button, "&Nein", 0, 1},
                               {32773, CtlKind::Button, "&Hilfe", 0, 2}}});
    grid->addWidget(knoepfe, 1, 1, Qt::AlignRight | Qt::AlignBottom);
    OnButton(*this, 1, [this] { done(1); });
    OnButton(*this, 2, [this] { done(2); });
    OnButton(*this, 32773, [] { ShowHelp(203); });
}

void CDlgZusammRohr::OnInitDialog() {
    unsigned id = 0;
    switch (m_nModus) {
        case 0: id = m_nOrt == 0 ? 10368 : 10369; m_strBild = "IDB_ROHR_ZU"; break;
        case 1: id = m_nOrt == 0 ? 10366 : 10367; m_strBild = "IDB_ROHR_ZU_1"; break;
        case 2: id = m_nOrt == 0 ? 10600 : 10601; m_strBild = "IDB_ROHR_ZU"; break;
        default: m_strBild.clear(); break;
    }
    // An unknown mode leaves id at 0 and gives an empty text and no picture. Mode 1 with place 3
    // loads string 10367, since each nonzero place counts as the chimney.
    m_strText = id != 0 ? LoadString(id) : std::string();
    if (auto* l = qobject_cast<QLabel*>(FindControl(this, 1479))) l->setText(QString::fromStdString(m_strText));
    if (QWidget* b = FindControl(this, 1477)) b->update();
}

int CDlgZusammRohr::RunModal(QWidget* parent, const PageRequest& request) {
    CDlgZusammRohr dialog(parent);
    // Without these settings in the request, mode and place stay 0.
    if (const auto* s = request.Settings<ZusammRohrSeite>()) {
        dialog.m_nModus = s->kind;
        dialog.m_nOrt = s->wert;
    }
    dialog.OnInitDialog();
    // Escape or closing the window ends exec() with 0, which counts as "Nein" here.
    return dialog.exec() == 1 ? 1 : 2;
}

}  // namespace kestrel::ui
