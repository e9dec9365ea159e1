// File times to calendar fields and back, without any time-zone shift.

#include "platform/FileTime.h"
#include "platform/LastError.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

bool operator==(const CalendarTime& a, const CalendarTime& b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute &&
           a.second == b.second;
}

TEST(CalendarDay, KnowsWhichDaysExist)
{
    const struct {
        int year, month, day;
        bool exists;
    } cases[] = {
        {2010, 3, 2, true},    {2000, 2, 29, true},   {2004, 2, 29, true},  {1900, 2, 29, false},
        {2010, 2, 29, false},  {2010, 2, 30, false},  {2010, 4, 31, false}, {2010, 12, 31, true},
        {2010, 1, 31, true},   {2010, 13, 1, false},  {2010, 0, 1, false},  {2010, 1, 0, false},
        {2010, 1, 32, false},  {2010, -1, 1, false},  {2010, 1, 256 + 1, false},
        {0, 2, 29, true},      {32767, 12, 31, true}, {32768, 1, 1, false}, {-32768, 1, 1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isCalendarDay(c.year, c.month, c.day), c.exists) << c.year << "-" << c.month << "-" << c.day;
}

TEST(FileTime, ConvertsBothWaysAtKnownPoints)
{
    struct Case {
        CalendarTime time;
        std::uint64_t fileTime;
    };
    const Case cases[] = {
        {{1601, 1, 1, 0, 0, 0}, 0},
        {{1970, 1, 1, 0, 0, 0}, 116'444'736'000'000'000},
        {{2010, 3, 2, 13, 5, 24}, 129'120'087'240'000'000},
        {{2000, 2, 29, 23, 59, 59}, 125'963'423'990'000'000},
        {{2100, 3, 1, 0, 0, 0}, 157'520'160'000'000'000},
        {{30827, 12, 31, 23, 59, 59}, 9'223'149'887'990'000'000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileTime);
        std::uint64_t fileTime = 1;
        ASSERT_TRUE(calendarToFileTime(c.time, fileTime));
        EXPECT_EQ(fileTime, c.fileTime);
        CalendarTime time;
        ASSERT_TRUE(fileTimeToCalendar(c.fileTime, time));
        EXPECT_TRUE(time == c.time) << time.year << "/" << time.month << "/" << time.day << " " << time.hour << ":"
                                    << time.minute << ":" << time.second;
        // Parts of a second do not carry into the fields.
        ASSERT_TRUE(fileTimeToCalendar(c.fileTime + 9'999'999, time));
        EXPECT_TRUE(time == c.time);
    }
}

TEST(FileTime, RefusesWhatTheCalendarOrTheFileTimeCannotHold)
{
    const CalendarTime invalid[] = {
        {1600, 12, 31, 23, 59, 59}, {30828, 1, 1, 0, 0, 0}, {2010, 0, 1, 0, 0, 0},  {2010, 13, 1, 0, 0, 0},
        {2010, 1, 0, 0, 0, 0},      {2010, 4, 31, 0, 0, 0}, {1900, 2, 29, 0, 0, 0}, {2010, 3, 2, 24, 0, 0},
        {2010, 3, 2, 13, 60, 0},    {2010, 3, 2, 13, 5, 60}, {2010, 3, 2, -1, 0, 0},
    };
    for (const CalendarTime& time : invalid) {
        SCOPED_TRACE(::testing::Message() << time.year << "/" << time.month << "/" << time.day << " " << time.hour
                                          << ":" << time.minute << ":" << time.second);
        setLastErrorCode(0);
        std::uint64_t fileTime = 42;
        EXPECT_FALSE(calendarToFileTime(time, fileTime));
        EXPECT_EQ(fileTime, 42u);
        EXPECT_EQ(lastErrorCode(), EINVAL);
    }
    CalendarTime time;
    // The last file time the phone's platform converts.
    EXPECT_TRUE(fileTimeToCalendar((std::uint64_t{1} << 63) - 1, time));
    EXPECT_TRUE(time == (CalendarTime{30828, 9, 14, 2, 48, 5}));
    setLastErrorCode(0);
    EXPECT_FALSE(fileTimeToCalendar(std::uint64_t{1} << 63, time));
    EXPECT_EQ(lastErrorCode(), EINVAL);
}

} // namespace
