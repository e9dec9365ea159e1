#pragma once
// JSON output written straight into a line: a text as a JSON string, escaped exactly as
// nlohmann::json's dump() escapes it (so the answers stay byte for byte what they were): the
// quote, the backslash and the control characters, \b \f \n \r \t by name and the others as
// \u00xx; every other character, non-ASCII included, as it is. The text must be valid UTF-8.

#include <string>
#include <string_view>

void appendJsonString(std::string& out, std::string_view utf8);
