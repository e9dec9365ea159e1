#pragma once
// The user's "shop matches a pattern" rule: a wildcard pattern, not a regular expression, so that
// no pattern a user types can make a match take exponential time. * stands for any run of
// characters (also none), ? for exactly one; every other character stands for itself. The pattern
// covers the whole text: "스타벅스*" matches "스타벅스강남" but "벅스*" does not.

#include <string_view>

// Linear in text length times pattern length at worst (the classic greedy star with one backtrack
// point).
bool matchesShopPattern(std::u16string_view pattern, std::u16string_view text);
