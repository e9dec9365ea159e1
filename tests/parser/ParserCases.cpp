/*
 * Supplies the shared tests and helpers behind the issuers' tables. Each row becomes a stored
 * message and is parsed into a record already full of foreign values, so both a missing write and
 * a stray one show. One test compares the outcome with the row; the other parses the message with
 * and without today's formats and compares the two records.
 */
#include "ParserCases.h"

#include "parser/CardSmsParser.h"
#include "parser/CardTypes.h"
#include "parser/current/MessageFormats.h"
#include "platform/FixedText.h"

#include <cstring>

std::string parseCaseName(const testing::TestParamInfo<ParseCase>& info)
{
    return info.param.name;
}

ExpenseRecord recordWithCallerValues()
{
    ExpenseRecord record;
    // Fills every byte first, padding included, because whole records are later compared with
    // memcmp. The values set afterwards differ from what the KB and Lotte rows expect, so a field
    // left unwritten cannot pass by chance.
    std::memset(&record, 0x5A, sizeof record);
    record.id = 4711;
    copyText(record.expenseTime, u"2010-03-02 13:05:24");
    record.cardType = 17;
    record.expenseType = 7;
    record.count = 3;
    record.amount = 987654;
    copyText(record.message, u"an earlier message");
    copyText(record.storeName, u"an earlier shop");
    copyText(record.billDate, u"2010-03");
    return record;
}

StoredMessage messageOf(const ParseCase& row, std::u16string_view receivedAt)
{
    StoredMessage message{};
    copyText(message.messageTime, receivedAt);
    copyText(message.sender, row.sender);
    copyText(message.body, row.body);
    return message;
}

void expectRecordAsTheRowSays(const ExpenseRecord& record, const ExpenseRecord& before, const ParseCase& row)
{
    // EXPECT rather than ASSERT lets one run report every field that differs.
    EXPECT_EQ(record.cardType, row.cardType) << "named " << testing::PrintToString(
        std::u16string(cardTypeName(record.cardType)));
    EXPECT_EQ(record.expenseType, row.expenseType);
    EXPECT_EQ(record.amount, row.amount);
    EXPECT_EQ(textOf(record.storeName), row.storeName);
    EXPECT_EQ(textOf(record.message), row.body);

    // Fields that belong to the caller and the store stay exactly as they were, bytes included.
    EXPECT_EQ(record.id, before.id);
    EXPECT_EQ(record.count, before.count);
    EXPECT_EQ(std::memcmp(record.expenseTime, before.expenseTime, sizeof record.expenseTime), 0);
    EXPECT_EQ(std::memcmp(record.billDate, before.billDate, sizeof record.billDate), 0);
}

TEST_P(ParseCaseTest, ParsesAsTheTableSays)
{
    const ParseCase& row = GetParam();
    const StoredMessage message = messageOf(row, u"2010/03/02 13:05:24");
    // Guards the table itself: a body that did not survive the copy whole would be testing another
    // text than the row shows.
    ASSERT_EQ(textOf(message.body), row.body) << "the row's body does not fit the field";

    const ExpenseRecord before = recordWithCallerValues();
    ExpenseRecord record = before;
    const std::int32_t result = CardSmsParser().parseMessage(ReceivedMessage(message), record);
    ASSERT_EQ(result, row.accepted ? 1 : 0);
    // Nothing is claimed about the record of a refused message.
    if (!row.accepted)
        return;

    expectRecordAsTheRowSays(record, before, row);
}

// Today's formats never change what the 2010 rules give: every row, parsed with the option on,
// gives the very record (bytes included) and the very result it gives with the option off.
TEST_P(ParseCaseTest, TodaysFormatsKeepWhatThe2010RulesGive)
{
    const ParseCase& row = GetParam();
    const StoredMessage message = messageOf(row, u"2010/03/02 13:05:24");

    const CardSmsParser parser;
    ExpenseRecord classic = recordWithCallerValues();
    ExpenseRecord current = recordWithCallerValues();
    const std::int32_t classicResult = parser.parseMessage(ReceivedMessage(message), classic);
    ParseOutcome outcome;
    const std::int32_t currentResult = parseWithFormats(parser, ReceivedMessage(message), current, MessageFormats::Current, &outcome);
    // A message the 2010 rules refuse may be accepted by today's, so there is nothing to compare.
    if (classicResult != 1)
        return;
    EXPECT_EQ(currentResult, 1);
    EXPECT_EQ(outcome.acceptedBy, AcceptedBy::Classic);
    EXPECT_EQ(std::memcmp(&classic, &current, sizeof classic), 0);
}
