#include "volume/EdbWalkOrder.h"

#include <limits>
#include <string>
#include <unordered_set>

namespace {

// The key's id and type are written into the statement rather than bound: only then does SQLite plan
// it on the volume's index of that property (EdbVolumeFile.h), which holds that key's rows alone.
std::string keyCondition(const EdbSortKey& sortKey)
{
    return "prop_id = " + std::to_string(sortKey.property >> 16) + " AND type = " + std::to_string(sortKey.property & 0xFFFF);
}

std::string orderedSql(const EdbSortKey* sortKey)
{
    if (!sortKey)
        return "SELECT id FROM edb_record WHERE database_id = ?1 ORDER BY id";
    const std::string direction = (sortKey->flags & kEdbSortDescending) ? "DESC" : "ASC";
    return "SELECT p.record_id FROM edb_property AS p JOIN edb_record AS r ON r.id = p.record_id "
           "WHERE p." + keyCondition(*sortKey) + " AND r.database_id = ?1 "
           "ORDER BY p.value " + direction + ", p.record_id " + direction;
}

std::string unkeyedSql(const EdbSortKey* sortKey)
{
    const std::string direction = sortKey && (sortKey->flags & kEdbSortDescending) ? "DESC" : "ASC";
    const std::string keyed = sortKey ? "SELECT record_id FROM edb_property WHERE " + keyCondition(*sortKey)
                                      : "SELECT NULL WHERE 0";
    return "SELECT id FROM edb_record WHERE database_id = ?1 AND id NOT IN (" + keyed + ") ORDER BY id " + direction;
}

bool execute(sqlite3* connection, const char* sql)
{
    return sqlite3_exec(connection, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Whether a record identifier can be handed out at all: reads and notifications name a record by a
// 32-bit identifier, 0 meaning none. Another writer may have stored any 64-bit one; such a record
// read back would end the walk (as 0) or pass for another record.
bool fitsRecordId(std::int64_t id)
{
    return id > 0 && id <= std::int64_t{std::numeric_limits<EdbRecordId>::max()};
}

// Appends the first column of every row; ids met before (seen) and ids that cannot be handed out
// are left out.
bool collect(SqliteStatement& statement, std::vector<std::int64_t>& ids, std::unordered_set<std::int64_t>* seen)
{
    int stepped;
    while ((stepped = statement.step()) == SQLITE_ROW) {
        const std::int64_t id = sqlite3_column_int64(statement.get(), 0);
        if (fitsRecordId(id) && (!seen || seen->insert(id).second))
            ids.push_back(id);
    }
    statement.finish();
    return stepped == SQLITE_DONE;
}

} // namespace

WalkOrder::WalkOrder(sqlite3* connection, std::int64_t databaseId, const EdbSortKey* sortKey)
    : connection_(connection),
      databaseId_(databaseId),
      sorted_(sortKey != nullptr),
      descending_(sortKey && (sortKey->flags & kEdbSortDescending)),
      ordered_(connection, orderedSql(sortKey).c_str()),
      count_(connection, "SELECT COUNT(*) FROM edb_record WHERE database_id = ?1"),
      unkeyed_(connection, unkeyedSql(sortKey).c_str())
{
}

bool WalkOrder::prepared() const { return ordered_.prepared() && count_.prepared() && unkeyed_.prepared(); }

bool WalkOrder::load(std::vector<std::int64_t>& walk)
{
    walk.clear();
    const bool transaction = execute(connection_, "BEGIN");
    bool loaded;
    if (sorted_) {
        loaded = loadSorted(walk);
    } else {
        ordered_.restart().bind(1, databaseId_);
        loaded = collect(ordered_, walk, nullptr);
    }
    if (transaction)
        execute(connection_, loaded ? "COMMIT" : "ROLLBACK");
    return loaded;
}

bool WalkOrder::loadSorted(std::vector<std::int64_t>& walk)
{
    std::vector<std::int64_t> keyed;
    std::unordered_set<std::int64_t> seen;
    ordered_.restart().bind(1, databaseId_);
    if (!collect(ordered_, keyed, &seen))
        return false;

    // The phone gives every record the key, so the search for records without it is mostly saved.
    count_.restart().bind(1, databaseId_);
    const bool counted = count_.step() == SQLITE_ROW;
    const std::int64_t total = counted ? sqlite3_column_int64(count_.get(), 0) : 0;
    count_.finish();
    if (!counted)
        return false;
    std::vector<std::int64_t> unkeyed;
    if (total > static_cast<std::int64_t>(keyed.size())) {
        unkeyed_.restart().bind(1, databaseId_);
        if (!collect(unkeyed_, unkeyed, nullptr))
            return false;
    }
    const std::vector<std::int64_t>& first = descending_ ? keyed : unkeyed;
    const std::vector<std::int64_t>& second = descending_ ? unkeyed : keyed;
    walk.reserve(first.size() + second.size());
    walk.insert(walk.end(), first.begin(), first.end());
    walk.insert(walk.end(), second.begin(), second.end());
    return true;
}
