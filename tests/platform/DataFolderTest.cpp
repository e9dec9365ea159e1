// Where a program finds data.db: beside itself when its folder holds one, else the user's data
// folder by the XDG rules. Real folders under a scratch folder, with HOME and XDG_DATA_HOME set as
// a user's session sets them.

#include "platform/DataFolder.h"
#include "platform/TextConvert.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <pwd.h>
#include <unistd.h>

namespace {

struct Case {
    const char* name;
    bool databaseBeside;               // a data.db file in the program's folder
    bool folderNamedDataDb;            // a folder named data.db there instead
    std::optional<std::string> xdg;    // XDG_DATA_HOME; "ROOT" stands for the scratch folder
    std::optional<std::string> home;   // HOME; unset: the password database's home
    const char* expected;              // PROGRAMS, or a path below ROOT; PASSWD: that home's
    bool besideProgram;
};

const Case kCases[] = {
    {"beside the programs", true, false, "ROOT/xdg", "ROOT/home", "PROGRAMS", true},
    {"beside, with nothing else set", true, false, std::nullopt, std::nullopt, "PROGRAMS", true},
    {"XDG_DATA_HOME", false, false, "ROOT/xdg", "ROOT/home", "ROOT/xdg/quillet", false},
    {"XDG_DATA_HOME with a trailing separator", false, false, "ROOT/xdg//", "ROOT/home", "ROOT/xdg/quillet", false},
    {"XDG_DATA_HOME unset", false, false, std::nullopt, "ROOT/home", "ROOT/home/.local/share/quillet", false},
    {"XDG_DATA_HOME empty", false, false, "", "ROOT/home", "ROOT/home/.local/share/quillet", false},
    {"XDG_DATA_HOME relative is ignored", false, false, "xdg", "ROOT/home", "ROOT/home/.local/share/quillet", false},
    {"a folder named data.db is no data.db", false, true, "ROOT/xdg", "ROOT/home", "ROOT/xdg/quillet", false},
    {"XDG_DATA_HOME and HOME unset", false, false, std::nullopt, std::nullopt, "PASSWD/.local/share/quillet", false},
    {"HOME empty", false, false, std::nullopt, "", "PASSWD/.local/share/quillet", false},
};

void setOrUnset(const char* name, const std::optional<std::string>& value, const std::string& root)
{
    if (!value) {
        ::unsetenv(name);
        return;
    }
    std::string text = *value;
    if (text.rfind("ROOT", 0) == 0)
        text = root + text.substr(4);
    ::setenv(name, text.c_str(), 1);
}

std::string passwordHome()
{
    const passwd* entry = ::getpwuid(::getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

} // namespace

TEST(DataFolder, TheProgramsFolderWhenItHoldsDataDbElseTheUsersDataFolder)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ScratchFolder root;
        const std::filesystem::path programs = root / "programs";
        std::filesystem::create_directories(programs);
        if (c.databaseBeside)
            std::ofstream(programs / "data.db") << "";
        if (c.folderNamedDataDb)
            std::filesystem::create_directories(programs / "data.db");
        setOrUnset("XDG_DATA_HOME", c.xdg, root.path().string());
        setOrUnset("HOME", c.home, root.path().string());

        std::string expected = c.expected;
        if (expected == "PROGRAMS")
            expected = programs.string();
        else if (expected.rfind("ROOT", 0) == 0)
            expected = root.path().string() + expected.substr(4);
        else if (expected.rfind("PASSWD", 0) == 0) {
            const std::string home = passwordHome();
            if (home.empty() || home.front() != '/')
                continue; // no home to fall back on in this account; the program's folder is kept
            expected = (home == "/" ? "" : home) + expected.substr(6);
        }

        const DataFolder folder = dataFolderFor(toUtf16(programs.string()));
        EXPECT_EQ(toUtf8(folder.path), expected);
        EXPECT_EQ(folder.besideProgram, c.besideProgram);
        // Deciding makes nothing: the folder is made by the program that starts first.
        if (!c.besideProgram) {
            EXPECT_FALSE(std::filesystem::exists(toUtf8(folder.path)));
        }
    }
}
