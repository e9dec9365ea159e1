#pragma once
// A folder laid out as the programs are delivered: a copy of QuilletWatch with data.db beside it and
// the phone store at My Storage/MMS/mms.edb under it, made by the real `quillet`. Card messages are
// delivered by `quillet phone deliver --jsonl` (one transaction each, as the phone stores them);
// data.db is read with a connection of the test's own.

#include "ProcessProbe.h"
#include "ScratchFolder.h"

#include <sqlite3.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace reliability {

// One card message as delivered, and the expense the watcher must make of it.
struct CardMessage {
    std::string time; // YYYY/MM/DD HH:MM:SS
    std::string body;
    int amount;
    std::string shop;
};

// KB card messages with amounts first, first + 1, ... (each amount names its message) and shops
// named after them.
inline std::vector<CardMessage> cardMessages(int first, int count, const std::string& time)
{
    std::vector<CardMessage> messages;
    for (int amount = first; amount < first + count; ++amount) {
        const std::string shop = "상점" + std::to_string(amount);
        messages.push_back({time, "[KB카드]홍길동님 03/02 13:05 " + shop + " " + std::to_string(amount) + "원 사용",
                            amount, shop});
    }
    return messages;
}

struct ExpenseRow {
    std::string time;
    int cardType;
    int expenseType;
    int amount;
    std::string message;
    std::string shop;
};

inline std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// Waits for the programs' locks in millisecond steps, up to ten seconds. SQLite's own busy timeout
// sleeps up to 100 ms at a time and, while the watcher commits message after message, would keep
// the test's look at data.db waiting until the burst is over.
inline void waitInSmallSteps(sqlite3* db)
{
    sqlite3_busy_handler(
        db,
        [](void*, int attempt) {
            if (attempt >= 10000)
                return 0;
            ::usleep(1000);
            return 1;
        },
        nullptr);
}

class ProgramFolder {
public:
    ProgramFolder()
    {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::unsetenv("QUILLET_DEVICE_ROOT"); // the phone store lies beside the programs
        ready_ = copyProgram(QUILLET_WATCHER_PROGRAM, watcher) && copyProgram(QUILLET_TOOL, tool) &&
                 copyProgram(QUILLET_BOOK_CALLS, bookCalls) &&
                 runProgram(tool, {"db", "init", database()}).exitStatus == 0 &&
                 runProgram(tool, {"phone", "create", volume}).exitStatus == 0 &&
                 execute("UPDATE configuration SET autoRunType = 1, deviceType = 1");
    }
    ~ProgramFolder()
    {
        for (pid_t pid : started_) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    bool ready() const { return ready_; }
    std::string database() const { return folder.file("data.db"); }

    // Starts the watcher; gives its pid once its message store is open (the n-th start of this
    // folder's watcher waits for the n-th "StartDB End"), or -1.
    pid_t startWatcher()
    {
        const pid_t pid = start(watcher, {}, "watcher.log");
        ++watcherStarts_;
        const bool open = waitUntil([&] { return countOf(readFile(watcherLog()), "StartDB End") >= watcherStarts_; },
                                    std::chrono::seconds(20));
        return open ? pid : -1;
    }

    // Starts a program in the background, its output appended to the named log in the folder.
    pid_t start(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                const std::string& log = "other.log")
    {
        const pid_t pid = startProgram(program, arguments, folder.path() / log);
        if (pid > 0)
            started_.push_back(pid);
        return pid;
    }

    // Ends a started program with the signal and reaps it.
    void end(pid_t pid, int signal = SIGKILL)
    {
        ::kill(pid, signal);
        ::waitpid(pid, nullptr, 0);
        std::erase(started_, pid);
    }

    // Waits for a started program to end by itself; its exit status, or -1.
    int waitFor(pid_t pid)
    {
        int status = 0;
        const bool ended = ::waitpid(pid, &status, 0) == pid;
        std::erase(started_, pid);
        return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::filesystem::path watcherLog() const { return folder.path() / "watcher.log"; }

    // Delivers the messages in the background, each in its own transaction; gives the pid.
    pid_t deliverInBackground(const std::vector<CardMessage>& messages, const std::string& name = "burst")
    {
        const std::string lines = folder.file(name + ".jsonl");
        std::ofstream out(lines, std::ios::binary);
        for (const CardMessage& m : messages)
            out << "{\"sender\":\"15881788\",\"body\":" << quoted(m.body) << ",\"time\":" << quoted(m.time) << "}\n";
        out.close();
        return start("/bin/sh", {"-c", "exec \"$0\" phone deliver \"$1\" --jsonl < \"$2\"", tool.string(), volume, lines});
    }

    bool deliver(const std::vector<CardMessage>& messages, const std::string& name = "burst")
    {
        return waitFor(deliverInBackground(messages, name)) == 0;
    }

    // Runs SQL on data.db with a connection of its own (waiting for the programs' locks).
    bool execute(const std::string& sql) const
    {
        sqlite3* db = nullptr;
        bool done = sqlite3_open_v2(database().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
        waitInSmallSteps(db);
        done = done && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        return done;
    }

    // The expense rows; empty when data.db cannot be read. Opened for writing, as the programs open
    // it: a reader may have to roll back what a killed writer left in its journal.
    std::vector<ExpenseRow> rows() const
    {
        std::vector<ExpenseRow> result;
        sqlite3* db = nullptr;
        sqlite3_stmt* select = nullptr;
        if (sqlite3_open_v2(database().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            waitInSmallSteps(db);
            if (sqlite3_prepare_v2(db, "SELECT expenseTime, cardType, expenseType, amount, message, storeName "
                                       "FROM expense ORDER BY id", -1, &select, nullptr) == SQLITE_OK)
                while (sqlite3_step(select) == SQLITE_ROW) {
                    const auto text = [select](int column) {
                        const unsigned char* value = sqlite3_column_text(select, column);
                        return std::string(value ? reinterpret_cast<const char*>(value) : "");
                    };
                    result.push_back({text(0), sqlite3_column_int(select, 1), sqlite3_column_int(select, 2),
                                      sqlite3_column_int(select, 3), text(4), text(5)});
                }
        }
        sqlite3_finalize(select);
        sqlite3_close(db);
        return result;
    }

    std::string integrity() const
    {
        sqlite3* db = nullptr;
        sqlite3_stmt* check = nullptr;
        std::string result = "cannot check";
        if (sqlite3_open_v2(database().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            waitInSmallSteps(db);
            if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
                sqlite3_step(check) == SQLITE_ROW)
                result = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        }
        sqlite3_finalize(check);
        sqlite3_close(db);
        return result;
    }

    ScratchFolder folder;
    std::filesystem::path watcher = folder.path() / "QuilletWatch";
    std::filesystem::path tool = folder.path() / "quillet";
    std::filesystem::path bookCalls = folder.path() / "book_calls";
    std::string volume = (folder.path() / "My Storage" / "MMS" / "mms.edb").string();

private:
    bool ready_ = false;
    std::size_t watcherStarts_ = 0;
    std::vector<pid_t> started_;
};

// How the rows stand against the messages delivered: each row must be the whole expense of one
// delivered message (time, card, approval, amount, text, shop); counts by amount.
struct RowAudit {
    std::map<int, int> storedTimes; // amount -> rows
    std::vector<std::string> problems;

    int missing(const std::vector<CardMessage>& messages) const
    {
        int count = 0;
        for (const CardMessage& m : messages)
            count += storedTimes.count(m.amount) ? 0 : 1;
        return count;
    }
    int duplicated() const
    {
        int count = 0;
        for (const auto& [amount, times] : storedTimes)
            count += times > 1 ? times - 1 : 0;
        return count;
    }
};

inline RowAudit auditRows(const std::vector<ExpenseRow>& rows, const std::vector<CardMessage>& messages)
{
    std::map<int, const CardMessage*> byAmount;
    for (const CardMessage& m : messages)
        byAmount[m.amount] = &m;
    RowAudit audit;
    for (const ExpenseRow& row : rows) {
        const auto found = byAmount.find(row.amount);
        if (found == byAmount.end()) {
            audit.problems.push_back("a row of no delivered message: " + std::to_string(row.amount));
            continue;
        }
        std::string time = found->second->time;
        std::replace(time.begin(), time.end(), '/', '-');
        if (row.time != time || row.cardType != 4 || row.expenseType != 0 || row.message != found->second->body ||
            row.shop != found->second->shop)
            audit.problems.push_back("a row not whole: " + std::to_string(row.amount) + " " + row.time + " " +
                                     row.message + " / " + row.shop);
        ++audit.storedTimes[row.amount];
    }
    return audit;
}

} // namespace reliability
