/*
 * Lets the user pick another heat generator of the active document and either hands it back or
 * swaps its data with the current one. FillList walks the document's own array and stores each
 * row's index there, which OnTakeOver and OnSwap turn back into an object through At. m_pWaerme
 * stands for the current heat generator when the list is first filled and for the result when the
 * dialog ends with 1.
 */
#include "dialogs/waerme/DlgWrzWahl.h"

#include "components/heat/waerme/Waerme.h"
#include "foundation/app/KestrelApp.h"
#include "ui/controls/DialogTemplate.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <cstdio>

namespace kestrel::ui {

namespace {

using K = CtlKind;

constexpr int kDocWaermeArray = 3, kDocModified = 21;

}  // namespace

CDlgWrzWahl::CDlgWrzWahl(QWidget* parent) : CKtrDialog(354, parent, nullptr, 1) {
    setWindowTitle(QStringLiteral("Feuerstätte tauschen"));
    BuildFromTemplate(*this, {354,
                              "Feuerstätte tauschen",
                              {{1310, K::Group, "Hinweis", 0, 0, 1, 3},
                               {1396, K::Label,
                                "Wählen Sie aus der Liste den Wärme-\nerzeuger aus, dessen Daten Sie übernehmen "
                                "wollen.\n\nWählen Sie Vertauschen, um den aktuellen Wärmeerzeuger mit dem "
                                "ausgewählten zu vertauschen.",
                                1, 0, 1, 3},
                               {1311, K::Group, "Belegung", 2, 0, 1, 3},
                               {-1, K::Label, "\tHersteller\t\tTyp\t\tLeistung [kW]", 3, 0, 1, 3},
                               {1395, K::List, "", 4, 0, 1, 3},
                               {1614, K::DefaultButton, "Über&nahme", 5, 0},
                               {1437, K::Button, "&Vertauschen", 5, 1},
                               {2, K::Button, "Abbruch", 5, 2}}});
    MarkControl(1310);
    MarkControl(1311);
    m_pList = qobject_cast<QListWidget*>(FindControl(this, 1395));
    if (m_pList) connect(m_pList, &QListWidget::itemDoubleClicked, this, [this] { OnTakeOver(); });
    if (auto* b = qobject_cast<QPushButton*>(FindControl(this, 1614))) connect(b, &QPushButton::clicked, this, [this] { OnTakeOver(); });
    if (auto* b = qobject_cast<QPushButton*>(FindControl(this, 1437))) connect(b, &QPushButton::clicked, this, [this] { OnSwap(); });
    // Abbruch ends with 2; take-over and swap both end with 1, so the result alone does not tell
    // those two apart.
    if (auto* b = qobject_cast<QPushButton*>(FindControl(this, 2))) connect(b, &QPushButton::clicked, this, [this] { done(2); });
}

void CDlgWrzWahl::RefreshColours() {
    CKtrDialog::RefreshColours();
    if (auto* hint = qobject_cast<QLabel*>(FindControl(this, 1396))) {
        QPalette p = hint->palette();
        p.setColor(QPalette::WindowText, QColor(128, 0, 0));
        hint->setPalette(p);
    }
}

void CDlgWrzWahl::OnInitDialog() {
    CKtrDialog::OnInitDialog();
    m_pArray = CKestrelApp::QueryActiveDocumentPtr<std::vector<std::unique_ptr<CModul>>>(kDocWaermeArray);
    FillList();
}

// Null also for an empty entry, a module of another type, and the -1 that m_nCurrent holds when
// the current one was not found.
CWaerme* CDlgWrzWahl::At(int index) const {
    if (!m_pArray || index < 0 || index >= static_cast<int>(m_pArray->size())) return nullptr;
    return dynamic_cast<CWaerme*>((*m_pArray)[static_cast<std::size_t>(index)].get());
}

void CDlgWrzWahl::FillList() {
    if (!m_pList) return;
    m_pList->clear();
    m_nCurrent = -1;
    for (int i = 0; m_pArray && i < static_cast<int>(m_pArray->size()); ++i) {
        const CWaerme* w = At(i);
        if (!w) continue;
        // Compared by number pair and not by address, so m_pWaerme may be a copy outside the
        // array. With the current one at index 1 of three, rows 0 and 1 of the list carry the
        // indices 0 and 2.
        if (m_pWaerme && w->m_nNummer == m_pWaerme->m_nNummer && w->m_nSubNummer == m_pWaerme->m_nSubNummer) {
            m_nCurrent = i;
            continue;
        }
        char leistung[32];
        std::snprintf(leistung, sizeof leistung, "%.1f", w->m_dQnVL.GetValue());
        // The three texts go into one arg call, which fills %3 to %5 together; one after another,
        // a "%4" inside a manufacturer's name would be taken for a placeholder.
        const QString zeile = QStringLiteral("%1.%2\t%3\t%4\t%5")
                                  .arg(w->m_nNummer)
                                  .arg(w->m_nSubNummer)
                                  .arg(QString::fromStdString(w->m_Hersteller.GetValue()),
                                       QString::fromStdString(w->m_Typ.GetValue()), QString::fromLatin1(leistung));
        auto* item = new QListWidgetItem(zeile, m_pList);
        item->setData(Qt::UserRole, i);
    }
    if (m_pList->count() > 0) m_pList->setCurrentRow(m_pList->count() - 1);
}

void CDlgWrzWahl::OnTakeOver() {
    // Only the pointer is passed on, no data is copied. With nothing selected m_pWaerme stays as
    // it was and the dialog still ends with 1.
    if (QListWidgetItem* item = m_pList ? m_pList->currentItem() : nullptr)
        if (CWaerme* w = At(item->data(Qt::UserRole).toInt())) m_pWaerme = w;
    FillList();
    done(1);
}

// Without the current number pair in the array there is nothing to exchange
// with: another position's data would be moved.
void CDlgWrzWahl::OnSwap() {
    QListWidgetItem* item = m_pList ? m_pList->currentItem() : nullptr;
    CWaerme* s = item ? At(item->data(Qt::UserRole).toInt()) : nullptr;
    CWaerme* c = At(m_nCurrent);
    if (s && c && s != c) {
        // The number pair belongs to the place in the array, so it is put back after the copy.
        // With 1.1 current and 2.1 chosen, 2.1 keeps its number and receives the data of 1.1.
        const auto tausche = [](CWaerme& ziel, const CWaerme& quelle) {
            const int nummer = ziel.m_nNummer, sub = ziel.m_nSubNummer;
            ziel.CopyFrom(quelle);
            ziel.m_nNummer = nummer;
            ziel.m_nSubNummer = sub;
        };
        CWaerme temp;
        temp.CopyFrom(*s);
        tausche(*s, *c);
        tausche(*c, temp);
        // The result is the array's own object at the current place, which now holds the chosen
        // data.
        m_pWaerme = c;
        CKestrelApp::QueryActiveDocument(kDocModified);
    }
    FillList();
    done(1);
}

}  // namespace kestrel::ui
