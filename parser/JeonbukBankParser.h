#pragma once
// Jeonbuk Bank card approvals, sender 15884477.
//
// Accepted shape: "[전북은행]" at the very start (card type 8), word 2 the amount ending in "원",
// word 4 a date with "/" as its third character, word 5 a time with ":" as its third and sixth
// characters, the shop as word 6. Example:
//   [전북은행] 홍길동님 32,000원 승인 03/02 13:05:24 홈플러스

#include "msgstore/ReceivedMessage.h"
#include "store/ExpenseRecord.h"

#include <cstdint>

std::int32_t parseJeonbukBank(const ReceivedMessage& message, ExpenseRecord& record);
