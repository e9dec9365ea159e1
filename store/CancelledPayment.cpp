#include "store/CancelledPayment.h"

#include "platform/FixedText.h"
#include "store/QuilletSession.h"
#include "store/SessionStatement.h"

#include <algorithm>
#include <initializer_list>

namespace {

// The rows of the card-type table by bank (the rows are fixed: data.db holds them). 2010's rows
// and the rows appended after them.
constexpr std::initializer_list<std::int32_t> kFamilies[] = {
    {6, 13, 20, 25},  // 우리BC, 우리BC체크, 우리카드, 우리체크
    {12, 7, 22, 9},   // 농협BC, 농협BC체크, NH카드, NH체크
    {10, 11, 2, 24},  // 신한BC, 신한BC체크, 신한카드, 신한체크
    {14, 15, 21, 26}, // 하나BC, 하나BC체크, 하나카드, 하나체크
    {16, 17},         // 기업BC, 기업BC체크
    {4, 19},          // KB카드, KB체크
};

// One statement: the family's rows are at most four, bound as ?3..?6 (a row of no family fills
// them with its own number).
constexpr char16_t kLatestPayment[] =
    u"SELECT cardType FROM expense WHERE expenseType = 0 AND amount = ?1 AND storeName = ?2 "
    u"AND cardType IN (?3, ?4, ?5, ?6) "
    u"AND expenseTime <= ?7 AND expenseTime >= datetime(?7, '-90 days') "
    u"ORDER BY expenseTime DESC, id DESC LIMIT 1";

const std::initializer_list<std::int32_t>* familyOf(std::int32_t cardType)
{
    for (const auto& family : kFamilies)
        if (std::find(family.begin(), family.end(), cardType) != family.end())
            return &family;
    return nullptr;
}

} // namespace

bool sameIssuerFamily(std::int32_t cardType, std::int32_t otherCardType)
{
    if (cardType == otherCardType)
        return true;
    const auto* family = familyOf(cardType);
    return family && std::find(family->begin(), family->end(), otherCardType) != family->end();
}

std::optional<std::int32_t> cardOfCancelledPayment(QuilletSession& session, const ExpenseRecord& cancellation)
{
    if (cancellation.expenseType != 1 || cancellation.amount >= 0)
        return std::nullopt;
    SessionStatement select = session.quiet(kLatestPayment);
    select.bindInt64(1, -static_cast<std::int64_t>(cancellation.amount));
    select.bindText(2, textOf(cancellation.storeName));
    const auto* family = familyOf(cancellation.cardType);
    for (int slot = 0; slot < 4; ++slot) {
        const std::int32_t row = family && slot < static_cast<int>(family->size()) ? family->begin()[slot]
                                                                                    : cancellation.cardType;
        select.bindInt(3 + slot, row);
    }
    select.bindText(7, textOf(cancellation.expenseTime));
    return select.first([](StoreStatement& row) { return row.columnInt(0); }).optional();
}
