/*
 * Appends a text to a growing output as a quoted JSON string, copying each plain run whole and
 * then writing the escape for the byte that ended it.
 */
#include "tools/JsonText.h"

#include <algorithm>

namespace {

// Takes unsigned char because a UTF-8 byte from 0x80 up is negative in a signed char and would
// pass the below-0x20 test.
bool needsEscape(unsigned char c) { return c < 0x20 || c == '"' || c == '\\'; }

} // namespace

void appendJsonString(std::string& out, std::string_view utf8)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    auto plainFrom = utf8.begin();
    while (plainFrom != utf8.end()) {
        // Runs of characters that need nothing go in whole.
        const auto special = std::find_if(plainFrom, utf8.end(), [](char c) { return needsEscape(static_cast<unsigned char>(c)); });
        out.append(plainFrom, special);
        if (special == utf8.end())
            break;
        const auto c = static_cast<unsigned char>(*special);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            out += "\\u00";
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
            break;
        }
        plainFrom = special + 1;
    }
    out.push_back('"');
}
