// A cancellation stored from its message goes on the card of the payment it cancels when data.db
// holds that payment: a 하나BC cancellation (the text says no "체크") of a 하나BC체크 payment nets out
// on the check card. Real data.db files in a temporary folder, stored as the watcher stores them.

#include "StoreFixture.h"
#include "ExecuteSql.h"

#include "store/CancelledPayment.h"

#include <string>

namespace {

constexpr int kHanaBc = 14;
constexpr int kHanaBcCheck = 15;
constexpr int kWooriBcCheck = 13;

class CancelledPaymentTest : public StoreTest {
protected:
    void addFromMessage(const ExpenseRecord& record)
    {
        const std::u16string serial = toUtf16(std::to_string(++serial_));
        const MessageOrigin origin{u"15884000", std::u16string(textOf(record.expenseTime)),
                                   messageTextDigest(serial + u" " + std::u16string(textOf(record.message)))};
        ASSERT_EQ(store.addExpense(record, origin, AlreadyStoredRule::MessageOnly).outcome, MessageStoreOutcome::Stored);
    }
    int serial_ = 0;
    std::int64_t cardOfNewest()
    {
        return RawConnection(databaseFile()).number("select cardType from expense order by id desc limit 1");
    }
};

TEST_F(CancelledPaymentTest, TheCancellationTakesTheCardOfThePaymentItCancels)
{
    const struct {
        const char* name;
        int paymentCard;
        std::u16string_view paymentTime;
        std::u16string_view paymentShop;
        std::int32_t paymentAmount;
        int bookedCard; // the cancellation's card once stored
    } cases[] = {
        {"the bank's check card, same shop and amount", kHanaBcCheck, u"2026-02-03 08:05:00", u"스타벅스", 4100, kHanaBcCheck},
        {"another bank's card: the cancellation keeps its own", kWooriBcCheck, u"2026-02-03 08:05:00", u"스타벅스", 4100, kHanaBc},
        {"another shop", kHanaBcCheck, u"2026-02-03 08:05:00", u"이디야", 4100, kHanaBc},
        {"another amount", kHanaBcCheck, u"2026-02-03 08:05:00", u"스타벅스", 4500, kHanaBc},
        {"more than 90 days before", kHanaBcCheck, u"2025-10-01 08:05:00", u"스타벅스", 4100, kHanaBc},
        {"89 days before", kHanaBcCheck, u"2025-11-07 08:05:00", u"스타벅스", 4100, kHanaBcCheck},
    };
    for (const auto& given : cases) {
        ASSERT_TRUE(executeSql(databaseFile(), "delete from expense"));
        addFromMessage(makeExpense(given.paymentTime, given.paymentCard, given.paymentAmount, given.paymentShop));
        addFromMessage(makeExpense(u"2026-02-03 08:09:00", kHanaBc, -4100, u"스타벅스", kExpenseCancellation));
        EXPECT_EQ(cardOfNewest(), given.bookedCard) << given.name;
    }
}

TEST(IssuerFamilies, ABanksCardsAreOneFamily)
{
    EXPECT_TRUE(sameIssuerFamily(kHanaBc, kHanaBcCheck));
    EXPECT_TRUE(sameIssuerFamily(21, 26)); // 하나카드, 하나체크
    EXPECT_FALSE(sameIssuerFamily(kHanaBc, kWooriBcCheck));
    EXPECT_FALSE(sameIssuerFamily(0, 1)); // 삼성카드, 현대카드
}

} // namespace
