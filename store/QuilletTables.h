#pragma once
// Quillet's own tables in data.db: everything Quillet keeps beside the delivered tables expense and
// configuration (whose tables and statements never change). This module alone knows these tables:
// it makes them on demand, inside the caller's transaction, and brings an older file up to date in
// place. The file's PRAGMA user_version says how far it has been brought: each entry of the list
// in QuilletTables.cpp raises it by one, so a later table is one more entry, never a new mechanism.
//
// A data.db without these tables reads as "nothing added yet": a read asks tableExists() first
// (through the store's session, store/QuilletSession.h) and answers "none" for a missing table. Only an addition calls bringUpToDate(), so a file opened
// read-only reads like an older one and fails (the caller says "오류") on the first addition.

#include <optional>
#include <string_view>

struct sqlite3;

namespace QuilletTables {

// The version a file has once bringUpToDate() has run on it.
int currentVersion();

// true when data.db holds the table; false when it does not; nothing when the check failed (the
// caller reports a failure, never "none").
std::optional<bool> tableExists(sqlite3* db, std::string_view table);

// Makes every table the file lacks and sets its version, as part of the transaction the caller has
// begun (so the tables and the caller's first row are kept or dropped together). A file already at
// currentVersion() or later is left untouched. false when a statement failed; the caller then
// rolls back.
bool bringUpToDate(sqlite3* db);

// The search index (expense_search), made on demand apart from the version steps: building it
// reads every expense once, which the first search may take but the watcher's next store must not.
// Makes the index and its triggers and fills it when data.db lacks it, inside the caller's
// transaction; true when data.db holds it afterwards.
bool makeSearchIndex(sqlite3* db);

} // namespace QuilletTables
