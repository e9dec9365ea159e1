/*
 * Gives each notification one lasting moment: momentOf tries to insert the present time, then
 * reads back whichever time the table holds. open must succeed first, as both statements run on
 * its connection and need the table it ensures.
 */
#include "platform/NotificationMoments.h"

#include "platform/InboxIdentity.h"
#include "platform/SqliteStatement.h"

namespace {

// The first moment stays: a repeat's insert is ignored, and the select reads what is there.
constexpr const char* kNote =
    "INSERT OR IGNORE INTO notification_moment (device, notification, body, moment_ms) VALUES (?1, ?2, ?3, ?4)";
constexpr const char* kFind =
    "SELECT moment_ms FROM notification_moment WHERE device = ?1 AND notification = ?2 AND body = ?3";

// The same wait as the link's other writes to a volume another program may hold.
constexpr int kBusyTimeoutMs = 5000;

} // namespace

NotificationMoments::~NotificationMoments()
{
    sqlite3_close(volume_);
}

bool NotificationMoments::open(const std::string& volumePath, std::string& error)
{
    // A second open replaces the first connection; closing null does nothing.
    sqlite3_close(volume_);
    volume_ = nullptr;
    if (sqlite3_open_v2(volumePath.c_str(), &volume_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the reason and must be closed.
        // The text is copied into error first, as it belongs to the connection.
        error = volume_ ? sqlite3_errmsg(volume_) : "cannot open the volume";
        sqlite3_close(volume_);
        volume_ = nullptr;
        return false;
    }
    // Set before the table is made, since that write may already meet another program's lock.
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
    SqliteStatement note(volume_, kNote);
    SqliteStatement find(volume_, kFind);
    if (!note.prepared() || !find.prepared()) {
        error = sqlite3_errmsg(volume_);
        return std::nullopt;
    }
    note.restart().bind(1, std::u16string_view(device)).bind(2, std::u16string_view(notification));
    note.bind(3, std::u16string_view(body)).bind(4, nowMs);
    // An ignored insert ends in SQLITE_DONE too, so a repeat is no error.
    if (note.step() != SQLITE_DONE) {
        error = sqlite3_errmsg(volume_);
        return std::nullopt;
    }
    find.restart().bind(1, std::u16string_view(device)).bind(2, std::u16string_view(notification));
    find.bind(3, std::u16string_view(body));
    if (find.step() != SQLITE_ROW) {
        error = sqlite3_errmsg(volume_);
        return std::nullopt;
    }
    // Noted first at 1000 and asked again at 5000, the same notification still gives 1000.
    return sqlite3_column_int64(find.get(), 0);
}
