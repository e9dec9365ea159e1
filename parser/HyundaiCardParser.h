#pragma once
// Hyundai card approvals, sender 15776200.
//
// Accepted shape: "[현대카드" at the very start (card type 1; what follows it is not tested), word
// 3 holding the amount before its first "원", word 4 exactly "정상승인", the shop as word 5.
// Example:
//   [현대카드C]-홍길동님 03/02 13:05 12,000원 정상승인 GS25
// Traces, besides the forward mark: "str4: <word 3>" for every text whose word 4 passes.

#include "msgstore/ReceivedMessage.h"
#include "store/ExpenseRecord.h"

#include <cstdint>

std::int32_t parseHyundaiCard(const ReceivedMessage& message, ExpenseRecord& record);
