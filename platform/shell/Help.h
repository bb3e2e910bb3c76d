#pragma once
// Context help by topic number. The help is one HTML file whose topics are
// anchors "t<number>"; the desktop's browser shows it (xdg-open, started
// with the address as its only argument, never through a shell).

#include <filesystem>
#include <string>

namespace kestrel::shell {

// The address of a topic: "file://<absolute path>#t<topic>".
std::string HelpTopicUrl(const std::filesystem::path& file, int topic);

enum class HelpResult { Shown, FileMissing, ViewerMissing };
// Shows the topic; a missing file or viewer is reported, nothing is started then.
HelpResult ShowHelpTopic(const std::filesystem::path& file, int topic);

}  // namespace kestrel::shell
