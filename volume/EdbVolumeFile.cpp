#include "volume/EdbVolumeFile.h"

#include "platform/PrivateFiles.h"
#include "platform/TextConvert.h"
#include "volume/EmbeddedDatabase.h"
#include "volume/SqliteStatement.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <limits>
#include <string>
#include <thread>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kFormatName = "quillet-edb-volume";
constexpr int kFormatVersion = 1;

constexpr const char* kSchema = R"sql(
CREATE TABLE edb_volume (format TEXT NOT NULL, version INTEGER NOT NULL);
CREATE TABLE edb_database (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE);
CREATE TABLE edb_record (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  database_id INTEGER NOT NULL REFERENCES edb_database(id));
CREATE INDEX edb_record_by_database ON edb_record(database_id);
CREATE TABLE edb_property (
  record_id INTEGER NOT NULL,
  position INTEGER NOT NULL,
  prop_id INTEGER NOT NULL,
  type INTEGER NOT NULL,
  value,
  PRIMARY KEY (record_id, position)) WITHOUT ROWID;
CREATE TABLE edb_change (
  seq INTEGER PRIMARY KEY AUTOINCREMENT,
  database_id INTEGER NOT NULL,
  record_id INTEGER NOT NULL,
  kind INTEGER NOT NULL);
CREATE TRIGGER edb_record_created AFTER INSERT ON edb_record BEGIN
  INSERT INTO edb_change (database_id, record_id, kind) VALUES (NEW.database_id, NEW.id, 1025);
END;
CREATE TRIGGER edb_record_deleted AFTER DELETE ON edb_record BEGIN
  DELETE FROM edb_property WHERE record_id = OLD.id;
  INSERT INTO edb_change (database_id, record_id, kind) VALUES (OLD.database_id, OLD.id, 1027);
END;
CREATE TRIGGER edb_property_changed AFTER UPDATE ON edb_property BEGIN
  INSERT INTO edb_change (database_id, record_id, kind)
    SELECT database_id, id, 1026 FROM edb_record WHERE id = NEW.record_id;
END;
)sql";

struct ConnectionCloser {
    void operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }
};

// SQLite's own busy timeout sleeps longer and longer, up to 100 ms at a time, so a reader that meets
// a commit in progress goes on sleeping long after it ended. A volume's commits take milliseconds:
// look again every quarter of a millisecond instead, up to the same limit.
int waitForOtherConnection(void*, int attempt)
{
    constexpr auto kStep = std::chrono::microseconds(250);
    if (attempt * kStep >= std::chrono::milliseconds(kVolumeBusyTimeoutMs))
        return 0;
    std::this_thread::sleep_for(kStep);
    return 1;
}

bool execute(sqlite3* connection, const char* sql)
{
    return sqlite3_exec(connection, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Whether the file carries our format's mark. SQLite reads the file only now, so a file that is no
// database at all fails here too.
bool hasVolumeMark(sqlite3* connection)
{
    SqliteStatement mark(connection, "SELECT version FROM edb_volume WHERE format = ?1");
    if (!mark.prepared())
        return false;
    sqlite3_bind_text(mark.get(), 1, kFormatName, -1, SQLITE_STATIC);
    return mark.step() == SQLITE_ROW && sqlite3_column_int(mark.get(), 0) == kFormatVersion;
}

// A partial index with the key written out, so that a walk that names the same key in its statement
// (EdbWalkOrder) may use it. Its columns are those of the former index of every key: SQLite plans
// on an index whose first columns the statement fixes, and otherwise sorts the walk itself.
std::string sortedPropertyIndexSql(std::uint32_t property)
{
    const std::string id = std::to_string(property >> 16);
    const std::string type = std::to_string(property & 0xFFFF);
    return "CREATE INDEX edb_property_sorted_" + id + "_" + type +
           " ON edb_property(prop_id, type, value, record_id) WHERE prop_id = " + id + " AND type = " + type;
}

bool createSortedIndexes(sqlite3* connection, std::span<const std::uint32_t> sortedProperties)
{
    for (const std::uint32_t property : sortedProperties) {
        if (!execute(connection, sortedPropertyIndexSql(property).c_str()))
            return false;
    }
    return true;
}

bool writeSchema(sqlite3* connection, std::span<const std::u16string_view> databaseNames,
                 std::span<const std::uint32_t> sortedProperties)
{
    if (!execute(connection, "BEGIN IMMEDIATE") || !execute(connection, kSchema) ||
        !createSortedIndexes(connection, sortedProperties))
        return false;
    SqliteStatement mark(connection, "INSERT INTO edb_volume (format, version) VALUES (?1, ?2)");
    sqlite3_bind_text(mark.get(), 1, kFormatName, -1, SQLITE_STATIC);
    mark.bind(2, kFormatVersion);
    bool written = mark.step() == SQLITE_DONE;
    SqliteStatement database(connection, "INSERT INTO edb_database (name) VALUES (?1)");
    for (std::u16string_view name : databaseNames)
        written = written && database.restart().bind(1, name).step() == SQLITE_DONE;
    return written && execute(connection, "COMMIT");
}

} // namespace

VolumeConnection openVolumeFile(const std::string& hostPath, int& error)
{
    struct stat status {};
    if (::stat(hostPath.c_str(), &status) != 0) {
        error = errno;
        return nullptr;
    }
    if (!S_ISREG(status.st_mode)) {
        error = kEdbErrorNotAVolume;
        return nullptr;
    }
    sqlite3* raw = nullptr;
    // Each connection is used from one thread only, so SQLite's own locking is not needed.
    const int opened = sqlite3_open_v2(hostPath.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    VolumeConnection connection(raw, ConnectionCloser{});
    if (opened != SQLITE_OK) {
        error = ::access(hostPath.c_str(), R_OK | W_OK) != 0 ? EACCES : EIO;
        return nullptr;
    }
    // SQLite quietly falls back to reading only when the file is write-protected; a volume the
    // programs cannot write to is not mounted.
    if (sqlite3_db_readonly(raw, "main") == 1) {
        error = EACCES;
        return nullptr;
    }
    sqlite3_busy_handler(raw, waitForOtherConnection, nullptr);
    if (!hasVolumeMark(raw)) {
        const int code = sqlite3_errcode(raw);
        error = code == SQLITE_BUSY || code == SQLITE_IOERR ? EIO : kEdbErrorNotAVolume;
        return nullptr;
    }
    return connection;
}

bool createVolumeFile(const std::string& hostPath, std::span<const std::u16string_view> databaseNames,
                      std::span<const std::uint32_t> sortedProperties, int& error)
{
    // Claiming the name with O_EXCL is what makes "never over an existing file" hold even when two
    // creators race. The volume holds every text the phone received: it is the user's alone.
    const int claimed = createPrivateFile(hostPath, O_WRONLY);
    if (claimed < 0) {
        error = errno;
        return false;
    }
    ::close(claimed);

    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(hostPath.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    VolumeConnection connection(raw, ConnectionCloser{});
    if (opened != SQLITE_OK || !writeSchema(raw, databaseNames, sortedProperties)) {
        connection.reset();
        ::unlink(hostPath.c_str());
        error = EIO;
        return false;
    }
    return true;
}

bool replaceFormerIndex(sqlite3* volume, std::span<const std::uint32_t> sortedProperties)
{
    SqliteStatement former(volume, "SELECT 1 FROM sqlite_schema WHERE type = 'index' AND name = 'edb_property_by_key'");
    if (!former.prepared())
        return false;
    const int found = former.step();
    former.finish();
    if (found != SQLITE_ROW)
        return found == SQLITE_DONE;
    if (!execute(volume, "BEGIN IMMEDIATE"))
        return false;
    if (!execute(volume, "DROP INDEX IF EXISTS edb_property_by_key") || !createSortedIndexes(volume, sortedProperties) ||
        !execute(volume, "COMMIT")) {
        execute(volume, "ROLLBACK");
        return false;
    }
    return true;
}

std::int64_t findDatabase(sqlite3* volume, std::u16string_view name)
{
    SqliteStatement lookup(volume, "SELECT id FROM edb_database WHERE name = ?1");
    lookup.bind(1, name);
    return lookup.step() == SQLITE_ROW ? sqlite3_column_int64(lookup.get(), 0) : 0;
}

std::int64_t lastChangeSequence(sqlite3* volume)
{
    SqliteStatement last(volume, "SELECT COALESCE(MAX(seq), 0) FROM edb_change");
    return last.step() == SQLITE_ROW ? sqlite3_column_int64(last.get(), 0) : 0;
}

VolumeWriteStatements::VolumeWriteStatements() = default;
VolumeWriteStatements::~VolumeWriteStatements() = default;

void VolumeWriteStatements::clear()
{
    insertRecord.reset();
    insertRecords.clear();
    insertRows.clear();
}

VolumeWriteTransaction::VolumeWriteTransaction(sqlite3* volume)
    : volume_(volume),
      own_(std::make_unique<VolumeWriteStatements>()),
      statements_(*own_),
      begun_(execute(volume, "BEGIN IMMEDIATE"))
{
}

VolumeWriteTransaction::VolumeWriteTransaction(sqlite3* volume, VolumeWriteStatements& statements)
    : volume_(volume), statements_(statements), begun_(execute(volume, "BEGIN IMMEDIATE"))
{
}

VolumeWriteTransaction::~VolumeWriteTransaction()
{
    if (begun_ && !committed_)
        execute(volume_, "ROLLBACK");
}

std::int64_t VolumeWriteTransaction::addRecord(std::int64_t databaseId)
{
    if (!statements_.insertRecord) {
        statements_.insertRecord =
            std::make_unique<SqliteStatement>(volume_, "INSERT OR ROLLBACK INTO edb_record (database_id) VALUES (?1)");
    }
    if (!begun_ || statements_.insertRecord->restart().bind(1, databaseId).step() != SQLITE_DONE)
        return 0;
    // A record is named by a 32-bit identifier when it is read or announced; one past that (after
    // another writer stored a huge identifier) could never be read, so it is not made.
    const std::int64_t record = sqlite3_last_insert_rowid(volume_);
    return record <= std::int64_t{std::numeric_limits<std::uint32_t>::max()} ? record : 0;
}

std::vector<std::int64_t> VolumeWriteTransaction::addRecords(std::int64_t databaseId, std::size_t count)
{
    std::vector<std::int64_t> records;
    if (!begun_ || count == 0)
        return records;
    if (statements_.insertRecords.size() < count + 1)
        statements_.insertRecords.resize(count + 1);
    std::unique_ptr<SqliteStatement>& statement = statements_.insertRecords[count];
    if (!statement) {
        std::string sql = "INSERT OR ROLLBACK INTO edb_record (database_id) VALUES (?1)";
        for (std::size_t row = 1; row < count; ++row)
            sql += ",(?1)";
        statement = std::make_unique<SqliteStatement>(volume_, (sql + " RETURNING id").c_str());
    }
    SqliteStatement& insert = statement->restart().bind(1, databaseId);
    int step = SQLITE_ROW;
    records.reserve(count);
    while ((step = insert.step()) == SQLITE_ROW)
        records.push_back(sqlite3_column_int64(insert.get(), 0));
    insert.finish();
    std::sort(records.begin(), records.end());
    // As addRecord: no record whose identifier cannot be read back.
    if (step != SQLITE_DONE || records.size() != count ||
        records.back() > std::int64_t{std::numeric_limits<std::uint32_t>::max()})
        records.clear();
    return records;
}

bool VolumeWriteTransaction::addRecordProperties(std::int64_t recordId, std::span<const EdbValue> values)
{
    return begun_ && insertProperties(recordId, 0, values);
}

bool VolumeWriteTransaction::addRecordsProperties(std::span<const std::int64_t> recordIds,
                                                  std::span<const EdbValue> values)
{
    if (!begun_ || recordIds.empty() || values.size() % recordIds.size() != 0)
        return false;
    const std::size_t perRecord = values.size() / recordIds.size();
    rows_.clear();
    for (std::size_t at = 0; at < values.size(); ++at)
        rows_.push_back({recordIds[at / perRecord], static_cast<std::int64_t>(at % perRecord) + 1, &values[at]});
    return insertRows(rows_);
}

bool VolumeWriteTransaction::addProperties(std::int64_t recordId, std::span<const EdbValue> values)
{
    SqliteStatement last(volume_, "SELECT COALESCE(MAX(position), 0) FROM edb_property WHERE record_id = ?1");
    if (!begun_ || last.bind(1, recordId).step() != SQLITE_ROW)
        return false;
    const std::int64_t position = sqlite3_column_int64(last.get(), 0);
    last.finish();
    return insertProperties(recordId, position, values);
}

// One INSERT of `count` rows: a record's properties go in with one statement instead of one each.
// Every writer gives up its whole transaction when a row cannot be written, so a failing insert may
// take the transaction back at once: OR ROLLBACK spares SQLite a journal per statement (kept for
// taking back just that statement), which was a fifth of a sync's work.
std::string insertPropertiesSql(std::size_t count)
{
    std::string sql = "INSERT OR ROLLBACK INTO edb_property (record_id, position, prop_id, type, value) VALUES ";
    for (std::size_t row = 0; row < count; ++row)
        sql += row == 0 ? "(?,?,?,?,?)" : ",(?,?,?,?,?)";
    return sql;
}

bool VolumeWriteTransaction::insertProperties(std::int64_t recordId, std::int64_t lastPosition,
                                              std::span<const EdbValue> values)
{
    rows_.clear();
    for (const EdbValue& value : values)
        rows_.push_back({recordId, ++lastPosition, &value});
    return insertRows(rows_);
}

bool VolumeWriteTransaction::insertRows(std::span<const PropertyRow> rows)
{
    // Up to 64 rows (eight messages) a statement, fewer when SQLite allows fewer bound parameters:
    // longer statements were slower again (callgrind: 256 rows 3% more instructions, 8 rows 2%).
    constexpr std::size_t kParametersPerRow = 5;
    const auto parameters = static_cast<std::size_t>(sqlite3_limit(volume_, SQLITE_LIMIT_VARIABLE_NUMBER, -1));
    const std::size_t rowsPerInsert = std::clamp<std::size_t>(parameters / kParametersPerRow, 1, 64);
    while (!rows.empty()) {
        const std::span<const PropertyRow> part = rows.first(std::min(rows.size(), rowsPerInsert));
        rows = rows.subspan(part.size());
        if (statements_.insertRows.size() < part.size() + 1)
            statements_.insertRows.resize(part.size() + 1);
        std::unique_ptr<SqliteStatement>& statement = statements_.insertRows[part.size()];
        if (!statement)
            statement = std::make_unique<SqliteStatement>(volume_, insertPropertiesSql(part.size()).c_str());
        // Every parameter is bound again below.
        SqliteStatement& insert = statement->reset();
        if (texts_.size() < part.size())
            texts_.resize(part.size());
        std::size_t textsUsed = 0;
        int parameter = 0;
        for (const PropertyRow& row : part) {
            const EdbValue& property = *row.value;
            insert.bind(parameter + 1, row.record).bind(parameter + 2, row.position);
            insert.bind(parameter + 3, std::int64_t{property.id}).bind(parameter + 4, std::int64_t{property.type});
            parameter += 5;
            if (const auto* number = std::get_if<std::int64_t>(&property.value)) {
                insert.bind(parameter, *number);
            } else if (const auto* text = std::get_if<std::u16string>(&property.value)) {
                // Bound as the volume's own encoding: SQLite would otherwise copy the text and
                // convert it with allocations of its own, a tenth of a sync's writing.
                std::string& utf8 = texts_[textsUsed++];
                toUtf8(*text, utf8);
                sqlite3_bind_text(insert.get(), parameter, utf8.data(), static_cast<int>(utf8.size()), SQLITE_STATIC);
            } else {
                const auto& blob = std::get<std::vector<std::uint8_t>>(property.value);
                sqlite3_bind_blob(insert.get(), parameter, blob.data(), static_cast<int>(blob.size()),
                                  SQLITE_TRANSIENT);
            }
        }
        const bool inserted = insert.step() == SQLITE_DONE;
        insert.finish();
        if (!inserted)
            return false;
    }
    return true;
}

bool VolumeWriteTransaction::commit()
{
    committed_ = begun_ && execute(volume_, "COMMIT");
    return committed_;
}
