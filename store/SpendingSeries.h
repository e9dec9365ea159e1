#pragma once
// The spending of a date range as months by cards, from the summary's rows (one row per card and
// month, ExpenseDAO::getExpenseSummaryList). Every month of the range is present, also one without
// spending; every amount is net (cancellations are stored negative and reduce their month), and
// every sum is 64 bits, so a year of large payments never wraps.

#include "store/StoreRecords.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct SpendingMonth {
    int year;
    int month;              // 1 to 12
    std::u16string billDate; // YYYY-MM, as the summary names the month
    // The days of the month inside the range (YYYY-MM-DD): the first and last month of a range
    // that starts or ends within a month are cut to the range, so these days list exactly the
    // expenses the month's bar sums.
    std::u16string firstDay;
    std::u16string lastDay;
    std::int64_t total;     // net, every card
};

struct SpendingSeries {
    std::vector<SpendingMonth> months;   // oldest first
    std::vector<std::int32_t> cardTypes; // the cards with a row in the range, in the card table's order
    // amounts[c][m]: the net of cardTypes[c] in months[m]; 0 where the card has no row that month.
    std::vector<std::vector<std::int64_t>> amounts;
    // Rows whose month is not a month of the range: a time stored in another form than
    // YYYY-MM-DD HH:MM:SS can still fall inside the range by the store's text comparison.
    int unplacedRows = 0;
    std::int64_t unplacedAmount = 0;
};

// The day of a YYYY-MM-DD text (ASCII digits) that names a real calendar day; nothing otherwise.
std::optional<std::chrono::year_month_day> parseDay(std::u16string_view text);

// The months from fromDate's month to toDate's month (both YYYY-MM-DD, inclusive), with the rows
// added in. No months when a bound is not a valid date or fromDate is after toDate; the rows then
// all count as unplaced.
SpendingSeries buildSpendingSeries(std::u16string_view fromDate, std::u16string_view toDate,
                                   std::span<const ExpenseSummaryRow> summaryRows);

// The first day of a range cut to its last maxMonths months: fromDate when the range is no
// longer, else the first day of the earliest month kept. A chart of thousands of months would
// take a bar object per card and month and minutes to draw; the caller shows the range it drew.
// Bounds that are not valid dates are given back unchanged.
std::u16string firstDayOfLastMonths(std::u16string_view fromDate, std::u16string_view toDate, int maxMonths);
