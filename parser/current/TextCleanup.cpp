#include "parser/current/TextCleanup.h"

#include "parser/CardSmsParser.h"

#include <algorithm>

namespace {

constexpr char16_t kWon = u'원';

// Full-width ASCII forms and the blanks of other widths, as the plain characters they stand for.
char16_t plainForm(char16_t c)
{
    if (c < 0x00A0)
        return c == u'\t' || c == u'\v' || c == u'\f' ? u' ' : c;
    if (c >= 0xFF01 && c <= 0xFF5E)
        return static_cast<char16_t>(c - 0xFEE0);
    return c == 0x3000 || c == 0x00A0 ? u' ' : c;
}

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool isUpper(char16_t c) { return c >= u'A' && c <= u'Z'; }

// The text so far ends in a country code in parentheses ("(JP)"), which the shop name of an
// overseas approval may follow without a blank.
bool closesCountryCode(const char16_t* text, std::size_t n)
{
    return n >= 4 && text[n - 1] == u')' && isUpper(text[n - 2]) && isUpper(text[n - 3]) && text[n - 4] == u'(';
}

// The digits at pos are a date or a time ("(일시불)10/05", "[일시불.승인(0157)]04/06"), not the rest
// of a name ("지에스(GS)25 역삼점").
bool dateOrTimeAt(std::u16string_view text, std::size_t pos)
{
    while (pos < text.size() && isDigit(text[pos]))
        ++pos;
    return pos + 1 < text.size() && (text[pos] == u'/' || text[pos] == u':') && isDigit(text[pos + 1]);
}

char16_t asciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

// The length of a sending mark at the start of the text ("[Web발신]" in any case, or a reply mark
// "RE:" that some phones put before a text they show in a conversation), or 0.
std::size_t sendingMarkLength(std::u16string_view text)
{
    static constexpr std::u16string_view kMarks[] = {u"[web발신]", u"[국제발신]", u"re:"};
    if (text.empty() || (text.front() != u'[' && asciiLower(text.front()) != u'r'))
        return 0;
    for (const std::u16string_view mark : kMarks) {
        if (text.size() < mark.size())
            continue;
        if (std::equal(mark.begin(), mark.end(), text.begin(),
                       [](char16_t m, char16_t t) { return m == asciiLower(t); }))
            return mark.size();
    }
    return 0;
}

} // namespace

// The text without the blanks and line ends at its start and without a sending mark there.
std::u16string_view withoutSendingMark(std::u16string_view text)
{
    const auto skipBlanks = [&text]() {
        while (!text.empty() && (plainForm(text.front()) == u' ' || text.front() == u'\r' || text.front() == u'\n'))
            text.remove_prefix(1);
    };
    skipBlanks();
    // "RE:\n[Web발신]\n…": both marks go.
    for (std::size_t mark = sendingMarkLength(text); mark > 0; mark = sendingMarkLength(text)) {
        text.remove_prefix(mark);
        skipBlanks();
    }
    return text;
}

std::size_t cleanMessageText(std::u16string_view body, std::span<char16_t> out)
{
    const std::u16string_view text = withoutSendingMark(withoutForwardMark(body));
    std::size_t n = 0;
    bool lineHasText = false;
    bool pendingBlank = false;
    // Room for one character and a blank before it.
    for (std::size_t i = 0; i < text.size() && n + 2 <= out.size(); ++i) {
        char16_t c = plainForm(text[i]);
        if (c == u'\r') {
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                continue;
            c = u'\n';
        }
        if (c == u' ') {
            pendingBlank = lineHasText;
            continue;
        }
        if (c == u'\n') {
            if (lineHasText)
                out[n++] = u'\n';
            lineHasText = false;
            pendingBlank = false;
            continue;
        }
        if (!pendingBlank && lineHasText && n >= 2) {
            const char16_t last = out[n - 1];
            if (last == kWon)
                pendingBlank = isDigit(out[n - 2]) && c != u')' && c != u']' && c != u',';
            else if (last == u')' || last == u']')
                pendingBlank = isDigit(c) ? dateOrTimeAt(text, i) : closesCountryCode(out.data(), n);
        }
        if (pendingBlank)
            out[n++] = u' ';
        pendingBlank = false;
        out[n++] = c;
        lineHasText = true;
    }
    if (n > 0 && out[n - 1] == u'\n')
        --n;
    return n;
}
