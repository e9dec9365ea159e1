/*
 * Reads the start mode from the environment, accepting only a value that parses to its end: "6"
 * gives 6, "6x" gives kShowModeNormal.
 */
#include "platform/ShowMode.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

int startupShowMode()
{
    const char* value = std::getenv(kShowModeVariable);
    if (!value)
        return kShowModeNormal;
    const char* end = value + std::strlen(value);
    int mode = 0;
    const auto [last, error] = std::from_chars(value, end, mode);
    if (error != std::errc() || last != end || last == value)
        return kShowModeNormal;
    return mode;
}
