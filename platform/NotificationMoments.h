#pragma once
// The moments of the card apps' notifications the live link took, kept in a table of the volume's
// own (notification_moment; platform/InboxIdentity.h owns the volume's tables and makes it).
//
// A notification carries no time of its own, and the phone posts it again on every connection. Its
// message in the inbox takes the moment the link first saw it, noted here before the message is
// written: a repeat, or a write cut short after the note, finds the same moment, so the message has
// the same identity (platform/InboxIdentity.h) and is written once. The key is the phone's own key
// of the notification with its text, since an app may post each approval under one key.

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>

class NotificationMoments {
public:
    NotificationMoments() = default;
    ~NotificationMoments();
    NotificationMoments(const NotificationMoments&) = delete;
    NotificationMoments& operator=(const NotificationMoments&) = delete;

    // Opens the volume on a connection of its own and makes the table when it has none; false with
    // a reason.
    bool open(const std::string& volumePath, std::string& error);

    // The moment noted for this notification, noting `now` when there is none yet (committed before
    // it returns); nothing, with a reason, when the volume refused.
    std::optional<std::int64_t> momentOf(const std::u16string& device, const std::u16string& notification,
                                         const std::u16string& body, std::int64_t nowMs, std::string& error);

private:
    sqlite3* volume_ = nullptr;
};
