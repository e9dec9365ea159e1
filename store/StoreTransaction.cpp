#include "store/StoreTransaction.h"

#include "store/QuilletTables.h"
#include "store/StoreStatement.h"

StoreTransaction::StoreTransaction(sqlite3* db, std::u16string_view errorTag, Tables tables)
    : db_(db)
    , errorTag_(errorTag)
{
    // IMMEDIATE: the write lock is taken at the start, where the busy handler waits for the other
    // program. A deferred transaction that reads first (the tables' version) and then writes
    // would meet the other program's pending write as a deadlock, which SQLite fails at once as
    // "database is locked" without waiting.
    begun_ = db_ && sqlite3_exec(db_, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!begun_)
        writeBlock();
    else if (tables == Tables::UpToDate && !QuilletTables::bringUpToDate(db_))
        fail();
}

StoreTransaction::~StoreTransaction()
{
    // A failed commit leaves the transaction open; no later statement may commit it unnoticed.
    if (begun_ && !committed_ && !sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK;", nullptr, nullptr, nullptr);
}

SessionStatement StoreTransaction::statement(std::u16string_view text)
{
    return SessionStatement(text, {db_, errorTag_, this});
}

void StoreTransaction::fail()
{
    if (!failed_)
        writeBlock();
    failed_ = true;
}

bool StoreTransaction::commit()
{
    if (!begun_ || failed_)
        return false;
    committed_ = sqlite3_exec(db_, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!committed_)
        writeBlock();
    return committed_;
}

void StoreTransaction::writeBlock()
{
    if (!errorTag_.empty())
        writeStoreErrorBlock(db_, errorTag_);
}
