/*
 * Shows the installer's dialog with Qt and leaves the decisions to CRemarksDlg. Button clicks,
 * show events and attempts to close go to the logic object, which answers through the
 * IRemarksWindow methods that change the controls, show messages or end the dialog. Initialise has
 * to run after construction and before the window is shown, since it can end the dialog at once.
 */
#include "tools/remarks/gui/RemarksWindow.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace kestrel::ramsovik {

namespace {

// Both roles are set because widgets differ in the one they draw with: group titles and labels use
// WindowText, the list uses Text.
void Colour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

}  // namespace

// The logic object receives this window before the controls below exist, so it must not call back
// while it is being constructed; its start waits for Initialise.
CRemarksWindow::CRemarksWindow(RamsovikCommandLine commandLine, std::filesystem::path currentFolder,
                               QWidget* parent)
    : QDialog(parent),
      m_logic(std::make_unique<CRemarksDlg>(*this, std::move(commandLine), std::move(currentFolder))) {
    setWindowTitle(QStringLiteral("Bemerkungen"));
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(192, 192, 192));
    background.setColor(QPalette::WindowText, Qt::black);
    setPalette(background);
    setAutoFillBackground(true);

    auto* grid = new QGridLayout(this);
    auto* protocol = new QGroupBox(QStringLiteral("Protokoll"), this);
    protocol->setObjectName(QStringLiteral("1005"));
    Colour(protocol, QColor(255, 0, 0));
    m_log = new QListWidget(protocol);
    m_log->setObjectName(QStringLiteral("1000"));
    Colour(m_log, QColor(255, 0, 0));
    (new QVBoxLayout(protocol))->addWidget(m_log);

    auto* folderGroup = new QGroupBox(QStringLiteral("Sonderbauteile in"), this);
    folderGroup->setObjectName(QStringLiteral("1006"));
    Colour(folderGroup, QColor(0, 0, 255));
    m_folder = new QLabel(QStringLiteral("Verzeichnis"), folderGroup);
    m_folder->setObjectName(QStringLiteral("1001"));
    (new QVBoxLayout(folderGroup))->addWidget(m_folder);

    auto* runGroup = new QGroupBox(QStringLiteral("Bemerkungen einspielen"), this);
    runGroup->setObjectName(QStringLiteral("1007"));
    Colour(runGroup, QColor(0, 0, 255));
    auto* runLayout = new QVBoxLayout(runGroup);
    m_run = new QPushButton(QStringLiteral("Durchführen"), runGroup);
    m_run->setObjectName(QStringLiteral("1003"));
    auto* hint = new QLabel(runGroup);
    hint->setObjectName(QStringLiteral("1009"));
    hint->setAlignment(Qt::AlignCenter);
    Colour(hint, QColor(0, 0, 128));
    runLayout->addWidget(m_run);
    runLayout->addWidget(hint);

    m_close = new QPushButton(QStringLiteral("Beenden"), this);
    m_close->setObjectName(QStringLiteral("1"));
    // Enter presses this button unless another button has the focus.
    m_close->setDefault(true);

    grid->addWidget(protocol, 0, 0, 3, 1);
    grid->addWidget(folderGroup, 0, 1);
    grid->addWidget(runGroup, 1, 1);
    grid->addWidget(m_close, 2, 1, Qt::AlignRight | Qt::AlignBottom);
    resize(600, 340);

    connect(m_run, &QPushButton::clicked, this, [this] { m_logic->OnDurchfuehren(); });
    connect(m_close, &QPushButton::clicked, this, [this] { m_logic->OnOK(); });
    // The default sink opens a modal box. It is a replaceable member, so a caller can redirect
    // messages after construction; with an empty function ShowMessage drops them.
    messageSink = [this](const QString& text, bool error) {
        if (error) {
            QMessageBox::critical(this, QStringLiteral("Bemerkungen"), text);
        } else {
            QMessageBox::information(this, QStringLiteral("Bemerkungen"), text);
        }
    };
}

bool CRemarksWindow::Initialise() { return m_logic->OnInitDialog(); }

// Show events can arrive more than once, for example after minimising, and each one is passed on.
void CRemarksWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_logic->OnShowWindow();
}

// Escape and the title bar's close button end up here. They take the same way as "Beenden", so the
// dialog closes only when the logic calls EndDialog; done() does not come back through reject.
void CRemarksWindow::reject() { m_logic->OnOK(); }

void CRemarksWindow::Log(const std::string& line) { m_log->addItem(QString::fromStdString(line)); }
void CRemarksWindow::SetButtonText(const std::string& text) { m_run->setText(QString::fromStdString(text)); }
void CRemarksWindow::HideCloseButton() { m_close->hide(); }
void CRemarksWindow::SetTitle(const std::string& text) { setWindowTitle(QString::fromStdString(text)); }
void CRemarksWindow::SetFolderText(const std::string& text) { m_folder->setText(QString::fromStdString(text)); }
void CRemarksWindow::ShowMessage(const std::string& text, bool error) {
    if (messageSink) messageSink(QString::fromStdString(text), error);
}
// Any result other than kIdOk counts as Rejected.
void CRemarksWindow::EndDialog(int result) { done(result == CRemarksDlg::kIdOk ? Accepted : Rejected); }
void CRemarksWindow::PostCommand(int id) {
    // A zero timer fires from the event loop, after the current handler has returned, so the logic
    // is not re-entered. With this as context the call is dropped if the window is destroyed
    // first.
    QTimer::singleShot(0, this, [this, id] { m_logic->OnCommand(id); });
}

}  // namespace kestrel::ramsovik
