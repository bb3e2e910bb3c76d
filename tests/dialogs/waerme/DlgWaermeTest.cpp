// The heat-generator page on the standard system: what a new and an existing
// heat generator show, the kinds of installation, the rows with their
// alternatives under F6, part load and set value, the outlet's shape and its
// check, F2 into the profile, the actual overpressure of the last
// calculation and the steam-boiler mass-flow calculator.
#include "tests/dialogs/waerme/WaermeSeite.h"

#include "app/doc/KestrelDoc.h"
#include "components/flue/Querschnitt.h"
#include "dialogs/waerme/DlgCalcMassenstrom.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/strings/StringTable.h"
#include "foundation/tables/BrennstoffDaten.h"
#include "platform/text/Format.h"

#include <QCheckBox>

#include <cmath>

namespace kestrel::test {
namespace {

using ui::CDlgWaerme;

class DlgWaermeTest : public WaermeSeiteTest {};

// A new heat generator takes fuel and manufacturer from the profile, an
// existing one keeps its own.
TEST_F(DlgWaermeTest, NewTakesTheProfileDefaultsExistingKeepsItsValues) {
    struct Fall {
        bool neu;
        const char* vorgabe;  // "WRZ"/"Default", null: none
        int brst;             // "WRZ"/"Brst", -1: none
        int fuel;
        const char* hersteller;
    };
    for (const Fall f : {Fall{true, nullptr, -1, 1, ""}, Fall{true, "Velar", 4, 4, "Velar"},
                         Fall{false, "Velar", 4, 0, "Eigener Hersteller"}}) {
        SCOPED_TRACE(f.neu ? "neu" : "vorhanden");
        if (f.vorgabe) CKestrelApp::WriteProfileString("WRZ", "Default", f.vorgabe);
        if (f.brst >= 0) CKestrelApp::WriteProfileInt("WRZ", "Brst", f.brst);
        CWaerme& w = Kopie(f.neu);
        if (!f.neu) w.m_Hersteller.SetValue("Eigener Hersteller");
        auto page = Seite();
        ShowActive(*page);
        EXPECT_EQ(w.m_Brennstoff.GetValue(), f.fuel);
        // Default 1 is the fuel "Erdgas H atmosph." of the table.
        if (f.brst < 0) {
            EXPECT_EQ(w.Brennstoff().BRSTNR, 1);
        }
        EXPECT_EQ(w.m_Hersteller.GetValue(), f.hersteller);
        auto* fuel = qobject_cast<QComboBox*>(ui::FindControl(page.get(), 123));
        EXPECT_EQ(fuel->currentIndex(), f.fuel);
        EXPECT_EQ(fuel->count(), BrennstoffDaten().Count());
        EXPECT_EQ(fuel->currentText().toStdString(), LoadString(static_cast<unsigned>(w.Brennstoff().nResId)));
        if (f.neu) {
            EXPECT_EQ(w.m_CalcMassenstrom.m_nModusMassenstrom, f.fuel);
            EXPECT_EQ(w.m_CalcMassenstrom.m_dHeizwert.GetValue(), w.Brennstoff().HU);
        }
        // The manufacturer's text stands in the list's display although the
        // manufacturers' table does not know it.
        EXPECT_EQ(page->HerstellerCombo()->placeholderText().toStdString(), f.hersteller);
        page->ApplyPage();
        EXPECT_EQ(w.m_Hersteller.GetValue(), f.hersteller);
    }
}

// In multiple occupancy the page's title names occupancy and position, the
// description is not bound, and F6 on the draught only says that an
// overpressure is not possible.
TEST_F(DlgWaermeTest, MultipleOccupancy) {
    doc.m_nBelegungsModus = 1;
    copy->m_nNummer = 2;
    copy->m_nSubNummer = 3;
    copy->m_dPwVL.SetValue(15.0);
    auto page = Seite();
    page->CreateModeless(CDlgWaerme::kTemplate, nullptr, "WRZ");
    ShowActive(*page);
    const std::string title = page->m_strTitle;
    EXPECT_NE(title.find(" (Belegung 2, Position 3)"), std::string::npos) << title;
    EXPECT_EQ(Gebunden(page.get(), 1594), nullptr);
    Taste(page.get(), 113, Qt::Key_F6);
    ASSERT_EQ(prompter.Requests().size(), 1u);
    EXPECT_EQ(prompter.Requests()[0].textId, 10008u);
    EXPECT_EQ(copy->m_nUeberdruckEingabe, 0);
    EXPECT_EQ(Gebunden(page.get(), 113), &copy->m_dPwVL);
    EXPECT_EQ(copy->m_dPwVL.GetValue(), 15.0);
    doc.m_nBelegungsModus = 0;
}

// The kinds of installation: an exhaust-air installation without CO2 row and
// with a flue-gas temperature of 0, an open fireplace with its fire opening,
// the other appliances on the standard volume flow.
TEST_F(DlgWaermeTest, KindsOfInstallation) {
    {
        Art(ArtWrz::kAbluftanlage);
        Kopie();
        copy->m_TeillastErlaubt.SetValue(0);
        auto page = Seite();
        ShowActive(*page);
        SaveScreenshot(*page, "DlgWaermeTest_102_Abluftanlage");
        for (int id : {101, 114, 132, 1038, 1570}) EXPECT_FALSE(Sichtbar(page.get(), id)) << id;
        EXPECT_TRUE(std::find(page->m_Items.begin(), page->m_Items.end(), &copy->m_dCO2VL) == page->m_Items.end());
        Tippe(page.get(), 112, "0");
        EXPECT_EQ(copy->m_dTwVL.GetValue(), 0.0);
        EXPECT_FALSE(Edit(page.get(), 112)->hasFocus()) << "0 is accepted: the field is left";
        page->ApplyPage();
        EXPECT_EQ(std::count(page->m_ErrorList.begin(), page->m_ErrorList.end(), 112), 0);
    }
    {
        Art(ArtWrz::kOffenerKamin);
        Kopie(true);
        auto page = Seite();
        ShowActive(*page);
        SaveScreenshot(*page, "DlgWaermeTest_102_OffenerKamin");
        EXPECT_EQ(Label(page.get(), 1036), "Feuerraumöffnung - Bre&ite");
        EXPECT_EQ(Label(page.get(), 1037), "- H&öhe");
        EXPECT_FALSE(Aktiv(page.get(), 128));
        EXPECT_FALSE(Aktiv(page.get(), 1324));
        EXPECT_FALSE(Sichtbar(page.get(), 1035));
        EXPECT_TRUE(Sichtbar(page.get(), 1044));
        EXPECT_EQ(Gebunden(page.get(), 1044), &copy->m_dFeuBr);
        EXPECT_EQ(Gebunden(page.get(), 104), &copy->m_dFeuH);
        // Fuel 3 of the Part; the shipped fireplace fuels are three, and the
        // index that has none is the first fuel, shown in the list.
        EXPECT_EQ(copy->m_Brennstoff.GetValue(), BrennstoffDaten().Count() > 3 ? 3 : 0);
        EXPECT_EQ(qobject_cast<QComboBox*>(ui::FindControl(page.get(), 123))->currentIndex(),
                  copy->m_Brennstoff.GetValue());
        Tippe(page.get(), 1044, "0.5");
        EXPECT_EQ(copy->m_dFeuBr.GetValue(), 0.5);
    }
    {
        Art(ArtWrz::kSonstige);
        Kopie(true);
        auto page = Seite();
        ShowActive(*page);
        EXPECT_EQ(Label(page.get(), 1036), "Normvolume&nstrom");
        EXPECT_EQ(copy->m_nVolumenEingabe, VolumenEingabe::kNormvolumen);
        EXPECT_EQ(Gebunden(page.get(), 1035), &copy->m_dVolVL);
        EXPECT_FALSE(Aktiv(page.get(), 1324));
        for (const CWDouble* d : {&copy->m_dCO2VL, &copy->m_dEtaVL, &copy->m_dPwTL}) EXPECT_EQ(d->GetState(), kStateUser);
    }
}

// "WRZ"/"Haftung" 2 (terms declined) hides the four database buttons; with
// the terms accepted they are there, the manufacturer's info in database mode.
TEST_F(DlgWaermeTest, DatabaseButtons) {
    for (int haftung : {1, 2}) {
        CKestrelApp::WriteProfileInt("WRZ", "Haftung", haftung);
        auto page = Seite();
        ShowActive(*page);
        for (int id : {1645, 1757, 1238, 1239}) EXPECT_EQ(Sichtbar(page.get(), id), haftung == 1) << id;
        EXPECT_EQ(Aktiv(page.get(), 1238), haftung == 1);
        EXPECT_FALSE(Sichtbar(page.get(), 1494));
    }
}

// F6 on the output row: an ordinary installation cycles nominal output,
// standard and operating volume flow; an exhaust-air installation stays on
// the two volume flows after the first switch.
TEST_F(DlgWaermeTest, OutputRowUnderF6) {
    struct Fall {
        int art;
        std::vector<int> modi;
    };
    for (const Fall& f : {Fall{ArtWrz::kHerkoemmlich, {1, 2, 0, 1}}, Fall{ArtWrz::kAbluftanlage, {1, 2, 1, 2}}}) {
        SCOPED_TRACE(f.art);
        Art(f.art);
        Kopie();
        auto page = Seite();
        ShowActive(*page);
        EXPECT_EQ(Label(page.get(), 1036), "&Nennwärmeleistung");
        for (int modus : f.modi) {
            Taste(page.get(), 1035, Qt::Key_F6);
            EXPECT_EQ(copy->m_nVolumenEingabe, modus);
            const unsigned label = modus == 0 ? 13 : modus == 1 ? 12 : 1080;
            EXPECT_EQ(Label(page.get(), 1036).toStdString(), LoadString(label));
            EXPECT_EQ(Gebunden(page.get(), 1035), modus == 0 ? &copy->m_dQnVL : &copy->m_dVolVL);
            EXPECT_EQ(Gebunden(page.get(), 124), modus == 0 ? &copy->m_dQnTL : &copy->m_dVolTL);
            // Without the nominal output the efficiency row goes.
            EXPECT_EQ(Sichtbar(page.get(), 103), modus == 0);
            const CWerte& zeile = modus == 0 ? static_cast<const CWerte&>(copy->m_dQnVL) : copy->m_dVolVL;
            EXPECT_EQ(Label(page.get(), 129).toStdString(), std::string(zeile.GetUnitName()));
        }
    }
}

// F6 on the efficiency, the CO2 and the draught: heat input, O2, and an
// overpressure of -15 Pa for a draught of 15 Pa, which F6 turns back into 15 Pa.
TEST_F(DlgWaermeTest, AlternativesUnderF6) {
    copy->m_dPwVL.SetValue(15.0);
    copy->m_dPwTL.SetValue(8.0);
    copy->m_dPwVL.SetState(kStateUser);
    copy->m_dPwTL.SetState(kStateUser);
    auto page = Seite();
    ShowActive(*page);
    Taste(page.get(), 103, Qt::Key_F6);
    EXPECT_EQ(copy->m_nFeuerungEingabe, 1);
    EXPECT_EQ(Gebunden(page.get(), 103), &copy->m_dQfVL);
    EXPECT_EQ(Label(page.get(), 1037), "Feuerungs&wärmeleistung");
    Taste(page.get(), 101, Qt::Key_F6);
    EXPECT_EQ(copy->m_nO2Eingabe, 1);
    EXPECT_EQ(Gebunden(page.get(), 114), &copy->m_dO2TL);
    EXPECT_EQ(Label(page.get(), 1038), "Volumenkonzentration O&2");

    Taste(page.get(), 113, Qt::Key_F6);
    EXPECT_EQ(copy->m_nUeberdruckEingabe, 1);
    EXPECT_EQ(Gebunden(page.get(), 113), &copy->m_dPwoVL);
    EXPECT_EQ(copy->m_dPwoVL.GetValue(), -15.0);
    EXPECT_EQ(copy->m_dPwoTL.GetValue(), -8.0);
    EXPECT_EQ(Edit(page.get(), 113)->text(), "-15");
    EXPECT_EQ(Label(page.get(), 1046), "&Überdruck");
    EXPECT_EQ(Label(page.get(), 1772), "min. zulässiger Überdruck");
    for (const CWDouble* d : {&copy->m_dPwVL, &copy->m_dPwoVL, &copy->m_dPwTL, &copy->m_dPwoTL})
        EXPECT_EQ(d->GetState(), kStateUser);
    Taste(page.get(), 113, Qt::Key_F6);
    EXPECT_EQ(copy->m_nUeberdruckEingabe, 0);
    EXPECT_EQ(copy->m_dPwVL.GetValue(), 15.0);
    EXPECT_EQ(Edit(page.get(), 113)->text(), "15");
    EXPECT_EQ(Label(page.get(), 1046), "&Förderdruck");
    EXPECT_EQ(Label(page.get(), 1772), "max. zulässiger Unterdruck");
}

// Part load off while "Einstellwert" is on clears it and makes the set
// output read-only; on again the column follows.
TEST_F(DlgWaermeTest, PartLoadAndSetValue) {
    copy->m_TeillastErlaubt.SetValue(1);
    copy->m_EinstellwertAktiv.SetValue(1);
    auto page = Seite();
    ShowActive(*page);
    EXPECT_TRUE(Aktiv(page.get(), 1324));
    EXPECT_FALSE(Edit(page.get(), 130)->isReadOnly());
    Klick(page.get(), 128);
    EXPECT_EQ(copy->m_TeillastErlaubt.GetValue(), 0);
    EXPECT_EQ(copy->m_EinstellwertAktiv.GetValue(), 0);
    EXPECT_TRUE(Edit(page.get(), 130)->isReadOnly());
    EXPECT_FALSE(qobject_cast<QCheckBox*>(ui::FindControl(page.get(), 1324))->isChecked());
    for (int id : {124, 116, 117, 106, 114, 115, 1072, 1324}) EXPECT_FALSE(Aktiv(page.get(), id)) << id;
    // On again with no part-load output: the proposal fills the column.
    copy->m_dQnTL.SetValue(0.0);
    Klick(page.get(), 128);
    for (int id : {124, 116, 117, 1324}) EXPECT_TRUE(Aktiv(page.get(), id)) << id;
    EXPECT_GT(copy->m_dQnTL.GetValue(), 0.0);
    EXPECT_LT(copy->m_dQnTL.GetValue(), copy->m_dQnVL.GetValue());
    Klick(page.get(), 1324);
    EXPECT_EQ(copy->m_EinstellwertAktiv.GetValue(), 1);
    EXPECT_FALSE(Edit(page.get(), 130)->isReadOnly());
    // The permissible under-pressure is writable while its box is checked.
    const bool unterdruck = copy->m_MaxUnterdruckAngabe.GetValue() != 0;
    EXPECT_EQ(Edit(page.get(), 1071)->isReadOnly(), !unterdruck);
    Klick(page.get(), 1772);
    EXPECT_EQ(Edit(page.get(), 1071)->isReadOnly(), unterdruck);
}

// The outlet: square binds the side, round the diameter again, rectangular
// both sides; the combustion-air diameter shows with a connection.
TEST_F(DlgWaermeTest, OutletShapeRebindsItsEdits) {
    auto page = Seite();
    ShowActive(*page);
    EXPECT_EQ(Gebunden(page.get(), 120), &copy->m_dDHW);
    EXPECT_EQ(Label(page.get(), 125), "&Durchmesser (1)");
    Waehle(page.get(), 121, QForm::kQuadrat);
    EXPECT_EQ(Gebunden(page.get(), 120), &copy->m_dL1);
    EXPECT_EQ(Label(page.get(), 125), "lichte We&ite");
    EXPECT_FALSE(Sichtbar(page.get(), 122));
    Waehle(page.get(), 121, QForm::kRund);
    EXPECT_EQ(Gebunden(page.get(), 120), &copy->m_dDHW);
    EXPECT_TRUE(std::find(page->m_Items.begin(), page->m_Items.end(), &copy->m_dL1) == page->m_Items.end());
    Waehle(page.get(), 121, QForm::kRechteck);
    EXPECT_EQ(Gebunden(page.get(), 120), &copy->m_dL1);
    EXPECT_EQ(Gebunden(page.get(), 122), &copy->m_dL2);
    EXPECT_EQ(Label(page.get(), 126), "lichte Weite &2");
    EXPECT_TRUE(Sichtbar(page.get(), 122));
    EXPECT_FALSE(Sichtbar(page.get(), 136));
    Waehle(page.get(), 1216, 1);
    EXPECT_TRUE(Sichtbar(page.get(), 136));
    EXPECT_EQ(copy->m_LuftAnschluss.GetValue(), 1);
    Waehle(page.get(), 1216, 0);
    EXPECT_FALSE(Sichtbar(page.get(), 136));
}

// The check: a complete rectangular outlet gets its hydraulic diameter in the
// diameter; a square one typed on a new heat generator is complete (its side
// gives the diameter); errors of the outlet's resistances make it incomplete.
TEST_F(DlgWaermeTest, CheckOfTheOutlet) {
    {
        auto page = Seite();
        ShowActive(*page);
        Waehle(page.get(), 121, QForm::kRechteck);
        Tippe(page.get(), 120, "0.2");
        Tippe(page.get(), 122, "0.1");
        page->ApplyPage();
        EXPECT_EQ(copy->GetStatus(), kStatusValid);
        EXPECT_NEAR(copy->m_dDHW.GetValue(), 4.0 * 0.02 / 0.6, 1e-12);
        EXPECT_NEAR(copy->m_dStutzenFlaeche.GetValue(), 0.02, 1e-12);
        EXPECT_NEAR(copy->m_dStutzenUmfang.GetValue(), 0.6, 1e-12);
    }
    {
        Kopie();
        copy->m_dDHW.SetValue(0.0);
        copy->m_dL1.SetValue(0.0);
        copy->m_QForm.SetValue(QForm::kQuadrat);
        copy->SetStatus(kStatusNotValidated);
        auto page = Seite();
        ShowActive(*page);
        Tippe(page.get(), 120, "0.15");
        page->ApplyPage();
        EXPECT_EQ(copy->GetStatus(), kStatusValid);
        EXPECT_NEAR(copy->m_dDHW.GetValue(), 0.15, 1e-12);
        EXPECT_NEAR(copy->m_dStutzenFlaeche.GetValue(), 0.0225, 1e-12);
    }
    {
        Kopie();
        copy->m_Zeta.SetStatus(kStatusFaulty);
        copy->m_dDHW.SetValue(0.2);
        auto page = Seite();
        ShowActive(*page);
        page->ApplyPage();
        EXPECT_EQ(copy->GetStatus(), kStatusFaulty);
        EXPECT_EQ(copy->m_dDHW.GetValue(), 0.2);
    }
}

// F2 on manufacturer, fuel and shape writes them into the profile.
TEST_F(DlgWaermeTest, F2StoresTheDefaults) {
    copy->m_Hersteller.SetValue("Velar");
    auto page = Seite();
    ShowActive(*page);
    Waehle(page.get(), 123, 5);
    Waehle(page.get(), 121, QForm::kRechteck);
    Taste(page.get(), 107, Qt::Key_F2);
    EXPECT_EQ(CKestrelApp::GetProfileString("WRZ", "Default", ""), "Velar");
    Taste(page.get(), 123, Qt::Key_F2);
    EXPECT_EQ(CKestrelApp::GetProfileInt("WRZ", "Brst", -1), 5);
    Taste(page.get(), 121, Qt::Key_F2);
    EXPECT_EQ(CKestrelApp::GetProfileInt("WRZ", "QFORM", -1), QForm::kRechteck);
}

// An appliance that enters its overpressure, calculated in a system whose
// "Betriebsweise" is negative pressure: the page shows the actual
// overpressure of the first step of case 1, and with part load of case 2.
TEST_F(DlgWaermeTest, ActualOverpressureOfTheLastCalculation) {
    struct Fall {
        bool teillast, einstell;
    };
    for (const Fall f : {Fall{false, false}, Fall{true, false}, Fall{true, true}}) {
        CWaerme& wrz = *doc.GetWaermeAt(0);
        wrz.m_nUeberdruckEingabe = 1;
        wrz.m_dPwoVL.SetValue(30.0);
        wrz.m_dPwoTL.SetValue(15.0);
        wrz.m_dPwVL.SetValue(-30.0);
        wrz.m_dPwTL.SetValue(-15.0);
        wrz.m_TeillastErlaubt.SetValue(f.teillast ? 1 : 0);
        wrz.m_EinstellwertAktiv.SetValue(f.einstell ? 1 : 0);
        wrz.m_dQnE.SetValue(12.0);
        wrz.InterpoliereEinstellwerte();
        doc.OnBerechnungDurchfuehren();
        ASSERT_EQ(doc.m_nBerechnet, 1);
        SetCalculatedFlag(1);
        ASSERT_FALSE(doc.m_AufBau.IsUeberdruck());
        Kopie();
        // The chimney takes the whole overpressure, so the step holds 0; a
        // deficit of the first step shows as it stands.
        ASSERT_FALSE(copy->GetSchritte(0).empty());
        EXPECT_EQ(copy->FindFallWert(1), 0.0);
        copy->GetSchritte(0).front()->m_dPwIst = 7.5;
        auto page = Seite();
        ShowActive(*page);
        EXPECT_TRUE(Sichtbar(page.get(), 1048));
        EXPECT_EQ(Sichtbar(page.get(), 118), !f.einstell);
        EXPECT_EQ(Sichtbar(page.get(), 138), f.teillast && !f.einstell);
        EXPECT_EQ(Sichtbar(page.get(), 139), f.einstell);
        const CWDouble& vl = f.einstell ? page->m_dUeberdruckE : page->m_dUeberdruckVL;
        EXPECT_EQ(vl.GetValue(), copy->FindFallWert(1));
        EXPECT_EQ(vl.GetValue(), 7.5);
        EXPECT_EQ(Edit(page.get(), f.einstell ? 139 : 118)->text().toStdString(), vl.GetText(false));
        if (f.teillast && !f.einstell) {
            EXPECT_EQ(page->m_dUeberdruckTL.GetValue(), copy->FindFallWert(2));
        }
    }
    // Not calculated: no display.
    SetCalculatedFlag(0);
    auto page = Seite();
    ShowActive(*page);
    EXPECT_FALSE(Sichtbar(page.get(), 1048));
    EXPECT_FALSE(Sichtbar(page.get(), 118));
}

// The steam-boiler mass-flow calculator: taken over it sets the standard
// volume flow with its results and an air/flue-gas ratio of 0.9; cancelled it
// leaves the copy as it was.
TEST_F(DlgWaermeTest, MassFlowCalculatorTakenOrCancelled) {
    CKestrelApp::WriteProfileInt("WRZ", "CalcM", 1);
    copy->m_dLuftVerhaeltnis.SetValue(1.4);
    copy->m_dLuftVerhaeltnis.SetState(kStateUser);
    {
        auto page = Seite();
        ShowActive(*page);
        ASSERT_TRUE(Sichtbar(page.get(), 1750));
        CWaerme vorher;
        vorher.CopyFrom(*copy);
        bool gesehen = false;
        ImModalen<ui::CDlgCalcMassenstrom>([&gesehen](ui::CDlgCalcMassenstrom& d) {
            gesehen = true;
            Tippe(&d, 1749, "2000");
            Klick(&d, 2);
        });
        Klick(page.get(), 1750);
        ASSERT_TRUE(gesehen);
        EXPECT_TRUE(copy->IsEqual(vorher));
        EXPECT_EQ(copy->m_dLuftVerhaeltnis.GetValue(), 1.4);
        EXPECT_EQ(copy->m_nVolumenEingabe, 0);
    }
    auto page = Seite();
    ShowActive(*page);
    CCalcMassenstrom ergebnis;
    ImModalen<ui::CDlgCalcMassenstrom>([&ergebnis](ui::CDlgCalcMassenstrom& d) {
        Tippe(&d, 1749, "2000");
        Tippe(&d, 1219, "90");
        Tippe(&d, 1220, "180");
        Tippe(&d, 1221, "180");
        Tippe(&d, 1222, "102");
        Tippe(&d, 1224, "10.5");
        Tippe(&d, 1231, "42.7");
        SaveScreenshot(d, "DlgWaermeTest_535");
        ergebnis.CopyFrom(d.Rechner());
        Klick(&d, 1);
    });
    Klick(page.get(), 1750);
    ASSERT_GT(ergebnis.m_dNennleistung.GetValue(), 0.0);
    EXPECT_EQ(copy->m_CalcMassenstrom.m_dDampfmenge.GetValue(), 2000.0);
    EXPECT_EQ(copy->m_nVolumenEingabe, VolumenEingabe::kNormvolumen);
    EXPECT_EQ(Gebunden(page.get(), 1035), &copy->m_dVolVL);
    EXPECT_EQ(copy->m_dVolVL.GetValue(), ergebnis.m_dNormvolumenstrom.GetValue());
    EXPECT_EQ(copy->m_dQnVL.GetValue(), ergebnis.m_dNennleistung.GetValue());
    EXPECT_EQ(copy->m_dQfVL.GetValue(), ergebnis.m_dFeuerungsleistung.GetValue());
    EXPECT_EQ(copy->m_dEtaVL.GetValue(), 90.0);
    EXPECT_EQ(copy->m_dTwVL.GetValue(), 180.0);
    EXPECT_EQ(copy->m_dLuftVerhaeltnis.GetValue(), 0.9);
    EXPECT_GT(copy->m_dMVL.GetValue(), 0.0);  // the mass flow follows from the volume flow
    EXPECT_NE(copy->m_dMVL.GetState(), kStateUser);
    EXPECT_EQ(copy->m_dCO2VL.GetState(), kStateUser);
    EXPECT_EQ(page->focusWidget(), Edit(page.get(), 1035));
}

}  // namespace
}  // namespace kestrel::test
