#pragma once
// A message's receive time as data.db keeps an expense's time. The message store gives
// YYYY/MM/DD HH:MM:SS, or nothing when it could not read the record's time; data.db keeps
// YYYY-MM-DD HH:MM:SS, and an empty or malformed time would keep the expense out of every list.

#include "msgstore/StoredMessage.h"
#include "platform/FileTime.h"

#include <optional>
#include <string>
#include <string_view>

// The time of a text of the store's form (YYYY/MM/DD HH:MM:SS, ASCII digits); nothing when the
// text has another form or names no real time.
std::optional<CalendarTime> storeTimeOf(std::u16string_view text);

// The expense time (YYYY-MM-DD HH:MM:SS, ASCII digits) of a calendar time.
std::u16string expenseTimeText(const CalendarTime& time);

// The expense time of the message's receive time; nothing when that is not a real time of the
// store's form.
std::optional<std::u16string> expenseTimeOfMessage(const StoredMessage& message);

// The expense time of this moment on the local clock, as the phone stamps a message it receives.
std::u16string expenseTimeNow();
