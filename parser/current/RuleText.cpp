#include "parser/current/RuleText.h"

#include "parser/current/RcsText.h"
#include "parser/current/TextCleanup.h"

RuleText ruleTextOfBody(std::u16string_view body)
{
    RuleText text;
    text.rcs = rcsMessageText(body);
    CleanText clean;
    cleanMessageText(text.rcs ? std::u16string_view(*text.rcs) : body, clean);
    text.cleaned = clean.view();
    return text;
}

const RuleText& ruleTextOf(const ReceivedMessage& message)
{
    std::optional<RuleText>& kept = message.keptRuleText();
    if (!kept)
        kept.emplace(ruleTextOfBody(message.body()));
    return *kept;
}
