#include "phonesync/WatchFolder.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/signalfd.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::uint32_t kFileEvents = IN_CLOSE_WRITE | IN_MOVED_TO;
constexpr std::uint32_t kFolderGone = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED;

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// SIGINT and SIGTERM are blocked while the watch runs and read from a descriptor instead; the
// earlier mask comes back when it ends.
class EndSignals {
public:
    EndSignals()
    {
        sigemptyset(&signals_);
        sigaddset(&signals_, SIGINT);
        sigaddset(&signals_, SIGTERM);
        blocked_ = ::sigprocmask(SIG_BLOCK, &signals_, &previous_) == 0;
        fd_ = blocked_ ? ::signalfd(-1, &signals_, SFD_CLOEXEC | SFD_NONBLOCK) : -1;
    }
    ~EndSignals()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (blocked_)
            ::sigprocmask(SIG_SETMASK, &previous_, nullptr);
    }
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;
    int descriptor() const { return fd_; }

    // Whether a signal waits, without taking it (the loop takes it when the file's sync has ended).
    bool arrived() const
    {
        pollfd wait{fd_, POLLIN, 0};
        return ::poll(&wait, 1, 0) > 0 && (wait.revents & POLLIN) != 0;
    }

    // Takes the signal that arrived, so that it is not delivered when the mask comes back.
    void consume() const
    {
        signalfd_siginfo received{};
        while (::read(fd_, &received, sizeof received) == static_cast<ssize_t>(sizeof received)) {
        }
    }

private:
    sigset_t signals_{};
    sigset_t previous_{};
    bool blocked_ = false;
    int fd_ = -1;
};

bool isCandidate(const std::string& name) { return !name.empty() && name[0] != '.'; }

bool isRegularFile(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// False when the sync was stopped by a signal.
bool syncOne(BackupSync& sync, const std::filesystem::path& path, const FileSyncReport& report)
{
    const FileSyncResult result = sync.syncFile(path.string());
    report(path.string(), result);
    return result.ok || result.error != kStopRequested;
}

// Every backup in the folder, in the order of their names (a file-name timestamp orders them by age).
bool syncFolder(BackupSync& sync, const std::string& folder, const FileSyncReport& report, std::string& error)
{
    std::vector<std::filesystem::path> present;
    std::error_code listError;
    for (const auto& entry : std::filesystem::directory_iterator(folder, listError))
        if (isCandidate(entry.path().filename().string()) && isRegularFile(entry.path()))
            present.push_back(entry.path());
    if (listError) {
        error = folder + ": cannot list the folder (" + listError.message() + ")";
        return false;
    }
    std::sort(present.begin(), present.end());
    // The files after a signal are left for the next run; the loop sees the signal and ends.
    for (const std::filesystem::path& path : present)
        if (!syncOne(sync, path, report))
            break;
    return true;
}

std::string systemError(const std::string& what) { return what + " (" + std::strerror(errno) + ")"; }

} // namespace

WatchResult watchBackupFolder(BackupSync& sync, const std::string& folder, const FileSyncReport& report,
                              const std::function<void()>& ready)
{
    WatchResult result;
    const EndSignals endSignals;
    if (endSignals.descriptor() < 0) {
        result.error = systemError("cannot take SIGINT and SIGTERM");
        return result;
    }
    const Descriptor events(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    // Watched before the files are listed, so that no file written meanwhile is missed.
    if (events.get() < 0 || ::inotify_add_watch(events.get(), folder.c_str(), kFileEvents | IN_ONLYDIR | IN_DELETE_SELF | IN_MOVE_SELF) < 0) {
        result.error = systemError(folder + ": cannot watch the folder");
        return result;
    }

    // A signal in the middle of a file ends its sync after its last whole slice.
    sync.setStopCheck([&endSignals] { return endSignals.arrived(); });
    if (!syncFolder(sync, folder, report, result.error))
        return result;
    sync.announceAfter(sync.newestReceiveTime());
    if (ready)
        ready();

    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        pollfd waits[2] = {{endSignals.descriptor(), POLLIN, 0}, {events.get(), POLLIN, 0}};
        if (::poll(waits, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            result.error = systemError("cannot wait for the folder");
            return result;
        }
        if (waits[0].revents != 0) {
            endSignals.consume();
            result.ok = true;
            return result;
        }
        const ssize_t length = ::read(events.get(), buffer, sizeof buffer);
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            // Events were lost: the whole folder again, which writes only what is missing.
            if ((event->mask & IN_Q_OVERFLOW) && !syncFolder(sync, folder, report, result.error))
                return result;
            if (event->mask & kFolderGone) {
                result.error = folder + ": the folder was removed or moved away";
                return result;
            }
            const std::string name = event->len ? std::string(event->name) : std::string();
            const std::filesystem::path path = std::filesystem::path(folder) / name;
            if ((event->mask & kFileEvents) && isCandidate(name) && isRegularFile(path))
                syncOne(sync, path, report);
        }
    }
}
