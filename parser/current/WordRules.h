#pragma once
// Stage 1 of reading a text (ApprovalText.h): the kind of one word, from the word alone.

#include "parser/current/ApprovalVocabulary.h"
#include "parser/current/IssuerFamily.h"

#include <span>

namespace approval {

// Gives each of the words of the text the kind of the first rule of kWordRules it meets; sets its
// flags, and its value for an amount or a number. One call for all the words, so that the rules
// stay inlined into one loop. ownNumber: the text comes from the family's own number, so that the
// family's plain card names count (IssuerFamily::ownNumberNames).
void kindWords(Text text, std::span<Word> words, const IssuerFamily* family, bool ownNumber);

} // namespace approval
