#pragma once
// Looking at real processes from tests: copies of test programs under the names a test wants,
// programs run to their end or started in the background, and the state of the processes.

#include "platform/PidFd.h"
#include "RunProgram.h"
#include "ScratchFolder.h"

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// A program name no other test or program on this machine uses, so that starting, finding or
// stopping programs by that name can only reach this test's own processes.
inline std::string uniqueProgramName(const std::string& stem = "QuilletProbe")
{
    static int counter = 0;
    return stem + std::to_string(::getpid()) + "x" + std::to_string(++counter);
}

// Copies a built program to folder/name, keeping it executable.
inline bool copyProgram(const std::filesystem::path& program, const std::filesystem::path& target)
{
    std::error_code error;
    std::filesystem::copy_file(program, target, std::filesystem::copy_options::overwrite_existing, error);
    return !error;
}

inline std::string readLink(const std::string& path)
{
    char buffer[4096];
    const ssize_t length = ::readlink(path.c_str(), buffer, sizeof buffer);
    return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
}

inline std::vector<pid_t> allPids()
{
    std::vector<pid_t> pids;
    for (const auto& item : std::filesystem::directory_iterator("/proc")) {
        const std::string name = item.path().filename().string();
        if (!name.empty() && name.find_first_not_of("0123456789") == std::string::npos)
            pids.push_back(static_cast<pid_t>(std::stol(name)));
    }
    return pids;
}

// true when the process holds the file open through one of its descriptors.
inline bool holdsOpen(pid_t pid, const std::filesystem::path& file)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error))
        if (readLink(entry.path().string()) == file.string())
            return true;
    return false;
}

// Processes whose program file is exactly this path, ascending pid.
inline std::vector<pid_t> pidsRunning(const std::filesystem::path& program)
{
    std::vector<pid_t> result;
    for (pid_t pid : allPids())
        if (readLink("/proc/" + std::to_string(pid) + "/exe") == program.string())
            result.push_back(pid);
    std::sort(result.begin(), result.end());
    return result;
}

// A field of /proc/PID/status ("PPid", "State", ...), empty when the process is gone.
inline std::string statusField(pid_t pid, const std::string& field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0) {
            const std::size_t value = line.find_first_not_of(" \t", field.size() + 1);
            return value == std::string::npos ? std::string() : line.substr(value);
        }
    return {};
}

// Children of this process that ended and were not reaped.
inline std::vector<pid_t> zombieChildren()
{
    std::vector<pid_t> result;
    const std::string self = std::to_string(::getpid());
    for (pid_t pid : allPids())
        if (statusField(pid, "PPid") == self && statusField(pid, "State").rfind("Z", 0) == 0)
            result.push_back(pid);
    return result;
}

// The initial environment of a process, one "NAME=value" per entry. Empty for a moment while the
// process is in execve: the new program file shows in /proc before its environment does.
inline std::vector<std::string> environmentOf(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
    std::vector<std::string> result;
    for (std::string entry; std::getline(file, entry, '\0');)
        result.push_back(entry);
    return result;
}

// Polls a condition until it holds or the time is up; gives its last answer.
template <typename Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return condition();
        ::usleep(2000);
    }
    return true;
}

// The environment of a process that was started with one, once its execve is through.
inline std::vector<std::string> startedEnvironmentOf(pid_t pid)
{
    std::vector<std::string> environment;
    waitUntil([&] { return !(environment = environmentOf(pid)).empty(); });
    return environment;
}

// true when the process has ended (or is not there) within the limit. A pid file descriptor turns
// readable when its process ends, whoever its parent is.
inline bool waitForEnd(pid_t pid, std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    const int fd = openPidFd(pid);
    if (fd < 0)
        return true;
    pollfd item{fd, POLLIN, 0};
    const int ready = ::poll(&item, 1, static_cast<int>(limit.count()));
    ::close(fd);
    return ready == 1;
}

inline bool isAlive(pid_t pid)
{
    const std::string state = statusField(pid, "State");
    return !state.empty() && state.rfind("Z", 0) != 0 && state.rfind("X", 0) != 0;
}

// Starts a program in the background with its standard output and error appended to logFile, and
// its traces on (QUILLET_TRACE=1) so that the log holds them. The caller waits for it (it is a
// child). Gives its pid, or -1.
inline pid_t startProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                          const std::filesystem::path& logFile)
{
    ExecStrings argv(commandWords(program, arguments));
    std::vector<std::string> variables{"QUILLET_TRACE=1"};
    for (char** variable = environ; *variable; ++variable) {
        if (std::string_view(*variable).rfind("QUILLET_TRACE=", 0) != 0)
            variables.emplace_back(*variable);
    }
    ExecStrings envp(std::move(variables));
    const int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (log < 0)
        return -1;
    const pid_t child = spawnChild(argv, envp.data(), -1, log, log);
    ::close(log);
    return child;
}

inline std::size_t countOf(const std::string& text, const std::string& piece)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size()))
        ++count;
    return count;
}

// Where the process's main thread sleeps in the kernel ("poll_schedule_timeout.constprop.0",
// "hrtimer_nanosleep", ...); empty while it runs or when it is gone.
inline std::string sleepingIn(pid_t pid)
{
    if (statusField(pid, "State").rfind("S", 0) != 0)
        return {};
    std::string channel = readFile("/proc/" + std::to_string(pid) + "/wchan");
    return channel == "0" ? std::string() : channel;
}

// true once the process waits in its event loop with nothing left to do: its main thread sleeps in
// poll. Events reach a Qt program through descriptors, and Qt hands on every posted event before
// it polls, so a program seen there has handled everything that happened before the look.
inline bool waitUntilIdle(pid_t pid, std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    return waitUntil(
        [&] {
            // poll_schedule_timeout, do_sys_poll, ep_poll, ...: the name varies with the kernel.
            return sleepingIn(pid).find("poll") != std::string::npos;
        },
        limit);
}

// true once the process's main thread sleeps on a timer: in SQLite's wait for another program's
// lock, for one.
inline bool waitUntilSleepingOnATimer(pid_t pid, std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    return waitUntil([&] { return sleepingIn(pid) == "hrtimer_nanosleep"; }, limit);
}
