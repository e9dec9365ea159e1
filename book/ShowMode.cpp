#include "book/ShowMode.h"

#include <cstdlib>
#include <string_view>

int requestedShowMode()
{
    const char* value = std::getenv("QUILLET_SHOW_MODE");
    if (!value)
        return 0;
    int mode = 0;
    for (const char c : std::string_view(value)) {
        if (c < '0' || c > '9' || mode > 100000)
            return 0;
        mode = mode * 10 + (c - '0');
    }
    return mode;
}
