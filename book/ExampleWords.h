#pragma once
// What the book reads off a text that no rule took, before the user has said anything about it:
// the words the teach view offers as the amount and as the shop, and the entry view's first guess
// when the user records the text as an expense. These are offers for the user to check, never
// decisions: the layout itself is made by parser/taught from what the user marked.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

struct ExampleWords {
    QStringList amounts; // "12,500원", "-3,000원", "USD 25.99", "1,200.00 JPY", in text order
    QStringList shops;   // whole lines, then single words, that may name the shop, in text order
};

ExampleWords exampleWordsOf(const QString& text);

struct EntryGuess {
    std::optional<std::int32_t> amount; // won; nothing when the text holds no amount in won
    QString amountText;                 // the amount's words as the text has them ("12,500원")
    QString shop;                       // empty when no line looks like one
    std::int32_t cardType = -1;         // the card table's row when the sender or the text names it
};

// The amount in won that is not a limit, balance or total, the last line that looks like a shop,
// and the card of the sender's issuer (or of the issuer the text names).
EntryGuess entryGuessOf(const QString& sender, const QString& text);
