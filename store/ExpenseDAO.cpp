#include "store/ExpenseDAO.h"

#include "platform/DebugTrace.h"
#include "platform/FixedText.h"
#include "platform/TextConvert.h"
#include "store/BusyWait.h"
#include "store/DatabaseLocation.h"
#include "store/ExpenseInsert.h"
#include "store/ExpenseRows.h"
#include "store/ExpenseStatements.h"
#include "store/QuilletSession.h"
#include "store/QuilletStatements.h"
#include "store/StoreStatement.h"
#include "store/StoreTransaction.h"
#include "store/StoredCategoriser.h"
#include "store/StoredTerms.h"

#include <sqlite3.h>

#include <cstring>
#include <limits>
#include <string>
#include <utility>

namespace {

std::int32_t absoluteAmount(std::int32_t amount)
{
    if (amount >= 0)
        return amount;
    // The smallest value has no positive counterpart in 32 bits; give the nearest one.
    return amount == std::numeric_limits<std::int32_t>::min() ? std::numeric_limits<std::int32_t>::max()
                                                              : -amount;
}

void bindRange(StoreStatement& statement, const ExpenseQuery& query)
{
    statement.bindText(1, textOf(query.fromDate));
    statement.bindText(2, textOf(query.toDate));
    if (query.cardType >= 0)
        statement.bindInt(3, query.cardType);
}

bool execute(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace

ExpenseDAO::ExpenseDAO()
    : path_(programsDatabasePath())
{
}

ExpenseDAO::ExpenseDAO(std::u16string databasePath)
    : path_(std::move(databasePath))
{
}

bool ExpenseDAO::open()
{
    if (open_)
        return false;
    DebugTrace(u"%s", path_);
    // SQLite opens a private temporary database for an empty name, and a name cut at an embedded
    // terminator is another file: neither is data.db.
    if (path_.empty() || path_.find(u'\0') != std::u16string::npos)
        return false;

    // The file name as the file system spells it; a name with a lone surrogate has no such spelling
    // and would name another file.
    const std::string fileName = toUtf8(path_);
    if (toUtf16(fileName) != path_) {
        DebugTrace(u"ERROR: cannot open the store %s: the name is not valid text", path_);
        return false;
    }
    // Read-write without the create flag: a missing data.db stays missing. A new, empty file would
    // have no tables, so every expense stored into it would be lost, and the programs would go on
    // as if the store were there. A store is used by one thread at a time, so the connection goes
    // without SQLite's own lock, which a read of many rows would otherwise take for every column.
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(fileName.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        const int systemError = sqlite3_system_errno(db);
        DebugTrace(u"ERROR: cannot open the store %s: %s", path_,
                   toUtf16(systemError != 0 ? std::strerror(systemError) : sqlite3_errmsg(db)));
        // The library hands back a connection even when the open fails; it must still be closed.
        sqlite3_close(db);
        return false;
    }
    waitForOtherPrograms(db);
    // The book's filtered lists and searches read a year's rows in time order, which is not the
    // order they lie in the file: through SQLite's default page cache (2 MiB) each such read is a
    // system call. Reading the file through a memory map instead (writes still go through the
    // journal as before) keeps a list of 100,000 expenses well inside a tenth of a second.
    sqlite3_exec(db, "PRAGMA mmap_size = 268435456", nullptr, nullptr, nullptr);
    db_ = db;
    DebugTrace(u"ExpenseDAO::open");
    open_ = true;
    return true;
}

bool ExpenseDAO::close()
{
    if (sqlite3_close(db_) != SQLITE_OK)
        return false;
    db_ = nullptr;
    DebugTrace(u"ExpenseDAO::close");
    open_ = false;
    return true;
}

bool ExpenseDAO::addExpense(const ExpenseRecord& record, std::int32_t* newId)
{
    StoreStatement insert(db_, ExpenseStatements::kInsertExpense);
    bindNewExpense(insert, record);

    bool inserted = false;
    // Each failure is reported at once, so that the block names its own cause and not the
    // outcome of a later call on the connection.
    if (!insert.prepared() || !execute(db_, "BEGIN;")) {
        writeStoreErrorBlock(db_, kInsertTag);
    } else {
        inserted = insert.step() == SQLITE_DONE;
        const std::int64_t insertedId = sqlite3_last_insert_rowid(db_);
        if (!inserted)
            writeStoreErrorBlock(db_, kInsertTag);
        else {
            QuilletSession session(*this);
            categoriseNewExpense(session, insertedId, record, CategoryTables::AsTheyAre);
            recordNewExpenseTerms(session, insertedId, record);
        }
        if (!execute(db_, "COMMIT;")) {
            // The row is not stored until the commit succeeds. A failed commit leaves the
            // transaction open; roll it back so that no later statement commits it unnoticed.
            writeStoreErrorBlock(db_, kInsertTag);
            if (!sqlite3_get_autocommit(db_))
                execute(db_, "ROLLBACK;");
            inserted = false;
        }
        if (inserted && newId)
            *newId = static_cast<std::int32_t>(insertedId);
    }
    insert.release();
    DebugTrace(u"ExpenseDAO::addExpense");
    return inserted;
}

bool ExpenseDAO::modifyExpense(std::int32_t id, const ExpenseRecord& record)
{
    StoreStatement update(db_, ExpenseStatements::kModifyExpense);
    update.bindInt(1, record.cardType);
    update.bindInt(2, record.amount);
    update.bindText(3, textOf(record.message));
    update.bindText(4, textOf(record.expenseTime));
    update.bindText(5, textOf(record.storeName));
    update.bindInt(6, id);
    const bool done = update.step() == SQLITE_DONE;
    if (!done)
        writeStoreErrorBlock(db_, kModifyTag);
    update.release();
    if (done)
        DebugTrace(u"ExpenseDAO::modifyExpense");
    return done;
}

bool ExpenseDAO::removeExpense(std::int32_t id)
{
    StoreStatement remove(db_, ExpenseStatements::kRemoveExpense);
    remove.bindInt(1, id);
    const bool done = remove.step() == SQLITE_DONE;
    if (!done)
        writeStoreErrorBlock(db_, kDeleteTag);
    remove.release();
    if (done)
        DebugTrace(u"ExpenseDAO::removeExpense");
    return done;
}

void ExpenseDAO::getExpense(std::int32_t id, ExpenseRecord& record)
{
    StoreStatement select(db_, ExpenseStatements::kGetExpense);
    select.bindInt(1, id);
    const int result = select.step();
    if (result == SQLITE_ROW) {
        readExpenseColumns(select, record);
        record.amount = absoluteAmount(record.amount);
    } else if (result != SQLITE_DONE) {
        writeStoreErrorBlock(db_, kSelectTag);
    }
    select.release();
    DebugTrace(u"ExpenseDAO::getExpense");
}

int ExpenseDAO::getExpenseDetailListCount(const ExpenseQuery& query)
{
    return countExpenses(query).value_or(0);
}

std::optional<int> ExpenseDAO::countExpenses(const ExpenseQuery& query)
{
    const std::u16string text = ExpenseStatements::detailListCount();
    DebugTrace(u"%s", text);
    StoreStatement count(db_, text);
    count.bindText(1, textOf(query.fromDate));
    count.bindText(2, textOf(query.toDate));
    count.bindInt(3, query.cardType);
    count.bindInt64(4, query.amount);
    count.bindText(5, textOf(query.storeName));

    int result = 0;
    int step;
    while ((step = count.step()) == SQLITE_ROW)
        result = count.columnInt(0);
    if (step != SQLITE_DONE)
        writeStoreErrorBlock(db_, kSelectTag);
    count.release();
    if (step != SQLITE_DONE)
        return std::nullopt;
    return result;
}

void ExpenseDAO::getExpenseDetailList(const ExpenseQuery& query, const ExpenseRowCallback& callback)
{
    const std::u16string text = ExpenseStatements::detailList(query.cardType >= 0);
    DebugTrace(u"%s", text);
    StoreStatement select(db_, text);
    bindRange(select, query);

    int step;
    while ((step = select.step()) == SQLITE_ROW) {
        ExpenseRecord record{};
        readExpenseColumns(select, record);
        callback(record);
    }
    if (step != SQLITE_DONE)
        writeStoreErrorBlock(db_, kSelectTag);
    select.release();
}

void ExpenseDAO::getExpenseSummaryList(const ExpenseQuery& query, const ExpenseSummaryCallback& callback)
{
    StoreStatement select(db_, ExpenseStatements::summaryList(query.cardType >= 0));
    bindRange(select, query);

    int step;
    while ((step = select.step()) == SQLITE_ROW)
        callback(summaryRowOf(select));
    if (step != SQLITE_DONE)
        writeStoreErrorBlock(db_, kSelectTag);
    select.release();
}

std::int64_t ExpenseDAO::dataVersion()
{
    if (!open_)
        return -1;
    StoreStatement pragma(db_, u"PRAGMA data_version");
    const std::int64_t version = pragma.step() == SQLITE_ROW ? pragma.columnInt64(0) : -1;
    pragma.release();
    return version;
}

void ExpenseDAO::getConfiguration(ConfigurationRecord& record)
{
    StoreStatement select(db_, ExpenseStatements::kGetConfiguration);
    const int result = select.step();
    if (result == SQLITE_ROW) {
        record.autoRunType = select.columnInt(0);
        record.deviceType = select.columnInt(1);
    } else if (result != SQLITE_DONE) {
        writeStoreErrorBlock(db_, kSelectTag);
    }
    select.release();
    DebugTrace(u"ExpenseDAO::getConfiguration");
}

bool ExpenseDAO::modifyConfiguration(const ConfigurationRecord& record)
{
    StoreStatement update(db_, ExpenseStatements::kModifyConfiguration);
    update.bindInt(1, record.autoRunType);
    update.bindInt(2, record.deviceType);
    const bool done = update.step() == SQLITE_DONE;
    if (!done)
        writeStoreErrorBlock(db_, kModifyTag);
    // An update that completes over a table without a row has saved nothing: that is a failure,
    // or the user would be told a setting was kept that nobody will ever read.
    const bool changed = done && sqlite3_changes(db_) > 0;
    update.release();
    if (changed)
        DebugTrace(u"ExpenseDAO::modifyConfiguration");
    else if (done)
        DebugTrace(u"ExpenseDAO::modifyConfiguration: no configuration row, nothing saved");
    return changed;
}

bool ExpenseDAO::hasOptionTable()
{
    return QuilletSession(*this).hasTable("preference").value_or(false);
}

bool ExpenseDAO::getTodaysFormats()
{
    if (!hasOptionTable())
        return false;
    const StoreResult<bool> on = QuilletSession(*this)
                                     .select(QuilletStatements::kGetTodaysFormats)
                                     .first([](StoreStatement& row) { return row.columnInt(0) != 0; });
    DebugTrace(u"ExpenseDAO::getTodaysFormats");
    return on.value_or(false);
}

bool ExpenseDAO::writeOption(std::u16string_view statement, const std::function<void(StoreStatement&)>& bind)
{
    StoreTransaction transaction = QuilletSession(*this).write(kModifyTag);
    if (!transaction.begun())
        return false;
    SessionStatement update = transaction.statement(statement);
    bind(update);
    if (update.run().failed())
        return false;
    update.release();
    return transaction.commit();
}

bool ExpenseDAO::modifyTodaysFormats(bool on)
{
    // Off is what a file without the option means already: nothing to add to it.
    if (!on && isOpen() && !hasOptionTable())
        return true;
    const bool done =
        writeOption(QuilletStatements::kSetTodaysFormats, [on](StoreStatement& update) { update.bindInt(1, on ? 1 : 0); });
    if (done)
        DebugTrace(u"ExpenseDAO::modifyTodaysFormats");
    return done;
}
