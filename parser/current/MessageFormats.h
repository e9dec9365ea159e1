#pragma once
// Which card-text formats a caller recognises: the 2010 rules only ("classic", everyone's default),
// or also today's ("current", the option "최신 카드문자 형식 인식" stored in data.db). Every caller of
// the parser (the watcher, the book's import, quillet import and parse) goes through
// parseWithFormats, so the choice means the same everywhere.

#include "parser/CardSmsParser.h"
#include "parser/current/ApprovalText.h"

#include <cstdint>
#include <optional>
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
enum class AcceptedBy : std::uint8_t { None, Classic, Current };

struct ParseOutcome {
    AcceptedBy acceptedBy = AcceptedBy::None;
    // Why the current recognizer did not take it (None when it was not asked or accepted it).
    Rejection rejection = Rejection::None;
};

// The 2010 parseMessage first, unchanged; with Current and only when it gives 0, today's
// recognizer. 1 accepted, 0 otherwise.
std::int32_t parseWithFormats(const CardSmsParser& parser, const StoredMessage& message, ExpenseRecord& record,
                              MessageFormats formats, ParseOutcome* outcome = nullptr);
