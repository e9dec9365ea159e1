#pragma once
// The taught layouts the programs apply (the watcher, the import, quillet parse), after the 2010
// rules and before today's recognizer, whether the option "최신 카드문자 형식 인식" is on or off:
// they are the user's own. Layouts are kept by sender family, so that a text is tried only against
// those of its family, and each layout is first tried on the syllables of its fixed words (their
// pairs against one hashed set of the body's, then the runs themselves), which rejects almost every
// other text before it is cleaned and matched. A text the built-in rules call a notice or a refusal is never taken.

#include "parser/current/MessageFormats.h"
#include "parser/taught/TaughtLayout.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TaughtLayouts : public TaughtRules {
public:
    void add(TaughtLayout layout);
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

    // The first layout of the sender's family that takes the text, with its reading; nullptr when
    // none does.
    const TaughtLayout* find(std::u16string_view sender, std::u16string_view text, TaughtPayment& payment) const;

    // TaughtRules: fills the record as the other rules do (cardType, expenseType, amount, negative
    // for a cancellation, message, storeName) and names the layout.
    bool parseTaught(const ReceivedMessage& message, ExpenseRecord& record, std::u16string& layoutName) const override;

private:
    struct Compiled {
        TaughtLayout layout;
        std::vector<std::u16string> runs;  // its fixed words' runs of syllables, longest first
        std::vector<std::uint32_t> pairs;  // their pairs of neighbouring syllables, hashed
    };
    struct Family {
        std::vector<Compiled> layouts;
    };
    const Family* familyOf(std::u16string_view sender) const;
    // message, when given, is the body's: its text as today's rules read it is taken from it.
    const TaughtLayout* findIn(const Family& family, std::u16string_view body, const ReceivedMessage* message,
                               TaughtPayment& payment) const;

    std::vector<Family> families_;
    // A family by every number of it (a known issuer's family under each of its numbers), and the
    // families of sender names by their key (SenderFamilyKey.h).
    std::unordered_map<std::uint64_t, std::size_t> byNumber_;
    std::unordered_map<std::u16string, std::size_t> byName_;
    std::size_t count_ = 0;
};
