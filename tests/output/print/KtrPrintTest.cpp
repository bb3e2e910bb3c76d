// The proof's print job against the engine's call trace, the drawing
// callback, and the standard system printed to PDF and to the preview.

#include "output/print/KtrPrint.h"
#include "output/print/OftPrint.h"

#include "output/print/ErgebnisDialoge.h"
#include "output/print/RtfTabelle.h"

#include "app/doc/DocumentRegistry.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/strings/FormatText.h"
#include "output/texte/DruckVariablenGruppen.h"
#include "tests/output/print/PrintTestHilfe.h"
#include "tests/ui/GuiTestSupport.h"
#include "tests/components/heat/LuftVerbundTestEnv.h"
#include "ui/sketch/Skizze.h"

#include <QDir>
#include <QPainter>
#include <QTextEdit>

namespace kestrel::test {
namespace {

class KtrPrintTest : public PrintTest {
protected:
    // The sketch is registered before the system is built, and the document becomes the active one
    // only when it is complete. The decimal comma is set here because printed numbers are compared
    // as text.
    void SetUp() override {
        PrintTest::SetUp();
        SetDecimalSeparator(",");
        skizze.Anmelden(doc);
        BaueStandardAnlage(doc);
        doc.m_Projekt.m_Nummer.SetValue("P-4711");
        CDocumentRegistry::Instance().SetActiveDocument(&doc);
    }
    // The registry and the sketch let go of the document while it still exists; the members are
    // destroyed only after TearDown.
    void TearDown() override {
        CDocumentRegistry::Instance().SetActiveDocument(nullptr);
        skizze.Abmelden();
        PrintTest::TearDown();
    }
    // Clears the trace first, so positions and counts always refer to one job. The folder is
    // handed over with its closing slash, and the file name is expected directly behind it.
    void Drucken(int mode, const std::string& format = {}, const std::string& file = {}) {
        engine.ClearTrace();
        CKtrPrint(nullptr, engine).PrintJob(mode, doc, format, file, dir().string() + "/");
    }
    // Declared before doc, so doc is destroyed first. Abmelden in TearDown has parted the two by
    // then.
    CSkizze skizze;
    CKestrelDoc doc;
};

// OpenJob fills in the layout path and returns the job number, and the caller has to close that
// job. The list checks order, not completeness: options come before variables, variables before
// fields, and the sketch handles after the fields.
TEST_F(KtrPrintTest, OpenJobDeclaresInTheOrderTheLayoutsRead) {
    std::string project;
    CKtrPrint print(nullptr, engine);
    const int job = print.OpenJob(project, doc);
    ASSERT_GT(job, 0);
    EXPECT_EQ(project, GetProgramDir() + "/ktr1.LST");
    EXPECT_TRUE(InFolge(Trace(), {"JobOpen(0)", "SetOption(32, 1)", "SetNotificationCallback()",
                                  "SetOption(6, 0x58000000)", "SetOption(7, user)", "SetOption(0, 1)",
                                  "SetOption(20, 1)", "SetOption(20, 1)", "SetOptionString(12, \"cm32l7ex.llx\")",
                                  "PreviewSetTempPath()", "ViewerProhibitAction(0)", "ViewerProhibitAction(115)",
                                  "ViewerProhibitAction(116)", "DefineVariableStart()", "DefineVariable(\"AnwName1\"",
                                  "DefineVariable(\"S_Herst_1\"", "DefineVariableExt(\"RaumLuft\", \"0\", 0x02000000)",
                                  "DefineFieldStart()", "DefineField(\"Info1\", \"Info1\")",
                                  "DefineFieldExt(\"InfoFlag\", \"1\", 0x08000000)", "DefineField(\"Header\", \"Header\")",
                                  "DefineVariableExtHandle(\"SkizzeMETA\", 0x20000006)",
                                  "DefineVariableExtHandle(\"SkizzeBMP\", 0x20000004)", "DefineVariableExt(\"FormArt\"",
                                  "DefineVariable(\"FktNW\", \"0\")", "DefineVariableExt(\"Bemerk\", \"1\", 0x02000000)"}));
    engine.JobClose(job);
}

TEST_F(KtrPrintTest, ShortSingleFormHasNoLineTableTheStandardOneHas) {
    for (const int formular : {0, 1}) {
        CKestrelApp::WriteProfileInt("LuL", "Formular", formular);
        Drucken(DruckModus::kVorschau);
        // FktNW is already defined as "0" when a job is opened, so the search for the table's "0"
        // starts only behind the "1" of the proof page. From the start of the trace it would be
        // found for both forms.
        const int beweis = Stelle(Trace(), "DefineVariable(\"FktNW\", \"1\")");
        ASSERT_GE(beweis, 0);
        const bool tabelle = Stelle(Trace(), "DefineVariable(\"FktNW\", \"0\")", beweis) >= 0;
        EXPECT_EQ(tabelle, formular != 0);
        EXPECT_EQ(Stelle(Trace(), "PrintFieldsEnd()", beweis) >= 0, formular != 0);
        // The remark first, as one rich-text row, then the proof page.
        EXPECT_TRUE(InFolge(Trace(), {"PrintSetOption(1, 1)", "Print()", "DefineFieldExt(\"Bemerkung\", \"\", 0x01000000)",
                                      "PrintFields() -> 0", "DefineVariableExt(\"Kopfdruck\", \"0\", 0x02000000)",
                                      "DefineVariableExt(\"Bemerk\", \"0\", 0x02000000)", "DefineVariable(\"FktNW\", \"1\")",
                                      "Print()", "PrintEnd(0)", "PreviewDisplay(", "PreviewDeleteFiles(",
                                      "SetPrinterToDefault(2, \"ktr1.LST\")", "JobClose()"}));
        EXPECT_EQ(Stelle(Trace(), "PrintOptionsDialog"), -1);
    }
    EXPECT_GT(vorschauSeiten, 2);
}

// With m_nAus at 0 the document hands out its fan, and the job prints one more table. It is looked
// for on the last page, after the proof.
TEST_F(KtrPrintTest, FanTableOnAPageOfItsOwn) {
    doc.m_Sauger.m_nAus = 0;
    ASSERT_NE(doc.GetSauger(), nullptr);
    Drucken(DruckModus::kVorschau);
    EXPECT_TRUE(InFolge(Trace(), {"DefineVariable(\"FktNW\", \"1\")", "DefineVariableExt(\"RaumLuft\", \"0\"",
                                  "DefineVariableExt(\"Sauger\", \"1\"", "Print()", "PrintFieldsEnd()", "PrintEnd(0)"}));
    const int letzte = engine.LetzterDruck().seiten;
    EXPECT_TRUE(engine.LetzterDruck().SeitenText(letzte).contains("Abgasventilator"));
    report::CReportVorschau vorschau(engine.LetzteVorschau(), nullptr, "ktr1.LST");
    // SeitenText counts pages from 1 and ZeigeSeite from 0, hence the minus one here and in the
    // other previews.
    vorschau.ZeigeSeite(letzte - 1);
    ShowActive(vorschau);
}

TEST_F(KtrPrintTest, MultipleOccupancyAlwaysPrintsTheTableOnItsOwnLayout) {
    // The short form is chosen on purpose. For a single system it leaves out the table, but a
    // multiple-occupancy system must print it all the same, and on ktr_MF2.LST.
    CKestrelApp::WriteProfileInt("LuL", "Formular", 0);
    CKestrelDoc mf;
    ASSERT_TRUE(mf.OnOpenDocument(dir() / "Beispiel-Mehrfach.qv3"));
    ASSERT_NE(mf.m_nBelegungsModus, 0);
    engine.ClearTrace();
    CKtrPrint(nullptr, engine).PrintJob(DruckModus::kVorschau, mf, {}, {}, {});
    EXPECT_TRUE(InFolge(Trace(), {"PrintStart(2, \"ktr_MF2.LST\"", "DefineVariable(\"FktNW\", \"1\")",
                                  "DefineVariable(\"FktNW\", \"0\")", "Print()", "PrintFieldsEnd()", "JobClose()"}));
    EXPECT_EQ(Stelle(Trace(), "DefineVariableExt(\"FunktionOK\""), -1);  // no result variables
}

// "Detail" on: multiple occupancy lists the internal values of the
// calculation, in the printout and in the value table.
TEST_F(KtrPrintTest, MultipleOccupancyDetailListsTheInternalValues) {
    CKestrelApp::WriteProfileInt("LuL", "Detail", 1);
    CKestrelDoc mf;
    ASSERT_TRUE(mf.OnOpenDocument(dir() / "Beispiel-Mehrfach.qv3"));
    CDocumentRegistry::Instance().SetActiveDocument(&mf);
    // The internal values exist only after a calculation, and the flag is checked so that a failed
    // calculation is not mistaken for a missing printout.
    mf.OnBerechnungDurchfuehren();
    ASSERT_NE(CalculatedFlag(), 0);
    engine.ClearTrace();
    CKtrPrint(nullptr, engine).PrintJob(DruckModus::kVorschau, mf, {}, {}, {});
    QString seiten;
    // The pages are joined into one text because the page on which the internal values begin is
    // not fixed.
    for (int s = 1; s <= engine.LetzterDruck().seiten; ++s) seiten += engine.LetzterDruck().SeitenText(s).join(' ');
    EXPECT_TRUE(seiten.contains("Interne Werte der Berechnung"));
    EXPECT_TRUE(seiten.contains("Alle Feuerstätten bei max. Leistung"));
    int erste = 1;
    // Looks for the first page with the internal values. The bound keeps the loop within the
    // print, so without a hit it ends on the last page.
    while (erste < engine.LetzterDruck().seiten &&
           !engine.LetzterDruck().SeitenText(erste).join(' ').contains("Interne Werte der Berechnung"))
        ++erste;
    report::CReportVorschau vorschau(engine.LetzteVorschau(), nullptr, "ktr_MF2.LST");
    vorschau.ZeigeSeite(erste - 1);
    ShowActive(vorschau);
    const std::optional<std::string> rtf = BuildRtfTabelle(mf);
    ASSERT_TRUE(rtf);
    EXPECT_NE(rtf->find("Interne Werte der Berechnung"), std::string::npos);
    EXPECT_NE(rtf->find("Spalte 1"), std::string::npos);
    CDlgInternaRTF dialog(nullptr, rtf);
    ShowActive(dialog);
    // mf ends with this test body, before TearDown runs. The registry is therefore pointed back to
    // the fixture's document and never keeps the address of a destroyed one.
    CDocumentRegistry::Instance().SetActiveDocument(&doc);
}

TEST_F(KtrPrintTest, ModesSetExportParametersPrinterAndDialogAsTheyShould) {
    // Mode 7 to PDF: no reset before the pages, the font mode, no dialog.
    Drucken(DruckModus::kExport, "PDF", "a.PDF");
    EXPECT_TRUE(InFolge(Trace(), {"XSetParameter(1, \"PDF\", \"Export.File\", \"a.PDF\")",
                                  "XSetParameter(1, \"PDF\", \"Export.Path\"", "XSetParameter(1, \"PDF\", \"Export.Quiet\", \"1\")",
                                  "XSetParameter(1, \"PDF\", \"PDF.FontMode\", \"1\")",
                                  "PrintStart(2, \"ktr1.LST\", 0x00000800, 0)", "PrintSetOptionString(2, \"PDF\")",
                                  "PrintSetOption(0, -32768)", "PrintEnd(0)", "SetPrinterToDefault", "JobClose()"}));
    EXPECT_EQ(Anzahl(Trace(), "SetPrinterToDefault"), 1);  // only the one before closing
    EXPECT_EQ(Stelle(Trace(), "PrintOptionsDialog"), -1);
    EXPECT_TRUE(std::filesystem::exists(dir() / "a.PDF"));
    // Mode 0 to RTF: bits per pixel, the reset before the pages.
    Drucken(DruckModus::kAutomatik, "RTF", "a.RTF");
    EXPECT_GE(Stelle(Trace(), "XSetParameter(1, \"RTF\", \"Picture.BitsPerPixel\", \"1\")"), 0);
    EXPECT_EQ(Anzahl(Trace(), "SetPrinterToDefault"), 2);
    EXPECT_TRUE(std::filesystem::exists(dir() / "a.RTF"));
    // Mode 6: the printer into the project, no export parameters although the first text is set;
    // a printer the system does not know changes nothing.
    Drucken(DruckModus::kDruckerName, "Unbekannt");
    EXPECT_EQ(Stelle(Trace(), "SetPrinterInPrinterFile"), -1);
    engine.SetTestDrucker({"Laser 5"});
    Drucken(DruckModus::kDruckerName, "Laser 5");
    EXPECT_GE(Stelle(Trace(), "SetPrinterInPrinterFile(2, \"ktr1.LST\", -1, \"Laser 5\")"), 0);
    EXPECT_EQ(Stelle(Trace(), "XSetParameter"), -1);
    EXPECT_EQ(Anzahl(Trace(), "SetPrinterToDefault"), 1);
    // Mode 4 with the designer: the designer before the options dialog; cancel ends silently.
    CKestrelApp::WriteProfileInt("LuL", "Designer", 1);
    // An answer of -1 cancels the options dialog. The job has already been started by then, so it
    // must still be ended and closed, but no page is printed and no message appears.
    optionenAntwort = -1;
    Drucken(DruckModus::kDialog);
    EXPECT_TRUE(InFolge(Trace(), {"DefineLayout(\"Designer\", 2, \"ktr1.LST\")", "PrintStart(2, \"ktr1.LST\", 0x00000800",
                                  "SetOptionString(18, \"PRN;FILE;HTML;RTF;PICTURE_JPEG;PDF\")",
                                  "SetOptionString(2, \"RTF\")", "PrintOptionsDialog(\"Drucke Projekt: P-4711\")",
                                  "PrintEnd(0)", "JobClose()"}));
    EXPECT_EQ(Stelle(Trace(), "Print()"), -1);
    EXPECT_EQ(designer, 1);
    EXPECT_TRUE(prompter.Requests().empty());
    // Mode 5 with the designer: the designer before the preview.
    Drucken(DruckModus::kVorschau);
    EXPECT_TRUE(InFolge(Trace(), {"DefineLayout(", "PrintStart(2, \"ktr1.LST\", 0x00000200", "PreviewDisplay("}));
}

TEST_F(KtrPrintTest, FailuresGiveTheirMessages) {
    engine.SetVerfuegbar(false);
    Drucken(DruckModus::kStandard);
    ASSERT_EQ(prompter.Requests().size(), 1u);
    EXPECT_EQ(prompter.Requests()[0].text, "Kann Druckmodul nicht initialisieren !");
    engine.SetVerfuegbar(true);
    prompter.Clear();
    // The engine refuses the format XLS when the print is started. The message names the call and
    // the error number, and the job that was already open still has to be closed, so JobClose is
    // the last entry.
    Drucken(DruckModus::kAutomatik, "XLS", "a.xls");
    ASSERT_EQ(prompter.Requests().size(), 1u);
    EXPECT_EQ(prompter.Requests()[0].text, "Es ist ein Fehler -41 bei LlPrintStart (426, ktrprint) aufgetreten !");
    EXPECT_EQ(Trace().back(), "JobClose()");
    EXPECT_EQ(Stelle(Trace(), "Print()"), -1);
    // A PDF into a folder that is not there is reported, not passed over.
    prompter.Clear();
    engine.ClearTrace();
    // The start succeeds here and the missing folder shows only at PrintEnd, so the result of that
    // last call must be looked at too.
    CKtrPrint(nullptr, engine).PrintJob(DruckModus::kExport, doc, "PDF", "a.PDF", (dir() / "fehlt").string() + "/");
    ASSERT_EQ(prompter.Requests().size(), 1u);
    EXPECT_EQ(prompter.Requests()[0].text, "Es ist ein Fehler -13 bei LlPrintEnd (0, ktrprint) aufgetreten !");
}

TEST_F(KtrPrintTest, CallbackDrawsByNameAndPhase) {
    QImage bild(400, 400, QImage::Format_RGB32);
    QPainter painter(&bild);
    // Calls the notification as the engine would, once for the phase before an object and once for
    // the one after. The document travels as a plain number and must be the address of a
    // CKestrelDoc.
    const auto rufe = [&](const char* name, bool vorher) {
        report::ObjektNotiz n{name, 5, vorher, &painter, QRect(0, 0, 400, 400)};
        return KtrPrintNotify(report::kNotifyObjekt, n, reinterpret_cast<std::intptr_t>(&doc));
    };
    // The answer hangs on name and phase together: "FUSS" gives 1 before and 0 after, while
    // "VBLuft" gives 0 both times. Names are compared with their case, so "fuss" and
    // "funktionskizze" count as unknown and give 0.
    struct Fall {
        const char* name;
        bool vorher;
        int ergebnis;
    } const faelle[] = {{"FunktionSkizze", true, 0}, {"FunktionSkizze", false, 0}, {"FunktionSkizzeMF", true, 1},
                        {"FunktionSkizzeMF", false, 0}, {"VBLuft", true, 0}, {"VBLuft", false, 0},
                        {"Rauchsauger", true, 1}, {"FUSS", true, 1}, {"FUSS", false, 0},
                        {"Watermark", true, 1}, {"funktionskizze", true, 0}, {"fuss", true, 0}};
    for (const Fall& f : faelle) EXPECT_EQ(rufe(f.name, f.vorher), f.ergebnis) << f.name << " " << f.vorher;
    // The shipped profile prints no watermark (a proof for an authority
    // carries no draft mark); the option stays.
    const auto gezeichnet = [&] {
        // The picture is made white first, so that any other pixel comes from this one call.
        // Looking at every second row and column is enough for large lettering and reads 40000
        // pixels instead of 160000.
        bild.fill(Qt::white);
        EXPECT_EQ(rufe("Watermark", true), 1);
        int n = 0;
        for (int y = 0; y < bild.height(); y += 2)
            for (int x = 0; x < bild.width(); x += 2) n += bild.pixel(x, y) != QColor(Qt::white).rgb() ? 1 : 0;
        return n > 0;
    };
    EXPECT_FALSE(gezeichnet());
    CKestrelApp::WriteProfileInt("LuL", "Wasser", 1);
    EXPECT_TRUE(gezeichnet());
    // Switching back to 0 shows that the setting is read for each call and not kept from the first
    // one.
    CKestrelApp::WriteProfileInt("LuL", "Wasser", 0);
    EXPECT_FALSE(gezeichnet());
    painter.end();
    EXPECT_EQ(FormatString(10094, 3), "Seite - 3-");
    // An unknown notification code gives 0, even with no document behind the last argument. The
    // temporary object lives until the whole statement is done, so the reference stays valid
    // during the call.
    EXPECT_EQ(KtrPrintNotify(99, *std::make_unique<report::ObjektNotiz>(), 0), 0);
}

// "FunktionSkizzeMF" draws the occupancy plan of the proof print, not the
// sketch of a single-occupancy chain.
TEST_F(KtrPrintTest, MultipleOccupancyObjectDrawsTheOccupancyPlan) {
    CKestrelDoc mf;
    CSkizze plan;
    // The plan is registered before the document is opened, in the same order as in SetUp.
    plan.Anmelden(mf);
    ASSERT_TRUE(mf.OnOpenDocument(dir() / "Beispiel-Mehrfach.qv3"));
    const QRect rechteck(0, 0, 1600, 2200);
    const auto weiss = [&] {
        QImage b(rechteck.size(), QImage::Format_RGB32);
        b.fill(Qt::white);
        return b;
    };
    // The expected picture is drawn directly with PrintSketchMF into a rectangle of the same size,
    // and the callback's picture must match it pixel by pixel. The inner blocks end each painter
    // before its image is read.
    QImage erwartet = weiss();
    {
        QPainter p(&erwartet);
        plan.PrintSketchMF(p, rechteck);
    }
    // Two empty pictures would be equal as well, so the plan must have drawn something for the
    // comparison to mean anything.
    ASSERT_NE(erwartet, weiss()) << "the plan draws something";
    QImage bild = weiss();
    {
        QPainter p(&bild);
        report::ObjektNotiz n{"FunktionSkizzeMF", 5, true, &p, rechteck};
        EXPECT_EQ(KtrPrintNotify(report::kNotifyObjekt, n, reinterpret_cast<std::intptr_t>(&mf)), 1);
    }
    // QImage::save does not create folders, so the target is made first.
    QDir().mkpath(KESTREL_SCREENSHOTS);
    bild.save(QString(KESTREL_SCREENSHOTS) + "/KtrPrint_Belegungsskizze.png");
    EXPECT_TRUE(bild == erwartet);
    plan.Abmelden();
}

// The surface-temperature print draws the occupancy plan for multiple
// occupancy only; a single-occupancy system leaves the object empty.
TEST_F(KtrPrintTest, SurfaceTemperaturePrintDrawsThePlanOnlyForMultipleOccupancy) {
    const QRect rechteck(0, 0, 860, 800);
    const auto weiss = [&] {
        QImage b(rechteck.size(), QImage::Format_RGB32);
        b.fill(Qt::white);
        return b;
    };
    // The callback answers 1 for both kinds of system, so only the picture tells whether something
    // was drawn. The painter is ended before the return, because the image must not leave the
    // function while it is still being painted on.
    const auto zeichne = [&](CKestrelDoc& d) {
        QImage bild = weiss();
        QPainter p(&bild);
        report::ObjektNotiz n{"FunktionSkizzeMF", 5, true, &p, rechteck};
        EXPECT_EQ(COftPrint::NotifyCallback(report::kNotifyObjekt, n, reinterpret_cast<std::intptr_t>(&d)), 1);
        p.end();
        return bild;
    };
    EXPECT_TRUE(zeichne(doc) == weiss());
    CKestrelDoc mf;
    CSkizze plan;
    plan.Anmelden(mf);
    ASSERT_TRUE(mf.OnOpenDocument(dir() / "Beispiel-Mehrfach.qv3"));
    EXPECT_FALSE(zeichne(mf) == weiss());
    plan.Abmelden();
}

// "VBLuft" after the layout's object: the room tree, boxes 30 mm wide one
// row of 7.5 mm below the other, children 10 mm further in, the rooms'
// pictures beside them and a connected room's door on its line.
TEST_F(KtrPrintTest, RoomDiagramOfTheCombustionAirComposite) {
    // The way down from the root is project, occupancy, installation room. The three values set
    // here give that room its three pictures; the kitchen added below it gets none of them.
    CLVRaum& aufstellraum = *doc.m_LuftVerbund.m_pRoot->m_pChild->m_pChild;
    aufstellraum.m_FeuerArt.SetValue(2);
    aufstellraum.m_ZuluftArt.SetValue(2);
    aufstellraum.m_FensterArt.SetValue(1);
    AddRoom(aufstellraum, "Küche", 20.0, 0, 9);
    QImage bild(1000, 400, QImage::Format_RGB32);
    bild.fill(Qt::white);
    QRect rechteck(200, 20, 780, 380);
    // Takes rechteck by reference, so the smaller rectangle set further down applies to the next
    // call. The painter lives only inside the call and the pixels can be read afterwards.
    const auto rufe = [&](bool vorher) {
        QPainter painter(&bild);
        report::ObjektNotiz n{"VBLuft", 5, vorher, &painter, rechteck};
        return KtrPrintNotify(report::kNotifyObjekt, n, reinterpret_cast<std::intptr_t>(&doc));
    };
    const auto dunkel = [&](int x, int y) { return qGray(bild.pixel(x, y)) < 128; };
    const auto bunt = [&](QRect r) {
        // QRect's right() and bottom() are the last pixels inside, so both loops include them.
        int n = 0;
        for (int x = r.left(); x <= r.right(); ++x)
            for (int y = r.top(); y <= r.bottom(); ++y) n += bild.pixel(x, y) != QColor(Qt::white).rgb();
        return n;
    };
    // The diagram belongs to the phase after the object: the first call leaves the picture white,
    // the second draws, and both return 0.
    EXPECT_EQ(rufe(true), 0);
    EXPECT_EQ(bunt(bild.rect()), 0);
    EXPECT_EQ(rufe(false), 0);
    QDir().mkpath(KESTREL_SCREENSHOTS);
    bild.save(QString(KESTREL_SCREENSHOTS) + "/KtrPrint_RaumSkizze.png");
    // Project, occupancy, installation room, kitchen: rows at 20, 95, 170, 245.
    const int x[] = {200, 300, 400, 500}, y[] = {20, 95, 170, 245};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(dunkel(x[i] + 150, y[i]));          // top edge
        EXPECT_TRUE(dunkel(x[i] + 299, y[i] + 25));     // right edge
        EXPECT_FALSE(dunkel(x[i] + 150, y[i] + 60));    // the row's gap
        if (i > 0) {
            // The connecting line runs 20 pixels in from the parent's left edge, and 10 pixels
            // above the child is the empty gap between the boxes, so nothing else can be dark
            // there.
            EXPECT_TRUE(dunkel(x[i] - 80, y[i] - 10));  // line down from the box above
        }
    }
    EXPECT_GT(bunt(QRect(x[1] + 5, y[1] + 5, 250, 40)), 0);  // "Belegung 1"
    // Three pictures of the installation room, none for what is not set; the kitchen's door.
    for (int b = 0; b < 3; ++b) EXPECT_GT(bunt(QRect(x[2] + 305 + 55 * b, y[2] + 5, 50, 40)), 0) << b;
    EXPECT_EQ(bunt(QRect(x[2] + 305 + 55 * 3, y[2], 50, 50)), 0);
    EXPECT_GT(bunt(QRect(x[3] - 50, y[3] + 5, 45, 40)), 0);
    EXPECT_EQ(bunt(QRect(x[3] + 305, y[3], 150, 50)), 0);  // the kitchen has nothing set
    // Into a rectangle too small it is drawn smaller, nothing outside.
    bild.fill(Qt::white);
    // The full diagram needs more than 600 by 300 pixels and gets 200 by 100. All coloured pixels
    // must lie within the rectangle, with one pixel allowed around it for the edges.
    rechteck = QRect(100, 100, 200, 100);
    EXPECT_EQ(rufe(false), 0);
    EXPECT_GT(bunt(rechteck), 0);
    EXPECT_EQ(bunt(bild.rect()), bunt(rechteck.adjusted(-1, -1, 1, 1)));

    // On the composite's page of the printout, above its table.
    doc.m_LuftVerbund.SetStatus(kStatusValid);
    Drucken(DruckModus::kVorschau);
    // Pages count from 1, so 0 means that none was found; the loop ends at the first page that
    // names the composite.
    int seite = 0;
    for (int s = 1; s <= engine.LetzterDruck().seiten && seite == 0; ++s)
        if (engine.LetzterDruck().SeitenText(s).join(' ').contains("Verbrennungsluftverbund")) seite = s;
    ASSERT_GT(seite, 0);
    EXPECT_TRUE(engine.LetzterDruck().SeitenText(seite).join(' ').contains("Küche"));
    report::CReportVorschau vorschau(engine.LetzteVorschau(), nullptr, "ktr1.LST");
    vorschau.ZeigeSeite(seite - 1);
    ShowActive(vorschau);
}

TEST_F(KtrPrintTest, StandardSystemPrintedToPdfShowsVerdictPressuresAndPages) {
    CKestrelApp::WriteProfileInt("LuL", "Formular", 1);
    doc.OnBerechnungDurchfuehren();
    ASSERT_NE(CalculatedFlag(), 0);
    ErgebnisCursor cursor;
    std::string wert, key, pz, pze, fktP;
    // The cursor keeps the place in the result list, and each call gives one value with its key
    // until none is left. The printed texts are compared with these values rather than with fixed
    // numbers, so the test follows the calculation.
    while (doc.GetKopf()->ErgebnisWert(cursor, wert, key)) {
        if (key == "Pz") pz = wert;
        if (key == "Pze") pze = wert;
        if (key == "Fkt_p") fktP = wert;
    }
    ASSERT_FALSE(pz.empty());
    Drucken(DruckModus::kExport, "PDF", "Standard.PDF");
    const QString pdf = QString::fromStdString((dir() / "Standard.PDF").string());
    // What the engine drew, whatever reads the file.
    const QString gezeichnet = engine.LetzterDruck().AllerText();
    EXPECT_TRUE(gezeichnet.contains(QString::fromStdString("Pz = " + pz + " Pa")));
    EXPECT_TRUE(gezeichnet.contains(QString::fromStdString("Pze = " + pze + " Pa")));
    // The overall verdict, and the pressure condition the pane shows.
    const bool erfuellt = IsFunktionErfuellt(doc);
    // The text before the first tab is the verdict on the pressure condition. Without a tab, find
    // gives npos and the whole text is taken.
    const QString druck = QString::fromStdString("Druckbedingung: " + fktP.substr(0, fktP.find('\t')));
    EXPECT_TRUE(gezeichnet.contains(erfuellt ? "Funktionsnachweis erfüllt" : "Funktionsnachweis nicht erfüllt"));
    EXPECT_TRUE(gezeichnet.contains(druck));
    EXPECT_GE(engine.LetzterDruck().seiten, 3);  // remark, proof, table
    // The outlet's and the basic data's groups stand in the table.
    AusgabeZeilen muendung, grunddaten;
    int c1 = 0, c2 = 0;
    // Only the first line of each group is looked for, as a sign that the group was printed. The
    // lists must not be empty, since their first element is read.
    doc.GetKopf()->m_Muendung.AddAusgabe(muendung, c1);
    doc.m_AufBau.m_Grunddaten.ListWerte(grunddaten, c2);
    ASSERT_FALSE(muendung.empty());
    ASSERT_FALSE(grunddaten.empty());
    EXPECT_TRUE(gezeichnet.contains(QString::fromStdString(muendung[0]->m_Spalte[0])));
    EXPECT_TRUE(gezeichnet.contains(QString::fromStdString(grunddaten[0]->m_Spalte[0])));
    const QString text = PdfText(pdf);
    // All checks on the engine's own record come before this point, so a machine without the tool
    // still runs them. The skip leaves the function, so the pictures below are not made either.
    if (text.isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_TRUE(text.contains(QString::fromStdString(pz + " Pa"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromStdString(pze + " Pa")));
    EXPECT_TRUE(text.contains(erfuellt ? "Funktionsnachweis erfüllt" : "Funktionsnachweis nicht erfüllt"));
    EXPECT_TRUE(text.contains(druck));
    EXPECT_TRUE(text.contains("Seite - 1-"));
    EXPECT_TRUE(text.contains("Seite - 2-"));
    EXPECT_TRUE(text.contains("Seite - 3-"));
    // pdftotext closes every page with a form feed, so their number is the number of pages in the
    // file.
    EXPECT_EQ(text.count('\f'), engine.LetzterDruck().seiten);
    // Pictures of the PDF's proof and table pages for review.
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    // The tool is optional and its result is not checked. It only renders pages 2 and 3, the proof
    // and the table, at 60 dpi.
    if (!pdftoppm.isEmpty()) {
        QDir().mkpath(KESTREL_SCREENSHOTS);
        QProcess::execute(pdftoppm, {"-png", "-r", "60", "-f", "2", "-l", "3", pdf,
                                     QString(KESTREL_SCREENSHOTS) + "/KtrPrint_StandardPdf"});
    }
}

TEST_F(KtrPrintTest, ValueTableOfTheCalculationFromTheShippedTemplate) {
    EXPECT_FALSE(BuildRtfTabelle(doc));  // nothing calculated
    doc.OnBerechnungDurchfuehren();
    const std::optional<std::string> rtf = BuildRtfTabelle(doc);
    ASSERT_TRUE(rtf);
    EXPECT_EQ(rtf->rfind("{\\rtf1", 0), 0u);
    EXPECT_NE(rtf->find("\\trowd"), std::string::npos);
    // No block mark of the template may survive in the finished table.
    EXPECT_EQ(rtf->find("<BEGIN"), std::string::npos);
    CDlgInternaRTF dialog(nullptr, rtf);
    ShowActive(dialog);
    EXPECT_GT(dialog.Edit()->document()->blockCount(), 10);
}

TEST_F(KtrPrintTest, PreviewOfTheStandardSystem) {
    CKestrelApp::WriteProfileInt("LuL", "Formular", 1);
    // The placeholder sits inside a bold group and is still replaced, with the full stop directly
    // behind it: page 1 reads "Projekt P-4711." In this remark the upper-case @PRJNR@ is filled,
    // unlike in the surface-temperature text.
    doc.m_Bemerkung.SetValue("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Sehr geehrte Damen und Herren,\\par "
                             "anbei der Nachweis zu Projekt {\\b @PRJNR@}.\\par}");
    doc.OnBerechnungDurchfuehren();
    Drucken(DruckModus::kVorschau);
    EXPECT_TRUE(engine.LetzterDruck().SeitenText(1).join(' ').contains("Projekt P-4711."));
    // The preview opens the second page by its index 1, so at least two pages must exist.
    ASSERT_GE(engine.LetzteVorschau().size(), 2u);
    report::CReportVorschau vorschau(engine.LetzteVorschau(), nullptr, "ktr1.LST");
    vorschau.ZeigeSeite(1);
    ShowActive(vorschau);
}

}  // namespace
}  // namespace kestrel::test
