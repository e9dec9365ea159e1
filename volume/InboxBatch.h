#pragma once
// Received messages written into the inbox in transactions that the caller cuts into slices, each
// message only when the inbox does not hold it yet: no record is noted with the same identity
// (InboxIdentity.h: normalised sender, moment in UTC to the second, text). A message may be written
// announced, as `quillet phone deliver` writes it (a watching program is told of it), or silently:
// then it lies in the inbox like any other for a walk over all messages, but no program is told of
// it. The records keep the inbox layout of PhoneInbox.h; the identity goes into the volume's own
// table, made by the first transaction that needs it.

#include "volume/EdbVolumeFile.h"
#include "volume/InboxIdentity.h"
#include "volume/PhoneInbox.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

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

    // Takes the volume's write lock (waiting for other writers up to the busy timeout) and makes the
    // identity table when the volume has none.
    bool begin();

    // Reads at once which of these moments the inbox notes messages at, so that add() needs no query
    // for a message it does not hold; for the current transaction.
    bool preload(std::span<const std::int64_t> moments);

    enum class Outcome { written, alreadyPresent, failed };
    enum class Announce { yes, no };
    // Messages to be written are gathered and written a few dozen at a time (by the next add that
    // needs it, or by commit), so the message and its identity must stay as they are until commit()
    // or rollback(). `written` means "written when the transaction commits"; a failed write of the
    // gathered messages is told by the add or the commit that tried it, and the transaction is then
    // to be given up.
    Outcome add(const IncomingSms& message, const MessageIdentity& identity, Announce announce);

    // A record of the inbox with no identity noted (written before the table existed, or by a writer
    // that does not note one), as the phone holds it.
    struct UnnotedRecord {
        std::int64_t record = 0;
        IncomingSms message;
    };
    // Up to `limit` such records with identifiers above `after`, in the order of their identifiers.
    // Reads outside a transaction too.
    bool unnotedRecords(std::int64_t after, int limit, std::vector<UnnotedRecord>& records);
    // Notes the identity of an existing record; inside a transaction.
    bool note(std::int64_t record, const MessageIdentity& identity);

    bool commit();
    void rollback();

private:
    struct Gathered {
        const IncomingSms* message = nullptr;
        const MessageIdentity* identity = nullptr;
        Announce announce = Announce::no;
    };
    bool writeGathered();

    VolumeConnection connection_;
    std::int64_t inbox_ = 0;
    IdentityIndex identities_;
    std::unique_ptr<SqliteStatement> forgetCreation_;
    VolumeWriteStatements statements_;
    std::optional<VolumeWriteTransaction> transaction_;
    std::int64_t changesBefore_ = 0;                              // the volume's last change as it began
    std::vector<std::pair<std::int64_t, std::int64_t>> silentRuns_; // consecutive silent records, first and last
    std::vector<Gathered> gathered_;
    std::vector<EdbValue> gatheredValues_;
    std::vector<const MessageIdentity*> gatheredIdentities_;
};
