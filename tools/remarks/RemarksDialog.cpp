/*
 * Decides from a command line whether remarks are transferred or only their index is built, and
 * runs that job behind a window interface. OnInitDialog checks that there is something to work on,
 * OnShowWindow posts the start command in automatic mode, and OnDurchfuehren does the work and
 * reports it. Start and OK arrive through OnCommand. m_running links the two: while it is set,
 * either command takes the cancel branch instead of starting or closing.
 */
#include "tools/remarks/RemarksDialog.h"

#include "platform/profile/ProgramFolder.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace kestrel::ramsovik {

namespace fs = std::filesystem;

namespace {

std::string Upper(std::string_view text) {
    std::string out(text);
    // Changes byte by byte and keeps the length, so a position found in the upper-case copy is
    // valid in the original line. The cast keeps bytes above 127 from reaching toupper as negative
    // values.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The path behind a keyword at pos (keyword length 2).
std::string PathAfter(std::string_view line, std::size_t pos) {
    // An unquoted path runs to the end of the line, blanks and later switches included, so a path
    // before another switch needs quotes: >S"A B" >T"C" gives A B and C. Without a closing quote
    // the rest of the line is taken.
    std::string_view rest = line.substr(pos + 2);
    if (!rest.empty() && rest.front() == '"') {
        rest.remove_prefix(1);
        rest = rest.substr(0, rest.find('"'));
    }
    return std::string(rest);
}

}  // namespace

RamsovikCommandLine ParseRamsovikCommandLine(std::string_view line) {
    RamsovikCommandLine cmd;
    const std::string upper = Upper(line);
    cmd.automatic = upper.find("AUTO") != std::string::npos;
    // BUILDINDEX counts only together with AUTO.
    cmd.indexOnly = cmd.automatic && upper.find("BUILDINDEX") != std::string::npos;
    if (const auto s = upper.find(">S"); s != std::string::npos) {
        cmd.sourceGiven = true;
        cmd.source = PathAfter(line, s);
    }
    if (const auto t = upper.find(">T"); t != std::string::npos) cmd.target = PathAfter(line, t);
    return cmd;
}

CRemarksDlg::CRemarksDlg(IRemarksWindow& window, RamsovikCommandLine commandLine, fs::path currentFolder)
    : m_window(window), m_cmd(std::move(commandLine)), m_folder(std::move(currentFolder)) {
    m_env.settings().reportOpenErrors = false;
}

bool CRemarksDlg::RemarksTableInCurrentFolder() const {
    std::error_code ec;
    // With the error code a failed lookup counts as "not there" instead of throwing.
    return fs::exists(profile::FindNoCase(m_folder, "BEMERKUN.DBF"), ec);
}

static std::string Resolve(const fs::path& folder, const std::string& path) {
    const fs::path p(path);
    // With folder /app, "DB" becomes /app/DB. An empty path yields the folder itself with a
    // trailing separator.
    return p.is_absolute() ? path : (folder / p).string();
}

bool CRemarksDlg::OnInitDialog() {
    // Without a source the remarks come from BEMERKUN of the current folder:
    // where there is none, nothing can be installed, and an empty table made
    // here would pass for a successful installation.
    const bool ohneQuelle = !m_cmd.sourceGiven && !m_cmd.indexOnly && !RemarksTableInCurrentFolder();
    // Reached with a source or for an index run. An empty table is then created at the target, so
    // that the job has one to open.
    if (!ohneQuelle && !RemarksTableInCurrentFolder()) {
        CRemarksTable table;
        table.OpenOrCreate(m_env, Resolve(m_folder, m_cmd.target));
        table.Close();
    }
    // The second half concerns an index run without a source: if the table was just created at a
    // target elsewhere, the current folder still has none and the dialog gives up.
    if (ohneQuelle || (!m_cmd.sourceGiven && !RemarksTableInCurrentFolder())) {
        m_window.ShowMessage(
            "Installation kann nicht durchgeführt werden.\nDie Datei " + (m_folder / "BEMERKUN.DBF").string() +
                " wurde nicht gefunden.\nFühren Sie SETUP erneut durch und achten Sie darauf,\n"
                "dass als Verzeichnis das LUMAK-Verzeichnis ausgewählt wird.",
            true);
        m_window.EndDialog(kIdCancel);
        return false;
    }
    m_window.SetFolderText(m_cmd.sourceGiven ? m_cmd.target : m_folder.string());
    if (m_cmd.automatic) m_window.HideCloseButton();
    if (m_cmd.indexOnly) m_window.SetTitle("Wärmeerzeugerdatenbank: Index aufbauen");
    return true;
}

void CRemarksDlg::OnShowWindow() {
    // Posted rather than called, so the work starts as a command of its own; showing the window
    // again does not start it twice.
    if (m_firstShow && m_cmd.automatic) m_window.PostCommand(kIdDurchfuehren);
    m_firstShow = false;
}

void CRemarksDlg::OnDurchfuehren() {
    // A second command resets the flag and the caption and starts nothing. In automatic mode it
    // also posts kIdOk, which finds m_running cleared in OnOK and ends the dialog.
    if (m_running) {
        m_running = false;
        m_window.SetButtonText("Durchführen");
        m_window.Log("Datenübernahme abbrechen...");
        if (m_cmd.automatic) m_window.PostCommand(kIdOk);
        return;
    }
    m_running = true;
    m_window.SetButtonText("Abbrechen");
    std::string finalText;
    if (m_cmd.indexOnly) {
        m_result = BuildRemarksIndex(m_env, Resolve(m_folder, m_cmd.target), m_window);
        finalText = m_result.ok ? "Index wurde erfolgreich aufgebaut !" : "Index konnte nicht aufgebaut werden !";
    } else {
        m_window.Log("Starte Datenübernahme...");
        m_result = TransferRemarks(m_env, Resolve(m_folder, m_cmd.source), Resolve(m_folder, m_cmd.target), m_window);
        finalText = m_result.ok ? "Datenbank wurde erfolgreich eingespielt !"
                                : "Datenbank konnte nicht eingespielt werden !";
    }
    // Each error goes to the log and into the closing message, so the message is complete by
    // itself.
    for (const auto& error : m_result.errors) {
        m_window.Log(error);
        finalText += "\n" + error;
    }
    m_window.ShowMessage(finalText, !m_result.ok);
    // Only automatic mode ends the dialog here, with a code that tells success from failure;
    // otherwise it stays open with its log.
    if (m_cmd.automatic) m_window.EndDialog(m_result.ok ? kIdOk : kIdCancel);
}

void CRemarksDlg::OnOK() {
    // OK during a run does not close the dialog but goes through the cancel branch; the next OK
    // closes it.
    if (m_running) {
        OnDurchfuehren();
    } else {
        m_window.EndDialog(kIdOk);
    }
}

void CRemarksDlg::OnCommand(int id) {
    if (id == kIdDurchfuehren) OnDurchfuehren();
    if (id == kIdOk) OnOK();
}

}  // namespace kestrel::ramsovik
