// The application object's start-up sequence with fake windows: the profile
// name, the decision between automatic mode, recovery and start dialog, the
// first start, the opening window, the checks before the tables open, exit.

#include "tests/app/AppTestEnv.h"
#include "tests/app/start/StartFakes.h"

#include "app/doc/KestrelDoc.h"
#include "app/doc/Wiederherstellung.h"
#include "app/modus/StartModi.h"
#include "app/start/ProgramFolderSetup.h"
#include "app/start/StartValues.h"
#include "foundation/app/Prompter.h"
#include "foundation/app/ScriptedPrompter.h"
#include "foundation/strings/StringTable.h"
#include "foundation/tables/Datenbank.h"
#include "platform/profile/Profile.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>

namespace kestrel::test {
namespace {

namespace fs = std::filesystem;

// Runs the application object on a copy of the program folder, with the temporary, runtime and
// state folders moved below it, so that a test can delete a table or spoil the profile without
// touching the originals. App() only builds the object; starting it is left to the test.
class StartTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The start flags outlive the application object, so they are reset here and again in
        // TearDown to keep one test's automatic mode out of the next.
        ResetStartValues();
        // copy_file throws on a folder, so the program folder has to stay flat for this loop.
        for (const auto& entry : fs::directory_iterator(fs::path(KESTREL_PROGRAMDIR)))
            fs::copy_file(entry.path(), dir() / entry.path().filename(), fs::copy_options::overwrite_existing);
        fs::create_directory(dir() / "tmp");
        const char* old = std::getenv("TMPDIR");
        // Unset and empty are kept apart, so that TearDown can restore exactly what was there. The
        // text is copied because a later setenv may invalidate the pointer.
        m_oldTmp = old ? std::optional<std::string>(old) : std::nullopt;
        ::setenv("TMPDIR", (dir() / "tmp").c_str(), 1);
        // The recovery files live in the user's private state folder, the sockets in the runtime folder.
        const char* run = std::getenv("XDG_RUNTIME_DIR");
        m_oldRun = run ? std::optional<std::string>(run) : std::nullopt;
        const char* state = std::getenv("XDG_STATE_HOME");
        m_oldState = state ? std::optional<std::string>(state) : std::nullopt;
        fs::create_directory(dir() / "run");
        // The XDG rules ask for a runtime folder that only its owner can enter.
        fs::permissions(dir() / "run", fs::perms::owner_all);
        ::setenv("XDG_RUNTIME_DIR", (dir() / "run").c_str(), 1);
        ::setenv("XDG_STATE_HOME", (dir() / "run").c_str(), 1);
        // Comes after the copying and before the first profile access, so that no content cached
        // from an earlier file is used for the new one.
        profile::ForgetCachedFiles();
        // Not the first start unless a test says so.
        profile::WriteInt((dir() / "BRX6130K.INI").string(), "Global", "1stemal", 0);
    }
    void TearDown() override {
        // The application was built with a reference to the database, so it has to go first.
        m_app.reset();
        m_db.reset();
        if (m_oldTmp) ::setenv("TMPDIR", m_oldTmp->c_str(), 1);
        else ::unsetenv("TMPDIR");
        if (m_oldRun) ::setenv("XDG_RUNTIME_DIR", m_oldRun->c_str(), 1);
        else ::unsetenv("XDG_RUNTIME_DIR");
        if (m_oldState) ::setenv("XDG_STATE_HOME", m_oldState->c_str(), 1);
        else ::unsetenv("XDG_STATE_HOME");
        ResetStartValues();
        AppTest::TearDown();
    }

    // Each call replaces the previous application object and its database. A reference from an
    // earlier call must not be used after the next one.
    CKestrelAppInstance& App(StartCommandLine cmd = {}) {
        m_db = std::make_unique<CDatenbank>();
        m_app = std::make_unique<CKestrelAppInstance>(fenster, modes, *m_db);
        m_app->SetCommandLine(std::move(cmd));
        return *m_app;
    }
    static StartCommandLine Text(std::string text) {
        StartCommandLine cmd;
        cmd.text = std::move(text);
        return cmd;
    }
    // The recovery file a run left that ended without removing it.
    void LeaveRecoveryFile() {
        const std::optional<fs::path> folder = CWiederherstellung::Ordner();
        // A failed ASSERT leaves only this helper. The calling test goes on, with m_recovery as it
        // was.
        ASSERT_TRUE(folder);
        CWiederherstellung ended(*folder);  // its lock goes with it, the file stays
        WriteFile(ended.Datei(), "x");
        m_recovery = ended.Datei();
    }
    void RemoveRecoveryFiles() {
        // With an error code nothing is thrown, so a folder that does not exist yet is no problem.
        std::error_code ec;
        fs::remove_all(dir() / "run" / "kestrel", ec);
        m_recovery.clear();
    }

    // Members are destroyed in reverse order, so m_app goes before the database, the modes and the
    // windows it was built with. Keep it declared after them.
    FakeFenster fenster;
    FakeModes modes;
    ScriptedPrompter prompter;
    std::unique_ptr<CDatenbank> m_db;
    std::unique_ptr<CKestrelAppInstance> m_app;
    std::optional<std::string> m_oldTmp;
    std::optional<std::string> m_oldRun;
    std::optional<std::string> m_oldState;
    fs::path m_recovery;
};

// The profile's name: the variant of the language selector, one folder in front.
TEST_F(StartTest, ProfileNameFollowsTheLanguageSelector) {
    struct Row {
        const char* sprache;  // nullptr: no selector file
        bool cdStart;
        const char* profile;
    } rows[] = {
        {nullptr, false, "BRX6130K.INI"},
        {"", false, "BRX6130K.INI"},
        {"GB", false, "BRX6130K_GB.INI"},
        {"GB", true, "BRX6130K_GB.INI"},
        {nullptr, true, "BRX6130K.INI"},
    };
    for (const Row& row : rows) {
        // Removed for every row, so that nullptr really means no selector. The last row follows
        // one with "GB" and would otherwise get BRX6130K_GB.INI.
        fs::remove(dir() / "KtrLng.ini");
        if (row.sprache) WriteFile(dir() / "KtrLng.ini", std::string("[Global]\nSprache=") + row.sprache + "\n");
        StartCommandLine cmd;
        cmd.cdStart = row.cdStart;
        // Only the name is determined here, the start itself does not run. An empty language
        // counts like a missing file, and the CD start changes nothing in the name.
        App(cmd).SetProfileName();
        EXPECT_EQ(CKestrelApp::GetMainProfile(), dir() / row.profile) << (row.sprache ? row.sprache : "none");
    }
}

// What the start-up does with the command line, the recovery file and the
// start dialog's result.
TEST_F(StartTest, DecisionTable) {
    struct Row {
        const char* name;
        StartCommandLine cmd;
        bool recovery;
        MsgAnswer answer;
        int startChoice;
        std::vector<std::string> log;  // what the windows saw after "show"
        int autoMode;
        bool splash;
        ShowCommand shown;
        int firstDocument;  // m_bFirstDocument at the end
    };
    StartCommandLine open;
    open.shell = ShellCommand::FileOpen;
    open.fileName = "/p/a.qv1";
    // A copy of the open command, so the print row carries the same file name and differs in the
    // shell command and the printer.
    StartCommandLine print = open;
    print.shell = ShellCommand::FilePrintTo;
    print.printerName = "PDF";
    // AUTO, a recognised tag or a file on the command line means automatic mode, and then neither
    // the opening window nor the start dialog appears. Otherwise a recovery file is asked about
    // first: yes leads straight to a new document, no goes on to the start dialog, whose result
    // then decides.
    const Row rows[] = {
        {"AUTO", Text("AUTOMATIK <PRINT>"), false, MsgAnswer::Yes, 0, {"new"}, 1, false,
         ShowCommand::ShowMaximized, 0},
        {"tag", Text("\"<PRINT>"), false, MsgAnswer::Yes, 0, {"new"}, 1, false, ShowCommand::Hide, 0},
        // A text that begins with the tag itself keeps it.
        {"tag without quote", Text("<PRINT>"), false, MsgAnswer::Yes, 0, {"new"}, 1, false, ShowCommand::Hide, 0},
        {"shell open", open, false, MsgAnswer::Yes, 0, {"open /p/a.qv1"}, 1, false, ShowCommand::ShowMaximized, 1},
        {"shell print", print, false, MsgAnswer::Yes, 0, {"open /p/a.qv1", "print PDF"}, 1, false,
         ShowCommand::Hide, 1},
        {"recovery yes", {}, true, MsgAnswer::Yes, 0, {"new"}, 0, true, ShowCommand::ShowMaximized, 0},
        {"recovery no", {}, true, MsgAnswer::No, 1015, {"start dialog", "new"}, 0, true,
         ShowCommand::ShowMaximized, 0},
        {"last project", {}, false, MsgAnswer::Yes, 1011, {"start dialog", "new"}, 0, true,
         ShowCommand::ShowMaximized, 0},
        {"open project", {}, false, MsgAnswer::Yes, 1012, {"start dialog", "open dialog " + fs::current_path().string() + "/*.qv?"},
         0, true, ShowCommand::ShowMaximized, 0},
        {"new system", {}, false, MsgAnswer::Yes, 1015, {"start dialog", "new"}, 0, true,
         ShowCommand::ShowMaximized, 0},
        {"diagnosis", {}, false, MsgAnswer::Yes, 1016, {"start dialog"}, 0, true, ShowCommand::ShowMaximized, 1},
        {"cancel", {}, false, MsgAnswer::Yes, 2, {"start dialog"}, 0, true, ShowCommand::ShowMaximized, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Flags, fakes and queued answers are all set back, so that a row does not depend on the
        // one before it.
        ResetStartValues();
        fenster = FakeFenster{};
        modes = FakeModes{};
        prompter.Clear();
        fenster.startChoice = row.startChoice;
        // The previous row never reached ExitInstance, so its files may still be there. Left in
        // place, they could bring up a recovery question the row does not expect.
        RemoveRecoveryFiles();
        if (row.recovery) LeaveRecoveryFile();
        // Queued for every row, but only the recovery rows may use it; the number of requests is
        // checked below.
        prompter.Answer(row.answer);
        ScopedPrompter scoped(prompter);

        CKestrelAppInstance& app = App(row.cmd);
        ASSERT_TRUE(app.InitInstance());
        const auto show = std::find(fenster.log.begin(), fenster.log.end(), "show");
        // Ends the test when the window was never shown, because show + 1 would then point past
        // the end of the log.
        ASSERT_NE(show, fenster.log.end());
        EXPECT_EQ(std::vector<std::string>(show + 1, fenster.log.end()), row.log);
        EXPECT_EQ(AutoModeFlag(), row.autoMode);
        // The opening window has to be the very first call, before the frame is created. The log
        // is known not to be empty at this point.
        EXPECT_EQ(fenster.log.front() == "splash", row.splash);
        EXPECT_EQ(fenster.shown, row.shown);
        EXPECT_EQ(app.m_bFirstDocument, row.firstDocument);
        // The fake never closes the window by itself here, so the application has to let go of the
        // pointer during its start.
        EXPECT_EQ(app.m_pSplash, nullptr);
        EXPECT_EQ(prompter.Requests().size(), row.recovery ? 1u : 0u);
        // There is no "dde off", since ExitInstance does not run. The result 1016 adds its own
        // entry after the DDE start.
        std::vector<std::string> modeLog{"dde on"};
        if (row.startChoice == 1016) modeLog.push_back("drovisk");
        EXPECT_EQ(modes.log, modeLog);
    }
}

// The one-shot requests the new document finds, and what AUTO leaves of the text.
TEST_F(StartTest, NewDocumentFindsTheRequests) {
    ScopedPrompter scoped(prompter);
    App(Text("AUTO <PRINT>")).InitInstance();
    // Nothing after AUTO reaches the scan, so the "<PRINT>" behind it has no effect. That is why
    // the AUTO row of the decision table shows a maximized window and not a hidden one.
    EXPECT_EQ(modes.scanned, "");
    // Still 1 while the new document is being reported; the decision table finds 0 once the start
    // is over.
    EXPECT_EQ(modes.firstDocument, 1);

    LeaveRecoveryFile();
    prompter.Answer(MsgAnswer::Yes);
    // Without the reset the automatic mode of the first run would still be set, and an automatic
    // run does not ask about recovery.
    ResetStartValues();
    App().InitInstance();
    ASSERT_TRUE(m_app->RecoveryFile());
    EXPECT_EQ(*m_app->RecoveryFile(), m_recovery);
    EXPECT_EQ(modes.firstDocument, 0);
    EXPECT_EQ(modes.restoreRecovery, 1);
    EXPECT_NE(prompter.Requests().at(0).text.find("VELAR 13384 wurde bei der letzten Benutzung"), std::string::npos);

    RemoveRecoveryFiles();
    fenster.startChoice = 1011;
    App().InitInstance();
    // The fake notes the flag before the base class acts on the new document, so it still sees the
    // 1 that is gone after the start.
    EXPECT_EQ(modes.openLastProject, 1);
    EXPECT_EQ(OpenLastProjectFlag(), 0);  // consumed
}

TEST_F(StartTest, FirstStartAsksForTheUserOnce) {
    // Deletes the entry that SetUp wrote. A missing entry counts as the first start.
    profile::WriteString((dir() / "BRX6130K.INI").string(), "Global", "1stemal", std::nullopt);
    WriteFile(dir() / "Anwender.dat", "[Anwender]\nName1=Muster\nWWW=" + std::string(60, 'w') + "\n");
    ScopedPrompter scoped(prompter);
    // An automatic run has nobody to ask: the question waits for the first start at the window.
    App(Text("AUTO")).InitInstance();
    EXPECT_EQ(std::count(fenster.log.begin(), fenster.log.end(), "user dialog"), 0);
    // The default is 1, so this holds as long as the automatic run has not written a 0.
    EXPECT_EQ(CKestrelApp::GetProfileInt("Global", "1stemal", 1), 1);
    ResetStartValues();
    App(Text("")).InitInstance();
    EXPECT_EQ(std::count(fenster.log.begin(), fenster.log.end(), "user dialog"), 1);
    EXPECT_EQ(CKestrelApp::GetProfileInt("Global", "1stemal", 1), 0);
    EXPECT_EQ(Anwender().name1, "Neu");  // the dialog's OK
    // The log runs on over several starts, so it is emptied before the next count.
    fenster.log.clear();
    App(Text("")).InitInstance();
    EXPECT_EQ(std::count(fenster.log.begin(), fenster.log.end(), "user dialog"), 0);
    // The third start reads the data file again, which still holds this name; "Neu" was set by the
    // dialog of the start before.
    EXPECT_EQ(Anwender().name1, "Muster");
    // The 60 characters in the file are cut to 49 when they are read.
    EXPECT_EQ(Anwender().www, std::string(49, 'w'));
}

// Reader and writer find the user data file in one place: a relative name
// counts from the program folder wherever the program was started; from its
// own folder ("CDSTART") the program folder's file wins over the profile's.
TEST_F(StartTest, UserDataFileCountsFromTheProgramFolder) {
    fs::create_directory(dir() / "daten");
    WriteFile(dir() / "daten" / "Anwender.dat", "[Anwender]\nName1=Aus den Daten\n");
    WriteFile(dir() / "Anwender.dat", "[Anwender]\nName1=Aus dem Programmordner\n");
    profile::WriteString((dir() / "BRX6130K.INI").string(), "Global", "AnwenderDAT", "daten/Anwender.dat");
    // There are three files, each with a name of its own, so that the name read tells which one
    // was used. The one below the working folder must never be used, although its relative path
    // matches the profile entry.
    const fs::path woanders = dir() / "tmp";
    const fs::path vorher = fs::current_path();
    fs::create_directory(woanders / "daten");
    WriteFile(woanders / "daten" / "Anwender.dat", "[Anwender]\nName1=Aus dem Arbeitsordner\n");
    fs::current_path(woanders);
    App(Text("AUTO")).InitInstance();
    EXPECT_EQ(AnwenderDatei(), dir() / "daten" / "Anwender.dat");
    EXPECT_EQ(Anwender().name1, "Aus den Daten");
    StartCommandLine cd = Text("AUTO");
    // With the CD start the profile entry is passed over and the file directly in the program
    // folder is read.
    cd.cdStart = true;
    App(cd).InitInstance();
    EXPECT_EQ(AnwenderDatei(), dir() / "Anwender.dat");
    EXPECT_EQ(Anwender().name1, "Aus dem Programmordner");
    // The working folder belongs to the whole process and lies inside the test's own folder, so it
    // is put back before TearDown.
    fs::current_path(vorher);
}

// The opening window's end report clears the pointer, so that a later
// request opens a new window instead of reaching one that is gone.
TEST_F(StartTest, SplashPointerEndsWithTheWindow) {
    // The opening window needs no start-up before it; a freshly built application is enough.
    CKestrelAppInstance& app = App();
    app.ShowSplash();
    ASSERT_NE(app.m_pSplash, nullptr);
    // While the window is open, a second request brings it to the front and makes no new one.
    app.ShowSplash();
    EXPECT_EQ(fenster.log, (std::vector<std::string>{"splash", "splash to top"}));
    fenster.CloseSplash();
    EXPECT_EQ(app.m_pSplash, nullptr);
    app.ShowSplash();
    EXPECT_EQ(fenster.log.back(), "splash");
    // Copied so that it can be called after the application is destroyed. The callback therefore
    // has to notice for itself that its application is gone.
    auto end = fenster.splashEnd;
    m_app.reset();
    end();  // a report after the application has gone does no harm
}

TEST_F(StartTest, NarrowScreenIsToldOnce) {
    ScopedPrompter scoped(prompter);
    // The limit lies exactly between the two values: 799 brings the message, 800 does not. It
    // appears in automatic mode too.
    for (int width : {799, 800}) {
        prompter.Clear();
        fenster.width = width;
        App(Text("AUTO")).InitInstance();
        ASSERT_EQ(prompter.Requests().size(), width < 800 ? 1u : 0u);
        if (width < 800) {
            EXPECT_EQ(prompter.Requests()[0].textId, 10398u);
        }
    }
}

TEST_F(StartTest, FaultsEndTheStartWithAStatus) {
    ScopedPrompter scoped(prompter);
    // The third line has no equals sign, and the failure text has to name that line.
    WriteFile(dir() / "BRX6130K.INI", "[Global]\nBedienung=1\nkein Eintrag\n");
    CKestrelAppInstance& app = App(Text("AUTO"));
    EXPECT_FALSE(app.InitInstance());
    EXPECT_NE(app.ExitCode(), 0);
    EXPECT_NE(app.FailureText().find("Zeile 3"), std::string::npos);
    // The profile is checked before any window is touched, so not even the frame was asked for.
    EXPECT_EQ(fenster.log, std::vector<std::string>{});

    // A sound profile again, so that the next failure can only come from the missing table.
    WriteFile(dir() / "BRX6130K.INI", "[Global]\n1stemal=0\n");
    fs::remove(dir() / "BRST.DBF");
    CKestrelAppInstance& second = App(Text("AUTO"));
    EXPECT_FALSE(second.InitInstance());
    EXPECT_NE(second.ExitCode(), 0);
    EXPECT_NE(second.FailureText().find("BRST"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir() / "BRST.DBF"));  // not made anew and empty

    fenster.frameOk = false;
    CKestrelAppInstance& third = App(Text("AUTO"));
    EXPECT_FALSE(third.InitInstance());
    EXPECT_NE(third.ExitCode(), 0);
}

// Comments, blank lines, Windows line ends, an empty value and a UTF-8 byte order mark are
// accepted. An entry ahead of the first section, an open bracket, an empty key and a zero byte are
// not. The length 13 is given because the string would otherwise end at the zero byte.
TEST_F(StartTest, ProfileCheck) {
    const struct {
        std::string content;
        bool sound;
    } rows[] = {
        {"; only a comment\n\n[Global]\r\nA=1\n  ; indented\nB=\n", true},
        {"\xEF\xBB\xBF[Global]\nA=1\n", true},
        {"A=1\n[Global]\n", false},
        {"[Global\nA=1\n", false},
        {"[Global]\n=1\n", false},
        {std::string("[Global]\nA=\0\n", 13), false},
    };
    for (const auto& row : rows) {
        WriteFile(dir() / "P.INI", row.content);
        EXPECT_EQ(!CheckProfileFile(dir() / "P.INI").has_value(), row.sound) << row.content;
    }
    // A missing profile is no fault; the check reports only what is wrong in an existing one.
    EXPECT_FALSE(CheckProfileFile(dir() / "NONE.INI").has_value());
}

// Yes to the recovery question: the new document of the real start modes
// holds the system the ended run left, marked modified.
TEST_F(StartTest, RestoredDocumentLoadsTheRecoveryFile) {
    LeaveRecoveryFile();
    std::ifstream in(fs::path(KESTREL_SOURCE_DIR) / "data" / "examples" / "Beispiel-Einfach.qv1", std::ios::binary);
    // Replaces the "x" from LeaveRecoveryFile with a real project, read in binary mode so that its
    // bytes stay unchanged.
    WriteFile(m_recovery, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    prompter.Answer(MsgAnswer::Yes);
    ScopedPrompter scoped(prompter);
    CStartModi echt;
    m_db = std::make_unique<CDatenbank>();
    // Built by hand, because App() would use the fake modes. The real modes are declared first and
    // so outlive the application.
    CKestrelAppInstance app(fenster, echt, *m_db);
    ASSERT_TRUE(app.InitInstance());
    ASSERT_EQ(fenster.documents.size(), 1u);
    // The window fake owns the document, so the reference stays good through ExitInstance.
    CKestrelDoc& doc = *fenster.documents.front();
    EXPECT_EQ(doc.m_Projekt.m_Nummer.GetValue(), "2026-001");
    EXPECT_EQ(doc.GetWaermeAnzahl(), 1);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_FALSE(fs::exists(m_recovery));
}

TEST_F(StartTest, ExitRemovesTheRecoveryFileAndStopsDde) {
    LeaveRecoveryFile();
    prompter.Answer(MsgAnswer::No);
    ScopedPrompter scoped(prompter);
    CKestrelAppInstance& app = App();
    ASSERT_TRUE(app.InitInstance());
    // Answering no does not delete the file. It stays through the whole run and goes only at the
    // exit.
    EXPECT_TRUE(fs::exists(m_recovery));
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_FALSE(fs::exists(m_recovery));
    EXPECT_TRUE(fs::is_empty(dir() / "run" / "kestrel"));  // this run's own files went too
    EXPECT_EQ(modes.log, (std::vector<std::string>{"dde on", "dde off"}));
}

TEST_F(StartTest, SwitchesAndRecentFilesComeFromTheProfile) {
    // File2 is missing on purpose: the list closes the gap and does not stop at it, so /c.qv3
    // becomes the second entry.
    WriteFile(dir() / "BRX6130K.INI",
              "[Global]\n1stemal=0\nBedienung=1\nAlternate=1\n[Recent File List]\nFile1=/a.qv1\nFile3=/c.qv3\n");
    CKestrelAppInstance& app = App(Text("AUTO"));
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(EnterAsTabFlag(), 1);
    EXPECT_EQ(AlternateLayoutFlag(), 1);
    EXPECT_EQ(app.RecentFiles(), (std::vector<std::string>{"/a.qv1", "/c.qv3"}));
    EXPECT_EQ(app.m_bStarting, 0);
}

// The command line as the framework reads it.
TEST_F(StartTest, CommandLineParse) {
    // The program name is left out and the other arguments are joined with blanks. The first
    // argument that is no switch becomes the file; b.qv1 stays in the text but is not opened.
    const char* open[] = {"brx6130k", "/CDSTART", "a.qv1", "b.qv1"};
    StartCommandLine cmd = ParseStartCommandLine(4, open);
    EXPECT_EQ(cmd.text, "/CDSTART a.qv1 b.qv1");
    EXPECT_TRUE(cmd.cdStart);
    EXPECT_EQ(cmd.shell, ShellCommand::FileOpen);
    EXPECT_EQ(cmd.fileName, "a.qv1");
    // After /pt the first name is the file and the second the printer.
    const char* printTo[] = {"brx6130k", "/pt", "a.qv1", "Drucker"};
    cmd = ParseStartCommandLine(4, printTo);
    EXPECT_EQ(cmd.shell, ShellCommand::FilePrintTo);
    EXPECT_EQ(cmd.fileName, "a.qv1");
    EXPECT_EQ(cmd.printerName, "Drucker");
    // With a count of 1 only the program name is read, so the /pt behind it is ignored and a new
    // document is the result.
    EXPECT_EQ(ParseStartCommandLine(1, printTo).shell, ShellCommand::FileNew);
}

// Start-up up to the point where the main window appears, on the shipped tables.
TEST_F(StartTest, StartUpTime) {
    using Clock = std::chrono::steady_clock;
    const auto begin = Clock::now();
    // AUTO keeps the opening window and the dialogs out of the measurement, and the fake windows
    // take hardly any time, so what is measured is mainly the profile and the tables. Building the
    // database object counts as well.
    CKestrelAppInstance& app = App(Text("AUTO"));
    ASSERT_TRUE(app.InitInstance());
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
    std::cout << "start-up to the window: " << ms << " ms\n";
    // This is elapsed time, not processor time, so a busy machine adds to it.
    EXPECT_LT(ms, 500.0);
}

}  // namespace
}  // namespace kestrel::test
