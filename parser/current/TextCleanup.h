#pragma once
// The clean-up today's card texts need before their words are read, for this recognizer only (the
// 2010 rules read the body as it came):
//   - a trailing forward mark goes as in the 2010 rules;
//   - a first line "[Web발신]", "[WEB발신]" or "[국제발신]" goes (also when the text goes on in the
//     same line after it);
//   - CR goes (a lone CR becomes a line end); full-width forms become their ASCII forms ("（주）" is
//     "(주)", "＊" is "*"), the ideographic space, no-break space and tab become blanks;
//   - blanks at the start and end of every line, and empty lines, go;
//   - an amount glued to what follows ("12,000원(일시불)10/05"), a closing parenthesis glued to a
//     date ("(일시불)10/05") and a country code glued to a shop ("(JP)LAWSON") get a blank between
//     them, so that each is a word of its own.
// The result is written into the caller's buffer; a body longer than the buffer is cut (a body is at
// most 199 code units, so nothing real is in RuleText's buffer).

#include <cstddef>
#include <span>
#include <string_view>

// Gives the length of the cleaned text written at the start of out.
std::size_t cleanMessageText(std::u16string_view body, std::span<char16_t> out);
