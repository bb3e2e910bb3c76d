// The fuel cache, the list model and the list fillers of fans and flaps.

#include "tests/foundation/tables/TablesTestEnv.h"

#include "platform/text/Format.h"

namespace kestrel::test {
namespace {

using dbase::DbStatus;

// Writes small dBASE tables into the test's data folder, starts the database on them and checks
// what the loaders leave in the shared fuel cache and in a CListModel. Tables are written before
// StartDb, because the table objects come from the started database. Each fill call gets its
// limits as arguments and returns its answer through the list, the texts passed by reference and
// the return value. Fan tests also rewrite the main profile between calls, and the next fill goes
// by the new settings. The list model itself is tested without a database.
class FillerTest : public TablesTest {};

// The BRST columns that differ between records. Two resource ids are kept apart because the group
// passed to LoadBrennstoffe decides which one reaches nResId: group 1 delivers resid1, group 0
// delivers resid.
struct Fuel {
    int nr;
    int flagA, flagO;
    const char* aktiv;
    int resid, resid1;
};

// Columns outside Fuel get the same values in every record, so a test can check on one row that
// they were copied. FC2 is given as a small negative decimal to show that its digits survive the
// way through the file.
void WriteFuels(const std::string& path, const std::vector<Fuel>& fuels) {
    TablesTest::WriteSchemaTable(path, TableId::Brst, [&](dbase::DbTable& t) {
        for (const Fuel& f : fuels) {
            TablesTest::Add(t, {{"BRSTNR", text::Format("%d", f.nr)}, {"FLAG_A", text::Format("%d", f.flagA)},
                                {"FLAG_O", text::Format("%d", f.flagO)}, {"AKTIV", f.aktiv},
                                {"RESID", text::Format("%d", f.resid)}, {"RESID1", text::Format("%d", f.resid1)},
                                {"CO2MAX", "12.5"}, {"FC2", "-0.000007"}, {"GRUPPE", "4"}, {"ATMO", "1"},
                                {"HU", "10.03"}});
        }
    });
}

// The numbers 14, 3, 6, 1 are stored out of order, so a cache filled in record order would fail
// the row checks below.
TEST_F(FillerTest, FuelCacheOfAGroup) {
    WriteFuels(Path("BRST"), {{14, 1, 1, "T", 20001, 21001},
                              {3, 0, 1, "F", 20002, 21002},   // switched off
                              {6, 1, 1, "T", 20003, 21003},
                              {1, 1, 0, "T", 20004, 21004}});
    CDatenbank& db = StartDb();
    CBrstTable& b = *db.Brst();
    // Of the four records, 14 and 6 are active and have FLAG_O set; fuel 3 is inactive and fuel 1
    // has FLAG_O 0. The result 0 means that no fuel was left out for lack of room.
    EXPECT_EQ(b.LoadBrennstoffe(1), 0);
    const BrennstoffCache& cache = BrennstoffDaten();
    // This is the index of the last row, not a count: two rows give 1 and an empty cache gives -1.
    ASSERT_EQ(cache.nLastIndex, 1);
    EXPECT_EQ(cache.Row(0).BRSTNR, 6);  // in BRSTNR order
    EXPECT_EQ(cache.Row(0).nResId, 21003);
    EXPECT_EQ(cache.Row(1).BRSTNR, 14);
    EXPECT_EQ(cache.Row(1).nResId, 21001);
    EXPECT_EQ(cache.Row(1).CO2MAX, 12.5);
    EXPECT_EQ(cache.Row(1).FC2, -0.000007);
    EXPECT_EQ(cache.Row(1).GRUPPE, 4);
    EXPECT_EQ(cache.Row(1).ATMO, 1);
    EXPECT_EQ(cache.Row(1).HU, 10.03);

    // The two searches differ when a number is missing. FindBrennstoffIndex then answers 0, which
    // is also the valid row of fuel 6 here, so a caller that must notice a miss needs
    // FindBrennstoffRow.
    EXPECT_EQ(CBrstTable::FindBrennstoffIndex(14), 1);
    EXPECT_EQ(CBrstTable::FindBrennstoffRow(14), 1);
    EXPECT_EQ(CBrstTable::FindBrennstoffIndex(99), 0);  // no row: the first fuel
    EXPECT_EQ(CBrstTable::FindBrennstoffRow(99), std::nullopt);
    EXPECT_EQ(CBrstTable::FindBrennstoffRow(3), std::nullopt);  // inactive

    // Loading replaces the rows, and the reference taken above sees the new ones. Fuel 1 now
    // belongs to the selection in spite of FLAG_O 0, and its nResId comes from RESID.
    b.LoadBrennstoffe(0);
    ASSERT_EQ(cache.Count(), 3);
    EXPECT_EQ(cache.Row(0).BRSTNR, 1);
    EXPECT_EQ(cache.Row(0).nResId, 20004);

    // Group 4 takes no record: an empty cache, and no table error either.
    const std::size_t meldungen = prompter.Requests().size();
    b.LoadBrennstoffe(4);
    EXPECT_EQ(cache.nLastIndex, -1);
    // Fuel 1 was in row 0 before this load, so finding it now would mean that the search still
    // reads old rows.
    EXPECT_EQ(CBrstTable::FindBrennstoffRow(1), std::nullopt);
    EXPECT_EQ(prompter.Requests().size(), meldungen);
}

// More fuels of one group than the cache holds: the first 30 are taken, the
// rest left out and reported; nothing is written past the cache.
TEST_F(FillerTest, FuelCacheStopsAtItsBound) {
    std::vector<Fuel> fuels;
    // Numbers start at 0, so a fuel's number equals its row. Of 34 fuels, 0 to 29 fit and 30 to 33
    // are left out, which gives the return value 4.
    for (int nr = 0; nr < 34; ++nr) fuels.push_back({nr, 1, 0, "T", 20000 + nr, 0});
    WriteFuels(Path("BRST"), fuels);
    CDatenbank& db = StartDb();
    // Messages from the start-up are dropped, so the single request counted below must come from
    // the load.
    prompter.Clear();
    EXPECT_EQ(db.Brst()->LoadBrennstoffe(0), 4);
    EXPECT_EQ(BrennstoffDaten().Count(), BrennstoffCache::kMaxRows);
    EXPECT_EQ(BrennstoffDaten().Row(29).BRSTNR, 29);
    EXPECT_EQ(CBrstTable::FindBrennstoffRow(30), std::nullopt);
    ASSERT_EQ(prompter.Requests().size(), 1u);
    EXPECT_NE(prompter.Requests()[0].text.find("mehr als 30 Brennstoffe"), std::string::npos);
    EXPECT_EQ(prompter.Requests()[0].icon, MsgIcon::Warning);
}

TEST(ListModel, ComboOperations) {
    CListModel list;
    EXPECT_EQ(list.AddString("Dresden"), 0);
    EXPECT_EQ(list.AddString("dresden-Altstadt"), 1);
    EXPECT_EQ(list.AddString("Görlitz"), 2);
    // Item data can be negative. With three rows the last valid index is 2, so row 3 is refused.
    EXPECT_TRUE(list.SetItemData(2, -17));
    EXPECT_FALSE(list.SetItemData(3, 1));
    EXPECT_EQ(list.GetItemData(2), -17);
    // A prefix search that ignores case: "Dresden" in row 0 is shorter than the text sought, so
    // row 1 is the first match. The next check shows that umlauts are folded as well.
    EXPECT_EQ(list.FindString("DRESDEN-"), 1);
    EXPECT_EQ(list.FindString("gör"), 2);
    EXPECT_EQ(list.FindString("Dres", 0), 1);  // after the start, wrapping round
    // The search begins at row 2, finds nothing there and wraps to row 0.
    EXPECT_EQ(list.FindString("Dres", 1), 0);
    // An empty text is no match, although it is formally a prefix of every row.
    EXPECT_EQ(list.FindString(""), -1);
    // The whole text must agree, but case still does not count.
    EXPECT_EQ(list.FindStringExact("DRESDEN"), 0);
    EXPECT_EQ(list.FindStringExact("Dresd"), -1);
    EXPECT_EQ(list.FindStringExact("GÖRLITZ"), 2);
    EXPECT_TRUE(list.SetCurSel(2));
    // The return value is the number of rows left, not the deleted index.
    EXPECT_EQ(list.DeleteString(0), 2);
    EXPECT_EQ(list.GetCurSel(), 1);  // follows its row
    EXPECT_EQ(list.GetLBText(1), "Görlitz");
    EXPECT_EQ(list.DeleteString(5), -1);
    // A refused index also clears the selection that was there before.
    EXPECT_FALSE(list.SetCurSel(7));
    EXPECT_EQ(list.GetCurSel(), -1);
    list.ResetContent();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetLBText(0), "");
}

struct Fan {
    const char* name;
    const char* typ;
    double volmax;
    double d;  // constant curve: the pressure at any flow
    int einsatz;
    const char* land;
    int hnr;
};

class FanTest : public FillerTest {
protected:
    // The table is written before StartDb, and the returned reference belongs to that database. A,
    // B and C are zero, which makes D the pressure at any flow.
    CSaugerTable& Fans(const std::vector<Fan>& fans) {
        WriteSchemaTable(Path("SAUGER"), TableId::Sauger, [&](dbase::DbTable& t) {
            for (const Fan& f : fans)
                Add(t, {{"BEZEICHNUN", f.name}, {"TYP", f.typ}, {"VOLMAX", text::Format("%g", f.volmax)},
                        {"A", "0"}, {"B", "0"}, {"C", "0"}, {"D", text::Format("%g", f.d)},
                        {"EINSATZ", text::Format("%d", f.einsatz)}, {"LAND", f.land},
                        {"HERSTELLER", text::Format("%d", f.hnr)}});
        });
        return *StartDb().Sauger();
    }
    CListModel list;
    // Both are filled by FillSaugerList, but selection is read first as well: a text left from an
    // earlier call would be taken as the user's choice, so tests clear it between calls.
    std::string best, selection;
};

TEST_F(FanTest, ChoosesTheSmallestPressureThatReachesTheRequired) {
    CSaugerTable& s = Fans({{"Gross", "G1", 900, 180, 1, "D", 7},
                            {"Mittel", "", 800, 150, 1, "D", 7},
                            {"Klein", "K", 100, 130, 1, "D", 7},    // VOLMAX not above V: no candidate
                            {"Fremd", "F", 950, 140, 1, "A", 7},    // another country
                            {"Anderer", "X", 950, 140, 1, "D", 8}}); // another manufacturer
    // Manufacturer 7 and country D leave three fans. Gross with 180 and Mittel with 150 reach the
    // required 120, and the lower one wins. Fremd and Anderer with 140 would win if either filter
    // failed.
    EXPECT_TRUE(s.FillSaugerList(list, 200, 120, best, 7, selection, 1, 1.2));
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetLBText(0), "Klein (K)");  // by VOLMAX
    EXPECT_EQ(list.GetLBText(1), "Mittel");
    EXPECT_EQ(list.GetLBText(2), "Gross (G1)");
    EXPECT_EQ(best, "Mittel");
    EXPECT_EQ(selection, "Mittel");
    EXPECT_EQ(list.GetCurSel(), 1);
    // Item data is the record number, so the caller can go straight to the fan behind a row: row 2
    // is Gross, record 1.
    ASSERT_EQ(s.Go(static_cast<std::uint32_t>(list.GetItemData(2))), DbStatus::Ok);
    EXPECT_EQ(FieldText(s.BEZEICHNUN), "Gross");

    // the density scales the curve: 180 * 0.6 / 1.2 = 90 is too little
    selection.clear();
    // At density 0.6 Mittel gives 150 * 0.6 / 1.2 = 75, below the required 80, while Gross still
    // gives 90 and is chosen.
    EXPECT_TRUE(s.FillSaugerList(list, 200, 80, best, 7, selection, 1, 0.6));
    EXPECT_EQ(best, "Gross (G1)");

    selection.clear();
    EXPECT_FALSE(s.FillSaugerList(list, 200, 200, best, 7, selection, 1, 1.2));
    // On failure best holds a message instead of a fan, so the return value must be checked before
    // it is used as a name.
    EXPECT_EQ(best, "Keinen passenden Rauchsauger gefunden.");
    EXPECT_EQ(selection, "");
    EXPECT_EQ(list.GetCurSel(), -1);
}

TEST_F(FanTest, SelectionTextWinsAndIsCutAtATab) {
    CSaugerTable& s = Fans({{"Gross", "G1", 900, 180, 1, "D", 7}, {"Mittel", "", 800, 150, 1, "D", 7}});
    // The tab, what follows it and the blanks before it are removed before the text is compared
    // with the rows.
    selection = "Gross (G1)   \t180 Pa";
    EXPECT_TRUE(s.FillSaugerList(list, 200, 120, best, 7, selection, 1, 1.2));
    EXPECT_EQ(selection, "Gross (G1)");
    EXPECT_EQ(list.GetCurSel(), 1);
    EXPECT_EQ(best, "Mittel");
    selection = "Unbekannt";
    EXPECT_TRUE(s.FillSaugerList(list, 200, 120, best, 7, selection, 1, 1.2));
    // An unknown text selects no row, yet the call succeeds because a suitable fan exists.
    EXPECT_EQ(list.GetCurSel(), -1);
}

TEST_F(FanTest, UseMaskAndTheFirmThatSeesEveryFan) {
    // EINSATZ is a bit mask tested against the use 1: 2 & 1 is 0 and hides the first fan, 3 & 1 is
    // 1 and lists the second.
    CSaugerTable& s = Fans({{"Nur Gas", "", 900, 180, 2, "D", 7}, {"Alle", "", 800, 150, 1 | 2, "D", 7}});
    EXPECT_TRUE(s.FillSaugerList(list, 200, 120, best, 7, selection, 1, 1.2));
    EXPECT_EQ(list.GetCount(), 1);
    SetAnwenderName1("brantel a/s");
    selection.clear();
    s.FillSaugerList(list, 200, 120, best, 7, selection, 1, 1.2);
    EXPECT_EQ(list.GetCount(), 2);
    // the firm comes from the profile now
    WriteMainProfile("[Sauger]\nFirmaOhneEinsatz=Schornsteinbau Meier\n");
    selection.clear();
    s.FillSaugerList(list, 200, 120, best, 7, selection, 1, 1.2);
    // The profile entry replaces the built-in firm, so the user name set above no longer lifts the
    // use mask.
    EXPECT_EQ(list.GetCount(), 1);
    SetAnwenderName1("Schornsteinbau Meier");
    selection.clear();
    s.FillSaugerList(list, 200, 120, best, 7, selection, 1, 1.2);
    EXPECT_EQ(list.GetCount(), 2);
}

TEST_F(FanTest, CountryAndPreferredTextFromTheProfile) {
    CSaugerTable& s = Fans({{"Billig", "", 900, 130, 1, "CH", 7},
                            {"Marke X", "", 900, 160, 1, "CH", 7},
                            {"Deutsch", "", 900, 125, 1, "D", 7},
                            {"Quote", "", 900, 125, 1, "A'B", 7}});
    WriteMainProfile("[Sauger]\nLand=CH\n7_1=Marke\n");
    EXPECT_TRUE(s.FillSaugerList(list, 200, 120, best, 7, selection, 1, 1.2));
    EXPECT_EQ(list.GetCount(), 2);
    // Both fans reach 120, and Billig with 130 would win by pressure.
    EXPECT_EQ(best, "Marke X");  // the preferred text decides among the candidates
    // a country text with an apostrophe finds its fans and changes nothing else
    WriteMainProfile("[Sauger]\nLand=A'B\n");
    selection.clear();
    EXPECT_TRUE(s.FillSaugerList(list, 200, 120, best, 7, selection, 1, 1.2));
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetLBText(0), "Quote");
    WriteMainProfile("[Sauger]\nLand=x' .OR. 'a'='a\n");
    selection.clear();
    // The setting is compared as plain text. Evaluated as part of the filter, its 'a'='a' would
    // let in fans of other countries.
    EXPECT_FALSE(s.FillSaugerList(list, 200, 120, best, 7, selection, 1, 1.2));
    EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(FillerTest, FlapKindsAndDevices) {
    WriteSchemaTable(Path("ZETAZUB"), TableId::ZetaZub, [](dbase::DbTable& t) {
        Add(t, {{"HERSTELLER", "Allgemein"}, {"BEZ", "Abgasklappe mechanisch"}, {"TYP", "2"}});
        Add(t, {{"HERSTELLER", "Klappenbau"}, {"BEZ", "KB 100"}, {"TYP", "2"}});
        Add(t, {{"HERSTELLER", "Allgemein"}, {"BEZ", "Abgasklappe thermisch"}, {"TYP", "2"}});
        Add(t, {{"HERSTELLER", "Allgemein"}, {"BEZ", "Drosselklappe"}, {"TYP", "3"}});
        Add(t, {{"HERSTELLER", "allgemein"}, {"BEZ", "klein geschrieben"}, {"TYP", "2"}});
    });
    CDatenbank& db = StartDb();
    CZetaZubTable& z = *db.ZetaZub();
    CListModel list;
    // Kind 2 starts with five fixed entries, followed by the distinct manufacturers of the TYP 2
    // records: 5 + 3 = 8. The text to select is compared without case, so "klappenbau" picks row
    // 6.
    z.FillTypCombo(list, "klappenbau", 2);
    ASSERT_EQ(list.GetCount(), 8);
    EXPECT_EQ(list.GetLBText(0), "nicht vorhanden");
    EXPECT_EQ(list.GetLBText(4), "Rückströmsicherung");
    EXPECT_EQ(list.GetLBText(5), "Allgemein");
    EXPECT_EQ(list.GetLBText(6), "Klappenbau");
    EXPECT_EQ(list.GetLBText(7), "allgemein");  // the exact text only counts once
    EXPECT_EQ(list.GetCurSel(), 6);
    EXPECT_EQ(z.SelectedTag(), z.m_pTagPrimary);
    // Kind 3 has one fixed entry, and Drosselklappe adds its manufacturer. An empty text selects
    // row 0.
    z.FillTypCombo(list, "", 3);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetLBText(0), "freie Eingabe");
    EXPECT_EQ(list.GetCurSel(), 0);
    z.FillTypCombo(list, "", 5);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetCurSel(), -1);

    // The manufacturer must match exactly, which leaves out record 5 with "allgemein", while the
    // device text is matched without case. Item data is the record number, here 1 and 3.
    z.FillBezCombo(list, "Allgemein", "abgasklappe thermisch", 2);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetLBText(0), "Abgasklappe mechanisch");
    EXPECT_EQ(list.GetItemData(0), 1);
    EXPECT_EQ(list.GetItemData(1), 3);
    EXPECT_EQ(list.GetCurSel(), 1);
    z.FillBezCombo(list, "Allgemein", "nichts", 3);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetCurSel(), -1);
}

TEST_F(FillerTest, FlapKindsWithoutDevices) {
    CDatenbank& db = StartDb();
    CListModel list;
    // No device records exist for the kind, so the five fixed entries are all there is.
    db.ZetaZub()->FillTypCombo(list, "", 2);
    ASSERT_EQ(list.GetCount(), 5);
    EXPECT_EQ(list.GetLBText(1), "vorhanden, Typ unbekannt");
    EXPECT_EQ(list.GetLBText(2), "nach DIN3388-2 (mechanisch)");
    EXPECT_EQ(list.GetLBText(3), "nach DIN3388-4 (thermisch)");
    EXPECT_EQ(list.GetCurSel(), 0);
}

}  // namespace
}  // namespace kestrel::test
