// The devices that split a pipe on the standard system: the position page
// keeping lengths, heights and resistances of both halves consistent, the
// trouser piece's dialog with the leg's cross-section, the merge question,
// the secondary-air device's and the heat exchanger's pages, and the way
// through the master into the sections and the calculation.
#include "tests/app/AnlageFixture.h"
#include "tests/dialogs/base/PageTestSupport.h"
#include "tests/ui/GuiTestSupport.h"

#include "dialogs/base/KtrMasterDLG.h"
#include "dialogs/base/MasterLogik.h"
#include "dialogs/nebenluft/DlgNLV.h"
#include "dialogs/split/DlgSplittRohr.h"
#include "dialogs/split/DlgZusammRohr.h"
#include "dialogs/split/SplitBild.h"
#include "dialogs/wtauscher/DlgWTauscher.h"
#include "foundation/app/DocumentQuery.h"
#include "foundation/app/RecordingPageFactory.h"
#include "foundation/strings/StringTable.h"
#include "ui/controls/MyComboBox.h"
#include "foundation/tables/TableSchemas.h"
#include "platform/dbase/DbTable.h"
#include "components/heat/nebenluft/NebenLuft.h"
#include "components/heat/wtauscher/WTauscher.h"
#include "components/flue/ModulSeiten.h"
#include "components/flue/verb/Verb.h"
#include "calc/rechnen/Rechnen.h"
#include "ui/controls/ParsedEdit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

namespace kestrel::test {
namespace {

using ui::CDlgSplittRohr;

template <class T = QWidget>
T* Control(QWidget* page, int id) {
    return qobject_cast<T*>(ui::FindControl(page, id));
}

void Waehle(QComboBox* combo, const QString& text) {
    ASSERT_NE(combo, nullptr);
    const int at = combo->findText(text);
    ASSERT_GE(at, 0) << text.toStdString();
    combo->setCurrentIndex(at);
    emit combo->activated(at);
}

// Typed into the edit and left, as the user does.
void Tippe(ui::CQMTDialog& page, int id, const char* text) {
    auto* edit = Control<ui::CParsedEdit>(&page, id);
    ASSERT_NE(edit, nullptr) << id;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    page.OnItemEdited(id, edit->GetWerte());
}

double Zahl(QWidget* page, int id) { return Control<QLineEdit>(page, id)->text().remove('*').toDouble(); }

void Bogen(CZeta& z, int i, int count, double angle, const char* name) {
    ZetaEntry& e = z.m_Entries[static_cast<std::size_t>(i)];
    e.m_nType = 4;
    e.m_Count.SetValue(count);
    e.m_Angle.SetValue(angle);
    e.m_Name.SetValue(name);
}

class DlgSplitTest : public AnlageTest {
protected:
    void SetUp() override {
        AnlageTest::SetUp();
        DatenbankAnmelden();
    }
    void TearDown() override {
        seite.reset();
        host.reset();
        AnlageTest::TearDown();
    }
    template <class P, class... A>
    P& Seite(int templateId, A&&... args) {
        seite.reset();
        host = std::make_unique<Gastgeber>();
        auto* layout = new QHBoxLayout(host.get());
        auto page = std::make_unique<P>(host.get(), std::forward<A>(args)...);
        page->CreateModeless(templateId, host.get());
        layout->addWidget(page.get());
        host->resize(900, 560);
        P& p = *page;
        seite = std::move(page);
        return p;
    }
    std::unique_ptr<Gastgeber> host;
    std::unique_ptr<ui::CKtrDialog> seite;
};

// --- The position page ----------------------------------------------------------------------

// Total length 10 m: l1 = 3 gives l2 = 7, then l2 = 2 gives l1 = 8; the
// heights follow the total's sign, a total of 0 shuts them.
TEST_F(DlgSplitTest, TheHalvesMakeUpTheTotals) {
    SplitLage lage;
    lage.laengeSumme = 10.0;
    lage.laenge1 = 5.0;
    lage.laenge2 = 5.0;
    lage.hoeheSumme = -4.0;
    lage.hoehe1 = -2.0;
    lage.hoehe2 = -2.0;
    Bogen(lage.zeta1, 1, 2, 45.0, "Bogen 45");
    CDlgSplittRohr& p = Seite<CDlgSplittRohr>(450, &lage);
    ShowActive(*host);
    Tippe(p, 1218, "3");
    EXPECT_DOUBLE_EQ(lage.laenge2, 7.0);
    EXPECT_DOUBLE_EQ(Zahl(&p, 1220), 7.0);
    Tippe(p, 1220, "2");
    EXPECT_DOUBLE_EQ(lage.laenge1, 8.0);
    EXPECT_DOUBLE_EQ(Zahl(&p, 1218), 8.0);
    // Downwards: between the total and 0.
    EXPECT_TRUE(Control(&p, 1219)->isEnabled());
    EXPECT_DOUBLE_EQ(p.Werte().m_dH1.GetMin(), -4.0);
    EXPECT_DOUBLE_EQ(p.Werte().m_dH1.GetMax(), 0.0);
    Tippe(p, 1219, "-1");
    EXPECT_DOUBLE_EQ(lage.hoehe2, -3.0);
    EXPECT_DOUBLE_EQ(p.Werte().m_dL1.GetMin(), 0.05);
    EXPECT_DOUBLE_EQ(p.Werte().m_dL1.GetMax(), 10.0);
    // The cross-section is the trouser piece's only.
    EXPECT_FALSE(Control(&p, 1216)->isVisible());
    EXPECT_EQ(dynamic_cast<ui::CSplitBild*>(Control(&p, 1477))->Name(), "IDB_ROHR_SPLITT");
    lage.hoeheSumme = 0.0;
    p.Refresh();
    EXPECT_FALSE(Control(&p, 1219)->isEnabled());
    EXPECT_FALSE(Control(&p, 1221)->isEnabled());
    // Storing takes the rest after the device from the total.
    Tippe(p, 1218, "4");
    p.ApplyPage();
    EXPECT_DOUBLE_EQ(lage.laenge2, 6.0);
}

// Moving pieces: the last piece of an entry goes with its row, one of two
// leaves one on either side, an entry at the same index of the other side
// stays what it is.
TEST_F(DlgSplitTest, PiecesMoveBetweenTheLists) {
    SplitLage lage;
    lage.laengeSumme = 2.0;
    lage.laenge1 = 1.0;
    lage.laenge2 = 1.0;
    Bogen(lage.zeta1, 0, 1, 90.0, "Bogen 90");
    Bogen(lage.zeta1, 1, 2, 45.0, "Bogen 45");
    Bogen(lage.zeta2, 1, 1, 15.0, "Bogen 15");
    CDlgSplittRohr& p = Seite<CDlgSplittRohr>(450, &lage);
    ShowActive(*host);
    QListWidget* vor = p.Liste(true);
    QListWidget* nach = p.Liste(false);
    ASSERT_EQ(vor->count(), 2);
    ASSERT_EQ(nach->count(), 1);
    EXPECT_TRUE(nach->item(0)->text().startsWith(" 1 x Bogen 15 15.0°"));
    // One of the two 45 degree bends, with the button.
    const auto zeile = [](QListWidget* l, const QString& name) {
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->text().contains(name)) return i;
        return -1;
    };
    vor->setCurrentRow(zeile(vor, "Bogen 45"));
    Control<QPushButton>(&p, 1474)->click();
    EXPECT_EQ(lage.zeta1.m_Entries[1].m_Count.GetValue(), 1);
    EXPECT_EQ(lage.zeta2.m_Entries[1].m_Name.GetValue(), "Bogen 15") << "the other bend stays";
    EXPECT_EQ(lage.zeta2.m_Entries[1].m_Count.GetValue(), 1);
    EXPECT_EQ(lage.zeta2.m_Entries[0].m_Name.GetValue(), "Bogen 45");
    EXPECT_EQ(lage.zeta2.m_Entries[0].m_Count.GetValue(), 1);
    EXPECT_EQ(nach->count(), 2);
    // The last one by a double click: its row goes.
    vor->setCurrentRow(zeile(vor, "Bogen 45"));
    emit vor->itemDoubleClicked(vor->currentItem());
    EXPECT_EQ(lage.zeta1.m_Entries[1].m_Count.GetValue(), 0);
    EXPECT_EQ(lage.zeta2.m_Entries[0].m_Count.GetValue(), 2);
    EXPECT_EQ(vor->count(), 1);
    EXPECT_EQ(zeile(vor, "Bogen 45"), -1);
    EXPECT_EQ(vor->currentRow(), 0);
    // And back.
    nach->setCurrentRow(zeile(nach, "Bogen 15"));
    Control<QPushButton>(&p, 1476)->click();
    EXPECT_EQ(lage.zeta2.m_Entries[1].m_Count.GetValue(), 0);
    EXPECT_NE(zeile(vor, "Bogen 15"), -1);
    SaveScreenshot(*host, "DlgSplitTest_450");
    // With the flag of a section that is no connecting piece, entry 0 is not listed.
    lage.nichtVerb = 1;
    p.Refresh();
    EXPECT_EQ(zeile(vor, "Bogen 90"), -1);
    EXPECT_EQ(dynamic_cast<ui::CSplitBild*>(Control(&p, 1477))->Name(), "IDB_ROHR_SPLITT_2");
}

// The trouser piece's dialog: rectangular to round hides the second width and
// binds the diameter with its own limits; the leg gets the shape shown.
TEST_F(DlgSplitTest, TheTrouserPieceDialogGivesTheLeg) {
    SplitRohrWerte werte;
    werte.kind = 1;
    werte.laengeSumme = 2.0;
    werte.laenge1 = werte.laenge2 = 1.0;
    werte.hoeheSumme = 1.0;
    werte.hoehe1 = werte.hoehe2 = 0.5;
    werte.form = 2;
    werte.weite1 = 0.1;
    werte.weite2 = 0.15;
    bool gesehen = false;
    ImModalen<CDlgSplittRohr>([&](CDlgSplittRohr& d) {
        gesehen = true;
        SaveScreenshot(d, "DlgSplitTest_366");
        EXPECT_EQ(d.windowTitle().toStdString(), LoadString(10373));
        EXPECT_EQ(Control<QGroupBox>(&d, 1469)->title().toStdString(), LoadString(10363));
        EXPECT_TRUE(Control(&d, 1223)->isVisible());
        EXPECT_EQ(Control<QLabel>(&d, 1478)->text().toStdString(), LoadString(10));
        Waehle(Control<QComboBox>(&d, 1216), "rund");
        EXPECT_FALSE(Control(&d, 1223)->isVisible());
        EXPECT_EQ(Control<QLabel>(&d, 1478)->text().toStdString(), LoadString(8));
        auto* edit = Control<ui::CParsedEdit>(&d, 1222);
        EXPECT_EQ(edit->GetWerte(), &d.Werte().m_dD);
        EXPECT_DOUBLE_EQ(d.Werte().m_dD.GetMin(), 0.05);
        EXPECT_DOUBLE_EQ(d.Werte().m_dD.GetMax(), 2.0);
        Tippe(d, 1222, "0.11");
        Control<QPushButton>(&d, 1)->click();
    });
    EXPECT_EQ(CDlgSplittRohr::RunModal(nullptr, werte), 1);
    EXPECT_TRUE(gesehen);
    EXPECT_EQ(werte.form, 0);
    EXPECT_DOUBLE_EQ(werte.durchmesser, 0.11);
    // Abbruch gives nothing back.
    ImModalen<CDlgSplittRohr>([](CDlgSplittRohr& d) { Control<QPushButton>(&d, 2)->click(); });
    werte.form = 3;
    EXPECT_EQ(CDlgSplittRohr::RunModal(nullptr, werte), 2);
    EXPECT_EQ(werte.form, 3);
}

// --- The merge question ------------------------------------------------------------------------

TEST_F(DlgSplitTest, TheMergeQuestionNamesDeviceAndPlace) {
    struct Fall {
        int modus, ort;
        unsigned text;
        const char* bild;
    };
    for (const Fall& f : {Fall{2, 1, 10601, "IDB_ROHR_ZU"}, Fall{2, 0, 10600, "IDB_ROHR_ZU"},
                          Fall{0, 1, 10369, "IDB_ROHR_ZU"}, Fall{1, 0, 10366, "IDB_ROHR_ZU_1"}}) {
        SCOPED_TRACE(f.text);
        ui::CDlgZusammRohr d(nullptr);
        d.m_nModus = f.modus;
        d.m_nOrt = f.ort;
        d.OnInitDialog();
        EXPECT_EQ(Control<QLabel>(&d, 1479)->text().toStdString(), LoadString(f.text));
        EXPECT_EQ(d.m_strBild, f.bild);
        if (f.text == 10601) ShowActive(d);
    }
    // Through the request the document makes: "Ja" answers 1, "Nein" 2.
    PageRequest r("CDlgZusammRohr", 371, nullptr, ZusammRohrSeite{.behalten = nullptr, .kind = 2, .wert = 1});
    ImModalen<ui::CDlgZusammRohr>([](ui::CDlgZusammRohr& d) {
        EXPECT_EQ(d.m_strText, LoadString(10601));
        Control<QPushButton>(&d, 1)->click();
    });
    EXPECT_EQ(ui::CDlgZusammRohr::RunModal(nullptr, r), 1);
    ImModalen<ui::CDlgZusammRohr>([](ui::CDlgZusammRohr& d) { Control<QPushButton>(&d, 2)->click(); });
    EXPECT_EQ(ui::CDlgZusammRohr::RunModal(nullptr, r), 2);
}

// --- The secondary-air device ----------------------------------------------------------------

class DlgNLVTest : public DlgSplitTest {
protected:
    void SetUp() override {
        DlgSplitTest::SetUp();
        BaueStandardAnlage(doc);
        doc.m_AufBau.m_Nebenluft.SetValue(1);
        doc.m_AufBau.m_NebenluftOrt.SetValue(0);
        active = std::make_unique<ScopedActiveDocument>(doc);
        kopie.CopyFrom(doc.m_NebenLuft);
        kopie.SetSettings(&doc.m_AufBau);
    }
    void TearDown() override {
        seite.reset();
        host.reset();
        active.reset();
        DlgSplitTest::TearDown();
    }
    ui::CDlgNLV& NLV() {
        ui::CDlgNLV& p = Seite<ui::CDlgNLV>(157, &kopie, &lage);
        ShowActive(*host);
        QApplication::processEvents();  // the position handler posted by the initialisation
        return p;
    }
    CKestrelDoc doc;
    std::unique_ptr<ScopedActiveDocument> active;
    CNebenLuft kopie;
    SplitLage lage;
};

// Right behind the fireplace or at the chimney inlet the device splits
// nothing: "Lage" goes; between the chimney sections it comes with their
// lengths; a section after that was never entered removes it again.
TEST_F(DlgNLVTest, ThePositionDecidesOnTheMaskLage) {
    ui::CDlgNLV& p = NLV();
    SaveScreenshot(*host, "DlgNLVTest_157");
    auto* ort = Control<QComboBox>(&p, 1217);
    // Only one connecting piece and two chimney sections: no "2 und 3".
    EXPECT_EQ(ort->findText(QString::fromStdString(LoadString(10758))), -1);
    EXPECT_EQ(ort->findText(QString::fromStdString(LoadString(10762))), -1);
    EXPECT_EQ(host->meldungen.back(), (std::pair<unsigned, int>{0x423, 1}));
    for (unsigned text : {10759u, 10760u}) {
        host->meldungen.clear();
        Waehle(ort, QString::fromStdString(LoadString(text)));
        EXPECT_EQ(host->meldungen, (std::vector<std::pair<unsigned, int>>{{0x423, 1}})) << text;
        EXPECT_FALSE(lage.geteilt);
    }
    host->meldungen.clear();
    Waehle(ort, QString::fromStdString(LoadString(10761)));
    EXPECT_EQ(host->meldungen, (std::vector<std::pair<unsigned, int>>{{0x422, 0}}));
    EXPECT_TRUE(lage.geteilt);
    EXPECT_EQ(lage.nichtVerb, 1);
    EXPECT_DOUBLE_EQ(lage.laengeSumme, 8.0);
    EXPECT_EQ(p.Result("Position", -1), 5);

    doc.GetSchornAt(1)->SetStatus(kStatusNotValidated);
    host->meldungen.clear();
    Waehle(ort, QString::fromStdString(LoadString(10761)));
    EXPECT_EQ(host->meldungen, (std::vector<std::pair<unsigned, int>>{{0x423, 1}}));
    EXPECT_FALSE(lage.geteilt);
}

// Free input: the type is typed, no range text; group "Eingabe" opens a1
// and a2, a group 1 to 6 shuts them with its factors.
TEST_F(DlgNLVTest, FreeInputAndTheGroups) {
    ui::CDlgNLV& p = NLV();
    auto* hersteller = Control<QComboBox>(&p, 1215);
    ASSERT_GE(hersteller->count(), 1);
    EXPECT_EQ(hersteller->itemText(0).toStdString(), LoadString(10689));
    Waehle(hersteller, QString::fromStdString(LoadString(10689)));
    auto* typ = Control<ui::CMyComboBox>(&p, 1216);
    EXPECT_FALSE(typ->ListShown());
    QTest::keyClicks(typ->Partner(), "Eigenbau");
    p.ExchangeItems(true);
    EXPECT_EQ(kopie.m_Typ.GetValue(), "Eigenbau");
    EXPECT_TRUE(Control<QLabel>(&p, 1291)->text().isEmpty());
    auto* gruppe = Control<QComboBox>(&p, 1100);
    Waehle(gruppe, "Eingabe");
    EXPECT_TRUE(Control(&p, 1102)->isEnabled());
    EXPECT_TRUE(Control(&p, 1103)->isEnabled());
    Waehle(gruppe, "4");
    EXPECT_FALSE(Control(&p, 1102)->isEnabled());
    EXPECT_FALSE(Control(&p, 1103)->isEnabled());
    EXPECT_DOUBLE_EQ(kopie.m_dA1.GetValue(), 97.0);
    EXPECT_DOUBLE_EQ(kopie.m_dA2.GetValue(), 5000.0);
    // The recommendation: the 0.13 m pipe (0.0133 m2, wall group 5) is size class 0.
    EXPECT_EQ(Control<QLabel>(&p, 1290)->text().toStdString(), "Nach DIN4795 NLV-Gruppe 1 empfohlen.");
}

// A device of the table whose record allows groups 2 to 4: group "5" is
// warned of, "2" and "4" are not; its range text stands below the type.
TEST_F(DlgNLVTest, TheTypesGroupRangeIsChecked) {
    // A table of flaps and devices with one secondary-air device of its own.
    const std::string path = (dir() / "ZETAZUB.DBF").string();
    for (const char* alt : {"ZETAZUB.DBF", "ZETAZUB.MDX"}) std::filesystem::remove(dir() / alt);
    {
        const TableSchema& schema = GetTableSchema(TableId::ZetaZub);
        dbase::DbEnvironment env;
        env.settings().safety = false;
        auto table = dbase::DbTable::Create(env, path, schema.fields, schema.tags);
        ASSERT_TRUE(table);
        ASSERT_EQ(table->appendBlank(), dbase::DbStatus::Ok);
        for (auto [name, value] : {std::pair{"HERSTELLER", "Zugwerk"}, {"BEZ", "ZW 24"}, {"TYP", "3"},
                                   {"ZOFFEN", "2"}, {"ZZU", "4"}})
            ASSERT_EQ(table->field(name)->assign(value), 0) << name;
        ASSERT_EQ(table->close(), 0);
    }
    CDatenbank db(CDatenbank::Options{.externalAddressDb = false});
    db.OpenDatabases();
    SetDatenbank(&db);
    ui::CDlgNLV& p = NLV();
    Waehle(Control<QComboBox>(&p, 1215), "Zugwerk");
    auto* typ = Control<ui::CMyComboBox>(&p, 1216);
    ASSERT_TRUE(typ->ListShown());
    Waehle(typ, "ZW 24");
    EXPECT_EQ(Control<QLabel>(&p, 1291)->text().toStdString(), "Einsatzbereich gewählter NLV: Gruppe 2 bis 4.");
    EXPECT_EQ(kopie.m_nGruppeMin, 2);
    EXPECT_EQ(kopie.m_nGruppeMax, 4);
    for (const auto& [gruppe, warnung] : {std::pair{"5", true}, {"2", false}, {"4", false}}) {
        SCOPED_TRACE(gruppe);
        prompter.Clear();
        Waehle(Control<QComboBox>(&p, 1100), gruppe);
        const bool gewarnt = std::any_of(prompter.Requests().begin(), prompter.Requests().end(),
                                         [](const auto& r) { return r.textId == 10695u; });
        EXPECT_EQ(gewarnt, warnung);
    }
    SaveScreenshot(*host, "DlgNLVTest_157_Typ");
    seite.reset();
    SetDatenbank(nullptr);
}

// --- The heat exchanger ----------------------------------------------------------------------

class DlgWTauscherTest : public DlgSplitTest {
protected:
    void SetUp() override {
        DlgSplitTest::SetUp();
        StandardAnlageWerte w;
        w.waermetauscher = 1;
        BaueStandardAnlage(doc, w);
        active = std::make_unique<ScopedActiveDocument>(doc);
    }
    void TearDown() override {
        seite.reset();
        host.reset();
        active.reset();
        DlgSplitTest::TearDown();
    }
    ui::CDlgWTauscher& WT(int teillast = 1) {
        kopie.CopyFrom(*doc.GetWTauscher());
        kopie.m_nTeillast = teillast;
        ui::CDlgWTauscher& p = Seite<ui::CDlgWTauscher>(428, &kopie, &lage);
        ShowActive(*host);
        QApplication::processEvents();
        return p;
    }
    CKestrelDoc doc;
    std::unique_ptr<ScopedActiveDocument> active;
    CWTauscher kopie;
    SplitLage lage;
};

// A square inlet: one field "lichte Weite"; closing gives the hydraulic
// diameter into the diameter, and the close names the page.
TEST_F(DlgWTauscherTest, ASquareInletAndTheClose) {
    ui::CDlgWTauscher& p = WT();
    SaveScreenshot(*host, "DlgWTauscherTest_428");
    Waehle(Control<QComboBox>(&p, 1574), QString::fromStdString(LoadString(197)));
    EXPECT_FALSE(Control(&p, 1048)->isVisible());
    EXPECT_FALSE(Control(&p, 1577)->isVisible());
    EXPECT_EQ(Control<QLabel>(&p, 1575)->text().toStdString(), LoadString(9));
    EXPECT_EQ(Control<ui::CParsedEdit>(&p, 1047)->GetWerte(), &kopie.m_Eintritt.m_dW1);
    Tippe(p, 1047, "0.12");
    std::vector<std::pair<int, std::intptr_t>> closes;
    QObject::connect(&p, &ui::CKtrDialog::closeRequested,
                     [&closes](int code, std::intptr_t l) { closes.push_back({code, l}); });
    p.m_pNotify = host.get();
    p.EndWithResult();
    QApplication::processEvents();
    EXPECT_EQ(kopie.GetStatus(), kStatusValid);
    EXPECT_NEAR(kopie.m_Eintritt.m_dD.GetValue(), 0.12, 1e-12) << "a square's hydraulic diameter is its side";
    EXPECT_NEAR(kopie.m_Eintritt.m_dFlaeche.GetValue(), 0.0144, 1e-12);
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].second, 428);
}

// The transition: typed by hand "Zeta" without unit; conical "Winkel " with
// "°" and the zeta back to 0.
TEST_F(DlgWTauscherTest, TheTransitionField) {
    ui::CDlgWTauscher& p = WT();
    auto* kind = Control<QComboBox>(&p, 1157);
    kind->setCurrentIndex(2);
    emit kind->activated(2);
    EXPECT_TRUE(Control(&p, 1104)->isVisible());
    EXPECT_EQ(Control<QLabel>(&p, 1578)->text().toStdString(), "Zeta");
    EXPECT_FALSE(Control(&p, 1579)->isVisible());
    Tippe(p, 1104, "0.5");
    EXPECT_DOUBLE_EQ(kopie.m_Zeta.m_InletZeta.GetValue(), 0.5);
    kind->setCurrentIndex(1);
    emit kind->activated(1);
    EXPECT_EQ(Control<QLabel>(&p, 1578)->text().toStdString(), "Winkel ");
    EXPECT_TRUE(Control(&p, 1579)->isVisible());
    EXPECT_EQ(Control<QLabel>(&p, 1579)->text(), QStringLiteral("°"));
    EXPECT_DOUBLE_EQ(kopie.m_Zeta.m_InletZeta.GetValue(), 0.0);
    kind->setCurrentIndex(0);
    emit kind->activated(0);
    EXPECT_FALSE(Control(&p, 1104)->isVisible());
}

// No connecting piece: only the vertical section; without part load at the
// first heat generator its three fields are shut.
TEST_F(DlgWTauscherTest, PositionsAndPartLoad) {
    doc.m_AufBau.m_AbsVerb.SetValue(-1);
    ui::CDlgWTauscher& p = WT(0);
    auto* ort = Control<QComboBox>(&p, 1217);
    ASSERT_EQ(ort->count(), 1);
    EXPECT_EQ(ort->itemText(0).toStdString(), LoadString(10765));
    for (int id : {1036, 1039, 1044}) EXPECT_FALSE(Control(&p, id)->isEnabled()) << id;
    EXPECT_TRUE(Control(&p, 1572)->isEnabled());
}

// --- Through the master ------------------------------------------------------------------------

// The standard system with the exchanger between its two connecting pieces:
// the exchanger's page and its "Lage", stored into the sections, calculated.
TEST_F(DlgWTauscherTest, ThroughTheMasterIntoTheSectionsAndTheCalculation) {
    TestSeitenFabrik factory;
    factory.fabrik.Register("CDlgWTauscher", &ui::CDlgWTauscher::Make);
    factory.fabrik.Register("CDlgSplittRohr", &CDlgSplittRohr::Make);
    ScopedPageFactory guard(factory);
    ui::CKtrMasterDLG master(doc, nullptr, nullptr, {});
    master.SelectComponent(static_cast<CModul*>(doc.GetWTauscher()));
    ShowActive(master);
    QApplication::processEvents();
    auto* page = dynamic_cast<ui::CDlgWTauscher*>(master.Page(0));
    ASSERT_NE(page, nullptr);
    Tippe(*page, 1572, "70");
    QTreeWidgetItem* item = master.CurrentComponentItem();
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->childCount(), 1);
    EXPECT_EQ(item->child(0)->text(0), "Lage");
    master.Tree()->setCurrentItem(item->child(0));
    auto* lagePage = dynamic_cast<CDlgSplittRohr*>(master.Page(1));
    ASSERT_NE(lagePage, nullptr);
    ASSERT_EQ(master.CurrentPage(), 1);
    EXPECT_EQ(lagePage->m_strTitle, LoadString(10599));
    Tippe(*lagePage, 1218, "0.3");
    EXPECT_DOUBLE_EQ(Zahl(lagePage, 1220), 0.7);
    SaveScreenshot(master, "DlgWTauscherTest_MasterLage");
    master.StorePages();
    EXPECT_DOUBLE_EQ(doc.GetVerbAt(0)->m_dLaenge.GetValue(), 0.3);
    EXPECT_DOUBLE_EQ(doc.GetVerbAt(1)->m_dLaenge.GetValue(), 0.7);
    EXPECT_DOUBLE_EQ(doc.GetWTauscher()->m_dTaVL.GetValue(), 70.0);
    EXPECT_EQ(doc.GetWTauscher()->GetStatus(), kStatusValid);
    doc.m_nBerechnet = 0;
    doc.OnBerechnungDurchfuehren();
    ASSERT_EQ(doc.m_nBerechnet, 1);
    EXPECT_DOUBLE_EQ(doc.GetWTauscher()->Schritte().front()->m_dTo.GetValue(), 70.0);
}

// Abbruch in the master leaves the sections as they were.
TEST_F(DlgWTauscherTest, CancelSplitsNothing) {
    TestSeitenFabrik factory;
    factory.fabrik.Register("CDlgWTauscher", &ui::CDlgWTauscher::Make);
    factory.fabrik.Register("CDlgSplittRohr", &CDlgSplittRohr::Make);
    ScopedPageFactory guard(factory);
    {
        ui::CKtrMasterDLG master(doc, nullptr, nullptr, {});
        master.SelectComponent(static_cast<CModul*>(doc.GetWTauscher()));
        ShowActive(master);
        QApplication::processEvents();
        QTreeWidgetItem* item = master.CurrentComponentItem();
        ASSERT_NE(item, nullptr);
        ASSERT_EQ(item->childCount(), 1);
        master.Tree()->setCurrentItem(item->child(0));
        auto* lagePage = dynamic_cast<CDlgSplittRohr*>(master.Page(1));
        ASSERT_NE(lagePage, nullptr);
        Tippe(*lagePage, 1218, "0.2");
    }
    EXPECT_DOUBLE_EQ(doc.GetVerbAt(0)->m_dLaenge.GetValue(), 0.5);
    EXPECT_DOUBLE_EQ(doc.GetVerbAt(1)->m_dLaenge.GetValue(), 0.5);
}

}  // namespace
}  // namespace kestrel::test
