/*
 * Brings the program up, runs its application commands and shuts it down again. InitInstance works
 * in a fixed order, since later steps read the profile, language, mode flags and tables that
 * earlier ones set, and it leaves an exit status and a text when it breaks off. Command-line tags
 * and shell commands both end in the automatic mode flag, which decides between running a job and
 * asking the user. New documents pass through OnFileNew to the modes object, which consumes the
 * one-shot request flags, so those must be set beforehand. The database hooks, the active recovery
 * object and the table sources are shared with the rest of the program and are released at the
 * end.
 */
#include "app/start/KestrelAppInstance.h"

#include "app/doc/DocumentRegistry.h"
#include "app/doc/KestrelDoc.h"
#include "app/modus/Befehlszeile.h"
#include "app/start/ProgramFolderSetup.h"
#include "calc/tables/TableSources.h"
#include "foundation/app/PageFactory.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/app/Prompter.h"
#include "foundation/strings/FormatText.h"
#include "foundation/strings/StringTable.h"
#include "foundation/tables/BrstTable.h"
#include "foundation/tables/Datenbank.h"
#include "foundation/util/Paths.h"
#include "platform/profile/Profile.h"
#include "platform/profile/ProgramFolder.h"

#include <cctype>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace kestrel {
namespace {

// The user data texts were read through a buffer of 50 characters.
constexpr std::size_t kAnwenderMaxLength = 49;
// The framework's recent-file list.
constexpr int kRecentFiles = 16;
// "Angebo&t erstellen"
constexpr unsigned kCmdAngebot = 40017;

// Exit statuses of a start that did not get through.
constexpr int kExitProfile = 2;
constexpr int kExitTables = 3;
constexpr int kExitWindow = 4;
constexpr int kExitShellCommand = 5;

// Each line gets its break in front, so the result can follow a heading directly: {"A","B"} gives
// "\nA\nB".
std::string joinedLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += "\n" + line;
    return text;
}

}  // namespace

StartCommandLine ParseStartCommandLine(int argc, const char* const* argv) {
    StartCommandLine cmd;
    // Starts at 1 to leave out the program name; a null argument becomes an empty word.
    for (int i = 1; i < argc; ++i) cmd.words.emplace_back(argv[i] ? argv[i] : "");
    cmd.text = JoinCommandLine(cmd.words);
    CCmdLineInfo info;
    info.ParseWords(cmd.words);
    // A command not listed here leaves the shell command at its initial FileNew.
    switch (info.m_nShellCommand) {
        case CCmdLineInfo::ShellCommand::FileNew: cmd.shell = ShellCommand::FileNew; break;
        case CCmdLineInfo::ShellCommand::FileOpen: cmd.shell = ShellCommand::FileOpen; break;
        case CCmdLineInfo::ShellCommand::FilePrint: cmd.shell = ShellCommand::FilePrint; break;
        case CCmdLineInfo::ShellCommand::FilePrintTo: cmd.shell = ShellCommand::FilePrintTo; break;
    }
    cmd.fileName = info.m_strFileName;
    cmd.printerName = info.m_strPrinterName;
    // The parsed value is inverted: 0 means that the switch was given.
    cmd.cdStart = info.m_nCdStart == 0;
    return cmd;
}

void IStartModes::StartDde(CKestrelAppInstance&) {}
void IStartModes::StopDde(CKestrelAppInstance&) {}
bool IStartModes::ScanTags(std::string_view, CKestrelAppInstance&) { return false; }
void IStartModes::OnNewDocument(CKestrelAppInstance& app, CKestrelDoc&) {
    // The one-shot requests are consumed by the first new document.
    app.m_bFirstDocument = 0;
    app.m_bRestoreRecovery = 0;
    // StartDialog sets this flag just before OnFileNew, so it has to be cleared here or the next
    // new document would see it again.
    SetOpenLastProjectFlag(0);
}
void IStartModes::StartDrovisk(CKestrelAppInstance&) {}

// Makes the database the program-wide one and hooks into it. Both hooks capture this object, so
// the destructor has to remove them before the database, which is not owned, can call them again.
CKestrelAppInstance::CKestrelAppInstance(IAppFenster& fenster, IStartModes& modes, CDatenbank& db)
    : m_fenster(fenster), m_modes(modes), m_db(db), m_programDir(profile::ProgramFolder()),
      m_alive(std::make_shared<bool>(true)) {
    SetDatenbank(&m_db);
    m_db.SetHooks({.showSplash = [this] { ShowSplash(); },
                   .postQuit = [this](int exitCode) {
                       // Only noted here; InitInstance looks at the flag after OpenDatabases has
                       // returned and ends the start with this status.
                       m_bQuit = true;
                       m_nExitCode = exitCode;
                   }});
}

// Undoes what the constructor and InitInstance registered outside the object. The flag falls
// first, so that an end report of the opening window arriving during the teardown no longer writes
// to the member. The global pointers are cleared only while they still refer to this object's own
// values.
CKestrelAppInstance::~CKestrelAppInstance() {
    *m_alive = false;
    if (CWiederherstellung::Aktiv() == m_pWiederherstellung.get()) CWiederherstellung::SetAktiv(nullptr);
    // The table sources were made from the database, so they go while it is still registered.
    m_tableSources.reset();
    m_db.SetHooks({});
    if (GetDatenbank() == &m_db) SetDatenbank(nullptr);
}

void CKestrelAppInstance::SetProfileName() {
    // The framework's profile is the program's name with ".INI"; the language
    // selector may name a variant of it.
    const std::string sprache = profile::ReadString(
        profile::FindNoCase(m_programDir, kLanguageSelectorFile).string(), "Global", "Sprache", "");
    // Has to run before any setting is read through the main profile. That is why the language
    // above is read from the selector file by its explicit path.
    SetMainProfile(ProfileFileName(m_programDir, profile::kMainProfileName, sprache));
}

void CKestrelAppInstance::ShowSplash() {
    if (m_pSplash) {
        m_pSplash->BringToTop();
        return;
    }
    // The callback holds a weak reference because the window may outlast the application object.
    // It then finds the flag expired or false and leaves the pointer alone.
    std::weak_ptr<bool> alive = m_alive;
    m_pSplash = m_fenster.ShowSplash([this, alive] {
        if (const auto a = alive.lock(); a && *a) m_pSplash = nullptr;
    });
}

bool CKestrelAppInstance::HasRecoveryFile() {
    // The claim is made once and kept in m_verwaist, so later calls only test whether the file can
    // still be opened. Without a recovery object for this run nothing can be claimed.
    if (!m_verwaist && m_pWiederherstellung) m_verwaist = m_pWiederherstellung->UebernimmVerwaiste();
    if (!m_verwaist) return false;
    std::ifstream in(*m_verwaist, std::ios::binary);
    return static_cast<bool>(in);
}

bool CKestrelAppInstance::AskLoadRecoveryFile() {
    const std::string text = FormatText(LoadString(10968), ProgrammTitel());
    PromptRequest request;
    request.text = text;
    request.textId = 10968;
    request.buttons = MsgButtons::YesNo;
    request.icon = MsgIcon::Question;
    if (Prompt(request) != MsgAnswer::Yes) return false;
    // Both flags must be set before OnFileNew, whose new-document handling reads and clears them.
    // After a No they stay as they were, and InitInstance goes on to the start dialog.
    m_bFirstDocument = 0;
    m_bRestoreRecovery = 1;
    OnFileNew();
    return true;
}

void CKestrelAppInstance::LoadAnwenderDat() {
    // The folder mode is set before AnwenderDatei is asked for the file name.
    if (m_cmdInfo.cdStart) SetProgramFolderMode(true);
    const std::string file = AnwenderDatei().string();
    AnwenderDaten daten;
    for (std::size_t i = 0; i < AnwenderDaten::kKeys.size(); ++i)
        daten.At(i) = profile::ReadString(file, "Anwender", AnwenderDaten::kKeys[i], "", kAnwenderMaxLength);
    SetAnwender(daten);
    // Only a start with the user at the window asks; an automatic run leaves the first start's question for then.
    if (GetProfileInt("Global", "1stemal", 1) != 0 && AutoModeFlag() == 0) {
        // Written before the dialog opens, so the question comes once even if the user cancels it.
        WriteProfileInt("Global", "1stemal", 0);
        OnAnwender();
    }
}

void CKestrelAppInstance::LoadDefaultBrennstoffe() {
    if (CBrstTable* brst = m_db.Brst()) brst->LoadBrennstoffe(0);
}

CKestrelDoc* CKestrelAppInstance::OnFileNew() {
    CKestrelDoc* doc = m_fenster.CreateNewDocument();
    if (doc) m_modes.OnNewDocument(*this, *doc);
    return doc;
}

// Opens the file named on the command line and prints it if asked. A failure of either step gives
// false, which ends the start with kExitShellCommand. The document does not pass through
// OnNewDocument.
bool CKestrelAppInstance::ProcessShellCommand() {
    CKestrelDoc* doc = m_fenster.OpenDocumentFile(m_cmdInfo.fileName);
    if (!doc) return false;
    if (m_cmdInfo.shell == ShellCommand::FilePrint || m_cmdInfo.shell == ShellCommand::FilePrintTo)
        return m_fenster.PrintDocument(*doc, m_cmdInfo.printerName);
    return true;
}

bool CKestrelAppInstance::InitInstance() {
    // Records status and reason, forgets the opening window and yields false, so that each failing
    // step can return its result directly.
    const auto fail = [this](int code, std::string text) {
        m_nExitCode = code;
        m_strFailure = std::move(text);
        m_pSplash = nullptr;
        return false;
    };

    // Set first, because the tag scan and the print commands below may change it.
    m_nCmdShow = ShowCommand::ShowMaximized;
    SetProfileName();
    // The recovery file of this run, in the user's private folder; without
    // one the calculations run without a snapshot.
    if (const std::optional<fs::path> ordner = CWiederherstellung::Ordner(); ordner && !m_pWiederherstellung) {
        // A failure here does not stop the start. The pointer stays null, and HasRecoveryFile then
        // has nothing to claim with.
        try {
            m_pWiederherstellung = std::make_unique<CWiederherstellung>(*ordner);
            CWiederherstellung::SetAktiv(m_pWiederherstellung.get());
        } catch (const std::exception&) {
            m_pWiederherstellung.reset();
        }
    }
    // A profile that is there but cannot be understood would make every
    // setting silently take its default: stop and say which file.
    if (auto problem = CheckProfileFile(GetMainProfile())) {
        MessageBox(*problem, MsgButtons::Ok, MsgIcon::Error);
        return fail(kExitProfile, *problem);
    }

    // Comes before the messages taken from the string table, so they appear in the chosen
    // language. A failed load does not end the start; its reason is kept for LanguageProblem.
    if (const std::string sprache = GetProfileString("Global", "Sprache", ""); !sprache.empty()) {
        m_strLanguageProblem = LoadLanguageResource(m_programDir, sprache);
        m_bLanguageLoaded = m_strLanguageProblem.empty();
    }

    m_modes.StartDde(*this);
    // Lets ExitInstance stop the service only if the start got this far.
    m_bDdeStarted = true;

    m_recentFiles.clear();
    // The entries are numbered from 1, and empty ones are skipped: with only File1 and File3 set,
    // the list holds two files.
    for (int i = 1; i <= kRecentFiles; ++i)
        if (std::string file = GetProfileString("Recent File List", "File" + std::to_string(i), ""); !file.empty())
            m_recentFiles.push_back(std::move(file));

    if (m_fenster.ScreenWidth() < 800) MessageBox(10398, MsgButtons::Ok, MsgIcon::Information);

    SetDecimalSeparator(SystemDecimalSeparator());
    SetEnterAsTabFlag(GetProfileInt("Global", "Bedienung", 0));
    SetAlternateLayoutFlag(GetProfileInt("Global", "Alternate", 0));

    // A copy is changed, so m_cmdInfo.text keeps the full command line. A text beginning with
    // AUTO, in capitals, switches the mode on and leaves nothing for the tag scan.
    std::string text = m_cmdInfo.text;
    if (text.starts_with("AUTO")) {
        SetAutoModeFlag(1);
        text.clear();
    }
    if (m_modes.ScanTags(DropOpeningCharacter(text), *this)) SetAutoModeFlag(1);

    // Shell commands count only when no tag has chosen a mode. Opening and printing then become
    // automatic too, which suppresses the start dialog and the first-start question.
    // m_bShellMarked later tells them apart from tag modes.
    if (!m_bPrintJob && !AutoModeFlag()) {
        switch (m_cmdInfo.shell) {
            case ShellCommand::FileOpen:
                SetAutoModeFlag(1);
                m_bShellMarked = true;
                break;
            case ShellCommand::FilePrint:
            case ShellCommand::FilePrintTo:
                m_nCmdShow = ShowCommand::Hide;
                SetAutoModeFlag(1);
                m_bShellMarked = true;
                break;
            default: ShowSplash(); break;
        }
    }

    if (!m_fenster.CreateMainFrame())
        return fail(kExitWindow, "Das Hauptfenster kann nicht erstellt werden.");

    // Tables the calculation reads would be made anew and empty: a missing
    // one ends the start instead.
    if (const auto missing = MissingMasterTables(); !missing.empty()) {
        const std::string problem = "Stammdaten fehlen:" + joinedLines(missing);
        MessageBox(problem, MsgButtons::Ok, MsgIcon::Error);
        return fail(kExitTables, problem);
    }
    // Both hooks set in the constructor may fire during this call.
    m_db.OpenDatabases();
    // A refused table conversion asked the program to end.
    if (m_bQuit) return fail(m_nExitCode, "Die Stammdaten wurden nicht umgestellt.");
    // Follows the quit check, so a start that is being given up installs no sources.
    m_tableSources = InstallTableSources(m_db);

    LoadAnwenderDat();
    m_bStarting = 0;
    LoadDefaultBrennstoffe();

    // A refusal ends the program with status 0. With CFensterlos this happens whenever no
    // automatic mode is set, so a run without windows never reaches the start dialog.
    if (!m_fenster.ShowMainFrame(m_nCmdShow)) return fail(0, "Das Hauptfenster kann nicht angezeigt werden.");

    if (AutoModeFlag()) {
        // A tag mode or print job needs a new document, since OnNewDocument is where the mode
        // runs. A marked shell command works on the named file instead.
        if (m_bPrintJob || !m_bShellMarked) {
            OnFileNew();
        } else if (!ProcessShellCommand()) {
            return fail(kExitShellCommand, "Die Datei " + m_cmdInfo.fileName + " kann nicht verarbeitet werden.");
        }
    } else if (!(HasRecoveryFile() && AskLoadRecoveryFile())) {
        StartDialog();
    }

    m_pSplash = nullptr;
    return true;
}

void CKestrelAppInstance::StartDialog() {
    m_nStartChoice = m_fenster.RunStartDialog();
    switch (m_nStartChoice) {
        case StartWahl::kLetztesProjekt:
            // The request has to stand before OnFileNew, because the new-document handling acts on
            // it and clears it.
            SetOpenLastProjectFlag(1);
            OnFileNew();
            break;
        case StartWahl::kProjektOeffnen:
            // Opening a project also uses up the first-document state, as there is no new-document
            // handling to do it.
            m_bFirstDocument = 0;
            OnFileOpen();
            break;
        case StartWahl::kNeueAnlage: OnFileNew(); break;
        case StartWahl::kDiagnose: m_modes.StartDrovisk(*this); break;
        // Covers a cancelled dialog, including the 0 that CFensterlos answers: the program stays
        // open without a document.
        default: m_bFirstDocument = 0; break;
    }
}

// Releases what InitInstance set up. Each step tests its flag or pointer or is a plain reset, so
// it also works after a start that broke off early.
int CKestrelAppInstance::ExitInstance() {
    if (m_bDdeStarted) m_modes.StopDde(*this);
    m_bDdeStarted = false;
    // A normal end: this run's recovery files go.
    if (m_pWiederherstellung) {
        // Beenden comes before the object is withdrawn and destroyed, since it still needs the
        // object to remove the files.
        m_pWiederherstellung->Beenden();
        if (CWiederherstellung::Aktiv() == m_pWiederherstellung.get()) CWiederherstellung::SetAktiv(nullptr);
        m_pWiederherstellung.reset();
    }
    m_verwaist.reset();
    m_tableSources.reset();
    return m_nExitCode;
}

void CKestrelAppInstance::OnFileOpen() {
    // Open pages close first; while the dialog is open the filters of both
    // kinds apply.
    if (CKestrelDoc* active = CDocumentRegistry::Instance().FindTarget()) {
        active->View().SendMessage(ViewMsg::kDlgCloseMessage, 0, -4);
        // With -1 GetDocString offers the filters of both kinds; the value goes back to 0 after
        // the dialog.
        active->m_nFileType = -1;
    }
    std::error_code ec;
    // The data folder is made the current one just for the dialog and the opening, and the
    // remembered folder is restored afterwards. Errors go into ec, so an unreachable folder does
    // not throw.
    const fs::path remembered = fs::current_path(ec);
    std::string folder = GetProfileString("Global", "DatPfad", "");
    const bool ownFolder = !folder.empty();
    if (ownFolder) {
        const fs::path resolved = profile::ResolveFileName(folder);
        fs::current_path(resolved, ec);
        folder = resolved.string();
    } else {
        folder = remembered.string();
    }
    FileOpenRequest request;
    request.initialName = folder + AppendBackslash(folder) + "*.qv?";
    request.defaultExt = "qv1,qv3";
    request.filter = LoadString(1338);
    if (const auto chosen = m_fenster.RunFileOpenDialog(request)) m_fenster.OpenDocumentFile(*chosen);
    if (ownFolder) fs::current_path(remembered, ec);
    // Looked up again, because opening a file may have changed which document is active.
    if (CKestrelDoc* active = CDocumentRegistry::Instance().FindTarget()) active->m_nFileType = 0;
}

void CKestrelAppInstance::OnAnwender() {
    // The dialog edits a copy, so a cancel leaves the stored user data as they were.
    AnwenderDaten daten = Anwender();
    if (m_fenster.RunAnwenderDialog(daten)) SetAnwender(daten);
}

void CKestrelAppInstance::OnVoreinstellung() {
    VoreinstellungWerte werte;
    werte.kondensation = static_cast<int>(QueryActiveDocument(40));
    werte.gaskonstante = static_cast<int>(QueryActiveDocument(59));
    werte.schichten = static_cast<int>(QueryActiveDocument(78));
    werte.ringspaltA = SegmentWaermebilanzA();
    werte.en13384A3 = EN13384A3();
    // The page writes into werte through the pointer. Any result but 1 leaves before the document
    // or a global setting is changed.
    if (RunModalPage(PageRequest("CDlgVoreinstellung", 295, nullptr, SeiteVon<VoreinstellungWerte>{&werte})) != 1) return;
    QueryActiveDocument(21, 1);
    // Reading and writing use different keys: 40 is written back with 41, 59 with 60, and 78 with
    // 77.
    QueryActiveDocument(41, werte.kondensation);
    QueryActiveDocument(60, werte.gaskonstante);
    QueryActiveDocument(77, werte.schichten);
    QueryActiveDocument(89, werte.ringspaltA ? 1 : 0);
    QueryActiveDocument(93);
    SetEN13384A3(werte.en13384A3);
    if (CKestrelDoc* active = CDocumentRegistry::Instance().FindTarget())
        active->View().PostCommand(ViewMsg::kCmdBerechnen);
}

void CKestrelAppInstance::OnFormular() {
    RunModalPage(PageRequest("CDlgFormularKonf"));
}

void CKestrelAppInstance::OnOrte() {
    RunModalPage(PageRequest("CDlgOrte", 1541));
}

bool CKestrelAppInstance::OnUpdateAngebot(std::vector<unsigned>* menu) {
    // The menu may be null when only the enabled state is wanted; the answer does not depend on
    // whether the entry was removed.
    if (menu && GetProfileInt("Quorvel", "Quorvel", 0) == 0) RemoveMenuEntry(*menu, kCmdAngebot);
    return CalculatedFlag() != 0;
}

void CKestrelAppInstance::WinHelp(std::uint32_t context, unsigned command) {
    if (GetProfileInt("Global", "Hilfe", 1) == 0) return;
    // Context 0 leads to topic 1 whatever the document is, so the query is skipped. The result
    // matters for the document window: 131201 gives topic 229 if it is true and 221 if not.
    const bool multiple = context != 0 && QueryActiveDocument(2) != 0;
    m_fenster.ShowHelp(HelpTopicForContext(context, multiple), command);
}

}  // namespace kestrel
