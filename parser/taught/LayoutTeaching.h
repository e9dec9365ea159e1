#pragma once
// Turning one example into a layout (TaughtLayout.h), with the checks that keep a layout from
// taking what it should not: the marked amount must be an amount of the text, the marked shop must
// be in it, the example must not be a notice or a refusal to the built-in rules, and the layout
// must hold fixed words of its own and take none of the sample notices, refusals and other
// issuers' approvals that every layout is tried on. A problem gives a clear message and no layout.

#include "parser/taught/TaughtLayout.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct LayoutExample {
    std::u16string_view sender;
    std::u16string_view text;       // the whole body as received
    std::u16string_view amountText; // the words the user marked as the amount ("12,000원", "USD 12.50")
    std::u16string_view shopText;   // the words the user marked as the shop
    std::int32_t cardType = 0;
    bool cancellation = false;
};

enum class TeachProblem : std::uint8_t {
    None,
    NoName,          // the layout needs a name
    NoSender,        // the sender is empty
    AmountNotAmount, // the marked amount holds no number, or more than an amount
    AmountNotInText, // the marked amount is not in the text
    AmountTooLarge,  // the amount does not fit 32 bits
    ShopNotInText,   // the marked shop is not in the text (or only inside the amount)
    ShopEmpty,       // no shop marked
    NoticeOrRefusal, // the built-in rules call the example a notice or a refusal
    TooGeneral,      // too few fixed words: it would take any text of the sender
    TakesNotices,    // it takes a sample notice or refusal
    TakesOtherSenders, // it takes approvals of other issuers
    ShopAcrossLines, // the marked shop runs over a line end
    NotReadable,     // the layout does not take its own example (marks that overlap)
    NoCard,          // no card chosen
};

// The message the user reads, in Korean, naming what to change.
std::u16string_view teachProblemText(TeachProblem problem);

// Builds the layout of the example under the name; layout is written only on None.
TeachProblem teachLayout(std::u16string_view name, const LayoutExample& example, TaughtLayout& layout);

// A text of a sender, as the unrecognised texts give them.
struct SenderText {
    std::u16string_view sender;
    std::u16string_view text;
};

// The indexes of the texts the layout would take (their sender family is the layout's, the built-in
// rules call them no notice or refusal, and they match), in order: what the teach view shows
// before the layout is saved.
std::vector<std::size_t> textsTakenBy(const TaughtLayout& layout, std::span<const SenderText> texts);
