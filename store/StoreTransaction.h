#pragma once
// One write transaction of the store: begun at construction, kept only by commit(), rolled back
// otherwise, so that a write of several statements is stored whole or not at all. A failure writes
// the store's error block with the caller's tag at the moment it happens, so the block names its
// own cause.

#include <sqlite3.h>

#include <string_view>

class StoreTransaction {
public:
    StoreTransaction(sqlite3* db, std::u16string_view errorTag);
    ~StoreTransaction();
    StoreTransaction(const StoreTransaction&) = delete;
    StoreTransaction& operator=(const StoreTransaction&) = delete;

    // false when BEGIN failed: nothing may be written then.
    bool begun() const { return begun_; }
    // Writes the error block for a statement of the transaction that failed; the transaction is
    // rolled back when it ends.
    void fail();
    // true when the transaction was committed; false (after the error block, everything rolled
    // back) when it had failed or the commit failed.
    bool commit();

private:
    sqlite3* db_;
    std::u16string_view errorTag_;
    bool begun_ = false;
    bool failed_ = false;
    bool committed_ = false;
};
