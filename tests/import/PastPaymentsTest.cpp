// The import's two steps over a real data.db and a real message store written by `quillet phone`:
// what the listing gives and answers, and how applying retries.

#include "ProcessProbe.h"
#include "ScratchFolder.h"
#include "TraceCapture.h"

#include "import/PastPayments.h"
#include "import/TaughtLayoutStore.h"
#include "msgstore/DeviceTable.h"
#include "platform/DevicePath.h"
#include "platform/FixedText.h"
#include "platform/TextConvert.h"
#include "store/DatabaseSchema.h"
#include "store/ExpenseDAO.h"
#include "store/UnrecognisedTexts.h"
#include "store/UserCards.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Sms {
    std::string sender;
    std::string body;
    std::string time; // YYYY/MM/DD HH:MM:SS
};

// KB card approval: "[KB카드]<name>님 MM/DD HH:MM <shop> <amount>원 사용".
Sms kbPayment(const std::string& shop, const std::string& amount, const std::string& time)
{
    return {"15881788", "[KB카드]홍길동님 03/02 13:05 " + shop + " " + amount + "원 사용", time};
}

// A second connection to data.db, as the other program has.
class OtherConnection {
public:
    explicit OtherConnection(const std::string& file) { sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr); }
    ~OtherConnection() { sqlite3_close(db_); }
    OtherConnection(const OtherConnection&) = delete;
    OtherConnection& operator=(const OtherConnection&) = delete;

    bool exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    long long number(const char* sql)
    {
        sqlite3_stmt* statement = nullptr;
        long long value = -1;
        if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
            value = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
        return value;
    }

private:
    sqlite3* db_ = nullptr;
};

ExpenseRecord expense(std::u16string_view time, std::int32_t cardType, std::int32_t amount, std::u16string_view shop)
{
    ExpenseRecord record{};
    copyText(record.expenseTime, time);
    record.cardType = cardType;
    record.amount = amount;
    copyText(record.storeName, shop);
    copyText(record.message, u"손으로 입력");
    return record;
}

MessageOrigin anOrigin()
{
    return {u"15881788", u"2010-03-02 13:05:24", messageTextDigest(u"[KB카드]홍길동님 03/02 13:05 스타벅스 5,000원 사용")};
}

// data.db and the T*OMNIA II message store in one folder, which is the device root.
class ImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(createDatabase(toUtf16(databaseFile()), error)) << error;
        ASSERT_TRUE(store.open());
        setDeviceRoot(toUtf16(folder.path().string()));
        std::filesystem::create_directories(std::filesystem::path(volumeFile()).parent_path());
        ASSERT_EQ(runProgram(QUILLET_TOOL, {"phone", "create", volumeFile()}).exitStatus, 0);
    }
    void TearDown() override
    {
        store.close();
        setDeviceRoot({});
    }

    std::string databaseFile() const { return folder.file("data.db"); }
    std::string volumeFile() const { return (folder.path() / "My Storage" / "MMS" / "mms.edb").string(); }

    void deliver(const std::vector<Sms>& messages)
    {
        for (const Sms& sms : messages)
            ASSERT_EQ(runProgram(QUILLET_TOOL, {"phone", "deliver", volumeFile(), "--sender", sms.sender, "--body",
                                                sms.body, "--time", sms.time})
                          .exitStatus,
                      0)
                << sms.body;
    }

    std::vector<PastPayment> list(MessageFormats formats = MessageFormats::Classic)
    {
        std::vector<PastPayment> payments;
        EXPECT_TRUE(listPastPayments(g_deviceModels[1].volumePath, CardSmsParser(), formats, checks, payments));
        return payments;
    }

    long long storedRows() { return OtherConnection(databaseFile()).number("select count(*) from expense"); }

    ScratchFolder folder;
    ExpenseDAO store{toUtf16(folder.file("data.db"))};
    const StoredChecks checks = storedChecksOf(store);
    const ExpenseInserter insert = [this](const ExpenseRecord& record, const MessageOrigin& origin) {
        return store.addExpense(record, origin, AlreadyStoredRule::MessageOrDuplicateKey);
    };
};

TEST_F(ImportTest, ListsEveryCardPaymentWithTheDuplicateRulesAnswer)
{
    // Stored by hand at another time of the same day: the rule ignores the time of day.
    ASSERT_TRUE(store.addExpense(expense(u"2010-03-02 09:00:00", 4, 5000, u"스타벅스")));
    deliver({
        kbPayment("스타벅스", "5,000", "2010/03/02 13:05:24"),
        {"01012345678", "오늘 저녁 약속 잊지 마세요", "2010/03/02 16:00:00"}, // no card issuer: never listed
        kbPayment("김밥천국", "3,000", "2010/03/02 12:00:00"),
        kbPayment("김밥천국", "3,000", "2010/03/02 12:30:00"), // the same payment twice: both listed
        kbPayment("스타벅스", "5,000", "2010/03/03 13:05:00"), // another day: not stored
    });

    struct Listed {
        std::u16string time;
        std::u16string shop;
        std::int32_t amount;
        bool stored;
        bool operator==(const Listed&) const = default;
    };
    std::vector<Listed> listed;
    for (const PastPayment& payment : list()) {
        EXPECT_EQ(payment.record.id, 0);
        EXPECT_EQ(payment.record.cardType, 4);
        listed.push_back({std::u16string(textOf(payment.record.expenseTime)),
                          std::u16string(textOf(payment.record.storeName)), payment.record.amount, payment.state == StoredState::Stored});
    }
    std::sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) { return a.time < b.time; });
    const std::vector<Listed> expected{
        {u"2010-03-02 12:00:00", u"김밥천국", 3000, false},
        {u"2010-03-02 12:30:00", u"김밥천국", 3000, false},
        {u"2010-03-02 13:05:24", u"스타벅스", 5000, true},
        {u"2010-03-03 13:05:00", u"스타벅스", 5000, false},
    };
    EXPECT_EQ(listed, expected);
}

TEST_F(ImportTest, TodaysTextsAreListedOnlyWithTheCurrentFormats)
{
    deliver({
        kbPayment("김밥천국", "3,000", "2010/03/02 12:00:00"),
        // A KB approval as KB sends it today (a real text, name masked), from today's number.
        {"15881688", "[Web발신]\nKB국민카드1*2*승인\n홍*동님\n12,500원 일시불\n10/01 12:31\n스타벅스\n누적1,234,560원",
         "2010/10/01 12:31:40"},
    });
    std::vector<std::u16string> classicShops;
    for (const PastPayment& payment : list(MessageFormats::Classic))
        classicShops.emplace_back(textOf(payment.record.storeName));
    EXPECT_EQ(classicShops, std::vector<std::u16string>{u"김밥천국"});

    std::vector<std::u16string> currentShops;
    for (const PastPayment& payment : list(MessageFormats::Current)) {
        currentShops.emplace_back(textOf(payment.record.storeName));
        EXPECT_EQ(payment.state, StoredState::NotStored);
    }
    std::sort(currentShops.begin(), currentShops.end());
    EXPECT_EQ(currentShops, (std::vector<std::u16string>{u"김밥천국", u"스타벅스"}));
}

TEST_F(ImportTest, AStoreThatCannotBeStartedListsNothing)
{
    std::filesystem::remove(volumeFile());
    std::vector<PastPayment> payments;
    EXPECT_FALSE(listPastPayments(g_deviceModels[1].volumePath, CardSmsParser(), MessageFormats::Classic, checks, payments));
    EXPECT_TRUE(payments.empty());
}

TEST_F(ImportTest, ApplyingStoresWhatTheRowOffersAndNothingElse)
{
    deliver({kbPayment("스타벅스", "5,000", "2010/03/02 13:05:24")});
    std::vector<PastPayment> payments = list();
    ASSERT_EQ(payments.size(), 1u);
    ExpenseRecord& offered = payments[0].record;
    offered.id = 77; // data.db gives the id
    offered.count = 9;
    copyText(offered.billDate, u"2010-03");

    EXPECT_EQ(applyPastPayment(offered, payments[0].origin, insert), ApplyResult::Stored);
    OtherConnection data(databaseFile());
    EXPECT_EQ(data.number("select count(*) from expense where id = 77"), 0);
    EXPECT_EQ(data.number("select count(*) from expense where expenseTime = '2010-03-02 13:05:24' and cardType = 4 "
                          "and expenseType = 0 and amount = 5000 and storeName = '스타벅스' "
                          "and message like '[KB카드]%'"),
              1);
    EXPECT_EQ(list()[0].state, StoredState::Stored);
}

// What the user does to an imported expense never brings its message back into the list.
TEST_F(ImportTest, ACorrectedOrDeletedExpenseIsNotOfferedAgain)
{
    deliver({kbPayment("스타벅스", "5,000", "2010/03/02 13:05:24")});
    const auto importAll = [this] {
        for (const PastPayment& payment : list()) {
            if (payment.state == StoredState::NotStored) {
                ASSERT_EQ(applyPastPayment(payment.record, payment.origin, insert), ApplyResult::Stored);
            }
        }
    };
    const auto offered = [this] {
        int count = 0;
        for (const PastPayment& payment : list())
            count += payment.state == StoredState::NotStored ? 1 : 0;
        return count;
    };
    const auto theExpense = [this] {
        return static_cast<std::int32_t>(OtherConnection(databaseFile()).number("select max(id) from expense"));
    };

    const struct {
        const char* name;
        std::function<void(std::int32_t id)> change;
        int offered;
    } cases[] = {
        {"amount corrected", [this](std::int32_t id) { store.modifyExpense(id, expense(u"2010-03-02 13:05:24", 4, 6400, u"스타벅스")); }, 0},
        {"shop corrected", [this](std::int32_t id) { store.modifyExpense(id, expense(u"2010-03-02 13:05:24", 4, 5000, u"스타벅스 강남역점")); }, 0},
        {"time corrected", [this](std::int32_t id) { store.modifyExpense(id, expense(u"2010-03-01 09:00:00", 4, 5000, u"스타벅스")); }, 0},
        {"card corrected", [this](std::int32_t id) { store.modifyExpense(id, expense(u"2010-03-02 13:05:24", 7, 5000, u"스타벅스")); }, 0},
        {"deleted", [this](std::int32_t id) { EXPECT_EQ(store.moveExpenseToTrash(id), ExpenseWrite::Done); }, 0},
        {"deleted and restored",
         [this](std::int32_t id) {
             EXPECT_EQ(store.moveExpenseToTrash(id), ExpenseWrite::Done);
             EXPECT_EQ(store.restoreFromTrash(id), ExpenseWrite::Done);
         },
         0},
        {"deleted and the trash emptied: forgotten",
         [this](std::int32_t id) {
             EXPECT_EQ(store.moveExpenseToTrash(id), ExpenseWrite::Done);
             EXPECT_TRUE(store.emptyTrash());
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh start: the first case finds no tables of Quillet's own yet.
        OtherConnection(databaseFile()).exec("delete from expense; delete from expense_trash; delete from expense_origin;");
        ASSERT_EQ(storedRows(), 0);
        importAll();
        ASSERT_EQ(storedRows(), 1);
        ASSERT_EQ(offered(), 0);
        c.change(theExpense());
        EXPECT_EQ(offered(), c.offered);
    }
}

// A check that cannot be made (another program holds data.db's lock past the busy wait) is listed
// as failed, not as "not stored".
TEST_F(ImportTest, AFailedCheckIsListedAsFailed)
{
    deliver({kbPayment("스타벅스", "5,000", "2010/03/02 13:05:24")});
    OtherConnection other(databaseFile());
    ASSERT_TRUE(other.exec("begin exclusive;"));
    const TraceCapture quiet;
    const std::vector<PastPayment> payments = list();
    other.exec("rollback;");
    ASSERT_EQ(payments.size(), 1u);
    EXPECT_EQ(payments[0].state, StoredState::CheckFailed);
}

// Faults of the insert itself, made by triggers in data.db, and a payment stored meanwhile.
TEST_F(ImportTest, OnlyAFailedInsertIsTriedOnceMore)
{
    const struct {
        const char* name;
        const char* trigger;
        ApplyResult result;
        int retries;
        long long stored;
    } cases[] = {
        {"no fault", "", ApplyResult::Stored, 0, 1},
        {"every insert refused",
         "create trigger refuse_all before insert on expense begin select raise(abort, 'refused'); end;",
         ApplyResult::Failed, 1, 0},
        // The list said "not stored"; by the time of the write another program stored the payment.
        {"stored meanwhile",
         "insert into expense (expenseTime, cardType, expenseType, amount, message, storeName) "
         "values ('2010-03-02 09:00:00', 4, 0, 5000, 'typed by hand', '스타벅스');",
         ApplyResult::AlreadyStored, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OtherConnection data(databaseFile());
        ASSERT_TRUE(data.exec("delete from expense; drop trigger if exists refuse_first; "
                              "drop trigger if exists refuse_all; drop table if exists refused;"));
        data.exec("delete from expense_origin;"); // there once a case has stored
        ASSERT_TRUE(data.exec(c.trigger));

        TraceCapture trace;
        EXPECT_EQ(applyPastPayment(expense(u"2010-03-02 13:05:24", 4, 5000, u"스타벅스"), anOrigin(), insert), c.result);
        const std::vector<std::u16string> lines = trace.lines();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), u"재입력.."), c.retries);
        EXPECT_EQ(storedRows(), c.stored);
    }
}

// The first insert meets another program's lock held past the busy wait; the lock ends with that
// failure, so the one retry stores the payment (with its origin, in one transaction) once.
TEST_F(ImportTest, AnInsertRefusedOnceIsStoredOnRetry)
{
    OtherConnection other(databaseFile());
    ASSERT_TRUE(other.exec("begin exclusive;"));
    bool locked = true;
    int retries = 0;
    const DebugSink keep = setDebugSink([&](std::u16string_view text) {
        if (text.starts_with(u"[[ERROR:") && locked)
            locked = !other.exec("rollback;");
        if (text.starts_with(u"재입력.."))
            ++retries;
    });
    const ApplyResult result = applyPastPayment(expense(u"2010-03-02 13:05:24", 4, 5000, u"스타벅스"), anOrigin(), insert);
    setDebugSink(keep);
    if (locked)
        other.exec("rollback;");
    EXPECT_EQ(result, ApplyResult::StoredOnRetry);
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(storedRows(), 1);
    EXPECT_EQ(OtherConnection(databaseFile()).number("select count(*) from expense_origin"), 1);
}

// Once the insert has succeeded, another program takes data.db's lock and holds it past the busy
// wait, so that a count taken now fails and answers 0. Applying must not take that 0 for "not
// stored" and insert the payment a second time. The lock is let go as soon as a statement fails,
// so that a second insert, if one came, would succeed.
TEST_F(ImportTest, ACountThatFailsAfterASuccessfulInsertDoesNotStoreThePaymentTwice)
{
    OtherConnection other(databaseFile());
    bool locked = false;
    int failedStatements = 0;
    const DebugSink keep = setDebugSink([&](std::u16string_view text) {
        if (text.starts_with(u"ExpenseDAO::addExpense") && !locked)
            locked = other.exec("begin exclusive;");
        if (text.starts_with(u"[[ERROR:") && locked) {
            ++failedStatements;
            locked = !other.exec("rollback;");
        }
    });
    const ApplyResult result = applyPastPayment(expense(u"2010-03-02 13:05:24", 4, 5000, u"스타벅스"), anOrigin(), insert);
    setDebugSink(keep);
    if (locked)
        other.exec("rollback;");

    EXPECT_EQ(result, ApplyResult::Stored);
    EXPECT_EQ(failedStatements, 0) << "nothing may run against data.db after the insert succeeded";
    EXPECT_EQ(storedRows(), 1);
    // The lock is one that reads cannot pass.
    ASSERT_TRUE(other.exec("begin exclusive;"));
    EXPECT_FALSE(OtherConnection(databaseFile()).exec("select count(*) from expense;"));
    other.exec("rollback;");
}

// A bank's layout nobody collected (a real text, name masked): the listing keeps it as
// unrecognised, with a friend's chat and a refusal left out; once taught, the listing gives it as a
// payment, and storing it takes it off the unrecognised texts.
TEST_F(ImportTest, UnrecognisedTextsAreKeptAndATaughtLayoutListsThemAsPayments)
{
    const std::string mg = "[Web발신]\nMG카드(4775)체크승인\n김*겸님\n2,500원\n08/03 18:00\n씨유(CU)삼성백암점\n통장잔액426,905원";
    deliver({{"1599-9000", mg, "2010/08/03 18:00:12"},
             {"01012345678", "저녁 먹자 12,000원 내가 낼게", "2010/08/03 19:00:00"},
             {"15888900", "[Web발신]\n[삼성카드]7166 10/02 09:25 네이버페이 10,900원 승인거절 이용정지카드", "2010/08/03 19:30:00"}});

    std::vector<PastPayment> payments;
    std::vector<UnrecognisedMessage> unrecognised;
    ASSERT_TRUE(listPastPayments(g_deviceModels[1].volumePath, CardSmsParser(), MessageFormats::Classic, checks, payments,
                                 nullptr, &unrecognised));
    EXPECT_TRUE(payments.empty());
    ASSERT_EQ(unrecognised.size(), 1u);
    EXPECT_EQ(unrecognised[0].origin.sender, u"1599-9000");
    EXPECT_EQ(unrecognised[0].origin.receivedAt, u"2010-08-03 18:00:12");
    EXPECT_EQ(unrecognised[0].text, toUtf16(mg));
    EXPECT_FALSE(unrecognised[0].reason.empty());
    ASSERT_EQ(keepUnrecognised(store, unrecognised[0]), UnrecognisedAdd::Added);
    EXPECT_EQ(keepUnrecognised(store, unrecognised[0]), UnrecognisedAdd::AlreadyKept);

    LayoutRequest request;
    request.name = u"MG 체크";
    request.sender = u"1599-9000";
    request.text = toUtf16(mg);
    request.amountText = u"2,500원";
    request.shopText = u"씨유(CU)삼성백암점";
    request.cardName = u"MG체크";
    ASSERT_EQ(teachAndSaveLayout(store, request).result, TeachSaveResult::Saved);
    TaughtLayouts layouts;
    ASSERT_TRUE(loadTaughtLayouts(store, layouts));

    payments.clear();
    unrecognised.clear();
    ASSERT_TRUE(listPastPayments(g_deviceModels[1].volumePath, CardSmsParser(), MessageFormats::Classic, checks, payments,
                                 &layouts, &unrecognised));
    EXPECT_TRUE(unrecognised.empty());
    ASSERT_EQ(payments.size(), 1u);
    EXPECT_EQ(payments[0].record.amount, 2500);
    EXPECT_EQ(payments[0].record.cardType, kFirstUserCardType);
    EXPECT_EQ(textOf(payments[0].record.storeName), u"씨유(CU)삼성백암점");
    EXPECT_EQ(payments[0].state, StoredState::NotStored);
    ASSERT_EQ(applyPastPayment(payments[0].record, payments[0].origin, insert), ApplyResult::Stored);
    EXPECT_EQ(UnrecognisedTexts(store).count(), std::optional<int>(0));
}

} // namespace
