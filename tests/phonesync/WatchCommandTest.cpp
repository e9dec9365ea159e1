// `quillet phone sync --watch` as a real program: the folder's files first, then each backup that
// is written or moved in; only messages newer than the volume's newest are announced; a bad file
// is reported and the watch goes on; SIGINT and SIGTERM end it cleanly.

#include "SyncTestSupport.h"

#include <gtest/gtest.h>
#include <csignal>

namespace {

const std::string kOld = receivedSms("1700000000000", "[KB카드]홍*동님 11/15 07:13 스타벅스 5,000원 사용");
const std::string kNewest = receivedSms("1700000060000", "[KB카드]홍*동님 11/15 07:14 김밥천국 8,500원 사용");
const std::string kNew = receivedSms("1700000120000", "[KB카드]홍*동님 11/15 07:15 이마트 56,000원 사용");
const std::string kLate = receivedSms("1600000000000", "[KB카드]홍*동님 09/13 21:26 편의점 1,200원 사용");

class WatchCommand : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        ::setenv("TZ", "Asia/Seoul", 1);
        ASSERT_TRUE(makeVolume(volume));
        std::filesystem::create_directories(watched);
    }

    void TearDown() override
    {
        if (pid > 0 && ::kill(pid, 0) == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }

    bool logShows(const std::string& line)
    {
        return waitUntil([&] { return readFile(log).find(line) != std::string::npos; });
    }

    // Written beside the folder under a hidden name and moved in, as file-sync apps do.
    void arrive(const std::string& name, const std::string& content)
    {
        const std::filesystem::path hidden = watched / ("." + name + ".part");
        writeText(hidden, content);
        std::filesystem::rename(hidden, watched / name);
    }

    ScratchFolder folder;
    std::string volume = folder.file("mms.edb");
    std::filesystem::path watched = folder.path() / "Backups";
    std::filesystem::path log = folder.path() / "watch.log";
    pid_t pid = -1;
};

TEST_P(WatchCommand, SyncsArrivingBackupsAndEndsCleanlyOnTheSignal)
{
    writeText(watched / "sms-1.xml", androidBackup(kOld + kNewest));
    pid = startProgram(kQuilletTool, {"phone", "sync", volume, "--watch", watched.string()}, log);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(logShows("watching " + watched.string())) << readFile(log);
    EXPECT_NE(readFile(log).find("sms-1.xml: 2 read, 2 written, 0 already present, 0 skipped, 0 announced"),
              std::string::npos)
        << readFile(log);

    arrive("sms-2.xml", androidBackup(kOld + kNewest + kNew));
    EXPECT_TRUE(logShows("sms-2.xml: 3 read, 1 written, 2 already present, 0 skipped, 1 announced")) << readFile(log);

    writeText(watched / "notes.txt", "not a backup");
    EXPECT_TRUE(logShows("notes.txt: is not a phone backup")) << readFile(log);

    // A message older than the volume's newest reached the phone late: history, not announced.
    arrive("sms-3.xml", androidBackup(kLate));
    EXPECT_TRUE(logShows("sms-3.xml: 1 read, 1 written, 0 already present, 0 skipped, 0 announced")) << readFile(log);
    EXPECT_EQ(readFile(log).find(".part"), std::string::npos) << readFile(log);

    ASSERT_EQ(::kill(pid, GetParam()), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    pid = -1;
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(logShows("watch ended"));
    EXPECT_EQ(listedMessages(volume).size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Signals, WatchCommand, ::testing::Values(SIGINT, SIGTERM),
                         [](const auto& info) { return std::string(info.param == SIGINT ? "SIGINT" : "SIGTERM"); });

TEST(WatchCommandErrors, AFolderThatIsNotThereIsAClearError)
{
    ScratchFolder folder;
    const std::string volume = folder.file("mms.edb");
    ASSERT_TRUE(makeVolume(volume));
    const std::filesystem::path log = folder.path() / "watch.log";
    const pid_t pid = startProgram(kQuilletTool, {"phone", "sync", volume, "--watch", folder.file("missing")}, log);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(readFile(log).find("missing: cannot watch the folder (No such file or directory)"), std::string::npos)
        << readFile(log);
}

} // namespace
