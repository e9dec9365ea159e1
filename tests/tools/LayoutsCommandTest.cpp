// quillet layouts and quillet parse --db as the real program: a layout taught from a file, listed,
// applied by parse with "format":"taught", deleted; the card it added named and filtered by quillet
// expenses; and examples that give no safe layout refused with their reason, leaving data.db
// without a layout or a new card.

#include "RunProgram.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::string kPostOfficeExample = "3,000원 결제 | 인터넷쇼핑몰(1)_TOSS\n잔액 114원(우체국 체크카드)";
const std::string kPostOfficeNext =
    R"json({"sender":"1588-1900","body":"15,030원 결제 | 교보문고 광화문점\n잔액 52,300원(우체국 체크카드)"})json";

class LayoutsCommand : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(quillet({"db", "init", database}).exitStatus, 0);
        std::ofstream(example) << kPostOfficeExample << '\n';
    }

    static ProgramRun quillet(const std::vector<std::string>& arguments, const std::string& input = {})
    {
        return runProgram(QUILLET_TOOL, arguments, input);
    }

    ProgramRun teach(const std::string& amount, const std::string& shop, const std::string& card = "우체국",
                     const std::vector<std::string>& more = {})
    {
        std::vector<std::string> arguments = {"layouts", "--db", database, "teach", "--sender", "1588-1900", "--text-file",
                                              example, "--amount", amount, "--shop", shop, "--card", card};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return quillet(arguments);
    }

    ScratchFolder folder;
    std::string database = folder.file("data.db");
    std::string example = folder.file("example.txt");
};

TEST_F(LayoutsCommand, ATaughtLayoutIsListedAppliedByParseAndDeleted)
{
    const ProgramRun taught = teach("3,000원", "인터넷쇼핑몰(1)_TOSS", "우체국", {"--name", "토스 체크"});
    ASSERT_EQ(taught.exitStatus, 0) << taught.err;
    EXPECT_EQ(taught.out, "saved\t토스 체크\t{금액}원 결제 | {가맹점} 잔액 {숫자}원 (우체국 체크카드)\n");

    const ProgramRun list = quillet({"layouts", "--db", database, "list"});
    ASSERT_EQ(list.exitStatus, 0) << list.err;
    EXPECT_NE(list.out.find(R"("name":"토스 체크","senderFamily":"15881900","cardType":1000,"cardName":"우체국")"),
              std::string::npos)
        << list.out;

    // Either formats: a taught layout is the user's own.
    for (const char* formats : {"classic", "current"}) {
        const ProgramRun parse = quillet({"parse", "--db", database, "--formats", formats}, kPostOfficeNext + "\n");
        ASSERT_EQ(parse.exitStatus, 0) << parse.err;
        EXPECT_NE(parse.out.find(R"("cardType":1000,"cardName":"우체국","expenseType":0,"amount":15030,"storeName":"교보문고 광화문점")"),
                  std::string::npos)
            << parse.out;
        EXPECT_NE(parse.out.find(R"("format":"taught","layout":"토스 체크"})"), std::string::npos) << parse.out;
    }
    const ProgramRun withoutDb = quillet({"parse", "--formats", "current"}, kPostOfficeNext + "\n");
    EXPECT_EQ(withoutDb.out.rfind(R"({"accepted":false)", 0), 0u) << withoutDb.out;

    EXPECT_EQ(teach("3,000원", "인터넷쇼핑몰(1)_TOSS", "우체국", {"--name", "토스 체크"}).exitStatus, 1)
        << "a name is taken once";
    const ProgramRun removed = quillet({"layouts", "--db", database, "delete", "토스 체크"});
    EXPECT_EQ(removed.exitStatus, 0) << removed.err;
    EXPECT_EQ(quillet({"layouts", "--db", database, "list"}).out, "");
    EXPECT_EQ(quillet({"parse", "--db", database}, kPostOfficeNext + "\n").out.rfind(R"({"accepted":false)", 0), 0u);
}

// The card a taught layout added is named by `quillet expenses`, in its CSV and its journals, by
// `quillet trash list` and by `quillet rules list`; --card of expenses and of rules takes its name.
TEST_F(LayoutsCommand, ExpensesNameAndFilterTheCardATaughtLayoutAdded)
{
    ASSERT_EQ(teach("3,000원", "인터넷쇼핑몰(1)_TOSS").exitStatus, 0);
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw,
                           "INSERT INTO expense (expenseTime, cardType, expenseType, amount, message, storeName) VALUES"
                           " ('2010-03-02 13:05:24', 1000, 0, 15030, '', '교보문고'),"
                           " ('2010-03-03 10:00:00', 4, 0, 2000, '', '다른가게')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);

    const std::vector<std::string> range = {"expenses", "--db", database, "--from", "2010-03-01", "--to", "2010-03-31"};
    std::vector<std::string> csv = range;
    csv.insert(csv.end(), {"--card", "우체국", "--csv"});
    const ProgramRun listed = quillet(csv);
    ASSERT_EQ(listed.exitStatus, 0) << listed.err;
    EXPECT_NE(listed.out.find("2010-03-02 13:05:24,1000,우체국,"), std::string::npos) << listed.out;
    EXPECT_EQ(listed.out.find("다른가게"), std::string::npos) << listed.out;

    // A journal books it on an account of its name.
    for (const auto& [format, account] : {std::pair{"hledger", "Liabilities:우체국"},
                                          std::pair{"beancount", "Liabilities:Card-우체국"}}) {
        std::vector<std::string> journal = range;
        journal.insert(journal.end(), {"--journal", format});
        const ProgramRun written = quillet(journal);
        ASSERT_EQ(written.exitStatus, 0) << written.err;
        EXPECT_NE(written.out.find(account), std::string::npos) << written.out;
    }

    // Trashed, it keeps its name in the trash's list.
    ASSERT_EQ(quillet({"expenses", "delete", "--db", database, "1"}).exitStatus, 0);
    const ProgramRun trash = quillet({"trash", "list", "--db", database});
    EXPECT_NE(trash.out.find(",2010-03-02 13:05:24,1000,우체국,"), std::string::npos) << trash.out;

    const ProgramRun rule =
        quillet({"rules", "--db", database, "add", "--card", "우체국", "--min", "10000", "--category", "온라인쇼핑"});
    ASSERT_EQ(rule.exitStatus, 0) << rule.err;
    const ProgramRun rules = quillet({"rules", "--db", database, "list"});
    EXPECT_NE(rules.out.find("카드 우체국, 금액 10,000원 이상  온라인쇼핑"), std::string::npos) << rules.out;

    std::vector<std::string> unknown = range;
    unknown.insert(unknown.end(), {"--card", "없는카드"});
    const ProgramRun refused = quillet(unknown);
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_NE(refused.err.find("케이뱅크체크, 우체국"), std::string::npos) << refused.err;
}

struct BadTeach {
    const char* name;
    std::string amount;
    std::string shop;
    std::string says;
};

TEST_F(LayoutsCommand, AnExampleThatGivesNoSafeLayoutSavesNothing)
{
    const BadTeach rows[] = {
        {"amount is a word", "결제", "인터넷쇼핑몰(1)_TOSS", "금액이 아닙니다"},
        {"amount not in the text", "4,000원", "인터넷쇼핑몰(1)_TOSS", "표시한 금액이 문자에 없습니다"},
        {"shop not in the text", "3,000원", "스타벅스", "표시한 가맹점이 문자에 없습니다"},
    };
    for (const BadTeach& row : rows) {
        const ProgramRun run = teach(row.amount, row.shop, "새 카드 이름");
        EXPECT_EQ(run.exitStatus, 1) << row.name;
        EXPECT_NE(run.err.find(row.says), std::string::npos) << row.name << ": " << run.err;
        EXPECT_NE(run.err.find("nothing saved"), std::string::npos) << row.name << ": " << run.err;
    }
    EXPECT_EQ(quillet({"layouts", "--db", database, "list"}).out, "");
    // Not even the new card: a layout that is refused adds nothing.
    const ProgramRun taught = teach("3,000원", "인터넷쇼핑몰(1)_TOSS", "KB카드");
    ASSERT_EQ(taught.exitStatus, 0) << taught.err;
    EXPECT_NE(quillet({"layouts", "--db", database, "list"}).out.find(R"("cardType":4,"cardName":"KB카드")"),
              std::string::npos)
        << "a card of the card table keeps its row";
}

} // namespace
