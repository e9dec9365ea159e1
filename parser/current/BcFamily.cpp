// BC카드 and the banks' BC cards: approvals from 1588-4000 and 1588-4500.
//
// Layouts (names masked):
//   one line:          "[Web발신]\nBC(1234)승인 홍*동 12,500원 일시불 11/08 14:23 GS25역삼점"
//   BC card, one line: "BC카드(3456)승인 홍*동 9,900원 일시불 11/02 12:00 넷플릭스"
//   bank's BC card, one line: "국민BC(3045)승인 이*석님 12,650원 일시불 12/13 10:57 olleh-139770"
//   kind first, lines (the 2010 rules read it too, but not behind a "[Web발신]" line):
//     "[Web발신]\n[일시불.승인]\n186,000원\n우리BC(3*8*)강*권님\n04/07 23:17\n양은냄비"
//   lines, "사용" after the amount, totals between time and shop:
//     "부산BC(1234)\n12,300원 사용\n개인\n홍*동님\n일시불 04/24 13:45\n총누적\n100,000원\n스타벅스"
//   partner bank's BC card, sales received: "KB국민BC(1*2*) 홍*동님 매출접수 12,000원 일시불 10/05 12:30 GS25"
// The banks' rows: 우리BC, 농협BC (also NH농협BC), 신한BC, 하나BC, 기업BC (also IBK기업BC), each with its
// check-card row; every other BC card (BC카드, BC바로, SC은행BC, 씨티BC, 부산BC, ...) is "BC카드".

#include "parser/BcBanks.h"
#include "parser/CardTypes.h"
#include "parser/current/IssuerFamily.h"

namespace {

// BC's own numbers, then the numbers the BC partner banks and the regional banks send their BC
// cards' texts from (their customer centres' numbers as the banks publish them): 부산은행 1588-6200,
// BNK경남은행 1600-8585, iM뱅크(대구) 1588-5050, 광주은행 1588-3388, 제주은행 1588-0079, Sh수협은행
// 1588-1515, SC제일은행 1588-1599. A regional card's text is read as when it comes from BC's number.
// (새마을금고, 신협 and 우체국 send their own check cards' texts, which are no BC card's.)
constexpr std::u16string_view kSenders[] = {u"15884000", u"15884500", u"15886200", u"16008585", u"15885050",
                                            u"15883388", u"15880079", u"15881515", u"15881599"};
constexpr std::u16string_view kNames[] = {
    u"NH농협BC", u"IBK기업BC", u"KB국민BC", u"국민BC",  u"SC은행BC", u"SC제일BC", u"Sh수협BC", u"수협BC",
    u"우리BC",   u"농협BC",    u"신한BC",   u"하나BC",  u"기업BC",   u"씨티BC",   u"부산BC",   u"BNK경남BC",
    u"경남BC",   u"iM뱅크BC",  u"DGB대구BC", u"대구BC", u"광주BC",   u"제주BC",   u"BC바로",   u"BC카드",
    u"BC",
};

// Today's longer names of two of those banks' BC cards.
constexpr struct {
    std::u16string_view longName;
    std::u16string_view name;
} kBankNameForms[] = {{u"NH농협BC", u"농협BC"}, {u"IBK기업BC", u"기업BC"}, {u"KB국민BC", u"국민BC"}};

// The BC row of a header that names a bank's BC card ("우리BC", "농협BC", "IBK기업BC", ...): the
// bank's plain or check row; any other BC card ("BC카드", "BC바로", "SC은행BC") is "BC카드".
// -1 when the header names no BC card.
std::int32_t bcCardTypeFor(std::u16string_view header, bool checkCard)
{
    for (const auto& form : kBankNameForms) {
        if (header.starts_with(form.longName))
            header = form.name;
    }
    if (const BcBank* bank = bcBankOf(header))
        return checkCard ? bank->checkRow : bank->plainRow;
    return header.find(u"BC") != std::u16string_view::npos ? kCardBc : -1;
}

std::int32_t bcFamilyCardType(std::u16string_view header, bool checkCard)
{
    return bankCardTypeFor(header, checkCard, kCardBc, kCardBc);
}

} // namespace

std::int32_t bankCardTypeFor(std::u16string_view header, bool checkCard, std::int32_t plain, std::int32_t check)
{
    const std::int32_t bc = bcCardTypeFor(header, checkCard);
    if (bc >= 0)
        return bc;
    return checkCard ? check : plain;
}

const IssuerFamily kBcFamily{kSenders, kNames, bcFamilyCardType};
