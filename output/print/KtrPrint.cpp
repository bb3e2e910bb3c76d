/*
 * Runs a complete proof output through the report engine. PrintJob opens a job with its variables
 * and fields, gathers the output lines, then prints the remark, the proof page and the tables
 * before Abschluss ends the job. While pages are produced the engine calls KtrPrintNotify, which
 * draws sketches, fan diagram, footer and watermark. That callback learns the job and engine from
 * two file-level values that PrintJob sets and clears, so one output runs at a time. The
 * druckschritt steps, GemeinsamesObjekt and the wait cursor stand apart from the class so that
 * another printout can use them.
 */
#include "output/print/KtrPrint.h"
#include "output/print/RaumSkizze.h"

#include "app/doc/KestrelDoc.h"
#include "app/start/StartValues.h"
#include "components/flue/skopf/SKopf.h"
#include "components/heat/sauger/Sauger.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/app/Prompter.h"
#include "foundation/strings/FormatText.h"
#include "foundation/strings/StringTable.h"
#include "foundation/util/Paths.h"
#include "output/texte/AusgabeTabelle.h"
#include "output/texte/DruckVariablen.h"
#include "output/texte/DruckVariablenGruppen.h"
#include "foundation/tables/Datenbank.h"
#include "ui/diagram/Diagramme.h"
#include "ui/sketch/Skizze.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QPainter>

#include <algorithm>

namespace kestrel {

namespace {

// Set by PrintJob once the job is open and reset when it returns. The callback reads both through
// CurrentJob and CurrentEngine, because its own parameters carry neither.
int g_nJob = 0;  // the job being printed, for the footer's page number
report::CReportEngine* g_pEngine = nullptr;

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The printout's types go to the engine unchanged: both name the same values.
static_assert(DruckTyp::kRtf == report::kTypRtf && DruckTyp::kBoolean == report::kTypBoolean &&
              DruckTyp::kNumerisch == report::kTypNumerisch && DruckTyp::kBitmap == report::kTypBild &&
              DruckTyp::kMetafile == report::kTypMetafile);

}  // namespace

// Pictures travel as image handles, plain text through the simple call and other types with their
// type number. Empty content gives an invalid QVariant, so no attempt is made to load a file
// without a name.
void CEngineDruckJob::DefineVariable(std::string_view name, std::string_view content, unsigned type) {
    if (type == DruckTyp::kBitmap || type == DruckTyp::kMetafile) {
        // A picture variable's content is the checked path of its file, or empty.
        const QVariant bild = content.empty() ? QVariant() : QVariant(QImage(qs(content)));
        m_Engine.DefineVariableExtHandle(m_nJob, qs(name), bild, type);
    }
    else if (type == DruckTyp::kText) m_Engine.DefineVariable(m_nJob, qs(name), qs(content));
    else m_Engine.DefineVariableExt(m_nJob, qs(name), qs(content), type);
}

void CEngineDruckJob::DefineField(std::string_view name, std::string_view content, unsigned type) {
    if (type == DruckTyp::kText) m_Engine.DefineField(m_nJob, qs(name), qs(content));
    else m_Engine.DefineFieldExt(m_nJob, qs(name), qs(content), type);
}

CWarteCursor::CWarteCursor() { An(); }
CWarteCursor::~CWarteCursor() { Aus(); }
// Qt stacks override cursors, so every set needs exactly one restore. The flag makes repeated
// calls of An or Aus harmless, and lets the destructor run after an explicit Aus. Without an
// application object nothing is set.
void CWarteCursor::An() {
    if (m_bAn || !qApp) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_bAn = true;
}
void CWarteCursor::Aus() {
    if (!m_bAn) return;
    QApplication::restoreOverrideCursor();
    m_bAn = false;
}

std::string DruckerDateiName(int nummer) {
    return GetProgramDir() + "/" + LoadString(57344) + "_PRT_" + std::to_string(nummer) + ".prt";
}

void ZeigeDruckFehler(int result, const char* call, int place, const char* module) {
    MessageBox(FormatString(195, static_cast<long>(result), call, static_cast<long>(place), module));
}

CKtrPrint::CKtrPrint(QWidget* owner, report::CReportEngine& engine) : m_pOwner(owner), m_Engine(engine) {}

int CKtrPrint::CurrentJob() noexcept { return g_nJob; }
report::CReportEngine* CKtrPrint::CurrentEngine() noexcept { return g_pEngine; }

// The occupancy mode decides both the layout and the variables: anything but 0 takes the
// multiple-occupancy form. project is filled even when no job can be opened, so a caller must test
// the returned job first.
int CKtrPrint::OpenJob(std::string& project, CKestrelDoc& doc) {
    m_strTemp = QDir::tempPath().left(260).toStdString();
    const bool mehrfach = doc.m_nBelegungsModus != 0;
    project = mehrfach ? CKestrelApp::GetProfileString("LuL", "Formular1_MF", GetProgramDir() + "/ktr_MF2.LST")
                       : CKestrelApp::GetProfileString("LuL", "Formular1", GetProgramDir() + "/ktr1.LST");
    const int job = m_Engine.JobOpen(CKestrelApp::GetProfileInt("LuL", "Sprache", 0));
    // Both values mean there is no job, so nothing below may run and there is nothing to close.
    if (job == report::kKeinJob || job == report::kNichtVerfuegbar) return job;
    m_Engine.SetOption(job, 32, 1);
    m_Engine.SetNotificationCallback(job, KtrPrintNotify);
    m_Engine.SetOption(job, 6, 0x58000000);
    // The document goes in as an integer, and KtrPrintNotify casts its user value back to
    // CKestrelDoc. The document must therefore outlive the job.
    m_Engine.SetOption(job, 7, reinterpret_cast<std::intptr_t>(&doc));
    m_Engine.SetOption(job, 0, 1);
    m_Engine.SetOption(job, 20, 1);
    m_Engine.SetOption(job, 20, 1);
    m_Engine.SetOptionString(job, 12, "cm32l7ex.llx");
    m_Engine.PreviewSetTempPath(job, qs(m_strTemp));
    for (int action : {0, 115, 116}) m_Engine.ViewerProhibitAction(job, action);

    CEngineDruckJob dj(m_Engine, job);
    // Variables are declared after this start call and table fields after DefineFieldStart below.
    // All of it happens before PrintStart, so the designer also sees the complete set.
    m_Engine.DefineVariableStart(job);
    DefineKopfVariablen(dj, doc);
    DefineAbschnittVariablen(dj, doc);
    // Results, and the two groups after them, are declared for single occupancy only; results
    // additionally need a finished calculation.
    if (!mehrfach) {
        if (CalculatedFlag() != 0) DefineErgebnisVariablen(doc, dj);
        DefineNlvVariablen(doc, dj);
        DefineWrzVariablen(doc, dj);
    }
    m_Engine.DefineFieldStart(job);
    DefineTabellenFelder(dj, true);
    DefineSchlussVariablen(dj);  // "FormArt" from "LuL"/"Formular" as read above
    return job;
}

bool CKtrPrint::SetPrinterByName(int job, const std::string& project, const std::string& printer) {
    // A printer the system does not know leaves the project's printer as it is.
    if (!m_Engine.DruckerVorhanden(qs(printer))) return false;
    return m_Engine.SetPrinterInPrinterFile(job, 2, qs(project), -1, qs(printer)) == report::kOk;
}

// The order is fixed: open the job, set export or printer, collect the lines, start, choose the
// options, print the pages, finish. Each return after a successful OpenJob leaves the job closed,
// either here or in a druckschritt step.
bool CKtrPrint::PrintJob(int mode, CKestrelDoc& doc, const std::string& formatIn, const std::string& fileIn,
                         const std::string& folderIn) {
    // Its destructor restores the cursor on every return. The explicit Aus calls only free the
    // cursor earlier, before a message or dialog appears.
    CWarteCursor warten;
    std::string format = formatIn, file = fileIn, folder = folderIn;
    const int designer = CKestrelApp::GetProfileInt("LuL", "Designer", 0);
    const int detail = CKestrelApp::GetProfileInt("LuL", "Detail", 0);
    const int formular = CKestrelApp::GetProfileInt("LuL", "Formular", 0);
    std::string project;
    const int job = OpenJob(project, doc);
    if (job == report::kKeinJob || job == report::kNichtVerfuegbar) {
        warten.Aus();
        MessageBox(10091);
        return false;
    }
    g_nJob = job;
    g_pEngine = &m_Engine;
    // A local object, so that the file-level job and engine are cleared on each return below, the
    // early ones included.
    struct Ende {
        ~Ende() {
            g_nJob = 0;
            g_pEngine = nullptr;
        }
    } ende;
    const QString prj = qs(project);

    int option = report::kMitDialog;
    bool dialog = false;
    switch (mode) {
        case DruckModus::kDrucker1:
        case DruckModus::kDrucker2:
        case DruckModus::kStandard:
        case DruckModus::kDruckerName: option = report::kAufDrucker; break;
        case DruckModus::kVorschau: option = report::kVorschau; break;
        case DruckModus::kAutomatik:
        case DruckModus::kExport: break;
        default: dialog = true; break;  // 4 and any other
    }
    // In this mode format holds a printer name. It is moved out and the three strings are emptied,
    // as a non-empty format would start the export settings below with the printer's name as the
    // format.
    if (mode == DruckModus::kDruckerName) {
        const std::string printer = format;
        format.clear();
        file.clear();
        folder.clear();
        // The result is not needed: for an unknown printer the output goes on with the project's
        // own printer.
        SetPrinterByName(job, project, printer);
    }
    // A non-empty format alone decides on an export, whatever the mode. The file name, folder and
    // quiet flag are set before PrintStart.
    if (!format.empty()) {
        const QString f = qs(format);
        m_Engine.XSetParameter(job, 1, f, "Export.File", qs(file));
        m_Engine.XSetParameter(job, 1, f, "Export.Path", qs(folder));
        m_Engine.XSetParameter(job, 1, f, "Export.Quiet", "1");
        if (format == "PDF") m_Engine.XSetParameter(job, 1, "PDF", "PDF.FontMode", "1");
        else m_Engine.XSetParameter(job, 1, f, "Picture.BitsPerPixel", "1");
    }

    // The output lines of every producer, with one running group counter.
    m_Zeilen.clear();
    int counter = 0;
    const bool mehrfach = doc.m_nBelegungsModus != 0;
    // A document without a head adds no lines here; the room and basic data below still follow.
    // With multiple occupancy the proof lines come ahead of the head's own.
    if (CSKopf* kopf = doc.GetKopf()) {
        if (mehrfach) kopf->PrintNachweis(counter, 0, m_Zeilen);
        kopf->PrintAll(m_Zeilen, counter, 0);
        kopf->m_Muendung.AddAusgabe(m_Zeilen, counter);
    }
    if (!mehrfach || doc.m_nEinRaum != 0) doc.m_AufRaum.AddAusgabe(m_Zeilen, counter);
    doc.m_AufBau.m_Grunddaten.ListWerte(m_Zeilen, counter);
    if (detail == 1 && mehrfach) doc.AddInterneWerte(m_Zeilen, counter);
    if (detail == 1 && !mehrfach)
        if (CSKopf* kopf = doc.GetKopf()) kopf->WriteAusgabeAll(m_Zeilen, counter);

    // The designer runs before PrintStart, so the print uses the layout as it was left there. An
    // error is only reported and the output goes on.
    if (designer != 0 && m_Engine.DefineLayout(job, m_pOwner, "Designer", 2, prj) < 0)
        MessageBox("Error by calling LlDefineLayout", MsgButtons::Ok, MsgIcon::Warning);

    const int start = m_Engine.PrintStart(job, 2, prj, option, 0);
    if (!format.empty()) {
        m_Engine.PrintSetOptionString(job, 2, qs(format));
    } else {
        m_Engine.SetOptionString(job, 18, "PRN;FILE;HTML;RTF;PICTURE_JPEG;PDF");
        m_Engine.SetOptionString(job, 2, "RTF");
    }
    // Nothing was started, so the job is closed without PrintEnd.
    if (start < 0) {
        warten.Aus();
        ZeigeDruckFehler(start, "LlPrintStart", 426, "ktrprint");
        m_Engine.JobClose(job);
        return false;
    }
    // Printer 1 or 2 brings its own configuration file, for mode 1 the one ending in "_PRT_1.prt".
    // Other modes go back to the default printer, except a printer chosen by name, which the reset
    // would undo, and a PDF export.
    if (mode == DruckModus::kDrucker1 || mode == DruckModus::kDrucker2)
        m_Engine.PrintCopyPrinterConfiguration(job, qs(DruckerDateiName(mode)), 2);
    else if (mode != DruckModus::kDruckerName && format != "PDF")
        m_Engine.SetPrinterToDefault(job, 2, prj);
    m_Engine.PrintSetOption(job, 0, -32768);
    m_Engine.PrintSetOption(job, 1, -32768);
    // On a cancel Optionen has already ended and closed the job; closing it here would do so
    // twice.
    if (dialog && !druckschritt::Optionen(m_Engine, job, m_pOwner, doc, warten)) return false;
    m_Engine.PrintSetOption(job, 1, 1);

    // The remark, then the proof page.
    std::string bemerkung = doc.m_Bemerkung.GetValue();
    // Placeholders are replaced in a local copy, so the document keeps its remark as entered.
    ReplacePlatzhalter(bemerkung, DruckProjektVon(doc));
    druckschritt::Bemerkung(m_Engine, job, bemerkung);
    // A layout can tell the two kinds of page apart by "FktNW": "1" for the proof page, "0" for
    // the table page below. It must be set before the Print that puts the page out.
    m_Engine.DefineVariable(job, "FktNW", "1");
    m_Engine.Print(job);

    CEngineDruckJob dj(m_Engine, job);
    // Single occupancy gets the main table only when the profile's "Formular" is not 0; multiple
    // occupancy always gets it.
    if (formular != 0 || mehrfach) {
        m_Engine.DefineVariable(job, "FktNW", "0");
        m_Engine.Print(job);
        PrintTabelle(dj, m_Zeilen, DruckTabelle::kHaupt);
    }
    // The composite holds rooms once it was entered (its status turned valid).
    if (doc.m_LuftVerbund.GetStatus() == kStatusValid)
        PrintRaumLuft(dj, m_Zeilen, [&doc](AusgabeZeilen& lines, int& c) { doc.m_LuftVerbund.AddAusgabe(lines, c); });
    if (doc.GetSauger()) {
        // Switched off before the fan's sheet, so that its pages do not carry the room-air part as
        // well.
        m_Engine.DefineVariableExt(job, "RaumLuft", "0", report::kTypBoolean);
        PrintSauger(dj, m_Zeilen, [&doc](AusgabeZeilen& lines, int& c) { doc.m_Sauger.Datenblatt(c, lines); });
    }
    return druckschritt::Abschluss(m_Engine, job, option == report::kVorschau, prj, qs(m_strTemp), m_pOwner, 625,
                                   "ktrprint", warten);
}

namespace druckschritt {

bool Optionen(report::CReportEngine& engine, int job, QWidget* parent, const CKestrelDoc& doc, CWarteCursor& warten) {
    // The dialog needs the normal cursor. It is turned on again only when the output continues;
    // after a cancel the caller's destructor finds nothing left to restore.
    warten.Aus();
    const std::string titel = LoadString(10625) + " " + doc.m_Projekt.m_Nummer.GetValue();
    if (engine.PrintOptionsDialog(job, parent, qs(titel)) < 0) {
        engine.PrintEnd(job, 0);
        engine.JobClose(job);
        return false;
    }
    warten.An();
    return true;
}

void Bemerkung(report::CReportEngine& engine, int job, const std::string& bemerkung) {
    // A page is begun before the remark is defined as a field. PrintFields then reports a full
    // page as long as text is left, and each report opens a further page for the same remark.
    engine.Print(job);
    engine.DefineFieldExt(job, "Bemerkung", qs(bemerkung), report::kTypRtf);
    while (engine.PrintFields(job) == report::kSeiteVoll) engine.Print(job);
    engine.DefineVariableExt(job, "Kopfdruck", "0", report::kTypBoolean);
    engine.DefineVariableExt(job, "Bemerk", "0", report::kTypBoolean);
}

// Must be the last step for a job, as it closes it. Even after a failed end the preview is tried,
// the printer reset and the job closed. The result depends on PrintEnd alone, so a preview that
// could not be shown still returns true.
bool Abschluss(report::CReportEngine& engine, int job, bool vorschau, const QString& project, const QString& temp,
               QWidget* parent, int vorschauStelle, const char* modul, CWarteCursor& warten) {
    // A target that failed (a folder that cannot be written, a full disk, no printer) is said.
    const int schluss = engine.PrintEnd(job, 0);
    if (schluss < 0) {
        warten.Aus();
        ZeigeDruckFehler(schluss, "LlPrintEnd", 0, modul);
    }
    if (vorschau) {
        warten.Aus();
        const int r = engine.PreviewDisplay(job, project, temp, parent);
        if (r != 0) ZeigeDruckFehler(r, "LlPreviewDisplay", vorschauStelle, modul);
        // Only after the display call has returned, because the preview reads these files.
        engine.PreviewDeleteFiles(job, project, temp);
    }
    engine.SetPrinterToDefault(job, 2, project);
    engine.JobClose(job);
    return schluss >= 0;
}

}  // namespace druckschritt

// Drawn once, on the first call, and shared from then on by reference. The pen's alpha of 18 out
// of 255 leaves the text at about 7 percent.
const QImage& Wasserzeichen() {
    static const QImage bild = [] {
        QImage b(800, 1100, QImage::Format_ARGB32);
        b.fill(Qt::transparent);
        QPainter p(&b);
        QFont f("Sans");
        f.setPixelSize(140);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(0, 0, 0, 18));
        // Moves the origin to the middle of the 800 by 1100 picture, so that the rotation turns
        // about the centre. The text rectangle lies evenly around that point, from -700 to 700
        // across.
        p.translate(400, 550);
        p.rotate(-55);
        p.drawText(QRect(-700, -100, 1400, 200), Qt::AlignCenter, "KESTREL");
        return b;
    }();
    return bild;
}

void DruckeFuss(QPainter& painter, const QRect& r, const std::string& links, int seite) {
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(r.topLeft(), r.topRight());
    QFont f("Sans");
    f.setPixelSize(40);
    painter.setFont(f);
    painter.drawText(r, Qt::AlignLeft | Qt::AlignBottom, qs(links));
    painter.drawText(r, Qt::AlignRight | Qt::AlignBottom, qs(FormatString(10094, seite)));
}

namespace {
// The sketches set their own transform: they draw into the rectangle in the
// page's device units, and the page's painter is restored afterwards.
template <class Zeichne>
void ImGeraet(report::ObjektNotiz& n, CKestrelDoc& doc, Zeichne zeichne) {
    // A sketch object of another type gives null here, and then nothing is drawn.
    auto* s = dynamic_cast<CSkizze*>(&doc.Skizze());
    if (!s || !n.painter) return;
    QPainter& p = *n.painter;
    // Has to be mapped before the transform is reset. With a page scaled by 2, a rectangle at (10,
    // 10) sized 100 by 50 becomes (20, 20) sized 200 by 100.
    const QRect geraet = p.transform().mapRect(n.rechteck);
    p.save();
    p.resetTransform();
    zeichne(*s, p, geraet);
    p.restore();
}

void DruckeSkizzeMF(report::ObjektNotiz& n, CKestrelDoc& doc) {
    ImGeraet(n, doc, [](CSkizze& s, QPainter& p, QRect r) { s.PrintSketchMF(p, r); });
}
}  // namespace

// The index is taken by value into the lambda; -1, for example, becomes 0. Without a head there is
// no result to draw, and the object stays empty.
void DruckeSkizze(report::ObjektNotiz& n, CKestrelDoc& doc) {
    const CSKopf* kopf = doc.GetKopf();
    if (!kopf) return;
    const int index = std::max(kopf->GetErgebnisse().GetMainErgebnisIndex(), 0);
    ImGeraet(n, doc, [index](CSkizze& s, QPainter& p, QRect r) { s.PrintSketch(p, r, index); });
}


// Uses the painter unchecked, so the caller must have made sure there is one, as KtrPrintNotify
// does. Without a database the diagram gets a null table.
void DruckeSaugerDiagramm(report::ObjektNotiz& n, const CSauger& s) {
    // The diagram's own values from the fan, as its page hands them over.
    ui::CWndDiagSauger d;
    d.SetzeSauger(s);
    CDatenbank* db = GetDatenbank();
    d.m_pTable = db ? db->Sauger() : nullptr;
    QPainter& p = *n.painter;
    p.save();
    p.setPen(QPen(Qt::black, 1));
    d.Print(p, n.rechteck);
    p.restore();
}

// A known name is drawn in the call with vorher set and answered with 1; its other call answers 0
// and draws nothing. The empty result differs from 0, so a caller can still choose its own answer
// for a foreign name.
std::optional<int> GemeinsamesObjekt(report::ObjektNotiz& n, CKestrelDoc& doc, const std::string& version, int seite) {
    if (n.name == "FunktionSkizzeMF") {
        if (!n.vorher) return 0;
        DruckeSkizzeMF(n, doc);
        return 1;
    }
    if (n.name == "FUSS") {
        if (!n.vorher) return 0;
        const std::string links = Anwender().name1 + FormatString(10093, version) + doc.m_Projekt.m_Nummer.GetValue();
        DruckeFuss(*n.painter, n.rechteck, links, seite);
        return 1;
    }
    if (n.name == "Watermark") {
        if (!n.vorher) return 0;
        // The profile can switch the picture off, and the answer stays 1 either way.
        if (CKestrelApp::GetProfileInt("LuL", "Wasser", 1) != 0) n.painter->drawImage(n.rechteck, Wasserzeichen());
        return 1;
    }
    return std::nullopt;
}

int KtrPrintNotify(int code, report::ObjektNotiz& n, std::intptr_t user) {
    auto* doc = reinterpret_cast<CKestrelDoc*>(user);
    if (code == report::kNotifyHilfe) return 1;
    // Everything below relies on this test: the document and the painter are dereferenced without
    // another look.
    if (code != report::kNotifyObjekt || !doc || !n.painter) return 0;
    if (n.name == "FunktionSkizze") {
        if (n.vorher) DruckeSkizze(n, *doc);
        return 0;
    }
    // Drawn in the call after the layout, unlike the sketch, fan diagram and footer, so that it
    // lies on top.
    if (n.name == "VBLuft") {  // over what the layout drew there
        if (!n.vorher) DrawRaumSkizze(doc->m_LuftVerbund, *n.painter, n.rechteck);
        return 0;
    }
    if (n.name == "Rauchsauger") {
        if (!n.vorher) return 0;
        DruckeSaugerDiagramm(n, doc->m_Sauger);
        return 1;
    }
    const report::CReportEngine* engine = CKtrPrint::CurrentEngine();
    // Falls back to page 0 when no output is running, for instance if the callback comes before
    // PrintJob has set the engine.
    const int seite = engine ? engine->PrintGetCurrentPage(CKtrPrint::CurrentJob()) : 0;
    return GemeinsamesObjekt(n, *doc, std::string(kProgramVersion), seite).value_or(0);
}

}  // namespace kestrel
