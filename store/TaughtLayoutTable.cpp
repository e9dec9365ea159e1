#include "store/TaughtLayoutTable.h"

#include "platform/DebugTrace.h"
#include "store/ExpenseDAO.h"
#include "store/QuilletStatements.h"
#include "store/QuilletTables.h"
#include "store/StoreStatement.h"
#include "store/StoreTransaction.h"

#include <sqlite3.h>

namespace {

// Whether a layout has the name; nothing when the check failed.
std::optional<bool> nameTaken(sqlite3* db, std::u16string_view name)
{
    StoreStatement select(db, QuilletStatements::kLayoutNameTaken);
    select.bindText(1, name);
    if (select.step() != SQLITE_ROW)
        return std::nullopt;
    return select.columnInt(0) > 0;
}

} // namespace

TaughtLayoutTable::TaughtLayoutTable(ExpenseDAO& store) : store_(store) {}

LayoutWrite TaughtLayoutTable::save(StoredLayout& layout)
{
    sqlite3* db = store_.db_;
    StoreTransaction transaction(db, kInsertTag);
    if (!transaction.begun())
        return LayoutWrite::Failed;
    if (!QuilletTables::bringUpToDate(db)) {
        transaction.fail();
        return LayoutWrite::Failed;
    }
    const std::optional<bool> taken = nameTaken(db, layout.name);
    if (!taken) {
        transaction.fail();
        return LayoutWrite::Failed;
    }
    if (*taken)
        return LayoutWrite::NameTaken;
    StoreStatement insert(db, QuilletStatements::kSaveLayout);
    insert.bindText(1, layout.name);
    insert.bindText(2, layout.senderFamily);
    insert.bindText(3, layout.data);
    insert.bindText(4, layout.example);
    insert.bindInt(5, layout.cardType);
    insert.bindInt(6, layout.cancellation ? 1 : 0);
    if (insert.step() != SQLITE_DONE) {
        transaction.fail();
        return LayoutWrite::Failed;
    }
    const std::int64_t id = sqlite3_last_insert_rowid(db);
    insert.release();
    StoreStatement created(db, QuilletStatements::kLayoutCreatedAt);
    created.bindInt64(1, id);
    if (created.step() != SQLITE_ROW) {
        transaction.fail();
        return LayoutWrite::Failed;
    }
    std::u16string createdAt(created.columnText(0));
    created.release();
    if (!transaction.commit())
        return LayoutWrite::Failed;
    layout.id = id;
    layout.createdAt = std::move(createdAt);
    DebugTrace(u"TaughtLayoutTable::save");
    return LayoutWrite::Done;
}

bool TaughtLayoutTable::list(const StoredLayoutCallback& callback)
{
    sqlite3* db = store_.db_;
    const std::optional<bool> table = QuilletTables::tableExistsForRead(db, "taught_layout");
    if (!table)
        return false;
    if (!*table)
        return true;
    StoreStatement select(db, QuilletStatements::kLayoutList);
    int step;
    while ((step = select.step()) == SQLITE_ROW) {
        StoredLayout layout;
        layout.id = select.columnInt64(0);
        layout.name = std::u16string(select.columnText(1));
        layout.senderFamily = std::u16string(select.columnText(2));
        layout.data = std::u16string(select.columnText(3));
        layout.example = std::u16string(select.columnText(4));
        layout.cardType = select.columnInt(5);
        layout.cancellation = select.columnInt(6) != 0;
        layout.createdAt = std::u16string(select.columnText(7));
        callback(layout);
    }
    if (step != SQLITE_DONE)
        writeStoreErrorBlock(db, kSelectTag);
    return step == SQLITE_DONE;
}

LayoutWrite TaughtLayoutTable::rename(std::u16string_view name, std::u16string_view newName)
{
    sqlite3* db = store_.db_;
    const std::optional<bool> table = QuilletTables::tableExistsForRead(db, "taught_layout");
    if (!table)
        return LayoutWrite::Failed;
    if (!*table)
        return LayoutWrite::NotFound;
    if (name == newName)
        return nameTaken(db, name).value_or(false) ? LayoutWrite::Done : LayoutWrite::NotFound;
    StoreTransaction transaction(db, kModifyTag);
    if (!transaction.begun())
        return LayoutWrite::Failed;
    const std::optional<bool> taken = nameTaken(db, newName);
    if (!taken) {
        transaction.fail();
        return LayoutWrite::Failed;
    }
    if (*taken)
        return LayoutWrite::NameTaken;
    StoreStatement update(db, QuilletStatements::kRenameLayout);
    update.bindText(1, name);
    update.bindText(2, newName);
    if (update.step() != SQLITE_DONE) {
        transaction.fail();
        return LayoutWrite::Failed;
    }
    const bool found = sqlite3_changes(db) > 0;
    update.release();
    if (!found)
        return LayoutWrite::NotFound;
    return transaction.commit() ? LayoutWrite::Done : LayoutWrite::Failed;
}

LayoutWrite TaughtLayoutTable::remove(std::u16string_view name)
{
    sqlite3* db = store_.db_;
    const std::optional<bool> table = QuilletTables::tableExistsForRead(db, "taught_layout");
    if (!table)
        return LayoutWrite::Failed;
    if (!*table)
        return LayoutWrite::NotFound;
    StoreStatement remove(db, QuilletStatements::kRemoveLayout);
    remove.bindText(1, name);
    if (remove.step() != SQLITE_DONE) {
        writeStoreErrorBlock(db, kDeleteTag);
        return LayoutWrite::Failed;
    }
    return sqlite3_changes(db) > 0 ? LayoutWrite::Done : LayoutWrite::NotFound;
}
