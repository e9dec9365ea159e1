// A message's receive time between its forms, each conversion in one place: the store's text, data.db's
// expense text, the volume's file time and the backups' moments. Anything that is not a real time of
// a form gives nothing, never an empty or half time.

#include "TimeZone.h"

#include "platform/ReceiveTime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

struct StoreTextCase {
    const char* name;
    std::u16string_view storeText;
    std::optional<std::u16string> expenseTime;
};

const StoreTextCase kStoreTexts[] = {
    {"a time of the store's form", u"2010/03/02 13:05:24", u"2010-03-02 13:05:24"},
    {"the last second of a leap day", u"2008/02/29 23:59:59", u"2008-02-29 23:59:59"},
    {"no time (the store could not read it)", u"", std::nullopt},
    {"a day the month does not have", u"2010/02/30 10:00:00", std::nullopt},
    {"an hour past the day", u"2010/03/02 24:00:00", std::nullopt},
    {"data.db's form instead of the store's", u"2010-03-02 13:05:24", std::nullopt},
    {"a five-digit year cut by the field", u"10000/01/01 00:00:0", std::nullopt},
    {"letters in place of digits", u"2010/0a/02 13:05:24", std::nullopt},
    {"a time without seconds", u"2010/03/02 13:05", std::nullopt},
    {"a year before file times", u"1600/12/31 23:59:59", std::nullopt},
};

// One local time in every form, in the zone named.
struct MomentCase {
    const char* name;
    const char* zone;
    std::int64_t unixMilliseconds;
    std::u16string_view storeText;
    std::u16string_view expenseText;
};

const MomentCase kMoments[] = {
    {"noon in Seoul", "Asia/Seoul", 1719802800000, u"2024/07/01 12:00:00", u"2024-07-01 12:00:00"},
    {"the same moment in UTC", "UTC", 1719802800000, u"2024/07/01 03:00:00", u"2024-07-01 03:00:00"},
    {"the same moment in Berlin's summer", "Europe/Berlin", 1719802800000, u"2024/07/01 05:00:00",
     u"2024-07-01 05:00:00"},
    {"the moment before 1970 keeps its second", "UTC", -1500, u"1969/12/31 23:59:58", u"1969-12-31 23:59:58"},
    {"milliseconds below the second", "Asia/Seoul", 1267502724999, u"2010/03/02 13:05:24", u"2010-03-02 13:05:24"},
};

} // namespace

TEST(ReceiveTimeTest, OnlyARealTimeOfTheStoresFormBecomesAnExpenseTime)
{
    for (const StoreTextCase& c : kStoreTexts) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(expenseTimeOfStoreTime(c.storeText), c.expenseTime);
        EXPECT_EQ(fileTimeOfStoreTime(c.storeText).has_value(), c.expenseTime.has_value());
    }
}

TEST(ReceiveTimeTest, AMomentHasOneLocalTimeInEveryForm)
{
    for (const MomentCase& c : kMoments) {
        SCOPED_TRACE(c.name);
        const TimeZone machine(c.zone);
        std::uint64_t fileTime = 0;
        ASSERT_TRUE(localFileTimeOf(c.unixMilliseconds, fileTime));
        // The volume's file time keeps the milliseconds; the store's text and the moment back hold
        // the whole second.
        EXPECT_EQ(storeTimeOfFileTime(fileTime), c.storeText);
        EXPECT_EQ(expenseTimeOfStoreTime(storeTimeOfFileTime(fileTime)), std::u16string(c.expenseText));
        const std::optional<std::uint64_t> wholeSecond = fileTimeOfStoreTime(c.storeText);
        ASSERT_TRUE(wholeSecond.has_value());
        EXPECT_EQ(fileTime - *wholeSecond, static_cast<std::uint64_t>(c.unixMilliseconds - wholeSecondsOf(c.unixMilliseconds) * 1000) * 10'000);
        std::int64_t seconds = 0;
        ASSERT_TRUE(unixSecondsOfLocalFileTime(fileTime, seconds));
        EXPECT_EQ(seconds, wholeSecondsOf(c.unixMilliseconds));
    }
}

TEST(ReceiveTimeTest, WholeSecondsRoundTowardThePast)
{
    EXPECT_EQ(wholeSecondsOf(1999), 1);
    EXPECT_EQ(wholeSecondsOf(0), 0);
    EXPECT_EQ(wholeSecondsOf(-1), -1);
    EXPECT_EQ(wholeSecondsOf(-1000), -1);
    EXPECT_EQ(wholeSecondsOf(-1001), -2);
}

TEST(ReceiveTimeTest, AnIphoneDateIsSecondsOrNanosecondsSince2001)
{
    EXPECT_EQ(unixMillisecondsOfAppleDate(0), 978307200000);
    EXPECT_EQ(unixMillisecondsOfAppleDate(741484800), 1719792000000);                  // seconds, iOS 10 and before
    EXPECT_EQ(unixMillisecondsOfAppleDate(741484800123456789), 1719792000123);          // nanoseconds since
    EXPECT_EQ(unixMillisecondsOfAppleDate(-1), 978307199000);
}

TEST(ReceiveTimeTest, AFileTimeWithoutACalendarTimeHasNoText)
{
    EXPECT_EQ(storeTimeOfFileTime(std::uint64_t{1} << 63), u"");
    std::int64_t seconds = 0;
    EXPECT_FALSE(unixSecondsOfLocalFileTime(std::uint64_t{1} << 63, seconds));
}

TEST(ReceiveTimeTest, NowHasDataDbsForm)
{
    std::u16string now = expenseTimeNow();
    ASSERT_EQ(now.size(), 19u);
    for (char16_t& c : now)
        c = c == u'-' ? u'/' : c;
    EXPECT_TRUE(expenseTimeOfStoreTime(now).has_value());
    EXPECT_EQ(storeTimeOfFileTime(fileTimeNow()).size(), 19u);
}
