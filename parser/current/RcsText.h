#pragma once
// An RCS message that some phones hand to the message store as its JSON instead of its text
// ({"title":"하나카드 승인","description":"[Web발신]\n하나1*8*승인 …"}). Its text is what the
// issuer wrote: the string values of its text members ("title", "text", "description", "body",
// "message", at any depth, in the order they stand), one a line. Read with nlohmann-json; a body
// that is no complete JSON object (or has no such member) is no RCS JSON and gives nothing.

#include <optional>
#include <string>
#include <string_view>

// Whether the body, past blanks and line ends at its start, opens with "{": only such a body is
// read as JSON.
bool mayBeRcsJson(std::u16string_view body);

// The text of a body that mayBeRcsJson, given in UTF-8 (the message's own, read once).
std::optional<std::u16string> rcsTextOfJson(std::string_view bodyUtf8);
