#include "platform/FileTime.h"

#include "platform/LastError.h"

#include <cerrno>
#include <ctime>

namespace {

constexpr std::uint64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kSecondsPerDay = 86'400;
// Days from 1601-01-01 to 1970-01-01, the epoch of the day arithmetic below.
constexpr std::int64_t kDaysFrom1601To1970 = 134'774;

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms, valid
// for every date a file time can hold).
std::int64_t daysFromCivil(std::int64_t year, int month, int day)
{
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146'097 + dayOfEra - 719'468;
}

void civilFromDays(std::int64_t days, CalendarTime& out)
{
    days += 719'468;
    const std::int64_t era = (days >= 0 ? days : days - 146'096) / 146'097;
    const std::int64_t dayOfEra = days - era * 146'097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    out.day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    out.month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    out.year = static_cast<int>(yearOfEra + era * 400 + (out.month <= 2));
}

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

} // namespace

bool fileTimeToCalendar(std::uint64_t fileTime, CalendarTime& out)
{
    if (fileTime >= (std::uint64_t{1} << 63)) {
        setLastErrorCode(EINVAL);
        return false;
    }
    const std::int64_t seconds = static_cast<std::int64_t>(fileTime / kTicksPerSecond);
    const std::int64_t secondOfDay = seconds % kSecondsPerDay;
    civilFromDays(seconds / kSecondsPerDay - kDaysFrom1601To1970, out);
    out.hour = static_cast<int>(secondOfDay / 3600);
    out.minute = static_cast<int>(secondOfDay / 60 % 60);
    out.second = static_cast<int>(secondOfDay % 60);
    return true;
}

bool calendarToFileTime(const CalendarTime& time, std::uint64_t& out)
{
    const bool valid = time.year >= 1601 && time.year <= 30827 && time.month >= 1 && time.month <= 12 &&
                       time.day >= 1 && time.day <= daysInMonth(time.year, time.month) && time.hour >= 0 &&
                       time.hour <= 23 && time.minute >= 0 && time.minute <= 59 && time.second >= 0 &&
                       time.second <= 59;
    if (!valid) {
        setLastErrorCode(EINVAL);
        return false;
    }
    const std::int64_t days = daysFromCivil(time.year, time.month, time.day) + kDaysFrom1601To1970;
    const std::int64_t seconds = days * kSecondsPerDay + time.hour * 3600 + time.minute * 60 + time.second;
    out = static_cast<std::uint64_t>(seconds) * kTicksPerSecond;
    return true;
}

CalendarTime localCalendarNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    CalendarTime result;
    result.year = local.tm_year + 1900;
    result.month = local.tm_mon + 1;
    result.day = local.tm_mday;
    result.hour = local.tm_hour;
    result.minute = local.tm_min;
    // A leap second (60) would not convert; the phone's clock never shows one.
    result.second = local.tm_sec > 59 ? 59 : local.tm_sec;
    return result;
}
