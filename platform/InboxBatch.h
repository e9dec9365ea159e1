#pragma once
// Many received messages written into the inbox in one transaction, all or nothing, each only when
// the inbox does not hold it yet (same sender, receive time and text). A message may be written
// announced, as `quillet phone deliver` writes it (a watching program is told of it), or silently:
// then it lies in the inbox like any other for a walk over all messages, but no program is told of
// it. The records keep the inbox layout of PhoneInbox.h.

#include "platform/EdbVolumeFile.h"
#include "platform/PhoneInbox.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class SqliteStatement;

class InboxBatch {
public:
    InboxBatch();
    ~InboxBatch(); // rolls back a transaction that was not committed
    InboxBatch(const InboxBatch&) = delete;
    InboxBatch& operator=(const InboxBatch&) = delete;

    // Opens an existing volume that holds the inbox: the errors of InboxWriter::open.
    bool open(const std::string& hostPath, int& error);

    // The latest receive time (file time) of the inbox's messages; 0 when it holds none.
    std::uint64_t newestReceiveTime();

    // Takes the volume's write lock (waiting for other writers up to the busy timeout).
    bool begin();

    enum class Outcome { written, alreadyPresent, failed };
    enum class Announce { yes, no };
    Outcome add(const IncomingSms& message, Announce announce);

    bool commit();
    void rollback();

private:
    bool holds(const IncomingSms& message);

    VolumeConnection connection_;
    std::int64_t inbox_ = 0;
    std::unique_ptr<SqliteStatement> find_;
    std::unique_ptr<SqliteStatement> forgetCreation_;
    std::optional<VolumeWriteTransaction> transaction_;
};
