/*
 * Converts between UTC counts and file times on the local clock. An iPhone date first becomes Unix
 * milliseconds, which localFileTimeOf then carries through a local calendar time into a file time;
 * unixSecondsOfLocalFileTime goes the other way through mktime and drops the part below a second.
 */
#include "phonesync/ReceiveTime.h"

#include "platform/FileTime.h"

#include <ctime>

namespace {

constexpr std::int64_t kAppleEpochUnixSeconds = 978307200; // 2001-01-01 00:00:00 UTC
constexpr std::int64_t kNanosecondDateFrom = 100'000'000'000;
constexpr std::int64_t kFileTimeTicksPerMillisecond = 10'000;

// Division rounding toward minus infinity, so that a moment before 1970 keeps its second.
std::int64_t floorDivide(std::int64_t value, std::int64_t divisor)
{
    const std::int64_t quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

} // namespace

bool localFileTimeOf(std::int64_t unixMilliseconds, std::uint64_t& fileTime)
{
    const std::int64_t seconds = floorDivide(unixMilliseconds, 1000);
    // Between 0 and 999 even before 1970, because the seconds were rounded down: -1500 gives -2
    // seconds and 500 milliseconds. The cast to unsigned below depends on that.
    const std::int64_t milliseconds = unixMilliseconds - seconds * 1000;
    const auto moment = static_cast<std::time_t>(seconds);
    CalendarTime time;
    // A time_t narrower than 64 bits would cut the value, so it is compared with the original.
    if (static_cast<std::int64_t>(moment) != seconds || !localCalendarAt(moment, time))
        return false;
    std::uint64_t wholeSeconds = 0;
    if (!calendarToFileTime(time, wholeSeconds))
        return false;
    fileTime = wholeSeconds + static_cast<std::uint64_t>(milliseconds) * kFileTimeTicksPerMillisecond;
    return true;
}

bool unixSecondsOfLocalFileTime(std::uint64_t fileTime, std::int64_t& seconds)
{
    CalendarTime time;
    if (!fileTimeToCalendar(fileTime, time))
        return false;
    std::tm local{};
    local.tm_year = time.year - 1900;
    local.tm_mon = time.month - 1;
    local.tm_mday = time.day;
    local.tm_hour = time.hour;
    local.tm_min = time.minute;
    local.tm_sec = time.second;
    // A negative flag lets mktime work out itself whether daylight saving time applied.
    local.tm_isdst = -1;
    const std::time_t moment = std::mktime(&local);
    if (moment == static_cast<std::time_t>(-1) && (local.tm_year != 69 || local.tm_yday != 364))
        return false;
    seconds = static_cast<std::int64_t>(moment);
    return true;
}

std::int64_t unixMillisecondsOfAppleDate(std::int64_t appleDate)
{
    const bool nanoseconds = appleDate >= kNanosecondDateFrom || appleDate <= -kNanosecondDateFrom;
    // The product cannot overflow, since a count of seconds is below 10^11 in magnitude here.
    const std::int64_t milliseconds = nanoseconds ? floorDivide(appleDate, 1'000'000) : appleDate * 1000;
    return milliseconds + kAppleEpochUnixSeconds * 1000;
}
