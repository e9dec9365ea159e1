/*
 * Runs the word-based reading of an approval text and puts its outcome into words.
 * readApprovalText builds a TextWords for one issuer family, has it classify its words and returns
 * the verdict of its read; the two rejection functions turn such a verdict into a full explanation
 * or a short rule name. familyNamedIn goes the other way and searches a text for the family whose
 * card it names.
 */
#include "parser/current/ApprovalText.h"

#include "parser/current/TextWords.h"
#include "parser/current/WordReading.h"

using namespace approval;

// The part before " rule:" is the name rejectionRule gives for the same value, so the two switches
// must change together.
std::u16string_view rejectionText(Rejection rejection)
{
    switch (rejection) {
    case Rejection::None:
        return u"accepted";
    case Rejection::UnknownSender:
        return u"sender rule: not a card issuer's number, and not an unmistakable approval "
               u"(card name, approval word, amount in won, date or time)";
    case Rejection::Declined:
        return u"refusal rule: a refused approval (거절, 실패, 불가, 미승인, 한도초과, 잔액부족, 오류)";
    case Rejection::Notice:
        return u"notice rule: a bill, payment, account or advertising phrase (결제예정, 결제하실, 결제완료, "
               u"선결제, 출금되, (광고), ...)";
    case Rejection::CardOfAnotherIssuer:
        return u"card rule: names a card of another issuer than the sender's";
    case Rejection::NoCardName:
        return u"card rule: no card name of the issuer, nor an approval with an amount and a time";
    case Rejection::NoApprovalWord:
        return u"approval rule: no approval, cancellation or payment-kind word";
    case Rejection::NoAmount:
        return u"amount rule: no amount in won besides limits, balances and totals, and no foreign amount";
    case Rejection::AmountOutOfRange:
        return u"amount rule: amount too large";
    case Rejection::AccountMovement:
        return u"account rule: a bank account's deposit, withdrawal, transfer or 송금 (입금, 출금, 이체, 송금)";
    }
    // Reached only by a value outside the listed ones; the switch has no default.
    return u"";
}

std::u16string_view rejectionRule(Rejection rejection)
{
    switch (rejection) {
    case Rejection::None:
        return u"accepted";
    case Rejection::UnknownSender:
        return u"sender";
    case Rejection::Declined:
        return u"refusal";
    case Rejection::Notice:
        return u"notice";
    // Reasons that belong to one rule share its name, so this result cannot tell them apart;
    // rejectionText can.
    case Rejection::CardOfAnotherIssuer:
    case Rejection::NoCardName:
        return u"card";
    case Rejection::NoApprovalWord:
        return u"approval";
    case Rejection::NoAmount:
    case Rejection::AmountOutOfRange:
        return u"amount";
    case Rejection::AccountMovement:
        return u"account";
    }
    return u"";
}

Rejection readApprovalText(std::u16string_view text, const IssuerFamily& family, SenderTrust trust,
                           ApprovalReading& reading)
{
    TextWords words(text, &family, trust == SenderTrust::IssuerNumber);
    // Must run before read, which decides on the classified words.
    words.classify();
    return words.read(trust, reading);
}

// Gives the first match in the order of allFamilies, so that order decides when a text names cards
// of several families.
const IssuerFamily* familyNamedIn(std::u16string_view text)
{
    // Most texts of other numbers are no approvals at all: look for a card name only in one that
    // has an approval word.
    if (!containsAny(text, kApprovalWords))
        return nullptr;
    const TextWords words(text, nullptr);
    for (const IssuerFamily* family : allFamilies())
        if (words.cardNameOf(*family) < words.size())
            return family;
    return nullptr;
}
