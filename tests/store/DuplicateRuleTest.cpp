// The duplicate rule of the import over a real data.db: which payments count as stored.

#include "StoreFixture.h"

#include "store/DuplicateRule.h"

namespace {

ExpenseCounter countIn(ExpenseDAO& store)
{
    return [&store](const ExpenseQuery& query) { return store.getExpenseDetailListCount(query); };
}

} // namespace

TEST_F(StoreTest, APaymentCountsAsStoredByDayCardAmountAndShopOnly)
{
    // One stored payment: KB card (4), 5,000 won at 스타벅스 on 2010-03-02 13:05, approval.
    addAll({makeExpense(u"2010-03-02 13:05:24", 4, 5000, u"스타벅스")});
    addAll({makeExpense(u"2010-03-03 09:00:00", 4, -5000, u"스타벅스", kExpenseCancellation)});

    const struct {
        const char* name;
        ExpenseRecord candidate;
        bool stored;
    } cases[] = {
        {"same payment", makeExpense(u"2010-03-02 13:05:24", 4, 5000, u"스타벅스"), true},
        {"other time of the same day", makeExpense(u"2010-03-02 23:59:59", 4, 5000, u"스타벅스"), true},
        {"other expense type", makeExpense(u"2010-03-02 08:00:00", 4, 5000, u"스타벅스", kExpenseCancellation), true},
        {"other day", makeExpense(u"2010-03-01 13:05:24", 4, 5000, u"스타벅스"), false},
        {"other card", makeExpense(u"2010-03-02 13:05:24", 5, 5000, u"스타벅스"), false},
        {"other amount", makeExpense(u"2010-03-02 13:05:24", 4, 5001, u"스타벅스"), false},
        {"sign counts", makeExpense(u"2010-03-02 13:05:24", 4, -5000, u"스타벅스"), false},
        {"stored cancellation", makeExpense(u"2010-03-03 10:00:00", 4, -5000, u"스타벅스", kExpenseCancellation), true},
        {"other shop", makeExpense(u"2010-03-02 13:05:24", 4, 5000, u"스타벅스강남"), false},
        {"shop with a blank added", makeExpense(u"2010-03-02 13:05:24", 4, 5000, u"스타벅스 "), false},
        {"empty shop", makeExpense(u"2010-03-02 13:05:24", 4, 5000, u""), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isAlreadyStored(c.candidate, countIn(store)), c.stored) << c.name;
}

TEST(DuplicateRule, TheQueryTakesTheDayAndCopiesCardAmountAndShop)
{
    const struct {
        std::u16string_view time;
        std::u16string_view day;
    } cases[] = {
        {u"2009-12-31 14:05:00", u"2009-12-31"},
        {u"2009-12", u"2009-12"},
        {u"", u""},
    };
    for (const auto& c : cases) {
        const ExpenseQuery query = duplicateQueryOf(makeExpense(c.time, 7, -1234, u"롯데마트"));
        EXPECT_EQ(textOf(query.fromDate), c.day);
        EXPECT_EQ(textOf(query.toDate), c.day);
        EXPECT_EQ(query.cardType, 7);
        EXPECT_EQ(query.amount, -1234);
        EXPECT_EQ(textOf(query.storeName), u"롯데마트");
    }
}

TEST(DuplicateRule, ACountThatFailsOrIsMissingCountsAsNotStored)
{
    const ExpenseRecord record = makeExpense(u"2010-03-02 13:05:24", 4, 5000);
    EXPECT_FALSE(isAlreadyStored(record, [](const ExpenseQuery&) { return 0; }));
    EXPECT_FALSE(isAlreadyStored(record, ExpenseCounter{}));
    EXPECT_TRUE(isAlreadyStored(record, [](const ExpenseQuery&) { return 2; }));
}
