#pragma once
// Shinhan card approvals, sender 15447200.
//
// Accepted shape: "신한카드정상승인" at the very start (card type 2) and word 3 holding the
// amount before its first "원". The shop is word 4 when word 3 ends in ")" (an instalment note
// glued to the amount, e.g. "50,000원(3개월)"), else word 5. Example:
//   신한카드정상승인 홍길동님 03/02 8,000원 일시불 김밥천국
// Traces, besides the forward mark: "str4: <word 3>" for every text past the marker test.

#include "msgstore/ReceivedMessage.h"
#include "store/ExpenseRecord.h"

#include <cstdint>

std::int32_t parseShinhanCard(const ReceivedMessage& message, ExpenseRecord& record);
