#pragma once
// A message's receive time in each form it takes, converted in one place. The phone stamps a
// message with its local clock (the time zone TZ names on this machine), so every form but the
// moment is a local calendar time that must be a real one (no 2010/02/30, no 25:00, a year the
// file time has):
//   file time     100-nanosecond ticks since 1601, as the message-store volume keeps it
//   store text    YYYY/MM/DD HH:MM:SS, as the message store gives it in a StoredMessage
//   expense text  YYYY-MM-DD HH:MM:SS, as data.db keeps an expense's time (and an origin's)
//   moment        seconds or milliseconds since 1970 UTC, as the backups and the inbox's identity
//                 count; the only form a time zone enters.
// Every route (the message store, the watcher, the imports, the backups' sync, the live link,
// `quillet phone`) converts through these functions and nothing else.

#include "platform/FileTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The time of a text of the store's form (ASCII digits); nothing when the text has another form or
// names no real time.
std::optional<CalendarTime> storeTimeOf(std::u16string_view text);

// The store text of a calendar time (the year in four digits or more).
std::u16string storeTimeText(const CalendarTime& time);

// The expense text of a calendar time.
std::u16string expenseTimeText(const CalendarTime& time);

// The expense text of a store text; nothing when that is not a real time of the store's form.
std::optional<std::u16string> expenseTimeOfStoreTime(std::u16string_view storeText);

// The store text of a file time; empty when the file time has no calendar time.
std::u16string storeTimeOfFileTime(std::uint64_t fileTime);

// The file time of a store text; nothing when that is not a real time of the store's form.
std::optional<std::uint64_t> fileTimeOfStoreTime(std::u16string_view storeText);

// The expense text of this moment on the local clock, as the phone stamps a message it receives.
std::u16string expenseTimeNow();

// The file time of this moment on the local clock, to the second.
std::uint64_t fileTimeNow();

// The local file time of a moment in milliseconds since 1970 UTC (the milliseconds kept); false when
// the moment has none (before 1601 or past year 30827 in local time).
bool localFileTimeOf(std::int64_t unixMilliseconds, std::uint64_t& fileTime);

// The moment a file time on this machine's local clock stands for, in seconds since 1970 UTC; false
// when it has none. In the hour a clock turned back, the earlier of the two moments.
bool unixSecondsOfLocalFileTime(std::uint64_t fileTime, std::int64_t& seconds);

// Whole seconds of a moment in milliseconds, rounded toward the past (a moment before 1970 keeps its
// second).
std::int64_t wholeSecondsOf(std::int64_t unixMilliseconds);

// An iPhone `message.date`: seconds since 2001-01-01 00:00:00 UTC up to iOS 10, nanoseconds since;
// told apart by magnitude (a nanosecond count passes 10^11 eighty seconds after the epoch, a second
// count three thousand years later). Gives milliseconds since 1970 UTC.
std::int64_t unixMillisecondsOfAppleDate(std::int64_t appleDate);
