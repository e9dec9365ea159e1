#include "phonelink/LinkWriter.h"

#include "platform/TextConvert.h"

bool LinkWriter::open(const std::string& volumePath, std::string& error)
{
    if (!sync_.open(volumePath, error))
        return false;
    sync_.announceAfter(sync_.newestReceiveTime());
    volumePath_ = volumePath;
    return true;
}

LinkWriter::Outcome LinkWriter::write(const LinkedMessage& message, std::string& error)
{
    const Outcome outcome = writeOnce(message, error);
    if (outcome == Outcome::failed)
        pending_.push_back(message);
    return outcome;
}

// The notifications' table is made on the first notification, so a link without them never
// changes the volume's tables.
LinkWriter::Outcome LinkWriter::writeNotification(const Notification& notification, LinkedMessage& message,
                                                  std::string& error)
{
    message = LinkedMessage{};
    message.eventFlags = 1;
    message.body = notification.body;
    message.addresses = {notification.sender};
    message.dateMs = notification.nowMs;
    message.type = kReceivedMessageType;
    message.read = 1;
    if (!momentsOpen_ && !(momentsOpen_ = moments_.open(volumePath_, error))) {
        pendingNotifications_.push_back(notification);
        return Outcome::failed;
    }
    const std::optional<std::int64_t> moment = moments_.momentOf(
        toUtf16(notification.device), toUtf16(notification.key), toUtf16(notification.body), notification.nowMs, error);
    if (!moment) {
        pendingNotifications_.push_back(notification);
        return Outcome::failed;
    }
    message.dateMs = *moment;
    return write(message, error);
}

void LinkWriter::retryPending(const Report& report)
{
    std::vector<Notification> notifications;
    notifications.swap(pendingNotifications_);
    for (const Notification& notification : notifications) {
        LinkedMessage message;
        std::string error;
        const Outcome outcome = writeNotification(notification, message, error);
        report(message, outcome, error);
    }
    std::vector<LinkedMessage> again;
    again.swap(pending_);
    for (const LinkedMessage& message : again) {
        std::string error;
        report(message, write(message, error), error);
    }
}

LinkWriter::Outcome LinkWriter::writeOnce(const LinkedMessage& message, std::string& error)
{
    if (skipReasonOf(message) != LinkSkip::none)
        return Outcome::skipped;
    const SyncCounts counts = sync_.storeMessages({backupMessageOf(message)}, true, error);
    if (!error.empty())
        return Outcome::failed;
    if (counts.announced > 0)
        return Outcome::announced;
    return counts.written > 0 ? Outcome::written : Outcome::alreadyPresent;
}

const char* outcomeText(LinkWriter::Outcome outcome)
{
    switch (outcome) {
    case LinkWriter::Outcome::skipped:
        return "skipped";
    case LinkWriter::Outcome::written:
        return "written (history)";
    case LinkWriter::Outcome::announced:
        return "written and announced";
    case LinkWriter::Outcome::alreadyPresent:
        return "already present";
    case LinkWriter::Outcome::failed:
        return "failed";
    }
    return "";
}
