#include "platform/ProcessList.h"

#include "platform/PidFd.h"
#include "platform/TextConvert.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::string_view kDeletedMark = " (deleted)";

bool parsePid(const char* name, pid_t& pid)
{
    const char* end = name + std::char_traits<char>::length(name);
    const auto [last, error] = std::from_chars(name, end, pid);
    return error == std::errc() && last == end && pid > 0;
}

std::string procPath(pid_t pid, const char* leaf)
{
    return "/proc/" + std::to_string(pid) + "/" + leaf;
}

// The real user id from the "Uid:" line of /proc/PID/status (real, effective, saved, file system).
bool readRealUid(pid_t pid, uid_t& uid)
{
    const int fd = ::open(procPath(pid, "status").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buffer[4096];
    std::size_t length = 0;
    ssize_t got;
    while (length < sizeof buffer && (got = ::read(fd, buffer + length, sizeof buffer - length)) != 0) {
        if (got < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        length += static_cast<std::size_t>(got);
    }
    ::close(fd);

    const std::string_view status(buffer, length);
    const std::size_t line = status.find("\nUid:");
    if (line == std::string_view::npos)
        return false;
    std::size_t pos = line + 5;
    while (pos < status.size() && (status[pos] == '\t' || status[pos] == ' '))
        ++pos;
    unsigned long value = 0;
    const auto [last, error] = std::from_chars(status.data() + pos, status.data() + status.size(), value);
    if (error != std::errc() || last == status.data() + pos)
        return false;
    uid = static_cast<uid_t>(value);
    return true;
}

// Fills the entry when the process belongs to the caller's real user and runs a program file.
bool readEntry(pid_t pid, uid_t owner, ProcessEntry& entry)
{
    uid_t uid;
    if (!readRealUid(pid, uid) || uid != owner)
        return false;
    char target[4096];
    const ssize_t length = ::readlink(procPath(pid, "exe").c_str(), target, sizeof target);
    if (length <= 0 || static_cast<std::size_t>(length) == sizeof target)
        return false;
    entry.pid = pid;
    entry.exeFile = exeFileNameOf(std::string_view(target, static_cast<std::size_t>(length)));
    return !entry.exeFile.empty();
}

} // namespace

std::u16string exeFileNameOf(std::string_view linkTarget)
{
    if (linkTarget.ends_with(kDeletedMark))
        linkTarget.remove_suffix(kDeletedMark.size());
    const std::size_t slash = linkTarget.rfind('/');
    if (slash != std::string_view::npos)
        linkTarget.remove_prefix(slash + 1);
    return toUtf16(linkTarget);
}

bool takeProcessSnapshot(std::vector<ProcessEntry>& entries)
{
    entries.clear();
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return false;
    const uid_t owner = ::getuid();
    while (const dirent* item = ::readdir(proc)) {
        pid_t pid;
        ProcessEntry entry;
        if (parsePid(item->d_name, pid) && readEntry(pid, owner, entry))
            entries.push_back(std::move(entry));
    }
    ::closedir(proc);
    std::sort(entries.begin(), entries.end(),
              [](const ProcessEntry& a, const ProcessEntry& b) { return a.pid < b.pid; });
    return true;
}

bool terminateProcess(const ProcessEntry& entry)
{
    const int pidfd = openPidFd(entry.pid);
    if (pidfd < 0)
        return false;
    // The descriptor pins one process: if the pid was reused before it was opened, the process
    // read here is the new one and the check refuses it; if the process ends after this check,
    // the signal goes to nobody.
    ProcessEntry current;
    bool delivered = false;
    if (readEntry(entry.pid, ::getuid(), current) && current.exeFile == entry.exeFile)
        delivered = signalPidFd(pidfd, SIGKILL);
    ::close(pidfd);
    return delivered;
}
