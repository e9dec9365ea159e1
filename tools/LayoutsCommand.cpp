// quillet layouts: the layouts taught from one example (등록한 형식): list, teach, delete, through
// the same teaching and store the book's teach view uses (import/TaughtLayoutStore.h).

#include "import/TaughtLayoutStore.h"
#include "parser/taught/SenderFamilyKey.h"
#include "platform/TextConvert.h"
#include "store/DatabaseCheck.h"
#include "store/ExpenseDAO.h"
#include "store/UnrecognisedTexts.h"
#include "tools/CommandRegistry.h"
#include "tools/StoreCommand.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// --db and --trace come with the command (DataDbOptions).
struct LayoutsOptions : DataDbOptions {
    // teach
    std::string sender, textFile, amount, shop, card, name;
    // False unless --cancellation is given; teach copies it into the request, so it belongs to the
    // layout and is not read from the example text.
    bool cancellation = false;
    // delete
    std::string deleteName;
};

// Returns the exit status 1 so that a caller can report and leave in one return statement.
int failWith(const std::string& message)
{
    std::fprintf(stderr, "quillet layouts: %s\n", message.c_str());
    return 1;
}

// All three subcommands reach data.db through here; the int that work returns is how list, teach
// and delete hand back their exit status.
int withStore(const LayoutsOptions& options, const std::function<int(ExpenseDAO&)>& work)
{
    return withDataDb("layouts", options, work);
}

// The lines are gathered in out and printed only once the whole read has succeeded, so a read that
// fails halfway puts the message on standard error and no partial list on standard output.
int listLayouts(ExpenseDAO& store)
{
    std::string out;
    const bool read = TaughtLayoutTable(store).list([&](const StoredLayout& stored) {
        TaughtLayout layout;
        // A layout whose stored data cannot be decoded still gets its line, with an empty pattern,
        // so its name stays visible and can be given to delete.
        const bool readable = layoutFromData(stored.data, layout);
        // ordered_json keeps the keys in the order written here; plain nlohmann::json would sort
        // them by name and change the output.
        nlohmann::ordered_json line = {{"name", toUtf8(stored.name)},
                                       {"senderFamily", toUtf8(stored.senderFamily)},
                                       {"cardType", stored.cardType},
                                       {"cardName", toUtf8(cardNameOfType(store, stored.cardType))},
                                       {"cancellation", stored.cancellation},
                                       {"created", toUtf8(stored.createdAt)},
                                       {"pattern", readable ? toUtf8(layoutPattern(layout)) : std::string()}};
        out += line.dump() + '\n';
    });
    if (!read)
        return failWith("the layouts could not be read (run with --trace to see why)");
    std::fputs(out.c_str(), stdout);
    return 0;
}

// The example text: the file's UTF-8 text, one line end at its end dropped (an editor adds it).
bool readExample(const std::string& path, std::string& text)
{
    // Binary mode keeps the bytes as they are on platforms that translate line ends, so the "\r\n"
    // test below sees what the file really holds.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // The two-character end is tested first because it also ends with '\n': the other order would
    // leave a '\r' in the example. Only one line end goes, so "a\n\n" becomes "a\n".
    if (text.ends_with("\r\n"))
        text.resize(text.size() - 2);
    else if (text.ends_with('\n'))
        text.pop_back();
    return !file.bad();
}

// The other unrecognised texts the layout takes: what storing them through the import will give.
void printTakenTexts(ExpenseDAO& store, const TaughtLayout& layout)
{
    std::vector<UnrecognisedText> rows;
    UnrecognisedTexts(store).list([&rows](const UnrecognisedText& row) { rows.push_back(row); });
    // Filled in the order of rows, so an index that textsTakenBy gives for texts also finds the
    // row with the receive time. Skipping or sorting entries in only one of the two would print
    // the wrong message.
    std::vector<SenderText> texts;
    for (const UnrecognisedText& row : rows)
        texts.push_back({row.sender, row.text});
    for (const std::size_t index : textsTakenBy(layout, texts))
        std::printf("takes\t%s\t%s\n", toUtf8(rows[index].receivedAt).c_str(), toUtf8(rows[index].sender).c_str());
}

// Reads and checks the example, builds the request, settles the name, then leaves both the
// teaching and the saving to teachAndSaveLayout. The file problems return before the store is used
// at all, and only the Saved result gives exit status 0.
int teach(ExpenseDAO& store, const LayoutsOptions& options)
{
    std::string text;
    if (!readExample(options.textFile, text))
        return failWith(options.textFile + ": cannot read the example text");
    // A broken byte would become U+FFFD and be kept in the layout as a fixed word no text has.
    if (toUtf8(toUtf16(text)) != text)
        return failWith(options.textFile + ": the example text is not UTF-8");
    LayoutRequest request;
    request.sender = toUtf16(options.sender);
    request.text = toUtf16(text);
    request.amountText = toUtf16(options.amount);
    request.shopText = toUtf16(options.shop);
    request.cardName = toUtf16(options.card);
    request.cancellation = options.cancellation;
    // An empty --name counts as none given. A given name is used unchanged and may come back as
    // NameTaken; otherwise the name is built from the card, a space and the sender's family key,
    // and freeLayoutName settles the final form. No value from it is reported as a failed read of
    // the layouts.
    if (!options.name.empty()) {
        request.name = toUtf16(options.name);
    } else {
        const std::optional<std::u16string> name =
            freeLayoutName(store, request.cardName + u" " + senderFamilyKey(request.sender));
        if (!name)
            return failWith("the layouts could not be read (run with --trace to see why)");
        request.name = *name;
    }
    const TeachSaveOutcome outcome = teachAndSaveLayout(store, request);
    // Problem carries a reason the user can act on by changing the example or its words, and
    // NameTaken asks for another name. Failed leaves the switch for the general message below,
    // which points to --trace.
    switch (outcome.result) {
    case TeachSaveResult::Saved:
        std::printf("saved\t%s\t%s\n", toUtf8(outcome.layout.name).c_str(), toUtf8(layoutPattern(outcome.layout)).c_str());
        // Runs only after the save and cannot change the outcome: the status stays 0 even when the
        // layout takes none of the kept texts.
        printTakenTexts(store, outcome.layout);
        return 0;
    case TeachSaveResult::Problem:
        return failWith(toUtf8(teachProblemText(outcome.problem)) + " (nothing saved)");
    case TeachSaveResult::NameTaken:
        return failWith("a layout named \"" + toUtf8(request.name) + "\" exists already; choose another --name (nothing saved)");
    case TeachSaveResult::Failed:
        break;
    }
    return failWith(options.database + ": the layout could not be saved (run with --trace to see why)");
}

// A name that matches no layout is an error with status 1, so deleting the same name twice
// succeeds once and then fails. Results other than Done and NotFound share the general message.
int deleteLayout(ExpenseDAO& store, const std::string& name)
{
    switch (TaughtLayoutTable(store).remove(toUtf16(name))) {
    case LayoutWrite::Done:
        std::printf("deleted\t%s\n", name.c_str());
        return 0;
    case LayoutWrite::NotFound:
        return failWith("no layout is named \"" + name + "\"");
    default:
        return failWith("the layout could not be deleted (run with --trace to see why)");
    }
}

// The options live in a shared_ptr because this lambda returns before the command line is parsed.
// CLI11 writes the parsed values into the fields later, and each callback holds its own copy of
// the pointer, so the fields outlive this scope; a plain local would leave dangling references.
const CommandRegistration registration([](CLI::App& app) {
    auto options = std::make_shared<LayoutsOptions>();
    CLI::App* layouts =
        addDataDbCommand(app, "layouts", "The layouts taught from one example (등록한 형식)", *options);
    // Exactly one of list, teach and delete must follow: `quillet layouts` alone is refused while
    // parsing, before a callback runs.
    layouts->require_subcommand(1);
    layouts->footer("A layout read from one example text takes the later texts of the same sender family that\n"
                    "have its fixed words and its amount, shop, date and time in the same places. The watcher,\n"
                    "the import and `quillet parse --db` apply the layouts after the 2010 rules and before\n"
                    "today's, with the option \"최신 카드문자 형식 인식\" on or off. A layout never takes a text\n"
                    "the built-in rules call a notice or a refusal.");

    CLI::App* list = layouts->add_subcommand("list", "One JSON line per layout, in the order they were taught");
    list->callback([options] { commandExitStatus() = withStore(*options, listLayouts); });

    CLI::App* teachCommand = layouts->add_subcommand(
        "teach", "Teach a layout from one example text; prints saved, its name and its pattern");
    teachCommand->footer("--amount and --shop are the words of the example that are its amount (\"12,000원\",\n"
                         "\"USD 12.50\") and its shop, exactly as the text has them. --card is a card of the\n"
                         "card table or a new name, added after its rows. After saved, one line \"takes\" per\n"
                         "unrecognised text the layout takes (its time and sender): `quillet import` stores them.\n"
                         "An example that gives no safe layout is refused with the reason, and nothing is saved.");
    // The required options are enforced by the parser, so teach does not test whether they were
    // given. --cancellation and --name may be missing, which leaves false and an empty string.
    teachCommand->add_option("--sender", options->sender, "the number the example came from")->required();
    teachCommand->add_option("--text-file", options->textFile, "a UTF-8 file holding the example text")->required();
    teachCommand->add_option("--amount", options->amount, "the amount as the text writes it")->required();
    teachCommand->add_option("--shop", options->shop, "the shop as the text writes it")->required();
    teachCommand->add_option("--card", options->card, "the card's name")->required();
    teachCommand->add_flag("--cancellation", options->cancellation, "its texts are cancellations");
    teachCommand->add_option("--name", options->name, "the layout's name (default: the card and the sender)");
    // teach needs the options besides the store, so a small lambda adapts it to the one-argument
    // function withStore expects; listLayouts needs only the store and is passed directly.
    teachCommand->callback([options] {
        commandExitStatus() = withStore(*options, [&](ExpenseDAO& store) { return teach(store, *options); });
    });

    CLI::App* remove = layouts->add_subcommand("delete", "Delete a layout by its name");
    remove->add_option("NAME", options->deleteName, "the layout's name")->required();
    remove->callback([options] {
        commandExitStatus() = withStore(*options, [&](ExpenseDAO& store) { return deleteLayout(store, options->deleteName); });
    });
});

} // namespace
