#pragma once
// Days and months of the bills. A day is a std::chrono::sys_days, a month a year_month; texts are
// the store's "YYYY-MM-DD" (the first ten characters of an expense's time) and "YYYY-MM".

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

using Day = std::chrono::sys_days;
using Month = std::chrono::year_month;

// The day of "YYYY-MM-DD…"; nothing when the first ten characters are no valid date.
std::optional<Day> dayOf(std::u16string_view text);
std::optional<Day> dayOf(std::string_view text);
// "YYYY-MM"; nothing when it is no month of the years 1900 to 9999.
std::optional<Month> monthOf(std::string_view text);

std::string dayText(Day day); // "2026-03-14"
std::string monthText(Month month); // "2026-03"

int daysInMonth(Month month);
// The given day of the month, or the month's last day when the month is shorter.
Day dayOfMonthOrLast(Month month, int day);
Month monthOfDay(Day day);
