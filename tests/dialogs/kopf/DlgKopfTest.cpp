// The chimney head's pages on the shipped tables: the head's insulation
// kinds, the cladding, the layers and the resistance entered by hand; the
// outlet's designs from the catalogue, its enabling rules, its wind
// pressure with the advice, its notice and the child item it asks the
// master for.
#include "tests/app/AnlageFixture.h"
#include "tests/app/LasAnlage.h"
#include "tests/dialogs/base/PageTestSupport.h"
#include "tests/ui/GuiTestSupport.h"

#include "dialogs/base/MasterLogik.h"
#include "dialogs/kopf/DlgInfoMuendung.h"
#include "dialogs/kopf/DlgMuendung.h"
#include "dialogs/kopf/DlgSKopf.h"
#include "foundation/app/KestrelApp.h"
#include "ui/controls/CustComboBox.h"
#include "ui/controls/MyComboBox.h"
#include "ui/controls/ParsedEdit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <fstream>
#include <sstream>

namespace kestrel::test {
namespace {

using ui::CDlgMuendung;
using ui::CDlgSKopf;

class DlgKopfTest : public AnlageTest {
protected:
    void SetUp() override {
        AnlageTest::SetUp();
        DatenbankAnmelden();
        BaueStandardAnlage(doc);
        active = std::make_unique<ScopedActiveDocument>(doc);
    }
    void TearDown() override {
        Weg();
        active.reset();
        AnlageTest::TearDown();
    }
    // The pages go before the window that holds them.
    void Weg() {
        kopfSeite.reset();
        muendungSeite.reset();
        host.reset();
    }
    CDlgSKopf& KopfSeite(int art) {
        Weg();
        kopf.CopyFrom(*doc.GetKopf());
        kopf.m_nDaemmungsArt.SetValue(art);
        host = std::make_unique<Gastgeber>();
        auto* layout = new QHBoxLayout(host.get());
        kopfSeite = std::make_unique<CDlgSKopf>(host.get(), &kopf);
        kopfSeite->CreateModeless(156, host.get());
        layout->addWidget(kopfSeite.get());
        auto* ok = new QPushButton(QStringLiteral("&Weiter"), host.get());
        ui::SetControlId(ok, 1);
        layout->addWidget(ok);
        host->resize(720, 560);
        return *kopfSeite;
    }
    CDlgMuendung& MuendungSeite(CKestrelDoc& d, CModul* oben) {
        Weg();
        muendung.CopyFrom(d.GetKopf()->m_Muendung);
        host = std::make_unique<Gastgeber>();
        auto* layout = new QHBoxLayout(host.get());
        muendungSeite = std::make_unique<CDlgMuendung>(host.get(), &muendung);
        muendungSeite->m_pVorModul = oben;
        muendungSeite->CreateModeless(488, host.get());
        layout->addWidget(muendungSeite.get());
        host->resize(900, 640);
        return *muendungSeite;
    }
    template <class T = QWidget>
    T* Control(QWidget* page, int id) {
        return qobject_cast<T*>(ui::FindControl(page, id));
    }
    static void Waehle(QComboBox* combo, const QString& text) {
        int at = -1;
        for (int i = 0; i < combo->count() && at < 0; ++i)
            if (combo->itemText(i) == text) at = i;
        ASSERT_GE(at, 0) << text.toStdString();
        combo->setCurrentIndex(at);
        emit combo->activated(at);
    }
    void Tippe(ui::CParsedEdit* edit, const char* text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        muendungSeite->OnItemEdited(edit->GetWerte()->GetID(), edit->GetWerte());
    }
    CKestrelDoc doc;
    std::unique_ptr<ScopedActiveDocument> active;
    CSKopf kopf;
    CMuendung muendung;
    std::unique_ptr<Gastgeber> host;
    std::unique_ptr<CDlgSKopf> kopfSeite;
    std::unique_ptr<CDlgMuendung> muendungSeite;
};

// --- The head ----------------------------------------------------------------------------

// No insulation and cladding shut the insulation; insulation in the open
// (a) or also in the cold zone (b) opens it, with its picture.
TEST_F(DlgKopfTest, TheKindOpensOrShutsTheInsulation) {
    struct Fall {
        int art;
        bool offen;
        int bild;
    };
    for (const Fall f : {Fall{0, false, 0}, Fall{3, false, 0}, Fall{1, true, 70}, Fall{2, true, 71}}) {
        SCOPED_TRACE(f.art);
        CDlgSKopf& p = KopfSeite(f.art);
        ShowActive(*host);
        for (int id : {1105, 1102, 1664}) EXPECT_EQ(Control(&p, id)->isEnabled(), f.offen) << id;
        EXPECT_FALSE(p.NameCombo(0)->isEnabled());  // the layer flag is off
        EXPECT_EQ(dynamic_cast<ui::CBildFeld*>(Control(&p, 1641))->Nummer(), f.bild);
        EXPECT_TRUE(Control<QRadioButton>(&p, std::array{4711, 1091, 1092, 1097}[static_cast<std::size_t>(f.art)])
                        ->isChecked());
    }
    // A click on (a) opens it on the page.
    CDlgSKopf& p = KopfSeite(0);
    ShowActive(*host);
    Control<QRadioButton>(&p, 1091)->click();
    EXPECT_EQ(kopf.m_nDaemmungsArt.GetValue(), 1);
    EXPECT_TRUE(Control(&p, 1105)->isEnabled());
    EXPECT_EQ(dynamic_cast<ui::CBildFeld*>(Control(&p, 1641))->Nummer(), 70);
}

TEST_F(DlgKopfTest, CladdingClearsTheInsulationValues) {
    CDlgSKopf& p = KopfSeite(1);
    ShowActive(*host);
    kopf.m_dWdw.SetValue(0.3);
    kopf.m_dDicke.SetValue(0.04);
    kopf.m_dWdwAnrechenbar.SetValue(0.3);
    p.ExchangeItems(false);
    Control<QRadioButton>(&p, 1097)->click();
    EXPECT_EQ(kopf.m_nDaemmungsArt.GetValue(), 3);
    EXPECT_EQ(kopf.m_dWdw.GetValue(), 0.0);
    EXPECT_EQ(kopf.m_dDicke.GetValue(), 0.0);
    EXPECT_EQ(kopf.m_dWdwAnrechenbar.GetValue(), 0.0);
    EXPECT_EQ(kopf.m_dReserve, 0.0);
    EXPECT_EQ(Control<QLineEdit>(&p, 1105)->text(), "0");
    EXPECT_FALSE(Control(&p, 1105)->isEnabled());
}

// The resistance from layers: its fields read-only, the rows open; a
// resistance typed by hand again turns the layers off.
TEST_F(DlgKopfTest, LayersGiveTheResistanceUntilItIsTyped) {
    CDlgSKopf& p = KopfSeite(1);
    ShowActive(*host);
    Control<QCheckBox>(&p, 1664)->click();
    EXPECT_EQ(kopf.m_bSchichten, 1);
    EXPECT_TRUE(Control<ui::CParsedEdit>(&p, 1105)->isReadOnly());
    EXPECT_TRUE(Control<ui::CParsedEdit>(&p, 1102)->isReadOnly());
    for (int r = 0; r < 3; ++r) {
        EXPECT_TRUE(p.NameCombo(r)->isEnabled()) << r;
        EXPECT_TRUE(p.DickeEdit(r)->isEnabled()) << r;
    }
    Waehle(p.NameCombo(0), "Mineralwolle-Matte");
    EXPECT_EQ(kopf.m_Wdw.Schicht(0).m_strName.GetValue(), "Mineralwolle-Matte");
    EXPECT_EQ(kopf.m_Wdw.Schicht(0).m_bLambda, 1);
    SaveScreenshot(*host, "DlgKopfTest_156");

    // 1105 emptied by hand and left towards Weiter: the focus goes to the thickness.
    auto* wdw = Control<ui::CParsedEdit>(&p, 1105);
    wdw->SetReadOnly(false);
    wdw->setFocus();
    wdw->selectAll();
    QTest::keyClick(wdw, Qt::Key_Delete);
    QWidget* weiter = Control(host.get(), 1);
    weiter->setFocus();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(kopf.m_bSchichten, 0);
    EXPECT_FALSE(Control<QCheckBox>(&p, 1664)->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), Control(&p, 1102));
    EXPECT_FALSE(Control<ui::CParsedEdit>(&p, 1102)->isReadOnly());
}

// F2 does nothing on the head's page.
TEST_F(DlgKopfTest, F2IsAnsweredWithoutAction) {
    CDlgSKopf& p = KopfSeite(1);
    ShowActive(*host);
    const auto inhalt = [this] {
        std::ifstream in(dir() / "BRX6130K.INI", std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    };
    const std::string vorher = inhalt();
    auto* wdw = Control<ui::CParsedEdit>(&p, 1105);
    wdw->setFocus();
    QTest::keyClick(wdw, Qt::Key_F2);
    EXPECT_EQ(p.OnItemPreset(&kopf.m_dWdw), 0);
    EXPECT_EQ(inhalt(), vorher);
}

// --- The outlet ----------------------------------------------------------------------------

TEST_F(DlgKopfTest, WithoutTheProfileKeyTheNoticeButtonIsHidden) {
    CDlgMuendung& p = MuendungSeite(doc, doc.GetSchornAt(1));
    ShowActive(*host);
    QApplication::processEvents();
    EXPECT_FALSE(Control(&p, 1645)->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// With "MUENDUNG"/"Info" the notice opens with the page until its check box is ticked.
TEST_F(DlgKopfTest, TheNoticeOpensWithThePageUntilItsBoxIsTicked) {
    CKestrelApp::WriteProfileInt("MUENDUNG", "Info", 1);
    int geoeffnet = 0;
    ImModalen<ui::DlgInfoMuendung>([&geoeffnet](ui::DlgInfoMuendung& d) {
        ++geoeffnet;
        SaveScreenshot(d, "DlgKopfTest_509");
        EXPECT_EQ(d.windowTitle().toStdString(), "Information Mündung");
        EXPECT_FALSE(d.NichtMehr()->isChecked());
        EXPECT_EQ(d.Text()->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        d.NichtMehr()->click();
        EXPECT_EQ(CKestrelApp::GetProfileInt("MUENDUNG", "InfoMuendung", 0), 1);
        qobject_cast<QPushButton*>(ui::FindControl(&d, 1))->click();
    });
    {
        CDlgMuendung& p = MuendungSeite(doc, doc.GetSchornAt(1));
        host->show();  // the notice takes the activation
        EXPECT_TRUE(Control(&p, 1645)->isVisible());
        for (int i = 0; i < 50 && geoeffnet == 0; ++i) QTest::qWait(20);
    }
    EXPECT_EQ(geoeffnet, 1);
    MuendungSeite(doc, doc.GetSchornAt(1));
    ShowActive(*host);
    QTest::qWait(100);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(geoeffnet, 1);
}

// The outlet's coefficient follows the design while it is proposed.
TEST_F(DlgKopfTest, TheDesignProposesTheOutletCoefficient) {
    CDlgMuendung& p = MuendungSeite(doc, doc.GetSchornAt(1));
    ShowActive(*host);
    Waehle(p.Gestaltung(), QString::fromUtf8("Mündung mit Regenhaube"));
    EXPECT_EQ(muendung.m_strGestaltung.GetValue(), "Mündung mit Regenhaube");
    EXPECT_DOUBLE_EQ(muendung.m_dZetaAustritt.GetValue(), 1.5);
    EXPECT_TRUE(Control<QLineEdit>(&p, 1225)->text().startsWith("1.5"));  // "*": set by the program
    Tippe(Control<ui::CParsedEdit>(&p, 1225), "0.8");
    Waehle(p.Gestaltung(), QString::fromUtf8("Offene Mündung"));
    Waehle(p.Gestaltung(), QString::fromUtf8("Mündung mit Regenhaube"));
    EXPECT_DOUBLE_EQ(muendung.m_dZetaAustritt.GetValue(), 0.8);
    // Not an air-flue system: no inlet row.
    for (int id : {1313, 1667, 1226, 1722}) EXPECT_FALSE(Control(&p, id)->isVisible()) << id;
}

// A design without wind-pressure data shuts all wind-pressure inputs; no
// obstacles shut the obstacle's dimensions.
TEST_F(DlgKopfTest, WindInputsFollowTheDesignAndTheObstacles) {
    CDlgMuendung& p = MuendungSeite(doc, doc.GetSchornAt(1));
    ShowActive(*host);
    Waehle(Control<QComboBox>(&p, 1659), "keine");
    for (int id : {1221, 1227, 1228, 1229}) EXPECT_FALSE(Control(&p, id)->isEnabled()) << id;
    for (int id : {1218, 1219, 1220, 1657, 1658, 1659}) EXPECT_TRUE(Control(&p, id)->isEnabled()) << id;
    Waehle(Control<QComboBox>(&p, 1659), QString::fromUtf8("Gebäude, Gebirge, Bäume"));
    for (int id : {1221, 1227, 1228, 1229}) EXPECT_TRUE(Control(&p, id)->isEnabled()) << id;

    Tippe(Control<ui::CParsedEdit>(&p, 1218), "1.8");
    Tippe(Control<ui::CParsedEdit>(&p, 1220), "50");
    ASSERT_GT(muendung.GetPL(), 0.0);
    Waehle(p.Gestaltung(), QString::fromUtf8("Windneutraler Aufsatz"));
    for (int id : {1218, 1219, 1220, 1221, 1227, 1228, 1229, 1657, 1658, 1659})
        EXPECT_FALSE(Control(&p, id)->isEnabled()) << id;
    EXPECT_EQ(muendung.GetPL(), 0.0);
    EXPECT_EQ(Control<QLineEdit>(&p, 1224)->text().remove('*'), "0");
}

// a 1.8 m from the roof, 0.3 m above the ridge, 45 degrees, inland: the
// zone of EN 13384-1 gives 25 Pa; (2.3 - 1.8) tan 45 = 0.50 m higher leaves it.
TEST_F(DlgKopfTest, WindPressureAndTheAdviceToRaise) {
    CDlgMuendung& p = MuendungSeite(doc, doc.GetSchornAt(1));
    ShowActive(*host);
    Waehle(Control<QComboBox>(&p, 1658), "Inland-Region (>20km von Küste)");
    Tippe(Control<ui::CParsedEdit>(&p, 1218), "1.8");
    Tippe(Control<ui::CParsedEdit>(&p, 1219), "0.3");
    Tippe(Control<ui::CParsedEdit>(&p, 1220), "45");
    EXPECT_DOUBLE_EQ(muendung.GetPL(), 25.0);
    EXPECT_EQ(Control<QLineEdit>(&p, 1224)->text().remove('*'), "25");
    auto* hinweis = Control<QLabel>(&p, 1600);
    EXPECT_EQ(hinweis->text().toStdString(),
              "Erhöhung der Abgasanlage um 0.50 m löst das Problem mit dem Winddruck.");
    EXPECT_EQ(hinweis->palette().color(QPalette::WindowText), QColor(0, 127, 0));
    SaveScreenshot(*host, "DlgKopfTest_488");
}

// An air-flue system shows the inlet row; the concentric outlet fixes the
// inlet coefficient, so no inlet is to be chosen.
TEST_F(DlgKopfTest, ConcentricOutletOfAnAirFlueSystemFixesTheInlet) {
    CKestrelDoc las;
    BaueLasAnlage(las);
    ScopedActiveDocument aktiv(las);
    for (const bool getippt : {false, true}) {
        SCOPED_TRACE(getippt);
        CDlgMuendung& p = MuendungSeite(las, las.GetSchornAt(0));
        ShowActive(*host);
        for (int id : {1313, 1667, 1226, 1722}) EXPECT_TRUE(Control(&p, id)->isVisible()) << id;
        Waehle(p.Eintritt(), "Eintritt Ringspalt offen 01");
        EXPECT_TRUE(p.Eintritt()->isEnabled());
        if (getippt) Tippe(Control<ui::CParsedEdit>(&p, 1226), "0.7");
        Waehle(p.Gestaltung(), QString::fromUtf8("LAS-Mündung konzentrisch"));
        EXPECT_FALSE(p.Eintritt()->isEnabled());
        EXPECT_EQ(p.Eintritt()->currentIndex(), -1);
        EXPECT_DOUBLE_EQ(muendung.m_dZetaEintritt.GetValue(), getippt ? 0.7 : 0.5);
        p.ExchangeItems(true);
        EXPECT_EQ(muendung.m_strEintritt.GetValue(), "");
        if (!getippt) SaveScreenshot(*host, "DlgKopfTest_488_LAS");
    }
}

// Shown, the page asks the master for the head's insulation mask where the
// topmost section stands in the open, else has it deleted.
TEST_F(DlgKopfTest, ShowingThePageAsksForTheHeadsMask) {
    CSchorn& oben = *doc.GetSchornAt(1);
    ASSERT_GT(oben.m_dAnteilFreien.GetValue(), 0.0);
    MuendungSeite(doc, &oben);
    ShowActive(*host);
    EXPECT_EQ(host->meldungen, (std::vector<std::pair<unsigned, int>>{{0x422, 0}}));

    for (const bool aufsatz : {false, true}) {
        CSchorn kopie;
        kopie.CopyFrom(oben);
        kopie.m_dAnteilFreien.SetValue(aufsatz ? 30.0 : 0.0);
        kopie.m_bSonderabschnitt = aufsatz ? 1 : 0;
        MuendungSeite(doc, &kopie);
        ShowActive(*host);
        EXPECT_EQ(host->meldungen, (std::vector<std::pair<unsigned, int>>{{0x423, 1}})) << aufsatz;
        Weg();
    }
    // The page adds the head's entry to its item.
    CDlgMuendung& p = MuendungSeite(doc, &oben);
    ui::MaskEintrag item;
    p.AddTreeEntries(item);
    ASSERT_EQ(item.kinder.size(), 1u);
    EXPECT_EQ(item.kinder[0].text, "Zusätzliche Wärmedämmung");
    EXPECT_EQ(item.kinder[0].seite, 1);
}

// Esc on the head's pages is the shared Cancel: the master hears 0x412 (2).
TEST_F(DlgKopfTest, EscapeIsTheSharedCancel) {
    for (const bool kopfSeite_ : {false, true}) {
        SCOPED_TRACE(kopfSeite_);
        ui::CKtrDialog* p = kopfSeite_ ? static_cast<ui::CKtrDialog*>(&KopfSeite(1))
                                       : static_cast<ui::CKtrDialog*>(&MuendungSeite(doc, doc.GetSchornAt(1)));
        ShowActive(*host);
        host->meldungen.clear();
        p->m_pNotify = host.get();
        QTest::keyClick(p, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(host->meldungen, (std::vector<std::pair<unsigned, int>>{{0x412, 2}}));
        EXPECT_TRUE(p->isVisible());
    }
}

}  // namespace
}  // namespace kestrel::test
