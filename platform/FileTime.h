#pragma once
// File times: 100-nanosecond intervals since 1601-01-01 00:00:00, the phone's way of keeping a
// message's receive time. The phone writes its local clock into them, so neither direction of the
// conversion shifts by a time zone: the fields read back are the fields written.

#include <cstdint>
#include <ctime>

struct CalendarTime {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // 1..31
    int hour = 0;   // 0..23
    int minute = 0; // 0..59
    int second = 0; // 0..59
};

// true when the day exists in the proleptic Gregorian calendar, years -32767 to 32767 (2000-02-29
// does, 1900-02-29 and 2010-04-31 do not).
bool isCalendarDay(int year, int month, int day);

// False (last error EINVAL) for a file time from 2^63 on, which the phone's platform cannot convert
// either (that is year 30828).
bool fileTimeToCalendar(std::uint64_t fileTime, CalendarTime& out);

// False (last error EINVAL) for a field out of range, a day the month does not have, or a year
// outside 1601..30827.
bool calendarToFileTime(const CalendarTime& time, std::uint64_t& out);

// A moment on this machine's local clock (the time zone TZ names), to the second; false when the
// moment has no local time (its year does not fit).
bool localCalendarAt(std::time_t moment, CalendarTime& out);

// This machine's local clock, to the second: what the phone stamps on a message it receives.
CalendarTime localCalendarNow();
