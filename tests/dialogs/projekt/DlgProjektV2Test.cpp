// The project page on the shipped location table: the place list of a typed
// postcode, the altitudes on closing, the copies between recipient and site,
// the place search on F4, the outside libraries behind its buttons, and the
// page in the master on a copy the document takes back.
#include "tests/app/AdressStubs.h"
#include "tests/app/AnlageFixture.h"
#include "tests/dialogs/base/PageTestSupport.h"
#include "tests/ui/GuiTestSupport.h"

#include "calc/grunddaten/Grunddaten.h"
#include "dialogs/base/KtrMasterDLG.h"
#include "dialogs/projekt/DlgProjektV2.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/RecordingPageFactory.h"
#include "masterdata/orte/DlgOrte.h"
#include "ui/controls/ParsedEdit.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace kestrel::test {
namespace {

namespace fs = std::filesystem;
using ui::CDlgProjektV2;

// Opens its own database manager and registers it for the whole program, then builds the page on
// the member projekt when a test calls Seite(). The helpers find controls by number: 1207 to 1211
// and 1544 belong to the recipient, 1217 to 1220 and 1545 to the site, with 1210 and 1220 as the
// place lists.
class DlgProjektV2Test : public AnlageTest {
protected:
    void SetUp() override {
        AnlageTest::SetUp();
        // The database manager as the program opens it: the address database is the outside library.
        m_extern = std::make_unique<CDatenbank>(CDatenbank::Options{});
        m_extern->OpenDatabases();
        SetDatenbank(m_extern.get());
        prompter.Clear();
    }
    void TearDown() override {
        // The order matters: the page goes first, then the registration, and only then the manager
        // it points to, so that neither is left with a pointer to a destroyed object.
        page.reset();
        SetDatenbank(nullptr);
        m_extern.reset();
        AnlageTest::TearDown();
    }
    // The page on projekt as the factory makes it, its libraries looked for in the test's folder.
    CDlgProjektV2& Seite() {
        // A second call replaces the page: the new one is built first, then the old one is
        // deleted, and references from the earlier call are no longer valid. The page gets the
        // address of projekt, so a test can read the results there.
        page = std::make_unique<CDlgProjektV2>(nullptr, &projekt, 0, dir());
        page->CreateModeless(CDlgProjektV2::kTemplate, nullptr);
        page->resize(900, 560);
        ShowActive(*page);
        return *page;
    }
    QLineEdit* Edit(int id) const { return qobject_cast<QLineEdit*>(ui::FindControl(page.get(), id)); }
    QComboBox* Combo(int id) const { return page->Combo(id); }
    void Tippe(int id, const char* text) { test::Tippe(page.get(), id, text); }
    // A failed ASSERT here leaves this helper, not the test that called it. The events are
    // processed so that work queued by the click is done before the checks.
    void Klick(int id) {
        auto* button = qobject_cast<QPushButton*>(ui::FindControl(page.get(), id));
        ASSERT_NE(button, nullptr) << id;
        button->click();
        QApplication::processEvents();
    }
    static QStringList Eintraege(QComboBox* combo) {
        QStringList rows;
        for (int i = 0; i < combo->count(); ++i) rows << combo->itemText(i);
        return rows;
    }
    bool Sichtbar(int id) const {
        QWidget* w = ui::FindControl(page.get(), id);
        return w && w->isVisible();
    }

    CProjekt projekt;
    std::unique_ptr<CDlgProjektV2> page;
    AdressStubs stubs;

private:
    std::unique_ptr<CDatenbank> m_extern;
};

TEST_F(DlgProjektV2Test, TheTypedPostcodeListsItsPlaces) {
    struct Fall {
        int plz, ort;
        const char* postleitzahl;
        const char* getippt;  // typed into the place before
        QStringList liste;
        const char* ort_danach;
        bool offen;
    };
    const QStringList sylt{"Sylt (Westerland)", "Sylt (Keitum)"};
    // An empty place takes the first entry and the list opens; a place already typed is kept, and
    // the list is filled but stays shut. The unknown 99999 gives no entries and leaves the typed
    // place. The first two cases use the site's controls, the last two the recipient's.
    for (const Fall& f : {Fall{1545, 1220, "25980", "", sylt, "Sylt (Westerland)", true},
                          Fall{1545, 1220, "25980", "Keitum-Ost", sylt, "Keitum-Ost", false},
                          Fall{1544, 1210, "25980", "", sylt, "Sylt (Westerland)", true},
                          Fall{1544, 1210, "99999", "Irgendwo", {}, "Irgendwo", false}}) {
        SCOPED_TRACE(std::string(f.postleitzahl) + " " + f.getippt);
        // Assigning keeps the address, so the page of the previous case, alive until Seite()
        // replaces it, does not lose its project.
        projekt = CProjekt();
        CDlgProjektV2& p = Seite();
        if (f.getippt[0] != '\0') {
            Combo(f.ort)->lineEdit()->setFocus();
            QTest::keyClicks(Combo(f.ort)->lineEdit(), QString::fromUtf8(f.getippt));
        }
        Tippe(f.plz, f.postleitzahl);
        EXPECT_EQ(Eintraege(Combo(f.ort)), f.liste);
        EXPECT_EQ(Combo(f.ort)->currentText().toStdString(), f.ort_danach);
        EXPECT_EQ(Combo(f.ort)->view()->isVisible(), f.offen);
        if (f.offen) SaveScreenshot(p, "DlgProjektV2Test_388_Ortsliste");
        Combo(f.ort)->hidePopup();
        p.ExchangeItems(true);
        EXPECT_EQ((f.plz == 1545 ? projekt.m_SOrt : projekt.m_EOrt).GetValue(), f.ort_danach);
    }
}

TEST_F(DlgProjektV2Test, ClosingLooksUpTheAltitudesOfBothPlaces) {
    CDlgProjektV2& p = Seite();
    Tippe(1544, "87561");
    Tippe(1207, "Huber");
    // EndWithResult() writes the page to the project and looks up each place by postcode and name:
    // 87561 with Oberstdorf gives 815, an empty postcode gives -99, the value for no altitude
    // found.
    p.EndWithResult();
    EXPECT_EQ(projekt.m_EOrt.GetValue(), "Oberstdorf");
    EXPECT_EQ(projekt.m_dEmpfaengerHoehe, 815.0);
    EXPECT_EQ(projekt.m_dStandortHoehe, -99.0);  // no site postcode
    // A site place the table does not know under that postcode: -99 as well.
    Tippe(1545, "87561");
    Combo(1220)->hidePopup();
    // Overwrites the place the postcode had filled in. Postcode and place have to fit together, so
    // 87561 alone is not enough to get 815.
    Combo(1220)->setCurrentText("Sonthofen");
    p.EndWithResult();
    EXPECT_EQ(projekt.m_dStandortHoehe, -99.0);
}

TEST_F(DlgProjektV2Test, StandortAndEmpfaengerCopyFiveValues) {
    Seite();
    // The two arrays run in parallel: index 0 pairs 1207 with 1217, index 3 pairs 1544 with 1545.
    // The fifth value, the place, sits in combo boxes and is checked apart.
    const int empfaenger[] = {1207, 1208, 1209, 1544};
    const int standort[] = {1217, 1218, 1219, 1545};
    const char* texte[] = {"Huber GmbH", "Heizungsbau", "Bergweg 5", "87561"};
    for (int i = 0; i < 4; ++i) Tippe(empfaenger[i], texte[i]);
    Combo(1210)->hidePopup();
    Tippe(1211, "Frau Huber");
    Klick(1553);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Edit(standort[i])->text().toStdString(), texte[i]) << standort[i];
    EXPECT_EQ(Combo(1220)->currentText(), "Oberstdorf");
    // Back: the site's five values go to the recipient, the contact stays.
    Tippe(1217, "Baustelle Nord");
    // Differs from the site's street, so the copy back has to overwrite a filled field: "anders"
    // becomes "Bergweg 5" again.
    Tippe(1209, "anders");
    Klick(1554);
    EXPECT_EQ(Edit(1207)->text(), "Baustelle Nord");
    EXPECT_EQ(Edit(1209)->text(), "Bergweg 5");
    EXPECT_EQ(Edit(1211)->text(), "Frau Huber");
}

TEST_F(DlgProjektV2Test, F4OnAPostcodeTakesThePlaceOfTheSearch) {
    Seite();
    // The steps are handed over before F4 is pressed, because the modal search keeps keyClick from
    // returning until it is closed.
    ImModalen<CDlgOrteSearch>([](CDlgOrteSearch& s) {
        SaveScreenshot(s, "DlgProjektV2Test_1542");
        // Both places share 25980, so the postcode alone cannot decide; the K narrows the search
        // to Keitum.
        QTest::keyClicks(s.SuchFeld(), "Sylt (K");
        QTest::mouseClick(s.Liste()->viewport(), Qt::LeftButton, {},
                          s.Liste()->visualItemRect(s.Liste()->currentItem()).center());
        qobject_cast<QPushButton*>(ui::FindControl(&s, 1))->click();
    });
    QTest::keyClick(Edit(1545), Qt::Key_F4);
    QApplication::processEvents();
    EXPECT_EQ(Edit(1545)->text(), "25980");
    EXPECT_EQ(Combo(1220)->currentText(), "Sylt (Keitum)");
    // "&Weiter" without a choice: the page keeps its place.
    ImModalen<CDlgOrteSearch>([](CDlgOrteSearch& s) {
        QTest::keyClicks(s.SuchFeld(), "M");
        qobject_cast<QPushButton*>(ui::FindControl(&s, 1))->click();
    });
    QTest::keyClick(Edit(1545), Qt::Key_F4);
    QApplication::processEvents();
    EXPECT_EQ(Edit(1545)->text(), "25980");
    EXPECT_EQ(Combo(1220)->currentText(), "Sylt (Keitum)");
}

TEST_F(DlgProjektV2Test, ThePlaceSearchOnTheShippedTable) {
    CDlgOrteSearch suche(nullptr, GetDatenbank()->PlzOrt());
    ShowActive(suche);
    QTest::keyClicks(suche.SuchFeld(), "M");
    QStringList namen;
    // Two blanks end the name in a row; a name such as "Sylt (Keitum)" has a single one and is
    // taken whole.
    for (int i = 0; i < suche.Liste()->count(); ++i) namen << suche.Liste()->item(i)->text().section("  ", 0, 0);
    EXPECT_EQ(namen, QStringList({"Magdeburg", "Mainz", "Mannheim", QString::fromUtf8("München"),
                                  QString::fromUtf8("Münster")}));
    QTest::keyClicks(suche.SuchFeld(), "a");
    ASSERT_NE(suche.Liste()->currentItem(), nullptr);
    EXPECT_TRUE(suche.Liste()->currentItem()->text().startsWith("Magdeburg"));
    SaveScreenshot(suche, "DlgProjektV2Test_1542_Ortsnamen");
    qobject_cast<QRadioButton*>(ui::FindControl(&suche, 1540))->click();
    suche.SuchFeld()->clear();
    QTest::keyClicks(suche.SuchFeld(), "8");
    ASSERT_EQ(suche.Liste()->count(), 9);
    for (int i = 0; i < 9; ++i) {
        const QString zeile = suche.Liste()->item(i)->text();
        // Five digits fill positions 0 to 4, so position 5 must be the blank after the postcode.
        EXPECT_TRUE(zeile.startsWith('8') && zeile.at(5) == ' ') << zeile.toStdString();
    }
    SaveScreenshot(suche, "DlgProjektV2Test_1542_Postleitzahlen");
}

TEST_F(DlgProjektV2Test, TheOutsideLibrariesBehindTheButtons) {
    // Without the district-sweep search its group stays hidden; the site is never stored.
    Seite();
    for (const int id : {1561, 1560, 1443, 1442}) EXPECT_FALSE(Sichtbar(id)) << id;
    EXPECT_TRUE(Sichtbar(1441));
    Klick(1170);  // no address library
    ASSERT_EQ(prompter.Requests().size(), 1u);
    EXPECT_EQ(prompter.Requests()[0].text, "Kann Adressdatenbank nicht initalisieren !");
    EXPECT_EQ(Edit(1207)->text(), "");

    // Settings and libraries must be in place before the page is built again: the first page, made
    // without them, kept 1561, 1560 and 1443 hidden.
    AdressStubs::Ini(dir(), "tamo");
    shell::CLibrary& tamo = stubs.Laden(KESTREL_TAMO_STUB, dir() / "tamo", "_Tamo.so");
    shell::CLibrary& bsm = stubs.Laden(KESTREL_BSM_STUB, dir(), "BSMSearch.so");
    CDlgProjektV2& p = Seite();
    for (const int id : {1561, 1560, 1443}) EXPECT_TRUE(Sichtbar(id)) << id;
    EXPECT_FALSE(Sichtbar(1442));
    // The answers go by position. Position 1 is the key, which the later "K-78" replaces; the null
    // at position 2 comes out as an empty field in the log below.
    AdressStubs::Antworten(tamo, {"0", "K-77", nullptr, "HUBER", "Huber GmbH", "Heizungsbau", "Bergweg 5", "87561",
                                  "Oberstdorf", "08322 1", "08322 2", "0170 3", "info@huber.example", "huber.example",
                                  "Frau Huber"});
    Klick(1170);
    EXPECT_EQ(Edit(1207)->text(), "Huber GmbH");
    EXPECT_EQ(Combo(1210)->currentText(), "Oberstdorf");
    EXPECT_EQ(Edit(1225)->text(), "0170 3");
    EXPECT_EQ(projekt.m_dEmpfaengerHoehe, 815.0);
    // "In Datenb.": the recipient goes out with the key, the key that comes back is the project's.
    AdressStubs::Reset(tamo);
    AdressStubs::Antwort(tamo, 1, "K-78");
    // The phone was "08322 1" in the answer. The log must show the 9, which proves that the page's
    // present content is sent and not the address as it was fetched.
    Tippe(1212, "08322 9");
    Klick(1441);
    EXPECT_EQ(AdressStubs::Protokoll(tamo), "SetAdresse|1|K-77||HUBER|Huber GmbH|Heizungsbau|Bergweg 5|87561|Oberstdorf|"
                                            "08322 9|08322 2|0170 3|info@huber.example|huber.example|Frau Huber\n");
    EXPECT_EQ(projekt.m_KundenNr.GetValue(), "K-78");
    // "Suchen" with only the site's street: the recipient's address is sent, the answer shown.
    Tippe(1219, "Am Hang 1");
    AdressStubs::BsmAntwort(bsm, "BSM Meier, Kehrbezirk 12");
    Klick(1443);
    EXPECT_EQ(AdressStubs::Protokoll(bsm), "GetAdresseBSM|87561|Oberstdorf|Bergweg 5|\n");
    EXPECT_EQ(p.BsmText()->toPlainText(), "BSM Meier, Kehrbezirk 12");
    EXPECT_TRUE(p.BsmText()->isReadOnly());
    SaveScreenshot(p, "DlgProjektV2Test_388_Bibliotheken");
    // Still the one prompt from the start: with the libraries loaded, no click has raised another.
    EXPECT_EQ(prompter.Requests().size(), 1u);
}

// The project mask of the master on a new document of the standard system.
class ProjektMasterTest : public DlgProjektV2Test {
protected:
    void SetUp() override {
        DlgProjektV2Test::SetUp();
        BaueStandardAnlage(doc);
        // Building the system may set the flag; once it is cleared, IsModified() tells what the
        // page and the master did.
        doc.SetModifiedFlag(false);
        registry = std::make_unique<ScopedActiveDocument>(doc);
        factory.fabrik.Register("CDlgProjektV2", &CDlgProjektV2::Make);
        ASSERT_TRUE(CKestrelApp::WriteProfileString("Global", "DatPfad", (dir() / "projekte").string()));
        master = std::make_unique<ui::CKtrMasterDLG>(doc, nullptr, nullptr, [](unsigned, std::intptr_t, std::intptr_t) {});
        master->SelectComponent(&doc.m_Projekt);
        ShowActive(*master);
        seite = dynamic_cast<CDlgProjektV2*>(master->Page(0));
        ASSERT_NE(seite, nullptr);
    }
    void TearDown() override {
        // The master works on doc, so it goes while doc is still registered as the active
        // document.
        master.reset();
        registry.reset();
        DlgProjektV2Test::TearDown();
    }
    void MasterKlick(int id) {
        qobject_cast<QPushButton*>(ui::FindControl(master.get(), id))->click();
        QApplication::processEvents();
        QApplication::processEvents();
    }

    CKestrelDoc doc;
    TestSeitenFabrik factory;
    // Declared after factory, so it is destroyed, and the registration with it, before the factory
    // it refers to.
    ScopedPageFactory guard{factory};
    std::unique_ptr<ScopedActiveDocument> registry;
    std::unique_ptr<ui::CKtrMasterDLG> master;
    // Owned by the master and gone once its pages are closed, so it must not be used after
    // MasterKlick().
    CDlgProjektV2* seite = nullptr;
};

TEST_F(ProjektMasterTest, AbbruchKeepsTheDocumentsProject) {
    EXPECT_NE(&seite->Projekt(), &doc.m_Projekt);  // a copy
    test::Tippe(seite, 1207, "Huber GmbH");
    test::Tippe(seite, 1545, "87561");
    MasterKlick(2);
    // Cancel drops the page together with its copy. Nothing typed reaches the document, and no
    // altitude, path or modified flag is set either.
    EXPECT_TRUE(master->Pages().empty());
    EXPECT_EQ(doc.m_Projekt.m_EName1.GetValue(), "");
    EXPECT_EQ(doc.m_Projekt.m_SPlz.GetValue(), "");
    EXPECT_EQ(doc.m_Projekt.m_dStandortHoehe, -99.0);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), "");
}

TEST_F(ProjektMasterTest, EscOnThePageIsTheSharedCancel) {
    test::Tippe(seite, 1207, "Huber GmbH");
    QTest::keyClick(seite, Qt::Key_Escape);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(master->Pages().empty());
    // Esc was sent to the page, yet the master closes as well, just as a cancel from its own
    // button would discard the entries.
    EXPECT_FALSE(master->isVisible());
    EXPECT_EQ(doc.m_Projekt.m_EName1.GetValue(), "");
}

TEST_F(ProjektMasterTest, WeiterTakesTheProjectBackWithPathAndAltitude) {
    test::Tippe(seite, 1203, "P-17");
    test::Tippe(seite, 1545, "87561");
    SaveScreenshot(*master, "ProjektMasterTest_388");
    MasterKlick(1);
    EXPECT_EQ(doc.m_Projekt.m_SPlz.GetValue(), "87561");
    EXPECT_EQ(doc.m_Projekt.m_SOrt.GetValue(), "Oberstdorf");
    EXPECT_EQ(doc.m_Projekt.m_dStandortHoehe, 815.0);
    EXPECT_EQ(doc.m_Projekt.GetStatus(), 1);
    EXPECT_TRUE(doc.IsModified());
    // The path is built from DatPfad, set in SetUp(), the project number and the ending: "P-17"
    // gives projekte/P-17.QV1.
    EXPECT_EQ(fs::path(doc.GetPathName()), dir() / "projekte" / "P-17.QV1");
    const CGrunddaten& g = *doc.m_AufBau.GetGrunddaten();
    // The altitude found for the site goes on to the basic data, marked kStatePreset there because
    // nobody typed it in that field.
    EXPECT_EQ(g.m_dGeoHoehe.GetValue(), 815.0);
    EXPECT_EQ(g.m_dGeoHoehe.GetState(), kStatePreset);
}

TEST_F(ProjektMasterTest, WithoutANumberTheDocumentIsUnbenannt) {
    test::Tippe(seite, 1545, "87561");
    MasterKlick(1);
    // The fallback name has eight letters, without the final t.
    EXPECT_EQ(fs::path(doc.GetPathName()), dir() / "projekte" / "Unbenann.QV1");
}

}  // namespace
}  // namespace kestrel::test
