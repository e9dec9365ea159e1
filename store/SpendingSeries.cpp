/*
 * Turns summary rows, one per card and month, into a table of net amounts with cards down and
 * months across. A month becomes one number (year * 12 + month - 1), so placing a row, counting a
 * range and cutting it are plain subtractions. buildSpendingSeries lays out the months first, then
 * gives each row its place, then settles the sorted card list, and only then sizes and fills the
 * amounts.
 */
#include "store/SpendingSeries.h"

#include "platform/DebugTrace.h"
#include "platform/FixedText.h"

#include <algorithm>
#include <chrono>
#include <optional>

namespace {

using std::chrono::year_month_day;

// Digits of a fixed-width number at a position, or nothing when any character is not a digit.
std::optional<int> digitsAt(std::u16string_view text, std::size_t position, std::size_t count)
{
    if (position + count > text.size())
        return std::nullopt;
    int value = 0;
    for (std::size_t i = position; i < position + count; ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return std::nullopt;
        value = value * 10 + (text[i] - u'0');
    }
    return value;
}

// Months counted from year 0, so that a month's place in the range is a subtraction.
int monthNumber(int year, int month) { return year * 12 + (month - 1); }

// The month number a summary row's billDate (YYYY-MM) names.
std::optional<int> monthNumberOf(std::u16string_view billDate)
{
    if (billDate.size() != 7 || billDate[4] != u'-')
        return std::nullopt;
    const auto year = digitsAt(billDate, 0, 4);
    const auto month = digitsAt(billDate, 5, 2);
    // Month 13 must stop here: monthNumber(2024, 13) is 24300, the same as January 2025, so the
    // row would land in a wrong month.
    if (!year || !month || *month < 1 || *month > 12)
        return std::nullopt;
    return monthNumber(*year, *month);
}

std::u16string monthText(int year, int month)
{
    const TraceArg fields[] = {traceArg(year), traceArg(month)};
    std::u16string text;
    formatTrace(u"%04d-%02d", fields, std::size(fields), text);
    return text;
}

std::u16string dayText(int year, int month, unsigned day)
{
    const TraceArg fields[] = {traceArg(year), traceArg(month), traceArg(day)};
    std::u16string text;
    formatTrace(u"%04d-%02d-%02d", fields, std::size(fields), text);
    return text;
}

// Needs from <= to, which buildSpendingSeries checks; a negative count cast to size_t would ask
// for a huge reserve. 2023-11-15 to 2024-02-10 gives 24289 - 24286 + 1 = 4 months.
std::vector<SpendingMonth> monthsOfRange(const year_month_day& from, const year_month_day& to)
{
    const int fromYear = int(from.year());
    const int fromMonth = int(unsigned(from.month()));
    const int count = monthNumber(int(to.year()), int(unsigned(to.month())))
                      - monthNumber(fromYear, fromMonth) + 1;

    std::vector<SpendingMonth> months;
    months.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int number = monthNumber(fromYear, fromMonth) + i;
        const int year = number / 12;
        const int month = number % 12 + 1;
        const unsigned lastOfMonth = unsigned(
            std::chrono::year_month_day_last(std::chrono::year(year),
                                             std::chrono::month_day_last(std::chrono::month(unsigned(month))))
                .day());
        // Only the ends are cut: 2023-11-15 to 2024-02-10 gives 11-15 to 11-30, two whole months,
        // then 02-01 to 02-10. A range within one month is both first and last, so it takes both
        // cuts.
        const unsigned firstDay = i == 0 ? unsigned(from.day()) : 1;
        const unsigned lastDay = i == count - 1 ? unsigned(to.day()) : lastOfMonth;
        months.push_back({year, month, monthText(year, month), dayText(year, month, firstDay),
                          dayText(year, month, lastDay), 0});
    }
    return months;
}

} // namespace

std::optional<year_month_day> parseDay(std::u16string_view text)
{
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-')
        return std::nullopt;
    const auto year = digitsAt(text, 0, 4);
    const auto month = digitsAt(text, 5, 2);
    const auto day = digitsAt(text, 8, 2);
    if (!year || !month || !day)
        return std::nullopt;
    // Construction accepts these numbers unchecked; ok() below is what refuses 2023-02-30 or month
    // 13.
    const year_month_day date{std::chrono::year(*year), std::chrono::month(unsigned(*month)),
                              std::chrono::day(unsigned(*day))};
    return date.ok() ? std::optional(date) : std::nullopt;
}

std::u16string firstDayOfLastMonths(std::u16string_view fromDate, std::u16string_view toDate, int maxMonths)
{
    const auto from = parseDay(fromDate);
    const auto to = parseDay(toDate);
    if (!from || !to || maxMonths < 1)
        return std::u16string(fromDate);
    const int lastNumber = monthNumber(int(to->year()), int(unsigned(to->month())));
    // For a toDate in 2024-02 and 12 months, 24289 - 11 = 24278, which divides back to 2023-03, so
    // the answer is 2023-03-01.
    const int firstKept = lastNumber - (maxMonths - 1);
    // A range that already fits keeps its exact first day, even in mid-month. This also returns
    // before a negative firstKept could reach the division below, as a parsed date's month number
    // is at least 0.
    if (monthNumber(int(from->year()), int(unsigned(from->month()))) >= firstKept)
        return std::u16string(fromDate);
    return dayText(firstKept / 12, firstKept % 12 + 1, 1);
}

SpendingSeries buildSpendingSeries(std::u16string_view fromDate, std::u16string_view toDate,
                                   std::span<const ExpenseSummaryRow> summaryRows)
{
    SpendingSeries series;
    const auto from = parseDay(fromDate);
    const auto to = parseDay(toDate);
    if (from && to && *from <= *to)
        series.months = monthsOfRange(*from, *to);

    // With no months the 0 never stands for a real month: monthCount is 0 too, so the test below
    // turns away every row.
    const int firstNumber = series.months.empty()
                                ? 0
                                : monthNumber(series.months.front().year, series.months.front().month);
    const int monthCount = static_cast<int>(series.months.size());

    // Each row's month first, so that the cards are known before their rows of amounts are made.
    std::vector<int> placeOfRow;
    placeOfRow.reserve(summaryRows.size());
    for (const ExpenseSummaryRow& row : summaryRows) {
        const auto number = monthNumberOf(textOf(row.billDate));
        const int place = number ? *number - firstNumber : -1;
        if (place < 0 || place >= monthCount) {
            // Unplaced rows get an entry as well, so placeOfRow[i] keeps belonging to
            // summaryRows[i] in the second pass.
            placeOfRow.push_back(-1);
            ++series.unplacedRows;
            series.unplacedAmount += row.amount;
            continue;
        }
        placeOfRow.push_back(place);
        series.cardTypes.push_back(row.cardType);
    }
    // The order serves twice: unique removes only neighbouring duplicates, and lower_bound below
    // needs a sorted list.
    std::sort(series.cardTypes.begin(), series.cardTypes.end());
    series.cardTypes.erase(std::unique(series.cardTypes.begin(), series.cardTypes.end()),
                           series.cardTypes.end());

    series.amounts.assign(series.cardTypes.size(),
                          std::vector<std::int64_t>(static_cast<std::size_t>(monthCount), 0));
    for (std::size_t i = 0; i < summaryRows.size(); ++i) {
        if (placeOfRow[i] < 0)
            continue;
        const auto place = static_cast<std::size_t>(placeOfRow[i]);
        // An exact hit, because each placed row put its card in the list in the first pass.
        const auto card = static_cast<std::size_t>(
            std::lower_bound(series.cardTypes.begin(), series.cardTypes.end(), summaryRows[i].cardType)
            - series.cardTypes.begin());
        const std::int64_t sum = summaryRows[i].amount;
        // Adding rather than assigning lets several rows of one card and month combine, and keeps
        // each month's total equal to the sum of its column.
        series.amounts[card][place] += sum;
        series.months[place].total += sum;
    }
    return series;
}
