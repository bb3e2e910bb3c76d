// Column helpers, the phonetic key and the lookups of the table classes.

#include "tests/foundation/tables/TablesTestEnv.h"

#include "platform/text/Format.h"

namespace kestrel::test {
namespace {

using dbase::DbStatus;

// Builds tables with known records, opens them through StartDb and checks what the column helpers
// and the table classes' lookups return for hits, misses and awkward texts. Several lookups search
// through a tag of their own, so tests also check that the selected tag, or the record position,
// is as expected afterwards. Misses have a fixed answer per method, such as 0.0, -1, -99.0, an
// empty text or nullopt, and callers depend on it. Other tests remove fields, change raw bytes or
// damage whole files before the start, to show that the classes still work or answer as for a
// miss.
class LookupTest : public TablesTest {};

TEST(SoundexCode, Cases) {
    const struct {
        const char* name;
        const char* key;
    } cases[] = {{"Meier", "M600"},   {"Mayer", "M600"},    {"Schmidt", "S753"}, {"Schmitt", "S753"},
                 {"Pfeiffer", "P996"}, {"Lloyd", "L430"},   {"Ott", "O330"},     {"Becker", "B726"},
                 {"A", "A000"},        {"", ""},            {"meier", "M600"},   {"Ölmann", "Ö455"},
                 {"Müller", "M460"},   {"Bb", "B100"}};
    // The key is the upper-case first letter and three digits, filled with zeros; an empty name
    // gives an empty key. Vowels give no digit. A double letter later in the name counts once
    // (Müller: 4, 6, 0), but right after the first letter it counts twice (Ott: 3, 3, 0). A repeat
    // of the first letter is coded too, so Bb becomes B100.
    for (const auto& c : cases) EXPECT_EQ(CDatenbank::SoundexCode(c.name), c.key) << c.name;
}

TEST_F(LookupTest, FieldTextTrimsAndCopies) {
    CDatenbank& db = StartDb();
    CHerstellTable& h = *db.Herstell();
    // The assignments below need a current record to write into.
    ASSERT_EQ(h.Table()->appendBlank(), DbStatus::Ok);
    FieldAssign(h.HERSTELLER, "Muster");
    // The column itself keeps its full width of 50; removing the padding is the work of FieldText.
    EXPECT_EQ(h.HERSTELLER.Contents().size(), 50u);
    EXPECT_EQ(FieldText(h.HERSTELLER), "Muster");
    EXPECT_EQ(FieldText(h.INFO), "");  // empty memo
    // This text is held while FieldText runs on another column, which would change it if both
    // results shared a buffer.
    const std::string first = FieldText(h.HERSTELLER);
    FieldAssign(h.ORT, "Köln");
    const std::string second = FieldText(h.ORT);
    EXPECT_EQ(first, "Muster");
    EXPECT_EQ(second, "Köln");
    // cut at a zero byte; a memo takes the whole text
    h.HERSTELLER.Field()->assignBytes(std::string("ab\0cd", 5));
    // All five bytes are in the field, because the length was passed with them; the text ends
    // before the zero byte.
    EXPECT_EQ(FieldText(h.HERSTELLER), "ab");
    const std::string longText(300, 'x');
    CMemoCol copy = h.INFO.AssignText(longText);
    EXPECT_EQ(FieldText(h.INFO), longText);
    // The returned object is a second handle on the same memo field, not a separate value.
    EXPECT_EQ(copy.Field(), h.INFO.Field());
    EXPECT_EQ(h.Columns().size(), 14u);  // the copy did not join the table's columns
    // the text is cut to the width
    FieldAssign(h.TEL, std::string(80, '1'));
    EXPECT_EQ(FieldText(h.TEL).size(), 50u);
}

// Other programs may store a logical value as "t" or "Y"; only "T" is true here.
TEST_F(LookupTest, LogicalColumnsCountOnlyAnUpperCaseT) {
    const char stored[] = {'T', 't', 'Y', 'F', ' '};
    WriteSchemaTable(Path("MATERIAL"), TableId::Material, [&](dbase::DbTable& t) {
        // Every record first gets a valid "F", so the file has its normal layout before single
        // bytes are replaced.
        for (std::size_t i = 0; i < std::size(stored); ++i) Add(t, {{"MATNR", text::Format("%zu", i)}, {"LUFT", "F"}});
    });
    // LUFT is the byte after the flag, BEZ (50) and MATNR (20) of each 76-byte record
    std::string bytes = ReadFile(dir() / "MATERIAL.DBF");
    // A dBASE header has 32 bytes, then 32 for each of the 7 fields and one end byte: 32 + 224 + 1
    // = 257.
    const std::size_t header = 32 + 32 * 7 + 1;
    // LUFT lies 71 bytes into its record, so the first is at 257 + 71 = 328 and the next at 404.
    // The bytes go straight into the file, past the conversions of the table class, and must be
    // there before StartDb opens it.
    for (std::size_t i = 0; i < std::size(stored); ++i) bytes[header + i * 76 + 1 + 50 + 20] = stored[i];
    WriteFile(dir() / "MATERIAL.DBF", bytes);
    CDatenbank& db = StartDb();
    CMaterialTable& m = *db.Material();
    for (std::uint32_t r = 1; r <= std::size(stored); ++r) {
        ASSERT_EQ(m.Go(r), DbStatus::Ok);
        EXPECT_EQ(m.LUFT.IsTrue(), r == 1) << stored[r - 1];
    }
}

TEST_F(LookupTest, HeatGeneratorTableWithoutOptionalFields) {
    // Starts from the full schema and takes out five fields; the tags stay as the schema defines
    // them.
    std::vector<dbase::DbFieldDef> fields;
    for (const auto& f : GetTableSchema(TableId::WaermeDB).fields)
        if (f.name != "DHA" && f.name != "KENNZEICH" && f.name != "ERFASSDAT" && f.name != "QST" && f.name != "PST")
            fields.push_back(f);
    WriteTable(Path("WAERMEDB"), fields, GetTableSchema(TableId::WaermeDB).tags,
               [](dbase::DbTable& t) { Add(t, {{"HERSTELLER", "Alt"}, {"WRZNR", "7"}}); });
    CDatenbank& db = StartDb();
    CWaermeDBTable& w = *db.WaermeDB();
    ASSERT_TRUE(w.IsOpen());
    // The columns have different types, so they are cast to their common base to fit into one
    // list.
    for (const CColumn* c : {static_cast<const CColumn*>(&w.DHA), static_cast<const CColumn*>(&w.KENNZEICH),
                             static_cast<const CColumn*>(&w.ERFASSDAT), static_cast<const CColumn*>(&w.QST),
                             static_cast<const CColumn*>(&w.PST)})
        EXPECT_FALSE(c->IsBound()) << c->Name();
    EXPECT_TRUE(w.PFMAX.IsBound());
    ASSERT_EQ(w.Top(), DbStatus::Ok);
    EXPECT_EQ(FieldText(w.HERSTELLER), "Alt");
    EXPECT_EQ(FieldText(w.PST), "");
    // An unbound column reads as empty but reports an assignment as an error, so a caller must
    // look at the result to know whether the value was stored.
    EXPECT_NE(w.PST.Assign("x"), 0);
}

TEST_F(LookupTest, NextWrzNrScansOnceThenCountsOn) {
    WriteSchemaTable(Path("WAERMEDB"), TableId::WaermeDB, [](dbase::DbTable& t) {
        Add(t, {{"WRZNR", "5"}});
        Add(t, {{"WRZNR", "1200"}});
        Add(t, {{"WRZNR", "300"}});
    });
    CDatenbank& db = StartDb();
    CWaermeDBTable& w = *db.WaermeDB();
    ASSERT_EQ(w.Go(3), DbStatus::Ok);
    // The largest number is in the middle record, so neither the last record nor the record count
    // leads to 1201.
    EXPECT_EQ(w.NextWrzNr(), 1201);
    EXPECT_EQ(w.RecordNumber(), 3u);  // back where it was
    // No record was added with 1201, so the second number comes from the remembered count and not
    // from another scan.
    EXPECT_EQ(w.NextWrzNr(), 1202);
    // a deleted record's number counts too, and the cache outlives the object
    WriteMainProfile("[Global]\nWDBPreOpen=0\n");
    CDatenbank& other = StartDb();
    // The profile switches off opening at start, so the table must be opened here before it is
    // used.
    other.SetWaermeDbOpen(true);
    ASSERT_EQ(other.WaermeDB()->Go(2), DbStatus::Ok);
    ASSERT_EQ(other.WaermeDB()->Table()->deleteRecord(), 0);
    // The deletion is written out before the table is closed, so that the reopened table shows it.
    ASSERT_EQ(other.WaermeDB()->Flush(), 0);
    other.SetWaermeDbOpen(false);
    other.SetWaermeDbOpen(true);
    // The restarted database scans afresh. Record 2 with 1200 is deleted but still counts; without
    // it the answer would be 301. Numbers of deleted records are therefore not given out again.
    EXPECT_EQ(other.WaermeDB()->NextWrzNr(), 1201);
    other.SetWaermeDbOpen(false);
    other.SetWaermeDbOpen(true);
    // Closing and reopening makes no new scan, which would give 1201 again. The table object is
    // fetched anew after each reopening instead of being kept.
    EXPECT_EQ(other.WaermeDB()->NextWrzNr(), 1202);
}

TEST_F(LookupTest, ConstructionTypesBySystemNumberAndName) {
    WriteSchemaTable(Path("BAUART"), TableId::Bauart, [](dbase::DbTable& t) {
        Add(t, {{"BEZEICHNUN", "Edelstahlrohr"}, {"SYSNR", "12"}, {"HERSTELLER", "3"}, {"WA", "0.0010"}, {"LAS_NHL", "T"}});
        Add(t, {{"BEZEICHNUN", "O'Briens Schacht"}, {"SYSNR", "40"}, {"HERSTELLER", "1"}, {"WA", "0.115"}});
        Add(t, {{"BEZEICHNUN", "Klinker \"rot\" [alt]"}, {"SYSNR", "41"}, {"HERSTELLER", "2"}, {"LAS_HL", "F"}});
    });
    CDatenbank& db = StartDb();
    CBauartTable& b = *db.Bauart();
    EXPECT_DOUBLE_EQ(b.GetWaBySysNr(12), 0.001);
    EXPECT_EQ(b.SelectedTag(), b.m_pTagPrimary);
    // A miss gives 0.0, the same as a stored zero, so the value alone does not show whether the
    // number exists.
    EXPECT_EQ(b.GetWaBySysNr(99), 0.0);
    // System 12 has LAS_NHL set. System 41 has LAS_HL stored as false, and an unknown number also
    // answers false.
    EXPECT_TRUE(b.IsLasSystem(12));
    EXPECT_FALSE(b.IsLasSystem(41));
    EXPECT_FALSE(b.IsLasSystem(99));
    EXPECT_EQ(b.GetBezeichnungBySysNr(40), "O'Briens Schacht");
    EXPECT_EQ(b.GetBezeichnungBySysNr(7), "");
    EXPECT_EQ(b.SelectedTag(), b.m_pTagPrimary);
    // names with every kind of quote find their record and nothing else
    std::uint32_t recno = 0;
    // The apostrophe is part of the name and must not end the text in the search. The record
    // number is an optional result; the calls below leave it out.
    EXPECT_TRUE(b.FindByBezeichnung("O'Briens Schacht", &recno));
    EXPECT_EQ(recno, 2u);
    EXPECT_TRUE(b.FindByBezeichnung("Klinker \"rot\" [alt]", &recno));
    EXPECT_EQ(recno, 3u);
    // No record has this name. Read as an expression, its .T. would make the condition true for
    // the first record.
    EXPECT_FALSE(b.FindByBezeichnung("x' .OR. .T. .OR. 'y"));
    EXPECT_FALSE(b.FindByBezeichnung("x\" .OR. .T. .OR. \"y"));
    EXPECT_FALSE(b.FindByBezeichnung("Beton"));
    EXPECT_TRUE(b.FindByBezeichnung("Edelstahlrohr"));
}

TEST_F(LookupTest, MaterialsByNameAndTheirList) {
    WriteSchemaTable(Path("MATERIAL"), TableId::Material, [](dbase::DbTable& t) {
        Add(t, {{"BEZ", "Stahl"}, {"MATNR", "17"}, {"EROHR", "T"}});
        Add(t, {{"BEZ", "Luftschicht"}, {"MATNR", "3"}, {"LUFT", "T"}});
        Add(t, {{"BEZ", "Mineralwolle"}, {"MATNR", "9"}, {"DAEMM", "T"}, {"EROHR", "F"}});
        Add(t, {{"BEZ", "Edelstahl"}, {"MATNR", "1"}, {"EROHR", "T"}, {"WAND", "T"}});
    });
    CDatenbank& db = StartDb();
    CMaterialTable& m = *db.Material();
    // The beginning of a name is enough: "Mineral" finds Mineralwolle.
    EXPECT_TRUE(m.SeekBez("Mineral"));
    EXPECT_EQ(m.MATNR.AsInt(), 9);
    EXPECT_FALSE(m.SeekBez("Beton"));
    EXPECT_EQ(m.SelectedTag(), m.m_pTagPrimary);

    CListModel list;
    // Mask 2 takes the materials with EROHR true, in MATNR order and not in record order.
    // Mineralwolle has EROHR false and stays out.
    m.FillCombo(list, 2, false, false);
    ASSERT_EQ(list.GetCount(), 2);  // by MATNR: Edelstahl (1), Stahl (17)
    EXPECT_EQ(list.GetLBText(0), "Edelstahl");
    EXPECT_EQ(list.GetLBText(1), "Stahl");
    // Item data is the negative material number, so a reader must turn the sign to get 17.
    EXPECT_EQ(list.GetItemData(1), -17);
    // This call keeps the two rows already there and puts "-" before its own. The mask 1 | 8 adds
    // the LUFT and DAEMM materials, again by MATNR, 3 before 9: 2 + 1 + 2 = 5 rows.
    m.FillCombo(list, 1 | 8, true, true);
    ASSERT_EQ(list.GetCount(), 5);
    EXPECT_EQ(list.GetLBText(2), "-");
    EXPECT_EQ(list.GetLBText(3), "Luftschicht");
    EXPECT_EQ(list.GetLBText(4), "Mineralwolle");
    // The earlier rows are cleared again. Edelstahl has both EROHR and WAND set but is listed
    // once, so four materials give four rows.
    m.FillCombo(list, 0xFFFF, false, false);
    EXPECT_EQ(list.GetCount(), 4);
}

// The characteristic rows of a material as the walls ask for them: by
// temperature; STR() rounds a thickness below 1 m away, so rows of one
// temperature keep their record order.
TEST_F(LookupTest, CharacteristicRowsSortedByTemperature) {
    WriteSchemaTable(Path("MATKENNW"), TableId::MatKennw, [](dbase::DbTable& t) {
        Add(t, {{"MATNR", "5"}, {"TEMP", "200"}, {"SDICKE", "0.02"}, {"WLZ", "0.3"}});
        Add(t, {{"MATNR", "6"}, {"TEMP", "0"}, {"WLZ", "9"}});
        Add(t, {{"MATNR", "5"}, {"TEMP", "20"}, {"SDICKE", "0.05"}, {"WLZ", "0.2"}});
        Add(t, {{"MATNR", "5"}, {"TEMP", "20"}, {"SDICKE", "0.01"}, {"WLZ", "0.1"}});
        Add(t, {{"MATNR", "5"}, {"TEMP", "0"}, {"WLZ", "0.05"}});
    });
    CDatenbank& db = StartDb();
    CMatKennwTable& k = *db.MatKennw();
    // STR() pads numbers on the left to one width, so comparing the joined text puts 20 before
    // 200. The filter keeps out material 6.
    ASSERT_EQ(k.SetQuery(text::Format("MATNR=%d", 5), "STR(TEMP)+STR(SDICKE)"), 0);
    std::vector<double> wlz;
    // The query has its own top and skip calls; the loop ends at the first status other than Ok.
    for (DbStatus st = k.QueryTop(); st == DbStatus::Ok; st = k.QuerySkip()) wlz.push_back(k.WLZ.AsDouble());
    // At 20 degrees 0.2 comes before 0.1, as in the file. Sorting by thickness would turn them
    // round, since 0.01 is less than 0.05.
    EXPECT_EQ(wlz, (std::vector<double>{0.05, 0.2, 0.1, 0.3}));
}

TEST_F(LookupTest, ManufacturerNumbersAndPrintNames) {
    WriteSchemaTable(Path("HERSTELL"), TableId::Herstell, [](dbase::DbTable& t) {
        Add(t, {{"HERSTELLER", "Velar"}, {"HNR", "517"}, {"NAME", "Velar Abgastechnik"}});
        Add(t, {{"HERSTELLER", "D'Amico"}, {"HNR", "12"}});
        Add(t, {{"HERSTELLER", "Zeta"}, {"HNR", "13"}});
    });
    CDatenbank& db = StartDb();
    CHerstellTable& h = *db.Herstell();
    EXPECT_EQ(h.FindHnr("D'Amico"), 12);
    EXPECT_EQ(h.FindHnr("Velar"), 517);
    EXPECT_EQ(h.FindHnr("Niemand"), -1);
    // The name is compared as text. As a condition it would be true for the first manufacturer and
    // return its number.
    EXPECT_EQ(h.FindHnr("x' .OR. 'a'='a"), -1);
    EXPECT_EQ(h.GetNameByHnr(517), "Velar Abgastechnik");
    EXPECT_EQ(h.GetNameByHnr(12), "D'Amico");  // no print name: the manufacturer
    EXPECT_EQ(h.GetNameByHnr(99), "");
}

// Packing builds the index anew: the class's tag handles and the selected
// tag are bound to the new one, so seeks go on working.
TEST_F(LookupTest, PackKeepsTheTagsUsable) {
    WriteSchemaTable(Path("HERSTELL"), TableId::Herstell, [](dbase::DbTable& t) {
        Add(t, {{"HERSTELLER", "Alt"}, {"HNR", "3"}, {"VONWAS", "2"}});
        Add(t, {{"HERSTELLER", "Kaminwerk"}, {"HNR", "501"}, {"VONWAS", "2"}});
        Add(t, {{"HERSTELLER", "Kesselbau"}, {"HNR", "5003"}, {"VONWAS", "1"}});
    });
    CDatenbank& db = StartDb();
    CHerstellTable& h = *db.Herstell();
    // KEY_V is selected before packing, so the test can see that the selection is carried over to
    // the new index.
    h.SelectTag(h.m_pTagKeyV);
    ASSERT_EQ(h.Go(1), DbStatus::Ok);
    ASSERT_EQ(h.Table()->deleteRecord(), 0);
    // Packing removes the deleted record for good, and the remaining two move up.
    ASSERT_EQ(h.Pack(), 0);
    EXPECT_EQ(h.RecordCount(), 2u);
    ASSERT_NE(h.SelectedTag(), nullptr);
    EXPECT_EQ(h.SelectedTag()->name(), "KEY_V");
    // Name and handle are both checked: a tag of the right name would not help if m_pTagKeyV still
    // pointed to the old index.
    EXPECT_EQ(h.SelectedTag(), h.m_pTagKeyV);
    // The removed manufacturer also had VONWAS 2 and stood first in the file, so finding Kaminwerk
    // shows that the new index has no entry left for it.
    ASSERT_EQ(h.Seek(2.0), DbStatus::Ok);
    EXPECT_EQ(FieldText(h.HERSTELLER), "Kaminwerk");
    h.SelectTag(h.m_pTagPrimary);
    // The second tag must work as well; it finds the manufacturer by HNR.
    ASSERT_EQ(h.Seek(5003.0), DbStatus::Ok);
    EXPECT_EQ(FieldText(h.HERSTELLER), "Kesselbau");
}

TEST_F(LookupTest, FansCurvesAndDiagramBounds) {
    WriteSchemaTable(Path("SAUGER"), TableId::Sauger, [](dbase::DbTable& t) {
        Add(t, {{"BEZEICHNUN", "RS 1"}, {"A", "0"}, {"B", "-0.0001"}, {"C", "0.01"}, {"D", "120"}, {"VOLMAX", "1000"},
                {"VOLMIN", "10"}, {"BMP", "rs1"}, {"OMEGA", "12.5"}});
        Add(t, {{"BEZEICHNUN", "RS 2"}, {"D", "100"}, {"VOLMAX", "999.5"}});
    });
    CDatenbank& db = StartDb();
    CSaugerTable& s = *db.Sauger();
    SaugerKennlinie k;
    // Reading a curve also makes it the current one: CalcDruck and GetDiagramMax take no record
    // number and work with the fan read last, so this call must come first.
    ASSERT_TRUE(s.ReadKennlinie(1, k));
    EXPECT_EQ(k.d, 120.0);
    EXPECT_EQ(k.b, -0.0001);
    EXPECT_EQ(k.volMax, 1000.0);
    EXPECT_EQ(k.volMin, 10.0);
    EXPECT_EQ(k.bmp, "rs1");
    EXPECT_EQ(k.omega, 12.5);
    // At flow 100 the terms are -0.0001 * 100 * 100 = -1, 0.01 * 100 = 1 and the constant 120.
    EXPECT_NEAR(s.CalcDruck(100.0), -1.0 + 1.0 + 120.0, 1e-9);
    double p = 0, v = 0;
    s.GetDiagramMax(p, v);
    // The bounds lie above the fan's values: 120 goes up to 150, and the flow of 1000 up to 1500.
    EXPECT_EQ(p, 150.0);
    EXPECT_EQ(v, 1500.0);
    ASSERT_TRUE(s.ReadKennlinie(2, k));
    s.GetDiagramMax(p, v);
    EXPECT_EQ(p, 150.0);   // an exact multiple steps one further up
    // 999.5 is below 1000 and goes up to it, while exactly 1000 led to 1500 for the first fan.
    EXPECT_EQ(v, 1000.0);
    EXPECT_FALSE(s.ReadKennlinie(3, k));
}

TEST_F(LookupTest, FlapValuesByRecordNumber) {
    WriteSchemaTable(Path("ZETAZUB"), TableId::ZetaZub, [](dbase::DbTable& t) {
        Add(t, {{"HERSTELLER", "Allgemein"}, {"ZOFFEN", "1.2"}, {"ZZU", "50"}, {"POFFEN", "0"}, {"TYP", "2"}});
        Add(t, {{"HERSTELLER", "Allgemein"}, {"ZOFFEN", "3.7"}, {"ZZU", "4.2"}, {"POFFEN", "8.5"}, {"TYP", "1"}});
    });
    CDatenbank& db = StartDb();
    CZetaZubTable& z = *db.ZetaZub();
    // The outputs start at -1, a value no record holds, so an output left unset would show.
    double p = -1, zo = -1;
    int flag = -1;
    z.GetOffenValue(p, zo, flag, 1);
    EXPECT_EQ(p, 0.0);
    EXPECT_EQ(zo, 1.2);
    EXPECT_EQ(flag, 0);
    // Record 2 has both POFFEN 8.5 and ZOFFEN 3.7, but the pressure alone is returned, with flag
    // 1. Record 1 returned its ZOFFEN with flag 0, so the flag tells the caller which of the two
    // values to use.
    z.GetOffenValue(p, zo, flag, 2);
    EXPECT_EQ(p, 8.5);
    EXPECT_EQ(zo, 0.0);
    EXPECT_EQ(flag, 1);
    // A missing record sets both values to zero and the flag to 1, the same flag as for a pressure
    // value.
    z.GetOffenValue(p, zo, flag, 9);
    EXPECT_EQ(p, 0.0);
    EXPECT_EQ(zo, 0.0);
    EXPECT_EQ(flag, 1);
    double a = -1, b = -1;
    z.GetZetaOffenZu(a, b, 2);
    EXPECT_EQ(a, 3.7);
    EXPECT_EQ(b, 4.2);
    // Record numbers start at 1, so 0 names no record and both values become zero.
    z.GetZetaOffenZu(a, b, 0);
    EXPECT_EQ(a, 0.0);
    EXPECT_EQ(b, 0.0);
    int i = 0, j = 0;
    // Decimals are cut off, not rounded: 3.7 becomes 3.
    z.GetOffenZuAsInt(i, j, 2);
    EXPECT_EQ(i, 3);
    EXPECT_EQ(j, 4);
    z.GetOffenZuAsInt(i, j, 3);  // beyond the table
    // The whole-number variant falls back to 1 and 6 for a missing record, where GetZetaOffenZu
    // gives zeros.
    EXPECT_EQ(i, 1);
    EXPECT_EQ(j, 6);
}

TEST_F(LookupTest, PlacesAltitudesAndPictures) {
    // Stands in for the document and notes the key and first argument of each call, so the test
    // can see what a lookup reports to it.
    struct Recorder : IDocumentQuery {
        std::vector<std::pair<int, std::intptr_t>> calls;
        std::intptr_t DocValue(int key, std::intptr_t a, std::intptr_t) override {
            calls.push_back({key, a});
            return 0;
        }
    } doc;
    // The recorder is declared before the guard and therefore outlives it.
    ScopedDocumentQuery guard(doc);
    WriteSchemaTable(Path("PLZORT"), TableId::PlzOrt, [](dbase::DbTable& t) {
        Add(t, {{"PLZ", "01067"}, {"ORT", "Dresden"}, {"LAND", "Deutschland"}, {"GEOH", "113"}, {"ID", "1"},
                {"JPG", "dd.jpg"}, {"LIEFER", "Lieferant A"}});
        Add(t, {{"PLZ", "01069"}, {"ORT", "Dresden Süd"}, {"LAND", "Deutschland"}, {"GEOH", "120"}, {"ID", "2"}});
        Add(t, {{"PLZ", "01067"}, {"ORT", "Dresden-Altstadt"}, {"LAND", "Sachsen"}, {"GEOH", "110"}, {"ID", "3"}});
    });
    CDatenbank& db = StartDb();
    CPlzOrtTable& p = *db.PlzOrt();
    std::string land = "alt";
    // Two places share this postal code, so the name decides: the third record gives 110 and not
    // the 113 of the first. A hit also passes the place's ID, here 3, to the document.
    EXPECT_EQ(p.GetGeoH("01067", "Dresden-Altstadt", &land), 110.0);
    EXPECT_EQ(land, "Sachsen");
    ASSERT_EQ(doc.calls.size(), 1u);
    EXPECT_EQ(doc.calls[0], (std::pair<int, std::intptr_t>{DocKey::kSetLocationNumber, 3}));
    EXPECT_EQ(p.GetGeoH("01067", "Dresden-", &land), -99.0);  // the name must be equal
    // A miss clears the country instead of leaving the one from the call before.
    EXPECT_EQ(land, "");
    EXPECT_EQ(p.GetGeoH("", "Dresden"), -99.0);
    EXPECT_EQ(p.GetGeoH("99999", "Dresden"), -99.0);
    std::string jpg, liefer;
    p.GetJpgLieferById(1, jpg, liefer);
    EXPECT_EQ(jpg, "dd.jpg");
    EXPECT_EQ(liefer, "Lieferant A");
    // An unknown ID empties both texts, so the values of place 1 do not remain.
    p.GetJpgLieferById(7, jpg, liefer);
    EXPECT_EQ(jpg, "");
    EXPECT_EQ(liefer, "");
    EXPECT_EQ(p.SelectedTag(), p.m_pTagPlz);

    CListModel list;
    list.AddString("stale");
    std::string place;
    // The old row is removed first. With an empty place the first match is written to it and
    // selected, and the result true tells the caller that the place was filled in.
    EXPECT_TRUE(p.FillOrtCombo("01067", place, list));
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetLBText(0), "Dresden");
    EXPECT_EQ(list.GetLBText(1), "Dresden-Altstadt");
    EXPECT_EQ(place, "Dresden");
    EXPECT_EQ(list.GetCurSel(), 0);
    place = "Dresden-Altstadt";
    CListModel other;
    // A place that is already set is kept: the list is filled, but no row is selected, even though
    // the name is in it, and the result is false.
    EXPECT_FALSE(p.FillOrtCombo("01067", place, other));
    EXPECT_EQ(other.GetCount(), 2);
    EXPECT_EQ(other.GetCurSel(), -1);
    EXPECT_EQ(place, "Dresden-Altstadt");
}

TEST_F(LookupTest, PlacesTableWithoutId) {
    std::vector<dbase::DbFieldDef> fields = GetTableSchema(TableId::PlzOrt).fields;
    // Removal goes by position, so the schema must keep ID as its seventh field.
    fields.erase(fields.begin() + 6);  // ID
    // The tags are given by hand and use fields that are still there; the table has none on ID.
    WriteTable(Path("PLZORT"), fields, {{"PLZ", "PLZ", "", false, false}, {"KEYORT", "UPPER(LEFT(ORT,1))", "", false, false}},
               [](dbase::DbTable& t) { Add(t, {{"PLZ", "10115"}, {"ORT", "Berlin"}, {"GEOH", "34"}}); });
    CDatenbank& db = StartDb();
    CPlzOrtTable& p = *db.PlzOrt();
    ASSERT_TRUE(p.IsOpen());
    EXPECT_EQ(p.m_pTagId, nullptr);
    EXPECT_FALSE(p.ID.IsBound());
    // The altitude is found by postal code and name, so it does not depend on the ID column.
    EXPECT_EQ(p.GetGeoH("10115", "Berlin"), 34.0);
    std::string jpg = "x", liefer = "y";
    // With no ID to search by, the call behaves like a miss and empties the old text.
    p.GetJpgLieferById(1, jpg, liefer);
    EXPECT_EQ(jpg, "");
}

TEST_F(LookupTest, InfoTextsOtherDataAndPictures) {
    WriteSchemaTable(Path("INFODB"), TableId::InfoDb, [](dbase::DbTable& t) {
        Add(t, {{"INFOID", "7"}, {"INFO", "Text sieben"}});
        Add(t, {{"INFOID", "17"}, {"INFO", "Text siebzehn"}});
    });
    WriteSchemaTable(Path("SONST"), TableId::Sonst, [](dbase::DbTable& t) {
        Add(t, {{"KEY", "ZETA"}, {"BEZ", "Knick"}, {"WERTE", ";136;1;1;0;90"}});
        Add(t, {{"KEY", "ANDER"}, {"BEZ", "x"}});
        Add(t, {{"KEY", "ZETA2"}, {"BEZ", "nicht"}});
        Add(t, {{"KEY", "ZETA"}, {"BEZ", "Bogen"}, {"WERTE", ";137;1;0;0;0"}});
    });
    // The length must be given because of the zero bytes inside. 14 covers the six escaped bytes,
    // the seven of " binary" and the literal's closing zero.
    const std::string picture("\x01\x00\x00\x00\xff\xfe binary", 14);
    WriteSchemaTable(Path("KTRPICT"), TableId::KtrPict, [&](dbase::DbTable& t) {
        Add(t, {{"PICID", "4"}, {"KBZ", "Skizze"}});
        t.field("PICTURE")->assignBytes(picture);
    });
    CDatenbank& db = StartDb();
    CInfoDbTable& info = *db.InfoDb();
    EXPECT_EQ(info.FindInfo(7), "Text sieben");
    // INFOID is a text key with the number set to the right in three places, so 7 is sought as "
    // 7" and does not meet 17.
    EXPECT_EQ(info.Seek("  7"), DbStatus::Ok);
    EXPECT_EQ(info.FindInfo(17), "Text siebzehn");
    EXPECT_EQ(info.FindInfo(8), std::nullopt);

    const auto zeta = db.Sonst()->Entries("ZETA");
    // The key must be equal, so ZETA2 is not taken. Matching records need not lie together: the
    // first and the fourth are returned in file order.
    ASSERT_EQ(zeta.size(), 2u);
    EXPECT_EQ(zeta[0].bez, "Knick");
    EXPECT_EQ(zeta[0].werte, ";136;1;1;0;90");
    EXPECT_EQ(zeta[1].bez, "Bogen");

    // The picture comes back byte for byte, including its zeros and the bytes above 127.
    EXPECT_EQ(db.KtrPict()->LoadPicture(4), picture);
    EXPECT_EQ(db.KtrPict()->LoadPicture(5), std::nullopt);
}

TEST_F(LookupTest, FuelTagWrittenInUpperCaseReadsTheSame) {
    WriteTable(Path("BRST"), GetTableSchema(TableId::Brst).fields, {{"BRSTNR", "BRSTNR", "", false, false}},
               [](dbase::DbTable& t) {
                   for (const char* nr : {"5", "2", "9"}) Add(t, {{"BRSTNR", nr}, {"FLAG_A", "1"}, {"AKTIV", "T"}});
               });
    CDatenbank& db = StartDb();
    db.Brst()->LoadBrennstoffe(0);
    ASSERT_EQ(BrennstoffDaten().Count(), 3);
    // The records are stored as 5, 2, 9, so 2 in the first row shows that the tag was found and
    // used.
    EXPECT_EQ(BrennstoffDaten().Row(0).BRSTNR, 2);
    EXPECT_EQ(BrennstoffDaten().Row(2).BRSTNR, 9);
}

// A table that could not be opened: the lookups answer "not found".
TEST_F(LookupTest, LookupsWithoutATable) {
    // These files exist but hold no dBASE header, so opening them fails although nothing is
    // missing from the folder.
    for (const char* name : {"BAUART.DBF", "HERSTELL.DBF", "PLZORT.DBF", "SAUGER.DBF", "ZETAZUB.DBF", "BRST.DBF"})
        std::ofstream(dir() / name, std::ios::binary) << "damaged";
    CDatenbank& db = StartDb();
    // Damaged tables do not fail the start. Their objects are still made, and the calls below go
    // through them without a check for null.
    EXPECT_FALSE(db.OpenFailed());
    EXPECT_EQ(db.Bauart()->GetWaBySysNr(1), 0.0);
    EXPECT_FALSE(db.Bauart()->FindByBezeichnung("x"));
    EXPECT_EQ(db.Herstell()->FindHnr("x"), -1);
    EXPECT_EQ(db.Herstell()->GetNameByHnr(1), "");
    EXPECT_EQ(db.PlzOrt()->GetGeoH("1", "x"), -99.0);
    CListModel list;
    std::string best, selection;
    EXPECT_FALSE(db.Sauger()->FillSaugerList(list, 1, 1, best, 1, selection, 1, 1.2));
    EXPECT_EQ(list.GetCount(), 0);
    db.ZetaZub()->FillBezCombo(list, "x", "", 1);
    EXPECT_EQ(list.GetCount(), 0);
    int a = 0, b = 0;
    db.ZetaZub()->GetOffenZuAsInt(a, b, 1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 6);
    // The cache is made to look as if it held four rows, to show that a load empties it even when
    // its table is not open.
    BrennstoffDaten().nLastIndex = 3;
    db.Brst()->LoadBrennstoffe(0);
    EXPECT_EQ(BrennstoffDaten().Count(), 0);
}

}  // namespace
}  // namespace kestrel::test
