/*
 * Gives the store's code one way to reach a SQLite connection: it hands out statements and
 * transactions tied to that connection and to the tag for their error block, and answers questions
 * about its tables and state. For a table that may be absent, selectFrom and changeIn ask hasTable
 * first, and the answer decides how the statement starts.
 */
#include "store/QuilletSession.h"

#include "platform/TextConvert.h"
#include "store/ExpenseDAO.h"
#include "store/QuilletTables.h"
#include "store/SessionStatement.h"
#include "store/StoreTransaction.h"

#include <sqlite3.h>

QuilletSession::QuilletSession(ExpenseDAO& store)
    : db_(store.db_)
{
}

QuilletSession::QuilletSession(sqlite3*& connection)
    : db_(connection)
{
}

StoreResult<bool> QuilletSession::hasTable(std::string_view table)
{
    StoreResult<bool> found = hasTableQuietly(table);
    if (found.failed())
        writeStoreErrorBlock(db_, kSelectTag);
    return found;
}

StoreResult<bool> QuilletSession::hasTableQuietly(std::string_view table)
{
    const std::optional<bool> found = QuilletTables::tableExists(db_, table);
    if (!found)
        return StoreStatus::Failed;
    return *found;
}

SessionStatement QuilletSession::select(std::u16string_view text)
{
    return SessionStatement(text, {db_, kSelectTag});
}

namespace {

// Keeps a failed check apart from an absent table, two cases a plain bool would merge.
SessionStatement::Start startFor(const StoreResult<bool>& table)
{
    if (table.failed())
        return SessionStatement::Start::CheckFailed;
    return *table ? SessionStatement::Start::Run : SessionStatement::Start::TableMissing;
}

} // namespace

SessionStatement QuilletSession::selectFrom(std::string_view table, std::u16string_view text)
{
    return SessionStatement(text, {db_, kSelectTag}, startFor(hasTable(table)));
}

SessionStatement QuilletSession::change(std::u16string_view text, std::u16string_view tag)
{
    return SessionStatement(text, {db_, tag});
}

SessionStatement QuilletSession::changeIn(std::string_view table, std::u16string_view text, std::u16string_view tag)
{
    return SessionStatement(text, {db_, tag}, startFor(hasTable(table)));
}

SessionStatement QuilletSession::quiet(std::u16string_view text)
{
    return SessionStatement(text, {db_, {}});
}

StoreTransaction QuilletSession::transaction(std::u16string_view tag)
{
    return StoreTransaction(db_, tag);
}

StoreTransaction QuilletSession::write(std::u16string_view tag)
{
    return StoreTransaction(db_, tag, StoreTransaction::Tables::UpToDate);
}

bool QuilletSession::bringUpToDate()
{
    return QuilletTables::bringUpToDate(db_);
}

bool QuilletSession::makeSearchIndex()
{
    return QuilletTables::makeSearchIndex(db_);
}

std::int64_t QuilletSession::lastInsertId()
{
    // Belongs to the connection, not to a statement: read it before another insert replaces it.
    return sqlite3_last_insert_rowid(db_);
}

bool QuilletSession::readOnly()
{
    // SQLite answers 1 for read-only, 0 for writable and -1 for an unknown database name, so -1
    // counts as not read-only.
    return sqlite3_db_readonly(db_, "main") == 1;
}

bool QuilletSession::execute(const char* sql)
{
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::u16string QuilletSession::lastError()
{
    // Describes the connection's most recent failure, so read it before another SQLite call can
    // replace it.
    return toUtf16(sqlite3_errmsg(db_));
}

bool QuilletSession::defineFunction(const char16_t* name, int arguments,
                                    void (*function)(sqlite3_context*, int, sqlite3_value**))
{
    // The function receives its texts as UTF-16 and, being marked deterministic, must give equal
    // results for equal arguments. Defining the same name and argument count again replaces the
    // earlier definition, so a caller may repeat this before each search.
    return sqlite3_create_function16(db_, name, arguments, SQLITE_UTF16 | SQLITE_DETERMINISTIC, nullptr, function,
                                     nullptr, nullptr) == SQLITE_OK;
}

void QuilletSession::writeErrorBlock(std::u16string_view tag)
{
    writeStoreErrorBlock(db_, tag);
}
