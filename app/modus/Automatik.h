#pragma once
// The jobs that other programs start through the command line, run on the
// first new document of the run: the print job, the transfer-file job, the
// plant import, the file-in/file-out run and the web-interface job, with
// the export of their results after the calculation.
//
// Every message of a job goes through the prompter: automatic runs register
// one that answers by itself and logs the text, so no run waits for a click.
// A job that fails ends the run (CStartAuftrag::Beenden) with a non-zero
// status.
//
// What start-up and later parts of the program supply (opening a project
// file, the transfer file, the recovery file, the printout, the project's
// bytes, the tag description, the heat-generator table) comes in through
// Dienste; a job that needs a missing service says so and fails.

#include "app/modus/Befehlszeile.h"
#include "components/uebergabe/SchnittstellenDaten.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

class CDatenbank;
class CKestrelDoc;
class CWaerme;
namespace shell {
class CPelvanetBibliothek;
}

// Texts of the jobs.
inline constexpr std::string_view kTextKeineLoesung = "Es wurde keine rechnerische Lösung gefunden.";
inline constexpr std::string_view kTextAngebotFehlgeschlagen = "Starten Angebotsmodul fehlgeschlagen.";
inline constexpr std::string_view kTextErstBerechnen =
    "Bitte führen Sie zuerst eine Neuberechnung durch.\nErst dann ist der E-Mail Versand möglich.";
inline constexpr std::string_view kTextDruckFehlt =
    "Der Ausdruck in eine Datei ist in dieser Programmversion noch nicht möglich.";
inline constexpr std::string_view kTextUebergabeFehlt =
    "Die Übergabedatei einer Berechnung kann diese Programmversion noch nicht lesen.";

// A project id from outside becomes part of a file name and of an argument
// only when it holds letters, digits, "-" and "_" alone.
bool IsGueltigeProjektId(std::string_view id);
// A project number as a file name: separators, ".." and control characters
// removed; "" when nothing is left.
std::string DateinameAusNummer(std::string_view nummer);

class CAutomatik {
public:
    struct Dienste {
        CDatenbank* datenbank = nullptr;                                        // the open master tables
        std::function<bool(CKestrelDoc&, const std::string&)> oeffnen;         // open a project file
        std::function<bool(CKestrelDoc&)> transferDatei;                        // the BERECHNUNG transfer file
        std::function<void(CKestrelDoc&)> sicherungLaden;                       // the recovery file
        std::function<bool(CKestrelDoc&, const std::string&)> drucken;          // the printout into a file
        std::function<std::vector<std::uint8_t>(CKestrelDoc&)> serialisieren;  // the project file's bytes
        std::function<std::string(CKestrelDoc&)> tagBeschreibung;              // the tag description
        // The heat generator of that WRZNR from the heat-generator table into
        // the component; false when there is no such record. pwuflag: its PWUFLAG.
        std::function<bool(CWaerme&, int wrznr, bool& pwuflag)> waermeAusDb;
        // The heat generator's section "Feuerstätte-1" of a plant-import file.
        std::function<void(CWaerme&, const std::filesystem::path&)> waermeSchnittstelle;
    };

    CAutomatik(CKestrelDoc& doc, CStartAuftrag& auftrag);
    ~CAutomatik();
    CAutomatik(const CAutomatik&) = delete;
    CAutomatik& operator=(const CAutomatik&) = delete;

    // The dispatch of a new document, after the framework's own new document.
    bool OnNewDocument();

    bool RunHarkemo();
    bool RunPelvanet();
    // Command 1065.
    void OnAutoExport();
    void ExportErgebnis(int selector);
    void WriteHarkemoResult();
    void WriteWarnings(std::string_view text);
    // The offer program with the job file of the web-interface job; false when it did not start.
    bool RunQuorvelJob();
    // The offer program with this program's command line; false when it did not start.
    bool RunQuorvel();
    void ImportVostrane();

    // Without a window: runs what the document posts to its view (calculate,
    // optimise, export) until nothing is left, and answers the exit status.
    int RunHeadless();

    // The head's result value lines as the export walks them: number, label,
    // value, unit. Replaceable for tests; by default the head's value lines.
    struct ErgebnisZeile {
        int nummer = 0;
        std::string label, wert, einheit;
    };
    std::function<std::vector<ErgebnisZeile>(int selector)> m_fnErgebnisZeilen;

    Dienste m_Dienste;
    SchnittstellenDaten m_Schnittstelle;
    std::unique_ptr<shell::CPelvanetBibliothek> m_pPelvanetLib;
    bool m_bExportiert = false;

private:
    bool DruckJob();
    // The head's outlet data as new, the head complete.
    void KopfZuruecksetzen();
    // Clean input goes to the calculation (posted); else the errors become
    // warnings and the run ends (unless in its debug mode). The result.
    bool ZurBerechnung(const std::string& fehler, bool neuAufbauen);
    std::vector<ErgebnisZeile> KopfZeilen(int selector) const;
    std::filesystem::path ProgrammOrdner() const;
    // An outside program of the program folder (its ".exe" name mapped).
    std::filesystem::path Programm(const std::filesystem::path& folder, std::string_view exeName) const;

    CKestrelDoc& m_Doc;
    CStartAuftrag& m_Auftrag;
};

}  // namespace kestrel
