#pragma once
// The receive time of a message as the expense's time. The message store writes
// YYYY/MM/DD HH:MM:SS; data.db keeps YYYY-MM-DD HH:MM:SS, and its queries compare the first 10
// characters as the day, so every "/" becomes "-" and nothing else changes.

#include "msgstore/StoredMessage.h"
#include "store/ExpenseRecord.h"

// Sets record.expenseTime from message.messageTime (2010/03/02 13:05:24 -> 2010-03-02 13:05:24).
void copyReceiveTime(const StoredMessage& message, ExpenseRecord& record);
