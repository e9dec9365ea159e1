/*
 * Prepares a statement only when its table check allowed it, and routes a failed run to whoever
 * reports it.
 */
#include "store/SessionStatement.h"

#include "store/StoreTransaction.h"

SessionStatement::SessionStatement(std::u16string_view text, StatementFailure failure, Start start)
    : failure_(failure)
    , start_(start)
{
    if (start_ == Start::Run)
        prepare(failure_.db, text);
}

StoreResult<int> SessionStatement::run()
{
    if (start_ != Start::Run)
        return start_ == Start::TableMissing ? StoreResult<int>(0) : StoreStatus::Failed;
    // A returned row counts as failure too; the change count is read before another statement can
    // replace it.
    if (step() == SQLITE_DONE)
        return sqlite3_changes(failure_.db);
    reportFailure();
    return StoreStatus::Failed;
}

void SessionStatement::reportFailure()
{
    // With a transaction set, the tag is ignored.
    if (failure_.transaction)
        failure_.transaction->fail();
    else if (!failure_.tag.empty())
        writeStoreErrorBlock(failure_.db, failure_.tag);
}
