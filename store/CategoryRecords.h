#pragma once
// The records that cross the store's interface for categories, rules, the shops' memory and the
// filtered list (store/ExpenseCategories.h, store/CategoryRules.h, store/ExpenseSearch.h).

#include "categories/UserRule.h"
#include "store/ExpenseRecord.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// Who set an expense's category. Only User is the user's own choice; the others are automatic and
// may be replaced by a later automatic answer (a re-applied rule, a correction of the same shop),
// never the other way round.
enum class ExpenseCategorySource {
    User,       // chosen by the user for this expense
    Rule,       // one of the user's rules
    ShopMemory, // the category the user last gave a shop of the same name
    BrandTable, // the brand table shipped beside the programs
    None,       // nothing answered: 미분류
};

// "user", "rule", "memory", "brand", "none": the names the command line and the CSV show.
std::u16string_view sourceName(ExpenseCategorySource source);

// One category of the user's list. defaultName is the default category the row started as (so
// that the brand table, which speaks in default names, still finds it after a rename); empty for
// a category the user added.
struct CategoryEntry {
    std::int64_t id = 0;
    std::u16string name;
    std::u16string defaultName;
};

// The category of one expense: 미분류 with source None when nothing set one, also for every
// expense of a data.db older than categories. reason is the "why this category?" line
// (categories/CategoryReason.h), or "사용자 지정" for the user's own choice.
struct ExpenseCategory {
    std::u16string name;
    ExpenseCategorySource source = ExpenseCategorySource::None;
    std::u16string reason;
};

// A shop whose category the user taught: its memory key (categories/ShopName.h), the shop as the
// user saw it when they chose, the category, and when (YYYY-MM-DD HH:MM:SS, local time).
struct LearnedShop {
    std::u16string memoryKey;
    std::u16string shop;
    std::u16string category;
    std::u16string learnedAt;
};

// The outcome of a change to the list, a rule or an expense's category.
struct CategoryEdit {
    enum class Status {
        Done,
        NotFound, // no category, rule or expense of that name or id; nothing changed
        Refused,  // the change is not allowed (problem says why, in Korean); nothing changed
        Failed,   // the store refused; nothing changed (the error block says why)
    };
    Status status = Status::Failed;
    std::u16string problem;
    std::int64_t id = 0; // the new rule's or category's id, when one was added
    int changed = 0;     // expenses whose category the change touched
    bool done() const { return status == Status::Done; }
};

// What the filtered list and summaries take: the range and card as ExpenseQuery, plus a category
// (nothing: every category; 미분류: the uncategorised) and a search text (empty: no search) that
// must appear in the shop, or the message or memo, as a substring (case-insensitive for Latin
// letters).
struct ExpenseFilter {
    std::u16string fromDate; // YYYY-MM-DD, inclusive
    std::u16string toDate;   // YYYY-MM-DD, inclusive
    std::int32_t cardType = -1; // negative: every card
    std::optional<std::u16string> category;
    std::u16string search;
};

// One expense of the filtered list with its category.
struct ListedExpense {
    ExpenseRecord record; // signed amount, as the detail list gives it
    std::u16string category;
    ExpenseCategorySource source = ExpenseCategorySource::None;
};
using ListedExpenseCallback = std::function<void(const ListedExpense& row)>;

// One group of the summary by category: a category and a month, how many expenses and their
// signed sum.
struct CategorySummaryRow {
    std::u16string category;
    std::u16string billDate; // YYYY-MM
    std::int32_t count = 0;
    std::int64_t amount = 0;
};
using CategorySummaryCallback = std::function<void(const CategorySummaryRow& row)>;
