// quillet db init and quillet expenses, run as the real program on real files.

#include "RunProgram.h"
#include "StoreFixture.h"

namespace {

const std::string kQuillet = QUILLET_TOOL;

class StoreCommandTest : public StoreTest {
protected:
    ProgramRun quillet(std::vector<std::string> arguments) { return runProgram(kQuillet, arguments); }

    ProgramRun expenses(std::vector<std::string> extra)
    {
        std::vector<std::string> arguments{"expenses", "--db", databaseFile().string()};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return quillet(arguments);
    }

    // A small book: two cards, a cancellation, and texts that CSV has to quote.
    void fillBook()
    {
        addAll({makeExpense(u"2010-03-02 13:05:00", 4, 5000, u"스타벅스"),
                makeExpense(u"2010-03-15 19:30:00", 2, 1234567, u"이마트, \"강남\""),
                makeExpense(u"2010-03-20 08:00:00", 2, -500, u"GS25", kExpenseCancellation),
                makeExpense(u"2010-04-01 00:00:00", 4, 3000, u"=cmd")});
        ExpenseRecord twoLines = makeExpense(u"2010-02-28 23:59:59", 4, 700, u"CU");
        copyText(twoLines.message, u"[KB카드]\n승인 700원");
        addAll({twoLines});
    }
};

} // namespace

TEST_F(StoreCommandTest, DbInitMakesTheDeliveredFileWithoutAnySchemaFileBesideIt)
{
    // A copy of the program alone in a folder: the schema travels inside it.
    const std::filesystem::path lonely = folder / "lonely";
    std::filesystem::create_directory(lonely);
    std::filesystem::copy_file(kQuillet, lonely / "quillet");
    const std::filesystem::path made = folder / "made.db";

    const ProgramRun run = runProgram((lonely / "quillet").string(), {"db", "init", made.string()});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    RawConnection raw(made);
    EXPECT_EQ(raw.number("select count(*) from pragma_encoding where encoding = 'UTF-16le'"), 1);
    EXPECT_EQ(raw.number("select count(*) from configuration where autoRunType = 1 and deviceType = 1"), 1);
    EXPECT_EQ(raw.number("select count(*) from sqlite_master where type = 'index' and tbl_name = 'expense'"), 4);
    EXPECT_EQ(raw.number("select count(*) from expense"), 0);
    // Today's card texts are on in a new file, so the user's first texts are stored.
    EXPECT_EQ(quillet({"db", "formats", made.string()}).out, "current\n");
}

TEST_F(StoreCommandTest, DbInitNeverTouchesAnExistingFile)
{
    fillBook();
    const std::string before = readFile(databaseFile());
    const std::filesystem::path notADatabase = folder / "notes.txt";
    std::ofstream(notADatabase) << "my notes";

    for (const std::filesystem::path& path : {databaseFile(), notADatabase}) {
        SCOPED_TRACE(path.string());
        const ProgramRun run = quillet({"db", "init", path.string()});
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_NE(run.err.find("already exists"), std::string::npos) << run.err;
    }
    EXPECT_EQ(readFile(databaseFile()), before);
    EXPECT_EQ(readFile(notADatabase), "my notes");

    const ProgramRun missingFolder = quillet({"db", "init", (folder / "no" / "data.db").string()});
    EXPECT_EQ(missingFolder.exitStatus, 1);
    EXPECT_FALSE(missingFolder.err.empty());
}

TEST_F(StoreCommandTest, ExpensesListsARangeNewestFirstWithTheTotalLast)
{
    fillBook();
    const ProgramRun all = expenses({"--from", "2010-03-01", "--to", "2010-03-31"});
    ASSERT_EQ(all.exitStatus, 0) << all.err;
    EXPECT_EQ(all.out,
              "번호  사용일자             카드종류  사용장소         사용금액  분류\n"
              "----  -------------------  --------  --------------  ---------  ------\n"
              "   3  2010-03-20 08:00:00  신한카드  GS25                 -500  미분류\n"
              "   2  2010-03-15 19:30:00  신한카드  이마트, \"강남\"  1,234,567  미분류\n"
              "   1  2010-03-02 13:05:00  KB카드    스타벅스            5,000  미분류\n"
              "----  -------------------  --------  --------------  ---------  ------\n"
              "합계  3건                                            1,239,067\n")
        << "the entry's insert into a file without categories leaves every expense 미분류";

    const struct {
        const char* card;
        std::size_t rows;
    } filters[] = {{"전체", 3}, {"신한카드", 2}, {"KB카드", 1}, {"삼성카드", 0}};
    for (const auto& filter : filters) {
        SCOPED_TRACE(filter.card);
        const ProgramRun run = expenses({"--from", "2010-03-01", "--to", "2010-03-31", "--card", filter.card});
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_NE(run.out.find("합계  " + std::to_string(filter.rows) + "건"), std::string::npos) << run.out;
    }
}

TEST_F(StoreCommandTest, ExpensesSummarisesByCardAndMonth)
{
    fillBook();
    const ProgramRun run = expenses({"--from", "2010-02-01", "--to", "2010-04-30", "--summary"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out,
              "카드종류  청구년월  사용건수   사용금액\n"
              "--------  --------  --------  ---------\n"
              "신한카드  2010-03          2  1,234,067\n"
              "KB카드    2010-04          1      3,000\n"
              "KB카드    2010-03          1      5,000\n"
              "KB카드    2010-02          1        700\n"
              "--------  --------  --------  ---------\n"
              "합계                       5  1,242,767\n");
}

TEST_F(StoreCommandTest, ExpensesSummarySumsAMonthBeyond32Bits)
{
    addAll({makeExpense(u"2010-03-02 13:05:00", 4, 2147483647), makeExpense(u"2010-03-03 13:05:00", 4, 2147483647)});
    const ProgramRun table = expenses({"--from", "2010-03-01", "--to", "2010-03-31", "--summary"});
    ASSERT_EQ(table.exitStatus, 0) << table.err;
    EXPECT_EQ(table.out,
              "카드종류  청구년월  사용건수       사용금액\n"
              "--------  --------  --------  -------------\n"
              "KB카드    2010-03          2  4,294,967,294\n"
              "--------  --------  --------  -------------\n"
              "합계                       2  4,294,967,294\n");

    const ProgramRun csv = expenses({"--from", "2010-03-01", "--to", "2010-03-31", "--summary", "--csv"});
    ASSERT_EQ(csv.exitStatus, 0) << csv.err;
    EXPECT_EQ(csv.out, "cardType,cardName,billDate,count,amount\r\n4,KB카드,2010-03,2,4294967294\r\n");
}

TEST_F(StoreCommandTest, ExpensesWritesCsvThatSpreadsheetsReadAsText)
{
    fillBook();
    const ProgramRun list = expenses({"--from", "2010-02-28", "--to", "2010-04-01", "--card", "KB카드", "--csv"});
    ASSERT_EQ(list.exitStatus, 0) << list.err;
    EXPECT_EQ(list.out, "id,expenseTime,cardType,cardName,expenseType,amount,storeName,message,category,currency,foreignAmount\r\n"
                        "4,2010-04-01 00:00:00,4,KB카드,0,3000,'=cmd,[KB카드] =cmd 승인,미분류,,\r\n"
                        "1,2010-03-02 13:05:00,4,KB카드,0,5000,스타벅스,[KB카드] 스타벅스 승인,미분류,,\r\n"
                        "5,2010-02-28 23:59:59,4,KB카드,0,700,CU,\"[KB카드]\n승인 700원\",미분류,,\r\n");

    const ProgramRun quoted = expenses({"--from", "2010-03-15", "--to", "2010-03-20", "--csv"});
    ASSERT_EQ(quoted.exitStatus, 0) << quoted.err;
    EXPECT_NE(quoted.out.find("\r\n3,2010-03-20 08:00:00,2,신한카드,1,-500,GS25,"), std::string::npos) << quoted.out;
    EXPECT_NE(quoted.out.find(",\"이마트, \"\"강남\"\"\",\"[KB카드] 이마트, \"\"강남\"\" 승인\",미분류,,\r\n"), std::string::npos)
        << quoted.out;

    const ProgramRun summary = expenses({"--from", "2010-03-01", "--to", "2010-03-31", "--summary", "--csv"});
    ASSERT_EQ(summary.exitStatus, 0) << summary.err;
    EXPECT_EQ(summary.out, "cardType,cardName,billDate,count,amount\r\n"
                           "2,신한카드,2010-03,2,1234067\r\n"
                           "4,KB카드,2010-03,1,5000\r\n");
}

TEST_F(StoreCommandTest, ExpensesRefusesWhatItCannotAnswerWithAClearError)
{
    fillBook();
    const std::filesystem::path garbage = folder / "garbage.db";
    std::ofstream(garbage) << "this is not a database, though it has a name like one\n";
    const std::filesystem::path missing = folder / "missing.db";
    const std::string db = databaseFile().string();

    const struct {
        const char* name;
        std::vector<std::string> arguments;
        const char* reason;
    } cases[] = {
        {"missing file", {"--db", missing.string(), "--from", "2010-03-01", "--to", "2010-03-31"}, "no database file"},
        {"a folder", {"--db", folder.path().string(), "--from", "2010-03-01", "--to", "2010-03-31"},
         "no database file"},
        {"not a database", {"--db", garbage.string(), "--from", "2010-03-01", "--to", "2010-03-31"},
         "file is not a database"},
        {"month without zero", {"--db", db, "--from", "2010-3-01", "--to", "2010-03-31"}, "'2010-3-01' is not a date"},
        {"no such day", {"--db", db, "--from", "2010-03-01", "--to", "2010-02-30"}, "'2010-02-30' is not a date"},
        {"no such month", {"--db", db, "--from", "2010-13-01", "--to", "2010-12-31"}, "is not a date"},
        {"digits only", {"--db", db, "--from", "20100301", "--to", "2010-03-31"}, "is not a date"},
        {"time included", {"--db", db, "--from", "2010-03-01 00:00:00", "--to", "2010-03-31"}, "is not a date"},
        {"from after to", {"--db", db, "--from", "2010-04-01", "--to", "2010-03-01"}, "is after"},
        {"unknown card", {"--db", db, "--from", "2010-03-01", "--to", "2010-03-31", "--card", "신한"},
         "unknown card '신한'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments{"expenses"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const ProgramRun run = quillet(arguments);
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("quillet expenses: "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(missing)) << "reading must not make a database";

    // A leap day is a date.
    EXPECT_EQ(expenses({"--from", "2008-02-29", "--to", "2010-03-31"}).exitStatus, 0);
}
