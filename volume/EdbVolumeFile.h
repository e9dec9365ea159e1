#pragma once
// The volume file: an embedded-database volume kept as a SQLite file of our own format.
//
//   edb_volume   (format, version)            one row: 'quillet-edb-volume', 1; marks the file as ours
//   edb_database (id, name)                   the databases, by unique name ("\RECV_MSG")
//   edb_record   (id, database_id)            ids come from AUTOINCREMENT: they only grow, never reused
//   edb_property (record_id, position, prop_id, type, value)
//                                             a record's properties in stored order (position 1, 2, ...);
//                                             type is an EdbType code; value an INTEGER (numbers, file
//                                             times), TEXT or BLOB
//   edb_property_sorted_ID_TYPE               one index (prop_id, type, value, record_id) of the rows
//                                             of each property the volume was made to keep in order,
//                                             so that walking in that order is an index scan; other
//                                             orders are sorted when asked for.
//                                             Message texts are never in an index: keeping them there
//                                             was half of a backup sync's writing. (Volumes made
//                                             before hold one index of every property, by (prop_id,
//                                             type, value, record_id); they are read the same way.)
//   edb_change   (seq, database_id, record_id, kind)
//                                             one row per created (1025) or deleted (1027) record and per
//                                             changed property (1026), written by triggers, so that every
//                                             writer (ours, a sqlite3 shell) feeds the notifications
//
// The file keeps SQLite's rollback journal. A commit ends by removing or rewriting the journal, a
// change in the volume's folder that the notification watch sees once the data can be read (with a
// write-ahead log the last visible change comes before the commit can be read, so it is not used).

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

using VolumeConnection = std::shared_ptr<sqlite3>;

// How long a statement waits for another process's write to finish before it fails.
inline constexpr int kVolumeBusyTimeoutMs = 5000;

// Opens an existing volume file for reading and writing and checks that it is one of ours; never
// creates a file. Null on failure, with error ENOENT, EACCES (not writable), kEdbErrorNotAVolume or EIO.
VolumeConnection openVolumeFile(const std::string& hostPath, int& error);

// Makes a new volume file holding the named, empty databases, kept in order by the given properties
// (edbPropertyKey(id, type)). Refuses an existing file (EEXIST) and leaves no file behind when it
// fails.
bool createVolumeFile(const std::string& hostPath, std::span<const std::u16string_view> databaseNames,
                      std::span<const std::uint32_t> sortedProperties, int& error);

// Gives a volume made with the former index of every property the indexes of the given properties
// instead, in one transaction; a volume without the former index is left as it is. False when the
// change could not be made (the volume busy or not writable): the volume then reads as before.
bool replaceFormerIndex(sqlite3* volume, std::span<const std::uint32_t> sortedProperties);

// The identifier of a database in the volume; 0 when there is none of that name.
std::int64_t findDatabase(sqlite3* volume, std::u16string_view name);

// The sequence number of the volume's last change; 0 when there was none.
std::int64_t lastChangeSequence(sqlite3* volume);

// A property value as a writer gives it: a number or file time, a text or a blob.
struct EdbValue {
    std::uint16_t id = 0;
    std::uint16_t type = 0;
    std::variant<std::int64_t, std::u16string, std::vector<std::uint8_t>> value;
};

class SqliteStatement;

// The statements a write transaction prepares as it needs them. A writer that runs transaction after
// transaction on one connection keeps them, so that each is prepared once (a statement of 64 rows
// costs more to prepare than to run).
struct VolumeWriteStatements {
    VolumeWriteStatements();
    ~VolumeWriteStatements();
    VolumeWriteStatements(const VolumeWriteStatements&) = delete;
    VolumeWriteStatements& operator=(const VolumeWriteStatements&) = delete;
    void clear(); // before the connection they were prepared on closes


    std::unique_ptr<SqliteStatement> insertRecord;
    std::vector<std::unique_ptr<SqliteStatement>> insertRecords; // by the number of records it adds
    std::vector<std::unique_ptr<SqliteStatement>> insertRows;    // by the number of rows it inserts
};

// Writing records: one transaction that takes the write lock at once (waiting for other writers up
// to the busy timeout), so that record ids and commits come in the same order.
class VolumeWriteTransaction {
public:
    explicit VolumeWriteTransaction(sqlite3* volume);
    // With statements kept by the caller, on the same connection, for as long as the transaction.
    VolumeWriteTransaction(sqlite3* volume, VolumeWriteStatements& statements);
    ~VolumeWriteTransaction(); // rolls back unless committed
    VolumeWriteTransaction(const VolumeWriteTransaction&) = delete;
    VolumeWriteTransaction& operator=(const VolumeWriteTransaction&) = delete;

    bool begun() const { return begun_; }
    // A new, empty record in the database; 0 on failure.
    std::int64_t addRecord(std::int64_t databaseId);
    // `count` new, empty records in the database, written by one statement; their identifiers in
    // ascending order, empty on failure.
    std::vector<std::int64_t> addRecords(std::int64_t databaseId, std::size_t count);
    // The properties of a record just added, in order at positions 1, 2, ...
    bool addRecordProperties(std::int64_t recordId, std::span<const EdbValue> values);
    // The same for several records just added, with as few statements as SQLite's limits allow: the
    // values of the first record, then those of the second, ..., each record's as many.
    bool addRecordsProperties(std::span<const std::int64_t> recordIds, std::span<const EdbValue> values);
    // Appends the properties in order after the record's last one.
    bool addProperties(std::int64_t recordId, std::span<const EdbValue> values);
    bool commit();

private:
    struct PropertyRow {
        std::int64_t record = 0;
        std::int64_t position = 0;
        const EdbValue* value = nullptr;
    };
    bool insertProperties(std::int64_t recordId, std::int64_t lastPosition, std::span<const EdbValue> values);
    bool insertRows(std::span<const PropertyRow> rows);

    sqlite3* volume_;
    std::unique_ptr<VolumeWriteStatements> own_; // when the caller keeps none
    VolumeWriteStatements& statements_;
    std::vector<PropertyRow> rows_;
    std::vector<std::string> texts_; // the UTF-8 of a statement's texts, bound without a copy
    bool begun_ = false;
    bool committed_ = false;
};
