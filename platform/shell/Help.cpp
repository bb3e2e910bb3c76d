/*
 * Turns a help file and a topic number into a percent-encoded file URL and hands it to the first
 * viewer that starts from two fixed paths. The result tells a missing help file from a missing
 * viewer.
 */
#include "platform/shell/Help.h"

#include "platform/shell/Process.h"

#include <array>

namespace kestrel::shell {

namespace fs = std::filesystem;

std::string HelpTopicUrl(const fs::path& file, int topic) {
    std::error_code ec;
    fs::path absolute = fs::absolute(file, ec);
    if (ec) absolute = file;
    // Characters that would end or change the address are escaped.
    std::string url = "file://";
    for (const unsigned char c : absolute.lexically_normal().string()) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            url += static_cast<char>(c);
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            // Each other byte becomes "%" and two hex digits, high half first: a space (0x20)
            // gives "%20", and a letter of two UTF-8 bytes gives two such groups.
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url + "#t" + std::to_string(topic);
}

HelpResult ShowHelpTopic(const fs::path& file, int topic) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return HelpResult::FileMissing;
    static constexpr std::array<const char*, 2> kViewer = {"/usr/bin/xdg-open", "/usr/local/bin/xdg-open"};
    for (const char* viewer : kViewer) {
        if (!fs::exists(viewer, ec)) continue;
        ProcessStart start;
        start.program = viewer;
        start.arguments = {HelpTopicUrl(file, topic)};
        // Shown means that the viewer was started, not that it displayed the page. One that exists
        // but does not start leads on to the next path and finally to ViewerMissing.
        if (StartDetached(start)) return HelpResult::Shown;
    }
    return HelpResult::ViewerMissing;
}

}  // namespace kestrel::shell
