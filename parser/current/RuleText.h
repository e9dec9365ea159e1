#pragma once
// The text as today's rules read it (msgstore/ReceivedMessage.h, RuleText): an RCS message's own
// text when its body is the JSON (RcsText.h), cleaned (TextCleanup.h). Today's recognizer, the
// taught layouts and the look of an unrecognised text all read this one text.

#include "msgstore/ReceivedMessage.h"

#include <string_view>

// Worked out of the message's body the first time it is asked for, and kept in the message.
const RuleText& ruleTextOf(const ReceivedMessage& message);

// The same of a body that is no received message (a taught example, a probe text).
RuleText ruleTextOfBody(std::u16string_view body);
