// The store's session over data.db: a missing table reads as empty, a failing statement writes the
// error block once and gives a failure, and a transaction that fails keeps nothing.

#include "StoreFixture.h"

#include "store/QuilletSession.h"
#include "store/QuilletStatements.h"
#include "store/QuilletTables.h"
#include "store/SessionStatement.h"
#include "store/StoreTransaction.h"

#include <algorithm>
#include <functional>

namespace {

constexpr std::u16string_view kRule = u"===========================";

std::vector<std::u16string> errorBlock(std::u16string_view tag, std::u16string_view message)
{
    return {std::u16string(kRule), u"[" + std::u16string(tag) + u"] " + std::u16string(message) + u")",
            std::u16string(kRule)};
}

long long tablesNamed(RawConnection& raw, const std::string& name)
{
    return raw.number("select count(*) from sqlite_master where name = '" + name + "'");
}

int rowCount(StoreStatement&)
{
    return 1;
}

} // namespace

using QuilletSessionTest = StoreTest;

TEST_F(QuilletSessionTest, ATableDataDbLacksReadsAsEmptyWithoutATraceAndIsNotMade)
{
    QuilletSession session(store);
    TraceCapture trace;

    const StoreResult<bool> table = session.hasTable("user_card");
    ASSERT_TRUE(table.found());
    EXPECT_FALSE(*table);

    int rows = 0;
    EXPECT_TRUE(session.selectFrom("user_card", QuilletStatements::kUserCardList).each([&rows](StoreStatement&) {
        ++rows;
    }));
    EXPECT_EQ(rows, 0);

    SessionStatement find = session.selectFrom("user_card", QuilletStatements::kFindUserCard);
    find.bindText(1, u"내 카드");
    EXPECT_EQ(find.first(rowCount).status(), StoreStatus::NotFound);
    EXPECT_EQ(session.selectFrom("unrecognised_text", QuilletStatements::kUnrecognisedCount).one(rowCount).status(),
              StoreStatus::NotFound);

    SessionStatement remove = session.changeIn("unrecognised_text", QuilletStatements::kRemoveUnrecognised, kDeleteTag);
    remove.bindInt64(1, 1);
    const StoreResult<int> removed = remove.run();
    ASSERT_TRUE(removed.found());
    EXPECT_EQ(*removed, 0);

    EXPECT_TRUE(trace.lines().empty());
    RawConnection raw(databaseFile());
    EXPECT_EQ(tablesNamed(raw, "user_card"), 0);
    EXPECT_EQ(tablesNamed(raw, "unrecognised_text"), 0);
}

TEST_F(QuilletSessionTest, AFailingStatementWritesItsErrorBlockOnceAndGivesFailure)
{
    RawConnection raw(databaseFile());
    ASSERT_EQ(raw.exec("create trigger refuse before insert on expense begin select raise(abort, 'refused here'); end"),
              SQLITE_OK);
    constexpr std::u16string_view kRefusedInsert =
        u"insert into expense (expenseTime, cardType, expenseType, amount, message, storeName) "
        u"values ('2010-03-02 13:05:00', 1, 0, 100, 'm', 's')";
    struct Case {
        const char* name;
        std::function<bool(QuilletSession&)> fails; // runs the statement: true when it gave failure
        std::vector<std::u16string> trace;          // the whole trace it writes
    };
    const Case cases[] = {
        {"a read that cannot be prepared, each",
         [](QuilletSession& s) { return !s.select(u"select nonesuch from expense").each(rowCount); },
         errorBlock(kSelectTag, u"no such column: nonesuch")},
        {"a read that cannot be prepared, first",
         [](QuilletSession& s) { return s.select(u"select nonesuch from expense").first(rowCount).failed(); },
         errorBlock(kSelectTag, u"no such column: nonesuch")},
        {"a write refused as it runs, with the caller's tag",
         [&](QuilletSession& s) { return s.change(kRefusedInsert, kInsertTag).run().failed(); },
         errorBlock(kInsertTag, u"refused here")},
        {"a write the caller reports itself",
         [&](QuilletSession& s) { return s.quiet(kRefusedInsert).run().failed(); }, {}},
    };
    QuilletSession session(store);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TraceCapture trace;
        EXPECT_TRUE(c.fails(session));
        EXPECT_EQ(trace.lines(), c.trace);
    }
    EXPECT_EQ(raw.number("select count(*) from expense"), 0);
}

TEST_F(QuilletSessionTest, AFailedTableCheckWritesOneBlockAndTheReadAfterItNone)
{
    // The session follows the store's connection: closed, every check fails.
    QuilletSession session(store);
    ASSERT_TRUE(store.close());
    TraceCapture trace;
    EXPECT_FALSE(session.selectFrom("user_card", QuilletStatements::kUserCardList).each(rowCount));
    EXPECT_EQ(trace.lines(), errorBlock(kSelectTag, u"the store is not open"));

    trace.clear();
    EXPECT_TRUE(session.changeIn("user_card", u"delete from user_card", kDeleteTag).run().failed());
    EXPECT_EQ(trace.lines(), errorBlock(kSelectTag, u"the store is not open"));

    trace.clear();
    EXPECT_TRUE(session.hasTableQuietly("user_card").failed());
    EXPECT_TRUE(trace.lines().empty());
}

TEST_F(QuilletSessionTest, AWriteTransactionKeepsEverythingOrNothing)
{
    constexpr std::u16string_view kAddCard = u"insert into user_card (cardType, name) values (1000, '내 카드')";
    RawConnection raw(databaseFile());
    QuilletSession session(store);
    {
        TraceCapture trace;
        StoreTransaction transaction = session.write(kInsertTag);
        ASSERT_TRUE(transaction.begun());
        EXPECT_TRUE(transaction.statement(kAddCard).run().found());
        // The same card again breaks the table's key: the transaction fails, with one block
        // however many of its statements fail after that.
        EXPECT_TRUE(transaction.statement(kAddCard).run().failed());
        EXPECT_TRUE(transaction.statement(u"insert into user_card (cardType) values (1001)").run().failed());
        EXPECT_FALSE(transaction.commit());
        EXPECT_EQ(trace.lines(), errorBlock(kInsertTag, u"UNIQUE constraint failed: user_card.cardType"));
    }
    // Rolled back whole: the tables the transaction made went with its row.
    EXPECT_EQ(tablesNamed(raw, "user_card"), 0);
    EXPECT_EQ(raw.number("PRAGMA user_version"), 0);

    {
        StoreTransaction transaction = session.write(kInsertTag);
        ASSERT_TRUE(transaction.begun());
        EXPECT_TRUE(transaction.statement(kAddCard).run().found());
        // Left without a commit (an early return): nothing is kept either.
    }
    EXPECT_EQ(tablesNamed(raw, "user_card"), 0);

    {
        StoreTransaction transaction = session.write(kInsertTag);
        ASSERT_TRUE(transaction.begun());
        EXPECT_EQ(*transaction.statement(kAddCard).run(), 1);
        EXPECT_TRUE(transaction.commit());
    }
    EXPECT_EQ(raw.number("select cardType from user_card where name = '내 카드'"), 1000);
    EXPECT_EQ(raw.number("PRAGMA user_version"), QuilletTables::currentVersion());
}
