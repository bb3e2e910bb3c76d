#pragma once
// Files that a user or another program names (a project, a transfer file, a
// job's input or output): only a regular file is read or written. A folder,
// a FIFO or a device is refused at once, without blocking and without
// reading a byte; a file larger than what its format can need is refused
// before it is read.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace kestrel::archive {

enum class FileProblem { None, Missing, NotRegular, TooLarge, Unreadable };

// The whole file into out; None, or why not (out is then empty).
FileProblem ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes, std::vector<std::uint8_t>& out);

// An output file: an existing regular file (emptied unless append) or a new
// one (mode 0666 less the umask). The descriptor, or -1 with the problem.
int OpenRegularForWriting(const std::filesystem::path& path, bool append, FileProblem& problem);

// The cause for a message, in German: "die Datei fehlt", "ist keine
// gewöhnliche Datei (ein Ordner, ein Gerät oder eine Pipe)", ...
std::string_view FileProblemText(FileProblem problem);

}  // namespace kestrel::archive
