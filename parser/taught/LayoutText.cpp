/*
 * Reads the variable parts of a prepared text by position: each length reader looks at pos and
 * answers how many characters the part takes, with 0 meaning that no such part starts there. The
 * readers overlap, since the "14" of "14:22" is a number too, so a caller that tells parts apart
 * has to ask for a time and a date before a number. They keep no state between calls.
 */
#include "parser/taught/LayoutText.h"

#include "parser/current/RuleText.h"

#include <limits>

namespace taught {

namespace {

// The limit doubles as a length test: asking for one digit more than is allowed exposes a run that
// is too long.
std::size_t digitsFrom(std::u16string_view text, std::size_t pos, std::size_t most)
{
    std::size_t count = 0;
    while (pos + count < text.size() && count < most && isDigit(text[pos + count]))
        ++count;
    return count;
}

// Takes digits only and does not check for overflow; dateLength passes at most four.
int partValue(std::u16string_view digits)
{
    int value = 0;
    for (const char16_t c : digits)
        value = value * 10 + (c - u'0');
    return value;
}

bool digitAt(std::u16string_view text, std::size_t pos)
{
    return pos < text.size() && isDigit(text[pos]);
}

} // namespace

std::u16string preparedText(std::u16string_view body) { return std::u16string(ruleTextOfBody(body).cleaned()); }

std::size_t numberLength(std::u16string_view text, std::size_t pos)
{
    if (!digitAt(text, pos))
        return 0;
    std::size_t end = pos;
    // A comma counts only with a digit after it, so "5,000,승인" gives 5.
    while (end < text.size() && (isDigit(text[end]) || (text[end] == u',' && digitAt(text, end + 1) && end > pos)))
        ++end;
    if (end + 1 < text.size() && text[end] == u'.' && isDigit(text[end + 1])) {
        ++end;
        while (end < text.size() && isDigit(text[end]))
            ++end;
    }
    return end - pos;
}

std::size_t timeLength(std::u16string_view text, std::size_t pos)
{
    // No time starts in the middle of a number, so "114:22" holds none at position 1.
    if (pos > 0 && isDigit(text[pos - 1]))
        return 0;
    const std::size_t hours = digitsFrom(text, pos, 2);
    if (hours == 0 || pos + hours >= text.size() || text[pos + hours] != u':')
        return 0;
    std::size_t end = pos + hours + 1;
    if (digitsFrom(text, end, 3) != 2)
        return 0;
    end += 2;
    // Seconds are optional: "14:22:5" still gives the 5 characters of "14:22".
    if (end < text.size() && text[end] == u':' && digitsFrom(text, end + 1, 3) == 2)
        end += 3;
    return end - pos;
}

std::size_t dateLength(std::u16string_view text, std::size_t pos)
{
    if (pos > 0 && isDigit(text[pos - 1]))
        return 0;
    const std::size_t first = digitsFrom(text, pos, 5);
    if (first == 0 || first > 4)
        return 0;
    std::size_t end = pos + first;
    // "3월15일", "03월 15일"
    if (first <= 2 && end < text.size() && text[end] == u'월') {
        std::size_t day = end + 1;
        if (day < text.size() && text[day] == u' ')
            ++day;
        const std::size_t digits = digitsFrom(text, day, 3);
        if (digits == 0 || digits > 2 || day + digits >= text.size() || text[day + digits] != u'일')
            return 0;
        return day + digits + 1 - pos;
    }
    // "03/15", "2024.03.15", "2024-03-15": parts of one or two digits after the first, one separator.
    if (end >= text.size())
        return 0;
    const char16_t separator = text[end];
    if (separator != u'/' && separator != u'.' && separator != u'-')
        return 0;
    std::size_t parts = 1;
    int values[3] = {partValue(text.substr(pos, first)), 0, 0};
    // Each further part needs the first separator again, so "03/15-2" ends after "03/15".
    while (parts < 3 && end < text.size() && text[end] == separator) {
        const std::size_t digits = digitsFrom(text, end + 1, 3);
        if (digits == 0 || digits > 2)
            break;
        values[parts] = partValue(text.substr(end + 1, digits));
        end += 1 + digits;
        ++parts;
    }
    // A year needs a month and a day ("2024.03.15"); otherwise a month and a day ("03/15"), so that
    // a decimal such as "12.50" is no date.
    const bool yearFirst = first == 4 && parts == 3;
    const bool monthFirst = first <= 2 && parts >= 2;
    if (!yearFirst && !monthFirst)
        return 0;
    const int month = yearFirst ? values[1] : values[0];
    const int day = yearFirst ? values[2] : values[1];
    // "12.50" gets this far as month 12 and day 50, and fails on the day.
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return 0;
    return end - pos;
}

bool numberValue(std::u16string_view number, std::int32_t& value)
{
    std::int64_t total = 0;
    for (const char16_t c : number) {
        if (c == u'.')
            break;
        if (!isDigit(c))
            continue;
        // The sum is checked after each digit, so the 64-bit total cannot overflow. "12,500.75"
        // gives 12500.
        total = total * 10 + (c - u'0');
        if (total > std::numeric_limits<std::int32_t>::max())
            return false;
    }
    value = static_cast<std::int32_t>(total);
    return true;
}

} // namespace taught
