// The heat generator's texts: the WRZ and WIDERSTAND elements, the value
// info window, the listings and the print rows.

#include "foundation/app/RecordingPageFactory.h"
#include "tests/components/heat/HeatTestEnv.h"

#include <gtest/gtest.h>

namespace kestrel::test {
namespace {

// Fills one CWaerme in memory and compares the texts, rows and pages it produces, without any
// project file. The set-up gives it occupancy 1, position 2 and a named fuel, which come back in
// the expected elements and row numbers. Rows are looked up by their label column, and the tests
// clear the row vector between calls so that only the latest output is searched. Much of the
// output also depends on state outside the record: the kind of heat generator in the structure,
// the fuel cache, the decimal separator and the multiple-occupancy switch of the document. The
// tests change these between calls on the same object.
class WaermeAusgabe : public HeatTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, because the lines below use the fuel cache and the
        // structure of the base class.
        HeatTest::SetUp();
        // No test here sets m_Brennstoff, so the record stays on row 0 and this text is the fuel
        // name in all expected output.
        BrennstoffDaten().rows[0].nResId = 20002;  // "Erdgas H - ohne Gebläse"
        w = std::make_unique<CWaerme>(structure.get());
        w->m_nNummer = 1;
        w->m_nSubNummer = 2;
    }
    // The list holds the records by pointer, so the returned reference stays valid when more steps
    // are added. The last-step index of the heat generator is left alone.
    CRechnen& AddStep(int set) {
        auto& steps = w->GetSchritte(set);
        steps.push_back(std::make_unique<CRechnen>());
        return *steps.back();
    }
    std::vector<std::string> Labels(const AusgabeZeilen& lines) const {
        std::vector<std::string> labels;
        for (const auto& l : lines) labels.push_back(l->m_Spalte[CAusgabeZeile::kBezeichnung]);
        return labels;
    }
    // Returns the first row with this label, or null if there is none. The row still belongs to
    // the list, so the pointer must not be used after the list is cleared.
    const CAusgabeZeile* Find(const AusgabeZeilen& lines, const std::string& label) const {
        for (const auto& l : lines)
            if (l->m_Spalte[CAusgabeZeile::kBezeichnung] == label) return l.get();
        return nullptr;
    }
    std::unique_ptr<CWaerme> w;
};

TEST_F(WaermeAusgabe, WrzElementOfARectangularOutlet) {
    w->m_QForm.SetValue(2);
    w->m_dL1.SetValue(0.2);
    w->m_dL2.SetValue(0.3);
    w->m_dDHW.SetValue(0.24);
    // The double quotes must come out as single ones, since the attribute value itself stands in
    // double quotes. The ampersand and the umlauts in the next line are written unchanged.
    w->m_Typ.SetValue("Therm \"24\"");
    w->m_Hersteller.SetValue("Kessel & Söhne");
    w->m_Baujahr.SetValue("2005");
    w->m_dFeuFlaeche.SetValue(0.0);
    w->m_dQnVL.SetValue(24.0);
    w->m_dTwVL.SetValue(140.0);
    // Starting with some text proves that WriteXml appends to the string and does not replace it.
    std::string text = "<X>";
    w->WriteXml(text, 0);
    EXPECT_EQ(text,
              "<X><WRZ BELEGUNG=1 POS=2 QFORM=\"RECHTECK\" DURCHM=0.200 DURCHM2=0.300 TYP=\"Therm '24'\" "
              "HERSTELL=\"Kessel & Söhne\" BRENNSTOFF=\"Erdgas H - ohne Gebläse\" BAUJAHR=\"2005\" FEUERRAUM=0.0000 "
              "NENNWL=24.0 PWU=\"NEIN\" TW=140.0>");
    // A round outlet writes its diameter; an open fireplace names its fuel so.
    w->m_QForm.SetValue(0);
    // Any earlier output had PWU="NEIN"; this flag alone turns it to "JA". DURCHM now comes from
    // m_dDHW (0.24 gives 0.240), while DURCHM2 still carries m_dL2.
    w->m_nUeberdruckEingabe = 1;
    structure->artWrz = ArtWrz::kOffenerKamin;
    text.clear();
    w->WriteXml(text, 0);
    EXPECT_NE(text.find("QFORM=\"RUND\" DURCHM=0.240 DURCHM2=0.300"), std::string::npos) << text;
    EXPECT_NE(text.find("BRENNSTOFF=\"Offener Kamin (Erdgas H - ohne Gebläse)\""), std::string::npos) << text;
    EXPECT_NE(text.find("PWU=\"JA\""), std::string::npos);
}

TEST_F(WaermeAusgabe, ResistanceElementsByType) {
    struct Entry {
        int type, count;
        double angle;
        const char* name;
    };
    // Seven entries give six elements: the third has a count of 0 and is skipped. Types 1, 12 and
    // 7 write their angle, whereas type 13 writes 0 in spite of its 45 degrees. The name appears
    // only for the two types that come out as UNBEKANNT, 13 and 19.
    const Entry entries[] = {{1, 2, 90.0, "Knick"}, {13, 1, 45.0, "Sonder \"1\""}, {5, 0, 30.0, "leer"},
                             {19, 3, 0.0, "Klappe"}, {15, 1, 0.0, "Übergang"},  {12, 1, 45.0, "Abzweig"},
                             {7, 1, 45.0, "Bogen"}};
    for (std::size_t i = 0; i < std::size(entries); ++i) {
        ZetaEntry& e = w->m_Zeta.m_Entries[i];
        e.m_nType = entries[i].type;
        e.m_Count.SetValue(entries[i].count);
        e.m_Angle.SetValue(entries[i].angle);
        e.m_Name.SetValue(entries[i].name);
    }
    std::string text;
    w->WriteWiderstandXml(text);
    EXPECT_EQ(text,
              "<WIDERSTAND ANZAHL=2 TYP=\"KNICK\" BEZEICHNUNG=\"\" WINKEL=90.0 DURCHM=0>"
              "<WIDERSTAND ANZAHL=1 TYP=\"UNBEKANNT\" BEZEICHNUNG=\"Sonder \"1\"\" WINKEL=0 DURCHM=0>"
              "<WIDERSTAND ANZAHL=3 TYP=\"UNBEKANNT\" BEZEICHNUNG=\"Klappe\" WINKEL=0 DURCHM=0>"
              "<WIDERSTAND ANZAHL=1 TYP=\"UEBERG\" BEZEICHNUNG=\"\" WINKEL=0 DURCHM=0>"
              "<WIDERSTAND ANZAHL=1 TYP=\"ABZWEIGE\" BEZEICHNUNG=\"\" WINKEL=45.0 DURCHM=0>"
              "<WIDERSTAND ANZAHL=1 TYP=\"BOGEN\" BEZEICHNUNG=\"\" WINKEL=45.0 DURCHM=0>");
}

TEST_F(WaermeAusgabe, ValueInfoLines) {
    w->m_Hersteller.SetValue("Kessel");
    w->m_Typ.SetValue("T1");
    w->m_dQnVL.SetValue(24.0);
    w->m_dTwVL.SetValue(140.0);
    // Collects lines the way a caller does: the cursor starts at 0 and is passed by reference, so
    // GetValueLine can move it on until it returns false. The limit of 20 ends the loop even if
    // that never happens.
    auto all = [&](int step, int flag) {
        std::vector<ValueLine> out;
        int cursor = 0;
        ValueLine line;
        while (w->GetValueLine(cursor, line, step, flag) && out.size() < 20) out.push_back(line);
        return out;
    };
    EXPECT_TRUE(all(0, 0).empty()) << "only a validated heat generator has lines";
    w->SetStatus(kStatusValid);
    std::vector<ValueLine> lines = all(0, 0);
    ASSERT_EQ(lines.size(), 5u) << "without a step record the lines end after line 4";
    EXPECT_EQ(lines[0].label, "Kessel");
    EXPECT_EQ(lines[2].label, "Erdgas H - ohne Gebläse");
    EXPECT_EQ(lines[3].label, "Qn");
    EXPECT_EQ(lines[3].value, "24");
    EXPECT_EQ(lines[4].label, "Tw");

    CRechnen& r = AddStep(0);
    r.m_dRho.SetValue(0.8512);
    r.m_dW.SetValue(2.5);
    r.m_dPRges.SetValue(3.456);
    // The separator applies to values formatted from here on: 0.8512 is rounded to "0,85" and
    // 3.456 to "3,46".
    SetDecimalSeparator(",");
    BrennstoffDaten().rows[0].ATMO = 0;
    lines = all(0, 0);
    ASSERT_EQ(lines.size(), 11u);
    // Line 6 without overpressure input and without ATMO: empty, and counted.
    EXPECT_EQ(lines[6].label, "");
    EXPECT_EQ(lines[6].value, "");
    EXPECT_EQ(lines[7].label, "Dhw");
    EXPECT_EQ(lines[8].value, "0,85");
    EXPECT_EQ(lines[8].unit, "kg/m³");
    EXPECT_EQ(lines[10].label, "PR");
    EXPECT_EQ(lines[10].value, "3,46");
    // A fuel with ATMO shows the draught diverter's device pressure (none computed: 0).
    BrennstoffDaten().rows[0].ATMO = 7;
    lines = all(0, 0);
    EXPECT_EQ(lines[6].label, "Pwtat");
    EXPECT_EQ(lines[6].value, "0");
}

TEST_F(WaermeAusgabe, IntermediateResultsFillFiveColumns) {
    // Six steps are one more than the five value columns, so the last one must drop out. Nominal
    // mass flows run from 0.01 in step 0 to 0.06 in step 5.
    for (int i = 0; i < 6; ++i) {
        CRechnen& r = AddStep(0);
        r.m_dMassenstromNenn = 0.01 * (i + 1);
        r.m_dTgIst = 100.0 + i;
        r.m_dPR.SetValue(1.5 + i);
    }
    // Step 1's nominal mass flow is missing in set 0: set 1 has it.
    w->GetSchritte(0)[1]->m_dMassenstromNenn = 0.0;
    // Set 1 holds 0.5 in every step, but only step 1 may take it, because a 0 in set 0 counts as
    // missing. Columns 1, 2 and 5 therefore read 0.0100, 0.5000 and 0.0500.
    for (int i = 0; i < 6; ++i) AddStep(1).m_dMassenstromNenn = 0.5;

    AusgabeZeilen lines;
    int counter = 3;
    // The range asked for, 0 to 9, reaches past the six steps there are. The counter is only read
    // for the row number, 3 giving "03.1.2", and is not moved on as Print and AddAusgabe do.
    w->AddZwischenergebnisse(lines, counter, 0, 9);
    EXPECT_EQ(counter, 3);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0]->m_Spalte[CAusgabeZeile::kBezeichnung], " ");
    EXPECT_EQ(lines[1]->m_Spalte[CAusgabeZeile::kBezeichnung], "FEUERSTÄTTE (BELEGUNG 1, POSITION 2)");
    EXPECT_EQ(lines[1]->m_Spalte[CAusgabeZeile::kNummer], "03.1.2");
    const CAusgabeZeile* nenn = Find(lines, "Nennmassenstrom");
    ASSERT_NE(nenn, nullptr);
    EXPECT_EQ(nenn->m_Spalte[1], "0.0100");
    EXPECT_EQ(nenn->m_Spalte[2], "0.5000");
    EXPECT_EQ(nenn->m_Spalte[5], "0.0500");
    EXPECT_EQ(nenn->m_Spalte[6], "kg/s");  // the sixth step is not shown
    const CAusgabeZeile* pr = Find(lines, "Pr");
    ASSERT_NE(pr, nullptr);
    EXPECT_EQ(pr->m_Spalte[1], "1.5000");
    EXPECT_EQ(Find(lines, "Zeta23"), nullptr);

    // A branch zeta in the first listed step adds its rows.
    w->GetSchritte(0)[2]->m_dZeta23.SetValue(0.4);
    lines.clear();
    // The range starts at step 2, so the value set there lands in the first column.
    w->AddZwischenergebnisse(lines, counter, 2, 4);
    ASSERT_NE(Find(lines, "Zeta23"), nullptr);
    EXPECT_EQ(Find(lines, "Zeta23")->m_Spalte[1], "0.4000");
    EXPECT_EQ(Find(lines, "Zeta23_B"), nullptr);

    // Nothing listed: the heads and the rows up to "Pg", without values.
    lines.clear();
    // Steps 7 to 9 do not exist. The rows must still be built, with empty value columns, and
    // without the branch rows, although step 2 still holds its branch zeta.
    w->AddZwischenergebnisse(lines, counter, 7, 9);
    const std::vector<std::string> labels = Labels(lines);
    ASSERT_EQ(labels.size(), 15u);
    EXPECT_EQ(labels.back(), "Pg");
    for (const auto& l : lines) EXPECT_EQ(l->m_Spalte[1], "");
}

TEST_F(WaermeAusgabe, PrintRows) {
    w->m_Hersteller.SetValue("Kessel");
    // Form 4 has no text for the form row and adds no size rows, so the form row is the last one.
    w->m_QForm.SetValue(4);
    AusgabeZeilen lines;
    int counter = 0;
    w->Print(lines, counter, 0);
    EXPECT_EQ(counter, 1);
    std::vector<std::string> labels = Labels(lines);
    EXPECT_EQ(labels.front(), "Feuerstätte");
    ASSERT_NE(Find(lines, "Brennstoff"), nullptr);
    EXPECT_EQ(Find(lines, "Brennstoff")->m_Spalte[1], "Erdgas H - ohne Gebläse");
    EXPECT_NE(Find(lines, "Volumenkonzentration an CO2"), nullptr);
    EXPECT_EQ(Find(lines, "Abgasstutzen - Form")->m_Spalte[1], "");
    for (const char* size : {"- Durchmesser", "- Kantenlänge/hyd.Durchmesser", "- lichte Weite 1",
                             "- hydraulischer Durchmesser"})
        EXPECT_EQ(Find(lines, size), nullptr) << size;
    EXPECT_EQ(labels.back(), "Abgasstutzen - Form");

    // An exhaust-air system: its own title, no fuel, no CO2.
    structure->artWrz = ArtWrz::kAbluftanlage;
    w->m_QForm.SetValue(2);
    lines.clear();
    w->Print(lines, counter, 0);
    labels = Labels(lines);
    EXPECT_EQ(labels.front(), "Abluftanlage");
    EXPECT_EQ(Find(lines, "Brennstoff"), nullptr);
    EXPECT_EQ(Find(lines, "Volumenkonzentration an CO2"), nullptr);
    EXPECT_EQ(Find(lines, "Abgasstutzen - Form")->m_Spalte[1], "rechteckig");
    EXPECT_NE(Find(lines, "- lichte Weite 2"), nullptr);
    // The first call took the counter from 0 to 1 and this one takes it to 2, hence "02".
    EXPECT_EQ(lines.front()->m_Spalte[CAusgabeZeile::kNummer], "02.1.2");
}

TEST_F(WaermeAusgabe, ValueListingPerStep) {
    CRechnen& r = AddStep(0);
    // The operating case is put behind "Abgasstutzen" in the heading of the step.
    r.m_strBetriebsfall = "(Volllast)";
    r.m_dRho.SetValue(0.85);
    AusgabeZeilen lines;
    int counter = 4;
    w->AddAusgabe(lines, counter);
    EXPECT_EQ(counter, 5);
    const std::vector<std::string> labels = Labels(lines);
    const std::vector<std::string> expected = {"Feuerstätte", "Abgasstutzen (Volllast)", "", "mittlere Dichte",
                                               "mittlere Abgasgeschwindigkeit", "ZETA-Wert", "Widerstandsdruck"};
    EXPECT_EQ(labels, expected);
    EXPECT_EQ(lines[1]->m_nArt, 2);
    EXPECT_EQ(lines[2]->m_nArt, 4);
    // Without multiple occupancy the name stands alone; with it, occupancy and position follow in
    // brackets.
    EXPECT_EQ(w->GetBezeichnung(), "Feuerstätte");
}

TEST_F(WaermeAusgabe, PagesAndTheirTakeBack) {
    RecordingPageFactory factory;
    // The recording factory has to be in place before CreatePages runs, as the test reads the page
    // classes and template numbers from it.
    ScopedPageFactory guard(factory);
    PageList pages;
    w->CreatePages(pages);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(factory.Created()[0].pageClass, "CDlgWaerme");
    EXPECT_EQ(factory.Created()[0].templateId, 102);
    EXPECT_TRUE(w->GetTreeEntries().empty());
    // The page edits its copy; the take-back validates it and copies it in.
    auto* copy = dynamic_cast<CWaerme*>(pages[0]->Request().owner);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, w.get());
    copy->m_Typ.SetValue("Neu");
    std::vector<ModulBaumEintrag> children;
    const int status = w->UpdateTreeStatus(pages, &children);
    EXPECT_EQ(w->m_Typ.GetValue(), "Neu");
    EXPECT_EQ(status, w->GetStatus());
    EXPECT_NE(status, kStatusNotValidated);
    // The status the page's check gave the copy stays (the page counts more
    // than the values' validation: the resistances of the outlet); a copy no
    // page checked is validated.
    ASSERT_NE(copy->CheckWerte(nullptr), 0);
    copy->SetStatus(kStatusValid);
    EXPECT_EQ(w->UpdateTreeStatus(pages, &children), kStatusValid);
    // Without a status from a page the copy is validated after all, and the same values now give
    // kStatusFaulty.
    copy->SetStatus(kStatusNotValidated);
    EXPECT_EQ(w->UpdateTreeStatus(pages, &children), kStatusFaulty);

    // Multiple occupancy adds the curves page and the tree entry "Kennlinien".
    document.multiple = true;
    // Both lists are emptied so that the indexes below count the new pages from 0.
    pages.clear();
    factory.Clear();
    w->CreatePages(pages);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(factory.Created()[0].pageClass, "CDlgWaermeM");
    EXPECT_EQ(factory.Created()[1].pageClass, "CDlgWrzKennlinien");
    EXPECT_EQ(factory.Created()[1].templateId, 346);
    ASSERT_EQ(w->GetTreeEntries().size(), 1u);
    EXPECT_EQ(w->GetTreeEntries()[0].textId, 10641u);
    EXPECT_EQ(w->GetBezeichnung(), "Feuerstätte (1.2)");
}

}  // namespace
}  // namespace kestrel::test
