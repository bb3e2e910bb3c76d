#pragma once
// The report engine: print jobs by handle, one function per call the print
// modules make, a trace of every call for the tests, layouts of our own
// (README.md) drawn page by page onto the printer, a PDF file, an RTF file
// or the preview. Options are kept as given; of them only the notification
// mask (option 6) and the user value (option 7) act.

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPainter;
class QPrinter;
class QWidget;

namespace kestrel::report {

// Answers of the engine.
inline constexpr int kOk = 0;
inline constexpr int kKeinJob = -1;           // unknown handle, or no engine to open
inline constexpr int kNichtVerfuegbar = -101;  // no engine at all
inline constexpr int kSeiteVoll = -998;       // the row or footer did not fit: page break, then again
inline constexpr int kAbbruch = -99;           // the user cancelled a dialog
inline constexpr int kLayoutFehler = -23;     // the layout could not be read
inline constexpr int kFormatFehler = -41;     // an export format the engine does not write
inline constexpr int kAusgabeFehler = -13;    // the target could not be opened

// Declaration types (the high bits; the low ones are kept).
inline constexpr unsigned kTypRtf = 0x01000000;
inline constexpr unsigned kTypBoolean = 0x02000000;
inline constexpr unsigned kTypNumerisch = 0x08000000;
inline constexpr unsigned kTypBild = 0x20000004;
inline constexpr unsigned kTypMetafile = 0x20000006;

// Print options of PrintStart.
inline constexpr int kAufDrucker = 0x0100;
inline constexpr int kVorschau = 0x0200;
inline constexpr int kMitDialog = 0x0800;

// Notification 20: a user-drawn object of the layout, before and after the
// engine's own drawing of it. The painter works in 1/10 mm of the page.
inline constexpr int kNotifyObjekt = 20;
inline constexpr int kNotifyHilfe = 30;
inline constexpr std::intptr_t kMaskeObjekte = 0x08000000;  // bit of option 6 for notification 20
struct ObjektNotiz {
    QString name;
    int typ = 0;
    bool vorher = true;
    QPainter* painter = nullptr;  // both device contexts of old are this one painter
    QRect rechteck;               // 1/10 mm
};
using NotifyFunktion = std::function<int(int code, ObjektNotiz& record, std::intptr_t user)>;

// A declared variable or field, as the designer lists them.
struct Deklaration {
    QString name;
    QString inhalt;
    unsigned typ = 0;
    bool feld = false;
    QVariant handle;  // pictures
};

// The windows the engine opens; tests replace them with scripted answers.
struct ReportDialoge {
    // Print options on the job's printer; negative: cancelled.
    std::function<int(QPrinter& printer, QWidget* parent, const QString& titel)> optionen;
    // The designer on the layout file beside the declarations.
    std::function<int(const QString& project, const std::vector<Deklaration>& decl, QWidget* parent)> designer;
    // The preview of the pages (pictures of 1/10 mm scaled to the screen).
    std::function<int(const std::vector<QImage>& seiten, QWidget* parent, const QString& titel)> vorschau;
    // The system's print setup: the chosen printer's name, nothing when cancelled.
    std::function<std::optional<QString>(QWidget* parent)> druckerWahl;
};
ReportDialoge StandardDialoge();

// What a finished job printed; kept after it closed, for tests and previews.
struct DruckInhalt {
    struct Eintrag {
        int seite = 0;
        bool zeile = false;  // a table row, else a text object
        bool fett = false;
        QStringList texte;
        std::vector<double> breiten;  // mm of a row's cells
    };
    std::vector<Eintrag> eintraege;
    int seiten = 0;
    QString ziel;  // "PDF", "RTF", "Vorschau", "Drucker"
    QString datei;
    QStringList SeitenText(int seite) const;
    QString AllerText() const;
};

class CReportJob;

class CReportEngine {
public:
    CReportEngine();
    ~CReportEngine();
    CReportEngine(const CReportEngine&) = delete;
    CReportEngine& operator=(const CReportEngine&) = delete;

    // The process's engine.
    static CReportEngine& Instance();

    // Tests: an engine that cannot open jobs; the windows it opens.
    void SetVerfuegbar(bool verfuegbar) noexcept { m_bVerfuegbar = verfuegbar; }
    void SetDialoge(ReportDialoge dialoge) { m_Dialoge = std::move(dialoge); }
    // Tests: printer jobs draw into memory instead of onto a printer.
    void SetDruckerImSpeicher(bool an) noexcept { m_bDruckerImSpeicher = an; }
    const ReportDialoge& Dialoge() const noexcept { return m_Dialoge; }

    // --- The calls, in the order a job makes them --------------------------
    int JobOpen(int sprache);
    int JobClose(int job);
    int SetOption(int job, int option, std::intptr_t wert);
    int SetOptionString(int job, int option, const QString& wert);
    int SetNotificationCallback(int job, NotifyFunktion callback);
    int PreviewSetTempPath(int job, const QString& pfad);
    int ViewerProhibitAction(int job, int aktion);
    int DefineVariableStart(int job);
    int DefineVariable(int job, const QString& name, const QString& inhalt);
    int DefineVariableExt(int job, const QString& name, const QString& inhalt, unsigned typ);
    int DefineVariableExtHandle(int job, const QString& name, const QVariant& handle, unsigned typ);
    int DefineFieldStart(int job);
    int DefineField(int job, const QString& name, const QString& inhalt);
    int DefineFieldExt(int job, const QString& name, const QString& inhalt, unsigned typ);
    int DefineLayout(int job, QWidget* parent, const QString& titel, int art, const QString& project);
    int XSetParameter(int job, int art, const QString& format, const QString& key, const QString& wert);
    int PrintStart(int job, int art, const QString& project, int option, int reserve);
    int PrintSetOption(int job, int option, int wert);
    int PrintGetOption(int job, int option);
    int PrintSetOptionString(int job, int option, const QString& wert);
    int SetPrinterToDefault(int job, int art, const QString& project);
    int SetPrinterInPrinterFile(int job, int art, const QString& project, int index, const QString& drucker);
    // 1: the project's printer into the file; 2: the file's printer into the project.
    int PrintCopyPrinterConfiguration(int job, const QString& datei, int richtung);
    int PrintOptionsDialog(int job, QWidget* parent, const QString& titel);
    int Print(int job);
    int PrintFields(int job);
    int PrintFieldsEnd(int job);
    int PrintEnd(int job, int reserve);
    int PrintGetCurrentPage(int job) const;
    int PreviewDisplay(int job, const QString& project, const QString& temp, QWidget* parent);
    int PreviewDeleteFiles(int job, const QString& project, const QString& temp);

    // --- For tests and the windows -----------------------------------------
    const std::vector<std::string>& Trace() const noexcept { return m_Trace; }
    void ClearTrace() { m_Trace.clear(); }
    const DruckInhalt& LetzterDruck() const noexcept { return m_Letzter; }
    const std::vector<QImage>& LetzteVorschau() const noexcept { return m_Vorschau; }
    // Whether the system knows a printer of that name (tests name their own).
    bool DruckerVorhanden(const QString& name) const;
    void SetTestDrucker(QStringList namen) { m_TestDrucker = std::move(namen); }
    // The printer a project prints on ("" the default) and that of a printer file.
    static QString ProjektDrucker(const QString& project);
    static QString DruckerDatei(const QString& datei);

private:
    CReportJob* job(int handle) const;
    void trace(std::string zeile) { m_Trace.push_back(std::move(zeile)); }

    bool m_bVerfuegbar = true;
    bool m_bDruckerImSpeicher = false;
    QStringList m_TestDrucker;
    int m_nNaechster = 1;
    std::map<int, std::unique_ptr<CReportJob>> m_Jobs;
    ReportDialoge m_Dialoge;
    std::vector<std::string> m_Trace;
    DruckInhalt m_Letzter;
    std::vector<QImage> m_Vorschau;
};

}  // namespace kestrel::report
