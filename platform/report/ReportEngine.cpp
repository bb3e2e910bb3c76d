/*
 * Offers a handle-based print interface: calls find their job in a map by number, pass the work to
 * it and answer with a result code, kKeinJob for an unknown handle. Variables, fields and options
 * are collected in the job, PrintStart loads the project, and Print, PrintFields and
 * PrintFieldsEnd work only between it and PrintEnd. PrintEnd copies the contents and preview pages
 * into the engine, where PreviewDisplay finds them. The printer chosen for a project is kept in a
 * small INI file beside it. The windows come from replaceable callbacks, and the calls leave a
 * trace of their arguments.
 */
#include "platform/report/ReportEngine.h"

#include "platform/report/ReportSeite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSettings>

namespace kestrel::report {

namespace {

// These three helpers format trace arguments; quotes inside the text are not escaped.
std::string q(const QString& text) { return '"' + text.toStdString() + '"'; }
std::string n(long long wert) { return std::to_string(wert); }
// Pads to eight digits, so 255 becomes 0x000000FF; ten characters and the terminator fit the
// buffer.
std::string hex(unsigned wert) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08X", wert);
    return buffer;
}

// Only the last suffix is replaced: "brief.alt.lst" gives "brief.alt.prn" in the same folder.
QString druckerDateiVon(const QString& project) {
    const QFileInfo info(project);
    return info.dir().filePath(info.completeBaseName() + ".prn");
}

// A missing file and a file without a name both give an empty string, which callers take as "no
// printer chosen".
QString leseDrucker(const QString& datei) {
    if (!QFile::exists(datei)) return {};
    return QSettings(datei, QSettings::IniFormat).value("Drucker/Name").toString();
}

bool schreibeDrucker(const QString& datei, const QString& name) {
    QSettings s(datei, QSettings::IniFormat);
    s.setValue("Drucker/Name", name);
    // Forces the write now, so that status() below can report a file that could not be written.
    s.sync();
    return s.status() == QSettings::NoError;
}

}  // namespace

QStringList DruckInhalt::SeitenText(int seite) const {
    QStringList out;
    for (const auto& e : eintraege)
        if (e.seite == seite) out << e.texte;
    return out;
}

// Texts of one entry are joined by blanks and entries by line ends: {"a", "b"} and {"c"} give "a
// b", then "c" on a new line.
QString DruckInhalt::AllerText() const {
    QStringList out;
    for (const auto& e : eintraege) out << e.texte.join(' ');
    return out.join('\n');
}

CReportEngine::CReportEngine() : m_Dialoge(StandardDialoge()) {}
CReportEngine::~CReportEngine() = default;

CReportEngine& CReportEngine::Instance() {
    static CReportEngine engine;
    return engine;
}

// The map owns the job, so the pointer is good only until JobClose erases that handle. Adding
// other jobs does not move it.
CReportJob* CReportEngine::job(int handle) const {
    const auto it = m_Jobs.find(handle);
    return it == m_Jobs.end() ? nullptr : it->second.get();
}

// With in-memory printers the test list alone decides and the system is not asked. Otherwise an
// empty name counts as no printer.
bool CReportEngine::DruckerVorhanden(const QString& name) const {
    if (m_bDruckerImSpeicher) return m_TestDrucker.contains(name);
    return !name.isEmpty() && !QPrinterInfo::printerInfo(name).isNull();
}

QString CReportEngine::ProjektDrucker(const QString& project) { return leseDrucker(druckerDateiVon(project)); }
QString CReportEngine::DruckerDatei(const QString& datei) { return leseDrucker(datei); }

int CReportEngine::JobOpen(int sprache) {
    trace("JobOpen(" + n(sprache) + ")");
    // Checked before a number is taken, so a refused open uses up no handle.
    if (!m_bVerfuegbar) return kNichtVerfuegbar;
    const int handle = m_nNaechster++;
    auto neu = std::make_unique<CReportJob>(handle);
    // The job gets the printer mode as it is at opening; changing the engine's flag later does not
    // reach it from here.
    neu->m_bDruckerImSpeicher = m_bDruckerImSpeicher;
    m_Jobs.emplace(handle, std::move(neu));
    return handle;
}

// Erasing destroys the job with all its settings. The engine's copies of the last contents and
// preview pages remain.
int CReportEngine::JobClose(int handle) {
    trace("JobClose()");
    return m_Jobs.erase(handle) ? kOk : kKeinJob;
}

int CReportEngine::SetOption(int handle, int option, std::intptr_t wert) {
    // Option 6 is traced in hexadecimal and option 7 as the word "user" instead of its value; the
    // rest are traced as decimal numbers. The call is traced even when the handle turns out to be
    // unknown.
    trace("SetOption(" + n(option) + ", " + (option == 6 ? hex(static_cast<unsigned>(wert)) : option == 7 ? std::string("user") : n(wert)) + ")");
    CReportJob* j = job(handle);
    if (!j) return kKeinJob;
    // Setting an option again replaces its earlier value; any number is accepted here.
    j->m_Optionen[option] = wert;
    return kOk;
}

int CReportEngine::SetOptionString(int handle, int option, const QString& wert) {
    trace("SetOptionString(" + n(option) + ", " + q(wert) + ")");
    CReportJob* j = job(handle);
    if (!j) return kKeinJob;
    j->m_OptionTexte[option] = wert;
    return kOk;
}

int CReportEngine::SetNotificationCallback(int handle, NotifyFunktion callback) {
    trace("SetNotificationCallback()");
    CReportJob* j = job(handle);
    if (!j) return kKeinJob;
    j->m_fnNotify = std::move(callback);
    return kOk;
}

int CReportEngine::PreviewSetTempPath(int handle, const QString& pfad) {
    trace("PreviewSetTempPath()");
    CReportJob* j = job(handle);
    if (!j) return kKeinJob;
    j->m_strTemp = pfad;
    return kOk;
}

int CReportEngine::ViewerProhibitAction(int handle, int aktion) {
    trace("ViewerProhibitAction(" + n(aktion) + ")");
    CReportJob* j = job(handle);
    if (!j) return kKeinJob;
    // Prohibited actions add up; there is no call here that takes one back.
    j->m_Verboten.push_back(aktion);
    return kOk;
}

// Only checks the handle; values already declared in the job stay.
int CReportEngine::DefineVariableStart(int handle) {
    trace("DefineVariableStart()");
    return job(handle) ? kOk : kKeinJob;
}

int CReportEngine::DefineVariable(int handle, const QString& name, const QString& inhalt) {
    trace("DefineVariable(" + q(name) + ", " + q(inhalt) + ")");
    CReportJob* j = job(handle);
    if (!j) return kKeinJob;
    // Type 0 stands for a plain declaration without a type. The last argument separates variables
    // (false) from fields (true), the same distinction the designer's table shows.
    j->Deklarieren(name, inhalt, 0, false);
    return kOk;
}

int CReportEngine::DefineVariableExt(int handle, const QString& name, const QString& inhalt, unsigned typ) {
    trace("DefineVariableExt(" + q(name) + ", " + q(inhalt) + ", " + hex(typ) + ")");
    CReportJob* j = job(handle);
    if (!j) return kKeinJob;
    j->Deklarieren(name, inhalt, typ, false);
    return kOk;
}

int CReportEngine::DefineVariableExtHandle(int handle, const QString& name, const QVariant& bild, unsigned typ) {
    trace("DefineVariableExtHandle(" + q(name) + ", " + hex(typ) + ")");
    CReportJob* j = job(handle);
    if (!j) return kKeinJob;
    // The picture travels in the QVariant, so the text content is left empty; the trace does not
    // mention the picture itself.
    j->Deklarieren(name, QString(), typ, false, bild);
    return kOk;
}

int CReportEngine::DefineFieldStart(int handle) {
    trace("DefineFieldStart()");
    return job(handle) ? kOk : kKeinJob;
}

int CReportEngine::DefineField(int handle, const QString& name, const QString& inhalt) {
    trace("DefineField(" + q(name) + ", " + q(inhalt) + ")");
    CReportJob* j = job(handle);
    if (!j) return kKeinJob;
    j->Deklarieren(name, inhalt, 0, true);
    return kOk;
}

int CReportEngine::DefineFieldExt(int handle, const QString& name, const QString& inhalt, unsigned typ) {
    trace("DefineFieldExt(" + q(name) + ", " + q(inhalt) + ", " + hex(typ) + ")");
    CReportJob* j = job(handle);
    if (!j) return kKeinJob;
    j->Deklarieren(name, inhalt, typ, true);
    return kOk;
}

int CReportEngine::DefineLayout(int handle, QWidget* parent, const QString& titel, int art, const QString& project) {
    trace("DefineLayout(" + q(titel) + ", " + n(art) + ", " + q(QFileInfo(project).fileName()) + ")");
    CReportJob* j = job(handle);
    if (!j) return kKeinJob;
    // The designer edits an existing file, so a missing project is refused before any window
    // opens.
    if (!QFile::exists(project)) return kLayoutFehler;
    // The designer lists what has been declared so far, so variables and fields must be defined
    // before this call. Without a designer callback the call succeeds and does nothing.
    return m_Dialoge.designer ? m_Dialoge.designer(project, j->Deklarationen(), parent) : kOk;
}

int CReportEngine::XSetParameter(int handle, int art, const QString& format, const QString& key, const QString& wert) {
    trace("XSetParameter(" + n(art) + ", " + q(format) + ", " + q(key) + ", " + q(wert) + ")");
    CReportJob* j = job(handle);
    if (!j) return kKeinJob;
    // The format is stored in upper case, so "pdf" and "PDF" share one set of parameters and
    // PrintStart can compare exactly. The key keeps its spelling and must match in case.
    j->m_Export[format.toUpper()][key] = wert;
    return kOk;
}

int CReportEngine::PrintStart(int handle, int art, const QString& project, int option, int reserve) {
    trace("PrintStart(" + n(art) + ", " + q(QFileInfo(project).fileName()) + ", " + hex(static_cast<unsigned>(option)) +
          ", " + n(reserve) + ")");
    CReportJob* j = job(handle);
    if (!j) return kKeinJob;
    // Only formats with a target file are tested: "Export.File" under "xls" is stored as "XLS" and
    // stops the start with kFormatFehler, while other parameters of that format do no harm. This
    // runs before the job starts, so a refusal leaves it unstarted by this call.
    for (const auto& [format, werte] : j->m_Export)
        if (werte.count(QStringLiteral("Export.File")) && format != "PDF" && format != "RTF") return kFormatFehler;
    if (!j->Starten(project, option, nullptr)) return kLayoutFehler;
    // Pages of the previous run are dropped only once the new one has started; a failed start
    // keeps them available.
    m_Vorschau.clear();
    return kOk;
}

int CReportEngine::PrintSetOption(int handle, int option, int wert) {
    trace("PrintSetOption(" + n(option) + ", " + n(wert) + ")");
    CReportJob* j = job(handle);
    if (!j) return kKeinJob;
    j->m_DruckOptionen[option] = wert;
    return kOk;
}

// An option never set reads as 0, the same as one set to 0.
int CReportEngine::PrintGetOption(int handle, int option) {
    trace("PrintGetOption(" + n(option) + ")");
    CReportJob* j = job(handle);
    if (!j) return kKeinJob;
    const auto it = j->m_DruckOptionen.find(option);
    return it == j->m_DruckOptionen.end() ? 0 : it->second;
}

int CReportEngine::PrintSetOptionString(int handle, int option, const QString& wert) {
    trace("PrintSetOptionString(" + n(option) + ", " + q(wert) + ")");
    CReportJob* j = job(handle);
    if (!j) return kKeinJob;
    // Only option 2, the output medium, has an effect and is checked; other options are accepted
    // and answered with kOk but not stored.
    if (option == 2) {
        const QString f = wert.toUpper();
        if (f != "PDF" && f != "RTF") return kFormatFehler;
        j->m_strMedium = f;
    }
    return kOk;
}

int CReportEngine::SetPrinterToDefault(int handle, int art, const QString& project) {
    trace("SetPrinterToDefault(" + n(art) + ", " + q(QFileInfo(project).fileName()) + ")");
    if (!job(handle)) return kKeinJob;
    const QString datei = druckerDateiVon(project);
    // An empty name means no chosen printer. Where no printer file exists that is already so, and
    // none is created.
    if (QFile::exists(datei) && !schreibeDrucker(datei, QString())) return kAusgabeFehler;
    return kOk;
}

int CReportEngine::SetPrinterInPrinterFile(int handle, int art, const QString& project, int index,
                                           const QString& drucker) {
    trace("SetPrinterInPrinterFile(" + n(art) + ", " + q(QFileInfo(project).fileName()) + ", " + n(index) + ", " +
          q(drucker) + ")");
    if (!job(handle)) return kKeinJob;
    return schreibeDrucker(druckerDateiVon(project), drucker) ? kOk : kAusgabeFehler;
}

// Direction 1 copies the project's printer name to the given file; any other value copies it back.
// The job must already have a project, since its printer file is derived from that path.
int CReportEngine::PrintCopyPrinterConfiguration(int handle, const QString& datei, int richtung) {
    trace("PrintCopyPrinterConfiguration(" + q(QFileInfo(datei).fileName()) + ", " + n(richtung) + ")");
    CReportJob* j = job(handle);
    if (!j || j->m_strProject.isEmpty()) return kKeinJob;
    const QString projektDatei = druckerDateiVon(j->m_strProject);
    if (richtung == 1) return schreibeDrucker(datei, leseDrucker(projektDatei)) ? kOk : kAusgabeFehler;
    // Without this check a missing file would read as an empty name and wipe the project's own
    // choice.
    if (!QFile::exists(datei)) return kAusgabeFehler;
    return schreibeDrucker(projektDatei, leseDrucker(datei)) ? kOk : kAusgabeFehler;
}

int CReportEngine::PrintOptionsDialog(int handle, QWidget* parent, const QString& titel) {
    trace("PrintOptionsDialog(" + q(titel) + ")");
    CReportJob* j = job(handle);
    if (!j) return kKeinJob;
    // The printer is created once and kept in the job, so what the user sets in the dialog stays
    // with that job.
    if (!j->m_pDrucker) j->m_pDrucker = std::make_unique<QPrinter>(QPrinter::HighResolution);
    const QString name = ProjektDrucker(j->m_strProject);
    // Applied before the dialog opens, so that it starts with the project's printer; without a
    // stored name the printer keeps its present one.
    if (!name.isEmpty()) j->m_pDrucker->setPrinterName(name);
    if (!m_Dialoge.optionen) return kOk;
    return m_Dialoge.optionen(*j->m_pDrucker, parent, titel) < 0 ? kAbbruch : kOk;
}

int CReportEngine::Print(int handle) {
    trace("Print()");
    CReportJob* j = job(handle);
    if (!j || !j->m_bGestartet) return kKeinJob;
    return j->Print();
}

// Traced after the work, unlike most steps, because the line includes the result code.
int CReportEngine::PrintFields(int handle) {
    CReportJob* j = job(handle);
    const int r = j && j->m_bGestartet ? j->PrintFields() : kKeinJob;
    trace("PrintFields() -> " + n(r));
    return r;
}

int CReportEngine::PrintFieldsEnd(int handle) {
    CReportJob* j = job(handle);
    const int r = j && j->m_bGestartet ? j->PrintFieldsEnd() : kKeinJob;
    trace("PrintFieldsEnd() -> " + n(r));
    return r;
}

int CReportEngine::PrintEnd(int handle, int reserve) {
    trace("PrintEnd(" + n(reserve) + ")");
    CReportJob* j = job(handle);
    if (!j) return kKeinJob;
    // Ending a job that was not started is no error and gives kOk. Ende runs before the copies
    // below, so they hold the state after it.
    const int r = j->m_bGestartet ? j->Ende() : kOk;
    // Copied out of the job so that the contents outlast JobClose.
    m_Letzter = j->m_Inhalt;
    if (j->m_nOption & kVorschau) m_Vorschau = j->m_Bilder;
    // From here Print, PrintFields and PrintFieldsEnd answer kKeinJob until the next successful
    // PrintStart.
    j->m_bGestartet = false;
    return r;
}

// An unknown handle gives 0 here, not kKeinJob.
int CReportEngine::PrintGetCurrentPage(int handle) const {
    const CReportJob* j = job(handle);
    return j ? j->m_Inhalt.seiten : 0;
}

int CReportEngine::PreviewDisplay(int handle, const QString& project, const QString&, QWidget* parent) {
    trace("PreviewDisplay(" + q(QFileInfo(project).fileName()) + ")");
    if (!job(handle)) return kKeinJob;
    // The pages belong to the engine, not to the handle: shown are those of the last preview run
    // ended, whichever job made them. Before PrintEnd has delivered pages there is nothing to
    // show, which counts as an output error.
    if (m_Vorschau.empty()) return kAusgabeFehler;
    return m_Dialoge.vorschau ? m_Dialoge.vorschau(m_Vorschau, parent, QFileInfo(project).fileName()) : kOk;
}

int CReportEngine::PreviewDeleteFiles(int handle, const QString& project, const QString&) {
    trace("PreviewDeleteFiles(" + q(QFileInfo(project).fileName()) + ")");
    if (!job(handle)) return kKeinJob;
    return kOk;  // the preview's pages live in memory; the last one stays for the window's picture
}

}  // namespace kestrel::report
