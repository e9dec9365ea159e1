#include "parser/current/MessageFormats.h"

#include "parser/current/CurrentFormatParser.h"

#include <utility>

std::string_view formatsName(MessageFormats formats)
{
    return formats == MessageFormats::Current ? "current" : "classic";
}

std::optional<MessageFormats> formatsFromName(std::string_view name)
{
    if (name == "classic")
        return MessageFormats::Classic;
    if (name == "current")
        return MessageFormats::Current;
    return std::nullopt;
}

std::int32_t parseWithFormats(const CardSmsParser& parser, const ReceivedMessage& message, ExpenseRecord& record,
                              MessageFormats formats, ParseOutcome* outcome, const TaughtRules* taught)
{
    ParseOutcome result;
    std::int32_t accepted = parser.parseMessage(message, record);
    if (accepted == 1) {
        result.acceptedBy = AcceptedBy::Classic;
    } else if (taught && taught->parseTaught(message, record, result.layoutName)) {
        // The user's own layouts come before today's recognizer: a layout was taught for a text
        // that the recognizer missed or read wrongly.
        accepted = 1;
        result.acceptedBy = AcceptedBy::Taught;
    } else if (formats == MessageFormats::Current) {
        // What the 2010 rules wrote before they rejected is overwritten: today's recognizer writes
        // every field it owns when it accepts.
        accepted = parseCurrentFormat(message, record, &result.rejection);
        if (accepted == 1)
            result.acceptedBy = AcceptedBy::Current;
    }
    if (outcome)
        *outcome = std::move(result);
    return accepted;
}
