// Converting installed tables to the expected field lists: the remarks table
// of an older layout, backups, refusals while another program holds a table,
// and conversions that fail without touching the table.

#include "foundation/tables/ModifyDBStruk.h"
#include "tests/foundation/tables/TablesTestEnv.h"

#include <filesystem>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrel::test {
namespace {

using dbase::DbFieldDef;
using dbase::DbStatus;
namespace fs = std::filesystem;

const std::vector<DbFieldDef> kOldBemerkun = {{"MATCH", 'C', 10, 0}, {"BEMERKUNG", 'M', 10, 0}};

struct Remark {
    std::string match, text;
    bool deleted = false;
};

class RestructureTest : public TablesTest {
protected:
    void WriteOldBemerkun(const std::vector<Remark>& remarks, const std::string& folder = {}) {
        WriteTable((folder.empty() ? dir() : fs::path(folder)).string() + "/BEMERKUN", kOldBemerkun, {},
                   [&](dbase::DbTable& t) {
                       for (const Remark& r : remarks) {
                           Add(t, {{"MATCH", r.match}, {"BEMERKUNG", r.text}});
                           if (r.deleted) t.deleteRecord();
                       }
                   });
    }
    std::vector<std::string> Leftovers() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir())) {
            const std::string name = e.path().filename().string();
            if (name.find(".~") != std::string::npos) out.push_back(name);
        }
        return out;
    }
};

// Another process holds the table until the guard goes.
class HeldByOtherProcess {
public:
    HeldByOtherProcess(const std::string& path, bool exclusive) {
        int ready[2], release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0) std::abort();
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            dbase::DbEnvironment env;
            env.settings().exclusive = exclusive;
            auto table = dbase::DbTable::Open(env, path);
            const char ok = table ? '1' : '0';
            [[maybe_unused]] const auto w = ::write(ready[1], &ok, 1);
            char c;
            [[maybe_unused]] const auto r = ::read(release[0], &c, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        m_release = release[1];
        char ok = '0';
        [[maybe_unused]] const auto r = ::read(ready[0], &ok, 1);
        ::close(ready[0]);
        m_holding = ok == '1';
    }
    ~HeldByOtherProcess() {
        ::close(m_release);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
    }
    bool holding() const { return m_holding; }

private:
    pid_t m_pid = -1;
    int m_release = -1;
    bool m_holding = false;
};

// The remarks table of an older layout (MATCH of width 10, no RTFBEMERK) is
// converted at start-up: every remark keeps its key and text, deleted ones
// stay deleted, RTFBEMERK is empty, and the old files remain as ".OLD".
TEST_F(RestructureTest, OldRemarksTableIsConvertedWithBackups) {
    const std::string memo = "Zeile 1\r\nZeile 2: Überströmöffnung";
    WriteOldBemerkun({{"Alpha", "Text eins"}, {"Beta", memo}, {"Weg", "gelöscht", true}, {"Leer", ""}});
    const std::string oldDbf = ReadFile(dir() / "BEMERKUN.DBF");
    const std::string oldDbt = ReadFile(dir() / "BEMERKUN.DBT");

    CDatenbank& db = StartDb();
    EXPECT_FALSE(db.OpenFailed());
    CBemerkunTable& b = *db.Bemerkun();
    ASSERT_TRUE(b.IsOpen());
    const auto info = b.Table()->fieldInfo();
    const auto& target = GetTableSchema(TableId::Bemerkun).fields;
    ASSERT_EQ(info.size(), target.size());
    for (std::size_t i = 0; i < info.size(); ++i) {
        EXPECT_EQ(info[i].name, target[i].name);
        EXPECT_EQ(info[i].length, target[i].length);
    }
    ASSERT_EQ(b.RecordCount(), 4u);
    const char* keys[] = {"Alpha", "Beta", "Weg", "Leer"};
    const std::string texts[] = {"Text eins", memo, "gelöscht", ""};
    for (std::uint32_t r = 1; r <= 4; ++r) {
        ASSERT_EQ(b.Go(r), DbStatus::Ok);
        EXPECT_EQ(FieldText(b.MATCH), keys[r - 1]);
        EXPECT_EQ(FieldText(b.BEMERKUNG), texts[r - 1]);
        EXPECT_EQ(FieldText(b.RTFBEMERK), "");
        EXPECT_EQ(b.Table()->deleted(), r == 3) << r;
    }
    EXPECT_EQ(ReadFile(dir() / "BEMERKUN.DBF.OLD"), oldDbf);
    EXPECT_EQ(ReadFile(dir() / "BEMERKUN.DBT.OLD"), oldDbt);
    EXPECT_FALSE(fs::exists(dir() / "BEMERKUN.MDX.OLD"));
    EXPECT_TRUE(Leftovers().empty());
    EXPECT_TRUE(quits.empty());
    ExpectReadersAgree(b.Table()->path(), target,
                       {{false, {{"MATCH", "Alpha"}, {"BEMERKUNG", "Text eins"}, {"RTFBEMERK", ""}}},
                        {false, {{"MATCH", "Beta"}, {"BEMERKUNG", text::Utf8ToCp1252(memo)}}},
                        {true, {{"MATCH", "Weg"}, {"BEMERKUNG", text::Utf8ToCp1252("gelöscht")}}},
                        {false, {{"MATCH", "Leer"}, {"BEMERKUNG", ""}}}});

    // A second conversion keeps the first backups.
    CloseDb();
    WriteOldBemerkun({{"Gamma", "neu"}});
    CDatenbank& again = StartDb();
    ASSERT_EQ(again.Bemerkun()->RecordCount(), 1u);
    ASSERT_EQ(again.Bemerkun()->Go(1), DbStatus::Ok);
    EXPECT_EQ(FieldText(again.Bemerkun()->MATCH), "Gamma");
    EXPECT_EQ(ReadFile(dir() / "BEMERKUN.DBF.OLD"), oldDbf);
    EXPECT_EQ(ReadFile(dir() / "BEMERKUN.DBT.OLD"), oldDbt);
}

// The check looks at the file that is then opened: the remarks table in the
// plain data folder (not the folder of "B"), the users' table under its own name.
TEST_F(RestructureTest, ChecksTheFilesThatAreOpened) {
    fs::create_directories(dir() / "bauten");
    WriteMainProfile("[Datenbank]\nPfad_B=bauten\n");
    WriteOldBemerkun({{"Alpha", "Text"}});
    std::vector<DbFieldDef> oldUsers = GetTableSchema(TableId::KtrAnwender).fields;
    oldUsers.pop_back();  // without NAME3
    WriteTable(Path("KTRANWENDER"), oldUsers, {}, [](dbase::DbTable& t) { Add(t, {{"NAME1", "Hans Meier"}}); });
    std::vector<DbFieldDef> oldBauart = GetTableSchema(TableId::Bauart).fields;
    oldBauart.pop_back();           // without GUELTIG
    oldBauart[0].length = 40;       // BEZEICHNUN narrower
    WriteTable((dir() / "bauten" / "BAUART").string(), oldBauart, GetTableSchema(TableId::Bauart).tags,
               [](dbase::DbTable& t) { Add(t, {{"BEZEICHNUN", "Edelstahl"}, {"SYSNR", "12"}, {"WA", "0.5"}}); });

    CDatenbank& db = StartDb();
    EXPECT_FALSE(db.OpenFailed());
    EXPECT_TRUE(db.Bemerkun()->Table()->hasField("RTFBEMERK"));
    EXPECT_TRUE(fs::exists(dir() / "BEMERKUN.DBF.OLD"));
    ASSERT_TRUE(db.KtrAnwender()->IsOpen());
    EXPECT_TRUE(db.KtrAnwender()->Table()->hasField("NAME3"));
    ASSERT_EQ(db.KtrAnwender()->Go(1), DbStatus::Ok);
    EXPECT_EQ(FieldText(db.KtrAnwender()->NAME1), "Hans Meier");
    CBauartTable& b = *db.Bauart();
    EXPECT_EQ(b.Path(), (dir() / "bauten" / "BAUART").string());
    EXPECT_EQ(b.Table()->field("BEZEICHNUN")->length(), 60);
    EXPECT_NEAR(b.GetWaBySysNr(12), 0.5, 1e-12);  // the new index holds the copied records
    EXPECT_EQ(b.GetBezeichnungBySysNr(12), "Edelstahl");
}

// Every target field unchanged plus one more: no conversion, the extra field stays.
TEST_F(RestructureTest, ExtraFieldCausesNoConversion) {
    std::vector<DbFieldDef> fields = GetTableSchema(TableId::Bemerkun).fields;
    fields.push_back({"EXTRA", 'C', 5, 0});
    WriteTable(Path("BEMERKUN"), fields, {}, [](dbase::DbTable& t) { Add(t, {{"MATCH", "A"}, {"EXTRA", "x"}}); });
    CDatenbank& db = NewDb();
    CModifyDBStruk convert(db);
    EXPECT_EQ(convert.RestructureTable(Path("BEMERKUN"), GetTableSchema(TableId::Bemerkun).fields, nullptr), 0);
    EXPECT_FALSE(convert.InUse());
    EXPECT_EQ(convert.Error(), 0);
    EXPECT_FALSE(fs::exists(dir() / "BEMERKUN.DBF.OLD"));
    db.OpenDatabases();
    EXPECT_TRUE(db.Bemerkun()->Table()->hasField("EXTRA"));
}

TEST_F(RestructureTest, MissingSourceIsNoConversion) {
    CModifyDBStruk convert(NewDb());
    EXPECT_EQ(convert.RestructureTable(Path("NICHTDA"), kOldBemerkun, nullptr), 0);
    EXPECT_FALSE(convert.InUse());
    EXPECT_EQ(convert.Error(), 0);
}

// The field-to-field copy converts types: digits in a character field become
// a number, "T" a logical value, a number text again.
TEST_F(RestructureTest, FieldTypesAreConverted) {
    WriteTable(Path("TYPEN"), {{"NR", 'C', 5, 0}, {"FLAG", 'C', 1, 0}, {"WERT", 'N', 8, 2}}, {},
               [](dbase::DbTable& t) { Add(t, {{"NR", "  42"}, {"FLAG", "T"}, {"WERT", "12.5"}}); });
    CModifyDBStruk convert(NewDb());
    const std::vector<DbFieldDef> target = {{"NR", 'N', 5, 0}, {"FLAG", 'L', 1, 0}, {"WERT", 'C', 10, 0}};
    ASSERT_EQ(convert.RestructureTable(Path("TYPEN"), target, nullptr), 1);
    dbase::DbEnvironment env;
    auto t = dbase::DbTable::Open(env, Path("TYPEN"));
    ASSERT_TRUE(t);
    ASSERT_EQ(t->go(1), DbStatus::Ok);
    EXPECT_EQ(t->field("NR")->asLong(), 42);
    EXPECT_TRUE(t->field("FLAG")->asBool());
    EXPECT_EQ(t->field("WERT")->asDouble(), 12.5);
}

// A temporary table that cannot be created, and a record that does not fit
// the new layout, stop the conversion with their error; the table stays as it
// was and no backup is made.
// An index and a memo file that the new layout does not have are kept.
TEST_F(RestructureTest, OldIndexAndMemoWithoutCounterpartStay) {
    WriteTable(Path("ALT"), {{"NAME", 'C', 10, 0}, {"NOTIZ", 'M', 10, 0}}, {{"NAME", "NAME", "", false, false}},
               [](dbase::DbTable& t) { Add(t, {{"NAME", "a"}, {"NOTIZ", "Notiz"}}); });
    const std::string mdx = ReadFile(dir() / "ALT.MDX");
    const std::string dbt = ReadFile(dir() / "ALT.DBT");
    CModifyDBStruk convert(NewDb());
    ASSERT_EQ(convert.RestructureTable(Path("ALT"), {{"NAME", 'C', 20, 0}}, nullptr), 1);
    EXPECT_EQ(ReadFile(dir() / "ALT.MDX"), mdx);
    EXPECT_EQ(ReadFile(dir() / "ALT.DBT"), dbt);
    EXPECT_TRUE(Leftovers().empty());
}

// The files a conversion stopped half way leaves: with a new file still
// waiting, the old table comes back and is converted again; with every new
// file in place, only the old ones aside are removed.
TEST_F(RestructureTest, LeftoversOfAConversionStoppedHalfWayAreSetRight) {
    const std::vector<DbFieldDef> oldFields = {{"NAME", 'C', 10, 0}, {"ZAHL", 'N', 8, 0}};
    const std::vector<DbFieldDef> target = {{"NAME", 'C', 20, 0}, {"ZAHL", 'N', 8, 0}};
    const std::vector<dbase::DbTagDef> tags = {{"NAME", "NAME", "", false, false}};
    auto writeOld = [&] {
        WriteTable(Path("ALT"), oldFields, tags, [](dbase::DbTable& t) {
            Add(t, {{"NAME", "erster"}, {"ZAHL", "1"}});
            Add(t, {{"NAME", "zweiter"}, {"ZAHL", "2"}});
        });
    };
    auto expectConverted = [&](const char* what) {
        dbase::DbEnvironment env;
        auto t = dbase::DbTable::Open(env, Path("ALT"));
        ASSERT_TRUE(t) << what;
        EXPECT_EQ(t->field("NAME")->length(), 20) << what;
        ASSERT_EQ(t->recordCount(), 2u) << what;
        ASSERT_EQ(t->selectTag("NAME"), 0) << what;
        ASSERT_EQ(t->seek("zweiter"), DbStatus::Ok) << what;
        EXPECT_EQ(t->field("ZAHL")->asLong(), 2) << what;
        EXPECT_TRUE(Leftovers().empty()) << what;
    };

    // Stopped after the data file was replaced, before the index was.
    writeOld();
    const std::string oldDbf = ReadFile(dir() / "ALT.DBF");
    fs::rename(dir() / "ALT.DBF", dir() / "ALT.DBF.~old");
    WriteFile(dir() / "ALT.DBF", "neu, aber nicht fertig");
    WriteFile(dir() / "ALT.MDX.~new", "neu, aber nicht fertig");
    {
        CModifyDBStruk convert(NewDb());
        EXPECT_EQ(convert.RestructureTable(Path("ALT"), target, &tags), 1);
    }
    EXPECT_EQ(ReadFile(dir() / "ALT.DBF.OLD"), oldDbf);
    expectConverted("a new file waiting");

    // Stopped after every new file was placed, before the old ones went.
    fs::copy_file(dir() / "ALT.DBF.OLD", dir() / "ALT.DBF.~old");
    WriteFile(dir() / "ALT.MDX.~old", "alt");
    {
        CModifyDBStruk convert(NewDb());
        EXPECT_EQ(convert.RestructureTable(Path("ALT"), target, &tags), 0) << "already converted";
    }
    expectConverted("every new file in place");
}

TEST_F(RestructureTest, FailedConversionLeavesTheTableAlone) {
    WriteTable(Path("ALT"), {{"NAME", 'C', 10, 0}, {"ZAHL", 'N', 8, 0}}, {},
               [](dbase::DbTable& t) { Add(t, {{"NAME", "a"}, {"ZAHL", "123456"}}); });
    const std::string before = ReadFile(dir() / "ALT.DBF");
    const std::vector<DbFieldDef> target = {{"NAME", 'C', 20, 0}, {"ZAHL", 'N', 8, 0}};
    const std::vector<dbase::DbTagDef> badTags = {{"KAPUTT", "NICHTDA+", "", false, false}};
    {
        CModifyDBStruk convert(NewDb());
        EXPECT_EQ(convert.RestructureTable(Path("ALT"), target, &badTags), 0);
        EXPECT_NE(convert.Error(), 0);
        EXPECT_FALSE(convert.InUse());
    }
    {
        CModifyDBStruk convert(NewDb());
        EXPECT_EQ(convert.RestructureTable(Path("ALT"), {{"NAME", 'C', 20, 0}, {"ZAHL", 'N', 3, 0}}, nullptr), 0);
        EXPECT_NE(convert.Error(), 0);
    }
    EXPECT_EQ(ReadFile(dir() / "ALT.DBF"), before);
    EXPECT_FALSE(fs::exists(dir() / "ALT.DBF.OLD"));
    EXPECT_TRUE(Leftovers().empty());
    EXPECT_FALSE(prompter.Requests().empty());  // the library's error was shown
}

// The temporary table lives in a folder of its own, made for this conversion
// and readable by its owner only, and goes with the conversion.
class WatchingConversion : public CModifyDBStruk {
public:
    using CModifyDBStruk::CModifyDBStruk;
    std::string folder;
    unsigned mode = 0;

protected:
    int CopyRecords() override {
        folder = fs::path(TempPath()).parent_path().string();
        struct stat st {};
        if (::stat(folder.c_str(), &st) == 0) mode = st.st_mode & 0777;
        return CModifyDBStruk::CopyRecords();
    }
};

TEST_F(RestructureTest, TemporaryTableInAPrivateFolder) {
    WriteOldBemerkun({{"Alpha", "Text"}});
    std::string folder;
    {
        WatchingConversion convert(NewDb());
        ASSERT_EQ(convert.RestructureTable(Path("BEMERKUN"), GetTableSchema(TableId::Bemerkun).fields, nullptr), 1);
        folder = convert.folder;
        EXPECT_EQ(convert.mode, 0700u);
        EXPECT_NE(fs::path(folder), fs::temp_directory_path());
        EXPECT_EQ(fs::path(convert.TempPath()).filename(), "BEMERKUN");
    }
    EXPECT_FALSE(folder.empty());
    EXPECT_FALSE(fs::exists(folder));
}

// A table held by another program is not converted: the message, the end of
// the program, no table objects, and no file touched.
class InUseTest : public RestructureTest, public ::testing::WithParamInterface<bool> {};

TEST_P(InUseTest, HeldTableIsRefused) {
    WriteOldBemerkun({{"Alpha", "Text"}});
    const std::string before = ReadFile(dir() / "BEMERKUN.DBF");
    HeldByOtherProcess other(Path("BEMERKUN"), GetParam());
    ASSERT_TRUE(other.holding());
    CDatenbank& db = StartDb();
    EXPECT_TRUE(db.OpenFailed());
    EXPECT_EQ(quits, std::vector<int>{0});
    ASSERT_EQ(prompter.Requests().size(), 1u);
    const PromptRequest& r = prompter.Requests()[0];
    EXPECT_EQ(r.text, "Die Datenbank " + Path("BEMERKUN") + " muss konvertiert werden.\nDazu müssen alle Programme, die auf " +
                          Path("BEMERKUN") + " zugreifen beendet werden.\nStarten Sie danach die Software nochmals.");
    EXPECT_EQ(r.icon, MsgIcon::Error);
    EXPECT_EQ(db.Bauart(), nullptr);
    EXPECT_EQ(db.Bemerkun(), nullptr);
    EXPECT_EQ(ReadFile(dir() / "BEMERKUN.DBF"), before);
    EXPECT_FALSE(fs::exists(dir() / "BEMERKUN.DBF.OLD"));
}

INSTANTIATE_TEST_SUITE_P(SharedOrExclusive, InUseTest, ::testing::Values(false, true));

// The users' table is checked last: when it is held, the start-up is marked
// failed, but its object is still made.
TEST_F(RestructureTest, HeldUsersTableStillGetsItsObject) {
    std::vector<DbFieldDef> oldUsers = GetTableSchema(TableId::KtrAnwender).fields;
    oldUsers.pop_back();
    WriteTable(Path("KTRANWENDER"), oldUsers, {});
    HeldByOtherProcess other(Path("KTRANWENDER"), false);
    ASSERT_TRUE(other.holding());
    CDatenbank& db = StartDb();
    EXPECT_TRUE(db.OpenFailed());
    EXPECT_EQ(quits, std::vector<int>{0});
    EXPECT_NE(db.Bauart(), nullptr);
    ASSERT_NE(db.KtrAnwender(), nullptr);
    EXPECT_TRUE(db.KtrAnwender()->IsOpen());
    EXPECT_FALSE(db.KtrAnwender()->Table()->hasField("NAME3"));
}

}  // namespace
}  // namespace kestrel::test
