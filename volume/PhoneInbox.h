#pragma once
// The phone's side of the message store: the inbox volume and how a received SMS becomes a record in
// it. On the phone its messaging service does this; here `quillet phone` does, and tests and
// benchmarks fill volumes with it.
//
// A received message is a record of the database "\RECV_MSG" with eight properties, in this order:
//   1  UInt32    message flags, 0 for a received message
//   2  UInt32    read state, 0 for unread
//   3  FileTime  receive time, on the phone's local clock
//   4  Text      the sender's number
//   5  Text      the message text
//   6  Text      delivery sequence: the record's identifier in 20 decimal digits, so that the message
//                delivered last sorts first under a descending sort, whatever its receive time says
//   7  Int16     number of parts, 1
//   8  Text      message class, "SMS"

#include "volume/EdbVolumeFile.h"
#include "volume/EmbeddedDatabase.h"
#include "volume/InboxIdentity.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

inline constexpr char16_t kInboxDatabaseName[] = u"\\RECV_MSG";

struct IncomingSms {
    std::u16string sender;
    std::u16string body;
    std::uint64_t receivedAt = 0; // file time
};

// The eight properties above of a message stored as the given record.
std::vector<EdbValue> inboxProperties(const IncomingSms& message, std::int64_t record);

// The properties the inbox is kept in order by (EdbVolumeFile.h): the message store walks it by its
// delivery sequence, and a sync asks for the newest receive time.
std::span<const std::uint32_t> inboxSortedProperties();

// A new volume with the empty inbox database; refuses an existing file (EEXIST).
bool createInboxVolume(const std::string& hostPath, int& error);

// Opens the volume file at hostPath and finds its inbox database; on failure the connection is
// empty and error says why (kEdbErrorNotAVolume for a volume without an inbox).
bool openInboxVolume(const std::string& hostPath, VolumeConnection& connection, std::int64_t& inbox, int& error);

class InboxWriter {
public:
    // Opens an existing volume that holds the inbox. False with ENOENT, EACCES, kEdbErrorNotAVolume
    // (also for a volume without the inbox) or EIO.
    bool open(const std::string& hostPath, int& error);

    // Stores one message in a transaction of its own, as the phone does, so that a watcher is told
    // of each message once it can be read. Gives the record's identifier, 0 when it failed.
    EdbRecordId deliver(const IncomingSms& message);
    // The same, noting the message's identity (InboxIdentity.h) in the same transaction, so that a
    // backup that brings the message later does not write it again.
    EdbRecordId deliver(const IncomingSms& message, const MessageIdentity& identity);

    // Stores all messages in one transaction: fills a store fast, all or nothing.
    bool deliverAll(std::span<const IncomingSms> messages);

private:
    bool store(VolumeWriteTransaction& transaction, const IncomingSms& message, EdbRecordId& record);

    VolumeConnection connection_;
    std::int64_t inbox_ = 0;
};
