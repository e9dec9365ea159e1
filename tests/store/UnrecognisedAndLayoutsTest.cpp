// The unrecognised texts, the taught layouts and the user's cards in data.db: made on demand, one
// row per message, newest first, hidden and deleted; a message leaves the list once an expense is
// stored from it; layout names unique; user cards numbered after the card table, never twice.

#include "StoreFixture.h"

#include "store/QuilletTables.h"
#include "store/TaughtLayoutTable.h"
#include "store/UnrecognisedTexts.h"
#include "store/UserCards.h"

#include <optional>

#include <unistd.h>

namespace {

constexpr std::u16string_view kMgText = u"[Web발신]\nMG카드(4775)체크승인\n김*겸님\n2,500원\n08/03 18:00\n씨유(CU)삼성백암점";

MessageOrigin mgMessage(std::u16string_view receivedAt)
{
    return {u"15999000", std::u16string(receivedAt), messageTextDigest(kMgText)};
}

std::vector<UnrecognisedText> listed(ExpenseDAO& store, bool includeHidden = false)
{
    std::vector<UnrecognisedText> rows;
    EXPECT_TRUE(UnrecognisedTexts(store).list([&rows](const UnrecognisedText& row) { rows.push_back(row); }, includeHidden));
    return rows;
}

using UnrecognisedTexts_ = StoreTest;

TEST_F(UnrecognisedTexts_, AreKeptOncePerMessageNewestFirstUntilHiddenOrDeleted)
{
    UnrecognisedTexts texts(store);
    EXPECT_EQ(texts.count(), std::optional<int>(0)) << "a file without the table has none";
    EXPECT_EQ(texts.add(mgMessage(u"2010-08-03 18:00:10"), kMgText, u"sender rule"), UnrecognisedAdd::Added);
    EXPECT_EQ(texts.add(mgMessage(u"2010-08-04 09:00:00"), kMgText, u"sender rule"), UnrecognisedAdd::Added);
    // The same message again (from a backup, or the import after the watcher) is kept once.
    EXPECT_EQ(texts.add(mgMessage(u"2010-08-03 18:00:10"), kMgText, u"another reason"), UnrecognisedAdd::AlreadyKept);

    std::vector<UnrecognisedText> rows = listed(store);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].receivedAt, u"2010-08-04 09:00:00");
    EXPECT_EQ(rows[1].receivedAt, u"2010-08-03 18:00:10");
    EXPECT_EQ(rows[1].sender, u"15999000");
    EXPECT_EQ(rows[1].text, kMgText);
    EXPECT_EQ(rows[1].reason, u"sender rule");
    EXPECT_EQ(texts.count(), std::optional<int>(2));

    EXPECT_EQ(texts.hide(rows[0].id), ExpenseWrite::Done);
    EXPECT_EQ(texts.count(), std::optional<int>(1));
    EXPECT_EQ(listed(store).size(), 1u);
    ASSERT_EQ(listed(store, true).size(), 2u);
    EXPECT_TRUE(listed(store, true)[0].hidden);
    EXPECT_EQ(texts.add(mgMessage(u"2010-08-04 09:00:00"), kMgText, u"sender rule"), UnrecognisedAdd::AlreadyKept)
        << "a hidden text stays hidden";

    EXPECT_EQ(texts.remove(rows[1].id), ExpenseWrite::Done);
    EXPECT_EQ(texts.remove(rows[1].id), ExpenseWrite::NotFound);
    EXPECT_EQ(texts.hide(999), ExpenseWrite::NotFound);
    EXPECT_EQ(texts.count(), std::optional<int>(0));
}

TEST_F(UnrecognisedTexts_, AMessageLeavesTheListOnceAnExpenseIsStoredFromIt)
{
    UnrecognisedTexts texts(store);
    const MessageOrigin origin = mgMessage(u"2010-08-03 18:00:10");
    ASSERT_EQ(texts.add(origin, kMgText, u"sender rule"), UnrecognisedAdd::Added);
    ASSERT_EQ(texts.add(mgMessage(u"2010-08-05 10:00:00"), kMgText, u"sender rule"), UnrecognisedAdd::Added);

    ASSERT_TRUE(storeFromMessage(store, makeExpense(u"2010-08-03 18:00:10", 1000, 2500, u"씨유(CU)삼성백암점"), origin));
    const std::vector<UnrecognisedText> rows = listed(store);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].receivedAt, u"2010-08-05 10:00:00");
    // Nor does it come back: an expense came from it.
    EXPECT_EQ(texts.add(origin, kMgText, u"sender rule"), UnrecognisedAdd::AlreadyKept);
    EXPECT_TRUE(texts.removeMessage(mgMessage(u"2010-08-05 10:00:00")));
    EXPECT_EQ(texts.count(), std::optional<int>(0));
}

TEST_F(UnrecognisedTexts_, AReadOnlyFileListsNoneAndRefusesToKeep)
{
    ASSERT_TRUE(store.close());
    std::filesystem::permissions(databaseFile(), std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    ExpenseDAO readOnly(databasePath());
    ASSERT_TRUE(readOnly.open());
    UnrecognisedTexts texts(readOnly);
    EXPECT_TRUE(listed(readOnly).empty());
    if (::geteuid() != 0) { // root writes a read-only file all the same
        EXPECT_EQ(texts.add(mgMessage(u"2010-08-03 18:00:10"), kMgText, u"sender rule"), UnrecognisedAdd::Failed);
    }
    EXPECT_TRUE(readOnly.close());
    std::filesystem::permissions(databaseFile(), std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    ASSERT_TRUE(store.open());
}

using TaughtLayoutTable_ = StoreTest;

StoredLayout layoutNamed(std::u16string_view name)
{
    StoredLayout layout;
    layout.name = std::u16string(name);
    layout.senderFamily = u"15999000";
    layout.data = u"{\"version\":1}";
    layout.example = std::u16string(kMgText);
    layout.cardType = 1000;
    layout.cancellation = true;
    return layout;
}

TEST_F(TaughtLayoutTable_, SavesListsRenamesAndDeletesByUniqueNames)
{
    TaughtLayoutTable table(store);
    std::vector<StoredLayout> layouts;
    const auto collect = [&layouts](const StoredLayout& layout) { layouts.push_back(layout); };
    EXPECT_TRUE(table.list(collect));
    EXPECT_TRUE(layouts.empty());
    EXPECT_EQ(table.remove(u"MG"), LayoutWrite::NotFound);

    StoredLayout first = layoutNamed(u"MG 체크");
    ASSERT_EQ(table.save(first), LayoutWrite::Done);
    EXPECT_GT(first.id, 0);
    EXPECT_EQ(first.createdAt.size(), 19u);
    StoredLayout second = layoutNamed(u"토스");
    ASSERT_EQ(table.save(second), LayoutWrite::Done);
    StoredLayout again = layoutNamed(u"MG 체크");
    EXPECT_EQ(table.save(again), LayoutWrite::NameTaken);

    ASSERT_TRUE(table.list(collect));
    ASSERT_EQ(layouts.size(), 2u);
    EXPECT_EQ(layouts[0].name, u"MG 체크");
    EXPECT_EQ(layouts[0].senderFamily, u"15999000");
    EXPECT_EQ(layouts[0].data, u"{\"version\":1}");
    EXPECT_EQ(layouts[0].example, kMgText);
    EXPECT_EQ(layouts[0].cardType, 1000);
    EXPECT_TRUE(layouts[0].cancellation);

    EXPECT_EQ(table.rename(u"MG 체크", u"토스"), LayoutWrite::NameTaken);
    EXPECT_EQ(table.rename(u"없음", u"새 이름"), LayoutWrite::NotFound);
    EXPECT_EQ(table.rename(u"MG 체크", u"새마을금고"), LayoutWrite::Done);
    EXPECT_EQ(table.remove(u"토스"), LayoutWrite::Done);
    layouts.clear();
    ASSERT_TRUE(table.list(collect));
    ASSERT_EQ(layouts.size(), 1u);
    EXPECT_EQ(layouts[0].name, u"새마을금고");
}

TEST_F(TaughtLayoutTable_, UserCardsAreNumberedAfterTheCardTableOnceEach)
{
    UserCards cards(store);
    EXPECT_EQ(cards.find(u"MG체크"), std::nullopt);
    EXPECT_EQ(cards.cardTypeFor(u""), std::nullopt);
    EXPECT_EQ(cards.cardTypeFor(u"MG체크"), std::optional<std::int32_t>(kFirstUserCardType));
    EXPECT_EQ(cards.cardTypeFor(u"토스뱅크"), std::optional<std::int32_t>(kFirstUserCardType + 1));
    EXPECT_EQ(cards.cardTypeFor(u"MG체크"), std::optional<std::int32_t>(kFirstUserCardType));
    EXPECT_EQ(cards.nameOf(kFirstUserCardType + 1), u"토스뱅크");
    EXPECT_EQ(cards.nameOf(4), u"");
    std::vector<UserCard> listedCards;
    EXPECT_TRUE(cards.list([&](const UserCard& card) { listedCards.push_back(card); }));
    ASSERT_EQ(listedCards.size(), 2u);
    EXPECT_EQ(listedCards[1].name, u"토스뱅크");
}

} // namespace
