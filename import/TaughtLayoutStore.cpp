#include "import/TaughtLayoutStore.h"

#include "parser/CardTypes.h"
#include "platform/DebugTrace.h"
#include "platform/TextConvert.h"
#include "store/UserCards.h"

#include <algorithm>
#include <string>
#include <vector>

bool loadTaughtLayouts(ExpenseDAO& store, TaughtLayouts& layouts)
{
    return TaughtLayoutTable(store).list([&](const StoredLayout& stored) {
        TaughtLayout layout;
        if (!layoutFromData(stored.data, layout)) {
            DebugTrace(u"taught layout '%s' unreadable: left out", stored.name);
            return;
        }
        layout.name = stored.name;
        layout.senderFamily = stored.senderFamily;
        layout.cardType = stored.cardType;
        layout.cancellation = stored.cancellation;
        layouts.add(std::move(layout));
    });
}

const TaughtLayouts& StoredLayouts::current(ExpenseDAO& store)
{
    const std::int64_t version = store.dataVersion();
    if (!loaded_ || version != version_ || version < 0) {
        TaughtLayouts fresh;
        // A failed read keeps the layouts read before: a locked moment must not drop them.
        if (loadTaughtLayouts(store, fresh) || !loaded_) {
            layouts_ = std::move(fresh);
            loaded_ = true;
        }
        version_ = version;
    }
    return layouts_;
}

std::optional<std::int32_t> knownCardType(ExpenseDAO& store, std::u16string_view cardName)
{
    if (const std::int32_t row = cardTypeIndex(cardName); row >= 0)
        return row;
    return UserCards(store).find(cardName);
}

std::u16string cardNameOfType(ExpenseDAO& store, std::int32_t cardType)
{
    if (const std::u16string_view name = cardTypeName(cardType); !name.empty())
        return std::u16string(name);
    return UserCards(store).nameOf(cardType);
}

std::optional<std::u16string> freeLayoutName(ExpenseDAO& store, std::u16string_view base)
{
    std::vector<std::u16string> names;
    if (!TaughtLayoutTable(store).list([&](const StoredLayout& stored) { names.push_back(stored.name); }))
        return std::nullopt;
    std::u16string name(base);
    for (int number = 2; std::find(names.begin(), names.end(), name) != names.end(); ++number)
        name = std::u16string(base) + u" " + toUtf16(std::to_string(number));
    return name;
}

namespace {

LayoutExample exampleOf(const LayoutRequest& request, std::int32_t cardType)
{
    LayoutExample example;
    example.sender = request.sender;
    example.text = request.text;
    example.amountText = request.amountText;
    example.shopText = request.shopText;
    example.cardType = cardType;
    example.cancellation = request.cancellation;
    return example;
}

} // namespace

TeachProblem previewLayout(ExpenseDAO& store, const LayoutRequest& request, TaughtLayout& layout)
{
    return teachLayout(request.name, exampleOf(request, knownCardType(store, request.cardName).value_or(-1)), layout);
}

TeachSaveOutcome teachAndSaveLayout(ExpenseDAO& store, const LayoutRequest& request)
{
    TeachSaveOutcome outcome;
    const std::optional<std::int32_t> known = knownCardType(store, request.cardName);
    TaughtLayout layout;
    outcome.problem = teachLayout(request.name, exampleOf(request, known.value_or(-1)), layout);
    if (outcome.problem == TeachProblem::None && request.cardName.empty())
        outcome.problem = TeachProblem::NoCard;
    if (outcome.problem != TeachProblem::None) {
        outcome.result = TeachSaveResult::Problem;
        return outcome;
    }
    // The name is checked before a new card is added, so that a refused layout adds nothing.
    bool taken = false;
    if (!TaughtLayoutTable(store).list([&](const StoredLayout& stored) { taken = taken || stored.name == layout.name; })) {
        outcome.result = TeachSaveResult::Failed;
        return outcome;
    }
    if (taken) {
        outcome.result = TeachSaveResult::NameTaken;
        return outcome;
    }
    if (!known) {
        const std::optional<std::int32_t> added = UserCards(store).cardTypeFor(request.cardName);
        if (!added) {
            outcome.result = TeachSaveResult::Failed;
            return outcome;
        }
        layout.cardType = *added;
    }
    StoredLayout stored;
    stored.name = layout.name;
    stored.senderFamily = layout.senderFamily;
    stored.data = layoutData(layout);
    stored.example = request.text;
    stored.cardType = layout.cardType;
    stored.cancellation = layout.cancellation;
    switch (TaughtLayoutTable(store).save(stored)) {
    case LayoutWrite::Done:
        outcome.result = TeachSaveResult::Saved;
        outcome.layout = std::move(layout);
        break;
    case LayoutWrite::NameTaken:
        outcome.result = TeachSaveResult::NameTaken;
        break;
    default:
        outcome.result = TeachSaveResult::Failed;
        break;
    }
    return outcome;
}
