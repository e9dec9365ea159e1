#pragma once
// Citi card approvals, sender 15661000.
//
// Accepted shape: "씨티카드" at the very start (card type 5), word 2 exactly "승인내역", the shop
// as word 5 and the amount ending in "원" as word 6. Example:
//   씨티카드 홍길동님 승인내역 03/02 13:05 교보문고 23,000원 일시불

#include "msgstore/ReceivedMessage.h"
#include "store/ExpenseRecord.h"

#include <cstdint>

std::int32_t parseCitiCard(const ReceivedMessage& message, ExpenseRecord& record);
