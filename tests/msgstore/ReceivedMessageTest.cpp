// A received message as its readers take it: the parts of the phone's record, each worked out once
// (the sender, the body, the receive time as data.db keeps it, the key of its identity).

#include "msgstore/ReceivedMessage.h"
#include "platform/FixedText.h"
#include "platform/TextConvert.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// One stored record and what must come out of it. The key columns stand apart because the key
// differs from the plain parts: its sender has no blanks at the ends, and its time falls back to
// the store's own text.
struct Case {
    const char* name;
    std::u16string_view storeTime;
    std::u16string_view sender;
    std::u16string_view body;
    std::optional<std::u16string> receivedAt;
    std::u16string_view keySender;
    std::u16string_view keyReceivedAt;
};

// For " \t15881788\r\n" sender() keeps every character, while the key has "15881788". 30 February
// is no real day, so receivedAt is empty and the key carries "2010/02/30 10:00:00" with its
// slashes.
const Case kCases[] = {
    {"a card message as the store gives it", u"2010/03/02 13:05:24", u"15881788",
     u"[KB카드]홍길동님 03/02 13:05 스타벅스 5,000원 사용", u"2010-03-02 13:05:24", u"15881788",
     u"2010-03-02 13:05:24"},
    {"blanks, a tab and line ends around the sender", u"2024/07/01 12:00:00", u" \t15881788\r\n",
     u"[Web발신]\nKB국민카드1*2*승인", u"2024-07-01 12:00:00", u"15881788", u"2024-07-01 12:00:00"},
    {"blanks inside the sender stay", u"2024/07/01 12:00:00", u"KB 국민 ", u"x", u"2024-07-01 12:00:00",
     u"KB 국민", u"2024-07-01 12:00:00"},
    {"a time the store could not read keeps its own text in the key", u"2010/02/30 10:00:00", u"15881788", u"x",
     std::nullopt, u"15881788", u"2010/02/30 10:00:00"},
    {"no time at all", u"", u"15881788", u"x", std::nullopt, u"15881788", u""},
    {"a sender of blanks only", u"2010/03/02 13:05:24", u"  ", u"", u"2010-03-02 13:05:24", u"",
     u"2010-03-02 13:05:24"},
};

StoredMessage recordOf(const Case& c)
{
    StoredMessage record{};
    copyText(record.messageTime, c.storeTime);
    copyText(record.sender, c.sender);
    copyText(record.body, c.body);
    return record;
}

} // namespace

TEST(ReceivedMessageTest, ThePartsOfTheRecordAsTheReadersTakeThem)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const StoredMessage record = recordOf(c);
        const ReceivedMessage message(record);
        // The message refers to the caller's record and makes no copy, so the record must outlive
        // it. That is why both tests keep the record in a named local.
        EXPECT_EQ(&message.record(), &record);
        EXPECT_EQ(message.sender(), c.sender);
        EXPECT_EQ(message.body(), c.body);
        EXPECT_EQ(message.storeTime(), c.storeTime);
        EXPECT_EQ(message.receivedAt(), c.receivedAt);
        EXPECT_EQ(message.bodyUtf8(), toUtf8(c.body));
        const MessageKey key = message.key();
        EXPECT_EQ(key.sender, c.keySender);
        EXPECT_EQ(key.receivedAt, c.keyReceivedAt);
        EXPECT_EQ(key.textUtf8, toUtf8(c.body));
    }
}

TEST(ReceivedMessageTest, APartIsWorkedOutOnceAndKept)
{
    // This row has a readable time, so receivedAt holds a value and may be dereferenced below.
    const StoredMessage record = recordOf(kCases[0]);
    const ReceivedMessage message(record);
    // The same object each time: the second reader takes what the first worked out.
    EXPECT_EQ(&message.receivedAt(), &message.receivedAt());
    EXPECT_EQ(&message.bodyUtf8(), &message.bodyUtf8());
    // The key borrows its text from the strings kept in the message, so a key must not be used
    // after its message is gone.
    EXPECT_EQ(message.key().textUtf8.data(), message.bodyUtf8().data());
    EXPECT_EQ(message.key().receivedAt.data(), message.receivedAt()->data());
    EXPECT_FALSE(message.keptRuleText().has_value()) << "nothing is worked out before a reader asks";
}

TEST(ReceivedMessageTest, AFieldWithoutItsTerminatorIsReadToItsWidth)
{
    // Filling every element leaves no zero in the array, so a reader that looks for the terminator
    // alone would run on into the next field.
    StoredMessage record{};
    for (char16_t& c : record.body)
        c = u'가';
    for (char16_t& c : record.sender)
        c = u'1';
    const ReceivedMessage message(record);
    EXPECT_EQ(message.body().size(), std::size(record.body));
    EXPECT_EQ(message.sender().size(), std::size(record.sender));
    // "가" is one UTF-16 unit but three bytes in UTF-8, hence the factor 3.
    EXPECT_EQ(message.bodyUtf8().size(), 3 * std::size(record.body));
}
