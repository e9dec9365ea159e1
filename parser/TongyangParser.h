#pragma once
// Tongyang CMA check card approvals, sender 15882600.
//
// Accepted shape: any text beginning with "[동양]" (card type 18); the shop is word 6 and the
// amount word 5, read with or without "원" (a missing word gives an empty shop and amount 0).

#include "msgstore/ReceivedMessage.h"
#include "store/ExpenseRecord.h"

#include <cstdint>

std::int32_t parseTongyang(const ReceivedMessage& message, ExpenseRecord& record);
