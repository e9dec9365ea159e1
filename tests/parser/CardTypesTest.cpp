// The card-type table: data.db stores the row index, so the first twenty names and their order
// never change, and every name leads back to its own row (a name given twice would make the entry
// view store the wrong card).

#include "parser/CardTypes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::u16string_view kFirstTwenty[] = {
    u"삼성카드", u"현대카드", u"신한카드",   u"롯데카드",   u"KB카드",      u"씨티카드", u"우리BC",
    u"농협BC체크", u"전북은행", u"NH체크",     u"신한BC",     u"신한BC체크", u"농협BC",   u"우리BC체크",
    u"하나BC",   u"하나BC체크", u"기업BC",     u"기업BC체크", u"동양CMA체크", u"KB체크",
};

} // namespace

TEST(CardTypesTest, TheFirstTwentyRowsKeepTheirNamesAndOrder)
{
    ASSERT_GE(kCardTypeCount, 20);
    for (int cardType = 0; cardType < 20; ++cardType) {
        SCOPED_TRACE(cardType);
        EXPECT_EQ(cardTypeName(cardType), kFirstTwenty[cardType]);
    }
}

TEST(CardTypesTest, EveryNameLeadsBackToItsOwnRow)
{
    for (int cardType = 0; cardType < kCardTypeCount; ++cardType) {
        SCOPED_TRACE(cardType);
        const std::u16string_view name = cardTypeName(cardType);
        EXPECT_FALSE(name.empty());
        EXPECT_LT(name.size(), std::size(g_cardTypeNames[cardType])) << "the name fits its row with the terminator";
        EXPECT_EQ(cardTypeIndex(name), cardType);
    }
}

TEST(CardTypesTest, OnlyAWholeNameOfTheTableHasARow)
{
    EXPECT_EQ(cardTypeName(-1), u"");
    EXPECT_EQ(cardTypeName(kCardTypeCount), u"");
    EXPECT_EQ(cardTypeIndex(u"전체"), -1);
    EXPECT_EQ(cardTypeIndex(u"KB카드 "), -1);
    EXPECT_EQ(cardTypeIndex(u"kb카드"), -1);
    EXPECT_EQ(cardTypeIndex(u"KB"), -1);
    EXPECT_EQ(cardTypeIndex(u""), -1);
}
