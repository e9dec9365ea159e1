// ---------------------------------------------------------------------------------------------
// Stage 3: text rules
// ---------------------------------------------------------------------------------------------

#include "parser/current/TextWords.h"

#include "parser/current/WordReading.h"

namespace approval {

// What the words say about the whole text, gathered once for the text rules.
struct TextFacts {
    bool refusal = false;
    bool notice = false;
    bool approval = false;
    bool cancellation = false;
    bool checkCard = false;
    bool overseas = false;
    bool foreign = false;
    std::size_t header;
    std::size_t amount;
    std::size_t shopLabel;
    std::size_t time;
    std::size_t date;
};

Rejection TextWords::read(SenderTrust trust, ApprovalReading& reading) const
{
    TextFacts facts{};
    facts.header = facts.amount = facts.shopLabel = facts.time = facts.date = count_;
    for (std::size_t i = 0; i < count_; ++i) {
        const Word& word = words_[i];
        std::size_t* first = nullptr;
        switch (word.kind) {
        case Kind::Refusal: facts.refusal = true; break;
        case Kind::Notice: facts.notice = true; break;
        case Kind::Foreign: facts.foreign = true; break;
        case Kind::PaymentKind: facts.approval = true; break;
        case Kind::Header: first = &facts.header; break;
        case Kind::Amount: first = &facts.amount; break;
        case Kind::ShopLabel: first = &facts.shopLabel; break;
        case Kind::Time: first = &facts.time; break;
        case Kind::Date: first = &facts.date; break;
        default: break;
        }
        if (first && *first == count_)
            *first = i;
        if (word.kind == Kind::Residual || word.kind == Kind::Filler)
            continue; // a shop's or a footer's words say nothing about the approval
        facts.approval = facts.approval || (word.flags & kSaysApproval);
        facts.cancellation = facts.cancellation || (word.flags & kSaysCancellation);
        facts.checkCard = facts.checkCard || (word.flags & kSaysCheckCard);
        facts.overseas = facts.overseas || (word.flags & kSaysOverseas);
    }

    // refusal: a refused approval is never spending, whatever else the text says.
    if (facts.refusal)
        return Rejection::Declined;
    // notice: bills, payments, account movements and advertising, whatever their blanks.
    if (noticePhraseAnywhere())
        return Rejection::Notice;
    // account: a bank account's deposit, withdrawal, transfer or 송금 is never a card's use.
    if (facts.notice)
        return Rejection::AccountMovement;
    // card: the family's card name; from the issuer's own number, a text without one stands for
    // the family's card when it names no other issuer's card and has an approval, an amount in won
    // and a time ("[일시불.승인(0157)]04/06 23:15/5,080원 / 누적…/쿠팡", "[MY COMPANY] 승인 …").
    const bool hasWhen = facts.time < count_ || facts.date < count_;
    // A pay app's text is read under the card it names, of whichever family.
    const IssuerFamily* cardFamily = family_;
    if (family_->payApp && facts.header >= count_) {
        for (const IssuerFamily* other : allFamilies()) {
            const std::size_t named = other->payApp ? count_ : cardNameOf(*other);
            if (named < count_) {
                cardFamily = other;
                facts.header = named;
                break;
            }
        }
        if (cardFamily == family_)
            return Rejection::NoCardName;
    }
    if (facts.header >= count_) {
        if (trust == SenderTrust::UnknownNumber)
            return Rejection::NoCardName;
        for (const IssuerFamily* other : allFamilies())
            if (other != family_ && cardNameOf(*other) < count_)
                return Rejection::CardOfAnotherIssuer;
        if (!(facts.approval || facts.cancellation) || facts.amount >= count_ || facts.time >= count_)
            return Rejection::NoCardName;
    }
    // approval: an approval, cancellation or payment-kind word; some check-card texts carry none,
    // and a card name, a time and an amount in won are the use of the card
    // ("KB국민체크(9876) 홍*동 08/29 13:05 15,000원 이마트트레이더스").
    const bool approval = facts.approval || (facts.time < count_ && facts.amount < count_);
    if (!approval && !facts.cancellation)
        return Rejection::NoApprovalWord;
    // An unknown number's text must be unmistakable: an amount in won and a date or time as well.
    if (trust == SenderTrust::UnknownNumber && (facts.amount >= count_ || !hasWhen))
        return Rejection::UnknownSender;

    // amount: the first amount in won that is no total; else a foreign amount (0).
    bool cancellation = facts.cancellation;
    if (facts.amount < count_) {
        if (words_[facts.amount].value > kAmountLimit)
            return Rejection::AmountOutOfRange;
        reading.amount = static_cast<std::int32_t>(words_[facts.amount].value);
        cancellation = cancellation || words_[facts.amount].negative;
    } else if (facts.foreign || facts.overseas) {
        reading.amount = 0;
    } else {
        return Rejection::NoAmount;
    }
    reading.cancellation = cancellation;
    const Text header = facts.header < count_ ? coreOf(textOf(words_[facts.header])) : Text();
    reading.cardType = cardFamily->cardTypeFor(header, facts.checkCard);

    // shop: after a shop label, else after the time, else the first run of residual words.
    std::size_t shop = count_;
    if (facts.shopLabel < count_)
        shop = firstResidualFrom(facts.shopLabel + 1);
    if (shop == count_ && facts.time < count_)
        shop = firstResidualFrom(facts.time + 1);
    if (shop == count_)
        shop = firstResidualFrom(0);
    // A pay app's card name is no part of the shop ("토스뱅크 ・ 구글페이먼트코리아 유한회사").
    if (cardFamily != family_ && shop == facts.header)
        shop = firstResidualFrom(shop + 1);
    reading.shop = runFrom(shop);
    return Rejection::None;
}

} // namespace approval
