#include "platform/DebugTrace.h"

#include "platform/DebugOutput.h"

namespace {

void appendInteger(std::u16string& out, std::int64_t value, bool zeroPad, std::size_t width)
{
    const bool negative = value < 0;
    // Work in unsigned so that the smallest value negates without overflow.
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::u16string digits;
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);

    const std::size_t length = digits.size() + (negative ? 1 : 0);
    const std::size_t padding = width > length ? width - length : 0;
    if (!zeroPad)
        out.append(padding, u' ');
    if (negative)
        out.push_back(u'-');
    if (zeroPad)
        out.append(padding, u'0');
    out += digits;
}

void appendText(std::u16string& out, std::u16string_view text, std::size_t width)
{
    if (width > text.size())
        out.append(width - text.size(), u' ');
    out += text;
}

} // namespace

bool formatTrace(std::u16string_view pattern, const TraceArg* args, std::size_t argCount,
                 std::u16string& out)
{
    out.clear();
    std::size_t nextArg = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char16_t c = pattern[i];
        if (c != u'%' || i + 1 == pattern.size()) {
            out.push_back(c);
            continue;
        }
        ++i;
        if (pattern[i] == u'%') {
            out.push_back(u'%');
            continue;
        }
        bool zeroPad = false;
        if (pattern[i] == u'0') {
            zeroPad = true;
            ++i;
        }
        std::size_t width = 0;
        while (i < pattern.size() && pattern[i] >= u'0' && pattern[i] <= u'9' && width < 1000) {
            width = width * 10 + (pattern[i] - u'0');
            ++i;
        }
        if (i == pattern.size())
            break;
        const char16_t conversion = pattern[i];
        if (conversion != u's' && conversion != u'd') {
            out.push_back(u'%');
            out.push_back(conversion);
            continue;
        }
        if (nextArg < argCount) {
            const TraceArg& arg = args[nextArg++];
            if (const auto* number = std::get_if<std::int64_t>(&arg))
                appendInteger(out, *number, zeroPad, width);
            else
                appendText(out, std::get<std::u16string_view>(arg), width);
        }
        if (out.size() > kDebugTraceCapacity)
            break;
    }
    if (out.size() > kDebugTraceCapacity) {
        out.clear();
        return false;
    }
    return true;
}

void writeTrace(std::u16string_view pattern, const TraceArg* args, std::size_t argCount)
{
    if (!DebugOutputWanted())
        return;
    std::u16string message;
    if (!formatTrace(pattern, args, argCount, message))
        return;
    message += u"\r\n";
    DebugOutput(message);
}
