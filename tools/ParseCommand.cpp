// quillet parse: runs card messages through the same parser as QuilletWatch and QuilletBook.
// One JSON object per input line, one JSON object per output line, in order.

#include "parser/CardSmsParser.h"
#include "parser/CardTypes.h"
#include "platform/DebugOutput.h"
#include "platform/FixedText.h"
#include "platform/TextConvert.h"
#include "tools/CommandRegistry.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

namespace {

using Json = nlohmann::ordered_json;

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
    "Exit status: 0 when every line was read, 1 when any line gave an error.";

std::string dump(const Json& value)
{
    // Replace rather than throw on text that is not valid UTF-8; toUtf8 never produces any, but a
    // broken output line is better than an aborted run.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<std::string> textMember(const Json& object, const char* name)
{
    const auto it = object.find(name);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

// The output line for one input line; false when the line could not be read.
bool parseLine(const CardSmsParser& parser, const std::string& line, std::size_t lineNumber,
               std::string& output)
{
    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    const Json input = Json::parse(line, nullptr, /*allow_exceptions=*/false);
    if (input.is_discarded()) {
        output = dump(Json{{"error", where + "not valid JSON"}});
        return false;
    }
    if (!input.is_object()) {
        output = dump(Json{{"error", where + "expected an object with \"sender\" and \"body\""}});
        return false;
    }
    const std::optional<std::string> sender = textMember(input, "sender");
    const std::optional<std::string> body = textMember(input, "body");
    if (!sender || !body) {
        output = dump(Json{{"error", where + "\"" + (sender ? "body" : "sender") +
                                         "\" is missing or is not a text"}});
        return false;
    }

    StoredMessage message{};
    copyText(message.sender, toUtf16(*sender));
    copyText(message.body, toUtf16(*body));
    ExpenseRecord record{};
    if (parser.parseMessage(message, record) != 1) {
        output = dump(Json{{"accepted", false}});
        return true;
    }
    Json result;
    result["accepted"] = true;
    result["cardType"] = record.cardType;
    result["cardName"] = toUtf8(cardTypeName(record.cardType));
    result["expenseType"] = record.expenseType;
    result["amount"] = record.amount;
    result["storeName"] = toUtf8(textOf(record.storeName));
    result["message"] = toUtf8(textOf(record.message));
    output = dump(result);
    return true;
}

int runParse(bool trace)
{
    // Traces go to stderr only when asked for; otherwise they are swallowed so that stderr
    // stays quiet.
    setDebugSink(trace ? standardErrorSink() : DebugSink([](std::u16string_view) {}));

    std::ios::sync_with_stdio(false);
    const CardSmsParser parser;
    bool allRead = true;
    std::string line;
    std::string output;
    for (std::size_t lineNumber = 1; std::getline(std::cin, line); ++lineNumber) {
        allRead = parseLine(parser, line, lineNumber, output) && allRead;
        output.push_back('\n');
        std::fwrite(output.data(), 1, output.size(), stdout);
    }
    if (std::fflush(stdout) != 0)
        return 1;
    return allRead && !std::cin.bad() ? 0 : 1;
}

const CommandRegistration registration([](CLI::App& app) {
    CLI::App* command = app.add_subcommand("parse", kSummary);
    command->footer(kDetails);
    auto trace = std::make_shared<bool>(false);
    command->add_flag("--trace", *trace, "Write the parser's trace lines to standard error");
    command->callback([trace]() { commandExitStatus() = runParse(*trace); });
});

} // namespace
