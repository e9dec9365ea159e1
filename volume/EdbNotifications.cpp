#include "volume/EdbNotifications.h"

#include "platform/LastError.h"
#include "volume/EdbNotificationWatch.h"
#include "volume/SqliteStatement.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <sys/inotify.h>
#include <unistd.h>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// SQLite changes a volume through the file itself and its journal (or write-ahead log): any of them
// changing may mean a commit. Creation and renaming cover a file replaced as a whole.
constexpr std::uint32_t kFolderEvents = IN_MODIFY | IN_CLOSE_WRITE | IN_DELETE | IN_CREATE | IN_MOVED_TO;

struct Watch {
    int number = 0;
    VolumeConnection connection;
    EdbVolumeId volume = 0;
    std::int64_t databaseId = 0;
    EdbNotifyRequest request{};
    std::string fileName;
    int folderWatch = -1;
    std::int64_t lastSequence = 0;
    std::unique_ptr<SqliteStatement> changesSince;
};

struct Pending {
    WindowHandle window;
    EdbNotification* notification;
};

struct NotificationState {
    int descriptor = -1;
    bool descriptorTried = false;
    std::vector<Watch> watches;
    std::map<int, int> folderWatchUsers;
    int nextNumber = 1;
    // Every notification handed out and not yet released: what edbFreeNotification accepts.
    std::unordered_set<EdbNotification*> delivered;
};

NotificationState& state()
{
    static NotificationState notificationState;
    return notificationState;
}

bool namesVolumeFile(std::string_view eventName, const std::string& fileName)
{
    if (eventName.substr(0, fileName.size()) != fileName)
        return false;
    const std::string_view suffix = eventName.substr(fileName.size());
    return suffix.empty() || suffix == "-journal" || suffix == "-wal";
}

// Reads every pending inotify event; gives the watches whose volume files changed.
std::set<int> readChangedWatches(NotificationState& notifications)
{
    std::set<int> changed;
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t length = ::read(notifications.descriptor, buffer, sizeof buffer);
        if (length <= 0)
            break;
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            const bool overflowed = (event->mask & IN_Q_OVERFLOW) != 0;
            const std::string_view name = event->len ? std::string_view(event->name) : std::string_view();
            for (const Watch& watch : notifications.watches) {
                if (overflowed || (watch.folderWatch == event->wd && namesVolumeFile(name, watch.fileName)))
                    changed.insert(watch.number);
            }
        }
    }
    return changed;
}

EdbNotification* deliver(NotificationState& notifications, const Watch& watch, std::uint32_t type,
                         EdbRecordId record)
{
    auto* notification = new EdbNotification{sizeof(EdbNotification), watch.request.param, type, watch.volume,
                                              record, static_cast<std::uint32_t>(watch.databaseId)};
    notifications.delivered.insert(notification);
    return notification;
}

void release(NotificationState& notifications, EdbNotification* notification)
{
    notifications.delivered.erase(notification);
    delete notification;
}

// The changes of the watch's database since the last one announced. A read that meets a writer
// waits for its commit (busy timeout); one that still fails leaves the rest for the next event.
void collectChanges(NotificationState& notifications, Watch& watch, std::vector<Pending>& pending)
{
    SqliteStatement& changes = *watch.changesSince;
    changes.restart().bind(1, watch.lastSequence).bind(2, watch.databaseId);
    while (changes.step() == SQLITE_ROW) {
        const auto type = static_cast<std::uint32_t>(sqlite3_column_int64(changes.get(), 2));
        const auto record = static_cast<EdbRecordId>(sqlite3_column_int64(changes.get(), 1));
        pending.push_back({watch.request.window, deliver(notifications, watch, type, record)});
        watch.lastSequence = sqlite3_column_int64(changes.get(), 0);
    }
    changes.finish();
}

} // namespace

int edbNotificationDescriptor()
{
    NotificationState& notifications = state();
    if (!notifications.descriptorTried) {
        notifications.descriptorTried = true;
        notifications.descriptor = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    }
    return notifications.descriptor;
}

void edbDispatchNotifications()
{
    NotificationState& notifications = state();
    if (notifications.descriptor < 0)
        return;
    const std::set<int> changed = readChangedWatches(notifications);
    std::vector<Pending> pending;
    for (Watch& watch : notifications.watches) {
        if (changed.count(watch.number))
            collectChanges(notifications, watch, pending);
    }
    // Posted only now: a poster may close databases or release notifications, which changes the
    // watch list that the loop above walks.
    for (const Pending& message : pending) {
        if (!postWindowMessage(message.window, kEdbNotificationMessage, message.notification))
            release(notifications, message.notification);
    }
}

int startNotificationWatch(const std::string& volumeHostPath, VolumeConnection connection, EdbVolumeId volume,
                           std::int64_t databaseId, const EdbNotifyRequest& request, int& error)
{
    if (request.size != sizeof(EdbNotifyRequest) || !request.window || request.flags != kEdbNotifyExtended) {
        error = EINVAL;
        return 0;
    }
    const int descriptor = edbNotificationDescriptor();
    if (descriptor < 0) {
        error = errno;
        return 0;
    }
    const std::size_t slash = volumeHostPath.rfind('/');
    const std::string folder = slash == 0 ? "/" : volumeHostPath.substr(0, slash);
    Watch watch;
    watch.fileName = volumeHostPath.substr(slash + 1);
    // The folder is watched before the last change is read, so that no change falls between them.
    watch.folderWatch = ::inotify_add_watch(descriptor, folder.c_str(), kFolderEvents);
    if (watch.folderWatch < 0) {
        error = errno;
        return 0;
    }
    NotificationState& notifications = state();
    ++notifications.folderWatchUsers[watch.folderWatch];
    watch.number = notifications.nextNumber++;
    watch.volume = volume;
    watch.databaseId = databaseId;
    watch.request = request;
    watch.lastSequence = lastChangeSequence(connection.get());
    watch.changesSince = std::make_unique<SqliteStatement>(
        connection.get(), "SELECT seq, record_id, kind FROM edb_change WHERE seq > ?1 AND database_id = ?2 ORDER BY seq");
    watch.connection = std::move(connection);
    const int number = watch.number;
    notifications.watches.push_back(std::move(watch));
    return number;
}

void stopNotificationWatch(int number)
{
    NotificationState& notifications = state();
    const auto found = std::find_if(notifications.watches.begin(), notifications.watches.end(),
                                    [number](const Watch& watch) { return watch.number == number; });
    if (found == notifications.watches.end())
        return;
    // Several databases may watch one folder; inotify gives them all the same watch.
    if (--notifications.folderWatchUsers[found->folderWatch] == 0) {
        notifications.folderWatchUsers.erase(found->folderWatch);
        ::inotify_rm_watch(notifications.descriptor, found->folderWatch);
    }
    notifications.watches.erase(found);
}

bool edbFreeNotification(const EdbNotifyRequest* request, EdbNotification* notification)
{
    NotificationState& notifications = state();
    if (!request || !notification || !notifications.delivered.count(notification)) {
        setLastErrorCode(EINVAL);
        return false;
    }
    release(notifications, notification);
    return true;
}
