/*
 * Prints or previews an order form through the report engine. PrintOrderForm opens a job, declares
 * fields and variables, optionally opens the layout designer, then starts the print and feeds it
 * ten rows. The job number ties all engine calls together, and every way out after a successful
 * open has to close it. The variables are supplied by one helper, which runs twice in a job.
 */
#include "output/print/DblPrint.h"

#include "app/start/StartValues.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/Prompter.h"
#include "foundation/tables/Datenbank.h"
#include "foundation/util/Paths.h"
#include "platform/text/Format.h"

namespace kestrel {

namespace {
QString qs(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

// The engine is held by reference and the owner by plain pointer; both must outlive this object.
CDblPrint::CDblPrint(QWidget* owner, std::string project, std::string title, report::CReportEngine& engine)
    : m_pOwner(owner), m_strProject(std::move(project)), m_strTitle(std::move(title)), m_Engine(engine) {}

// The names are what a layout refers to, so renaming one here leaves its place in the layout
// without a value. Without a database the version goes in as 0.
void CDblPrint::variablen(int job, const BestellAdressen& a) {
    m_Engine.DefineVariableStart(job);
    const std::pair<const char*, const std::string*> texte[] = {
        {"Name1", &a.name1},         {"Name2", &a.name2},     {"Str", &a.str},         {"PLZOrt", &a.plzOrt},
        {"TEL", &a.tel},             {"FAX", &a.fax},         {"BestName1", &a.bestName1}, {"BestStr", &a.bestStr},
        {"BestOrt", &a.bestOrt},     {"BestFax", &a.bestFax}};
    for (const auto& [name, wert] : texte) m_Engine.DefineVariable(job, name, qs(*wert));
    m_Engine.DefineVariable(job, "Version", qs(std::string(kProgramVersion)));
    CDatenbank* db = GetDatenbank();
    m_Engine.DefineVariable(job, "VersionDB", QString::number(db ? db->ReadHeatGenDbVersion() : 0));
    m_Engine.DefineVariable(job, "Prog", "brx6130k");
}

void CDblPrint::PrintOrderForm(int vorschau, const BestellAdressen& adressen) {
    // The same path names the layout for the designer and the print, and later the preview to show
    // and delete.
    const QString project = qs(GetDatabasePath() + "/" + m_strProject);
    const int designer = CKestrelApp::GetProfileInt("LuL", "Designer", 0);
    const int job = m_Engine.JobOpen(-1);
    if (job == report::kKeinJob || job == report::kNichtVerfuegbar) {
        MessageBox("Kann Druckmodul nicht initialisieren");
        return;
    }
    m_Engine.SetOption(job, 0, 1);
    m_Engine.SetOption(job, 1, 1);
    for (int action : {0, 115, 116}) m_Engine.ViewerProhibitAction(job, action);
    m_Engine.DefineFieldStart(job);
    // The fields get their own names as first values, so that they are known to the designer and
    // at the print start; the row loop puts in the numbers.
    for (const char* feld : {"X", "Y", "Z"}) m_Engine.DefineField(job, feld, feld);
    variablen(job, adressen);
    // A failing designer is only reported; the print goes on with the layout as it is.
    if (designer != 0 && m_Engine.DefineLayout(job, m_pOwner, "Designer", 2, project) < 0)
        MessageBox("Error by calling LlDefineLayout", MsgButtons::Ok, MsgIcon::Warning);
    const int start = m_Engine.PrintStart(job, 2, project, vorschau ? report::kVorschau : report::kAufDrucker, 0);
    if (start < 0) {
        MessageBox(text::Format("Fehler bei %s: (nRet=%d, Zeile %d, Datei %s)", "LlPrintStart", start, 116, "dblprint"));
        m_Engine.JobClose(job);
        return;
    }
    m_Engine.PrintSetOption(job, 0, -32768);
    m_Engine.PrintSetOption(job, 1, -32768);
    // Only a real print asks for options. The print has already started here, so a cancelled
    // dialog needs PrintEnd as well as JobClose, while the failed start above needs only JobClose.
    if (!vorschau && m_Engine.PrintOptionsDialog(job, m_pOwner, qs(m_strTitle)) < 0) {
        m_Engine.PrintEnd(job, 0);
        m_Engine.JobClose(job);
        return;
    }
    m_Engine.PrintSetOption(job, 1, 1);
    variablen(job, adressen);
    m_Engine.Print(job);
    // All three fields carry the row number, from 0 to 9.
    for (int i = 0; i <= 9; ++i) {
        for (const char* feld : {"X", "Y", "Z"}) m_Engine.DefineField(job, feld, QString::number(i));
        m_Engine.PrintFields(job);
    }
    m_Engine.PrintFieldsEnd(job);
    m_Engine.PrintEnd(job, 0);
    // The preview can be shown only after PrintEnd. Its files are deleted after the display call
    // even when that failed, and while the job is still open.
    if (vorschau) {
        const int r = m_Engine.PreviewDisplay(job, project, QString(), m_pOwner);
        if (r != 0) MessageBox(text::Format("Fehler %d bei %s in %d Datei %s", r, "LlPreviewDisplay", 179, "dblprint"));
        m_Engine.PreviewDeleteFiles(job, project, QString());
    }
    m_Engine.JobClose(job);
}

}  // namespace kestrel
