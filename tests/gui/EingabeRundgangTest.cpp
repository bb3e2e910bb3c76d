// A user who has only the window enters the tests' standard system from
// nothing: the start dialog's new system, then every mask of the master
// typed into and chosen in as a user does (structure, occupancy,
// components, basic data, installation room, heat generator, each
// section's construction and geometry, the head), and the last Weiter
// calculates. The same system built without a window, with the walls as
// entered, gives the same proof; saved under a new name, closed and opened
// again it shows and recalculates the same; the file opens without a
// window and its bytes stay on a second save; the printout says the same.
// On the way: values shown again after Zurück and Weiter, wrong values
// refused with the page's message and the focus kept, Abbruch leaving the
// document as it was, and the comma of a German locale entering the same
// numbers as the point. Pictures under <build>/screenshots.

#include "tests/gui/EingabeRundgang.h"

namespace kestrel::test {
namespace {


TEST_F(EingabeRundgang, StandardanlageAusDemNichtsWieOhneFenster) {
    ui::CQtPrompter boxen;
    ScopedPrompter fragen(boxen);
    Antworten antworten;
    Oeffne();
    SetDateiWahl(fenster.get());
    m_bPruefen = true;
    NeueAnlage();
    GebeEin();
    CKestrelDoc* doc = &view->Dokument();
    ASSERT_EQ(doc->m_nBerechnet, 1);
    EXPECT_TRUE(antworten.texte.empty()) << antworten.texte.front();

    // The window's proof is the twin's: pressure met, temperature not (part load too cold).
    const std::map<int, Fall> zwilling = Zwilling();
    const std::map<int, Fall> eingegeben = Faelle(*doc);
    GleicheFaelle(eingegeben, zwilling);
    for (int code : {1, 129, 2, 130}) EXPECT_TRUE(zwilling.at(code).druck) << code;
    EXPECT_TRUE(zwilling.at(1).temperatur);
    EXPECT_FALSE(zwilling.at(2).temperatur);
    EXPECT_LT(zwilling.at(2).tiob, zwilling.at(2).tg);
    // The result pane beside the sketch says so.
    auto* pane = fenster->MainFrame()->findChild<CFunkView*>();
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->toPlainText().contains(QString::fromUtf8("Druckbedingung\nerfüllt\nTemperaturbedingung\nnicht erfüllt")))
        << pane->toPlainText().toStdString();
    SaveScreenshot(*fenster->MainFrame(), Stamm() + "_Nachweis");

    MaskenNachDerRechnung(40, [&] {
        if (auto* bauart = dynamic_cast<ui::CDlgBauart*>(Offen())) {
            // The wall's resistance, from its layers at the calculated temperatures.
            const double wdw = Edit(bauart, 1061)->text().remove('*').replace(',', '.').toDouble();
            EXPECT_NEAR(wdw, Ort().starts_with("Verb") ? 0.05 : 0.40, 0.02) << Ort();
            Bild("Nachher_" + Ort().substr(0, Ort().find(' ')));
        }
    });
    if (HasFatalFailure()) return;
    EXPECT_EQ(gezeigt.size(), 18u);

    // The balloon of the upper chimney section shows its length, height and diameter.
    const std::optional<QPoint> oben = [&]() -> std::optional<QPoint> {
        for (int y = 0; y < view->height(); y += 3)
            for (int x = 0; x < view->width(); x += 3) {
                const QPoint p = view->SketchPoint({x, y});
                if (const auto f = view->FindAt(p.x(), p.y()); f && f->kind == 4 && f->number == 2) return p;
            }
        return std::nullopt;
    }();
    ASSERT_TRUE(oben.has_value());
    view->Logik().OnMouseMove(oben->x(), oben->y());
    for (int i = 0; i < 4; ++i) view->Logik().OnTimer();
    ASSERT_NE(view->WerteInfo(), nullptr);
    ASSERT_TRUE(view->WerteInfo()->isVisible());
    const auto& info = *view->WerteInfo();
    std::map<QString, QString> ballon;
    for (std::size_t i = 0; i < info.m_Labels.size() && i < info.m_Values.size(); ++i) ballon[info.m_Labels[i]] = info.m_Values[i];
    EXPECT_EQ(ballon["L"], Zahl("4"));
    EXPECT_EQ(ballon["H"], Zahl("4"));
    EXPECT_EQ(ballon["Dh"], Zahl("0.13"));
    EXPECT_EQ(ballon.count(QString::fromUtf8(kWandSchorn.front().material)), 1u);
    SaveScreenshot(*fenster->MainFrame(), Stamm() + "_Ballon");

    // Speichern unter a new name.
    const fs::path datei = dir() / "Eingegeben.qv1";
    std::vector<std::uint8_t> gespeichert;
    SpeichereUnter(datei, gespeichert);
    if (HasFatalFailure()) return;

    // Closed and opened again from the file menu's list: the same results,
    // and calculated again the same numbers and the same file.
    SchliesseDokument();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(antworten.texte.empty()) << antworten.texte.front();
    OeffneZuletzt(datei);
    if (HasFatalFailure()) return;
    doc = &view->Dokument();
    EXPECT_EQ(doc->m_nBerechnet, 1);
    GleicheFaelle(Faelle(*doc), eingegeben);
    doc->m_nBerechnet = 0;
    view->OnCommand(ViewBefehl::kBerechnen);
    Warte();
    ASSERT_EQ(doc->m_nBerechnet, 1);
    for (const auto& [code, f] : Faelle(*doc)) {
        SCOPED_TRACE(code);
        EXPECT_EQ(f.pz, eingegeben.at(code).pz);
        EXPECT_EQ(f.pze, eingegeben.at(code).pze);
        EXPECT_EQ(f.tob, eingegeben.at(code).tob);
        EXPECT_EQ(f.tiob, eingegeben.at(code).tiob);
    }
    EXPECT_TRUE(ProjektBytes(*doc, datei.filename().string()) == gespeichert);

    // Without a window the file opens, and saved again its bytes stay.
    {
        CKestrelDoc ohne;
        ASSERT_TRUE(ohne.OnOpenDocument(datei));
        GleicheFaelle(Faelle(ohne), eingegeben);
        const fs::path zweite = dir() / "Zweite.qv1";
        ASSERT_TRUE(ohne.DoSave(zweite));
        EXPECT_TRUE(Bytes(zweite) == gespeichert);
        ohne.m_pKopf->CutLinks();
    }

    // The printout, read back from its PDF: Pz and Pze of full and part load, and the verdicts.
    const fs::path pdf = dir() / "Eingegeben.pdf";
    const QString text = DruckeUndLies(pdf);
    if (text.isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    const auto gerundet = [](double v) { return std::round(v * 100.0) / 100.0; };
    const std::vector<double> pz = Zahlen(text, "\\bPz = (-?[0-9.]+) Pa");
    const std::vector<double> pze = Zahlen(text, "(?<!- )\\bPze = (-?[0-9.]+) Pa");
    ASSERT_EQ(pz.size(), 2u) << text.toStdString();
    ASSERT_EQ(pze.size(), 2u) << text.toStdString();
    EXPECT_NEAR(pz[0], gerundet(zwilling.at(1).pz), 0.0051);
    EXPECT_NEAR(pz[1], gerundet(zwilling.at(2).pz), 0.0051);
    EXPECT_NEAR(pze[0], gerundet(zwilling.at(1).pze), 0.0051);
    EXPECT_NEAR(pze[1], gerundet(zwilling.at(2).pze), 0.0051);
    QStringList urteile;
    const QRegularExpression bedingung("(Druck|Temperatur)bedingung: (ja|nein)");
    for (auto it = bedingung.globalMatch(text); it.hasNext();) urteile << it.next().captured(2);
    EXPECT_EQ(urteile, (QStringList{"ja", "ja", "ja", "nein"}));
    EXPECT_TRUE(text.contains("Funktionsnachweis nicht erfüllt"));
    SetDateiWahl(nullptr);
    Schliesse();
}

// Abbruch at any mask of the entered system, after a change on it, leaves
// the document byte for byte as it was before the master opened.
TEST_F(EingabeRundgang, AbbruchLaesstDasDokumentWieEsWar) {
    ui::CQtPrompter boxen;
    ScopedPrompter fragen(boxen);
    Antworten antworten;
    m_strLauf = "Abbruch";
    Oeffne();
    NeueAnlage();
    GebeEin();
    int masken = 0;
    AbbruchAnJederMaske(masken);
    EXPECT_EQ(masken, 18);
    Schliesse();
}

// The same entry under a German locale with the decimal comma gives the
// same system as under the C locale with the point.
TEST_F(EingabeRundgang, KommaUnterDeutschemGebietsschemaWiePunkt) {
    ui::CQtPrompter boxen;
    ScopedPrompter fragen(boxen);
    Antworten antworten;
    KommaWiePunkt("", [this] { GebeEin(); });
}

}  // namespace
}  // namespace kestrel::test
