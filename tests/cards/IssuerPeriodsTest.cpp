// The issuers' table as shipped, and the periods it gives: a payment day early, in the middle and
// late in the month, February's missing days and a leap year's 29th.

#include "cards/CardSetting.h"
#include "cards/IssuerPeriods.h"
#include "platform/TextConvert.h"

#include <gtest/gtest.h>

namespace {

const IssuerTable& shippedTable()
{
    static const IssuerTableLoad load = loadIssuerTable(issuerTablePath());
    return *load.table;
}

TEST(IssuerPeriodsTest, TheShippedFileBesideTheProgramsLoadsWithASourcePerIssuer)
{
    const IssuerTableLoad load = loadIssuerTable(issuerTablePath());
    std::string errors;
    for (const auto& error : load.errors)
        errors += describe(error) + "\n";
    EXPECT_EQ(errors, "");
    ASSERT_TRUE(load.table.has_value());
    for (const Issuer& issuer : load.table->issuers())
        EXPECT_FALSE(issuer.source.empty()) << toUtf8(issuer.name);
    ASSERT_NE(load.table->issuerOfCard(u"KB카드"), nullptr);
    EXPECT_EQ(load.table->issuerOfCard(u"KB카드")->name, u"KB국민");
}

struct PeriodCase {
    const char* name;
    const char16_t* issuer;
    int paymentDay;
    const char* paymentMonth;
    const char* from;
    const char* to;
};

class IssuerPeriodCases : public testing::TestWithParam<PeriodCase> {};

TEST_P(IssuerPeriodCases, GivesTheIssuersPublishedPeriod)
{
    const PeriodCase& c = GetParam();
    const Issuer* issuer = shippedTable().findIssuer(c.issuer);
    ASSERT_NE(issuer, nullptr);
    const UsagePeriod* period = issuer->periodFor(c.paymentDay);
    ASSERT_NE(period, nullptr);
    const DayRange range = usageRange(*monthOf(c.paymentMonth), *period);
    EXPECT_EQ(dayText(range.from), c.from);
    EXPECT_EQ(dayText(range.to), c.to);
    // Every day of the period is billed in that month.
    EXPECT_EQ(monthText(paymentMonthFor(range.from, *period)), c.paymentMonth);
    EXPECT_EQ(monthText(paymentMonthFor(range.to, *period)), c.paymentMonth);
}

INSTANTIATE_TEST_SUITE_P(Table, IssuerPeriodCases, testing::Values(
    // name                      issuer     day  month      from          to
    PeriodCase {"EarlyDay",         u"신한",    1, "2026-05", "2026-03-18", "2026-04-17"},
    PeriodCase {"MidMonthWhole",    u"KB국민", 14, "2026-05", "2026-04-01", "2026-04-30"},
    PeriodCase {"LateDay",          u"KB국민", 25, "2026-05", "2026-04-12", "2026-05-11"},
    PeriodCase {"HyundaiWhole",     u"현대",   12, "2026-03", "2026-02-01", "2026-02-28"},
    // 13: 전전월 30일 ~ 전월 29일. February has no 29th or 30th: March's bill ends on the 28th, April's
    // starts on 1 March.
    PeriodCase {"FebruaryEnds",     u"신한",   13, "2026-03", "2026-01-30", "2026-02-28"},
    PeriodCase {"AfterFebruary",    u"신한",   13, "2026-04", "2026-03-01", "2026-03-29"},
    // 12: 전전월 29일 ~ 전월 28일. A leap year's 29 February starts April's period.
    PeriodCase {"LeapYear",         u"신한",   12, "2024-04", "2024-02-29", "2024-03-28"},
    PeriodCase {"CommonYear",       u"신한",   12, "2025-04", "2025-03-01", "2025-03-28"},
    PeriodCase {"AcrossYearEnd",    u"롯데",    1, "2026-01", "2025-11-18", "2025-12-17"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IssuerPeriodsTest, ADayTheIssuerDoesNotOfferIsNamedWithTheDaysItOffers)
{
    const Issuer* lotte = shippedTable().findIssuer(u"롯데");
    ASSERT_NE(lotte, nullptr);
    EXPECT_EQ(lotte->periodFor(13), nullptr);
    EXPECT_EQ(lotte->offeredDaysText(), "1, 5, 7, 10, 14, 15, 17, 20, 21, 22, 23, 24, 25");
}

TEST(IssuerPeriodsTest, TheDaysACardMayTakeAreItsIssuersOrAnyOnceItsPeriodIsSetByHand)
{
    EXPECT_EQ(offeredPaymentDays(u"롯데카드", std::nullopt, &shippedTable()),
              (std::vector<int> {1, 5, 7, 10, 14, 15, 17, 20, 21, 22, 23, 24, 25}));
    // A card the table does not know takes no day until its period is given.
    EXPECT_TRUE(offeredPaymentDays(u"전북은행", std::nullopt, &shippedTable()).empty());
    EXPECT_TRUE(offeredPaymentDays(u"롯데카드", std::nullopt, nullptr).empty());
    EXPECT_EQ(offeredPaymentDays(u"전북은행", UsagePeriod {1, 1}, nullptr).size(), std::size_t(31));
}

TEST(IssuerPeriodsTest, EachBadLineIsRefusedWithItsLineNumber)
{
    const IssuerTableLoad load = parseIssuerTable("14 1 1\n"
                                                  "[가]\n"
                                                  "source = https://example.org\n"
                                                  "14 1 1\n"
                                                  "14 2 1\n"
                                                  "32 1 1\n"
                                                  "15 2 3\n"
                                                  "colour = red\n"
                                                  "[나]\n");
    EXPECT_FALSE(load.table.has_value());
    std::vector<std::string> lines;
    for (const auto& error : load.errors)
        lines.push_back(describe(error));
    EXPECT_EQ(lines, (std::vector<std::string> {
                         "line 1: a line before the first [issuer] section",
                         "line 5: payment day 14 is listed twice",
                         "line 6: a payment day is 1 to 31",
                         "line 7: months before is 1 or 2",
                         "line 8: unknown setting colour (cards or source)",
                         "line 9: the section 나 names no source",
                         "line 9: the section 나 has no payment day",
                     }));
}

} // namespace
