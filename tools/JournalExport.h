#pragma once
// Expenses as a plain-text accounting journal, for hledger or beancount: one transaction per
// expense, oldest first, the expense's category as Expenses:<category> against the card it was
// paid with: Liabilities:<card> for a credit card, the bank account behind a check card
// (Assets:<bank>). Amounts are whole KRW; a cancellation, stored negative, reverses its payment.
// The shop is the payee and the day of the expense's time the date (its time of day rides along
// as metadata).
//
// Account names follow each tool's rules. hledger takes any text but ":" (the separator), ";" and
// runs of spaces, so Korean names stay as they are. beancount wants each part of a name to begin
// with a capital Latin letter or a digit (other letters may follow, Korean included): a part that
// begins otherwise gets an English word in front ("Cafe-카페·간식", "Shinhan-신한카드").

#include <cstdint>
#include <string>
#include <vector>

enum class JournalFormat { Hledger, Beancount };

struct JournalExpense {
    std::int64_t id = 0;
    std::string time;     // YYYY-MM-DD HH:MM:SS, as stored
    std::int32_t cardType = 0;
    std::string cardName;    // a card the user added; empty for the table's cards
    std::int64_t amount = 0; // negative for a cancellation
    bool cancellation = false;
    std::string shop;
    std::string category;        // 미분류 when none
    std::string defaultCategory; // the default category it started as; empty for one the user added
};

struct JournalText {
    std::string text;
    // Expenses left out because their time holds no valid date (each named by id).
    std::vector<std::int64_t> skipped;
};

// The journal of the expenses, given in any order. title names the range in the file's header.
JournalText writeJournal(JournalFormat format, const std::vector<JournalExpense>& expenses, const std::string& title);

// The account of the card an expense was paid with, and of a category, in the format's spelling.
std::string cardAccount(JournalFormat format, std::int32_t cardType, const std::string& cardName = {});
std::string categoryAccount(JournalFormat format, const std::string& category, const std::string& defaultCategory);
