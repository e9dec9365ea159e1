// Summary rows (one per card and month) turned into the chart's months by cards.

#include "StoreFixture.h"

#include "platform/FixedText.h"
#include "store/SpendingSeries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks how buildSpendingSeries and firstDayOfLastMonths turn a day range and summary rows into
// chart data, mostly from tables of hand-written cases. Compact rows pass through summaryRow into
// the form the builder takes, and monthLines flattens the resulting months to text, so that bounds
// and total compare in one step; cards, amounts and unplaced rows are compared directly. The last
// test takes its groups from a real store through the fixture instead, so that the query and the
// builder are checked together.
struct Row {
    std::int32_t cardType;
    std::u16string_view billDate;
    std::int64_t sum;
};

// A group as the summary hands it over: card, month, count and signed sum.
ExpenseSummaryRow summaryRow(const Row& row)
{
    // Zeroes the fields a Row does not name, so that no case depends on leftover memory.
    ExpenseSummaryRow group{};
    group.cardType = row.cardType;
    copyText(group.billDate, row.billDate);
    group.count = 1;
    group.amount = row.sum;
    return group;
}

// Narrows each UTF-16 unit to one char, which keeps the text only for ASCII. Dates in digits and
// dashes qualify; a Korean store name would not.
std::string ascii(std::u16string_view text) { return std::string(text.begin(), text.end()); }

// "first..last=total" per month, so a table row reads like the chart's bars.
std::vector<std::string> monthLines(const SpendingSeries& series)
{
    std::vector<std::string> lines;
    for (const SpendingMonth& month : series.months) {
        // The month's key must match its first day even when the range cuts the month: 2010-03-02
        // gives 2010-03. Placed here, the check runs for each test that lists months.
        EXPECT_EQ(ascii(month.firstDay).substr(0, 7), ascii(month.billDate));
        lines.push_back(ascii(month.firstDay) + ".." + ascii(month.lastDay) + "=" + std::to_string(month.total));
    }
    return lines;
}

struct Case {
    const char* name;
    std::u16string_view from;
    std::u16string_view to;
    std::vector<Row> rows; // in the summary's order: card ascending, newest month first
    std::vector<std::string> months;
    // Ascending and without duplicates whatever the order of the rows: 25, 0, 14, 4, 14 becomes 0,
    // 4, 14, 25.
    std::vector<std::int32_t> cards;
    // A month without spending holds 0 instead of being left out. In the many-cards case card 4
    // has {8500, 0}: 8500 in February, nothing in March.
    std::vector<std::vector<std::int64_t>> amounts; // [card][month]
    // Rows whose billDate is none of the range's months. For March 2010 the keys 2010-3-, 2010-04
    // and the empty one make 3 rows and 200 + 300 + 400 = 900, and cards 7 and 9 do not appear
    // among the cards.
    int unplacedRows;
    std::int64_t unplacedAmount;
};

// A month's total is the sum over its cards: with the cancellations, February 2010 is 1000 - 4100
// = -3100. A range with an invalid bound has no months, so a row given with it counts as unplaced,
// as the 2010-02-30 case shows with 1 row of 100.
const Case kCases[] = {
    {"first day after the last: no months, no cards", u"2010-03-01", u"2010-02-28", {}, {}, {}, {}, 0, 0},
    {"one day", u"2010-03-02", u"2010-03-02", {{4, u"2010-03", 8500}},
     {"2010-03-02..2010-03-02=8500"}, {4}, {{8500}}, 0, 0},
    {"a quarter without spending: every month present and empty",
     u"2010-01-01", u"2010-03-31", {},
     {"2010-01-01..2010-01-31=0", "2010-02-01..2010-02-28=0", "2010-03-01..2010-03-31=0"}, {}, {}, 0, 0},
    {"one card, an empty month between two",
     u"2010-01-01", u"2010-03-31", {{4, u"2010-03", 56000}, {4, u"2010-01", 1250}},
     {"2010-01-01..2010-01-31=1250", "2010-02-01..2010-02-28=0", "2010-03-01..2010-03-31=56000"},
     {4}, {{1250, 0, 56000}}, 0, 0},
    {"many cards in the card table's order, also an appended card past the 20th",
     u"2010-02-01", u"2010-03-31",
     {{25, u"2010-02", 700}, {0, u"2010-03", 9900}, {14, u"2010-03", 30000}, {4, u"2010-02", 8500},
      {14, u"2010-02", 4100}},
     {"2010-02-01..2010-02-28=13300", "2010-03-01..2010-03-31=39900"},
     {0, 4, 14, 25}, {{0, 9900}, {8500, 0}, {4100, 30000}, {700, 0}}, 0, 0},
    {"cancellations: a card's month nets out, a month below zero stays",
     u"2010-01-01", u"2010-02-28",
     {{4, u"2010-02", 1000}, {4, u"2010-01", 0}, {14, u"2010-02", -4100}, {14, u"2010-01", -2000}},
     {"2010-01-01..2010-01-31=-2000", "2010-02-01..2010-02-28=-3100"},
     {4, 14}, {{0, 1000}, {-2000, -4100}}, 0, 0},
    {"across a year boundary, first and last month cut to the range",
     u"2009-11-15", u"2010-02-10", {{4, u"2010-01", 5000}, {4, u"2009-12", 7000}},
     {"2009-11-15..2009-11-30=0", "2009-12-01..2009-12-31=7000", "2010-01-01..2010-01-31=5000",
      "2010-02-01..2010-02-10=0"},
     {4}, {{0, 7000, 5000, 0}}, 0, 0},
    {"February of a leap year", u"2012-02-01", u"2012-02-29", {}, {"2012-02-01..2012-02-29=0"}, {}, {}, 0, 0},
    {"a month's total beyond 32 bits",
     u"2010-12-01", u"2010-12-31",
     {{0, u"2010-12", 2'000'000'000}, {4, u"2010-12", 2'000'000'000}, {14, u"2010-12", 2'000'000'000}},
     {"2010-12-01..2010-12-31=6000000000"}, {0, 4, 14},
     {{2'000'000'000}, {2'000'000'000}, {2'000'000'000}}, 0, 0},
    {"one card's month beyond 32 bits", u"2010-12-01", u"2010-12-31", {{4, u"2010-12", 5'000'000'000}},
     {"2010-12-01..2010-12-31=5000000000"}, {4}, {{5'000'000'000}}, 0, 0},
    {"rows naming no month of the range are counted, not drawn",
     u"2010-03-01", u"2010-03-31",
     {{4, u"2010-03", 100}, {4, u"2010-3-", 200}, {7, u"2010-04", 300}, {9, u"", 400}},
     {"2010-03-01..2010-03-31=100"}, {4}, {{100}}, 3, 900},
    {"a bound that is no calendar day gives no months",
     u"2010-02-30", u"2010-03-31", {{4, u"2010-03", 100}}, {}, {}, {}, 1, 100},
    {"a bound in another form gives no months", u"2010/01/01", u"2010-03-31", {}, {}, {}, {}, 0, 0},
};

} // namespace

TEST(SpendingSeries, MonthsByCardsFromSummaryRows)
{
    for (const Case& c : kCases) {
        // Names the failing case in the output, as one test runs the whole table.
        SCOPED_TRACE(c.name);
        std::vector<ExpenseSummaryRow> rows;
        for (const Row& row : c.rows)
            rows.push_back(summaryRow(row));

        const SpendingSeries series = buildSpendingSeries(c.from, c.to, rows);

        EXPECT_EQ(monthLines(series), c.months);
        EXPECT_EQ(series.cardTypes, c.cards);
        EXPECT_EQ(series.amounts, c.amounts);
        EXPECT_EQ(series.unplacedRows, c.unplacedRows);
        EXPECT_EQ(series.unplacedAmount, c.unplacedAmount);
    }
}

TEST(SpendingSeries, AYearHasTwelveMonthsInOrder)
{
    const SpendingSeries series = buildSpendingSeries(u"2010-01-01", u"2010-12-31", {});
    // Stops on a wrong size, since the loop indexes up to 11 and back() needs an element.
    ASSERT_EQ(series.months.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(series.months[std::size_t(i)].year, 2010);
        EXPECT_EQ(series.months[std::size_t(i)].month, i + 1);
    }
    EXPECT_EQ(ascii(series.months.back().lastDay), "2010-12-31");
}

TEST(SpendingSeries, ALongRangeIsCutToItsLastMonths)
{
    // maxMonths counts calendar months touched, partial ones included. 2009-11-15 to 2010-02-10
    // touches four, so a limit of 2 keeps January and February and moves the start to 2010-01-01.
    // A range that already fits keeps its first day, and bounds out of order or off the calendar
    // come back as given.
    const struct {
        const char* name;
        std::u16string_view from;
        std::u16string_view to;
        int maxMonths;
        std::string first;
    } cases[] = {
        {"shorter range kept", u"2010-01-15", u"2010-12-31", 12, "2010-01-15"},
        {"exactly as long, kept", u"2001-01-01", u"2100-12-31", 1200, "2001-01-01"},
        {"one month longer", u"2000-12-31", u"2100-12-31", 1200, "2001-01-01"},
        {"the picker's earliest day", u"1752-09-14", u"9999-12-31", 1200, "9900-01-01"},
        {"across a year", u"2009-11-15", u"2010-02-10", 2, "2010-01-01"},
        {"first day after the last, kept", u"2010-03-01", u"2010-02-01", 12, "2010-03-01"},
        {"no calendar day, kept", u"2010-02-30", u"2010-03-01", 1, "2010-02-30"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ascii(firstDayOfLastMonths(c.from, c.to, c.maxMonths)), c.first) << c.name;
}

TEST_F(StoreTest, TheSeriesOfTheStoredSummaryIsNetOfCancellations)
{
    // Card 4 nets to 5000 - 5000 = 0 in January and to -700 in March. The expense at midnight on 1
    // April lies just past the range and must not count.
    addAll({
        makeExpense(u"2010-01-05 10:00:00", 4, 5000),
        makeExpense(u"2010-01-06 11:00:00", 4, -5000, u"스타벅스", kExpenseCancellation),
        makeExpense(u"2010-03-01 09:00:00", 14, 2000),
        makeExpense(u"2010-03-02 09:00:00", 4, -700, u"버스", kExpenseCancellation),
        makeExpense(u"2010-04-01 00:00:00", 4, 9999),
    });
    store.getExpenseSummaryList(makeQuery(u"2010-01-01", u"2010-03-31"), appendTo(summaryGroups));

    // Uses the same bounds as the query, so each group has a month to land in.
    const SpendingSeries series = buildSpendingSeries(u"2010-01-01", u"2010-03-31", summaryGroups);
    EXPECT_EQ(monthLines(series), (std::vector<std::string>{"2010-01-01..2010-01-31=0", "2010-02-01..2010-02-28=0",
                                                            "2010-03-01..2010-03-31=1300"}));
    EXPECT_EQ(series.cardTypes, (std::vector<std::int32_t>{4, 14}));
    // The outer order follows cardTypes: card 4 first, its lone March cancellation kept negative,
    // then card 14. Together they make March's 2000 - 700 = 1300.
    EXPECT_EQ(series.amounts, (std::vector<std::vector<std::int64_t>>{{0, 0, -700}, {0, 0, 2000}}));
    EXPECT_EQ(series.unplacedRows, 0);
}
