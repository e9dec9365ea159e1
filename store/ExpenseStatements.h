#pragma once
// The statement texts of ExpenseDAO, exactly as the store runs them. The indexes of data.db are
// made for these very texts (SQLite uses an index on substr(expenseTime,1,10) only where a
// statement spells the expression the same way), so they live in one place, and the benchmark
// asks SQLite for the plan of these same texts.

#include <string>
#include <string_view>

namespace ExpenseStatements {

inline constexpr std::u16string_view kInsertExpense =
    u"insert into expense (expenseTime,cardtype,expenseType,amount,message,storeName) values (?,?,?,?,?,?)";
inline constexpr std::u16string_view kModifyExpense =
    u"update expense set cardtype = ?,amount = ?,message = ?,expenseTime= ?,storeName=? where id = ?";
inline constexpr std::u16string_view kRemoveExpense = u"delete from expense where id = ?";
inline constexpr std::u16string_view kGetExpense =
    u"select id,expenseTime,cardtype,expenseType,amount,message,storeName from expense where id = ?";
inline constexpr std::u16string_view kGetConfiguration = u"select autoRunType,deviceType from configuration";
inline constexpr std::u16string_view kModifyConfiguration =
    u"update configuration set autoRunType = ?,deviceType = ?";

// Parameters: fromDate, toDate, cardType, amount, storeName. The card condition is always there.
std::u16string detailListCount();
// Parameters: fromDate, toDate and, when withCard, cardType. Newest first.
std::u16string detailList(bool withCard);
// Parameters as detailList. Groups by card ascending, then month newest first.
std::u16string summaryList(bool withCard);

} // namespace ExpenseStatements
