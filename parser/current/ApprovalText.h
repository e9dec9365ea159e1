#pragma once
// Reading one of today's card texts once it is cleaned (TextCleanup.h): its words, what each word
// is, and from them whether the text is spending, the amount tied to the approval and the shop.
//
// What a text must have to be spending: a card name of the sender's family at the start of a word
// ("KB국민카드1*2*승인", "우리(1234)승인", "롯데8*2*"), and an approval, cancellation or payment-kind
// word ("승인", "해외승인", "승인취소", "매출취소", "사용", "일시불", "03개월", "체크"). A decline
// ("승인거절") and bills, account and advertising notices ("결제금액", "결제예정", "출금", "입금",
// "(광고)", ...) never are.
//
// The amount is the first amount in won that is not a running total: a word beginning with
// "누적", "총누적", "누계", "잔액", "통장잔액", "잔여한도", ... is a total, and when it carries no
// digits itself, so is the amount that follows it. A text with a foreign amount and none in won
// ("USD 25.99", "JPY 1,200", "2,390 엔", "1.77(US$)") gives 0. A minus sign before the amount, or a
// cancellation word anywhere, makes it a cancellation.
//
// The shop is a run of words on one line that are none of the above (nor a name, a date, a time,
// a card number or a label): the run after a shop label ("사용처", "가맹점") if there is one, else
// the first run after the time, else the first run anywhere (a text that puts the shop first).

#include "parser/current/IssuerFamily.h"

#include <cstdint>
#include <string_view>

// Why a text of a known sender is not taken, or None.
enum class Rejection : std::uint8_t {
    None,
    UnknownSender,
    Declined,
    Notice,
    NoCardName,
    NoApprovalWord,
    NoAmount,
    AmountOutOfRange,
};

// A short, stable text for the reason (the "reason" of quillet parse, the trace line).
std::u16string_view rejectionText(Rejection rejection);

struct ApprovalReading {
    std::int32_t cardType = 0;
    bool cancellation = false;
    // Positive; the caller negates it for a cancellation. 0 for a foreign amount with none in won:
    // the user enters it from the statement.
    std::int32_t amount = 0;
    std::u16string_view shop; // a view into the text
};

Rejection readApprovalText(std::u16string_view text, const IssuerFamily& family, ApprovalReading& reading);
