#pragma once
// DebugTrace: one formatted message to the debug output, followed by a carriage return and a line
// feed. The message is formatted into room for 259 characters; a message that does not fit is
// dropped whole, so a trace is never cut in the middle.
//
// Patterns know %s (text), %d (integer), an optional '0' flag and width (%02d), and %%. Arguments
// are typed at compile time, so a wrong argument kind cannot read past anything: a %s given a
// number prints the number, a conversion without an argument prints nothing.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

constexpr std::size_t kDebugTraceCapacity = 259;

using TraceArg = std::variant<std::int64_t, std::u16string_view>;

inline TraceArg traceArg(std::u16string_view text) { return text; }
inline TraceArg traceArg(const char16_t* text) { return std::u16string_view(text ? text : u""); }
inline TraceArg traceArg(const std::u16string& text) { return std::u16string_view(text); }
template <typename Int>
    requires std::is_integral_v<Int>
TraceArg traceArg(Int value) { return static_cast<std::int64_t>(value); }

// Formats without writing; gives false (and an empty text) when the result exceeds the capacity.
bool formatTrace(std::u16string_view pattern, const TraceArg* args, std::size_t argCount,
                 std::u16string& out);

void writeTrace(std::u16string_view pattern, const TraceArg* args, std::size_t argCount);

template <typename... Args>
void DebugTrace(std::u16string_view pattern, const Args&... args)
{
    if constexpr (sizeof...(Args) == 0) {
        writeTrace(pattern, nullptr, 0);
    } else {
        const TraceArg packed[] = {traceArg(args)...};
        writeTrace(pattern, packed, sizeof...(Args));
    }
}
