#pragma once
// The printout of the surface-temperature proof: its own layout, the
// header variables, the proof's output lines as table rows, and the
// callback that draws the diagram, the sketch, the footer and the watermark.

#include "calc/ausgabe/AusgabeZeile.h"
#include "platform/report/ReportEngine.h"

#include <string>

class QWidget;

namespace kestrel {

class CKestrelDoc;
class COberflTemp;

// The proof's output lines: the build-up group and the legend group.
void OftAusgabe(const COberflTemp& proof, int& counter, AusgabeZeilen& lines);
// "@PRJNR@", "@ANREDE@", "@ANREDENAME@" once each, found regardless of
// case; then carriage returns become blanks.
void OftPlatzhalter(std::string& text, const CKestrelDoc& doc);

class COftPrint {
public:
    explicit COftPrint(QWidget* parent, report::CReportEngine& engine = report::CReportEngine::Instance());
    ~COftPrint();
    // Mode 5 previews; any other mode prints after the options dialog.
    void Print(int mode, CKestrelDoc& doc, COberflTemp& proof);
    int OpenJob(std::string& project, CKestrelDoc& doc);
    void PrintTable(const COberflTemp& proof, int job);
    static int NotifyCallback(int code, report::ObjektNotiz& record, std::intptr_t document);

    AusgabeZeilen m_Zeilen;

private:
    QWidget* m_pParent;
    report::CReportEngine& m_Engine;
    std::string m_strTemp;
};

}  // namespace kestrel
