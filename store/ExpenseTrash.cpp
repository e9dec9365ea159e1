// ExpenseDAO: the trash (휴지통). A deleted expense leaves the table expense, so that every list,
// total, summary and duplicate count of the delivered statements leaves it out, and waits in a
// table of Quillet's own, whole and with its origin, until it is restored or the trash is emptied.

#include "store/ExpenseDAO.h"

#include "platform/DebugTrace.h"
#include "platform/FixedText.h"
#include "store/ExpenseStatements.h"
#include "store/QuilletStatements.h"
#include "store/QuilletTables.h"
#include "store/StoreStatement.h"
#include "store/StoreTransaction.h"

#include <sqlite3.h>

namespace {

// Runs one statement over an expense id inside a transaction; false (the transaction marked
// failed) when it did not complete. changed tells whether it touched a row.
bool runForId(sqlite3* db, std::u16string_view text, std::int32_t id, StoreTransaction& transaction,
              bool* changed = nullptr)
{
    StoreStatement statement(db, text);
    statement.bindInt(1, id);
    if (statement.step() != SQLITE_DONE) {
        transaction.fail();
        return false;
    }
    if (changed)
        *changed = sqlite3_changes(db) > 0;
    return true;
}

} // namespace

ExpenseWrite ExpenseDAO::moveExpenseToTrash(std::int32_t id)
{
    StoreTransaction transaction(db_, kDeleteTag);
    if (!transaction.begun())
        return ExpenseWrite::Failed;
    if (!QuilletTables::bringUpToDate(db_)) {
        transaction.fail();
        return ExpenseWrite::Failed;
    }
    bool found = false;
    if (!runForId(db_, QuilletStatements::kMoveToTrash, id, transaction, &found))
        return ExpenseWrite::Failed;
    // Nothing to move: the transaction ends without a change (the tables made above go with it).
    if (!found)
        return ExpenseWrite::NotFound;
    if (!runForId(db_, QuilletStatements::kRemoveOrigin, id, transaction) ||
        !runForId(db_, ExpenseStatements::kRemoveExpense, id, transaction) || !transaction.commit())
        return ExpenseWrite::Failed;
    DebugTrace(u"ExpenseDAO::moveExpenseToTrash");
    return ExpenseWrite::Done;
}

ExpenseWrite ExpenseDAO::restoreFromTrash(std::int32_t id)
{
    const std::optional<bool> trash = QuilletTables::tableExistsForRead(db_, "expense_trash");
    if (!trash)
        return ExpenseWrite::Failed;
    if (!*trash)
        return ExpenseWrite::NotFound;
    StoreTransaction transaction(db_, kInsertTag);
    if (!transaction.begun())
        return ExpenseWrite::Failed;
    bool found = false;
    if (!runForId(db_, QuilletStatements::kRestoreExpense, id, transaction, &found))
        return ExpenseWrite::Failed;
    if (!found)
        return ExpenseWrite::NotFound;
    if (!runForId(db_, QuilletStatements::kRestoreOrigin, id, transaction) ||
        !runForId(db_, QuilletStatements::kRemoveFromTrash, id, transaction) || !transaction.commit())
        return ExpenseWrite::Failed;
    DebugTrace(u"ExpenseDAO::restoreFromTrash");
    return ExpenseWrite::Done;
}

bool ExpenseDAO::emptyTrash()
{
    const std::optional<bool> trash = QuilletTables::tableExistsForRead(db_, "expense_trash");
    if (!trash)
        return false;
    if (!*trash)
        return true;
    StoreStatement remove(db_, QuilletStatements::kEmptyTrash);
    const bool done = remove.step() == SQLITE_DONE;
    if (!done)
        writeStoreErrorBlock(db_, kDeleteTag);
    remove.release();
    if (done)
        DebugTrace(u"ExpenseDAO::emptyTrash");
    return done;
}

bool ExpenseDAO::getTrashList(const TrashRowCallback& callback)
{
    const std::optional<bool> trash = QuilletTables::tableExistsForRead(db_, "expense_trash");
    if (!trash)
        return false;
    if (!*trash)
        return true;
    StoreStatement select(db_, QuilletStatements::kTrashList);
    int step;
    while ((step = select.step()) == SQLITE_ROW) {
        TrashRow row{};
        row.record.id = select.columnInt(0);
        copyText(row.record.expenseTime, select.columnText(1));
        row.record.cardType = select.columnInt(2);
        row.record.expenseType = select.columnInt(3);
        row.record.amount = select.columnInt(4);
        copyText(row.record.message, select.columnText(5));
        copyText(row.record.storeName, select.columnText(6));
        row.deletedAt = std::u16string(select.columnText(7));
        row.hasOrigin = select.columnInt(8) != 0;
        callback(row);
    }
    if (step != SQLITE_DONE)
        writeStoreErrorBlock(db_, kSelectTag);
    return step == SQLITE_DONE;
}
