#include "volume/InboxBatch.h"

#include "volume/EmbeddedDatabase.h"
#include "volume/SqliteStatement.h"

#include <iterator>
#include <string>

namespace {

// Enough to spread the cost of a statement for the records and one for the identities over many
// messages; their properties go in eight messages to a statement (VolumeWriteTransaction).
constexpr std::size_t kGatheredPerWrite = 32;

// The key written out, so that the volume's index of receive times answers it (EdbVolumeFile.h).
const std::string kNewestTime =
    "SELECT t.value FROM edb_property AS t JOIN edb_record AS r ON r.id = t.record_id"
    " WHERE t.prop_id = 3 AND t.type = " + std::to_string(kEdbFileTime) +
    " AND t.position = 3 AND r.database_id = ?1 ORDER BY t.value DESC LIMIT 1";

// Receive time, sender and text are the third, fourth and fifth properties (PhoneInbox.h).
constexpr const char* kUnnotedWithTable =
    "SELECT r.id, t.value, s.value, b.value FROM edb_record AS r"
    " JOIN edb_property AS t ON t.record_id = r.id AND t.position = 3"
    " JOIN edb_property AS s ON s.record_id = r.id AND s.position = 4"
    " JOIN edb_property AS b ON b.record_id = r.id AND b.position = 5"
    " WHERE r.database_id = ?1 AND r.id > ?2"
    "   AND NOT EXISTS (SELECT 1 FROM inbox_identity AS i WHERE i.record_id = r.id)"
    " ORDER BY r.id LIMIT ?3";
constexpr const char* kUnnotedWithoutTable =
    "SELECT r.id, t.value, s.value, b.value FROM edb_record AS r"
    " JOIN edb_property AS t ON t.record_id = r.id AND t.position = 3"
    " JOIN edb_property AS s ON s.record_id = r.id AND s.position = 4"
    " JOIN edb_property AS b ON b.record_id = r.id AND b.position = 5"
    " WHERE r.database_id = ?1 AND r.id > ?2 ORDER BY r.id LIMIT ?3";

std::u16string textColumn(sqlite3_stmt* row, int column)
{
    const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(row, column));
    return text ? std::u16string(text, static_cast<std::size_t>(sqlite3_column_bytes16(row, column)) / 2)
                : std::u16string();
}

} // namespace

InboxBatch::InboxBatch() = default;

InboxBatch::~InboxBatch() { rollback(); }

bool InboxBatch::open(const std::string& hostPath, int& error)
{
    rollback();
    statements_.clear();
    forgetCreation_.reset();
    if (!openInboxVolume(hostPath, connection_, inbox_, error))
        return false;
    sqlite3* volume = connection_.get();
    // A volume made with the former index of every property (texts too) would make every sync write
    // that index; it is replaced once. Should that fail, the volume works as it is.
    replaceFormerIndex(volume, inboxSortedProperties());
    // A slice's pages stay in memory up to 16 MiB, so that the file is locked exclusively only while
    // the slice commits.
    sqlite3_exec(volume, "PRAGMA cache_size = -16384", nullptr, nullptr, nullptr);
    // A statement inside a transaction keeps a journal of its own, for taking back just itself; past
    // 64 KiB SQLite moves it into a temporary file, which took most of a sync's time. In memory it
    // holds at most the few pages one message's statement touches.
    sqlite3_exec(volume, "PRAGMA temp_store = MEMORY", nullptr, nullptr, nullptr);
    // The creation trigger notes every new record for the watching programs; the notes of silent
    // records are taken back before the transaction commits, so that no program ever sees them.
    // They are found by their keys: after the last note the volume held when the transaction
    // began, and for a run of consecutive silent records one statement takes all of theirs.
    forgetCreation_ = std::make_unique<SqliteStatement>(
        volume, "DELETE FROM edb_change WHERE seq > ?1 AND kind = 1025 AND record_id BETWEEN ?2 AND ?3");
    if (!forgetCreation_->prepared()) {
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
    SqliteStatement newest(connection_.get(), kNewestTime.c_str());
    newest.bind(1, inbox_);
    return newest.step() == SQLITE_ROW ? static_cast<std::uint64_t>(sqlite3_column_int64(newest.get(), 0)) : 0;
}

bool InboxBatch::begin()
{
    if (!connection_ || transaction_)
        return false;
    gathered_.clear();
    transaction_.emplace(connection_.get(), statements_);
    if (!transaction_->begun()) {
        transaction_.reset();
        return false;
    }
    identities_.forget();
    changesBefore_ = lastChangeSequence(connection_.get());
    silentRuns_.clear();
    // Made again when a transaction that made it was rolled back; the prepared statements follow.
    if (!ensureIdentityTable(connection_.get()) ||
        (!identities_.prepared() && !identities_.prepare(connection_.get()))) {
        transaction_.reset();
        return false;
    }
    return true;
}

bool InboxBatch::preload(std::span<const std::int64_t> moments)
{
    return transaction_ && identities_.preload(moments);
}

InboxBatch::Outcome InboxBatch::add(const IncomingSms& message, const MessageIdentity& identity, Announce announce)
{
    if (!transaction_)
        return Outcome::failed;
    // Only a message the volume may hold is looked for, after the gathered ones are written (one of
    // them may be its like).
    if (identities_.mayHold(identity)) {
        if (!writeGathered())
            return Outcome::failed;
        if (identities_.holds(identity))
            return Outcome::alreadyPresent;
    }
    identities_.expect(identity);
    gathered_.push_back({&message, &identity, announce});
    if (gathered_.size() >= kGatheredPerWrite && !writeGathered())
        return Outcome::failed;
    return Outcome::written;
}

// The gathered messages with one statement for their records, one (or a few, within SQLite's
// limits) for their properties and one for their identities: a statement per message and table
// cost more than the rows themselves.
bool InboxBatch::writeGathered()
{
    if (gathered_.empty())
        return true;
    const std::vector<std::int64_t> records = transaction_->addRecords(inbox_, gathered_.size());
    if (records.empty()) {
        gathered_.clear();
        return false;
    }
    gatheredValues_.clear();
    gatheredIdentities_.clear();
    for (std::size_t at = 0; at < gathered_.size(); ++at) {
        std::vector<EdbValue> values = inboxProperties(*gathered_[at].message, records[at]);
        std::move(values.begin(), values.end(), std::back_inserter(gatheredValues_));
        gatheredIdentities_.push_back(gathered_[at].identity);
    }
    const bool written = transaction_->addRecordsProperties(records, gatheredValues_) &&
                         identities_.noteAll(records, gatheredIdentities_);
    for (std::size_t at = 0; written && at < gathered_.size(); ++at) {
        if (gathered_[at].announce == Announce::yes)
            continue;
        const std::int64_t record = records[at];
        if (!silentRuns_.empty() && silentRuns_.back().second + 1 == record)
            silentRuns_.back().second = record;
        else
            silentRuns_.emplace_back(record, record);
    }
    gathered_.clear();
    return written;
}

bool InboxBatch::unnotedRecords(std::int64_t after, int limit, std::vector<UnnotedRecord>& records)
{
    records.clear();
    if (!connection_)
        return false;
    SqliteStatement unnoted(connection_.get(),
                            hasIdentityTable(connection_.get()) ? kUnnotedWithTable : kUnnotedWithoutTable);
    unnoted.bind(1, inbox_).bind(2, after).bind(3, std::int64_t{limit});
    int step = SQLITE_ROW;
    while ((step = unnoted.step()) == SQLITE_ROW) {
        sqlite3_stmt* row = unnoted.get();
        records.push_back({sqlite3_column_int64(row, 0),
                           IncomingSms{textColumn(row, 2), textColumn(row, 3),
                                       static_cast<std::uint64_t>(sqlite3_column_int64(row, 1))}});
    }
    return step == SQLITE_DONE;
}

bool InboxBatch::note(std::int64_t record, const MessageIdentity& identity)
{
    return transaction_ && identities_.note(record, identity);
}

bool InboxBatch::commit()
{
    if (!transaction_)
        return false;
    bool forgotten = writeGathered();
    for (const auto& [first, last] : silentRuns_) {
        forgotten = forgotten && forgetCreation_->restart().bind(1, changesBefore_).bind(2, first).bind(3, last).step() ==
                                     SQLITE_DONE;
        forgetCreation_->finish();
    }
    silentRuns_.clear();
    // A commit that fails, or is not tried, is rolled back as the transaction ends.
    const bool committed = forgotten && transaction_->commit();
    transaction_.reset();
    identities_.forget();
    return committed;
}

void InboxBatch::rollback()
{
    gathered_.clear();
    transaction_.reset();
    identities_.forget();
}
