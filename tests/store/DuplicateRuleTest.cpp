// The duplicate rule of the import over a real data.db: which payments count as stored.

#include "StoreFixture.h"

#include "store/DuplicateRule.h"

namespace {

ExpenseCounter countIn(ExpenseDAO& store)
{
    return [&store](const ExpenseQuery& query) { return store.countExpenses(query); };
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
        EXPECT_EQ(storedStateByKey(c.candidate, countIn(store)) == StoredState::Stored, c.stored) << c.name;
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

TEST(DuplicateRule, ACheckThatFailsOrIsMissingIsAFailureNeverNotStored)
{
    const ExpenseRecord record = makeExpense(u"2010-03-02 13:05:24", 4, 5000);
    const MessageOrigin origin{u"15881788", u"2010-03-02 13:05:24", messageTextDigest(u"[KB카드] 승인")};
    const MessageLookup none = [](const MessageOrigin&) { return std::optional<bool>(false); };
    const MessageLookup taken = [](const MessageOrigin&) { return std::optional<bool>(true); };
    const MessageLookup fails = [](const MessageOrigin&) { return std::optional<bool>(); };
    const ExpenseCounter zero = [](const ExpenseQuery&) { return std::optional<int>(0); };
    const ExpenseCounter two = [](const ExpenseQuery&) { return std::optional<int>(2); };
    const ExpenseCounter failing = [](const ExpenseQuery&) { return std::optional<int>(); };
    const struct {
        const char* name;
        StoredChecks checks;
        StoredState state;
    } cases[] = {
        {"nothing found", {none, zero}, StoredState::NotStored},
        {"the message was taken", {taken, zero}, StoredState::Stored},
        {"the message was taken, the count would fail", {taken, failing}, StoredState::Stored},
        {"an expense without origin has its key", {none, two}, StoredState::Stored},
        {"the message lookup fails", {fails, zero}, StoredState::CheckFailed},
        {"the count fails", {none, failing}, StoredState::CheckFailed},
        {"no lookup to ask", {MessageLookup{}, zero}, StoredState::CheckFailed},
        {"no count to ask", {none, ExpenseCounter{}}, StoredState::CheckFailed},
    };
    for (const auto& c : cases)
        EXPECT_EQ(storedStateOf(record, origin, c.checks), c.state) << c.name;
}
