#pragma once
// The list's two row routines: each row a query hands over becomes a row of the list, and its
// amount is added to the list's total.

#include "store/CategoryRecords.h"
#include "store/StoreRecords.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <map>

class ExpenseListModel;

// The names of the cards the user added for taught layouts (store/UserCards.h), by card type: the
// card table does not know them.
using UserCardNames = std::map<std::int32_t, QString>;

// One expense: time of day (today) or month-day, card and shop cut to 5 characters, amount, id.
// Every row of one query compares with the same today, so a query that runs across midnight does
// not show some of a day's expenses by time and others by date.
ExpenseRowCallback detailRowRoutine(ExpenseListModel& list, std::int64_t& total, QDate today,
                                    const UserCardNames& userCards = {});
// The same row with the expense's category after the id, cut to 6 characters (편의점·마트).
ListedExpenseCallback listedRowRoutine(ExpenseListModel& list, std::int64_t& total, QDate today,
                                       const UserCardNames& userCards = {});
// One card and month: card name, "YYYY년 MM월", "N 건", the month's sum.
ExpenseSummaryCallback summaryRowRoutine(ExpenseListModel& list, std::int64_t& total,
                                         const UserCardNames& userCards = {});
// One category and month: category, "YYYY년 MM월", "N 건", the month's sum.
CategorySummaryCallback categorySummaryRowRoutine(ExpenseListModel& list, std::int64_t& total);
