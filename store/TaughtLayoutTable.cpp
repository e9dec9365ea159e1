/*
 * Adds, lists, renames and removes the rows of taught_layout, with the name as the key for
 * renaming and removing. save() and rename() check the name and write inside one transaction, so
 * that the answer of the check still holds when the row is written. The outcome of a rename or a
 * removal is read from the number of changed rows. save() fills in the caller's layout last, after
 * the commit.
 */
#include "store/TaughtLayoutTable.h"

#include "platform/DebugTrace.h"
#include "store/QuilletStatements.h"
#include "store/StoreTransaction.h"

namespace {

// Whether a layout has the name, read by `select` (a statement of kLayoutNameTaken: whose block a
// failure writes is the caller's choice).
StoreResult<bool> nameTaken(SessionStatement select, std::u16string_view name)
{
    // The statement is taken by value, so it is gone before the caller prepares its own write.
    select.bindText(1, name);
    return select.one([](StoreStatement& row) { return row.columnInt(0) > 0; });
}

} // namespace

TaughtLayoutTable::TaughtLayoutTable(ExpenseDAO& store) : session_(store) {}

LayoutWrite TaughtLayoutTable::save(StoredLayout& layout)
{
    StoreTransaction transaction = session_.write(kInsertTag);
    if (!transaction.begun())
        return LayoutWrite::Failed;
    const StoreResult<bool> taken = nameTaken(transaction.statement(QuilletStatements::kLayoutNameTaken), layout.name);
    if (taken.failed())
        return LayoutWrite::Failed;
    if (*taken)
        return LayoutWrite::NameTaken;
    SessionStatement insert = transaction.statement(QuilletStatements::kSaveLayout);
    insert.bindText(1, layout.name);
    insert.bindText(2, layout.senderFamily);
    insert.bindText(3, layout.data);
    insert.bindText(4, layout.example);
    insert.bindInt(5, layout.cardType);
    insert.bindInt(6, layout.cancellation ? 1 : 0);
    if (insert.run().failed())
        return LayoutWrite::Failed;
    // This must be read before another insert on the connection, which would replace the id.
    const std::int64_t id = session_.lastInsertId();
    insert.release();
    // The insert binds no creation time, so the value the row received is read back by id, still
    // inside the transaction.
    SessionStatement created = transaction.statement(QuilletStatements::kLayoutCreatedAt);
    created.bindInt64(1, id);
    StoreResult<std::u16string> createdAt =
        created.one([](StoreStatement& row) { return std::u16string(row.columnText(0)); });
    if (createdAt.failed())
        return LayoutWrite::Failed;
    // Each statement is released once its result is out, so none is still active when the
    // transaction commits.
    created.release();
    if (!transaction.commit())
        return LayoutWrite::Failed;
    // The caller's layout changes only after the commit, so a failed save leaves its id and
    // createdAt as they were.
    layout.id = id;
    layout.createdAt = std::move(*createdAt);
    DebugTrace(u"TaughtLayoutTable::save");
    return LayoutWrite::Done;
}

bool TaughtLayoutTable::list(const StoredLayoutCallback& callback)
{
    // The columns are read by position, so their order has to match the select list of
    // kLayoutList. The layout lives for one call only; a callback that wants to keep it must copy
    // it.
    return session_.selectFrom("taught_layout", QuilletStatements::kLayoutList).each([&callback](StoreStatement& row) {
        StoredLayout layout;
        layout.id = row.columnInt64(0);
        layout.name = std::u16string(row.columnText(1));
        layout.senderFamily = std::u16string(row.columnText(2));
        layout.data = std::u16string(row.columnText(3));
        layout.example = std::u16string(row.columnText(4));
        layout.cardType = row.columnInt(5);
        layout.cancellation = row.columnInt(6) != 0;
        layout.createdAt = std::u16string(row.columnText(7));
        callback(layout);
    });
}

LayoutWrite TaughtLayoutTable::rename(std::u16string_view name, std::u16string_view newName)
{
    const StoreResult<bool> table = session_.hasTable("taught_layout");
    if (table.failed())
        return LayoutWrite::Failed;
    if (!*table)
        return LayoutWrite::NotFound;
    // The check below would find the layout itself and answer NameTaken, so an unchanged name is
    // settled here without a write.
    if (name == newName)
        return nameTaken(session_.quiet(QuilletStatements::kLayoutNameTaken), name).value_or(false)
                   ? LayoutWrite::Done
                   : LayoutWrite::NotFound;
    StoreTransaction transaction = session_.transaction(kModifyTag);
    if (!transaction.begun())
        return LayoutWrite::Failed;
    const StoreResult<bool> taken = nameTaken(transaction.statement(QuilletStatements::kLayoutNameTaken), newName);
    if (taken.failed())
        return LayoutWrite::Failed;
    if (*taken)
        return LayoutWrite::NameTaken;
    SessionStatement update = transaction.statement(QuilletStatements::kRenameLayout);
    update.bindText(1, name);
    update.bindText(2, newName);
    const StoreResult<int> renamed = update.run();
    if (renamed.failed())
        return LayoutWrite::Failed;
    update.release();
    // No row had the old name, so there is nothing to commit.
    if (*renamed == 0)
        return LayoutWrite::NotFound;
    return transaction.commit() ? LayoutWrite::Done : LayoutWrite::Failed;
}

LayoutWrite TaughtLayoutTable::remove(std::u16string_view name)
{
    SessionStatement remove = session_.changeIn("taught_layout", QuilletStatements::kRemoveLayout, kDeleteTag);
    remove.bindText(1, name);
    const StoreResult<int> removed = remove.run();
    if (removed.failed())
        return LayoutWrite::Failed;
    return *removed > 0 ? LayoutWrite::Done : LayoutWrite::NotFound;
}
