#pragma once
// One received message as every reader takes it. It is made once where a message enters (the
// watcher's notification, the import's walk of the message store, `quillet parse`, the book's
// unrecognised texts) from the message store's record, and handed as it is to the 2010 rules,
// today's recognizer, the taught layouts, the keeper of unrecognised texts and the origin, so that
// none of them works out again what another worked out already.
//
// The sender and the body are measured when the value is made: the 2010 rules, which take most
// messages, read nothing else. Every other part (the text as today's rules read it, the body in
// UTF-8, the receive time as data.db keeps it) is worked out the first time a reader asks for it and
// kept for the next, so a message costs nothing for parts no reader needs.
//
// The value views the record it was made from, which must outlive it; it is passed by reference
// and never copied, so that what one reader worked out is there for the others.

#include "msgstore/StoredMessage.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The text as today's rules read it (parser/current/RuleText.h works it out).
struct RuleText {
    // An RCS message kept as its JSON: the issuer's text in it; nothing for any other body.
    std::optional<std::u16string> rcs;
    // The RCS text, or else the body, cleaned (parser/current/TextCleanup.h), in a buffer of its
    // own: a text longer than the buffer is cut (a body is at most 199 code units, so nothing real is).
    std::array<char16_t, 512> buffer;
    std::size_t size = 0;

    std::u16string_view cleaned() const { return {buffer.data(), size}; }
};

// What makes a message the same message whichever route brought it (store/MessageOrigin.h takes
// the digest of its text).
struct MessageKey {
    std::u16string_view sender;     // blanks at both ends left out
    std::u16string_view receivedAt; // the expense time of the receive time, or the store's own text
                                    // when that names no real time
    std::string_view textUtf8;      // the whole body
};

class ReceivedMessage {
public:
    explicit ReceivedMessage(const StoredMessage& record);
    ReceivedMessage(const ReceivedMessage&) = delete;
    ReceivedMessage& operator=(const ReceivedMessage&) = delete;

    // The phone's record it was made from.
    const StoredMessage& record() const { return record_; }
    // The sender as the message store gives it (the 2010 rules match it whole).
    std::u16string_view sender() const { return sender_; }
    // The body as received, forward mark and all: what an expense keeps as its message.
    std::u16string_view body() const { return body_; }
    // The receive time as the message store wrote it (YYYY/MM/DD HH:MM:SS, or empty).
    std::u16string_view storeTime() const { return storeTime_; }

    // The receive time as data.db keeps an expense's time (platform/ReceiveTime.h); nothing when
    // the store's text is no real time of its form.
    const std::optional<std::u16string>& receivedAt() const;
    // The body in UTF-8.
    const std::string& bodyUtf8() const;
    // The sender without blanks, tabs and line ends at either end.
    std::u16string_view trimmedSender() const;
    MessageKey key() const;

    // Where the text as today's rules read it is kept once worked out: only ruleTextOf()
    // (parser/current/RuleText.h) fills it.
    std::optional<RuleText>& keptRuleText() const { return ruleText_; }

private:
    const StoredMessage& record_;
    std::u16string_view sender_;
    std::u16string_view body_;
    std::u16string_view storeTime_;
    mutable std::optional<std::optional<std::u16string>> receivedAt_;
    mutable std::optional<std::string> bodyUtf8_;
    mutable std::optional<RuleText> ruleText_;
};
