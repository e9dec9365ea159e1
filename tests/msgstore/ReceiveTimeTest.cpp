// A message's receive time as an expense time: the store's form becomes data.db's, and anything
// that is not a real time of that form gives nothing, never an empty or half time.

#include "msgstore/ReceiveTime.h"
#include "platform/FixedText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct Case {
    const char* name;
    std::u16string_view messageTime;
    std::optional<std::u16string> expenseTime;
};

const Case kCases[] = {
    {"a time of the store's form", u"2010/03/02 13:05:24", u"2010-03-02 13:05:24"},
    {"the last second of a leap day", u"2008/02/29 23:59:59", u"2008-02-29 23:59:59"},
    {"no time (the store could not read it)", u"", std::nullopt},
    {"a day the month does not have", u"2010/02/30 10:00:00", std::nullopt},
    {"an hour past the day", u"2010/03/02 24:00:00", std::nullopt},
    {"data.db's form instead of the store's", u"2010-03-02 13:05:24", std::nullopt},
    {"a five-digit year cut by the field", u"10000/01/01 00:00:0", std::nullopt},
    {"letters in place of digits", u"2010/0a/02 13:05:24", std::nullopt},
    {"a time without seconds", u"2010/03/02 13:05", std::nullopt},
};

} // namespace

TEST(ReceiveTimeTest, OnlyARealTimeOfTheStoresFormBecomesAnExpenseTime)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        StoredMessage message{};
        copyText(message.messageTime, c.messageTime);
        EXPECT_EQ(expenseTimeOfMessage(message), c.expenseTime);
    }
}

TEST(ReceiveTimeTest, NowHasDataDbsForm)
{
    StoredMessage message{};
    std::u16string now = expenseTimeNow();
    ASSERT_EQ(now.size(), 19u);
    for (char16_t& c : now)
        c = c == u'-' ? u'/' : c;
    copyText(message.messageTime, now);
    EXPECT_TRUE(expenseTimeOfMessage(message).has_value());
}
