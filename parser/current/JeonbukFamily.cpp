// 전북은행 cards (JB카드): approvals from 1588-4477.
//
// Layouts (names masked):
//   one line, kind glued to the approval word:
//     "[JBCard]4321 500,000원 일시불승인 10/22 13:00 롯데쇼핑주식회사"
// The 2010 "[전북은행]" texts stay with the 2010 rules.

#include "parser/CardTypes.h"
#include "parser/current/IssuerFamily.h"

namespace {

constexpr std::u16string_view kSenders[] = {u"15884477"};
constexpr std::u16string_view kNames[] = {u"JBCard", u"JB카드", u"전북은행", u"전북카드", u"전북"};

std::int32_t jeonbukCardType(std::u16string_view, bool)
{
    return kCardJeonbukBank;
}

} // namespace

const IssuerFamily kJeonbukFamily{kSenders, kNames, jeonbukCardType};
