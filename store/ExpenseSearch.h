#pragma once
// The list and the summaries of a range with the category filter and the search, over the
// expenses and their categories. The search finds a text anywhere in the shop, the message or the
// memo (a Korean word in the middle of a shop's name too): texts of three characters or more
// through the full-text index of data.db (SQLite FTS5, trigram tokenizer), built on demand for an
// older file and kept in step with every change to the expense table; shorter texts, and a
// data.db that cannot be given the index (read-only), by a plain scan of the range.
//
// The rows follow the delivered statements' order: the list newest first, the summary by card
// with cards ascending and months newest first. false after the store's error block when the read
// failed (the rows given so far are not the whole answer).

#include "store/CategoryRecords.h"
#include "store/ExpenseDAO.h"
#include "store/QuilletSession.h"
#include "store/SpendingSeries.h"
#include "store/StoreRecords.h"

#include <span>
#include <string_view>
#include <vector>

class ExpenseSearch {
public:
    explicit ExpenseSearch(ExpenseDAO& store)
        : session_(store)
    {
    }

    bool list(const ExpenseFilter& filter, const ListedExpenseCallback& callback);
    // One row per card and month, as ExpenseDAO::getExpenseSummaryList, over the filtered expenses.
    bool summaryByCard(const ExpenseFilter& filter, const ExpenseSummaryCallback& callback);
    // One row per category and month: categories in the list's order (미분류 last), months newest
    // first.
    bool summaryByCategory(const ExpenseFilter& filter, const CategorySummaryCallback& callback);

    // Makes the search index now when data.db lacks it (the list does so on its first search);
    // false when it could not be made.
    bool buildSearchIndex();

private:
    QuilletSession session_;
};

// The spending of a range as months by categories, for the chart stacked by category: as
// SpendingSeries (store/SpendingSeries.h), with the categories in the order given (those without
// a row left out) instead of the cards.
struct CategorySpendingSeries {
    std::vector<SpendingMonth> months;
    std::vector<std::u16string> categories;
    std::vector<std::vector<std::int64_t>> amounts; // amounts[c][m]
    int unplacedRows = 0;
    std::int64_t unplacedAmount = 0;
};

CategorySpendingSeries buildCategorySpendingSeries(std::u16string_view fromDate, std::u16string_view toDate,
                                                   std::span<const std::u16string> categoryOrder,
                                                   std::span<const CategorySummaryRow> summaryRows);
