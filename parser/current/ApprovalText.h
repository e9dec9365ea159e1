#pragma once
// Reading one of today's card texts once it is cleaned (TextCleanup.h): its words, what kind each
// word is, and from them whether the text is spending, the amount tied to the approval and the shop.
// The rules are applied in three stages with one stated precedence, summed up here; each stage is
// a file of its own (the words each rule looks for are in ApprovalVocabulary.h):
//
//   1. word kinds (WordRules.cpp): each word is given the kind of the first rule of kWordRules it
//      meets; a rule looks at the word alone (no state carried from the word before);
//   2. neighbour rules (NeighbourRules.cpp): a few kinds settled by the word beside them ("누적"
//      takes the amount after it, "KRW" makes the number after it won, ...), in the order that
//      TextWords::classify applies them;
//   3. text rules (TextRules.cpp), in this order, the first that fails names the rejection:
//        refusal  a refusal word (거절, 실패, 불가, 미승인, 한도초과, 잔액부족, 오류) anywhere: never spending
//        notice   a notice phrase anywhere, whatever the blanks ("결제 예정 금액", "(광고)")
//        account  an account word standing alone or glued to its amount ("출금 50,000원", "입금50,000원",
//                 "송금 10,000원"): a bank account's deposit, withdrawal, transfer or balance text
//        card     a card name of the sender's family, or, from an issuer's number, an approval with
//                 an amount and a time that names no other issuer's card (the family's own card);
//                 a pay app's text is read under the card of any family it names
//        approval an approval, cancellation or payment-kind word, or a time and an amount (check cards)
//        amount   the first amount in won that is no limit, balance or total; else a foreign amount (0)
//   then the shop: the run after a shop label, else after the time, else the first run.
//
// A cancellation is a cancellation word that qualifies the approval ("승인취소", "매출취소", "결제취소",
// "취소처리되었습니다", "부분취소(-22,900원)", "KB국민카드1234취소"), or a minus before the amount;
// "(취소시 포인트 회수)" is not.

#include "parser/current/IssuerFamily.h"

#include <cstdint>
#include <string_view>

// Why a text is not taken, or None. Each value is the rule that refused it.
enum class Rejection : std::uint8_t {
    None,
    UnknownSender,
    Declined,
    Notice,
    CardOfAnotherIssuer,
    NoCardName,
    NoApprovalWord,
    NoAmount,
    AmountOutOfRange,
    AccountMovement,
};

// A short, stable text naming the rule and what it looks for (the "reason" of quillet parse).
std::u16string_view rejectionText(Rejection rejection);
// The rule's name alone ("refusal", "notice", "card", "approval", "amount", "sender"; "accepted"
// for None): the trace line.
std::u16string_view rejectionRule(Rejection rejection);

struct ApprovalReading {
    std::int32_t cardType = 0;
    bool cancellation = false;
    // Positive; the caller negates it for a cancellation. 0 for a foreign amount with none in won:
    // the user enters it from the statement.
    std::int32_t amount = 0;
    std::u16string_view shop; // a view into the text
};

// How much the sender number says: an issuer's own number, or a number of nobody known, whose text
// must then be an unmistakable approval (a card name, an approval word, an amount in won, a date or
// a time) to be taken under the family its card name belongs to.
enum class SenderTrust : std::uint8_t { IssuerNumber, UnknownNumber };

Rejection readApprovalText(std::u16string_view text, const IssuerFamily& family, SenderTrust trust,
                           ApprovalReading& reading);

// What the built-in rules see in a cleaned text whoever sent it, for the rules outside this
// recognizer (the taught layouts never take a notice or a refusal; an unrecognised text is one that
// looks like spending).
struct TextSigns {
    Rejection verdict = Rejection::None; // Declined (refusal), AccountMovement (account), Notice, or None
    bool cancellation = false;           // a cancellation word that qualifies the approval ("취소", "승인취소")
    bool approvalWord = false;           // an approval word ("승인", "사용", "접수", "자동납부", ...)
    bool amount = false;                 // an amount in won, or a foreign currency with its number
};
TextSigns textSigns(std::u16string_view text);

// The family whose card name begins a word of the text ("KB국민카드1*2*승인", "[현대카드]"), or nullptr.
const IssuerFamily* familyNamedIn(std::u16string_view text);
