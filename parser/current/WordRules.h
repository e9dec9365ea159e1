#pragma once
// Stage 1 of reading a text (ApprovalText.h): the kind of one word, from the word alone.

#include "parser/current/ApprovalVocabulary.h"
#include "parser/current/IssuerFamily.h"

#include <cstdint>

namespace approval {

// The buckets of the first characters of the family's card names (none without a family).
std::uint64_t nameFirstsOf(const IssuerFamily* family);

// The kind of the first rule of kWordRules the word meets; sets the word's flags, and its value for
// an amount or a number.
Kind kindOfWord(Text raw, const IssuerFamily* family, std::uint64_t nameFirsts, Word& word);

} // namespace approval
