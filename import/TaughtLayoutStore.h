#pragma once
// The taught layouts between data.db and the parser: every program that applies them (the watcher,
// the book's import, quillet import and parse) loads them from here, and the book's teach view and
// `quillet layouts teach` teach and save through here, so that a layout means the same everywhere.

#include "parser/taught/LayoutTeaching.h"
#include "parser/taught/TaughtLayouts.h"
#include "store/ExpenseDAO.h"
#include "store/TaughtLayoutTable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Every stored layout into layouts, in the order they were taught. A layout whose data cannot be
// read is left out with a trace line. false when the read failed.
bool loadTaughtLayouts(ExpenseDAO& store, TaughtLayouts& layouts);

// The layouts of a data.db, read again only when another program has changed the file since the
// last read (ExpenseDAO::dataVersion), so that the watcher pays one pragma per message, not a read
// of every layout.
class StoredLayouts {
public:
    const TaughtLayouts& current(ExpenseDAO& store);

private:
    TaughtLayouts layouts_;
    std::int64_t version_ = -1;
    bool loaded_ = false;
};

// The card type of a card name: the card table's row (parser/CardTypes.h), else a card the user
// added (store/UserCards.h). Nothing when neither has it or the read failed.
std::optional<std::int32_t> knownCardType(ExpenseDAO& store, std::u16string_view cardName);
// The name of a card type: the card table's, else the user's card; empty when neither has it.
std::u16string cardNameOfType(ExpenseDAO& store, std::int32_t cardType);

// What the user asks for when teaching: the example and the card by its name (a name the card
// table lacks is added after its rows, once the layout is saved).
struct LayoutRequest {
    std::u16string name;
    std::u16string sender;
    std::u16string text;
    std::u16string amountText;
    std::u16string shopText;
    std::u16string cardName;
    bool cancellation = false;
};

enum class TeachSaveResult {
    Saved,
    Problem,   // the example gives no layout: problem says why; nothing saved
    NameTaken, // a layout has that name already; nothing saved
    Failed,    // the store refused; nothing saved
};

struct TeachSaveOutcome {
    TeachSaveResult result = TeachSaveResult::Failed;
    TeachProblem problem = TeachProblem::None;
    TaughtLayout layout; // the saved layout on Saved
};

// A name no stored layout has: base itself, else base with " 2", " 3", ... after it. Nothing when
// the layouts could not be read.
std::optional<std::u16string> freeLayoutName(ExpenseDAO& store, std::u16string_view base);

// Teaches the layout (LayoutTeaching.h) and saves it, with the card when it is new.
TeachSaveOutcome teachAndSaveLayout(ExpenseDAO& store, const LayoutRequest& request);

// The layout a request would give, without saving anything (the teach view's preview); the card
// is looked up but not added.
TeachProblem previewLayout(ExpenseDAO& store, const LayoutRequest& request, TaughtLayout& layout);
