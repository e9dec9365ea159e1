/*
 * Builds CSV text from the inside out: csvRecord passes each field through csvField and joins the
 * results, while spreadsheetText is a separate step that callers apply to a field beforehand.
 */
#include "tools/Csv.h"

std::string csvField(std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string quoted = "\"";
    for (char c : text) {
        // The text a"b comes out as "a""b", quotes included.
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string csvRecord(const std::vector<std::string>& fields)
{
    std::string record;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            record += ',';
        record += csvField(fields[i]);
    }
    record += "\r\n";
    return record;
}

std::string spreadsheetText(std::string_view text)
{
    // The emptiness test comes first because front() on an empty view is undefined.
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos)
        return std::string(1, '\'').append(text);
    return std::string(text);
}
