/*
 * Builds the two built-in windows and hands them to the engine as callbacks. The preview keeps its
 * own list of page images and routes both arrow buttons through one page function, which also sets
 * the page number text. The designer loads the project file into a text editor next to a table of
 * the declared values, and saving goes through the layout parser before the file is touched.
 * StandardDialoge wraps both windows and two print dialogs in functions that run modally and
 * reduce the outcome to a number or an optional printer name.
 */
#include "platform/report/ReportDialoge.h"

#include "platform/report/ReportLayout.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kestrel::report {

// The images are copied into the dialog, so paging does not depend on the caller's vector.
CReportVorschau::CReportVorschau(const std::vector<QImage>& seiten, QWidget* parent, const QString& titel)
    : QDialog(parent), m_Seiten(seiten) {
    setWindowTitle("Vorschau - " + titel);
    auto* layout = new QVBoxLayout(this);
    auto* leiste = new QHBoxLayout;
    auto* zurueck = new QPushButton("<", this);
    auto* vor = new QPushButton(">", this);
    m_pNummer = new QLabel(this);
    auto* schliessen = new QPushButton("Schließen", this);
    leiste->addWidget(zurueck);
    leiste->addWidget(m_pNummer);
    leiste->addWidget(vor);
    leiste->addStretch();
    leiste->addWidget(schliessen);
    layout->addLayout(leiste);
    auto* flaeche = new QScrollArea(this);
    m_pBild = new QLabel;
    m_pBild->setAlignment(Qt::AlignCenter);
    // The scroll area takes ownership of the label, which is why it is created without a parent.
    flaeche->setWidget(m_pBild);
    // Lets the label fill the visible area when a page is smaller than it, so that the centring
    // takes effect.
    flaeche->setWidgetResizable(true);
    flaeche->setBackgroundRole(QPalette::Dark);
    layout->addWidget(flaeche);
    // Both buttons may ask for a page outside the range; ZeigeSeite limits it, so they need no
    // enabling or disabling at the ends.
    connect(zurueck, &QPushButton::clicked, this, [this] { ZeigeSeite(m_nSeite - 1); });
    connect(vor, &QPushButton::clicked, this, [this] { ZeigeSeite(m_nSeite + 1); });
    connect(schliessen, &QPushButton::clicked, this, &QDialog::accept);
    resize(900, 1000);
    // Must come after both labels exist, because ZeigeSeite writes to them.
    ZeigeSeite(0);
}

void CReportVorschau::ZeigeSeite(int seite) {
    // With no pages the upper limit below would be -1, less than the lower limit, which std::clamp
    // does not allow.
    if (m_Seiten.empty()) return;
    // Pages count from 0 inside and from 1 in the label: with 3 pages, a request for 3 stays at 2
    // and shows "Seite 3 von 3".
    m_nSeite = std::clamp(seite, 0, static_cast<int>(m_Seiten.size()) - 1);
    m_pBild->setPixmap(QPixmap::fromImage(m_Seiten[static_cast<std::size_t>(m_nSeite)]));
    m_pNummer->setText(QString("Seite %1 von %2").arg(m_nSeite + 1).arg(m_Seiten.size()));
}

CReportDesigner::CReportDesigner(const QString& project, const std::vector<Deklaration>& decl, QWidget* parent)
    : QDialog(parent), m_strProject(project) {
    setWindowTitle("Designer - " + QFileInfo(project).fileName());
    auto* layout = new QVBoxLayout(this);
    auto* teiler = new QSplitter(this);
    m_pText = new QPlainTextEdit(teiler);
    m_pText->setFont(QFont("Monospace"));
    m_pText->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFile file(project);
    if (file.open(QIODevice::ReadOnly)) m_pText->setPlainText(QString::fromUtf8(file.readAll()));
    auto* liste = new QTableWidget(static_cast<int>(decl.size()), 3, teiler);
    liste->setHorizontalHeaderLabels({"Name", "Art", "Inhalt"});
    liste->verticalHeader()->hide();
    for (std::size_t i = 0; i < decl.size(); ++i) {
        const Deklaration& d = decl[i];
        // Only the top byte tells the kind of value, so the lower 24 bits are dropped before
        // comparing. kTypBild is masked the same way below; a type that matches none is listed as
        // "Text".
        const unsigned typ = d.typ & 0xFF000000u;
        const QString art = typ == kTypRtf ? "RTF" : typ == kTypBoolean ? "Ja/Nein" : typ == kTypNumerisch ? "Zahl"
                          : typ == (kTypBild & 0xFF000000u)           ? "Bild"
                                                                       : "Text";
        const int r = static_cast<int>(i);
        liste->setItem(r, 0, new QTableWidgetItem((d.feld ? "Feld " : "") + d.name));
        liste->setItem(r, 1, new QTableWidgetItem(art));
        // Long contents are cut to 60 characters for the table only; the declaration itself is
        // unchanged.
        liste->setItem(r, 2, new QTableWidgetItem(d.inhalt.left(60)));
    }
    liste->horizontalHeader()->setStretchLastSection(true);
    teiler->addWidget(m_pText);
    teiler->addWidget(liste);
    teiler->setSizes({600, 350});
    layout->addWidget(teiler);
    auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    knoepfe->button(QDialogButtonBox::Save)->setText("Speichern");
    knoepfe->button(QDialogButtonBox::Cancel)->setText("Abbrechen");
    layout->addWidget(knoepfe);
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The dialog closes only after a successful save; otherwise the reason is shown and the edited
    // text stays open.
    connect(knoepfe, &QDialogButtonBox::accepted, this, [this] {
        QString fehler;
        if (Speichern(&fehler)) accept();
        else QMessageBox::warning(this, windowTitle(), fehler);
    });
    resize(1000, 700);
}

// Parsing comes first, so a text that is no layout never reaches the disk, and the parser fills in
// the reason.
bool CReportDesigner::Speichern(QString* fehler) {
    const QString text = m_pText->toPlainText();
    if (!ParseLayout(text, fehler)) return false;
    QSaveFile file(m_strProject);
    const QByteArray bytes = text.toUtf8();
    // The checks run in order and stop at the first failure. QSaveFile writes to a temporary file,
    // and only commit puts it in place of the project; without it the old file remains.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (fehler) *fehler = "Kann " + m_strProject + " nicht schreiben";
        return false;
    }
    return true;
}

// Each function creates its dialog on the stack and blocks until it is closed. The designer and
// preview return 0 however the user leaves them, while a cancelled options dialog gives -1, which
// PrintOptionsDialog turns into kAbbruch.
ReportDialoge StandardDialoge() {
    ReportDialoge d;
    d.optionen = [](QPrinter& printer, QWidget* parent, const QString& titel) {
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(titel);
        return dialog.exec() == QDialog::Accepted ? 0 : -1;
    };
    d.designer = [](const QString& project, const std::vector<Deklaration>& decl, QWidget* parent) {
        CReportDesigner(project, decl, parent).exec();
        return 0;
    };
    d.vorschau = [](const std::vector<QImage>& seiten, QWidget* parent, const QString& titel) {
        CReportVorschau(seiten, parent, titel).exec();
        return 0;
    };
    // Uses a printer object of its own just to obtain a name; no job is touched, and cancelling
    // gives no value.
    d.druckerWahl = [](QWidget* parent) -> std::optional<QString> {
        QPrinter printer;
        QPrintDialog dialog(&printer, parent);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return printer.printerName();
    };
    return d;
}

}  // namespace kestrel::report
