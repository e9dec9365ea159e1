// quillet parse: runs card messages through the same parser as QuilletWatch and QuilletBook.
// One JSON object per input line, one JSON object per output line, in order.

#include "parser/CardSmsParser.h"
#include "parser/CardTypes.h"
#include "import/TaughtLayoutStore.h"
#include "parser/current/MessageFormats.h"
#include "platform/DebugOutput.h"
#include "platform/FixedText.h"
#include "platform/TextConvert.h"
#include "store/ExpenseDAO.h"
#include "store/UserCards.h"
#include "tools/CommandRegistry.h"

#include "tools/JsonText.h"
#include "tools/StoreCommand.h"

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kSummary =
    "Check card messages against the parser: why a message was or was not recognised";

constexpr const char* kDetails =
    "Runs card messages through the parser that QuilletWatch and QuilletBook use. This is how to\n"
    "find out why a message of yours was or was not recognised as a card payment.\n"
    "\n"
    "Reads standard input, one message per line, as JSON:\n"
    "  {\"sender\": \"15881788\", \"body\": \"[KB카드]홍길동님 03/02 13:05 스타벅스 5,000원 사용\"}\n"
    "and writes one JSON line per input line, in the same order:\n"
    "  {\"accepted\":false}                      not a card payment message\n"
    "  {\"accepted\":true,\"cardType\":4,\"cardName\":\"KB카드\",\"expenseType\":0,\n"
    "   \"amount\":5000,\"storeName\":\"스타벅스\",\"message\":\"...\"}\n"
    "  {\"error\":\"...\"}                         the line could not be read\n"
    "expenseType is 0 for a payment and 1 for a cancellation. The sender is cut to 29 and the\n"
    "body to 199 UTF-16 code units, as the phone's message store keeps them.\n"
    "Add --trace to see on standard error the parser's trace lines for each message: what is\n"
    "left of the text once a trailing \"[FW]\" is removed and, for some issuers, the amount word.\n"
    "\n"
    "--formats current also recognises the texts issuers send today (the option \"최신 카드문자\n"
    "형식 인식\" of the settings). Each accepted line then says which rules took it,\n"
    "\"format\":\"classic\" (the 2010 rules, always asked first) or \"format\":\"current\", and each\n"
    "rejected line of a card issuer's number says why in \"reason\". An overseas approval without an\n"
    "amount in won is accepted with amount 0. To report a text that is not recognised, send the\n"
    "output of --formats current --trace for it, with your name in it masked.\n"
    "\n"
    "--db PATH reads a data.db as the programs do: its option \"최신 카드문자 형식 인식\" (unless\n"
    "--formats is given) and the layouts taught with `quillet layouts teach`, which are asked after\n"
    "the 2010 rules and before today's; a line they take says \"format\":\"taught\" and\n"
    "\"layout\" names the layout.\n"
    "Exit status: 0 when every line was read, 1 when any line gave an error.";

// The answer to one input line. The JSON is read by simdjson (its DOM parser validates the whole
// line, as a strict reader must, at a fraction of a microsecond); only a line it refuses goes to
// the slower nlohmann::json, the reader the command always had, which has the last word. The
// answer is written straight into the output, escaped as nlohmann::json escaped it.
class LineAnswerer {
public:
    LineAnswerer(MessageFormats formats, const TaughtLayouts& layouts, std::map<std::int32_t, std::string> userCards)
        : formats_(formats), layouts_(layouts), userCards_(std::move(userCards))
    {
    }

    // Writes the answer line (without its line feed) to out; false when the line could not be read.
    bool answer(std::string_view line, std::size_t lineNumber, std::string& out)
    {
        std::string_view sender, body;
        const char* problem = readMessage(line, sender, body);
        if (problem) {
            appendError(out, lineNumber, problem);
            return false;
        }

        StoredMessage stored{};
        copyText(stored.sender, toUtf16(sender));
        copyText(stored.body, toUtf16(body));
        const ReceivedMessage message(stored);
        ExpenseRecord record{};
        ParseOutcome outcome;
        if (parseWithFormats(parser_, message, record, formats_, &outcome, layouts_.empty() ? nullptr : &layouts_) != 1) {
            out += R"({"accepted":false)";
            const std::u16string_view number = message.sender();
            if (formats_ == MessageFormats::Current && (issuerForSender(number) || outcome.rejection != Rejection::UnknownSender)) {
                out += R"(,"reason":)";
                appendJsonString(out, toUtf8(rejectionReason(outcome)));
            }
            out += '}';
            return true;
        }
        out += R"({"accepted":true,"cardType":)";
        appendNumber(out, record.cardType);
        out += R"(,"cardName":)";
        appendJsonString(out, cardNameOf(record.cardType));
        out += R"(,"expenseType":)";
        appendNumber(out, record.expenseType);
        out += R"(,"amount":)";
        appendNumber(out, record.amount);
        out += R"(,"storeName":)";
        appendJsonString(out, toUtf8(textOf(record.storeName)));
        out += R"(,"message":)";
        appendJsonString(out, toUtf8(textOf(record.message)));
        if (outcome.acceptedBy == AcceptedBy::Taught) {
            out += R"(,"format":"taught","layout":)";
            appendJsonString(out, toUtf8(outcome.layoutName));
        } else if (formats_ == MessageFormats::Current) {
            out += outcome.acceptedBy == AcceptedBy::Current ? R"(,"format":"current")" : R"(,"format":"classic")";
        }
        out += '}';
        return true;
    }

private:
    // The card table's name, or a card the user added when teaching a layout.
    std::string cardNameOf(std::int32_t cardType) const
    {
        if (const auto user = userCards_.find(cardType); user != userCards_.end())
            return user->second;
        return toUtf8(cardTypeName(cardType));
    }

    // Why a message of a card issuer's number was not taken.
    static std::u16string_view rejectionReason(const ParseOutcome& outcome)
    {
        if (outcome.rejection == Rejection::UnknownSender)
            return u"not in a 2010 shape of this number's issuer";
        return rejectionText(outcome.rejection);
    }

    // The sender and body texts of the line, or what is wrong with it. Of a member named twice,
    // the last counts.
    const char* readMessage(std::string_view line, std::string_view& sender, std::string_view& body)
    {
        // The reader looks a little past the end of its input; the line is copied where it may.
        if (padded_.size() < line.size() + simdjson::SIMDJSON_PADDING)
            padded_.resize(line.size() + simdjson::SIMDJSON_PADDING);
        std::copy(line.begin(), line.end(), padded_.begin());
        // As deep as the line could nest: no depth limit turns valid JSON away.
        if (line.size() > json_.capacity()) {
            const std::size_t room = std::max(line.size(), kInitialCapacity);
            if (json_.allocate(room, room) != simdjson::SUCCESS)
                return readLeniently(line, sender, body);
        }

        simdjson::dom::element document;
        if (json_.parse(padded_.data(), line.size(), false).get(document) != simdjson::SUCCESS)
            return readLeniently(line, sender, body);
        simdjson::dom::object object;
        if (document.get_object().get(object) != simdjson::SUCCESS)
            return "expected an object with \"sender\" and \"body\"";
        bool haveSender = false, haveBody = false;
        for (const simdjson::dom::key_value_pair member : object) {
            if (member.key == "sender")
                haveSender = member.value.get_string().get(sender) == simdjson::SUCCESS;
            else if (member.key == "body")
                haveBody = member.value.get_string().get(body) == simdjson::SUCCESS;
        }
        if (!haveSender)
            return "\"sender\" is missing or is not a text";
        if (!haveBody)
            return "\"body\" is missing or is not a text";
        return nullptr;
    }

    // A line simdjson refuses is read again as the command always read it, with nlohmann::json,
    // which takes a few things simdjson does not: a byte order mark, an integer beyond 64 bits,
    // a NUL byte ending the text. So a line is refused exactly when it always was.
    const char* readLeniently(std::string_view line, std::string_view& sender, std::string_view& body)
    {
        const auto input = nlohmann::ordered_json::parse(line, nullptr, /*allow_exceptions=*/false);
        if (input.is_discarded())
            return "not valid JSON";
        if (!input.is_object())
            return "expected an object with \"sender\" and \"body\"";
        const auto senderMember = input.find("sender");
        const auto bodyMember = input.find("body");
        if (senderMember == input.end() || !senderMember->is_string())
            return "\"sender\" is missing or is not a text";
        if (bodyMember == input.end() || !bodyMember->is_string())
            return "\"body\" is missing or is not a text";
        lenientSender_ = senderMember->get<std::string>();
        lenientBody_ = bodyMember->get<std::string>();
        sender = lenientSender_;
        body = lenientBody_;
        return nullptr;
    }

    static void appendNumber(std::string& out, std::int32_t value)
    {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        out.append(digits, end);
    }

    static void appendError(std::string& out, std::size_t lineNumber, std::string_view problem)
    {
        std::string text = "line " + std::to_string(lineNumber) + ": ";
        text += problem;
        out += R"({"error":)";
        appendJsonString(out, text);
        out += '}';
    }

    simdjson::dom::parser json_;
    std::vector<char> padded_;
    std::string lenientSender_, lenientBody_;
    CardSmsParser parser_;
    MessageFormats formats_;
    const TaughtLayouts& layouts_;
    std::map<std::int32_t, std::string> userCards_;

    static constexpr std::size_t kInitialCapacity = 64 * 1024;
};

// Calls back with every line of the stream (without its line feed), as std::getline splits them: a
// last line without a line feed counts, nothing after the last line feed does. False on a read
// error.
template <class LineHandler>
bool forEachLine(std::FILE* stream, LineHandler&& handle)
{
    std::vector<char> chunk(1 << 20);
    std::string carried; // the start of a line that the chunk ended in
    std::size_t got;
    while ((got = std::fread(chunk.data(), 1, chunk.size(), stream)) > 0) {
        const char* from = chunk.data();
        const char* const end = from + got;
        while (const char* feed = static_cast<const char*>(std::memchr(from, '\n', static_cast<std::size_t>(end - from)))) {
            if (carried.empty()) {
                handle(std::string_view(from, static_cast<std::size_t>(feed - from)));
            } else {
                carried.append(from, feed);
                handle(std::string_view(carried));
                carried.clear();
            }
            from = feed + 1;
        }
        carried.append(from, end);
    }
    if (!carried.empty())
        handle(std::string_view(carried));
    return !std::ferror(stream);
}

struct ParseOptions {
    bool trace = false;
    std::string formats; // empty: data.db's option with --db, else classic
    std::string database;
};

int runParse(const ParseOptions& options)
{
    // Traces go to stderr only when asked for; otherwise they are swallowed so that stderr
    // stays quiet.
    setDebugSink(commandSink(options.trace));

    MessageFormats formats = formatsFromName(options.formats).value_or(MessageFormats::Classic);
    TaughtLayouts layouts;
    std::map<std::int32_t, std::string> userCards;
    if (!options.database.empty()) {
        const int read = withDataDb("parse", options.database, options.trace, [&](ExpenseDAO& store) {
            if (!loadTaughtLayouts(store, layouts) ||
                !UserCards(store).list([&](const UserCard& card) { userCards[card.cardType] = toUtf8(card.name); }))
                return commandFailure("parse", options.database + ": its taught layouts could not be read");
            if (options.formats.empty())
                formats = formatsOfOption(store.getTodaysFormats());
            return 0;
        });
        if (read != 0)
            return read;
    }

    LineAnswerer answerer(formats, layouts, std::move(userCards));
    bool allRead = true;
    std::size_t lineNumber = 0;
    std::string output;
    const bool readAll = forEachLine(stdin, [&](std::string_view line) {
        allRead = answerer.answer(line, ++lineNumber, output) && allRead;
        output.push_back('\n');
        // Written in large pieces; the answers of a broken run up to then are out.
        if (output.size() >= (1 << 16)) {
            std::fwrite(output.data(), 1, output.size(), stdout);
            output.clear();
        }
    });
    std::fwrite(output.data(), 1, output.size(), stdout);
    if (std::fflush(stdout) != 0)
        return 1;
    return allRead && readAll ? 0 : 1;
}

const CommandRegistration registration([](CLI::App& app) {
    CLI::App* command = app.add_subcommand("parse", kSummary);
    command->footer(kDetails);
    auto options = std::make_shared<ParseOptions>();
    command->add_flag("--trace", options->trace, "Write the parser's trace lines to standard error");
    command->add_option("--formats", options->formats,
                        "classic: the 2010 rules (default without --db); current: also today's texts")
        ->check(CLI::IsMember({"classic", "current"}));
    command->add_option("--db", options->database, "a data.db whose option and taught layouts to apply");
    command->callback([options]() { commandExitStatus() = runParse(*options); });
});

} // namespace
