#pragma once
// Card names the user added (a card of a taught layout that the card table lacks). Each gets a row
// index after the card table's rows, kept in a table of Quillet's own in data.db, and never
// renumbered, since stored expenses hold the index. The indexes start at kFirstUserCardType, far
// after the table's rows, so that a row the table gains later never meets a user's card.

#include "store/QuilletSession.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class ExpenseDAO;

inline constexpr std::int32_t kFirstUserCardType = 1000;

struct UserCard {
    std::int32_t cardType;
    std::u16string name;
};

class UserCards {
public:
    explicit UserCards(ExpenseDAO& store);

    // The user's card of that name, added now when it is missing (the caller has looked in the
    // card table first). Nothing when the name is empty or the store failed.
    std::optional<std::int32_t> cardTypeFor(std::u16string_view name);
    // The user's card of that name without adding it; nothing when there is none or the read failed.
    std::optional<std::int32_t> find(std::u16string_view name);
    // The user's card name of an index; the empty text when there is none.
    std::u16string nameOf(std::int32_t cardType);
    // One call per user card, in index order. false when the read failed.
    bool list(const std::function<void(const UserCard& card)>& callback);

private:
    QuilletSession session_;
};
