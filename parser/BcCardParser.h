#pragma once
// BC card family approvals and cancellations, senders 15884000 and 15884500.
//
// Accepted shape: "[" as the first character, and a card word whose first four characters name
// one of the banks 우리BC, 농협BC, 신한BC, 하나BC, 기업BC. Word 0 decides the layout:
//   A, word 0 ends in "원": amount after the first "]" of word 0, card word 1
//       [승인취소]1,000원 하나BC(1*2*)홍길동님 03/02 13:05 이마트
//   B, word 0 ends in "]": amount word 1 (with or without "원"), card word 2
//       [체크승인] 5,000원 농협BC(1*2*) 홍길동님 03/02 13:05 GS25
//   C, anything else: no amount (0), card word 2
// The text's start decides the kind: "[체크" the bank's check-card row; else "[승인취소" a
// cancellation (expense type 1, negative amount, the bank's plain row); else the plain row.
// The shop stands 4 words past the card word when it ends in ")", 3 when it ends in "님",
// else 2.

#include "msgstore/ReceivedMessage.h"
#include "store/ExpenseRecord.h"

#include <cstdint>

std::int32_t parseBcCard(const ReceivedMessage& message, ExpenseRecord& record);
