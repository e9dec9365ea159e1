#pragma once
// Storing texts of the "미인식 문자" list as expenses: each keeps its message as its origin, so the
// store takes it off the list in the same transaction (store/UnrecognisedTexts.h) and the import
// never offers it again.

#include "parser/taught/TaughtLayout.h"
#include "store/MessageOrigin.h"
#include "store/UnrecognisedTexts.h"

#include <span>
#include <vector>

class CQuilletDoc;

// The origin an expense from the text records: the same as the watcher and the import record for
// that message (sender, receive time, digest of the whole text).
MessageOrigin originOfText(const UnrecognisedText& text);

struct StoredTexts {
    int stored = 0;
    int alreadyStored = 0; // stored meanwhile by another program (the watcher, an import)
    int failed = 0;        // the layout no longer read it, or the store refused it
};

// Reads each text through the layout, as the watcher would have read it had the layout been there,
// and stores what it gives at the text's receive time.
StoredTexts storeTextsWithLayout(CQuilletDoc& document, const TaughtLayout& layout,
                                 std::span<const UnrecognisedText> texts);

// The texts today's card-text formats would take: those that wait only because the option
// "최신 카드문자 형식 인식" is off.
std::vector<UnrecognisedText> textsTodaysFormatsTake(std::span<const UnrecognisedText> texts);

// Reads each text as the watcher reads it with today's formats on, and stores what it gives at the
// text's receive time.
StoredTexts storeTextsWithTodaysFormats(CQuilletDoc& document, std::span<const UnrecognisedText> texts);
