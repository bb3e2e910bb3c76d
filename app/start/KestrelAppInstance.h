#pragma once
// The application object: the program run's start-up, its data for the rest
// of the run, and its exit.
//
// InitInstance prepares the run (profile and language, the DDE service, the
// recent files, the decimal separator, the operation switches, the command
// line, the opening window, the document template, the main window, the
// master tables, the user data, the default fuels) and then decides how the
// run begins: an automatic mode, the restore of an interrupted calculation,
// or the start dialog. ExitInstance stops the DDE service and removes the
// recovery file.
//
// The windows come through IAppFenster, the command-line modes through
// IStartModes (the tags, the DDE service, the mode a new document runs);
// neither is owned.

#include "app/doc/Wiederherstellung.h"
#include "app/start/AppServices.h"
#include "app/start/StartFenster.h"
#include "foundation/app/KestrelApp.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

class CDatenbank;
class CKestrelDoc;
class CKestrelAppInstance;
class CTableSources;

// The framework's shell commands of a command line.
enum class ShellCommand { FileNew, FileOpen, FilePrint, FilePrintTo, FileNothing };

// What the start-up reads of the parsed command line.
struct StartCommandLine {
    std::string text;  // everything after the program name, as one text
    std::vector<std::string> words;  // the same, word by word
    ShellCommand shell = ShellCommand::FileNew;
    std::string fileName;
    std::string printerName;
    bool cdStart = false;  // the switch "CDSTART"
};

// The framework's reading of the arguments after the program name
// (CCmdLineInfo): "/p file" and "/pt file printer" print, "/CDSTART" is the
// CD-start switch, the first other argument is a file to open. The text is
// the arguments joined by blanks.
StartCommandLine ParseStartCommandLine(int argc, const char* const* argv);

// The command-line modes of the program, filled in by their own part. The
// defaults do nothing and recognise no tag.
class IStartModes {
public:
    virtual ~IStartModes() = default;
    // Creates the DDE service of the topic "BERECHNUNGEN".
    virtual void StartDde(CKestrelAppInstance& app);
    // Destroys it again (ExitInstance).
    virtual void StopDde(CKestrelAppInstance& app);
    // Scans the command-line text (its opening character already dropped) for
    // the tags of the automatic modes and fills the application's job
    // members; true when a tag was recognised. It may set the show command.
    virtual bool ScanTags(std::string_view text, CKestrelAppInstance& app);
    // The document's new-document handling: consumes the one-shot requests
    // of the application and runs the requested mode on the new document.
    virtual void OnNewDocument(CKestrelAppInstance& app, CKestrelDoc& document);
    // Starts the diagnosis program (start dialog result 1016).
    virtual void StartDrovisk(CKestrelAppInstance& app);
};

// What the general settings dialog (template 295) gets from the active
// document and gives back.
struct VoreinstellungWerte {
    int kondensation = 0;     // key 40 / 41
    int gaskonstante = 0;     // key 59 / 60
    int schichten = 0;        // key 78 / 77
    bool ringspaltA = true;   // key 89
    bool en13384A3 = false;   // the 2012 revision of EN 13384
};

class CKestrelAppInstance : public CKestrelApp {
public:
    // db: the database manager, made before the application object (not owned).
    CKestrelAppInstance(IAppFenster& fenster, IStartModes& modes, CDatenbank& db);
    ~CKestrelAppInstance();
    CKestrelAppInstance(const CKestrelAppInstance&) = delete;
    CKestrelAppInstance& operator=(const CKestrelAppInstance&) = delete;

    // The framework's data the start-up reads before it runs.
    void SetCommandLine(StartCommandLine cmdLine) { m_cmdInfo = std::move(cmdLine); }
    // The folder the profile lies in (the program folder).
    void SetProgramDir(std::filesystem::path folder) { m_programDir = std::move(folder); }

    // True to run the message loop; false ends the program at once (then
    // ExitCode tells the status).
    bool InitInstance();
    // The exit status of the run.
    int ExitInstance();

    // The profile file name, absolute, with the language variant.
    void SetProfileName();
    void ShowSplash();
    // The recovery file an ended run of the program left (claimed for this
    // run); see CWiederherstellung.
    bool HasRecoveryFile();
    bool AskLoadRecoveryFile();
    // The file the restored new document loads; none without one.
    const std::optional<std::filesystem::path>& RecoveryFile() const noexcept { return m_verwaist; }
    void LoadAnwenderDat();
    void LoadDefaultBrennstoffe();

    // The framework's new-file command: a new document, whose new-document
    // handling then runs. Null when none was made.
    CKestrelDoc* OnFileNew();
    // The start dialog and what its choice begins: a new system, a project
    // to open or the last one, the diagnosis program, or nothing.
    void StartDialog();

    // --- Application commands -------------------------------------------
    void OnFileOpen();
    void OnAnwender();
    // The general settings dialog on the active document; on OK the document
    // takes them over and the calculation command follows.
    void OnVoreinstellung();
    // The form configuration (40011) and the places list (41537), modal.
    void OnFormular();
    void OnOrte();
    // Whether an application command is enabled: the manufacturer-database
    // entry (41542) never is.
    static bool IsAppBefehlAktiv(unsigned command) { return command != kCmdSchornsteinDb; }
    static constexpr unsigned kCmdSchornsteinDb = 41542;
    // The update handler of the offer-program command: without "Quorvel"
    // the entry leaves its menu (when there is one); enabled exactly when
    // the active document holds valid results.
    bool OnUpdateAngebot(std::vector<unsigned>* menu);
    // The framework's help entry: context value, command.
    void WinHelp(std::uint32_t context, unsigned command);

    // --- State -----------------------------------------------------------
    // Status the program ends with when InitInstance failed or a mode set it.
    int ExitCode() const noexcept { return m_nExitCode; }
    void SetExitCode(int code) noexcept { m_nExitCode = code; }
    // Why InitInstance failed (empty otherwise).
    const std::string& FailureText() const noexcept { return m_strFailure; }
    IAppFenster& Fenster() noexcept { return m_fenster; }
    CDatenbank& Datenbank() noexcept { return m_db; }
    const CKestrelMultiDoc& DocTemplate() const noexcept { return m_docTemplate; }
    const std::vector<std::string>& RecentFiles() const noexcept { return m_recentFiles; }
    const std::string& LanguageProblem() const noexcept { return m_strLanguageProblem; }

    // Members of the application object, in the order of old.
    int m_bFirstDocument = 1;
    std::uint8_t m_bRestoreRecovery = 0;
    int m_nStartChoice = 0;
    std::uint8_t m_bPrintJob = 0;
    std::string m_strProjekt, m_strDatei, m_strFormat;
    std::uint8_t m_bBerechnungJob = 0;
    std::string m_strIn, m_strOut;
    std::string m_strDatenPfad;
    int m_nAbgasanlagenId = 0, m_nBerechnungId = 0;
    std::uint8_t m_bVostraneJob = 0, m_bPelvanetJob = 0;
    int m_nHarkemoJob = 0, m_nDebug = 0;
    StartCommandLine m_cmdInfo;
    ISplashWindow* m_pSplash = nullptr;  // not owned: the window reports its end
    std::uint8_t m_bStarting = 1;
    ShowCommand m_nCmdShow = ShowCommand::ShowMaximized;
    bool m_bLanguageLoaded = false;

private:
    // The shell command of the command line was marked for processing.
    bool ProcessShellCommand();

    IAppFenster& m_fenster;
    IStartModes& m_modes;
    CDatenbank& m_db;
    std::filesystem::path m_programDir;
    CKestrelMultiDoc m_docTemplate;
    std::vector<std::string> m_recentFiles;
    std::unique_ptr<CTableSources> m_tableSources;
    std::unique_ptr<CWiederherstellung> m_pWiederherstellung;  // this run's recovery file
    std::optional<std::filesystem::path> m_verwaist;          // claimed from an ended run
    std::shared_ptr<bool> m_alive;  // lets the opening window's end report find out whether we still exist
    bool m_bShellMarked = false;
    bool m_bDdeStarted = false;
    bool m_bQuit = false;
    int m_nExitCode = 0;
    std::string m_strFailure;
    std::string m_strLanguageProblem;
};

}  // namespace kestrel
