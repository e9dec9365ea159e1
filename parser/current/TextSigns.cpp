// The refusal and notice rules and the signs of spending, for the rules outside this recognizer.
// The rules are those of TextRules.cpp, asked of the words alone, without a family.

#include "parser/current/TextWords.h"

#include "parser/current/WordReading.h"

namespace approval {

TextSigns TextWords::signs() const
{
    TextSigns signs;
    bool refusal = false;
    bool notice = false;
    for (std::size_t i = 0; i < count_; ++i) {
        const Word& word = words_[i];
        refusal = refusal || word.kind == Kind::Refusal;
        notice = notice || word.kind == Kind::Notice;
        signs.amount = signs.amount || word.kind == Kind::Amount ||
                       (word.kind == Kind::Foreign && hasDigit(textOf(word)));
        if (word.kind == Kind::Approval || (word.kind != Kind::Residual && (word.flags & kSaysApproval)))
            signs.approvalWord = true;
        signs.cancellation = signs.cancellation || (word.kind != Kind::Residual && (word.flags & kSaysCancellation));
    }
    signs.approvalWord = signs.approvalWord || containsAny(text_, kApprovalWords);
    if (refusal)
        signs.verdict = Rejection::Declined;
    else if (noticePhraseAnywhere())
        signs.verdict = Rejection::Notice;
    else if (notice)
        signs.verdict = Rejection::AccountMovement;
    return signs;
}

} // namespace approval

TextSigns textSigns(std::u16string_view text)
{
    approval::TextWords words(text, nullptr);
    words.classify();
    return words.signs();
}
