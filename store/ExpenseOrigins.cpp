// ExpenseDAO: the origin of expenses (the message each came from), in Quillet's own tables.

#include "store/ExpenseDAO.h"

#include "platform/DebugTrace.h"
#include "platform/FixedText.h"
#include "store/ExpenseInsert.h"
#include "store/ExpenseStatements.h"
#include "store/QuilletStatements.h"
#include "store/QuilletTables.h"
#include "store/StoreStatement.h"
#include "store/StoreTransaction.h"
#include "store/StoredCategoriser.h"

#include <sqlite3.h>

namespace {

void bindMessage(StoreStatement& statement, const MessageOrigin& origin)
{
    statement.bindText(1, origin.textDigest);
    statement.bindText(2, origin.sender);
    statement.bindText(3, origin.receivedAt);
}

void bindDuplicateKey(StoreStatement& statement, const ExpenseQuery& query)
{
    statement.bindText(1, textOf(query.fromDate));
    statement.bindText(2, textOf(query.toDate));
    statement.bindInt(3, query.cardType);
    statement.bindInt64(4, query.amount);
    statement.bindText(5, textOf(query.storeName));
}

// The one number a select gives; nothing (after the error block) when it fails.
std::optional<std::int64_t> singleNumber(sqlite3* db, StoreStatement& statement)
{
    if (statement.step() != SQLITE_ROW) {
        writeStoreErrorBlock(db, kSelectTag);
        return std::nullopt;
    }
    return statement.columnInt64(0);
}

} // namespace

bool ExpenseDAO::addExpense(const ExpenseRecord& record, const MessageOrigin& origin)
{
    StoreTransaction transaction(db_, kInsertTag);
    if (!transaction.begun())
        return false;
    bool stored = QuilletTables::bringUpToDate(db_);
    if (stored) {
        StoreStatement insert(db_, ExpenseStatements::kInsertExpense);
        bindNewExpense(insert, record);
        stored = insert.step() == SQLITE_DONE;
    }
    const std::int64_t expenseId = sqlite3_last_insert_rowid(db_);
    if (stored) {
        StoreStatement addOrigin(db_, QuilletStatements::kAddOrigin);
        addOrigin.bindInt64(1, expenseId);
        addOrigin.bindText(2, origin.sender);
        addOrigin.bindText(3, origin.receivedAt);
        addOrigin.bindText(4, origin.textDigest);
        stored = addOrigin.step() == SQLITE_DONE;
    }
    if (stored) {
        // The message is recognised now (a taught layout, or the user's own entry from it).
        StoreStatement unrecognised(db_, QuilletStatements::kRemoveUnrecognisedMessage);
        unrecognised.bindText(1, origin.textDigest);
        unrecognised.bindText(2, origin.sender);
        unrecognised.bindText(3, origin.receivedAt);
        stored = unrecognised.step() == SQLITE_DONE;
    }
    if (stored)
        categoriseNewExpense(db_, expenseId, record);
    if (!stored)
        transaction.fail();
    stored = transaction.commit();
    DebugTrace(u"ExpenseDAO::addExpense");
    return stored;
}

std::optional<bool> ExpenseDAO::hasExpenseFromMessage(const MessageOrigin& origin)
{
    const std::optional<bool> tables = QuilletTables::tableExistsForRead(db_, "expense_origin");
    if (!tables)
        return std::nullopt;
    if (!*tables)
        return false;
    StoreStatement select(db_, QuilletStatements::kHasExpenseFromMessage);
    bindMessage(select, origin);
    const std::optional<std::int64_t> found = singleNumber(db_, select);
    if (!found)
        return std::nullopt;
    return *found != 0;
}

std::optional<int> ExpenseDAO::countExpensesWithoutOrigin(const ExpenseQuery& query)
{
    const std::optional<bool> tables = QuilletTables::tableExistsForRead(db_, "expense_origin");
    if (!tables)
        return std::nullopt;
    if (!*tables)
        return countExpenses(query);
    StoreStatement count(db_, QuilletStatements::kCountWithoutOrigin);
    bindDuplicateKey(count, query);
    const std::optional<std::int64_t> found = singleNumber(db_, count);
    if (!found)
        return std::nullopt;
    return static_cast<int>(*found);
}
