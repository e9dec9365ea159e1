#include "cards/CardCalendar.h"

#include <cstdio>

using namespace std::chrono;

namespace {

bool digits(std::string_view text)
{
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

int number(std::string_view text)
{
    int value = 0;
    for (const char c : text)
        value = value * 10 + (c - '0');
    return value;
}

} // namespace

std::optional<Day> dayOf(std::string_view text)
{
    if (text.size() < 10 || text[4] != '-' || text[7] != '-' || !digits(text.substr(0, 4)) ||
        !digits(text.substr(5, 2)) || !digits(text.substr(8, 2)))
        return std::nullopt;
    const year_month_day date {year {number(text.substr(0, 4))}, month {static_cast<unsigned>(number(text.substr(5, 2)))},
                               day {static_cast<unsigned>(number(text.substr(8, 2)))}};
    if (!date.ok())
        return std::nullopt;
    return sys_days {date};
}

std::optional<Day> dayOf(std::u16string_view text)
{
    if (text.size() < 10)
        return std::nullopt;
    char narrow[10];
    for (int i = 0; i < 10; ++i) {
        if (text[i] > 0x7f)
            return std::nullopt;
        narrow[i] = static_cast<char>(text[i]);
    }
    return dayOf(std::string_view {narrow, 10});
}

std::optional<Month> monthOf(std::string_view text)
{
    if (text.size() != 7 || text[4] != '-' || !digits(text.substr(0, 4)) || !digits(text.substr(5, 2)))
        return std::nullopt;
    const int y = number(text.substr(0, 4));
    const unsigned m = static_cast<unsigned>(number(text.substr(5, 2)));
    const Month result {year {y}, month {m}};
    if (y < 1900 || !result.ok())
        return std::nullopt;
    return result;
}

std::string dayText(Day day)
{
    const year_month_day date {day};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()));
    return text;
}

std::string monthText(Month value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u", static_cast<int>(value.year()), static_cast<unsigned>(value.month()));
    return text;
}

int daysInMonth(Month value)
{
    return static_cast<int>(static_cast<unsigned>(year_month_day_last {value.year(), month_day_last {value.month()}}.day()));
}

Day dayOfMonthOrLast(Month value, int dayNumber)
{
    const int last = daysInMonth(value);
    const unsigned d = static_cast<unsigned>(dayNumber < 1 ? 1 : (dayNumber > last ? last : dayNumber));
    return sys_days {value / day {d}};
}

Month monthOfDay(Day value)
{
    const year_month_day date {value};
    return date.year() / date.month();
}
