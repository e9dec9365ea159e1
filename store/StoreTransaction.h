#pragma once
// One write transaction of the store: begun at construction, kept only by commit(), rolled back
// otherwise, so that a write of several statements is stored whole or not at all. A failure writes
// the store's error block with the caller's tag at the moment it happens, so the block names its
// own cause; an empty tag writes none (the caller says what failed). Made by the session
// (store/QuilletSession.h).

#include "store/SessionStatement.h"

#include <sqlite3.h>

#include <string_view>

class StoreTransaction {
public:
    // UpToDate: Quillet's tables are brought up to date first, inside the transaction.
    enum class Tables { AsTheyAre, UpToDate };

    StoreTransaction(sqlite3* db, std::u16string_view errorTag, Tables tables = Tables::AsTheyAre);
    ~StoreTransaction();
    StoreTransaction(const StoreTransaction&) = delete;
    StoreTransaction& operator=(const StoreTransaction&) = delete;

    // false when BEGIN failed, or bringing the tables up to date: nothing may be written then.
    bool begun() const { return begun_ && !failed_; }
    // A statement of the transaction: when it fails, the transaction fails (fail()).
    SessionStatement statement(std::u16string_view text);
    // Writes the error block for a statement of the transaction that failed; the transaction is
    // rolled back when it ends.
    void fail();
    // true when the transaction was committed; false (after the error block, everything rolled
    // back) when it had failed or the commit failed.
    bool commit();

private:
    void writeBlock();

    sqlite3* db_;
    std::u16string_view errorTag_;
    bool begun_ = false;
    bool failed_ = false;
    bool committed_ = false;
};
