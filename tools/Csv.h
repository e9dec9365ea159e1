#pragma once
// CSV as RFC 4180 has it, for spreadsheets: a field holding a comma, a double quote, a carriage
// return or a line feed is quoted and its quotes doubled; every record ends with CR LF.

#include <string>
#include <string_view>
#include <vector>

std::string csvField(std::string_view text);
std::string csvRecord(const std::vector<std::string>& fields);

// A text that came from outside (a shop name, a message) made safe to open in a spreadsheet: one
// that begins like a formula (=, +, -, @, tab, carriage return) gets a leading apostrophe, so the
// spreadsheet shows it as text instead of running it. Numbers are written as they are.
std::string spreadsheetText(std::string_view text);
