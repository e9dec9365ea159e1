// ---------------------------------------------------------------------------------------------
// Stage 2: neighbour rules, applied by TextWords::classify in this order
// ---------------------------------------------------------------------------------------------

#include "parser/current/TextWords.h"

#include "parser/current/WordReading.h"

namespace approval {

// "5,100 원", "12,000 원(일시불)": a number with "원" as the next word is an amount in won, and the
// "원" is no part of a shop. Before the total rule, which then takes "누적 300,000 원" as a total.
void TextWords::wonAfterTheNumber()
{
    for (std::size_t i = 0; i + 1 < count_; ++i) {
        if (words_[i].kind != Kind::Number || words_[i + 1].line != words_[i].line)
            continue;
        const Text next = textOf(words_[i + 1]);
        if (!next.starts_with(u"원"sv) || (next.size() > 1 && isHangul(next[1])))
            continue;
        words_[i].kind = Kind::Amount;
        if (words_[i + 1].kind == Kind::Residual)
            words_[i + 1].kind = Kind::Filler;
    }
}

// "6원 캐시백\n2,300원 결제": an amount paid back on the payment is no payment.
void TextWords::rewardTakesItsAmount()
{
    for (std::size_t i = 0; i + 1 < count_; ++i)
        if (words_[i].kind == Kind::Amount && equalsAny(coreOf(textOf(words_[i + 1])), kRewardWords))
            words_[i].kind = Kind::Total;
}

// "체크카드(3308) | 청계상회", "하나카드 | 비비큐 강동밀레니얼점": in the app notifications a bar before a
// shop's words labels the shop (a bar before a time or an amount does not).
void TextWords::barIntroducesTheShop()
{
    for (std::size_t i = 0; i + 1 < count_; ++i)
        if (words_[i].kind == Kind::Filler && words_[i].end - words_[i].begin == 1 && text_[words_[i].begin] == u'|' &&
            words_[i + 1].line == words_[i].line && words_[i + 1].kind == Kind::Residual)
            words_[i].kind = Kind::ShopLabel;
}

// "누적 300,000원", "총누적\n100,000원", "한도잔액 1,000,000원", "(지역화폐 8,000원 사용)": a total
// label without an amount of its own makes the amount or number after it (fillers skipped) a total.
void TextWords::totalTakesItsAmount()
{
    for (std::size_t i = 0; i < count_; ++i) {
        if (words_[i].kind != Kind::Total || hasDigit(textOf(words_[i])))
            continue;
        const std::size_t next = nextOnLine(i);
        if (next < count_ && (words_[next].kind == Kind::Amount || words_[next].kind == Kind::Number))
            words_[next].kind = Kind::Total;
    }
}

// "손님명\n홍*동": the word after a name label is the holder, whatever it looks like.
void TextWords::nameLabelTakesTheName()
{
    for (std::size_t i = 0; i + 1 < count_; ++i)
        if (words_[i].kind == Kind::NameLabel && words_[i + 1].kind == Kind::Residual)
            words_[i + 1].kind = Kind::Name;
}

// "KRW 29,000.00" is won; "USD 25.99", "JPY 1,200", "1,234.00 RUB" are foreign, and so is an
// unlisted three-letter code beside a number, so that a currency is never the shop.
void TextWords::currencyClaimsItsNumber()
{
    const auto isCode = [this](std::size_t i) {
        const Text core = coreOf(textOf(words_[i]));
        return words_[i].kind == Kind::Residual && core.size() == 3 && allOf(core, isUpper);
    };
    for (std::size_t i = 0; i < count_; ++i) {
        if (words_[i].kind != Kind::Number)
            continue;
        const bool hasBefore = i > 0;
        const bool hasAfter = i + 1 < count_;
        if (hasBefore && words_[i - 1].kind == Kind::KrwMark) {
            words_[i].kind = Kind::Amount;
            continue;
        }
        if (hasBefore && isCode(i - 1))
            words_[i - 1].kind = Kind::Foreign;
        if (hasAfter && isCode(i + 1))
            words_[i + 1].kind = Kind::Foreign;
        if ((hasBefore && words_[i - 1].kind == Kind::Foreign) || (hasAfter && words_[i + 1].kind == Kind::Foreign))
            words_[i].kind = Kind::Foreign;
    }
}

// "현대카드 M 승인", "현대 대한항공030 승인": the card's product name between the card name and the
// approval word belongs to the header, not to the shop.
void TextWords::productNameJoinsTheHeader()
{
    const std::size_t header = firstOf(Kind::Header);
    if (header >= count_)
        return;
    std::size_t next = header + 1;
    while (next < count_ && words_[next].line == words_[header].line &&
           (words_[next].kind == Kind::Residual || words_[next].kind == Kind::CardNumber))
        ++next;
    if (next < count_ && next > header + 1 && words_[next].line == words_[header].line &&
        words_[next].kind == Kind::Approval) {
        for (std::size_t i = header + 1; i < next; ++i)
            words_[i].kind = Kind::Header;
    }
}

} // namespace approval
