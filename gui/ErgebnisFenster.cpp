/*
 * Keeps the result windows of a view and runs its measure dialogs. The cross-section table and the
 * information page are modeless and held in QPointers, which turn null when the window is
 * destroyed elsewhere. The table must be opened with QTabOeffnen before QTabFuellen can fill and
 * show it, while InfoZeigen creates its page on demand. The value table, the text lists and the
 * measures are modal and finish within the call.
 */
#include "gui/ErgebnisFenster.h"

#include "app/doc/KestrelDoc.h"
#include "dialogs/opti/ShtMassnahmeMF.h"

#include "dialogs/opti/DlgMassnahmeE.h"
#include "dialogs/opti/DlgQTab.h"
#include "masterdata/textlisten/DlgSonstBearb.h"
#include "output/print/ErgebnisDialoge.h"
#include "output/print/RtfTabelle.h"
#include "ui/controls/QMTMessages.h"

#include <QPlainTextEdit>

namespace kestrel {

namespace {
// A modeless window of the view, placed at its right edge.
void ShowBeside(QWidget& view, QDialog& dialog) {
    dialog.adjustSize();
    // Dialogs move in screen coordinates, hence the mapping. In a view 1000 wide, a dialog 300
    // wide starts at 692 and leaves 8 pixels to the edge; the width is valid because adjustSize
    // ran first.
    const QPoint corner = view.mapToGlobal(QPoint(view.width() - dialog.width() - 8, 8));
    dialog.move(corner);
    dialog.show();
    dialog.raise();
}
}  // namespace

CErgebnisFenster::CErgebnisFenster(QWidget& view, CKestrelDoc& doc, Poster post)
    : m_View(view), m_Doc(doc), m_fnPost(std::move(post)) {}

CErgebnisFenster::~CErgebnisFenster() {
    // If the view has already destroyed a window, its pointer is null and the delete does nothing.
    delete m_pQTab.data();
    delete m_pInfo.data();
}

void CErgebnisFenster::QTabOeffnen(int shape, double d, double w1, double w2) {
    if (m_pQTab) return;
    m_pQTab = new CDlgQTab(&m_View);
    m_pQTab->setWindowFlag(Qt::Tool);
    m_pQTab->SetAlterQuerschnitt(shape, d, w1, w2);
    m_pQTab->SetOwner(m_fnPost);
}

void CErgebnisFenster::QTabFuellen(const std::string& heading, const std::vector<std::string>& rows, int selected) {
    // Rows that arrive after the table was closed are dropped.
    if (!m_pQTab) return;
    // An empty heading keeps the one already shown.
    if (!heading.empty()) m_pQTab->SetHeading(heading);
    m_pQTab->ResetRows();
    for (const auto& row : rows) m_pQTab->AddRow(row);
    ShowBeside(m_View, *m_pQTab);
    m_pQTab->SelectRow(selected);
}

bool CErgebnisFenster::QTabAbgebrochen() const { return m_pQTab && m_pQTab->Cancelled(); }

void CErgebnisFenster::QTabSchliessen() {
    // Deleted later: the table may be closing from inside its own handler.
    if (m_pQTab) m_pQTab->deleteLater();
    // Cleared at once, so QTabOffen says no and a new table can be opened before the old one is
    // really deleted.
    m_pQTab.clear();
}

void CErgebnisFenster::InfoZeigen(const std::string& text) {
    if (!m_pInfo) {
        m_pInfo = new CDlgInfo(&m_View, m_fnPost);  // owned by the view
        m_pInfo->setWindowFlag(Qt::Tool);
    }
    // If the page has no plain text edit under this id, it is still shown, with its text
    // unchanged.
    if (auto* edit = qobject_cast<QPlainTextEdit*>(ui::FindControl(m_pInfo, 1218)))
        edit->setPlainText(QString::fromStdString(text));
    ShowBeside(m_View, *m_pInfo);
}

void CErgebnisFenster::InfoSchliessen() {
    if (m_pInfo) m_pInfo->deleteLater();
    m_pInfo.clear();
}

// The value table lists the whole calculation, whichever element was clicked.
void CErgebnisFenster::WerteTabelle(const SkizzenTreffer&) {
    CDlgInternaRTF(&m_View, BuildRtfTabelle(m_Doc)).exec();
}

void CErgebnisFenster::TextListen() { CDlgSonstBearb(&m_View).exec(); }

int CErgebnisFenster::MassnahmenE(COpti_E& copy) {
    CDlgMassnahmeE dialog(&m_View);
    dialog.Massnahmen().CopyFrom(copy);
    const int result = dialog.exec();
    // The dialog edits its own copy; with any result but 1 the caller's object stays as it was.
    if (result == 1) copy.CopyFrom(dialog.Massnahmen());
    return result;
}

int CErgebnisFenster::MassnahmenM(COpti_M& copy) {
    CShtMassnahme_MF sheet(&m_View);
    sheet.Massnahmen().CopyFrom(copy);
    sheet.Druck().SetAufbau(&m_Doc.m_AufBau);
    const int result = sheet.Ausfuehren();
    if (result == 1) copy.CopyFrom(sheet.Massnahmen());
    return result;
}

void CErgebnisFenster::SetVisible(bool visible) {
    // The cast gives both entries the same type, which the braced list needs. A window that was
    // not opened is skipped, so activation never creates one.
    for (QDialog* d : {static_cast<QDialog*>(m_pQTab.data()), m_pInfo.data()}) {
        if (!d) continue;
        d->setVisible(visible);
        if (visible) d->update();
    }
}

}  // namespace kestrel
