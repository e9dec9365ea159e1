#include "platform/InboxBatch.h"

#include "platform/EmbeddedDatabase.h"
#include "platform/SqliteStatement.h"

#include <limits>

namespace {

// The property of the receive time is the third; sender and text are the fourth and fifth.
constexpr const char* kFindMessage =
    "SELECT 1 FROM edb_property AS t"
    " JOIN edb_record AS r ON r.id = t.record_id"
    " JOIN edb_property AS s ON s.record_id = t.record_id AND s.position = 4"
    " JOIN edb_property AS b ON b.record_id = t.record_id AND b.position = 5"
    " WHERE t.prop_id = 3 AND t.type = ?2 AND t.value = ?3 AND t.position = 3 AND r.database_id = ?1"
    "   AND s.value = ?4 AND b.value = ?5 LIMIT 1";

constexpr const char* kNewestTime =
    "SELECT t.value FROM edb_property AS t JOIN edb_record AS r ON r.id = t.record_id"
    " WHERE t.prop_id = 3 AND t.type = ?2 AND t.position = 3 AND r.database_id = ?1"
    " ORDER BY t.value DESC LIMIT 1";

bool execute(sqlite3* connection, const char* sql)
{
    return sqlite3_exec(connection, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace

InboxBatch::InboxBatch() = default;

InboxBatch::~InboxBatch() { rollback(); }

bool InboxBatch::open(const std::string& hostPath, int& error)
{
    if (!openInboxVolume(hostPath, connection_, inbox_, error))
        return false;
    sqlite3* volume = connection_.get();
    // A whole backup is one transaction: pages kept in memory up to 16 MiB are not spilled to the
    // file and its journal before the commit.
    execute(volume, "PRAGMA cache_size = -16384");
    find_ = std::make_unique<SqliteStatement>(volume, kFindMessage);
    addRecord_ = std::make_unique<SqliteStatement>(volume, "INSERT INTO edb_record (database_id) VALUES (?1)");
    addProperty_ = std::make_unique<SqliteStatement>(
        volume, "INSERT INTO edb_property (record_id, position, prop_id, type, value) VALUES (?1, ?2, ?3, ?4, ?5)");
    // The creation trigger notes every new record for the watching programs; a silent record's
    // note is taken back inside the same transaction, so that no program ever sees it.
    // The note is the table's last row (found by its key, whatever the table's size).
    forgetCreation_ = std::make_unique<SqliteStatement>(
        volume, "DELETE FROM edb_change WHERE seq = (SELECT MAX(seq) FROM edb_change) AND record_id = ?1 "
                "AND kind = 1025");
    if (!find_->prepared() || !addRecord_->prepared() || !addProperty_->prepared() || !forgetCreation_->prepared()) {
        connection_.reset();
        error = kEdbErrorNotAVolume;
        return false;
    }
    return true;
}

std::uint64_t InboxBatch::newestReceiveTime()
{
    if (!connection_)
        return 0;
    SqliteStatement newest(connection_.get(), kNewestTime);
    newest.bind(1, inbox_).bind(2, std::int64_t{kEdbFileTime});
    return newest.step() == SQLITE_ROW ? static_cast<std::uint64_t>(sqlite3_column_int64(newest.get(), 0)) : 0;
}

bool InboxBatch::begin()
{
    if (!connection_ || inTransaction_)
        return false;
    inTransaction_ = execute(connection_.get(), "BEGIN IMMEDIATE");
    return inTransaction_;
}

bool InboxBatch::holds(const IncomingSms& message)
{
    find_->restart()
        .bind(1, inbox_)
        .bind(2, std::int64_t{kEdbFileTime})
        .bind(3, static_cast<std::int64_t>(message.receivedAt))
        .bind(4, std::u16string_view(message.sender))
        .bind(5, std::u16string_view(message.body));
    const bool found = find_->step() == SQLITE_ROW;
    find_->finish();
    return found;
}

InboxBatch::Outcome InboxBatch::add(const IncomingSms& message, Announce announce)
{
    if (!inTransaction_)
        return Outcome::failed;
    if (holds(message))
        return Outcome::alreadyPresent;
    if (addRecord_->restart().bind(1, inbox_).step() != SQLITE_DONE)
        return Outcome::failed;
    // Records are named by 32-bit identifiers when read or announced (EdbVolumeFile.cpp).
    const std::int64_t record = sqlite3_last_insert_rowid(connection_.get());
    if (record > std::int64_t{std::numeric_limits<std::uint32_t>::max()})
        return Outcome::failed;
    std::int64_t position = 0;
    for (const EdbValue& property : inboxProperties(message, record)) {
        addProperty_->restart().bind(1, record).bind(2, ++position).bind(3, property.id).bind(4, property.type);
        if (const auto* number = std::get_if<std::int64_t>(&property.value))
            addProperty_->bind(5, *number);
        else if (const auto* text = std::get_if<std::u16string>(&property.value))
            addProperty_->bind(5, std::u16string_view(*text));
        if (addProperty_->step() != SQLITE_DONE)
            return Outcome::failed;
    }
    if (announce == Announce::no && forgetCreation_->restart().bind(1, record).step() != SQLITE_DONE)
        return Outcome::failed;
    return Outcome::written;
}

bool InboxBatch::commit()
{
    if (!inTransaction_)
        return false;
    inTransaction_ = false;
    if (execute(connection_.get(), "COMMIT"))
        return true;
    execute(connection_.get(), "ROLLBACK");
    return false;
}

void InboxBatch::rollback()
{
    if (inTransaction_)
        execute(connection_.get(), "ROLLBACK");
    inTransaction_ = false;
}
