#pragma once
// CardSmsParser: turns a card issuer's approval SMS into an expense.
//
// parseMessage picks the issuer by the sender number (exact, whole-text match against twelve
// numbers) and runs that issuer's operation, which fills the record when the text has the
// issuer's approval shape. Results: 1 accepted and filled, 0 otherwise. The parser never clears
// the record and never writes id, expenseTime, count or billDate; on 0 the caller discards
// whatever was written. Every accepted message writes all of cardType, expenseType, amount,
// message and storeName, so a reused record cannot carry an earlier expense's values over.
//
// The rest of this header is the set of conventions the issuer operations share: the forward
// mark, the splitting into words, and the reading of an amount.

#include "msgstore/ReceivedMessage.h"
#include "store/ExpenseRecord.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

class CardSmsParser {
public:
    std::int32_t parseMessage(const ReceivedMessage& message, ExpenseRecord& record) const;
};

// An issuer operation: same arguments and result as parseMessage.
using IssuerOperation = std::int32_t (*)(const ReceivedMessage& message, ExpenseRecord& record);

// The issuer operation for a sender number, or nullptr when the number is not a card issuer's.
IssuerOperation issuerForSender(std::u16string_view sender);

// Drops a trailing "[FW]", then a "[FW]" followed by exactly one more character at the very end
// (a phone that forwards a message appends the mark, sometimes with a line end after it), and
// traces "[FW]:<result>". Only the end of the text is looked at.
std::u16string_view stripForwardMark(std::u16string_view text);
// The same without the trace line.
std::u16string_view withoutForwardMark(std::u16string_view text);

// The first words of a text. A word is a run of characters other than blank, tab, CR, LF, VT and
// FF; a word longer than kWordCapacity keeps its first kWordCapacity characters and the rest of
// it is dropped. A position the text does not reach is the empty word. The words are views into
// the text, so the text must outlive them.
constexpr std::size_t kMaxWords = 8;
constexpr std::size_t kWordCapacity = 99;

class MessageWords {
public:
    std::u16string_view operator[](std::size_t index) const
    {
        return index < count_ && index < kMaxWords ? words_[index] : std::u16string_view();
    }
    std::size_t size() const { return count_; }

private:
    friend MessageWords splitWords(std::u16string_view text, std::size_t wanted);
    std::array<std::u16string_view, kMaxWords> words_{};
    std::size_t count_ = 0;
};

// wanted is at most kMaxWords; words after it are ignored.
MessageWords splitWords(std::u16string_view text, std::size_t wanted);

bool isWordSeparator(char16_t c);

// How an issuer finds the amount text in its amount word.
enum class AmountRule {
    EndsWithWon,    // the word must end in "원"; the whole word
    ContainsWonCut, // the word must contain "원"; the part before its first "원"
    ContainsWon,    // the word must contain "원"; the whole word
    NoCheck,        // the whole word
};

// Applies the rule's entry condition to the word, then reads the amount text as readAmountText
// does. false rejects the message: the word fails the entry condition, or the number does not
// fit 32 bits. amount is written only on true.
bool readAmount(std::u16string_view word, AmountRule rule, std::int32_t& amount);

// Every "," and "원" is removed, then the number at the start is read the way a "%d" conversion
// reads it: leading white space, an optional sign, decimal digits up to the first other
// character. Text without digits gives 0. false (with a trace line, amount untouched) when the
// digits do not fit a 32-bit signed integer.
bool readAmountText(std::u16string_view text, std::int32_t& amount);

// The fields every accepted message shares: the card type, an approval, and the whole body as
// received (with any forward mark).
void setApprovalFields(ExpenseRecord& record, std::int32_t cardType, const ReceivedMessage& message);

// Whether the word has the character at the position; a word too short to have it has not.
inline bool hasCharacterAt(std::u16string_view word, std::size_t index, char16_t c)
{
    return index < word.size() && word[index] == c;
}
