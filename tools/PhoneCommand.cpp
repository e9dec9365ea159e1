// quillet phone: the phone's side of the message store. It makes message-store volumes, delivers
// received messages into them as the phone does (so that a running QuilletWatch is told of each),
// and lists a volume's messages as the programs read them.

#include "msgstore/MessageStore.h"
#include "phonesync/ReceivedIdentity.h"
#include "platform/DebugOutput.h"
#include "platform/DevicePath.h"
#include "platform/FixedText.h"
#include "platform/PrivateFiles.h"
#include "platform/ReceiveTime.h"
#include "platform/TextConvert.h"
#include "tools/CommandRegistry.h"
#include "tools/PhoneLinkCommand.h"
#include "tools/PhoneSyncCommand.h"
#include "volume/PhoneInbox.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kSummary = "Play the phone: make a message-store volume, deliver SMS into it, list it";

constexpr const char* kDetails =
    "A message-store volume is the file in which the phone keeps received SMS; QuilletWatch and\n"
    "QuilletBook read it at <device root>/My Storage/MMS/mms.edb (T*OMNIA II) or\n"
    "<device root>/Mits Store/MMS/mms.edb (T*OMNIA), the device root being QUILLET_DEVICE_ROOT or\n"
    "else the programs' own folder.\n"
    "Exit status: 0 on success, 1 with a message on standard error otherwise.";

// Only the wording for messages and help. What is accepted is decided by parseReceiveTime, so
// changing one means changing the other.
constexpr const char* kTimeShape = "YYYY/MM/DD HH:MM:SS";

// Gives back the failing exit status, so a run function can end with "return failWith(...)".
// readDeliveries calls it for the message alone and reads on.
int failWith(const std::string& message)
{
    std::fprintf(stderr, "quillet phone: %s\n", message.c_str());
    return 1;
}

// The code may be an errno value: runCreate compares it with EEXIST and runDeliver passes EIO.
std::string volumeError(const std::string& path, int code)
{
    return path + ": " + edbErrorText(code);
}

// "YYYY/MM/DD HH:MM:SS" exactly, with a date the calendar has.
std::optional<std::uint64_t> parseReceiveTime(const std::string& text)
{
    return fileTimeOfStoreTime(toUtf16(text));
}

// ---- create -------------------------------------------------------------------------------------

int runCreate(const std::string& path)
{
    // A bare file name such as "mms.edb" has an empty parent; no folder is made then and
    // folderError stays clear.
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    std::error_code folderError;
    if (!parent.empty())
        makePrivateFolders(parent, folderError);
    if (folderError)
        return failWith(parent.string() + ": cannot make the folder (" + folderError.message() + ")");
    int error = 0;
    if (!createInboxVolume(path, error))
        return failWith(volumeError(path, error) + (error == EEXIST ? "; a volume is never made over a file" : ""));
    return 0;
}

// ---- deliver ------------------------------------------------------------------------------------

struct DeliverOptions {
    // The optional members tell an option that was not given from one that was, which the checks
    // at the start of runDeliver depend on.
    std::string path;
    std::optional<std::string> sender;
    std::optional<std::string> body;
    std::optional<std::string> time;
    bool jsonl = false;
};

// One message ready to be stored. Both the command-line options and the --jsonl lines are turned
// into this, so the delivery loop has a single kind of input.
struct Delivery {
    std::u16string sender;
    std::u16string body;
    std::optional<std::uint64_t> receivedAt; // now when absent
};

// A missing member and one of another type give the same empty result: {"sender": 15881788},
// without quotes round the number, counts as no sender.
std::optional<std::string> textMember(const Json& object, const char* name)
{
    const auto it = object.find(name);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

// One line of --jsonl; an error text when the line cannot be delivered.
std::optional<std::string> readDeliveryLine(const std::string& line, Delivery& delivery)
{
    const Json input = Json::parse(line, nullptr, /*allow_exceptions=*/false);
    if (input.is_discarded() || !input.is_object())
        return "expected a JSON object with \"sender\", \"body\" and optionally \"time\"";
    const std::optional<std::string> sender = textMember(input, "sender");
    const std::optional<std::string> body = textMember(input, "body");
    // With both members missing, the sender is the one named.
    if (!sender || !body)
        return std::string("\"") + (sender ? "body" : "sender") + "\" is missing or is not a text";
    delivery.sender = toUtf16(*sender);
    delivery.body = toUtf16(*body);
    // Presence is tested apart from the value, so that a line without "time" means now, while
    // "time": null or a malformed text is an error and does not quietly become now.
    if (input.contains("time")) {
        const std::optional<std::string> time = textMember(input, "time");
        delivery.receivedAt = time ? parseReceiveTime(*time) : std::nullopt;
        if (!delivery.receivedAt)
            return std::string("malformed \"time\": expected \"") + kTimeShape + "\"";
    }
    // Empty means success here: the optional holds the error, not the result.
    return std::nullopt;
}

// Every line is checked before the first is delivered: a bad line delivers nothing.
bool readDeliveries(std::istream& input, std::vector<Delivery>& deliveries)
{
    bool allRead = true;
    std::string line;
    for (std::size_t lineNumber = 1; std::getline(input, line); ++lineNumber) {
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        Delivery delivery;
        // Reading goes on after a bad line so that one run reports all of them. The entry pushed
        // for it may be half filled, so the list may be used only when the result is true.
        if (const std::optional<std::string> error = readDeliveryLine(line, delivery)) {
            failWith("line " + std::to_string(lineNumber) + ": " + *error);
            allRead = false;
        }
        deliveries.push_back(std::move(delivery));
    }
    // getline ends the loop both at the end of the input and on a read error; bad() picks out the
    // error, so that a list cut short by it is not delivered.
    return allRead && !input.bad();
}

// Checks the options, collects the messages, and only then opens the volume: a malformed time or
// line is refused before the volume is touched.
int runDeliver(const DeliverOptions& options)
{
    if (options.jsonl && (options.sender || options.body || options.time))
        return failWith("--jsonl takes the messages from standard input, not from --sender, --body or --time");
    if (!options.jsonl && (!options.sender || !options.body))
        return failWith("deliver needs --sender and --body, or --jsonl");

    std::vector<Delivery> deliveries;
    if (options.jsonl) {
        // The lines at fault have already been reported one by one; this adds the outcome.
        if (!readDeliveries(std::cin, deliveries))
            return failWith("nothing delivered");
    } else {
        Delivery delivery{toUtf16(*options.sender), toUtf16(*options.body), std::nullopt};
        if (options.time) {
            delivery.receivedAt = parseReceiveTime(*options.time);
            if (!delivery.receivedAt)
                return failWith("malformed --time \"" + *options.time + "\": expected \"" + kTimeShape + "\"");
        }
        deliveries.push_back(std::move(delivery));
    }

    InboxWriter inbox;
    int error = 0;
    if (!inbox.open(options.path, error))
        return failWith(volumeError(options.path, error));
    for (std::size_t i = 0; i < deliveries.size(); ++i) {
        const Delivery& delivery = deliveries[i];
        // The time is settled once per message and kept in sms, so the identity and the stored
        // record are made from the same moment. Messages without a time each take the clock at
        // their own turn.
        const IncomingSms sms{delivery.sender, delivery.body, delivery.receivedAt.value_or(fileTimeNow())};
        // The identity a backup of the same message will have: the moment the local time given stands
        // for, to the second.
        const std::optional<MessageIdentity> identity = identityOfLocalRecord(sms);
        // A message for which no identity can be made is still delivered, just without one. On
        // failure i is the number already delivered: failing at the third of five gives "delivered
        // 2 of 5", and the loop does not take those two back.
        if (!(identity ? inbox.deliver(sms, *identity) : inbox.deliver(sms)))
            return failWith(volumeError(options.path, EIO) + "; delivered " + std::to_string(i) + " of " +
                            std::to_string(deliveries.size()));
    }
    return 0;
}

// ---- list ---------------------------------------------------------------------------------------

std::string dump(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

// The messages are read through the message-store module itself, as the programs read them: the
// volume's folder becomes the device root and its file name the device path.
int runList(const std::string& path, bool trace)
{
    // Opened first for its error code, which can be put into words; StartDB below tells no more
    // than success or failure.
    InboxWriter check;
    int error = 0;
    if (!check.open(path, error))
        return failWith(volumeError(path, error));
    std::error_code pathError;
    // Made absolute so that a bare file name also has a folder to serve as device root: "x.edb"
    // run in /tmp/a gives the root /tmp/a and the device path \x.edb.
    const std::filesystem::path absolute = std::filesystem::absolute(path, pathError);
    const std::u16string fileName = toUtf16(absolute.filename().string());
    // The module keeps 99 characters of a device path, and '\' separates device folders.
    if (pathError || fileName.size() > 98 || fileName.find(u'\\') != std::u16string::npos)
        return failWith(path + ": the file name must have at most 98 characters and no '\\' to be read as a volume");

    // The sink and the device root are set before StartDB, which is given a path relative to that
    // root.
    setDebugSink(commandSink(trace));
    setDeviceRoot(toUtf16(absolute.parent_path().string()));
    // The leading '\' and at most 98 characters of name make up the 99 allowed.
    const std::u16string devicePath = u"\\" + fileName;
    if (!StartDB(nullptr, devicePath.c_str()))
        return failWith(path + ": the message store could not open it");

    std::ios::sync_with_stdio(false);
    std::string output;
    if (OpenRecordSet()) {
        StoredMessage message{};
        while (ReadRecord(&message)) {
            Json line;
            line["messageTime"] = toUtf8(textOf(message.messageTime));
            line["sender"] = toUtf8(textOf(message.sender));
            line["body"] = toUtf8(textOf(message.body));
            // A line feed inside a body is escaped, so each message stays on one output line, and
            // invalid UTF-8 is replaced where the library's default would throw.
            output = dump(line);
            output.push_back('\n');
            std::fwrite(output.data(), 1, output.size(), stdout);
        }
    }
    CloseRecordSet();
    StopDB();
    // Output still buffered is written here; if that fails, the exit status is 1.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

const CommandRegistration registration([](CLI::App& app) {
    CLI::App* phone = app.add_subcommand("phone", kSummary);
    phone->footer(kDetails);
    // Exactly one subcommand must be given, so "quillet phone" alone is a usage error.
    phone->require_subcommand(1);

    // The options are bound by reference and filled in when the command line is parsed, after this
    // function has returned. The callback's copy of the shared pointer keeps the target alive
    // until then; a plain local would dangle. The same holds for deliver, listPath and trace
    // below.
    auto createPath = std::make_shared<std::string>();
    CLI::App* create = phone->add_subcommand("create", "Make a new, empty message-store volume (never over a file)");
    create->add_option("PATH", *createPath, "The volume file to make; missing folders are made")->required();
    create->callback([createPath]() { commandExitStatus() = runCreate(*createPath); });

    auto deliver = std::make_shared<DeliverOptions>();
    CLI::App* deliverCommand = phone->add_subcommand(
        "deliver", "Store received SMS in a volume as the phone does; a running QuilletWatch is told of each");
    // Only PATH is required here. Which of the other options go together depends on --jsonl, and
    // runDeliver checks that.
    deliverCommand->add_option("PATH", deliver->path, "The volume file")->required();
    deliverCommand->add_option("--sender", deliver->sender, "The sender's number, e.g. 15881788");
    deliverCommand->add_option("--body", deliver->body, "The message text");
    deliverCommand->add_option("--time", deliver->time, std::string("Receive time ") + kTimeShape + " (default: now)");
    deliverCommand->add_flag("--jsonl", deliver->jsonl,
                             "Read many messages from standard input, one JSON object a line: "
                             "{\"sender\": \"...\", \"body\": \"...\", \"time\": \"YYYY/MM/DD HH:MM:SS\"} "
                             "(time optional). A bad line delivers nothing");
    deliverCommand->callback([deliver]() { commandExitStatus() = runDeliver(*deliver); });

    auto listPath = std::make_shared<std::string>();
    auto trace = std::make_shared<bool>(false);
    CLI::App* list = phone->add_subcommand(
        "list", "Print every message as the programs read it, newest first: one JSON line each "
                "(messageTime, sender, body)");
    list->add_option("PATH", *listPath, "The volume file")->required();
    list->add_flag("--trace", *trace, "Write the message store's trace lines to standard error");
    list->callback([listPath, trace]() { commandExitStatus() = runList(*listPath, *trace); });

    // These are given the same parent command as create, deliver and list.
    addPhoneSyncCommand(*phone);
    addPhoneLinkCommand(*phone);
});

} // namespace
