// Forms and printers, the order form, the surface-temperature print, mail
// and PDF, the RTF value table and the result dialogs.

#include "output/print/DblPrint.h"
#include "output/print/DocAusgabe.h"
#include "output/print/DruckBefehle.h"
#include "output/print/DruckDialoge.h"
#include "output/print/ErgebnisDialoge.h"
#include "output/print/FormularRaender.h"
#include "output/print/KtrPrint.h"
#include "output/print/OftPrint.h"
#include "output/print/RtfTabelle.h"

#include "app/doc/DocumentRegistry.h"
#include "calc/oberfltemp/OberflTemp.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "tests/output/print/PrintTestHilfe.h"
#include "tests/ui/GuiTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>

namespace kestrel::test {
namespace {

// The word xOffset stands here three times: as a key, in a comment line and inside a Text value.
// Only the key line may change, so a plain search and replace over the file would be caught by
// this text.
const char* kMitRand = "; Layout mit Rand\n[Layout]\n xOffset=5000\n yOffset=0\n[Text]\nPos=0,0,10,10\n"
                       "; ein Kommentar über xOffset\nText=xOffset steht auch hier\n";

class FormularTest : public PrintTest {
protected:
    // Writes the text under the given name into the test's folder and returns the full path. Tests
    // that open a dialog drop the result, since the dialog works with the bare file name.
    std::string Layout(const std::string& name, const std::string& text) {
        WriteFile(dir() / name, text);
        return (dir() / name).string();
    }
};

// Centimetres are stored times 10000 and cut, not rounded: 1.23456 cm gives 12345.6 and is written
// as 12345, while 0.29 cm must come out as exactly 2900. The first number of the pair goes to
// yOffset, the second to xOffset.
TEST_F(FormularTest, MarginsAreWrittenIntoTheLayoutKeyLinesOnly) {
    const std::string lst = Layout("ktr1.LST", kMitRand);
    struct Fall {
        double cm;
        const char* zeile;
    } const faelle[] = {{2.0, " xOffset=20000"}, {1.23456, " xOffset=12345"}, {0.29, " xOffset=2900"}};
    for (const Fall& f : faelle) {
        ASSERT_TRUE(SchreibeRaender(lst, {0.5, f.cm}));
        const std::string text = ReadFile(lst);
        EXPECT_NE(text.find(std::string(f.zeile) + "\n"), std::string::npos) << text;
        EXPECT_NE(text.find(" yOffset=5000\n"), std::string::npos);
        EXPECT_NE(text.find("; ein Kommentar über xOffset\nText=xOffset steht auch hier\n"), std::string::npos);
    }
    // Three writes ran in the loop, so the layout now holds 2900 and the .LS file lags one step
    // behind with 12345. The 20000 of the first write must be gone from it, because each write
    // replaces the backup.
    EXPECT_EQ(ReadFile(dir() / "ktr1.LS").find(" xOffset=20000"), std::string::npos);  // the backup of the last state
    EXPECT_NE(ReadFile(dir() / "ktr1.LS").find(" xOffset=12345"), std::string::npos);
    EXPECT_NEAR(LeseRaender(lst)->links, 0.29, 1e-9);
    // Without an "xOffset" line none is added.
    const std::string ohne = Layout("ohne.LST", "[Layout]\n yOffset=1\n");
    ASSERT_TRUE(SchreibeRaender(ohne, {1, 1}));
    EXPECT_EQ(ReadFile(ohne), "[Layout]\n yOffset=10000\n");
    // A layout that does not exist is reported with false.
    EXPECT_FALSE(SchreibeRaender((dir() / "fehlt.LST").string(), {1, 1}));
}

// The file's xOffset=5000 shows up in field 1040 as "0,5", so 1040 is the left margin and 1039 the
// top one. The layout and both profile values have to be in place before the dialog is shown.
TEST_F(FormularTest, FormDialogChecksMarginsAndSwitchesDetails) {
    SetDecimalSeparator(",");
    Layout("ktr1.LST", kMitRand);
    CKestrelApp::WriteProfileInt("LuL", "Formular", 1);
    CKestrelApp::WriteProfileInt("LuL", "Detail", 1);
    CDlgFormularKonf dialog(nullptr, nullptr);
    ShowActive(dialog);
    EXPECT_EQ(dialog.Edit(1040)->text(), "0,5");
    auto* detail = qobject_cast<QCheckBox*>(ui::FindControl(&dialog, 1433));
    EXPECT_TRUE(detail->isChecked());
    // Choosing the other form clears the detail box as well as disabling it. That is why "Detail"
    // is stored as 0 at the end although it started as 1.
    qobject_cast<QRadioButton*>(ui::FindControl(&dialog, 1292))->click();
    EXPECT_FALSE(detail->isChecked());
    EXPECT_FALSE(detail->isEnabled());
    dialog.Edit(1039)->setText("2,5");
    // 2.5 cm lies above the limit of 2.00, so OnOK gives one message, keeps the dialog open and
    // leaves the layout file byte for byte as it was. The limits in the message carry a decimal
    // point even though the input uses a comma.
    dialog.OnOK();
    ASSERT_EQ(prompter.Requests().size(), 1u);
    EXPECT_EQ(prompter.Requests()[0].text, "Rand:\t\t\tzwischen 0.00 .. 2.00 cm");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(ReadFile(dir() / "ktr1.LST"), kMitRand);
    // The upper limit itself is allowed: 2 cm passes and is stored as 20000.
    dialog.Edit(1039)->setText("2");
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_NE(ReadFile(dir() / "ktr1.LST").find(" yOffset=20000\n"), std::string::npos);
    EXPECT_EQ(CKestrelApp::GetProfileInt("LuL", "Formular", 1), 0);
    EXPECT_EQ(CKestrelApp::GetProfileInt("LuL", "Detail", 1), 0);

    // The margin dialog is told its layout by name before it is shown, and it reads back the 20000
    // just saved as "2".
    CDlgFormularRand rand(nullptr);
    rand.m_strProject = "ktr1.LST";
    ShowActive(rand);
    EXPECT_EQ(rand.Edit(1039)->text(), "2");
}

// Each printer has its own file, so choosing the second must leave the name, the display and the
// file of the first alone. The druckerAntwort member supplies the choice that a user would make in
// the printer dialog.
TEST_F(FormularTest, SecondPrinterLeavesTheFirstAndNoEngineStoresNothing) {
    CKestrelDoc doc;
    BaueStandardAnlage(doc);
    CDlgDruckerDEF dialog(nullptr, engine);
    dialog.m_pDoc = &doc;
    ShowActive(dialog);
    EXPECT_EQ(dialog.Anzeige(1595), "Drucker 1");
    druckerAntwort = "Laser";
    dialog.OnDefinieren1();
    druckerAntwort = "Tinte";
    dialog.OnDefinieren2();
    EXPECT_EQ(dialog.Anzeige(1595), "Laser");
    EXPECT_EQ(dialog.Anzeige(1597), "Tinte");
    EXPECT_EQ(CKestrelApp::GetProfileString("LuL", "Drucker1"), "Laser");
    EXPECT_EQ(report::CReportEngine::DruckerDatei(QString::fromStdString(DruckerDateiName(1))), "Laser");
    EXPECT_EQ(report::CReportEngine::DruckerDatei(QString::fromStdString(DruckerDateiName(2))), "Tinte");
    // The trace shows how the second printer is stored: it is set in the layout's printer file
    // first, then a print is started and its configuration copied, and the job is closed at the
    // end. The order matters because the copy is taken from the started print.
    EXPECT_TRUE(InFolge(Trace(), {"SetPrinterInPrinterFile(2, \"ktr1.LST\", -1, \"Tinte\")",
                                  "PrintStart(2, \"ktr1.LST\", 0x00000100, 0)", "PrintCopyPrinterConfiguration(", "JobClose()"}));
    // Without the engine the answer "Anderer" must reach neither the profile nor the display, so
    // the stored name stays "Laser" and the user gets a message.
    engine.SetVerfuegbar(false);
    druckerAntwort = "Anderer";
    dialog.OnDefinieren1();
    EXPECT_EQ(prompter.Requests().back().text, "Kann Druckmodul nicht initialisieren !");
    EXPECT_EQ(CKestrelApp::GetProfileString("LuL", "Drucker1"), "Laser");
    druckerAntwort.reset();  // cancelled: nothing changes
    dialog.OnDefinieren2();
    EXPECT_EQ(dialog.Anzeige(1597), "Tinte");
}

TEST_F(FormularTest, OrderFormHasTenRowsAndPreviewsInDesignerMode) {
    BestellAdressen a{"Muster GmbH", "", "Weg 1", "12345 Ort", "0123", "0456", "Lieferant", "Str 2", "Stadt", "0789"};
    CKestrelApp::WriteProfileInt("LuL", "Designer", 1);
    CDblPrint(nullptr, "bestwdb.lst", "Bestellformular drucken", engine).PrintOrderForm(1, a);
    // Rows are numbered 0 to 9 and each has the fields X, Y and Z, which makes 30 definitions.
    // Asking for exactly one of each finds a repeated row as well as a skipped one.
    for (int i = 0; i <= 9; ++i)
        for (const char* f : {"X", "Y", "Z"})
            EXPECT_EQ(Anzahl(Trace(), "DefineField(\"" + std::string(f) + "\", \"" + std::to_string(i) + "\")"), 1);
    EXPECT_EQ(Anzahl(Trace(), "PrintFields() -> 0"), 10);
    EXPECT_EQ(Anzahl(Trace(), "DefineVariable(\"BestName1\", \"Lieferant\")"), 2);
    // With "Designer" set, the layout editor runs before PrintStart within the same sequence, and
    // the print then ends in the preview instead of the options dialog.
    EXPECT_TRUE(InFolge(Trace(), {"JobOpen(-1)", "DefineLayout(", "PrintStart(2, \"bestwdb.lst\", 0x00000200", "Print()",
                                  "PrintFieldsEnd()", "PrintEnd(0)", "PreviewDisplay(", "JobClose()"}));
    EXPECT_EQ(Stelle(Trace(), "PrintOptionsDialog"), -1);
    EXPECT_EQ(vorschauSeiten, 1);
    EXPECT_TRUE(engine.LetzterDruck().AllerText().contains("Lieferant"));
}

// A layer with a thickness gets its own line, so one layer gives 11 lines and the second layer
// moves everything after it down by one. The fixed indexes below rest on that count, and a new
// line in the output shifts them.
TEST_F(FormularTest, SurfaceTemperatureLinesAndItsDialogRule) {
    COberflTemp proof;
    proof.m_strBezeichnung = "Edelstahl";
    proof.m_Schichten.Schicht(0).m_dDicke.SetValue(0.001);
    proof.m_dTAbgas = 199.6;
    proof.m_dAlphaInnen = 12.34;
    AusgabeZeilen lines;
    int counter = 0;
    OftAusgabe(proof, counter, lines);
    EXPECT_EQ(counter, 2);
    ASSERT_EQ(lines.size(), 11u);  // three head lines, layer 1, five values, the legend's two
    EXPECT_EQ(lines[2]->m_Spalte[0], "SCHICHTENAUFBAU");
    EXPECT_EQ(lines[3]->m_Spalte[0], "Edelstahl (1)");
    // Compact texts: a whole number for a temperature, one decimal for a coefficient.
    EXPECT_EQ(QString::fromStdString(lines[4]->m_Spalte[1]).trimmed(), "200");
    EXPECT_EQ(QString::fromStdString(lines[6]->m_Spalte[1]).trimmed().replace(',', '.'), "12.3");
    // The legend follows the values at index 9 and belongs to the second group, hence the number
    // 02.0.0 and the counter of 2 after the call.
    EXPECT_EQ(lines[9]->m_Spalte[CAusgabeZeile::kNummer], "02.0.0");
    proof.m_Schichten.Schicht(1).m_dDicke.SetValue(0.02);
    // Only the part of the name before the tab is printed, without its trailing blanks, and the
    // layer index 1 is shown as 2: the result is "Wort (2)".
    proof.m_Schichten.Schicht(1).m_strName.SetValue("Wort  \tRest");
    lines.clear();
    // The assignment resets the counter and yields the variable itself, so it can still be passed
    // by reference. Without the reset the group numbers would go on from 2.
    OftAusgabe(proof, counter = 0, lines);
    EXPECT_EQ(lines[4]->m_Spalte[0], "Wort (2)");

    CKestrelDoc doc;
    BaueStandardAnlage(doc);
    COftPrint(nullptr, engine).Print(5, doc, proof);
    // Stelle gives a position in the trace or -1 when the call is not there. Mode 5 goes straight
    // to the preview, while mode -1 below asks with the options dialog once; the trace is cleared
    // between the two so that each count belongs to one job.
    EXPECT_EQ(Stelle(Trace(), "PrintOptionsDialog"), -1);
    EXPECT_GE(Stelle(Trace(), "PreviewDisplay(\"ktr_OFT.LST\")"), 0);
    engine.ClearTrace();
    COftPrint(nullptr, engine).Print(-1, doc, proof);
    EXPECT_EQ(Anzahl(Trace(), "PrintOptionsDialog"), 1);
    EXPECT_TRUE(InFolge(Trace(), {"DefineVariableExt(\"OberflaechenT\", \"1\"", "Print()", "PrintFields() -> 0",
                                  "PrintFieldsEnd()", "PrintEnd(0)", "SetPrinterToDefault", "JobClose()"}));
}

// A stand-in for the desktop's mail program that notes its arguments.
TEST_F(FormularTest, SurfaceTemperatureRemarkPlaceholders) {
    CKestrelDoc doc;
    doc.m_Projekt.m_Nummer.SetValue("P1");
    doc.m_Projekt.m_Anrede.SetValue("-");
    doc.m_Projekt.m_EAnsprech.SetValue("Frau Weber");
    // Placeholders are matched with their exact case: @prjnr@ is filled, @PRJNR@ and the unknown
    // @BEGRUESSUNG@ stay as they are. A salutation of "-" counts as none, which leaves two blanks
    // in a row, and the carriage return turns into a blank.
    std::string text = "Nr @prjnr@ und @PRJNR@, @ANREDE@ @ANREDENAME@ @BEGRUESSUNG@\r\n";
    OftPlatzhalter(text, doc);
    EXPECT_EQ(text, "Nr P1 und @PRJNR@,  Frau Weber @BEGRUESSUNG@ \n");
}

class MailTest : public PrintTest {
protected:
    // The base class comes first because dir() is used right after it. PATH is narrowed to an
    // empty folder, so no mail program is found, not even one installed on the machine, until
    // MailProgramm() puts one there. The second dot in the document name checks that only the last
    // ending is cut off.
    void SetUp() override {
        PrintTest::SetUp();
        bin = dir() / "bin";
        std::filesystem::create_directories(bin);
        alterPfad = qEnvironmentVariable("PATH");
        qputenv("PATH", QByteArray::fromStdString(bin.string()));
        BaueStandardAnlage(doc);
        doc.SetPathNameOnly((dir() / "Anlage.Neu.qv1").string());
        doc.m_Projekt.m_EEmail.SetValue("kunde@example.org");
    }
    // The environment belongs to the whole process, so PATH is put back for the tests that follow.
    void TearDown() override {
        qputenv("PATH", alterPfad.toLocal8Bit());
        PrintTest::TearDown();
    }
    // Writes a shell script that notes each of its arguments on a line of its own. It uses only
    // shell built-ins and an absolute interpreter path, so it runs even with the narrowed PATH.
    void MailProgramm() {
        const auto skript = bin / "xdg-email";
        std::ofstream(skript) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"" << (dir() / "args").string()
                              << "\"\n";
        std::filesystem::permissions(skript, std::filesystem::perms::owner_all);
    }
    std::filesystem::path bin;
    QString alterPfad;
    CKestrelDoc doc;
};

TEST_F(MailTest, SendsPrintoutAndOnYesTheProjectAsArguments) {
    // No mail program is on the PATH yet, so the first call ends with message 61840. After
    // MailProgramm() the same call asks question 10892, and Yes adds the project file as a second
    // attachment ahead of the address.
    OnFileSendMail(doc, engine);
    ASSERT_EQ(prompter.Requests().size(), 1u);
    EXPECT_EQ(prompter.Requests()[0].textId, 61840u);
    MailProgramm();
    prompter.Clear();
    prompter.Answer(MsgAnswer::Yes);
    OnFileSendMail(doc, engine);
    ASSERT_EQ(prompter.Requests().size(), 1u);
    EXPECT_EQ(prompter.Requests()[0].textId, 10892u);
    const std::string ordner = MailOrdner().string();
    EXPECT_EQ(ReadFile(dir() / "args"), "--utf8\n--attach\n" + ordner + "/Anlage.Neu.PDF\n--attach\n" + ordner +
                                            "/Anlage.Neu.QV1\nkunde@example.org\n");
    EXPECT_GT(std::filesystem::file_size(ordner + "/Anlage.Neu.QV1"), 100u);
    // An address that would be an option is left out; No sends the printout alone.
    doc.m_Projekt.m_EEmail.SetValue("--help@x");
    prompter.Answer(MsgAnswer::No);
    OnFileSendMail(doc, engine);
    EXPECT_EQ(ReadFile(dir() / "args"), "--utf8\n--attach\n" + ordner + "/Anlage.Neu.PDF\n");
    // The e-mail settings' format names the export and the attachment.
    CKestrelApp::WriteProfileString("eMail", "Format", "RTF");
    prompter.Answer(MsgAnswer::No);
    OnFileSendMail(doc, engine);
    EXPECT_EQ(ReadFile(dir() / "args"), "--utf8\n--attach\n" + ordner + "/Anlage.Neu.RTF\n");
    EXPECT_EQ(ReadFile(ordner + "/Anlage.Neu.RTF").rfind("{\\rtf1", 0), 0u);
    // A failed export: a message and no mail.
    std::filesystem::remove(dir() / "args");
    std::filesystem::remove(dir() / "ktr1.LST");
    prompter.Clear();
    OnFileSendMail(doc, engine);
    EXPECT_FALSE(std::filesystem::exists(dir() / "args"));
    ASSERT_FALSE(prompter.Requests().empty());
    EXPECT_EQ(prompter.Requests().back().textId, 61842u);
}

TEST_F(MailTest, PdfGoesWhereChosenAndCancelWritesNothing) {
    // Dots and slashes are dropped from the project number, so "../P/1" is suggested as "P1" and
    // cannot point into another folder. An empty optional stands for a cancelled choice, and the
    // engine is not called at all then.
    doc.m_Projekt.m_Nummer.SetValue("../P/1");
    std::string vorschlag;
    SetPdfDateiWahl([&](const std::string& v) -> std::optional<std::string> {
        vorschlag = v;
        return std::nullopt;
    });
    OnSaveAsPdf(doc, engine);
    EXPECT_EQ(vorschlag, "P1");
    EXPECT_TRUE(engine.Trace().empty());
    const std::string ziel = (dir() / "Nachweis.pdf").string();
    SetPdfDateiWahl([&](const std::string&) { return std::optional<std::string>(ziel); });
    OnSaveAsPdf(doc, engine);
    EXPECT_TRUE(std::filesystem::exists(ziel));
    EXPECT_EQ(Stelle(Trace(), "PrintOptionsDialog"), -1);
    // A name without an ending gets ".PDF" added, whereas the lower-case ".pdf" chosen above was
    // kept.
    SetPdfDateiWahl([&](const std::string&) { return std::optional<std::string>((dir() / "Ohne").string()); });
    OnSaveAsPdf(doc, engine);
    EXPECT_TRUE(std::filesystem::exists(dir() / "Ohne.PDF"));
    // The callbacks capture local variables by reference, so the hook must be cleared before this
    // test ends.
    SetPdfDateiWahl({});
    EXPECT_EQ(MailBasisName(doc), "Anlage.Neu");
}

// A full disk: no file may grow beyond a few kilobytes while it lives.
class VolleFestplatte {
public:
    VolleFestplatte() {
        ::getrlimit(RLIMIT_FSIZE, &m_vorher);
        m_signal = ::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of ending the process
        rlimit voll = m_vorher;
        // Only the soft limit is lowered. An ordinary process cannot raise a lowered hard limit
        // again, so the destructor could not restore it.
        voll.rlim_cur = 4096;
        ::setrlimit(RLIMIT_FSIZE, &voll);
    }
    // The limit is lifted before the old signal handling returns, so no write can meet the limit
    // with the default action, which ends the process. The limit counts for the whole process, so
    // an object of this class should live only around the call under test.
    ~VolleFestplatte() {
        ::setrlimit(RLIMIT_FSIZE, &m_vorher);
        ::signal(SIGXFSZ, m_signal);
    }

private:
    rlimit m_vorher{};
    void (*m_signal)(int) = nullptr;
};

TEST_F(MailTest, PdfOnAFullDiskKeepsThePreviousFileSaysSoAndIsNotMailed) {
    const std::string ziel = (dir() / "Nachweis.pdf").string();
    SetPdfDateiWahl([&](const std::string&) { return std::optional<std::string>(ziel); });
    OnSaveAsPdf(doc, engine);
    const std::string vorher = ReadFile(ziel);
    // The first PDF must be larger than the 4096 bytes allowed later. A smaller one would fit
    // under the limit and the second export would not fail.
    ASSERT_GT(vorher.size(), 4096u);
    ASSERT_EQ(vorher.rfind("%PDF", 0), 0u);
    prompter.Clear();
    {
        VolleFestplatte voll;
        OnSaveAsPdf(doc, engine);
    }
    EXPECT_EQ(ReadFile(ziel), vorher) << "the previous PDF stays whole";
    // Counts the files whose names start with "Nachweis". One means that only the earlier PDF is
    // there and no partly written file was left under a similar name.
    int neben = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir()))
        neben += e.path().filename().string().rfind("Nachweis", 0) == 0 ? 1 : 0;
    EXPECT_EQ(neben, 1) << "no cut file is left beside it";
    EXPECT_FALSE(prompter.Requests().empty()) << "the failure is said";
    SetPdfDateiWahl({});

    // The mail sends only a whole export.
    MailProgramm();
    prompter.Clear();
    prompter.Answer(MsgAnswer::No);
    {
        VolleFestplatte voll;
        OnFileSendMail(doc, engine);
    }
    EXPECT_FALSE(std::filesystem::exists(dir() / "args"));
    ASSERT_FALSE(prompter.Requests().empty());
    EXPECT_EQ(prompter.Requests().back().textId, 61842u);
}

TEST_F(MailTest, AttachmentFoldersOfCrashedRunsGoThoseOfRunningOnesStay) {
    const std::filesystem::path tmp = dir() / "tmp";
    std::filesystem::create_directories(tmp);
    const QByteArray alt = qgetenv("TMPDIR");
    qputenv("TMPDIR", QByteArray::fromStdString(tmp.string()));
    // The child ends at once and is waited for, which yields a process number that belongs to no
    // running process. Without waitpid it would remain as a zombie and still count as existing.
    // _exit keeps the child from running the test program's exit handlers.
    const pid_t kind = ::fork();
    if (kind == 0) ::_exit(0);
    int status = 0;
    ::waitpid(kind, &status, 0);
    // The parent of the test process serves as a run that is still alive.
    const std::string tot = std::to_string(kind), lebt = std::to_string(::getppid());
    // Of these five folders only the first may go: its process is dead and nobody holds it. The
    // others stay because their process lives, they are locked, their name has no process number,
    // or they have another prefix.
    for (const std::string& name : std::vector<std::string>{"kestrel-mail-" + tot + "-a1B2c3", "kestrel-mail-" + lebt + "-d4E5f6",
                                   "kestrel-mail-" + tot + "-gehalt", "kestrel-mail-Xy12Ab",
                                                             "anderes-" + tot + "-x"}) {
        std::filesystem::create_directories(tmp / name);
        std::ofstream(tmp / name / "Anlage.PDF") << "%PDF";
    }
    // A flock belongs to the open file description, so a second open of the folder meets the lock
    // even inside the same process. The descriptor therefore has to stay open until the clean-up
    // has run.
    const int gehalten = ::open((tmp / ("kestrel-mail-" + tot + "-gehalt")).c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(gehalten, LOCK_EX), 0);  // a run of another host that shares the folder
    RaeumeMailOrdnerAuf();
    ::close(gehalten);
    qputenv("TMPDIR", alt);
    std::vector<std::string> bleiben;
    for (const auto& e : std::filesystem::directory_iterator(tmp)) bleiben.push_back(e.path().filename().string());
    // A directory iterator gives no fixed order, so both lists are sorted before they are
    // compared.
    std::sort(bleiben.begin(), bleiben.end());
    std::vector<std::string> erwartet{"anderes-" + tot + "-x", "kestrel-mail-" + lebt + "-d4E5f6",
                                      "kestrel-mail-" + tot + "-gehalt", "kestrel-mail-Xy12Ab"};
    std::sort(erwartet.begin(), erwartet.end());
    EXPECT_EQ(bleiben, erwartet);
    // This run's own folder names its process.
    EXPECT_EQ(MailOrdner().filename().string().rfind("kestrel-mail-" + std::to_string(::getpid()) + "-", 0), 0u);
}

TEST(RtfTabelleTest, TemplateBlocksPlaceholdersAndEscaping) {
    const std::string vorlage =
        "{\\rtf1 Kopf X<BEGIN<HEADER[@HEADER@]/HEADER><ZEILE(@BEZEICHNUNG@|@W1@|@W1@|@W5@|@W5@|@EINH@)/ZEILE>"
        "<ZEILE2(@ZEILE2_1@;@ZEILE2_2@;@W2@)/ZEILE2><INFO<@INFO@>/INFO>END> Ende}";
    AusgabeZeilen lines;
    // Fills the columns from the left and leaves the rest untouched, so the list must not be
    // longer than m_Spalte.
    const auto zeile = [&](int group, int kind, std::vector<std::string> cols) {
        CAusgabeZeile& z = AddAusgabeZeile(lines, group, 0, 0, kind);
        for (std::size_t i = 0; i < cols.size(); ++i) z.m_Spalte[i] = cols[i];
    };
    zeile(1, 0, {"Gruppe"});
    zeile(1, 0, {"Zug {a}\\b", "1,5", "", "", "", "9", "Pa"});
    zeile(1, 1, {"Text", "Wärme"});
    zeile(1, 3, {"Hinweis"});
    const auto out = FuelleRtfTabelle(vorlage, lines);
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, "{\\rtf1 Kopf [Gruppe](Zug \\{a\\}\\\\b|1,5||9|@W5@|Pa)(Text;W\\u228?rme;)<Hinweis> Ende}");
    EXPECT_FALSE(FuelleRtfTabelle("{\\rtf1 ohne Marken}", lines));
}

// Two states, of which the second has the number -1 and so was not calculated, and three rows that
// are the same for every state. The counter shows how often the dialog asked for the shut-off
// devices.
class FakeQuelle : public IDruckVerhQuelle {
public:
    std::vector<Zustand> Zustaende() override { return {{"Alle Feuerstätten bei max. Leistung", 4}, {"Leer", -1}}; }
    std::vector<Waerme> Zeilen(int) override {
        return {{1, 1, false, true, 0.0}, {1, 2, true, false, 5.0}, {2, 1, false, true, -2.0}};
    }
    void AbsperrungenEinbauen() override { ++eingebaut; }
    int eingebaut = 0;
};

TEST(ErgebnisDialogeTest, PressureConditionsListLastFirst) {
    FakeQuelle quelle;
    CDlgDruckVerH dialog(nullptr, quelle);
    ShowActive(dialog);
    QTableWidget* liste = dialog.Liste();
    ASSERT_EQ(liste->rowCount(), 3);
    const auto text = [&](int r, int c) { return liste->item(r, c)->text().toStdString(); };
    // The source gives 1.1, 1.2 and 2.1, and the table shows them from the last to the first. A
    // value of -2.0 reads "Überdruck" and 0.0 "Unterdruck"; the row with 5.0 shows "-" instead.
    EXPECT_EQ(text(0, 0), "2.1");
    EXPECT_EQ(text(0, 1), "Überdruck");
    EXPECT_EQ(text(1, 1), "-");
    EXPECT_EQ(text(1, 2), "nein");
    EXPECT_EQ(text(1, 3), "ja");
    EXPECT_EQ(text(2, 0), "1.1");
    EXPECT_EQ(text(2, 1), "Unterdruck");
    dialog.Combo()->setCurrentIndex(1);  // a state that did not run leaves the list
    EXPECT_EQ(liste->rowCount(), 3);
    // The button calls the source once, sets the change flag and closes the dialog with 1.
    qobject_cast<QPushButton*>(ui::FindControl(&dialog, 1708))->click();
    EXPECT_EQ(quelle.eingebaut, 1);
    EXPECT_EQ(dialog.m_nGeaendert, 1);
    EXPECT_EQ(dialog.result(), 1);
}

// Through the page seam: the document's multiple-occupancy system, the
// button that fits shut-off devices, and the flag the document reads.
TEST_F(FormularTest, PressureConditionsPageHandsBackTheChange) {
    CKestrelDoc mf;
    ASSERT_TRUE(mf.OnOpenDocument(dir() / "Beispiel-Mehrfach.qv3"));
    CDocumentRegistry::Instance().SetActiveDocument(&mf);
    int changed = 0;
    const PageRequest request("CDlgDruckVerH", 512, nullptr, SeiteVon<int>{&changed});
    int eintraege = -1;
    // RunDruckSeite blocks in the dialog's own event loop, so the click has to come from a timer
    // that looks every 20 ms for the open dialog. It is stopped before the screenshot and the
    // click, so that it cannot fire into them again.
    QTimer warten;  // until the modal dialog is up, then its button
    QObject::connect(&warten, &QTimer::timeout, [&] {
        auto* dialog = dynamic_cast<CDlgDruckVerH*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        warten.stop();
        SaveScreenshot(*dialog, "FormularTest_PressureConditionsOfTheExample");
        eintraege = dialog->Combo()->count();
        qobject_cast<QPushButton*>(ui::FindControl(dialog, 1708))->click();
    });
    warten.start(20);
    EXPECT_EQ(RunDruckSeite(request, nullptr), 1);
    EXPECT_EQ(changed, 1);
    EXPECT_GE(eintraege, 1);
    CDocumentRegistry::Instance().SetActiveDocument(nullptr);
    // A page name that is not known here gives an empty result, which differs from a dialog closed
    // with some value.
    EXPECT_FALSE(RunDruckSeite(PageRequest("CDlgZeta"), nullptr));
}

// A calculated system: a single case has only its own heat generator in
// operation; the button fits a shut-off device everywhere and the document
// command then asks for one calculation.
TEST_F(FormularTest, PressureConditionsOfACalculatedSystem) {
    CKestrelDoc mf;
    ASSERT_TRUE(mf.OnOpenDocument(dir() / "Beispiel-Mehrfach.qv3"));
    CDocumentRegistry::Instance().SetActiveDocument(&mf);
    mf.OnBerechnungDurchfuehren();
    ASSERT_NE(CalculatedFlag(), 0);
    const auto quelle = DruckVerhQuelle(mf);
    const auto zustaende = quelle->Zustaende();
    ASSERT_GT(zustaende.size(), 2u);
    int einzel = 0;
    for (const auto& z : zustaende) {
        SCOPED_TRACE(z.text);
        const auto zeilen = quelle->Zeilen(z.nummer);
        ASSERT_EQ(static_cast<int>(zeilen.size()), mf.GetWaermeAnzahl());
        int inBetrieb = 0;
        for (const auto& w : zeilen) {
            if (!w.inBetrieb) continue;
            ++inBetrieb;
            if (z.text.starts_with("Feuerstätte ")) {
                // The state's text carries the number of its heat generator, such as "1.2 ", and
                // the four characters compared include the blank after it. Both parts of the
                // number must therefore have one digit.
                EXPECT_EQ(z.text.substr(std::string("Feuerstätte ").size(), 4), std::to_string(w.nr1) + "." + std::to_string(w.nr2) + " ");
            }
        }
        const bool alle = z.text.starts_with("Alle ");
        EXPECT_EQ(inBetrieb, alle ? mf.GetWaermeAnzahl() : 1);
        if (!alle) ++einzel;
    }
    EXPECT_GT(einzel, 0);

    // The command through the page seam, with the dialog's button pressed.
    struct Seiten : IPageFactory {
        std::unique_ptr<IPage> CreatePage(const PageRequest&) override { return nullptr; }
        int RunModal(const PageRequest& request) override { return RunDruckSeite(request, nullptr).value_or(2); }
    } seiten;
    SetPageFactory(&seiten);
    QTimer warten;
    QObject::connect(&warten, &QTimer::timeout, [&] {
        auto* dialog = dynamic_cast<CDlgDruckVerH*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        warten.stop();
        SaveScreenshot(*dialog, "FormularTest_PressureConditionsThroughThePageSeam");
        qobject_cast<QPushButton*>(ui::FindControl(dialog, 1708))->click();
    });
    for (int runde = 0; runde < 2; ++runde) {  // the second time every piece has its device already
        // The queue is emptied so that each round counts only its own messages. Even when nothing
        // is left to fit, one calculation must be asked for, not none and not two.
        mf.OwnViewQueue().Clear();
        warten.start(20);
        mf.OnDruckverhaeltnisse();
        int berechnen = 0;
        for (const ViewMessage& m : mf.OwnViewQueue().Take())
            if (m.kind == ViewMessage::Kind::PostCommand && m.id == ViewMsg::kCmdBerechnen) ++berechnen;
        EXPECT_EQ(berechnen, 1);
        EXPECT_TRUE(mf.IsModified());
        // The pointer is turned into CModul* before it becomes a number. The reinterpret_cast
        // keeps the bare address, and for a class with several bases that could differ from the
        // address of its CModul part.
        for (int i = 0; i < mf.GetWaermeAnzahl(); ++i)
            EXPECT_EQ(mf.DocValue(63, reinterpret_cast<std::intptr_t>(static_cast<CModul*>(mf.GetWaermeAt(i))), 0), 1);
    }
    SetPageFactory(nullptr);
    CDocumentRegistry::Instance().SetActiveDocument(nullptr);
}

TEST(ErgebnisDialogeTest, InfoInternalValuesAndLegend) {
    std::vector<unsigned> gepostet;
    // Message and first parameter are added into one number, so closing is expected as 0x412 + 294
    // and the measure as plain 0x417.
    CDlgInfo info(nullptr, [&](unsigned m, std::intptr_t w, std::intptr_t) { gepostet.push_back(m + static_cast<unsigned>(w)); });
    info.SetText("Querschnitt vergrößern.");
    ShowActive(info);
    info.OnMassnahme();
    info.OnSchliessen();
    EXPECT_EQ(gepostet, (std::vector<unsigned>{0x417, 0x412 + 294}));
    EXPECT_TRUE(info.isVisible());  // the view destroys it

    std::string rtf = "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 ";
    // With 3000 table rows, the last one found in the text shows that a long document is read to
    // its end, and a cell border arrives as a tab.
    for (int i = 0; i < 3000; ++i) rtf += "\\trowd\\cellx2000\\cellx4000\\pard\\intbl Zeile " + std::to_string(i) + "\\cell 1,5\\cell\\row ";
    rtf += "}";
    CDlgInternaRTF interna(nullptr, rtf);
    ShowActive(interna);
    EXPECT_TRUE(interna.Edit()->toPlainText().contains("Zeile 2999\t1,5"));
    // Copying takes the whole text without a selection by the user and leaves none behind.
    interna.OnKopieren();
    EXPECT_TRUE(QApplication::clipboard()->text().contains("Zeile 0\t1,5"));
    EXPECT_FALSE(interna.Edit()->textCursor().hasSelection());
    CDlgInternaRTF leer(nullptr, std::nullopt);
    ShowActive(leer);
    EXPECT_TRUE(leer.Edit()->toPlainText().isEmpty());

    CDlgLegende legende(nullptr, "Pz   Förderdruck\nPze  erforderlicher Förderdruck");
    ShowActive(legende);
    // The legend is aligned with blanks and needs a font of fixed width. Which font is really used
    // depends on the machine, so the request, the style hint or the resolved font may prove it.
    EXPECT_TRUE(legende.Edit()->font().fixedPitch() || legende.Edit()->font().styleHint() == QFont::TypeWriter ||
                QFontInfo(legende.Edit()->font()).fixedPitch());
    EXPECT_EQ(legende.Edit()->toPlainText().toStdString(), "Pz   Förderdruck\nPze  erforderlicher Förderdruck");
}

}  // namespace
}  // namespace kestrel::test
