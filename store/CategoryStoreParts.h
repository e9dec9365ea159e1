#pragma once
// What the category store's files share (store/ only): the edit results, the check for the
// category tables, a category's id by its name and an expense's stored shop. Each read writes the
// store's error block when a statement fails.

#include "store/CategoryRecords.h"
#include "store/StoreStatement.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;

namespace CategoryStore {

CategoryEdit edit(CategoryEdit::Status status, std::u16string problem = {});
CategoryEdit failed();

// The id of a category by name: nothing when there is none, not ok after the error block.
struct IdLookup {
    bool ok = false;
    std::optional<std::int64_t> id;
};
IdLookup idOfCategory(sqlite3* db, std::u16string_view name);

// Whether data.db has the category tables yet; nothing after the error block.
std::optional<bool> hasCategoryTables(sqlite3* db);

bool runDone(StoreStatement& statement);

// The stored shop of an expense: nothing (and ok) when no expense has that id.
struct ShopLookup {
    bool ok = false;
    std::optional<std::u16string> shop;
};
ShopLookup shopOf(sqlite3* db, std::int32_t expenseId);

} // namespace CategoryStore
