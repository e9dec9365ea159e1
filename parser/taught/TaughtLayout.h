#pragma once
// A layout taught by the user from one example text (등록한 형식). The example is cleaned as
// today's recognizer cleans a text (parser/current/TextCleanup.h) and cut into pieces: the fixed
// words, blanks, and the variable parts generalised:
//   amount  the number the user marked (a "원" or a currency code beside it stays a fixed word);
//   shop    the words the user marked: any run of characters within one line;
//   date    03/15, 2024.03.15, 2024-03-15, 3월15일;  time  14:22 or 14:22:05;
//   digits  any other number (card digits, totals, balances, phone numbers);
//   masked  a masked name or card number (홍*동, 1*2*, 5310-****-****-1234): a run without blanks
//           that holds a "*";
//   nickname the word after a holder's "님의" (홍*동님의 여행통장 카드): the name the holder gave the
//           account, which another text of the layout names otherwise (김*수님의 생활비 카드).
// A text matches when it is, after the same clean-up, the pieces in order. A layout only ever
// reads texts of its own sender family (SenderFamilyKey.h).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class PieceKind : std::uint8_t { Fixed, Blank, Amount, Shop, Date, Time, Digits, Masked, Nickname };

struct LayoutPiece {
    PieceKind kind;
    std::u16string fixed; // the words of a Fixed piece; empty for the others
};

struct TaughtLayout {
    std::u16string name;
    std::u16string senderFamily;
    std::vector<LayoutPiece> pieces;
    std::int32_t cardType = 0;
    bool cancellation = false;
    bool foreignAmount = false; // the amount is not in won: the payment's amount is 0, as for
                                // today's overseas approvals; the user enters it from the statement
};

// What one text read through a layout gives.
struct TaughtPayment {
    std::int32_t amount = 0;   // won, positive; 0 for a foreign amount
    std::u16string amountText; // as the text has it
    std::u16string shop;
    std::u16string date; // as the text has it; empty when the layout has none
    std::u16string time;
    std::int32_t cardType = 0;
    bool cancellation = false;
};

// Reads the text through the layout's pieces alone (no sender check, no notice check: see
// TaughtLayouts.h for what the programs use). false when the text is not of the layout or its
// amount does not fit 32 bits.
bool matchLayout(const TaughtLayout& layout, std::u16string_view text, TaughtPayment& payment);

// The layout's pieces and flags as one stable text (JSON) for the store, and back. false when the
// data cannot be read (a file written by a later version: the layout is left out, with a trace).
std::u16string layoutData(const TaughtLayout& layout);
bool layoutFromData(std::u16string_view data, TaughtLayout& layout);

// The pieces as a person reads them: fixed words as they are, the variable parts as {금액},
// {가맹점}, {날짜}, {시각}, {숫자}, {마스킹} (the list of layouts and `quillet layouts list`).
std::u16string layoutPattern(const TaughtLayout& layout);
