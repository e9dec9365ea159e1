#pragma once
// The issuers' payment days and usage periods shipped beside the programs (card-periods.txt).
//
// The file is UTF-8 text, read line by line:
//   # a comment            ignored, as are blank lines and white space around a line
//   [신한]                  starts an issuer's section
//   cards = 신한카드 신한BC  the card names that follow this table (optional; a name in one section only)
//   source = https://…      where the issuer published the table (required)
//   25 12 1                 payment day 25: the period starts on the 12th, one month before
// Each section needs a source and at least one row. A row outside a section, a number out of its
// range, a payment day listed twice, an unknown key and text that is not UTF-8 are errors, each
// with its line number; a file with any error gives no table, so a typo never silently moves a
// card's period.

#include "cards/UsagePeriod.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct IssuerPeriodRow {
    int paymentDay = 0;
    UsagePeriod period;
    int line = 0;
};

struct Issuer {
    std::u16string name;
    std::vector<std::u16string> cards;
    std::string source;
    std::vector<IssuerPeriodRow> rows; // by payment day

    // The period of a payment day the issuer offers; nullptr when it does not offer that day.
    const UsagePeriod* periodFor(int paymentDay) const;
    // "1, 5, 7, 10, 14" — the days it offers, for the refusal of another day.
    std::string offeredDaysText() const;
};

struct IssuerTableError {
    int line = 0; // 0 when the file itself could not be read
    std::string message;
};
std::string describe(const IssuerTableError& error); // "line 12: ..."

class IssuerTable {
public:
    explicit IssuerTable(std::vector<Issuer> issuers)
        : issuers_(std::move(issuers))
    {
    }
    const Issuer* findIssuer(std::u16string_view name) const;
    // The issuer whose section lists the card name; nullptr when none does.
    const Issuer* issuerOfCard(std::u16string_view cardName) const;
    const std::vector<Issuer>& issuers() const { return issuers_; }

private:
    std::vector<Issuer> issuers_;
};

struct IssuerTableLoad {
    std::optional<IssuerTable> table; // set only when errors is empty
    std::vector<IssuerTableError> errors;
};

IssuerTableLoad parseIssuerTable(std::string_view fileText);
IssuerTableLoad loadIssuerTable(const std::string& path);

inline constexpr std::u16string_view kIssuerTableFileName = u"card-periods.txt";
// The file beside the running program.
std::string issuerTablePath();
