// Where the real `quillet` finds data.db when --db is not given, copied into a folder as a program
// is installed: beside itself when that folder holds a data.db, else in the user's data folder,
// which the first command makes private with a new data.db and phone store. HOME and XDG_DATA_HOME
// are set as a user's session sets them; `quillet db where` says what it uses, and a command
// without --db reads and writes that file.

#include "ProcessProbe.h"
#include "RunProgram.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <sstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

struct Case {
    const char* name;
    bool databaseBeside;
    std::optional<std::string> xdg; // below the scratch folder; unset when empty optional
    const char* expectedFolder;     // below the scratch folder
};

const Case kCases[] = {
    {"beside the program", true, "xdg", "programs"},
    {"XDG_DATA_HOME", false, "xdg", "xdg/quillet"},
    {"XDG_DATA_HOME unset", false, std::nullopt, "home/.local/share/quillet"},
};

// The name → path lines of `quillet db where`.
std::map<std::string, std::string> whereLines(const std::string& out)
{
    std::map<std::string, std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        const std::size_t tab = line.find('\t');
        if (tab != std::string::npos)
            lines[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return lines;
}

unsigned modeOf(const fs::path& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? static_cast<unsigned>(status.st_mode & 07777) : 0u;
}

} // namespace

TEST(DataFolderProgram, WithoutDbEveryCommandUsesTheFolderTheRuleNames)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        const fs::path programs = scratch / "programs";
        fs::create_directories(programs);
        fs::create_directories(scratch / "home");
        const fs::path quillet = programs / "quillet";
        ASSERT_TRUE(copyProgram(QUILLET_TOOL, quillet));
        if (c.databaseBeside) {
            ASSERT_EQ(runProgram(quillet, {"db", "init", (programs / "data.db").string()}).exitStatus, 0);
        }
        ::setenv("HOME", (scratch / "home").c_str(), 1);
        if (c.xdg)
            ::setenv("XDG_DATA_HOME", (scratch / *c.xdg).c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        ::unsetenv("QUILLET_DEVICE_ROOT");

        const ProgramRun where = runProgram(quillet, {"db", "where"});
        ASSERT_EQ(where.exitStatus, 0) << where.err;
        const fs::path folder = scratch / c.expectedFolder;
        const std::map<std::string, std::string> lines = whereLines(where.out);
        EXPECT_EQ(lines.at("folder"), folder.string()) << where.out;
        EXPECT_EQ(lines.at("data.db"), (folder / "data.db").string());
        EXPECT_EQ(lines.at("phone store"), (folder / "My Storage/MMS/mms.edb").string());
        EXPECT_TRUE(fs::is_regular_file(folder / "data.db"));
        if (!c.databaseBeside) {
            EXPECT_TRUE(fs::is_regular_file(folder / "My Storage/MMS/mms.edb")) << "the configured phone store is not there";
            EXPECT_EQ(modeOf(folder), 0700u);
            EXPECT_EQ(modeOf(folder / "data.db"), 0600u);
            EXPECT_FALSE(fs::exists(programs / "data.db")) << "nothing is made beside the program";
            // A new data.db takes today's card texts, as `quillet db init` makes it.
            const ProgramRun formats = runProgram(quillet, {"db", "formats", (folder / "data.db").string()});
            EXPECT_EQ(formats.out, "current\n");
        } else {
            // A folder beside the programs is the user's own: nothing is made in it or elsewhere.
            EXPECT_FALSE(fs::exists(folder / "My Storage"));
            EXPECT_FALSE(fs::exists(scratch / "xdg")) << "the user's data folder is made only when it is used";
        }

        // A command without --db writes into that data.db, and another reads it back.
        const ProgramRun added = runProgram(quillet, {"categories", "add", "여행"});
        EXPECT_EQ(added.exitStatus, 0) << added.err;
        const ProgramRun listed = runProgram(quillet, {"categories", "list", "--db", (folder / "data.db").string()});
        EXPECT_NE(listed.out.find("여행"), std::string::npos) << listed.out << listed.err;
        const ProgramRun expenses = runProgram(quillet, {"expenses", "--from", "2026-01-01", "--to", "2026-12-31", "--csv"});
        EXPECT_EQ(expenses.exitStatus, 0) << expenses.err;
    }
}

TEST(DataFolderProgram, AFolderThatCannotBeMadeIsSaidAndTheCommandFails)
{
    ScratchFolder scratch;
    const fs::path quillet = scratch / "quillet";
    ASSERT_TRUE(copyProgram(QUILLET_TOOL, quillet));
    std::ofstream(scratch / "not-a-folder") << "a file where the data home should be";
    ::setenv("XDG_DATA_HOME", (scratch / "not-a-folder").c_str(), 1);
    const ProgramRun run = runProgram(quillet, {"expenses", "--from", "2026-01-01", "--to", "2026-12-31"});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.err.find("cannot make the folder"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find((scratch / "not-a-folder/quillet").string()), std::string::npos) << run.err;
}
