/*
 * Starts programs with posix_spawn and collects their exit status. Start returns an object that
 * owns the pid; either Wait or the destructor reaps the child, and -1 in m_pid marks that nothing
 * is left to reap. RunAndWait takes the first way, while StartDetached drops the object at once
 * and takes the second.
 */
#include "platform/shell/Process.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace kestrel::shell {
namespace {

int WaitPid(pid_t pid) {
    int status = 0;
    // A signal handled by this process can interrupt the wait; it is then taken up again.
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

std::optional<CChildProcess> CChildProcess::Start(const ProcessStart& start, int* error) {
    const auto fail = [error](int code) -> std::optional<CChildProcess> {
        if (error) *error = code;
        return std::nullopt;
    };
    if (!start.program.is_absolute()) return fail(EINVAL);
    std::vector<std::string> words;
    words.push_back(start.program.filename().string());
    words.insert(words.end(), start.arguments.begin(), start.arguments.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of words, which must be complete before this loop and
    // unchanged until posix_spawn returns.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!start.workingDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, start.workingDir.c_str());
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, start.program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error number directly, so errno is not consulted.
    if (rc != 0) return fail(rc);
    return CChildProcess(pid);
}

CChildProcess::CChildProcess(CChildProcess&& other) noexcept : m_pid(other.m_pid) { other.m_pid = -1; }

CChildProcess::~CChildProcess() {
    // A thread of its own waits for the child, so that it does not stay a zombie and the
    // destructor does not block.
    if (m_pid > 0) std::thread([pid = m_pid] { WaitPid(pid); }).detach();
}

int CChildProcess::Wait() {
    if (m_pid <= 0) return -1;
    const int status = WaitPid(m_pid);
    m_pid = -1;
    return status;
}

std::optional<int> RunAndWait(const ProcessStart& start, int* error) {
    auto child = CChildProcess::Start(start, error);
    if (!child) return std::nullopt;
    return child->Wait();
}

bool StartDetached(const ProcessStart& start, int* error) { return CChildProcess::Start(start, error).has_value(); }

}  // namespace kestrel::shell
