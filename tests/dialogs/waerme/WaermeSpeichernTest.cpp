// The heat-generator page keeps the heat-generator database: an own
// appliance saved with the duplicate rule and the manufacturers' table kept
// in step, a failed write that loses nothing, the terms of use asked once,
// the update reminder, the search whose record the page takes over, and the
// manufacturer's info.
#include "tests/dialogs/waerme/WaermeTabellen.h"

#include "foundation/app/Uhr.h"
#include "masterdata/waermedb/DlgHrstInfo.h"
#include "masterdata/waermedb/DlgWrzDbInfo.h"
#include "masterdata/waermedb/DlgWrzSuche.h"
#include "masterdata/waermedb/WrzInfo.h"
#include "platform/report/ReportEngine.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include <algorithm>
#include <csignal>
#include <sys/resource.h>

namespace kestrel::test {
namespace {

class WaermeSpeichernTest : public WaermeDatenbankTest {
protected:
    CWaermeDBTable& W() { return *tabellen->WaermeDB(); }
    CHerstellTable& H() { return *tabellen->Herstell(); }
    // The page on the record of that type, chosen from the list as a user does.
    std::unique_ptr<ui::CDlgWaerme> SeiteMit(const char* typ) {
        copy->m_Hersteller.SetValue("Brennwert AG");
        copy->m_Brennstoff.SetValue(CBrstTable::FindBrennstoffIndex(1));
        auto page = Seite();
        ShowActive(*page);
        Waehle(page.get(), 108, page->TypCombo()->findText(typ));
        prompter.Clear();
        return page;
    }
    // The live records of the table with that type.
    std::vector<std::uint32_t> Lebend(const std::string& typ) {
        std::vector<std::uint32_t> records;
        for (std::uint32_t r = 1; r <= W().RecordCount(); ++r)
            if (W().Go(r) == dbase::DbStatus::Ok && !W().Table()->deleted() && FieldText(W().TYP) == typ)
                records.push_back(r);
        return records;
    }
    static void Schreibe(QWidget* edit, const char* text) {
        edit->setFocus();
        QTest::keyClicks(edit, QString::fromUtf8(text));
        QTest::keyClick(edit, Qt::Key_Tab);
        QApplication::processEvents();
    }
    std::vector<unsigned> Fragen() const {
        std::vector<unsigned> ids;
        for (const PromptRequest& r : prompter.Requests()) ids.push_back(r.textId);
        return ids;
    }
};

// Manufacturer, type and fuel of a record make a duplicate, whatever year and
// output say: Yes writes the new record and then marks the old one deleted
// (packed when the page closes), No leaves the table as it was.
TEST_F(WaermeSpeichernTest, SaveAsksBeforeReplacingARecordOfTheSameMakerTypeAndFuel) {
    for (const MsgAnswer antwort : {MsgAnswer::Yes, MsgAnswer::No}) {
        SCOPED_TRACE(ToString(antwort));
        auto page = SeiteMit("Kessel 24");
        const std::uint32_t alt = static_cast<std::uint32_t>(page->m_nCurrentRecord);
        const std::uint32_t anzahl = W().RecordCount();
        Tippe(page.get(), 109, "2031");
        Tippe(page.get(), 1035, "25");
        prompter.Answer(MsgAnswer::Yes);
        prompter.Answer(antwort);
        Klick(page.get(), 1238);
        ASSERT_EQ(prompter.Requests().size(), 2u);
        EXPECT_EQ(prompter.Requests()[0].textId, 10009u);
        EXPECT_EQ(prompter.Requests()[1].text,
                  "Feuerstätte mit identischen Werten als Typ Kessel 24 schon in der Datenbank. Daten ändern ?");
        if (antwort == MsgAnswer::No) {
            EXPECT_EQ(W().RecordCount(), anzahl);
            EXPECT_EQ(Lebend("Kessel 24"), std::vector<std::uint32_t>{alt});
            EXPECT_FALSE(page->m_bPackOnClose);
            continue;
        }
        EXPECT_EQ(W().RecordCount(), anzahl + 1);
        EXPECT_EQ(Lebend("Kessel 24"), std::vector<std::uint32_t>{anzahl + 1});
        EXPECT_EQ(page->m_nCurrentRecord, static_cast<int>(anzahl + 1));
        EXPECT_TRUE(page->m_bPackOnClose);
        ASSERT_EQ(W().Go(anzahl + 1), dbase::DbStatus::Ok);
        EXPECT_EQ(FieldText(W().BAUJAHR), "2031");
        EXPECT_EQ(W().QN.AsDouble(), 25.0);
        EXPECT_EQ(W().TLFLAG.AsInt(), 1);
        EXPECT_EQ(W().QN_TL.AsDouble(), 8.0);
        EXPECT_EQ(FieldText(W().HAND), "T");
        EXPECT_EQ(FieldText(W().TYPSOUND), "K740");
        // The fixture's records carry no numbers: the new one is the first.
        EXPECT_EQ(W().WRZNR.AsInt(), 1);
        EXPECT_EQ(W().BRENNSTOFF.AsInt(), -1);
        page.reset();
        EXPECT_EQ(W().RecordCount(), anzahl);
    }
}

// A name with an apostrophe is a name: the second save finds the first as
// its duplicate; a new manufacturer joins HERSTELL with the next number, at
// least 2000, and the fuel; a known one gains the fuel in its BRST text.
TEST_F(WaermeSpeichernTest, SaveKeepsTheManufacturersInStep) {
    struct Fall {
        const char* hersteller;
        int hnrVorher;  // every HNR of the table set to this, 0 leaves them
        int hnr;
        const char* brst;
    };
    // "Kohle" is only the beginning of a known name: a manufacturer of its own.
    for (const Fall& f : {Fall{"O'Brien \"Therm\" [1]", 0, 2006, "01;"}, Fall{"Kohle KG", 0, 2003, "15;01;"},
                          Fall{"Kohle", 0, 2007, "01;"}, Fall{"Neu GmbH", 17, 2000, "01;"}}) {
        SCOPED_TRACE(f.hersteller);
        if (f.hnrVorher != 0)
            for (std::uint32_t r = 1; r <= H().RecordCount(); ++r) {
                ASSERT_EQ(H().Go(r), dbase::DbStatus::Ok);
                H().HNR.AssignLong(f.hnrVorher);
                H().Flush();
            }
        Kopie().m_Brennstoff.SetValue(CBrstTable::FindBrennstoffIndex(1));
        copy->m_Hersteller.SetValue({});
        copy->m_Typ.SetValue({});
        auto page = Seite();
        ShowActive(*page);
        Taste(page.get(), 107, Qt::Key_F6);
        ASSERT_EQ(copy->m_nInDatenbank, 0);
        Schreibe(page->HerstellerCombo()->Partner(), f.hersteller);
        const std::string typ = std::string("Typ 'A' ") + f.hersteller;
        Schreibe(page->TypCombo()->Partner(), typ.c_str());
        Tippe(page.get(), 109, "2020");
        const std::uint32_t anzahl = W().RecordCount();
        for (int mal = 0; mal < 2; ++mal) {
            prompter.Clear();
            prompter.Answer(MsgAnswer::Yes);
            prompter.Answer(MsgAnswer::Yes);
            Klick(page.get(), 1238);
        }
        EXPECT_EQ(Fragen(), (std::vector<unsigned>{10009u, 0u}));
        EXPECT_EQ(Lebend(typ), std::vector<std::uint32_t>{anzahl + 2});
        int gefunden = 0;
        for (std::uint32_t r = 1; r <= H().RecordCount(); ++r)
            if (H().Go(r) == dbase::DbStatus::Ok && FieldText(H().HERSTELLER) == f.hersteller) ++gefunden;
        ASSERT_EQ(gefunden, 1);
        for (std::uint32_t r = 1; FieldText(H().HERSTELLER) != f.hersteller; ++r) H().Go(r);
        EXPECT_EQ(H().HNR.AsInt(), f.hnr);
        EXPECT_EQ(H().VONWAS.AsInt(), 1);
        EXPECT_EQ(FieldText(H().BRST), f.brst);
        page->m_bPackOnClose = false;
    }
}

// Without part load the part-load columns stay blank.
TEST_F(WaermeSpeichernTest, WithoutPartLoadThePartLoadColumnsStayBlank) {
    auto page = SeiteMit("Alpha 12");
    Klick(page.get(), 128);
    ASSERT_EQ(copy->m_TeillastErlaubt.GetValue(), 0);
    Taste(page.get(), 108, Qt::Key_F6);
    copy->m_Typ.SetValue("Alpha 12 neu");
    page->ExchangeItems(false);
    prompter.Answer(MsgAnswer::Yes);
    Klick(page.get(), 1238);
    EXPECT_EQ(Fragen(), std::vector<unsigned>{10009u});
    const std::vector<std::uint32_t> neu = Lebend("Alpha 12 neu");
    ASSERT_EQ(neu.size(), 1u);
    ASSERT_EQ(W().Go(neu[0]), dbase::DbStatus::Ok);
    EXPECT_EQ(W().TLFLAG.AsInt(), 0);
    for (CColumn* c : std::initializer_list<CColumn*>{&W().QN_TL, &W().QF_TL, &W().ETA_TL, &W().CO2_TL, &W().M_TL,
                                                      &W().TW_TL, &W().PW_TL, &W().PWU_TL, &W().M_F_TL})
        EXPECT_EQ(FieldText(*c), "") << c->Name();
    EXPECT_EQ(W().QN.AsDouble(), 12.0);
    EXPECT_EQ(W().TW.AsDouble(), 120.0);
}

// An incomplete heat generator (no year) is not saved: 32773 and nothing written.
TEST_F(WaermeSpeichernTest, AnIncompleteHeatGeneratorIsNotSaved) {
    auto page = SeiteMit("Alpha 12");
    const std::uint32_t anzahl = W().RecordCount();
    Edit(page.get(), 109)->setFocus();
    Edit(page.get(), 109)->clear();
    QTest::keyClick(Edit(page.get(), 109), Qt::Key_Tab);
    Klick(page.get(), 1238);
    ASSERT_FALSE(prompter.Requests().empty());
    EXPECT_EQ(prompter.Requests()[0].textId, 32773u);
    EXPECT_EQ(W().RecordCount(), anzahl);
}

// A table that cannot grow (the file-size limit of the process stands in for
// a full disk) gives 218; the record the user meant to replace stays live.
TEST_F(WaermeSpeichernTest, AFailedAppendLosesNothing) {
    auto page = SeiteMit("Kessel 24");
    const std::uint32_t alt = static_cast<std::uint32_t>(page->m_nCurrentRecord);
    const auto groesse = std::filesystem::file_size(W().Table()->path());
    rlimit vorher{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &vorher), 0);
    const auto alterSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit grenze = vorher;
    grenze.rlim_cur = static_cast<rlim_t>(groesse);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &grenze), 0);
    prompter.Answer(MsgAnswer::Yes);
    prompter.Answer(MsgAnswer::Yes);
    Klick(page.get(), 1238);
    setrlimit(RLIMIT_FSIZE, &vorher);
    std::signal(SIGXFSZ, alterSignal);
    const std::vector<unsigned> fragen = Fragen();
    ASSERT_GE(fragen.size(), 3u);
    // The library writes the new record when it is flushed: 219 then.
    EXPECT_TRUE(fragen.back() == 218u || fragen.back() == 219u) << fragen.back();
    EXPECT_EQ(Lebend("Kessel 24"), std::vector<std::uint32_t>{alt});
    EXPECT_FALSE(page->m_bPackOnClose);
}

// The terms are asked while "WRZ"/"Haftung" is 0 and the answer is kept;
// declined, the table is gone for the run, the page is in free input and
// its four database buttons are hidden.
TEST_F(WaermeSpeichernTest, TermsAskedOnceDeclinedCloseTheDatabase) {
    for (const int knopf : {1776, 1777}) {
        SCOPED_TRACE(knopf);
        CKestrelApp::WriteProfileInt("WRZ", "Haftung", 0);
        bool gezeigt = false;
        ImModalen<CDlgWrzDbInfo>([&gezeigt, knopf](CDlgWrzDbInfo& d) {
            gezeigt = true;
            SaveScreenshot(d, "CDlgWrzDbInfo_551");
            EXPECT_FALSE(d.Text()->toPlainText().isEmpty());
            Klick(&d, knopf);
        });
        auto page = Seite();
        ShowActive(*page);
        EXPECT_TRUE(gezeigt);
        const int haftung = knopf == 1776 ? 1 : 2;
        EXPECT_EQ(CKestrelApp::GetProfileInt("WRZ", "Haftung", 0), haftung);
        for (int id : {1238, 1239, 1757}) EXPECT_EQ(Sichtbar(page.get(), id), haftung == 1) << id;
        EXPECT_EQ(tabellen->WaermeDB() == nullptr, haftung == 2);
        EXPECT_EQ(copy->m_nInDatenbank, haftung == 1 ? 1 : 0);
        page.reset();
        // Asked once: the next page opens without the dialog.
        auto next = Seite();
        ShowActive(*next);
        tabellen->SetWaermeDbOpen(true);
        EXPECT_EQ(tabellen->WaermeDB() == nullptr, haftung == 2);
    }
}

// The reminder when the data are more than 399 days old: the day before it
// nothing, then dialog 427, whose ticked box switches it off.
TEST_F(WaermeSpeichernTest, ReminderAfter399Days) {
    setenv("TZ", "UTC", 1);
    tzset();
    using namespace std::chrono;
    const Zeitpunkt stand = sys_days{2024y / 3 / 1};
    struct Fall {
        const char* standW;
        int anzeige;
        Zeitpunkt jetzt;
        bool faellig;
    };
    for (const Fall& f : {Fall{"2024/03", 0, stand + days{400} - seconds{1}, false},
                          Fall{"2024/03", 0, stand + days{400}, true}, Fall{"2024/03", 1, stand + days{900}, false},
                          Fall{"2024", 0, stand + days{900}, false}, Fall{"2024/13", 0, stand + days{900}, false},
                          Fall{"1899/03", 0, stand + days{900}, false}}) {
        SCOPED_TRACE(f.standW);
        ScopedUhr uhr(f.jetzt);
        CKestrelApp::WriteProfileString("Datenbank", "Stand_W", f.standW);
        CKestrelApp::WriteProfileInt("Datenbank", "Anzeige_W", f.anzeige);
        EXPECT_EQ(WdbErinnerungFaellig(), f.faellig);
    }
    ScopedUhr uhr(stand + days{400});
    CKestrelApp::WriteProfileString("Datenbank", "Stand_W", "2024/03");
    CKestrelApp::WriteProfileInt("Datenbank", "Anzeige_W", 0);
    CKestrelApp::WriteProfileString("Datenbank", "BestellFirma", "Daten-Vertrieb");
    QString gruss, adresse;
    ImModalen<CDlgWdbBestell>([&](CDlgWdbBestell& d) {
        SaveScreenshot(d, "CDlgWdbBestell_427");
        gruss = qobject_cast<QLabel*>(ui::FindControl(&d, 1565))->text();
        adresse = qobject_cast<QLabel*>(ui::FindControl(&d, 1568))->text();
        Klick(&d, 1008);
        Klick(&d, 1);
    });
    auto page = Seite();
    ShowActive(*page);
    EXPECT_TRUE(gruss.endsWith(QString::fromUtf8("Die Wärmeerzeugerdatenbank hat den Stand 2024/03."))) << gruss.toStdString();
    EXPECT_EQ(adresse, QString("Daten-Vertrieb\n\n\nTel.:\nFax:"));
    EXPECT_EQ(CKestrelApp::GetProfileInt("Datenbank", "Anzeige_W", 0), 1);
    // The page's check runs the reminder too: switched off, nothing comes.
    page->StoreAndCheck();
    unsetenv("TZ");
    tzset();
}

// "&Bestellung" on the reminder prints the order form "bestwdb.lst" with the
// supplier's address from the profile: "LuL"/"Designer" 0 after the print
// options titled "Bestellformular drucken", 1 in the designer and then the
// preview, without the options. The date without "Stand_W" is "06/2000".
TEST_F(WaermeSpeichernTest, BestellungPrintsTheOrderForm) {
    report::CReportEngine& engine = report::CReportEngine::Instance();
    const report::ReportDialoge vorher = engine.Dialoge();
    std::vector<std::string> fenster;
    report::ReportDialoge dialoge;
    dialoge.optionen = [&fenster](QPrinter&, QWidget*, const QString& titel) {
        fenster.push_back("Optionen " + titel.toStdString());
        return 0;
    };
    dialoge.designer = [&fenster](const QString& project, const std::vector<report::Deklaration>&, QWidget*) {
        fenster.push_back("Designer " + QFileInfo(project).fileName().toStdString());
        return 0;
    };
    dialoge.vorschau = [&fenster](const std::vector<QImage>& seiten, QWidget*, const QString&) {
        fenster.push_back("Vorschau " + std::to_string(seiten.size()));
        return 0;
    };
    engine.SetDialoge(dialoge);
    engine.SetDruckerImSpeicher(true);
    CKestrelApp::WriteProfileString("Datenbank", "BestellFirma", "Daten-Vertrieb");
    struct Fall {
        int designer;
        std::vector<std::string> fenster;
        const char* ziel;
    };
    for (const Fall& f : {Fall{0, {"Optionen Bestellformular drucken"}, "Drucker"},
                          Fall{1, {"Designer bestwdb.lst", "Vorschau 1"}, "Vorschau"}}) {
        SCOPED_TRACE(f.designer);
        CKestrelApp::WriteProfileInt("LuL", "Designer", f.designer);
        fenster.clear();
        engine.ClearTrace();
        CDlgWdbBestell d;
        ShowActive(d);
        EXPECT_TRUE(qobject_cast<QLabel*>(ui::FindControl(&d, 1565))->text().endsWith(QString::fromUtf8("Stand 06/2000.")));
        Klick(&d, 1564);
        EXPECT_EQ(fenster, f.fenster);
        EXPECT_TRUE(std::any_of(engine.Trace().begin(), engine.Trace().end(),
                                [](const std::string& t) { return t.rfind("PrintStart(2, \"bestwdb.lst\"", 0) == 0; }));
        EXPECT_EQ(engine.LetzterDruck().ziel.toStdString(), f.ziel);
        EXPECT_TRUE(engine.LetzterDruck().AllerText().contains("Daten-Vertrieb")) << engine.LetzterDruck().AllerText().toStdString();
    }
    engine.SetDialoge(vorher);
    engine.SetDruckerImSpeicher(false);
}

// "Suchen" by a manufacturer lists its heat generators; the chosen one comes
// onto the page with its values; the manufacturer's info shows its address.
TEST_F(WaermeSpeichernTest, SearchAndTakeOverARecord) {
    copy->m_Hersteller.SetValue("Brennwert AG");
    copy->m_Brennstoff.SetValue(CBrstTable::FindBrennstoffIndex(1));
    auto page = Seite();
    ShowActive(*page);
    ASSERT_TRUE(Aktiv(page.get(), 1239));
    ImModalen<CdlgWrzSuche>([](CdlgWrzSuche& d) {
        EXPECT_EQ(d.Hersteller()->currentText(), "Brennwert AG");
        Klick(&d, 1239);
        QTreeWidget* liste = d.Liste();
        std::vector<std::string> typen;
        for (int i = 0; i < liste->topLevelItemCount(); ++i) typen.push_back(liste->topLevelItem(i)->text(1).toStdString());
        // PRIM_E runs backwards; "Leer" has no output.
        EXPECT_EQ(typen, (std::vector<std::string>{"Turbo 30", "Kessel 24", "Alpha 12"}));
        EXPECT_EQ(d.Feld(1041)->text(), "3");
        liste->setCurrentItem(liste->topLevelItem(1));
        EXPECT_TRUE(d.Panel()->isVisible());
        EXPECT_EQ(liste->topLevelItem(1)->text(3), "8.0 - 24.0 kW");
        SaveScreenshot(d, "CdlgWrzSuche_487");
        Klick(&d, 1);
    });
    Klick(page.get(), 1239);
    EXPECT_EQ(copy->m_Typ.GetValue(), "Kessel 24");
    EXPECT_EQ(copy->m_dQnVL.GetValue(), 24.0);
    EXPECT_EQ(Edit(page.get(), 1035)->text(), "24");
    EXPECT_EQ(Edit(page.get(), 112)->text(), "120");
    EXPECT_EQ(page->TypCombo()->currentText(), "Kessel 24");
    EXPECT_EQ(copy->GetStatus(), kStatusValid) << page->m_strError;

    ASSERT_TRUE(Sichtbar(page.get(), 1645));
    QString adresse;
    ImModalen<CDlgHrstInfo>([&adresse](CDlgHrstInfo& d) {
        adresse = d.Adresse()->text();
        SaveScreenshot(d, "CDlgHrstInfo_486");
        Klick(&d, 1);
    });
    Klick(page.get(), 1645);
    EXPECT_EQ(adresse, QString("Brennwert AG\n "));
}

}  // namespace
}  // namespace kestrel::test
