#include "parser/current/RuleText.h"

#include "parser/current/RcsText.h"
#include "parser/current/TextCleanup.h"
#include "platform/TextConvert.h"

namespace {

// The body in UTF-8 is asked for only when the body may be an RCS message's JSON.
template <typename Utf8>
RuleText ruleTextWith(std::u16string_view body, const Utf8& bodyUtf8)
{
    RuleText text;
    if (mayBeRcsJson(body))
        text.rcs = rcsTextOfJson(bodyUtf8());
    CleanText clean;
    cleanMessageText(text.rcs ? std::u16string_view(*text.rcs) : body, clean);
    text.cleaned = clean.view();
    return text;
}

} // namespace

RuleText ruleTextOfBody(std::u16string_view body)
{
    return ruleTextWith(body, [body] { return toUtf8(body); });
}

const RuleText& ruleTextOf(const ReceivedMessage& message)
{
    std::optional<RuleText>& kept = message.keptRuleText();
    if (!kept)
        kept.emplace(ruleTextWith(message.body(), [&message]() -> const std::string& { return message.bodyUtf8(); }));
    return *kept;
}
