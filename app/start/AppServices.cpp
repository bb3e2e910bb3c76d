/*
 * Turns names, context values and menu commands into what the application object needs at start-up
 * and in its commands. The functions keep no state of their own, but LoadLanguageResource replaces
 * or restores the program-wide string table, from which the document template then takes its
 * texts. Bad input ends in a fallback: built-in strings, help topic 1 or an empty path.
 */
#include "app/start/AppServices.h"

#include "foundation/app/KestrelApp.h"
#include "foundation/strings/StringTable.h"
#include "platform/profile/ProgramFolder.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace kestrel {

fs::path ProfileFileName(const fs::path& programDir, std::string_view baseName, std::string_view sprache) {
    std::string name(baseName);
    if (!sprache.empty()) {
        // A base name without a dot gives npos, and substr then keeps the whole name: "X" with
        // "EN" becomes "X_EN.INI".
        const std::size_t dot = name.rfind('.');
        name = name.substr(0, dot) + "_" + std::string(sprache) + ".INI";
    }
    return profile::FindNoCase(programDir, name);
}

std::string LoadLanguageResource(const fs::path& programDir, std::string_view name) {
    // The separators are searched for by hand because a path does not treat a backslash or colon
    // as one on every platform. The stem tests refuse an empty name, "." and "..".
    const fs::path given(std::string{name});
    if (name.find_first_of("/\\:") != std::string_view::npos || given.filename() != given ||
        given.stem().empty() || given.stem() == "." || given.stem() == "..") {
        RestoreBuiltInStrings();
        return "Sprachdatei \"" + std::string(name) + "\": nur ein Dateiname im Programmordner ist erlaubt";
    }
    // The extension given is replaced, so "english.dll" looks for "english.lng".
    const fs::path file = profile::FindNoCase(programDir, given.stem().string() + ".lng");
    try {
        LoadStringTableFile(file);
    } catch (const StringTableFileError& e) {
        // The built-in texts are put back so that a load that broke off leaves no partly replaced
        // table.
        RestoreBuiltInStrings();
        return e.what();
    }
    return {};
}

bool IsValidHelpTopic(int topic) {
    return (topic >= 1 && topic <= 182) || (topic >= 184 && topic <= 248) || topic == 254 || topic == 257 ||
           topic == 259;
}

namespace {

constexpr std::uint32_t kDocumentWindow = 131201;

// Keys are context values, not bare commands: 105537 is 65536 + command 40001. Several contexts
// may share a topic.
constexpr std::pair<std::uint32_t, int> kHelpTopics[] = {
    {66751, 222},  {98307, 130},  {98313, 30},   {98314, 47},   {98319, 28},   {98321, 159},
    {105537, 31},  {105539, 33},  {105540, 34},  {105541, 42},  {105542, 32},  {105543, 29},
    {105544, 27},  {105545, 19},  {105546, 21},  {105547, 22},  {105549, 159}, {105550, 43},
    {105551, 47},  {105552, 44},  {105554, 40},  {105555, 40},  {106560, 45},  {106564, 46},
    {106568, 205}, {106569, 216}, {106571, 36},  {106572, 20},  {106579, 254}, {107073, 37},
    {107074, 202}, {107075, 35},  {123136, 14},  {123137, 15},  {123138, 16},  {123139, 17},
    {123140, 18},  {123148, 23},  {123152, 24},  {123153, 24},  {123154, 24},  {123155, 24},
    {123200, 1},   {123201, 25},  {123205, 52},  {124928, 49},  {387072, 49},  {124929, 50},
    {131366, 44},  {197233, 243},
};

}  // namespace

int HelpTopicForContext(std::uint32_t context, bool multipleOccupancy) {
    if (context == 0) return 1;
    // A context without a table entry is taken as the topic itself: 30 stays 30, while 183 or 300
    // ends as topic 1 below.
    long topic = context;
    if (context == kDocumentWindow) {
        topic = multipleOccupancy ? 229 : 221;
    } else {
        for (const auto& [value, mapped] : kHelpTopics)
            if (value == context) {
                topic = mapped;
                break;
            }
    }
    // The upper bound is tested before the cast, so a large context value cannot be narrowed into
    // a valid topic.
    return topic <= 259 && IsValidHelpTopic(static_cast<int>(topic)) ? static_cast<int>(topic) : 1;
}

bool RemoveMenuEntry(std::vector<unsigned>& menu, unsigned command) {
    const auto it = std::find(menu.begin(), menu.end(), command);
    if (it == menu.end()) return false;
    const std::size_t pos = static_cast<std::size_t>(it - menu.begin());
    menu.erase(it);
    // After the erase, pos is the entry that followed. From {5,0,7,0,9} without 7 comes {5,0,0,9}
    // with pos 2; both neighbours are 0, index 1 goes and {5,0,9} remains. From {7,0,9} the
    // leading 0 goes, leaving {9}.
    const bool before = pos == 0 || menu[pos - 1] == 0;
    const bool after = pos >= menu.size() || menu[pos] == 0;
    if (before && after) {
        if (pos > 0) menu.erase(menu.begin() + static_cast<std::ptrdiff_t>(pos - 1));
        else if (pos < menu.size()) menu.erase(menu.begin() + static_cast<std::ptrdiff_t>(pos));
    }
    return true;
}

std::string GetTempPathString() {
    std::error_code ec;
    const fs::path dir = fs::temp_directory_path(ec);
    // The empty test also protects back() below, which needs at least one character.
    if (ec || dir.empty()) return {};
    std::string s = dir.string();
    if (s.back() != '/') s += '/';
    return s;
}

std::string RecoveryFilePath() {
    const std::string dir = GetTempPathString();
    // An empty folder stays empty; the bare file name would otherwise point into the current
    // folder.
    return dir.empty() ? std::string{} : dir + std::string(kRecoveryFileName);
}

bool CKestrelMultiDoc::GetOwnDocString(std::string& out, int index) const {
    const std::string all = LoadString(129);
    out.clear();
    std::size_t start = 0;
    // Skips one line break per index. For "A\nB\n\nD", index 1 starts at position 2 and yields
    // "B", index 2 yields an empty text and false, and index 4 runs out of breaks.
    for (int i = 0; i < index; ++i) {
        start = all.find('\n', start);
        if (start == std::string::npos) return false;
        ++start;
    }
    const std::size_t end = all.find('\n', start);
    out = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return !out.empty();
}

bool CKestrelMultiDoc::GetDocString(std::string& out, int index) const {
    const auto fileType = CKestrelApp::QueryActiveDocument(13);
    unsigned name = 0, ext = 0;
    switch (fileType) {
        case -1: name = 1335; ext = 1332; break;
        case 1: name = 1336; ext = 1333; break;
        case 2: name = 1337; ext = 1334; break;
        default: return GetOwnDocString(out, index);
    }
    if (index == filterName || index == filterExt) {
        out = LoadString(index == filterName ? name : ext);
        return true;
    }
    // With both kinds wanted, the other strings still come from the template; for a single kind
    // they are empty, yet the answer is true.
    if (fileType == -1) return GetOwnDocString(out, index);
    out.clear();
    return true;
}

}  // namespace kestrel
