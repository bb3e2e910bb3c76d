/*
 * Checks how CAufBauE derives, validates, compares, stores and edits the chimney structure of a
 * document. Most tests build a structure, set option values or grid cells, run one operation and
 * read the getters; archive tests go through Store and Load, page tests through the owner object
 * that the pages share. Results also depend on process-wide state: the cached profile counts, the
 * document query that supplies the occupancy mode, the file version and the page factory. The
 * fixtures set and reset that state around each test, so profile text and query guards have to be
 * in place before the call that reads them.
 */
#include "tests/app/AppTestEnv.h"

#include "foundation/app/RecordingPageFactory.h"
#include "foundation/tables/Datenbank.h"
#include "foundation/tables/TextTables.h"

#include <algorithm>

namespace kestrel::test {
namespace {

using Aufbau = AppTest;

// The vector gets one entry per row, so comparing it with a literal checks BelegungCount as well
// as the heat generator counts.
std::vector<int> counts(const CAufBauE& s) {
    std::vector<int> out;
    for (int r = 0; r < s.BelegungCount(); ++r) out.push_back(s.BelegAnzWrz(r));
    return out;
}

// Answers key 2 (occupancy mode) as a document of that mode would.
class ModeQuery : public IDocumentQuery {
public:
    explicit ModeQuery(int mode) : m_mode(mode) {}
    // Keys other than 2 answer 0. A test declares the query before its ScopedDocumentQuery,
    // because locals are destroyed in reverse order and the query has to outlive the guard.
    std::intptr_t DocValue(int key, std::intptr_t, std::intptr_t) override { return key == 2 ? m_mode : 0; }

private:
    int m_mode;
};

// A zero digit in the mask accepts anything, so mask 0 matches each code. The other digits are
// compared as whole digits, not as bits: code 0x20010130 with mask 0x120 fails because 3 is not 2,
// although a bitwise AND would leave 0x120 and pass.
TEST_F(Aufbau, MatchSchachtCodeComparesEveryNonZeroHexDigit) {
    struct Case {
        std::uint32_t code, mask;
        bool match;
    };
    const Case cases[] = {
        {0x20010130, 0, true},          {0x10000000, 0, true},          {0x20010130, 0x130, true},
        {0x20010130, 0x30, true},       {0x20010130, 0x10000, true},    {0x20010130, 0x20000030, true},
        {0x20010130, 0x120, false},     {0x20010130, 0x10000030, false}, {0x10000110, 0x110, true},
        {0x10000120, 0x110, false},     {0x20003110, 0x3000, true},     {0x20001110, 0x3000, false},
        {0x20012110, 0x2000, true},     {0x20012110, 0x1000, false},    {0x10000220, 0x200, true},
        {0x10000120, 0x200, false},     {0x10000010, 0x10000010, true}, {0x20000010, 0x10000010, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CAufBauE::MatchSchachtCode(c.code, c.mask), c.match) << std::hex << c.code << " / " << c.mask;

    CAufBauE s;
    // In these rows the ventilation value equals the second hex digit from the right: 0x20010130
    // gives 3, 0x10000220 gives 2.
    const std::pair<std::uint32_t, int> ventilation[] = {
        {0x20010130, 3}, {0x10000220, 2}, {0x20012110, 1}, {0x20012000, 0}, {0x10000000, 0}};
    for (const auto& [code, expected] : ventilation) {
        s.m_SchachtCode.SetValue(static_cast<int>(code));
        EXPECT_EQ(s.GetHinterlueftung(), expected) << std::hex << code;
        // The index folds 0 and 1 together: 3 becomes 2, 2 becomes 1, and both 1 and 0 become 0.
        // The ventilation value cannot be recovered from the index.
        EXPECT_EQ(s.GetHinterlueftungIndex(), expected == 2 ? 1 : expected == 3 ? 2 : 0);
    }
}

TEST_F(Aufbau, IsLasNeedsZuluftAndOneOfTenCodes) {
    CAufBauE s;
    s.m_SchachtCode.SetValue(0x20010130);
    EXPECT_FALSE(s.IsLas());  // Zuluft 0
    // Zuluft stays 1 from here on, so the loop and the last check depend on the code alone.
    s.m_Zuluft.SetValue(1);
    EXPECT_TRUE(s.IsLas());
    int las = 0;
    for (const SchachtCodeEintrag& e : SchachtCodeTabelle()) {
        s.m_SchachtCode.SetValue(static_cast<int>(e.code));
        las += s.IsLas() ? 1 : 0;
    }
    // Counting over the whole code table pins the number of accepted codes; a table entry added
    // later that IsLas accepts changes this sum.
    EXPECT_EQ(las, 10);
    s.m_SchachtCode.SetValue(0x20001220);
    EXPECT_FALSE(s.IsLas());
}

TEST_F(Aufbau, ConstructionDefaults) {
    CAufBauE s;
    EXPECT_EQ(s.BelegungCount(), 5);
    EXPECT_EQ(s.BelegFstCount(), 5);
    EXPECT_EQ(s.m_SchachtCode.GetValue(), 0x10000000);
    EXPECT_EQ(s.m_AnzBelegung.GetValue(), 1);
    // One heat generator on the first floor is the starting point. Under multiple occupancy this
    // total of one counts as a fault, see ValidationFaults.
    EXPECT_EQ(counts(s), (std::vector<int>{1, 0, 0, 0, 0}));
    EXPECT_EQ(s.GetStatus(), kStatusNotValidated);
    EXPECT_EQ(s.m_nVarianteRecNo, -1);
    // Column 9 is the last one: these grids have two columns per heat generator, thus ten for a
    // count of five.
    EXPECT_EQ(s.m_RaumWrz.Value(3, 9), 4);
    EXPECT_EQ(s.m_AbschnitteVerb.Value(4, 9), 1);
    EXPECT_EQ(s.BelegAbluft(2), 1);
    EXPECT_EQ(s.m_GruppeWrz.At(1, 6).GetID(), 1438);
    EXPECT_EQ(s.m_BelegAnzWrz[2].GetID(), 1220);
    EXPECT_EQ(s.m_BelegAnzWrz[2].GetMax(), 5.0);
    EXPECT_EQ(s.m_Anordnung.GetID(), 1006);
    EXPECT_EQ(s.m_Anordnung.GetHelpID(), 73);
    // ID 0 is also what grid cells outside the control table carry.
    EXPECT_EQ(s.m_AbgasAbluft.GetID(), 0);
    // 1.5 is the preset before an operating mode is applied; ApplyBetriebsweise replaces it with
    // 1.2 when Ueberdruck is 1.
    EXPECT_EQ(s.m_Grunddaten.m_dSeVorgabe, 1.5);
    EXPECT_TRUE(s.AreAllBetriebszustaendeChecked());
}

TEST_F(Aufbau, ProfileCountsBelowSixGiveFiveLargerAreTaken) {
    // The profile has to be written before the first structure is made, since that construction
    // reads and caches the counts. Here 3 is raised to 5, while 8 is taken as it stands.
    WriteMainProfile("[Global]\r\nBelegung=3\r\nBelegFst=8\r\n");
    CAufBauE s;
    EXPECT_EQ(s.BelegungCount(), 5);
    EXPECT_EQ(s.BelegFstCount(), 8);
    // The group grids are twice as wide as BelegFst, 2 x 8 = 16, whereas the operating state grids
    // have one column per heat generator.
    EXPECT_EQ(s.m_GruppeWrz.GetColumns(), 16);
    EXPECT_EQ(s.m_VolllastAlle.GetColumns(), 8);
    EXPECT_EQ(CAufBauE::GetGridControlId(0, 9), 1450);
    EXPECT_EQ(s.m_GruppeWrz.At(0, 10).GetID(), 0);  // outside the cell table
    EXPECT_EQ(HeatGeneratorsPerOccupancy(), 8);

    // Read once per run: a changed profile does not change the next structure.
    WriteMainProfile("[Global]\r\nBelegung=8\r\n");
    EXPECT_EQ(CAufBauE().BelegungCount(), 5);
    // Dropping the cached pair is what makes the next constructor read the profile again.
    CAufBauE::ForgetProfileCounts();
    CAufBauE eight;
    EXPECT_EQ(eight.BelegungCount(), 8);
    // Row 6 exists in the grid but has no control and gets ID 0, while row 4 keeps its usual
    // control although the grid has grown.
    EXPECT_EQ(eight.m_GruppeVerb.At(6, 0).GetID(), 0);
    EXPECT_EQ(eight.m_GruppeVerb.At(4, 0).GetID(), 1424);

    CAufBauE::ForgetProfileCounts();
    // Zero and negative entries fall under the same lower bound as small ones, so no grid is made
    // with such a size.
    WriteMainProfile("[Global]\r\nBelegung=-4\r\nBelegFst=0\r\n");
    EXPECT_EQ(CAufBauE::ProfileCounts(), (std::pair<int, int>{5, 5}));
}

TEST_F(Aufbau, CountsBelongToEachStructure) {
    CAufBauE small;
    CAufBauE big;
    big.SetCounts(8, 7);
    // The cells set here are the last of their grids at 8 x 7: row 7, column 6 for single columns
    // and column 13 = 2 x 7 - 1 for double ones. A copy that kept the old size or stopped early
    // would lose them.
    big.m_BelegAnzWrz[7].SetValue(3);
    big.m_TeillastEinzel.At(7, 6).SetValue(2);
    big.m_GruppeReserve.At(7, 13).SetValue(4);
    EXPECT_EQ(small.BelegungCount(), 5);  // untouched by the other's size

    CAufBauE copy;
    // The target starts at 5 x 5, so CopyFrom has to take over the counts along with the values.
    copy.CopyFrom(big);
    EXPECT_EQ(copy.BelegungCount(), 8);
    EXPECT_EQ(copy.BelegFstCount(), 7);
    EXPECT_EQ(copy.BelegAnzWrz(7), 3);
    EXPECT_EQ(copy.m_TeillastEinzel.Value(7, 6), 2);
    EXPECT_EQ(copy.m_GruppeReserve.Value(7, 13), 4);
    EXPECT_TRUE(copy.IsEqual(big));

    CAufBauE other;
    // Growing, shrinking and copying again must leave nothing of the larger structure that would
    // upset the comparison.
    other.CopyFrom(big);
    other.SetCounts(5, 5);
    other.CopyFrom(small);
    EXPECT_TRUE(other.IsEqual(small));
    small.SetCounts(5, 6);  // the same values, another size
    small.m_BelegAnzWrz[0].SetValue(1);
    // The counts take part in the comparison: 5 x 5 and 5 x 6 differ even where the shared cells
    // agree.
    EXPECT_FALSE(other.IsEqual(small));
    EXPECT_TRUE(other.IsDifferent(small));
}

TEST_F(Aufbau, EqualityCoversOptionsGridsAndTheRebuildFlag) {
    CAufBauE a, b;
    EXPECT_TRUE(a.IsEqual(b));
    b.m_Variante.SetValue("X");
    EXPECT_FALSE(a.IsEqual(b));
    // Copying back before each change leaves one difference at a time, so each failure points to a
    // single member. The grid cells used are last ones, at row 4 and column 4 or 9.
    b.CopyFrom(a);
    b.m_MaxUnterdruck.At(4, 4).SetValue(1);
    EXPECT_FALSE(a.IsEqual(b));
    b.CopyFrom(a);
    b.m_GruppeSchorn.At(4, 9).SetValue(2);
    EXPECT_FALSE(a.IsEqual(b));
    b.CopyFrom(a);
    b.m_Grunddaten.m_dGeoHoehe.SetValue(999.0);  // the basic data are not compared
    EXPECT_TRUE(a.IsEqual(b));
    // The comparison is not symmetric. With the flag at 0, a reports itself unequal even to
    // identical values, while b, whose own flag is still set, reports equality; which object the
    // call is made on therefore matters.
    a.m_bUnveraendert = 0;
    EXPECT_FALSE(a.IsEqual(b));
    EXPECT_TRUE(b.IsEqual(a));  // only the object's own flag counts
}

TEST_F(Aufbau, ValidationMovesAGapByOneRowPerRun) {
    ModeQuery multiple(1);
    ScopedDocumentQuery guard(multiple);
    CAufBauE s;
    // Empty rows take over the row below during one pass. Row 0 gets the 2 from row 1 and row 2
    // gets the 1 from row 3, giving 2 0 1 0 0. The gap at row 1 remains, because row 2 was still
    // empty when row 1 was handled; the second run closes it.
    const int start[] = {0, 2, 0, 1, 0};
    for (int r = 0; r < 5; ++r) {
        s.m_BelegAnzWrz[static_cast<std::size_t>(r)].SetValue(start[r]);
        s.m_BelegVerbArt[static_cast<std::size_t>(r)].SetValue(r);  // follows its count
    }
    std::string message;
    std::vector<int> ids;
    EXPECT_FALSE(s.Validate(&message, &ids));
    EXPECT_EQ(counts(s), (std::vector<int>{2, 0, 1, 0, 0}));
    EXPECT_EQ(s.BelegVerbArt(0), 1);
    EXPECT_EQ(s.BelegVerbArt(2), 3);
    // The row that was moved from is cleared and not swapped: row 3 ends with 0 and not with the 2
    // that row 2 held.
    EXPECT_EQ(s.BelegVerbArt(3), 0);
    EXPECT_TRUE(ids.empty());
    // The text consists of line breaks even without a fault, so a caller has to go by the return
    // value and not by an empty message.
    EXPECT_EQ(message, "\r\n\r\n\r\n\r\n\r\n");
    EXPECT_EQ(s.GetStatus(), kStatusValid);

    // Both output pointers may be null; the rows are moved all the same.
    s.Validate(nullptr, nullptr);
    EXPECT_EQ(counts(s), (std::vector<int>{2, 1, 0, 0, 0}));
}

TEST_F(Aufbau, ValidationFaults) {
    ModeQuery multiple(1);
    ScopedDocumentQuery guard(multiple);
    CAufBauE s;  // one heat generator in all: a fault without a text
    std::string message;
    // True means that a fault was found. The text is the same as in the valid case, which leaves
    // the return value and the status as the signs of it.
    EXPECT_TRUE(s.Validate(&message, nullptr));
    EXPECT_EQ(message, "\r\n\r\n\r\n\r\n\r\n");
    EXPECT_EQ(s.GetStatus(), kStatusFaulty);

    s.m_BelegAnzWrz[1].SetValue(6);  // above BelegFstCount
    std::vector<int> ids;
    EXPECT_TRUE(s.Validate(&message, &ids));
    // 1219 is the control of the second row, the one holding 6, so the page can point at the
    // field. The permitted range in the message ends at BelegFstCount, here 5.
    EXPECT_EQ(ids, (std::vector<int>{1219}));
    EXPECT_NE(message.find("Anzahl Belegung:\t\t0 bis 5"), std::string::npos) << message;

    ModeQuery single(0);
    ScopedDocumentQuery singleGuard(single);
    // The structure still holds the 6 that was refused before. In single occupancy the floor
    // counts are not judged, and the earlier message is emptied.
    EXPECT_FALSE(s.Validate(&message, &ids));
    EXPECT_EQ(message, "");
}

TEST_F(Aufbau, ValidationNormalisesConnectingPieceSections) {
    ModeQuery multiple(1);
    ScopedDocumentQuery guard(multiple);
    CAufBauE s;
    s.m_BelegAnzWrz[0].SetValue(3);
    // A collector needs two pieces per heat generator, 2 x 3 = 6, and a cascade one fewer, 2 x 3 -
    // 1 = 5. Columns from that number on are unused and go back to 1.
    s.m_BelegVerbArt[0].SetValue(1);  // collector: six connecting pieces
    s.m_BelegAnzWrz[1].SetValue(3);   // cascade: five
    // Values of 7 and 0 lie on either side of the permitted 1 to 3, so both limits are exercised.
    // Column 6 of row 0 starts at 7 and ends at 1, which tells a reset of an unused piece from
    // clamping, as that would give 3.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 10; ++c) s.m_AbschnitteVerb.At(r, c).SetValue(c % 2 == 0 ? 7 : 0);
    s.Validate(nullptr, nullptr);
    EXPECT_EQ(s.m_AbschnitteVerb.Value(0, 4), 3);
    EXPECT_EQ(s.m_AbschnitteVerb.Value(0, 5), 1);  // clamped up from 0
    EXPECT_EQ(s.m_AbschnitteVerb.Value(0, 6), 1);  // beyond the pieces
    EXPECT_EQ(s.m_AbschnitteVerb.Value(1, 4), 3);
    EXPECT_EQ(s.m_AbschnitteVerb.Value(1, 5), 1);
    EXPECT_EQ(s.m_AbschnitteVerb.Value(1, 3), 1);
    EXPECT_EQ(s.m_AbschnitteVerb.Value(2, 0), 1);  // empty floor
}

TEST_F(Aufbau, VariantConfiguration) {
    CAufBauE s;
    s.m_Aufsatz.SetValue(1);
    s.m_Lage.SetValue(1);
    // The numbers stand for Ueberdruck, Feucht, Zuluft, Lage and the shaft code in decimal;
    // 536936752 is 0x20010130. The sixth, Aufsatz, is absent here and is then set to 0 instead of
    // keeping its earlier 1.
    s.SetVarianteConfig("1 0 1 2 536936752");
    EXPECT_EQ(s.m_Ueberdruck.GetValue(), 1);
    EXPECT_EQ(s.m_Feucht.GetValue(), 0);
    EXPECT_EQ(s.m_Zuluft.GetValue(), 1);
    EXPECT_EQ(s.m_Lage.GetValue(), 2);
    EXPECT_EQ(s.m_SchachtCode.GetValue(), 0x20010130);
    EXPECT_EQ(s.m_Aufsatz.GetValue(), 0);
    s.m_Aufsatz.SetValue(1);
    EXPECT_EQ(s.GetVarianteConfig(), "1 0 1 2 536936752 1");

    // The two leading numbers are applied, and Zuluft keeps the 1 from the call before. Aufsatz is
    // the exception: it drops to 0 although parsing ended before its place.
    s.SetVarianteConfig("0 1 x");  // stops at the first that is no number
    EXPECT_EQ(s.m_Ueberdruck.GetValue(), 0);
    EXPECT_EQ(s.m_Feucht.GetValue(), 1);
    EXPECT_EQ(s.m_Zuluft.GetValue(), 1);
    EXPECT_EQ(s.m_Aufsatz.GetValue(), 0);
}

TEST_F(Aufbau, VariantLookupQuotesTheName) {
    CDatenbank db;
    CVarianteTable table(db);
    ASSERT_TRUE(table.IsOpen());
    // The records are appended directly, without SaveVariante, so that the lookup is tested on its
    // own. A failing ASSERT inside the lambda leaves just the lambda, not the test.
    auto add = [&](std::string_view name, std::string_view config) {
        ASSERT_EQ(table.Table()->startAppend(), 0);
        table.VARIANTE.Assign(name);
        table.CONFIG.AssignText(config);
        ASSERT_EQ(table.Table()->append(), dbase::DbStatus::Ok);
    };
    add("Kessel", "0 0 0 0 268435456 0");
    add("O'Brien", "1 1 1 1 536936752 1");
    // Pasted into a filter as it stands, this name would close the quotation and add a condition
    // that is true for other records too. Its code, 268435744 or 0x10000120, differs from those of
    // the other two, so the check below shows which record was read.
    add("x' .or. .t. .or. 'y", "0 1 0 2 268435744 0");

    CAufBauE s;
    EXPECT_TRUE(s.LoadVariante(table, "O'Brien"));
    EXPECT_EQ(s.m_SchachtCode.GetValue(), 0x20010130);
    EXPECT_EQ(s.m_Aufsatz.GetValue(), 1);
    // A name made to widen the filter only finds itself.
    EXPECT_TRUE(s.LoadVariante(table, "x' .or. .t. .or. 'y"));
    EXPECT_EQ(s.m_SchachtCode.GetValue(), 0x10000120);
    // A name that is not found returns false and leaves the values of the last successful load in
    // place.
    EXPECT_FALSE(s.LoadVariante(table, "Fehlt"));
    EXPECT_EQ(s.m_SchachtCode.GetValue(), 0x10000120);  // unchanged
}

TEST_F(Aufbau, SavingAVariantRefusesNamesTheTableCannotHold) {
    CDatenbank db;
    CVarianteTable table(db);
    ASSERT_TRUE(table.IsOpen());
    // Without this, the loop over the requests below would blame SaveVariante for the message
    // about table creation.
    prompter.Clear();  // the table library's report of the table it created
    CAufBauE s;
    s.m_Ueberdruck.SetValue(1);
    s.m_SchachtCode.SetValue(0x20012120);
    ASSERT_TRUE(s.SaveVariante(table, "Brennwert 'Süd'"));
    for (const PromptRequest& r : prompter.Requests()) ADD_FAILURE() << r.text;
    CAufBauE t;
    ASSERT_TRUE(t.LoadVariante(table, "Brennwert 'Süd'"));
    EXPECT_EQ(t.m_SchachtCode.GetValue(), 0x20012120);
    EXPECT_EQ(t.m_Ueberdruck.GetValue(), 1);

    const std::uint32_t before = table.RecordCount();
    const std::string tooLong(51, 'x');
    // Refused are an empty name, blanks, a line break, a character that the table's text cannot
    // represent, and 51 characters. The limit is 50, as the last check shows by saving a name of
    // exactly that length.
    for (std::string_view bad : {std::string_view(""), std::string_view("   "), std::string_view("Zeile\r\nzwei"),
                                 std::string_view("\u4E2D"), std::string_view(tooLong)}) {
        prompter.Clear();
        EXPECT_FALSE(s.SaveVariante(table, bad)) << bad;
        // One request per refusal: the user is told once, and clearing beforehand keeps the counts
        // apart.
        EXPECT_EQ(prompter.Requests().size(), 1u) << bad;
    }
    // The refusal has to come before a record is appended; otherwise a rejected name would leave
    // an empty row behind.
    EXPECT_EQ(table.RecordCount(), before);
    EXPECT_TRUE(s.SaveVariante(table, std::string(50, 'y')));
}

TEST_F(Aufbau, SetSchachtCodeByTyp) {
    const std::pair<int, std::uint32_t> cases[] = {{1, 0x10000000}, {9, 0x10000000}, {11, 0x10000110},
                                                   {15, 0x10000110}, {17, 0x10000120}, {18, 0x20010130},
                                                   {20, 0x20010000}};
    for (const auto& [type, code] : cases) {
        // A new structure for each type keeps the code of the previous case from hiding a type
        // that sets nothing.
        CAufBauE s;
        s.SetSchachtCodeByTyp(type);
        EXPECT_EQ(static_cast<std::uint32_t>(s.m_SchachtCode.GetValue()), code) << type;
        EXPECT_EQ(s.GetLage(), 0);
    }
    CAufBauE s;
    // Type 19 is apart from the table above because it places the shaft differently, with Lage 1
    // instead of 0.
    s.SetSchachtCodeByTyp(19);
    EXPECT_EQ(s.GetLage(), 1);
    // None of the types tested above yields this code, so finding it afterwards proves that 0, 10,
    // 16 and 21 wrote nothing.
    s.m_SchachtCode.SetValue(0x20001000);
    for (int type : {0, 10, 16, 21}) s.SetSchachtCodeByTyp(type);
    EXPECT_EQ(s.m_SchachtCode.GetValue(), 0x20001000);
}

TEST_F(Aufbau, BetriebsweiseSetsThePresetsOfTheBasicData) {
    CAufBauE s;
    // The state of a value decides whether a new preset reaches it. Se is marked as preset and
    // follows to 1.2; Sh is marked as entered by the user and keeps 0.7.
    s.m_Grunddaten.m_dSe.SetState(kStatePreset);
    s.m_Grunddaten.m_dSh.SetState(kStateUser);
    s.m_Grunddaten.m_dSh.SetValue(0.7);
    s.m_Ueberdruck.SetValue(1);
    s.ApplyBetriebsweise();
    EXPECT_EQ(s.m_Grunddaten.m_dSeVorgabe, 1.2);
    EXPECT_EQ(s.m_Grunddaten.GetSe(), 1.2);
    EXPECT_EQ(s.m_Grunddaten.GetSh(), 0.7);  // entered: kept
}

// --- Archive -------------------------------------------------------------------

TEST_F(Aufbau, ArchiveRoundTripIsByteExact) {
    CAufBauE s;
    // The size comes first, as cells such as row 6, column 11 do not exist at 5 x 5. The values
    // that follow are mostly not the defaults, so a member left out on writing or reading shows
    // up.
    s.SetCounts(7, 6);
    s.m_Anordnung.SetValue(2);
    s.m_Aufsatz.SetValue(1);
    s.m_HoseEN13384.SetValue(1);
    s.m_AnzBelegung.SetValue(4);
    s.m_BelegAnzWrz[6].SetValue(5);
    s.m_BelegVerbArt[3].SetValue(1);
    s.m_BelegAbluft[5].SetValue(0);
    s.m_GruppeVerb.At(6, 11).SetValue(3);
    s.m_GruppeReserve.At(2, 2).SetValue(8);
    s.m_Temperaturbedingung.At(6, 5).SetValue(2);
    s.m_OhneIteration.SetValue(1);
    s.m_Variante.SetValue("Kachelofen ÄÖÜ");
    s.m_SchachtCode.SetValue(static_cast<int>(0x20012110));
    s.m_Ueberstroem.SetValue(1);
    s.m_Grunddaten.m_dGeoHoehe.SetValue(512.5);
    s.SetStatus(kStatusFaulty);
    const std::vector<std::uint8_t> bytes = Store(s);

    CAufBauE back;
    // Load returns true just when the archive is used up, so a reader that takes too few bytes
    // fails here even if the values look right.
    ASSERT_TRUE(Load(back, bytes, kCurrentFileVersion));
    EXPECT_EQ(back.BelegungCount(), 7);
    EXPECT_EQ(back.BelegFstCount(), 6);
    EXPECT_TRUE(back.IsEqual(s));
    EXPECT_EQ(back.m_Variante.GetValue(), "Kachelofen ÄÖÜ");
    // Checked on its own because IsEqual leaves out the basic data.
    EXPECT_EQ(back.m_Grunddaten.GetGeoHoehe(), 512.5);
    // Storing again catches what IsEqual passes over, since any stored member that was read
    // wrongly changes the bytes.
    EXPECT_EQ(Store(back), bytes);
    EXPECT_EQ(OccupancyCount(), 7);  // the result tables follow the file read
}

// Counts that the rest of the record cannot hold are refused before the
// grids are made for them (255 x 255 would be some 400 000 items).
TEST_F(Aufbau, CountsTheRecordCannotHoldAreRefusedBeforeTheGridsAreMade) {
    CAufBauE s;
    // The two counts differ and are large, which makes their byte pattern easy to find in the
    // record without relying on a fixed offset.
    s.SetCounts(201, 203);
    const std::vector<std::uint8_t> bytes = Store(s);
    const std::uint8_t pair[] = {201, 0, 0, 0, 203, 0, 0, 0};
    const auto at = std::search(bytes.begin(), bytes.end(), std::begin(pair), std::end(pair));
    ASSERT_NE(at, bytes.end());
    CAufBauE back;
    try {
        // The record is cut 4000 bytes after the two 4-byte counts. A single grid of 201 x 203 has
        // 40803 cells, so the rest is far too short for it.
        Load(back, std::vector<std::uint8_t>(bytes.begin(), at + 8 + 4000), kCurrentFileVersion);
        FAIL() << "a short record was read";
    } catch (const archive::ArchiveError& e) {
        EXPECT_NE(std::string(e.what()).find("Belegung 201 x 203 passt nicht"), std::string::npos) << e.what();
    }
    // Load puts the version back after reading, and an exception skips that step.
    SetFileVersion(kCurrentFileVersion);
    EXPECT_EQ(back.BelegungCount(), 5);  // the structure is as it was
}

TEST_F(Aufbau, ReadsVersion53AndConvertsTheOldOptions) {
    CAufBauE a;
    // A value set beforehand shows that reading an old file empties the variant name and does not
    // merely leave it alone.
    a.m_Variante.SetValue("vorher");
    ASSERT_TRUE(Load(a, ReadFixture("aufbau_v53_a.bin"), 53));
    EXPECT_EQ(a.m_Ueberdruck.GetValue(), 1);
    EXPECT_EQ(a.m_Feucht.GetValue(), 1);
    EXPECT_EQ(a.m_SchachtCode.GetValue(), 0x20010000);
    EXPECT_EQ(a.m_Zuluft.GetValue(), 1);
    EXPECT_EQ(a.GetLage(), 1);
    EXPECT_EQ(a.m_Variante.GetValue(), "");
    EXPECT_EQ(a.m_Grunddaten.GetGeoHoehe(), 350.0);
    EXPECT_EQ(a.BelegungCount(), 5);
    EXPECT_EQ(a.BelegVerbArt(0), 1);
    EXPECT_EQ(a.m_GruppeReserve.Value(0, 8), 48);
    EXPECT_EQ(a.m_AbgasAbluft.GetValue(), 1);
    EXPECT_EQ(a.BelegAbluft(1), 2);

    CAufBauE b;
    // Ueberdruck starts at 1 so that the 0 expected below must come from the conversion.
    b.m_Ueberdruck.SetValue(1);
    ASSERT_TRUE(Load(b, ReadFixture("aufbau_v53_b.bin"), 53));
    EXPECT_EQ(b.m_SchachtCode.GetValue(), 0x10000110);
    EXPECT_EQ(b.GetLage(), 2);
    EXPECT_EQ(b.m_Ueberdruck.GetValue(), 0);
    EXPECT_EQ(b.m_Feucht.GetValue(), 0);
    EXPECT_EQ(b.m_Zuluft.GetValue(), 0);  // unchanged
}

TEST_F(Aufbau, Pre54ConversionTable) {
    struct Case {
        int a, b, sanierung;
        std::uint32_t code;
        int zuluft, lage;
    };
    // Zuluft and Lage start at 7 and the code at 0x10000220, so "unchanged" shows.
    const Case cases[] = {
        {2, 0, 0, 0x10000120, 0, 0}, {2, 1, 0, 0x20010130, 1, 0}, {2, 2, 0, 0x10000000, 0, 1},
        {2, 3, 0, 0x20010000, 1, 1}, {2, 4, 0, 0x20001130, 1, 0}, {2, 5, 0, 0x10000000, 0, 0},
        {2, 6, 0, 0x10000220, 7, 7}, {0, 0, 0, 0x10000000, 7, 0}, {1, 0, 1, 0x10000110, 7, 0},
        {0, 1, 0, 0x10000000, 7, 2}, {1, 2, 0, 0x10000000, 7, 1}, {0, 3, 1, 0x10000110, 7, 1},
        {1, 4, 1, 0x10000120, 7, 0}, {0, 5, 0, 0x10000220, 7, 7}, {3, 0, 0, 0x10000220, 7, 7},
    };
    for (const Case& c : cases) {
        CAufBauE s;
        s.m_Anordnung.SetValue(c.a);
        s.m_AufbauAlt.SetValue(c.b);
        s.m_Sanierung.SetValue(c.sanierung);
        s.m_Zuluft.SetValue(7);
        s.m_Lage.SetValue(7);
        s.m_SchachtCode.SetValue(0x10000220);
        s.m_Variante.SetValue("alt");
        s.ConvertPre54();
        EXPECT_EQ(static_cast<std::uint32_t>(s.m_SchachtCode.GetValue()), c.code) << c.a << "/" << c.b;
        EXPECT_EQ(s.m_Zuluft.GetValue(), c.zuluft) << c.a << "/" << c.b;
        EXPECT_EQ(s.GetLage(), c.lage) << c.a << "/" << c.b;
        // These two follow from a even where the code is kept: a = 3 gives Ueberdruck 0 and Feucht
        // 1.
        EXPECT_EQ(s.m_Ueberdruck.GetValue(), c.a == 2 ? 1 : 0);
        EXPECT_EQ(s.m_Feucht.GetValue(), c.a != 0 ? 1 : 0);
        EXPECT_EQ(s.m_Variante.GetValue(), "");
    }
}

TEST_F(Aufbau, ReadsVersion96WithTheOldOccupancyBlock) {
    // The profile asks for 8 x 9 so that the 5 x 5 found after loading must come from the old
    // format, which has a fixed size, and not from the current settings.
    WriteMainProfile("[Global]\r\nBelegung=8\r\nBelegFst=9\r\n");
    // The reader asks the document for the occupancy mode to know whether grid cells follow in a
    // file of this version, so the query has to be set before Load.
    ModeQuery multiple(1);
    ScopedDocumentQuery guard(multiple);
    CAufBauE s;
    ASSERT_EQ(s.BelegungCount(), 8);
    ASSERT_TRUE(Load(s, ReadFixture("aufbau_v96.bin"), 96));
    EXPECT_EQ(s.BelegungCount(), 5);
    EXPECT_EQ(s.BelegFstCount(), 5);
    EXPECT_EQ(counts(s), (std::vector<int>{2, 3, 0, 0, 0}));
    EXPECT_EQ(s.m_AnzBelegung.GetValue(), 2);
    EXPECT_EQ(s.m_GruppeWrz.Value(4, 8), 14);
    EXPECT_EQ(s.m_GruppeVerb.Value(4, 8), 28);
    EXPECT_EQ(s.m_GruppeSchorn.Value(2, 0), 32);
    EXPECT_EQ(s.m_RaumWrz.Value(3, 1), 4);
    EXPECT_EQ(s.m_AbschnitteVerb.Value(0, 0), 2);
    EXPECT_EQ(s.m_AbschnitteVerb.Value(0, 9), 1);  // column 9 is not in old files
    EXPECT_EQ(s.m_GruppeReserve.Value(3, 8), 48);
    EXPECT_EQ(s.BelegAbluft(1), 2);
    EXPECT_EQ(s.m_Waermetauscher.GetValue(), 1);
    EXPECT_EQ(s.m_Variante.GetValue(), "Alt");
    EXPECT_EQ(s.m_Ueberdruck.GetValue(), 1);
    EXPECT_EQ(s.GetLage(), 2);
    EXPECT_EQ(s.m_SchachtCode.GetValue(), 0x10000120);
    EXPECT_EQ(s.m_Ueberstroem.GetValue(), 1);
    EXPECT_EQ(s.m_Grunddaten.GetGeoHoehe(), 420.0);
    EXPECT_EQ(s.GetStatus(), 2);
    EXPECT_EQ(OccupancyCount(), 5);

    // In single occupancy the grid cells were not written.
    ModeQuery single(0);
    ScopedDocumentQuery singleGuard(single);
    CAufBauE t;
    // Skipping cells that the file does contain shifts all later reads. Whether this ends in
    // leftover bytes or in an ArchiveError depends on the bytes met, so both outcomes pass. After
    // a throw the version is put back by TearDown.
    try {
        EXPECT_FALSE(Load(t, ReadFixture("aufbau_v96.bin"), 96));  // out of step: bytes left over
    } catch (const archive::ArchiveError&) {
        // or a text that is none: either way the file is not taken as it stands
    }
}

TEST_F(Aufbau, ReadsVersion113WithCountsFromTheFile) {
    CAufBauE s;
    ASSERT_TRUE(Load(s, ReadFixture("aufbau_v113.bin"), 113));
    // The file's own 3 x 4 is taken even though both numbers are below the five that the profile
    // reading enforces.
    EXPECT_EQ(s.BelegungCount(), 3);
    EXPECT_EQ(s.BelegFstCount(), 4);
    EXPECT_EQ(counts(s), (std::vector<int>{2, 4, 0}));
    // Row 2, column 7 is the last cell of the 3 x 8 grid. The file carries this grid twice, and
    // the later values overwrite the earlier ones.
    EXPECT_EQ(s.m_GruppeVerb.Value(2, 7), 9);  // the second copy wins
    EXPECT_EQ(s.m_GruppeWrz.Value(2, 7), 3);
    EXPECT_EQ(s.m_AbschnitteVerb.Value(1, 0), 3);
    EXPECT_EQ(s.m_GruppeReserve.Value(0, 7), 67);
    EXPECT_EQ(s.BelegVerbArt(1), 1);
    EXPECT_EQ(s.BelegAbluft(1), 0);
    EXPECT_EQ(s.m_Variante.GetValue(), "Gaskessel");
    EXPECT_EQ(s.m_SchachtCode.GetValue(), 0x20010130);
    EXPECT_EQ(s.m_TeillastEinzel.Value(1, 2), 1);
    EXPECT_FALSE(s.AreAllBetriebszustaendeChecked());
    EXPECT_EQ(s.m_Grunddaten.GetGeoHoehe(), 456.0);
    EXPECT_EQ(s.GetOffeneFeuerstaette(), 1);
    // This needs a non-zero Zuluft besides the code, so it also confirms that Zuluft was read from
    // the file.
    EXPECT_TRUE(s.IsLas());
}

TEST_F(Aufbau, DamagedArchivesThrowArchiveErrors) {
    CAufBauE s;
    std::vector<std::uint8_t> bytes = Store(s);
    CAufBauE cut;
    bytes.resize(bytes.size() - 3);
    EXPECT_THROW(Load(cut, bytes, kCurrentFileVersion), archive::ArchiveError);

    // A floor count that no file holds: refused before anything is allocated.
    std::vector<std::uint8_t> fixture = ReadFixture("aufbau_v113.bin");
    // The sum is 180 + 576 + 32 = 788 bytes. The following check that the byte there is 3, the
    // floor count of this fixture, stops the test if the offset no longer fits.
    const std::size_t countAt = 15 * 12 + 36 * 16 + 4 + 24 + 4;  // options, basic data, status
    ASSERT_EQ(fixture[countAt], 3);
    // The count is stored with its low byte first, so changing the fourth byte turns 3 into
    // 0x7F000003, over two thousand million floors.
    fixture[countAt + 3] = 0x7F;
    CAufBauE huge;
    EXPECT_THROW(Load(huge, fixture, 113), archive::ArchiveError);
}

// --- Pages ---------------------------------------------------------------------

class PageFixture : public Aufbau {
protected:
    void SetUp() override {
        Aufbau::SetUp();
        SetPageFactory(&factory);
    }
    void TearDown() override {
        // The factory is a member of the fixture, so its pointer is withdrawn while the object
        // still exists.
        SetPageFactory(nullptr);
        Aufbau::TearDown();
    }
    RecordingPageFactory factory;
};

TEST_F(PageFixture, PagesEditOneCopyAndComponentChoicesThreeRoundTrip) {
    CKestrelDoc doc;
    CAufBauE& s = doc.m_AufBau;
    PageList pages;
    s.CreatePages(pages);
    ASSERT_EQ(pages.size(), 6u);
    // CreatePages hands one working copy to the six pages. Edits on one page are visible to the
    // others, and the document's structure stays as it is until UpdateTreeStatus takes the copy
    // back.
    auto* copy = dynamic_cast<CAufBauE*>(pages[0]->Request().owner);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, &s);
    const char* classes[] = {"CDlgAufbau", "CPInitBeleg", "PInitGruppe", "PInitAnzVerb", "CDlgKomponenten",
                             "PInitFSTBerech"};
    const int templates[] = {490, 542, 362, 1545, 505, 1549};
    for (std::size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(pages[i]->Request().pageClass, classes[i]);
        EXPECT_EQ(pages[i]->Request().templateId, templates[i]);
        EXPECT_EQ(pages[i]->Request().owner, copy);
    }

    // The pages use choice 3 where the structure stores something else: AbsVerb becomes -1, and
    // Hosenstueck becomes 2 with HoseEN13384 set to 1. Creating pages again has to translate both
    // back to 3, or the next take-back would lose the choice.
    copy->m_AbsVerb.SetValue(3);
    copy->m_Hosenstueck.SetValue(3);
    EXPECT_EQ(s.UpdateTreeStatus(pages), kStatusValid);
    EXPECT_EQ(s.m_AbsVerb.GetValue(), -1);
    EXPECT_EQ(s.m_Hosenstueck.GetValue(), 2);
    EXPECT_EQ(s.m_HoseEN13384.GetValue(), 1);
    EXPECT_TRUE(doc.IsModified());

    PageList again;
    s.CreatePages(again);
    auto* next = dynamic_cast<CAufBauE*>(again[0]->Request().owner);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->m_AbsVerb.GetValue(), 3);
    EXPECT_EQ(next->m_Hosenstueck.GetValue(), 3);
}

TEST_F(PageFixture, TakingBackSwitchesTheOccupancyMode) {
    CKestrelDoc doc;
    CAufBauE& s = doc.m_AufBau;
    PageList pages;
    s.CreatePages(pages);
    auto* copy = dynamic_cast<CAufBauE*>(pages[0]->Request().owner);
    // Two heat generators on one floor are enough for multiple occupancy, so the mode follows from
    // the heat generators and not from AnzBelegung.
    copy->m_BelegAnzWrz[0].SetValue(2);  // AnzBelegung stays 1
    s.UpdateTreeStatus(pages);
    EXPECT_EQ(doc.DocValue(2, 0, 0), 1);
    EXPECT_EQ(s.m_bUnveraendert, 0);
    EXPECT_EQ(s.BelegAnzWrz(0), 2);
    EXPECT_EQ(s.GetStatus(), kStatusValid);

    PageList back;
    // A new set of pages is made for each round, since the edits belong on a copy of the present
    // structure. With one heat generator left the document returns to single occupancy.
    s.CreatePages(back);
    dynamic_cast<CAufBauE*>(back[0]->Request().owner)->m_BelegAnzWrz[0].SetValue(1);
    s.UpdateTreeStatus(back);
    EXPECT_EQ(doc.DocValue(2, 0, 0), 0);
    EXPECT_EQ(s.m_AnzBelegung.GetValue(), 1);

    // Unchanged pages on a validated structure change nothing.
    PageList same;
    s.CreatePages(same);
    // The earlier rounds changed the document, so the flag is cleared first; otherwise the check
    // could not tell an old change from a new one.
    doc.SetModifiedFlag(false);
    s.UpdateTreeStatus(same);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(Aufbau, TreeEntries) {
    CAufBauE s;
    // The pairs are compared in sequence, so entries in another order fail as well as other
    // numbers.
    EXPECT_EQ(s.GetTreeEntries({}), (std::vector<MaskTreeEntry>{{10728, 1}, {10861, 4}}));
    ModeQuery multiple(1);
    ScopedDocumentQuery guard(multiple);
    EXPECT_EQ(s.GetTreeEntries({1, 2}), (std::vector<MaskTreeEntry>{{10862, 3}, {10969, 5}}));
    SetRestrictiveCalcFlag(1);
    EXPECT_EQ(s.GetTreeEntries({1, 2, 3}), std::vector<MaskTreeEntry>{});
}

}  // namespace
}  // namespace kestrel::test

namespace kestrel::test {
TEST(AufBauERohrTest, PipeSectionsReadTheStructureValuesTheyNeed) {
    CAufBauE aufbau;
    aufbau.m_Ueberdruck.SetValue(1);
    aufbau.m_AbsVerb.SetValue(2);
    aufbau.m_EinsatzrohrSchacht.SetValue(1);
    aufbau.m_AnzBelegung.SetValue(3);
    aufbau.m_Lage.SetValue(2);
    // The structure is first reduced to a plain archive object and then cast across to the
    // interface, as code holding just an object pointer would do it. This works because CAufBauE
    // derives from both; without the interface as a base the result would be null.
    const auto* rohr = dynamic_cast<const IAufBauERohr*>(static_cast<const archive::CObject*>(&aufbau));
    ASSERT_NE(rohr, nullptr);
    EXPECT_TRUE(rohr->IsUeberdruck());
    // The interface names differ from the members behind them: GetVerbindungsstueck reads
    // m_AbsVerb, GetRingspalt m_EinsatzrohrSchacht and GetPlatzierung m_Lage.
    EXPECT_EQ(rohr->GetVerbindungsstueck(), 2);
    EXPECT_EQ(rohr->GetRingspalt(), 1);
    EXPECT_EQ(rohr->GetBelegungen(), 3);
    EXPECT_EQ(rohr->GetPlatzierung(), 2);
}
}  // namespace kestrel::test
