#pragma once
// Fixed-width UTF-16 text fields of the phone's records (char16_t arrays). Every copy into such a
// field goes through copyText: it keeps at most the width less one code unit and always terminates,
// so nothing is ever written past a field.

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <type_traits>

template <std::size_t Width>
void copyText(char16_t (&field)[Width], std::u16string_view source)
{
    static_assert(Width > 0, "a text field needs room for its terminator");
    const std::size_t length = std::min(source.size(), Width - 1);
    std::copy_n(source.data(), length, field);
    field[length] = u'\0';
}

// The text of a field up to its terminator (or its whole width if a terminator is missing).
template <std::size_t Width>
std::u16string_view textOf(const char16_t (&field)[Width])
{
    const char16_t* end = std::find(field, field + Width, u'\0');
    return std::u16string_view(field, static_cast<std::size_t>(end - field));
}

// A terminated UTF-16 text that is not a field, such as a column from the database. A template
// only for pointers: as a plain function it would be chosen for a field too (an array converts to a
// pointer as well as it binds to a reference, and a plain function wins a tie with a template), and
// a field without its terminator would then be read past its end.
template <typename Pointer>
    requires std::is_same_v<Pointer, const char16_t*> || std::is_same_v<Pointer, char16_t*>
std::u16string_view textOf(Pointer text)
{
    return text ? std::u16string_view(text) : std::u16string_view();
}

// The text without blanks, tabs and line ends (" \t\r\n") at either end, the rest as it is.
inline std::u16string_view withoutEdgeBlanks(std::u16string_view text)
{
    constexpr std::u16string_view kBlanks = u" \t\r\n";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::u16string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}
