#pragma once
// Outside programs: started by the path of their executable with an argument
// vector, never through a shell or a command line joined into one text, so
// no part of an argument can become a command, an option of the shell or
// another program. The caller that waits blocks on the child itself.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestrel::shell {

struct ProcessStart {
    std::filesystem::path program;        // absolute path of the executable; no search
    std::vector<std::string> arguments;   // the words after the program name
    std::filesystem::path workingDir;     // empty: this process's current folder
};

class CChildProcess {
public:
    // Nothing when the program could not be started; error (when given) the errno.
    static std::optional<CChildProcess> Start(const ProcessStart& start, int* error = nullptr);

    CChildProcess(CChildProcess&& other) noexcept;
    CChildProcess& operator=(CChildProcess&&) = delete;
    // A child nobody waited for is reaped in the background.
    ~CChildProcess();

    pid_t Pid() const noexcept { return m_pid; }
    // Blocks until the child ends: its exit status, 128 + the signal that ended it.
    int Wait();

private:
    explicit CChildProcess(pid_t pid) : m_pid(pid) {}
    pid_t m_pid = -1;
};

// Start and wait: the exit status, nothing when it could not start.
std::optional<int> RunAndWait(const ProcessStart& start, int* error = nullptr);
// Start without waiting; false when it could not start.
bool StartDetached(const ProcessStart& start, int* error = nullptr);

}  // namespace kestrel::shell
