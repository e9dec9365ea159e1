#pragma once
// One text message as KDE Connect's conversations interface hands it over, and what of it goes into
// the message-store volume: a received message with text becomes the message a backup of the phone
// would hold, so that both routes write the same message.

#include "phonesync/BackupMessage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct LinkedMessage {
    std::int32_t eventFlags = 0;        // 1: a plain text body, 2: a group message
    std::string body;                   // UTF-8
    std::vector<std::string> addresses; // the other side first (the sender of a received message)
    std::int64_t dateMs = 0;            // milliseconds since 1970-01-01 00:00:00 UTC
    std::int32_t type = 0;              // Android's message box: 1 received, 2 sent, 3 draft, ...
    std::int32_t read = 0;
    std::int64_t threadId = 0;
    std::int32_t messageId = 0;
    std::int64_t simId = 0;
};

inline constexpr std::int32_t kReceivedMessageType = 1;

// Why a message is not written; none when it is.
enum class LinkSkip { none, notReceived, noText, noSender };

LinkSkip skipReasonOf(const LinkedMessage& message);

// The message as a backup sync reads it; only for a message without a skip reason.
BackupMessage backupMessageOf(const LinkedMessage& message);

const char* skipReasonText(LinkSkip reason);
