#include "cards/UsagePeriod.h"

using namespace std::chrono;

namespace {

// The first day of the period that starts in month `start`.
Day periodStart(Month start, int startDay)
{
    if (startDay <= 1)
        return sys_days {start / day {1}};
    // The previous period ends on the day before the start day, or on the month's last day.
    return dayOfMonthOrLast(start, startDay - 1) + days {1};
}

} // namespace

bool isValidPeriod(const UsagePeriod& period)
{
    return period.startDay >= 1 && period.startDay <= 31 && period.monthsBefore >= 1 && period.monthsBefore <= 2;
}

DayRange usageRange(Month paymentMonth, const UsagePeriod& period)
{
    const Month start = paymentMonth - months {period.monthsBefore};
    return {periodStart(start, period.startDay), periodStart(start + months {1}, period.startDay) - days {1}};
}

Month paymentMonthFor(Day day, const UsagePeriod& period)
{
    const Month guess = monthOfDay(day) + months {period.monthsBefore};
    for (const Month candidate : {guess, guess - months {1}, guess + months {1}}) {
        if (usageRange(candidate, period).contains(day))
            return candidate;
    }
    return guess; // unreachable: the periods cover every day
}

Day dueDay(Month paymentMonth, int paymentDay)
{
    return dayOfMonthOrLast(paymentMonth, paymentDay);
}

std::u16string periodText(const UsagePeriod& period)
{
    const auto monthWord = [](int monthsBefore) -> std::u16string {
        return monthsBefore >= 2 ? u"전전월" : monthsBefore == 1 ? u"전월" : u"당월";
    };
    const auto number = [](int value) {
        std::u16string text;
        for (const char c : std::to_string(value))
            text += static_cast<char16_t>(c);
        return text;
    };
    const std::u16string from = monthWord(period.monthsBefore) + u" " + number(period.startDay) + u"일";
    if (period.startDay <= 1)
        return from + u" ~ " + monthWord(period.monthsBefore) + u" 말일";
    return from + u" ~ " + monthWord(period.monthsBefore - 1) + u" " + number(period.startDay - 1) + u"일";
}
