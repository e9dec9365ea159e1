#pragma once
// What each card will charge: the bills of the credit cards by their own usage periods, the
// instalment shares on each bill, the overseas approvals still without a won amount, the check
// cards' spending (already paid) and the 전월실적 progress. Plain values in, plain values out:
// the store reads the cards and expenses, the book and the command line show the answers.
//
// A bill (payment month M of a card): purchases and cancellations made inside the card's period
// of M, plus the instalment shares that fall on M. A purchase of N months puts one share on each
// of the N bills from the one whose period holds the purchase; every share is the amount divided
// by N, and the first carries the remainder of the division (as the issuers bill it: 100,000원 in
// three months is 33,334, 33,333 and 33,333), so the shares add up to the amount. Interest and
// fees are not part of it. A cancellation of an instalment purchase (same card and amount, made
// after it) removes the shares not billed yet and gives back on its own bill the shares already
// billed. An overseas approval whose won amount is
// not known (0 won with a foreign amount) is counted apart, never in the bill's amount.

#include "cards/ExpenseTerms.h"
#include "cards/UsagePeriod.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

enum class CardKind { Credit, Check };

struct CardSetup {
    std::int32_t cardType = 0;
    std::u16string name;
    CardKind kind = CardKind::Credit;
    int paymentDay = 0; // 0: not set
    std::optional<UsagePeriod> period;
    std::int64_t target = 0; // 전월실적 target in won; 0: none
    std::vector<std::u16string> excludedCategories;

    bool billed() const { return kind == CardKind::Credit && paymentDay > 0 && period.has_value(); }
};

struct BillExpense {
    std::int64_t id = 0;
    Day day;
    std::int32_t cardType = 0;
    bool cancellation = false;
    std::int64_t amount = 0; // won; negative for a cancellation; 0 while an overseas amount waits
    int instalmentMonths = 1;
    std::optional<ForeignAmount> foreign;
    std::u16string shop;
    std::u16string category; // empty: 미분류
};

struct PendingForeign {
    std::int64_t expenseId = 0;
    ForeignAmount foreign;
    bool cancellation = false;
};

struct CardBill {
    std::int32_t cardType = 0;
    Month month;
    Day due;
    DayRange period;
    std::int64_t purchases = 0;
    std::int64_t cancellations = 0; // negative
    std::int64_t instalments = 0; // the shares that fall on this bill
    std::vector<PendingForeign> pendingForeign;
    std::vector<std::int64_t> expenseIds; // every expense the bill holds, shares included

    std::int64_t amount() const { return purchases + cancellations + instalments; }
};

struct InstalmentShare {
    std::int64_t expenseId = 0;
    std::int32_t cardType = 0;
    Day day; // of the purchase
    std::u16string shop;
    std::int64_t amount = 0; // the whole purchase
    int months = 0;
    int next = 0; // the share the next bill takes (1 to months); 0 when none is left
    std::int64_t left = 0; // the shares not billed yet, in won
    bool cancelled = false;
};

struct TargetProgress {
    std::int64_t target = 0;
    std::int64_t spent = 0; // counted toward the target
    std::int64_t excluded = 0; // spent on excluded categories
    std::int64_t left = 0; // to the target; 0 once reached
    int daysLeft = 0; // in the month, today included
};

// Per issuer the usual exclusions from 전월실적 among the default categories.
std::vector<std::u16string> defaultTargetExclusions();

class CardBills {
public:
    CardBills(std::vector<CardSetup> cards, std::vector<BillExpense> expenses);

    const std::vector<CardSetup>& cards() const { return cards_; }
    const CardSetup* card(std::int32_t cardType) const;

    // The bill of a credit card due in that month (an empty bill when nothing falls on it);
    // nothing for a card without a payment day and period, or a check card.
    std::optional<CardBill> bill(std::int32_t cardType, Month month) const;
    // Every billed card's bill of that month, in card order.
    std::vector<CardBill> billsDueIn(Month month) const;
    // The first bill of a card due on or after `today`.
    std::optional<CardBill> nextBill(std::int32_t cardType, Day today) const;

    // A check card's spending of a calendar month: paid already, never billed.
    std::int64_t checkSpending(std::int32_t cardType, Month month) const;

    // The instalment purchases of a card (every card when cardType is negative) with shares left
    // on bills due on or after `today`.
    std::vector<InstalmentShare> remainingInstalments(std::int32_t cardType, Day today) const;

    // 전월실적 over the calendar month (the issuers' usual 실적 period); nothing without a target.
    std::optional<TargetProgress> targetProgress(std::int32_t cardType, Month month, Day today) const;

private:
    struct Plan {
        std::size_t purchase; // index in expenses_
        Month firstBill;
        std::optional<Month> cancelledFrom;
    };
    struct MonthSums {
        std::int64_t counted = 0;
        std::int64_t excluded = 0;
    };
    using Key = std::pair<std::int32_t, int>; // card, month number

    CardBill& billAt(const CardSetup& card, Month month);
    void addExpense(const CardSetup& card, const BillExpense& expense);
    void spreadInstalments();

    std::vector<CardSetup> cards_;
    std::vector<BillExpense> expenses_;
    std::map<Key, CardBill> bills_;
    std::vector<Plan> plans_;
    std::map<Key, std::int64_t> checkSpending_;
    std::map<Key, MonthSums> targetSums_;
};

// The share of an instalment purchase on its k-th bill (1-based): the first carries the remainder.
std::int64_t instalmentShare(std::int64_t amount, int months, int k);
