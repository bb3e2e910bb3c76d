#include "platform/shell/Mail.h"

#include "platform/shell/Process.h"

#include <unistd.h>

#include <cstdlib>

namespace kestrel::shell {

bool MailAddressOk(std::string_view a) {
    if (a.empty() || a.front() == '-' || a.find('@') == std::string_view::npos) return false;
    for (const unsigned char c : a)
        if (c <= ' ' || c == 0x7F || c == '<' || c == '>' || c == '"' || c == '\'' || c == '\\')
            return false;
    // The mail program makes a mailto URL of the address: a scheme, a query
    // (which could attach a file), an escape or a second recipient stay out.
    if (a.find_first_of(":?&#%,;") != std::string_view::npos) return false;
    return true;
}

std::optional<std::filesystem::path> FindMailProgram() {
    const char* path = std::getenv("PATH");
    if (!path) return std::nullopt;
    std::string_view rest(path);
    while (true) {
        const std::size_t colon = rest.find(':');
        const std::string_view dir = rest.substr(0, colon);
        // An empty entry would be the current folder: not searched.
        if (!dir.empty() && dir.front() == '/') {
            const std::filesystem::path candidate = std::filesystem::path(dir) / "xdg-email";
            std::error_code ec;
            if (std::filesystem::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        if (colon == std::string_view::npos) return std::nullopt;
        rest.remove_prefix(colon + 1);
    }
}

std::vector<std::string> MailArguments(const MailMessage& m) {
    std::vector<std::string> args{"--utf8"};
    if (!m.subject.empty()) args.insert(args.end(), {"--subject", m.subject});
    if (!m.body.empty()) args.insert(args.end(), {"--body", m.body});
    for (const std::filesystem::path& a : m.attachments) args.insert(args.end(), {"--attach", a.string()});
    if (MailAddressOk(m.to)) args.push_back(m.to);
    return args;
}

std::optional<int> SendMail(const std::filesystem::path& program, const MailMessage& message) {
    return RunAndWait(ProcessStart{program, MailArguments(message), {}});
}

}  // namespace kestrel::shell
