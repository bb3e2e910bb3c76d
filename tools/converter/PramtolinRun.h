#pragma once
// The converter's program: where the tables are, and the steps of one run
// behind the window's button. The window itself is an interface, so the steps
// run and are tested without one.
#include "tools/converter/AddressConversion.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestrel::pramtolin {

// The trade edition's profile "TamoHANDEL.ini", found in any letter case in
// the user's configuration folder ($XDG_CONFIG_HOME, else ~/.config), or the
// file an option names.
std::filesystem::path FindTradeProfile(const std::optional<std::filesystem::path>& named = {});

// "Datenbank"/"Root" of that profile (at most 254 characters, "\" read as
// "/"); empty when the file or the key is missing.
std::string GetDatabaseRoot(const std::filesystem::path& profile);

// A private temporary folder (mode 0700), removed with everything in it when
// the object goes.
class CTempFolder {
public:
    CTempFolder();
    ~CTempFolder();
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;
    const std::filesystem::path& Path() const noexcept { return m_path; }
    bool Valid() const noexcept { return !m_path.empty(); }

private:
    std::filesystem::path m_path;
};

// Copies ADRESSE.DBF/.MDX/.DBT to *.OLD beside them. When a backup of that
// name exists already it stays, and this run's backup is named
// "ADRESSE.DBF.<stamp>.OLD" instead. A missing source is skipped. Returns the
// errors, empty when all went well; made receives the backups written.
std::vector<std::string> BackupOldFiles(const std::filesystem::path& databaseFolder,
                                        const std::string& stamp,
                                        std::vector<std::filesystem::path>* made = nullptr);
// Copies the converted ADRESSE and APADR files of the work folder over those
// of the database folder: all are copied beside their targets first and then
// renamed into place, so a failed copy changes nothing.
std::vector<std::string> CopyNewFilesBack(const std::filesystem::path& workFolder,
                                          const std::filesystem::path& databaseFolder);
// Deletes the table files of the work folder.
std::vector<std::string> DeleteTempFiles(const std::filesystem::path& workFolder);

// A time stamp for file names: YYYYMMDD-HHMMSS of the local time.
std::string FileTimeStamp();

// What the steps need of the window.
class IPramtolinWindow : public IConvertProgress {
public:
    virtual void SetMessageText(const std::string& text) = 0;
    virtual void EnableButton(bool enable) = 0;
    virtual void ShowWaitCursor(bool show) = 0;
    virtual void ShowError(const std::string& text) = 0;
    // The exit command (57665) to the main window.
    virtual void RequestExit() = 0;
};

// The form view's logic: the check when it opens, the run behind "&Weiter >>>".
class CPramtolinView {
public:
    CPramtolinView(IPramtolinWindow& window, std::string databaseRoot);
    // The trade profile the root was read from (it names the cause when the root is missing).
    void SetProfile(std::filesystem::path profile) {
        m_profile = std::move(profile);
        m_profileGiven = true;
    }

    void OnInitialUpdate();
    void OnWeiter();

    bool ConversionNeeded() const noexcept { return m_needed; }
    const std::string& MessageText() const noexcept { return m_message; }
    const std::string& CounterText() const noexcept { return m_counter; }
    // The outcome of the last run: true when converted and copied back.
    bool Succeeded() const noexcept { return m_succeeded; }
    // The database could not be checked, or a conversion was attempted and failed.
    bool Failed() const noexcept { return m_failed; }

    static constexpr const char* kNeedsConversion =
        "Klicken Sie auf Weiter, um die Adressendatenbank in das neue Format zu konvertieren!";
    static constexpr const char* kUpToDate =
        "Ihre Adressdatenbank ist auf dem neusten Stand und bedarf daher keiner Konvertierung.";
    static constexpr const char* kConverting =
        "Die Adressdatenbank wird konvertiert.\nDieser Prozess kann einige Zeit dauern.\n"
        "Bitte Haben Sie einen Moment Geduld!";

private:
    bool RunConversion(const std::filesystem::path& workFolder, std::vector<std::string>& errors);
    std::filesystem::path OldTablePath() const;
    std::string ProfilProblem() const;

    IPramtolinWindow& m_window;
    std::string m_root;
    std::filesystem::path m_profile;
    bool m_profileGiven = false;
    bool m_needed = true;
    bool m_succeeded = false;
    bool m_failed = false;
    std::string m_message;
    std::string m_counter;
};

}  // namespace kestrel::pramtolin
