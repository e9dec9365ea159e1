#pragma once
// Receive times of backups in the phone's form: a file time holding the local clock of the machine
// (the time zone TZ names), as the phone stamps a message it receives. The backups count in UTC:
// Android in milliseconds since 1970, the iPhone in seconds or nanoseconds since 2001.

#include <cstdint>

// False when the moment has no file time (before 1601 or past year 30827 in local time).
bool localFileTimeOf(std::int64_t unixMilliseconds, std::uint64_t& fileTime);

// The moment a file time on this machine's local clock stands for, in seconds since 1970 UTC; false
// when it has none. In the hour a clock turned back, the earlier of the two moments.
bool unixSecondsOfLocalFileTime(std::uint64_t fileTime, std::int64_t& seconds);

// An iPhone `message.date`: seconds since 2001-01-01 00:00:00 UTC up to iOS 10, nanoseconds since;
// told apart by magnitude (a nanosecond count passes 10^11 eighty seconds after the epoch, a second
// count three thousand years later). Gives milliseconds since 1970 UTC.
std::int64_t unixMillisecondsOfAppleDate(std::int64_t appleDate);
