/*
 * Locates the address database, checks whether it needs converting and carries the conversion out.
 * OnInitialUpdate tests the old table against the new layout and sets m_needed, on which OnWeiter
 * depends. OnWeiter converts inside a private temporary folder, then backs up the old files and
 * only after that moves the new ones into the database folder. The steps hand their errors on as
 * lists of texts; an empty list means success and lets the next step start.
 */
#include "tools/converter/PramtolinRun.h"

#include "platform/profile/Profile.h"
#include "platform/profile/ProgramFolder.h"
#include "tools/converter/AddressFormatCheck.h"
#include "tools/converter/AddressLayouts.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <system_error>
#include <unistd.h>

namespace kestrel::pramtolin {

namespace fs = std::filesystem;

namespace {

// Not every table has all three files: the APADR layout has no memo field, for instance. The loops
// over this list therefore skip what does not exist.
constexpr const char* kTableExtensions[] = {".DBF", ".MDX", ".DBT"};

std::string Describe(const std::string& what, const fs::path& path, const std::error_code& ec) {
    return what + " " + path.string() + ": " + ec.message();
}

}  // namespace

// A named file is returned unchecked; GetDatabaseRoot and ProfilProblem test whether it exists. An
// environment variable that is set but empty counts as unset: with an empty XDG_CONFIG_HOME and
// HOME=/home/u the folder is /home/u/.config. With neither the path is empty.
fs::path FindTradeProfile(const std::optional<fs::path>& named) {
    if (named) return *named;
    fs::path folder;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) {
        folder = config;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        folder = fs::path(home) / ".config";
    } else {
        return {};
    }
    return profile::FindNoCase(folder, "TamoHANDEL.ini");
}

std::string GetDatabaseRoot(const fs::path& profilePath) {
    if (profilePath.empty()) return {};
    std::error_code ec;
    if (!fs::is_regular_file(profilePath, ec)) return {};
    std::string root = profile::ReadString(fs::absolute(profilePath, ec).string(), "Datenbank", "Root", "", 254);
    // A root written with backslashes would be one single file name here: "daten\adr" becomes
    // "daten/adr".
    std::replace(root.begin(), root.end(), '\\', '/');
    return root;
}

CTempFolder::CTempFolder() {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "pramtolin-XXXXXX").string();
    // mkdtemp replaces the six X in the string itself, so pattern holds the real name afterwards.
    // On failure m_path stays empty, which is what Valid tests.
    if (::mkdtemp(pattern.data())) m_path = pattern;  // mkdtemp makes it 0700
}

CTempFolder::~CTempFolder() {
    if (m_path.empty()) return;
    std::error_code ec;
    // The overload with an error code does not report a failed deletion by exception, which must
    // not leave a destructor.
    fs::remove_all(m_path, ec);
}

std::string FileTimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Works in two passes: the first collects the sources and looks for earlier backups, the second
// copies. The name pattern can only be chosen once all three files have been looked at.
std::vector<std::string> BackupOldFiles(const fs::path& databaseFolder, const std::string& stamp,
                                        std::vector<fs::path>* made) {
    std::vector<std::string> errors;
    std::vector<fs::path> sources;
    bool earlierBackup = false;
    std::error_code ec;
    for (const char* ext : kTableExtensions) {
        const fs::path source = profile::FindNoCase(databaseFolder, std::string("ADRESSE") + ext);
        if (!fs::exists(source, ec)) continue;
        sources.push_back(source);
        const fs::path old = profile::FindNoCase(databaseFolder, source.filename().string() + ".OLD");
        // One earlier backup is enough to switch the whole set: if only ADRESSE.DBF.OLD exists,
        // the index file is also saved as ADRESSE.MDX.<stamp>.OLD.
        if (fs::exists(old, ec)) earlierBackup = true;
    }
    // One set of backups shares one name pattern: an earlier set stays whole.
    for (const fs::path& source : sources) {
        const std::string name = source.filename().string();
        const fs::path target = databaseFolder / (earlierBackup ? name + "." + stamp + ".OLD" : name + ".OLD");
        // With copy_options::none an existing target is an error and is not overwritten. The loop
        // goes on after a failure, so the list can name several files.
        if (!fs::copy_file(source, target, fs::copy_options::none, ec)) {
            errors.push_back(Describe("Sicherung von", source, ec));
        } else if (made) {
            made->push_back(target);
        }
    }
    return errors;
}

std::vector<std::string> CopyNewFilesBack(const fs::path& workFolder, const fs::path& databaseFolder) {
    std::vector<std::string> errors;
    std::vector<std::pair<fs::path, fs::path>> staged;  // staged file, final name
    std::error_code ec;
    for (const char* base : {"ADRESSE", "APADR"}) {
        for (const char* ext : kTableExtensions) {
            const fs::path source = workFolder / (std::string(base) + ext);
            if (!fs::exists(source, ec)) continue;
            const fs::path target = profile::FindNoCase(databaseFolder, source.filename().string());
            // The staged file lies in the target's folder because rename cannot cross file
            // systems, and the temporary folder may be on another one.
            const fs::path stage = target.string() + ".~new";
            if (!fs::copy_file(source, stage, fs::copy_options::overwrite_existing, ec)) {
                errors.push_back(Describe("Kopieren nach", stage, ec));
                // Leaves only the inner loop. APADR is still staged after a failure with ADRESSE,
                // but the error recorded keeps everything from being renamed.
                break;
            }
            staged.emplace_back(stage, target);
        }
    }
    if (errors.empty()) {
        for (const auto& [stage, target] : staged) {
            fs::rename(stage, target, ec);
            if (ec) errors.push_back(Describe("Umbenennen von", stage, ec));
        }
    }
    // Clears staged files that were not renamed. For those that were, the staged name is gone, and
    // removing a missing file is no error.
    for (const auto& entry : staged) fs::remove(entry.first, ec);
    return errors;
}

// Run before the CTempFolder goes, because its destructor drops errors while this function returns
// them.
std::vector<std::string> DeleteTempFiles(const fs::path& workFolder) {
    std::vector<std::string> errors;
    std::error_code ec;
    for (const char* base : {"ADRESSE", "APADR"}) {
        for (const char* ext : kTableExtensions) {
            const fs::path file = workFolder / (std::string(base) + ext);
            if (fs::exists(file, ec) && !fs::remove(file, ec)) errors.push_back(Describe("Löschen von", file, ec));
        }
    }
    return errors;
}

CPramtolinView::CPramtolinView(IPramtolinWindow& window, std::string databaseRoot)
    : m_window(window), m_root(std::move(databaseRoot)) {}

// The table library gets the name without extension; the file checks elsewhere use ADRESSE.DBF.
fs::path CPramtolinView::OldTablePath() const { return fs::path(m_root) / "ADRESSE"; }

// Called when the root is empty. It tells three causes apart: no profile path, no such file, or a
// file that yields no root.
std::string CPramtolinView::ProfilProblem() const {
    std::error_code ec;
    if (m_profile.empty())
        return "Die Datei TamoHANDEL.ini ist nicht zu finden (im Konfigurationsordner, oder mit --ini DATEI).";
    if (!fs::is_regular_file(m_profile, ec)) return "Die Datei " + m_profile.string() + " ist nicht vorhanden.";
    return "In " + m_profile.string() + " fehlt der Datenbankordner (Eintrag \"Root\" im Abschnitt [Datenbank]).";
}

void CPramtolinView::OnInitialUpdate() {
    m_needed = false;
    m_failed = false;
    // Nothing checked is no verdict: the user learns what is missing.
    std::string problem;
    std::error_code ec;
    const fs::path table = profile::FindNoCase(m_root, "ADRESSE.DBF");
    // Each test relies on the ones before it, so the first cause found is the one reported.
    if (m_root.empty()) {
        problem = m_profileGiven ? ProfilProblem()
                                 : "Der Datenbankordner ist nicht angegeben (Eintrag \"Root\" im Abschnitt "
                                   "[Datenbank] von TamoHANDEL.ini).";
    } else if (!fs::is_directory(m_root, ec)) {
        problem = "Der Datenbankordner " + m_root + " ist nicht vorhanden.";
    } else if (!fs::is_regular_file(table, ec)) {
        problem = "Im Datenbankordner " + m_root + " fehlt die Adresstabelle ADRESSE.DBF.";
    } else {
        CTempFolder temp;
        if (!temp.Valid()) {
            problem = "Der temporäre Ordner lässt sich nicht anlegen.";
        } else {
            CAddressFormatCheck check(temp.Path());
            m_needed = check.Run(OldTablePath(), NewAddressLayout(), AddressTags());
            // A false from Run alone would read as up to date, so an unreadable table has to be
            // told apart here.
            if (!check.OldTableOpened())
                problem = "Die Adresstabelle " + table.string() + " lässt sich nicht lesen: sie ist keine "
                          "dBase-Tabelle oder beschädigt.";
            check.CloseAndDelete();
        }
    }
    m_counter = "0/0";
    m_message = m_needed ? kNeedsConversion : kUpToDate;
    if (!problem.empty()) {
        // With m_needed false OnWeiter converts nothing and only asks for the exit.
        m_needed = false;
        m_failed = true;
        m_message = "Die Adressdatenbank kann nicht geprüft werden.\n" + problem;
    }
    if (m_failed) m_window.ShowError(m_message);
    m_window.SetCounter(m_counter);
    m_window.SetMessageText(m_message);
}

// Leaves the finished tables closed in workFolder and does not write to the database folder
// itself. On false, errors holds at least one text for the user.
bool CPramtolinView::RunConversion(const fs::path& workFolder, std::vector<std::string>& errors) {
    // The contacts already in APADR are worked on as a copy, so that a failed
    // run leaves the database folder as it was.
    std::error_code ec;
    for (const char* ext : kTableExtensions) {
        const fs::path source = profile::FindNoCase(m_root, std::string("APADR") + ext);
        if (!fs::exists(source, ec)) continue;
        if (!fs::copy_file(source, workFolder / (std::string("APADR") + ext), ec)) {
            errors.push_back(Describe("Kopieren von", source, ec));
            return false;
        }
    }
    // Passes every call on to the window and also keeps the counter text, so that CounterText
    // matches what is shown.
    struct Progress final : IConvertProgress {
        Progress(IConvertProgress& to, std::string& counter) : m_to(to), m_counter(counter) {}
        void SetFieldPos(int pos) override { m_to.SetFieldPos(pos); }
        void SetRecordRange(int total) override { m_to.SetRecordRange(total); }
        void SetRecordPos(int done) override { m_to.SetRecordPos(done); }
        void SetCounter(const std::string& text) override {
            m_counter = text;
            m_to.SetCounter(text);
        }
        IConvertProgress& m_to;
        std::string& m_counter;
    } progress(m_window, m_counter);

    CAddressDatabase db;
    // Reports of the table library go into the same list, ahead of the summary text added below.
    // The handler refers to errors, which outlives db.
    db.Environment().setReportHandler([&](const dbase::DbErrorReport& report) {
        errors.push_back(std::string(dbase::kErrorCaption) + " " + std::to_string(report.code) + ": " +
                         report.detail);
    });
    bool ok = db.OpenTables(OldTablePath(), workFolder);
    // OpenTables returns false for an empty old table too, and that gets its own message. The
    // question must be asked while the old table is open, since HasRecords is false after closing.
    if (!ok && db.OldTablePresent() && !db.OldTable().HasRecords()) {
        errors.push_back("Die Adressdatenbank enthält keine Datensätze.");
    } else if (!ok) {
        errors.push_back("Die Tabellen der Adressdatenbank lassen sich nicht öffnen.");
    }
    if (ok) {
        m_window.ShowWaitCursor(true);
        ok = ConvertRecords(db, progress);
        m_window.ShowWaitCursor(false);
        if (!ok) errors.push_back("Ein Datensatz ließ sich nicht schreiben.");
    }
    // Written out and closed before anything is copied.
    if (db.CloseTables() != 0 && ok) {
        errors.push_back("Die Tabellen ließen sich nicht schließen.");
        ok = false;
    }
    return ok;
}

void CPramtolinView::OnWeiter() {
    m_succeeded = false;
    if (m_needed && !m_root.empty()) {
        m_message = kConverting;
        m_window.SetMessageText(m_message);
        // Prevents a second start during the run. The button is not enabled again, because the
        // exit request follows.
        m_window.EnableButton(false);
        std::vector<std::string> errors;
        bool ok = false;
        {
            // The inner block ends the work folder's life before the outcome is shown and the exit
            // requested.
            CTempFolder work;
            if (!work.Valid()) {
                errors.push_back("Der temporäre Ordner lässt sich nicht anlegen.");
            } else if (RunConversion(work.Path(), errors)) {
                // Nothing is backed up or copied after a failed conversion, and a
                // failed copy takes this run's backups away again.
                std::vector<fs::path> backups;
                // The assignment replaces the list, so table reports collected during a successful
                // conversion do not turn it into a failure.
                errors = BackupOldFiles(m_root, FileTimeStamp(), &backups);
                if (errors.empty()) errors = CopyNewFilesBack(work.Path(), m_root);
                ok = errors.empty();
                std::error_code ec;
                if (!ok) {
                    // The list holds only files written by this run, so backups of earlier runs
                    // stay.
                    for (const auto& backup : backups) fs::remove(backup, ec);
                }
            }
            if (work.Valid()) {
                for (auto& e : DeleteTempFiles(work.Path())) errors.push_back(std::move(e));
            }
        }
        // ok covers conversion, backup and copying back. If only the clean-up of the work folder
        // fails, ok stays true: the run counts as failed, but the text omits the sentence that the
        // database was not changed.
        m_succeeded = ok && errors.empty();
        m_failed = !m_succeeded;
        if (!m_succeeded) {
            std::string text = "Die Konvertierung ist fehlgeschlagen.";
            for (const auto& e : errors) text += "\n" + e;
            if (!ok) text += "\nDie Adressdatenbank wurde nicht verändert.";
            m_window.ShowError(text);
        }
    }
    // Sent in every case, also when there was nothing to convert or the run failed.
    m_window.RequestExit();
}

}  // namespace kestrel::pramtolin
