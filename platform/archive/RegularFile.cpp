/*
 * Opens a path without blocking and then judges the open descriptor with fstat, so the file that
 * was checked is the one that is read or written. Reading copies the content into a buffer under a
 * size limit; writing hands the open descriptor to the caller, who has to close it. Both report a
 * failure as a FileProblem, which FileProblemText turns into words for a message.
 */
#include "platform/archive/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace kestrel::archive {
namespace {

// ENOTDIR counts as missing too: a path that runs through a plain file names nothing.
FileProblem OpenProblem(int err) {
    return err == ENOENT || err == ENOTDIR ? FileProblem::Missing
           : err == ENXIO || err == EISDIR  ? FileProblem::NotRegular  // a FIFO nobody reads, a folder
                                            : FileProblem::Unreadable;
}

// O_NONBLOCK keeps the open of a FIFO or a device from waiting; a regular
// file then reads as always.
bool Regular(int fd, struct stat& st) { return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode); }

}  // namespace

FileProblem ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes, std::vector<std::uint8_t>& out) {
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return OpenProblem(errno);
    struct stat st {};
    FileProblem problem = FileProblem::None;
    if (!Regular(fd, st)) problem = FileProblem::NotRegular;
    else if (static_cast<std::uint64_t>(st.st_size) > maxBytes) problem = FileProblem::TooLarge;
    if (problem == FileProblem::None) {
        // The size may change while it is read: never more than the bound.
        out.resize(static_cast<std::size_t>(st.st_size) + 1);
        // The buffer starts one byte larger than the reported size, so the end is seen without
        // growing it: for 10 bytes it has 11, the first read may bring 10 and the next returns 0.
        std::size_t done = 0;
        for (;;) {
            if (done == out.size()) {
                // A full buffer of maxBytes + 1 bytes proves that the file outgrew the limit after
                // fstat.
                if (out.size() > maxBytes) {
                    problem = FileProblem::TooLarge;
                    break;
                }
                out.resize(std::min(maxBytes + 1, out.size() * 2));
            }
            const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                problem = FileProblem::Unreadable;
                break;
            }
            if (n == 0) break;
            done += static_cast<std::size_t>(n);
        }
        out.resize(done);
    }
    ::close(fd);
    if (problem != FileProblem::None) out.clear();
    return problem;
}

int OpenRegularForWriting(const std::filesystem::path& path, bool append, FileProblem& problem) {
    problem = FileProblem::None;
    // Not O_TRUNC: it would act before the kind of file is known.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (append ? O_APPEND : 0),
                          0666);
    if (fd < 0) {
        problem = OpenProblem(errno);
        return -1;
    }
    struct stat st {};
    const auto refuse = [&](FileProblem p) {
        ::close(fd);
        problem = p;
        return -1;
    };
    if (!Regular(fd, st)) return refuse(FileProblem::NotRegular);
    // Emptied here, once fstat has shown a regular file. A refusal closes the descriptor, so the
    // caller gets either an open one or -1.
    if (!append && ::ftruncate(fd, 0) != 0) return refuse(FileProblem::Unreadable);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

std::string_view FileProblemText(FileProblem problem) {
    switch (problem) {
    case FileProblem::None: return {};
    case FileProblem::Missing: return "die Datei fehlt";
    case FileProblem::NotRegular: return "ist keine gewöhnliche Datei (ein Ordner, ein Gerät oder eine Pipe)";
    case FileProblem::TooLarge: return "die Datei ist zu groß";
    case FileProblem::Unreadable: return "die Datei kann nicht gelesen oder geschrieben werden";
    }
    return {};
}

}  // namespace kestrel::archive
