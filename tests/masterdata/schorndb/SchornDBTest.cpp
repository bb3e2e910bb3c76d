// The rules of the chimney-system maintenance over small fixture tables:
// manufacturer numbers, new and copied systems, the wall thickness, the
// couplings, the LAS rule, the cross-sections, deletion and navigation.

#include "masterdata/schorndb/SchornDB.h"

#include "tests/foundation/tables/TablesTestEnv.h"

#include <algorithm>
#include <deque>

namespace kestrel::test {
namespace {

// Checks the rules behind the chimney-system dialog without any controls. Helpers append records
// straight to the manufacturer, system and cross-section tables; a test then creates a CSchornDB,
// lets Init load the lists, the highest numbers and the first system, changes m_Werte as a dialog
// would and calls the action. Records that Init should see must be added before it. The logic and
// the tests use the same table objects, so an action's current record can be read directly, while
// a helper that searches moves it. Tests of pure value rules leave out Init and look at m_Werte
// alone.
class SchornDBTest : public TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        m_pDb = &StartDb();
        ASSERT_TRUE(Db().Bauart()->IsOpen());
    }
    CDatenbank& Db() { return *m_pDb; }

    // Appends a manufacturer directly, without the numbering rule. VONWAS 2 makes it one of
    // chimney systems, 1 one of heat generators. A failed ASSERT leaves only this helper, not the
    // calling test.
    void Hersteller(int hnr, const char* name, int vonWas) {
        CHerstellTable& h = *Db().Herstell();
        ASSERT_EQ(h.Table()->appendBlank(), dbase::DbStatus::Ok);
        h.HNR.AssignLong(hnr);
        h.VONWAS.AssignLong(vonWas);
        FieldAssign(h.HERSTELLER, name);
        h.Flush();
    }
    // Appends a single-layer system: -1 in S2 and S3 means no such layer, so WA is the inner wall
    // alone. A manufacturer number of 0 leaves the system without a maker.
    void System(int sysnr, int hnr, const char* name) {
        CBauartTable& b = *Db().Bauart();
        ASSERT_EQ(b.Table()->appendBlank(), dbase::DbStatus::Ok);
        b.SYSNR.AssignLong(sysnr);
        b.HERSTELLER.AssignLong(hnr);
        FieldAssign(b.BEZEICHNUN, name);
        b.S1.AssignLong(1);
        b.S2.AssignLong(-1);
        b.S3.AssignLong(-1);
        b.WA.AssignDouble(0.001);
        b.Flush();
    }
    // Appends a round inner cross-section (QFORM 0) without a shaft (QFORM_S -1).
    void Querschnitt(int sysnr, double weite1) {
        CQuerschnTable& q = *Db().Querschn();
        ASSERT_EQ(q.Table()->appendBlank(), dbase::DbStatus::Ok);
        q.SYSNR.AssignLong(sysnr);
        q.QFORM.AssignLong(0);
        q.QFORM_S.AssignLong(-1);
        q.WEITE1.AssignDouble(weite1);
        q.Flush();
    }
    // The cross-sections of a system as stored: WEITE1 each.
    std::vector<double> Weiten(int sysnr) {
        std::vector<double> out;
        CQuerschnTable& q = *Db().Querschn();
        for (std::uint32_t r = 1; r <= q.RecordCount(); ++r)
            if (q.Go(r) == dbase::DbStatus::Ok && !q.Table()->deleted() && q.SYSNR.AsInt() == sysnr)
                out.push_back(q.WEITE1.AsDouble());
        // Sorted so that tests can compare the sizes whatever order they are stored in.
        std::sort(out.begin(), out.end());
        return out;
    }
    // Goes to the system with that number; false when there is none.
    bool GeheZu(int sysnr) {
        // On success the table stays on the system found, so its fields can be read right after;
        // on failure it is left wherever the scan ended. Either way the position that CSchornDB
        // shares has moved.
        CBauartTable& b = *Db().Bauart();
        for (std::uint32_t r = 1; r <= b.RecordCount(); ++r)
            if (b.Go(r) == dbase::DbStatus::Ok && b.SYSNR.AsInt() == sysnr) return true;
        return false;
    }

    CDatenbank* m_pDb = nullptr;
};

TEST_F(SchornDBTest, NewManufacturersAreNumberedAbove500) {
    Hersteller(17, "Rohrwerk", 2);
    Hersteller(312, "Kaminwerk", 2);
    Hersteller(5003, "Kesselbau", 1);  // a heat-generator maker does not count
    struct Fall {
        int hoechste;  // added before the dialog opens; 0: none
        const char* name;
        int erwartet;
    };
    // The second case runs on the tables the first has changed: "Testbau" with 501 is already
    // there when 650 is added.
    for (const Fall f : {Fall{0, "Testbau", 501}, Fall{650, "Ofenbau", 651}}) {
        SCOPED_TRACE(f.name);
        if (f.hoechste) Hersteller(f.hoechste, "Schornsteinwerk", 2);
        CSchornDB s(&Db());
        s.Init();
        // The counter is the highest chimney-system manufacturer number, but at least 500. With 17
        // and 312 it is 500, so the first new name gets 501; after 650 has been added the next
        // gets 651.
        EXPECT_EQ(s.m_nHerstellerZaehler, f.hoechste ? f.hoechste : 500);
        // Queued before Neu, which asks whether to clear the values.
        prompter.Answer(MsgAnswer::No);
        s.Neu();
        s.m_Werte.hersteller = f.name;
        ASSERT_TRUE(s.Speichern());
        EXPECT_EQ(s.m_nHersteller, f.erwartet);
        // The search also makes the manufacturer current for the VONWAS check that follows.
        EXPECT_EQ(Db().Herstell()->FindHnr(f.name), f.erwartet);
        EXPECT_EQ(Db().Herstell()->VONWAS.AsInt(), 2);
        EXPECT_EQ(Db().Bauart()->HERSTELLER.AsInt(), f.erwartet);
        // A known name keeps its number and adds no manufacturer.
        const auto anzahl = Db().Herstell()->RecordCount();
        // The system was stored just before and is no longer new, so this save changes it in place
        // and only its manufacturer moves to 17.
        s.m_Werte.hersteller = "Rohrwerk";
        ASSERT_TRUE(s.Speichern());
        EXPECT_EQ(s.m_nHersteller, 17);
        EXPECT_EQ(Db().Herstell()->RecordCount(), anzahl);
    }
    CSchornDB s(&Db());
    s.Init();
    // Sorted by name. Kesselbau is absent because its VONWAS is 1.
    EXPECT_EQ(s.m_Hersteller, (std::vector<std::string>{"Kaminwerk", "Ofenbau", "Rohrwerk", "Schornsteinwerk", "Testbau"}));
}

TEST_F(SchornDBTest, NewSystemTakesTheNextNumber) {
    System(7, 0, "Schamotte");
    System(12, 0, "Edelstahl");
    CSchornDB s(&Db());
    s.Init();
    // The next number comes from the highest in the table, while the first system, 7, is the one
    // shown.
    EXPECT_EQ(s.m_nMaxSysNr, 12);
    ASSERT_EQ(s.m_nSysNr, 7);
    EXPECT_EQ(s.m_Werte.bezeichnung, "Schamotte");
    s.m_Werte.bezeichnung = "Schamotte neu";
    prompter.Answer(MsgAnswer::No);
    s.Neu();
    EXPECT_EQ(prompter.Requests().back().text, "Werte zurücksetzen ?");
    EXPECT_EQ(s.m_Werte.bezeichnung, "Schamotte neu");  // No keeps what is shown
    // Neu adds no record itself; it makes this save append one under 12 + 1 = 13 instead of
    // overwriting system 7.
    ASSERT_TRUE(s.Speichern());
    EXPECT_FALSE(s.m_bNeu);
    EXPECT_EQ(s.m_nSysNr, 13);
    ASSERT_EQ(Db().Bauart()->RecordCount(), 3u);
    ASSERT_TRUE(GeheZu(13));
    EXPECT_EQ(FieldText(Db().Bauart()->BEZEICHNUN), "Schamotte neu");
    ASSERT_TRUE(GeheZu(7));
    EXPECT_EQ(FieldText(Db().Bauart()->BEZEICHNUN), "Schamotte");  // the shown system is untouched

    // Yes clears the values; the record still waits for "&Speichern".
    s.m_Werte.s2 = 4;
    s.m_Werte.tmax = 400;
    prompter.Answer(MsgAnswer::Yes);
    s.Neu();
    EXPECT_EQ(s.m_Werte.bezeichnung, "");
    // Cleared means -1 for a layer, since 0 would not say "none".
    EXPECT_EQ(s.m_Werte.s2, -1);
    EXPECT_EQ(s.m_Werte.tmax, 0);
    EXPECT_EQ(Db().Bauart()->RecordCount(), 3u);
}

TEST_F(SchornDBTest, CopyTakesTheCrossSectionsUnderItsOwnNumber) {
    System(7, 0, "Schamotte");
    Querschnitt(7, 0.15);
    Querschnitt(7, 0.18);
    CSchornDB s(&Db());
    s.Init();
    EXPECT_EQ(s.m_Querschnitte, (std::vector<std::string>{"0.150", "0.180"}));
    // Unlike Neu, copying adds the system record at once, under 7 + 1 = 8; the cross-sections so
    // far exist only in the list held in memory.
    s.Kopieren();
    EXPECT_EQ(s.m_nSysNr, 8);
    ASSERT_EQ(Db().Bauart()->RecordCount(), 2u);
    EXPECT_EQ(Db().Bauart()->SYSNR.AsInt(), 8);
    EXPECT_EQ(FieldText(Db().Bauart()->BEZEICHNUN), "Schamotte");
    EXPECT_TRUE(Weiten(8).empty());  // the cross-sections come with the save
    ASSERT_TRUE(s.Speichern());
    EXPECT_EQ(Weiten(8), (std::vector<double>{0.15, 0.18}));
    // The source keeps its own two: saving writes under the new number and does not move them.
    EXPECT_EQ(Weiten(7), (std::vector<double>{0.15, 0.18}));
}

TEST_F(SchornDBTest, TotalWallThicknessFollowsTheSecondLayer) {
    System(7, 0, "Dreischalig");
    CSchornDB s(&Db());
    s.Init();
    SchornDBWerte& w = s.m_Werte;
    // Without las the LAS rule would clear the outer layers this test needs.
    w.las = true;
    w.wangendicke = 0.002;
    w.s2 = 3;
    w.w2 = 0.03;
    w.s3 = 4;
    w.w3 = 0.05;
    ASSERT_TRUE(s.Speichern());
    // The sum of the three layers: 0.002 + 0.03 + 0.05 = 0.082. W1 keeps the inner wall by itself,
    // or it could not be told apart from the total later.
    EXPECT_DOUBLE_EQ(Db().Bauart()->WA.AsDouble(), 0.082);
    EXPECT_DOUBLE_EQ(Db().Bauart()->W1.AsDouble(), 0.002);
    s.LoadRecord();
    EXPECT_DOUBLE_EQ(w.wangendicke, 0.002);  // from W1 while a 2nd layer is there
    // Only the second layer is taken away. The third is not reset by the test, and still WA
    // becomes the inner wall alone, 0.004.
    w.s2 = -1;
    w.wangendicke = 0.004;
    ASSERT_TRUE(s.Speichern());
    EXPECT_DOUBLE_EQ(Db().Bauart()->WA.AsDouble(), 0.004);
    // Set to 0 first, so that the 0.004 can only come from the record.
    w.wangendicke = 0;
    s.LoadRecord();
    EXPECT_DOUBLE_EQ(w.wangendicke, 0.004);  // from WA without one
}

TEST_F(SchornDBTest, CouplingsBetweenTokensAndValues) {
    // No Init: the couplings need no record. Setting a value triggers nothing by itself; the
    // matching handler has to be called to carry it over to its partner.
    CSchornDB s(&Db());
    SchornDBWerte& w = s.m_Werte;
    w.wdw = 0.44;
    s.WdwVerlassen();
    EXPECT_EQ(w.klass.rcode, "R44");
    // Group 1 reaches from 0.4 to below 0.65, so 0.44 falls into it; 0.29 below belongs to group
    // 2, from 0.22 to below 0.4.
    EXPECT_EQ(w.wdwGruppe, 1);
    w.wdw = 0.29;
    s.WdwVerlassen();
    EXPECT_EQ(w.klass.rcode, "R29");
    // Zeroed so that the 0.29 must come from the code: R29 read as 29 hundredths.
    w.wdw = 0;
    w.klass.rcode = "R29";
    s.RCodeGetippt();
    EXPECT_DOUBLE_EQ(w.wdw, 0.29);
    EXPECT_EQ(w.wdwGruppe, 2);
    w.klass.rcode = "R2";  // not a whole code: the value stays
    s.RCodeGetippt();
    EXPECT_DOUBLE_EQ(w.wdw, 0.29);
    w.wdwGruppe = 2;  // "II"
    s.WdwGruppeGewaehlt();
    // Choosing a group sets its lower limit, which here replaces the more exact 0.29 by 0.22.
    EXPECT_DOUBLE_EQ(w.wdw, 0.22);
    w.tmax = 80;
    s.TmaxVerlassen();
    // The class is padded to three digits, so 80 gives "T080".
    EXPECT_EQ(w.klass.temperatur, "T080");
    w.klass.temperatur = "T400";
    s.TemperaturklasseGeaendert();
    EXPECT_DOUBLE_EQ(w.tmax, 400);
    EXPECT_FALSE(s.KlassifizierungFrei());
    w.klass.temperatur = "-";
    s.TemperaturklasseGeaendert();
    // "-" is no temperature class: the maximum temperature falls to 0 and the classification
    // becomes free text.
    EXPECT_DOUBLE_EQ(w.tmax, 0);
    EXPECT_TRUE(s.KlassifizierungFrei());
    w.klass.kondensat = "W";
    s.KondensatGewaehlt();
    // The pair works both ways: "W" sets fu, and clearing fu puts the token back to "D". Pressure
    // class and pue do the same below with "H1" and "N1".
    EXPECT_TRUE(w.fu);
    w.fu = false;
    s.FuGeklickt();
    EXPECT_EQ(w.klass.kondensat, "D");
    w.klass.druck = "H1";
    s.DruckklasseGewaehlt();
    EXPECT_TRUE(w.pue);
    w.pue = false;
    s.UeberdruckGeklickt();
    EXPECT_EQ(w.klass.druck, "N1");
}

TEST_F(SchornDBTest, WithoutLasTheOuterLayersGo) {
    CSchornDB s(&Db());
    SchornDBWerte& w = s.m_Werte;
    w.las = false;
    w.lasNhl = true;
    w.s2 = 3;
    w.s3 = 4;
    w.w2 = 0.03;
    w.w3 = 0.05;
    w.rauSen = 0.002;
    w.formSchacht = 1;
    // LasRegel has to be called after las changes; assigning the flag alone leaves the layers as
    // they were.
    s.LasRegel();
    EXPECT_FALSE(w.lasNhl);
    EXPECT_FALSE(s.SchichtenAktiv());
    EXPECT_FALSE(s.LasGeschlossenAktiv());
    EXPECT_EQ(w.s2, -1);
    EXPECT_EQ(w.s3, -1);
    EXPECT_EQ(w.formSchacht, -1);
    // None of the three is negative, so a sum of 0 means that each of them is 0.
    EXPECT_EQ(w.w2 + w.w3 + w.rauSen, 0);
    w.las = true;
    w.s2 = 3;
    s.LasRegel();
    EXPECT_TRUE(s.SchichtenAktiv());
    // With las set the rule leaves a chosen layer alone.
    EXPECT_EQ(w.s2, 3);
}

TEST_F(SchornDBTest, GoToASystemNumber) {
    System(7, 0, "Schamotte");
    System(12, 0, "Edelstahl");
    CSchornDB s(&Db());
    s.Init();
    s.m_Werte.sysnrGo = 12;
    EXPECT_TRUE(s.Gehe());
    EXPECT_EQ(s.m_Werte.bezeichnung, "Edelstahl");
    s.m_Werte.sysnrGo = 99;
    EXPECT_FALSE(s.Gehe());
    EXPECT_EQ(prompter.Requests().back().text, "Systemnummer nicht vorhanden");
    // An unknown number gives the message and false; the system shown before, 12, stays.
    EXPECT_EQ(s.m_nSysNr, 12);
}

// One size per entry: the inner part, then the shaft part when a shaft shape
// is chosen; the lines are stored with the shapes chosen at saving.
TEST_F(SchornDBTest, CrossSectionsEnteredStoredAndReadBack) {
    System(7, 0, "Mit Schacht");
    CSchornDB s(&Db());
    s.Init();
    SchornDBWerte& w = s.m_Werte;
    w.las = true;
    w.wangendicke = 0.002;
    w.w3 = 0.03;
    w.form = 0;
    w.formSchacht = 1;
    std::vector<std::string> codes;
    // Two entries take up to two answers each, first the inner part and then the shaft part;
    // nullopt is a cancelled input.
    std::deque<std::optional<std::string>> antworten = {"0,150 * 0,0050", "0,250", "0,120", std::nullopt};
    const auto eingabe = [&](const std::string& code) {
        codes.push_back(code);
        // Copied before pop_front, which destroys the element in the queue.
        auto a = antworten.front();
        antworten.pop_front();
        return a;
    };
    s.QuerschnittHinzu(eingabe);
    s.QuerschnittHinzu(eingabe);  // the shaft part cancelled: the inner part alone
    // Each entry asks with the code of the inner shape 0, "R*", and then with that of the shaft
    // shape 1, "Q*".
    EXPECT_EQ(codes, (std::vector<std::string>{"R*", "Q*", "R*", "Q*"}));
    // Sorted, so the size entered second stands first.
    EXPECT_EQ(s.m_Querschnitte, (std::vector<std::string>{"0.120", "0.150 * 0.0050(0.250)"}));
    ASSERT_TRUE(s.Speichern());
    CQuerschnTable& q = *Db().Querschn();
    ASSERT_EQ(q.RecordCount(), 2u);
    // Records follow the sorted list: 1 is 0.120, 2 is the size with the shaft.
    ASSERT_EQ(q.Go(2), dbase::DbStatus::Ok);
    EXPECT_DOUBLE_EQ(q.WEITE1.AsDouble(), 0.15);
    EXPECT_DOUBLE_EQ(q.WEITE2.AsDouble(), 0);
    EXPECT_DOUBLE_EQ(q.WA.AsDouble(), 0.005);
    EXPECT_DOUBLE_EQ(q.W1_S.AsDouble(), 0.25);
    EXPECT_DOUBLE_EQ(q.W2_S.AsDouble(), 0);
    EXPECT_DOUBLE_EQ(q.WA_S.AsDouble(), 0.03);  // the 3rd layer
    EXPECT_EQ(q.QFORM_S.AsInt(), 1);
    ASSERT_EQ(q.Go(1), dbase::DbStatus::Ok);
    EXPECT_EQ(q.QFORM_S.AsInt(), 1);  // one shape for every line

    s.LoadRecord();
    // The shaft thickness entered as nothing was stored as 0.03 and now shows up in the text. The
    // first line has no shaft width, so no shaft part appears despite its shaft shape.
    EXPECT_EQ(s.m_Querschnitte, (std::vector<std::string>{"0.120", "0.150 * 0.0050(0.250 * 0.0300)"}));
    // This changes the list only; the table follows with the next save.
    s.QuerschnittLoeschen(0);
    EXPECT_EQ(s.m_Querschnitte.size(), 1u);
    s.QuerschnitteLeeren();
    ASSERT_TRUE(s.Speichern());
    // Saving replaces the stored cross-sections by the list, so an empty list removes them.
    EXPECT_EQ(q.RecordCount(), 0u);
}

TEST_F(SchornDBTest, DeleteAndWalkTheSystems) {
    Hersteller(501, "Kaminwerk", 2);
    System(7, 0, "Schamotte");
    System(12, 501, "Kamin A");
    System(14, 501, "Kamin B");
    // Stored in the opposite order to the systems, so deletion has to go by SYSNR and not by
    // position.
    Querschnitt(12, 0.2);
    Querschnitt(7, 0.15);
    CSchornDB s(&Db());
    s.Init();
    EXPECT_EQ(s.m_Werte.bezeichnung, "Schamotte");
    EXPECT_EQ(s.m_Werte.hersteller, "");
    // At the first system either return value is accepted, as long as a true one still shows
    // "Schamotte".
    EXPECT_FALSE(s.Vorheriger() && s.m_Werte.bezeichnung != "Schamotte");
    EXPECT_TRUE(s.Naechster());
    EXPECT_EQ(s.m_Werte.bezeichnung, "Kamin A");
    EXPECT_EQ(s.m_Werte.hersteller, "Kaminwerk");
    EXPECT_TRUE(s.Letzter());
    EXPECT_EQ(s.m_Werte.bezeichnung, "Kamin B");
    EXPECT_TRUE(s.Naechster());  // at the end: the last again
    EXPECT_EQ(s.m_Werte.bezeichnung, "Kamin B");
    // Choosing a manufacturer goes to its first system, 12, and loads that system's
    // cross-sections.
    EXPECT_TRUE(s.HerstellerGewaehlt("Kaminwerk"));
    EXPECT_EQ(s.m_Werte.bezeichnung, "Kamin A");
    EXPECT_EQ(s.m_Querschnitte, (std::vector<std::string>{"0.200"}));
    // A name that would end its quotes early finds nothing and changes nothing.
    EXPECT_FALSE(s.HerstellerGewaehlt("x' .or. VONWAS=2 .or. 'a'='a"));
    EXPECT_EQ(s.m_nHersteller, 501);

    // Deletes the current system, 12, along with its cross-sections; the 0.15 of system 7 must
    // remain.
    s.Loeschen();
    EXPECT_TRUE(Weiten(12).empty());
    EXPECT_EQ(Weiten(7), (std::vector<double>{0.15}));
    EXPECT_EQ(Db().Bauart()->RecordCount(), 2u);
    EXPECT_FALSE(GeheZu(12));
    EXPECT_EQ(s.m_Werte.bezeichnung, "Kamin B");  // the manufacturer's first system now
}

}  // namespace
}  // namespace kestrel::test
