/*
 * Shows the progress of a calculation that runs in the GUI thread and takes the user's cancel or
 * continue. Open resets the cancel flag and the list and shows the window, the setters and AddLine
 * fill it during the run, and Close hides it. A cancel stops nothing by itself: it sets a flag
 * that the run has to poll through IsCancelled. WaitForContinue holds the run in a nested event
 * loop, and m_pWarteSchleife lends that loop to the buttons, Close and the destructor so that they
 * can end it.
 */
#include "gui/BStatusFenster.h"

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrel {

namespace {
// The template id that brings up the list, the wait box and the continue button, and that places
// the window at the right edge.
constexpr int kVorlageOptimierung = 376;
}

CBStatusFenster::CBStatusFenster(QWidget* parent)
    : QDialog(parent), m_pStatus(new QLabel(this)), m_pBar(new QProgressBar(this)), m_pListe(new QListWidget(this)),
      m_pWarten(new QCheckBox("Nach jedem &Querschnitt warten", this)), m_pWeiter(new QPushButton("&Weiter", this)),
      m_pAbbrechen(new QPushButton("&Abbrechen", this)) {
    setWindowTitle("Berechnung");
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    m_pStatus->setMinimumWidth(360);
    m_pStatus->setWordWrap(true);
    layout->addWidget(m_pStatus);
    layout->addWidget(m_pBar);
    layout->addWidget(m_pListe);
    layout->addWidget(m_pWarten);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pWeiter);
    buttons->addWidget(m_pAbbrechen);
    layout->addLayout(buttons);
    m_pWeiter->setEnabled(false);
    connect(m_pWeiter, &QPushButton::clicked, this, [this] {
        if (m_pWarteSchleife) m_pWarteSchleife->quit();
    });
    connect(m_pAbbrechen, &QPushButton::clicked, this, [this] { reject(); });
}

CBStatusFenster::~CBStatusFenster() {
    if (m_pWarteSchleife) m_pWarteSchleife->quit();
}

// QDialog::reject is deliberately not called, so the window stays up until the run calls Close.
// Ending the wait loop lets a waiting run go on and see the flag.
void CBStatusFenster::reject() {
    m_bCancelled = true;
    if (m_pWarteSchleife) m_pWarteSchleife->quit();
}

// Only while the window shows (and so holds the input) may events pass.
void CBStatusFenster::Pump() {
    if (isVisible()) QApplication::processEvents();
}

void CBStatusFenster::SetText(std::string_view text) {
    m_pStatus->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void CBStatusFenster::SetPos(int pos) { m_pBar->setValue(pos); }

void CBStatusFenster::SetRange(int range) { m_pBar->setRange(0, range); }

void CBStatusFenster::Open(int templateId) {
    m_bCancelled = false;
    m_pListe->clear();
    m_pListe->setVisible(templateId == kVorlageOptimierung);
    m_pWarten->setVisible(templateId == kVorlageOptimierung);
    m_pWeiter->setVisible(templateId == kVorlageOptimierung);
    m_pAbbrechen->show();
    // Place reckons with width() and height(), so the size must be settled after the controls were
    // shown or hidden.
    adjustSize();
    Place(templateId);
    show();
    // The run that follows keeps the GUI thread busy; without this the window might not be painted
    // before the first Pump.
    QApplication::processEvents();
}

// Plain runs stand in the middle of the parent, optimisations at its right
// edge, so that the sketch stays in sight.
void CBStatusFenster::Place(int templateId) {
    const QWidget* parent = parentWidget();
    if (!parent) return;
    const QRect outer = parent->frameGeometry();
    // With the parent's right edge at 1000 and a window 400 wide, the optimisation window starts
    // at x = 590.
    if (templateId == kVorlageOptimierung)
        move(outer.right() - width() - 10, outer.top() + outer.height() / 2 - height() / 2);
    else
        move(outer.center() - QPoint(width() / 2, height() / 2));
}

void CBStatusFenster::Close() {
    if (m_pWarteSchleife) m_pWarteSchleife->quit();
    hide();
}

void CBStatusFenster::AddLine(std::string_view line, int index) {
    m_pListe->insertItem(index, QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
}

void CBStatusFenster::ShowCancel(bool show) { m_pAbbrechen->setVisible(show); }

bool CBStatusFenster::WaitsAfterEachSize() const { return m_pWarten->isChecked(); }

void CBStatusFenster::WaitForContinue() {
    // After a cancel there is nothing to wait for. Otherwise the loop lives on this stack frame,
    // so the pointer must be null again before the return, or a later quit would reach a dead
    // object.
    if (m_bCancelled) return;
    QEventLoop loop;
    m_pWarteSchleife = &loop;
    m_pWeiter->setEnabled(true);
    loop.exec();
    m_pWeiter->setEnabled(false);
    m_pWarteSchleife = nullptr;
}

}  // namespace kestrel
