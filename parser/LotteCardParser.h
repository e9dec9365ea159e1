#pragma once
// Lotte card approvals, sender 15888100, in one sum or in instalments.
//
// Accepted shape: "롯데카드" at the very start (card type 3), word 2 the amount containing "원"
// (read from the start of the word; what follows the digits is ignored), word 3 beginning with
// "일시" or "할부" and without "취소" (an instalment cancellation is no payment), the shop as word 6.
// Example:
//   롯데카드 홍길동님 15,000원 일시불 03/02 13:05 롯데마트

#include "msgstore/ReceivedMessage.h"
#include "store/ExpenseRecord.h"

#include <cstdint>

std::int32_t parseLotteCard(const ReceivedMessage& message, ExpenseRecord& record);
