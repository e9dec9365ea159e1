/*
 * Lists the ids of a database's records in the order a walk visits them, by id or by the value of
 * one property. The constructor turns the sort key into prepared statements, and load runs them in
 * one transaction. The sorted statement finds only records that have the key property, so a count
 * reveals whether others exist; those are fetched apart and placed at the low end of the order.
 */
#include "platform/EdbWalkOrder.h"

#include <string>
#include <unordered_set>

namespace {

// Equal values fall back to the id, so the order is fixed. Only the keyed form has ?2 and ?3 to
// bind.
std::string orderedSql(const EdbSortKey* sortKey)
{
    if (!sortKey)
        return "SELECT id FROM edb_record WHERE database_id = ?1 ORDER BY id";
    const std::string direction = (sortKey->flags & kEdbSortDescending) ? "DESC" : "ASC";
    return "SELECT p.record_id FROM edb_property AS p JOIN edb_record AS r ON r.id = p.record_id "
           "WHERE p.prop_id = ?2 AND p.type = ?3 AND r.database_id = ?1 "
           "ORDER BY p.value " + direction + ", p.record_id " + direction;
}

// Built without a sort key as well, since prepared() asks for it; load runs it only for a sorted
// walk.
std::string unkeyedSql(const EdbSortKey* sortKey)
{
    const std::string direction = sortKey && (sortKey->flags & kEdbSortDescending) ? "DESC" : "ASC";
    return "SELECT id FROM edb_record WHERE database_id = ?1 AND id NOT IN "
           "(SELECT record_id FROM edb_property WHERE prop_id = ?2 AND type = ?3) ORDER BY id " + direction;
}

bool execute(sqlite3* connection, const char* sql)
{
    return sqlite3_exec(connection, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Appends the first column of every row; ids met before (seen) are left out.
bool collect(SqliteStatement& statement, std::vector<std::int64_t>& ids, std::unordered_set<std::int64_t>* seen)
{
    int stepped;
    while ((stepped = statement.step()) == SQLITE_ROW) {
        const std::int64_t id = sqlite3_column_int64(statement.get(), 0);
        // A record holding the property twice keeps the place of its first row: rows 7, 9, 7 give
        // 7, 9.
        if (!seen || seen->insert(id).second)
            ids.push_back(id);
    }
    statement.finish();
    return stepped == SQLITE_DONE;
}

} // namespace

// The property carries its id in the high 16 bits and its type in the low 16: 0x00050002 gives 5
// and 2.
WalkOrder::WalkOrder(sqlite3* connection, std::int64_t databaseId, const EdbSortKey* sortKey)
    : connection_(connection),
      databaseId_(databaseId),
      sorted_(sortKey != nullptr),
      descending_(sortKey && (sortKey->flags & kEdbSortDescending)),
      keyId_(sortKey ? sortKey->property >> 16 : 0),
      keyType_(sortKey ? sortKey->property & 0xFFFF : 0),
      ordered_(connection, orderedSql(sortKey).c_str()),
      count_(connection, "SELECT COUNT(*) FROM edb_record WHERE database_id = ?1"),
      unkeyed_(connection, unkeyedSql(sortKey).c_str())
{
}

bool WalkOrder::prepared() const { return ordered_.prepared() && count_.prepared() && unkeyed_.prepared(); }

bool WalkOrder::load(std::vector<std::int64_t>& walk)
{
    walk.clear();
    // Gives the statements one view of the volume, so the count fits the ids read before it. BEGIN
    // fails inside a transaction already open; load then reads within that one and does not end
    // it.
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
    ordered_.restart().bind(1, databaseId_).bind(2, keyId_).bind(3, keyType_);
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
    // Works only because keyed has no duplicates: of three records, ids 7, 7, 9 would match the
    // total and hide the third.
    if (total > static_cast<std::int64_t>(keyed.size())) {
        unkeyed_.restart().bind(1, databaseId_).bind(2, keyId_).bind(3, keyType_);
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
