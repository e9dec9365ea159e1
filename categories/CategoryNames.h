#pragma once
// The categories an expense can have out of the box, and the one it has when nothing answers.

#include <span>
#include <string_view>

// What an expense is until a rule, the shop's memory or the brand table says otherwise, and what
// the expenses of a removed category become.
inline constexpr std::u16string_view kUncategorised = u"미분류";

// The default list in the order the user sees it. 미분류 is not part of it: it cannot be renamed
// or removed.
std::span<const std::u16string_view> defaultCategoryNames();

// True when name is one of the default list or 미분류.
bool isDefaultCategory(std::u16string_view name);
