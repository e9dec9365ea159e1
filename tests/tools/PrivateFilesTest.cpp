// What Quillet makes is the user's alone whatever the umask: data.db and the phone store 0600, the
// folders it makes for them 0700; what exists keeps its mode, and `quillet db check` says when
// data.db or the phone store beside it is open to other users.

#include "RunProgram.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

ProgramRun runQuillet(const std::vector<std::string>& arguments) { return runProgram(QUILLET_TOOL, arguments); }

unsigned modeOf(const std::filesystem::path& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? static_cast<unsigned>(status.st_mode & 07777) : 01000;
}

// Sets the umask for the programs this test starts, and gives the test's own back at its end.
class Umask {
public:
    explicit Umask(mode_t mask) : before_(::umask(mask)) {}
    ~Umask() { ::umask(before_); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t before_;
};

} // namespace

TEST(PrivateFiles, WhatQuilletMakesIsTheUsersAloneWhateverTheUmask)
{
    for (const mode_t mask : {mode_t(0), mode_t(022), mode_t(0277)}) {
        SCOPED_TRACE(mask);
        ScratchFolder folder;
        std::filesystem::create_directories(folder.path() / "kept");
        ::chmod((folder.path() / "kept").c_str(), 0755);
        const Umask umask(mask);

        const std::filesystem::path database = folder.path() / "data.db";
        ASSERT_EQ(runQuillet({"db", "init", database.string()}).exitStatus, 0);
        EXPECT_EQ(modeOf(database), 0600u);

        const std::filesystem::path volume = folder.path() / "kept" / "My Storage" / "MMS" / "mms.edb";
        const ProgramRun create = runQuillet({"phone", "create", volume.string()});
        ASSERT_EQ(create.exitStatus, 0) << create.err;
        EXPECT_EQ(modeOf(volume), 0600u);
        EXPECT_EQ(modeOf(volume.parent_path()), 0700u);
        EXPECT_EQ(modeOf(volume.parent_path().parent_path()), 0700u);
        EXPECT_EQ(modeOf(folder.path() / "kept"), 0755u) << "a folder that was there keeps its mode";
        // SQLite gives its journal the database's mode: a store writes one and leaves nothing open.
        const ProgramRun deliver = runQuillet({"phone", "deliver", volume.string(), "--sender", "15881788", "--body",
                                               "[KB카드]홍*동님 03/02 13:05 스타벅스 5,000원 사용"});
        EXPECT_EQ(deliver.exitStatus, 0) << deliver.err;
        EXPECT_EQ(modeOf(volume), 0600u);
    }
}

TEST(PrivateFiles, TheCheckSaysWhatOthersCanRead)
{
    ScratchFolder folder;
    const std::filesystem::path database = folder.path() / "data.db";
    ASSERT_EQ(runQuillet({"db", "init", database.string()}).exitStatus, 0);
    const std::filesystem::path volume = folder.path() / "My Storage" / "MMS" / "mms.edb";
    ASSERT_EQ(runQuillet({"phone", "create", volume.string()}).exitStatus, 0);

    const ProgramRun privateFiles = runQuillet({"db", "check", database.string()});
    EXPECT_EQ(privateFiles.exitStatus, 0) << privateFiles.out << privateFiles.err;
    EXPECT_EQ(privateFiles.out, database.string() + ": ok\n");

    // As a file copied in by hand, or made by an older version, may be.
    ::chmod(database.c_str(), 0644);
    ::chmod(volume.c_str(), 0640);
    const ProgramRun open = runQuillet({"db", "check", database.string()});
    EXPECT_EQ(open.exitStatus, 1);
    EXPECT_EQ(open.out, "open to other users: " + database.string() + " (mode 0644); `chmod 600` makes it private\n" +
                            "open to other users: " + volume.string() + " (mode 0640); `chmod 600` makes it private\n");
    EXPECT_EQ(modeOf(database), 0644u) << "the check changes nothing";
}
