#pragma once
// The installer's command line and the logic of its one dialog (template 102),
// behind an interface so that it runs without a window.
#include "platform/dbase/DbEnvironment.h"
#include "tools/remarks/RemarksTable.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace kestrel::ramsovik {

struct RamsovikCommandLine {
    bool automatic = false;   // "AUTO"
    bool indexOnly = false;   // "BUILDINDEX" together with "AUTO"
    bool sourceGiven = false; // ">S"
    std::string source = "BEMERKUN";
    std::string target = "BEMERKUN";
};

// Keywords are found anywhere in the line without regard to case; the paths
// after ">S" and ">T" are kept as typed (a file system that tells cases apart
// would lose them otherwise): a leading double quote is dropped and the path
// ends at the next one; without quotes it is the whole rest of the line.
RamsovikCommandLine ParseRamsovikCommandLine(std::string_view line);

class IRemarksWindow : public IRemarksLog {
public:
    virtual void SetButtonText(const std::string& text) = 0;  // button 1003
    virtual void HideCloseButton() = 0;                       // button 1 "Beenden"
    virtual void SetTitle(const std::string& text) = 0;
    virtual void SetFolderText(const std::string& text) = 0;  // static 1001
    virtual void ShowMessage(const std::string& text, bool error) = 0;
    virtual void EndDialog(int result) = 0;                   // 1 OK, 2 Cancel
    // Posts a command to the dialog itself (1003 or IDOK), handled later.
    virtual void PostCommand(int id) = 0;
};

class CRemarksDlg {
public:
    static constexpr int kIdOk = 1;
    static constexpr int kIdCancel = 2;
    static constexpr int kIdDurchfuehren = 1003;

    CRemarksDlg(IRemarksWindow& window, RamsovikCommandLine commandLine,
                std::filesystem::path currentFolder);

    // False when the dialog ended at once (setup message).
    bool OnInitDialog();
    void OnShowWindow();
    void OnDurchfuehren();
    void OnOK();
    // A posted command arrives.
    void OnCommand(int id);

    bool Running() const noexcept { return m_running; }
    const RamsovikCommandLine& CommandLine() const noexcept { return m_cmd; }
    // The outcome of the last transfer or index run.
    const RemarksResult& LastResult() const noexcept { return m_result; }

private:
    bool RemarksTableInCurrentFolder() const;

    IRemarksWindow& m_window;
    RamsovikCommandLine m_cmd;
    std::filesystem::path m_folder;
    dbase::DbEnvironment m_env;
    bool m_running = false;
    bool m_firstShow = true;
    RemarksResult m_result;
};

}  // namespace kestrel::ramsovik
