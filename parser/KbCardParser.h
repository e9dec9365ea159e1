#pragma once
// KB card approvals, sender 15881788.
//
// Accepted shape: "[KB카드]", "[KB체크]" or "[KB듀얼체크]" at the very start (card type 4, 19,
// 19), the shop as word 3, the amount ending in "원" as word 4, and "사용" as the last two
// characters of the text once a trailing forward mark is gone. Example:
//   [KB카드]홍길동님 03/02 13:05 스타벅스 5,000원 사용

#include "msgstore/ReceivedMessage.h"
#include "store/ExpenseRecord.h"

#include <cstdint>

std::int32_t parseKbCard(const ReceivedMessage& message, ExpenseRecord& record);
