#include "cards/ExpenseTerms.h"

#include <array>

namespace {

using namespace std::string_view_literals;

constexpr int kLongestInstalment = 60;

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}
bool isUpperLatin(char16_t c)
{
    return c >= u'A' && c <= u'Z';
}

// The number written just before `end` (digits only), or -1.
int numberBefore(std::u16string_view text, std::size_t end)
{
    std::size_t begin = end;
    while (begin > 0 && isDigit(text[begin - 1]) && end - begin < 3)
        --begin;
    if (begin == end || (begin > 0 && isDigit(text[begin - 1])))
        return -1;
    int value = 0;
    for (std::size_t i = begin; i < end; ++i)
        value = value * 10 + (text[i] - u'0');
    return value;
}

int numberAfter(std::u16string_view text, std::size_t begin)
{
    std::size_t end = begin;
    while (end < text.size() && isDigit(text[end]) && end - begin < 3)
        ++end;
    if (end == begin || (end < text.size() && isDigit(text[end])))
        return -1;
    int value = 0;
    for (std::size_t i = begin; i < end; ++i)
        value = value * 10 + (text[i] - u'0');
    return value;
}

bool isInstalmentCount(int months)
{
    return months >= 2 && months <= kLongestInstalment;
}

constexpr std::array kCurrencies = {u"USD"sv, u"JPY"sv, u"EUR"sv, u"CNY"sv, u"GBP"sv, u"HKD"sv, u"SGD"sv, u"AUD"sv,
                                    u"CAD"sv, u"THB"sv, u"VND"sv, u"PHP"sv, u"TWD"sv, u"CHF"sv, u"NZD"sv, u"MYR"sv,
                                    u"IDR"sv, u"RUB"sv, u"AED"sv, u"INR"sv, u"MOP"sv, u"MXN"sv, u"SEK"sv, u"NOK"sv,
                                    u"DKK"sv, u"CZK"sv, u"HUF"sv, u"PLN"sv, u"TRY"sv, u"ZAR"sv};

bool isNumberChar(char16_t c)
{
    return isDigit(c) || c == u',' || c == u'.';
}

// The number that starts at `begin` (digits, group commas, one decimal point), without commas.
std::u16string numberFrom(std::u16string_view text, std::size_t begin, std::size_t end)
{
    std::u16string number;
    for (std::size_t i = begin; i < end; ++i) {
        if (text[i] != u',')
            number += text[i];
    }
    // "25.99" or "1200"; a stray point or comma at an edge is no number.
    if (number.empty() || !isDigit(number.front()) || !isDigit(number.back()) ||
        number.find(u'.') != number.rfind(u'.'))
        return {};
    return number;
}

std::optional<ForeignAmount> amountAround(std::u16string_view text, std::size_t at, std::u16string_view currency)
{
    // Before the code: "12.50USD(US)", "1,234.00 RUB" (a date may follow there: "RUB 11/05").
    std::size_t end = at;
    while (end > 0 && text[end - 1] == u' ')
        --end;
    std::size_t begin = end;
    while (begin > 0 && isNumberChar(text[begin - 1]))
        --begin;
    if (std::u16string number = numberFrom(text, begin, end); !number.empty())
        return ForeignAmount {std::u16string(currency), number};
    // After it: "USD 25.99", "USD89.53"; never a date or a time ("11/05", "10:00").
    begin = at + currency.size();
    while (begin < text.size() && text[begin] == u' ')
        ++begin;
    end = begin;
    while (end < text.size() && isNumberChar(text[end]))
        ++end;
    if (end < text.size() && (text[end] == u'/' || text[end] == u':'))
        return std::nullopt;
    if (std::u16string number = numberFrom(text, begin, end); !number.empty())
        return ForeignAmount {std::u16string(currency), number};
    return std::nullopt;
}

} // namespace

int readInstalmentMonths(std::u16string_view text)
{
    // "할부(11)": the Lotte layouts' count in brackets.
    for (auto at = text.find(u"할부("sv); at != std::u16string_view::npos; at = text.find(u"할부("sv, at + 1)) {
        const int months = numberAfter(text, at + 3);
        if (isInstalmentCount(months))
            return months;
    }
    // "03개월", "(03개월)", "할부 3개월", "할부:12개월", "[10개월.승인]", "3개월 무이자".
    for (auto at = text.find(u"개월"sv); at != std::u16string_view::npos; at = text.find(u"개월"sv, at + 1)) {
        std::size_t end = at;
        while (end > 0 && text[end - 1] == u' ')
            --end;
        const int months = numberBefore(text, end);
        if (isInstalmentCount(months))
            return months;
    }
    return 1;
}

std::optional<ForeignAmount> readForeignAmount(std::u16string_view text)
{
    for (std::size_t at = 0; at + 3 <= text.size(); ++at) {
        if (!isUpperLatin(text[at]))
            continue;
        // A code stands apart from other Latin capitals: "USDT" or "XUSD" is no currency.
        if ((at > 0 && isUpperLatin(text[at - 1])) || (at + 3 < text.size() && isUpperLatin(text[at + 3])))
            continue;
        const std::u16string_view code = text.substr(at, 3);
        for (const std::u16string_view currency : kCurrencies) {
            if (code == currency) {
                if (auto found = amountAround(text, at, currency))
                    return found;
            }
        }
    }
    return std::nullopt;
}

ExpenseTerms readExpenseTerms(std::u16string_view text)
{
    return {readInstalmentMonths(text), readForeignAmount(text)};
}

std::u16string foreignAmountText(const ForeignAmount& foreign)
{
    const std::size_t point = foreign.amount.find(u'.');
    const std::u16string whole = foreign.amount.substr(0, point);
    std::u16string grouped;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += u',';
        grouped += whole[i];
    }
    if (point != std::u16string::npos)
        grouped += foreign.amount.substr(point);
    return foreign.currency + u" " + grouped;
}

std::optional<std::u16string> plainForeignNumber(std::u16string_view typed)
{
    std::u16string number = numberFrom(typed, 0, typed.size());
    for (const char16_t c : typed) {
        if (!isNumberChar(c))
            return std::nullopt;
    }
    if (number.empty() || number.find_first_not_of(u"0.") == std::u16string::npos)
        return std::nullopt;
    return number;
}
