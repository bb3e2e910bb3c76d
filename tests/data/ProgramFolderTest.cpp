// The program folder the build makes: every master table with the records
// of its source, readable by an outside reader (dbfread), opened by the
// database manager as it is (no restructuring, no index rebuild, no message),
// and found through the tags of the table classes.

#include "tests/data/DataTestEnv.h"


#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

namespace kestrel::test::data {
namespace {


std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

CTableObject* Slot(const CDatenbank& db, TableId id) {
    switch (id) {
        case TableId::Bauart: return db.Bauart();
        case TableId::Material: return db.Material();
        case TableId::MatKennw: return db.MatKennw();
        case TableId::Herstell: return db.Herstell();
        case TableId::WaermeDB: return db.WaermeDB();
        case TableId::Querschn: return db.Querschn();
        case TableId::Adresse: return db.Adresse();
        case TableId::Bemerkun: return db.Bemerkun();
        case TableId::InfoDb: return db.InfoDb();
        case TableId::Sonst: return db.Sonst();
        case TableId::PlzOrt: return db.PlzOrt();
        case TableId::Sauger: return db.Sauger();
        case TableId::ZetaZub: return db.ZetaZub();
        case TableId::KtrPict: return db.KtrPict();
        case TableId::Variante: return db.Variante();
        case TableId::Brst: return db.Brst();
        case TableId::KtrAnwender: return db.KtrAnwender();
    }
    return nullptr;
}

// The files of the build's folder: a data file per table, a memo file exactly
// for the tables with memo fields, an index exactly for those with tags, and
// the copied profiles, the result page template, the printout layouts, the
// value table's template, the database's terms of use and example projects as they are in data/.
TEST(BuiltProgramFolder, HoldsEveryTableAndTheProfiles) {
    ASSERT_TRUE(fs::is_directory(kProgramDir)) << kProgramDir;
    std::set<std::string> expected = {"INNENTAB.INI", "BRX6130K.INI", "ERGEBNIS536.HTM", "Beispiel-Einfach.qv1",
                                      "Beispiel-Mehrfach.qv3", "ktr1.LST", "ktr_MF2.LST", "ktr_OFT.LST",
                                      "bestwdb.lst", "tabelle.rtf", "waermedb.dat"};
    for (const TableSchema& s : AllTableSchemas()) {
        const std::string name(s.fileName);
        expected.insert(name + ".DBF");
        if (std::any_of(s.fields.begin(), s.fields.end(), [](const auto& f) { return f.type == 'M'; }))
            expected.insert(name + ".DBT");
        if (!s.tags.empty()) expected.insert(name + ".MDX");
    }
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(kProgramDir)) found.insert(entry.path().filename().string());
    EXPECT_EQ(found, expected);
    for (const char* ini : {"INNENTAB.INI", "BRX6130K.INI", "ERGEBNIS536.HTM"})
        EXPECT_EQ(Bytes(kProgramDir / ini), Bytes(kDataDir / ini)) << ini;
    for (const char* example : {"Beispiel-Einfach.qv1", "Beispiel-Mehrfach.qv3"})
        EXPECT_EQ(Bytes(kProgramDir / example), Bytes(kDataDir / "examples" / example)) << example;
}

// dbfread reads every table of the build's folder with the field list the
// sources are checked against and finds every record and value of the sources.
TEST(BuiltProgramFolder, DbfreadReadsTheSourcesBack) {
    ASSERT_EQ(RunCommand("/usr/bin/python3 -c 'import dbfread'"), 0) << "python3-dbfread is needed";
    std::string out;
    EXPECT_EQ(RunCommand("/usr/bin/python3 " + Quote(fs::path(KESTREL_SOURCE_DIR) / "tests/data/check_program_folder.py") +
                      " " + Quote(kProgramDir) + " " + Quote(kDataDir),
                  &out),
              0)
        << out;
    EXPECT_EQ(out, "OK\n");
}

using ShippedTablesTest = ProgramFolderTest;

// The manager opens every shipped table as it is: the structure checks find
// nothing to convert, no index is rebuilt, no message comes, and no file of
// the folder changes.
TEST_F(ShippedTablesTest, OpensEveryTableWithoutRestructuring) {
    std::map<std::string, std::string> before;
    for (const auto& entry : fs::directory_iterator(dir())) before[entry.path().filename().string()] = Bytes(entry.path());

    CDatenbank& db = OpenDb();
    EXPECT_FALSE(db.OpenFailed());
    for (const TableSchema& s : AllTableSchemas()) {
        SCOPED_TRACE(std::string(s.fileName));
        CTableObject* t = Slot(db, s.id);
        ASSERT_NE(t, nullptr);
        ASSERT_TRUE(t->IsOpen());
        EXPECT_EQ(t->OpenResult(), 0);
        EXPECT_FALSE(t->IndexRebuilt());
        EXPECT_EQ(t->RecordCount(), Source(s.fileName).records.size());
        for (const CColumn* c : t->Columns()) EXPECT_TRUE(c->IsBound()) << c->Name();
    }
    EXPECT_TRUE(prompter.Requests().empty()) << prompter.Requests().front().text;
    CloseDb();

    std::map<std::string, std::string> after;
    for (const auto& entry : fs::directory_iterator(dir())) after[entry.path().filename().string()] = Bytes(entry.path());
    EXPECT_EQ(after.size(), before.size());  // no backups, no new files
    for (const auto& [name, bytes] : before) EXPECT_TRUE(after[name] == bytes) << name << " changed";
}

// The tags the tool wrote are the ones the lookups of the table classes use.
TEST_F(ShippedTablesTest, LookupsFindTheShippedRecords) {
    CDatenbank& db = OpenDb();
    EXPECT_EQ(db.Bauart()->GetBezeichnungBySysNr(51744), "VELAR Orvanth ® DW (0,6)");
    EXPECT_DOUBLE_EQ(db.Bauart()->GetWaBySysNr(51744), 0.0261);
    EXPECT_TRUE(db.Bauart()->IsLasSystem(19));
    EXPECT_FALSE(db.Bauart()->IsLasSystem(12));
    EXPECT_TRUE(db.Bauart()->FindByBezeichnung("Mauerwerk d>=11,5 cm"));
    EXPECT_EQ(db.Herstell()->GetNameByHnr(517), "VELAR");
    EXPECT_TRUE(db.Material()->SeekBez("Luftschicht"));

    // every place is found by postcode and name with its altitude
    for (const auto& row : SourceRows("PLZORT")) {
        std::string land;
        EXPECT_DOUBLE_EQ(db.PlzOrt()->GetGeoH(row.at("PLZ"), row.at("ORT"), &land), std::stod(row.at("GEOH")))
            << row.at("ORT");
        EXPECT_EQ(land, "Deutschland");
    }
    EXPECT_DOUBLE_EQ(db.PlzOrt()->GetGeoH("99999", "Nirgendwo"), -99.0);

    // memo texts with CR LF line breaks, found by number
    for (const auto& row : SourceRows("INFODB")) {
        std::string expected = row.at("INFO");
        for (std::size_t p = 0; (p = expected.find('\n', p)) != std::string::npos; p += 2) expected.insert(p, "\r");
        EXPECT_EQ(db.InfoDb()->FindInfo(std::stoi(row.at("INFOID"))), expected) << row.at("INFOID");
    }
    EXPECT_FALSE(db.InfoDb()->FindInfo(999).has_value());
}

// The keyed lists of SONST come back exactly once each, in source order:
// "ZETA" does not pick up the other keys, and no line is doubled.
TEST_F(ShippedTablesTest, KeyedListsComeBackOnceEach) {
    CDatenbank& db = OpenDb();
    for (const char* key : {"ZETA", "RAUH", "ABLV"}) {
        SCOPED_TRACE(key);
        std::vector<std::string> expected;
        for (const auto& row : SourceRows("SONST"))
            if (row.at("KEY") == key) expected.push_back(row.at("BEZ") + row.at("WERTE"));
        ASSERT_FALSE(expected.empty());
        std::vector<std::string> got;
        for (const SonstEintrag& e : db.Sonst()->Entries(key)) got.push_back(e.bez + e.werte);
        EXPECT_EQ(got, expected);
        EXPECT_EQ(std::set<std::string>(got.begin(), got.end()).size(), got.size()) << "a line twice";
    }
}

}  // namespace
}  // namespace kestrel::test::data
