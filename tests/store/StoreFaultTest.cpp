// data.db in a bad state: missing, not a database, write-protected, or on a full disk. The store
// must say so in its trace, give failure results, never report an expense stored that is not, and
// leave the file as it was (or whole).

#include "StoreFixture.h"

#include <csignal>
#include <cstring>
#include <fstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What a store operated in a child process saw; copied back through a pipe.
struct ChildReport {
    int stored = 0;          // inserts that gave true
    int refused = 0;         // inserts that gave false
    int listed = -1;         // rows the detail list delivered
    bool opened = false;
    char errorLine[256] = {}; // the first error line of the trace, as UTF-8
};

// Runs the store in a child process, so that what the child takes on (another user, a file size
// limit) ends with it. The child fills the report; a child that dies fails the test.
ChildReport inChild(const std::function<void(ChildReport&)>& body)
{
    int channel[2];
    if (::pipe(channel) != 0)
        ADD_FAILURE() << "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        ChildReport report;
        body(report);
        const ssize_t written = ::write(channel[1], &report, sizeof report);
        ::_exit(written == sizeof report ? 0 : 3);
    }
    ::close(channel[1]);
    ChildReport report;
    const ssize_t got = ::read(channel[0], &report, sizeof report);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child did not end normally: " << status;
    EXPECT_EQ(got, static_cast<ssize_t>(sizeof report));
    return report;
}

void keepFirstError(const TraceCapture& trace, ChildReport& report)
{
    for (const std::u16string& line : trace.lines()) {
        if (line.starts_with(u"[[ERROR:") || line.starts_with(u"ERROR:")) {
            std::strncpy(report.errorLine, toUtf8(line).c_str(), sizeof report.errorLine - 1);
            return;
        }
    }
}

std::string integrityOf(const std::filesystem::path& file)
{
    sqlite3* db = nullptr;
    sqlite3_stmt* check = nullptr;
    std::string result = "cannot check";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW)
        result = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    sqlite3_finalize(check);
    sqlite3_close(db);
    return result;
}

const ExpenseQuery kMarch = makeQuery(u"2010-03-01", u"2010-03-31");

// Opens the store, adds `inserts` expenses (or until one is refused) and lists March.
void useStore(const std::filesystem::path& file, int inserts, ChildReport& report)
{
    TraceCapture trace;
    ExpenseDAO store(toUtf16(file.string()));
    report.opened = store.open();
    for (int i = 0; i < inserts; ++i) {
        ExpenseRecord record = makeExpense(u"2010-03-02 13:05:00", 4, 1000 + i, u"스타벅스");
        copyText(record.message, std::u16string(599, u'메'));
        if (!store.addExpense(record)) {
            ++report.refused;
            break;
        }
        ++report.stored;
    }
    std::vector<ExpenseRecord> rows;
    store.getExpenseDetailList(kMarch, appendTo(rows));
    report.listed = static_cast<int>(rows.size());
    keepFirstError(trace, report);
}

TEST(StoreFault, AMissingDataDbIsNotMadeAndEveryOperationFails)
{
    TempFolder folder;
    const std::filesystem::path file = folder / "data.db";
    ChildReport report;
    useStore(file, 1, report);
    EXPECT_FALSE(report.opened);
    EXPECT_EQ(report.stored, 0);
    EXPECT_EQ(report.listed, 0);
    EXPECT_EQ(std::string(report.errorLine),
              "ERROR: cannot open the store " + file.string() + ": No such file or directory");
    EXPECT_FALSE(std::filesystem::exists(file)) << "opening the store made the file";
}

// The other bad files, each as the watcher and the book meet it: the store opens, but nothing is
// stored, the list shows what can be read, and the file stays as it was.
TEST(StoreFault, AFileThatIsNoDatabaseOrIsWriteProtectedFailsEveryWriteAndStaysAsItWas)
{
    struct Case {
        const char* name;
        bool database;   // a real data.db with one expense, else a text file
        bool protect;    // write-protected, the store run by a user other than its owner
        int listed;
        const char* error;
    };
    const Case cases[] = {
        {"not a database", false, false, 0, "[[ERROR:insert]] file is not a database)"},
        {"write-protected", true, true, 1, "[[ERROR:insert]] attempt to write a readonly database)"},
        {"not a database, write-protected", false, true, 0, "[[ERROR:insert]] file is not a database)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::filesystem::path file = folder / "data.db";
        if (c.database) {
            std::string error;
            ASSERT_TRUE(createDatabase(toUtf16(file.string()), error)) << error;
            TraceCapture quiet;
            ExpenseDAO store(toUtf16(file.string()));
            ASSERT_TRUE(store.open());
            ASSERT_TRUE(store.addExpense(makeExpense(u"2010-03-01 09:00:00", 4, 500)));
            ASSERT_TRUE(store.close());
        } else {
            std::ofstream(file) << "expenses\n2010-03-02,5000\n" << std::string(5000, 'x');
        }
        if (c.protect) {
            std::filesystem::permissions(folder.path(), std::filesystem::perms(0755));
            std::filesystem::permissions(file, std::filesystem::perms(0444));
        }
        const std::string before = fileBytes(file);

        const ChildReport report = inChild([&](ChildReport& r) {
            // Root writes whatever the permissions say; be the user nobody, as a user is.
            if (c.protect && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                return;
            useStore(file, 1, r);
        });
        EXPECT_TRUE(report.opened);
        EXPECT_EQ(report.stored, 0);
        EXPECT_EQ(report.refused, 1);
        EXPECT_EQ(report.listed, c.listed);
        EXPECT_EQ(std::string(report.errorLine), c.error);
        EXPECT_EQ(fileBytes(file), before) << "the file changed";
        EXPECT_FALSE(std::filesystem::exists(folder / "data.db-journal"));
    }
}

// A full disk, as a file size limit of the process: the insert that does not fit is refused and
// reported, every insert reported stored is there, and data.db stays whole (integrity check) and
// usable once there is room again.
TEST(StoreFault, AnInsertThatDoesNotFitIsRefusedAndDataDbStaysWhole)
{
    TempFolder folder;
    const std::filesystem::path file = folder / "data.db";
    std::string error;
    ASSERT_TRUE(createDatabase(toUtf16(file.string()), error)) << error;
    const auto limit = static_cast<rlim_t>(std::filesystem::file_size(file) + 64 * 1024);

    const ChildReport report = inChild([&](ChildReport& r) {
        // Past the limit a write fails with EFBIG instead of ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit fileSize{limit, limit};
        if (::setrlimit(RLIMIT_FSIZE, &fileSize) != 0)
            return;
        useStore(file, 1000, r);
    });
    RecordProperty("stored_before_full", report.stored);
    RecordProperty("error", report.errorLine);
    EXPECT_TRUE(report.opened);
    EXPECT_GT(report.stored, 5) << "the limit left room for some expenses";
    EXPECT_EQ(report.refused, 1) << "the disk never filled up";
    EXPECT_EQ(report.listed, report.stored);
    EXPECT_TRUE(std::string(report.errorLine).starts_with("[[ERROR:insert]] ")) << report.errorLine;
    EXPECT_LE(std::filesystem::file_size(file), limit);

    EXPECT_EQ(integrityOf(file), "ok");
    RawConnection raw(file);
    EXPECT_EQ(raw.number("select count(*) from expense"), report.stored) << "stored as reported, no more, no less";
    EXPECT_EQ(raw.number("select count(*) from expense where length(message) = 599 and storeName = '스타벅스'"),
              report.stored) << "every row whole";
    TraceCapture quiet;
    ExpenseDAO store(toUtf16(file.string()));
    ASSERT_TRUE(store.open());
    EXPECT_TRUE(store.addExpense(makeExpense(u"2010-03-31 23:59:59", 4, 1))) << "room again, the store works";
    EXPECT_TRUE(store.close());
    EXPECT_EQ(raw.number("select count(*) from expense"), report.stored + 1);
}

} // namespace
