#pragma once
// Runs a command line of a test (an outside reader or writer of dBase files)
// and hands back its exit status and what it printed.
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace kestrel::dbase::testing {

inline int RunCommand(const std::string& command, std::string* output = nullptr) {
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return -1;
    std::string out;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    const int status = ::pclose(p);
    if (output) *output = out;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace kestrel::dbase::testing
