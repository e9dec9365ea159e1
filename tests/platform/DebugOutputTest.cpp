// The default debug output of a program without a sink of its own, as QUILLET_TRACE sets it: a
// real program run under each setting.

#include "ProcessProbe.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

const std::string kWriter = QUILLET_TEST_TRACE_WRITER;
const std::string kLine = "trace 1 of 퀼렛\r\n";

// What the writer shows on standard output and error together under a shell setting of the
// variable.
std::string shownUnder(const std::string& setting)
{
    const ProgramRun run = runProgram("/bin/sh", {"-c", setting + " exec '" + kWriter + "' 2>&1"});
    EXPECT_EQ(run.exitStatus, 0);
    return run.out;
}

} // namespace

TEST(DebugOutputTest, WithoutQuilletTraceAProgramWritesNoTrace)
{
    EXPECT_EQ(shownUnder("unset QUILLET_TRACE;"), "");
    EXPECT_EQ(shownUnder("QUILLET_TRACE= "), "");

    // "0" is off too, and leaves no file named 0 behind in the working folder.
    ScratchFolder folder;
    EXPECT_EQ(shownUnder("cd '" + folder.file("") + "' && QUILLET_TRACE=0"), "");
    EXPECT_FALSE(std::filesystem::exists(folder.file("0")));
}

TEST(DebugOutputTest, QuilletTraceOneWritesToStandardError)
{
    EXPECT_EQ(shownUnder("QUILLET_TRACE=1"), kLine);
}

TEST(DebugOutputTest, QuilletTraceAPathAppendsToThatFile)
{
    ScratchFolder folder;
    const std::string log = folder.file("trace log.txt");
    EXPECT_EQ(shownUnder("QUILLET_TRACE='" + log + "'"), "");
    EXPECT_EQ(shownUnder("QUILLET_TRACE='" + log + "'"), "");
    EXPECT_EQ(readFile(log), kLine + kLine);

    // A file that cannot be opened is said once on standard error; the program runs on.
    const std::string unwritable = folder.file("no folder/trace.txt");
    const std::string shown = shownUnder("QUILLET_TRACE='" + unwritable + "'");
    EXPECT_NE(shown.find("QUILLET_TRACE: cannot append to " + unwritable), std::string::npos) << shown;
}
