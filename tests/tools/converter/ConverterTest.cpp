// The address-table converter: contact split, the run behind the button, the
// backups, and the files other dBase readers see.
#include "tests/platform/dbase/RunCommand.h"
#include "tests/tools/converter/ConverterFixture.h"

#include "platform/profile/ProgramFolder.h"
#include "tools/converter/AddressConversion.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace kestrel::pramtolin {
namespace {

using dbase::testing::ReadBytes;
using dbase::testing::TempDir;
using testing::Contact;
using testing::FakeWindow;
using testing::OldAddress;
using testing::ReadContacts;
using testing::Snapshot;
using testing::WriteOldTable;

namespace fs = std::filesystem;

// Each case stores one contact text for customer K1 in a new table and compares the records it
// adds. A bar separates entries, the mu sign ends the salutation and the tilde ends the name.
TEST(ContactSplit, EntriesSalutationsNamesPhonesAndIds) {
    struct Case {
        const char* what;
        std::vector<std::string> before;  // contact texts of the customer already stored
        std::string text;
        std::vector<Contact> added;
    };
    // Without a tilde the rest after the salutation becomes the phone, not the name. One bar at
    // the end adds nothing, but two leave an empty entry between them, which is stored as contact
    // 2. AKTIV is 1 for a customer's first contact and 0 for later ones.
    const std::vector<Case> cases = {
        {"two entries", {}, "Herr\xC2\xB5 Meier~0123|Frau\xC2\xB5 Schulz~0456",
         {{"K1", "1", " Meier", "Herr", "0123", 1}, {"K1", "2", " Schulz", "Frau", "0456", 0}}},
        {"no tilde", {}, "Frau\xC2\xB5 0456", {{"K1", "1", "", "Frau", " 0456", 1}}},
        {"no mu", {}, "Meier~1", {{"K1", "1", "Meier", "", "1", 1}}},
        {"trailing bar", {}, "Herr\xC2\xB5X~1|", {{"K1", "1", "X", "Herr", "1", 1}}},
        {"double bar", {}, "Herr\xC2\xB5X~1||",
         {{"K1", "1", "X", "Herr", "1", 1}, {"K1", "2", "", "", "", 0}}},
        {"counts on", {"A~1", "B~2"}, "C~3", {{"K1", "3", "C", "", "3", 0}}},
        {"empty", {}, "", {}},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dbase::DbEnvironment env;
        CContactTable contacts;
        // The folder is new and empty, so Open has to create APADR itself.
        ASSERT_TRUE(contacts.Open(env, fs::path(dir.path()) / "APADR")) << c.what;
        // Contacts stored earlier move the numbering on: after A and B, the entry C gets ID 3 and
        // is not the active one.
        for (const auto& t : c.before) ASSERT_TRUE(AddContacts(contacts, "K1", t));
        ASSERT_TRUE(AddContacts(contacts, "K1", c.text)) << c.what;
        // Closed first, because ReadContacts opens the table again through an environment of its
        // own.
        contacts.Close();
        auto all = ReadContacts(dir.path());
        // Drops the records that came from c.before, which were written first and so are read
        // first.
        all.erase(all.begin(), all.begin() + static_cast<long>(c.before.size()));
        EXPECT_EQ(all, c.added) << c.what;
    }
}

// IDs go up by one for each customer, but the field holds one character. The customer number must
// match as a whole, or customer 1 would count on from customer 10.
TEST(ContactSplit, TenthContactKeepsTheFirstDigitAndPrefixesAreOtherCustomers) {
    TempDir dir;
    dbase::DbEnvironment env;
    CContactTable contacts;
    ASSERT_TRUE(contacts.Open(env, fs::path(dir.path()) / "APADR"));
    // Customer "10" has a contact; customer "1" is another customer.
    ASSERT_TRUE(AddContacts(contacts, "10", "X~0"));
    std::string ten;
    // Builds N~0|N~1| and so on up to N~9: ten entries with a bar only between them. With the
    // contact of customer 10 the table then holds 11 records.
    for (int i = 0; i < 10; ++i) ten += (i ? "|" : "") + std::string("N~") + std::to_string(i);
    ASSERT_TRUE(AddContacts(contacts, "1", ten));
    contacts.Close();
    const auto all = ReadContacts(dir.path());
    ASSERT_EQ(all.size(), 11u);
    EXPECT_EQ(all[1].id, "1");
    EXPECT_EQ(all[1].aktiv, 1);  // not counted on from customer "10"
    EXPECT_EQ(all[9].id, "9");
    EXPECT_EQ(all[10].id, "1");  // "10" cut to the one-character field
    EXPECT_EQ(all[10].aktiv, 0);
}

TEST(TradeProfile, FoundInAnyCaseAndRootReadWithSlashes) {
    TempDir dir;
    {
        // The stream lives in its own block, so the profile is written and closed before it is
        // searched for. The name differs in case from the TamoHANDEL.ini that other tests write.
        std::ofstream ini(dir / "tamohandel.INI");
        ini << "[Datenbank]\r\nRoot=\\daten\\handel\r\n";
    }
    ::setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
    const fs::path found = FindTradeProfile();
    EXPECT_EQ(found.filename(), "tamohandel.INI");
    // Backslashes become slashes, and the carriage return at the end of the line is not part of
    // the value.
    EXPECT_EQ(GetDatabaseRoot(found), "/daten/handel");
    // A profile that does not exist gives an empty root and no exception.
    EXPECT_EQ(GetDatabaseRoot(fs::path(dir / "missing.ini")), "");
    // A path given by the caller comes back as it is, although the configuration folder holds a
    // profile as well.
    EXPECT_EQ(FindTradeProfile(fs::path("/x/y.ini")), fs::path("/x/y.ini"));
    ::unsetenv("XDG_CONFIG_HOME");
}

// The numbers are out of order on purpose of the sorting check: 2, 1, 3. Customer 2 has no
// contacts, customer 1 has two with salutations, and customer 3 has one without.
std::vector<OldAddress> ThreeCustomers() {
    return {{"2", "Zwei", "", "", 0},
            {"1", "Eins", "Herr\xC2\xB5 Meier~0123|Frau\xC2\xB5 Schulz~0456", "Notiz", 1},
            {"3", "Drei", "Meier~9", "", 0}};
}

// One folder goes through three runs: a conversion, a run with nothing to do, and a conversion
// beside existing backups. The later parts rely on the files the earlier ones leave.
TEST(Conversion, ConvertsBacksUpAndEndsInTheNewLayout) {
    TempDir db;
    WriteOldTable(db.path(), ThreeCustomers());
    // Kept so that the backup can be compared byte for byte, here and again after the third run.
    const auto oldDbf = ReadBytes(db / "ADRESSE.DBF");

    FakeWindow window;
    CPramtolinView view(window, db.path());
    // OnInitialUpdate only examines the table and shows the verdict; the conversion itself waits
    // for OnWeiter, the action behind the button.
    view.OnInitialUpdate();
    EXPECT_TRUE(view.ConversionNeeded());
    EXPECT_EQ(window.message, CPramtolinView::kNeedsConversion);
    EXPECT_EQ(view.CounterText(), "0/0");
    view.OnWeiter();
    EXPECT_TRUE(view.Succeeded()) << (window.errors.empty() ? "" : window.errors[0]);
    EXPECT_EQ(window.exits, 1);
    EXPECT_FALSE(window.buttonEnabled);
    // 0/0 comes from the start, 3 is the number of records once it is known, and then one text
    // follows for each converted record.
    EXPECT_EQ(window.counters, (std::vector<std::string>{"0/0", "3", "1/3", "2/3", "3/3"}));
    EXPECT_EQ(window.recordPos, 3);
    EXPECT_EQ(window.fieldPos, 30);

    EXPECT_EQ(ReadBytes(db / "ADRESSE.DBF.OLD"), oldDbf);
    EXPECT_TRUE(fs::exists(db / "ADRESSE.DBT.OLD"));
    EXPECT_TRUE(fs::exists(db / "ADRESSE.MDX.OLD"));

    dbase::DbEnvironment env;
    auto table = dbase::DbTable::Open(env, db / "ADRESSE");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->fieldCount(), 24);
    EXPECT_FALSE(table->hasField("ANSPRECH"));
    ASSERT_EQ(table->top(), dbase::DbStatus::Ok);  // record order is customer-number order
    // Customer 1 was the second record of the old table. Only the start of the text is compared,
    // since a character field comes back padded with blanks.
    EXPECT_EQ(table->field("KUNDENNR")->text().substr(0, 1), "1");
    // Five bytes, not four: the text is UTF-8 and the umlaut takes two of them.
    EXPECT_EQ(table->field("ORT")->text().substr(0, 5), "Köln");
    EXPECT_EQ(table->field("POOL")->asLong(), 1);
    EXPECT_EQ(table->field("BEMERKUNG")->text(), "Notiz");
    // Selecting the tag and finding a name through it shows that the index was built for the new
    // table as well.
    EXPECT_EQ(table->selectTag("NAME1"), 0);
    EXPECT_EQ(table->seek("Drei"), dbase::DbStatus::Ok);
    // Releases the table before the same folder is read and converted again.
    table.reset();

    // Customer 2 adds no record. The blank before Meier and Schulz stays, because it follows the
    // mu sign in the source text.
    const std::vector<Contact> contacts = {{"1", "1", " Meier", "Herr", "0123", 1},
                                           {"1", "2", " Schulz", "Frau", "0456", 0},
                                           {"3", "1", "Meier", "", "9", 1}};
    EXPECT_EQ(ReadContacts(db.path()), contacts);

    // A second run finds nothing to do.
    FakeWindow again;
    CPramtolinView second(again, db.path());
    second.OnInitialUpdate();
    EXPECT_FALSE(second.ConversionNeeded());
    EXPECT_EQ(again.message, CPramtolinView::kUpToDate);
    // Taken after OnInitialUpdate, so the comparison below covers what OnWeiter does.
    const auto before = Snapshot(db.path());
    second.OnWeiter();
    EXPECT_EQ(again.exits, 1);
    EXPECT_EQ(Snapshot(db.path()), before);

    // The old layout restored by hand: the first backups stay, a new set beside them.
    for (const char* ext : {".DBF", ".DBT", ".MDX"}) fs::remove(db / (std::string("ADRESSE") + ext));
    // The folder now holds an old table again, next to the .OLD files and the APADR of the first
    // run.
    WriteOldTable(db.path(), {{"7", "Sieben", "", "", 0}});
    FakeWindow third;
    CPramtolinView view3(third, db.path());
    view3.OnInitialUpdate();
    view3.OnWeiter();
    EXPECT_TRUE(view3.Succeeded());
    // The first backup still has the bytes of the very first table and was not overwritten with
    // the one of customer 7.
    EXPECT_EQ(ReadBytes(db / "ADRESSE.DBF.OLD"), oldDbf);
    int stamped = 0;
    for (const auto& entry : fs::directory_iterator(db.path())) {
        const std::string name = entry.path().filename().string();
        // ADRESSE.DBF. has 12 characters and the .OLD name 15, so a length above 16 means a suffix
        // of at least five characters, such as a stamp.
        if (name.rfind("ADRESSE.DBF.", 0) == 0 && name != "ADRESSE.DBF.OLD" && name.size() > 16) ++stamped;
    }
    EXPECT_EQ(stamped, 1);
}

// The new layout needs nothing; a missing folder or table is no verdict but
// an error with its cause. Either way the folder stays as it was.
TEST(Conversion, NothingToConvertInTheNewLayoutAndNoVerdictWithoutFolderOrTable) {
    struct Fall {
        const char* was;
        bool failed;
        const char* text;
    };
    for (const Fall f : {Fall{"no folder", true, "Der Datenbankordner ist nicht angegeben"},
                         Fall{"no table", true, "fehlt die Adresstabelle ADRESSE.DBF"},
                         Fall{"new layout", false, CPramtolinView::kUpToDate}}) {
        TempDir db;
        // root is what the view gets; db stays the folder under watch, even in the case where root
        // is cleared.
        std::string root = db.path();
        const std::string what = f.was;
        if (what == "no folder") root.clear();
        if (what == "new layout") WriteOldTable(db.path(), {{"1", "Eins", "", "", 0}}, NewAddressLayout());
        const auto before = Snapshot(db.path());
        FakeWindow window;
        CPramtolinView view(window, root);
        view.OnInitialUpdate();
        // False in all three cases, so it cannot tell an error from an up-to-date table; Failed
        // makes that difference.
        EXPECT_FALSE(view.ConversionNeeded()) << what;
        EXPECT_NE(window.message.find(f.text), std::string::npos) << what << ": " << window.message;
        EXPECT_EQ(view.Failed(), f.failed) << what;
        // With nothing to convert the button only closes the window: one exit, the same verdict,
        // the same files.
        view.OnWeiter();
        EXPECT_EQ(window.exits, 1) << what;
        EXPECT_EQ(view.Failed(), f.failed) << what;
        EXPECT_EQ(Snapshot(db.path()), before) << what;
    }
}

// An empty old table and a copy that cannot be made: the database folder stays
// as it was and the failure is reported.
TEST(Conversion, AFailedRunLeavesTheDatabaseFolderAlone) {
    for (const char* what : {"empty table", "failed copy"}) {
        TempDir db;
        if (std::string(what) == "empty table") {
            WriteOldTable(db.path(), {});
        } else {
            WriteOldTable(db.path(), ThreeCustomers());
            // A folder of that name blocks the file the run wants to write. Snapshot lists it too,
            // so removing it would count as a change.
            fs::create_directory(db / "ADRESSE.DBF.~new");  // the staged copy cannot be written
        }
        const auto before = Snapshot(db.path());
        FakeWindow window;
        CPramtolinView view(window, db.path());
        view.OnInitialUpdate();
        // Even a table without records counts as needing conversion by its layout; the failure
        // comes only in the run.
        ASSERT_TRUE(view.ConversionNeeded()) << what;
        view.OnWeiter();
        EXPECT_TRUE(view.Failed()) << what;
        ASSERT_EQ(window.errors.size(), 1u) << what;
        EXPECT_NE(window.errors[0].find("fehlgeschlagen"), std::string::npos);
        // A failed run asks for the exit just as a successful one does.
        EXPECT_EQ(window.exits, 1);
        EXPECT_EQ(Snapshot(db.path()), before) << what;
    }
}

using dbase::testing::RunCommand;

// Only the exit status matters, so no string is passed for the output.
bool Have(const std::string& probe) { return RunCommand(probe, nullptr) == 0; }

// Other readers see the converted tables, their memos and the contact tag;
// an old table written by another dBase writer is converted.
TEST(ConversionInterop, OutsideReadersAndWriters) {
    // Both helpers are probed before any folder or table is made, and the test is skipped unless
    // both are there.
    const bool dbfread = Have("/usr/bin/python3 -c 'import dbfread'");
    const bool xbase = Have("perl -MXBase -MXBase::Index -e 1");
    if (!dbfread || !xbase) GTEST_SKIP() << "python3-dbfread or libdbd-xbase-perl missing";
    TempDir db;
    // The old table from Perl's XBase, without a production index.
    std::string out;
    std::string names, types, lengths, decimals, first, second;
    // Turns the layout into the lists that the Perl script needs, one item per field in the same
    // order, so that names, types, lengths and values stay in step.
    for (const auto& f : OldAddressLayout()) {
        names += f.name + " ";
        types += std::string(1, f.type) + " ";
        // A memo field holds only a block number of ten characters in the record, whatever length
        // the layout names.
        lengths += std::to_string(f.type == 'M' ? 10 : f.length) + ",";
        decimals += "0,";
        // The doubled backslash leaves the escape for Perl to resolve, which writes the single
        // Windows-1252 bytes 0xFC and 0xB5 and not UTF-8.
        const std::map<std::string, std::pair<std::string, std::string>> values = {
            {"KUNDENNR", {"5", "4"}},   {"MATCH", {"M5", "M4"}},
            {"NAME1", {"M\\xfcller", "Vier"}}, {"ANSPRECH", {"Herr\\xb5M\\xfcller~1", ""}},
            {"POOL", {"1", "0"}}};
        // A field without an entry in the map gets an empty text in both records.
        const auto v = values.find(f.name);
        first += "\"" + (v != values.end() ? v->second.first : std::string()) + "\",";
        second += "\"" + (v != values.end() ? v->second.second : std::string()) + "\",";
    }
    // The script stands in single quotes for the shell, so its own strings use double quotes.
    // Customer 5 is written before customer 4 to make the sorting visible.
    const std::string perl =
        "perl -MXBase -e '"
        "my $t = XBase->create(name => \"" + db.path() + "/adresse\", version => 0x8B,"
        " field_names => [qw(" + names + ")], field_types => [qw(" + types + ")],"
        " field_lengths => [" + lengths + "], field_decimals => [" + decimals + "]) or die XBase->errstr;"
        " $t->set_record(0, " + first + ") or die $t->errstr;"
        " $t->set_record(1, " + second + ") or die $t->errstr; $t->close;'";
    ASSERT_EQ(RunCommand(perl, &out), 0) << out;

    FakeWindow window;
    CPramtolinView view(window, db.path());
    view.OnInitialUpdate();
    ASSERT_TRUE(view.ConversionNeeded());
    view.OnWeiter();
    ASSERT_TRUE(view.Succeeded()) << (window.errors.empty() ? "" : window.errors[0]);

    // The table was created in lower case, so the name is looked up without regard to case.
    const std::string dbf = profile::FindNoCase(db.path(), "adresse.dbf").string();
    const std::string py =
        "/usr/bin/python3 -c 'import dbfread,sys\n"
        "t = dbfread.DBF(sys.argv[1], encoding=\"cp1252\")\n"
        "print(len(t.fields), \",\".join(r[\"KUNDENNR\"] + \":\" + r[\"NAME1\"] for r in t))\n"
        "a = dbfread.DBF(sys.argv[2], encoding=\"cp1252\")\n"
        "print(\",\".join(r[\"KUNDENNR\"] + \":\" + r[\"ANREDE\"] + \":\" + r[\"NAME\"] for r in a))' ";
    // The slash binds tighter than the plus, so the path of APADR.DBF is formed first and then
    // appended.
    ASSERT_EQ(RunCommand(py + dbf + " " + db / "APADR.DBF", &out), 0) << out;
    // 24 fields, the customers now in order 4, 5, and one contact: the text of customer 5 split
    // into salutation and name.
    EXPECT_EQ(out, "24 4:Vier,5:Müller\n5:Herr:Müller\n");

    // Walks the tag and prints each key with its record number, the padding of the key removed.
    const std::string tag = "perl -MXBase::Index -e 'my $i = XBase::Index->new(shift, tag => \"KUNDENNR\")"
                            " or die XBase::Index->errstr; $i->prepare_select;"
                            " while (my ($k, $r) = $i->fetch) { $k =~ s/ +$//; print \"$k=$r;\" }' ";
    ASSERT_EQ(RunCommand(tag + db / "APADR.MDX", &out), 0) << out;
    // Customer 5 owns the only contact, so the index holds one key that points to record 1.
    EXPECT_EQ(out, "5=1;");
}

}  // namespace
}  // namespace kestrel::pramtolin
