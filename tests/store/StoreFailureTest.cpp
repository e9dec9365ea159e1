// How the store fails: the error block and results on a missing table or a closed store, a
// failed open, and the other program's lock on data.db.

#include "StoreFixture.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <thread>

namespace {

// Checks what ExpenseDAO returns and traces when it cannot do its work. One table of operations
// serves two tests, on missing tables and on a store that was never opened: each entry runs its
// operation and judges the result, while the test judges the trace. Further tests cover paths that
// cannot be opened and two kinds of lock, held by a second connection on its own thread and handed
// over through promises, so that the store acts only once the lock is there.
constexpr std::u16string_view kRule = u"===========================";

// Each operation with the result it must give when its statement fails.
struct FailingOperation {
    const char* name;
    // Names the table that SQLite's message must carry. Both tables are already gone before the
    // first operation runs.
    const char* dropTable;
    // Carries its own brackets; errorLine puts a second pair around it.
    std::u16string_view tag;
    // Gives true when the operation failed as it should, so an operation that returns bool is
    // negated here.
    std::function<bool(ExpenseDAO&)> givesFailureResult;
    std::u16string_view successTrace; // still written after a failure; empty when none is
};

// Tells whether a read left the caller's record alone. The record is filled with a pattern instead
// of zeros, so that a failed read that clears it is noticed too.
bool recordUntouched(const std::function<void(ExpenseRecord&)>& read)
{
    ExpenseRecord record;
    std::memset(&record, 0x5A, sizeof record);
    const ExpenseRecord before = record;
    read(record);
    return std::memcmp(&record, &before, sizeof record) == 0;
}

// Sets the card, amount and store name filters as well as the dates, while kMarchAllCards leaves
// them at makeQuery's defaults.
const ExpenseQuery kMarch = makeQuery(u"2010-03-01", u"2010-03-31", 1, 100, u"스타벅스");
const ExpenseQuery kMarchAllCards = makeQuery(u"2010-03-01", u"2010-03-31");

const FailingOperation kOperations[] = {
    {"addExpense", "expense", u"[ERROR:insert]",
     [](ExpenseDAO& s) { return !s.addExpense(makeExpense(u"2010-03-02 13:05:00", 1, 100)); },
     u"ExpenseDAO::addExpense"},
    {"modifyExpense", "expense", u"[ERROR:modify]",
     [](ExpenseDAO& s) { return !s.modifyExpense(1, makeExpense(u"2010-03-02 13:05:00", 1, 100)); }, u""},
    {"removeExpense", "expense", u"[ERROR:delete]", [](ExpenseDAO& s) { return !s.removeExpense(1); }, u""},
    {"getExpense", "expense", u"[ERROR:select]",
     [](ExpenseDAO& s) { return recordUntouched([&](ExpenseRecord& r) { s.getExpense(1, r); }); },
     u"ExpenseDAO::getExpense"},
    {"getExpenseDetailListCount", "expense", u"[ERROR:select]",
     [](ExpenseDAO& s) { return s.getExpenseDetailListCount(kMarch) == 0; }, u""},
    {"getExpenseDetailList", "expense", u"[ERROR:select]",
     [](ExpenseDAO& s) {
         // Stays empty only if the callback is not called for a single row.
         std::vector<ExpenseRecord> rows;
         s.getExpenseDetailList(kMarchAllCards, appendTo(rows));
         return rows.empty();
     },
     u""},
    {"getExpenseSummaryList", "expense", u"[ERROR:select]",
     [](ExpenseDAO& s) {
         std::vector<ExpenseSummaryRow> groups;
         s.getExpenseSummaryList(kMarchAllCards, appendTo(groups));
         return groups.empty();
     },
     u""},
    {"getConfiguration", "configuration", u"[ERROR:select]",
     [](ExpenseDAO& s) {
         // Starts from 5 and 6 so that a failed read that writes defaults into the record shows
         // up.
         ConfigurationRecord record{5, 6};
         s.getConfiguration(record);
         return record.autoRunType == 5 && record.deviceType == 6;
     },
     u"ExpenseDAO::getConfiguration"},
    {"modifyConfiguration", "configuration", u"[ERROR:modify]",
     [](ExpenseDAO& s) { return !s.modifyConfiguration({0, 0}); }, u""},
};

std::u16string errorLine(std::u16string_view tag, std::u16string_view message)
{
    // For the tag [ERROR:insert] and a missing expense table this gives "[[ERROR:insert]] no such
    // table: expense)", closing parenthesis included.
    return u"[" + std::u16string(tag) + u"] " + std::u16string(message) + u")";
}

} // namespace

TEST_F(StoreTest, AStatementOnAMissingTableWritesTheErrorBlockAndGivesItsFailureResult)
{
    // Drops the tables behind the back of the store, which the fixture has already opened, so the
    // statements fail and not the open.
    RawConnection raw(databaseFile());
    ASSERT_EQ(raw.exec("drop table expense; drop table configuration"), SQLITE_OK);

    for (const FailingOperation& operation : kOperations) {
        SCOPED_TRACE(operation.name);
        // A new capture for each operation keeps the lines of earlier ones out of the counts
        // below.
        TraceCapture trace;
        EXPECT_TRUE(operation.givesFailureResult(store));

        const std::u16string message = u"no such table: " + toUtf16(operation.dropTable);
        const std::vector<std::u16string> lines = trace.lines();
        const auto block = std::find(lines.begin(), lines.end(), kRule);
        // Guards block[1] and block[2]: without a rule in the trace, find gives end() and the
        // distance is 0.
        ASSERT_GE(std::distance(block, lines.end()), 3) << "no error block";
        EXPECT_EQ(block[1], errorLine(operation.tag, message));
        EXPECT_EQ(block[2], kRule);
        // One rule opens the block and one closes it, so a second block would make four.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), kRule), 2) << "one block, not more";
        if (!operation.successTrace.empty())
            EXPECT_EQ(lines.back(), operation.successTrace);
        else
            EXPECT_EQ(lines.back(), kRule) << "no success trace after a failure";
    }
}

TEST(ClosedStore, OperationsFailWithTheErrorBlockInsteadOfTouchingAConnection)
{
    TempFolder folder;
    // The store is constructed but open() is not called, and the check after the loop shows that
    // no operation made the file either.
    ExpenseDAO store(toUtf16((folder / "data.db").string()));
    for (const FailingOperation& operation : kOperations) {
        SCOPED_TRACE(operation.name);
        TraceCapture trace;
        EXPECT_TRUE(operation.givesFailureResult(store));
        EXPECT_TRUE(trace.contains(errorLine(operation.tag, u"the store is not open")));
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "data.db"));
}

TEST(FailedOpen, GivesFalseTracesThePathAndLeavesNoConnectionBehind)
{
    TempFolder folder;
    // A directory under the file's name makes the open fail although the path exists.
    std::filesystem::create_directory(folder / "data.db");
    struct Case {
        std::u16string path;
        std::u16string_view reason; // the end of the error trace; empty when there is none
    };
    // The length 12 keeps the embedded terminator: 7 characters, the null and 4 more. In the last
    // path a lone surrogate has no valid UTF-8 form.
    const Case cases[] = {
        {u"", u""},                                                        // SQLite: a private temporary database
        {toUtf16((folder / "missing" / "data.db").string()), u": No such file or directory"},
        {toUtf16((folder / "data.db").string()), u": Is a directory"},
        {std::u16string(u"data.db\0.bak", 12), u""},                        // cut at the terminator: another file
        {toUtf16((folder / "x").string()) + u"\xD800", u": the name is not valid text"},
    };
    {
        // Let SQLite allocate what it keeps for the process before counting its memory.
        std::string error;
        ASSERT_TRUE(createDatabase(toUtf16((folder / "warm.db").string()), error)) << error;
        ExpenseDAO warmUp(toUtf16((folder / "warm.db").string()));
        ASSERT_TRUE(warmUp.open());
        ASSERT_TRUE(warmUp.close());
    }
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(toUtf8(path));
        // SQLite's count covers the whole process, so it is taken before the store is made and
        // compared with the value after the failed open.
        const sqlite3_int64 memoryBefore = sqlite3_memory_used();
        TraceCapture trace;
        ExpenseDAO store(path);
        EXPECT_FALSE(store.open());
        EXPECT_FALSE(store.isOpen());
        // The path is traced on each attempt, and an error line follows only where a reason is
        // given.
        std::vector<std::u16string> expected{path};
        if (!reason.empty())
            expected.push_back(u"ERROR: cannot open the store " + path + std::u16string(reason));
        EXPECT_EQ(trace.lines(), expected);
        // Read while the store still exists, so the memory must have been released by open()
        // itself and not by the destructor.
        EXPECT_EQ(sqlite3_memory_used(), memoryBefore) << "the connection of a failed open was not closed";
    }
}

// The other program holds the write lock for a moment while the watcher stores an expense.
TEST_F(StoreTest, AnInsertWaitsForTheOtherProgramsShortLockInsteadOfLosingTheExpense)
{
    std::promise<int> locked; // the other program's result of taking the lock
    std::thread otherProgram([this, &locked] {
        RawConnection other(databaseFile());
        // BEGIN IMMEDIATE takes the write lock at once. The result is handed over after the
        // insert, so the main thread goes on only with the lock held.
        locked.set_value(other.exec("BEGIN IMMEDIATE; insert into expense (expenseTime, cardType, expenseType, "
                                    "amount, message, storeName) values ('2010-03-01 09:00:00', 0, 0, 1, 'other', "
                                    "'other')"));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(other.exec("COMMIT"), SQLITE_OK);
    });
    const int lockResult = locked.get_future().get();
    if (lockResult != SQLITE_OK) {
        // FAIL leaves the function, and destroying a thread that was not joined would end the
        // process.
        otherProgram.join();
        FAIL() << "the other connection could not take the write lock: " << lockResult;
    }

    TraceCapture trace;
    EXPECT_TRUE(store.addExpense(makeExpense(u"2010-03-02 13:05:00", 4, 5000)));
    otherProgram.join();
    // Waiting for the lock must not show up as an error block.
    EXPECT_FALSE(trace.contains(kRule));
    RawConnection raw(databaseFile());
    EXPECT_EQ(raw.number("select count(*) from expense"), 2) << "both programs' expenses are stored";
}

// A reader that never lets go: the insert itself goes through, but its commit cannot get the
// file. The expense is then not stored, and the store must say so and stay usable.
TEST_F(StoreTest, AnInsertWhoseCommitFailsIsReportedAsAFailureAndLeavesNothingBehind)
{
    std::promise<int> reading; // the other program's result of starting its read
    std::promise<void> release;
    std::thread otherProgram([this, &reading, &release] {
        RawConnection other(databaseFile());
        // The select inside an open transaction keeps a read lock until the COMMIT below.
        reading.set_value(other.exec("BEGIN; select count(*) from expense"));
        release.get_future().wait();
        other.exec("COMMIT");
    });
    if (const int readResult = reading.get_future().get(); readResult != SQLITE_OK) {
        // The thread waits for this signal, so a join without it would never return.
        release.set_value();
        otherProgram.join();
        FAIL() << "the other connection could not start reading: " << readResult;
    }

    TraceCapture trace;
    const bool stored = store.addExpense(makeExpense(u"2010-03-02 13:05:00", 4, 5000));
    // Comes only after the insert has returned, so the reader is in the way for the whole attempt
    // to commit.
    release.set_value();
    otherProgram.join();

    EXPECT_FALSE(stored);
    EXPECT_TRUE(trace.contains(errorLine(u"[ERROR:insert]", u"database is locked")));
    // The trace line of addExpense is written after a failure too, as its entry in kOperations
    // says.
    EXPECT_EQ(trace.lines().back(), u"ExpenseDAO::addExpense");
    RawConnection raw(databaseFile());
    EXPECT_EQ(raw.number("select count(*) from expense"), 0) << "reported as lost, so it must be lost";

    // If the failed insert had left its transaction open, this one would commit both and the count
    // would be 2.
    EXPECT_TRUE(store.addExpense(makeExpense(u"2010-03-02 13:06:00", 4, 6000)));
    EXPECT_EQ(raw.number("select count(*) from expense"), 1) << "the failed insert did not ride along";
    // With a single row in the table, 6000 shows that it is the second expense and not the refused
    // 5000.
    EXPECT_EQ(raw.number("select amount from expense"), 6000);
}
