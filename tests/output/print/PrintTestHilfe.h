/*
 * Swaps the report engine's dialogs for callbacks that record what they were given and return
 * preset answers, so a print run opens no window. The fixture installs them once in SetUp; a test
 * then sets the answer members, prints, and reads the recorded members and the engine's trace. The
 * trace helpers compare prefixes, so a call can be named without its arguments.
 */
#pragma once
// Shared by the print tests: the standard system with an engine whose
// windows answer from a script, and searches in the engine's call trace.

#include "platform/report/ReportDialoge.h"
#include "platform/report/ReportEngine.h"
#include "tests/app/AnlageFixture.h"

#include <QProcess>
#include <QStandardPaths>

#include <string>
#include <vector>

namespace kestrel::test {

// Position of the first call at or after from that starts with text; -1 none.
inline int Stelle(const std::vector<std::string>& trace, const std::string& text, int from = 0) {
    for (int i = std::max(0, from); i < static_cast<int>(trace.size()); ++i)
        if (trace[static_cast<std::size_t>(i)].rfind(text, 0) == 0) return i;
    return -1;
}
inline int Anzahl(const std::vector<std::string>& trace, const std::string& text) {
    int n = 0;
    for (const auto& t : trace) n += t.rfind(text, 0) == 0 ? 1 : 0;
    return n;
}
// The calls appear in this order (others may lie between them).
inline ::testing::AssertionResult InFolge(const std::vector<std::string>& trace, const std::vector<std::string>& calls) {
    // Next index to search, one past the last match, so a call listed twice needs two entries: {A,
    // A} against the trace A, B matches at 0 and then fails from 1.
    int at = 0;
    for (const auto& c : calls) {
        const int i = Stelle(trace, c, at);
        if (i < 0) {
            std::string all;
            for (const auto& t : trace) all += "  " + t + "\n";
            return ::testing::AssertionFailure() << "missing in order: " << c << "\n" << all;
        }
        at = i + 1;
    }
    return ::testing::AssertionSuccess();
}

inline QString PdfText(const QString& datei) {
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    // Empty stands for a missing tool as well as for a PDF without text.
    if (pdftotext.isEmpty()) return {};
    QProcess p;
    p.start(pdftotext, {"-layout", datei, "-"});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

class PrintTest : public AnlageTest {
protected:
    void SetUp() override {
        AnlageTest::SetUp();
        // The callbacks read the answer members when they are called, so a test may still change
        // them after SetUp.
        report::ReportDialoge d;
        d.optionen = [this](QPrinter&, QWidget*, const QString& titel) {
            optionen.push_back(titel.toStdString());
            return optionenAntwort;
        };
        d.designer = [this](const QString&, const std::vector<report::Deklaration>&, QWidget*) {
            ++designer;
            return 0;
        };
        d.vorschau = [this](const std::vector<QImage>& seiten, QWidget*, const QString&) {
            vorschauSeiten = static_cast<int>(seiten.size());
            return 0;
        };
        d.druckerWahl = [this](QWidget*) { return druckerAntwort; };
        engine.SetDialoge(d);
        engine.SetDruckerImSpeicher(true);
    }
    const std::vector<std::string>& Trace() const { return engine.Trace(); }

    report::CReportEngine engine;
    std::vector<std::string> optionen;
    int optionenAntwort = 0;
    int designer = 0;
    int vorschauSeiten = 0;
    std::optional<QString> druckerAntwort;
};

}  // namespace kestrel::test
