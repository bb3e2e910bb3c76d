// The chimney-system dialog as a user drives it: a new manufacturer with a
// connecting-piece system, its classification and two sizes on copies of the
// shipped tables, checked after the tables are opened again; the LAS rule
// on the dialog's controls.

#include "masterdata/schorndb/DlgSchornDB.h"

#include "foundation/app/PageFactory.h"
#include "foundation/app/RecordingPageFactory.h"
#include "platform/text/Format.h"
#include "tests/masterdata/StammdatenTestEnv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include <deque>

namespace kestrel::test {
namespace {

// The entry dialog of one size, answering the sizes given in advance.
class GroessenSeiten : public IPageFactory {
public:
    // Taken from the front, one for each size dialog; once empty, further requests are refused.
    std::deque<std::string> antworten;
    // The form code of each answered request, in order.
    std::vector<std::string> codes;
    std::unique_ptr<IPage> CreatePage(const PageRequest&) override { return nullptr; }
    // Stands in for the modal size dialog: writes the next answer into the request object that the
    // caller reads, and returns 1 for OK. Another page class or template, missing settings or no
    // answer left gives 2, as a cancel would.
    int RunModal(const PageRequest& request) override {
        const auto* seite = request.Settings<SeiteVon<InnTHinAnfrage>>();
        if (request.pageClass != "CDlgInnTHin" || request.templateId != 142 || !seite || antworten.empty()) return 2;
        InnTHinAnfrage* anfrage = seite->objekt;
        codes.push_back(anfrage->formCode);
        anfrage->text = antworten.front();
        antworten.pop_front();
        return 1;
    }
};

class DlgSchornDBTest : public StammdatenTest {};

TEST_F(DlgSchornDBTest, SavesAManufacturerSystemWithItsSizes) {
    // The highest system and manufacturer numbers checked below, 51744 and 517, come from these
    // tables, so they must be in place before StartDb.
    KopiereAuslieferung();
    GroessenSeiten seiten;
    // Typed with a decimal comma and the larger size first, to show both the conversion and the
    // sorting.
    seiten.antworten = {"0,125", "0,100"};
    ScopedPageFactory scoped(seiten);
    int sysnr = 0;
    {
        // The inner block ends the life of the dialog and of the references into its logic before
        // CloseDb.
        CDatenbank& db = StartDb();
        CDlgSchornDB dialog(nullptr, &db);
        ShowActive(dialog);
        const CSchornDB& s = dialog.Logik();
        EXPECT_EQ(s.m_nMaxSysNr, 51744);  // the standard systems
        EXPECT_EQ(s.m_nHerstellerZaehler, 517);  // their maker, shipped as a chimney-system manufacturer

        // The answer has to be waiting before the click, since "&Neu" asks whether to reset the
        // values; Yes clears them.
        prompter.Answer(MsgAnswer::Yes);
        Klick(&dialog, 2031);
        // Shut while a new system is pending; saving opens it again.
        EXPECT_FALSE(ui::FindControl(&dialog, 2031)->isEnabled());
        QTest::keyClicks(dialog.Combo(2028)->lineEdit(), "Testbau");
        QTest::keyClicks(dialog.Edit(1331), "Testrohr");
        dialog.Check(2033)->click();
        QTest::keyClicks(dialog.Combo(2060)->lineEdit(), "T200");
        EXPECT_EQ(dialog.Edit(2049)->text(), "200");  // the class gives the maximum temperature
        Waehle(dialog.Combo(2061), "N1");
        EXPECT_FALSE(dialog.Check(2042)->isChecked());
        Waehle(dialog.Combo(2062), "D");
        Waehle(dialog.Combo(2063), "3");
        Waehle(dialog.Combo(2064), "G");
        Waehle(dialog.Combo(2065), "50");
        Waehle(dialog.Combo(2066), "R00");
        EXPECT_FALSE(dialog.Edit(2053)->isEnabled());  // composed, not typed
        QTest::keyClicks(dialog.Edit(2057), "EN 1443");
        // The shape is chosen before the sizes because it decides the code sent with each request:
        // "rund" gives "R*".
        Waehle(dialog.Combo(2025), "rund");
        Klick(&dialog, 2027);
        Klick(&dialog, 2027);
        EXPECT_EQ(seiten.codes, (std::vector<std::string>{"R*", "R*"}));
        ASSERT_EQ(dialog.Liste()->count(), 2);
        // Entered second but listed first, and with a decimal point.
        EXPECT_EQ(dialog.Liste()->item(0)->text(), "0.100");
        Klick(&dialog, 2032);
        // The text is composed from the chosen tokens; the addition is empty, which leaves the
        // final "-".
        EXPECT_EQ(dialog.Edit(2053)->text(), "T200-N1-D3-G50-R00-");
        sysnr = s.m_nSysNr;
        // One above the highest number found at the start, 51744.
        EXPECT_EQ(sysnr, 51745);
        EXPECT_EQ(dialog.Edit(2050)->text(), "51745");
        EXPECT_TRUE(ui::FindControl(&dialog, 2031)->isEnabled());
        SaveScreenshot(dialog, "DlgSchornDBTest_Gespeichert");
        Klick(&dialog, 1);
        EXPECT_EQ(dialog.result(), 1);
    }
    // Closing and opening again makes the checks below read what was stored, not what the dialog
    // held in memory.
    CloseDb();

    CDatenbank& db = StartDb();
    CHerstellTable& h = *db.Herstell();
    // FindHnr also leaves the table on the record found, so VONWAS below belongs to "Testbau".
    const int hnr = h.FindHnr("Testbau");
    EXPECT_EQ(hnr, 518);  // above the shipped 517
    EXPECT_EQ(h.VONWAS.AsInt(), 2);
    CBauartTable& b = *db.Bauart();
    EXPECT_EQ(b.GetBezeichnungBySysNr(sysnr), "Testrohr");
    ASSERT_TRUE(b.FindByBezeichnung("Testrohr"));
    EXPECT_EQ(b.HERSTELLER.AsInt(), hnr);
    // The box 2033 clicked above makes it a connecting piece and not a chimney.
    EXPECT_TRUE(b.VERB.IsTrue());
    EXPECT_FALSE(b.SCHORN.IsTrue());
    EXPECT_EQ(FieldText(b.KLNORM), "EN 1443");
    EXPECT_EQ(FieldText(b.KLASSI), "T200-N1-D3-G50-R00-");
    EXPECT_DOUBLE_EQ(b.TMAX.AsDouble(), 200);
    // What the construction page of a connecting piece lists for the
    // manufacturer: its systems by name, each with the standard and the
    // classification behind it.
    ASSERT_EQ(b.SetQuery(text::Format("HERSTELLER=%d", hnr), "BEZEICHNUN"), 0);
    ASSERT_EQ(b.QueryTop(), dbase::DbStatus::Ok);
    EXPECT_EQ(h.GetNameByHnr(b.HERSTELLER.AsInt()), "Testbau");
    EXPECT_EQ(FieldText(b.BEZEICHNUN) + " { " + FieldText(b.KLNORM) + " - " + FieldText(b.KLASSI) + " }",
              "Testrohr { EN 1443 - T200-N1-D3-G50-R00- }");
    // The end after one record: the manufacturer has just this system.
    EXPECT_EQ(b.QuerySkip(), dbase::DbStatus::Eof);
    CQuerschnTable& q = *db.Querschn();
    std::vector<double> weiten;
    // Record numbers start at 1, so the last one equals RecordCount.
    for (std::uint32_t r = 1; r <= q.RecordCount(); ++r)
        if (q.Go(r) == dbase::DbStatus::Ok && q.SYSNR.AsInt() == sysnr) {
            weiten.push_back(q.WEITE1.AsDouble());
            EXPECT_EQ(q.QFORM.AsInt(), 0);
        }
    // Not sorted here: the records lie in the order of the dialog's list, not in the order of
    // entry.
    EXPECT_EQ(weiten, (std::vector<double>{0.1, 0.125}));
}

TEST_F(DlgSchornDBTest, WithoutLasTheOuterLayersAreShut) {
    CDatenbank& db = StartDb();
    CDlgSchornDB dialog(nullptr, &db);
    ShowActive(dialog);
    // The enabled state of the six controls for the outer layers and the shaft, which open and
    // shut together with the LAS box 2043.
    const auto offen = [&dialog] {
        std::vector<bool> out;
        for (const int id : {1219, 1224, 2047, 2048, 1223, 2029}) out.push_back(ui::FindControl(&dialog, id)->isEnabled());
        return out;
    };
    EXPECT_EQ(offen(), std::vector<bool>(6, false));
    EXPECT_FALSE(dialog.Check(2044)->isEnabled());
    dialog.Check(2043)->click();
    EXPECT_EQ(offen(), std::vector<bool>(6, true));
    EXPECT_TRUE(dialog.Check(2044)->isEnabled());
    dialog.Check(2044)->click();
    // Values are entered so that switching LAS off has something to reset: the thickness returns
    // to "0", the shaft shape to no choice.
    QTest::keyClicks(dialog.Edit(2047), "0,03");
    Waehle(dialog.Combo(2029), "quadratisch");
    dialog.Check(2043)->click();
    EXPECT_FALSE(dialog.Check(2044)->isChecked());
    EXPECT_EQ(offen(), std::vector<bool>(6, false));
    EXPECT_EQ(dialog.Edit(2047)->text(), "0");
    EXPECT_EQ(dialog.Combo(2029)->currentIndex(), -1);
    // -1 means no second layer.
    EXPECT_EQ(dialog.Logik().m_Werte.s2, -1);
    Klick(&dialog, 3);  // the (only) system goes, the dialog stays
    EXPECT_TRUE(dialog.isVisible());
    // The free classification text needs "-" as temperature class.
    QTest::keyClicks(dialog.Combo(2060)->lineEdit(), "-");
    EXPECT_TRUE(dialog.Edit(2053)->isEnabled());
}

TEST_F(DlgSchornDBTest, WithoutTablesNothingButFertig) {
    // Without a database saving and adding are shut, but button 1 must still close the dialog with
    // result 1.
    CDlgSchornDB dialog(nullptr, nullptr);
    ShowActive(dialog);
    EXPECT_FALSE(ui::FindControl(&dialog, 2032)->isEnabled());
    EXPECT_FALSE(ui::FindControl(&dialog, 2031)->isEnabled());
    Klick(&dialog, 1);
    EXPECT_EQ(dialog.result(), 1);
}

}  // namespace
}  // namespace kestrel::test
