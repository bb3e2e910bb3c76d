// The curves page of heat generator 2.1 of the standard multiple-occupancy
// system, beside a partner that reacts as the heat-generator page does:
// derived curves are read-only, "frei eingebbar" makes them writable with the
// focus on the first coefficient, the rows of part load and set value hide
// with their flags, a committed coefficient reaches the partner, which takes
// the heat generator's full-load values from the curves at load 1, and the
// partner's switches and re-derived curves show on the page.
#include "tests/app/AnlageFixture.h"
#include "tests/app/StandardAnlageMF.h"
#include "tests/dialogs/waerme/KennlinienPartner.h"
#include "tests/ui/GuiTestSupport.h"
#include "tests/ui/Tippen.h"

#include "app/doc/DocumentRegistry.h"
#include "components/heat/waerme/Waerme.h"
#include "dialogs/waerme/DlgWrzKennlinien.h"
#include "foundation/app/PageFactory.h"
#include "ui/controls/ParsedEdit.h"
#include "ui/diagram/Diagramme.h"

#include <QRadioButton>

#include <array>
#include <memory>
#include <vector>

namespace kestrel::test {
namespace {

using ui::CDlgWrzKennlinien;
namespace M = ui::KennlinienMeldung;

// The ids of a factor set's edits: temperatures without, with steady state, draught.
constexpr std::array<std::array<int, 11>, 4> kSaetze{{
    {1218, 1219, 1220, 1232, 1233, 1234, 1224, 1225, 1226, 1230, 1285},
    {1221, 1222, 1223, 1235, 1236, 1237, 1227, 1228, 1229, 1231, 1282},
    {1262, 1263, 1264, 1268, 1269, 1270, 1274, 1275, 1276, 1277, 1283},
    {1265, 1266, 1267, 1271, 1272, 1273, 1278, 1279, 1280, 1281, 1284},
}};

class DlgWrzKennlinienTest : public AnlageTest {
protected:
    void SetUp() override {
        AnlageTest::SetUp();
        BaueStandardAnlageMF(doc);
        registry = std::make_unique<ScopedActiveDocument>(doc);
        for (int i = 0; i < doc.GetWaermeAnzahl(); ++i)
            if (CWaerme* w = doc.GetWaermeAt(i); w && w->m_nNummer == 2 && w->m_nSubNummer == 1) {
                copy = std::make_unique<CWaerme>(w->GetSettings());
                copy->CopyFrom(*w);
            }
        ASSERT_NE(copy, nullptr);
    }
    void TearDown() override {
        registry.reset();
        AnlageTest::TearDown();
    }
    // As the heat generator asks for it: owner the copy's curves, object the copy.
    std::unique_ptr<CDlgWrzKennlinien> Seite(bool zeigen = true) {
        std::unique_ptr<ui::CKtrDialog> page =
            CDlgWrzKennlinien::Make(PageRequest("CDlgWrzKennlinien", 346, &copy->m_Kennlinie, SeiteVon<CWaerme>{copy.get()}), nullptr);
        auto* p = dynamic_cast<CDlgWrzKennlinien*>(page.get());
        if (!p) return nullptr;
        page.release();
        std::unique_ptr<CDlgWrzKennlinien> seite(p);
        seite->resize(640, 720);
        if (zeigen) ShowActive(*seite);
        return seite;
    }
    static ui::CParsedEdit* Edit(QWidget* page, int id) { return qobject_cast<ui::CParsedEdit*>(ui::FindControl(page, id)); }
    static QRadioButton* Radio(QWidget* page, int id) { return qobject_cast<QRadioButton*>(ui::FindControl(page, id)); }
    static void Tippe(QWidget* page, int id, const char* text) { TippeInFeld(page, id, text); }
    static int Schreibbar(QWidget* page) {
        int n = 0;
        for (const auto& satz : kSaetze)
            for (int id : satz) n += Edit(page, id) && !Edit(page, id)->isReadOnly();
        return n;
    }
    CKestrelDoc doc;
    std::unique_ptr<ScopedActiveDocument> registry;
    std::unique_ptr<CWaerme> copy;
};

// Derived curves are only shown; "frei eingebbar" asks the partner, which
// makes all 44 coefficients writable, and the focus is on the first.
TEST_F(DlgWrzKennlinienTest, ModesDecideWhetherTheCoefficientsAreInputs) {
    copy->m_EinstellwertAktiv.SetValue(1);
    KennlinienPartner partner(*copy);
    auto page = Seite();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Partner(), &partner);
    EXPECT_EQ(CDlgWrzKennlinien::Zu(copy.get()), page.get());
    EXPECT_TRUE(Radio(page.get(), 1609)->isChecked());
    EXPECT_EQ(Schreibbar(page.get()), 0);
    // The derived full-load curve of the system (curve type 3, 140 °C), marked as the program's.
    EXPECT_EQ(Edit(page.get(), 1221)->text(), "140*");
    EXPECT_EQ(Edit(page.get(), 1235)->text(), "140*");
    SaveScreenshot(*page, "DlgWrzKennlinienTest_346_Norm");

    Radio(page.get(), 1610)->click();
    QApplication::processEvents();
    EXPECT_EQ(partner.gehoert, std::vector<int>{M::kFrei});
    EXPECT_EQ(page->CurveMode(), 1);
    EXPECT_TRUE(Radio(page.get(), 1610)->isChecked());
    EXPECT_EQ(Schreibbar(page.get()), 44);
    EXPECT_TRUE(Edit(page.get(), 1218)->hasFocus());
    SaveScreenshot(*page, "DlgWrzKennlinienTest_346_Frei");

    Radio(page.get(), 1609)->click();
    QApplication::processEvents();
    EXPECT_EQ(partner.gehoert, (std::vector<int>{M::kFrei, M::kNachNorm}));
    EXPECT_EQ(Schreibbar(page.get()), 0);
}

// A clear part-load or set-value flag hides the 11 edits of that row, and
// only those.
TEST_F(DlgWrzKennlinienTest, RowsHideWithTheirFlags) {
    auto page = Seite();
    ASSERT_NE(page, nullptr);
    struct Fall {
        bool teillast, einstellwert;
    };
    for (const Fall f : {Fall{false, false}, Fall{true, false}, Fall{false, true}, Fall{true, true}}) {
        SCOPED_TRACE(testing::Message() << f.teillast << f.einstellwert);
        page->SetCurves(copy->m_Kennlinie, 0, f.teillast, f.einstellwert);
        const std::array<bool, 4> sichtbar{true, true, f.teillast, f.einstellwert};
        for (std::size_t s = 0; s < kSaetze.size(); ++s)
            for (int id : kSaetze[s]) EXPECT_EQ(Edit(page.get(), id)->isVisibleTo(page.get()), sichtbar[s]) << id;
        EXPECT_TRUE(ui::FindControl(page.get(), 1383)->isVisibleTo(page.get()));
    }
}

// The master shows the heat-generator page first: what its partner set on
// the curves page before that was first shown holds when it opens.
TEST_F(DlgWrzKennlinienTest, SettingsBeforeTheFirstShowHold) {
    copy->m_TeillastErlaubt.SetValue(1);
    auto page = Seite(false);
    ASSERT_NE(page, nullptr);
    page->SetCurves(copy->m_Kennlinie, 1, false, false);
    ShowActive(*page);
    EXPECT_TRUE(Radio(page.get(), 1610)->isChecked());
    EXPECT_EQ(Schreibbar(page.get()), 44);
    EXPECT_FALSE(Edit(page.get(), 1262)->isVisibleTo(page.get()));
    EXPECT_EQ(Edit(page.get(), 1221)->text(), "140*");
}

// 1221 = 40, 1222 = 95.5 and b0 .. b4 = 10, 5, 2, 0.5, 0 typed in free mode:
// at load 1 the curve gives 40 + 95.5 = 135.5 °C and 10 + 5 + 2 + 0.5 + 0 =
// 17.5 Pa, which the partner makes the heat generator's full-load values.
TEST_F(DlgWrzKennlinienTest, FreeFullLoadCurveGivesTheFullLoadValues) {
    KennlinienPartner partner(*copy);
    auto page = Seite();
    ASSERT_NE(page, nullptr);
    page->SetCurveMode(false);
    ASSERT_EQ(Schreibbar(page.get()), 44);
    const std::pair<int, const char*> eingaben[] = {{1221, "40"}, {1222, "95.5"}, {1227, "10"}, {1228, "5"},
                                                   {1229, "2"},   {1231, "0.5"},  {1282, "0"}};
    for (auto [id, text] : eingaben) Tippe(page.get(), id, text);
    const CWRZKennlinieFaktoren& vollast = page->Kurven().GetSatz(CWRZKennlinie::kVollast);
    EXPECT_EQ(vollast.m_dFaktor[CWRZKennlinieFaktoren::kY0Ohne].GetValue(), 40.0);
    EXPECT_EQ(vollast.m_dFaktor[CWRZKennlinieFaktoren::kB3].GetValue(), 0.5);
    // Every commit reached the partner.
    EXPECT_EQ(std::count(partner.gehoert.begin(), partner.gehoert.end(), M::kWertEingegeben), 7);
    EXPECT_DOUBLE_EQ(copy->m_dTwVL.GetValue(), 135.5);
    EXPECT_DOUBLE_EQ(copy->m_dPwVL.GetValue(), 17.5);
    EXPECT_EQ(copy->m_dTwVL.GetState(), kStateUser);
    EXPECT_EQ(copy->m_dPwVL.GetState(), kStateUser);
    EXPECT_EQ(page->StoreAndCheck(), kStatusValid);
    EXPECT_EQ(page->Kurven().GetStatus(), kStatusValid);
}

// The partner's side: "unbekannt" makes the page free with 1609 disabled,
// another kind brings back the derived curves; a full-load temperature of
// 250 °C derived again shows in the coefficients and raises the temperature
// diagram's axis to 300 °C. While the partner handles a message, its call
// back sends none.
TEST_F(DlgWrzKennlinienTest, PartnerSwitchesAndDerivesAgain) {
    KennlinienPartner partner(*copy);
    partner.zurueck = true;
    auto page = Seite();
    ASSERT_NE(page, nullptr);
    page->SetCurveMode(false);
    EXPECT_EQ(partner.gehoert, std::vector<int>{M::kFrei});
    EXPECT_FALSE(ui::FindControl(page.get(), 1609)->isEnabled());
    EXPECT_TRUE(Radio(page.get(), 1610)->isChecked());
    EXPECT_EQ(Schreibbar(page.get()), 44);
    EXPECT_TRUE(Edit(page.get(), 1218)->hasFocus());

    copy->m_dTwVL.SetValue(250.0);
    copy->m_Kennlinie.SetKurvenTyp(3);
    copy->m_Kennlinie.OnValueChanged(copy->m_Kennlinie.KurvenTypItem());
    copy->m_Kennlinie.SelectSets(KennlinienArt::kAbgastempVollast, 250.0);
    page->SetCurveMode(true);
    EXPECT_EQ(partner.gehoert, (std::vector<int>{M::kFrei, M::kNachNorm}));
    EXPECT_TRUE(ui::FindControl(page.get(), 1609)->isEnabled());
    EXPECT_TRUE(Radio(page.get(), 1609)->isChecked());
    EXPECT_EQ(Schreibbar(page.get()), 0);
    EXPECT_EQ(Edit(page.get(), 1221)->text(), "250*");
    EXPECT_EQ(Edit(page.get(), 1235)->text(), "250*");
    page->TemperaturDiagramm()->repaint();
    EXPECT_EQ(page->TemperaturDiagramm()->YAxis().Endwert, 300.0);
    EXPECT_EQ(page->TemperaturDiagramm()->m_nLabelFontHeight, 75);
    EXPECT_EQ(page->DruckDiagramm()->m_nLabelFontHeight, 75);
}

}  // namespace
}  // namespace kestrel::test
