#pragma once
// The live link's side of the message-store volume: each message the phone relays is written as a
// backup sync writes it (BackupSync), one transaction per message, so that it is in the volume the
// moment it arrives. A message received after the newest one the volume held when the link opened it
// is announced, so that a running QuilletWatch stores it at once; older ones (the history the phone
// sends when it is asked for its conversations) are written silently, for the import. A message the
// volume holds already, whichever route brought it, is neither written nor announced again. A
// message the volume refuses (busy past its timeout, a failing disk) is kept and tried again, so
// nothing the phone relayed is lost while the link runs.
//
// A card app's notification becomes a received message from its issuer's number, at the moment the
// link first saw it (volume/NotificationMoments.h), so the phone posting it again (within a
// day of its last sighting) writes nothing.

#include "phonelink/LinkedMessage.h"
#include "phonesync/BackupSync.h"
#include "volume/NotificationMoments.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class LinkWriter {
public:
    // Opens an existing volume; false with a reason.
    bool open(const std::string& volumePath, std::string& error);

    enum class Outcome { skipped, written, announced, alreadyPresent, failed };

    // `error` holds the reason of `failed`; nothing of the message was written then, and it is
    // kept for retryPending().
    Outcome write(const LinkedMessage& message, std::string& error);

    // A card app's notification: `device` and `key` (the phone's key of it) with `body` say which
    // it is, `sender` is the issuer's number, `nowMs` the moment it arrived. `message` is what was
    // written (or kept for retryPending() when the volume refused).
    struct Notification {
        std::string device, key, body, sender;
        std::int64_t nowMs = 0;
    };
    Outcome writeNotification(const Notification& notification, LinkedMessage& message, std::string& error);

    // Tries the kept messages again, in their order; each is reported with its new outcome, and
    // those that fail again are kept.
    using Report = std::function<void(const LinkedMessage& message, Outcome outcome, const std::string& error)>;
    void retryPending(const Report& report);
    std::size_t pendingCount() const { return pending_.size() + pendingNotifications_.size(); }

private:
    Outcome writeOnce(const LinkedMessage& message, std::string& error);

    BackupSync sync_;
    NotificationMoments moments_;
    bool momentsOpen_ = false;
    std::string volumePath_;
    std::vector<LinkedMessage> pending_;
    std::vector<Notification> pendingNotifications_; // whose moment could not be noted yet
};

const char* outcomeText(LinkWriter::Outcome outcome);
