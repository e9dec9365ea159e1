#include "categories/ShopName.h"

#include <algorithm>
#include <array>

namespace {

bool isHangulSyllable(char16_t c)
{
    return c >= 0xAC00 && c <= 0xD7A3;
}
bool isSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == 0x3000 || c == 0x00A0;
}
bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Full-width ASCII (U+FF01..U+FF5E) as ASCII, Latin small letters as capitals.
char16_t foldCharacter(char16_t c)
{
    if (c >= 0xFF01 && c <= 0xFF5E)
        c = static_cast<char16_t>(c - 0xFF01 + u'!');
    if (c >= u'a' && c <= u'z')
        c = static_cast<char16_t>(c - u'a' + u'A');
    return c;
}

// The marks of a company form that card texts put before or after the name.
constexpr std::array<std::u16string_view, 5> kCompanyMarks = {u"유한회사", u"주식회사", u"(주)", u"(유)", u"㈜"};

void eraseAll(std::u16string& text, std::u16string_view mark)
{
    for (auto at = text.find(mark); at != std::u16string::npos; at = text.find(mark, at))
        text.erase(at, mark.size());
}

// Folds characters and drops the company marks; white space stays, for the branch suffix.
std::u16string foldedWithSpaces(std::u16string_view shop)
{
    std::u16string text;
    text.reserve(shop.size());
    for (char16_t c : shop)
        text.push_back(isSpace(c) ? u' ' : foldCharacter(c));
    for (auto mark : kCompanyMarks)
        eraseAll(text, mark);
    return text;
}

std::u16string withoutSpaces(std::u16string text)
{
    std::erase_if(text, isSpace);
    return text;
}

// The length of a branch suffix at the end of text (0 when there is none): two to five Hangul
// syllables ending in 점, preceded by a space or by a Latin letter or digit, with something left
// before it.
std::size_t branchSuffixLength(std::u16string_view text)
{
    if (text.empty() || text.back() != u'점')
        return 0;
    std::size_t start = text.size();
    while (start > 0 && isHangulSyllable(text[start - 1]))
        --start;
    const std::size_t length = text.size() - start;
    if (length < 2 || length > 5 || start == 0)
        return 0;
    const char16_t before = text[start - 1];
    const bool setApart = isSpace(before) || isDigit(before) || (before >= u'A' && before <= u'Z');
    if (!setApart)
        return 0;
    const auto rest = text.substr(0, start);
    const bool somethingLeft = std::ranges::any_of(rest, [](char16_t c) { return !isSpace(c); });
    return somethingLeft ? length : 0;
}

} // namespace

std::u16string shopMatchText(std::u16string_view shop)
{
    return withoutSpaces(foldedWithSpaces(shop));
}

std::u16string shopMemoryKey(std::u16string_view shop)
{
    std::u16string text = foldedWithSpaces(shop);
    while (!text.empty() && isSpace(text.back()))
        text.pop_back();
    text.resize(text.size() - branchSuffixLength(text));
    std::erase_if(text, [](char16_t c) { return isSpace(c) || isDigit(c); });
    return text;
}
