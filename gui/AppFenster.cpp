#include "gui/AppFenster.h"

#include "app/doc/DocumentRegistry.h"
#include "app/doc/KestrelDoc.h"
#include "gui/BStatusFenster.h"
#include "gui/KestrelView.h"
#include "gui/MainFrame.h"
#include "app/start/StartValues.h"
#include "dialogs/start/DlgOpen.h"
#include "foundation/app/Prompter.h"
#include "foundation/util/Paths.h"
#include "masterdata/anwender/DlgAnwender.h"
#include "platform/profile/ProgramFolder.h"
#include "platform/shell/Help.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/Progress.h"
#include "output/print/DruckBefehle.h"
#include "ui/sketch/Skizze.h"

#include <QAction>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace kestrel {

CDlgEroeffnen::CDlgEroeffnen(std::function<void()> onEnd, int showMs)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_fnEnd(std::move(onEnd)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(600, 440);
    QTimer::singleShot(showMs, this, [this] { close(); });
}

CDlgEroeffnen::~CDlgEroeffnen() {
    // The start-up forgets the window when it has gone.
    if (m_fnEnd) m_fnEnd();
}

void CDlgEroeffnen::BringToTop() { raise(); }

bool CDlgEroeffnen::Englisch() { return CKestrelApp::GetProfileString("Global", "SpracheCode", "") == "GB"; }

void CDlgEroeffnen::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) close();
}

void CDlgEroeffnen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(236, 233, 216));
    // The picture: a chimney on a roof under an evening sky.
    const QRect bild(40, 55, 448, 191);
    QLinearGradient sky(bild.topLeft(), bild.bottomLeft());
    sky.setColorAt(0, QColor(40, 70, 140));
    sky.setColorAt(1, QColor(240, 170, 90));
    p.fillRect(bild, sky);
    p.setBrush(QColor(120, 50, 40));
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygon({QPoint(40, 246), QPoint(264, 150), QPoint(488, 246)}));
    p.setBrush(QColor(150, 150, 150));
    p.drawRect(330, 95, 34, 110);
    p.setBrush(QColor(220, 220, 220, 160));
    for (int i = 0; i < 4; ++i) p.drawEllipse(QPoint(350 + 14 * i, 80 - 12 * i), 12 + 3 * i, 9 + 2 * i);
    p.setPen(Qt::black);
    QFont title("Sans Serif");
    title.setPixelSize(24);
    title.setItalic(true);
    p.setFont(title);
    p.drawText(180, 275, "VELAR 13384");
    QFont text("Sans Serif");
    text.setPixelSize(12);
    p.setFont(text);
    if (Englisch()) {
        p.drawText(50, 300, "Program for calculating cross-sections of chimneys acc. DIN4705");
    } else {
        p.drawText(50, 300, QString::fromUtf8("Programm zur Bestimmung von Schornsteinquerschnitten nach EN13384 Teil 1 (03.03)"));
        p.drawText(50, 314, "und EN 13384 Teil 2 (12.03).");
    }
    p.drawText(50, 342, "Kestrel-Projekt");
    p.drawText(50, 356, "Freie Software");
    p.drawText(350, 386, "Kestrel");
}

CAppFenster::CAppFenster() = default;

CAppFenster::~CAppFenster() {
    if (m_pStatus) SetProgress(nullptr);
    m_pStatus.reset();
    m_pMainFrame.reset();
    for (auto& e : m_Dokumente) e.skizze.reset();
}

int CAppFenster::ScreenWidth() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 1024;
}

ISplashWindow* CAppFenster::ShowSplash(std::function<void()> onEnd) {
    auto* splash = new CDlgEroeffnen(std::move(onEnd));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        splash->move(screen->geometry().center() - splash->rect().center());
    splash->show();
    return splash;
}

bool CAppFenster::CreateMainFrame() {
    m_pMainFrame = std::make_unique<CMainFrame>(ScreenWidth(), [this](unsigned c) { OnCommand(c); });
    QObject::connect(m_pMainFrame->Area(), &QMdiArea::subWindowActivated, m_pMainFrame.get(), [this] { OnActivate(); });
    // Only the user's choice: refilling the bar changes the index too.
    QObject::connect(m_pMainFrame->SkizzeBar()->Combo(), &QComboBox::activated, m_pMainFrame.get(), [this](int index) {
        if (CKestrelView* view = ActiveView()) view->OnSkizzenWahl(index);
    });
    m_pMainFrame->befehlAktiv = [this](unsigned c) {
        if (CKestrelView* view = ActiveView()) return view->Logik().BefehlAktiv(c);
        // Without a document only the application's own commands.
        return c == 57600 || c == 57601 || c == kCmdBeenden || c == kCmdVoreinstellung || c == kCmdAnwender ||
               c == kCmdHilfeSeite || (c >= 57666 && c <= 57671);
    };
    m_pMainFrame->onUpdateCommand = [this](QAction* a) {
        CKestrelView* view = ActiveView();
        const unsigned c = a->data().toUInt();
        // The enable states came with the menu's update; here only the check mark.
        if (c == ViewBefehl::kInfoAutomatik) {
            a->setCheckable(true);
            a->setChecked(view ? view->Logik().InfoAuto() : false);
        }
    };
    m_pMainFrame->resize(1024, 740);
    m_pStatus = std::make_unique<CBStatusFenster>(m_pMainFrame.get());
    SetProgress(m_pStatus.get());
    return true;
}

bool CAppFenster::ShowMainFrame(ShowCommand command) {
    if (!m_pMainFrame) return false;
    // An automatic run needs no one to look at the window.
    if ((AutoModeFlag() != 0 && !m_bDateiStart) || command == ShowCommand::Hide) return true;
    if (command == ShowCommand::ShowMaximized)
        m_pMainFrame->showMaximized();
    else
        m_pMainFrame->show();
    return true;
}

CKestrelDoc* CAppFenster::CreateNewDocument() {
    CKestrelView* view = AddDocument(std::make_unique<CKestrelDoc>());
    return view ? &view->Dokument() : nullptr;
}

CKestrelDoc* CAppFenster::OpenDocumentFile(const std::string& path) {
    auto doc = std::make_unique<CKestrelDoc>();
    if (!doc->OnOpenDocument(path)) return nullptr;
    CKestrelView* view = AddDocument(std::move(doc));
    return view ? &view->Dokument() : nullptr;
}

CKestrelView* CAppFenster::AddDocument(std::unique_ptr<CKestrelDoc> doc) {
    if (!m_pMainFrame) return nullptr;
    Eintrag e;
    e.doc = std::move(doc);
    e.skizze = std::make_unique<CSkizze>();
    e.skizze->Anmelden(*e.doc);
    auto* view = new CKestrelView(*e.doc, *e.skizze, m_pMainFrame.get());
    view->SetParentZiel([this](unsigned c) { OnCommand(c); });
    e.view = view;
    auto* frame = new CSplitterFrame(view);
    const std::string& path = e.doc->GetPathName();
    m_pMainFrame->AddFrame(frame, QString::fromStdString(path.empty() ? "Anlage" + std::to_string(m_Dokumente.size() + 1) : path));
    CDocumentRegistry::Instance().SetActiveDocument(e.doc.get());
    m_Dokumente.push_back(std::move(e));
    view->UpdateSkizzeBar();
    OnActivate();
    return view;
}

void CAppFenster::OnActivate() {
    CKestrelView* active = ActiveView();
    if (!active) return;
    m_pMainFrame->AdjustMenuOnce();
    for (const Eintrag& e : m_Dokumente)
        if (e.view && e.view != active) e.view->SetAktiv(false);
    active->SetAktiv(true);
}

bool CAppFenster::RunAnwenderDialog(AnwenderDaten& daten) {
    // An automatic run has no one to answer: the first start's question would hold it for ever.
    if (AutoModeFlag() != 0 && !m_bDateiStart) return false;
    CDlgAnwender dialog(m_pMainFrame.get());
    dialog.m_Daten = daten;
    if (dialog.exec() != 1) return false;
    daten = dialog.m_Daten;
    return true;
}

std::string CAppFenster::HilfeDatei() {
    return profile::FindNoCase(GetProgramDir(), "BRX6130K.HTM").string();
}

void CAppFenster::ShowHelp(int topic, unsigned) {
    const std::string datei = HilfeDatei();
    switch (shell::ShowHelpTopic(datei, topic)) {
        case shell::HelpResult::Shown: return;
        case shell::HelpResult::FileMissing:
            MessageBox("Die Hilfedatei " + datei + " wurde nicht gefunden.", MsgButtons::Ok, MsgIcon::Warning);
            return;
        case shell::HelpResult::ViewerMissing:
            MessageBox("Für die Hilfe wird ein Programm zum Anzeigen von HTML-Seiten (xdg-open) benötigt.",
                       MsgButtons::Ok, MsgIcon::Warning);
            return;
    }
}

CKestrelView* CAppFenster::ActiveView() const {
    if (!m_pMainFrame) return nullptr;
    QMdiSubWindow* sub = m_pMainFrame->Area()->activeSubWindow();
    if (!sub && !m_pMainFrame->Area()->subWindowList().isEmpty()) sub = m_pMainFrame->Area()->subWindowList().back();
    auto* frame = sub ? dynamic_cast<CSplitterFrame*>(sub->widget()) : nullptr;
    return frame ? frame->View() : nullptr;
}

void CAppFenster::OnCommand(unsigned command) {
    if (command == kCmdBeenden) {
        if (m_pMainFrame) m_pMainFrame->close();
        return;
    }
    const bool hilfe = command == kCmdHilfeSeite || (command >= 57666 && command <= 57671);
    if (command == 57600 || command == 57601 || command == 57603 || command == kCmdVoreinstellung ||
        command == kCmdAnwender || command == kCmdAngebot || hilfe) {
        if (m_fnApp) m_fnApp(command);
        else if (command == 57600) CreateNewDocument();
        return;
    }
    if (CKestrelView* view = ActiveView()) view->OnCommand(command);
}

bool CAppFenster::PrintDocument(CKestrelDoc& doc, const std::string& printer) {
    return DruckeDokument(doc, printer, m_pMainFrame.get());
}

int CAppFenster::RunStartDialog() {
    CDlgOpen dialog(m_pMainFrame.get());
    return dialog.exec();
}

std::optional<std::string> CAppFenster::RunFileOpenDialog(const FileOpenRequest& request) {
    const QString file = QFileDialog::getOpenFileName(m_pMainFrame.get(), QString(),
                                                      QString::fromStdString(request.initialName),
                                                      "Projekte (*.qv1 *.qv3);;Alle Dateien (*)");
    if (file.isEmpty()) return std::nullopt;
    return file.toStdString();
}

}  // namespace kestrel
