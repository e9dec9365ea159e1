#pragma once
// The texts Quillet did not recognise (미인식 문자): card-like texts that were not stored as an
// expense, kept in a table of Quillet's own in data.db (store/QuilletTables.h) so that no payment
// vanishes unseen. One row per message: the same message (sender, receive time and text, as
// store/MessageOrigin.h names it) is kept once, whichever route brought it. A row leaves the table
// when the user deletes it or when an expense is stored from its message (ExpenseDAO::addExpense
// with the origin removes it in the same transaction); "무시" only hides it.
//
// A data.db without the table reads as "none"; only add() makes it.

#include "store/MessageOrigin.h"
#include "store/QuilletSession.h"
#include "store/StoreRecords.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class ExpenseDAO;

struct UnrecognisedText {
    std::int64_t id = 0;
    std::u16string sender;     // trimmed, as the message store gave it
    std::u16string receivedAt; // YYYY-MM-DD HH:MM:SS, as data.db keeps times
    std::u16string text;       // the whole body as received
    std::u16string reason;     // why the parser did not take it (the parser's own words)
    bool hidden = false;       // "무시"
};

using UnrecognisedTextCallback = std::function<void(const UnrecognisedText& row)>;

enum class UnrecognisedAdd {
    Added,
    AlreadyKept, // the message is in the table already (hidden or not): nothing changed
    Failed,      // the store refused; nothing changed (the error block says why)
};

class UnrecognisedTexts {
public:
    // Over the store's open connection; the store must outlive this object.
    explicit UnrecognisedTexts(ExpenseDAO& store);

    // Keeps the message (origin as import/MessageIdentity.h gives it, the body, the reason), the
    // table made first when the file lacks it. A message an expense came from, present or in the
    // trash, is not kept (AlreadyKept).
    UnrecognisedAdd add(const MessageOrigin& origin, std::u16string_view text, std::u16string_view reason);

    // One call per row, newest receive time first; hidden rows only when includeHidden. false when
    // the read failed (the rows given so far are not all); a file without the table gives none.
    bool list(const UnrecognisedTextCallback& callback, bool includeHidden = false);
    // The rows not hidden; nothing when the count failed.
    std::optional<int> count();
    // "무시": the row stays (so the same message is not kept again) but is no longer listed.
    ExpenseWrite hide(std::int64_t id);
    // Takes "무시" back: the row is listed again.
    ExpenseWrite unhide(std::int64_t id);
    // Deletes the row for good.
    ExpenseWrite remove(std::int64_t id);
    // Deletes the row of the message, if any (an expense was stored from it by other means).
    // true also when there was none.
    bool removeMessage(const MessageOrigin& origin);

private:
    ExpenseDAO& store_;
    QuilletSession session_;
};
