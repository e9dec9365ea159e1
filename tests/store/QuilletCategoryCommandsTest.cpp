// quillet categories, quillet rules and the category parts of quillet expenses (--category,
// --search, --summary --by category, --journal), run as the real program on real files; the
// journals checked by the real hledger and bean-check.

#include "RunProgram.h"
#include "StoreFixture.h"

#include "store/ExpenseCategories.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

const std::string kQuillet = QUILLET_TOOL;

// The program's path on PATH, or empty.
std::filesystem::path onPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / program;
        if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

class CategoryCommandTest : public StoreTest {
protected:
    ProgramRun quillet(std::vector<std::string> arguments) { return runProgram(kQuillet, arguments); }

    ProgramRun command(const std::string& name, std::vector<std::string> extra)
    {
        std::vector<std::string> arguments{name, "--db", databaseFile().string()};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return quillet(arguments);
    }

    ProgramRun march(std::vector<std::string> extra)
    {
        std::vector<std::string> arguments{"--from", "2010-03-01", "--to", "2010-03-31"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return command("expenses", arguments);
    }

    // Payments and a cancellation on a credit card and two check cards, in several categories,
    // stored as the watcher stores them.
    void fillBook()
    {
        int serial = 0;
        for (const ExpenseRecord& record : {makeExpense(u"2010-03-02 13:05:24", 4, 5000, u"스타벅스 강남점"),
                makeExpense(u"2010-03-03 08:10:00", 26, 4100, u"GS25 역삼점"),
                makeExpense(u"2010-03-04 09:00:00", 26, -4100, u"GS25 역삼점", kExpenseCancellation),
                makeExpense(u"2010-03-05 19:00:00", 2, 32000, u"교촌치킨; \"선릉\""),
                makeExpense(u"2010-03-06 21:00:00", 19, 12000, u"카카오T택시"),
                makeExpense(u"2010-03-07 10:00:00", 2, 45000, u"동상이몽")}) {
            const MessageOrigin origin{u"15881788", std::u16string(textOf(record.expenseTime)) + u"+" +
                                                        toUtf16(std::to_string(++serial)),
                                       messageTextDigest(textOf(record.message))};
            ASSERT_TRUE(storeFromMessage(store, record, origin));
        }
    }
};

TEST_F(CategoryCommandTest, CategoriesAreListedAddedRenamedAndRemoved)
{
    fillBook();
    ASSERT_EQ(command("categories", {"add", "반려동물"}).exitStatus, 0);
    const ProgramRun renamed = command("categories", {"rename", "카페·간식", "커피"});
    ASSERT_EQ(renamed.exitStatus, 0) << renamed.err;
    const ProgramRun removed = command("categories", {"remove", "편의점·마트"});
    ASSERT_EQ(removed.exitStatus, 0) << removed.err;
    EXPECT_EQ(removed.out, "2건이 미분류가 되었습니다.\n");

    const ProgramRun list = command("categories", {"list"});
    ASSERT_EQ(list.exitStatus, 0) << list.err;
    EXPECT_EQ(list.out, "식비\n커피\n배달\n교통\n주유·차량\n쇼핑\n온라인쇼핑\n의료·건강\n문화·여가\n여행·숙박\n통신\n"
                        "공과금·관리비\n보험\n교육\n구독\n경조사·선물\n기타\n반려동물\n미분류\n");

    const ProgramRun coffee = march({"--category", "커피", "--csv"});
    ASSERT_EQ(coffee.exitStatus, 0) << coffee.err;
    EXPECT_EQ(coffee.out, "id,expenseTime,cardType,cardName,expenseType,amount,storeName,message,category,currency,foreignAmount\r\n"
                          "1,2010-03-02 13:05:24,4,KB카드,0,5000,스타벅스 강남점,[KB카드] 스타벅스 강남점 승인,커피,,\r\n");

    const struct {
        const char* name;
        std::vector<std::string> arguments;
        const char* reason;
    } refused[] = {
        {"a name twice", {"add", "커피"}, "이미 있는 분류입니다: 커피"},
        {"미분류 removed", {"remove", "미분류"}, "미분류는 지울 수 없습니다."},
        {"a missing one renamed", {"rename", "카페·간식", "차"}, "없는 분류입니다: 카페·간식"},
        {"rename without its new name", {"rename", "커피"}, "OLD NEW"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = command("categories", c.arguments);
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    }
    const ProgramRun unknown = march({"--category", "카페·간식"});
    EXPECT_EQ(unknown.exitStatus, 1);
    EXPECT_NE(unknown.err.find("unknown category '카페·간식'"), std::string::npos) << unknown.err;
}

TEST_F(CategoryCommandTest, RulesAreAddedListedAppliedAndRemoved)
{
    fillBook();
    const ProgramRun added = command("rules", {"add", "--shop-contains", "동상이몽", "--category", "식비"});
    ASSERT_EQ(added.exitStatus, 0) << added.err;
    EXPECT_EQ(added.out, "1\n");
    ASSERT_EQ(command("rules", {"add", "--card", "신한카드", "--min", "40000", "--category", "경조사·선물"}).exitStatus, 0);

    const ProgramRun list = command("rules", {"list"});
    ASSERT_EQ(list.exitStatus, 0) << list.err;
    EXPECT_EQ(list.out, "번호  조건                               분류\n"
                        "----  ---------------------------------  -----------\n"
                        "   1  가맹점 포함 '동상이몽'             식비\n"
                        "   2  카드 신한카드, 금액 40,000원 이상  경조사·선물\n");

    const ProgramRun dry = command("rules", {"apply", "--dry-run"});
    ASSERT_EQ(dry.exitStatus, 0) << dry.err;
    EXPECT_EQ(dry.out, "1건의 분류가 바뀝니다.\n");
    ASSERT_EQ(command("rules", {"apply"}).exitStatus, 0);
    const ProgramRun food = march({"--category", "식비", "--csv"});
    EXPECT_NE(food.out.find(",동상이몽,"), std::string::npos) << food.out;

    const struct {
        const char* name;
        std::vector<std::string> arguments;
        const char* reason;
    } refused[] = {
        {"no condition", {"add", "--category", "식비"}, "조건이 하나도 없는 규칙"},
        {"two shop conditions", {"add", "--shop-is", "a", "--shop-contains", "b", "--category", "식비"}, "give one of"},
        {"unknown card", {"add", "--card", "신한", "--category", "식비"}, "unknown card '신한'"},
        {"unknown category", {"add", "--shop-is", "a", "--category", "없는분류"}, "분류 목록에 없는 분류입니다"},
        {"a range upside down", {"add", "--min", "9", "--max", "1", "--category", "식비"}, "금액 범위의 끝"},
        {"a missing rule", {"remove", "7"}, "not found"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = command("rules", c.arguments);
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    }
    ASSERT_EQ(command("rules", {"remove", "1"}).exitStatus, 0);
    EXPECT_EQ(command("rules", {"list"}).out.find("동상이몽"), std::string::npos);
}

TEST_F(CategoryCommandTest, ExpensesSearchAndSummariseByCategory)
{
    fillBook();
    const ProgramRun search = march({"--search", "역삼", "--csv"});
    ASSERT_EQ(search.exitStatus, 0) << search.err;
    EXPECT_EQ(search.out, "id,expenseTime,cardType,cardName,expenseType,amount,storeName,message,category,currency,foreignAmount\r\n"
                          "3,2010-03-04 09:00:00,26,하나체크,1,-4100,GS25 역삼점,[KB카드] GS25 역삼점 승인,편의점·마트,,\r\n"
                          "2,2010-03-03 08:10:00,26,하나체크,0,4100,GS25 역삼점,[KB카드] GS25 역삼점 승인,편의점·마트,,\r\n");

    const ProgramRun summary = march({"--summary", "--by", "category"});
    ASSERT_EQ(summary.exitStatus, 0) << summary.err;
    EXPECT_EQ(summary.out, "분류         청구년월  사용건수  사용금액\n"
                           "-----------  --------  --------  --------\n"
                           "식비         2010-03          1    32,000\n"
                           "카페·간식    2010-03          1     5,000\n"
                           "편의점·마트  2010-03          2         0\n"
                           "교통         2010-03          1    12,000\n"
                           "미분류       2010-03          1    45,000\n"
                           "-----------  --------  --------  --------\n"
                           "합계                          6    94,000\n");
    const ProgramRun byCardFiltered = march({"--summary", "--category", "편의점·마트", "--csv"});
    EXPECT_EQ(byCardFiltered.out, "cardType,cardName,billDate,count,amount\r\n26,하나체크,2010-03,2,0\r\n");
    EXPECT_EQ(march({"--summary", "--by", "shop"}).exitStatus, 1);
}

// The journal of a book with a cancellation, check cards, a renamed default category and a
// category of the user's own whose name holds what account names may not, checked by the tools
// that will read it.
TEST_F(CategoryCommandTest, JournalsAreAcceptedByHledgerAndBeancount)
{
    fillBook();
    ASSERT_EQ(command("categories", {"rename", "카페·간식", "coffee: 커피"}).exitStatus, 0);
    ASSERT_EQ(command("categories", {"add", "경조사  2;선물"}).exitStatus, 0);
    {
        ExpenseCategories categories(store);
        ASSERT_TRUE(categories.setCategoryByUser(6, u"경조사  2;선물").done());
    }
    const struct {
        const char* format;
        const char* checker;
        std::vector<std::string> check;
        std::vector<std::string> accounts;
    } journals[] = {
        {"hledger", "hledger", {"check"},
         {"Expenses:coffee- 커피", "Liabilities:KB카드", "Assets:하나은행", "Assets:KB국민은행", "Expenses:경조사 2-선물"}},
        {"beancount", "bean-check", {},
         {"Expenses:Cafe-coffee--커피", "Liabilities:KB카드", "Assets:Hana-하나은행", "Assets:KB국민은행",
          "Expenses:Category-경조사--2-선물", "Liabilities:Shinhan-신한카드"}},
    };
    for (const auto& journal : journals) {
        SCOPED_TRACE(journal.format);
        const ProgramRun written = march({"--journal", journal.format});
        ASSERT_EQ(written.exitStatus, 0) << written.err;
        for (const std::string& account : journal.accounts)
            EXPECT_NE(written.out.find(account), std::string::npos) << account << "\n" << written.out;
        const std::filesystem::path file = folder / (std::string("book.") + journal.format);
        std::ofstream(file) << written.out;

        const std::filesystem::path checker = onPath(journal.checker);
        ASSERT_FALSE(checker.empty()) << journal.checker << " is missing: scripts/install-deps.sh installs it";
        std::vector<std::string> arguments;
        if (std::string(journal.format) == "hledger")
            arguments = {"-f", file.string()};
        else
            arguments = {file.string()};
        arguments.insert(arguments.end(), journal.check.begin(), journal.check.end());
        const ProgramRun checked = runProgram(checker, arguments);
        EXPECT_EQ(checked.exitStatus, 0) << checked.out << checked.err << "\n" << written.out;
        EXPECT_EQ(checked.err, "");
    }

    // hledger reads the amounts back: the cancellation undoes its payment, and the cards owe the rest.
    const std::filesystem::path hledger = onPath("hledger");
    ASSERT_FALSE(hledger.empty());
    const ProgramRun balance = runProgram(hledger, {"-f", (folder / "book.hledger").string(), "balance", "--flat",
                                                    "--no-total", "Liabilities", "Assets"});
    ASSERT_EQ(balance.exitStatus, 0) << balance.err;
    EXPECT_NE(balance.out.find("-12000 KRW  Assets:KB국민은행"), std::string::npos) << balance.out;
    EXPECT_NE(balance.out.find("-77000 KRW  Liabilities:신한카드"), std::string::npos) << balance.out;
    EXPECT_EQ(balance.out.find("Assets:하나은행"), std::string::npos) << "a cancelled payment nets to nothing";
}

// Shops whose names hledger's transaction line would read as something else, each read back whole
// by hledger and by beancount, as payee and description.
TEST_F(CategoryCommandTest, JournalPayeesAreReadBackWhole)
{
    const struct {
        const char* shop;
        const char* hledger;   // the payee as hledger reads it
        const char* beancount; // as beancount reads it
    } shops[] = {
        {"(주)이마트", "(주)이마트", "(주)이마트"}, // "(...)" first: hledger's code
        {"*마트24", "*마트24", "*마트24"},          // "*" first: cleared
        {"!편의점", "!편의점", "!편의점"},          // "!" first: pending
        {"네이버페이|스마트스토어", "네이버페이｜스마트스토어", "네이버페이|스마트스토어"}, // payee | note
        {"", "(가맹점 없음)", "(가맹점 없음)"},     // no shop: the book's word for it
    };
    int day = 0;
    for (const auto& row : shops) {
        const std::u16string time = u"2010-03-1" + toUtf16(std::to_string(day++)) + u" 12:00:00";
        ASSERT_TRUE(store.addExpense(makeExpense(time, 4, 1000, toUtf16(row.shop))));
    }
    for (const char* format : {"hledger", "beancount"}) {
        SCOPED_TRACE(format);
        const ProgramRun written = march({"--journal", format});
        ASSERT_EQ(written.exitStatus, 0) << written.err;
        const std::filesystem::path file = folder / (std::string("shops.") + format);
        std::ofstream(file) << written.out;
        const bool hledger = std::string(format) == "hledger";
        // Read back: hledger's transaction number, date, code and description; beancount's date and payee.
        const ProgramRun read =
            hledger ? runProgram(onPath("hledger"), {"-f", file.string(), "reg", "-O", "csv", "Expenses"})
                    : runProgram(onPath("bean-query"), {"-f", "csv", file.string(), "SELECT date, payee WHERE account ~ '^Expenses'"});
        ASSERT_EQ(read.exitStatus, 0) << read.err << written.out;
        std::stringstream lines(read.out);
        std::string line;
        std::getline(lines, line); // the header
        day = 0;
        for (const auto& row : shops) {
            ASSERT_TRUE(std::getline(lines, line)) << read.out;
            while (!line.empty() && (line.back() == ' ' || line.back() == '\r'))
                line.pop_back();
            const std::string date = "2010-03-1" + std::to_string(day++);
            if (hledger) {
                EXPECT_EQ(line.substr(0, line.find(",\"Expenses")),
                          "\"" + std::to_string(day) + "\",\"" + date + "\",\"\",\"" + row.hledger + "\"");
            } else {
                EXPECT_EQ(line, date + "," + row.beancount);
            }
        }
    }
    const ProgramRun payees = runProgram(onPath("hledger"), {"-f", (folder / "shops.hledger").string(), "payees"});
    EXPECT_NE(payees.out.find("네이버페이｜스마트스토어\n"), std::string::npos) << payees.out;
}

} // namespace
