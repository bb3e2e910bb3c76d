// The geometry page of a connecting piece and a chimney section on working
// copies of the standard system's sections: what it shows by the kind of
// section, the shapes, the surface entry mode, the system's shape, the
// spinners and the choice of a size, and the values taken back through the master.
#include "tests/dialogs/rohr/GeometrieFixture.h"

#include "dialogs/rohr/DlgInnenmasse.h"
#include "ui/controls/MyComboBox.h"
#include "ui/controls/SmallWindows.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QToolButton>
#include <QTreeWidget>

namespace kestrel::test {
namespace {

using ui::CDlgGeomet;

// Adds nothing to GeometrieTest but its name, which groups these tests into a suite of their own.
// GoogleTest builds a new fixture object for each TEST_F, so fixture members changed in one test
// start afresh in the next.
class DlgGeometTest : public GeometrieTest {};

TEST_F(DlgGeometTest, TopExtensionOnlyOnAChimneySection) {
    auto verb = Kopie(*doc->GetVerbAt(0));
    auto seite = Seite(*verb);
    EXPECT_EQ(seite->m_strTitle, "Verbindungsstück");
    // The id is streamed into the message because a failure inside the loop would not otherwise
    // tell which control it was.
    for (int id : {1085, 1038, 1652}) EXPECT_FALSE(Sichtbar(*seite, id)) << id;
    SaveScreenshot(*seite, "DlgGeometTest_485_ohne_Luftfuehrung");
    // Air duct, outer shape and outer diameter are set before the page is opened, so this checks
    // what the page shows on opening, not how it reacts to a later change.
    auto mitLuft = Kopie(*doc->GetVerbAt(0));
    mitLuft->m_nLuftFuehrung = 3;
    mitLuft->m_nQFormAussen.SetValue(0);
    mitLuft->m_dDurchmesserAussen.SetValue(0.2);
    auto konzentrisch = Seite(*mitLuft);
    EXPECT_TRUE(Sichtbar(*konzentrisch, 1311));
    SaveScreenshot(*konzentrisch, "DlgGeometTest_485_mit_Luftfuehrung");
    auto schorn = Kopie(*doc->GetSchornAt(0));
    auto zweite = Seite(*schorn);
    // The same three ids must show here, so the loop over the connecting piece cannot pass merely
    // because the ids are wrong.
    for (int id : {1085, 1038, 1652}) EXPECT_TRUE(Sichtbar(*zweite, id)) << id;
}

// Without an air duct the inner pipe takes the left half under an empty
// title; with one the shaft stands left and the inner pipe right.
TEST_F(DlgGeometTest, InnerPipeTakesTheShaftsPlaceWithoutAnAirDuct) {
    auto ohne = Kopie(*doc->GetSchornAt(0));
    auto seite = Seite(*ohne);
    auto* innen = qobject_cast<QGroupBox*>(ui::FindControl(seite.get(), 1312));
    EXPECT_EQ(innen->title(), "");
    // The position is compared with that of control 1310 instead of a pixel number, so the check
    // holds for whatever size the layout gives the page.
    EXPECT_EQ(innen->x(), ui::FindControl(seite.get(), 1310)->x());
    for (int id : {1311, 1654, 1074, 1081, 1051, 2202, 1184, 1082, 1046, 1253})
        EXPECT_FALSE(Sichtbar(*seite, id)) << id;
    EXPECT_FALSE(Sichtbar(*seite, 1743));

    auto mit = Kopie(*doc->GetSchornAt(0));
    // The same section as above, now with an air duct and a round shaft of 0.2, so the differences
    // between the two pages come from these three values alone.
    mit->m_nLuftFuehrung = 3;
    mit->m_nQFormAussen.SetValue(0);
    mit->m_dDurchmesserAussen.SetValue(0.2);
    auto zweite = Seite(*mit);
    auto* innen2 = qobject_cast<QGroupBox*>(ui::FindControl(zweite.get(), 1312));
    auto* schacht = ui::FindControl(zweite.get(), 1311);
    EXPECT_EQ(innen2->title(), "Einsatzrohr");
    EXPECT_TRUE(schacht->isVisible());
    EXPECT_EQ(schacht->x(), ui::FindControl(zweite.get(), 1310)->x());
    // Only the order from left to right is required; the distance between the two boxes is left
    // open.
    EXPECT_GT(innen2->x(), schacht->x());
    EXPECT_EQ(Text(*zweite, 1051), "0,2");
}

// Edit 1039 serves the diameter and the first side in turn. The test follows the shape from round
// to square to oval and back, checking after each change which field of the section the edit
// points to.
TEST_F(DlgGeometTest, InnerShapeRelabelsAndRebindsTheSizes) {
    auto schorn = Kopie(*doc->GetSchornAt(0));
    auto seite = Seite(*schorn);
    ASSERT_EQ(Beschriftung(*seite, 1078), "&Durchmesser");
    // Addresses are compared, not numbers: diameter and side are separate fields that could hold
    // the same value, and then a stale binding would go unnoticed.
    EXPECT_EQ(seite->Edit(1039)->GetWerte(), &schorn->m_dDurchmesser);

    WaehleForm(*seite, 1073, 1);  // square: one side
    EXPECT_EQ(schorn->m_nQForm.GetValue(), 1);
    EXPECT_EQ(Beschriftung(*seite, 1078), "lichte We&ite");
    for (int id : {1079, 1186, 1190}) EXPECT_FALSE(Sichtbar(*seite, id)) << id;
    EXPECT_EQ(seite->Edit(1039)->GetWerte(), &schorn->m_dWeite1);
    EXPECT_TRUE(Gebunden(*seite, schorn->m_dWeite1));
    // The field left behind must be released as well as the new one bound, or a shape no longer
    // chosen would still have a control on the page.
    EXPECT_FALSE(Gebunden(*seite, schorn->m_dDurchmesser));

    WaehleForm(*seite, 1073, 3);  // oval: both sides
    EXPECT_EQ(Beschriftung(*seite, 1078), "lichte Weite &1");
    EXPECT_EQ(Beschriftung(*seite, 1079), "lichte Weite &2");
    for (int id : {1079, 1186, 1190, 2201}) EXPECT_TRUE(Sichtbar(*seite, id)) << id;
    // The two sides get different values, so edits bound the wrong way round would show up: 0.14
    // has to arrive in m_dWeite1 and 0.2 in m_dWeite2 once ExchangeItems(true) has taken them
    // over.
    Tippe(*seite, 1039, "0,14");
    Tippe(*seite, 1186, "0,2");
    seite->ExchangeItems(true);
    EXPECT_DOUBLE_EQ(schorn->m_dWeite1.GetValue(), 0.14);
    EXPECT_DOUBLE_EQ(schorn->m_dWeite2.GetValue(), 0.2);
    SaveScreenshot(*seite, "DlgGeometTest_506_oval");

    // Back to round: edit 1039 returns to the diameter, and the second side, bound for the oval,
    // must not stay bound.
    WaehleForm(*seite, 1073, 0);
    EXPECT_EQ(Beschriftung(*seite, 1078), "&Durchmesser");
    EXPECT_EQ(seite->Edit(1039)->GetWerte(), &schorn->m_dDurchmesser);
    EXPECT_FALSE(Gebunden(*seite, schorn->m_dWeite2));
}

// F6 on the open-air share switches to lengths and back; the mode is kept in
// the profile and a page opened after a restart starts with it.
TEST_F(DlgGeometTest, F6SwitchesTheSurfacesToLengthsForGood) {
    auto schorn = Kopie(*doc->GetSchornAt(1));  // 20 % of 4 m in the open
    auto seite = Seite(*schorn);
    ASSERT_EQ(Beschriftung(*seite, 1080), "Mantelfläche - &Freien (1)");
    EXPECT_EQ(Text(*seite, 1045), "20");
    // The key goes to the edit of the open-air row, so that edit is given the focus first.
    seite->Edit(1045)->setFocus();
    QTest::keyClick(seite->Edit(1045), Qt::Key_F6);
    EXPECT_EQ(Beschriftung(*seite, 1080), "gestr.Länge - &Freien (1)");
    EXPECT_EQ(schorn->m_bZonenAlsLaengen, 1);
    // F6 does more than convert the text: the same edit now points to another field, the length.
    // 20 % of 4 m is 0.8 m, shown with a decimal comma as "0,8".
    EXPECT_EQ(seite->Edit(1045)->GetWerte(), &schorn->m_dLaengeFreien);
    EXPECT_EQ(Text(*seite, 1045), "0,8");
    // The key was pressed in the open-air row, yet the cold zone changes over too: the mode
    // belongs to the section, not to a single row.
    EXPECT_TRUE(Gebunden(*seite, schorn->m_dLaengeKalt));
    EXPECT_FALSE(Gebunden(*seite, schorn->m_dAnteilKalt));

    // Stands for the restart: with the cached profile dropped, the mode has to come from what was
    // stored. The default of 0 in the next line differs from the expected 1, so a missing entry
    // fails.
    profile::ForgetCachedFiles();
    EXPECT_EQ(CKestrelApp::GetProfileInt("MantelFl", "Einheit", 0), 1);
    // A copy of another section, on which F6 was not pressed, so its mode can only have come from
    // the profile.
    auto andere = Kopie(*doc->GetSchornAt(0));
    auto neu = Seite(*andere);
    EXPECT_EQ(Beschriftung(*neu, 1080), "gestr.Länge - &Freien (1)");
    EXPECT_EQ(andere->m_bZonenAlsLaengen, 1);

    seite->Edit(1045)->setFocus();
    QTest::keyClick(seite->Edit(1045), Qt::Key_F6);
    EXPECT_EQ(Beschriftung(*seite, 1080), "Mantelfläche - &Freien (1)");
    // The default is now 1, the opposite of the expected 0, so the entry must really have been
    // written back.
    EXPECT_EQ(CKestrelApp::GetProfileInt("MantelFl", "Einheit", 1), 0);
}

TEST_F(DlgGeometTest, LanguageCodeFillsTheShapesFromTheStringTable) {
    // The new table starts with the built-in strings and gets four shape names added, so the
    // page's other texts can still be found after the table is replaced.
    std::vector<std::pair<unsigned, std::string>> texte;
    for (const StringEntry& e : BuiltInStrings()) texte.emplace_back(e.id, std::string(e.text));
    texte.emplace_back(196, "round");
    texte.emplace_back(197, "square");
    texte.emplace_back(198, "rectangular");
    texte.emplace_back(199, "oval");
    ReplaceStringTable(texte);
    // Joins the entries in their order, so that one comparison covers the texts, their order and
    // their number.
    const auto formen = [](CDlgGeomet& seite, int id) {
        auto* combo = qobject_cast<QComboBox*>(ui::FindControl(&seite, id));
        QStringList t;
        for (int i = 0; i < combo->count(); ++i) t << combo->itemText(i);
        return t.join(",").toStdString();
    };
    // This page opens with the English names already in the table but no language code written. It
    // must still show the German ones: the table alone does not switch them.
    auto ohne = Kopie(*doc->GetSchornAt(0));
    auto seite = Seite(*ohne);
    EXPECT_EQ(formen(*seite, 1073), "rund,quadratisch,rechteckig,oval");

    CKestrelApp::WriteProfileString("Global", "SprachKZ", "ENG");
    auto mit = Kopie(*doc->GetSchornAt(0));
    auto zweite = Seite(*mit);
    EXPECT_EQ(formen(*zweite, 1073), "round,square,rectangular,oval");
    EXPECT_EQ(formen(*zweite, 1074), "round,square,rectangular,oval");
    // The selection is checked as well as the texts: a round section must still stand on entry 0
    // when the list was filled from the table.
    EXPECT_EQ(qobject_cast<QComboBox*>(ui::FindControl(zweite.get(), 1073))->currentIndex(), 0);
}

// System 51722 lists round sizes only. A checked section of another shape is
// asked (10258); a new one takes the shape silently.
TEST_F(DlgGeometTest, ShapeTheSystemDoesNotList) {
    // One case: the section's status, the answer held ready, whether the question is expected, and
    // the shape the section has afterwards.
    struct Fall {
        int status;
        MsgAnswer antwort;
        bool gefragt;
        int form;
    };
    // All three start as square (1). Yes to the question gives round (0), No keeps 1, and the
    // section not yet validated becomes 0 without a question.
    for (const Fall f : {Fall{kStatusValid, MsgAnswer::Yes, true, 0}, Fall{kStatusValid, MsgAnswer::No, true, 1},
                         Fall{kStatusNotValidated, MsgAnswer::Yes, false, 0}}) {
        // The prompter is shared by the cases; without this the requests of the case before would
        // be counted again.
        prompter.Clear();
        auto schorn = Kopie(*doc->GetSchornAt(0));
        System(*schorn, 51722);
        schorn->m_nQForm.SetValue(1);
        schorn->m_dWeite1.SetValue(0.13);
        schorn->SetStatus(f.status);
        // The answer has to be ready before the page is opened, because the question comes up
        // during opening. In the third case it is held ready too, and the empty request list shows
        // that it was not needed.
        prompter.Answer(f.antwort);
        auto seite = Seite(*schorn);
        ASSERT_EQ(prompter.Requests().size(), f.gefragt ? 1u : 0u) << f.status;
        if (f.gefragt) {
            EXPECT_EQ(prompter.Requests()[0].textId, 10258u);
            EXPECT_EQ(prompter.Requests()[0].buttons, MsgButtons::YesNo);
        }
        // Section, combo box and label are checked separately, since each of them could keep the
        // old shape while the others have changed.
        EXPECT_EQ(schorn->m_nQForm.GetValue(), f.form);
        EXPECT_EQ(qobject_cast<QComboBox*>(ui::FindControl(seite.get(), 1073))->currentIndex(), f.form);
        EXPECT_EQ(Beschriftung(*seite, 1078), f.form == 0 ? "&Durchmesser" : "lichte We&ite");
    }
}

TEST_F(DlgGeometTest, LengthAboveTheShaftOnTheTopmostSectionWithAnAirDuct) {
    struct Fall {
        int index;
        int luft;
        bool gezeigt;
    };
    // Both conditions must hold. The first case meets both, the second has the air duct on the
    // lower section, and the third is the topmost section without an air duct.
    for (const Fall f : {Fall{1, 3, true}, Fall{0, 3, false}, Fall{1, 0, false}}) {
        auto schorn = Kopie(*doc->GetSchornAt(f.index));
        schorn->m_nLuftFuehrung = f.luft;
        auto seite = Seite(*schorn);
        for (int id : {1291, 1047, 1203}) EXPECT_EQ(Sichtbar(*seite, id), f.gezeigt) << f.index << " " << f.luft;
        if (f.gezeigt) SaveScreenshot(*seite, "DlgGeometTest_506_mit_Luftfuehrung");
    }
}

// The ventilated room: row (4) only where the room's zone applies; without
// it the warm zone is what the others leave and cannot be typed.
TEST_F(DlgGeometTest, RowFourOnlyWithTheVentilatedRoomZone) {
    auto mit = Kopie(*doc->GetSchornAt(0));
    auto seite = Seite(*mit);
    for (int id : {1716, 1083, 1717}) EXPECT_TRUE(Sichtbar(*seite, id)) << id;
    // The two edits swap roles: with row (4) shown, 4712 can be typed and 1716 is read-only;
    // without the row, 4712 becomes the read-only one.
    EXPECT_FALSE(seite->Edit(4712)->isReadOnly());
    EXPECT_TRUE(seite->Edit(1716)->isReadOnly());
    EXPECT_TRUE(Gebunden(*seite, mit->m_dAnteilRaum));

    // The setting belongs to the document, not to the section, so it is changed before the second
    // copy is made and its page opened.
    doc->m_AufBau.m_Zuluft.SetValue(1);  // room-air independent: query 81 answers 0
    auto ohne = Kopie(*doc->GetSchornAt(0));
    auto zweite = Seite(*ohne);
    for (int id : {1716, 1083, 1717}) EXPECT_FALSE(Sichtbar(*zweite, id)) << id;
    EXPECT_TRUE(zweite->Edit(4712)->isReadOnly());
    EXPECT_FALSE(Gebunden(*zweite, ohne->m_dAnteilRaum));
    // F6 keeps the zone unbound.
    zweite->Edit(1045)->setFocus();
    // F6 binds the zones anew to their lengths, a second place where the room's zone could get
    // bound although its row is hidden.
    QTest::keyClick(zweite->Edit(1045), Qt::Key_F6);
    EXPECT_FALSE(Gebunden(*zweite, ohne->m_dLaengeRaum));
}

TEST_F(DlgGeometTest, F2KeepsTheShapesAsPresetsOfTheSectionsKind) {
    struct Fall {
        bool verb;
        const char* key;
    };
    for (const Fall f : {Fall{true, "VERB"}, Fall{false, "SCHORN"}}) {
        // Both branches are converted to a pointer to the base class because a conditional
        // expression needs one common type.
        std::unique_ptr<CRohr> r = f.verb ? std::unique_ptr<CRohr>(Kopie(*doc->GetVerbAt(0)))
                                          : std::unique_ptr<CRohr>(Kopie(*doc->GetSchornAt(0)));
        // Without an air duct combo 1074 is hidden, so the shaft's shape could not be chosen and
        // kept here.
        r->m_nLuftFuehrung = 3;
        auto seite = Seite(*r);
        // Inner pipe and shaft get different shapes, 2 and 3, so entries swapped between QFORM and
        // QFORM_S would be noticed.
        WaehleForm(*seite, 1073, 2);
        WaehleForm(*seite, 1074, 3);
        for (int id : {1073, 1074}) {
            QWidget* combo = ui::FindControl(seite.get(), id);
            combo->setFocus();
            QTest::keyClick(combo, Qt::Key_F2);
        }
        profile::ForgetCachedFiles();
        // The default of -1 is no shape index, so an entry that was not written cannot be taken
        // for a stored shape.
        EXPECT_EQ(CKestrelApp::GetProfileInt(f.key, "QFORM", -1), 2) << f.key;
        EXPECT_EQ(CKestrelApp::GetProfileInt(f.key, "QFORM_S", -1), 3) << f.key;
    }
}

// The spinners step through the system's sizes on a bound section, through
// the standard list otherwise; the shaft's through its own.
TEST_F(DlgGeometTest, SpinnersStepToTheNextSize) {
    auto gebunden = Kopie(*doc->GetSchornAt(0));
    System(*gebunden, 51722);
    auto seite = Seite(*gebunden);
    // The last argument gives the direction, 0 up and 1 down. From 0.13 the system's sizes lead up
    // to 0.15, then in two steps down over 0.13 to 0.113.
    Spin(*seite, 2201, 0);
    EXPECT_DOUBLE_EQ(gebunden->m_dDurchmesser.GetValue(), 0.15);
    EXPECT_EQ(Text(*seite, 1039), "0,15");
    Spin(*seite, 2201, 1);
    Spin(*seite, 2201, 1);
    EXPECT_DOUBLE_EQ(gebunden->m_dDurchmesser.GetValue(), 0.113);
    // The area must follow the stepped diameter, about 0.01003 here. The shortened pi matters: its
    // full precision would shift the expected value by about 1.3e-12, more than the tolerance of
    // 1e-12.
    EXPECT_NEAR(gebunden->m_dFlaeche.GetValue(), 3.141592654 * 0.113 * 0.113 / 4.0, 1e-12);

    auto frei = Kopie(*doc->GetSchornAt(0));  // 0.13 in the standard list R of INNENTAB.INI
    frei->m_nLuftFuehrung = 3;
    frei->m_nQFormAussen.SetValue(0);
    frei->m_dDurchmesserAussen.SetValue(0.2);
    auto zweite = Seite(*frei);
    // The same start of 0.13 now goes to 0.14, not 0.15, which shows that the standard list is
    // used and not the system's.
    Spin(*zweite, 2201, 0);
    EXPECT_DOUBLE_EQ(frei->m_dDurchmesser.GetValue(), 0.14);
    Spin(*zweite, 2202, 0);
    EXPECT_DOUBLE_EQ(frei->m_dDurchmesserAussen.GetValue(), 0.22);
    EXPECT_EQ(Text(*zweite, 1051), "0,22");
    // Rectangular: the pair steps, and the second side follows in its edit.
    WaehleForm(*zweite, 1073, 2);
    Tippe(*zweite, 1039, "0,15");
    Tippe(*zweite, 1186, "0,2");
    // Takes the typed pair into the section first, so that the spinner starts from 0.15 x 0.2. The
    // next size is 0.15 x 0.25: the first side stays and the second grows.
    zweite->ExchangeItems(true);
    Spin(*zweite, 2201, 0);
    EXPECT_DOUBLE_EQ(frei->m_dWeite1.GetValue(), 0.15);
    EXPECT_DOUBLE_EQ(frei->m_dWeite2.GetValue(), 0.25);
    EXPECT_EQ(Text(*zweite, 1186), "0,25");
}

// F4 on the diameter: the choice of 141, and its changed list read again.
TEST_F(DlgGeometTest, F4OnTheDiameterTakesTheChosenSize) {
    auto schorn = Kopie(*doc->GetSchornAt(1));
    auto seite = Seite(*schorn);
    bool gesehen = false;
    // The handler is set up before F4 is pressed, because it has to work while the modal choice is
    // open. It sets gesehen by reference, which is how the test knows that it ran.
    ImModalen<ui::CDlgInnenAus>([&gesehen](ui::CDlgInnenAus& auswahl) {
        gesehen = true;
        SaveScreenshot(auswahl, "DlgGeometTest_141");
        EXPECT_EQ(auswahl.m_nForm, 0);
        const std::vector<std::string> e = auswahl.Eintraege();
        const auto at = std::find(e.begin(), e.end(), "0,11");
        ASSERT_NE(at, e.end());
        // 0,125 goes from the list, 0,11 is chosen.
        auswahl.Liste()->setCurrentRow(static_cast<int>(std::find(e.begin(), e.end(), "0,125") - e.begin()));
        // Deletes the current row, which is why 0,125 is selected just before.
        auswahl.OnLoeschen();
        // The entries are read again after the deletion, since rows behind the deleted one move up
        // and an index from the old list could point to the wrong size.
        const std::vector<std::string> rest = auswahl.Eintraege();
        auswahl.Liste()->setCurrentRow(static_cast<int>(std::find(rest.begin(), rest.end(), "0,11") - rest.begin()));
        qobject_cast<QAbstractButton*>(ui::FindControl(&auswahl, 1))->click();
    });
    ui::CParsedEdit* d = seite->Edit(1039);
    d->setFocus();
    QTest::keyClick(d, Qt::Key_F4);
    // The choice need not be open when the key press returns, so the test waits up to two seconds
    // for the handler.
    QTRY_VERIFY_WITH_TIMEOUT(gesehen, 2000);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(schorn->m_dDurchmesser.GetValue(), 0.11);
    EXPECT_EQ(Text(*seite, 1039), "0,11");
    // Reads the shared tables rather than the dialog's list: the deletion must have reached them,
    // while the chosen 0.11 is still there exactly once.
    const std::vector<double>& rund = CRohr::GetInnenTabellen().rund;
    EXPECT_EQ(std::count(rund.begin(), rund.end(), 0.125), 0);
    EXPECT_EQ(std::count(rund.begin(), rund.end(), 0.11), 1);
}

// The chimney section of the standard system in the master: the geometry
// page's values go back into the document's section.
TEST_F(DlgGeometTest, ValuesGoBackIntoTheChimneySection) {
    InDerAnlage anlage(*doc);
    ui::CKtrMasterDLG& master = anlage.master;
    // A reference to the document's own section, not a copy, because the way back through the
    // master is what is tested.
    CSchorn& schorn = *doc->GetSchornAt(0);
    master.SelectComponent(static_cast<CModul*>(&schorn));
    QTreeWidgetItem* item = master.CurrentComponentItem();
    ASSERT_NE(item, nullptr);
    master.Tree()->setCurrentItem(item->child(0));  // "Geometrie"
    ASSERT_EQ(master.CurrentPage(), 1);
    // The cast also checks the kind of page: for a chimney section the master must have made a
    // CDlgGeomet_V.
    auto* seite = dynamic_cast<ui::CDlgGeomet_V*>(master.Page(1));
    ASSERT_NE(seite, nullptr);
    ShowActive(master);
    EXPECT_EQ(seite->m_strTitle, "Abgasanlage senkrecht (1)");
    Tippe(*seite, 1036, "6");
    Tippe(*seite, 1037, "6");
    // Moves the focus out of the edit typed last before the pages are stored.
    seite->Edit(1039)->setFocus();
    SaveScreenshot(master, "DlgGeometTest_MasterWithGeometryPage");
    // The typed values are checked in the section only after this call, which also has to leave it
    // valid and the document modified.
    master.StorePages();
    EXPECT_DOUBLE_EQ(schorn.m_dLaenge.GetValue(), 6.0);
    EXPECT_DOUBLE_EQ(schorn.m_dWirksameHoehe.GetValue(), 6.0);
    EXPECT_EQ(schorn.GetStatus(), kStatusValid);
    EXPECT_TRUE(doc->IsModified());
}

// Esc is the shared Cancel: 0x412 (2, page) to the notify window, the page
// stays open; in the master every page is dropped and the typed L is lost.
TEST_F(DlgGeometTest, EscCancelsThroughTheHostAndKeepsThePage) {
    auto verb = Kopie(*doc->GetVerbAt(0));
    auto seite = Seite(*verb);
    QWidget view;
    seite->m_pNotify = &view;
    QSignalSpy pages(seite.get(), &ui::CKtrDialog::closePagesRequested);
    QTest::keyClick(seite->Edit(1036), Qt::Key_Escape);
    // The request is posted, so it arrives only once the events have been processed.
    QApplication::processEvents();
    ASSERT_EQ(pages.count(), 1);
    EXPECT_EQ(pages[0][0].toInt(), 2);
    EXPECT_EQ(pages[0][1].value<std::intptr_t>(), reinterpret_cast<std::intptr_t>(seite.get()));
    EXPECT_TRUE(seite->isVisible());

    // Cleared so that the last check of the test covers only what happens in the master.
    doc->SetModifiedFlag(false);
    InDerAnlage anlage(*doc);
    ui::CKtrMasterDLG& master = anlage.master;
    CSchorn& schorn = *doc->GetSchornAt(0);
    // Remembered before 9 is typed, to prove afterwards that the section still has its old length.
    const double laenge = schorn.m_dLaenge.GetValue();
    master.SelectComponent(static_cast<CModul*>(&schorn));
    master.Tree()->setCurrentItem(master.CurrentComponentItem()->child(0));
    ShowActive(master);
    auto* geomet = dynamic_cast<ui::CDlgGeomet_V*>(master.Page(1));
    ASSERT_NE(geomet, nullptr);
    Tippe(*geomet, 1036, "9");
    QTest::keyClick(geomet->Edit(1036), Qt::Key_Escape);
    EXPECT_TRUE(master.isVisible());  // posted, not at once
    QApplication::processEvents();
    EXPECT_FALSE(master.isVisible());
    EXPECT_DOUBLE_EQ(schorn.m_dLaenge.GetValue(), laenge);
    EXPECT_FALSE(doc->IsModified());
}

// Showing and storing the geometry pages without an edit changes nothing.
TEST_F(DlgGeometTest, WalkingThePagesWithoutAnEditChangesNothing) {
    // Cleared before the master is set up, so a change made by merely opening or selecting would
    // be caught as well as one made by storing.
    doc->SetModifiedFlag(false);
    InDerAnlage anlage(*doc);
    ui::CKtrMasterDLG& master = anlage.master;
    // The casts give the list one element type; connecting piece and chimney sections are
    // different classes with CModul as a common base.
    for (CModul* m : {static_cast<CModul*>(doc->GetVerbAt(0)), static_cast<CModul*>(doc->GetSchornAt(0)),
                      static_cast<CModul*>(doc->GetSchornAt(1))}) {
        master.SelectComponent(m);
        master.Tree()->setCurrentItem(master.CurrentComponentItem()->child(0));
        ShowActive(master);
        master.StorePages();
    }
    EXPECT_FALSE(doc->IsModified());
    // Nor may a question have come up: walking through unchanged sections has to be silent.
    EXPECT_TRUE(prompter.Requests().empty());
}

}  // namespace
}  // namespace kestrel::test
