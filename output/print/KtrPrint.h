#pragma once
// The printed proof of a calculated system: one job per output (printer,
// printer 1 or 2, preview, PDF or RTF export, designer), its variables and
// table fields, the page sequence of remark, proof page and tables, and
// the callback that draws sketch, footer and watermark into the layout.

#include "calc/ausgabe/AusgabeZeile.h"
#include "output/texte/DruckJob.h"
#include "platform/report/ReportEngine.h"

#include <QImage>
#include <QString>

#include <optional>
#include <string>

class QWidget;

namespace kestrel {

class CKestrelDoc;

// The job interface of the table loop over one engine job.
class CEngineDruckJob : public IDruckJob {
public:
    CEngineDruckJob(report::CReportEngine& engine, int job) : m_Engine(engine), m_nJob(job) {}
    void DefineVariable(std::string_view name, std::string_view content, unsigned type) override;
    void DefineField(std::string_view name, std::string_view content, unsigned type) override;
    int PrintFields() override { return m_Engine.PrintFields(m_nJob); }
    int Print() override { return m_Engine.Print(m_nJob); }
    int PrintFieldsEnd() override { return m_Engine.PrintFieldsEnd(m_nJob); }

private:
    report::CReportEngine& m_Engine;
    int m_nJob;
};

// Print modes of CKtrPrint::PrintJob.
namespace DruckModus {
inline constexpr int kAutomatik = 0, kDrucker1 = 1, kDrucker2 = 2, kStandard = 3, kDialog = 4, kVorschau = 5,
                     kDruckerName = 6, kExport = 7;
}

class CKtrPrint {
public:
    explicit CKtrPrint(QWidget* owner, report::CReportEngine& engine = report::CReportEngine::Instance());

    // One complete output; in mode 6 format is the printer's name. True when
    // the pages reached their target whole (an export: the file is in place).
    bool PrintJob(int mode, CKestrelDoc& doc, const std::string& format, const std::string& file,
                  const std::string& folder);
    // Chooses the layout (handed back in project), opens a job and declares
    // everything the layout can use; the job, or -1 / -101 without an engine.
    int OpenJob(std::string& project, CKestrelDoc& doc);
    // The named printer becomes the project's printer.
    bool SetPrinterByName(int job, const std::string& project, const std::string& printer);

    // The job being printed, for the callback's page number; 0 when none.
    static int CurrentJob() noexcept;
    static report::CReportEngine* CurrentEngine() noexcept;

    AusgabeZeilen m_Zeilen;

private:
    QWidget* m_pOwner;
    report::CReportEngine& m_Engine;
    std::string m_strTemp;
};

// The drawing callback: the user-drawn objects of the proof's layouts.
int KtrPrintNotify(int code, report::ObjektNotiz& record, std::intptr_t document);

// The printer file of printer 1 or 2: program folder, title, "_PRT_n.prt".
std::string DruckerDateiName(int nummer);
class CSauger;
// The fan's diagram into the object's rectangle.
void DruckeSaugerDiagramm(report::ObjektNotiz& record, const CSauger& fan);
// The single-occupancy sketch of the head's main result record into the
// object's rectangle (a negative index counts as 0).
void DruckeSkizze(report::ObjektNotiz& record, CKestrelDoc& doc);
// The objects both printouts draw alike ("FunktionSkizzeMF", "FUSS",
// "Watermark"): the callback's answer; nothing for any other name.
std::optional<int> GemeinsamesObjekt(report::ObjektNotiz& record, CKestrelDoc& doc, const std::string& version, int seite);
// The watermark picture ("WATER").
const QImage& Wasserzeichen();
// Footer of a page: a line at the top, the left text at the bottom left and
// "Seite -%2d-" of the page at the bottom right.
void DruckeFuss(QPainter& painter, const QRect& rect, const std::string& links, int seite);
// Messages 195 of a failed engine call.
void ZeigeDruckFehler(int result, const char* call, int place, const char* module);
// Wait cursor for the scope.
class CWarteCursor {
public:
    CWarteCursor();
    ~CWarteCursor();
    void Aus();
    void An();

private:
    bool m_bAn = false;
};

// The steps both printouts take alike.
namespace druckschritt {
// The options dialog titled with the project number; false (job ended and
// closed) when it was cancelled.
bool Optionen(report::CReportEngine& engine, int job, QWidget* parent, const CKestrelDoc& doc, CWarteCursor& warten);
// The remark as rich-text rows over as many pages as it needs; then the
// letterhead and the remark part end.
void Bemerkung(report::CReportEngine& engine, int job, const std::string& bemerkung);
// The end of the pages (a failed target is said), the preview when asked,
// the printer back to the default and the job closed. False when the target failed.
bool Abschluss(report::CReportEngine& engine, int job, bool vorschau, const QString& project, const QString& temp,
               QWidget* parent, int vorschauStelle, const char* modul, CWarteCursor& warten);
}  // namespace druckschritt

}  // namespace kestrel
