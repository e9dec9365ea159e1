#pragma once
// Whether a text that no rule took looks like spending, so that it is kept as unrecognised
// (미인식 문자) rather than lost: the built-in rules do not call it a notice or a refusal, it comes
// from a card issuer's number or holds an approval word (today's recognizer's, or "결제"), and it
// holds an amount in won or in a foreign currency.

#include "parser/current/MessageFormats.h"

#include <string>
#include <string_view>

bool looksLikeSpending(const ReceivedMessage& message);

// Why the parser did not take the message, in the parser's own words (the reason of quillet parse;
// with the option off, what today's recognizer would have said, or that it would have taken it).
std::u16string unrecognisedReason(const ReceivedMessage& message, const ParseOutcome& outcome, MessageFormats formats);
