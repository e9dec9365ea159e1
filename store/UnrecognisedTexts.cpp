#include "store/UnrecognisedTexts.h"

#include "platform/DebugTrace.h"
#include "store/ExpenseDAO.h"
#include "store/QuilletStatements.h"
#include "store/QuilletTables.h"
#include "store/StoreStatement.h"
#include "store/StoreTransaction.h"

#include <sqlite3.h>

namespace {

// Runs one statement over a row id; Done, NotFound when no row has it, Failed after the error block.
ExpenseWrite writeRow(sqlite3* db, std::u16string_view text, std::int64_t id, std::u16string_view tag)
{
    const std::optional<bool> table = QuilletTables::tableExistsForRead(db, "unrecognised_text");
    if (!table)
        return ExpenseWrite::Failed;
    if (!*table)
        return ExpenseWrite::NotFound;
    StoreStatement statement(db, text);
    statement.bindInt64(1, id);
    if (statement.step() != SQLITE_DONE) {
        writeStoreErrorBlock(db, tag);
        return ExpenseWrite::Failed;
    }
    return sqlite3_changes(db) > 0 ? ExpenseWrite::Done : ExpenseWrite::NotFound;
}

} // namespace

UnrecognisedTexts::UnrecognisedTexts(ExpenseDAO& store) : store_(store) {}

UnrecognisedAdd UnrecognisedTexts::add(const MessageOrigin& origin, std::u16string_view text,
                                       std::u16string_view reason)
{
    // A message an expense came from is no unrecognised text, whatever a later parse says of it.
    const std::optional<bool> stored = store_.hasExpenseFromMessage(origin);
    if (!stored)
        return UnrecognisedAdd::Failed;
    if (*stored)
        return UnrecognisedAdd::AlreadyKept;
    sqlite3* db = store_.db_;
    StoreTransaction transaction(db, kInsertTag);
    if (!transaction.begun())
        return UnrecognisedAdd::Failed;
    if (!QuilletTables::bringUpToDate(db)) {
        transaction.fail();
        return UnrecognisedAdd::Failed;
    }
    StoreStatement insert(db, QuilletStatements::kAddUnrecognised);
    insert.bindText(1, origin.sender);
    insert.bindText(2, origin.receivedAt);
    insert.bindText(3, origin.textDigest);
    insert.bindText(4, text);
    insert.bindText(5, reason);
    if (insert.step() != SQLITE_DONE) {
        transaction.fail();
        return UnrecognisedAdd::Failed;
    }
    const bool added = sqlite3_changes(db) > 0;
    insert.release();
    if (!transaction.commit())
        return UnrecognisedAdd::Failed;
    if (added)
        DebugTrace(u"UnrecognisedTexts::add");
    return added ? UnrecognisedAdd::Added : UnrecognisedAdd::AlreadyKept;
}

bool UnrecognisedTexts::list(const UnrecognisedTextCallback& callback, bool includeHidden)
{
    sqlite3* db = store_.db_;
    const std::optional<bool> table = QuilletTables::tableExistsForRead(db, "unrecognised_text");
    if (!table)
        return false;
    if (!*table)
        return true;
    StoreStatement select(db, QuilletStatements::kUnrecognisedList);
    select.bindInt(1, includeHidden ? 1 : 0);
    int step;
    while ((step = select.step()) == SQLITE_ROW) {
        UnrecognisedText row;
        row.id = select.columnInt64(0);
        row.sender = std::u16string(select.columnText(1));
        row.receivedAt = std::u16string(select.columnText(2));
        row.text = std::u16string(select.columnText(3));
        row.reason = std::u16string(select.columnText(4));
        row.hidden = select.columnInt(5) != 0;
        callback(row);
    }
    if (step != SQLITE_DONE)
        writeStoreErrorBlock(db, kSelectTag);
    return step == SQLITE_DONE;
}

std::optional<int> UnrecognisedTexts::count()
{
    sqlite3* db = store_.db_;
    const std::optional<bool> table = QuilletTables::tableExistsForRead(db, "unrecognised_text");
    if (!table)
        return std::nullopt;
    if (!*table)
        return 0;
    StoreStatement select(db, QuilletStatements::kUnrecognisedCount);
    if (select.step() != SQLITE_ROW) {
        writeStoreErrorBlock(db, kSelectTag);
        return std::nullopt;
    }
    return select.columnInt(0);
}

ExpenseWrite UnrecognisedTexts::hide(std::int64_t id)
{
    return writeRow(store_.db_, QuilletStatements::kHideUnrecognised, id, kModifyTag);
}

ExpenseWrite UnrecognisedTexts::unhide(std::int64_t id)
{
    return writeRow(store_.db_, QuilletStatements::kUnhideUnrecognised, id, kModifyTag);
}

ExpenseWrite UnrecognisedTexts::remove(std::int64_t id)
{
    return writeRow(store_.db_, QuilletStatements::kRemoveUnrecognised, id, kDeleteTag);
}

bool UnrecognisedTexts::removeMessage(const MessageOrigin& origin)
{
    sqlite3* db = store_.db_;
    const std::optional<bool> table = QuilletTables::tableExistsForRead(db, "unrecognised_text");
    if (!table)
        return false;
    if (!*table)
        return true;
    StoreStatement remove(db, QuilletStatements::kRemoveUnrecognisedMessage);
    remove.bindText(1, origin.textDigest);
    remove.bindText(2, origin.sender);
    remove.bindText(3, origin.receivedAt);
    const bool done = remove.step() == SQLITE_DONE;
    if (!done)
        writeStoreErrorBlock(db, kDeleteTag);
    return done;
}
