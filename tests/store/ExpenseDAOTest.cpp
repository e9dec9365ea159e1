// ExpenseDAO over a real data.db made from the delivered schema, one fresh file per test.

#include "StoreFixture.h"

#include "platform/ModuleDirectory.h"
#include "store/DatabaseLocation.h"

#include <cstring>

namespace {

// Runs ExpenseDAO against a real SQLite file and judges it from three sides: what its calls
// return, what a second RawConnection reads from the same file, and which lines reach the trace.
// The fixture supplies the open store, addAll, which hands back ids in the order of its input, and
// the containers rows and summaryGroups. Those two gather results across calls, so a test that
// lists repeatedly empties them in between. Where an operation must leave a record alone, the
// record starts with a known byte pattern and is compared byte for byte afterwards.
constexpr std::u16string_view kRule = u"===========================";

// The rule line stands for an error block in the trace. The tests here expect it to be absent, so
// kRule has to stay equal to the text that is written; otherwise these checks would pass without
// testing anything.
bool wroteErrorBlock(const TraceCapture& trace)
{
    return trace.contains(kRule);
}

// A record whose every byte is known, to see that an operation left it alone.
ExpenseRecord sentinelRecord()
{
    ExpenseRecord record;
    // Filling by memset covers padding too, which lets the callers use memcmp over the whole
    // record. The pattern is not zero, so a field that was merely cleared also counts as changed:
    // an untouched 32-bit number reads 0x5A5A5A5A.
    std::memset(&record, 0x5A, sizeof record);
    return record;
}

// Keeps the order of the rows, so one comparison with the expected times catches a missing row, an
// extra one and a wrong order.
std::vector<std::u16string> timesOf(const std::vector<ExpenseRecord>& rows)
{
    std::vector<std::u16string> times;
    for (const ExpenseRecord& row : rows)
        times.emplace_back(textOf(row.expenseTime));
    return times;
}

} // namespace

TEST(DatabaseLocation, DataDbLiesBesideTheProgramFile)
{
    // The second case has nothing before its only slash: the directory must still come out so that
    // joining gives "/data.db", neither a relative "data.db" nor "//data.db". The third checks
    // that Hangul directory names survive the split.
    const struct {
        std::u16string_view program;
        std::u16string_view database;
    } cases[] = {
        {u"/opt/quillet/bin/QuilletBook", u"/opt/quillet/bin/data.db"},
        {u"/QuilletWatch", u"/data.db"}, // a program in the root directory
        {u"/home/김철수/퀼렛/QuilletBook", u"/home/김철수/퀼렛/data.db"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(databasePathIn(directoryOf(c.program)), c.database) << toUtf8(c.program);
}

TEST_F(StoreTest, OpenTwiceKeepsTheFirstConnectionAndCloseEndsIt)
{
    // A separate DAO on the fixture's file, because store is already open and could not show a
    // first open.
    ExpenseDAO second(databasePath());
    TraceCapture trace;
    ASSERT_TRUE(second.open());
    // The whole trace is compared, so a successful open writes exactly the path and then the
    // method name.
    EXPECT_EQ(trace.lines(), (std::vector<std::u16string>{databasePath(), u"ExpenseDAO::open"}));

    trace.clear();
    // A repeated open is refused without a trace line, and the first connection must survive the
    // refusal: the insert below still goes through it.
    EXPECT_FALSE(second.open());
    EXPECT_TRUE(trace.lines().empty());
    EXPECT_TRUE(second.isOpen());
    EXPECT_TRUE(second.addExpense(makeExpense(u"2010-03-02 13:05:00", 4, 5000)));

    trace.clear();
    EXPECT_TRUE(second.close());
    EXPECT_FALSE(second.isOpen());
    EXPECT_EQ(trace.lines(), (std::vector<std::u16string>{u"ExpenseDAO::close"}));
    EXPECT_TRUE(second.open()) << "a closed store opens again";
    // Finding the row after closing and reopening shows that it reached the file and did not live
    // only in the first connection. The count compares amount and shop as well, so the query names
    // the shop that makeExpense fills in by default.
    EXPECT_EQ(second.getExpenseDetailListCount(makeQuery(u"2010-03-02", u"2010-03-02", 4, 5000, u"스타벅스")), 1);
    EXPECT_TRUE(second.close());
}

TEST_F(StoreTest, AnExpenseReadsBackWithTheAmountAsTheOperationDefinesIt)
{
    // One stored amount, -500, is seen in three ways: getExpense returns 500, the list returns
    // -500, and the month's sum is 12000 - 500 = 11500 over 2 expenses.
    const ExpenseRecord cancellation =
        makeExpense(u"2010-03-02 13:05:00", 6, -500, u"이마트", kExpenseCancellation);
    TraceCapture trace;
    const std::vector<std::int32_t> ids =
        addAll({cancellation, makeExpense(u"2010-03-05 09:00:00", 6, 12000, u"이마트")});
    EXPECT_TRUE(trace.contains(u"ExpenseDAO::addExpense"));
    EXPECT_FALSE(wroteErrorBlock(trace));

    ExpenseRecord read{};
    store.getExpense(ids[0], read);
    EXPECT_EQ(read.id, ids[0]);
    EXPECT_EQ(textOf(read.expenseTime), u"2010-03-02 13:05:00");
    EXPECT_EQ(read.cardType, 6);
    EXPECT_EQ(read.expenseType, kExpenseCancellation);
    EXPECT_EQ(read.amount, 500) << "getExpense gives the absolute amount";
    EXPECT_EQ(textOf(read.storeName), u"이마트");
    EXPECT_EQ(textOf(read.message), textOf(cancellation.message));
    EXPECT_TRUE(trace.contains(u"ExpenseDAO::getExpense"));

    store.getExpenseDetailList(makeQuery(u"2010-03-01", u"2010-03-31"), appendTo(rows));
    ASSERT_EQ(rows.size(), 2u);
    // The list runs newest first, so the cancellation of 2 March comes second, after the payment
    // of 5 March.
    EXPECT_EQ(rows[1].amount, -500) << "the list keeps the sign";
    EXPECT_EQ(rows[1].id, ids[0]);

    store.getExpenseSummaryList(makeQuery(u"2010-03-01", u"2010-03-31"), appendTo(summaryGroups));
    ASSERT_EQ(summaryGroups.size(), 1u);
    EXPECT_EQ(summaryGroups[0].amount, 11500) << "the sum includes the cancellation";
    EXPECT_EQ(summaryGroups[0].count, 2);
}

TEST_F(StoreTest, TextColumnsAreCutToTheirFieldAndNullReadsAsEmpty)
{
    // The row is inserted past the DAO to get a text longer than the record's field and a NULL
    // shop into the table.
    RawConnection raw(databaseFile());
    const std::string longMessage(700, 'm');
    ASSERT_EQ(raw.exec("insert into expense (id, expenseTime, cardType, expenseType, amount, message, storeName) "
                       "values (7, '2010-03-02 13:05:00', 1, 0, 10, '" + longMessage + "', NULL)"),
              SQLITE_OK);

    // Starting from the sentinel makes the NULL check meaningful: the shop reads as empty only if
    // getExpense writes it, whereas a zeroed record would look right even if the column were
    // skipped.
    ExpenseRecord read = sentinelRecord();
    store.getExpense(7, read);
    // Of the 700 characters stored, the first 599 come back.
    EXPECT_EQ(textOf(read.message), toUtf16(longMessage.substr(0, 599)));
    EXPECT_EQ(textOf(read.storeName), u"");
}

TEST_F(StoreTest, AMissingIdLeavesTheRecordAndStillCompletes)
{
    const std::vector<std::int32_t> ids = addAll({makeExpense(u"2010-03-02 13:05:00", 4, 5000)});
    // The table holds a single row, so an id 100 higher matches nothing.
    const std::int32_t missing = ids[0] + 100;
    TraceCapture trace;

    ExpenseRecord read = sentinelRecord();
    const ExpenseRecord untouched = read;
    store.getExpense(missing, read);
    EXPECT_EQ(std::memcmp(&read, &untouched, sizeof read), 0);

    // True means that the statement completed, not that a row was changed. A caller cannot learn
    // from it whether the id exists.
    EXPECT_TRUE(store.modifyExpense(missing, makeExpense(u"2011-01-01 00:00:00", 1, 1)));
    EXPECT_TRUE(store.removeExpense(missing));
    EXPECT_TRUE(trace.contains(u"ExpenseDAO::getExpense"));
    EXPECT_TRUE(trace.contains(u"ExpenseDAO::modifyExpense"));
    EXPECT_TRUE(trace.contains(u"ExpenseDAO::removeExpense"));
    EXPECT_FALSE(wroteErrorBlock(trace));

    ExpenseRecord stored{};
    store.getExpense(ids[0], stored);
    EXPECT_EQ(stored.amount, 5000) << "the existing row is not touched";
    EXPECT_EQ(RawConnection(databaseFile()).number("select count(*) from expense"), 1);
}

TEST_F(StoreTest, ModifyRewritesEverythingButTheExpenseTypeAndRemoveDeletes)
{
    // The second expense is a bystander: the count of 1 at the end shows that removing the first
    // left it in place.
    const std::vector<std::int32_t> ids = addAll(
        {makeExpense(u"2010-03-02 13:05:00", 6, -500, u"이마트", kExpenseCancellation),
         makeExpense(u"2010-03-03 10:00:00", 0, 700, u"GS25")});

    EXPECT_TRUE(store.modifyExpense(ids[0], makeExpense(u"2010-04-01 08:30:00", 2, -800, u"홈플러스")));
    ExpenseRecord read{};
    store.getExpense(ids[0], read);
    EXPECT_EQ(textOf(read.expenseTime), u"2010-04-01 08:30:00");
    EXPECT_EQ(read.cardType, 2);
    EXPECT_EQ(textOf(read.storeName), u"홈플러스");
    EXPECT_EQ(textOf(read.message), u"[KB카드] 홈플러스 승인");
    EXPECT_EQ(read.expenseType, kExpenseCancellation) << "modify leaves the expense type";
    // Read straight from the column, since getExpense would return 800 and hide whether the sign
    // was stored.
    EXPECT_EQ(RawConnection(databaseFile()).number("select amount from expense where id = " + std::to_string(ids[0])),
              -800);

    EXPECT_TRUE(store.removeExpense(ids[0]));
    ExpenseRecord gone = sentinelRecord();
    const ExpenseRecord untouched = gone;
    store.getExpense(ids[0], gone);
    EXPECT_EQ(std::memcmp(&gone, &untouched, sizeof gone), 0);
    EXPECT_EQ(RawConnection(databaseFile()).number("select count(*) from expense"), 1);
}

TEST_F(StoreTest, IdsAreNeverGivenOutTwice)
{
    const std::vector<std::int32_t> first = addAll({makeExpense(u"2010-03-02 13:05:00", 4, 5000),
                                                    makeExpense(u"2010-03-02 14:05:00", 4, 6000)});
    // The highest id is the one to delete. SQLite by default gives a new row the largest existing
    // id plus one, so with ids 1 and 2, deleting 2 would let the next expense become 2 again;
    // deleting 1 would prove nothing.
    ASSERT_TRUE(store.removeExpense(first[1]));
    const std::vector<std::int32_t> later = addAll({makeExpense(u"2010-03-02 15:05:00", 4, 7000)});
    EXPECT_GT(later[0], first[1]) << "a deleted id held by a view must not name a newer expense";
}

TEST_F(StoreTest, RangesIncludeBothBoundDaysAndNothingOutside)
{
    // The rows sit one second either side of the month's two borders. The bounds are bare days
    // while the rows carry a time: as plain text "2010-03-31 23:59:59" sorts after "2010-03-31",
    // so a direct comparison would lose the last day.
    addAll({makeExpense(u"2010-02-28 23:59:59", 1, 100), makeExpense(u"2010-03-01 00:00:00", 1, 100),
            makeExpense(u"2010-03-31 23:59:59", 1, 100), makeExpense(u"2010-04-01 00:00:00", 1, 100)});
    const struct {
        const char* name;
        std::u16string_view from, to;
        std::vector<std::u16string> times; // newest first
    } cases[] = {
        {"one month", u"2010-03-01", u"2010-03-31", {u"2010-03-31 23:59:59", u"2010-03-01 00:00:00"}},
        {"one day", u"2010-03-31", u"2010-03-31", {u"2010-03-31 23:59:59"}},
        {"around everything", u"2010-02-01", u"2010-04-30",
         {u"2010-04-01 00:00:00", u"2010-03-31 23:59:59", u"2010-03-01 00:00:00", u"2010-02-28 23:59:59"}},
        {"from after to", u"2010-03-31", u"2010-03-01", {}},
        {"no expense", u"2011-01-01", u"2011-12-31", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rows.clear();
        store.getExpenseDetailList(makeQuery(c.from, c.to), appendTo(rows));
        EXPECT_EQ(timesOf(rows), c.times);
        // All four rows share card 1, amount 100 and the default shop, so the count's extra
        // conditions exclude nothing and it must equal the length of the list.
        EXPECT_EQ(store.getExpenseDetailListCount(makeQuery(c.from, c.to, 1, 100, u"스타벅스")),
                  static_cast<int>(c.times.size()));
    }
}

TEST_F(StoreTest, TheCountMatchesCardAmountAndShopExactlyWhileTheListFiltersByCardOnly)
{
    // Each of the last three rows differs from the first two in one respect: shop, amount or card.
    // For card 2, 5000 and the plain shop name the count is 2, while the list, which looks at the
    // card alone, gives 4.
    addAll({makeExpense(u"2010-03-02 13:05:00", 2, 5000, u"스타벅스"),
            makeExpense(u"2010-03-02 18:00:00", 2, 5000, u"스타벅스"),
            makeExpense(u"2010-03-02 19:00:00", 2, 5000, u"스타벅스 강남"),
            makeExpense(u"2010-03-02 20:00:00", 2, 5001, u"스타벅스"),
            makeExpense(u"2010-03-02 21:00:00", 3, 5000, u"스타벅스")});
    const struct {
        const char* name;
        std::int32_t cardType, amount;
        std::u16string_view storeName;
        int count;
        std::size_t listed;
    } cases[] = {
        {"card, amount and shop", 2, 5000, u"스타벅스", 2, 4},
        {"other card", 3, 5000, u"스타벅스", 1, 1},
        {"other amount", 2, 5001, u"스타벅스", 1, 4},
        {"shop is matched whole", 2, 5000, u"스타벅스 강남", 1, 4},
        {"every card: the count still filters", -1, 5000, u"스타벅스", 0, 5},
        {"card without expenses", 7, 5000, u"스타벅스", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ExpenseQuery query = makeQuery(u"2010-03-02", u"2010-03-02", c.cardType, c.amount, c.storeName);
        EXPECT_EQ(store.getExpenseDetailListCount(query), c.count);
        rows.clear();
        store.getExpenseDetailList(query, appendTo(rows));
        EXPECT_EQ(rows.size(), c.listed);
        // A card of -1 asks the list for every card, so there is no single card to compare. The
        // count has no such special case and finds no expense with card -1.
        if (c.cardType >= 0) {
            for (const ExpenseRecord& row : rows)
                EXPECT_EQ(row.cardType, c.cardType);
        }
    }
}

TEST_F(StoreTest, TheSummaryGroupsByCardThenNewestMonth)
{
    // Card 0 has 200 and -50 in March, giving 150 over 2 expenses, and 40 in April. April comes
    // first within the card, and card 3 follows although it was added first.
    addAll({makeExpense(u"2010-03-02 13:05:00", 3, 1000), makeExpense(u"2010-03-03 13:05:00", 0, 200),
            makeExpense(u"2010-04-09 10:00:00", 0, 40), makeExpense(u"2010-03-20 13:05:00", 0, -50)});
    struct Group {
        std::int32_t cardType;
        std::u16string billDate;
        std::int32_t count;
        std::int64_t amount;
        bool operator==(const Group&) const = default;
    };
    // Empties summaryGroups as it converts, so each call sees only the groups of the latest query.
    // A query whose result is not taken this way would leak into the next comparison.
    auto groups = [this] {
        std::vector<Group> result;
        for (const ExpenseSummaryRow& row : summaryGroups)
            result.push_back({row.cardType, std::u16string(textOf(row.billDate)), row.count, row.amount});
        summaryGroups.clear();
        return result;
    };

    store.getExpenseSummaryList(makeQuery(u"2010-03-01", u"2010-04-30"), appendTo(summaryGroups));
    EXPECT_EQ(groups(), (std::vector<Group>{{0, u"2010-04", 1, 40}, {0, u"2010-03", 2, 150}, {3, u"2010-03", 1, 1000}}));

    store.getExpenseSummaryList(makeQuery(u"2010-03-01", u"2010-04-30", 3), appendTo(summaryGroups));
    EXPECT_EQ(groups(), (std::vector<Group>{{3, u"2010-03", 1, 1000}}));

    store.getExpenseSummaryList(makeQuery(u"2010-04-30", u"2010-03-01"), appendTo(summaryGroups));
    EXPECT_TRUE(groups().empty());

    // Two of the largest amounts in one card and month, and two of the smallest: the sums leave
    // the 32-bit range and come back whole.
    addAll({makeExpense(u"2010-05-01 10:00:00", 4, 2147483647), makeExpense(u"2010-05-02 10:00:00", 4, 2147483647),
            makeExpense(u"2010-05-03 10:00:00", 5, -2147483647 - 1),
            makeExpense(u"2010-05-04 10:00:00", 5, -2147483647 - 1)});
    // The sums are 2 * 2147483647 = 4294967294 and 2 * -2147483648 = -4294967296. The two signs
    // use different cards because in one group they would cancel to -2 and fit 32 bits again.
    store.getExpenseSummaryList(makeQuery(u"2010-05-01", u"2010-05-31"), appendTo(summaryGroups));
    EXPECT_EQ(groups(), (std::vector<Group>{{4, u"2010-05", 2, 4294967294LL}, {5, u"2010-05", 2, -4294967296LL}}));
}

TEST_F(StoreTest, TheConfigurationRowIsReadAndRewrittenButNeverCreatedNorReportedSavedWhenMissing)
{
    // Neither value is a delivered one, so both fields must really be read for the checks to pass.
    ConfigurationRecord configuration{-7, -7};
    TraceCapture trace;
    store.getConfiguration(configuration);
    EXPECT_EQ(configuration.autoRunType, 1) << "delivered: no automatic restart of the book";
    EXPECT_EQ(configuration.deviceType, 1) << "delivered: T*OMNIA II";
    EXPECT_TRUE(trace.contains(u"ExpenseDAO::getConfiguration"));

    EXPECT_TRUE(store.modifyConfiguration({0, 0}));
    EXPECT_TRUE(trace.contains(u"ExpenseDAO::modifyConfiguration"));
    store.getConfiguration(configuration);
    EXPECT_EQ(configuration.autoRunType, 0);
    EXPECT_EQ(configuration.deviceType, 0);

    RawConnection raw(databaseFile());
    ASSERT_EQ(raw.exec("delete from configuration"), SQLITE_OK);
    trace.clear();
    // Two different values, so that a missing row is seen to change neither field nor swap them.
    ConfigurationRecord untouched{5, 6};
    store.getConfiguration(untouched);
    EXPECT_EQ(untouched.autoRunType, 5);
    EXPECT_EQ(untouched.deviceType, 6);
    // Nothing was saved, so the save failed, although the statement itself completed.
    EXPECT_FALSE(store.modifyConfiguration({0, 1}));
    // The failed save must not have inserted the row it did not find.
    EXPECT_EQ(raw.number("select count(*) from configuration"), 0);
    EXPECT_TRUE(trace.contains(u"ExpenseDAO::modifyConfiguration: no configuration row, nothing saved"));
    EXPECT_FALSE(wroteErrorBlock(trace));
}

TEST_F(StoreTest, TheDeliveredFileIsUtf16WithOneConfigurationRow)
{
    RawConnection raw(databaseFile());
    EXPECT_EQ(raw.number("select count(*) from pragma_encoding where encoding = 'UTF-16le'"), 1);
    EXPECT_EQ(raw.number("select count(*) from configuration"), 1);
    EXPECT_EQ(raw.number("select count(*) from expense"), 0);

    std::string error;
    EXPECT_FALSE(createDatabase(databasePath(), error)) << "an existing data.db is never replaced";
    EXPECT_NE(error.find("already exists"), std::string::npos) << error;
    EXPECT_EQ(raw.number("select count(*) from configuration"), 1);
}
