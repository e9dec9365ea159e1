/*
 * Converts between file times and calendar fields by counting whole seconds from 1601, and reads
 * this machine's local clock into the same fields. The two conversions undo each other down to the
 * second, and both refuse bad input before any arithmetic, leaving out untouched.
 */
#include "platform/FileTime.h"

#include "platform/LastError.h"

#include <cerrno>
#include <chrono>
#include <ctime>

namespace {

using namespace std::chrono;

constexpr std::uint64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kSecondsPerDay = 86'400;
// Day 0 of a file time.
constexpr sys_days kFileTimeEpoch = sys_days{year{1601} / January / 1};

} // namespace

bool isCalendarDay(int yearNumber, int monthNumber, int dayNumber)
{
    // Checked before the conversion: chrono's year holds -32767..32767 only, and a month or day
    // outside 0..255 has no value that ok() could refuse.
    if (yearNumber < -32767 || yearNumber > 32767 || monthNumber < 1 || monthNumber > 12 || dayNumber < 1 ||
        dayNumber > 31)
        return false;
    // ok() settles what depends on the month and the leap year, the bounds above having let
    // through any day up to 31.
    return year_month_day{year{yearNumber}, month{static_cast<unsigned>(monthNumber)},
                          day{static_cast<unsigned>(dayNumber)}}
        .ok();
}

bool fileTimeToCalendar(std::uint64_t fileTime, CalendarTime& out)
{
    if (fileTime >= (std::uint64_t{1} << 63)) {
        setLastErrorCode(EINVAL);
        return false;
    }
    // The division drops the part below a second. 900,610,000,000 gives 90,061 seconds: day 1 and
    // 3,661 seconds, so 1601-01-02 01:01:01.
    const std::int64_t seconds = static_cast<std::int64_t>(fileTime / kTicksPerSecond);
    const std::int64_t secondOfDay = seconds % kSecondsPerDay;
    const year_month_day date{kFileTimeEpoch + days{seconds / kSecondsPerDay}};
    out.year = static_cast<int>(date.year());
    out.month = static_cast<int>(static_cast<unsigned>(date.month()));
    out.day = static_cast<int>(static_cast<unsigned>(date.day()));
    out.hour = static_cast<int>(secondOfDay / 3600);
    out.minute = static_cast<int>(secondOfDay / 60 % 60);
    out.second = static_cast<int>(secondOfDay % 60);
    return true;
}

bool calendarToFileTime(const CalendarTime& time, std::uint64_t& out)
{
    // The year bound keeps the result below 2^63, so fileTimeToCalendar takes back each value made
    // here.
    const bool valid = time.year >= 1601 && time.year <= 30827 && isCalendarDay(time.year, time.month, time.day) &&
                       time.hour >= 0 && time.hour <= 23 && time.minute >= 0 && time.minute <= 59 &&
                       time.second >= 0 && time.second <= 59;
    if (!valid) {
        setLastErrorCode(EINVAL);
        return false;
    }
    const sys_days date{year{time.year} / month{static_cast<unsigned>(time.month)} /
                        day{static_cast<unsigned>(time.day)}};
    const std::int64_t dayNumber = (date - kFileTimeEpoch).count();
    // Not negative, since the year is at least 1601, so the cast below keeps the value.
    const std::int64_t seconds = dayNumber * kSecondsPerDay + time.hour * 3600 + time.minute * 60 + time.second;
    out = static_cast<std::uint64_t>(seconds) * kTicksPerSecond;
    return true;
}

bool localCalendarAt(std::time_t moment, CalendarTime& out)
{
    std::tm local{};
    if (!localtime_r(&moment, &local))
        return false;
    // tm counts years from 1900 and months from 0: 124 and 2 mean March 2024.
    out.year = local.tm_year + 1900;
    out.month = local.tm_mon + 1;
    out.day = local.tm_mday;
    out.hour = local.tm_hour;
    out.minute = local.tm_min;
    // A leap second (60) would not convert; the phone's clock never shows one.
    out.second = local.tm_sec > 59 ? 59 : local.tm_sec;
    return true;
}

CalendarTime localCalendarNow()
{
    // Stays all zeros if the conversion fails, a date calendarToFileTime refuses.
    CalendarTime result;
    localCalendarAt(std::time(nullptr), result);
    return result;
}
