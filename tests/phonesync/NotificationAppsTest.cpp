#include "phonesync/NotificationApps.h"

#include <gtest/gtest.h>

namespace {

// The setting as the user writes it in the book or with `quillet db notification-apps`.
TEST(NotificationApps, KnownAppsTakeTheirIssuersNumberAndOthersNeedOne)
{
    struct Row {
        const char* setting;
        std::map<std::string, std::string> senders;
        std::vector<std::string> refused;
    };
    const Row rows[] = {
        {"", {}, {}},
        {" , \n", {}, {}},
        {"KB Pay", {{"KB Pay", "1588-1688"}}, {}},
        {"KB Pay, 현대카드\n페이북", {{"KB Pay", "1588-1688"}, {"현대카드", "1577-6200"}, {"페이북", "1588-4000"}}, {}},
        {"토스=1599-4905", {{"토스", "1599-4905"}}, {}},
        {" 카카오페이 = 1644-7405 ", {{"카카오페이", "1644-7405"}}, {}},
        {"카카오뱅크, 토스뱅크, 네이버페이", {{"카카오뱅크", "1599-3333"}, {"토스뱅크", "1661-7654"}, {"네이버페이", "1588-3819"}}, {}},
        {"카카오톡", {}, {"카카오톡"}},                          // not a card app, no number
        {"KB Pay, 토스=", {{"KB Pay", "1588-1688"}}, {"토스="}}, // the rest still read
        {"=1588-1688", {}, {"=1588-1688"}},
        {"앱=국민카드", {}, {"앱=국민카드"}},
        {"kb pay", {}, {"kb pay"}}, // the name as the phone shows it, case and all
    };
    for (const Row& row : rows) {
        const NotificationApps apps = notificationAppsOf(row.setting);
        EXPECT_EQ(apps.senderOfApp, row.senders) << row.setting;
        EXPECT_EQ(apps.refused, row.refused) << row.setting;
        EXPECT_EQ(apps.problems.size(), row.refused.size()) << row.setting;
    }
}

} // namespace
