#pragma once
// One text as its words: split once, each word given its kind by the word rules (stage 1) and the
// neighbour rules (stage 2), then read by the text rules (stage 3). See ApprovalText.h for the
// precedence; each stage lives in a file of its own (WordRules.cpp, NeighbourRules.cpp, TextRules.cpp).

#include "parser/current/ApprovalText.h"
#include "parser/current/ApprovalVocabulary.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace approval {

class TextWords {
public:
    TextWords(Text text, const IssuerFamily* family, bool ownNumber = false)
        : text_(text), family_(family), ownNumber_(ownNumber)
    {
        split();
    }

    // Stage 1 and 2: the kinds of the words.
    void classify();
    // Stage 3.
    Rejection read(SenderTrust trust, ApprovalReading& reading) const;
    // Stage 3's refusal and notice rules alone, and the signs of spending (ApprovalText.h).
    TextSigns signs() const;

    std::size_t size() const { return count_; }
    // The first word that names a card of the family, or size().
    std::size_t cardNameOf(const IssuerFamily& family) const;

    // Neighbour rules.
    void totalTakesItsAmount();
    void nameLabelTakesTheName();
    void currencyClaimsItsNumber();
    void productNameJoinsTheHeader();
    void wonAfterTheNumber();
    void rewardTakesItsAmount();
    void barIntroducesTheShop();

private:
    void split();
    void addWord(std::size_t begin, std::size_t end, std::uint16_t line);
    bool noticePhraseAnywhere() const;
    bool noticePhraseFrom(char16_t first, std::size_t word, std::size_t character) const;
    Text textOf(const Word& word) const { return text_.substr(word.begin, word.end - word.begin); }
    std::size_t nextOnLine(std::size_t index) const;
    Text runFrom(std::size_t first) const;
    std::size_t firstResidualFrom(std::size_t first) const;
    std::size_t firstOf(Kind kind) const;

    Text text_;
    const IssuerFamily* family_;
    bool ownNumber_;
    std::array<Word, kMaxWords> words_; // the first count_ are set
    std::size_t count_ = 0;
};

} // namespace approval
