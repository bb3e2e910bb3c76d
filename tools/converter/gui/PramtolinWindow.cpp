/*
 * Shows a converter view in a Qt window and passes the user's click back to it. The constructor
 * builds the menu and the form, sets errorSink and then starts the view with OnInitialUpdate. From
 * there the view is expected to drive the window through the IPramtolinWindow setters, while a
 * click on the button calls its OnWeiter. The setters write straight through the widget pointers,
 * so they may run only once the form exists.
 */
#include "tools/converter/gui/PramtolinWindow.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace kestrel::pramtolin {

// The view receives *this while the widget pointers are still null. Nothing may call a setter
// before the form below is built.
CPramtolinWindow::CPramtolinWindow(std::string databaseRoot, QWidget* parent,
                                   std::optional<std::filesystem::path> profile)
    : QMainWindow(parent), m_view(std::make_unique<CPramtolinView>(*this, std::move(databaseRoot))) {
    if (profile) m_view->SetProfile(std::move(*profile));
    setWindowTitle(QStringLiteral("Pramtolin"));
    QMenu* help = menuBar()->addMenu(QStringLiteral("&?"));
    QAction* about = help->addAction(QStringLiteral("Inf&o über Pramtolin..."));
    connect(about, &QAction::triggered, this, [this] {
        QMessageBox::about(this, QStringLiteral("Info über Pramtolin"), QStringLiteral("Pramtolin Version 1.0"));
    });

    // Qt's parent links own the form and its controls; the raw member pointers are never deleted
    // here.
    auto* form = new QWidget(this);
    auto* grid = new QGridLayout(form);
    m_message = new QLabel(QStringLiteral("..."), form);
    m_message->setObjectName(QStringLiteral("1006"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setMinimumHeight(60);
    m_fields = new QProgressBar(form);
    m_fields->setObjectName(QStringLiteral("1002"));
    m_fields->setRange(0, 30);
    m_fields->setTextVisible(false);
    m_counter = new QLabel(QStringLiteral("0 von 0"), form);
    m_counter->setObjectName(QStringLiteral("1004"));
    m_records = new QProgressBar(form);
    m_records->setObjectName(QStringLiteral("1003"));
    m_records->setTextVisible(false);
    m_weiter = new QPushButton(QStringLiteral("&Weiter >>>"), form);
    m_weiter->setObjectName(QStringLiteral("1001"));
    grid->addWidget(m_message, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Einzelstatus"), form), 1, 0);
    grid->addWidget(m_fields, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Gesamtstatus"), form), 2, 0);
    grid->addWidget(m_counter, 2, 1);
    grid->addWidget(m_records, 3, 0, 1, 3);
    grid->addWidget(m_weiter, 4, 2);
    setCentralWidget(form);
    resize(640, 260);
    connect(m_weiter, &QPushButton::clicked, this, [this] { m_view->OnWeiter(); });
    // Set before OnInitialUpdate, since ShowError drops a text while errorSink is empty. A caller
    // can put in its own sink only after construction.
    errorSink = [this](const QString& text) { QMessageBox::critical(this, QStringLiteral("Pramtolin"), text); };
    m_view->OnInitialUpdate();
}

void CPramtolinWindow::SetFieldPos(int pos) { m_fields->setValue(pos); }
// With a total of 0 the range becomes 0 to 0, which Qt draws as a busy indicator instead of a
// filled bar.
void CPramtolinWindow::SetRecordRange(int total) { m_records->setRange(0, total); }
void CPramtolinWindow::SetRecordPos(int done) {
    m_records->setValue(done);
    // Lets the window repaint while its caller still keeps the event loop waiting. User input is
    // held back, so a second click cannot enter OnWeiter in the middle of a run.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
void CPramtolinWindow::SetCounter(const std::string& text) { m_counter->setText(QString::fromStdString(text)); }
void CPramtolinWindow::SetMessageText(const std::string& text) { m_message->setText(QString::fromStdString(text)); }
void CPramtolinWindow::EnableButton(bool enable) { m_weiter->setEnabled(enable); }
void CPramtolinWindow::ShowWaitCursor(bool show) {
    if (show) {
        // Qt stacks override cursors: each call with true needs one with false, or the wait cursor
        // stays.
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}
void CPramtolinWindow::ShowError(const std::string& text) {
    if (errorSink) errorSink(QString::fromStdString(text));
}
void CPramtolinWindow::RequestExit() {
    // Closing waits until events are next processed, so a view that calls this from
    // OnInitialUpdate or OnWeiter returns from here first.
    QTimer::singleShot(0, this, [this] { close(); });
}

}  // namespace kestrel::pramtolin
