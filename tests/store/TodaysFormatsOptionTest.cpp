// The option "최신 카드문자 형식 인식" in data.db: off in every file made before it, added only when
// the user turns it on (in one transaction), seen by the other program's connection, and never in
// the way of the two configuration statements.

#include "StoreFixture.h"

#include <sys/wait.h>
#include <unistd.h>

namespace {

long long optionTables(RawConnection& raw)
{
    return raw.number("select count(*) from sqlite_master where name = 'preference'");
}

using TodaysFormatsOption = StoreTest;

TEST_F(TodaysFormatsOption, AFileWithoutTheOptionReadsAsOffWithoutAnError)
{
    const TraceCapture trace;
    EXPECT_FALSE(store.getTodaysFormats());
    EXPECT_EQ(trace.raw().find(u"ERROR"), std::u16string::npos) << "an older file is no fault";
    RawConnection raw(databaseFile());
    EXPECT_EQ(optionTables(raw), 0);
}

TEST_F(TodaysFormatsOption, TurningItOnAddsItAndBothConnectionsSeeIt)
{
    ExpenseDAO otherProgram(databasePath());
    ASSERT_TRUE(otherProgram.open());
    EXPECT_FALSE(otherProgram.getTodaysFormats());

    ASSERT_TRUE(store.modifyTodaysFormats(true));
    EXPECT_TRUE(store.getTodaysFormats());
    EXPECT_TRUE(otherProgram.getTodaysFormats());

    ASSERT_TRUE(otherProgram.modifyTodaysFormats(false));
    EXPECT_FALSE(store.getTodaysFormats());
    ASSERT_TRUE(store.modifyTodaysFormats(true));
    ASSERT_TRUE(store.modifyTodaysFormats(true));
    EXPECT_TRUE(otherProgram.getTodaysFormats());
    EXPECT_TRUE(otherProgram.close());

    RawConnection raw(databaseFile());
    EXPECT_EQ(raw.number("select count(*) from preference"), 1) << "one row, however often it is saved";
}

TEST_F(TodaysFormatsOption, TheConfigurationStatementsWorkAsBeforeWithTheOptionThere)
{
    ASSERT_TRUE(store.modifyTodaysFormats(true));
    ASSERT_TRUE(store.modifyConfiguration(ConfigurationRecord{0, 0}));
    ConfigurationRecord configuration{7, 7};
    store.getConfiguration(configuration);
    EXPECT_EQ(configuration.autoRunType, 0);
    EXPECT_EQ(configuration.deviceType, 0);
    EXPECT_TRUE(store.getTodaysFormats()) << "saving the configuration leaves the option alone";
}

TEST_F(TodaysFormatsOption, TurningItOffAddsNothingToAFileWithoutIt)
{
    ASSERT_TRUE(store.close());
    const std::string before = readFile(databaseFile());
    ASSERT_TRUE(store.open());
    EXPECT_TRUE(store.modifyTodaysFormats(false));
    EXPECT_FALSE(store.getTodaysFormats());
    ASSERT_TRUE(store.close());
    EXPECT_EQ(readFile(databaseFile()), before);
}

TEST_F(TodaysFormatsOption, AClosedStoreReadsOffAndRefusesTheWrite)
{
    ASSERT_TRUE(store.close());
    const TraceCapture trace;
    EXPECT_FALSE(store.getTodaysFormats());
    EXPECT_FALSE(store.modifyTodaysFormats(true));
    EXPECT_FALSE(store.modifyTodaysFormats(false));
    EXPECT_NE(trace.raw().find(u"[ERROR:modify]"), std::u16string::npos);
}

// A data.db the user may only read (run as the user nobody, since root writes whatever the
// permissions say): turning the option on fails, the option stays off and the file as it was.
TEST_F(TodaysFormatsOption, AReadOnlyFileRefusesItAndStaysAsItWas)
{
    ASSERT_TRUE(store.close());
    std::filesystem::permissions(folder.path(), std::filesystem::perms(0755));
    std::filesystem::permissions(databaseFile(), std::filesystem::perms(0444));
    const std::string before = readFile(databaseFile());

    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(10);
        const TraceCapture quiet;
        ExpenseDAO readOnly(databasePath());
        if (!readOnly.open())
            ::_exit(11);
        const bool turnedOn = readOnly.modifyTodaysFormats(true);
        const bool readsOn = readOnly.getTodaysFormats();
        const bool refused = quiet.raw().find(u"[[ERROR:modify]] attempt to write a readonly database)") !=
                             std::u16string::npos;
        ::_exit(turnedOn ? 12 : readsOn ? 13 : !refused ? 14 : 0);
    }
    int status = -1;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10 no user switch, 11 no open, 12 written, 13 reads on, 14 no error block";
    EXPECT_EQ(readFile(databaseFile()), before);
    EXPECT_FALSE(std::filesystem::exists(folder / "data.db-journal"));
    std::filesystem::permissions(databaseFile(), std::filesystem::perms(0644));
    ASSERT_TRUE(store.open());
}

} // namespace
