// One expense per message, decided inside the write: the insert's answer for each state data.db can
// be in, the file's own guard, an older file that already holds doubles, and a check that meets
// another program's write waiting for it instead of failing.

#include "StoreFixture.h"

#include "store/DatabaseCheck.h"
#include "store/QuilletTables.h"

#include <chrono>
#include <thread>

namespace {

const std::u16string kKbText = u"[KB카드]홍*동님 03/02 13:05 스타벅스 5,000원 사용";

MessageOrigin kbMessage(std::u16string_view receivedAt = u"2010-03-02 13:05:24")
{
    return {u"15881788", std::u16string(receivedAt), messageTextDigest(kKbText)};
}

using OneExpensePerMessage = StoreTest;

const char* outcomeName(MessageStoreOutcome outcome)
{
    switch (outcome) {
    case MessageStoreOutcome::Stored:
        return "stored";
    case MessageStoreOutcome::AlreadyStored:
        return "already stored";
    case MessageStoreOutcome::Failed:
        return "failed";
    }
    return "?";
}

} // namespace

TEST_F(OneExpensePerMessage, TheInsertDecidesWhatStandsForTheMessage)
{
    const ExpenseRecord payment = makeExpense(u"2010-03-02 13:05:24", 4, 5000);
    const auto storedFromKbMessage = [this](const ExpenseRecord& record, std::u16string_view receivedAt) {
        ASSERT_TRUE(storeFromMessage(store, record, kbMessage(receivedAt)));
    };
    const AlreadyStoredRule watcher = AlreadyStoredRule::MessageOnly;
    const AlreadyStoredRule import = AlreadyStoredRule::MessageOrDuplicateKey;
    const struct {
        const char* name;
        std::function<void()> before;
        AlreadyStoredRule rule;
        MessageStoreOutcome outcome;
        long long rowsAfter;
    } cases[] = {
        {"nothing stored yet", [] {}, watcher, MessageStoreOutcome::Stored, 1},
        {"nothing stored yet, the import's rule", [] {}, import, MessageStoreOutcome::Stored, 1},
        {"an expense came from the message, since corrected",
         [&] { storedFromKbMessage(makeExpense(u"2010-03-01 08:00:00", 7, 9900), u"2010-03-02 13:05:24"); },
         watcher, MessageStoreOutcome::AlreadyStored, 1},
        {"the message's expense waits in the trash",
         [&] {
             storedFromKbMessage(payment, u"2010-03-02 13:05:24");
             ASSERT_EQ(store.moveExpenseToTrash(static_cast<std::int32_t>(
                           RawConnection(databaseFile()).number("select max(id) from expense"))),
                       ExpenseWrite::Done);
         },
         import, MessageStoreOutcome::AlreadyStored, 0},
        {"typed by hand with the same day, card, amount and shop: the watcher stores the new message",
         [&] { addAll({makeExpense(u"2010-03-02 09:00:00", 4, 5000)}); }, watcher,
         MessageStoreOutcome::Stored, 2},
        {"typed by hand with the same day, card, amount and shop: the import takes it as stored",
         [&] { addAll({makeExpense(u"2010-03-02 09:00:00", 4, 5000)}); }, import,
         MessageStoreOutcome::AlreadyStored, 1},
        {"another message with the same key: a second real payment",
         [&] { storedFromKbMessage(payment, u"2010-03-02 13:05:20"); }, import,
         MessageStoreOutcome::Stored, 2},
        {"data.db refuses the insert",
         [&] {
             ASSERT_EQ(RawConnection(databaseFile())
                           .exec("create trigger refuse before insert on expense begin select raise(abort, 'refused'); end;"),
                       SQLITE_OK);
         },
         watcher, MessageStoreOutcome::Failed, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            RawConnection raw(databaseFile());
            raw.exec("drop trigger if exists refuse; delete from expense;");
            raw.exec("delete from expense_origin; delete from expense_trash;");
        }
        c.before();
        const MessageStoreResult result = store.addExpense(payment, kbMessage(), c.rule);
        EXPECT_STREQ(outcomeName(result.outcome), outcomeName(c.outcome));
        RawConnection raw(databaseFile());
        EXPECT_EQ(raw.number("select count(*) from expense"), c.rowsAfter);
        if (result.outcome == MessageStoreOutcome::Stored) {
            EXPECT_EQ(raw.number("select expenseId from expense_origin where receivedAt = '2010-03-02 13:05:24'"),
                      result.expenseId)
                << "the result names the expense it stored";
        }
    }
}

// The last line behind the insert's own check: the file refuses a second row of one message.
TEST_F(OneExpensePerMessage, TheFileRefusesASecondExpenseOfOneMessage)
{
    ASSERT_TRUE(storeFromMessage(store, makeExpense(u"2010-03-02 13:05:24", 4, 5000), kbMessage()));
    RawConnection raw(databaseFile());
    const MessageOrigin origin = kbMessage();
    const std::string secondRow = "insert into expense_origin (expenseId, sender, receivedAt, textDigest) values (999, '"
                                  + toUtf8(origin.sender) + "', '" + toUtf8(origin.receivedAt) + "', '"
                                  + toUtf8(origin.textDigest) + "')";
    EXPECT_EQ(raw.exec(secondRow), SQLITE_CONSTRAINT);
    EXPECT_EQ(raw.number("select count(*) from expense_origin"), 1);
}

// A file from before the guard may hold two expenses of one message (two programs raced): both are
// kept, listed for the user, and one of them restored from the trash comes back beside the other.
TEST_F(OneExpensePerMessage, AnOlderFileKeepsItsDoublesAndListsThem)
{
    ASSERT_TRUE(storeFromMessage(store, makeExpense(u"2010-03-02 13:05:24", 4, 5000), kbMessage()));
    ASSERT_TRUE(storeFromMessage(store, makeExpense(u"2010-03-03 10:00:00", 4, 3000, u"김밥천국"),
                                 {u"15881788", u"2010-03-03 10:00:00", messageTextDigest(u"another")}));
    {
        // What a file of the version before looked like after two racing stores.
        RawConnection raw(databaseFile());
        ASSERT_EQ(raw.exec("drop index expense_origin_once; alter table expense_origin drop column knownDouble;"
                           "insert into expense (expenseTime, cardType, expenseType, amount, message, storeName) "
                           "select expenseTime, cardType, expenseType, amount, message, storeName from expense where id = 1;"
                           "insert into expense_origin select 3, sender, receivedAt, textDigest from expense_origin "
                           "where expenseId = 1;"
                           "PRAGMA user_version = 4;"),
                  SQLITE_OK);
    }
    // The new program opens it; its first store brings the file up to date.
    ASSERT_TRUE(store.close());
    ASSERT_TRUE(store.open());
    EXPECT_EQ(store.addExpense(makeExpense(u"2010-03-02 13:05:24", 4, 5000), kbMessage(), AlreadyStoredRule::MessageOnly)
                  .outcome,
              MessageStoreOutcome::AlreadyStored);
    RawConnection raw(databaseFile());
    EXPECT_EQ(raw.number("PRAGMA user_version"), QuilletTables::currentVersion());
    EXPECT_EQ(raw.number("select count(*) from expense"), 3) << "the doubles stay";
    EXPECT_EQ(raw.number("select expenseId from expense_origin where knownDouble = 1"), 3) << "the later one is marked";

    const std::optional<std::vector<SharedMessage>> shared = store.getSharedMessages();
    ASSERT_TRUE(shared);
    ASSERT_EQ(shared->size(), 1u);
    EXPECT_EQ(shared->front().expenseIds, (std::vector<std::int32_t>{1, 3}));
    EXPECT_EQ(shared->front().receivedAt, u"2010-03-02 13:05:24");
    EXPECT_EQ(shared->front().message, textOf(makeExpense(u"2010-03-02 13:05:24", 4, 5000).message));

    // The first of the two deleted and restored: it comes back although the other holds the guard.
    ASSERT_EQ(store.moveExpenseToTrash(1), ExpenseWrite::Done);
    EXPECT_EQ(store.restoreFromTrash(1), ExpenseWrite::Done);
    EXPECT_EQ(raw.number("select count(*) from expense_origin where textDigest = '" + toUtf8(kbMessage().textDigest) + "'"),
              2);
}

// A check that meets another program in the middle of its write waits for it instead of calling
// the file unreadable.
TEST_F(OneExpensePerMessage, ACheckWaitsForAProgramThatIsWriting)
{
    RawConnection other(databaseFile());
    ASSERT_EQ(other.exec("begin exclusive; insert into expense (expenseTime, cardType, expenseType, amount, message, "
                         "storeName) values ('2010-03-02 13:05:24', 4, 0, 5000, 'x', 'y');"),
              SQLITE_OK);
    std::thread writer([&other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other.exec("commit;");
    });
    const DatabaseProblem problem = databaseProblem(databasePath());
    writer.join();
    EXPECT_EQ(problem, DatabaseProblem::None);
}
