#pragma once
// A statement made by the store's session (store/QuilletSession.h): a StoreStatement that knows who
// writes the error block when it fails, and that reads as no rows when the table it reads is not
// in data.db yet. Each way through it (each, first, one, run) writes that block at most once and
// gives the failure as the result, so its caller states only its bindings and its rows.

#include "store/StoreResult.h"
#include "store/StoreStatement.h"

#include <sqlite3.h>

#include <cstdint>
#include <string_view>
#include <type_traits>

class StoreTransaction;

// Who writes the error block when a statement fails: the block with `tag`, the transaction's own
// (once, StoreTransaction::fail()), or nobody when the tag is empty (the caller decides).
struct StatementFailure {
    sqlite3* db = nullptr;
    std::u16string_view tag;
    StoreTransaction* transaction = nullptr;
};

class SessionStatement : public StoreStatement {
public:
    // Run: prepared now. TableMissing: reads as no rows, changes nothing. CheckFailed: the check
    // for the table failed (its block is written already); every way through it fails.
    enum class Start { Run, TableMissing, CheckFailed };

    SessionStatement(std::u16string_view text, StatementFailure failure, Start start = Start::Run);

    // row(statement) for every row; false after the error block when a step failed (the rows given
    // so far are not all).
    template <typename Row>
    bool each(Row&& row)
    {
        if (start_ != Start::Run)
            return start_ == Start::TableMissing;
        int result;
        while ((result = step()) == SQLITE_ROW)
            row(static_cast<StoreStatement&>(*this));
        if (result == SQLITE_DONE)
            return true;
        reportFailure();
        return false;
    }

    // What row(statement) makes of the first row; NotFound when there is none.
    template <typename Row>
    auto first(Row&& row) -> StoreResult<std::invoke_result_t<Row, StoreStatement&>>
    {
        if (start_ != Start::Run)
            return start_ == Start::TableMissing ? StoreStatus::NotFound : StoreStatus::Failed;
        const int result = step();
        if (result == SQLITE_ROW)
            return row(static_cast<StoreStatement&>(*this));
        if (result == SQLITE_DONE)
            return StoreStatus::NotFound;
        reportFailure();
        return StoreStatus::Failed;
    }

    // As first(), for a statement that always gives a row (a count, an exists): no row is a
    // failure too. NotFound only for a missing table.
    template <typename Row>
    auto one(Row&& row) -> StoreResult<std::invoke_result_t<Row, StoreStatement&>>
    {
        if (start_ != Start::Run)
            return start_ == Start::TableMissing ? StoreStatus::NotFound : StoreStatus::Failed;
        if (step() == SQLITE_ROW)
            return row(static_cast<StoreStatement&>(*this));
        reportFailure();
        return StoreStatus::Failed;
    }

    // A statement without rows (insert, update, delete): how many rows it changed (none over a
    // missing table); Failed after the error block.
    StoreResult<int> run();

private:
    void reportFailure();

    StatementFailure failure_;
    Start start_;
};
