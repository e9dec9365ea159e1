#pragma once
// A rule the user wrote: which expenses it takes and which category it gives them.
//
// A rule has up to three conditions and takes an expense only when all the conditions it has hold:
// - the shop: is (the whole name), contains (a part of the name) or matches (a wildcard pattern,
//   see ShopPattern.h), each compared in the match form of ShopName.h, so spaces, company marks
//   and letter case do not count;
// - the card: the card's row in the card table;
// - the amount: a range, both ends included, on the amount without its sign, so that a
//   cancellation lands where its payment did.
// A rule without any condition would take every expense and is refused, as is one without a
// category or with a range whose ends are swapped.

#include <cstdint>
#include <optional>
#include <string>

enum class ShopCondition { None, Is, Contains, Matches };

struct AmountRange {
    std::int64_t least = 0;
    std::int64_t most = 0;
};

struct UserRule {
    std::int64_t id = 0; // the caller's name for the rule; the answer quotes it
    ShopCondition shopCondition = ShopCondition::None;
    std::u16string shopText; // the name, part or pattern the shop condition compares
    std::optional<int> card;
    std::optional<AmountRange> amount;
    std::u16string category;
};

// Why the rule cannot be used, or nothing when it can.
std::optional<std::string> ruleProblem(const UserRule& rule);
