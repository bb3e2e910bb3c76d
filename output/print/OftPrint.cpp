/*
 * Prints the surface temperature proof: remark pages first, then a page with the diagram, then the
 * table of layers and values. Print opens the job, starts it and runs the steps shared with the
 * main proof; OftAusgabe turns the proof into table lines. The engine calls NotifyCallback for
 * user-drawn objects, and it finds the proof, job and engine in file-level values. Those hold only
 * while Print runs, so a second output must not start meanwhile.
 */
#include "output/print/OftPrint.h"

#include "app/doc/KestrelDoc.h"
#include "calc/oberfltemp/OberflTemp.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/Prompter.h"
#include "foundation/strings/StringTable.h"
#include "foundation/util/Numeric.h"
#include "foundation/util/Paths.h"
#include "output/print/KtrPrint.h"
#include "output/texte/AusgabeTabelle.h"
#include "output/texte/DruckVariablenGruppen.h"

#include <QDir>
#include <QPainter>

namespace kestrel {

namespace {

// The callback's user value is already taken by the document, so the proof has to reach it this
// way. Not owned; the caller's object must live until Print returns.
const COberflTemp* g_pProof = nullptr;  // the proof being printed, for the callback
int g_nJob = 0;
report::CReportEngine* g_pEngine = nullptr;

QString qs(const std::string& s) { return QString::fromStdString(s); }

std::string gerundet(double value, double factor) {
    CWDouble item;
    // Adding 0.0 turns a rounded negative zero into plain zero, so that no "-0" is printed.
    item.SetValue(RoundTo(value, factor) + 0.0);
    return item.GetCompactText(false);
}

}  // namespace

// Writes two groups and leaves counter at the second. Starting from 0, the table gets group 1 and
// the closing lines group 2, and a following producer would go on with 3.
void OftAusgabe(const COberflTemp& proof, int& counter, AusgabeZeilen& lines) {
    const int g = ++counter;
    AddAusgabeZeile(lines, g, 0, 0, CAusgabeZeile::kWertZeile).m_Spalte[0] = LoadString(10682);
    // Each returned row is filled before the next one is added, so the reference need not outlive
    // a growth of lines.
    CAusgabeZeile& bezug = AddAusgabeZeile(lines, g, 0, 0, CAusgabeZeile::kInfoZeile);
    bezug.m_Spalte[0] = LoadString(10683);
    bezug.m_Spalte[1] = proof.m_Schichten.Schicht(0).m_strName.GetValue();
    CAusgabeZeile& kopf = AddAusgabeZeile(lines, g, 0, 0, CAusgabeZeile::kWertZeile);
    kopf.m_Spalte[0] = LoadString(10176);
    kopf.m_Spalte[1] = LoadString(10177);
    kopf.m_Spalte[2] = LoadString(10178);
    kopf.m_Spalte[3] = LoadString(10355) + " [" + std::string(proof.m_Schichten.Schicht(0).m_dDicke.GetUnitName()) + "]";
    for (int i = 0; i < CWdw::kSchichten; ++i) {
        const SCHICHT& s = proof.m_Schichten.Schicht(i);
        // A thickness of exactly 0 marks an unused layer, which gets no row.
        if (s.m_dDicke.GetValue() == 0.0) continue;
        std::string name;
        // The first layer carries the proof's own designation and the mark (1). Indices 1 and 2
        // get (2), and the rest (3).
        if (i == 0) {
            name = proof.m_strBezeichnung + " (1)";
        } else {
            name = s.m_strName.GetValue();
            // Keeps only the part before a tab, and the whole name if there is none. "Wolle  \tx"
            // at index 1 becomes "Wolle (2)", as trailing blanks are removed before the mark is
            // added.
            name = name.substr(0, name.find('\t'));
            while (!name.empty() && name.back() == ' ') name.pop_back();
            name += i <= 2 ? " (2)" : " (3)";
        }
        CAusgabeZeile& z = AddAusgabeZeile(lines, g, 0, 0, CAusgabeZeile::kWertZeile);
        z.m_Spalte[0] = name;
        z.m_Spalte[2] = s.m_dWdw.GetCompactText(false);
        z.m_Spalte[3] = s.m_dDicke.GetCompactText(false);
    }
    const struct {
        unsigned text;
        double value, factor;
        const char* unit;
    } werte[] = {{10685, proof.m_dTAbgas, 1.0, "°C"},
                 {10686, proof.m_dTRaum, 1.0, "°C"},
                 {10120, proof.m_dAlphaInnen, 10.0, "W/(m²K)"},
                 {10121, proof.m_dAlphaAussen, 10.0, "W/(m²K)"},
                 {10687, proof.m_dTOberfl, 1.0, "°C"}};
    // The rows appear in the order of the array, each value rounded with its own factor.
    for (const auto& w : werte) {
        CAusgabeZeile& z = AddAusgabeZeile(lines, g, 0, 0, CAusgabeZeile::kWertZeile);
        z.m_Spalte[0] = LoadString(w.text);
        z.m_Spalte[1] = gerundet(w.value, w.factor);
        z.m_Spalte[CAusgabeZeile::kEinheit] = w.unit;
    }
    counter = g + 1;
    AddAusgabeZeile(lines, g + 1, 0, 0, CAusgabeZeile::kWertZeile).m_Spalte[0] = LoadString(10688);
    AddAusgabeZeile(lines, g + 1, 0, 0, CAusgabeZeile::kWertZeile).m_Spalte[0] = "  ";
}

void OftPlatzhalter(std::string& text, const CKestrelDoc& doc) { ReplaceProjektPlatzhalter(text, DruckProjektVon(doc)); }

COftPrint::COftPrint(QWidget* parent, report::CReportEngine& engine) : m_pParent(parent), m_Engine(engine) {}
COftPrint::~COftPrint() = default;

// Mirrors the main proof's job, but with its own layout and callback. A job value meaning "no
// engine" is returned before any setting, and the caller has to test for it.
int COftPrint::OpenJob(std::string& project, CKestrelDoc& doc) {
    m_strTemp = QDir::tempPath().left(260).toStdString();
    project = CKestrelApp::GetProfileString("LuL", "Formular1_OFT", GetProgramDir() + "/ktr_OFT.LST");
    const QString formArt = QString::number(CKestrelApp::GetProfileInt("LuL", "Formular", 0));
    const int job = m_Engine.JobOpen(CKestrelApp::GetProfileInt("LuL", "Sprache", 0));
    if (job == report::kKeinJob || job == report::kNichtVerfuegbar) return job;
    m_Engine.SetOption(job, 32, 1);
    m_Engine.SetNotificationCallback(job, NotifyCallback);
    m_Engine.SetOption(job, 6, 0x58000000);
    m_Engine.SetOption(job, 7, reinterpret_cast<std::intptr_t>(&doc));
    m_Engine.SetOption(job, 0, 1);
    m_Engine.SetOption(job, 20, 1);
    m_Engine.SetOption(job, 3, 1);
    m_Engine.SetOption(job, 20, 1);
    m_Engine.SetOptionString(job, 12, "cm32l7ex.llx");
    m_Engine.PreviewSetTempPath(job, qs(m_strTemp));
    m_Engine.ViewerProhibitAction(job, 115);
    m_Engine.ViewerProhibitAction(job, 116);
    CEngineDruckJob dj(m_Engine, job);
    m_Engine.DefineVariableStart(job);
    DefineKopfVariablen(dj, doc);
    DefineAbschnittVariablen(dj, doc);
    // Off at first, so the remark pages come without the temperature part; PrintTable turns it on.
    // The picture variable is declared empty, which gives the layout a name to refer to.
    m_Engine.DefineVariableExt(job, "OberflaechenT", "0", report::kTypBoolean);
    m_Engine.DefineVariableExtHandle(job, "BmpOFT", QImage(), report::kTypBild);
    m_Engine.DefineFieldStart(job);
    DefineTabellenFelder(dj, true);
    m_Engine.DefineFieldExt(job, "Bemerkung", "", report::kTypRtf);
    m_Engine.DefineVariableExt(job, "FormArt", formArt, report::kTypNumerisch);
    m_Engine.DefineVariable(job, "FktNW", "0");
    m_Engine.DefineVariableExt(job, "Bemerk", "1", report::kTypBoolean);
    return job;
}

// The flags must be set before Print, because that call puts out the page that reads them. The
// table rows follow only afterwards, built anew from the proof each time.
void COftPrint::PrintTable(const COberflTemp& proof, int job) {
    m_Engine.DefineVariableExt(job, "OberflaechenT", "1", report::kTypBoolean);
    m_Engine.DefineVariableExt(job, "OberflaechentSeite1", "0", report::kTypBoolean);
    m_Engine.Print(job);
    m_Zeilen.clear();
    int counter = 0;
    OftAusgabe(proof, counter, m_Zeilen);
    CEngineDruckJob dj(m_Engine, job);
    PrintTabelle(dj, m_Zeilen, DruckTabelle::kRaumLuft);  // kinds 2 to 4 keep "Info2", as the room-air table
}

void COftPrint::Print(int mode, CKestrelDoc& doc, COberflTemp& proof) {
    CWarteCursor warten;
    // Set ahead of OpenJob, as the callback is registered there. The failure branch below clears
    // it by hand, since the clearing object does not exist yet at that point.
    g_pProof = &proof;
    const int designer = CKestrelApp::GetProfileInt("LuL", "Designer", 0);
    std::string project;
    const int job = OpenJob(project, doc);
    if (job == report::kKeinJob || job == report::kNichtVerfuegbar) {
        warten.Aus();
        MessageBox(10091);
        g_pProof = nullptr;
        return;
    }
    g_nJob = job;
    g_pEngine = &m_Engine;
    // From here on each return clears all three values, so no later callback can reach a proof
    // that is gone.
    struct Ende {
        ~Ende() {
            g_pProof = nullptr;
            g_nJob = 0;
            g_pEngine = nullptr;
        }
    } ende;
    const QString prj = qs(project);
    // Mode 5 is the preview; any other mode goes through the options dialog.
    const bool vorschau = mode == 5;
    const int option = vorschau ? report::kVorschau : report::kMitDialog;
    if (designer != 0 && m_Engine.DefineLayout(job, m_pParent, "Designer", 2, prj) < 0)
        MessageBox("Error by calling LlDefineLayout", MsgButtons::Ok, MsgIcon::Warning);
    const int start = m_Engine.PrintStart(job, 2, prj, option, 0);
    m_Engine.SetOptionString(job, 18, "PRN;FILE;HTML;RTF;PDF");
    m_Engine.SetOptionString(job, 2, "RTF");
    // The print never began, so JobClose suffices without PrintEnd.
    if (start < 0) {
        warten.Aus();
        ZeigeDruckFehler(start, "LlPrintStart", 236, "OFTprint");
        m_Engine.JobClose(job);
        return;
    }
    m_Engine.SetPrinterToDefault(job, 2, prj);
    m_Engine.PrintGetOption(job, 3);
    m_Engine.PrintSetOption(job, 0, -32768);
    m_Engine.PrintSetOption(job, 1, -32768);
    // A cancelled dialog has already ended and closed the job, so a plain return is enough.
    if (!vorschau && !druckschritt::Optionen(m_Engine, job, m_pParent, doc, warten)) return;
    m_Engine.PrintSetOption(job, 1, 1);
    m_Engine.PrintGetOption(job, 0);
    std::string bemerkung = doc.m_Bemerkung.GetValue();
    OftPlatzhalter(bemerkung, doc);
    druckschritt::Bemerkung(m_Engine, job, bemerkung);
    PrintTable(proof, job);
    // Its result is dropped because Print returns nothing; a failed end has by then been reported
    // inside the step.
    druckschritt::Abschluss(m_Engine, job, vorschau, prj, qs(m_strTemp), m_pParent, 262, "OFTprint", warten);
}

int COftPrint::NotifyCallback(int code, report::ObjektNotiz& n, std::intptr_t user) {
    auto* doc = reinterpret_cast<CKestrelDoc*>(user);
    if (code == report::kNotifyHilfe) return 1;
    if (code != report::kNotifyObjekt || !doc || !n.painter) return 0;
    if (n.name == "OFTDruck") {
        // Drawn in the call after the layout, and only while a proof is set. The answer is 0 for
        // both calls.
        if (!n.vorher && g_pProof) {
            const QRect& r = n.rechteck;
            // The painter is passed as an integer handle. QRect's right and bottom are inclusive:
            // a left edge of 10 and a width of 100 give 109, not 110.
            g_pProof->DrawDiagram(reinterpret_cast<std::intptr_t>(n.painter), {r.left(), r.top(), r.right(), r.bottom()});
        }
        return 0;
    }
    // The occupancy plan is one of multiple occupancy: a single-occupancy chain drawn by its
    // rules lands in pieces over the proof's diagram.
    if (n.name == "FunktionSkizzeMF" && doc->m_nBelegungsModus == 0) return 1;
    // Read from this printout's own job and engine, not from those of CKtrPrint, which stay unset
    // here.
    const int seite = g_pEngine ? g_pEngine->PrintGetCurrentPage(g_nJob) : 0;
    return GemeinsamesObjekt(n, *doc, std::string(), seite).value_or(0);
}

}  // namespace kestrel
