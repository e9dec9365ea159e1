#include "book/CategoryColours.h"

#include "book/CardColours.h"

namespace {

constexpr QRgb kUncategorisedColour = 0xc7c7c7;
// The card palette's grey (현대카드), kept apart for 미분류.
constexpr std::int32_t kGreyCard = 1;
// Past the picked colours, the card palette's spread colours from an index no card uses.
constexpr std::int64_t kSpreadStart = 1000;

} // namespace

QColor categoryColour(std::optional<std::int64_t> categoryId)
{
    if (!categoryId)
        return QColor(kUncategorisedColour);
    const std::int64_t id = *categoryId;
    if (id >= 1 && id < kPickedCardColours) {
        const auto card = static_cast<std::int32_t>(id - 1);
        return cardColour(card >= kGreyCard ? card + 1 : card);
    }
    return cardColour(static_cast<std::int32_t>(kSpreadStart + (id < 0 ? 0 : id % 100000)));
}
