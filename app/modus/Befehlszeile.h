#pragma once
// The command line: the framework's words (shell open and print, the switch
// "/CDSTART") and the tags by which other programs start a job without the
// user.
//
//   brx6130k '<HARKEMO IN="/data/a.in" OUT="/data/a.out">'
//   brx6130k '<PRINT PROJEKT="Haus" DATEI="/tmp/haus.pdf" FORMAT="PDF">'
//   brx6130k /p /home/u/Haus.qv1
//
// Start-up records the request in CStartAuftrag; the first new document runs
// it (Startmodus.h).

#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

// How the main window shows during an automatic job.
enum class FensterAnzeige { Normal, Verborgen, Sichtbar };

// The start request of the application object, and the job state that the
// dispatch and the jobs consume and set.
struct CStartAuftrag {
    // PRINT
    std::string m_strProjekt;   // also PELVANET's PROJEKTID
    std::string m_strDatei;     // also BERECHNUNG's DATEI
    std::string m_strFormat;
    bool m_bPrintJob = false;
    bool m_bBerechnungJob = false;
    // VOSTRANE
    std::string m_strDatenPfad;
    int m_nAbgasanlagenId = 0;
    int m_nBerechnungId = 0;
    bool m_bVostraneJob = false;
    bool m_bPelvanetJob = false;
    // HARKEMO
    std::string m_strIn;
    std::string m_strOut;
    int m_nDebug = 0;
    int m_nHarkemoJob = 0;

    FensterAnzeige m_nAnzeige = FensterAnzeige::Normal;
    bool m_bProgrammordnerAlsArbeitsordner = false;  // HARKEMO: the program folder becomes the current folder
    std::string m_strBefehlszeile;                  // the words after the program name, joined
    std::vector<std::string> m_Befehlsworte;        // the same words one by one

    // Process-wide switches and members of the application.
    bool m_bAutoMode = false;          // an automatic job runs
    bool m_bOpenLastProject = false;
    bool m_bFirstDocument = true;
    bool m_bRestoreRecovery = false;

    // The end of the run: the quit message was posted, with this exit status.
    bool m_bBeenden = false;
    int m_nExitStatus = 0;
    void Beenden(int status) {
        m_bBeenden = true;
        if (m_nExitStatus == 0) m_nExitStatus = status;
    }
    // An automatic job (web interface, file in/file out) ends after its result export.
    bool EndetNachExport() const { return (m_bPelvanetJob || m_nHarkemoJob != 0) && m_nDebug == 0; }
};

// The framework's command-line record with the switch "CDSTART".
class CCmdLineInfo {
public:
    enum class ShellCommand { FileNew, FileOpen, FilePrint, FilePrintTo };

    // One word; isFlag when it was given with "/" or "-" (and without that character).
    void ParseParam(std::string_view param, bool isFlag, bool isLast);
    // All words after the program name. A word beginning with "-" is a
    // switch; one beginning with "/" only when it names a switch ("/p",
    // "/pt", "/dde", "/automation", "/embedding", "/cdstart" in any case),
    // because here a "/" also begins every absolute path.
    void ParseWords(const std::vector<std::string>& words);

    ShellCommand m_nShellCommand = ShellCommand::FileNew;
    std::string m_strFileName;
    std::string m_strPrinterName;
    std::string m_strDriverName;
    std::string m_strPortName;
    int m_nCdStart = -1;  // 0 after "/CDSTART"

private:
    void ParseParamFlag(std::string_view upper);
    void ParseParamNotFlag(std::string_view param);
    int m_nPrintToWords = 0;  // words still to come after "/pt"
};

// The tags of the command-line text (the words after the program name) into
// the request. "AUTO" at the start: automatic mode without a job. Otherwise
// an opening quote in which a calling program wraps the tags is dropped (a
// text that begins directly with "<" keeps it), then the tags are read until
// the first end tag.
void ParseCommandLineText(std::string_view text, CStartAuftrag& auftrag);
// The opening character that ParseCommandLineText drops: any but a "<".
std::string_view DropOpeningCharacter(std::string_view text);
// The tags alone (after the opening character); true when one selected a job.
bool ScanCommandTags(std::string_view text, CStartAuftrag& auftrag);

// The words after the program name joined by blanks, as the text that
// ParseCommandLineText reads.
std::string JoinCommandLine(const std::vector<std::string>& words);

}  // namespace kestrel
