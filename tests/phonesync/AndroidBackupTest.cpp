// The fields of Android's "SMS Backup & Restore" XML as they reach the message store: one small
// backup per row, synced into a fresh volume made by `quillet phone create` and read back with
// `quillet phone list`. Times are in Korean time (UTC+9 the whole year).

#include "SyncTestSupport.h"
#include "phonesync/BackupSync.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: the XML a phone's backup would hold, what a sync of it must report, and
// what the volume must list afterwards. `stored` may be written in any order, since the test sorts
// it before comparing. `name` becomes part of the test's own name, so it has to be unique and made
// of letters, digits and underscores.
struct AndroidCase {
    const char* name;
    std::string elements; // inside <smses>
    SyncCounts counts;    // read, written, already present, skipped
    std::vector<ListedMessage> stored;
};

// GoogleTest prints a parameter through this when a row fails; without it the message would hold a
// dump of the struct's bytes.
std::ostream& operator<<(std::ostream& out, const AndroidCase& row) { return out << row.name; }

// Pasted unescaped into a body attribute and also expected back unchanged, so it must hold no `&`,
// `<` or double quote. It stands above the table because objects of one source file are
// initialised in order, and the rows copy it.
const std::string kKbText = "[KB카드]홍*동님 11/15 07:13 스타벅스 5,000원 사용";

// Milliseconds are cut off, not rounded: 1709305199999 is still 23:59:59, and one more gives
// 00:00:00 of the next day. A sender's +82 becomes a leading 0 for 10-1234-5678 and 2-123-4567,
// but 15881788 gets none. An MMS prefers the address of type 137 to its own and joins its text
// parts with a line break. The pair 55357, 56832 is D83D, DE00 in hexadecimal: 0x10000 + 0x3D *
// 0x400 + 0x200 = U+1F600, one character, while half a pair alone becomes U+FFFD.
const AndroidCase kCases[] = {
    {"ReceivedSmsWithItsSenderTimeAndText",
     "<sms protocol=\"0\" address=\"15881788\" date=\"1700000000123\" type=\"1\" subject=\"null\" body=\"" + kKbText +
         "\" toa=\"null\" sc_toa=\"null\" service_center=\"+821091000100\" read=\"1\" status=\"-1\" locked=\"0\" "
         "date_sent=\"1700000000000\" readable_date=\"Nov 15, 2023 07:13:20\" contact_name=\"(Unknown)\" />\n",
     {1, 1, 0, 0, 0},
     {{"2023/11/15 07:13:20", "15881788", kKbText}}},
    {"SentDraftOutboxFailedAndQueuedAreSkipped",
     "<sms address=\"01012345678\" date=\"1700000000000\" type=\"2\" body=\"보냄\" />\n"
     "<sms address=\"01012345678\" date=\"1700000001000\" type=\"3\" body=\"임시\" />\n"
     "<sms address=\"01012345678\" date=\"1700000002000\" type=\"4\" body=\"보내는 중\" />\n"
     "<sms address=\"01012345678\" date=\"1700000003000\" type=\"5\" body=\"실패\" />\n"
     "<sms address=\"01012345678\" date=\"1700000004000\" type=\"6\" body=\"대기\" />\n",
     {5, 0, 0, 5, 0},
     {}},
    {"ReceivedSmsWithoutTextIsSkipped",
     "<sms address=\"15881788\" date=\"1700000000000\" type=\"1\" body=\"\" />\n"
     "<sms address=\"15881788\" date=\"1700000001000\" type=\"1\" />\n",
     {2, 0, 0, 2, 0},
     {}},
    {"InboxMmsTakesItsTextPartAndTheFromAddressAndDropsTheImage",
     "<mms date=\"1709305199000\" msg_box=\"1\" address=\"15881688\" m_type=\"132\" ct_t=\"application/vnd.wap."
     "multipart.related\" read=\"1\">\n"
     "  <parts>\n"
     "    <part seq=\"-1\" ct=\"application/smil\" name=\"null\" chset=\"null\" text=\"&lt;smil&gt;&lt;body/&gt;"
     "&lt;/smil&gt;\" />\n"
     "    <part seq=\"0\" ct=\"image/jpeg\" name=\"card.jpg\" cl=\"card.jpg\" data=\"/9j/4AAQSkZJRgABAQAAAQABAAD/"
     "2wBDAAgGBgcGBQgHBwcJCQgKDBQNDAsLDBkSEw8UHRofHh0aHBwgJC4nICIsIxwcKDcpLDAxNDQ0Hyc5PTgyPC4zNDL/\" />\n"
     "    <part seq=\"0\" ct=\"text/plain\" name=\"null\" chset=\"106\" cl=\"text_0.txt\" text=\"[Web발신]&#10;"
     "신한카드(1*2*)승인 홍*동 12,300원(일시불)03/01 23:59 이마트\" />\n"
     "  </parts>\n"
     "  <addrs>\n"
     "    <addr address=\"01099998888\" type=\"151\" charset=\"106\" />\n"
     "    <addr address=\"+8215447200\" type=\"137\" charset=\"106\" />\n"
     "  </addrs>\n"
     "</mms>\n",
     {1, 1, 0, 0, 0},
     {{"2024/03/01 23:59:59", "15447200", "[Web발신]\n신한카드(1*2*)승인 홍*동 12,300원(일시불)03/01 23:59 이마트"}}},
    {"MmsSentOrWithoutTextIsSkipped",
     "<mms date=\"1700000000000\" msg_box=\"2\" address=\"01012345678\"><parts><part ct=\"text/plain\" "
     "text=\"보냄\" /></parts><addrs><addr address=\"01012345678\" type=\"151\" /></addrs></mms>\n"
     "<mms date=\"1700000001000\" msg_box=\"1\" address=\"01012345678\"><parts><part ct=\"image/png\" "
     "data=\"iVBORw0KGgo=\" /></parts><addrs><addr address=\"01012345678\" type=\"137\" /></addrs></mms>\n",
     {2, 0, 0, 2, 0},
     {}},
    {"MmsWithoutFromAddressTakesItsOwnAddress",
     "<mms date=\"1700000000000\" msg_box=\"1\" address=\"1588-1688\"><parts><part ct=\"text/plain\" "
     "text=\"하나\" /><part ct=\"text/plain\" text=\"둘\" /></parts></mms>\n",
     {1, 1, 0, 0, 0},
     {{"2023/11/15 07:13:20", "15881688", "하나\n둘"}}},
    {"SurrogateReferencesBecomeOneCharacterAndALoneHalfAReplacement",
     "<sms address=\"15881788\" date=\"1700000000000\" type=\"1\" body=\"결제 &#55357;&#56832; 완료\" />\n"
     "<sms address=\"15881788\" date=\"1700000001000\" type=\"1\" body=\"&#xD83D;&#xDCB3;카드\" />\n"
     "<sms address=\"15881788\" date=\"1700000002000\" type=\"1\" body=\"앞 &#55357; 뒤\" />\n"
     "<sms address=\"15881788\" date=\"1700000003000\" type=\"1\" body=\"끝&#56832;\" />\n"
     "<sms address=\"15881788\" date=\"1700000004000\" type=\"1\" body=\"&#55357;&amp;&#65;\" />\n",
     {5, 5, 0, 0, 0},
     {{"2023/11/15 07:13:20", "15881788", "결제 😀 완료"},
      {"2023/11/15 07:13:21", "15881788", "💳카드"},
      {"2023/11/15 07:13:22", "15881788", "앞 \xEF\xBF\xBD 뒤"},
      {"2023/11/15 07:13:23", "15881788", "끝\xEF\xBF\xBD"},
      {"2023/11/15 07:13:24", "15881788", "\xEF\xBF\xBD&A"}}},
    {"LineBreaksAndEscapedMarkupInTheText",
     "<sms address=\"15884000\" date=\"1700000000000\" type=\"1\" body=\"[Web발신]&#10;하나BC &lt;승인&gt;&#13;&#10;"
     "&quot;스타벅스&quot;\" />\n",
     {1, 1, 0, 0, 0},
     {{"2023/11/15 07:13:20", "15884000", "[Web발신]\n하나BC <승인>\r\n\"스타벅스\""}}},
    {"SenderFormsAsAKoreanPhoneShowsThem",
     "<sms address=\"+8215881788\" date=\"1700000000000\" type=\"1\" body=\"a\" />\n"
     "<sms address=\"1588-8700\" date=\"1700000001000\" type=\"1\" body=\"b\" />\n"
     "<sms address=\"+82 10-1234-5678\" date=\"1700000002000\" type=\"1\" body=\"c\" />\n"
     "<sms address=\"+82 2-123-4567\" date=\"1700000003000\" type=\"1\" body=\"d\" />\n"
     "<sms address=\"KB국민카드\" date=\"1700000004000\" type=\"1\" body=\"e\" />\n",
     {5, 5, 0, 0, 0},
     {{"2023/11/15 07:13:20", "15881788", "a"},
      {"2023/11/15 07:13:21", "15888700", "b"},
      {"2023/11/15 07:13:22", "01012345678", "c"},
      {"2023/11/15 07:13:23", "021234567", "d"},
      {"2023/11/15 07:13:24", "KB국민카드", "e"}}},
    {"TimesAcrossTheKoreanDayBoundaryAndInSummer",
     "<sms address=\"15881788\" date=\"1709305199999\" type=\"1\" body=\"last of the day\" />\n"
     "<sms address=\"15881788\" date=\"1709305200000\" type=\"1\" body=\"first of the next\" />\n"
     "<sms address=\"15881788\" date=\"1719802800000\" type=\"1\" body=\"summer noon\" />\n",
     {3, 3, 0, 0, 0},
     {{"2024/03/01 23:59:59", "15881788", "last of the day"},
      {"2024/03/02 00:00:00", "15881788", "first of the next"},
      {"2024/07/01 12:00:00", "15881788", "summer noon"}}},
    {"TheSameMessageTwiceInOneFileIsWrittenOnce",
     "<sms address=\"15881788\" date=\"1700000000000\" type=\"1\" body=\"" + kKbText + "\" />\n"
     "<sms address=\"15881788\" date=\"1700000000000\" type=\"1\" body=\"" + kKbText + "\" />\n",
     {2, 1, 1, 0, 0},
     {{"2023/11/15 07:13:20", "15881788", kKbText}}},
    {"UnknownElementsAndAttributesAreLeftAlone",
     "<backup_info app=\"x\" /><sms address=\"15881788\" date=\"1700000000000\" type=\"1\" body=\"ok\" "
     "sub_id=\"1\" rcs=\"true\"><extra/></sms>\n",
     {1, 1, 0, 0, 0},
     {{"2023/11/15 07:13:20", "15881788", "ok"}}},
};

// Holds no state: each row makes its own folder and volume in the test body, so rows can run alone
// or in any order.
class AndroidBackupFields : public ::testing::TestWithParam<AndroidCase> {};

TEST_P(AndroidBackupFields, AreStoredAsThePhoneWouldHaveStoredThem)
{
    // Set before anything is synced, because the expected times are local ones: 1700000000000 is
    // 07:13:20 on 15 November in Seoul, but 22:13:20 on the 14th in UTC.
    const TimeZone korea("Asia/Seoul");
    const AndroidCase& row = GetParam();
    // Declared before the sync object and so destroyed after it, which keeps the folder there for
    // as long as the volume is in use.
    ScratchFolder folder;
    const std::string volume = folder.file("mms.edb");
    ASSERT_TRUE(makeVolume(volume));
    const std::filesystem::path backup = folder.path() / "sms-20240301.xml";
    writeText(backup, androidBackup(row.elements));

    BackupSync sync;
    std::string error;
    ASSERT_TRUE(sync.open(volume, error)) << error;
    const FileSyncResult result = sync.syncFile(backup.string());
    // A skipped message is no failure: the rows that write nothing at all still expect `ok`.
    ASSERT_TRUE(result.ok) << result.error;
    // In each row the messages read equal those written, already present and skipped together, as
    // in 2 = 1 + 1 + 0 for the repeated message. These checks don't stop the test, so one failing
    // row shows all its wrong counts at once.
    EXPECT_EQ(result.counts.read, row.counts.read);
    EXPECT_EQ(result.counts.written, row.counts.written);
    EXPECT_EQ(result.counts.alreadyPresent, row.counts.alreadyPresent);
    EXPECT_EQ(result.counts.skipped, row.counts.skipped);
    // The row is const, so a copy is sorted. The comparison below is by position and length, so a
    // message stored twice fails it as surely as a missing one.
    std::vector<ListedMessage> expected = row.stored;
    std::sort(expected.begin(), expected.end());
    // The volume is listed while `sync` still has it open, so what `syncFile` wrote must be
    // visible to other readers once it returns.
    EXPECT_EQ(listedMessages(volume), expected);
}

// Names each test after its row; without this function they would only be numbered, and a new row
// in the middle would shift the numbers after it.
INSTANTIATE_TEST_SUITE_P(Rows, AndroidBackupFields, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Syncs one backup under several zones: the file holds an instant, and the volume gets that
// instant as the machine's local time.
TEST(AndroidBackup, ReceiveTimesFollowTheMachinesTimeZone)
{
    ScratchFolder folder;
    const std::filesystem::path backup = folder.path() / "sms.xml";
    writeText(backup, androidBackup("<sms address=\"15881788\" date=\"1719802800000\" type=\"1\" body=\"x\" />\n"));
    // The instant is 03:00 UTC on a summer day, so Berlin must be two hours ahead; applying its
    // winter offset would give 04:00 and fail.
    const std::pair<const char*, const char*> zones[] = {
        {"Asia/Seoul", "2024/07/01 12:00:00"}, {"UTC", "2024/07/01 03:00:00"}, {"Europe/Berlin", "2024/07/01 05:00:00"}};
    int number = 0;
    for (const auto& [zone, time] : zones) {
        // Lives for one pass of the loop and is in place before the volume is made, synced and
        // listed.
        const TimeZone machine(zone);
        // A new volume for each zone, mms-1.edb, mms-2.edb and so on; in a shared one the listing
        // would also hold the messages of the earlier passes.
        const std::string volume = folder.file("mms-" + std::to_string(++number) + ".edb");
        ASSERT_TRUE(makeVolume(volume));
        BackupSync sync;
        std::string error;
        ASSERT_TRUE(sync.open(volume, error)) << error;
        ASSERT_TRUE(sync.syncFile(backup.string()).ok);
        EXPECT_EQ(listedMessages(volume), (std::vector<ListedMessage>{{time, "15881788", "x"}})) << zone;
    }
}

// An attachment far larger than the reader's pieces streams past without being kept, and the
// message after it is read as usual.
TEST(AndroidBackup, ALargeAttachmentIsPassedOver)
{
    const TimeZone korea("Asia/Seoul");
    ScratchFolder folder;
    const std::string volume = folder.file("mms.edb");
    ASSERT_TRUE(makeVolume(volume));
    // 3 MiB is 3145728 characters, a multiple of four, so it has the length of base64 text without
    // padding.
    std::string image(3 * 1024 * 1024, 'A');
    // Puts `+` at 0, `/` at 77, `+` at 154 and so on, so the value isn't one unbroken run of a
    // letter. Both belong to the base64 alphabet and need no escaping in an attribute.
    for (std::size_t i = 0; i < image.size(); i += 77)
        image[i] = (i / 77) % 2 ? '/' : '+';
    const std::filesystem::path backup = folder.path() / "sms.xml";
    // The image comes before the MMS's own text and before a second message, so losing the place
    // after it would show in either. With no `addrs` element, the sender is the one on the `mms`
    // element.
    writeText(backup, androidBackup("<mms date=\"1700000000000\" msg_box=\"1\" address=\"15881788\"><parts>"
                                    "<part ct=\"image/jpeg\" data=\"" + image + "\" />"
                                    "<part ct=\"text/plain\" text=\"사진\" /></parts></mms>\n"
                                    "<sms address=\"15881788\" date=\"1700000001000\" type=\"1\" body=\"뒤\" />\n"));
    BackupSync sync;
    std::string error;
    ASSERT_TRUE(sync.open(volume, error)) << error;
    const FileSyncResult result = sync.syncFile(backup.string());
    ASSERT_TRUE(result.ok) << result.error;
    // Nothing is sorted here, so the expected messages are written in the order of their times,
    // one second apart.
    EXPECT_EQ(listedMessages(volume), (std::vector<ListedMessage>{{"2023/11/15 07:13:20", "15881788", "사진"},
                                                                  {"2023/11/15 07:13:21", "15881788", "뒤"}}));
}

} // namespace
