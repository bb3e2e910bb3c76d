// The data capture of the heat-generator page: manufacturer and type split
// by HERSTELL and Zuordnung.dat, value pairs with units, the efficiency of
// output and heat input, the fuel by the category, a file of CR LF blocks
// saved block by block; the air-connection dialog.
#include "tests/dialogs/waerme/WaermeTabellen.h"

#include "app/doc/Lebenslauf.h"
#include "dialogs/waerme/DatenErfassung.h"
#include "dialogs/waerme/LuftAnschluss.h"
#include "platform/text/Cp1252.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>

#include <fstream>

namespace kestrel::test {
namespace {

using ui::ParseDatenblatt;

class DatenErfassungTest : public WaermeDatenbankTest {};

TEST_F(DatenErfassungTest, ManufacturerAndTypeSplitByTheTables) {
    {
        std::ofstream zuordnung(dir() / "Zuordnung.dat");
        zuordnung << "[Hersteller]\nBW Werke=Brennwert AG\n";
    }
    profile::ForgetCachedFiles();
    struct Fall {
        const char* text;
        const char* hersteller;
        const char* typ;
    };
    for (const Fall& f : {Fall{"Brennwert AG Kessel 24", "Brennwert AG", "Kessel 24"},
                          Fall{"BW Werke Kessel 24", "Brennwert AG", "Kessel 24"},
                          Fall{"Unbekannt Super 3", "Unbekannt", "Super 3 "},
                          Fall{"Brennwert", "Brennwert", ""}}) {
        SCOPED_TRACE(f.text);
        std::string hersteller, typ;
        ui::SplitHerstellerTyp(f.text, hersteller, typ);
        EXPECT_EQ(hersteller, f.hersteller);
        EXPECT_EQ(typ, f.typ);
    }
}

// 24 kW with 8 kW at part load, then 26 kW heat input: 24 / 26 = 92.3 %;
// a heat input of 0 leaves the efficiency; 1.5 Mcal/h is 1500 kcal/h;
// the category sets the fuel's row.
TEST_F(DatenErfassungTest, ValuesUnitsAndFuel) {
    struct Fall {
        std::string zeilen;
        double qn, qnTl, eta;
        int brennstoff, teillast;
    };
    for (const Fall& f : std::vector<Fall>{
             {"Nennwärmeleistung\t24 kW\t8 kW\r\nFeuerungswärmeleistung\t26 kW\r\n", 24, 8, 92.3, 5, 0},
             {"Nennwärmeleistung (Teillast)\t24 kW\t8 kW\r\nFeuerungswärmeleistung\t0 kW\r\n", 24, 8, 91, 5, 1},
             {"Kategorie\tAtmosphärisch\r\nBrennstoff\tErdgas E\r\n", 0, 0, 91, 1, 0},
             {"Brennstoff\tErdgas E\r\nKategorie\tAtmosphärisch\r\n", 0, 0, 91, 0, 0},
             {"Brennstoff\tFlüssiggas\r\n", 0, 0, 91, 2, 0},
             {"Brennstoff\tHolz (Teillast)\r\n", 0, 0, 91, 5, 1},
             {"Brennstoff\tPellets\r\n", 0, 0, 91, 11, 0}}) {
        SCOPED_TRACE(f.zeilen);
        CWaerme w(&doc.m_AufBau);
        w.m_Brennstoff.SetValue(5);
        w.m_dEtaVL.SetValue(91);
        ASSERT_TRUE(ParseDatenblatt("Feuerstätte\r\n" + f.zeilen, w));
        EXPECT_NEAR(w.m_dQnVL.GetValue(), f.qn, 1e-9);
        EXPECT_NEAR(w.m_dQnTL.GetValue(), f.qnTl, 1e-9);
        EXPECT_NEAR(w.m_dEtaVL.GetValue(), f.eta, 1e-9);
        EXPECT_EQ(w.m_Brennstoff.GetValue(), f.brennstoff);
        EXPECT_EQ(w.m_TeillastErlaubt.GetValue(), f.teillast);
    }
    CWaerme w(&doc.m_AufBau);
    for (const char* zahl : {"1.5", "1,5"}) {
        ASSERT_TRUE(ParseDatenblatt(std::string("Feuerstätte\nNennwärmeleistung\t") + zahl + " Mcal/h\n", w));
        EXPECT_EQ(w.m_dQnVL.GetUnit(), 259);
        EXPECT_EQ(w.m_dQnVL.GetText(false), "1500");
    }
    EXPECT_FALSE(ParseDatenblatt("Feuerstaette\nNennwärmeleistung\t24 kW\n", w));
}

// The outlet: a round one's diameter; a rectangular one's two sides in the
// unit written after the second.
TEST_F(DatenErfassungTest, Outlet) {
    CWaerme w(&doc.m_AufBau);
    ASSERT_TRUE(ParseDatenblatt("Feuerstätte\nAbgasstutzen\tRechteckig 200x150 mm\n", w));
    EXPECT_EQ(w.m_QForm.GetValue(), 2);
    EXPECT_NEAR(w.m_dL1.GetValue(), 0.2, 1e-9);
    EXPECT_NEAR(w.m_dL2.GetValue(), 0.15, 1e-9);
    ASSERT_TRUE(ParseDatenblatt("Feuerstätte\nAbgasstutzen\tRund 13 cm\n", w));
    EXPECT_EQ(w.m_QForm.GetValue(), 0);
    EXPECT_NEAR(w.m_dDHW.GetValue(), 0.13, 1e-9);
}

// A file of three blocks ending in CR LF, in Windows-1252, chosen in the
// file dialog of the import button (a text file to read): three records,
// each saved once and without questions; the dialog cancelled reads nothing.
TEST_F(DatenErfassungTest, ATextFileOfThreeBlocks) {
    std::string text;
    for (const char* typ : {"Import 1", "Import 2", "Import 3"})
        text += std::string("Feuerstätte\r\nHersteller\tBrennwert AG ") + typ +
                "\r\nBrennstoff\tErdgas E\r\nNennwärmeleistung\t20 kW\r\nFeuerungswärmeleistung\t22 kW\r\n"
                "CO2-Gehalt\t9 %\r\nAbgasmassenstrom\t9 g/s\r\nAbgastemperatur\t110 °C\r\n"
                "Notwendiger Förderdruck\t5 Pa\r\nAbgasstutzen\tRund 0.13 m\r\nLuftbedarf (Faktor Beta)\t0.95\r\n";
    const std::filesystem::path file = dir() / "blaetter.txt";
    {
        std::ofstream out(file, std::ios::binary);
        out << text::Utf8ToCp1252(text);
    }
    ASSERT_EQ(ui::SplitDatenblaetter(text::Utf8ToCp1252(text)).size(), 3u);
    auto page = Seite();
    ShowActive(*page);
    const std::uint32_t anzahl = tabellen->WaermeDB()->RecordCount();
    SkriptDateiWahl dateiDialog;
    SetDateiWahl(&dateiDialog);
    Klick(page.get(), 1735);
    EXPECT_EQ(tabellen->WaermeDB()->RecordCount(), anzahl);
    dateiDialog.Antwort(file);
    Klick(page.get(), 1735);
    SetDateiWahl(nullptr);
    ASSERT_EQ(dateiDialog.Anfragen().size(), 2u);
    for (const DateiWahlAnfrage& a : dateiDialog.Anfragen()) {
        EXPECT_FALSE(a.speichern);
        EXPECT_EQ(a.filterName, "Text Dateien (*.txt)");
        EXPECT_EQ(a.extension, ".txt");
    }
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(tabellen->WaermeDB()->RecordCount(), anzahl + 3);
    for (const PromptRequest& r : prompter.Requests()) ADD_FAILURE() << r.textId << " " << r.text;
    for (std::uint32_t r = anzahl + 1; r <= anzahl + 3; ++r) {
        ASSERT_EQ(tabellen->WaermeDB()->Go(r), dbase::DbStatus::Ok);
        EXPECT_EQ(FieldText(tabellen->WaermeDB()->TYP), "Import " + std::to_string(r - anzahl));
        EXPECT_EQ(FieldText(tabellen->WaermeDB()->HERSTELLER), "Brennwert AG");
        EXPECT_EQ(tabellen->WaermeDB()->ETA.AsDouble(), 90.9);
    }
}

// In viewer mode a data sheet copied to the clipboard fills the page; it is
// saved only after the save question, with the air connection chosen for
// it, and the clipboard keeps its text.
TEST_F(DatenErfassungTest, ClipboardBlockIsSavedOnlyAfterTheQuestion) {
    auto page = Seite();
    ShowActive(*page);
    auto* viewer = qobject_cast<QCheckBox*>(ui::FindControl(page.get(), 1734));
    ASSERT_NE(viewer, nullptr);
    EXPECT_FALSE(viewer->isVisibleTo(page.get()));
    viewer->setChecked(true);
    page->OnViewer();
    const std::uint32_t anzahl = tabellen->WaermeDB()->RecordCount();
    const QString blatt = QString::fromUtf8(
        "Feuerstätte\r\nHersteller\tBrennwert AG Ablage 1\r\nBrennstoff\tErdgas E\r\nNennwärmeleistung\t20 kW\r\n"
        "Feuerungswärmeleistung\t22 kW\r\nCO2-Gehalt\t9 %\r\nAbgasmassenstrom\t9 g/s\r\nAbgastemperatur\t110 °C\r\n"
        "Notwendiger Förderdruck\t5 Pa\r\nAbgasstutzen\tRund 0.13 m\r\nLuftbedarf (Faktor Beta)\t0.95\r\n");
    for (const MsgAnswer antwort : {MsgAnswer::No, MsgAnswer::Yes}) {
        SCOPED_TRACE(ToString(antwort));
        prompter.Clear();
        prompter.Answer(antwort);
        // The air connection of the sheet: concentric, 0.125 and the size 80/60.
        ImModalen<ui::CLuftAnschluss>([](ui::CLuftAnschluss& d) {
            d.Liste(1004)->setCurrentRow(1);
            Klick(&d, 1);
        });
        QApplication::clipboard()->setText(blatt + (antwort == MsgAnswer::Yes ? "\r\n" : ""));
        QApplication::processEvents();
        EXPECT_EQ(copy->m_Typ.GetValue(), "Ablage 1 80/60");
        EXPECT_EQ(copy->m_LuftAnschluss.GetValue(), 1);
        EXPECT_DOUBLE_EQ(copy->m_dDHA.GetValue(), 0.125);
        ASSERT_FALSE(prompter.Requests().empty());
        EXPECT_EQ(prompter.Requests()[0].textId, 10009u);
        EXPECT_EQ(tabellen->WaermeDB()->RecordCount(), anzahl + (antwort == MsgAnswer::Yes ? 1 : 0));
        EXPECT_FALSE(QApplication::clipboard()->text().isEmpty());
    }
    viewer->setChecked(false);
    page->OnViewer();
    prompter.Clear();
    QApplication::clipboard()->setText(blatt);
    QApplication::processEvents();
    EXPECT_TRUE(prompter.Requests().empty());
}

// The air connection: an empty diameter shows 0.125; 44 diameters from
// 0.080 to 0.295; a size chosen from its list.
TEST_F(DatenErfassungTest, AirConnectionDialog) {
    ui::CLuftAnschluss d;
    ShowActive(d);
    SaveScreenshot(d, "CLuftAnschluss_538");
    EXPECT_EQ(d.Feld(1219)->text(), "0.125");
    QListWidget* durchmesser = d.Liste(1003);
    ASSERT_EQ(durchmesser->count(), 44);
    EXPECT_EQ(durchmesser->item(0)->text(), "0.080");
    EXPECT_EQ(durchmesser->item(43)->text(), "0.295");
    EXPECT_EQ(d.Liste(1002)->currentRow(), 1);
    d.Liste(1004)->setCurrentRow(1);
    EXPECT_EQ(d.Feld(1220)->text(), "80/60");
    d.Liste(1003)->setCurrentRow(2);
    EXPECT_EQ(d.m_strDurchmesser, "0.090");
}

}  // namespace
}  // namespace kestrel::test
