// The request for a heat generator the database lacks: its subject and body
// from the page's copy and the user's data, and its way to a stand-in mail
// program on PATH, each part an argument of its own.
#include "tests/dialogs/waerme/WaermeSeite.h"

#include "app/start/StartValues.h"
#include "dialogs/waerme/WaermeAnfrage.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/strings/StringTable.h"

#include <QByteArray>
#include <QFileInfo>

#include <fstream>
#include <sstream>

namespace kestrel::test {
namespace {

class WaermeAnfrageTest : public WaermeSeiteTest {
protected:
    void SetUp() override {
        WaermeSeiteTest::SetUp();
        AnwenderDaten a;
        a.name1 = "Schornsteinfeger Muster";
        a.name2 = "Inh. Erika Muster";
        a.strasse = "Hauptstr. 1";
        a.plzOrt = "12345 Beispielstadt";
        a.tel = "0123 456789";
        SetAnwender(a);
        bin = dir() / "bin";
        std::filesystem::create_directories(bin);
        alterPfad = qgetenv("PATH");
        qputenv("PATH", QByteArray::fromStdString(bin.string()));
    }
    void TearDown() override {
        qputenv("PATH", alterPfad);
        ResetStartValues();
        WaermeSeiteTest::TearDown();
    }
    // The stand-in notes its arguments, one a line, and ends with the status.
    void MailProgramm(int status) {
        const auto skript = bin / "xdg-email";
        std::ofstream(skript) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n--\\n' \"$a\"; done > \""
                              << (dir() / "args").string() << "\"\nexit " << status << "\n";
        std::filesystem::permissions(skript, std::filesystem::perms::owner_all);
    }
    std::vector<std::string> Argumente() const {
        std::ifstream in(dir() / "args");
        std::stringstream all;
        all << in.rdbuf();
        std::vector<std::string> args;
        std::string text = all.str();
        for (std::size_t at; (at = text.find("\n--\n")) != std::string::npos; text.erase(0, at + 4))
            args.push_back(text.substr(0, at));
        return args;
    }
    WaermeAnfrage Anfrage(bool mehrfach = false) {
        return MailAnfrage(*copy, {.anwender = Anwender(), .programm = "brx6130k", .version = "6.27",
                                   .datenbankVersion = 17},
                           mehrfach);
    }
    static std::vector<std::string> Zeilen(const std::string& text) {
        std::vector<std::string> lines;
        std::stringstream in(text);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    static const std::string* Zeile(const std::vector<std::string>& lines, const std::string& label) {
        for (const std::string& l : lines)
            if (l.rfind(label + " : ", 0) == 0) return &l;
        return nullptr;
    }
    std::filesystem::path bin;
    QByteArray alterPfad;
};

// The body: the data lines, the user, the version; only the draught has a
// blank before its unit; part load off has no " / "; single occupancy no "Art".
TEST_F(WaermeAnfrageTest, SubjectAndBody) {
    copy->m_Hersteller.SetValue("Velar");
    copy->m_Typ.SetValue("Gas 20");
    copy->m_Baujahr.SetValue("2019");
    copy->m_dPwVL.SetValue(19.52);
    copy->m_dPwTL.SetValue(11.67);
    for (bool teillast : {false, true}) {
        SCOPED_TRACE(teillast);
        copy->m_TeillastErlaubt.SetValue(teillast ? 1 : 0);
        const WaermeAnfrage a = Anfrage();
        EXPECT_EQ(a.betreff, "Feuerstätte nicht in Datenbank");
        EXPECT_EQ(a.text.rfind("Sehr geehrte Damen und Herren,\n\nleider vermissen wir folgende Feuerstätte in der "
                               "Datenbank:\n\nHersteller : Velar\nTyp : Gas 20\nBau-/Erfassungsjahr : 2019\n",
                               0),
                  0u)
            << a.text;
        const std::vector<std::string> lines = Zeilen(a.text);
        EXPECT_EQ(Zeile(lines, "Art"), nullptr);
        const std::string* zug = Zeile(lines, "notwendiger Förderdruck");
        ASSERT_NE(zug, nullptr);
        EXPECT_EQ(*zug, teillast ? "notwendiger Förderdruck : 19.52 / 11.67 Pa" : "notwendiger Förderdruck : 19.52 Pa");
        const std::string* leistung = Zeile(lines, "Nennwärmeleistung");
        ASSERT_NE(leistung, nullptr);
        EXPECT_EQ(*leistung, teillast ? "Nennwärmeleistung : 20 / 6kW" : "Nennwärmeleistung : 20kW");
        // Every other line with a unit has none before it; none has " / " without part load.
        for (const std::string& l : lines) {
            if (!teillast) {
                EXPECT_EQ(l.find(" / "), std::string::npos) << l;
            }
            if (&l != zug) {
                EXPECT_EQ(l.find(" Pa"), std::string::npos) << l;
            }
        }
        EXPECT_NE(a.text.find("\nAbgasstutzen - Form : rund\n- Durchmesser : 0.13m\n"), std::string::npos);
        EXPECT_NE(a.text.find("\nVerbrennungsluftanschluss : -\n\n\nBitte ergänzen Sie"), std::string::npos);
        EXPECT_NE(a.text.find("\nMit freundlichen Grüßen\nSchornsteinfeger Muster\n\nPS: Wir setzen folgende Version "
                              "ein: brx6130k (6.27/17)\n\n" +
                              std::string(80, '-') +
                              "\nSchornsteinfeger Muster\nInh. Erika Muster\nHauptstr. 1\n12345 Beispielstadt\nTel.: "
                              "0123 456789"),
                  std::string::npos)
            << a.text;
    }
    // Multiple occupancy names the kind; an overpressure appliance its overpressure.
    copy->m_nUeberdruckEingabe = 1;
    copy->m_dPwoVL.SetValue(-19.52);
    copy->m_LuftAnschluss.SetValue(1);
    copy->m_dDHA.SetValue(0.2);
    const std::vector<std::string> lines = Zeilen(Anfrage(true).text);
    ASSERT_NE(Zeile(lines, "Art"), nullptr);
    EXPECT_EQ(*Zeile(lines, "Art"), "Art : " + copy->GetArtText());
    EXPECT_EQ(Zeile(lines, "notwendiger Förderdruck"), nullptr);
    ASSERT_NE(Zeile(lines, "Überdruck"), nullptr);
    EXPECT_EQ(Zeile(lines, "Überdruck")->rfind("Überdruck : -19.52 / ", 0), 0u);
    EXPECT_EQ(*Zeile(lines, "Verbrennungsluftanschluss"), "Verbrennungsluftanschluss : konzentrisch");
    EXPECT_EQ(*Zeile(lines, "hydraulischer Durchmesser"), "hydraulischer Durchmesser : 0.2m");
}

// The page's button: without the mail program its message; with it subject,
// body and the supplier's address as arguments of their own, none without
// "WRZ"/"Email"; a failing mail program its message.
TEST_F(WaermeAnfrageTest, ThePageHandsTheRequestToTheMailProgram) {
    copy->m_Hersteller.SetValue("Velar; rm -rf $HOME");
    copy->m_Typ.SetValue("\"Gas\" `20`");
    auto page = Seite();
    ShowActive(*page);
    Klick(page.get(), 1757);
    ASSERT_EQ(prompter.Requests().size(), 1u);
    EXPECT_EQ(prompter.Requests()[0].textId, 61840u);

    MailProgramm(0);
    prompter.Clear();
    Klick(page.get(), 1757);
    EXPECT_TRUE(prompter.Requests().empty());
    const WaermeAnfrage erwartet = MailAnfrage(
        *copy, {.anwender = Anwender(), .programm = QFileInfo(QApplication::applicationFilePath()).completeBaseName().toStdString(),
                .version = kProgramVersion, .datenbankVersion = Db().ReadHeatGenDbVersion()},
        false);
    EXPECT_EQ(Argumente(), (std::vector<std::string>{"--utf8", "--subject", erwartet.betreff, "--body", erwartet.text}));
    EXPECT_NE(erwartet.text.find("Hersteller : Velar; rm -rf $HOME\n"), std::string::npos);

    CKestrelApp::WriteProfileString("WRZ", "Email", "daten@example.org");
    Klick(page.get(), 1757);
    ASSERT_EQ(Argumente().size(), 6u);
    EXPECT_EQ(Argumente().back(), "daten@example.org");
    // An address that would be an option is left out.
    CKestrelApp::WriteProfileString("WRZ", "Email", "--help@example.org");
    Klick(page.get(), 1757);
    EXPECT_EQ(Argumente().size(), 5u);

    MailProgramm(4);
    Klick(page.get(), 1757);
    ASSERT_EQ(prompter.Requests().size(), 1u);
    EXPECT_EQ(prompter.Requests()[0].textId, 61842u);
}

}  // namespace
}  // namespace kestrel::test
