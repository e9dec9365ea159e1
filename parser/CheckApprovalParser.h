#pragma once
// Check-card approvals headed "[체크승인]", sender 15881600, booked as the NH check card.
//
// Accepted shape: any text beginning with "[체크승인]" (card type 9); the amount is word 1, read
// with or without "원", and the shop word 5 (a missing word gives an empty shop and amount 0).
// Example:
//   [체크승인] 7,500원 NH(1*2*) 홍길동님 03/02 파리바게뜨

#include "msgstore/ReceivedMessage.h"
#include "store/ExpenseRecord.h"

#include <cstdint>

std::int32_t parseCheckApproval(const ReceivedMessage& message, ExpenseRecord& record);
