// ExpenseDAO: the trash (휴지통). A deleted expense leaves the table expense, so that every list,
// total, summary and duplicate count of the delivered statements leaves it out, and waits in a
// table of Quillet's own, whole and with its origin, until it is restored or the trash is emptied.

#include "store/ExpenseDAO.h"

#include "platform/DebugTrace.h"
#include "store/ExpenseRows.h"
#include "store/ExpenseStatements.h"
#include "store/QuilletSession.h"
#include "store/QuilletStatements.h"
#include "store/StoreTransaction.h"

namespace {

// Runs one statement of the transaction over an expense id; false (the transaction failed) when it
// did not complete. changed tells whether it touched a row.
bool runForId(StoreTransaction& transaction, std::u16string_view text, std::int32_t id, bool* changed = nullptr)
{
    SessionStatement statement = transaction.statement(text);
    statement.bindInt(1, id);
    const StoreResult<int> rows = statement.run();
    if (changed && rows.found())
        *changed = *rows > 0;
    return rows.found();
}

} // namespace

ExpenseWrite ExpenseDAO::moveExpenseToTrash(std::int32_t id)
{
    StoreTransaction transaction = QuilletSession(*this).write(kDeleteTag);
    if (!transaction.begun())
        return ExpenseWrite::Failed;
    bool found = false;
    if (!runForId(transaction, QuilletStatements::kMoveToTrash, id, &found))
        return ExpenseWrite::Failed;
    // Nothing to move: the transaction ends without a change (the tables made above go with it).
    if (!found)
        return ExpenseWrite::NotFound;
    if (!runForId(transaction, QuilletStatements::kRemoveOrigin, id) ||
        !runForId(transaction, ExpenseStatements::kRemoveExpense, id) || !transaction.commit())
        return ExpenseWrite::Failed;
    DebugTrace(u"ExpenseDAO::moveExpenseToTrash");
    return ExpenseWrite::Done;
}

ExpenseWrite ExpenseDAO::restoreFromTrash(std::int32_t id)
{
    QuilletSession session(*this);
    const StoreResult<bool> trash = session.hasTable("expense_trash");
    if (trash.failed())
        return ExpenseWrite::Failed;
    if (!*trash)
        return ExpenseWrite::NotFound;
    StoreTransaction transaction = session.transaction(kInsertTag);
    if (!transaction.begun())
        return ExpenseWrite::Failed;
    bool found = false;
    if (!runForId(transaction, QuilletStatements::kRestoreExpense, id, &found))
        return ExpenseWrite::Failed;
    if (!found)
        return ExpenseWrite::NotFound;
    if (!runForId(transaction, QuilletStatements::kRestoreOrigin, id) ||
        !runForId(transaction, QuilletStatements::kRemoveFromTrash, id) || !transaction.commit())
        return ExpenseWrite::Failed;
    DebugTrace(u"ExpenseDAO::restoreFromTrash");
    return ExpenseWrite::Done;
}

bool ExpenseDAO::emptyTrash()
{
    QuilletSession session(*this);
    const StoreResult<bool> trash = session.hasTable("expense_trash");
    if (trash.failed())
        return false;
    if (!*trash)
        return true;
    const bool done = !session.change(QuilletStatements::kEmptyTrash, kDeleteTag).run().failed();
    if (done)
        DebugTrace(u"ExpenseDAO::emptyTrash");
    return done;
}

bool ExpenseDAO::getTrashList(const TrashRowCallback& callback)
{
    SessionStatement trash = QuilletSession(*this).selectFrom("expense_trash", QuilletStatements::kTrashList);
    return trash.each([&callback](StoreStatement& select) {
        TrashRow row{};
        readExpenseColumns(select, row.record);
        row.deletedAt = std::u16string(select.columnText(7));
        row.hasOrigin = select.columnInt(8) != 0;
        callback(row);
    });
}
