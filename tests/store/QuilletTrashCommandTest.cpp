// quillet expenses delete, quillet trash and what quillet import then offers, run as the real
// program on a real data.db and a volume made by quillet phone.

#include "RunProgram.h"
#include "StoreFixture.h"

namespace {

const std::string kQuillet = QUILLET_TOOL;

class TrashCommandTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        ASSERT_EQ(quillet({"phone", "create", volume}).exitStatus, 0);
        const ProgramRun run = quillet({"phone", "deliver", volume, "--sender", "15881788", "--body",
                                        "[KB카드]홍길동님 03/02 13:05 스타벅스 5,000원 사용", "--time",
                                        "2010/03/02 13:05:24"});
        ASSERT_EQ(run.exitStatus, 0) << run.err;
    }

    ProgramRun quillet(std::vector<std::string> arguments) { return runProgram(kQuillet, arguments); }
    ProgramRun onDb(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.end(), {"--db", databaseFile().string()});
        return quillet(arguments);
    }
    ProgramRun importDryRun() { return quillet({"import", "--db", databaseFile().string(), volume, "--dry-run"}); }

    std::string volume = (folder / "My Storage" / "MMS" / "mms.edb").string();
    const std::string offered = "pending\t2010-03-02 13:05:24\tKB카드\t스타벅스\t5000\n";
};

TEST_F(TrashCommandTest, DeletedExpensesWaitInTheTrashAndTheImportDoesNotOfferThem)
{
    ASSERT_EQ(quillet({"import", "--db", databaseFile().string(), volume}).exitStatus, 0);
    const std::string id = std::to_string(RawConnection(databaseFile()).number("select id from expense"));

    const ProgramRun removed = onDb({"expenses", "delete", id, "999"});
    EXPECT_EQ(removed.exitStatus, 1) << "999 is no expense";
    EXPECT_EQ(removed.out, "trashed\t" + id + "\nmissing\t999\n");
    EXPECT_EQ(RawConnection(databaseFile()).number("select count(*) from expense"), 0);
    EXPECT_EQ(importDryRun().out, "");

    const ProgramRun listed = onDb({"trash", "list"});
    ASSERT_EQ(listed.exitStatus, 0) << listed.err;
    const std::string header = "id,deletedAt,expenseTime,cardType,cardName,expenseType,amount,storeName,fromMessage\r\n";
    ASSERT_EQ(listed.out.substr(0, header.size()), header);
    EXPECT_NE(listed.out.find(id + ","), std::string::npos);
    EXPECT_NE(listed.out.find(",2010-03-02 13:05:24,4,KB카드,0,5000,스타벅스,1\r\n"), std::string::npos) << listed.out;

    const ProgramRun restored = onDb({"trash", "restore", id});
    EXPECT_EQ(restored.exitStatus, 0) << restored.err;
    EXPECT_EQ(restored.out, "restored\t" + id + "\n");
    EXPECT_EQ(RawConnection(databaseFile()).number("select id from expense"), std::stoll(id));
    EXPECT_EQ(importDryRun().out, "");

    ASSERT_EQ(onDb({"expenses", "delete", id}).exitStatus, 0);
    const ProgramRun emptied = onDb({"trash", "empty"});
    EXPECT_EQ(emptied.exitStatus, 0) << emptied.err;
    EXPECT_EQ(onDb({"trash", "list"}).out, header);
    EXPECT_EQ(importDryRun().out, offered) << "an emptied trash forgets the message";
}

TEST_F(TrashCommandTest, AnOlderDataDbHasAnEmptyTrashAndIsLeftAsItWas)
{
    const std::string before = readFile(databaseFile());
    EXPECT_EQ(onDb({"trash", "list"}).exitStatus, 0);
    EXPECT_EQ(onDb({"trash", "empty"}).exitStatus, 0);
    const ProgramRun restore = onDb({"trash", "restore", "1"});
    EXPECT_EQ(restore.exitStatus, 1);
    EXPECT_EQ(restore.out, "missing\t1\n");
    EXPECT_EQ(importDryRun().out, offered);
    EXPECT_EQ(readFile(databaseFile()), before);
}

// A check that cannot be made lists the payment as failed, exits 1 and stores nothing; here the
// origin table is one the statements cannot read, which fails every check the same way a lock
// held past the busy wait does, but at once.
TEST_F(TrashCommandTest, AnImportWhoseCheckFailsStoresNothingAndSaysFailed)
{
    ASSERT_EQ(RawConnection(databaseFile()).exec("create table expense_origin (expenseId INTEGER PRIMARY KEY)"),
              SQLITE_OK);
    const ProgramRun run = quillet({"import", "--db", databaseFile().string(), volume});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.out, "failed\t2010-03-02 13:05:24\tKB카드\t스타벅스\t5000\n");
    EXPECT_EQ(RawConnection(databaseFile()).number("select count(*) from expense"), 0);
}

} // namespace
