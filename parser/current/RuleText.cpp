#include "parser/current/RuleText.h"

#include "parser/current/RcsText.h"
#include "parser/current/TextCleanup.h"
#include "platform/TextConvert.h"

namespace {

// Filled in place: the text's buffer is not copied. The body in UTF-8 is asked for only when the
// body may be an RCS message's JSON.
template <typename Utf8>
void fillRuleText(std::u16string_view body, const Utf8& bodyUtf8, RuleText& text)
{
    if (mayBeRcsJson(body))
        text.rcs = rcsTextOfJson(bodyUtf8());
    text.size = cleanMessageText(text.rcs ? std::u16string_view(*text.rcs) : body, text.buffer);
}

} // namespace

RuleText ruleTextOfBody(std::u16string_view body)
{
    RuleText text;
    fillRuleText(body, [body] { return toUtf8(body); }, text);
    return text;
}

const RuleText& ruleTextOf(const ReceivedMessage& message)
{
    std::optional<RuleText>& kept = message.keptRuleText();
    if (!kept)
        fillRuleText(message.body(), [&message]() -> const std::string& { return message.bodyUtf8(); }, kept.emplace());
    return *kept;
}
