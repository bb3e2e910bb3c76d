// The application's small services: help topics, file filters of the
// document template, language resources, the profile readers, the
// temporary folder.

#include "tests/app/AppTestEnv.h"
#include "tests/app/start/StartFakes.h"

#include "app/start/AppServices.h"
#include "foundation/app/RecordingPageFactory.h"
#include "foundation/strings/StringTable.h"
#include "foundation/tables/Datenbank.h"

#include <cstdlib>

namespace kestrel::test {
namespace {

namespace fs = std::filesystem;

using AppServicesTest = AppTest;

// A context missing from the table falls through to the validity test: 254 is a topic and comes
// back as 254, while 253 is none and gives topic 1. The last row, the largest 32-bit value, also
// has to end at 1 and not turn into a negative topic.
TEST_F(AppServicesTest, HelpTopicTable) {
    const std::pair<std::uint32_t, int> rows[] = {
        {66751, 222},  {98307, 130},  {98313, 30},   {98314, 47},   {98319, 28},   {98321, 159},
        {105537, 31},  {105539, 33},  {105540, 34},  {105541, 42},  {105542, 32},  {105543, 29},
        {105544, 27},  {105545, 19},  {105546, 21},  {105547, 22},  {105549, 159}, {105550, 43},
        {105551, 47},  {105552, 44},  {105554, 40},  {105555, 40},  {106560, 45},  {106564, 46},
        {106568, 205}, {106569, 216}, {106571, 36},  {106572, 20},  {106579, 254}, {107073, 37},
        {107074, 202}, {107075, 35},  {123136, 14},  {123137, 15},  {123138, 16},  {123139, 17},
        {123140, 18},  {123148, 23},  {123152, 24},  {123153, 24},  {123154, 24},  {123155, 24},
        {123200, 1},   {123201, 25},  {123205, 52},  {124928, 49},  {387072, 49},  {124929, 50},
        {131366, 44},  {197233, 243},
        // not in the table: the value itself when it is a topic, else 1
        {0, 1}, {7, 7}, {183, 1}, {249, 1}, {253, 1}, {254, 254}, {257, 257}, {259, 259}, {260, 1},
        {105538, 1}, {4294967295u, 1},
    };
    for (const auto& [context, topic] : rows) EXPECT_EQ(HelpTopicForContext(context, false), topic) << context;
    // For this context the second argument chooses the topic, 221 with false and 229 with true;
    // the rows above pass false throughout.
    EXPECT_EQ(HelpTopicForContext(131201, false), 221);
    EXPECT_EQ(HelpTopicForContext(131201, true), 229);

    // Counting from -5 to 399 pins the size of the valid set, so a topic dropped or added changes
    // the 250 even when no row names it. Swapping one topic for another keeps the count; only the
    // single rows can catch that.
    int valid = 0;
    for (int t = -5; t < 400; ++t) valid += IsValidHelpTopic(t) ? 1 : 0;
    EXPECT_EQ(valid, 250);
}

// WinHelp reaches the help viewer with the topic, or not at all when help is off.
TEST_F(AppServicesTest, WinHelpHonoursTheSwitch) {
    FakeFenster fenster;
    FakeModes modes;
    CDatenbank db;
    CKestrelAppInstance app(fenster, modes, db);
    // The context is translated on the way and the command passes unchanged: 105541 arrives as
    // topic 42 with command 3, and 0, which has no table entry, arrives as topic 1 with command 1.
    app.WinHelp(105541, 3);
    app.WinHelp(0, 1);
    // Written after the application object was built, so the switch must be looked up later than
    // in the constructor. The third call then adds nothing to the log.
    WriteMainProfile("[Global]\nHilfe=0\n");
    app.WinHelp(105541, 3);
    EXPECT_EQ(fenster.log, (std::vector<std::string>{"help 42 3", "help 1 1"}));
}

// The result says whether the index is known, not whether there is a text: type 1 with index 1
// gives true and an empty string, while the indexes 0 and 9 give false.
TEST_F(AppServicesTest, DocStringByFileType) {
    CKestrelDoc doc;
    CKestrelMultiDoc tmpl;
    std::string out;
    const struct {
        int fileType;
        int index;
        const char* text;
        bool result;
    } rows[] = {
        {-1, 3, "VELAR 13384 einfach (*.qv1), mehrfach (*.qv3)", true},
        {-1, 4, ".qv?", true},
        {-1, 1, "VELAR 13384", true},
        {1, 3, "VELAR 13384 einfach (*.qv1)", true},
        {1, 4, ".qv1", true},
        {1, 1, "", true},
        {2, 3, "VELAR 13384 mehrfach (*.qv3)", true},
        {2, 4, ".qv3", true},
        {2, 2, "", true},
        {0, 3, "VELAR 13384 einfach (*.qv1)", true},
        {0, 2, "Einfachbelegung", true},
        {0, 0, "", false},
        {0, 9, "", false},
    };
    // One string serves all rows, so a failed lookup has to clear it. Index 0 comes right after
    // the row that left "Einfachbelegung" in it and must still end empty.
    for (const auto& row : rows) {
        // The template is not handed the document here, yet its answers have to follow this field.
        doc.m_nFileType = row.fileType;
        EXPECT_EQ(tmpl.GetDocString(out, row.index), row.result) << row.fileType << "/" << row.index;
        EXPECT_EQ(out, row.text) << row.fileType << "/" << row.index;
    }
}

// A language resource named by the profile replaces the texts; one that is
// missing, broken or named with a folder leaves the built-in ones.
TEST_F(AppServicesTest, LanguageResourceFallsBackToTheBuiltInTexts) {
    // Taken before the first load, because a successful load replaces the table and the fallback
    // is later compared with this text.
    const std::string german = LoadString(1338);
    // The file name is lower case with the ending .lng, the request below is upper case with .DLL.
    // The loader has to convert both, which matters where file names are case-sensitive. An empty
    // return value means success, otherwise it holds the reason.
    WriteFile(dir() / "brxgb.lng", "1338\tVELAR 13384 (*.qv1;*.qv3)|*.qv1;*.qv3||\n");
    EXPECT_EQ(LoadLanguageResource(dir(), "BRXGB.DLL"), "");
    EXPECT_EQ(LoadString(1338), "VELAR 13384 (*.qv1;*.qv3)|*.qv1;*.qv3||");
    EXPECT_EQ(LoadString(128), "");  // the whole table is replaced

    // The first line is well formed and the second is not. The file must be refused as a whole, so
    // "gut" may not show up as the text of 1338.
    WriteFile(dir() / "kaputt.lng", "1338\tgut\nkeine Zahl\n");
    // brxgb.lng still lies in the folder, so a loader that merely cut the path off the last three
    // names would find it and fail these rows.
    const char* bad[] = {"fehlt.dll", "kaputt.dll", "../brxgb.dll", "/tmp/brxgb.dll", "sub\\brxgb.dll"};
    for (const char* name : bad) {
        // The table is spoilt before each load. Otherwise the built-in texts restored by the
        // previous row would still be there, and a loader that restored nothing would pass.
        ReplaceStringTable({{1, "ersetzt"}});
        EXPECT_NE(LoadLanguageResource(dir(), name), "") << name;
        EXPECT_EQ(LoadString(1338), german) << name;
    }
}

TEST_F(AppServicesTest, ProfileReadersKeepTheWindowsSemantics) {
    const std::string file = (dir() / "T.INI").string();
    WriteFile(file, "[S]\nlang=" + std::string(1500, 'x') + "\nkomma= 1,25\nzwei=1,5,5\ntext=abc\nzahl=12abc\n");
    // A value of 1500 characters comes back cut to 1022, without an error.
    EXPECT_EQ(CKestrelApp::ReadPrivateProfileString("S", "lang", "d", file).size(), 1022u);
    EXPECT_EQ(CKestrelApp::ReadPrivateProfileString("S", "fehlt", "d", file), "d");
    EXPECT_EQ(CKestrelApp::ReadPrivateProfileString("S", "text", "d", (dir() / "NONE.INI").string()), "d");
    // The decimal sign in the file is a comma and a blank before the number is skipped, so " 1,25"
    // reads as 1.25. In "1,5,5" reading stops at the second comma and gives 1.5.
    EXPECT_DOUBLE_EQ(CKestrelApp::ReadPrivateProfileDouble("S", "komma", file, 9.0), 1.25);
    EXPECT_DOUBLE_EQ(CKestrelApp::ReadPrivateProfileDouble("S", "zwei", file, 9.0), 1.5);
    // The default stands in for a missing key or file only. A key that is there without a number
    // in it reads as 0.0, not as the 9.0 passed in.
    EXPECT_DOUBLE_EQ(CKestrelApp::ReadPrivateProfileDouble("S", "text", file, 9.0), 0.0);
    EXPECT_DOUBLE_EQ(CKestrelApp::ReadPrivateProfileDouble("S", "fehlt", file, 2.5), 2.5);
    EXPECT_DOUBLE_EQ(CKestrelApp::ReadPrivateProfileDouble("S", "x", (dir() / "NONE.INI").string(), 2.5), 2.5);
    // Digits count up to the first other character, so "12abc" gives 12.
    EXPECT_EQ(CKestrelApp::ReadPrivateProfileInt("S", "zahl", file, 7), 12);
    EXPECT_EQ(CKestrelApp::ReadPrivateProfileInt("S", "fehlt", file, 7), 7);
    std::string into = "alt";
    CKestrelApp::ReadPrivateProfileStringInto("S", "text", into, file, "d");
    EXPECT_EQ(into, "abc");
    // A missing key overwrites the target with the default; the "abc" from the call before does
    // not stay.
    CKestrelApp::ReadPrivateProfileStringInto("S", "fehlt", into, file, "d");
    EXPECT_EQ(into, "d");
}

TEST_F(AppServicesTest, TempPathEndsWithASeparator) {
    const char* old = std::getenv("TMPDIR");
    // The value is copied, because setenv may invalidate the pointer getenv returned.
    const std::string saved = old ? old : "";
    ::setenv("TMPDIR", dir().c_str(), 1);
    // TMPDIR is set without a closing slash, so the slash expected here has to be added by the
    // function.
    EXPECT_EQ(GetTempPathString(), dir().string() + "/");
    EXPECT_EQ(RecoveryFilePath(), dir().string() + "/KtrTempCalc.$$$");
    // An unset variable is unset again and not left as an empty one. The checks above are EXPECT,
    // so a failed check still gets here.
    if (old) ::setenv("TMPDIR", saved.c_str(), 1);
    else ::unsetenv("TMPDIR");
}

}  // namespace
}  // namespace kestrel::test

namespace kestrel::test {
namespace {

// In these lists 0 is a separator and 7 the entry to remove. One adjoining separator goes along
// only where it would be left doubled or at an end: {1, 7, 0, 2} keeps its separator, because it
// still divides 1 from 2.
TEST(MenuEntry, RemovalTakesOneOfTwoSeparators) {
    const struct {
        std::vector<unsigned> menu, after;
    } rows[] = {
        {{1, 0, 7, 0, 2}, {1, 0, 2}},  // separators both sides: the one before goes
        {{7, 0, 2}, {2}},              // first entry: the one after goes
        {{1, 0, 7}, {1}},              // last entry: the one before goes
        {{1, 7, 0, 2}, {1, 0, 2}},
        {{7}, {}},
        {{0, 7}, {}},
    };
    // Taken by value, since the rows are const and the removal changes the list in place.
    for (auto row : rows) {
        EXPECT_TRUE(RemoveMenuEntry(row.menu, 7));
        EXPECT_EQ(row.menu, row.after);
    }
    std::vector<unsigned> none{1, 2};
    EXPECT_FALSE(RemoveMenuEntry(none, 7));
}

TEST_F(AppServicesTest, OfferEntryNeedsItsProgram) {
    FakeFenster fenster;
    FakeModes modes;
    CDatenbank db;
    CKestrelAppInstance app(fenster, modes, db);
    // 40017 stands between two separators, so its removal takes the one before it as well and
    // leaves three of the five entries.
    std::vector<unsigned> menu{40016, 0, 40017, 0, 57607};
    SetCalculatedFlag(1);
    WriteMainProfile("[Quorvel]\nQuorvel=1\n");
    EXPECT_TRUE(app.OnUpdateAngebot(&menu));
    EXPECT_EQ(menu.size(), 5u);
    WriteMainProfile("[Quorvel]\nQuorvel=0\n");
    SetCalculatedFlag(0);
    EXPECT_FALSE(app.OnUpdateAngebot(&menu));
    EXPECT_EQ(menu, (std::vector<unsigned>{40016, 0, 57607}));
    // A call without a menu is allowed and still reports the state.
    EXPECT_FALSE(app.OnUpdateAngebot(nullptr));
}

}  // namespace
}  // namespace kestrel::test

namespace kestrel::test {
namespace {

// The general settings go to the active document in the dialog's order and
// the calculation follows.
TEST_F(AppServicesTest, GeneralSettingsReachTheActiveDocument) {
    FakeFenster fenster;
    FakeModes modes;
    CDatenbank db;
    CKestrelAppInstance app(fenster, modes, db);
    CKestrelDoc doc;
    doc.m_nKondensation = 1;
    doc.m_nSchichten = 1;
    // The application is not handed the document; it has to find it through the registry.
    CDocumentRegistry::Instance().SetActiveDocument(&doc);

    // Plays the user. It changes the values on every run, even when it then answers cancel, so the
    // cancelled run proves that the dialog works on a copy and the document stays as it was.
    struct Dialog : RecordingPageFactory {
        int RunModal(const PageRequest& request) override {
            auto& w = *request.Settings<SeiteVon<VoreinstellungWerte>>()->objekt;
            // Kept before the changes below, so that the test can see which values the dialog was
            // opened with.
            seen = w;
            w.kondensation = 0;
            w.gaskonstante = 1;
            w.schichten = 0;
            w.en13384A3 = true;
            return answer;
        }
        VoreinstellungWerte seen;
        int answer = 2;
    } dialog;
    SetPageFactory(&dialog);
    app.OnVoreinstellung();  // cancelled
    EXPECT_EQ(dialog.seen.kondensation, 1);
    EXPECT_EQ(dialog.seen.schichten, 1);
    EXPECT_EQ(doc.m_nKondensation, 1);
    EXPECT_TRUE(doc.OwnViewQueue().Empty());

    dialog.answer = 1;
    app.OnVoreinstellung();
    // The factory is a local object, so the registration is withdrawn before an ASSERT can leave
    // the test early.
    SetPageFactory(nullptr);
    EXPECT_EQ(doc.m_nKondensation, 0);
    EXPECT_EQ(doc.m_nGaskonstante, 1);
    EXPECT_EQ(doc.m_nSchichten, 0);
    EXPECT_TRUE(EN13384A3());
    EXPECT_TRUE(doc.IsModified());
    const auto seen = doc.OwnViewQueue().Take();
    ASSERT_FALSE(seen.empty());
    // The command to calculate has to be the last message, otherwise the calculation could run
    // ahead of the other messages. back() needs a non-empty list, hence the ASSERT before it.
    EXPECT_EQ(seen.back(), (ViewMessage{ViewMessage::Kind::PostCommand, ViewMsg::kCmdBerechnen, 0, 0, 0}));
}

}  // namespace
}  // namespace kestrel::test
