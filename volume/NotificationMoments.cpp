#include "volume/NotificationMoments.h"

#include "volume/InboxIdentity.h"
#include "volume/SqliteStatement.h"

#include <algorithm>

namespace {

constexpr const char* kFind =
    "SELECT moment_ms, coalesce(last_seen_ms, moment_ms) FROM notification_moment"
    " WHERE device = ?1 AND notification = ?2 AND body = ?3";
constexpr const char* kNote =
    "INSERT OR REPLACE INTO notification_moment (device, notification, body, moment_ms, last_seen_ms)"
    " VALUES (?1, ?2, ?3, ?4, ?5)";

constexpr std::int64_t kRepeatWindowMs = 24LL * 60 * 60 * 1000;

// The same wait as the link's other writes to a volume another program may hold.
constexpr int kBusyTimeoutMs = 5000;

} // namespace

NotificationMoments::~NotificationMoments()
{
    sqlite3_close(volume_);
}

bool NotificationMoments::open(const std::string& volumePath, std::string& error)
{
    sqlite3_close(volume_);
    volume_ = nullptr;
    if (sqlite3_open_v2(volumePath.c_str(), &volume_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        error = volume_ ? sqlite3_errmsg(volume_) : "cannot open the volume";
        sqlite3_close(volume_);
        volume_ = nullptr;
        return false;
    }
    sqlite3_busy_timeout(volume_, kBusyTimeoutMs);
    if (!ensureNotificationMomentTable(volume_)) {
        error = sqlite3_errmsg(volume_);
        return false;
    }
    return true;
}

std::optional<std::int64_t> NotificationMoments::momentOf(const std::u16string& device,
                                                          const std::u16string& notification,
                                                          const std::u16string& body, std::int64_t nowMs,
                                                          std::string& error)
{
    // One transaction, so that the look and the note are one step for any other writer of the volume.
    if (sqlite3_exec(volume_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(volume_);
        return std::nullopt;
    }
    const std::optional<std::int64_t> moment = noteSighting(device, notification, body, nowMs);
    if (!moment || sqlite3_exec(volume_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(volume_);
        sqlite3_exec(volume_, "ROLLBACK", nullptr, nullptr, nullptr);
        return std::nullopt;
    }
    return moment;
}

std::optional<std::int64_t> NotificationMoments::noteSighting(const std::u16string& device,
                                                              const std::u16string& notification,
                                                              const std::u16string& body, std::int64_t nowMs)
{
    SqliteStatement find(volume_, kFind);
    SqliteStatement note(volume_, kNote);
    if (!find.prepared() || !note.prepared())
        return std::nullopt;
    find.restart().bind(1, std::u16string_view(device)).bind(2, std::u16string_view(notification));
    find.bind(3, std::u16string_view(body));
    std::int64_t moment = nowMs;
    std::int64_t lastSeen = nowMs;
    const int found = find.step();
    if (found == SQLITE_ROW && isRepeatSighting(sqlite3_column_int64(find.get(), 1), nowMs)) {
        moment = sqlite3_column_int64(find.get(), 0);
        lastSeen = std::max<std::int64_t>(nowMs, sqlite3_column_int64(find.get(), 1));
    } else if (found != SQLITE_ROW && found != SQLITE_DONE) {
        return std::nullopt;
    }
    find.finish();
    note.restart().bind(1, std::u16string_view(device)).bind(2, std::u16string_view(notification));
    note.bind(3, std::u16string_view(body)).bind(4, moment).bind(5, lastSeen);
    if (note.step() != SQLITE_DONE)
        return std::nullopt;
    note.finish();
    return moment;
}

bool isRepeatSighting(std::int64_t lastSeenMs, std::int64_t nowMs)
{
    return nowMs - lastSeenMs < kRepeatWindowMs;
}
