#pragma once
// A card's usage period (이용기간): the days whose purchases the bill of a payment month takes.
//
// A period starts on startDay of the month monthsBefore months before the payment month and ends
// the day before the next period starts: start 1, one month before, is 전월 1일 ~ 전월 말일; start
// 12, one month before, is 전월 12일 ~ 당월 11일. When a month lacks the day before the start day
// (February's 29th to 31st, a 30-day month's 31st), the period ends on that month's last day and
// the next starts on the 1st of the month after, as the issuers publish it. So the periods of a
// card meet without a gap or an overlap, February and leap years included.

#include "cards/CardCalendar.h"

#include <string>

struct UsagePeriod {
    int startDay = 1; // 1 to 31
    int monthsBefore = 1; // 1 (전월) or 2 (전전월)
    bool operator==(const UsagePeriod&) const = default;
};

// The limits a period read from a user or a file must keep.
bool isValidPeriod(const UsagePeriod& period);
inline constexpr int kLatestPaymentDay = 31;

struct DayRange {
    Day from;
    Day to; // inclusive
    bool contains(Day day) const { return from <= day && day <= to; }
};

DayRange usageRange(Month paymentMonth, const UsagePeriod& period);
// The payment month whose bill takes a purchase of that day.
Month paymentMonthFor(Day day, const UsagePeriod& period);
// "전월 12일 ~ 당월 11일", "전월 1일 ~ 전월 말일", "전전월 18일 ~ 전월 17일": as the issuers write it.
std::u16string periodText(const UsagePeriod& period);

// The payment day in that month (the month's last day when the month is shorter).
Day dueDay(Month paymentMonth, int paymentDay);
