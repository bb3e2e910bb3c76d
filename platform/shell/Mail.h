#pragma once
// A message handed to the desktop's mail program (xdg-email), which shows it
// in its composer: nothing goes out until the user sends it there. Every part
// of the message is one argument of its own; an address that could be read as
// an option is left out.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel::shell {

struct MailMessage {
    std::string subject = {};                    // empty: none
    std::string body = {};                       // empty: none
    std::vector<std::filesystem::path> attachments = {};
    std::string to = {};                         // empty or not MailAddressOk: no recipient
};

// An address the mail program takes as one: not empty, with "@", no leading
// "-", no blank, control character, quote, backslash or angle bracket, and
// none of the characters a mailto URL gives a meaning (":?&#%,;").
bool MailAddressOk(std::string_view address);
// The mail program on PATH, nothing when there is none.
std::optional<std::filesystem::path> FindMailProgram();
// The arguments the mail program gets for the message, in this order:
// "--utf8", subject, body, attachments, the recipient.
std::vector<std::string> MailArguments(const MailMessage& message);
// Runs the mail program and waits: its exit status, nothing when it could not start.
std::optional<int> SendMail(const std::filesystem::path& program, const MailMessage& message);

}  // namespace kestrel::shell
