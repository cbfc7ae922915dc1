#pragma once

// Runs another program of the build (one built into the same folder as the
// running test program) through the shell and keeps what it printed on
// stdout and stderr, for tests of what a whole process does: its exit, its
// sanitizer reports.

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace ZOR::Test
{
struct ProgramRun
{
    int exitCode = -1; // 128 + the signal for a process killed by one
    std::string output;

    bool shows(const char* text) const { return output.find(text) != std::string::npos; }
};

// The path of the program <name> beside the running one.
inline std::string siblingProgram(const char* name)
{
    std::array<char, 4096> self{};
    const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
    const std::string path(self.data(), length > 0 ? static_cast<size_t>(length) : 0);
    return path.substr(0, path.find_last_of('/') + 1) + name;
}

// Runs "<environment> <program> <arguments>" in the shell.
inline ProgramRun runProgram(const std::string& environment, const std::string& program, const std::string& arguments)
{
    ProgramRun run;
    const std::string command = environment + " '" + program + "' " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    std::array<char, 4096> chunk{};
    size_t read = 0;
    while ((read = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0)
        run.output.append(chunk.data(), read);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}
} // namespace ZOR::Test
