#include "book/UnrecognisedStoring.h"

#include "book/CQuilletDoc.h"
#include "import/MessageIdentity.h"
#include "msgstore/ReceivedMessage.h"
#include "parser/CardSmsParser.h"
#include "parser/current/MessageFormats.h"
#include "parser/taught/TaughtLayouts.h"
#include "platform/FixedText.h"

#include <algorithm>

namespace {

// The message as the message store gave it: data.db keeps the receive time with "-", the store
// with "/".
StoredMessage storedMessageOf(const UnrecognisedText& text)
{
    StoredMessage message{};
    std::u16string storeTime = text.receivedAt;
    std::ranges::replace(storeTime, u'-', u'/');
    copyText(message.messageTime, storeTime);
    copyText(message.sender, text.sender);
    copyText(message.body, text.text);
    return message;
}

// The expense today's formats read from the text, at its receive time; nothing when they do not
// take it whole.
std::optional<ExpenseRecord> todaysReading(const UnrecognisedText& text)
{
    const StoredMessage stored = storedMessageOf(text);
    const ReceivedMessage message(stored);
    const std::optional<std::u16string>& time = message.receivedAt();
    if (text.text.size() >= std::size(stored.body) || !time)
        return std::nullopt;
    const CardSmsParser parser{};
    ExpenseRecord record{};
    if (parseWithFormats(parser, message, record, MessageFormats::Current) == 0)
        return std::nullopt;
    copyText(record.expenseTime, *time);
    return record;
}

} // namespace

MessageOrigin originOfText(const UnrecognisedText& text)
{
    return MessageOrigin{trimmedSender(text.sender), text.receivedAt, messageTextDigest(text.text)};
}

namespace {

// Stores the text's expense with the text as its origin, by the import's rule, and counts what happened.
void storeCounted(CQuilletDoc& document, const ExpenseRecord& record, const UnrecognisedText& text,
                  StoredTexts& counts)
{
    switch (document.addExpense(record, originOfText(text), AlreadyStoredRule::MessageOrDuplicateKey).outcome) {
    case MessageStoreOutcome::Stored:
        ++counts.stored;
        break;
    case MessageStoreOutcome::AlreadyStored:
        ++counts.alreadyStored;
        break;
    case MessageStoreOutcome::Failed:
        ++counts.failed;
        break;
    }
}

} // namespace

StoredTexts storeTextsWithLayout(CQuilletDoc& document, const TaughtLayout& layout,
                                 std::span<const UnrecognisedText> texts)
{
    TaughtLayouts layouts;
    layouts.add(layout);
    StoredTexts result;
    for (const UnrecognisedText& text : texts) {
        const StoredMessage stored = storedMessageOf(text);
        const ReceivedMessage message(stored);
        ExpenseRecord record{};
        std::u16string layoutName;
        const std::optional<std::u16string>& time = message.receivedAt();
        // A text longer than the message store's body is never cut to fit a layout.
        const bool whole = text.text.size() < std::size(stored.body);
        if (!whole || !time || !layouts.parseTaught(message, record, layoutName)) {
            ++result.failed;
            continue;
        }
        copyText(record.expenseTime, *time);
        storeCounted(document, record, text, result);
    }
    return result;
}

std::vector<UnrecognisedText> textsTodaysFormatsTake(std::span<const UnrecognisedText> texts)
{
    std::vector<UnrecognisedText> taken;
    for (const UnrecognisedText& text : texts) {
        if (todaysReading(text))
            taken.push_back(text);
    }
    return taken;
}

StoredTexts storeTextsWithTodaysFormats(CQuilletDoc& document, std::span<const UnrecognisedText> texts)
{
    StoredTexts result;
    for (const UnrecognisedText& text : texts) {
        const std::optional<ExpenseRecord> record = todaysReading(text);
        if (!record) {
            ++result.failed;
            continue;
        }
        storeCounted(document, *record, text, result);
    }
    return result;
}
