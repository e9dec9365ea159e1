/*
 * Assembles the count, list and summary queries from fixed pieces. Values enter through positional
 * ? marks alone, so the order in which conditions are appended is the order in which a caller must
 * bind.
 */
#include "store/ExpenseStatements.h"

namespace ExpenseStatements {

namespace {

// The leading blank matters: summaryList appends this straight after a ? mark.
constexpr std::u16string_view kCardCondition = u" and cardType = ?";

} // namespace

std::u16string detailListCount()
{
    // Both ends of the range count: 2024-03-31 23:59:59 is cut to 2024-03-31 and still matches a
    // toDate of that day.
    std::u16string text = u"select count(id) cnt from expense where substr(expenseTime,1,10) >= ? and "
                          u"substr(expenseTime,1,10) <= ? ";
    text += kCardCondition;
    text += u" and amount = ?";
    text += u" and storeName = ?";
    return text;
}

std::u16string detailList(bool withCard)
{
    std::u16string text = u"select id,expenseTime,cardtype,expenseType,amount,message,storeName from expense "
                          u"where substr(expenseTime,1,10) >= ? and substr(expenseTime,1,10) <= ? ";
    if (withCard)
        text += kCardCondition;
    text += u" order by expenseTime desc";
    return text;
}

std::u16string summaryList(bool withCard)
{
    // The two blanks before "where" belong to the text as it has always been run.
    std::u16string text = u"select cardtype, substr(expenseTime,1,7) as billdate, count(cardtype) as cnt, "
                          u"sum(amount) as amount from expense  where substr(expenseTime,1,10) >= ? and "
                          u"substr(expenseTime,1,10) <= ?";
    if (withCard)
        text += kCardCondition;
    text += u" group by cardtype, billdate order by cardtype ASC, billdate DESC ";
    return text;
}

} // namespace ExpenseStatements
