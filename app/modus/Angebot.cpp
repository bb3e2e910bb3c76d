/*
 * Starts two outside programs from folders named in the profile and shows a message when a start
 * fails. OnAngebot first tries to reach a running program over DDE and starts one only when that
 * fails, while StartDrovisk goes straight to the start. Both take their folders from Ordner.
 */
#include "app/modus/Angebot.h"

#include "foundation/app/KestrelApp.h"
#include "foundation/app/Prompter.h"
#include "foundation/strings/FormatText.h"
#include "foundation/strings/StringTable.h"
#include "platform/profile/ProgramFolder.h"
#include "platform/shell/Process.h"

#include <filesystem>
#include <string>

namespace kestrel {
namespace {

namespace fs = std::filesystem;

constexpr unsigned kMeldungDrovisk = 10624;

// A folder of the profile, the program folder when the entry is empty.
fs::path Ordner(std::string_view section, std::string_view key) {
    const std::string value = CKestrelApp::GetProfileString(section, key, "");
    return value.empty() ? profile::ProgramFolder() : profile::ResolveFileName(value);
}

}  // namespace

bool OnAngebot(ipc::CDDEData& client) {
    if (client.Execute(ipc::kTopicBerechnungen, "AKTIVATE") == ipc::kDdeFack &&
        client.Execute(ipc::kTopicBerechnungen, "HOLEDATEN") == ipc::kDdeFack)
        return true;
    const fs::path folder = Ordner("Quorvel", "Pfad");
    if (shell::StartDetached({profile::FindNoCase(folder, "quorvel"), {"AUTO"}, folder})) return true;
    MessageBox("Quorvel kann nicht gestartet werden.\nFühren Sie ggf. die Installation nochmals durch oder Starten "
               "Sie Quorvel\nüber die Taskleiste und Führen die Datenübernahme nochmals aus.");
    return false;
}

bool StartDrovisk() {
    // The working folder and the program folder are separate entries; each falls back to the
    // program folder on its own when it is empty.
    const fs::path work = Ordner("Drovisk", "WorkPfad");
    const fs::path folder = Ordner("Drovisk", "PrgPfad");
    int error = 0;
    // The error number is handed out through the pointer, because the message below puts it into
    // its text.
    if (shell::StartDetached({profile::FindNoCase(folder, "Drovisk"), {}, work}, &error)) return true;
    MessageBox(FormatText(LoadString(kMeldungDrovisk), error));
    return false;
}

}  // namespace kestrel
