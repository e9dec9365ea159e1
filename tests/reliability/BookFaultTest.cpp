// The book meets a bad data.db: missing, not a database, or write-protected. It says so in its
// trace, shows its window all the same and keeps running, and leaves the file as it was.

#include "ProgramFolder.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace reliability;

TEST(BookFaults, ABadDataDbIsTracedAndTheBookRunsOnWithoutTouchingIt)
{
    struct Case {
        const char* name;
        const char* trace; // what the book's trace must say once its list is filled; empty: no error
    };
    const Case cases[] = {
        {"missing", "ERROR: cannot open the store "}, // and the data folder cannot be made
        {"not a database", "[[ERROR:select]] file is not a database)"},
        {"write-protected", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder programs;
        ASSERT_TRUE(programs.ready());
        const std::filesystem::path book = programs.folder.path() / "QuilletBook";
        ASSERT_TRUE(copyProgram(QUILLET_BOOK_PROGRAM, book));
        const std::filesystem::path database = programs.database();
        std::vector<std::string> prefix;
        if (std::string(c.name) == "missing") {
            // Without data.db beside it the book turns to the user's data folder; one that cannot
            // be made (a file stands where it should be) leaves data.db missing.
            std::filesystem::remove(database);
            std::ofstream(programs.folder.path() / "not-a-folder") << "";
            ::setenv("XDG_DATA_HOME", (programs.folder.path() / "not-a-folder").c_str(), 1);
        } else if (std::string(c.name) == "not a database") {
            std::ofstream(database, std::ios::trunc) << "not a database\n" << std::string(3000, 'x');
        } else {
            ASSERT_TRUE(programs.execute("INSERT INTO expense (expenseTime, cardtype, expenseType, amount, message, "
                                         "storeName) VALUES ('2010-03-02 13:05:24', 4, 0, 5000, 'm', 's')"));
            std::filesystem::permissions(programs.folder.path(), std::filesystem::perms(0755));
            std::filesystem::permissions(database, std::filesystem::perms(0444));
            // Root writes whatever the permissions say; the book runs as a user does.
            if (::geteuid() == 0)
                prefix = {"--reuid=65534", "--regid=65534", "--clear-groups", book.string()};
        }
        const bool existed = std::filesystem::exists(database);
        const std::string before = existed ? readFile(database) : "";

        const pid_t pid = prefix.empty() ? programs.start(book, {}, "book.log")
                                         : programs.start("/usr/bin/setpriv", prefix, "book.log");
        const std::filesystem::path log = programs.folder.path() / "book.log";
        // The list view asks for its rows once the window is up.
        ASSERT_TRUE(waitUntil(
            [&] {
                const std::string text = readFile(log);
                return countOf(text, "getExpenseSummaryList") + countOf(text, "GetExpenseDetailList") >= 1;
            },
            std::chrono::seconds(20)))
            << readFile(log);
        if (*c.trace) {
            EXPECT_TRUE(waitUntil([&] { return countOf(readFile(log), c.trace) >= 1; }, std::chrono::seconds(20)))
                << readFile(log);
        }
        // Once the book waits in its event loop, everything the list led to is in the trace.
        EXPECT_TRUE(waitUntilIdle(pid)) << "the book did not come back to its event loop";
        if (!*c.trace) {
            EXPECT_EQ(countOf(readFile(log), "ERROR"), 0u) << readFile(log);
        }
        EXPECT_TRUE(isAlive(pid)) << readFile(log);
        EXPECT_EQ(std::filesystem::exists(database), existed) << "data.db made or removed";
        if (existed) {
            EXPECT_EQ(readFile(database), before) << "data.db changed";
        }
        programs.end(pid, SIGKILL);
        ::unsetenv("XDG_DATA_HOME");
    }
}
