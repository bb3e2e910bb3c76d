// The remarks installer: its command line, the transfer by match code, the
// dialog's start and end, and tables of other dBase writers.
#include "tools/remarks/RemarksDialog.h"

#include "platform/dbase/DbTable.h"
#include "tests/platform/dbase/RunCommand.h"
#include "tests/platform/dbase/TempDir.h"

#include <gtest/gtest.h>


namespace kestrel::ramsovik {
namespace {

using dbase::testing::TempDir;
namespace fs = std::filesystem;

// Each row gives a command line and the parse expected from it. Keywords count in any case, while
// a path keeps its spelling. A source or target that is not named falls back to "BEMERKUN", and
// sourceGiven tells that default from a path the user typed.
TEST(RamsovikCommandLine, KeywordsInAnyCasePathsAsTyped) {
    struct Case {
        const char* line;
        bool automatic, indexOnly, sourceGiven;
        const char* source;
        const char* target;
    };
    // In the second row the source has no quotes, so it runs to the end of the line and takes the
    // >T switch with it. The target is still found on its own. In the third row BUILDINDEX without
    // AUTO leaves indexOnly false.
    const Case cases[] = {
        {"AUTO >S\"/a/Quelle\" >T\"/b/Ziel\"", true, false, true, "/a/Quelle", "/b/Ziel"},
        {"auto >s/a/Quelle >T\"/b/Ziel\"", true, false, true, "/a/Quelle >T\"/b/Ziel\"", "/b/Ziel"},
        {"BUILDINDEX", false, false, false, "BEMERKUN", "BEMERKUN"},
        {"Auto BuildIndex >t\"/x/Bem\"", true, true, false, "BEMERKUN", "/x/Bem"},
        {"", false, false, false, "BEMERKUN", "BEMERKUN"},
    };
    for (const auto& c : cases) {
        const auto cmd = ParseRamsovikCommandLine(c.line);
        EXPECT_EQ(cmd.automatic, c.automatic) << c.line;
        EXPECT_EQ(cmd.indexOnly, c.indexOnly) << c.line;
        EXPECT_EQ(cmd.sourceGiven, c.sourceGiven) << c.line;
        EXPECT_EQ(cmd.source, c.source) << c.line;
        EXPECT_EQ(cmd.target, c.target) << c.line;
    }
}

// One table row in comparable form. The defaulted comparison covers all three members, so
// comparing two vectors checks the codes, both texts and the order of the records at once.
struct Remark {
    std::string match, text, rtf;
    bool operator==(const Remark&) const = default;
};

// Creates the table from the installer's own layout and appends the rows in the given order. A
// row's rtf is written only if withRtf adds that column. A failing ASSERT here leaves just this
// helper, so the calling test runs on.
void WriteRemarks(const std::string& path, const std::vector<Remark>& rows, bool withRtf = false) {
    dbase::DbEnvironment env;
    auto fields = RemarksLayout();
    // In dBase a memo field takes ten characters of the record, which point to the text in the
    // separate memo file.
    if (withRtf) fields.push_back({"RTFBEMERK", 'M', 10, 0});
    auto table = dbase::DbTable::Create(env, path, fields);
    ASSERT_TRUE(table);
    for (const auto& row : rows) {
        // The fields are filled between startAppend and append. The first reports success as 0,
        // the second as DbStatus::Ok.
        ASSERT_EQ(table->startAppend(), 0);
        table->field("MATCH")->assign(row.match);
        table->field("BEMERKUNG")->assign(row.text);
        if (withRtf) table->field("RTFBEMERK")->assign(row.rtf);
        ASSERT_EQ(table->append(), dbase::DbStatus::Ok);
    }
    table->close();
}

// Walks from top by skip until the status is no longer Ok. A table that can't be opened gives an
// empty vector, just as a table without records does.
std::vector<Remark> ReadRemarks(const std::string& path) {
    dbase::DbEnvironment env;
    auto table = dbase::DbTable::Open(env, path);
    std::vector<Remark> out;
    if (!table) return out;
    for (auto s = table->top(); s == dbase::DbStatus::Ok; s = table->skip()) {
        std::string match = table->field("MATCH")->text();
        // Character fields come back padded with blanks. If the field is all blank,
        // find_last_not_of gives npos, npos + 1 wraps to 0 and the whole string is erased.
        match.erase(match.find_last_not_of(' ') + 1);
        out.push_back({match, table->field("BEMERKUNG")->text(),
                       table->hasField("RTFBEMERK") ? table->field("RTFBEMERK")->text() : ""});
    }
    return out;
}

// Stands in for the window and only records what the dialog asks of it. PostCommand runs nothing,
// so a test must pass the posted id to OnCommand itself. While ended is 0, the dialog has not been
// closed.
class FakeWindow : public IRemarksWindow {
public:
    void Log(const std::string& line) override { log.push_back(line); }
    void SetButtonText(const std::string& text) override { button = text; }
    void HideCloseButton() override { closeHidden = true; }
    void SetTitle(const std::string& text) override { title = text; }
    void SetFolderText(const std::string& text) override { folder = text; }
    void ShowMessage(const std::string& text, bool error) override { messages.push_back({text, error}); }
    void EndDialog(int result) override { ended = result; }
    void PostCommand(int id) override { posted.push_back(id); }

    std::vector<std::string> log;
    std::vector<std::pair<std::string, bool>> messages;
    std::vector<int> posted;
    std::string button, title, folder;
    bool closeHidden = false;
    int ended = 0;
};

// "Kamin" finds "KAMIN", whose text is replaced while the stored code keeps its spelling. Of the
// two target records "dopp" and "DOPP" only the first takes "zwei". "NEU" has no partner and is
// appended as "neu".
TEST(TransferRemarks, MatchCodesWithoutCaseFirstRecordWinsNewCodesLowerCase) {
    TempDir dir;
    WriteRemarks(dir / "QUELLE", {{"Kamin", "neu 1", ""}, {"NEU", "ganz neu", ""}, {"dopp", "zwei", ""}});
    WriteRemarks(dir / "BEMERKUN",
                 {{"KAMIN", "alt 1", "{\\rtf1 alt}"}, {"dopp", "erster", ""}, {"DOPP", "zweiter", "{\\rtf1 z}"}},
                 true);
    FakeWindow window;
    // The / binds tighter than the +, so each path is joined first and then set between its
    // quotes.
    CRemarksDlg dlg(window, ParseRamsovikCommandLine("AUTO >S\"" + dir / "QUELLE" + "\" >T\"" + dir / "BEMERKUN" + "\""),
                    dir.path());
    ASSERT_TRUE(dlg.OnInitDialog());
    EXPECT_TRUE(window.closeHidden);
    EXPECT_EQ(window.folder, dir / "BEMERKUN");
    // The first showing posts the command that starts the transfer. The second call must post
    // nothing, or the automatic run would start twice.
    dlg.OnShowWindow();
    dlg.OnShowWindow();
    ASSERT_EQ(window.posted, std::vector<int>{1003});  // once
    dlg.OnCommand(1003);
    EXPECT_TRUE(dlg.LastResult().ok);
    const std::vector<Remark> expected = {{"KAMIN", "neu 1", ""},  // replaced; the RTF copy emptied
                                          {"dopp", "zwei", ""},
                                          {"DOPP", "zweiter", "{\\rtf1 z}"},
                                          {"neu", "ganz neu", ""}};
    EXPECT_EQ(ReadRemarks(dir / "BEMERKUN"), expected);
    EXPECT_EQ(window.log, (std::vector<std::string>{"Starte Datenübernahme...", "Bemerkungen übernehmen...",
                                                    "Index aufbauen...", "Daten übernommen"}));
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].first, "Datenbank wurde erfolgreich eingespielt !");
    // With AUTO the dialog closes itself after the message, without a further OnOK.
    EXPECT_EQ(window.ended, CRemarksDlg::kIdOk);
    EXPECT_EQ(window.button, "Abbrechen");
}

TEST(TransferRemarks, MissingTablesAndTheSetupMessage) {
    {  // No remarks table in the current folder: the target is created first.
        TempDir dir;
        WriteRemarks(dir / "QUELLE", {{"a", "x", ""}});
        FakeWindow window;
        // The relative name "QUELLE" is looked up in the folder passed as the last argument. The
        // target is not named, so it is BEMERKUN in that same folder.
        CRemarksDlg dlg(window, ParseRamsovikCommandLine(">S\"QUELLE\""), dir.path());
        ASSERT_TRUE(dlg.OnInitDialog());
        EXPECT_TRUE(fs::exists(dir / "BEMERKUN.DBF"));
        EXPECT_FALSE(window.closeHidden);
        dlg.OnDurchfuehren();
        EXPECT_TRUE(dlg.LastResult().ok);
        EXPECT_EQ(ReadRemarks(dir / "BEMERKUN"), (std::vector<Remark>{{"a", "x", ""}}));
        // After a manual run the first OnOK only brings the button back to "Durchführen" and
        // leaves the dialog open. The second one closes it.
        dlg.OnOK();  // running: acts as the button
        EXPECT_EQ(window.button, "Durchführen");
        EXPECT_EQ(window.ended, 0);
        dlg.OnOK();
        EXPECT_EQ(window.ended, CRemarksDlg::kIdOk);
    }
    {  // A missing source table is a failure, and the final text says so.
        TempDir dir;
        FakeWindow window;
        CRemarksDlg dlg(window, ParseRamsovikCommandLine("AUTO >S\"fehlt\""), dir.path());
        ASSERT_TRUE(dlg.OnInitDialog());
        dlg.OnDurchfuehren();
        EXPECT_FALSE(dlg.LastResult().ok);
        ASSERT_EQ(window.messages.size(), 1u);
        EXPECT_TRUE(window.messages[0].second);
        // rfind with position 0 can match only at the start, so this tests the prefix and leaves
        // the rest of the message open.
        EXPECT_EQ(window.messages[0].first.rfind("Datenbank konnte nicht eingespielt werden !", 0), 0u);
        EXPECT_EQ(window.ended, CRemarksDlg::kIdCancel);
    }
    {  // The target lies elsewhere and no source was named: the setup message.
        TempDir dir;
        TempDir other;
        FakeWindow window;
        CRemarksDlg dlg(window, ParseRamsovikCommandLine(">T\"" + other / "BEMERKUN" + "\""), dir.path());
        // OnInitDialog refuses here: the dialog ends with Cancel before a transfer can be started.
        EXPECT_FALSE(dlg.OnInitDialog());
        ASSERT_EQ(window.messages.size(), 1u);
        EXPECT_NE(window.messages[0].first.find(dir / "BEMERKUN.DBF"), std::string::npos);
        EXPECT_EQ(window.ended, CRemarksDlg::kIdCancel);
    }
}

TEST(TransferRemarks, IndexOnlyNeedsAuto) {
    TempDir dir;
    WriteRemarks(dir / "BEMERKUN", {{"a", "x", ""}});
    FakeWindow window;
    CRemarksDlg dlg(window, ParseRamsovikCommandLine("AUTO BUILDINDEX"), dir.path());
    ASSERT_TRUE(dlg.OnInitDialog());
    EXPECT_EQ(window.title, "Wärmeerzeugerdatenbank: Index aufbauen");
    dlg.OnDurchfuehren();
    EXPECT_EQ(window.log, (std::vector<std::string>{"Index Bemerkungen-Daten aufbauen...",
                                                    "Index Bemerkungen-Daten aufgebaut."}));
    // at() throws if no message came, which fails the test instead of reading past the end of the
    // vector.
    EXPECT_EQ(window.messages.at(0).first, "Index wurde erfolgreich aufgebaut !");

    // The same folder without AUTO: BUILDINDEX has no effect and the ordinary transfer starts.
    // Source and target are then both BEMERKUN, and only the first log line is checked, not the
    // outcome.
    FakeWindow plain;
    CRemarksDlg transfer(plain, ParseRamsovikCommandLine("BUILDINDEX"), dir.path());
    ASSERT_TRUE(transfer.OnInitDialog());
    transfer.OnDurchfuehren();
    EXPECT_EQ(plain.log.at(0), "Starte Datenübernahme...");
}

using dbase::testing::RunCommand;

// A source written by Perl's XBase is installed; dbfread reads the result.
TEST(TransferRemarksInterop, OutsideWriterAndReader) {
    // Both tools are probed first, so a machine without one of them skips the test rather than
    // failing it.
    if (RunCommand("perl -MXBase -e 1", nullptr) != 0 ||
        RunCommand("/usr/bin/python3 -c 'import dbfread'", nullptr) != 0) {
        GTEST_SKIP() << "libdbd-xbase-perl or python3-dbfread missing";
    }
    TempDir dir;
    std::string out;
    // The doubled backslash leaves \xb5 for Perl to read, which writes the single byte B5, the
    // micro sign in code page 1252.
    const std::string perl =
        "perl -MXBase -e 'my $t = XBase->create(name => \"" + dir / "quelle" + "\", version => 0x8B,"
        " field_names => [qw(MATCH BEMERKUNG)], field_types => [qw(C M)], field_lengths => [10, 10],"
        " field_decimals => [0, 0]) or die XBase->errstr;"
        " $t->set_record(0, \"Rohr\", \"Edelstahl \\xb5m\") or die $t->errstr; $t->close;'";
    ASSERT_EQ(RunCommand(perl, &out), 0) << out;
    FakeWindow window;
    CRemarksDlg dlg(window, ParseRamsovikCommandLine("AUTO >S\"quelle\""), dir.path());
    ASSERT_TRUE(dlg.OnInitDialog());
    dlg.OnDurchfuehren();
    ASSERT_TRUE(dlg.LastResult().ok) << (dlg.LastResult().errors.empty() ? "" : dlg.LastResult().errors[0]);
    // The memo is cut to the length of the expected text before printing, so whatever a reader
    // returns after it does not count.
    const std::string py = "/usr/bin/python3 -c 'import dbfread,sys\n"
                           "for r in dbfread.DBF(sys.argv[1], encoding=\"cp1252\"):\n"
                           "    print(r[\"MATCH\"] + \"=\" + r[\"BEMERKUNG\"][:len(\"Edelstahl µm\")])' ";
    ASSERT_EQ(RunCommand(py + dir / "BEMERKUN.DBF", &out), 0) << out;
    // "Rohr" was new to the target and is therefore stored in lower case. The micro sign must have
    // survived the transfer as its 1252 byte for dbfread to decode it.
    EXPECT_EQ(out, "rohr=Edelstahl µm\n");
}

}  // namespace
}  // namespace kestrel::ramsovik
