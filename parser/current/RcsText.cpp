/*
 * Pulls the readable text out of a JSON message body: a cheap look at the first character decides
 * whether parsing is worthwhile, then a recursive walk gathers the strings.
 */
#include "parser/current/RcsText.h"

#include "platform/TextConvert.h"

#include <nlohmann/json.hpp>

#include <array>

namespace {

constexpr std::array<std::string_view, 5> kTextMembers = {"title", "text", "description", "body", "message"};

bool isTextMember(std::string_view key)
{
    for (const std::string_view member : kTextMembers)
        if (key == member)
            return true;
    return false;
}

// Appends depth first: {"title":"A","card":{"body":"B"}} gives "A\nB". A string standing directly
// in an array has no key and is dropped.
void collectTexts(const nlohmann::ordered_json& value, std::string& text)
{
    if (value.is_array()) {
        for (const auto& element : value)
            collectTexts(element, text);
        return;
    }
    if (!value.is_object())
        return;
    // ordered_json keeps members as written; plain json would sort them by key and reorder the
    // lines.
    for (const auto& [key, member] : value.items()) {
        if (member.is_string() && isTextMember(key)) {
            if (!text.empty())
                text += '\n';
            text += member.get<std::string>();
        } else {
            collectTexts(member, text);
        }
    }
}

} // namespace

bool mayBeRcsJson(std::u16string_view body)
{
    while (!body.empty() && (body.front() == u' ' || body.front() == u'\n' || body.front() == u'\r'))
        body.remove_prefix(1);
    return !body.empty() && body.front() == u'{';
}

std::optional<std::u16string> rcsTextOfJson(std::string_view bodyUtf8)
{
    // With exceptions off, a cut-off body comes back discarded instead of throwing.
    const nlohmann::ordered_json document = nlohmann::ordered_json::parse(bodyUtf8, nullptr, false);
    if (document.is_discarded() || !document.is_object())
        return std::nullopt;
    std::string text;
    collectTexts(document, text);
    // On nullopt, fillRuleText cleans the raw body instead.
    if (text.empty())
        return std::nullopt;
    return toUtf16(text);
}
