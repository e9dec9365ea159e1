#include "cards/IssuerPeriods.h"

#include "platform/ModuleDirectory.h"
#include "platform/TextConvert.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

namespace {

std::string_view trimmed(std::string_view line)
{
    constexpr std::string_view kBlank = " \t\r";
    const auto first = line.find_first_not_of(kBlank);
    if (first == std::string_view::npos)
        return {};
    return line.substr(first, line.find_last_not_of(kBlank) - first + 1);
}

std::vector<std::string_view> fields(std::string_view text)
{
    std::vector<std::string_view> result;
    while (true) {
        text = trimmed(text);
        if (text.empty())
            return result;
        const auto end = text.find_first_of(" \t");
        result.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            return result;
        text.remove_prefix(end);
    }
}

std::optional<int> numberIn(std::string_view text, int least, int most)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc {} || end != text.data() + text.size() || value < least || value > most)
        return std::nullopt;
    return value;
}

class TableReader {
public:
    void readLine(int number, std::string_view rawLine)
    {
        const auto line = trimmed(rawLine);
        if (line.empty() || line.front() == '#')
            return;
        if (toUtf16(line).find(u'\uFFFD') != std::u16string::npos)
            return fail(number, "not UTF-8 text");
        if (line.front() == '[')
            return startSection(number, line);
        if (issuers_.empty())
            return fail(number, "a line before the first [issuer] section");
        const auto equals = line.find('=');
        if (equals != std::string_view::npos)
            return readSetting(number, trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1)));
        readRow(number, line);
    }

    IssuerTableLoad finish()
    {
        closeSection();
        IssuerTableLoad load;
        load.errors = std::move(errors_);
        if (load.errors.empty())
            load.table.emplace(std::move(issuers_));
        return load;
    }

private:
    void fail(int line, std::string message) { errors_.push_back({line, std::move(message)}); }

    void startSection(int number, std::string_view line)
    {
        closeSection();
        if (line.back() != ']' || line.size() < 3)
            return fail(number, "a section is written [issuer]");
        Issuer issuer;
        issuer.name = toUtf16(trimmed(line.substr(1, line.size() - 2)));
        for (const Issuer& other : issuers_) {
            if (other.name == issuer.name)
                fail(number, "the issuer " + toUtf8(issuer.name) + " has a section already");
        }
        issuers_.push_back(std::move(issuer));
        sectionLine_ = number;
    }

    void closeSection()
    {
        if (issuers_.empty() || sectionLine_ == 0)
            return;
        const Issuer& issuer = issuers_.back();
        if (issuer.source.empty())
            fail(sectionLine_, "the section " + toUtf8(issuer.name) + " names no source");
        if (issuer.rows.empty())
            fail(sectionLine_, "the section " + toUtf8(issuer.name) + " has no payment day");
        sectionLine_ = 0;
    }

    void readSetting(int number, std::string_view key, std::string_view value)
    {
        Issuer& issuer = issuers_.back();
        if (key == "source") {
            if (value.empty())
                return fail(number, "an empty source");
            issuer.source = std::string(value);
        } else if (key == "cards") {
            for (const std::string_view card : fields(value)) {
                const std::u16string name = toUtf16(card);
                for (const Issuer& other : issuers_) {
                    if (std::ranges::find(other.cards, name) != other.cards.end())
                        fail(number, "the card " + std::string(card) + " is listed twice");
                }
                issuer.cards.push_back(name);
            }
        } else {
            fail(number, "unknown setting " + std::string(key) + " (cards or source)");
        }
    }

    void readRow(int number, std::string_view line)
    {
        const auto row = fields(line);
        if (row.size() != 3)
            return fail(number, "a row is: payment-day start-day months-before");
        const auto paymentDay = numberIn(row[0], 1, kLatestPaymentDay);
        const auto startDay = numberIn(row[1], 1, 31);
        const auto monthsBefore = numberIn(row[2], 1, 2);
        if (!paymentDay)
            return fail(number, "a payment day is 1 to 31");
        if (!startDay)
            return fail(number, "a start day is 1 to 31");
        if (!monthsBefore)
            return fail(number, "months before is 1 or 2");
        Issuer& issuer = issuers_.back();
        if (issuer.periodFor(*paymentDay))
            return fail(number, "payment day " + std::string(row[0]) + " is listed twice");
        issuer.rows.push_back({*paymentDay, {*startDay, *monthsBefore}, number});
        std::ranges::sort(issuer.rows, {}, &IssuerPeriodRow::paymentDay);
    }

    std::vector<Issuer> issuers_;
    std::vector<IssuerTableError> errors_;
    int sectionLine_ = 0;
};

} // namespace

const UsagePeriod* Issuer::periodFor(int paymentDay) const
{
    const auto row = std::ranges::find(rows, paymentDay, &IssuerPeriodRow::paymentDay);
    return row == rows.end() ? nullptr : &row->period;
}

std::string Issuer::offeredDaysText() const
{
    std::string text;
    for (const IssuerPeriodRow& row : rows)
        text += (text.empty() ? "" : ", ") + std::to_string(row.paymentDay);
    return text;
}

std::string describe(const IssuerTableError& error)
{
    return error.line > 0 ? "line " + std::to_string(error.line) + ": " + error.message : error.message;
}

const Issuer* IssuerTable::findIssuer(std::u16string_view name) const
{
    const auto issuer = std::ranges::find(issuers_, name, &Issuer::name);
    return issuer == issuers_.end() ? nullptr : &*issuer;
}

const Issuer* IssuerTable::issuerOfCard(std::u16string_view cardName) const
{
    for (const Issuer& issuer : issuers_) {
        if (std::ranges::find(issuer.cards, cardName) != issuer.cards.end())
            return &issuer;
    }
    return nullptr;
}

IssuerTableLoad parseIssuerTable(std::string_view fileText)
{
    TableReader reader;
    int number = 0;
    if (fileText.starts_with("\xEF\xBB\xBF"))
        fileText.remove_prefix(3); // a byte order mark
    while (!fileText.empty()) {
        const auto end = fileText.find('\n');
        reader.readLine(++number, fileText.substr(0, end));
        fileText = end == std::string_view::npos ? std::string_view {} : fileText.substr(end + 1);
    }
    return reader.finish();
}

IssuerTableLoad loadIssuerTable(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return {std::nullopt, {{0, "cannot read the issuers' table " + path}}};
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad())
        return {std::nullopt, {{0, "cannot read the issuers' table " + path}}};
    return parseIssuerTable(text.str());
}

std::string issuerTablePath()
{
    return toUtf8(modulePath(kIssuerTableFileName));
}
