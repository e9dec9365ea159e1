#pragma once
// UTF-8 <-> UTF-16 at the borders of the core (command line, stderr, file names). Malformed input
// (broken UTF-8, lone surrogates) becomes U+FFFD instead of failing.

#include <string>
#include <string_view>

std::string toUtf8(std::u16string_view text);
std::u16string toUtf16(std::string_view text);
