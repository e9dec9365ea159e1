// quillet import, run as the real program on a real data.db and a volume made by quillet phone.

#include "RunProgram.h"
#include "StoreFixture.h"

namespace {

const std::string kQuillet = QUILLET_TOOL;

class ImportCommandTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        ASSERT_EQ(quillet({"phone", "create", volume}).exitStatus, 0);
    }

    ProgramRun quillet(std::vector<std::string> arguments) { return runProgram(kQuillet, arguments); }

    void deliver(const char* sender, const char* body, const char* time)
    {
        const ProgramRun run = quillet({"phone", "deliver", volume, "--sender", sender, "--body", body, "--time", time});
        ASSERT_EQ(run.exitStatus, 0) << run.err;
    }

    ProgramRun import(std::vector<std::string> extra = {})
    {
        std::vector<std::string> arguments{"import", "--db", databaseFile().string(), volume};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return quillet(arguments);
    }

    std::string volume = (folder / "My Storage" / "MMS" / "mms.edb").string();
};

} // namespace

TEST_F(ImportCommandTest, StoresEachUnstoredPaymentOnceAndLeavesTheRestAlone)
{
    deliver("15881788", "[KB카드]홍길동님 03/02 13:05 스타벅스 5,000원 사용", "2010/03/02 13:05:24");
    deliver("15884000", "[승인취소]5,000원 하나BC(1*2*)홍길동님 03/01 18:30 이마트", "2010/03/01 18:30:00");
    deliver("01012345678", "[KB카드]홍길동님 03/02 13:05 친구가게 9,000원 사용", "2010/03/02 17:00:00");
    deliver("15881788", "[KB카드]홍길동님 03/03 10:00 김밥천국 3,000원 사용", "2010/03/03 10:00:00");
    // Typed in by hand at another time of the day: already stored.
    addAll({makeExpense(u"2010-03-03 08:00:00", 4, 3000, u"김밥천국")});

    const ProgramRun dryRun = import({"--dry-run"});
    ASSERT_EQ(dryRun.exitStatus, 0) << dryRun.err;
    EXPECT_EQ(dryRun.out, "pending\t2010-03-01 18:30:00\t하나BC\t이마트\t-5000\n"
                          "pending\t2010-03-02 13:05:24\tKB카드\t스타벅스\t5000\n");
    RawConnection raw(databaseFile());
    EXPECT_EQ(raw.number("select count(*) from expense"), 1);

    const ProgramRun run = import();
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, "stored\t2010-03-01 18:30:00\t하나BC\t이마트\t-5000\n"
                       "stored\t2010-03-02 13:05:24\tKB카드\t스타벅스\t5000\n");
    EXPECT_EQ(raw.number("select count(*) from expense"), 3);
    EXPECT_EQ(raw.number("select count(*) from expense where expenseTime = '2010-03-01 18:30:00' and cardType = 14"
                         " and expenseType = 1 and amount = -5000 and storeName = '이마트'"),
              1);

    // Run again: everything is stored already.
    const ProgramRun again = import();
    ASSERT_EQ(again.exitStatus, 0) << again.err;
    EXPECT_EQ(again.out, "");
    EXPECT_EQ(raw.number("select count(*) from expense"), 3);
}

TEST_F(ImportCommandTest, MissingOrRefusingFilesAreReportedAndStoreNothing)
{
    deliver("15881788", "[KB카드]홍길동님 03/02 13:05 스타벅스 5,000원 사용", "2010/03/02 13:05:24");
    RawConnection raw(databaseFile());

    const ProgramRun noVolume = quillet({"import", "--db", databaseFile().string(), (folder / "none.edb").string()});
    EXPECT_EQ(noVolume.exitStatus, 1);
    EXPECT_NE(noVolume.err.find("none.edb"), std::string::npos) << noVolume.err;

    const ProgramRun noDatabase = quillet({"import", "--db", (folder / "none.db").string(), volume});
    EXPECT_EQ(noDatabase.exitStatus, 1);
    EXPECT_NE(noDatabase.err.find("none.db"), std::string::npos) << noDatabase.err;

    ASSERT_EQ(raw.exec("create trigger refuse before insert on expense begin select raise(abort, 'no'); end"), SQLITE_OK);
    const ProgramRun refused = import();
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_EQ(refused.out, "failed\t2010-03-02 13:05:24\tKB카드\t스타벅스\t5000\n");
    EXPECT_EQ(raw.number("select count(*) from expense"), 0);
}

// Today's texts follow data.db's option, as the book's import does; --formats chooses for one run,
// and quillet db formats shows and sets the option the settings store.
TEST_F(ImportCommandTest, TodaysTextsFollowTheStoredOptionOrTheRunsChoice)
{
    deliver("15881788", "[KB카드]홍길동님 03/02 13:05 스타벅스 5,000원 사용", "2010/03/02 13:05:24");
    deliver("15881688", "[Web발신]\nKB국민카드1*2*승인\n홍*동님\n12,500원 일시불\n10/01 12:31\n스타벅스\n누적1,234,560원",
            "2010/10/01 12:31:40");
    const std::string classicOnly = "pending\t2010-03-02 13:05:24\tKB카드\t스타벅스\t5000\n";
    const std::string both = "pending\t2010-10-01 12:31:40\tKB카드\t스타벅스\t12500\n" + classicOnly;

    EXPECT_EQ(import({"--dry-run"}).out, classicOnly);
    EXPECT_EQ(import({"--dry-run", "--formats", "current"}).out, both);
    EXPECT_EQ(quillet({"db", "formats", databaseFile().string()}).out, "classic\n");

    const ProgramRun turnOn = quillet({"db", "formats", databaseFile().string(), "current"});
    ASSERT_EQ(turnOn.exitStatus, 0) << turnOn.err;
    EXPECT_EQ(turnOn.out, "current\n");
    EXPECT_TRUE(store.getTodaysFormats()) << "the book sees what the command stored";
    EXPECT_EQ(import({"--dry-run"}).out, both);
    EXPECT_EQ(import({"--dry-run", "--formats", "classic"}).out, classicOnly);

    const ProgramRun wrong = import({"--formats", "today"});
    EXPECT_NE(wrong.exitStatus, 0);
    EXPECT_EQ(wrong.out, "");
}

TEST_F(ImportCommandTest, AFileThatIsNoDataDbIsRefusedWithWhatIsWrongBeforeAnythingIsRead)
{
    deliver("15881788", "[KB카드]홍길동님 03/02 13:05 스타벅스 5,000원 사용", "2010/03/02 13:05:24");
    const std::filesystem::path notes = folder / "notes.db";
    std::ofstream(notes) << "my notes, not expenses\n";
    const std::filesystem::path otherDatabase = folder / "other.db";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(otherDatabase.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "create table notes (text)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    const struct {
        std::filesystem::path file;
        const char* reason;
    } cases[] = {
        {notes, "not a database"},
        {otherDatabase, "a database without the tables expense and configuration"},
        {folder / "none.db", "no such file"},
        {folder.path(), "not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        const std::string before = std::filesystem::is_regular_file(c.file) ? readFile(c.file) : std::string();
        const ProgramRun run = quillet({"import", "--db", c.file.string(), volume});
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.out, "") << "no payment is listed as failed";
        EXPECT_EQ(run.err, "quillet import: " + c.file.string() + ": cannot be used as data.db: " + c.reason + "\n");
        if (std::filesystem::is_regular_file(c.file)) {
            EXPECT_EQ(readFile(c.file), before);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "none.db"));
}

TEST_F(ImportCommandTest, AMessageWhoseTimeCannotBeReadStaysInThePhonesStore)
{
    deliver("15881788", "[KB카드]홍길동님 03/02 13:05 스타벅스 5,000원 사용", "2010/03/02 13:05:24");
    deliver("15881788", "[KB카드]홍길동님 03/03 10:00 김밥천국 3,000원 사용", "2010/03/03 10:00:00");
    {
        // The second message's file time becomes one that no calendar time has.
        RawConnection phone(volume);
        ASSERT_EQ(phone.exec("update edb_property set value = -1 where position = 3 and record_id = "
                             "(select max(record_id) from edb_property)"),
                  SQLITE_OK);
    }
    const ProgramRun run = import({"--trace"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, "stored\t2010-03-02 13:05:24\tKB카드\t스타벅스\t5000\n");
    EXPECT_NE(run.err.find("message time '' unreadable: left out: [KB카드]홍길동님 03/03 10:00 김밥천국 3,000원 사용"),
              std::string::npos)
        << run.err;
    RawConnection raw(databaseFile());
    EXPECT_EQ(raw.number("select count(*) from expense"), 1);
    EXPECT_EQ(raw.number("select count(*) from expense where expenseTime = ''"), 0);
}
