// `quillet phone create/deliver/list` as a user runs them.

#include "MessageStoreTestSupport.h"

#include "platform/FileTime.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using msgstore_test::phone;

// Each test works in its own scratch folder and sees the volume just through the command line: it
// writes with create and deliver, reads back with list, and judges by exit status and error text.
class PhoneCommandTest : public ::testing::Test {
protected:
    std::string pathOf(const std::string& name) const { return (folder.path() / name).string(); }

    // Runs "list" and parses its output line by line, one JSON object per message, in the order
    // printed. An empty volume prints nothing and gives an empty vector. A line that is not JSON
    // makes parse throw, which fails the test.
    std::vector<nlohmann::json> list(const std::string& volume)
    {
        const ProgramRun run = phone({"list", volume});
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        std::vector<nlohmann::json> lines;
        std::istringstream out(run.out);
        for (std::string line; std::getline(out, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    ScratchFolder folder;
};

TEST_F(PhoneCommandTest, CreateMakesAnEmptyVolumeAndNeverOverwritesAFile)
{
    // Neither "My Storage" nor "MMS" is made by the test, so create has to make the folders on the
    // way as well.
    const std::string volume = pathOf("My Storage/MMS/mms.edb");
    const ProgramRun created = phone({"create", volume});
    ASSERT_EQ(created.exitStatus, 0) << created.err;
    EXPECT_TRUE(list(volume).empty());

    const std::string other = pathOf("notes.txt");
    std::ofstream(other) << "keep me\n";
    // Both an existing volume and a file of another kind must be refused, so the check cannot rest
    // on recognizing a volume.
    for (const std::string& existing : {volume, other}) {
        SCOPED_TRACE(existing);
        const auto sizeBefore = std::filesystem::file_size(existing);
        const ProgramRun refused = phone({"create", existing});
        EXPECT_EQ(refused.exitStatus, 1);
        EXPECT_NE(refused.err.find("exists"), std::string::npos) << refused.err;
        EXPECT_EQ(std::filesystem::file_size(existing), sizeBefore);
    }
    // An equal size does not prove equal content, so the text file is also read back in full.
    std::ifstream kept(other);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep me\n");
}

TEST_F(PhoneCommandTest, DeliveredMessagesListNewestFirstAsTheProgramsReadThem)
{
    const std::string volume = pathOf("mms.edb");
    ASSERT_EQ(phone({"create", volume}).exitStatus, 0);
    const ProgramRun one = phone({"deliver", volume, "--sender", "15881788", "--body",
                                  "[KB카드]홍길동님 03/02 13:05 스타벅스 5,000원 사용", "--time", "2010/03/02 13:05:24"});
    ASSERT_EQ(one.exitStatus, 0) << one.err;
    // The blank line in the middle must be skipped and not reported as bad JSON. The last message
    // has no time and ends in an emoji, which takes two UTF-16 units in the store and must come
    // back whole.
    const ProgramRun many = phone({"deliver", volume, "--jsonl"},
                                  "{\"sender\":\"15884000\",\"body\":\"줄 하나\",\"time\":\"2011/12/31 23:59:59\"}\n"
                                  "\n"
                                  "{\"sender\":\"01012345678\",\"body\":\"저녁 먹자 🍚\"}\n");
    ASSERT_EQ(many.exitStatus, 0) << many.err;

    const std::vector<nlohmann::json> lines = list(volume);
    // Three and not four: the blank input line made no message.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["sender"], "01012345678");
    EXPECT_EQ(lines[0]["body"], "저녁 먹자 🍚");
    // Whole objects are compared here, so a missing or an additional key fails too. The first line
    // cannot be checked this way because its time comes from the clock.
    EXPECT_EQ(lines[1], (nlohmann::json{{"messageTime", "2011/12/31 23:59:59"}, {"sender", "15884000"}, {"body", "줄 하나"}}));
    EXPECT_EQ(lines[2], (nlohmann::json{{"messageTime", "2010/03/02 13:05:24"},
                                        {"sender", "15881788"},
                                        {"body", "[KB카드]홍길동님 03/02 13:05 스타벅스 5,000원 사용"}}));

    // Without a time the message carries the local clock's.
    const std::string stamped = lines[0]["messageTime"];
    CalendarTime time{};
    // sscanf returns the number of fields it converted, so 6 means that the date and the time were
    // both complete.
    ASSERT_EQ(std::sscanf(stamped.c_str(), "%d/%d/%d %d:%d:%d", &time.year, &time.month, &time.day, &time.hour,
                          &time.minute, &time.second),
              6)
        << stamped;
    std::uint64_t delivered = 0, now = 0;
    ASSERT_TRUE(calendarToFileTime(time, delivered));
    ASSERT_TRUE(calendarToFileTime(localCalendarNow(), now));
    // File times count units of 100 ns, so 120'0000000 is 120 seconds. The subtraction is
    // unsigned: a stamp later than now wraps to a huge number and fails as well.
    EXPECT_LE(now - delivered, 120'0000000ull) << stamped;
}

TEST_F(PhoneCommandTest, BadInputGivesAClearErrorAndChangesNothing)
{
    const std::string volume = pathOf("mms.edb");
    ASSERT_EQ(phone({"create", volume}).exitStatus, 0);
    // This one good message is the baseline: whatever the bad runs below do, the volume must still
    // hold it and nothing else.
    ASSERT_EQ(phone({"deliver", volume, "--sender", "1", "--body", "kept", "--time", "2010/03/02 13:05:24"}).exitStatus, 0);
    const std::string textFile = pathOf("notes.txt");
    std::ofstream(textFile) << "not a volume\n";
    const std::string missing = pathOf("missing.edb");

    // One bad run: the arguments, what goes to standard input, and a piece of text that the error
    // output must contain.
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::string input;
        std::string error;
    };
    // The rows cover a wrong file, a wrong time, wrong arguments and wrong input lines. Some times
    // look almost right: 2010 is no leap year, so 29 February is refused; "2010/3/2 1:05:24" lacks
    // the leading zeros; a trailing blank makes 20 characters out of 19. Errors in JSONL input
    // must name the line, counted from 1.
    const std::vector<Case> cases = {
        {"deliver to a missing volume", {"deliver", missing, "--sender", "1", "--body", "b"}, "", "no such file"},
        {"deliver to a text file", {"deliver", textFile, "--sender", "1", "--body", "b"}, "", "not a message-store volume"},
        {"list a missing volume", {"list", missing}, "", "no such file"},
        {"list a text file", {"list", textFile}, "", "not a message-store volume"},
        {"dashes in the date", {"deliver", volume, "--sender", "1", "--body", "b", "--time", "2010-03-02 13:05:24"}, "", "malformed --time"},
        {"month 13", {"deliver", volume, "--sender", "1", "--body", "b", "--time", "2010/13/02 13:05:24"}, "", "malformed --time"},
        {"29 February of 2010", {"deliver", volume, "--sender", "1", "--body", "b", "--time", "2010/02/29 00:00:00"}, "", "malformed --time"},
        {"hour 24", {"deliver", volume, "--sender", "1", "--body", "b", "--time", "2010/03/02 24:00:00"}, "", "malformed --time"},
        {"short fields", {"deliver", volume, "--sender", "1", "--body", "b", "--time", "2010/3/2 1:05:24"}, "", "malformed --time"},
        {"trailing blank", {"deliver", volume, "--sender", "1", "--body", "b", "--time", "2010/03/02 13:05:24 "}, "", "malformed --time"},
        {"no body", {"deliver", volume, "--sender", "1"}, "", "needs --sender and --body"},
        {"--jsonl with --sender", {"deliver", volume, "--jsonl", "--sender", "1"}, "{\"sender\":\"1\",\"body\":\"b\"}\n", "--jsonl takes"},
        {"a bad second line", {"deliver", volume, "--jsonl"}, "{\"sender\":\"1\",\"body\":\"b\"}\n{\"sender\":1,\"body\":\"b\"}\n", "line 2: \"sender\""},
        {"a line that is no JSON", {"deliver", volume, "--jsonl"}, "{\"sender\":\"1\",\"body\":\"b\"}\nhello\n", "line 2: expected a JSON object"},
        {"a bad time in a line", {"deliver", volume, "--jsonl"}, "{\"sender\":\"1\",\"body\":\"b\",\"time\":\"yesterday\"}\n", "line 1: malformed \"time\""},
    };
    // All cases share one volume and no case cleans up, so anything a refused run stored shows in
    // the count after the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = phone(c.arguments, c.input);
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    }
    const std::vector<nlohmann::json> lines = list(volume);
    // Two of the JSONL cases have a good first line before the bad one. A count of 1 shows that
    // the good line was not kept either: the input is taken as a whole or not at all.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["body"], "kept");
    // A mistyped path must not leave a new file behind, whether from deliver or from list.
    EXPECT_FALSE(std::filesystem::exists(missing));
}

} // namespace
