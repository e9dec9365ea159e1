#pragma once
// The identity of the inbox's messages, kept beside the phone's records in a table of the volume's
// own (the records themselves stay exactly as the phone holds them):
//
//   inbox_identity (record_id INTEGER PRIMARY KEY, moment INTEGER, sender TEXT, digest INTEGER)
//                  indexed by (moment, digest)
//
// A message is the same message, whatever route brought it (`quillet phone deliver`, an Android or
// iPhone backup, the live link), when its normalised sender, its moment and its text are the same.
// The moment is whole seconds since 1970 UTC: the precision every route has (a delivery is stamped
// to the second, a backup to the millisecond), and no time zone enters it, unlike the record's
// receive time on the local clock. The digest is a 64-bit hash of the text that narrows the search;
// the text itself is compared with the record's, so a collision never makes two messages one.
//
// A writer makes the table when it first writes (inside its own transaction); a volume made before
// the table existed works as before, and its records are noted by `BackupSync` when it opens it.
//
// This module owns the volume's own tables, those the routes need beyond the phone's records. The
// other one holds the moments of the card apps' notifications the live link took
// (volume/NotificationMoments.h):
//
//   notification_moment (device TEXT, notification TEXT, body TEXT, moment_ms INTEGER,
//                        last_seen_ms INTEGER, PRIMARY KEY (device, notification, body))
//   (a table from before last_seen_ms gains it, empty: such a row was last seen at its moment)

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

struct MessageIdentity {
    std::u16string sender; // normalised (phonesync/SenderNumber.h)
    std::int64_t moment = 0; // whole seconds since 1970-01-01 00:00:00 UTC
    std::u16string body;
};

// Makes the table and its index when the volume has none; call inside a write transaction.
bool ensureIdentityTable(sqlite3* volume);

// Makes the notifications' table when the volume has none, and brings an older one up to date.
bool ensureNotificationMomentTable(sqlite3* volume);

// Whether the volume has the table (a volume from before it does not).
bool hasIdentityTable(sqlite3* volume);

class SqliteStatement;

// Looking up and noting identities, on a volume that has the table (ensureIdentityTable).
class IdentityIndex {
public:
    IdentityIndex();
    ~IdentityIndex();
    IdentityIndex(const IdentityIndex&) = delete;
    IdentityIndex& operator=(const IdentityIndex&) = delete;

    bool prepare(sqlite3* volume);
    bool prepared() const { return find_ != nullptr; }

    // Reads at once the moments and digests noted around the given moments (one range query per run
    // of close moments), so that holds() answers a message the volume does not hold without a query of
    // its own. Inside a write transaction; what it read holds until forget(), to be called when the
    // transaction ends, since another writer may note identities after it.
    bool preload(std::span<const std::int64_t> moments);
    void forget();

    // False when a preload covered the moment and found no identity like this one: then the volume
    // surely does not hold the message. True means ask holds().
    bool mayHold(const MessageIdentity& identity) const;
    // Tells mayHold() that a message with this identity is about to be written, so that its like
    // that comes before the write is asked for.
    void expect(const MessageIdentity& identity);
    // Whether a record is noted with this identity and holds this text.
    bool holds(const MessageIdentity& identity);
    // Notes the identity of a record just written; false when the volume refuses the write.
    bool note(std::int64_t record, const MessageIdentity& identity);
    // The same for several records, with one statement.
    bool noteAll(std::span<const std::int64_t> records, std::span<const MessageIdentity* const> identities);

private:
    bool isPreloaded(std::int64_t moment) const;
    void remember(const MessageIdentity& identity, std::int64_t digest);

    std::unique_ptr<SqliteStatement> find_;
    std::unique_ptr<SqliteStatement> insert_;
    std::unique_ptr<SqliteStatement> range_;
    std::vector<std::unique_ptr<SqliteStatement>> insertMany_; // by the number of rows it inserts
    sqlite3* volume_ = nullptr;
    std::vector<std::pair<std::int64_t, std::int64_t>> preloaded_; // moment ranges read, in order
    std::unordered_set<std::uint64_t> noted_;                      // (moment, digest) keys in them
};
