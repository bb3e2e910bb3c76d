/*
 * Builds the Qt windows and ties each open document to its sketch, view and frame. CreateMainFrame
 * has to run first: it wires the frame's callbacks to this object, and without a frame AddDocument
 * refuses a document. New and opened documents both pass through AddDocument into m_Dokumente, the
 * list that titles, save questions and activation work from. Commands arrive in OnCommand, which
 * handles them here, hands them to the application's callback or passes them to the active view.
 * When a frame is closed its view goes first, and a queued Aufraeumen then drops the document.
 */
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
#include "foundation/strings/StringTable.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/tables/Datenbank.h"
#include "ui/sketch/Skizze.h"

#include <filesystem>

#include <QAction>
#include <QFileDialog>
#include <QMessageBox>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace kestrel {

namespace fs = std::filesystem;

fs::path ProjektOrdner() {
    const std::string datPfad = CKestrelApp::GetProfileString("Global", "DatPfad", "");
    std::error_code ec;
    if (!datPfad.empty()) return profile::ResolveFileName(datPfad);
    // The error_code form does not throw when the working folder cannot be read; the result is
    // then an empty path.
    return fs::current_path(ec);
}

CDlgEroeffnen::CDlgEroeffnen(std::function<void()> onEnd, int showMs)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_fnEnd(std::move(onEnd)) {
    // The window owns itself: both the timer and a click go through close(), which deletes it, and
    // the destructor then reports the end. The timer has this window as its context, so a click
    // before it fires cancels the pending call.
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
    // The roof's base runs along the lower edge of the picture, y = 55 + 191 = 246, and over its
    // full width, from x = 40 to 40 + 448 = 488.
    p.drawPolygon(QPolygon({QPoint(40, 246), QPoint(264, 150), QPoint(488, 246)}));
    p.setBrush(QColor(150, 150, 150));
    p.drawRect(330, 95, 34, 110);
    p.setBrush(QColor(220, 220, 220, 160));
    // Four puffs of smoke that rise, drift right and grow: the first is centred at (350, 80) with
    // radii 12 and 9, the last at (392, 44) with radii 21 and 15.
    for (int i = 0; i < 4; ++i) p.drawEllipse(QPoint(350 + 14 * i, 80 - 12 * i), 12 + 3 * i, 9 + 2 * i);
    // The shapes were drawn without a pen, and text takes its colour from the pen, so it has to be
    // set again before the first drawText.
    p.setPen(Qt::black);
    QFont title("Sans Serif");
    title.setPixelSize(24);
    title.setItalic(true);
    p.setFont(title);
    p.drawText(180, 275, QString::fromStdString(ProgrammTitel()));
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
}

CAppFenster::CAppFenster() = default;

CAppFenster::~CAppFenster() {
    // Set before anything is torn down: deleting the main frame destroys the document frames, and
    // their destroyed handlers must not queue a clean-up on a window that is going away.
    m_bEndet = true;
    // The progress pointer was registered in CreateMainFrame and would dangle after the reset
    // below.
    if (m_pStatus) SetProgress(nullptr);
    m_pStatus.reset();
    // The views inside the main frame hold references to documents and sketches, so the frame goes
    // while both still exist. The sketches follow, and the documents go last with the list.
    m_pMainFrame.reset();
    for (auto& e : m_Dokumente) e.skizze.reset();
}

int CAppFenster::ScreenWidth() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 1024;
}

// The caller gets a pointer it does not own. It turns invalid when the window closes, which onEnd
// reports.
ISplashWindow* CAppFenster::ShowSplash(std::function<void()> onEnd) {
    auto* splash = new CDlgEroeffnen(std::move(onEnd));
    // Centres the window by its middle point: on a 1920 x 1080 screen at the origin, (959, 539)
    // minus (299, 219) puts the top left corner at (660, 320). Without a screen the window system
    // picks the place.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        splash->move(screen->geometry().center() - splash->rect().center());
    splash->show();
    return splash;
}

bool CAppFenster::CreateMainFrame() {
    m_pMainFrame = std::make_unique<CMainFrame>(ScreenWidth(), [this](unsigned c) { OnCommand(c); });
    // The main frame is the context of these connections, so they end with it and the captured
    // this is not called through them afterwards.
    QObject::connect(m_pMainFrame->Area(), &QMdiArea::subWindowActivated, m_pMainFrame.get(), [this] { OnActivate(); });
    // Only the user's choice: refilling the bar changes the index too.
    QObject::connect(m_pMainFrame->SkizzeBar()->Combo(), &QComboBox::activated, m_pMainFrame.get(), [this](int index) {
        if (CKestrelView* view = ActiveView()) view->OnSkizzenWahl(index);
    });
    m_pMainFrame->befehlAktiv = [this](unsigned c) {
        // With a document open, its view's logic alone decides; the fixed list below applies just
        // when there is no view.
        if (CKestrelView* view = ActiveView()) return view->Logik().BefehlAktiv(c);
        // Without a document only the application's own commands.
        return c == 57600 || c == 57601 || c == kCmdBeenden || c == kCmdVoreinstellung || c == kCmdAnwender ||
               c == kCmdOrte || c == kCmdHilfeSeite || (c >= 57666 && c <= 57671) || c == kCmdInfoUeber ||
               (c >= kCmdZuletzt && c < kCmdZuletztEnde);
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
    m_pMainFrame->darfSchliessen = [this] { return DarfSchliessen(); };
    m_pMainFrame->resize(1024, 740);
    m_pStatus = std::make_unique<CBStatusFenster>(m_pMainFrame.get());
    SetProgress(m_pStatus.get());
    return true;
}

bool CAppFenster::ShowMainFrame(ShowCommand command) {
    // A false result means that no frame was created. A window left hidden on purpose, below,
    // still counts as success.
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
    // Read before any frame exists, so a project that fails to open leaves no empty window behind;
    // the unique_ptr discards the document.
    if (!doc->OnOpenDocument(path)) return nullptr;
    CKestrelView* view = AddDocument(std::move(doc));
    return view ? &view->Dokument() : nullptr;
}

CKestrelView* CAppFenster::AddDocument(std::unique_ptr<CKestrelDoc> doc) {
    // The document was passed by value, so it is destroyed on this return and the caller cannot
    // get it back.
    if (!m_pMainFrame) return nullptr;
    Eintrag e;
    e.doc = std::move(doc);
    e.skizze = std::make_unique<CSkizze>();
    // The sketch is attached to the document before the view is built, because the view takes
    // references to both.
    e.skizze->Anmelden(*e.doc);
    auto* view = new CKestrelView(*e.doc, *e.skizze, m_pMainFrame.get());
    view->SetParentZiel([this](unsigned c) { OnCommand(c); });
    e.view = view;
    auto* frame = new CSplitterFrame(view);
    // Captures the document's address and not the entry: e is moved into the list further down,
    // while the document itself stays where it is.
    frame->darfSchliessen = [eigen = e.doc.get()] { return eigen->SaveModified(); };
    // Counts opened files as well as new documents: after one opened project, the next new
    // document is "Anlage2".
    e.name = QStringLiteral("Anlage%1").arg(++m_nNeue);
    const std::string& path = e.doc->GetPathName();
    m_pMainFrame->AddFrame(frame, path.empty() ? e.name : QString::fromStdString(fs::path(path).filename().string()));
    // The frame's window goes with the user's close; its document after it.
    QObject::connect(frame, &QObject::destroyed, m_pMainFrame.get(), [this] {
        if (m_bEndet) return;  // the main window takes the frames with it
        // Queued, so the clean-up runs from the event loop after the frame's destructor has
        // finished, and not in the middle of it.
        QMetaObject::invokeMethod(m_pMainFrame.get(), [this] { Aufraeumen(); }, Qt::QueuedConnection);
    });
    CDocumentRegistry::Instance().SetActiveDocument(e.doc.get());
    // Taken before the move, which leaves e.doc empty. The reference is to the document and not to
    // a list element, so it also survives a later growth of the list.
    CKestrelDoc& neu = *e.doc;
    m_Dokumente.push_back(std::move(e));
    view->UpdateSkizzeBar();
    OnActivate();
    // The view's first update, as the framework gives every new view: an
    // opened project that holds its results shows them with the information page.
    neu.View().UpdateAllViews(ViewHint::kRefresh);
    return view;
}

void CAppFenster::Aufraeumen() {
    // The QPointer turns null when its view is deleted, and that marks the entry as closed. One
    // run can therefore clear several closed frames, and a further queued run finds nothing to do.
    std::erase_if(m_Dokumente, [](const Eintrag& e) { return !e.view; });
    if (m_Dokumente.empty()) {
        // With the last document gone, the registry must not keep pointing at it, and the
        // calculated flag must not speak for a project that is no longer open.
        CDocumentRegistry::Instance().SetActiveDocument(nullptr);
        SetCalculatedFlag(0);
    }
}

void CAppFenster::TitelAuffrischen() {
    if (!m_pMainFrame) return;
    // Entries do not store their sub-window, so each window is matched to its entry through the
    // view. A path such as /proj/a.qv1 shows as "a.qv1".
    for (QMdiSubWindow* sub : m_pMainFrame->Area()->subWindowList()) {
        auto* frame = dynamic_cast<CSplitterFrame*>(sub->widget());
        for (const Eintrag& e : m_Dokumente) {
            if (!frame || e.view != frame->View()) continue;
            const std::string& path = e.doc->GetPathName();
            sub->setWindowTitle(path.empty() ? e.name : QString::fromStdString(fs::path(path).filename().string()));
        }
    }
}

// Asks the documents in list order and stops at the first refusal; answers already given,
// including saves, stay in effect. Entries without a view are skipped, as their frame has already
// closed and they just wait for Aufraeumen.
bool CAppFenster::DarfSchliessen() {
    for (Eintrag& e : m_Dokumente)
        if (e.view && !e.doc->SaveModified()) return false;
    return true;
}

std::optional<fs::path> CAppFenster::Waehle(const DateiWahlAnfrage& anfrage) {
    QFileDialog dialog(m_pMainFrame.get(), anfrage.speichern ? QStringLiteral("Speichern unter") : QStringLiteral("Öffnen"));
    dialog.setAcceptMode(anfrage.speichern ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(anfrage.speichern ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(QString::fromStdString(anfrage.filterName));
    // Drops the leading dot: ".qv1" becomes the suffix "qv1". An empty extension or a lone dot
    // sets none.
    if (anfrage.extension.size() > 1) dialog.setDefaultSuffix(QString::fromStdString(anfrage.extension.substr(1)));
    fs::path vorschlag = anfrage.vorschlag;
    if (vorschlag.empty() && !anfrage.speichern) {
        // A file to read: the project folder, no name proposed.
        dialog.setDirectory(QString::fromStdString(ProjektOrdner().string()));
    } else if (vorschlag.empty()) {
        // Used as it stands when no view is active; otherwise the active document's frame name
        // replaces it. With "Anlage2" and ".qv1" the dialog proposes Anlage2.qv1 in the project
        // folder.
        QString name = QStringLiteral("Anlage1");
        if (CKestrelView* view = ActiveView())
            for (const Eintrag& e : m_Dokumente)
                if (e.view == view) name = e.name;
        vorschlag = ProjektOrdner() / (name.toStdString() + anfrage.extension);
    }
    if (!vorschlag.empty()) {
        dialog.setDirectory(QString::fromStdString(vorschlag.parent_path().string()));
        dialog.selectFile(QString::fromStdString(vorschlag.filename().string()));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return fs::path(dialog.selectedFiles().front().toStdString());
}

void CAppFenster::OnActivate() {
    CKestrelView* active = ActiveView();
    if (!active) return;
    m_pMainFrame->AdjustMenuOnce();
    // The other views are switched off before the active one is switched on, so two are not active
    // at the same time.
    for (const Eintrag& e : m_Dokumente)
        if (e.view && e.view != active) e.view->SetAktiv(false);
    active->SetAktiv(true);
}

bool CAppFenster::RunAnwenderDialog(AnwenderDaten& daten) {
    // An automatic run has no one to answer: the first start's question would hold it for ever.
    if (AutoModeFlag() != 0 && !m_bDateiStart) return false;
    CDlgAnwender dialog(m_pMainFrame.get());
    // The dialog edits a copy. The caller's data changes just when the dialog ends with 1, and a
    // cancel leaves it as it was.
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
    // Qt reports no active sub-window while the focus is outside the area or the main window is
    // hidden. The last one in creation order then stands in, so commands and automatic runs still
    // reach a document.
    if (!sub && !m_pMainFrame->Area()->subWindowList().isEmpty()) sub = m_pMainFrame->Area()->subWindowList().back();
    auto* frame = sub ? dynamic_cast<CSplitterFrame*>(sub->widget()) : nullptr;
    return frame ? frame->View() : nullptr;
}

void CAppFenster::OnCommand(unsigned command) {
    if (command == kCmdBeenden) {
        if (m_pMainFrame) m_pMainFrame->close();
        return;
    }
    if (command == kCmdSpeichern || command == kCmdSpeichernUnter) {
        CKestrelView* view = ActiveView();
        if (!view) return;
        if (command == kCmdSpeichern) view->Dokument().OnDateiSpeichern();
        else view->Dokument().OnDateiSpeichernUnter();
        // Saving can give the document its first path or a new one, and the window titles are
        // derived from it.
        TitelAuffrischen();
        return;
    }
    if (command >= kCmdZuletzt && command < kCmdZuletztEnde) {
        const std::vector<std::string> files = ZuletztGeoeffnet();
        // The command's distance from kCmdZuletzt is the index into the list, which is read afresh
        // here; a number beyond its end does nothing.
        if (const std::size_t i = command - kCmdZuletzt; i < files.size()) OpenDocumentFile(files[i]);
        return;
    }
    if (command == kCmdInfoUeber) {
        InfoUeber();
        return;
    }
    const bool hilfe = command == kCmdHilfeSeite || (command >= 57666 && command <= 57671);
    if (command == 57600 || command == 57601 || command == kCmdVoreinstellung || command == kCmdAnwender ||
        command == kCmdAngebot || command == kCmdOrte || hilfe) {
        // Without a callback just 57600 has an effect, an empty document; the other commands of
        // this group are dropped and do not reach the view.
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
    // The request names the folder followed by a separator and "*.qv?".
    std::string folder = request.initialName;
    if (const auto pattern = folder.rfind("*.qv?"); pattern != std::string::npos) folder.resize(pattern);
    while (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    QFileDialog dialog(m_pMainFrame.get(), QStringLiteral("Öffnen"), QString::fromStdString(folder));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Projects written on Windows often carry their extension in capitals.
    dialog.setNameFilters({QStringLiteral("Projekte (*.qv1 *.qv3 *.QV1 *.QV3)"),
                           QStringLiteral("Einfachbelegung (*.qv1 *.QV1)"),
                           QStringLiteral("Mehrfachbelegung (*.qv3 *.QV3)"), QStringLiteral("Alle Dateien (*)")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

void CAppFenster::InfoUeber() {
    QMessageBox box(m_pMainFrame.get());
    box.setWindowTitle(QStringLiteral("Info über %1").arg(QString::fromStdString(ProgrammTitel())));
    // The four values go into a single arg() call, so a "%1" inside one of them would not be
    // replaced again. The version after the slash is 0 when no database is loaded.
    box.setText(QStringLiteral("<b>%1</b><br>%2<br><br>Kestrel-Projekt, freie Software<br>( V. %3 / %4 )")
                    .arg(QString::fromStdString(ProgrammTitel()),
                         QString::fromUtf8("Programm zur Bestimmung von Schornsteinquerschnitten nach EN 13384 "
                                           "Teil 1 und Teil 2."),
                         QString::fromStdString(std::string(kProgramVersion)),
                         QString::number(GetDatenbank() ? GetDatenbank()->ReadHeatGenDbVersion() : 0)));
    box.exec();
}

}  // namespace kestrel
