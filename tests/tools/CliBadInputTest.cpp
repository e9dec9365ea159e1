// Bad input at every door of `quillet`: its options, the JSON lines of parse and phone deliver,
// dates and times, amounts at the 32-bit limits, the longest texts, invalid UTF-8, huge lines.
// Each row runs the real program and wants a normal exit with the expected status, the expected
// words on its output, and nothing from a sanitizer.

#include "RunProgram.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// quillet with the arguments and the input on its standard input.
ProgramRun runQuillet(const std::vector<std::string>& arguments, const std::string& input = {})
{
    return runProgram(QUILLET_TOOL, arguments, input);
}

std::string repeated(const std::string& piece, std::size_t times)
{
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

std::string kbLine(const std::string& amount, const std::string& shop)
{
    return R"({"sender":"15881788","body":"[KB카드]홍길동님 03/02 13:05 )" + shop + " " + amount + R"(원 사용"})" "\n";
}

struct Door {
    const char* name;
    // Arguments; "VOLUME", "DB", "GARBAGE" and "FOLDER" stand for files of the row's folder.
    std::vector<std::string> arguments;
    std::string input;
    int status;
    std::vector<std::string> outputHas; // each must be on stdout or stderr
};

const std::string kLongShop = repeated("가", 300);

const Door kDoors[] = {
    // Options.
    {"no command", {}, "", 1, {"A subcommand is required"}},
    {"unknown command", {"bogus"}, "", 1, {"A subcommand is required"}},
    {"unknown option", {"parse", "--bogus"}, "", 1, {"--bogus"}},
    {"missing required option", {"expenses", "--db", "DB"}, "", 1, {"--from is required"}},
    {"help is not a failure", {"parse", "--help"}, "", 0, {"Check card messages"}},
    {"--db before a command's subcommand", {"trash", "--db", "DB", "list"}, "", 0, {"id,deletedAt,"}},
    {"--db after a command's subcommand", {"rules", "list", "--db", "DB"}, "", 0, {"번호"}},

    // parse: one JSON object a line.
    {"parse: not JSON", {"parse"}, "{\"sender\":\n", 1, {"line 1: not valid JSON"}},
    {"parse: not an object", {"parse"}, "[\"15881788\",\"x\"]\n", 1, {"expected an object"}},
    {"parse: body missing", {"parse"}, "{\"sender\":\"15881788\"}\n", 1, {"\\\"body\\\" is missing"}},
    {"parse: body a number", {"parse"}, "{\"sender\":\"15881788\",\"body\":5}\n", 1, {"is not a text"}},
    {"parse: invalid UTF-8", {"parse"}, "{\"sender\":\"15881788\",\"body\":\"\xff\xfe\xc3\"}\n", 1, {"not valid JSON"}},
    {"parse: lone surrogate escape", {"parse"}, "{\"sender\":\"15881788\",\"body\":\"\\ud800\"}\n", 1,
     {"not valid JSON"}},
    {"parse: a NUL in the line", {"parse"}, std::string("{\"sender\":\"1588\0\",\"body\":\"x\"}\n", 30), 1,
     {"not valid JSON"}},
    {"parse: a bad line among good ones", {"parse"}, kbLine("5,000", "스타벅스") + "oops\n" + kbLine("6,000", "이마트"), 1,
     {"\"amount\":5000", "line 2: not valid JSON", "\"amount\":6000"}},
    {"parse: largest amount", {"parse"}, kbLine("2,147,483,647", "스타벅스"), 0, {"\"amount\":2147483647"}},
    {"parse: amount past 32 bits", {"parse"}, kbLine("2,147,483,648", "스타벅스"), 0, {"{\"accepted\":false}"}},
    {"parse: longest shop, body cut to its field", {"parse"}, kbLine("5,000", kLongShop), 0,
     {"{\"accepted\":false}"}},
    {"parse: a 4 MB line", {"parse"}, kbLine("5,000", repeated("x", 4 << 20)), 0, {"{\"accepted\":false}"}},
    {"parse: a 4 MB sender", {"parse"}, "{\"sender\":\"" + repeated("1", 4 << 20) + "\",\"body\":\"x\"}\n", 0,
     {"{\"accepted\":false}"}},
    {"parse: no line end at the end", {"parse"}, kbLine("5,000", "스타벅스").substr(0, kbLine("5,000", "스타벅스").size() - 1),
     0, {"\"amount\":5000"}},

    // phone: volumes, deliveries, receive times.
    {"phone: deliver to a missing volume", {"phone", "deliver", "FOLDER/none.edb", "--sender", "1", "--body", "x"}, "",
     1, {"none.edb"}},
    {"phone: list a file that is no volume", {"phone", "list", "GARBAGE"}, "", 1, {"GARBAGE"}},
    {"phone: create over a file", {"phone", "create", "GARBAGE"}, "", 1, {"never made over a file"}},
    {"phone: deliver without a body", {"phone", "deliver", "VOLUME", "--sender", "15881788"}, "", 1,
     {"needs --sender and --body"}},
    {"phone: a day the calendar lacks",
     {"phone", "deliver", "VOLUME", "--sender", "1", "--body", "x", "--time", "2010/02/30 13:05:24"}, "", 1,
     {"malformed --time"}},
    {"phone: hour 24", {"phone", "deliver", "VOLUME", "--sender", "1", "--body", "x", "--time", "2010/03/02 24:00:00"},
     "", 1, {"malformed --time"}},
    {"phone: time of another shape",
     {"phone", "deliver", "VOLUME", "--sender", "1", "--body", "x", "--time", "2010-03-02 13:05:24"}, "", 1,
     {"malformed --time"}},
    {"phone: time with a sign", {"phone", "deliver", "VOLUME", "--sender", "1", "--body", "x", "--time", "-010/03/02 13:05:24"},
     "", 1, {"malformed --time"}},
    {"phone: jsonl with a bad line delivers nothing",
     {"phone", "deliver", "VOLUME", "--jsonl"},
     "{\"sender\":\"15881788\",\"body\":\"a\"}\n{\"sender\":\"15881788\",\"body\":\"b\",\"time\":\"2010/13/01 00:00:00\"}\n"
     "{\"sender\":\"15881788\"}\nnot json\n",
     1, {"line 2: malformed \"time\"", "line 3: \"body\" is missing", "line 4: expected a JSON object",
         "nothing delivered"}},
    {"phone: jsonl with invalid UTF-8", {"phone", "deliver", "VOLUME", "--jsonl"}, "{\"sender\":\"\xc0\xaf\",\"body\":\"x\"}\n",
     1, {"line 1: expected a JSON object"}},
    {"phone: jsonl and options together", {"phone", "deliver", "VOLUME", "--jsonl", "--body", "x"}, "", 1,
     {"--jsonl takes the messages from standard input"}},

    // phone link: the volume is opened before anything else (without the Qt programs built, the
    // link is not there, which is said the same way).
    {"phone: link to a file that is no volume", {"phone", "link", "GARBAGE"}, "", 1, {"quillet phone link: "}},
    {"phone: link to a missing volume", {"phone", "link", "FOLDER/none.edb"}, "", 1, {"quillet phone link: "}},

    // import.
    {"import: a missing data.db", {"import", "--db", "FOLDER/none.db", "VOLUME"}, "", 1,
     {"cannot be used as data.db: no such file"}},
    {"import: a data.db that is no database", {"import", "--db", "GARBAGE", "VOLUME"}, "", 1,
     {"cannot be used as data.db: not a database"}},
    {"import: a missing volume", {"import", "--db", "DB", "FOLDER/none.edb"}, "", 1, {"no such file"}},
    {"import: a file that is no volume", {"import", "--db", "DB", "GARBAGE"}, "", 1, {"not a message-store volume"}},

    // db init.
    {"db: init over an existing file", {"db", "init", "GARBAGE"}, "", 1, {"already exists"}},
    {"db: init in a missing folder", {"db", "init", "FOLDER/no/such/data.db"}, "", 1, {"No such file"}},
    {"db: init with a path of invalid UTF-8", {"db", "init", "FOLDER/\xff.db"}, "", 1, {"not valid UTF-8"}},

    // expenses: dates, cards, files.
    {"expenses: February 30", {"expenses", "--db", "DB", "--from", "2010-02-30", "--to", "2010-03-31"}, "", 1,
     {"'2010-02-30' is not a date"}},
    {"expenses: month 13", {"expenses", "--db", "DB", "--from", "2010-01-01", "--to", "2010-13-01"}, "", 1,
     {"'2010-13-01' is not a date"}},
    {"expenses: a date without leading zeros", {"expenses", "--db", "DB", "--from", "2010-3-1", "--to", "2010-03-31"}, "",
     1, {"is not a date"}},
    {"expenses: from after to", {"expenses", "--db", "DB", "--from", "2010-04-01", "--to", "2010-03-31"}, "", 1,
     {"is after --to"}},
    {"expenses: an unknown card",
     {"expenses", "--db", "DB", "--from", "2010-03-01", "--to", "2010-03-31", "--card", "없는카드"}, "", 1,
     {"unknown card"}},
    {"expenses: a missing data.db", {"expenses", "--db", "FOLDER/none.db", "--from", "2010-03-01", "--to", "2010-03-31"},
     "", 1, {"no database file"}},
    {"expenses: a file that is no database", {"expenses", "--db", "GARBAGE", "--from", "2010-03-01", "--to", "2010-03-31"},
     "", 1, {"file is not a database"}},
    // layouts, unrecognised and parse --db: the data.db and the example file.
    {"layouts: a data.db that is no database", {"layouts", "--db", "GARBAGE", "list"}, "", 1, {"cannot be used as data.db"}},
    {"layouts: an example file that is missing",
     {"layouts", "--db", "DB", "teach", "--sender", "15999000", "--text-file", "FOLDER/none.txt", "--amount", "1원", "--shop",
      "가게", "--card", "KB카드"},
     "", 1, {"cannot read the example text"}},
    {"layouts: an example that is no UTF-8",
     {"layouts", "--db", "DB", "teach", "--sender", "15999000", "--text-file", "GARBAGE", "--amount", "1원", "--shop", "가게",
      "--card", "KB카드"},
     "", 1, {"not UTF-8"}},
    {"layouts: deleting a layout nobody taught", {"layouts", "--db", "DB", "delete", "없는 형식"}, "", 1, {"no layout is named"}},
    {"layouts: without a command", {"layouts", "--db", "DB"}, "", 1, {"subcommand"}},
    {"unrecognised: a data.db that is no database", {"unrecognised", "--db", "GARBAGE"}, "", 1, {"cannot be used as data.db"}},
    {"unrecognised: a data.db without the table lists none", {"unrecognised", "--db", "DB"}, "", 0, {}},
    {"parse: a --db that is no database", {"parse", "--db", "GARBAGE"}, kbLine("5,000", "스타벅스"), 1,
     {"cannot be used as data.db"}},
    {"expenses: rows at the 32-bit limits and the longest texts",
     {"expenses", "--db", "DB", "--from", "2010-03-01", "--to", "2010-03-31", "--csv"}, "", 0,
     {"2147483647", "-2147483648", repeated("가", 99)}},
};

void PrintTo(const Door& door, std::ostream* out) { *out << door.name; }

class CliBadInput : public testing::TestWithParam<Door> {};

std::string substitute(const std::string& argument, const ScratchFolder& folder)
{
    for (const char* name : {"VOLUME", "DB", "GARBAGE", "FOLDER"}) {
        if (argument.rfind(name, 0) == 0) {
            const std::string file = std::string(name) == "VOLUME" ? "mms.edb" : std::string(name) == "DB" ? "data.db"
                                   : std::string(name) == "GARBAGE"                                    ? "garbage"
                                                                                                       : "";
            return (folder.path() / file).string() + argument.substr(std::string(name).size());
        }
    }
    return argument;
}

TEST_P(CliBadInput, GivesAClearErrorAndItsStatusWithoutCrashing)
{
    const Door& door = GetParam();
    ScratchFolder folder;
    std::ofstream(folder.file("garbage")) << "this is not a database, nor a volume\n" << repeated("\x01\xff", 4096);
    ASSERT_EQ(runQuillet({"phone", "create", folder.file("mms.edb")}).exitStatus, 0);
    ASSERT_EQ(runQuillet({"db", "init", folder.file("data.db")}).exitStatus, 0);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(folder.file("data.db").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const std::string longest = repeated("가", 120);
    const std::string rows = "insert into expense (expenseTime, cardtype, expenseType, amount, message, storeName) values "
                             "('2010-03-02 13:05:00', 4, 0, 2147483647, '" + repeated("메", 700) + "', '" + longest +
                             "'), ('2010-03-03 13:05:00', 4, 1, -2147483648, 'm', 's')";
    EXPECT_EQ(sqlite3_exec(db, rows.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    std::vector<std::string> arguments;
    for (const std::string& argument : door.arguments)
        arguments.push_back(substitute(argument, folder));
    const ProgramRun run = runQuillet(arguments, door.input);

    ASSERT_EQ(run.signal, 0) << "ended by signal " << run.signal << "\n" << run.err;
    EXPECT_EQ(run.exitStatus, door.status) << run.out.substr(0, 2000) << run.err.substr(0, 2000);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err;
    for (std::string expected : door.outputHas) {
        expected = substitute(expected, folder);
        EXPECT_TRUE(run.out.find(expected) != std::string::npos || run.err.find(expected) != std::string::npos)
            << "expected \"" << expected << "\" in\n" << run.out.substr(0, 2000) << run.err.substr(0, 2000);
    }
    if (door.status != 0 && !door.arguments.empty() && door.arguments[0] == "phone" &&
        door.arguments.size() > 2 && door.arguments[2] == "VOLUME") {
        const ProgramRun list = runQuillet({"phone", "list", folder.file("mms.edb")});
        EXPECT_EQ(list.out, "") << "a refused delivery stored something";
    }
}

INSTANTIATE_TEST_SUITE_P(Doors, CliBadInput, testing::ValuesIn(kDoors),
                         [](const testing::TestParamInfo<Door>& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// Every command that opens data.db opens it one way: a SQLite file of another program is refused
// with its reason and left as it was (a setting written into it would add Quillet's tables to
// someone else's database), and a path that is not UTF-8 is refused rather than converted into
// another file's name.
TEST(CliDataDbDoor, EveryCommandRefusesAFileThatIsNoDataDbAndLeavesItAsItWas)
{
    ScratchFolder folder;
    const std::string other = folder.file("other.db");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "create table notes (body text)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    const auto schemaOf = [&] {
        sqlite3* reader = nullptr;
        sqlite3_open_v2(other.c_str(), &reader, SQLITE_OPEN_READONLY, nullptr);
        std::string names;
        sqlite3_exec(
            reader, "select name from sqlite_master order by name",
            [](void* out, int, char** values, char**) {
                *static_cast<std::string*>(out) += std::string(values[0]) + ";";
                return 0;
            },
            &names, nullptr);
        sqlite3_close(reader);
        return names;
    };
    const std::string before = schemaOf();
    const std::string notUtf8 = folder.file("\xff.db");

    const std::vector<std::vector<std::string>> commands = {
        {"db", "formats", "PATH", "current"},
        {"db", "notification-apps", "PATH", ""},
        {"db", "check", "PATH"},
        {"import", "--db", "PATH", folder.file("none.edb")},
        {"parse", "--db", "PATH"},
        {"cards", "list", "--db", "PATH"},
        {"bills", "--db", "PATH", "--month", "2026-12"},
        {"instalments", "--db", "PATH"},
        {"trash", "--db", "PATH", "list"},
        {"layouts", "list", "--db", "PATH"},
    };
    for (const std::vector<std::string>& command : commands) {
        for (const std::string& path : {other, notUtf8}) {
            std::vector<std::string> arguments = command;
            for (std::string& argument : arguments)
                if (argument == "PATH")
                    argument = path;
            SCOPED_TRACE(arguments[0] + " " + arguments[1] + " " + path);
            const ProgramRun run = runQuillet(arguments);
            EXPECT_EQ(run.exitStatus, 1);
            EXPECT_EQ(run.err.rfind("quillet " + arguments[0], 0), 0u) << run.err;
            const std::string reason = path == other ? other + ": cannot be used as data.db: a database without the tables"
                                                     : "the database path is not valid UTF-8";
            EXPECT_NE(run.err.find(reason), std::string::npos) << run.err;
        }
    }
    EXPECT_EQ(schemaOf(), before);
    EXPECT_FALSE(std::filesystem::exists(notUtf8));
}

// A delivered text longer than its field is stored whole in the volume and read back cut to the
// field, so the message store's reader never writes past it.
TEST(CliLongestTexts, AreReadBackCutToTheirFields)
{
    ScratchFolder folder;
    const std::string volume = folder.file("mms.edb");
    ASSERT_EQ(runQuillet({"phone", "create", volume}).exitStatus, 0);
    const std::string line = "{\"sender\":\"" + repeated("9", 100000) + "\",\"body\":\"" + repeated("가", 1 << 20) +
                             "\",\"time\":\"2010/03/02 13:05:24\"}\n";
    ASSERT_EQ(runQuillet({"phone", "deliver", volume, "--jsonl"}, line).exitStatus, 0);
    const ProgramRun list = runQuillet({"phone", "list", volume});
    ASSERT_EQ(list.exitStatus, 0) << list.err;
    EXPECT_EQ(list.out, "{\"messageTime\":\"2010/03/02 13:05:24\",\"sender\":\"" + repeated("9", 29) +
                            "\",\"body\":\"" + repeated("가", 199) + "\"}\n");
}

} // namespace
