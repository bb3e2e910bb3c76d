/*
 * Drives the report engine through its job calls and checks what came out. A test opens a job,
 * defines values, starts the print, calls Print for a page and PrintFields for a table row, and
 * ends with PrintEnd and JobClose. Results are then read from the engine's record of the last
 * print, its preview images or an exported file. The layout parser, the conditions and the RTF
 * reader and writer are tested directly, without a job. The fixture gives each of its tests a
 * fresh folder and engine.
 */
#include "platform/report/ReportDialoge.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/Rtf.h"

#include "tests/ui/GuiTestSupport.h"

#include <QFile>
#include <QTextCursor>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>

namespace kestrel::report {
namespace {

// Stores the text as UTF-8 and replaces a file of the same name, so a test can write "test.lst"
// again with another layout. The QFile closes when the function returns, so the content is on disk
// before the engine opens the path.
QString schreibe(const QTemporaryDir& dir, const QString& name, const QString& text) {
    const QString pfad = dir.filePath(name);
    QFile f(pfad);
    f.open(QIODevice::WriteOnly);
    f.write(text.toUtf8());
    return pfad;
}

// A small page: a title, a user object and a table of 30 mm.
const char* kLayout = R"(; test layout
[Layout]
 xOffset=0
 yOffset=0
Raender=10,10,10,10
[Text]
Pos=0,0,100,8
Schrift=Sans,12,fett
Text=Projekt {PrNr} Seite {Seite}
[Benutzer]
Name=FUSS
Pos=0,270,190,7
[Tabelle]
Pos=0,20,190,30
Gruppe=Header
Gruppenkopf=Sans,10,fett|190:l:{Header}
Zeile=InfoFlag=0|Sans,9|100:l:{Bezeichnung}|40:r:{Wert1}
Zeile=InfoFlag=1|Sans,9,kursiv|190:l:{Info1}
Fuss=Sans,8|190:l:Ende
)";

class ReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion in SetUp keeps the test body from running, so no test works with an
        // invalid folder.
        ASSERT_TRUE(dir.isValid());
        engine.SetDialoge({});
        engine.SetDruckerImSpeicher(true);
        project = schreibe(dir, "test.lst", kLayout);
    }
    // Defines every value that kLayout names, apart from Info1, before the print starts. InfoFlag
    // "0" selects the first Zeile, with a 100 mm label and a 40 mm right-aligned number. Defined
    // values stay until they are defined again, so a test changes only the ones it cares about.
    int Start(int option = kVorschau) {
        const int job = engine.JobOpen(0);
        engine.DefineVariable(job, "PrNr", "4711");
        engine.DefineField(job, "Header", "Gruppe A");
        engine.DefineFieldExt(job, "InfoFlag", "0", kTypNumerisch);
        engine.DefineField(job, "Bezeichnung", "Zug");
        engine.DefineField(job, "Wert1", "12,5");
        // EXPECT and not ASSERT: the ASSERT macros return without a value and don't compile in a
        // function that returns int.
        EXPECT_EQ(engine.PrintStart(job, 2, project, option, 0), kOk);
        return job;
    }
    // Declared before the engine and so destroyed after it: the folder is still there while the
    // engine is torn down.
    QTemporaryDir dir;
    CReportEngine engine;
    QString project;
};

TEST(ReportLayoutTest, ConditionsAndPlaceholders) {
    // An unknown name such as Fehlt answers nullopt, which is distinct from a known name whose
    // value is "0".
    const WertQuelle werte = [](const QString& n) -> std::optional<QString> {
        if (n == "Bemerk") return "1";
        if (n == "FktNW") return "0";
        if (n == "FormArt") return "2";
        if (n == "Name") return "Abc";
        return std::nullopt;
    };
    // The empty condition holds, which is why a row written as "Zeile=|..." is printed without
    // one. Comparisons bind tighter than "and": "FormArt=2 and Bemerk" is (2=2) and 1, so true. An
    // unknown name counts as false: "FktNW or Fehlt" has nothing true on either side.
    struct Fall {
        const char* ausdruck;
        bool ergebnis;
    } const faelle[] = {{"", true},          {"Bemerk", true},        {"FktNW", false},
                        {"not FktNW", true}, {"FormArt<>0", true},    {"FormArt=2 and Bemerk", true},
                        {"FktNW or Fehlt", false}, {"Name=\"Abc\"", true}, {"(FktNW or Bemerk) and FormArt>1", true}};
    for (const Fall& f : faelle) EXPECT_EQ(Bedingung(f.ausdruck, werte), f.ergebnis) << f.ausdruck;
    // A placeholder without a value becomes empty text and its surroundings stay, so the slash is
    // still there.
    EXPECT_EQ(Einsetzen("Nr {Name}/{Fehlt}", werte), "Nr Abc/");
}

TEST(ReportLayoutTest, RefusesLongLinesAndUnknownSections) {
    QString fehler;
    // With "Text=" in front of the 250 letters the line is 255 characters long.
    EXPECT_FALSE(ParseLayout("[Text]\nText=" + QString(250, 'x'), &fehler));
    EXPECT_FALSE(ParseLayout("[Kreis]\n", &fehler));
    // The cell "breit" lacks the width:alignment:text form that the cells of kLayout have.
    EXPECT_FALSE(ParseLayout("[Tabelle]\nZeile=InfoFlag=0|Sans,9|breit\n", &fehler));
    const auto layout = ParseLayout(kLayout, &fehler);
    ASSERT_TRUE(layout);
    // Text, Benutzer and Tabelle count as objects, in the order of the file; Layout does not.
    // Index 2 is therefore the table, and its header and footer lines are not among its rows.
    ASSERT_EQ(layout->objekte.size(), 3u);
    EXPECT_EQ(layout->objekte[2].zeilen.size(), 2u);
}

TEST_F(ReportTest, RowThatDoesNotFitAnswers998AndEmptyTablePrintsClipped) {
    const int job = Start();
    engine.Print(job);
    int voll = 0, gedruckt = 0;
    // Stops at the first refused row; the limit of 12 ends the loop even if the table never
    // reports itself full.
    for (int i = 0; i < 12 && voll == 0; ++i) {
        const int r = engine.PrintFields(job);
        if (r == kSeiteVoll) ++voll;
        else ++gedruckt;
    }
    EXPECT_EQ(voll, 1);
    EXPECT_GT(gedruckt, 1);
    EXPECT_LT(gedruckt, 12);
    // A refused row has not been printed. The caller starts the next page with Print and then
    // sends the same row again.
    EXPECT_EQ(engine.Print(job), kOk);
    EXPECT_EQ(engine.PrintGetCurrentPage(job), 2);
    EXPECT_EQ(engine.PrintFields(job), kOk);
    // A row taller than the whole table still prints on the empty table of a new page.
    engine.Print(job);
    // 2000 characters that have to wrap within the 100 mm label cell.
    engine.DefineField(job, "Bezeichnung", QString("sehr lang ").repeated(200));
    EXPECT_EQ(engine.PrintFields(job), kOk);
    EXPECT_EQ(engine.PrintFieldsEnd(job), kSeiteVoll);  // no room for the footer: next page
    EXPECT_EQ(engine.PrintFieldsEnd(job), kOk);
    EXPECT_EQ(engine.PrintEnd(job, 0), kOk);
    // Three pages come from the calls to Print. The fourth belongs to the footer: no Print stands
    // between the two PrintFieldsEnd calls, unlike after a refused PrintFields.
    EXPECT_EQ(engine.LetzterDruck().seiten, 4);
    EXPECT_TRUE(engine.LetzterDruck().SeitenText(4).contains("Ende"));
    engine.JobClose(job);
}

// A number wider than its right-aligned cell keeps every digit: it reaches
// into the cell before it (here 100 mm of an empty label) instead of being
// cut at the cell's left edge, 110 mm from the paper's.
TEST_F(ReportTest, NumberWiderThanItsCellKeepsItsDigits) {
    const int job = Start(kVorschau);
    engine.DefineField(job, "Bezeichnung", "");
    // 25 digits at 9 points need more than the 40 mm of the cell, which spans 110 to 150 mm from
    // the paper's left edge.
    engine.DefineField(job, "Wert1", "1234567890123456789012345");
    engine.Print(job);
    EXPECT_EQ(engine.PrintFields(job), kOk);
    EXPECT_EQ(engine.PrintEnd(job, 0), kOk);
    engine.JobClose(job);
    // Must stop the test here, since front() on an empty list is undefined.
    ASSERT_FALSE(engine.LetzteVorschau().empty());
    const QImage& seite = engine.LetzteVorschau().front();
    // The image shows the whole A4 width of 210 mm, so this is pixels per millimetre, whatever the
    // preview's resolution.
    const double proMm = seite.width() / 210.0;
    int tinte = 0;
    // The table starts 30 mm down (10 margin + 20 position). The strip from 80 to 108 mm ends 2 mm
    // before the number's cell. The label there is empty and the short group heading stays at the
    // left, so dark pixels can only come from the number.
    for (int y = static_cast<int>(30 * proMm); y < static_cast<int>(45 * proMm); ++y)
        for (int x = static_cast<int>(80 * proMm); x < static_cast<int>(108 * proMm); ++x)
            tinte += qGray(seite.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_GT(tinte, 0);
}

TEST_F(ReportTest, XOffsetMovesEveryObjectAndCallbackGetsTenthsOfMm) {
    std::vector<QRect> rechtecke;
    for (const char* offset : {"0", "20000"}) {
        // The search text includes the leading space of kLayout. If that spelling changes, nothing
        // is replaced and both runs give the same rectangle.
        project = schreibe(dir, "test.lst", QString(kLayout).replace(" xOffset=0", QString(" xOffset=") + offset));
        const int job = engine.JobOpen(0);
        engine.SetOption(job, 6, 0x58000000);
        engine.SetNotificationCallback(job, [&](int code, ObjektNotiz& n, std::intptr_t) {
            EXPECT_EQ(code, kNotifyObjekt);
            EXPECT_NE(n.painter, nullptr);
            // Only calls with vorher set are recorded, so each of the two jobs adds one rectangle,
            // that of the user object.
            if (n.vorher) rechtecke.push_back(n.rechteck);
            return 0;
        });
        engine.PrintStart(job, 2, project, kVorschau, 0);
        engine.Print(job);
        engine.PrintEnd(job, 0);
        engine.JobClose(job);
    }
    ASSERT_EQ(rechtecke.size(), 2u);
    EXPECT_EQ(rechtecke[0], QRect(100, 2800, 1900, 70));  // 10 mm margin, 270 mm down
    // An offset of 20000 moves the object by 200 tenths, or 20 mm, so xOffset counts thousandths
    // of a millimetre.
    EXPECT_EQ(rechtecke[1].left() - rechtecke[0].left(), 200);
    EXPECT_EQ(rechtecke[1].top(), rechtecke[0].top());
}

TEST_F(ReportTest, TallRichTextSplitsOverPages) {
    const int job = engine.JobOpen(0);
    project = schreibe(dir, "rich.lst", "[Tabelle]\nPos=0,0,100,40\nZeile=|Sans,10|100:l:{Bemerkung}\n");
    // The font size is in half points: fs20 is 10 points, a line of roughly 4 mm. The 61
    // paragraphs are thus several times as tall as the 40 mm table.
    QString rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
    for (int i = 1; i <= 60; ++i) rtf += QString("Zeile %1 {\\b fett}\\par ").arg(i);
    rtf += "Schluss}";
    engine.DefineFieldExt(job, "Bemerkung", rtf, kTypRtf);
    engine.PrintStart(job, 2, project, kVorschau, 0);
    engine.Print(job);
    int umbrueche = 0;
    // The same row is sent again after each page break and carries on with the text still left.
    // The limit of 20 ends the test if a call makes no progress.
    while (engine.PrintFields(job) == kSeiteVoll && umbrueche < 20) {
        ++umbrueche;
        engine.Print(job);
    }
    engine.PrintEnd(job, 0);
    EXPECT_GE(umbrueche, 2);
    EXPECT_LT(umbrueche, 20);
    // One page for the first Print and one for each break; the split itself adds none.
    EXPECT_EQ(engine.LetzterDruck().seiten, umbrueche + 1);
    EXPECT_TRUE(engine.LetzterDruck().AllerText().contains("Zeile 60 fett"));
    EXPECT_TRUE(engine.LetzterDruck().AllerText().contains("Schluss"));
    engine.JobClose(job);
}

// A rich-text cell prints its formatted text, not its source as well.
TEST_F(ReportTest, RichTextCellPrintsItsTextOnly) {
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    const int job = engine.JobOpen(0);
    project = schreibe(dir, "bemerkung.lst", "[Tabelle]\nPos=0,0,100,40\nZeile=|Sans,10|100:l:{Bemerkung}\n");
    engine.DefineFieldExt(job, "Bemerkung", "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 Schacht {\\b fett} frei}", kTypRtf);
    // File name and folder are set before PrintStart, while the format is chosen after it and
    // before the first page.
    engine.XSetParameter(job, 1, "PDF", "Export.File", "bemerkung.pdf");
    engine.XSetParameter(job, 1, "PDF", "Export.Path", dir.path());
    ASSERT_EQ(engine.PrintStart(job, 2, project, kMitDialog, 0), kOk);
    engine.PrintSetOptionString(job, 2, "PDF");
    engine.Print(job);
    engine.PrintFields(job);
    EXPECT_EQ(engine.PrintEnd(job, 0), kOk);
    engine.JobClose(job);
    QProcess p;
    // The "-" makes pdftotext write to standard output. The PDF is read only after PrintEnd has
    // reported success.
    p.start(pdftotext, {dir.filePath("bemerkung.pdf"), "-"});
    p.waitForFinished();
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains("Schacht fett frei")) << text.toStdString();
    EXPECT_FALSE(text.contains("rtf1")) << text.toStdString();
    EXPECT_FALSE(text.contains("fonttbl"));
}

TEST_F(ReportTest, RichTextInATableTooLowForOneLineStillEnds) {
    const int job = engine.JobOpen(0);
    // The table is 0.5 mm high, while a line of 10 points needs about 3.5 mm, so no line ever
    // fits. The engine still has to use up text on each page, or this loop would run to its limit
    // of 500.
    project = schreibe(dir, "flach.lst", "[Tabelle]\nPos=0,0,100,0.5\nZeile=|Sans,10|100:l:{Bemerkung}\n");
    engine.DefineFieldExt(job, "Bemerkung", "{\\rtf1 eins\\par zwei}", kTypRtf);
    engine.PrintStart(job, 2, project, kVorschau, 0);
    engine.Print(job);
    int seiten = 1;
    while (engine.PrintFields(job) == kSeiteVoll && seiten < 500) {
        engine.Print(job);
        ++seiten;
    }
    EXPECT_LT(seiten, 500);
    engine.PrintEnd(job, 0);
    engine.JobClose(job);
}

TEST(RtfTest, ReaderKeepsFormattingAndSkipsEmbedded) {
    QTextDocument doc;
    LeseRtf("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Courier;}}{\\pict 0102ff}{\\*\\generator x;}"
            "\\f1\\fs24 Gr\\'fc\\'dfe {\\b fett}\\par\\i kursiv \\u8364?}",
            doc, 1.0);
    EXPECT_EQ(doc.toPlainText(), QString::fromUtf8("Grüße fett\nkursiv €"));
    EXPECT_EQ(doc.begin().begin().fragment().charFormat().fontFamilies().toStringList().value(0), "Courier");
    // Escapes ä as a Unicode number, whereas SchreibeRtf below writes ü as the byte \'fc.
    EXPECT_EQ(RtfEscape("a{b}\\c ä"), "a\\{b\\}\\\\c \\u228?");
    // Text without an RTF header is taken as it is, and it replaces the document's former content.
    LeseRtf("nur Text", doc, 1.0);
    EXPECT_EQ(doc.toPlainText(), "nur Text");
}

// The runs of a document as (text, face, points, bold, italic, underline).
struct Lauf {
    QString text, schrift;
    double punkte;
    bool fett, kursiv, unterstrichen;
    // Compares sizes exactly. That works because RTF stores half points, so 12.5 becomes 25 and
    // returns unchanged; a test size that is no multiple of 0.5 would not.
    bool operator==(const Lauf&) const = default;
};
std::vector<Lauf> Laeufe(const QTextDocument& doc) {
    std::vector<Lauf> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        // A paragraph break becomes a run of its own, so two documents with the same runs but
        // different breaks compare unequal.
        if (b != doc.begin()) out.push_back({"\n", {}, 0, false, false, false});
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            out.push_back({it.fragment().text(), f.fontFamilies().toStringList().value(0), f.font().pointSizeF(),
                           f.fontWeight() >= QFont::Bold, f.fontItalic(), f.fontUnderline()});
        }
    }
    return out;
}

TEST(RtfTest, WrittenRunsReadBackAsTheyWere) {
    QTextDocument doc;
    QTextCursor c(&doc);
    // Inserts through the shared cursor, which moves on with the text, so calls append in order.
    const auto lauf = [&c](const QString& text, const QString& face, double pt, bool b, bool i, bool u) {
        QTextCharFormat f;
        f.setFontFamilies({face});
        f.setFontPointSize(pt);
        f.setFontWeight(b ? QFont::Bold : QFont::Normal);
        f.setFontItalic(i);
        f.setFontUnderline(u);
        c.insertText(text, f);
    };
    lauf("Grüße ", "Arial", 10, false, false, false);
    lauf("fett", "Arial", 10, true, false, false);
    // Braces and the backslash are RTF syntax and come back as text only if the writer escapes
    // them.
    lauf(" und {kursiv}\\", "Courier New", 12.5, false, true, false);
    c.insertBlock();
    // Δ has no place in Windows-1252, so it can't be written as a two-digit byte like ü.
    lauf("unter\tstrichen € 1/Δ", "Arial", 14, true, true, true);
    const std::string rtf = SchreibeRtf(doc);
    // The stored text is plain ASCII, with Arial named in its font table.
    EXPECT_TRUE(std::all_of(rtf.begin(), rtf.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; }));
    EXPECT_NE(rtf.find("{\\f0\\fnil Arial;}"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("\\'fc"), std::string::npos) << rtf;

    QTextDocument back;
    // The factor 0 keeps point sizes. Any other factor sets pixels, for which Qt reports a point
    // size of -1, and the runs would no longer match.
    LeseRtf(QByteArray::fromStdString(rtf), back, 0);
    EXPECT_EQ(back.toPlainText(), doc.toPlainText());
    EXPECT_EQ(Laeufe(back), Laeufe(doc));
    // Written again, the same text.
    EXPECT_EQ(SchreibeRtf(back), rtf);

    // An empty document reads back empty.
    QTextDocument leer;
    // The target still holds the earlier text, so this also shows that reading clears it.
    LeseRtf(QByteArray::fromStdString(SchreibeRtf(leer)), back, 0);
    EXPECT_TRUE(back.isEmpty());
}

// Outside RTF gives its text only: binary data, pictures and objects never
// become text or end a group early; raw bytes read as UTF-8 where they are.
TEST(RtfTest, OutsideRtfGivesItsTextOnly) {
    QTextDocument doc;
    // The five bytes after "\bin5 " are "}}{x}", and only the next brace closes the group. A
    // reader that took them for syntax would end the document early. The spaces before and after
    // the group both stay, hence two between "vor" and "nach".
    LeseRtf("{\\rtf1 vor {\\*\\objdata \\bin5 }}{x}} nach "
            "{\\object{\\*\\objclass Paint}{\\result{\\pict 00}}}{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}}",
            doc, 0);
    EXPECT_EQ(doc.toPlainText(), QString::fromUtf8("vor  nach "));
    // The pairs C3 BC and C3 9F are valid UTF-8 for ü and ß. The lone E4 is not and is read as the
    // single byte for ä. The literal is split because the compiler would otherwise take the "e" as
    // part of the hex escape.
    LeseRtf("{\\rtf1 Gr\xC3\xBC\xC3\x9F" "e \xE4}", doc, 0);
    EXPECT_EQ(doc.toPlainText(), QString::fromUtf8("Grüße ä"));
    // Point sizes stay points with 0, become pixels with a factor.
    LeseRtf("{\\rtf1\\fs24 x}", doc, 0);
    EXPECT_EQ(doc.begin().begin().fragment().charFormat().font().pointSizeF(), 12.0);
    // fs24 is 12 points, times 2.0 gives 24 pixels.
    LeseRtf("{\\rtf1\\fs24 x}", doc, 2.0);
    EXPECT_EQ(doc.begin().begin().fragment().charFormat().font().pixelSize(), 24);
}

TEST_F(ReportTest, PdfAndRtfExportAndRefusedFormat) {
    for (const char* format : {"PDF", "RTF", "XLS"}) {
        const int job = engine.JobOpen(0);
        // The braces in the value test two things: they are not taken for a placeholder once
        // inserted, and the RTF export has to escape them.
        engine.DefineVariable(job, "PrNr", "A{1}");
        engine.XSetParameter(job, 1, format, "Export.File", QString("aus.") + format);
        engine.XSetParameter(job, 1, format, "Export.Path", dir.path());
        const int start = engine.PrintStart(job, 2, project, kMitDialog, 0);
        if (QString(format) == "XLS") {
            // An unsupported format is refused at the start, before any page. The job is open all
            // the same and has to be closed.
            EXPECT_EQ(start, kFormatFehler);
            engine.JobClose(job);
            continue;
        }
        ASSERT_EQ(start, kOk);
        engine.PrintSetOptionString(job, 2, format);
        engine.Print(job);
        engine.Print(job);
        EXPECT_EQ(engine.PrintEnd(job, 0), kOk);
        engine.JobClose(job);
        QFile f(dir.filePath(QString("aus.") + format));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray inhalt = f.readAll();
        if (QString(format) == "RTF") {
            EXPECT_TRUE(inhalt.startsWith("{\\rtf1"));
            EXPECT_TRUE(inhalt.contains("Projekt A\\{1\\} Seite 2"));
            EXPECT_TRUE(inhalt.contains("\\page"));
        } else {
            EXPECT_TRUE(inhalt.startsWith("%PDF"));
            const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
            if (pdftotext.isEmpty()) continue;
            QProcess p;
            p.start(pdftotext, {f.fileName(), "-"});
            p.waitForFinished();
            const QString text = QString::fromUtf8(p.readAllStandardOutput());
            EXPECT_TRUE(text.contains("Projekt A{1} Seite 1")) << text.toStdString();
            EXPECT_TRUE(text.contains("Seite 2"));
            // pdftotext ends each page with a form feed, so two pages give two.
            EXPECT_EQ(text.count('\f'), 2);
        }
    }
}

TEST_F(ReportTest, PrinterFilesSaveAndRestore) {
    const int job = Start(kAufDrucker);
    EXPECT_EQ(engine.SetPrinterInPrinterFile(job, 2, project, -1, "Laser"), kOk);
    EXPECT_EQ(CReportEngine::ProjektDrucker(project), "Laser");
    const QString datei = dir.filePath("Kestrel_PRT_1.prt");
    // Mode 1 saves the printer setting to the file and mode 2 reads it back. The reset in between
    // empties the setting, so "Laser" can only return from the file.
    EXPECT_EQ(engine.PrintCopyPrinterConfiguration(job, datei, 1), kOk);
    engine.SetPrinterToDefault(job, 2, project);
    EXPECT_EQ(CReportEngine::ProjektDrucker(project), "");
    EXPECT_EQ(engine.PrintCopyPrinterConfiguration(job, datei, 2), kOk);
    EXPECT_EQ(CReportEngine::ProjektDrucker(project), "Laser");
    engine.JobClose(job);
}

TEST_F(ReportTest, PreviewAndDesignerWindows) {
    const int job = Start();
    engine.Print(job);
    engine.PrintFields(job);
    engine.PrintFieldsEnd(job);
    engine.PrintEnd(job, 0);
    CReportVorschau vorschau(engine.LetzteVorschau(), nullptr, "test.lst");
    test::ShowActive(vorschau);
    CReportDesigner designer(project, {{"PrNr", "4711", 0, false, {}}, {"Bemerkung", "", kTypRtf, true, {}}}, nullptr);
    test::ShowActive(designer);
    // The parser refuses the section [Kreis], so saving it has to fail.
    designer.Editor()->setPlainText("[Kreis]\n");
    QString fehler;
    EXPECT_FALSE(designer.Speichern(&fehler));
    designer.Editor()->setPlainText("[Layout]\n xOffset=5\n");
    EXPECT_TRUE(designer.Speichern(&fehler));
    // Reads the file again from disk, which shows that the accepted text was really stored.
    EXPECT_EQ(LeseLayout(project)->xOffset, 5);
    engine.JobClose(job);
}

}  // namespace
}  // namespace kestrel::report
