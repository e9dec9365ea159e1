#include "platform/InboxBatch.h"

#include "platform/EmbeddedDatabase.h"
#include "platform/SqliteStatement.h"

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
    sqlite3_exec(volume, "PRAGMA cache_size = -16384", nullptr, nullptr, nullptr);
    find_ = std::make_unique<SqliteStatement>(volume, kFindMessage);
    // The creation trigger notes every new record for the watching programs; a silent record's
    // note is taken back inside the same transaction, so that no program ever sees it.
    // The note is the table's last row (found by its key, whatever the table's size).
    forgetCreation_ = std::make_unique<SqliteStatement>(
        volume, "DELETE FROM edb_change WHERE seq = (SELECT MAX(seq) FROM edb_change) AND record_id = ?1 "
                "AND kind = 1025");
    if (!find_->prepared() || !forgetCreation_->prepared()) {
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
    if (!connection_ || transaction_)
        return false;
    transaction_.emplace(connection_.get());
    if (!transaction_->begun())
        transaction_.reset();
    return transaction_.has_value();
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
    if (!transaction_)
        return Outcome::failed;
    if (holds(message))
        return Outcome::alreadyPresent;
    const std::int64_t record = transaction_->addRecord(inbox_);
    if (record == 0 || !transaction_->addRecordProperties(record, inboxProperties(message, record)))
        return Outcome::failed;
    if (announce == Announce::no && forgetCreation_->restart().bind(1, record).step() != SQLITE_DONE)
        return Outcome::failed;
    return Outcome::written;
}

bool InboxBatch::commit()
{
    if (!transaction_)
        return false;
    // A commit that fails is rolled back as the transaction ends.
    const bool committed = transaction_->commit();
    transaction_.reset();
    return committed;
}

void InboxBatch::rollback() { transaction_.reset(); }
