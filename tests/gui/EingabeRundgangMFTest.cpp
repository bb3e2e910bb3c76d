// A user who has only the window enters two floors of one heat generator
// each on a common chimney from nothing: the start dialog's new system, the
// occupancy table with two floors, the multiple-occupancy heat-generator
// pages and their curves, each floor's connecting piece and chimney section,
// the section above the highest floor, the outlet; the last Weiter
// calculates. The same system built without a window, with the walls as
// entered (tests/app/EingabeZwilling.h), balances each heat generator alike,
// and both match the reference chain (referenz_mf.py "Eingegeben"). Saved
// under a new name, closed and opened again it shows and recalculates the
// same; the printout says the same. On the way: wrong values refused with
// the page's message and the focus kept, Abbruch at any mask leaving
// the document as it was, and the comma of a German locale entering the
// same numbers as the point. Pictures under <build>/screenshots.
#include "tests/gui/EingabeRundgang.h"

#include "app/doc/DocKomponenten.h"
#include "dialogs/waerme/DlgWaermeM.h"
#include "dialogs/waerme/DlgWrzKennlinien.h"

namespace kestrel::test {
namespace {

// Each heat generator's mass flow within 0.2 %, Pz and Pze within 0.05 Pa.
inline void GleicheWaerme(const std::vector<WaermeFall>& ist, const std::vector<WaermeFall>& soll) {
    ASSERT_EQ(ist.size(), soll.size());
    for (std::size_t i = 0; i < ist.size(); ++i) {
        SCOPED_TRACE(std::to_string(soll[i].fall) + " floor " + std::to_string(soll[i].nummer));
        EXPECT_EQ(ist[i].fall, soll[i].fall);
        EXPECT_EQ(ist[i].nummer, soll[i].nummer);
        EXPECT_NEAR(ist[i].m, soll[i].m, 0.002 * soll[i].m);
        EXPECT_NEAR(ist[i].pz, soll[i].pz, 0.05);
        EXPECT_NEAR(ist[i].pze, soll[i].pze, 0.05);
    }
}

// The twin calculated without a window.
std::vector<WaermeFall> ZwillingMF() {
    CKestrelDoc doc;
    ScopedActiveDocument aktiv(doc);
    BaueEingabeZwillingMF(doc);
    doc.m_nBerechnet = 0;
    doc.OnBerechnungDurchfuehren();
    EXPECT_EQ(doc.m_nBerechnet, 1);
    std::vector<WaermeFall> f = WaermeFaelle(doc);
    doc.m_pKopf->CutLinks();
    return f;
}

class EingabeRundgangMF : public EingabeRundgang {
protected:
    // The heat generator of a floor: the fan burner, 20/6 kW, 140/100 degC,
    // its outlet 0.13 m; the curves as the page derives them.
    void Feuerstaette(const std::string& nr) {
        ASSERT_NE(Seite<ui::CDlgWaermeM>(), nullptr) << Maske();
        // The second floor's page comes with the first one's values as its
        // proposal, part load already on.
        Waehle(123, "Erdgas H - Gebläsebrenner");
        if (!qobject_cast<QAbstractButton*>(ui::FindControl(Offen(), 128))->isChecked()) Klicke(128);
        Tippe(1035, "20");
        Tippe(124, "6");
        Tippe(112, "140");
        Tippe(116, "100");
        Tippe(120, "0.13", Qt::Key_Backtab);
        FalscherWert(1035, "0", "Nennwärmeleistung:");
        Bild("Feuerstaette" + nr + "_102");
        PruefeSeite();
        ZurueckUndWeiter();
        Weiter();
        ASSERT_NE(Seite<ui::CDlgWrzKennlinien>(), nullptr) << Maske();
        Bild("Feuerstaette" + nr + "_Kennlinien");
        PruefeSeite();
        Weiter();
    }
    void Verbindungsstueck(const std::string& nr) {
        ASSERT_NE(Seite<ui::CDlgBauart>(), nullptr) << Maske();
        Wand(kWandVerb);
        Bild("Verbindungsstueck" + nr + "_Aufbau");
        PruefeSeite();
        Weiter();
        ASSERT_NE(Seite<ui::CDlgGeomet>(), nullptr) << Maske();
        Tippe(1036, "1");
        Tippe(1037, "0.5");
        Tippe(1039, "0.13", Qt::Key_Backtab);
        FalscherWert(1039, "0", "Durchmesser:   Wert von ");
        Bild("Verbindungsstueck" + nr + "_Geometrie");
        PruefeSeite();
        Weiter();
        ASSERT_NE(Seite<ui::CDlgZeta>(), nullptr) << Maske();
        Bild("Verbindungsstueck" + nr + "_Widerstaende");
        PruefeSeite();
        Weiter();
    }
    void Abschnitt(const std::string& nr, const char* hoehe, const char* freien) {
        ASSERT_NE(Seite<ui::CDlgBauart>(), nullptr) << Maske();
        Wand(kWandSchorn);
        Bild("Abschnitt" + nr + "_Aufbau");
        PruefeSeite();
        Weiter();
        ASSERT_NE(Seite<ui::CDlgGeomet_V>(), nullptr) << Maske();
        Tippe(1036, hoehe);
        Tippe(1037, hoehe);
        if (freien) Tippe(1045, freien);
        Tippe(1039, "0.25", Qt::Key_Backtab);
        Bild("Abschnitt" + nr + "_Geometrie");
        PruefeSeite();
        Weiter();
        ASSERT_NE(Seite<ui::CDlgZeta>(), nullptr) << Maske();
        Bild("Abschnitt" + nr + "_Widerstaende");
        PruefeSeite();
        Weiter();
    }

    void GebeEinMF() {
        ASSERT_NE(Seite<ui::CDlgProjektV2>(), nullptr) << Maske();
        Bild("Projekt");
        Weiter();
        // Structure: the chimney above the highest floor a section of its own.
        ASSERT_NE(Seite<ui::CDlgAufbau>(), nullptr) << Maske();
        Waehle(1674, "2");
        Bild("Aufbau_490");
        PruefeSeite();
        Weiter();
        // Two floors, one heat generator each, in cascade.
        ASSERT_NE(Seite<ui::CPInitBeleg>(), nullptr) << Maske();
        Waehle(1215, "2");
        Bild("Belegung_542");
        PruefeSeite();
        ZurueckUndWeiter();
        Weiter();
        for (int i = 0; i < 4 && !Seite<ui::CDlgGrunddaten>(); ++i) {
            Bild(dynamic_cast<ui::PInitGruppe*>(Offen()) ? "Gruppierungen" : "AnzahlVerbindungsstuecke");
            PruefeSeite();
            Weiter();
        }
        ASSERT_NE(Seite<ui::CDlgGrunddaten>(), nullptr) << Maske();
        Bild("Grunddaten_153");
        PruefeSeite();
        Weiter();
        Bild("Aufstellraum");
        PruefeSeite();
        Weiter();
        // Floor by floor the heat generator, its connecting piece, its
        // chimney section; the section above the highest floor; the outlet.
        std::vector<std::string> masken;
        for (int i = 0; i < 40 && Master()->isVisible(); ++i) {
            const std::string ort = Ort();
            masken.push_back(ort);
            const std::string nr = ort.substr(ort.find('(') + 1, ort.find(')') - ort.find('(') - 1);
            if (ort.starts_with("Feuerstätte (")) Feuerstaette(nr);
            else if (ort.starts_with("Verbindungsstück (")) Verbindungsstueck(nr);
            else if (ort.starts_with("Abgasanlage senkrecht (")) Abschnitt(nr, nr == "3" ? "8" : "3", nr == "3" ? "50" : nullptr);
            else {
                Bild(dynamic_cast<ui::CDlgSKopf*>(Offen()) ? "Kopf_156" : "Muendung_488");
                PruefeSeite();
                Weiter();
            }
            if (HasFatalFailure()) return;
        }
        EXPECT_EQ(masken, (std::vector<std::string>{"Feuerstätte (1.1)", "Verbindungsstück (1.1)",
                                                    "Abgasanlage senkrecht (1)", "Feuerstätte (2.1)",
                                                    "Verbindungsstück (2.1)", "Abgasanlage senkrecht (2)",
                                                    "Abgasanlage senkrecht (3)", "Mündung",
                                                    "Mündung/Zusätzliche Wärmedämmung"}));
        EXPECT_FALSE(Master()->isVisible()) << Maske();
    }
};

TEST_F(EingabeRundgangMF, ZweiEtagenAusDemNichtsWieOhneFenster) {
    ui::CQtPrompter boxen;
    ScopedPrompter fragen(boxen);
    Antworten antworten;
    m_strLauf = "MF";
    Oeffne();
    SetDateiWahl(fenster.get());
    m_bPruefen = true;
    NeueAnlage();
    GebeEinMF();
    CKestrelDoc* doc = &view->Dokument();
    ASSERT_EQ(doc->m_nBerechnet, 1);
    EXPECT_TRUE(antworten.texte.empty()) << antworten.texte.front();

    // The window's balance is the twin's (whose numbers are the reference chain's).
    const std::vector<WaermeFall> zwilling = ZwillingMF();
    const std::vector<WaermeFall> eingegeben = WaermeFaelle(*doc);
    ASSERT_EQ(eingegeben.size(), 4u);
    GleicheWaerme(eingegeben, zwilling);
    const std::map<int, Fall> faelle = Faelle(*doc);
    SaveScreenshot(*fenster->MainFrame(), Stamm() + "_Nachweis");

    MaskenNachDerRechnung(60);
    if (HasFatalFailure()) return;

    // Speichern unter a new name.
    const fs::path datei = dir() / "ZweiEtagen.qv1";
    std::vector<std::uint8_t> gespeichert;
    SpeichereUnter(datei, gespeichert);
    if (HasFatalFailure()) return;

    // Closed and opened again from the file menu's list: the same results,
    // calculated again the same numbers and the same file.
    SchliesseDokument();
    if (HasFatalFailure()) return;
    OeffneZuletzt(datei);
    if (HasFatalFailure()) return;
    doc = &view->Dokument();
    EXPECT_EQ(doc->m_nBelegungsModus, 1);
    ASSERT_EQ(doc->m_nBerechnet, 1);
    GleicheWaerme(WaermeFaelle(*doc), eingegeben);
    // The head's results per case, as they were.
    const std::map<int, Fall> geladen = Faelle(*doc);
    ASSERT_EQ(geladen.size(), faelle.size());
    for (const auto& [code, f] : faelle) {
        SCOPED_TRACE(code);
        ASSERT_EQ(geladen.count(code), 1u);
        EXPECT_EQ(geladen.at(code).tiob, f.tiob);
        EXPECT_EQ(geladen.at(code).druck, f.druck);
        EXPECT_EQ(geladen.at(code).temperatur, f.temperatur);
    }
    doc->m_nBerechnet = 0;
    view->OnCommand(ViewBefehl::kBerechnen);
    Warte();
    ASSERT_EQ(doc->m_nBerechnet, 1);
    const std::vector<WaermeFall> wieder = WaermeFaelle(*doc);
    ASSERT_EQ(wieder.size(), eingegeben.size());
    for (std::size_t i = 0; i < wieder.size(); ++i) {
        EXPECT_EQ(wieder[i].m, eingegeben[i].m) << i;
        EXPECT_EQ(wieder[i].pz, eingegeben[i].pz) << i;
        EXPECT_EQ(wieder[i].pze, eingegeben[i].pze) << i;
    }
    EXPECT_TRUE(ProjektBytes(*doc, datei.filename().string()) == gespeichert);
    SaveScreenshot(*fenster->MainFrame(), Stamm() + "_Wieder");

    // The printout, read back from its PDF: Pz and Pze, and the verdicts.
    const fs::path pdf = dir() / "ZweiEtagen.pdf";
    const QString text = DruckeUndLies(pdf);
    if (text.isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    // Under "Alle Feuerstätten bei max. Leistung" and "... min. Leistung":
    // each heat generator's mass flow (g/s) and its Pz (Pa), each "ja".
    const QRegularExpression zeile(QString::fromUtf8("Feuerstätte ([12])\\.1 +(-?[0-9.]+) +[0-9.]+ +-?[0-9.]+ +(ja|nein) +g/s\\s+"
                                                     "(-?[0-9.]+) +[0-9.]+ +-?[0-9.]+ +(ja|nein) +Pa"));
    std::vector<QRegularExpressionMatch> zeilen;
    for (auto it = zeile.globalMatch(text); it.hasNext();) zeilen.push_back(it.next());
    ASSERT_GE(zeilen.size(), 4u) << text.toStdString();
    const auto gerundet = [](double v) { return std::round(v * 100.0) / 100.0; };
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const WaermeFall& f = eingegeben[i];
        EXPECT_EQ(zeilen[i].captured(1).toInt(), f.nummer);
        EXPECT_NEAR(zeilen[i].captured(2).toDouble(), gerundet(f.m * 1000.0), 0.0051);
        EXPECT_NEAR(zeilen[i].captured(4).toDouble(), gerundet(f.pz), 0.0051);
        EXPECT_EQ(zeilen[i].captured(3), "ja");
        EXPECT_EQ(zeilen[i].captured(5), "ja");
    }
    // Pressure met, temperature not: the chimney is too cold at part load.
    EXPECT_TRUE(text.contains(QRegularExpression(QString::fromUtf8("Druckbedingung : +erfüllt"))));
    EXPECT_TRUE(text.contains(QRegularExpression(QString::fromUtf8("Temperaturbedingung : +nicht erfüllt"))));
    EXPECT_TRUE(text.contains(QString::fromUtf8("Die Bedingungen nach EN 13384 Teil 2 sind NICHT erfüllt !")));
    SetDateiWahl(nullptr);
    Schliesse();
}

// Abbruch at any mask of the two floors, after a change on it, leaves the
// document byte for byte as it was before the master opened.
TEST_F(EingabeRundgangMF, AbbruchLaesstDasDokumentWieEsWar) {
    ui::CQtPrompter boxen;
    ScopedPrompter fragen(boxen);
    Antworten antworten;
    m_strLauf = "MF_Abbruch";
    Oeffne();
    NeueAnlage();
    GebeEinMF();
    int masken = 0;
    AbbruchAnJederMaske(masken);
    EXPECT_EQ(masken, 28);
    Schliesse();
}

// The two floors entered under a German locale with the decimal comma give
// the same system as under the C locale with the point.
TEST_F(EingabeRundgangMF, KommaUnterDeutschemGebietsschemaWiePunkt) {
    ui::CQtPrompter boxen;
    ScopedPrompter fragen(boxen);
    Antworten antworten;
    KommaWiePunkt("MF_", [this] { GebeEinMF(); });
}

}  // namespace
}  // namespace kestrel::test
