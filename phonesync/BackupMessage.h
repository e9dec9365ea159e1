#pragma once
// One message as a phone backup holds it, before it is made into the phone's own form, and what a
// reader of a backup file gives back.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

struct BackupMessage {
    std::string sender;            // as the backup writes it (UTF-8)
    std::string body;              // UTF-8
    std::int64_t receivedAtMs = 0; // milliseconds since 1970-01-01 00:00:00 UTC
};

// The longest message text a reader takes (bytes of UTF-8, or of the XML that writes it): a longer
// one is no text message a card issuer sends, and is skipped without being held whole.
inline constexpr std::size_t kLongestMessageText = 64 * 1024;

// Called for every received text message, in the file's order. A non-empty answer is a reason to
// stop: the reader then fails with it.
using ReceivedMessageHandler = std::function<std::string(const BackupMessage&)>;

// Asked between pieces of a file (and between messages); true stops the reading, which then fails
// with kStopRequested.
using StopCheck = std::function<bool()>;
inline constexpr const char* kStopRequested = "stopped before its end";

struct BackupReadResult {
    bool ok = false;
    std::string error;        // when not ok: what is wrong, for XML with its line and column
    std::size_t read = 0;     // messages (and calls) the file holds, up to where it was read
    std::size_t skipped = 0;  // of these: sent, drafts, calls, and messages without text
    std::size_t tooLong = 0;  // of the skipped: received messages whose text is over kLongestMessageText
};
