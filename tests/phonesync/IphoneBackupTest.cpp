// The iPhone's sms.db as it reaches the message store: rows written by the test with SQLite into a
// database of the backup's layout, synced, and read back with `quillet phone list`.

#include "SyncTestSupport.h"
#include "phonesync/BackupSync.h"
#include "phonesync/TypedStreamText.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// 2024-02-14 10:30:00 UTC, 19:30:00 in Korea: in seconds (up to iOS 10) and nanoseconds since 2001.
constexpr std::int64_t kSeconds = 729599400;
constexpr std::int64_t kNanoseconds = 729599400'000'000'000;

const std::string kSamsungText = "[Web발신]\n삼성카드 승인 홍*동 56,000원 일시불 02/14 19:30 이마트";

std::string fileBytes(const std::string& path) { return readFile(path); }

class IphoneBackup : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(makeVolume(volume)); }

    FileSyncResult sync(const std::string& path)
    {
        BackupSync backupSync;
        std::string error;
        EXPECT_TRUE(backupSync.open(volume, error)) << error;
        return backupSync.syncFile(path);
    }

    const TimeZone korea{"Asia/Seoul"};
    ScratchFolder folder;
    std::string volume = folder.file("mms.edb");
    std::string database = folder.file("sms.db");
};

TEST_F(IphoneBackup, ReceivedRowsAreStoredWithHandleTimeAndText)
{
    ASSERT_TRUE(writeIphoneDatabase(database, {
        {"+8215888900", kSamsungText.c_str(), {}, kNanoseconds, 0},     // today's layout, date in ns
        {"1588-1688", "구형 날짜", {}, kSeconds + 60, 0},                 // before iOS 11: seconds
        {"+821012345678", "보낸 메시지", {}, kNanoseconds + 1, 1},         // sent: skipped
        {"+821012345678", nullptr, typedStreamBlob("본문은 attributedBody에만"), kNanoseconds + 2'000'000'000, 0},
        {"+821012345678", "", typedStreamBlob(std::string(150, 'x')), kNanoseconds + 3'000'000'000, 0},
        {"+821012345678", nullptr, {}, kNanoseconds + 4'000'000'000, 0}, // attachment only: no text
    }));
    const FileSyncResult result = sync(database);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.counts.read, 6u);
    EXPECT_EQ(result.counts.written, 4u);
    EXPECT_EQ(result.counts.skipped, 2u);
    EXPECT_EQ(listedMessages(volume), (std::vector<ListedMessage>{
                                          {"2024/02/14 19:30:00", "15888900", kSamsungText},
                                          {"2024/02/14 19:30:02", "01012345678", "본문은 attributedBody에만"},
                                          {"2024/02/14 19:30:03", "01012345678", std::string(150, 'x')},
                                          {"2024/02/14 19:31:00", "15881688", "구형 날짜"},
                                      }));
}

// The user's backup is never changed: not its bytes, not its time, and no journal beside it.
TEST_F(IphoneBackup, TheBackupIsOnlyRead)
{
    ASSERT_TRUE(writeIphoneDatabase(database, {{"15888900", "a", {}, kNanoseconds, 0}}));
    struct stat before {};
    ASSERT_EQ(::stat(database.c_str(), &before), 0);
    const std::string bytes = fileBytes(database);
    ASSERT_EQ(::chmod(database.c_str(), 0444), 0);
    const FileSyncResult result = sync(database);
    ASSERT_TRUE(result.ok) << result.error;
    struct stat after {};
    ASSERT_EQ(::stat(database.c_str(), &after), 0);
    EXPECT_EQ(fileBytes(database), bytes);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    for (const char* sidecar : {"-journal", "-wal", "-shm"})
        EXPECT_FALSE(std::filesystem::exists(database + sidecar)) << sidecar;
}

// A backup folder as the computer keeps it: the database under its hashed name in 3d/. The
// folder's name holds characters a SQLite URI would otherwise take for its own.
TEST_F(IphoneBackup, ABackupFolderIsReadThroughItsHashedDatabase)
{
    const std::filesystem::path backup = folder.path() / "iPhone #1 ?backup% 00008030";
    std::filesystem::create_directories(backup / "3d");
    ASSERT_TRUE(writeIphoneDatabase((backup / "3d" / "3d0d7e5fb2ce288813306e4d4636395e047a3d28").string(),
                                    {{"15888900", "폴더", {}, kNanoseconds, 0}}));
    const FileSyncResult result = sync(backup.string());
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(listedMessages(volume), (std::vector<ListedMessage>{{"2024/02/14 19:30:00", "15888900", "폴더"}}));
}

TEST(TypedStreamText, FindsTheStringOrNothing)
{
    const std::string longText(0x1234, 'k');
    struct Row {
        const char* name;
        std::vector<std::uint8_t> blob;
        std::optional<std::string> text;
    };
    std::vector<std::uint8_t> cut = typedStreamBlob("잘린 본문입니다");
    cut.resize(cut.size() - 30);
    std::vector<std::uint8_t> badLength = typedStreamBlob("x");
    badLength[73] = 0x85;
    const Row rows[] = {
        {"short length", typedStreamBlob("승인 5,000원"), "승인 5,000원"},
        {"two-byte length", typedStreamBlob(longText), longText},
        {"empty string", typedStreamBlob(""), ""},
        {"length past the end", cut, std::nullopt},
        {"unknown length form", badLength, std::nullopt},
        {"no string class", {0x04, 0x0b, 's', 't', 'r', 'e', 'a', 'm'}, std::nullopt},
        {"class name at the very end", {'N', 'S', 'S', 't', 'r', 'i', 'n', 'g'}, std::nullopt},
        {"empty blob", {}, std::nullopt},
    };
    for (const Row& row : rows)
        EXPECT_EQ(typedStreamText(row.blob), row.text) << row.name;
}

} // namespace
