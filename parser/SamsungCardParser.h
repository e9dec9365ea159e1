#pragma once
// Samsung card approvals (family card included), senders 15888700 and 15888900.
//
// Accepted shape: "삼성카드" or "삼성가족카드" at the very start (card type 0), word 1 a date with
// "/" as its third character, word 2 a time with ":" as its third character, then one of three
// layouts told apart by where the word "보너스클럽" stands:
//   word 3 is 보너스클럽:      shop word 4, amount word 5 (any text)
//   else word 4 is 보너스클럽: shop word 5, amount word 6 ending in "원"
//   otherwise:                 shop word 3, amount word 4 ending in "원"
// Example: 삼성카드 03/02 13:05 이마트 12,300원 일시불

#include "msgstore/ReceivedMessage.h"
#include "store/ExpenseRecord.h"

#include <cstdint>

std::int32_t parseSamsungCard(const ReceivedMessage& message, ExpenseRecord& record);
