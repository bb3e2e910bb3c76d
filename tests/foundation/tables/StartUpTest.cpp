// The database manager's start-up: creating the tables in an empty folder,
// rebuilding a lost index, the on-demand tables, the heat-generator database
// renewal and its version.

#include "tests/foundation/tables/TablesTestEnv.h"

#include "platform/dbase/DbQuery.h"
#include "platform/text/Format.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

namespace kestrel::test {
namespace {

using dbase::DbStatus;
namespace fs = std::filesystem;

// Null comes back in two cases: the manager holds no object for that table at the moment (ADRESSE
// with the outside library, a table closed on demand), or the id matches no case. A new TableId
// needs its own line here, or the loop in EmptyFolderCreatesEveryTable stops at its null check.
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

// The HERSTELL exception stands before the switch so that it wins over the type letter: both
// postal fields are expected as Char columns whatever the schema says. Letters without a case of
// their own fall to Char as well.
ColumnKind KindOf(const TableSchema& s, const dbase::DbFieldDef& f) {
    if (s.id == TableId::Herstell && (f.name == "PLZPOSTFAC" || f.name == "PLZ")) return ColumnKind::Char;
    switch (f.type) {
        case 'N': return ColumnKind::Numeric;
        case 'L': return ColumnKind::Bool;
        case 'M': return ColumnKind::Memo;
        default: return ColumnKind::Char;
    }
}

// Adds nothing to TablesTest; it gives these tests a suite name of their own, apart from the
// parameterised RenewalTest.
class StartUpTest : public TablesTest {};

// An empty data folder: every table is created with exactly its fields and
// tags, every column and tag handle is bound, and the outside readers read
// the new files.
TEST_F(StartUpTest, EmptyFolderCreatesEveryTable) {
    // The outside address library is switched off here because ADRESSE would otherwise have no
    // object, and the null check in the loop below would fail for it.
    CDatenbank& db = StartDb({.externalAddressDb = false});
    EXPECT_FALSE(db.OpenFailed());
    for (const TableSchema& s : AllTableSchemas()) {
        SCOPED_TRACE(std::string(s.fileName));
        CTableObject* t = Slot(db, s.id);
        ASSERT_NE(t, nullptr);
        // Fatal checks, unlike the EXPECT lines around them, because everything after them
        // dereferences the object and its table.
        ASSERT_TRUE(t->IsOpen());
        EXPECT_EQ(t->OpenResult(), 0);
        // exactly the fields
        const auto info = t->Table()->fieldInfo();
        // The sizes must agree before the loop indexes both lists with the same i.
        ASSERT_EQ(info.size(), s.fields.size());
        for (std::size_t i = 0; i < info.size(); ++i) {
            EXPECT_EQ(info[i].name, s.fields[i].name);
            EXPECT_EQ(info[i].type, s.fields[i].type);
            EXPECT_EQ(info[i].length, s.fields[i].length);
            EXPECT_EQ(info[i].decimals, s.fields[i].decimals);
        }
        // exactly the tags
        if (s.tags.empty()) {
            // Holds for BEMERKUN, VARIANTE and KTRANWENDER, whose schemas list no tags: no index
            // object and no .MDX left in the folder either.
            EXPECT_FALSE(t->Table()->hasIndex());
            EXPECT_FALSE(fs::exists(dir() / (std::string(s.fileName) + ".MDX")));
        } else {
            ASSERT_TRUE(t->Table()->hasIndex());
            const auto& tags = t->Table()->index()->tags();
            ASSERT_EQ(tags.size(), s.tags.size());
            // Compared by position, so the tags must stand in the index in the schema's order, not
            // merely be present.
            for (std::size_t i = 0; i < tags.size(); ++i) {
                EXPECT_EQ(tags[i]->name(), s.tags[i].name);
                EXPECT_EQ(tags[i]->expression(), s.tags[i].expression);
                EXPECT_EQ(tags[i]->descending(), s.tags[i].descending);
            }
        }
        // one column per field, of the field's kind, bound
        ASSERT_EQ(t->Columns().size(), s.fields.size());
        // Columns are matched to fields by position too; a column declared out of order in a table
        // class fails here even if its name and kind are right.
        for (std::size_t i = 0; i < s.fields.size(); ++i) {
            const CColumn* c = t->Columns()[i];
            EXPECT_EQ(c->Name(), s.fields[i].name);
            EXPECT_EQ(c->Kind(), KindOf(s, s.fields[i])) << c->Name();
            EXPECT_TRUE(c->IsBound()) << c->Name();
        }
        // The empty list says that a newly created table holds no records.
        ExpectReadersAgree(t->Table()->path(), s.fields, {});
    }
    // tag handles and default tags
    EXPECT_EQ(db.Bauart()->SelectedTag(), db.Bauart()->m_pTagPrimary);
    EXPECT_NE(db.Bauart()->m_pTagKeySys, nullptr);
    // The default tag is not the same for all tables: BAUART starts on its primary tag, WAERMEDB
    // on KEY_H.
    EXPECT_EQ(db.WaermeDB()->SelectedTag(), db.WaermeDB()->m_pTagKeyH);
    EXPECT_NE(db.WaermeDB()->m_pTagPrimE, nullptr);
    EXPECT_NE(db.PlzOrt()->m_pTagId, nullptr);
    EXPECT_EQ(db.Brst()->SelectedTag(), db.Brst()->m_pTagBrstNr);
    // BEMERKUN has no tags, so there is nothing to select.
    EXPECT_EQ(db.Bemerkun()->SelectedTag(), nullptr);
    // a fresh ADRESSE got its index built, so no tag is selected
    EXPECT_EQ(db.Adresse()->SelectedTag(), nullptr);
    EXPECT_NE(db.Bauart()->Query(), nullptr);
    EXPECT_EQ(db.Brst()->Query(), nullptr);
}

// The library's open-error box comes for every missing table whose report is
// on: all but the remarks, address and user tables.
TEST_F(StartUpTest, MissingTablesAreReportedThenCreated) {
    StartDb();
    // A set, because neither the order of the reports nor a repeated report for one table matters
    // to this test.
    std::set<std::string> reported;
    for (const auto& r : prompter.Requests()) {
        // Checked for every request, so a box with another caption raised during start-up fails
        // the test as well.
        EXPECT_EQ(r.caption, "CODEBASE FEHLER");
        for (const TableSchema& s : AllTableSchemas())
            if (r.text.find("/" + std::string(s.fileName) + ".DBF") != std::string::npos) reported.insert(std::string(s.fileName));
    }
    // Fourteen of the seventeen tables; a table whose report is switched on or off has to be added
    // or removed here.
    const std::set<std::string> expected = {"BAUART", "MATERIAL", "MATKENNW", "HERSTELL", "QUERSCHN",
                                            "INFODB", "PLZORT",   "SAUGER",   "WAERMEDB", "SONST",
                                            "ZETAZUB", "KTRPICT", "VARIANTE", "BRST"};
    EXPECT_EQ(reported, expected);
}

// StartDb without options runs with the outside library in use. The manager then has neither an
// object nor a file for ADRESSE, so callers must expect a null pointer from Adresse().
TEST_F(StartUpTest, OutsideAddressLibraryLeavesAdresseAlone) {
    CDatenbank& db = StartDb();
    EXPECT_TRUE(db.ExternalAddressDb());
    EXPECT_EQ(db.Adresse(), nullptr);
    EXPECT_FALSE(fs::exists(dir() / "ADRESSE.DBF"));
}

// Records written through the columns are read by dbfread and Perl XBase,
// and Perl walks the tags in our order (the descending PRIM_E too).
TEST_F(StartUpTest, TablesFilledHereAreReadByOutsideReaders) {
    CDatenbank& db = StartDb();
    CWaermeDBTable& w = *db.WaermeDB();
    const struct {
        const char* hersteller;
        const char* typ;
        double qn;
        int brst;
    } rows[] = {{"Müller Wärme", "Kessel A", 24.5, 4}, {"Alpha", "Therme", 11.0, 0}, {"Zeta", "Brenner", 99.9, 16}};
    std::vector<std::pair<bool, Row>> expected;
    for (const auto& r : rows) {
        // The record has to exist before the columns are assigned, as they write to the current
        // one. Appending in this order makes Müller record 1, Alpha 2 and Zeta 3, which the tag
        // order at the end relies on.
        ASSERT_EQ(w.Table()->appendBlank(), DbStatus::Ok);
        FieldAssign(w.HERSTELLER, r.hersteller);
        FieldAssign(w.TYP, r.typ);
        w.QN.AssignDouble(r.qn);
        w.BRST.AssignLong(r.brst);
        w.HAND.AssignBool(true);
        // %g drops trailing zeros, so 11.0 is expected as "11" and 24.5 as "24.5".
        expected.push_back({false, {{"HERSTELLER", r.hersteller}, {"TYP", r.typ}, {"QN", text::Format("%g", r.qn)},
                                    {"BRST", text::Format("%d", r.brst)}, {"HAND", "T"}}});
    }
    CBemerkunTable& b = *db.Bemerkun();
    ASSERT_EQ(b.Table()->appendBlank(), DbStatus::Ok);
    FieldAssign(b.MATCH, "Schlüssel");
    b.BEMERKUNG.AssignText("Zeile 1\r\nZeile 2 mit Ä");
    // Both tables are flushed first because the outside readers open the files from disk and see
    // nothing that is still buffered here.
    ASSERT_EQ(w.Flush(), 0);
    ASSERT_EQ(b.Flush(), 0);
    ExpectReadersAgree(w.Table()->path(), GetTableSchema(TableId::WaermeDB).fields, expected);
    ExpectReadersAgree(b.Table()->path(), GetTableSchema(TableId::Bemerkun).fields,
                       {{false, {{"MATCH", "Schlüssel"}, {"BEMERKUNG", text::Utf8ToCp1252("Zeile 1\r\nZeile 2 mit Ä")}}}});
    // Placed after the reader checks, so a machine without Perl XBase still runs those and misses
    // just the tag walk.
    if (!HavePerlXBase()) GTEST_SKIP() << "Perl XBase missing";
    for (const char* tag : {"PRIM_E", "KEY_H", "KEY_QN"}) {
        std::string out;
        ASSERT_EQ(Run("perl " + Quote(Scripts() + "/mdx_order.pl") + " " + Quote(Path("WAERMEDB.MDX")) + " " + tag, &out), 0)
            << out;
        // Each entry of the script's output has to be a record number followed by a key without
        // blanks, since >> splits at white space. The key is read to get past it and then dropped.
        std::vector<std::uint32_t> perl;
        std::istringstream in(out);
        std::uint32_t recno;
        std::string key;
        while (in >> recno >> key) perl.push_back(recno);
        std::vector<std::uint32_t> ours;
        w.SelectTag(w.Table()->tag(tag));
        // The selected tag sets the order of the walk; any status other than Ok, such as the end
        // of the table, ends it.
        for (DbStatus st = w.Top(); st == DbStatus::Ok; st = w.Skip()) ours.push_back(w.RecordNumber());
        EXPECT_EQ(perl, ours) << tag;
        if (std::string(tag) == "PRIM_E") {
            // A fixed order on top of the comparison, since two walks that were both ascending or
            // both empty would agree with each other.
            EXPECT_EQ(ours, (std::vector<std::uint32_t>{3, 1, 2}));  // Zeta, Müller, Alpha
        }
    }
}

// A table whose .MDX was deleted gets it rebuilt at the next start, and every
// record is found again by its keys.
TEST_F(StartUpTest, DeletedIndexIsRebuiltAtTheNextStart) {
    {
        CDatenbank& db = StartDb();
        CBauartTable& b = *db.Bauart();
        for (int sysnr = 1; sysnr <= 300; ++sysnr) {
            ASSERT_EQ(b.Table()->appendBlank(), DbStatus::Ok);
            // 307 is prime, so the 300 numbers give 300 different keys, none of them 0, and in a
            // scattered order: 1 gives 7, 43 gives 301, 44 gives 1. The index is thus not merely
            // filled in ascending order.
            b.SYSNR.AssignLong(sysnr * 7 % 307);
            b.HERSTELLER.AssignLong(sysnr % 13);
            FieldAssign(b.BEZEICHNUN, text::Format("Bauart %d", sysnr));
            // WA carries the loop number, so the value found later tells which record the lookup
            // landed on.
            b.WA.AssignDouble(sysnr / 1000.0);
        }
        CloseDb();
    }
    ASSERT_TRUE(fs::remove(dir() / "BAUART.MDX"));
    prompter.Clear();
    CDatenbank& db = StartDb();
    CBauartTable& b = *db.Bauart();
    ASSERT_TRUE(b.IsOpen());
    EXPECT_TRUE(b.IndexRebuilt());
    EXPECT_TRUE(fs::exists(dir() / "BAUART.MDX"));
    EXPECT_EQ(b.RecordCount(), 300u);
    for (int sysnr = 1; sysnr <= 300; ++sysnr) {
        const int key = sysnr * 7 % 307;
        // Neighbouring records differ by 0.001, far more than the tolerance, so a hit on the wrong
        // record shows. Key 1, for example, was written with number 44 and must return 0.044.
        EXPECT_NEAR(b.GetWaBySysNr(key), sysnr / 1000.0, 1e-9) << key;
    }
    // After a rebuild of an existing table the default tag is selected as usual, unlike the
    // freshly created ADRESSE above.
    EXPECT_EQ(b.SelectedTag(), b.m_pTagPrimary);
    // the other tables opened without rebuilding anything
    EXPECT_FALSE(db.Material()->IndexRebuilt());
}

// A damaged index is rebuilt the same way; a damaged data file is never
// overwritten: its object stays without a table.
TEST_F(StartUpTest, DamagedFilesAreRebuiltOrLeftAlone) {
    {
        CDatenbank& db = StartDb();
        CSonstTable& s = *db.Sonst();
        // One record, so that the rebuilt index has something to find.
        ASSERT_EQ(s.Table()->appendBlank(), DbStatus::Ok);
        FieldAssign(s.KEY, "ZETA");
        CloseDb();
    }
    {
        // Both streams are temporaries and close at the end of their statement, so the damaged
        // contents are on disk before the next start.
        std::ofstream(dir() / "SONST.MDX", std::ios::binary | std::ios::trunc) << "kaputt";
        std::ofstream(dir() / "MATERIAL.DBF", std::ios::binary | std::ios::trunc) << "kein dBase";
    }
    CDatenbank& db = StartDb();
    // A single unreadable table does not count as a failed start; its own OpenResult carries the
    // error.
    EXPECT_FALSE(db.OpenFailed());
    ASSERT_TRUE(db.Sonst()->IsOpen());
    EXPECT_TRUE(db.Sonst()->IndexRebuilt());
    EXPECT_EQ(db.Sonst()->Entries("ZETA").size(), 1u);
    // The object exists although its table does not, so a non-null pointer is no proof of an open
    // table; IsOpen has to be asked.
    ASSERT_NE(db.Material(), nullptr);
    EXPECT_FALSE(db.Material()->IsOpen());
    EXPECT_NE(db.Material()->OpenResult(), 0);
    // Without a table the columns read as empty text and FillCombo adds no entries, so callers
    // need no special case.
    EXPECT_EQ(FieldText(db.Material()->BEZ), "");
    CListModel list;
    db.Material()->FillCombo(list, 0xFFFF, false, false);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(ReadFile(dir() / "MATERIAL.DBF"), "kein dBase");
}

TEST_F(StartUpTest, OnDemandTablesOpenAndCloseIdempotently) {
    // Without pre-opening, WAERMEDB has no object until it is asked for.
    WriteMainProfile("[Global]\nWDBPreOpen=0\n");
    CDatenbank& db = StartDb();
    EXPECT_EQ(db.WaermeDB(), nullptr);
    db.SetWaermeDbOpen(true);
    CWaermeDBTable* first = db.WaermeDB();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsOpen());
    // A second open must keep the same object, so that pointers already handed out stay valid.
    db.SetWaermeDbOpen(true);
    EXPECT_EQ(db.WaermeDB(), first);
    // One close undoes both opens: the calls set a state and are not counted.
    db.SetWaermeDbOpen(false);
    EXPECT_EQ(db.WaermeDB(), nullptr);
    db.SetWaermeDbOpen(false);
    EXPECT_EQ(db.WaermeDB(), nullptr);

    ASSERT_NE(db.Bemerkun(), nullptr);
    // The remarks table is already open after the start, so its sequence begins with the close.
    db.SetBemerkungDbOpen(false);
    EXPECT_EQ(db.Bemerkun(), nullptr);
    db.SetBemerkungDbOpen(false);
    EXPECT_EQ(db.Bemerkun(), nullptr);
    db.SetBemerkungDbOpen(true);
    CBemerkunTable* remarks = db.Bemerkun();
    ASSERT_NE(remarks, nullptr);
    EXPECT_TRUE(remarks->IsOpen());
    db.SetBemerkungDbOpen(true);
    EXPECT_EQ(db.Bemerkun(), remarks);
}

// No profile is written here, so the table is pre-opened by default. It then belongs to the whole
// run of the manager, and a close on demand must leave the very same object in place.
TEST_F(StartUpTest, PreOpenedHeatGeneratorTableIgnoresOnDemandCalls) {
    CDatenbank& db = StartDb();
    CWaermeDBTable* w = db.WaermeDB();
    ASSERT_NE(w, nullptr);
    db.SetWaermeDbOpen(false);
    EXPECT_EQ(db.WaermeDB(), w);
    db.SetWaermeDbOpen(true);
    EXPECT_EQ(db.WaermeDB(), w);
}

// --- heat-generator database renewal ------------------------------------------

struct WaermeRow {
    const char* hersteller;
    // Decides whether the renewal converts the fuel code of this row; rows with false keep their
    // BRST.
    bool hand;
    int brennstoff;  // -1 and the codes of the old numbering
    int brst;        // as stored before the renewal
};

// Writes both tables through the dBase layer alone, without a CDatenbank, so that the manager
// under test meets finished files at its start. The tables are closed before the function returns.
void WriteRenewalTables(const std::string& folder, const std::vector<WaermeRow>& rows) {
    const struct {
        const char* name;
        int vonwas;
        int hnr;
    } makers[] = {{"Kesselbau", 1, 11}, {"Rohrwerk", 2, 12}, {"Brennerfabrik", 1, 13}, {"Ofen O'Neill", 1, 14}};
    // An ASSERT leaves the function it stands in with a plain return, so the lambda has to return
    // void. A failure in it marks the test as failed but ends only the lambda.
    auto fillMakers = [&](dbase::DbTable& h) {
        for (const auto& m : makers) {
            ASSERT_EQ(h.appendBlank(), DbStatus::Ok);
            h.field("HERSTELLER")->assign(m.name);
            h.field("VONWAS")->assignLong(m.vonwas);
            h.field("HNR")->assignLong(m.hnr);
        }
    };
    auto fillWaerme = [&](dbase::DbTable& w) {
        for (const WaermeRow& r : rows) {
            ASSERT_EQ(w.appendBlank(), DbStatus::Ok);
            w.field("HERSTELLER")->assign(r.hersteller);
            w.field("HAND")->assignBool(r.hand);
            w.field("BRENNSTOFF")->assignLong(r.brennstoff);
            w.field("BRST")->assignLong(r.brst);
        }
    };
    const TableSchema& h = GetTableSchema(TableId::Herstell);
    const TableSchema& w = GetTableSchema(TableId::WaermeDB);
    dbase::DbEnvironment env;
    env.settings().safety = false;
    auto ht = dbase::DbTable::Create(env, folder + "/HERSTELL", h.fields, h.tags);
    ASSERT_TRUE(ht);
    fillMakers(*ht);
    ht->close();
    auto wt = dbase::DbTable::Create(env, folder + "/WAERMEDB", w.fields, w.tags);
    ASSERT_TRUE(wt);
    fillWaerme(*wt);
    wt->close();
}

// The parameter is the value written to WDBPreOpen.
class RenewalTest : public TablesTest, public ::testing::WithParamInterface<int> {};

// With the table pre-opened and without: the old fuel codes of hand-entered
// heat generators become fuel numbers, the heat-generator manufacturers get
// the list of their fuel numbers and the numbers from 5000, and the mark is
// cleared afterwards.
TEST_P(RenewalTest, ConvertsFuelCodesAndNumbersManufacturers) {
    const int preOpen = GetParam();
    WriteMainProfile(text::Format("[Global]\nWDBPreOpen=%d\n[Datenbank]\nWDBNeu=1\n", preOpen));
    std::vector<WaermeRow> rows;
    // every old code once, hand-entered, for "Kesselbau"
    for (int code = 0; code <= 13; ++code) rows.push_back({"Kesselbau", true, code, 19});
    rows.push_back({"Kesselbau", true, -1, 7});     // no code: BRST stays
    // Code 3 would turn into 1, so the 8 that stays proves that HAND was respected.
    rows.push_back({"Kesselbau", false, 3, 8});     // not hand-entered: BRST stays
    rows.push_back({"Kesselbau", true, 14, 9});     // a code without a new number: BRST stays
    rows.push_back({"Brennerfabrik", false, 2, 0});  // 0, 4 and 5 -> "00;04;05;"
    rows.push_back({"Brennerfabrik", false, 2, 4});
    rows.push_back({"Brennerfabrik", false, 2, 5});
    // Fuel number 3 must not reach the manufacturer's list, because Rohrwerk has VONWAS 2.
    rows.push_back({"Rohrwerk", false, 2, 3});
    WriteRenewalTables(dir().string(), rows);

    CDatenbank& db = StartDb();
    EXPECT_FALSE(db.OpenFailed());
    // The default is 1, so a missing entry would not pass for a cleared mark.
    EXPECT_EQ(CKestrelApp::GetProfileInt("Datenbank", "WDBNeu", 1), 0);
    EXPECT_EQ(splashes, 1);
    // The renewal needs the table even when it is not pre-opened, and must close it again
    // afterwards. It is opened here just to look at the result.
    if (preOpen == 0) {
        EXPECT_EQ(db.WaermeDB(), nullptr);
        db.SetWaermeDbOpen(true);
    }
    CWaermeDBTable& w = *db.WaermeDB();
    // In record order: codes 0 to 13 first, then the three rows that keep 7, 8 and 9, then the
    // rows of the other makers. The converted rows all started with 19, which is not in this list,
    // so one left out would show.
    const int expected[] = {14, 6, 0, 1, 0, 1, 0, 1, 4, 5, 11, 15, 16, 13, 7, 8, 9, 0, 4, 5, 3};
    ASSERT_EQ(w.RecordCount(), std::size(expected));
    for (std::uint32_t r = 1; r <= w.RecordCount(); ++r) {
        ASSERT_EQ(w.Go(r), DbStatus::Ok);
        EXPECT_EQ(w.BRST.AsInt(), expected[r - 1]) << "record " << r;
    }
    // the renewed tags find the new numbers
    w.SelectTag(w.m_pTagKeyHBE);
    // The key is the name padded to 50 characters followed by the number right-aligned in 10. It
    // belongs to record 13, whose code 12 became 16.
    EXPECT_EQ(w.Seek(PadToWidth("Kesselbau", 50) + text::Format("%10d", 16)), DbStatus::Ok);
    EXPECT_EQ(w.SelectedTag(), w.m_pTagKeyHBE);

    CHerstellTable& h = *db.Herstell();
    const struct {
        const char* name;
        int hnr;
        // The list holds each fuel number once, ascending, as two digits and a semicolon. It is
        // built from the converted values: codes 2, 4 and 6 all became 0 and give a single "00;",
        // and 19 does not appear.
        const char* brst;
    } makers[] = {{"Kesselbau", 5000, "00;01;04;05;06;07;08;09;11;13;14;15;16;"},
                  {"Rohrwerk", 12, ""},
                  {"Brennerfabrik", 5001, "00;04;05;"},
                  {"Ofen O'Neill", 5002, ""}};
    for (std::uint32_t r = 1; r <= 4; ++r) {
        ASSERT_EQ(h.Go(r), DbStatus::Ok);
        EXPECT_EQ(FieldText(h.HERSTELLER), makers[r - 1].name);
        // Numbers are given in record order to makers with VONWAS 1, so Kesselbau gets 5000;
        // Rohrwerk keeps 12 and uses up no number, and Brennerfabrik follows with 5001.
        EXPECT_EQ(h.HNR.AsInt(), makers[r - 1].hnr);
        EXPECT_EQ(FieldText(h.BRST), makers[r - 1].brst);
    }
    EXPECT_EQ(h.SelectedTag(), h.m_pTagPrimary);
    EXPECT_EQ(h.GetNameByHnr(5001), "Brennerfabrik");  // PRIMARY rebuilt with the new numbers
    EXPECT_EQ(h.FindHnr("Ofen O'Neill"), 5002);
}

INSTANTIATE_TEST_SUITE_P(PreOpen, RenewalTest, ::testing::Values(1, 0));

// A renewal that could not run keeps its mark, so that it runs at the next start.
TEST_F(StartUpTest, FailedRenewalKeepsItsMark) {
    WriteMainProfile("[Datenbank]\nWDBNeu=1\n");
    WriteRenewalTables(dir().string(), {{"Kesselbau", true, 3, 0}});
    { std::ofstream(dir() / "HERSTELL.DBF", std::ios::binary | std::ios::trunc) << "damaged"; }
    CDatenbank& db = StartDb();
    EXPECT_FALSE(db.OpenFailed());
    // The default is 0 here, so the mark must really still be in the profile.
    EXPECT_EQ(CKestrelApp::GetProfileInt("Datenbank", "WDBNeu", 0), 1);
    ASSERT_EQ(db.WaermeDB()->Go(1), DbStatus::Ok);
    // Code 3 gives 1 here from a stored 0 and in the test above from a stored 19. The result
    // depends on BRENNSTOFF alone, so running the step again changes nothing.
    EXPECT_EQ(db.WaermeDB()->BRST.AsInt(), 1);  // the first step is repeatable
}

TEST_F(StartUpTest, NoRenewalWithoutTheMark) {
    WriteRenewalTables(dir().string(), {{"Kesselbau", true, 3, 0}});
    CDatenbank& db = StartDb();
    EXPECT_EQ(splashes, 0);
    // -1 stands for a start at which no renewal ran; BRST then keeps its 0, where the renewal
    // would have made it 1.
    EXPECT_EQ(db.WaermeDB()->RenewalResult(), -1);
    ASSERT_EQ(db.WaermeDB()->Go(1), DbStatus::Ok);
    EXPECT_EQ(db.WaermeDB()->BRST.AsInt(), 0);
}

// --- heat-generator database version --------------------------------------------

TEST_F(StartUpTest, VersionFromTheReservedHeaderBytes) {
    CDatenbank& db = NewDb();
    EXPECT_EQ(db.ReadHeatGenDbVersion(), 0);  // missing file; kept
    WriteSchemaTable(Path("WAERMEDB"), TableId::WaermeDB);
    EXPECT_EQ(db.ReadHeatGenDbVersion(), 0);

    // Opened for reading and writing without truncation, so only bytes 12 and 13 of the header
    // change. The stream closes when the lambda returns, which puts the bytes on disk before the
    // next read.
    auto setBytes = [&](unsigned char lo, unsigned char hi) {
        std::fstream f(dir() / "WAERMEDB.DBF", std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(12);
        f.put(static_cast<char>(lo));
        f.put(static_cast<char>(hi));
    };
    setBytes(3, 1);
    // A new manager is needed because the first one has already kept its 0.
    CDatenbank& fresh = NewDb();
    // Low byte first: 3 + 1 * 256 = 259.
    EXPECT_EQ(fresh.ReadHeatGenDbVersion(), 259);
    setBytes(7, 0);
    EXPECT_EQ(fresh.ReadHeatGenDbVersion(), 259);  // cached

    setBytes(0xFF, 0xFF);
    CDatenbank& minus = NewDb();
    // The two bytes are read as a signed 16-bit number, so 0xFFFF is -1 and not 65535.
    EXPECT_EQ(minus.ReadHeatGenDbVersion(), -1);
    setBytes(4, 0);
    EXPECT_EQ(minus.ReadHeatGenDbVersion(), 4);  // -1 means "not read": read again
}

TEST_F(StartUpTest, VersionFollowsTheHeatGeneratorFolder) {
    fs::create_directories(dir() / "waerme");
    // The main folder holds no WAERMEDB, and a missing file gives 0, so the 12 can come only from
    // the folder named by Pfad_W.
    WriteMainProfile("[Datenbank]\nPfad_W=waerme\n");
    WriteSchemaTable((dir() / "waerme" / "waermedb").string(), TableId::WaermeDB,
                     [](dbase::DbTable& t) { t.setReservedWord(12); });
    EXPECT_EQ(NewDb().ReadHeatGenDbVersion(), 12);
}

}  // namespace
}  // namespace kestrel::test
