// Bills by the card's own period: instalments across a year end, an instalment cancelled in its
// second month, a check card, an overseas approval whose won amount comes later and 전월실적 with
// an excluded category. The figures are worked out by hand in the comments.

#include "cards/CardBills.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int32_t kShinhan = 2;
constexpr std::int32_t kKbCheck = 19;

CardSetup credit(std::int32_t cardType, int paymentDay, UsagePeriod period)
{
    CardSetup card;
    card.cardType = cardType;
    card.paymentDay = paymentDay;
    card.period = period;
    return card;
}

BillExpense purchase(std::int64_t id, const char* day, std::int64_t amount, int months = 1)
{
    BillExpense expense;
    expense.id = id;
    expense.day = *dayOf(std::string_view(day));
    expense.cardType = kShinhan;
    expense.amount = amount;
    expense.instalmentMonths = months;
    return expense;
}

BillExpense cancellation(std::int64_t id, const char* day, std::int64_t amount)
{
    BillExpense expense = purchase(id, day, -amount);
    expense.cancellation = true;
    return expense;
}

std::int64_t amountDue(const CardBills& bills, const char* month)
{
    return bills.bill(kShinhan, *monthOf(month))->amount();
}

TEST(CardBillsTest, InstalmentSharesCrossTheYearEndTheFirstCarryingTheRemainder)
{
    // Payment day 25: 전월 12일 ~ 당월 11일. 100,000원 in 3 months on 20 Nov 2025 falls in the period
    // 12 Nov ~ 11 Dec, so the shares are on the bills of 25 Dec, 25 Jan and 25 Feb:
    // 33,334 + 33,333 + 33,333. A lump sum of 5,000 on 5 Jan 2026 is on the January bill.
    const CardBills bills({credit(kShinhan, 25, {12, 1})},
                          {purchase(1, "2025-11-20", 100000, 3), purchase(2, "2026-01-05", 5000)});
    EXPECT_EQ(amountDue(bills, "2025-12"), 33334);
    EXPECT_EQ(amountDue(bills, "2026-01"), 33333 + 5000);
    EXPECT_EQ(bills.bill(kShinhan, *monthOf("2026-01"))->instalments, 33333);
    EXPECT_EQ(amountDue(bills, "2026-02"), 33333);
    EXPECT_EQ(amountDue(bills, "2026-03"), 0);

    // On 1 Jan the December bill is paid; the shares of January and February are left: 2/3.
    const auto left = bills.remainingInstalments(kShinhan, *dayOf(std::string_view("2026-01-01")));
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].next, 2);
    EXPECT_EQ(left[0].months, 3);
    EXPECT_EQ(left[0].left, 66666);
}

TEST(CardBillsTest, AnInstalmentCancelledInItsSecondMonthLosesItsRemainingShares)
{
    // Payment day 14: the previous month. 90,000원 in 3 months on 10 Jan: 30,000 on 14 Feb. It is
    // cancelled on 3 Feb: the March bill (period February) gives back the February share and the
    // shares of March and April are gone. A lump sum of 7,000 in February stays.
    const CardBills bills({credit(kShinhan, 14, {1, 1})},
                          {purchase(1, "2026-01-10", 90000, 3), cancellation(2, "2026-02-03", 90000),
                           purchase(3, "2026-02-20", 7000)});
    EXPECT_EQ(amountDue(bills, "2026-02"), 30000);
    const CardBill march = *bills.bill(kShinhan, *monthOf("2026-03"));
    EXPECT_EQ(march.instalments, 0);
    EXPECT_EQ(march.cancellations, -30000);
    EXPECT_EQ(march.purchases, 7000);
    EXPECT_EQ(march.amount(), -23000);
    EXPECT_EQ(amountDue(bills, "2026-04"), 0);
    EXPECT_TRUE(bills.remainingInstalments(kShinhan, *dayOf(std::string_view("2026-02-15"))).empty());
}

TEST(CardBillsTest, ACheckCardHasNoBillItsSpendingIsPaidAlready)
{
    CardSetup check;
    check.cardType = kKbCheck;
    check.kind = CardKind::Check;
    check.paymentDay = 14; // a payment day set on a check card by mistake makes no bill
    check.period = UsagePeriod {1, 1};
    BillExpense coffee = purchase(1, "2026-03-02", 4500);
    coffee.cardType = kKbCheck;
    BillExpense refund = cancellation(2, "2026-03-05", 1500);
    refund.cardType = kKbCheck;
    const CardBills bills({check}, {coffee, refund});
    EXPECT_FALSE(bills.bill(kKbCheck, *monthOf("2026-04")).has_value());
    EXPECT_TRUE(bills.billsDueIn(*monthOf("2026-04")).empty());
    EXPECT_EQ(bills.checkSpending(kKbCheck, *monthOf("2026-03")), 3000);
}

TEST(CardBillsTest, AnOverseasApprovalIsCountedApartUntilItsWonAmountIsKnown)
{
    BillExpense netflix = purchase(1, "2026-03-09", 0);
    netflix.foreign = ForeignAmount {u"USD", u"25.99"};
    const std::vector<CardSetup> cards {credit(kShinhan, 14, {1, 1})};

    const CardBills before(cards, {netflix, purchase(2, "2026-03-10", 10000)});
    const CardBill pending = *before.bill(kShinhan, *monthOf("2026-04"));
    EXPECT_EQ(pending.amount(), 10000);
    ASSERT_EQ(pending.pendingForeign.size(), 1u);
    EXPECT_EQ(foreignAmountText(pending.pendingForeign[0].foreign), u"USD 25.99");

    netflix.amount = 35210; // from the statement
    const CardBills after(cards, {netflix, purchase(2, "2026-03-10", 10000)});
    const CardBill filled = *after.bill(kShinhan, *monthOf("2026-04"));
    EXPECT_EQ(filled.amount(), 45210);
    EXPECT_TRUE(filled.pendingForeign.empty());
}

TEST(CardBillsTest, TargetProgressLeavesOutTheExcludedCategories)
{
    CardSetup card = credit(kShinhan, 14, {1, 1});
    card.target = 300000;
    card.excludedCategories = defaultTargetExclusions();
    BillExpense fee = purchase(1, "2026-03-03", 150000);
    fee.category = u"공과금·관리비";
    BillExpense dinner = purchase(2, "2026-03-07", 120000);
    dinner.category = u"식비";
    BillExpense laptop = purchase(3, "2026-03-31", 60000, 6); // an instalment counts whole
    const CardBills bills({card}, {fee, dinner, laptop, purchase(4, "2026-04-01", 9999)});
    const auto progress = bills.targetProgress(kShinhan, *monthOf("2026-03"), *dayOf(std::string_view("2026-03-20")));
    ASSERT_TRUE(progress.has_value());
    EXPECT_EQ(progress->spent, 180000);
    EXPECT_EQ(progress->excluded, 150000);
    EXPECT_EQ(progress->left, 120000);
    EXPECT_EQ(progress->daysLeft, 12); // 20 to 31 March
}

} // namespace
