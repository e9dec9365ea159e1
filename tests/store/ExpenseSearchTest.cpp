// The list with the search and the category filter: Korean substrings found anywhere in the shop,
// the message or the memo, by the full-text index (three characters or more) and by the scan
// (fewer) alike; the index kept in step with every change of the expense table; an older data.db
// given its index on the first search.

#include "StoreFixture.h"

#include "categories/CategoryNames.h"
#include "store/ExpenseCategories.h"
#include "store/ExpenseSearch.h"

#include <algorithm>
#include <optional>

namespace {

// Fills a fresh data.db with the seven rows of kBook, stored as card messages, and compares the
// ids that ExpenseSearch lists with ids worked out by plain reading or written by hand. The ids
// follow the order of kBook, 1 to 7, and the next expense added becomes 8, so inserting a row in
// the middle shifts the numbers the tests expect. The index does not exist until the first search,
// which makes the order of searching and writing part of what the later tests check.
struct Stored {
    std::u16string_view time;
    int card;
    int amount;
    std::u16string_view shop;
    std::u16string_view message; // the card text, or the memo of an entry
};

// Texts as real card messages and memos carry them.
const Stored kBook[] = {
    {u"2010-03-02 13:05:24", 4, 5000, u"스타벅스강남점", u"[KB카드]홍*동님 03/02 13:05 스타벅스강남점 5,000원 사용"},
    {u"2010-03-03 08:10:00", 2, 4100, u"GS25 역삼점", u"신한카드(1*2*)승인 홍*동 4,100원 일시불 03/03 08:10 GS25 역삼점"},
    {u"2010-03-04 19:00:00", 2, 32000, u"교촌치킨 선릉점", u"팀 회식 2차 치킨"},
    {u"2010-03-05 12:00:00", 4, 8000, u"김밥천국", u"점심 김밥 두 줄"},
    {u"2010-03-06 21:00:00", 26, 12000, u"카카오T택시", u"하나체크 야근 택시"},
    {u"2010-04-01 10:00:00", 4, 15000, u"STARBUCKS COFFEE", u"Shinhan overseas 100% \"card\" a_b"},
    {u"2010-04-02 10:00:00", 2, 6000, u"이마트트레이더스", u"장보기"},
};

class ExpenseSearchTest : public StoreTest {
protected:
    void SetUp() override
    {
        // The base class prepares the store that the loop writes to, so it has to run first.
        StoreTest::SetUp();
        // As the watcher stores them: with their messages, categorised.
        for (const Stored& row : kBook) {
            ExpenseRecord record = makeExpense(row.time, row.card, row.amount, row.shop);
            // Replaces the message makeExpense composed, before the record is stored. The digest
            // is taken from the same text, and the rows' times differ, so no row passes for an
            // already stored message.
            copyText(record.message, row.message);
            ASSERT_TRUE(storeFromMessage(store, record, {u"15881788", std::u16string(row.time), messageTextDigest(row.message)}));
        }
    }

    // Sorted by id so that results compare with byReading, which counts upwards; the order in
    // which the list delivers its rows is therefore not tested here. A search that reports failure
    // fails the test even if the ids happen to match.
    std::vector<std::int32_t> found(const ExpenseFilter& filter)
    {
        std::vector<std::int32_t> ids;
        EXPECT_TRUE(ExpenseSearch(store).list(filter, [&ids](const ListedExpense& row) { ids.push_back(row.record.id); }));
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    std::vector<std::int32_t> found(std::u16string_view text)
    {
        // The whole of 2010 with no card (-1) and no category, so only the text decides.
        return found({u"2010-01-01", u"2010-12-31", -1, std::nullopt, std::u16string(text)});
    }
};

// Folds only a to z, so "starbucks" becomes "STARBUCKS" while Hangul, which has no case, passes
// through unchanged.
std::u16string upper(std::u16string_view text)
{
    std::u16string result(text);
    for (char16_t& unit : result)
        if (unit >= u'a' && unit <= u'z')
            unit = static_cast<char16_t>(unit - u'a' + u'A');
    return result;
}

// What a person would find by reading the book: the rows whose shop or message holds the text.
std::vector<std::int32_t> byReading(std::u16string_view text)
{
    std::vector<std::int32_t> ids;
    for (std::size_t i = 0; i < std::size(kBook); ++i)
        if (upper(kBook[i].shop).find(upper(text)) != std::u16string::npos ||
            upper(kBook[i].message).find(upper(text)) != std::u16string::npos)
            ids.push_back(static_cast<std::int32_t>(i + 1));
    return ids;
}

TEST_F(ExpenseSearchTest, FindsHangulAnywhereInTheShopTheMessageAndTheMemo)
{
    // The expected number stands beside byReading so that a mistake there cannot agree with an
    // equally wrong search. For "100%", treating % as a wildcard would also find "4,100원" in row 2
    // and give 2. "NEAR(치킨" must neither fail as a broken FTS5 expression nor find row 3 by its 치킨
    // alone.
    const struct {
        const char* name;
        std::u16string_view text;
        std::size_t expected;
    } searches[] = {
        {"a brand's middle, two syllables (scan)", u"벅스", 1},
        {"a brand's middle, three syllables (index)", u"타벅스", 1},
        {"a branch glued to the brand", u"강남점", 1},
        {"a branch after a space", u"역삼점", 1},
        {"the message only", u"홍*동님", 1},
        {"a memo's word", u"회식", 1},
        {"one syllable", u"택", 1},
        {"in a shop and in a memo", u"김밥", 1},
        {"a word in a message's middle", u"일시불", 1},
        {"Latin letters in any case", u"starbucks", 1},
        {"a number", u"5,000원", 1},
        {"the characters of LIKE", u"100%", 1},
        {"an underscore", u"a_b", 1},
        {"a double quote", u"\"card\"", 1},
        {"FTS5 syntax read as text", u"NEAR(치킨", 0},
        {"nowhere", u"맥도날드", 0},
        {"a space inside", u"GS25 역", 1},
    };
    for (const auto& s : searches) {
        SCOPED_TRACE(s.name);
        const std::vector<std::int32_t> ids = found(s.text);
        EXPECT_EQ(ids, byReading(s.text));
        EXPECT_EQ(ids.size(), s.expected);
    }
}

TEST_F(ExpenseSearchTest, StaysInTheRangeCardAndCategory)
{
    const auto search = [this](int card, std::optional<std::u16string> category, std::u16string_view text) {
        return found({u"2010-03-01", u"2010-03-31", card, std::move(category), std::u16string(text)});
    };
    EXPECT_EQ(search(-1, std::nullopt, u"STARBUCKS"), std::vector<std::int32_t>{}) << "April is outside";
    EXPECT_EQ(search(-1, std::nullopt, u"스타벅스"), std::vector<std::int32_t>{1});
    // Rows 2 and 3 are the March expenses of card 2 with 점 in their shop. Row 1 has it too, but
    // belongs to card 4.
    EXPECT_EQ(search(2, std::nullopt, u"점"), (std::vector<std::int32_t>{2, 3}));
    // Row 4 matches through its memo, where 점 begins 점심, not through its shop.
    EXPECT_EQ(search(-1, u"식비", u"점"), (std::vector<std::int32_t>{3, 4}));
    EXPECT_EQ(search(-1, u"교통", {}), std::vector<std::int32_t>{5});
    // The only 교통 expense, row 5, was paid with card 26, so the card and the category must both
    // hold.
    EXPECT_EQ(search(4, u"교통", {}), std::vector<std::int32_t>{});
    ASSERT_TRUE(ExpenseCategories(store).setCategoryByUser(5, kUncategorised).done());
    // kUncategorised is a category to search for, unlike nullopt, which filters nothing. Only the
    // row just changed comes back, so the other March rows had been given categories on storing.
    EXPECT_EQ(search(-1, std::u16string(kUncategorised), {}), std::vector<std::int32_t>{5});
}

TEST_F(ExpenseSearchTest, TheIndexFollowsEveryChangeOfTheExpenses)
{
    // This search also creates the index. It has to come before the changes, or a later first
    // search would build the index from the finished table and hide a change that was not
    // followed.
    ASSERT_EQ(found(u"교촌치킨"), std::vector<std::int32_t>{3});
    ExpenseRecord corrected = makeExpense(u"2010-03-04 19:00:00", 2, 32000, u"BBQ치킨 선릉점");
    copyText(corrected.message, u"팀 회식 2차");
    ASSERT_TRUE(store.modifyExpense(3, corrected));
    // The old words must leave the index along with the new ones entering it.
    EXPECT_EQ(found(u"교촌치킨"), std::vector<std::int32_t>{});
    EXPECT_EQ(found(u"BBQ치킨"), std::vector<std::int32_t>{3});

    ASSERT_EQ(store.moveExpenseToTrash(3), ExpenseWrite::Done);
    EXPECT_EQ(found(u"BBQ치킨"), std::vector<std::int32_t>{});
    ASSERT_EQ(store.restoreFromTrash(3), ExpenseWrite::Done);
    // The expense returns from the trash under its old id, so the index must find it as 3 again.
    EXPECT_EQ(found(u"BBQ치킨"), std::vector<std::int32_t>{3});
    ASSERT_TRUE(store.removeExpense(3));
    EXPECT_EQ(found(u"BBQ치킨"), std::vector<std::int32_t>{});

    ExpenseRecord added = makeExpense(u"2010-05-01 10:00:00", 4, 9000, u"교촌치킨 역삼점");
    ASSERT_TRUE(store.addExpense(added));
    EXPECT_EQ(found(u"교촌치킨"), std::vector<std::int32_t>{8});
    RawConnection raw(databaseFile());
    // With rank 1 FTS5 compares the index with the table's contents as well as checking its own
    // structure, so an entry left behind or missing makes the statement fail.
    EXPECT_EQ(raw.exec("insert into expense_search (expense_search, rank) values ('integrity-check', 1)"), SQLITE_OK)
        << "the index agrees with the table";
}

TEST_F(ExpenseSearchTest, AnOlderFileGetsItsIndexOnTheFirstSearch)
{
    {
        RawConnection raw(databaseFile());
        ASSERT_EQ(raw.number("select count(*) from sqlite_master where name = 'expense_search'"), 0)
            << "storing an expense does not make the index";
        // Written directly while there is no index, as a row in an older file would be, so only
        // building the index from existing rows can make it findable.
        ASSERT_EQ(raw.exec("insert into expense (expenseTime, cardType, expenseType, amount, message, storeName) "
                           "values ('2010-03-09 10:00:00', 4, 0, 3000, '옛 문자', '파리바게뜨 역삼점')"),
                  SQLITE_OK);
    }
    // Three syllables, so the search goes through the index. A shorter word would be found by the
    // scan even if the index lacked the row.
    EXPECT_EQ(found(u"바게뜨"), std::vector<std::int32_t>{8});
    RawConnection raw(databaseFile());
    EXPECT_EQ(raw.number("select count(*) from sqlite_master where name = 'expense_search'"), 1);
    EXPECT_EQ(raw.exec("insert into expense_search (expense_search, rank) values ('integrity-check', 1)"), SQLITE_OK);
}

} // namespace
