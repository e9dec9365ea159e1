// quillet parse: runs card messages through the same parser as QuilletWatch and QuilletBook.
// One JSON object per input line, one JSON object per output line, in order.

#include "parser/CardSmsParser.h"
#include "parser/CardTypes.h"
#include "parser/current/IssuerFamily.h"
#include "parser/current/MessageFormats.h"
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
    "\n"
    "--formats current also recognises the texts issuers send today (the option \"최신 카드문자\n"
    "형식 인식\" of the settings). Each accepted line then says which rules took it,\n"
    "\"format\":\"classic\" (the 2010 rules, always asked first) or \"format\":\"current\", and each\n"
    "rejected line of a card issuer's number says why in \"reason\". An overseas approval without an\n"
    "amount in won is accepted with amount 0. To report a text that is not recognised, send the\n"
    "output of --formats current --trace for it, with your name in it masked.\n"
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

// Why a message of a card issuer's number was not taken.
std::u16string_view rejectionReason(const ParseOutcome& outcome)
{
    if (outcome.rejection == Rejection::UnknownSender)
        return u"not in a 2010 shape of this number's issuer";
    return rejectionText(outcome.rejection);
}

// The output line for one input line; false when the line could not be read.
bool parseLine(const CardSmsParser& parser, MessageFormats formats, const std::string& line,
               std::size_t lineNumber, std::string& output)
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
    ParseOutcome outcome;
    if (parseWithFormats(parser, message, record, formats, &outcome) != 1) {
        Json rejected{{"accepted", false}};
        const std::u16string_view sender = textOf(message.sender);
        if (formats == MessageFormats::Current && (issuerForSender(sender) || familyForSender(sender)))
            rejected["reason"] = toUtf8(rejectionReason(outcome));
        output = dump(rejected);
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
    if (formats == MessageFormats::Current)
        result["format"] = outcome.acceptedBy == AcceptedBy::Current ? "current" : "classic";
    output = dump(result);
    return true;
}

int runParse(bool trace, MessageFormats formats)
{
    // Traces go to stderr only when asked for; otherwise they are swallowed so that stderr
    // stays quiet.
    if (!trace)
        setDebugSink([](std::u16string_view) {});

    std::ios::sync_with_stdio(false);
    const CardSmsParser parser;
    bool allRead = true;
    std::string line;
    std::string output;
    for (std::size_t lineNumber = 1; std::getline(std::cin, line); ++lineNumber) {
        allRead = parseLine(parser, formats, line, lineNumber, output) && allRead;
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
    auto formats = std::make_shared<std::string>("classic");
    command->add_flag("--trace", *trace, "Write the parser's trace lines to standard error");
    command->add_option("--formats", *formats, "classic: the 2010 rules (default); current: also today's texts")
        ->check(CLI::IsMember({"classic", "current"}));
    command->callback([trace, formats]() {
        commandExitStatus() = runParse(*trace, formatsFromName(*formats).value_or(MessageFormats::Classic));
    });
});

} // namespace
