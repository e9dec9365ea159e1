#pragma once
// Inside volume/: the order in which a database's records are walked, by SQL.
//
// With a sort key, the records holding that property (id and type) come in the order of its value,
// equal values newest first when descending; the records without it come after them when descending
// and before them when ascending, by creation. The key's index makes the first part an index scan.
// A record holding the property more than once takes its place at the first of its values met.
// Without a sort key, records come in creation order.

#include "volume/EmbeddedDatabase.h"
#include "volume/SqliteStatement.h"

#include <cstdint>
#include <vector>

class WalkOrder {
public:
    WalkOrder(sqlite3* connection, std::int64_t databaseId, const EdbSortKey* sortKey);
    bool prepared() const;

    // Every record id of the database in walk order, read in one read transaction so that the
    // parts agree with each other.
    bool load(std::vector<std::int64_t>& walk);

private:
    bool loadSorted(std::vector<std::int64_t>& walk);

    sqlite3* connection_;
    std::int64_t databaseId_;
    bool sorted_;
    bool descending_;
    SqliteStatement ordered_;  // keyed records by key, or all records by creation
    SqliteStatement count_;    // all records
    SqliteStatement unkeyed_;  // records without the key
};
