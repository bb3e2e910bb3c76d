#pragma once
// The program's real windows behind the start-up's window interface: the
// opening window, the main frame with one split frame per document, the
// start dialog and the file-open dialog.

#include "app/doc/Lebenslauf.h"
#include "app/start/StartFenster.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace kestrel {

class CBStatusFenster;
class CKestrelDoc;
class CKestrelView;
class CMainFrame;
class CSkizze;

// Where new projects are saved and projects are opened from: "Global"/"DatPfad", else the current folder.
std::filesystem::path ProjektOrdner();

// The opening window: program picture and texts; it goes after ten seconds
// or a left click and then reports its end.
class CDlgEroeffnen : public QWidget, public ISplashWindow {
public:
    static constexpr int kAnzeigeMs = 10000;
    CDlgEroeffnen(std::function<void()> onEnd, int showMs = kAnzeigeMs);
    ~CDlgEroeffnen() override;
    void BringToTop() override;
    // German unless "Global"/"SpracheCode" is exactly "GB".
    static bool Englisch();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_fnEnd;
};

// Also the documents' file chooser: the save dialog of "Speichern" and
// "Speichern unter".
class CAppFenster : public IAppFenster, public IDateiWahl {
public:
    CAppFenster();
    ~CAppFenster() override;

    int ScreenWidth() override;
    ISplashWindow* ShowSplash(std::function<void()> onEnd) override;
    bool CreateMainFrame() override;
    bool ShowMainFrame(ShowCommand command) override;
    CKestrelDoc* CreateNewDocument() override;
    // The project in a new frame; null after the document's message.
    CKestrelDoc* OpenDocumentFile(const std::string& path) override;
    bool PrintDocument(CKestrelDoc& doc, const std::string& printer) override;
    int RunStartDialog() override;
    bool RunAnwenderDialog(AnwenderDaten& daten) override;
    std::optional<std::string> RunFileOpenDialog(const FileOpenRequest& request) override;
    // The save dialog in the document's folder (else the projects' folder),
    // with its name or that of its frame ("Anlage1").
    std::optional<std::filesystem::path> Waehle(const DateiWahlAnfrage& anfrage) override;
    // The documents' questions before the program ends; false keeps it running.
    bool DarfSchliessen();
    // The topic of the help file beside the profile; a missing file gets a message.
    void ShowHelp(int topic, unsigned command) override;
    // The help file: the program's name with ".HTM" in the program folder.
    static std::string HilfeDatei();

    CMainFrame* MainFrame() const noexcept { return m_pMainFrame.get(); }
    // Takes a document built elsewhere into a frame of its own.
    CKestrelView* AddDocument(std::unique_ptr<CKestrelDoc> doc);
    CKestrelView* ActiveView() const;
    // Where the frame's new, open and save commands go.
    void SetAppZiel(std::function<void(unsigned)> ziel) { m_fnApp = std::move(ziel); }
    // A project opened from the command line shows the window, although
    // the start-up counts it as an automatic start.
    void SetZeigtDateiStart(bool zeigt) noexcept { m_bDateiStart = zeigt; }

private:
    void OnCommand(unsigned command);
    // The about box.
    void InfoUeber();
    // A document frame became active: only its view's windows show.
    void OnActivate();

    // The frames show the file's name, a new document its number.
    void TitelAuffrischen();
    // A frame closed by the user: its document goes.
    void Aufraeumen();

    struct Eintrag {
        std::unique_ptr<CKestrelDoc> doc;
        std::unique_ptr<CSkizze> skizze;
        QPointer<CKestrelView> view;
        QString name;  // "Anlage1" until it has a file
    };
    std::vector<Eintrag> m_Dokumente;
    int m_nNeue = 0;
    bool m_bEndet = false;
    std::function<void(unsigned)> m_fnApp;
    bool m_bDateiStart = false;
    // The progress window of multiple-occupancy runs, over the main frame.
    std::unique_ptr<CBStatusFenster> m_pStatus;
    // Last: it goes first, with the views that refer to the documents.
    std::unique_ptr<CMainFrame> m_pMainFrame;
};

}  // namespace kestrel
