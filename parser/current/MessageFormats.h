#pragma once
// Which card-text formats a caller recognises: the 2010 rules only ("classic", everyone's default),
// or also today's ("current", the option "최신 카드문자 형식 인식" stored in data.db). Every caller of
// the parser (the watcher, the book's import, quillet import and parse) goes through
// parseWithFormats, so the choice means the same everywhere.

#include "parser/CardSmsParser.h"
#include "parser/current/ApprovalText.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class MessageFormats : std::int32_t {
    Classic = 0,
    Current = 1,
};

// "classic" or "current".
std::string_view formatsName(MessageFormats formats);
std::optional<MessageFormats> formatsFromName(std::string_view name);

// The formats that the stored option "최신 카드문자 형식 인식" stands for.
inline MessageFormats formatsOfOption(bool todaysFormatsOn)
{
    return todaysFormatsOn ? MessageFormats::Current : MessageFormats::Classic;
}

// Which rules accepted a message.
enum class AcceptedBy : std::uint8_t { None, Classic, Current, Taught };

struct ParseOutcome {
    AcceptedBy acceptedBy = AcceptedBy::None;
    // Why the current recognizer did not take it (None when it was not asked or accepted it).
    Rejection rejection = Rejection::None;
    // The name of the taught layout that took it (Taught only).
    std::u16string layoutName;
};

// The layouts the user taught (parser/taught/TaughtLayouts.h), as the parser asks them.
class TaughtRules {
public:
    virtual ~TaughtRules() = default;
    // true when a layout takes the message: the record is filled as the other rules fill it and
    // layoutName names the layout.
    virtual bool parseTaught(const ReceivedMessage& message, ExpenseRecord& record, std::u16string& layoutName) const = 0;
};

// The 2010 parseMessage first, unchanged; when it gives 0, the taught layouts (when given, with
// either formats); with Current and only when those give 0 too, today's recognizer. 1 accepted, 0
// otherwise.
std::int32_t parseWithFormats(const CardSmsParser& parser, const ReceivedMessage& message, ExpenseRecord& record,
                              MessageFormats formats, ParseOutcome* outcome = nullptr,
                              const TaughtRules* taught = nullptr);
