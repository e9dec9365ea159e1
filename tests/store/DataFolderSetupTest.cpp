// The user's data folder on a program's first start: made private with a new data.db (today's card
// texts on) and a phone store; what exists is never touched; a folder beside the program is left
// alone; programs starting at once end with one whole data.db.

#include "platform/DebugOutput.h"
#include "platform/TextConvert.h"
#include "store/DataFolderSetup.h"
#include "store/ExpenseDAO.h"
#include "volume/PhoneInbox.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

unsigned modeOf(const fs::path& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? static_cast<unsigned>(status.st_mode & 07777) : 0u;
}

long long expenseCount(const fs::path& database)
{
    sqlite3* db = nullptr;
    long long count = -1;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "select count(*) from expense", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            count = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return count;
}

bool todaysFormatsOn(const fs::path& database)
{
    ExpenseDAO store(toUtf16(database.string()));
    const bool on = store.open() && store.getTodaysFormats();
    store.close();
    return on;
}

bool isPhoneStore(const fs::path& volume)
{
    VolumeConnection connection;
    std::int64_t inbox = 0;
    int error = 0;
    return openInboxVolume(volume.string(), connection, inbox, error);
}

class DataFolderSetup : public testing::Test {
protected:
    void SetUp() override
    {
        setDebugSink([](std::u16string_view) {});
        // The modes hold whatever the umask: a user's 022 would otherwise leave the folder open.
        previousMask_ = ::umask(022);
    }
    void TearDown() override { ::umask(previousMask_); }

    DataFolder userFolder() const { return {toUtf16((scratch.path() / "home/.local/share/quillet").string()), false}; }
    fs::path folderPath() const { return scratch.path() / "home/.local/share/quillet"; }

    ScratchFolder scratch;

private:
    mode_t previousMask_ = 0;
};

} // namespace

TEST_F(DataFolderSetup, AFirstStartMakesThePrivateFolderANewDataDbWithTodaysTextsAndAPhoneStore)
{
    std::string error;
    ASSERT_TRUE(prepareDataFolder(userFolder(), error)) << error;
    const fs::path folder = folderPath();
    for (const fs::path& made : {scratch.path() / "home", scratch.path() / "home/.local", folder, folder / "My Storage",
                                 folder / "My Storage/MMS"})
        EXPECT_EQ(modeOf(made), 0700u) << made;
    EXPECT_EQ(modeOf(folder / "data.db"), 0600u);
    EXPECT_EQ(modeOf(folder / "My Storage/MMS/mms.edb"), 0600u);
    EXPECT_EQ(expenseCount(folder / "data.db"), 0);
    EXPECT_TRUE(todaysFormatsOn(folder / "data.db"));
    EXPECT_TRUE(isPhoneStore(folder / "My Storage/MMS/mms.edb"));
    // Nothing but the two files and their folders: no half-made file stays behind.
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        names.push_back(fs::relative(entry.path(), folder).string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"My Storage", "My Storage/MMS", "My Storage/MMS/mms.edb", "data.db"}));
}

TEST_F(DataFolderSetup, ANextStartTouchesNothingThatIsThereAndMakesWhatIsMissing)
{
    std::string error;
    ASSERT_TRUE(prepareDataFolder(userFolder(), error)) << error;
    const fs::path database = folderPath() / "data.db";
    {
        ExpenseDAO store(toUtf16(database.string()));
        ASSERT_TRUE(store.open());
        ASSERT_TRUE(store.modifyTodaysFormats(false));
        store.close();
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "insert into expense (expenseTime, amount) values ('2026-03-02 13:05:00', 5000)", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    fs::permissions(folderPath(), fs::perms(0750));
    fs::remove(folderPath() / "My Storage/MMS/mms.edb");

    ASSERT_TRUE(prepareDataFolder(userFolder(), error)) << error;
    EXPECT_EQ(expenseCount(database), 1);
    EXPECT_FALSE(todaysFormatsOn(database)) << "the user's setting was replaced";
    EXPECT_EQ(modeOf(folderPath()), 0750u) << "an existing folder keeps its mode";
    EXPECT_TRUE(isPhoneStore(folderPath() / "My Storage/MMS/mms.edb")) << "a missing phone store is made again";
}

TEST_F(DataFolderSetup, AFolderBesideTheProgramIsLeftAsItIs)
{
    const fs::path programs = scratch.path() / "programs";
    fs::create_directories(programs);
    std::string error;
    EXPECT_TRUE(prepareDataFolder({toUtf16(programs.string()), true}, error)) << error;
    EXPECT_TRUE(fs::is_empty(programs));
}

TEST_F(DataFolderSetup, AFolderThatCannotBeMadeIsAFailureThatSaysWhere)
{
    std::ofstream(scratch.path() / "home") << "a file where the home folder should be";
    std::string error;
    EXPECT_FALSE(prepareDataFolder(userFolder(), error));
    EXPECT_NE(error.find(folderPath().string()), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(folderPath()));
}

TEST_F(DataFolderSetup, ProgramsStartingAtOnceEndWithOneWholeDataDb)
{
    constexpr int kPrograms = 6;
    std::vector<pid_t> children;
    for (int i = 0; i < kPrograms; ++i) {
        const pid_t child = ::fork();
        if (child == 0) {
            std::string error;
            const bool ready = prepareDataFolder(userFolder(), error);
            // Each program opens data.db as soon as it is ready: it must be whole, with its tables.
            const bool whole = ready && expenseCount(folderPath() / "data.db") == 0 &&
                               todaysFormatsOn(folderPath() / "data.db") &&
                               isPhoneStore(folderPath() / "My Storage/MMS/mms.edb");
            ::_exit(whole ? 0 : 1);
        }
        ASSERT_GT(child, 0);
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a program met a missing or half-made file";
    }
    std::size_t files = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folderPath()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 2u) << "only data.db and the phone store stay";
}
