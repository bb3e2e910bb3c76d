// The basic-data page on its own copy: the three temperature sets in the
// same seven edits with their labels, the read-only constants by profile,
// the labels of multiple occupancy, F2 and F4 on the altitude, the close.
#include "tests/app/AnlageFixture.h"
#include "tests/dialogs/aufbau/AufbauTestHilfe.h"
#include "tests/dialogs/base/PageTestSupport.h"
#include "tests/ui/GuiTestSupport.h"

#include "calc/grunddaten/Grunddaten.h"
#include "dialogs/grunddaten/DlgGrunddaten.h"
#include "foundation/app/DocumentQuery.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/tables/TextTables.h"
#include "masterdata/orte/DlgOrte.h"
#include "ui/controls/ParsedEdit.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>

namespace kestrel::test {
namespace {

using ui::CDlgGrunddaten;

// The edits of a set, in the order of its values.
constexpr int kSatzEdits[] = {1077, 1092, 1078, 1079, 1090, 1080, 1085};

// Fixture that opens the page on basic data it owns. The data is declared before the page and so
// outlives it, and tests can read it after an exchange or a key press to see what the page handed
// back.
class DlgGrunddatenTest : public AnlageTest {
protected:
    void SetUp() override {
        AnlageTest::SetUp();
        DatenbankAnmelden();
        // Drops requests made while the database was set up, so a test can demand that no prompt
        // appeared.
        prompter.Clear();
    }
    void TearDown() override {
        // The page goes first, while the environment built by the base class still stands.
        page.reset();
        AnlageTest::TearDown();
    }
    // Each call replaces the page, so a reference from an earlier call is dead afterwards. The
    // data is not reset: a second page starts from what the first one stored.
    CDlgGrunddaten& Seite(const char* name = nullptr) {
        page = std::make_unique<CDlgGrunddaten>(nullptr, &grund);
        page->CreateModeless(CDlgGrunddaten::kTemplate, nullptr);
        page->resize(820, 480);
        ShowActive(*page);
        if (name) SaveScreenshot(*page, name);
        return *page;
    }
    // Gives null for an unknown id or another kind of control; the callers here dereference it
    // unchecked, so pass only ids of parsed edits.
    ui::CParsedEdit* Edit(int id) const { return qobject_cast<ui::CParsedEdit*>(ui::FindControl(page.get(), id)); }
    // The number an edit shows, without the mark of a value the program set.
    double Zahl(int id) const {
        QString text = Edit(id)->text();
        text.remove('*').replace(',', '.');
        return text.trimmed().toDouble();
    }
    // A control that does not exist counts as hidden, and so does one on a page not yet shown. A
    // mistyped id would therefore pass a check for hidden.
    bool Sichtbar(int id) const {
        QWidget* w = ui::FindControl(page.get(), id);
        return w && w->isVisible();
    }
    QString Text(int id) const {
        auto* label = qobject_cast<QLabel*>(ui::FindControl(page.get(), id));
        return label ? label->text() : QString();
    }
    // The qualification is needed because this member hides the free function of the same name.
    void Tippe(int id, const char* text) { test::Tippe(page.get(), id, text); }
    // The assertion leaves only this helper, not the calling test. Call it before Seite, as the
    // tests do, so the page opens with the entry in place.
    static void Konstanten(const char* wert) { ASSERT_TRUE(CKestrelApp::WriteProfileString("Velar", "Konst", wert)); }
    // A place of the location table that knows no altitude.
    void OrtOhneHoehe() {
        CPlzOrtTable& t = *Db().PlzOrt();
        ASSERT_EQ(t.Table()->startAppend(), 0);
        t.PLZ.Assign("99998");
        t.ORT.Assign("Ohnehoehe");
        t.GEOH.Assign("-99");
        ASSERT_EQ(t.Table()->append(), dbase::DbStatus::Ok);
    }

    CGrunddaten grund;
    std::unique_ptr<CDlgGrunddaten> page;
};

TEST_F(DlgGrunddatenTest, EachSetInTheSameSevenEdits) {
    // Without this entry the temperature edits are read-only and the typing below would have no
    // effect.
    Konstanten("0");
    CDlgGrunddaten& p = Seite();
    ASSERT_EQ(p.Satz(), 0);
    Tippe(1077, "-7");
    Tippe(1085, "21");
    Waehle(&p, 1685, 1);
    SaveScreenshot(p, "DlgGrunddatenTest_153_Satz1");
    // Compared position by position, so kSatzEdits must keep the order of the set's values: 1077
    // is index 0 and 1085 is index 6.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Edit(kSatzEdits[i])->GetWerte(), p.SatzWerte(1)[static_cast<std::size_t>(i)]);
    Tippe(1077, "3");
    Waehle(&p, 1685, 2);
    SaveScreenshot(p, "DlgGrunddatenTest_153_Satz2");
    Waehle(&p, 1685, 0);
    // The 3 typed under set 1 must not show here: returning to set 0 brings back its own -7,
    // although both were typed into edit 1077.
    EXPECT_EQ(Zahl(1077), -7.0);
    // Only this exchange is followed by checks on the data: -7 and 21 belong to index 0, 3 to
    // index 1.
    p.ExchangeItems(true);
    EXPECT_EQ(grund.m_dTuo[0].GetValue(), -7.0);
    EXPECT_EQ(grund.m_dTub[0].GetValue(), 21.0);
    EXPECT_EQ(grund.m_dTuo[1].GetValue(), 3.0);
}

TEST_F(DlgGrunddatenTest, LabelsOfTheSets) {
    CDlgGrunddaten& p = Seite("DlgGrunddatenTest_153_Satz0");
    struct Fall {
        int satz;
        std::vector<int> sichtbar, verborgen;
        std::vector<std::pair<int, unsigned>> texte;
    };
    // The sets share controls but not labels: 1686 shows only in set 0, 1090 only in set 1 and
    // 1693 only in set 2. Text 10749 moves with them, on 1688 in set 1 and on 1693 in set 2.
    for (const Fall& f : {Fall{0, {1686}, {1078, 1082, 1688, 1090, 1091, 1692, 1693}, {{1687, 10745}, {1689, 10746},
                                                                                        {1690, 10747}, {1691, 10752}}},
                          Fall{1, {1078, 1082, 1688, 1090, 1091, 1692}, {1686, 1693},
                               {{1687, 10748}, {1688, 10749}, {1689, 10750}, {1690, 10751}, {1691, 10753}}},
                          Fall{2, {1078, 1082, 1688, 1693}, {1686, 1090, 1091, 1692},
                               {{1687, 10748}, {1693, 10749}, {1689, 10746}, {1690, 10747}, {1691, 10753}}}}) {
        SCOPED_TRACE(f.satz);
        Waehle(&p, 1685, f.satz);
        for (const int id : f.sichtbar) EXPECT_TRUE(Sichtbar(id)) << id;
        for (const int id : f.verborgen) EXPECT_FALSE(Sichtbar(id)) << id;
        for (const auto& [id, text] : f.texte) EXPECT_EQ(Text(id).toStdString(), LoadString(text)) << id;
    }
    // Set 2 is selected by now and this label is hidden, but its text can still be read.
    EXPECT_EQ(Text(1686), QString::fromUtf8("(Temperatur entsprechend Mündung)"));
}

TEST_F(DlgGrunddatenTest, TheConstantsAreReadOnlyUnlessTheProfileSaysNo) {
    const int gesperrt[] = {1077, 1092, 1072, 1074, 1078, 1069, 1079, 1090, 1080, 1085};
    // The empty case writes no entry and tests the default, so it must come first; once "1" or "0"
    // is written, the entry is there for the later rounds.
    for (const char* konst : {"", "1", "0"}) {
        SCOPED_TRACE(konst);
        if (konst[0] != '\0') Konstanten(konst);
        Seite();
        const bool frei = std::string(konst) == "0";
        for (const int id : gesperrt) EXPECT_EQ(Edit(id)->isReadOnly(), !frei) << id;
        for (const int id : {1064, 1068}) EXPECT_FALSE(Edit(id)->isReadOnly()) << id;
    }
}

TEST_F(DlgGrunddatenTest, MultipleOccupancyNamesTheTwoOutsideTemperatures) {
    CKestrelDoc doc;
    doc.m_nBelegungsModus = 1;
    // The document has to be active before the page is opened, as the page gets no document from
    // the test.
    ScopedActiveDocument aktiv(doc);
    Seite("DlgGrunddatenTest_153_Mehrfach");
    EXPECT_EQ(Text(1088).toStdString(), "- für Temperaturbedingung");
    EXPECT_EQ(Text(1431).toStdString(), "- für Druckbedingung");
    EXPECT_TRUE(Sichtbar(1074));
}

TEST_F(DlgGrunddatenTest, SecondaryAirHiddenForTheArrangementInSingleOccupancy) {
    // Built by hand because the flag has to be set between construction and CreateModeless, and
    // Seite leaves no room for that.
    page = std::make_unique<CDlgGrunddaten>(nullptr, &grund);
    page->m_bNebenluftAusblenden = true;
    page->CreateModeless(CDlgGrunddaten::kTemplate, nullptr);
    ShowActive(*page);
    for (const int id : {1074, 1075, 1088}) EXPECT_FALSE(Sichtbar(id)) << id;
    EXPECT_TRUE(Sichtbar(1072));
}

TEST_F(DlgGrunddatenTest, F2OnTheAltitudeMakesItThePreset) {
    Seite();
    Tippe(1064, "640");
    QTest::keyClick(Edit(1064), Qt::Key_F2);
    EXPECT_EQ(std::stod(CKestrelApp::GetProfileString("Grunddaten", "GeoHoehe", "")), 640.0);
    // The test calls no exchange here: the key press alone brings the value into the data and
    // marks it as preset.
    EXPECT_EQ(grund.m_dGeoHoehe.GetValue(), 640.0);
    EXPECT_EQ(grund.m_dGeoHoehe.GetState(), kStatePreset);
    // On the safety coefficient nothing is preset, the altitude typed since stays unsaved.
    Tippe(1064, "700");
    Tippe(1068, "1.6");
    QTest::keyClick(Edit(1068), Qt::Key_F2);
    // Still 640 although the edit now shows 700, so F2 acts on the edit it is pressed in. The
    // coefficient itself does reach the data.
    EXPECT_EQ(std::stod(CKestrelApp::GetProfileString("Grunddaten", "GeoHoehe", "")), 640.0);
    EXPECT_EQ(grund.m_dSe.GetValue(), 1.6);
}

TEST_F(DlgGrunddatenTest, F4OnTheAltitudeTakesItFromThePlace) {
    // The document hears of the place taken (query 82 with its ID).
    struct Dokument : IDocumentQuery {
        std::vector<std::pair<int, std::intptr_t>> calls;
        std::intptr_t DocValue(int key, std::intptr_t a, std::intptr_t) override {
            // Other queries are answered with 0 and not recorded, so the list compared below holds
            // only locations.
            if (key == DocKey::kSetLocationNumber) calls.push_back({key, a});
            return 0;
        }
    } dokument;
    ScopedDocumentQuery aktiv(dokument);
    OrtOhneHoehe();
    Seite();
    struct Fall {
        const char* suche;
        const char* ort;
        double hoehe;
    };
    // Both rounds use the same page and the same call list. Oberstdorf sets 815; the place without
    // an altitude must leave that 815 alone and add no second call, so both rounds expect
    // identical results.
    for (const Fall& f : {Fall{"O", "Oberstdorf", 815.0}, Fall{"O", "Ohnehoehe", 815.0}}) {
        SCOPED_TRACE(f.ort);
        // Set up before F4 is pressed, because the search is modal and the key press does not
        // return until it is closed.
        ImModalen<CDlgOrteSearch>([f](CDlgOrteSearch& s) {
            SaveScreenshot(s, std::string("DlgGrunddatenTest_1542_") + f.ort);
            QTest::keyClicks(s.SuchFeld(), f.ort);
            ASSERT_NE(s.Liste()->currentItem(), nullptr);
            // The page asks for the altitude check: a place without one shows hint 1552.
            EXPECT_EQ(s.Hinweis()->isVisible(), std::string(f.ort) == "Ohnehoehe");
            qobject_cast<QPushButton*>(ui::FindControl(&s, 1))->click();
        });
        QTest::keyClick(Edit(1064), Qt::Key_F4);
        QApplication::processEvents();
        EXPECT_EQ(Zahl(1064), f.hoehe);
        EXPECT_EQ(grund.m_dGeoHoehe.GetValue(), f.hoehe);
        // Oberstdorf is ID 65 of the shipped table; the place without altitude tells nothing.
        EXPECT_EQ(dokument.calls, (std::vector<std::pair<int, std::intptr_t>>{{DocKey::kSetLocationNumber, 65}}));
    }
    EXPECT_EQ(grund.m_dGeoHoehe.GetState(), kStatePreset);
    EXPECT_TRUE(prompter.Requests().empty());
}

TEST_F(DlgGrunddatenTest, TheCloseCarriesTheTemplate) {
    CDlgGrunddaten& p = Seite();
    QWidget notify;
    p.m_pNotify = &notify;
    QSignalSpy spy(&p, &CDlgGrunddaten::closeRequested);
    p.EndWithResult();
    QApplication::processEvents();
    // Fatal, because the line below reads the first recorded signal.
    ASSERT_EQ(spy.count(), 1);
    // The second argument of the signal carries the template number, by which a receiver can tell
    // which page asked to close.
    EXPECT_EQ(spy.at(0).at(1).value<std::intptr_t>(), 153);
    EXPECT_EQ(grund.GetStatus(), 1);
    EXPECT_TRUE(p.isVisible());  // the page does not end itself
}

}  // namespace
}  // namespace kestrel::test
