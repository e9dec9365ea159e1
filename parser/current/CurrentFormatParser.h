#pragma once
// The recognizer of today's card texts: the approvals, cancellations and overseas approvals that
// issuers have sent since 2013, from the numbers they send them from now. It is asked only for a
// message the 2010 rules reject (MessageFormats.h); what it accepts it writes as those rules do:
// cardType, expenseType (1 for a cancellation, with a negative amount), amount (0 for an overseas
// approval without an amount in won), message (the body as received; an RCS message stored as its
// JSON keeps its text) and storeName, and nothing else.

#include "msgstore/ReceivedMessage.h"
#include "parser/current/ApprovalText.h"
#include "store/ExpenseRecord.h"

#include <cstdint>

// 1 accepted and the record filled, 0 otherwise; why says what made it 0 (Rejection::None on 1).
// A message of another number is read under the family whose card its text names, and taken only
// when it is an unmistakable approval. A trace line "current: refused by the <rule> rule" is written for every
// message of an issuer's number, or naming an issuer's card, that it does not take.
// quiet leaves the trace line out (a caller that only wants the reason, with the option off).
std::int32_t parseCurrentFormat(const ReceivedMessage& message, ExpenseRecord& record, Rejection* why = nullptr,
                                bool quiet = false);
