// quillet cards, bills and instalments end to end: card texts delivered with quillet phone,
// imported, the card's payment day set, and the bills checked against figures worked out by hand.

#include "RunProgram.h"
#include "StoreFixture.h"

namespace {

const std::string kQuillet = QUILLET_TOOL;

class BillsCommandTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        ASSERT_EQ(quillet({"phone", "create", volume}).exitStatus, 0);
    }

    ProgramRun quillet(std::vector<std::string> arguments) { return runProgram(kQuillet, arguments); }

    void deliver(const char* body, const char* time)
    {
        const ProgramRun run = quillet({"phone", "deliver", volume, "--sender", "15881688", "--body", body, "--time", time});
        ASSERT_EQ(run.exitStatus, 0) << run.err;
    }

    std::string db() const { return databaseFile().string(); }

    std::string volume = (folder / "My Storage" / "MMS" / "mms.edb").string();
};

} // namespace

TEST_F(BillsCommandTest, ImportedTextsGiveTheHandComputedBill)
{
    // KB국민 texts of today's layouts (names masked): an instalment, a lump sum, an overseas approval.
    deliver("[Web발신]\nKB국민카드1234승인\n홍*동님\n100,000원 03개월\n01/10 10:24\n샘플몰(페이)\n누적500,000원",
            "2026/01/10 10:24:00");
    deliver("[Web발신]\nKB국민카드1*2*승인\n홍*동님\n12,500원 일시불\n02/05 12:31\n스타벅스\n누적512,500원",
            "2026/02/05 12:31:40");
    deliver("[Web발신]\nKB국민카드1*2*해외승인\n홍*동님\nUSD 25.99\n02/20 23:10\nNETFLIX.COM", "2026/02/20 23:10:05");
    const ProgramRun imported = quillet({"import", "--db", db(), "--formats", "current", volume});
    ASSERT_EQ(imported.exitStatus, 0) << imported.err;
    ASSERT_EQ(imported.out.find("failed"), std::string::npos) << imported.out;

    // KB국민 offers the payment days 1 to 27: 28 is refused with the days it offers.
    const ProgramRun refused = quillet({"cards", "set", "--db", db(), "--card", "KB카드", "--billing-day", "28"});
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_NE(refused.err.find("KB국민 offers the payment days 1, 2, 3"), std::string::npos) << refused.err;
    // --db before the subcommand as well as after it.
    const ProgramRun set = quillet({"cards", "--db", db(), "set", "--card", "KB카드", "--billing-day", "14"});
    ASSERT_EQ(set.exitStatus, 0) << set.err;
    EXPECT_NE(set.out.find("전월 1일 ~ 전월 말일"), std::string::npos) << set.out;

    // Payment day 14: the previous calendar month. 100,000 in three months from January: 33,334 on
    // the February bill, 33,333 on March's and April's. March's bill (period February): 12,500 and
    // the share 33,333 = 45,833, and USD 25.99 waits for its won amount.
    const std::string header = "card,due,from,to,amount,purchases,cancellations,instalments,pendingForeign\r\n";
    ProgramRun february = quillet({"bills", "--db", db(), "--month", "2026-02", "--csv"});
    ASSERT_EQ(february.exitStatus, 0) << february.err;
    EXPECT_EQ(february.out, header + "KB카드,2026-02-14,2026-01-01,2026-01-31,33334,0,0,33334,\r\n");
    ProgramRun march = quillet({"bills", "--month", "2026-03", "--csv", "--db", db()});
    ASSERT_EQ(march.exitStatus, 0) << march.err;
    EXPECT_EQ(march.out, header + "KB카드,2026-03-14,2026-02-01,2026-02-28,45833,12500,0,33333,USD 25.99\r\n");

    const ProgramRun instalments = quillet({"instalments", "--db", db(), "--today", "2026-03-01", "--csv"});
    ASSERT_EQ(instalments.exitStatus, 0) << instalments.err;
    EXPECT_NE(instalments.out.find(",2026-01-10,샘플몰(페이),100000,3,2,66666\r\n"), std::string::npos) << instalments.out;

    // The statement gives the won amount of the overseas approval: it joins the bill.
    RawConnection raw(databaseFile());
    const std::string overseas = std::to_string(raw.number("select id from expense where storeName = 'NETFLIX.COM'"));
    const ProgramRun expenses = quillet({"expenses", "--db", db(), "--from", "2026-02-20", "--to", "2026-02-20", "--csv"});
    EXPECT_NE(expenses.out.find(",USD,25.99\r\n"), std::string::npos) << expenses.out;
    const ProgramRun won = quillet({"cards", "won", "--db", db(), "--expense", overseas, "--amount", "35210"});
    ASSERT_EQ(won.exitStatus, 0) << won.err;
    march = quillet({"bills", "--db", db(), "--month", "2026-03", "--csv"});
    EXPECT_EQ(march.out, header + "KB카드,2026-03-14,2026-02-01,2026-02-28,81043,47710,0,33333,\r\n");
}
