#pragma once
// UTF-8 <-> UTF-16 at the borders of the core (command line, stderr, file names). Malformed input
// (broken UTF-8, lone surrogates) becomes U+FFFD instead of failing.

#include <string>
#include <string_view>

std::string toUtf8(std::u16string_view text);
// The same into `out`, whose room is used again: for a writer that converts text after text.
void toUtf8(std::u16string_view text, std::string& out);
std::u16string toUtf16(std::string_view text);
