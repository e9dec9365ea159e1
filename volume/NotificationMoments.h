#pragma once
// The moments of the card apps' notifications the live link took, kept in a table of the volume's
// own (notification_moment; volume/InboxIdentity.h owns the volume's tables and makes it).
//
// A notification carries no time of its own, and the phone posts it again on every connection. Its
// message in the inbox takes the moment the link first saw it, noted here before the message is
// written: a repeat, or a write cut short after the note, finds the same moment, so the message has
// the same identity (volume/InboxIdentity.h) and is written once. The key is the phone's own key
// of the notification with its text, since an app may post each approval under one key.
//
// A repeat is one the link saw less than a day before (each sighting renews the day): so the phone
// showing a notification again on each connection, however long it stays on the phone, is one
// payment, and a payment of the same shop and amount that the app posts under the same key a week
// later is a payment of its own, at its own moment.

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>

// Whether a notification seen at nowMs is the one last seen at lastSeenMs, not a new one of the
// same key and text: seen again within a day (a clock set back counts as within).
bool isRepeatSighting(std::int64_t lastSeenMs, std::int64_t nowMs);

class NotificationMoments {
public:
    NotificationMoments() = default;
    ~NotificationMoments();
    NotificationMoments(const NotificationMoments&) = delete;
    NotificationMoments& operator=(const NotificationMoments&) = delete;

    // Opens the volume on a connection of its own and makes the table when it has none; false with
    // a reason.
    bool open(const std::string& volumePath, std::string& error);

    // The moment noted for this notification when it is a repeat (isRepeatSighting), else `now`,
    // noted as its moment; either way `now` is noted as its last sighting, committed before it
    // returns. Nothing, with a reason, when the volume refused.
    std::optional<std::int64_t> momentOf(const std::u16string& device, const std::u16string& notification,
                                         const std::u16string& body, std::int64_t nowMs, std::string& error);

private:
    // Inside momentOf's transaction; nothing when a statement failed.
    std::optional<std::int64_t> noteSighting(const std::u16string& device, const std::u16string& notification,
                                             const std::u16string& body, std::int64_t nowMs);

    sqlite3* volume_ = nullptr;
};
