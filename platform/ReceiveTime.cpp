/*
 * Converts between the time forms by way of CalendarTime: texts are parsed into it and formatted
 * from it, and file times are converted to and from it. A text counts as a time only if its shape
 * matches and the file-time conversion accepts it. The time zone enters where a moment or the
 * present clock becomes local time, and where mktime turns local time back into a moment.
 */
#include "platform/ReceiveTime.h"

#include "platform/DebugTrace.h"

#include <ctime>
#include <iterator>

namespace {

constexpr std::size_t kTimeLength = 19; // YYYY/MM/DD HH:MM:SS
constexpr std::int64_t kAppleEpochUnixSeconds = 978307200; // 2001-01-01 00:00:00 UTC
constexpr std::int64_t kNanosecondDateFrom = 100'000'000'000;
constexpr std::int64_t kFileTimeTicksPerMillisecond = 10'000;

// Division rounding toward minus infinity, so that a moment before 1970 keeps its second.
std::int64_t floorDivide(std::int64_t value, std::int64_t divisor)
{
    // C++ division truncates toward zero, so an inexact negative quotient needs one less: -1500 /
    // 1000 gives -1, corrected to -2. The divisor must be positive.
    const std::int64_t quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

std::u16string calendarText(const CalendarTime& time, std::u16string_view pattern)
{
    // The patterns take their values by position, so this order must match the order of their
    // fields.
    const TraceArg fields[] = {traceArg(time.year), traceArg(time.month),  traceArg(time.day),
                               traceArg(time.hour), traceArg(time.minute), traceArg(time.second)};
    std::u16string text;
    formatTrace(pattern, fields, std::size(fields), text);
    return text;
}

} // namespace

std::optional<CalendarTime> storeTimeOf(std::u16string_view text)
{
    if (text.size() != kTimeLength)
        return std::nullopt;
    // Digits where the form has digits, its separators in their places.
    constexpr std::u16string_view kForm = u"9999/99/99 99:99:99";
    for (std::size_t i = 0; i < kTimeLength; ++i) {
        const bool digit = text[i] >= u'0' && text[i] <= u'9';
        if (kForm[i] == u'9' ? !digit : text[i] != kForm[i])
            return std::nullopt;
    }
    // Does no checking of its own: the loop above has proved that these positions hold digits. In
    // "2010/02/28 09:05:07", number(5, 2) reads "02" as 0 * 10 + 2.
    auto number = [&](std::size_t from, std::size_t length) {
        int value = 0;
        for (std::size_t i = from; i < from + length; ++i)
            value = value * 10 + (text[i] - u'0');
        return value;
    };
    const CalendarTime time{number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2), number(17, 2)};
    // A real day and time: no 2010/02/30, no 25:00.
    std::uint64_t fileTime = 0;
    if (!calendarToFileTime(time, fileTime))
        return std::nullopt;
    return time;
}

std::u16string storeTimeText(const CalendarTime& time)
{
    return calendarText(time, u"%04d/%02d/%02d %02d:%02d:%02d");
}

std::u16string expenseTimeText(const CalendarTime& time)
{
    return calendarText(time, u"%04d-%02d-%02d %02d:%02d:%02d");
}

std::optional<std::u16string> expenseTimeOfStoreTime(std::u16string_view storeText)
{
    const std::optional<CalendarTime> time = storeTimeOf(storeText);
    if (!time)
        return std::nullopt;
    return expenseTimeText(*time);
}

std::u16string storeTimeOfFileTime(std::uint64_t fileTime)
{
    CalendarTime time;
    if (!fileTimeToCalendar(fileTime, time))
        return {};
    return storeTimeText(time);
}

std::optional<std::uint64_t> fileTimeOfStoreTime(std::u16string_view storeText)
{
    const std::optional<CalendarTime> time = storeTimeOf(storeText);
    std::uint64_t fileTime = 0;
    // The conversion runs again here because storeTimeOf returns the calendar time and discards
    // the file time it computed.
    if (!time || !calendarToFileTime(*time, fileTime))
        return std::nullopt;
    return fileTime;
}

std::u16string expenseTimeNow() { return expenseTimeText(localCalendarNow()); }

std::uint64_t fileTimeNow()
{
    std::uint64_t fileTime = 0;
    calendarToFileTime(localCalendarNow(), fileTime);
    return fileTime;
}

bool localFileTimeOf(std::int64_t unixMilliseconds, std::uint64_t& fileTime)
{
    const std::int64_t seconds = wholeSecondsOf(unixMilliseconds);
    // Rounding down keeps the remainder within 0 to 999, so it can be cast to unsigned: -1 ms
    // becomes second -1 plus 999 ms.
    const std::int64_t milliseconds = unixMilliseconds - seconds * 1000;
    const auto moment = static_cast<std::time_t>(seconds);
    CalendarTime time;
    // The cast back detects a time_t too narrow for the seconds, which would otherwise name a
    // different moment.
    if (static_cast<std::int64_t>(moment) != seconds || !localCalendarAt(moment, time))
        return false;
    std::uint64_t wholeSeconds = 0;
    if (!calendarToFileTime(time, wholeSeconds))
        return false;
    // CalendarTime carries whole seconds, so the milliseconds are added as ticks afterwards: 999
    // ms adds 9,990,000.
    fileTime = wholeSeconds + static_cast<std::uint64_t>(milliseconds) * kFileTimeTicksPerMillisecond;
    return true;
}

bool unixSecondsOfLocalFileTime(std::uint64_t fileTime, std::int64_t& seconds)
{
    CalendarTime time;
    if (!fileTimeToCalendar(fileTime, time))
        return false;
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so February 2010 is stored as 110 and 1.
    local.tm_year = time.year - 1900;
    local.tm_mon = time.month - 1;
    local.tm_mday = time.day;
    local.tm_hour = time.hour;
    local.tm_min = time.minute;
    local.tm_sec = time.second;
    // A negative value makes mktime work out for itself whether summer time applies on that date.
    local.tm_isdst = -1;
    const std::time_t moment = std::mktime(&local);
    if (moment == static_cast<std::time_t>(-1) && (local.tm_year != 69 || local.tm_yday != 364))
        return false;
    seconds = static_cast<std::int64_t>(moment);
    return true;
}

std::int64_t wholeSecondsOf(std::int64_t unixMilliseconds) { return floorDivide(unixMilliseconds, 1000); }

std::int64_t unixMillisecondsOfAppleDate(std::int64_t appleDate)
{
    // Both units give the same result: 600000000 seconds and 600000000000000000 nanoseconds each
    // become 600000000000 ms before the epoch shift. The limit also keeps the multiplication by
    // 1000 far from overflow.
    const bool nanoseconds = appleDate >= kNanosecondDateFrom || appleDate <= -kNanosecondDateFrom;
    const std::int64_t milliseconds = nanoseconds ? floorDivide(appleDate, 1'000'000) : appleDate * 1000;
    return milliseconds + kAppleEpochUnixSeconds * 1000;
}
