// The document over a real data.db: formatting, the card table lookups, the operations' traces,
// and the duplicate count the import relies on.

#include "BookTestSupport.h"
#include "TraceCapture.h"

#include "book/QtText.h"
#include "platform/FixedText.h"

#include <QtTest>
#include <limits>

namespace {

// The returned callback keeps a reference to the vector, so the vector must outlive each list call
// that uses it. Calls append and never clear, so a second query into the same vector needs a
// clear() first.
ExpenseRowCallback appendTo(std::vector<ExpenseRecord>& rows)
{
    return [&rows](const ExpenseRecord& record) { rows.push_back(record); };
}

ExpenseSummaryCallback appendTo(std::vector<ExpenseSummaryRow>& groups)
{
    return [&groups](const ExpenseSummaryRow& group) { groups.push_back(group); };
}

// The default card type -1 puts no limit on the card: the detail test gets expenses of cards 4 and
// 14 back from one such query. It is also the index the lookup gives for the "all cards" text.
ExpenseQuery queryOf(const char16_t* from, const char16_t* to, int cardType = -1)
{
    ExpenseQuery query{};
    copyText(query.fromDate, from);
    copyText(query.toDate, to);
    query.cardType = cardType;
    return query;
}

// Must match the traced rule exactly, 52 characters; it is compared with the lines above and below
// a traced method name.
const std::u16string kRule(52, u'=');

} // namespace

// Qt Test runs each private slot as a test and calls a slot's "_data" twin first to fill its
// table. Formatting and card lookups are static and need no database; the other slots build their
// own database before the document, so no row passes from one test to the next.
class DocumentTest : public QObject {
    Q_OBJECT

private slots:
    void formatsAmountsWithExplicitGrouping_data();
    void formatsAmountsWithExplicitGrouping();
    void formatInsertsAtTheFrontOfTheText();
    void looksUpCardTypes_data();
    void looksUpCardTypes();
    void namesCardTypesOnlyInsideTheTable_data();
    void namesCardTypesOnlyInsideTheTable();

    void detailListTracesAndHandsRowsNewestFirst();
    void summaryListTracesAndSumsSigned();
    void countByExpenseUsesTheDayCardAmountAndShop();
    void getExpenseOfARemovedIdLeavesTheRecord();
    void writesGiveTheStoresResult();
    void failsQuietlyWhenDataDbCannotBeOpened();
};

// The rows sit on the edges of grouping: 999 has no comma and 1000 has one. The sign must not
// count as a digit, or -999 would come out with a comma right after the minus.
void DocumentTest::formatsAmountsWithExplicitGrouping_data()
{
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "0";
    QTest::newRow("three digits") << qint64(999) << "999";
    QTest::newRow("four digits") << qint64(1000) << "1,000";
    QTest::newRow("five digits") << qint64(12345) << "12,345";
    QTest::newRow("seven digits") << qint64(1234567) << "1,234,567";
    QTest::newRow("negative three digits") << qint64(-999) << "-999";
    QTest::newRow("negative") << qint64(-5000) << "-5,000";
    QTest::newRow("largest 32-bit") << qint64(std::numeric_limits<std::int32_t>::max())
                                    << "2,147,483,647";
    QTest::newRow("smallest 32-bit") << qint64(std::numeric_limits<std::int32_t>::min())
                                     << "-2,147,483,648";
    // Above 2,147,483,647, so the amount has to stay 64 bits wide all the way through; a sum of
    // expenses can pass the range of a single one.
    QTest::newRow("total beyond 32 bits") << qint64(3000000000) << "3,000,000,000";
    // This value has no positive counterpart in 64 bits, so a formatter that simply negates it to
    // get the digits would overflow.
    QTest::newRow("smallest 64-bit") << std::numeric_limits<qint64>::min()
                                     << "-9,223,372,036,854,775,808";
}

void DocumentTest::formatsAmountsWithExplicitGrouping()
{
    QFETCH(qint64, amount);
    QFETCH(QString, text);
    // Has to start empty: FormatAmount puts the number in front of whatever the string already
    // holds.
    QString formatted;
    CQuilletDoc::FormatAmount(amount, formatted);
    QCOMPARE(formatted, text);
}

void DocumentTest::formatInsertsAtTheFrontOfTheText()
{
    // The unit is in the string before the call and must survive behind the number. A caller that
    // reuses one string for several amounts therefore has to reset it each time.
    QString text = QStringLiteral(" 원");
    CQuilletDoc::FormatAmount(-1234, text);
    QCOMPARE(text, QStringLiteral("-1,234 원"));
}

void DocumentTest::looksUpCardTypes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    // The "all cards" text gives -1, the same as a name that is not in the table, so the index
    // alone cannot tell the two apart.
    QTest::newRow("all cards") << "전체" << -1;
    QTest::newRow("KB") << "KB카드" << 4;
    QTest::newRow("Hana BC") << "하나BC" << 14;
    QTest::newRow("first row") << "삼성카드" << 0;
    QTest::newRow("last row of 2010") << "KB체크" << 19;
    QTest::newRow("first appended row") << "우리카드" << 20;
    QTest::newRow("last row") << "하나체크" << 26;
    // This row and the next three hold the lookup to an exact match: no trimming, no case folding,
    // no partial names, and nothing for an empty name.
    QTest::newRow("trailing blank") << "KB카드 " << -1;
    QTest::newRow("other case") << "kb카드" << -1;
    QTest::newRow("prefix of a name") << "하나B" << -1;
    QTest::newRow("empty") << "" << -1;
}

void DocumentTest::looksUpCardTypes()
{
    QFETCH(QString, name);
    QFETCH(int, index);
    QCOMPARE(CQuilletDoc::GetCardTypeIndex(name), index);
}

void DocumentTest::namesCardTypesOnlyInsideTheTable_data()
{
    QTest::addColumn<int>("cardType");
    QTest::addColumn<QString>("name");
    QTest::newRow("0") << 0 << "삼성카드";
    QTest::newRow("18") << 18 << "동양CMA체크";
    QTest::newRow("19") << 19 << "KB체크";
    QTest::newRow("20, appended") << 20 << "우리카드";
    QTest::newRow("26, appended") << 26 << "하나체크";
    QTest::newRow("29, appended") << 29 << "케이뱅크체크";
    // Index 29 still has a name, so 30 is the first one outside. Outside indexes give an empty
    // name, and the two int extremes check that both ends are tested before the table is read.
    QTest::newRow("30, past the end") << 30 << "";
    QTest::newRow("-1") << -1 << "";
    QTest::newRow("smallest") << std::numeric_limits<int>::min() << "";
    QTest::newRow("largest") << std::numeric_limits<int>::max() << "";
}

void DocumentTest::namesCardTypesOnlyInsideTheTable()
{
    QFETCH(int, cardType);
    QFETCH(QString, name);
    QCOMPARE(CQuilletDoc::GetCardTypeName(cardType), name);
}

void DocumentTest::detailListTracesAndHandsRowsNewestFirst()
{
    TestDataDb dataDb;
    QVERIFY(dataDb.isValid());
    QVERIFY(dataDb.add("2010-03-01 10:00:00", 4, 1000, "가게"));
    QVERIFY(dataDb.add("2010-03-05 10:00:00", 14, 2000, "마트"));
    // The first second after the query's last day. It must stay out, which is why two rows are
    // expected and not three.
    QVERIFY(dataDb.add("2010-04-01 00:00:00", 4, 3000, "밖"));

    CQuilletDoc document(dataDb.path());
    // Placed after the document is built and directly before the call, so the fixed line indexes
    // below count from the list call's own heading.
    TraceCapture traces;
    std::vector<ExpenseRecord> rows;
    document.GetExpenseDetailList(queryOf(u"2010-03-01", u"2010-03-31"), appendTo(rows));

    const std::vector<std::u16string> lines = traces.lines();
    // A failed QVERIFY returns from the test, so the indexing below never reads past the end of
    // the vector.
    QVERIFY(lines.size() >= 3);
    QCOMPARE(lines[0], kRule);
    QCOMPARE(lines[1], std::u16string(u"GetExpenseDetailList"));
    QCOMPARE(lines[2], kRule);
    QCOMPARE(rows.size(), std::size_t(2));
    // The older expense was added first but has to arrive second, so the order cannot simply be
    // that of insertion.
    QCOMPARE(textOf(rows[0].expenseTime), std::u16string_view(u"2010-03-05 10:00:00"));
    QCOMPARE(textOf(rows[1].expenseTime), std::u16string_view(u"2010-03-01 10:00:00"));

    // A range without expenses calls the routine zero times and returns normally.
    rows.clear();
    document.GetExpenseDetailList(queryOf(u"2011-01-01", u"2011-12-31"), appendTo(rows));
    QVERIFY(rows.empty());
}

void DocumentTest::summaryListTracesAndSumsSigned()
{
    TestDataDb dataDb;
    QVERIFY(dataDb.add("2010-03-01 10:00:00", 4, 10000, "가게"));
    // The cancellation is stored with its minus sign and the summary just adds: 10000 + (-2500) =
    // 7500. It still counts as an expense, so the group's count is 2.
    QVERIFY(dataDb.add("2010-03-02 10:00:00", 4, -2500, "가게", kExpenseCancellation));

    CQuilletDoc document(dataDb.path());
    TraceCapture traces;
    std::vector<ExpenseSummaryRow> groups;
    document.getExpenseSummaryList(queryOf(u"2010-01-01", u"2010-12-31"), appendTo(groups));

    const std::vector<std::u16string> lines = traces.lines();
    QVERIFY(lines.size() >= 3);
    QCOMPARE(lines[1], std::u16string(u"getExpenseSummaryList"));
    QCOMPARE(groups.size(), std::size_t(1));
    QCOMPARE(groups[0].count, 2);
    QCOMPARE(groups[0].amount, std::int64_t(7500));
    // The group carries a month without a day, although the query's range is given in days.
    QCOMPARE(textOf(groups[0].billDate), std::u16string_view(u"2010-03"));
}

void DocumentTest::countByExpenseUsesTheDayCardAmountAndShop()
{
    TestDataDb dataDb;
    QVERIFY(dataDb.add("2009-12-31 09:00:00", 4, 5000, "스타벅스"));
    // A time text without a day. It must match only itself: the first two cases each expect 1, so
    // neither stored row may be counted for the other although both begin with "2009-12".
    QVERIFY(dataDb.add("2009-12", 4, 5000, "스타벅스"));
    CQuilletDoc document(dataDb.path());

    struct Case {
        const char16_t* name;
        const char16_t* time;
        int cardType;
        int amount;
        const char16_t* shop;
        int count;
    };
    // The cases that expect 0 each change one field of the first case, so each zero shows that
    // this field is compared. The shop in "other shop" lacks only the last character, which rules
    // out a match on the beginning of a name.
    const Case cases[] = {
        {u"same day at another time", u"2009-12-31 14:05:00", 4, 5000, u"스타벅스", 1},
        {u"a time text of a month only", u"2009-12", 4, 5000, u"스타벅스", 1},
        {u"other card", u"2009-12-31 14:05:00", 14, 5000, u"스타벅스", 0},
        {u"other amount", u"2009-12-31 14:05:00", 4, 5001, u"스타벅스", 0},
        {u"other shop", u"2009-12-31 14:05:00", 4, 5000, u"스타벅", 0},
        {u"other day", u"2009-12-30 09:00:00", 4, 5000, u"스타벅스", 0},
    };
    for (const Case& c : cases) {
        ExpenseRecord record{};
        copyText(record.expenseTime, c.time);
        record.cardType = c.cardType;
        record.amount = c.amount;
        copyText(record.storeName, c.shop);

        // A new capture for each case, so that the line indexes start from zero again.
        TraceCapture traces;
        const int count = document.getExpenseDetailListCountByExpense(record);
        // The loop is not a Qt data table, so the case name has to go into the failure message to
        // show which case failed.
        QVERIFY2(count == c.count, qtText(c.name).toUtf8());
        const std::vector<std::u16string> lines = traces.lines();
        // The method passes through getExpenseDetailListCount, which traces a heading of its own.
        // With three lines to a heading, the two names land at indexes 1 and 4.
        QVERIFY(lines.size() >= 6);
        QCOMPARE(lines[1], std::u16string(u"getExpenseDetailListCountByExpense"));
        QCOMPARE(lines[4], std::u16string(u"getExpenseDetailListCount"));
    }
}

void DocumentTest::getExpenseOfARemovedIdLeavesTheRecord()
{
    TestDataDb dataDb;
    QVERIFY(dataDb.add("2010-03-01 10:00:00", 4, 1000, "가게", 0, "첫 메시지"));
    CQuilletDoc document(dataDb.path());

    std::vector<ExpenseRecord> rows;
    document.GetExpenseDetailList(queryOf(u"2010-01-01", u"2010-12-31"), appendTo(rows));
    QCOMPARE(rows.size(), std::size_t(1));
    // The id is read back through the list, since the test does not choose it when adding the
    // expense.
    const std::int32_t id = rows[0].id;

    ExpenseRecord loaded{};
    {
        TraceCapture traces;
        document.GetExpense(id, loaded);
        const std::vector<std::u16string> lines = traces.lines();
        QVERIFY(lines.size() >= 4);
        // Counted from the end: name, rule, then the message of the loaded record, which puts the
        // name at size - 3.
        QCOMPARE(lines[lines.size() - 3], std::u16string(u"GetExpense"));
        QCOMPARE(lines.back(), std::u16string(u"첫 메시지"));
    }
    QCOMPARE(textOf(loaded.storeName), std::u16string_view(u"가게"));

    QVERIFY(document.removeExpense(id));
    ExpenseRecord untouched{};
    // Recognisable values in the record show that a lookup which finds nothing overwrites neither
    // field. The message is traced all the same, so the last line is the caller's own text.
    copyText(untouched.message, u"호출자의 값");
    untouched.amount = 77;
    TraceCapture traces;
    document.GetExpense(id, untouched);
    QCOMPARE(untouched.amount, 77);
    QCOMPARE(traces.lines().back(), std::u16string(u"호출자의 값"));
}

void DocumentTest::writesGiveTheStoresResult()
{
    TestDataDb dataDb;
    CQuilletDoc document(dataDb.path());

    ExpenseRecord record{};
    copyText(record.expenseTime, u"2010-03-02 13:05:24");
    record.cardType = 4;
    record.amount = 12000;
    copyText(record.storeName, u"서점");
    QVERIFY(document.addExpense(record));
    QCOMPARE(dataDb.expenseCount(), 1);

    // Starts at -1 so that the 1 expected below can only come from the store. After the change the
    // same record still holds 1, so the 0 has to be read back as well.
    ConfigurationRecord configuration{-1, -1};
    document.getConfiguration(configuration);
    QCOMPARE(configuration.autoRunType, 1);
    QVERIFY(document.modifyConfiguration({0, 0}));
    document.getConfiguration(configuration);
    QCOMPARE(configuration.autoRunType, 0);
}

void DocumentTest::failsQuietlyWhenDataDbCannotBeOpened()
{
    // A folder that does not exist: the open fails, nothing is shown, and queries list nothing.
    ScratchFolder folder;
    // Building the document on an unusable path must not stop the test; the failure shows only in
    // the later calls, as no rows and a false result.
    CQuilletDoc document(std::u16string(utf16Of(QString::fromStdString(folder.file("missing/data.db")))));
    std::vector<ExpenseRecord> rows;
    document.GetExpenseDetailList(queryOf(u"2010-01-01", u"2010-12-31"), appendTo(rows));
    QVERIFY(rows.empty());
    ExpenseRecord record{};
    QVERIFY(!document.addExpense(record));
}

QTEST_MAIN(DocumentTest)
#include "DocumentTest.moc"
