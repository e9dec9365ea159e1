#include "phonesync/SenderNumber.h"

#include <gtest/gtest.h>

namespace {

TEST(KoreanSenderNumber, AsAKoreanPhoneShowsIt)
{
    const std::pair<const char*, const char*> rows[] = {
        {"15881688", "15881688"},          // service number as the issuers send it
        {"1588-1688", "15881688"},         // written with a hyphen
        {"+8215881688", "15881688"},       // international form of a service number
        {"+82 1644-5000", "16445000"},     // 16xx
        {"+821800-1111", "18001111"},      // 18xx
        {"+821012345678", "01012345678"},  // mobile
        {"+82 10-1234-5678", "01012345678"},
        {"010-1234-5678", "01012345678"},
        {"+82 2-123-4567", "021234567"},   // Seoul
        {"+82 (31) 123.4567", "0311234567"},
        {" 15881788 ", "15881788"},
        {"+14155550100", "+14155550100"},  // another country stays international
        {"KB국민카드", "KB국민카드"},      // a name
        {"user@example.com", "user@example.com"},
        {"1588+1688", "1588+1688"},        // '+' only leads
        {"", ""},
        {"+82", "+82"},
    };
    for (const auto& [sender, shown] : rows)
        EXPECT_EQ(koreanSenderNumber(sender), shown) << sender;
}

} // namespace
