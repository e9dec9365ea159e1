#pragma once
// What teaching and matching share: the text as a layout reads it, and the readers of the variable
// parts. The teacher cuts the example with the same readers the matcher uses, so a layout always
// takes its own example.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace taught {

// The body as today's recognizer reads it (parser/current/RuleText.h): an RCS message's text, cleaned (TextCleanup.h): no
// "[Web발신]" line, one blank between words, "\n" between lines.
std::u16string preparedText(std::u16string_view body);

inline bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
inline bool isBlank(char16_t c) { return c == u' ' || c == u'\n'; }
inline bool isHangul(char16_t c) { return c >= 0xAC00 && c <= 0xD7A3; }
inline bool isLatin(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// The length of a number at pos (digits, thousands commas between digits, a decimal part), or 0.
std::size_t numberLength(std::u16string_view text, std::size_t pos);
// The length of a time at pos ("14:22", "9:05", "14:22:05"), or 0.
std::size_t timeLength(std::u16string_view text, std::size_t pos);
// The length of a date at pos ("03/15", "2024.03.15", "2024-03-15", "3월15일", "03월 15일"), or 0.
std::size_t dateLength(std::u16string_view text, std::size_t pos);

// The won value of a number as numberLength reads it (the decimal part dropped); false when it does
// not fit 32 bits.
bool numberValue(std::u16string_view number, std::int32_t& value);

} // namespace taught
