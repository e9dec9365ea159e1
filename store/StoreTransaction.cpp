#include "store/StoreTransaction.h"

#include "store/StoreStatement.h"

StoreTransaction::StoreTransaction(sqlite3* db, std::u16string_view errorTag)
    : db_(db)
    , errorTag_(errorTag)
{
    begun_ = db_ && sqlite3_exec(db_, "BEGIN;", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!begun_)
        writeStoreErrorBlock(db_, errorTag_);
}

StoreTransaction::~StoreTransaction()
{
    // A failed commit leaves the transaction open; no later statement may commit it unnoticed.
    if (begun_ && !committed_ && !sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK;", nullptr, nullptr, nullptr);
}

void StoreTransaction::fail()
{
    if (!failed_)
        writeStoreErrorBlock(db_, errorTag_);
    failed_ = true;
}

bool StoreTransaction::commit()
{
    if (!begun_ || failed_)
        return false;
    committed_ = sqlite3_exec(db_, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!committed_)
        writeStoreErrorBlock(db_, errorTag_);
    return committed_;
}
