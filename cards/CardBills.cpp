#include "cards/CardBills.h"

#include <algorithm>

using namespace std::chrono;

namespace {

int monthNumber(Month month)
{
    return static_cast<int>(month.year()) * 12 + static_cast<int>(static_cast<unsigned>(month.month())) - 1;
}

bool waitsForWon(const BillExpense& expense)
{
    return expense.foreign.has_value() && expense.amount == 0;
}

} // namespace

std::vector<std::u16string> defaultTargetExclusions()
{
    // Utilities, management fees and taxes are left out of 전월실적 by every issuer's terms; the
    // categories of the brand table hold taxes and 관리비 under 공과금·관리비.
    return {u"공과금·관리비"};
}

std::int64_t instalmentShare(std::int64_t amount, int months, int k)
{
    if (months < 1 || k < 1 || k > months)
        return 0;
    const std::int64_t share = amount / months;
    return k == 1 ? amount - share * (months - 1) : share;
}

CardBills::CardBills(std::vector<CardSetup> cards, std::vector<BillExpense> expenses)
    : cards_(std::move(cards))
    , expenses_(std::move(expenses))
{
    std::ranges::sort(cards_, {}, &CardSetup::cardType);
    // In time order, so that a cancellation meets the purchase it cancels. The keys are sorted with
    // their places, not the expenses: they are large to move.
    struct Place {
        Day day;
        std::int64_t id;
        std::uint32_t index;
    };
    std::vector<Place> order;
    order.reserve(expenses_.size());
    for (std::uint32_t i = 0; i < expenses_.size(); ++i)
        order.push_back({expenses_[i].day, expenses_[i].id, i});
    std::ranges::sort(order, [](const Place& a, const Place& b) {
        return a.day != b.day ? a.day < b.day : a.id < b.id;
    });
    for (const Place& place : order) {
        const BillExpense& expense = expenses_[place.index];
        const CardSetup* setup = card(expense.cardType);
        if (!setup)
            continue;
        if (setup->target > 0) {
            MonthSums& sums = targetSums_[{setup->cardType, monthNumber(monthOfDay(expense.day))}];
            const bool excluded = std::ranges::find(setup->excludedCategories, expense.category) !=
                                  setup->excludedCategories.end();
            (excluded ? sums.excluded : sums.counted) += expense.amount;
        }
        if (setup->kind == CardKind::Check)
            checkSpending_[{setup->cardType, monthNumber(monthOfDay(expense.day))}] += expense.amount;
        else if (setup->billed())
            addExpense(*setup, expense);
    }
    spreadInstalments();
}

const CardSetup* CardBills::card(std::int32_t cardType) const
{
    const auto found = std::ranges::lower_bound(cards_, cardType, {}, &CardSetup::cardType);
    return found != cards_.end() && found->cardType == cardType ? &*found : nullptr;
}

CardBill& CardBills::billAt(const CardSetup& setup, Month month)
{
    auto [at, added] = bills_.try_emplace({setup.cardType, monthNumber(month)});
    if (added) {
        at->second.cardType = setup.cardType;
        at->second.month = month;
        at->second.due = dueDay(month, setup.paymentDay);
        at->second.period = usageRange(month, *setup.period);
    }
    return at->second;
}

void CardBills::addExpense(const CardSetup& setup, const BillExpense& expense)
{
    const Month month = paymentMonthFor(expense.day, *setup.period);
    if (waitsForWon(expense)) {
        CardBill& bill = billAt(setup, month);
        bill.pendingForeign.push_back({expense.id, *expense.foreign, expense.cancellation});
        bill.expenseIds.push_back(expense.id);
        return;
    }
    if (!expense.cancellation && expense.instalmentMonths > 1) {
        plans_.push_back({static_cast<std::size_t>(&expense - expenses_.data()), month, std::nullopt});
        return;
    }
    if (expense.cancellation) {
        // The latest instalment purchase of this card and amount not cancelled yet.
        for (auto plan = plans_.rbegin(); plan != plans_.rend(); ++plan) {
            const BillExpense& purchase = expenses_[plan->purchase];
            if (purchase.cardType != expense.cardType || purchase.amount != -expense.amount || plan->cancelledFrom)
                continue;
            plan->cancelledFrom = month;
            CardBill& bill = billAt(setup, month);
            // The shares billed before the cancellation's own bill come back on it.
            const int billed = std::clamp(monthNumber(month) - monthNumber(plan->firstBill), 0, purchase.instalmentMonths);
            for (int k = 1; k <= billed; ++k)
                bill.cancellations -= instalmentShare(purchase.amount, purchase.instalmentMonths, k);
            bill.expenseIds.push_back(expense.id);
            return;
        }
    }
    CardBill& bill = billAt(setup, month);
    (expense.cancellation ? bill.cancellations : bill.purchases) += expense.amount;
    bill.expenseIds.push_back(expense.id);
}

void CardBills::spreadInstalments()
{
    for (const Plan& plan : plans_) {
        const BillExpense& purchase = expenses_[plan.purchase];
        const CardSetup& setup = *card(purchase.cardType);
        for (int k = 1; k <= purchase.instalmentMonths; ++k) {
            const Month month = plan.firstBill + months {k - 1};
            if (plan.cancelledFrom && month >= *plan.cancelledFrom)
                break;
            CardBill& bill = billAt(setup, month);
            bill.instalments += instalmentShare(purchase.amount, purchase.instalmentMonths, k);
            bill.expenseIds.push_back(purchase.id);
        }
    }
}

std::optional<CardBill> CardBills::bill(std::int32_t cardType, Month month) const
{
    const CardSetup* setup = card(cardType);
    if (!setup || !setup->billed())
        return std::nullopt;
    const auto found = bills_.find({cardType, monthNumber(month)});
    if (found != bills_.end())
        return found->second;
    CardBill empty;
    empty.cardType = cardType;
    empty.month = month;
    empty.due = dueDay(month, setup->paymentDay);
    empty.period = usageRange(month, *setup->period);
    return empty;
}

std::vector<CardBill> CardBills::billsDueIn(Month month) const
{
    std::vector<CardBill> result;
    for (const CardSetup& setup : cards_) {
        if (auto found = bill(setup.cardType, month))
            result.push_back(std::move(*found));
    }
    return result;
}

std::optional<CardBill> CardBills::nextBill(std::int32_t cardType, Day today) const
{
    const CardSetup* setup = card(cardType);
    if (!setup || !setup->billed())
        return std::nullopt;
    Month month = monthOfDay(today);
    if (dueDay(month, setup->paymentDay) < today)
        month += months {1};
    return bill(cardType, month);
}

std::int64_t CardBills::checkSpending(std::int32_t cardType, Month month) const
{
    const auto found = checkSpending_.find({cardType, monthNumber(month)});
    return found == checkSpending_.end() ? 0 : found->second;
}

std::vector<InstalmentShare> CardBills::remainingInstalments(std::int32_t cardType, Day today) const
{
    std::vector<InstalmentShare> result;
    for (const Plan& plan : plans_) {
        const BillExpense& purchase = expenses_[plan.purchase];
        if (cardType >= 0 && purchase.cardType != cardType)
            continue;
        const CardSetup& setup = *card(purchase.cardType);
        InstalmentShare share {purchase.id, purchase.cardType, purchase.day, purchase.shop, purchase.amount,
                               purchase.instalmentMonths, 0, 0, plan.cancelledFrom.has_value()};
        for (int k = 1; k <= purchase.instalmentMonths; ++k) {
            const Month month = plan.firstBill + months {k - 1};
            if (plan.cancelledFrom && month >= *plan.cancelledFrom)
                break;
            if (dueDay(month, setup.paymentDay) < today)
                continue;
            if (share.next == 0)
                share.next = k;
            share.left += instalmentShare(purchase.amount, purchase.instalmentMonths, k);
        }
        if (share.next > 0)
            result.push_back(std::move(share));
    }
    return result;
}

std::optional<TargetProgress> CardBills::targetProgress(std::int32_t cardType, Month month, Day today) const
{
    const CardSetup* setup = card(cardType);
    if (!setup || setup->target <= 0)
        return std::nullopt;
    TargetProgress progress;
    progress.target = setup->target;
    if (const auto found = targetSums_.find({cardType, monthNumber(month)}); found != targetSums_.end()) {
        progress.spent = found->second.counted;
        progress.excluded = found->second.excluded;
    }
    progress.left = std::max<std::int64_t>(0, progress.target - progress.spent);
    const Day first = sys_days {month / day {1}};
    const Day last = dayOfMonthOrLast(month, 31);
    if (today <= last)
        progress.daysLeft = static_cast<int>((last - std::max(today, first)).count()) + 1;
    return progress;
}
