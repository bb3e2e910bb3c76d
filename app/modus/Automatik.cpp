/*
 * Runs the job a program start asks for on a new document: it fills the document from a file, a
 * library or a project, has it calculated or printed, and hands the results back to the caller.
 * OnNewDocument picks the job, and the job methods only post the calculation or print command to
 * the view. RunHeadless drains that queue, and OnAutoExport writes the results once the export
 * command arrives. The import data and the loaded library are therefore members, since the export
 * needs them long after the import has returned. The start order m_Auftrag carries the flags, the
 * paths and the exit status through all of these steps.
 */
#include "app/modus/Automatik.h"

#include "app/doc/KestrelDoc.h"
#include "components/flue/Querschnitt.h"
#include "components/flue/schorn/Schorn.h"
#include "components/flue/skopf/SKopf.h"
#include "components/flue/verb/Verb.h"
#include "components/heat/waerme/Waerme.h"
#include "components/uebergabe/Kehrdaten.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/app/Prompter.h"
#include "foundation/strings/StringTable.h"
#include "foundation/tables/BrstTable.h"
#include "foundation/tables/Datenbank.h"
#include "foundation/xml/XmlTag.h"
#include "platform/archive/Archive.h"
#include "platform/archive/RegularFile.h"
#include "platform/profile/ProgramFolder.h"
#include "platform/shell/PelvanetBibliothek.h"
#include "platform/shell/Process.h"
#include "platform/text/Cp1252.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>

namespace kestrel {
namespace {

namespace fs = std::filesystem;

constexpr unsigned kTextDruckbedingung = 10033;
constexpr unsigned kTextTemperaturbedingung = 10034;
constexpr unsigned kTextVolllast = 10338;
constexpr unsigned kTextTeillast = 10339;
constexpr unsigned kCmdProjektdaten = 32783;
constexpr unsigned kCmdDrucken = 40009;
constexpr unsigned kCmdBeenden = 57665;
// RunHarkemo uses the uninsulated type only for a connecting piece whose input says so; the
// chimney there gets kBauartGedaemmt. RunPelvanet takes both types from its data instead.
constexpr int kBauartVerbUngedaemmt = 51722;
constexpr int kBauartGedaemmt = 51744;
constexpr int kWandAusBauart = 6;
constexpr int kStateVorschlag = 2;
constexpr int kStateOhnePruefung = 3;

// One tab-separated result line with three decimals: "sH" and 12.5 give R, sH and 12.500. snprintf
// cuts a line that would not fit into the 128 bytes instead of writing past them.
std::string Fmt3(const char* key, double value) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "R\t%s\t%.3f\r\n", key, value);
    return buffer;
}

// The job's files are named by the caller: only regular files are read or
// written, never waiting on a FIFO or a device, the input within a bound.
constexpr std::size_t kMaxEingabe = std::size_t{16} << 20;

// The whole input file up to its first zero byte; nothing (and why) when it
// cannot be read.
std::optional<std::string> ReadFile(const fs::path& path, archive::FileProblem& problem) {
    std::vector<std::uint8_t> bytes;
    // The bound is 16 << 20 = 16777216 bytes.
    problem = archive::ReadRegularFile(path, kMaxEingabe, bytes);
    if (problem != archive::FileProblem::None) return std::nullopt;
    std::string text(bytes.begin(), bytes.end());
    // A file that begins with a zero byte becomes an empty text, not a failure, so RunHarkemo
    // tests for empty separately.
    if (const auto zero = text.find('\0'); zero != std::string::npos) text.resize(zero);
    return text;
}

// Why a file of a job cannot be read, in the user's words; empty when it can.
std::string LeseProblem(const fs::path& path) {
    // The answer is the end of a sentence that the caller starts with the path. The tests go from
    // the broadest to the narrowest, so a folder is named as a folder and not as some other kind
    // of irregular file.
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) return "ist nicht vorhanden";
    if (fs::is_directory(status)) return "ist ein Ordner, keine Datei";
    if (!fs::is_regular_file(status)) return "ist keine gewöhnliche Datei";
    if (::access(path.c_str(), R_OK) != 0) return "darf nicht gelesen werden (keine Leseberechtigung)";
    return {};
}

// Why a file of a job cannot be written (made new or replaced); empty when it can.
std::string SchreibProblem(const fs::path& path) {
    std::error_code ec;
    // A bare name such as "out.txt" has an empty parent path, which stands for the current folder.
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    if (!fs::is_directory(folder, ec)) return "kann nicht geschrieben werden: der Ordner " + folder.string() + " fehlt";
    if (fs::is_directory(path, ec)) return "kann nicht geschrieben werden: es ist ein Ordner";
    if (fs::exists(path, ec) && !fs::is_regular_file(path, ec))
        return "kann nicht geschrieben werden: es ist keine gewöhnliche Datei (ein Gerät oder eine Pipe)";
    // Rights on the folder are needed even when the file exists, because WriteWarnings writes a
    // new file beside it and then puts that in its place.
    if (::access(folder.c_str(), W_OK) != 0)
        return "kann nicht geschrieben werden: im Ordner " + folder.string() + " fehlt die Schreibberechtigung";
    // Asked only for an existing file; a new one has no rights of its own yet.
    if (fs::exists(path, ec) && ::access(path.c_str(), W_OK) != 0)
        return "kann nicht geschrieben werden: keine Schreibberechtigung";
    return {};
}

// Appends text to a regular file, never waiting on a FIFO or a device that
// took its place; false when it cannot.
bool AppendToFile(const fs::path& path, std::string_view text) {
    archive::FileProblem problem{};
    const int fd = archive::OpenRegularForWriting(path, true, problem);
    bool ok = fd >= 0;
    // write may take only part of the text, so done moves on by what was really written. An
    // interrupted call is repeated, and a result of 0 counts as failure, since otherwise the loop
    // could go round without end.
    for (std::size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    // close can report a write error that came late, so its result counts towards success too.
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    return ok;
}

// Wall layers of a construction type and the states the file-in/file-out
// and web-interface jobs give a pipe section.
void BauartWand(CRohr& r, int bauart) {
    for (CWDouble* item : {&r.m_dWandstaerke, &r.m_dRauigkeit, &r.m_dRauigkeitAussen, &r.m_dRauigkeitSchacht})
        item->SetState(kStateVorschlag);
    r.LadeBauart(bauart);
    // Set after LadeBauart, so that the group and the state stand at the end whatever the loading
    // did to them.
    r.m_nWdwGruppe.SetValue(kWandAusBauart);
    r.m_dWdw.SetState(kStateOhnePruefung);
}

// Shape and diameter must be in place before the inner geometry is updated, so the update comes
// last. Callers that change the diameter of a section go through here.
void Rund(CRohr& r, double d) {
    r.m_nQForm.SetValue(QForm::kRund);
    r.m_dDurchmesser.SetValue(d);
    r.UpdateInnenGeometrie();
}

// Validation of a value owner into the job's error text.
void Pruefe(CQMTBase& owner, std::string& fehler) {
    std::string text;
    // Validate answers true when something is wrong. A fault without a text marks the owner faulty
    // but leaves fehler empty, so ZurBerechnung then depends on CheckEingabe to stop the job. The
    // line end added here is the mark at which WriteWarnings splits the text again.
    if (owner.Validate(&text, nullptr)) {
        owner.SetStatus(kStatusFaulty);
        if (!text.empty()) fehler += text + "\r\n";
    } else {
        owner.SetStatus(kStatusValid);
    }
}

// A path of the command line or a transfer file, in this system's form.
fs::path Pfad(std::string_view name) { return profile::ResolveFileName(name); }

}  // namespace

// RunQuorvelJob makes a file name and a quoted attribute out of the id, so only ASCII letters,
// digits, '-' and '_' pass: "A-17_b" is valid, while "a/b", "a b" and an empty id are not. The
// cast to unsigned char is needed because isalnum is undefined for negative values.
bool IsGueltigeProjektId(std::string_view id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u < 0x80 && std::isalnum(u)) || c == '-' || c == '_';
    });
}

std::string DateinameAusNummer(std::string_view nummer) {
    // Separators and control characters go first and pairs of dots after them, because removing a
    // separator can bring two dots together: "A/../7" becomes "A..7" and then "A7". The loop is
    // needed as each erase takes out a single pair. The result may be empty.
    std::string out;
    for (const char c : nummer)
        if (c != '/' && c != '\\' && static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out.push_back(c);
    while (out.find("..") != std::string::npos) out.erase(out.find(".."), 2);
    return out;
}

CAutomatik::CAutomatik(CKestrelDoc& doc, CStartAuftrag& auftrag) : m_Doc(doc), m_Auftrag(auftrag) {}
CAutomatik::~CAutomatik() = default;

fs::path CAutomatik::ProgrammOrdner() const { return profile::ProgramFolder(); }

fs::path CAutomatik::Programm(const fs::path& folder, std::string_view exeName) const {
    std::string name(exeName);
    // "QUORVEL.exe" is looked up as "QUORVEL"; a name that is nothing but ".exe" stays as it is.
    if (name.size() > 4 && text::EqualsNoCase(std::string_view(name).substr(name.size() - 4), ".exe"))
        name.resize(name.size() - 4);
    return profile::FindNoCase(folder, name);
}

// --- The dispatch of a new document ----------------------------------------------------

bool CAutomatik::OnNewDocument() {
    // Sets up what all kinds of start share, then runs exactly one branch. False means that no
    // usable document came about. Where a job is to calculate or print, true means only that the
    // command was posted, not that it has succeeded.
    CStartAuftrag& a = m_Auftrag;
    m_Doc.m_nEN13384 = 1;
    // A database given with the services goes before the global one; having neither is allowed,
    // and the fuel table is then not loaded.
    CDatenbank* db = m_Dienste.datenbank ? m_Dienste.datenbank : GetDatenbank();
    if (db && db->Brst()) db->Brst()->LoadBrennstoffe(0);
    SetRestrictiveCalcFlag(1);
    SetInputLimitMode(0);
    m_Doc.m_bAutomatikJob = a.EndetNachExport();

    if (!a.m_bAutoMode) {
        if (a.m_bOpenLastProject) {
            // Both flags are cleared before the opening is tried, so a project that cannot be
            // opened is not tried again with the next document.
            a.m_bFirstDocument = false;
            a.m_bOpenLastProject = false;
            const std::string path = CKestrelApp::GetProfileString("Global", "LstPrj", "");
            const bool ok = m_Dienste.oeffnen && m_Dienste.oeffnen(m_Doc, path);
            m_Doc.SetPathName(path);
            return ok;
        }
        // The first document keeps the mode it was created with and counts as modified; later ones
        // start in mode 0.
        if (a.m_bFirstDocument) {
            a.m_bFirstDocument = false;
            m_Doc.SetModifiedFlag(true);
        } else {
            m_Doc.m_nBelegungsModus = 0;
        }
        // Loaded before the mode is tested below, so the mode the recovery leaves behind decides
        // which of the two builds runs. The flag is cleared so that the recovery goes into one
        // document only.
        if (a.m_bRestoreRecovery) {
            if (m_Dienste.sicherungLaden) m_Dienste.sicherungLaden(m_Doc);
            a.m_bRestoreRecovery = false;
            m_Doc.SetModifiedFlag(true);
        }
        if (m_Doc.m_nBelegungsModus == 0)
            m_Doc.BuildAnlage();
        else
            m_Doc.BuildAnlageMF();
        // Posted rather than called, so it runs after this method has finished with the document.
        m_Doc.View().PostCommand(kCmdProjektdaten);
        return true;
    }

    // This job leaves m_bAutoMode as it is, unlike the jobs below. A service that is not set and a
    // transfer that fails both end the program with status 1.
    if (a.m_bBerechnungJob) {
        if (!m_Dienste.transferDatei) {
            MessageBox(kTextUebergabeFehlt);
        } else if (m_Dienste.transferDatei(m_Doc)) {
            return true;
        }
        a.Beenden(1);
        return false;
    }
    // From here on the automatic start decides alone. The jobs are tested in a fixed order and the
    // first match wins, so a print job goes before all others. A job that succeeds clears
    // m_bAutoMode, and the next new document then takes the interactive branch above.
    a.m_bFirstDocument = false;
    a.m_bOpenLastProject = false;
    if (a.m_bPrintJob) return DruckJob();
    if (a.m_bVostraneJob) {
        ImportVostrane();
        a.m_bAutoMode = false;
        return true;
    }
    if (a.m_nHarkemoJob == 1) {
        if (RunHarkemo()) {
            a.m_bAutoMode = false;
            return true;
        }
        // A debug level other than 0 keeps the program from being ended here after a failure.
        if (a.m_nDebug == 0) a.Beenden(1);
        return false;
    }
    if (a.m_bPelvanetJob) {
        if (!RunPelvanet()) {
            a.Beenden(1);
            return false;
        }
        m_Doc.BuildAnlage();
        a.m_bAutoMode = false;
        return true;
    }
    // "AUTO" alone: automatic, but no job to run; the program stays open.
    m_Doc.BuildAnlage();
    a.m_bAutoMode = false;
    return true;
}

// Finds the project in the data folder, or in the program folder when no data folder is set, opens
// it and posts the print command. The printout itself is made in RunHeadless, which also sets the
// status for its success or failure.
bool CAutomatik::DruckJob() {
    CStartAuftrag& a = m_Auftrag;
    std::string ordner = CKestrelApp::GetProfileString("Global", "DatPfad", "");
    const fs::path folder = ordner.empty() ? ProgrammOrdner() : Pfad(ordner);
    const auto finde = [&](std::string_view ext) -> std::optional<fs::path> {
        std::string name = a.m_strProjekt;
        // An ending is added only when the name has none: "Haus7" is tried as "Haus7.QV1" and then
        // "Haus7.QV3", while "Haus7.QV3" is looked up as it stands in both calls.
        if (fs::path(name).extension().empty()) name += ext;
        const fs::path path = profile::FindNoCase(folder, name);
        std::error_code ec;
        return fs::is_regular_file(path, ec) ? std::optional(path) : std::nullopt;
    };
    // What DATEI names is left as it is: this run has written nothing into
    // it, and the exit status tells the caller that no printout was made.
    const auto scheitern = [&](std::string_view meldung) {
        MessageBox(meldung);
        a.Beenden(1);
        return false;
    };
    std::optional<fs::path> datei = finde(".QV1");
    if (!datei) datei = finde(".QV3");
    if (!datei) return scheitern("Druckauftrag: das Projekt \"" + a.m_strProjekt + "\" ist nicht zu finden.");
    // Asked before the project is opened, so nothing is loaded for a printout that cannot be made.
    if (!m_Dienste.oeffnen || !m_Dienste.drucken) return scheitern(kTextDruckFehlt);
    if (!m_Dienste.oeffnen(m_Doc, datei->string()))
        return scheitern("Druckauftrag: das Projekt " + datei->string() + " kann nicht gelesen werden.");
    m_Doc.SetPathName(datei->string());
    // The print job does not calculate, so a project saved without results is refused.
    if (m_Doc.m_nBerechnet == 0) return scheitern(kTextErstBerechnen);
    m_Doc.View().PostCommand(kCmdDrucken);
    a.m_bAutoMode = false;
    return true;
}

// --- File in, file out ----------------------------------------------------------------------

bool CAutomatik::RunHarkemo() {
    // Goes in three steps: check both files, turn the IN text into a plant, then hand it to
    // ZurBerechnung. The file checks come first so that a calculation is not run whose results
    // could not be stored.
    const CStartAuftrag& a = m_Auftrag;
    const bool debug = a.m_nDebug != 0;
    if (debug) MessageBox(a.m_strIn);
    // The caller learns why nothing was calculated; no OUT file is begun.
    const fs::path datei = Pfad(a.m_strIn);
    const auto scheitern = [](const std::string& text) {
        MessageBox("HARKEMO: " + text, MsgButtons::Ok, MsgIcon::Error);
        return false;
    };
    if (a.m_strIn.empty()) return scheitern("Es ist keine Eingabedatei (IN) angegeben.");
    // This check words the common causes for the user; ReadFile below can still fail, and then
    // gives its own reason.
    if (std::string problem = LeseProblem(datei); !problem.empty())
        return scheitern("Die Eingabedatei " + datei.string() + " " + problem + ".");
    // The results are appended to the IN file, the warnings go to the OUT file.
    if (::access(datei.c_str(), W_OK) != 0)
        return scheitern("Die Eingabedatei " + datei.string() +
                         " kann die Ergebnisse nicht aufnehmen: keine Schreibberechtigung.");
    if (!a.m_strOut.empty())
        if (std::string problem = SchreibProblem(Pfad(a.m_strOut)); !problem.empty())
            return scheitern("Die Ausgabedatei " + Pfad(a.m_strOut).string() + " " + problem + ".");
    archive::FileProblem problem{};
    const auto text = ReadFile(datei, problem);
    if (!text)
        return scheitern("Die Eingabedatei " + datei.string() + " kann nicht gelesen werden: " +
                         std::string(archive::FileProblemText(problem)) + ".");
    if (text->empty()) return scheitern("Die Eingabedatei " + datei.string() + " ist leer.");
    if (debug) MessageBox(*text);
    // The data goes into a member because WriteHarkemoResult reads temperatures from it after the
    // calculation.
    UebernehmeSchnittstelle(m_Schnittstelle, *text, debug);
    const SchnittstellenDaten& d = m_Schnittstelle;
    std::string fehler;

    CAufBauE& s = m_Doc.m_AufBau;
    CGrunddaten& g = s.m_Grunddaten;
    g.m_dSe.SetValue(1.1);
    g.m_dGeoHoehe.SetValue(d.m_dOrtHoehe);
    g.m_dTl[0].SetValue(d.m_dOrtTumgMax);
    g.m_dTuo[0].SetValue(d.m_dOrtTumgMin);
    for (CWDouble* item : {&g.m_dSe, &g.m_dGeoHoehe, &g.m_dTl[0], &g.m_dTuo[0]}) item->SetState(0);
    g.SetStatus(kStatusValid);
    s.SetStatus(kStatusValid);

    // These structure values are the same for each HARKEMO job; of the structure, only the
    // connecting piece depends on the input. They must stand before BuildAnlage, which sets up the
    // parts that are filled in below.
    s.m_Ueberdruck.SetValue(1);
    s.m_Feucht.SetValue(1);
    s.m_Lage.SetValue(2);
    s.m_SchachtCode.SetValue(0x10000000);
    s.m_Variante.SetValue("");
    // A length of 0 means there is no connecting piece. The -1 set here is what the test for
    // values from 0 upwards further down relies on to skip it.
    if (d.m_dVerbLaenge == 0.0) s.m_AbsVerb.SetValue(-1);
    m_Doc.BuildAnlage();

    m_Doc.m_AufRaum.m_Pl.SetValue(3.0);
    m_Doc.m_AufRaum.m_Art.SetValue(0);
    Pruefe(m_Doc.m_AufRaum, fehler);

    // Both generators are filled in before either is chosen, and the error texts of both go into
    // the job's text.
    fehler += m_Schnittstelle.SetWaerme1(&s);
    fehler += m_Schnittstelle.SetWaerme2(&s);
    CWaerme* waerme = m_Doc.GetWaermeAt(0);
    if (!waerme) return false;
    // The generator with the larger m_dMVL goes into the plant, and a tie goes to the first: 10
    // against 12 takes the second, 12 against 12 the first. The choice is kept in the interface
    // data.
    const bool ersten = !(m_Schnittstelle.Waerme1().m_dMVL.GetValue() < m_Schnittstelle.Waerme2().m_dMVL.GetValue());
    waerme->CopyFrom(ersten ? m_Schnittstelle.Waerme1() : m_Schnittstelle.Waerme2());
    m_Schnittstelle.m_bWaerme1Uebernommen = ersten;

    if (s.m_AbsVerb.GetValue() >= 0) {
        if (CVerb* verb = m_Doc.GetVerbAt(0)) {
            BauartWand(*verb, d.m_nVerbDaemmung != 0 ? kBauartGedaemmt : kBauartVerbUngedaemmt);
            verb->m_dLaenge.SetValue(d.m_dVerbLaenge);
            // The connecting piece takes its diameter from the generator, so the generator must
            // have been copied before this point.
            Rund(*verb, waerme->m_dDHW.GetValue());
            // The number of bends is passed on as read; with 0 no entry is added, for these bends
            // as for the 45 degree ones below.
            if (d.m_nVerbBogen != 0) verb->m_Zeta.AddCatalogueEntries(23, 90.0, 1, -1, d.m_nVerbBogen, 0, 0.0, "");
            if (d.m_nVerbBogen45 != 0) verb->m_Zeta.AddCatalogueEntries(19, 45.0, 3, -1, d.m_nVerbBogen45, 0, 0.0, "");
            Pruefe(*verb, fehler);
        }
    }
    if (CSchorn* schorn = m_Doc.GetSchornAt(0)) {
        BauartWand(*schorn, kBauartGedaemmt);
        schorn->m_dLaenge.SetValue(d.m_ddHw);
        schorn->m_dWirksameHoehe.SetValue(d.m_ddHw);
        schorn->m_dAufbauHoehe.SetValue(d.m_ddHges);
        // The whole chimney stands in the open, given once as a share and once as a length. The
        // two must agree: a length of 8 goes with 100 percent and 8.
        schorn->m_dAnteilFreien.SetValue(100.0);
        schorn->m_dLaengeFreien.SetValue(d.m_ddHw);
        schorn->m_nQForm.SetValue(QForm::kRund);
        double weite = schorn->m_dDurchmesser.GetValue();
        // A diameter of 0 means that none is known. The search then starts from 0 to find a first
        // width, and m_nOptimierung is set; a diameter that is already there is kept and the flag
        // stays untouched.
        if (weite == 0.0) {
            weite = schorn->FindNaechsteWeite(0.0, nullptr);
            m_Doc.m_nOptimierung = 1;
        }
        Rund(*schorn, weite);
        schorn->ResetLaenge();
        schorn->m_bHatEintritt = 1;
        schorn->m_Zeta.AddCatalogueEntries(12, 45.0, 4, -1, 1, 0, 0.0, "");
        Pruefe(*schorn, fehler);
    }
    KopfZuruecksetzen();

    return ZurBerechnung(fehler, false);
}

void CAutomatik::WriteHarkemoResult() {
    // Called by OnAutoExport after the calculation. Success appends five lines to the IN file;
    // without a proven result the IN file stays as it is, and the reason goes out as a warning
    // together with exit status 1.
    const CSKopf* kopf = m_Doc.GetKopf();
    const CSchorn* schorn = m_Doc.GetSchornAt(0);
    if (!kopf || !schorn || !kopf->GetErgebnisse().IsNachweisErfuellt()) {
        WriteWarnings(kTextKeineLoesung);
        m_Auftrag.m_nExitStatus = 1;
        return;
    }
    const SchnittstellenDaten& d = m_Schnittstelle;
    // The highest of the four values of both generators is reported: 140, 110, 95 and 80 give a
    // VERB_Temp line with 140.000.
    const double temp = std::max({d.m_dBrst1TwVL, d.m_dBrst1TwTL, d.m_dBrst2TwVL, d.m_dBrst2TwTL});
    const std::string lines = Fmt3("VERB_Temp", temp) + Fmt3("dDhcalc", schorn->m_dDurchmesser.GetValue()) +
                              Fmt3("dDicke", schorn->m_dWandstaerke.GetValue()) +
                              Fmt3("sDha", schorn->m_dDhAussen.GetValue()) +
                              Fmt3("sH", schorn->m_dLaenge.GetValue());
    // All lines go out in one call, after the results have been formatted.
    if (!AppendToFile(Pfad(m_Auftrag.m_strIn), lines)) {
        MessageBox("HARKEMO: Die Ergebnisse können nicht an " + Pfad(m_Auftrag.m_strIn).string() +
                       " angehängt werden.",
                   MsgButtons::Ok, MsgIcon::Error);
        m_Auftrag.m_nExitStatus = 1;
        return;
    }
    // The offer program follows only where one is set up.
    if (CKestrelApp::GetProfileInt("Quorvel", "Quorvel", 0) != 0 && !RunQuorvel())
        WriteWarnings(kTextAngebotFehlgeschlagen);
}

void CAutomatik::WriteWarnings(std::string_view textUtf8) {
    // Sends a text to whoever gave the job: into the OUT file for HARKEMO, otherwise to the loaded
    // library. A HARKEMO job without an OUT name, or another job without a library, drops the text
    // silently.
    const CStartAuftrag& a = m_Auftrag;
    if (a.m_nHarkemoJob == 1) {
        if (a.m_strOut.empty()) return;
        std::ostringstream out;
        std::size_t start = 0;
        // Splits at the line ends. When none is left, min turns the failed search into the end of
        // the text, and adding 2 then leaves the loop. Start equal to the size is still allowed
        // and gives an empty piece, as happens after a closing line end; empty pieces write no
        // line.
        while (start <= textUtf8.size()) {
            const std::size_t end = std::min(textUtf8.find("\r\n", start), textUtf8.size());
            std::string piece(textUtf8.substr(start, end - start));
            if (!piece.empty()) {
                // Tabs separate the fields of a line, so one inside the text would make an extra
                // field.
                std::replace(piece.begin(), piece.end(), '\t', ' ');
                out << "*\tWARNING\t" << text::Utf8ToCp1252(piece) << "\r\n";
            }
            start = end + 2;
        }
        // Written even when there was no warning text, so each OUT file made here closes with this
        // line.
        out << "i\tlieferbar\t0";
        // Written beside it and then put in its place: the caller never reads half a file.
        const fs::path datei = Pfad(a.m_strOut);
        try {
            archive::CArchive ar = archive::CArchive::ForStoring(datei.string());
            const std::string bytes = out.str();
            ar.Write(bytes.data(), bytes.size());
            ar.SaveFile(datei);
        } catch (const std::exception&) {
            // The cause is looked up after the failure; when SchreibProblem finds none, the
            // general wording is used.
            MessageBox("HARKEMO: Die Ausgabedatei " + datei.string() + " " +
                           (SchreibProblem(datei).empty() ? std::string("kann nicht geschrieben werden")
                                                          : SchreibProblem(datei)) +
                           ".",
                       MsgButtons::Ok, MsgIcon::Error);
            m_Auftrag.m_nExitStatus = 1;
        }
        return;
    }
    if (m_pPelvanetLib) m_pPelvanetLib->WriteErgebnis(a.m_strProjekt, "00", textUtf8, "", "", 0);
}

bool CAutomatik::RunQuorvel() {
    // Passes on the command words of this program's own start and waits for the end. Only whether
    // RunAndWait gave a result counts; the result itself is not looked at.
    const fs::path folder = ProgrammOrdner();
    shell::ProcessStart start{Programm(folder, "QUORVEL.exe"), m_Auftrag.m_Befehlsworte, folder};
    return shell::RunAndWait(start).has_value();
}

// --- Web interface --------------------------------------------------------------------------

bool CAutomatik::RunPelvanet() {
    // Loads the library, reads the project from its answer and builds the plant in the order the
    // parts depend on each other: structure, generator, room, connecting piece, chimney. Errors
    // found on the way are collected, so the caller gets all of them in one go.
    CStartAuftrag& a = m_Auftrag;
    // Kept in a member, because the warnings and the export use the same library later on.
    m_pPelvanetLib = shell::CPelvanetBibliothek::Load(ProgrammOrdner());
    if (!m_pPelvanetLib || !m_pPelvanetLib->HasGetProjektDaten()) return false;
    const std::string antwort = [&] {
        auto daten = m_pPelvanetLib->GetProjektDaten(a.m_strProjekt);
        if (!daten) a.Beenden(1);
        return daten.value_or(std::string());
    }();

    std::string fehler;
    CXmlTag tag;
    std::size_t pos = 0;
    while (tag.FindNext(antwort, pos)) {
        if (tag.IsEndTag()) break;
        if (tag.GetName() != "PELVANET") continue;
        // A missing text attribute stays without a value, so the field it would fill can be left
        // alone; missing numbers read as 0, which the diameters below take as not given.
        const auto text = [&tag](std::string_view name) { return tag.GetAttribute(name); };
        const auto ganz = [&tag](std::string_view name) { return tag.GetAttributeInt(name, 0); };
        const auto zahl = [&tag](std::string_view name) { return tag.GetAttributeDouble(name, 0.0); };

        // 1., 2. The recipient.
        CProjekt& p = m_Doc.m_Projekt;
        const std::string anrede = text("ANREDE").value_or(""), vorname = text("VORNAME").value_or(""),
                          name = text("NAME").value_or("");
        // The old name line survives only when ANREDE is "-"; otherwise it is replaced. "Frau" and
        // "Beispiel" without a first name give "Frau Beispiel " with a closing blank.
        std::string zeile = p.m_EName1.GetValue();
        if (anrede != "-") zeile = anrede + " ";
        if (!vorname.empty()) zeile += vorname + " ";
        if (!name.empty()) zeile += name + " ";
        p.m_EName1.SetValue(zeile);
        if (auto v = text("FIRMA")) p.m_EName2.SetValue(*v);
        if (auto v = text("ANSCHRIFT")) p.m_EStrasse.SetValue(*v);
        if (auto v = text("PLZ")) p.m_EPlz.SetValue(*v);
        if (auto v = text("ORT")) p.m_EOrt.SetValue(*v);
        p.SetStatus(kStatusValid);

        // 3., 4. The heat generator's record decides the structure.
        const int wrznr = ganz("WRZNR");
        bool pwuflag = false;
        // The generator is read twice. The structure needs pwuflag before BuildAnlage, but the
        // plant's own generator can be fetched only after it, so a temporary one is filled first
        // just to learn the flag.
        CWaerme probe;
        if (!m_Dienste.waermeAusDb || !m_Dienste.waermeAusDb(probe, wrznr, pwuflag)) {
            MessageBox("WRZNR = " + std::to_string(wrznr) + " Finde DB nicht");
            return false;
        }
        CAufBauE& s = m_Doc.m_AufBau;
        if (pwuflag) s.m_Ueberdruck.SetValue(1);
        s.m_Feucht.SetValue(1);
        s.m_Lage.SetValue(static_cast<short>(ganz("LAGE")));
        // ART other than 0 decides alone; pwuflag matters only when ART is 0 or missing.
        s.m_SchachtCode.SetValue(ganz("ART") != 0 ? 0x10000000 : (pwuflag ? 0x10000120 : 0x10000110));
        s.m_Variante.SetValue("");
        s.SetStatus(kStatusValid);
        s.m_Grunddaten.SetStatus(kStatusValid);
        m_Doc.BuildAnlage();

        // 6. The first heat generator.
        CWaerme* waerme = m_Doc.GetWaermeAt(0);
        if (!waerme) return false;
        m_Dienste.waermeAusDb(*waerme, wrznr, pwuflag);
        Pruefe(*waerme, fehler);

        // 7. Below 30 kW the room gets its air through an opening.
        const bool klein = waerme->m_dQnVL.GetValue() < 30.0;
        m_Doc.m_AufRaum.m_Art.SetValue(static_cast<short>(klein ? 1 : 0));
        m_Doc.m_AufRaum.m_Pl.SetValue(klein ? 4.0 : 3.0);
        Pruefe(m_Doc.m_AufRaum, fehler);

        // 8. The connecting piece.
        double dVerb = waerme->m_dDHW.GetValue();
        if (CVerb* verb = m_Doc.GetVerbAt(0)) {
            BauartWand(*verb, ganz("SYSVERB"));
            verb->m_dLaenge.SetValue(zahl("LV"));
            verb->m_dWirksameHoehe.SetValue(zahl("HV"));
            verb->m_nQForm.SetValue(QForm::kRund);
            const double dhv = zahl("DHV");
            // A width given in DHV is taken as it is; otherwise one is sought from the generator's
            // diameter. With DHV at 130 the result is 130, whatever the generator has.
            dVerb = dhv != 0.0 ? dhv : verb->FindNaechsteWeite(waerme->m_dDHW.GetValue(), nullptr);
            Rund(*verb, dVerb);
            verb->ResetLaenge();
            Pruefe(*verb, fehler);
        }
        // 9. The chimney.
        if (CSchorn* schorn = m_Doc.GetSchornAt(0)) {
            BauartWand(*schorn, ganz("SYSSCHORN"));
            schorn->m_dLaenge.SetValue(zahl("HOEHE"));
            schorn->m_dWirksameHoehe.SetValue(zahl("HOEHE"));
            schorn->m_dAufbauHoehe.SetValue(zahl("HGES"));
            schorn->m_nQForm.SetValue(QForm::kRund);
            double dh = zahl("DH");
            if (dh == 0.0) {
                // Unlike in RunHarkemo, the search begins at the width of the connecting piece.
                // The optimisation flag is set only when DH was not given.
                dh = schorn->FindNaechsteWeite(dVerb, nullptr);
                m_Doc.m_nOptimierung = 1;
            }
            Rund(*schorn, dh);
            if (schorn->GetLuftFuehrung() != 0) {
                schorn->m_nQFormAussen.SetValue(static_cast<short>(ganz("QFORM_S")));
                // LW1_S fills both the diameter and the first width, so the size is in place
                // whichever shape QFORM_S names. The air geometry is updated after all sizes are
                // set.
                schorn->m_dDurchmesserAussen.SetValue(zahl("LW1_S"));
                schorn->m_dWeite1Aussen.SetValue(zahl("LW1_S"));
                schorn->m_dWeite2Aussen.SetValue(zahl("LW2_S"));
                schorn->UpdateLuftGeometrie();
                // These three serve only the call below and are not read afterwards.
                double a1 = 0.0, a2 = 0.0, a3 = 0.0;
                schorn->m_Wdw.LoadFromBauartBySysNr(17, 4, a1, a2, a3, 0);
            }
            schorn->ResetLaenge();
            schorn->m_bHatEintritt = 1;
            schorn->m_Zeta.AddCatalogueEntries(s.m_Ueberdruck.GetValue() == 1 ? 12 : 23, 87.0, 4, -1, 1, 0, 0.0, "");
            Pruefe(*schorn, fehler);
        }
        KopfZuruecksetzen();
    }

    return ZurBerechnung(fehler, true);
}

void CAutomatik::OnAutoExport() {
    // Set before anything is written: it records that the job got as far as its export, which
    // RunHeadless asks about at the end.
    m_bExportiert = true;
    if (m_Auftrag.m_nHarkemoJob == 1) {
        WriteHarkemoResult();
        return;
    }
    // The calculation is handed over only when the library offers the call and there is a service
    // to turn the document into text; the result lines and the offer job below go ahead without
    // it.
    if (m_pPelvanetLib && m_Dienste.serialisieren && m_pPelvanetLib->HasWriteBerechnug())
        m_pPelvanetLib->WriteBerechnug(m_Auftrag.m_strProjekt, m_Dienste.serialisieren(m_Doc));
    ExportErgebnis(1);
    if (!RunQuorvelJob()) {
        WriteWarnings(kTextAngebotFehlgeschlagen);
        m_Auftrag.m_nExitStatus = 1;
    }
    m_Doc.SetModifiedFlag(false);
    m_Doc.View().PostCommand(kCmdBeenden);
}

std::vector<CAutomatik::ErgebnisZeile> CAutomatik::KopfZeilen(int selector) const {
    std::vector<ErgebnisZeile> lines;
    CSKopf* kopf = m_Doc.GetKopf();
    if (!kopf) return lines;
    // The cursor is moved on by GetValueLine, which answers 0 when no lines are left. The selector
    // travels in the upper half of the argument: 1 << 16 = 65536. Without a head the list stays
    // empty.
    int cursor = 0;
    for (;;) {
        const int vorher = cursor;
        ValueLine line;
        if (kopf->GetValueLine(cursor, line, selector << 16, 0) == 0) break;
        // The head's cursor holds more than the line: the line tells its number.
        lines.push_back({line.nummer >= 0 ? line.nummer : vorher, line.label, line.value, line.unit});
        if (cursor == vorher) break;  // a cursor that does not move would never end
    }
    return lines;
}

void CAutomatik::ExportErgebnis(int selector) {
    if (!m_pPelvanetLib || !m_pPelvanetLib->HasWriteErgebnis()) return;
    const std::string& id = m_Auftrag.m_strProjekt;
    // A line source that has been set goes before the lines of the head.
    const auto lines = m_fnErgebnisZeilen ? m_fnErgebnisZeilen(selector) : KopfZeilen(selector);
    // i counts the load case headings written so far and j the position of a line within its load
    // case. Starting j at -1 makes the first line number 0, so a heading is written for it even
    // without an '@' mark.
    int i = 0, j = -1;
    for (const ErgebnisZeile& line : lines) {
        ++j;
        // Lines without a label are not sent but still count in j, so the position 2 tested below
        // includes them.
        if (line.label.empty()) continue;
        std::string label = line.label;
        // The '@' marks the first line of a new load case; it and all that follows is cut from the
        // label, and the position starts again at 0.
        if (const auto at = label.find('@'); at != std::string::npos) {
            label.resize(at);
            j = 0;
        }
        std::string textUtf8;
        if (j == 0) {
            char code[16];
            // The heading's code is the load case number followed by 0: "00" for the first, under
            // the full load text, and "10" for the second, under the part load text.
            std::snprintf(code, sizeof code, "%d0", i);
            if (m_pPelvanetLib->WriteErgebnis(id, code, LoadString(i == 0 ? kTextVolllast : kTextTeillast), "", "",
                                              0) == 0)
                return;
            ++i;
            textUtf8 = LoadString(kTextDruckbedingung);
        } else if (j == 2) {
            textUtf8 = LoadString(kTextTemperaturbedingung);
        }
        char code[16];
        // Line numbers count from 0 and codes from 1, with at least two digits: number 0 gives
        // "01" and number 11 gives "12".
        std::snprintf(code, sizeof code, "%02d", line.nummer + 1);
        // The flag is read from the formatted value: "-0.4" gives 0 and "3.1" gives 1.
        const int flag = line.wert.starts_with("-") ? 0 : 1;
        if (m_pPelvanetLib->WriteErgebnis(id, code, textUtf8, label, line.wert + " " + line.einheit, flag) == 0)
            return;
    }
}

bool CAutomatik::RunQuorvelJob() {
    const std::string& id = m_Auftrag.m_strProjekt;
    // Tested before anything else, because the id becomes part of a file name and of the argument
    // given to the program.
    if (!IsGueltigeProjektId(id)) {
        MessageBox("Ungültige Projekt-ID \"" + id + "\": das Angebotsmodul wird nicht gestartet.");
        return false;
    }
    const fs::path folder = ProgrammOrdner();
    const fs::path job = folder / (id + ".QZT");
    {
        // The inner block closes the stream before the program starts, so the buffered text has
        // been passed on to the file by then. Binary mode keeps the converted bytes as they are.
        std::ofstream out(job, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text::Utf8ToCp1252(m_Dienste.tagBeschreibung ? m_Dienste.tagBeschreibung(m_Doc)
                                                             : std::string("<ABGASANLAGE FORMAT=0></ABGASANLAGE>"));
        if (!out) return false;
    }
    shell::ProcessStart start{Programm(folder, "QUORVEL.EXE"),
                              {"<PELVANET FORMAT=1 PROJEKTID=\"" + id + "\"></PELVANET>"}, folder};
    const bool started = shell::RunAndWait(start).has_value();
    std::error_code ec;
    // Removed only after RunAndWait has returned, since the program works while the file is there.
    // The error code form keeps a failed removal from throwing, and the result of the start still
    // counts.
    fs::remove(job, ec);
    return started;
}

// --- Plant import ---------------------------------------------------------------------------

void CAutomatik::ImportVostrane() {
    // Reads the transfer file into the document, deletes it and posts the calculation. The
    // structure is first replaced by a fresh one, so entries the file does not set fall back to
    // their defaults.
    CAufBauE& s = m_Doc.m_AufBau;
    s.CopyFrom(CAufBauE());
    // The file name is joined on without a separator, so the data path must end with one: "daten/"
    // gives "daten/Kestrel.txt".
    const fs::path datei = Pfad(m_Auftrag.m_strDatenPfad + "Kestrel.txt");
    const std::string file = datei.string();
    const auto lies = [&file](std::string_view section, std::string_view key) {
        return CKestrelApp::ReadPrivateProfileString(section, key, "", file);
    };
    CProjekt& p = m_Doc.m_Projekt;
    p.m_Nummer.SetValue(lies("Liegenschaft", "Kd-Nr"));
    p.m_SStrasse.SetValue(lies("Liegenschaft", "Straße"));
    p.m_SOrt.SetValue(lies("Liegenschaft", "Ort"));
    p.m_EName1.SetValue(lies("Eigentümer", "Anrede"));
    p.m_EName2.SetValue(lies("Eigentümer", "Name"));
    p.m_EStrasse.SetValue(lies("Eigentümer", "Straße"));
    p.m_EOrt.SetValue(lies("Eigentümer", "Ort"));
    // The second name field only holds the surname until it is joined to the salutation here; the
    // next line then overwrites it with the addition. Changing this order would lose the surname.
    p.m_EName1.SetValue(p.m_EName1.GetValue() + " " + p.m_EName2.GetValue());
    p.m_EName2.SetValue(lies("Eigentümer", "Zusatz"));
    const auto teile = [](CWString& ort, CWString& plz) {
        const std::string text = ort.GetValue();
        // Splits at the first blank only: "12345 Bad Beispiel" gives "12345" and "Bad Beispiel".
        // Without a blank both fields stay as they are.
        if (const auto blank = text.find(' '); blank != std::string::npos) {
            plz.SetValue(text.substr(0, blank));
            ort.SetValue(text.substr(blank + 1));
        }
    };
    teile(p.m_EOrt, p.m_EPlz);
    teile(p.m_SOrt, p.m_SPlz);
    p.SetStatus(kStatusValid);

    if (lies("Abgasanlage", "Betriebsart") == "Überdruck") s.m_Ueberdruck.SetValue(1);
    const std::string hinterlueftung = lies("Abgasanlage", "Hinterlüftung");
    // Countercurrent also sets the air supply; parallel flow differs from the remaining case in
    // the shaft code alone.
    if (hinterlueftung == "Gegenstrom") {
        s.m_Zuluft.SetValue(1);
        s.m_SchachtCode.SetValue(0x20010130);
    } else if (hinterlueftung == "Gleichstrom") {
        s.m_SchachtCode.SetValue(0x10000120);
    } else {
        s.m_SchachtCode.SetValue(0x10000000);
    }
    s.SetStatus(kStatusValid);
    s.m_Grunddaten.SetStatus(kStatusValid);

    m_Doc.BuildAnlage();
    // The parts read their own sections of the file, which is possible only after BuildAnlage has
    // set them up and while the file still exists. Parts the plant does not have are skipped.
    m_Doc.m_AufRaum.ReadSchnittstelle(file);
    if (CWaerme* waerme = m_Doc.GetWaermeAt(0); waerme && m_Dienste.waermeSchnittstelle)
        m_Dienste.waermeSchnittstelle(*waerme, datei);
    if (CVerb* verb = m_Doc.GetVerbAt(0)) verb->ReadSchnittstelle(datei);
    if (CSchorn* schorn = m_Doc.GetSchornAt(0)) UebernehmeKehrdaten(*schorn, datei);
    KopfZuruecksetzen();
    std::error_code ec;
    // Comes after the last reader, as nothing can be read from the file again.
    fs::remove(datei, ec);

    const std::string ordner = CKestrelApp::GetProfileString("Global", "DatPfad", "");
    const fs::path folder = ordner.empty() ? fs::current_path(ec) : Pfad(ordner);
    // The customer number becomes the file name, so it is cleaned first: "12/3" in mode 1 gives
    // "123.QV3", in other modes "123.QV1".
    const std::string name = DateinameAusNummer(p.m_Nummer.GetValue());
    m_Doc.SetPathName((folder / (name + (m_Doc.m_nBelegungsModus == 1 ? ".QV3" : ".QV1"))).string());
    m_Doc.SetModifiedFlag(true);
    m_Doc.View().UpdateAllViews(ViewHint::kAufbauGeaendert);
    // Marks the results as out of date before the new calculation is posted.
    m_Doc.m_nBerechnet = 0;
    SetCalculatedFlag(0);
    m_Doc.View().PostCommand(ViewMsg::kCmdBerechnen);
}

void CAutomatik::KopfZuruecksetzen() {
    // None of the jobs supplies data for the mouth, so it gets its defaults and the head is marked
    // valid without going through Pruefe.
    if (CSKopf* kopf = m_Doc.GetKopf()) {
        kopf->m_Muendung.ResetDefaults();
        kopf->SetStatus(kStatusValid);
    }
}

bool CAutomatik::ZurBerechnung(const std::string& fehler, bool neuAufbauen) {
    // Common end of the HARKEMO and PELVANET imports. CheckEingabe is asked only when no error
    // text was collected, and 0 from it means the input is incomplete. Only a clean input posts
    // the calculation; otherwise the reason goes out through WriteWarnings.
    if (fehler.empty() && m_Doc.CheckEingabe() != 0) {
        if (neuAufbauen) m_Doc.BuildAnlage();
        m_Doc.View().PostCommand(ViewMsg::kCmdBerechnen);
        return true;
    }
    WriteWarnings(fehler.empty() ? std::string("Die Eingabe ist unvollständig.") : fehler);
    if (m_Auftrag.m_nDebug == 0) m_Auftrag.Beenden(1);
    return false;
}

// --- Without a window -----------------------------------------------------------------------

int CAutomatik::RunHeadless() {
    // Stands in for the window: it takes the commands the jobs have posted and runs them one after
    // the other. Once the order is marked as ended, whatever is still in the queue is ignored.
    m_Doc.OwnViewQueue().Drain([this](const ViewMessage& m) {
        if (m.kind != ViewMessage::Kind::PostCommand || m_Auftrag.m_bBeenden) return;
        switch (m.id) {
        case ViewMsg::kCmdBerechnen: m_Doc.OnBerechnungDurchfuehren(); break;
        case ViewMsg::kCmdOptimieren: m_Doc.OnQuerschnittOptimieren(); break;
        case ViewMsg::kCmdErgebnisExport:
            // The export command is acted on only for jobs that end with it; for others it does
            // nothing.
            if (m_Auftrag.EndetNachExport()) OnAutoExport();
            break;
        // The print job's printout into its file; the run ends with it.
        case kCmdDrucken:
            if (m_Auftrag.m_bPrintJob)
                m_Auftrag.Beenden(m_Dienste.drucken && m_Dienste.drucken(m_Doc, m_Auftrag.m_strDatei) ? 0 : 1);
            break;
        case kCmdBeenden: m_Auftrag.Beenden(0); break;
        default: break;
        }
    });
    // A job that ends after its export and did not get there has failed
    // (the input check or the calculation stopped it).
    if (m_Auftrag.EndetNachExport() && !m_bExportiert) m_Auftrag.Beenden(1);
    return m_Auftrag.m_nExitStatus;
}

}  // namespace kestrel
