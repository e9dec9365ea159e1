// Quillet's own tables in data.db: the origin of expenses and the trash, made on demand, an older
// file read as "nothing added yet" and brought up to date in place, and every check that can fail
// answering with a status.

#include "StoreFixture.h"

#include "store/DuplicateRule.h"
#include "store/QuilletTables.h"

#include <optional>

namespace {

// A KB approval's message as the watcher or the import records it.
MessageOrigin kbMessage(std::u16string_view receivedAt = u"2010-03-02 13:05:24")
{
    return {u"15881788", std::u16string(receivedAt),
            messageTextDigest(u"[KB카드]홍*동님 03/02 13:05 스타벅스 5,000원 사용")};
}

using QuilletTables_ = StoreTest;

long long quilletTables(RawConnection& raw)
{
    return raw.number("select count(*) from sqlite_master where type = 'table' and name in "
                      "('preference', 'expense_origin', 'expense_trash')");
}

TEST_F(QuilletTables_, AnOlderFileReadsAsNothingAddedYetAndStaysAsItWas)
{
    addAll({makeExpense(u"2010-03-02 09:00:00", 4, 5000, u"스타벅스")}); // the entry's insert adds no table
    ASSERT_TRUE(store.close());
    const std::string before = readFile(databaseFile());
    ASSERT_TRUE(store.open());

    const TraceCapture trace;
    EXPECT_EQ(store.hasExpenseFromMessage(kbMessage()), std::optional<bool>(false));
    const ExpenseQuery key = makeQuery(u"2010-03-02", u"2010-03-02", 4, 5000, u"스타벅스");
    EXPECT_EQ(store.countExpensesWithoutOrigin(key), std::optional<int>(1)) << "every expense falls back to the key";
    std::vector<TrashRow> trash;
    EXPECT_TRUE(store.getTrashList([&trash](const TrashRow& row) { trash.push_back(row); }));
    EXPECT_TRUE(trash.empty());
    EXPECT_EQ(store.restoreFromTrash(1), ExpenseWrite::NotFound);
    EXPECT_TRUE(store.emptyTrash());
    EXPECT_EQ(trace.raw().find(u"ERROR"), std::u16string::npos) << "an older file is no fault";

    ASSERT_TRUE(store.close());
    EXPECT_EQ(readFile(databaseFile()), before);
    ASSERT_TRUE(store.open());
}

// A file of the release that kept only the formats option, without a version number: the first
// expense stored with its origin brings it up to date in place and keeps the option.
TEST_F(QuilletTables_, AnOlderVersionIsBroughtUpToDateInPlace)
{
    {
        RawConnection raw(databaseFile());
        ASSERT_EQ(raw.exec("create table preference (name TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                           "insert into preference values ('messageFormats', 1);"),
                  SQLITE_OK);
    }
    EXPECT_TRUE(store.getTodaysFormats());
    ASSERT_TRUE(storeFromMessage(store, makeExpense(u"2010-03-02 13:05:24", 4, 5000), kbMessage()));

    RawConnection raw(databaseFile());
    EXPECT_EQ(raw.number("PRAGMA user_version"), QuilletTables::currentVersion());
    EXPECT_EQ(quilletTables(raw), 3);
    EXPECT_EQ(raw.number("select count(*) from expense_origin o join expense e on e.id = o.expenseId"), 1);
    EXPECT_TRUE(store.getTodaysFormats());
}

// The tables and the expense are one transaction: an expense that cannot be stored leaves no table.
TEST_F(QuilletTables_, AnExpenseThatFailsLeavesNoTableBehind)
{
    {
        RawConnection raw(databaseFile());
        ASSERT_EQ(raw.exec("create trigger refuse before insert on expense begin select raise(abort, 'refused'); end;"),
                  SQLITE_OK);
    }
    const TraceCapture trace;
    EXPECT_FALSE(storeFromMessage(store, makeExpense(u"2010-03-02 13:05:24", 4, 5000), kbMessage()));
    EXPECT_NE(trace.raw().find(u"[[ERROR:insert]] refused)"), std::u16string::npos);
    RawConnection raw(databaseFile());
    EXPECT_EQ(quilletTables(raw), 0);
    EXPECT_EQ(raw.number("PRAGMA user_version"), 0);
}

// A correction changes the expense, never where it came from.
TEST_F(QuilletTables_, ACorrectedExpenseStillKnowsItsMessage)
{
    const struct {
        const char* name;
        ExpenseRecord corrected;
    } cases[] = {
        {"amount", makeExpense(u"2010-03-02 13:05:24", 4, 6400)},
        {"shop", makeExpense(u"2010-03-02 13:05:24", 4, 5000, u"스타벅스 강남역점")},
        {"time", makeExpense(u"2010-03-01 08:00:00", 4, 5000)},
        {"card", makeExpense(u"2010-03-02 13:05:24", 7, 5000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MessageOrigin origin = kbMessage(u"2010-03-02 13:05:2" + std::u16string(1, char16_t(u'0' + (&c - cases))));
        ASSERT_TRUE(storeFromMessage(store, makeExpense(u"2010-03-02 13:05:24", 4, 5000), origin));
        const auto id = static_cast<std::int32_t>(RawConnection(databaseFile()).number("select max(id) from expense"));
        ASSERT_TRUE(store.modifyExpense(id, c.corrected));
        EXPECT_EQ(store.hasExpenseFromMessage(origin), std::optional<bool>(true));
        EXPECT_EQ(store.countExpensesWithoutOrigin(duplicateQueryOf(c.corrected)), std::optional<int>(0));
    }
}

TEST_F(QuilletTables_, TheTrashKeepsTheExpenseWholeUntilItIsEmptied)
{
    const std::vector<std::int32_t> ids = addAll({makeExpense(u"2010-03-02 09:00:00", 4, 3000, u"김밥천국")});
    ASSERT_TRUE(storeFromMessage(store, makeExpense(u"2010-03-02 13:05:24", 4, -5000, u"스타벅스", kExpenseCancellation), kbMessage()));
    const auto fromMessage = static_cast<std::int32_t>(RawConnection(databaseFile()).number("select max(id) from expense"));
    const ExpenseQuery march = makeQuery(u"2010-03-01", u"2010-03-31");

    EXPECT_EQ(store.moveExpenseToTrash(fromMessage), ExpenseWrite::Done);
    EXPECT_EQ(store.moveExpenseToTrash(ids[0]), ExpenseWrite::Done);
    EXPECT_EQ(store.moveExpenseToTrash(ids[0]), ExpenseWrite::NotFound);
    store.getExpenseDetailList(march, appendTo(rows));
    store.getExpenseSummaryList(march, appendTo(summaryGroups));
    EXPECT_TRUE(rows.empty()) << "the list leaves the trash out";
    EXPECT_TRUE(summaryGroups.empty()) << "so does the summary";
    EXPECT_EQ(store.countExpenses(makeQuery(u"2010-03-02", u"2010-03-02", 4, 3000, u"김밥천국")), std::optional<int>(0))
        << "and the duplicate count of the entry";
    EXPECT_EQ(store.hasExpenseFromMessage(kbMessage()), std::optional<bool>(true)) << "the import still knows it";
    EXPECT_EQ(store.countExpensesWithoutOrigin(makeQuery(u"2010-03-02", u"2010-03-02", 4, 3000, u"김밥천국")),
              std::optional<int>(1))
        << "an older expense in the trash still stands for its payment";

    std::vector<TrashRow> trash;
    ASSERT_TRUE(store.getTrashList([&trash](const TrashRow& row) { trash.push_back(row); }));
    ASSERT_EQ(trash.size(), 2u);
    EXPECT_EQ(trash[0].record.id, ids[0]) << "newest deletion first";
    EXPECT_FALSE(trash[0].hasOrigin);
    EXPECT_EQ(trash[1].record.id, fromMessage);
    EXPECT_EQ(trash[1].record.amount, -5000);
    EXPECT_EQ(trash[1].record.expenseType, kExpenseCancellation);
    EXPECT_EQ(textOf(trash[1].record.storeName), u"스타벅스");
    EXPECT_TRUE(trash[1].hasOrigin);
    EXPECT_EQ(trash[1].deletedAt.size(), 19u);

    EXPECT_EQ(store.restoreFromTrash(fromMessage), ExpenseWrite::Done);
    EXPECT_EQ(store.restoreFromTrash(fromMessage), ExpenseWrite::NotFound);
    ExpenseRecord restored{};
    store.getExpense(fromMessage, restored);
    EXPECT_EQ(restored.id, fromMessage) << "a restored expense keeps its id";
    EXPECT_EQ(textOf(restored.expenseTime), u"2010-03-02 13:05:24");
    EXPECT_EQ(store.hasExpenseFromMessage(kbMessage()), std::optional<bool>(true));
    EXPECT_EQ(RawConnection(databaseFile()).number("select expenseId from expense_origin"), fromMessage)
        << "and its origin";

    EXPECT_TRUE(store.emptyTrash());
    trash.clear();
    ASSERT_TRUE(store.getTrashList([&trash](const TrashRow& row) { trash.push_back(row); }));
    EXPECT_TRUE(trash.empty());
    EXPECT_EQ(store.countExpensesWithoutOrigin(makeQuery(u"2010-03-02", u"2010-03-02", 4, 3000, u"김밥천국")),
              std::optional<int>(0));
}

// Another program holds data.db's lock past the busy wait: every check says so instead of "none".
TEST_F(QuilletTables_, ChecksUnderAHeldLockAnswerFailedNotNone)
{
    ASSERT_TRUE(storeFromMessage(store, makeExpense(u"2010-03-02 13:05:24", 4, 5000), kbMessage()));
    RawConnection other(databaseFile());
    ASSERT_EQ(other.exec("begin exclusive;"), SQLITE_OK);
    const TraceCapture quiet;
    const ExpenseQuery key = makeQuery(u"2010-03-02", u"2010-03-02", 4, 5000, u"스타벅스");
    EXPECT_EQ(store.countExpenses(key), std::nullopt);
    EXPECT_EQ(store.hasExpenseFromMessage(kbMessage()), std::nullopt);
    EXPECT_EQ(storedStateOf(makeExpense(u"2010-03-02 13:05:24", 4, 5000), kbMessage(u"2010-03-02 18:00:00"),
                            storedChecksOf(store)),
              StoredState::CheckFailed);
    other.exec("rollback;");
}

} // namespace
