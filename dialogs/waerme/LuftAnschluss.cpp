/*
 * Lets the user pick a connection kind, a diameter and a size, and ends with 1 for acceptance or 2
 * for cancel. The public members carry the values: showEvent fills the lists once and shows the
 * preset, and a click in a list or OK reads the controls back. Clicks change the members while the
 * dialog is still open, so they count only after an end with 1.
 */
#include "dialogs/waerme/LuftAnschluss.h"

#include "platform/text/Format.h"
#include "ui/controls/DialogTemplate.h"
#include "ui/controls/QMTMessages.h"

#include <QLineEdit>
#include <QListWidget>

namespace kestrel::ui {

namespace {
const DialogTemplate kTemplate538 = {CLuftAnschluss::kTemplate, "Dialog",
                                     {{1002, CtlKind::List, "", 0, 0, 2, 1},
                                      {-1, CtlKind::Label, "Durchmesser", 0, 1},
                                      {1219, CtlKind::Edit, "", 0, 2},
                                      {1003, CtlKind::List, "", 1, 1, 1, 2},
                                      {-1, CtlKind::Label, "Größe", 0, 3},
                                      {1220, CtlKind::Edit, "", 0, 4},
                                      {1004, CtlKind::List, "", 1, 3, 1, 2},
                                      {1, CtlKind::DefaultButton, "OK", 2, 3},
                                      {2, CtlKind::Button, "Abbrechen", 2, 4}}};
}  // namespace

CLuftAnschluss::CLuftAnschluss(QWidget* parent) : QDialog(parent) {
    BuildFromTemplate(*this, kTemplate538);
    OnButton(*this, 1, [this] {
        Lesen();
        done(1);
    });
    OnButton(*this, 2, [this] { done(2); });
    for (int id : {1003, 1004}) {
        connect(Liste(id), &QListWidget::currentRowChanged, this, [this, id] { Gewaehlt(id, false); });
        connect(Liste(id), &QListWidget::itemDoubleClicked, this, [this, id] { Gewaehlt(id, true); });
    }
}

// FindControl wants a non-const parent, hence the cast. The result is null for an id that is not a
// list, and the callers here use it unchecked, so pass 1002, 1003 or 1004 only.
QListWidget* CLuftAnschluss::Liste(int id) const {
    return qobject_cast<QListWidget*>(FindControl(const_cast<CLuftAnschluss*>(this), id));
}
QLineEdit* CLuftAnschluss::Feld(int id) const {
    return qobject_cast<QLineEdit*>(FindControl(const_cast<CLuftAnschluss*>(this), id));
}

void CLuftAnschluss::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A dialog hidden and shown again would otherwise append all entries a second time.
    if (m_bGeladen) return;
    m_bGeladen = true;
    Liste(1002)->addItems({"-", "konzentrisch", "seperat"});
    Liste(1004)->addItems({"40/30", "80/60", "55/30", "50/30", "75/30", "60/40"});
    // The value is carried from step to step; the last entry is 0.295.
    for (double d = 0.080; d < 0.3; d += 0.005) Liste(1003)->addItem(QString::fromStdString(text::Format("%.3f", d)));
    if (m_strDurchmesser.empty()) m_strDurchmesser = "0.125";
    Zeigen();
}

void CLuftAnschluss::Lesen() {
    m_nArt = Liste(1002)->currentRow();
    m_strDurchmesser = Feld(1219)->text().toStdString();
    m_strGroesse = Feld(1220)->text().toStdString();
}

void CLuftAnschluss::Zeigen() {
    Liste(1002)->setCurrentRow(m_nArt);
    Feld(1219)->setText(QString::fromStdString(m_strDurchmesser));
    Feld(1220)->setText(QString::fromStdString(m_strGroesse));
}

void CLuftAnschluss::Gewaehlt(int id, bool beenden) {
    QListWidgetItem* item = Liste(id)->currentItem();
    if (!item || !m_bGeladen) return;
    // Everything is read first because Zeigen writes all controls: with 0.130 typed and 80/60 then
    // clicked, the diameter stays 0.130 and only the size changes.
    Lesen();
    (id == 1003 ? m_strDurchmesser : m_strGroesse) = item->text().toStdString();
    Zeigen();
    if (beenden) done(1);
}

}  // namespace kestrel::ui
