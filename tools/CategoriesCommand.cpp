// quillet categories and quillet rules: the user's list of categories and the rules that give
// expenses their category, through the same store operations the book uses.

#include "categories/CategoryNames.h"
#include "import/TaughtLayoutStore.h"
#include "platform/DebugOutput.h"
#include "platform/TextConvert.h"
#include "store/CategoryRules.h"
#include "store/DatabaseCheck.h"
#include "store/ExpenseCategories.h"
#include "store/ExpenseDAO.h"
#include "tools/CommandRegistry.h"
#include "tools/StoreCommand.h"
#include "tools/TextTable.h"

#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>

namespace {

// The exit status of an edit, with its reason on stderr when it was not done.
int reportEdit(const std::string& command, const CategoryEdit& edit)
{
    // There is no default label: Done returns 0, and Failed breaks out of the switch to the
    // general message below, which a value outside the enumeration would reach as well.
    switch (edit.status) {
    case CategoryEdit::Status::Done: return 0;
    case CategoryEdit::Status::NotFound:
        // The store may say NotFound without a reason; the fixed words keep the line on stderr
        // from ending in nothing. Refused, below, passes its reason on as it stands.
        return commandFailure(command, edit.problem.empty() ? std::string("not found") : toUtf8(edit.problem));
    case CategoryEdit::Status::Refused: return commandFailure(command, toUtf8(edit.problem));
    case CategoryEdit::Status::Failed: break;
    }
    return commandFailure(command, "data.db refused the change (run with --trace to see why)");
}

// An empty optional means the read failed and gives a failure status; an empty list is a success
// that still prints 미분류.
int listCategories(ExpenseDAO& store)
{
    const std::optional<std::vector<CategoryEntry>> list = ExpenseCategories(store).categories();
    if (!list)
        return commandFailure("categories list", "the categories could not be read (run with --trace to see why)");
    for (const CategoryEntry& category : *list)
        std::printf("%s\n", toUtf8(category.name).c_str());
    // This name comes from the constant and not from the list just read, so it is the last line
    // whatever the user has added or removed.
    std::printf("%s\n", toUtf8(kUncategorised).c_str());
    return 0;
}

// The callbacks run while the command line is parsed, after this function has returned. So the
// options and each argument live in shared pointers that the callbacks capture by value; a local
// variable would be gone by the time CLI11 writes to it.
void addCategoriesCommand(CLI::App& app)
{
    auto options = std::make_shared<DataDbOptions>();
    // The four subcommands share this one options object, so each opens the data.db named on the
    // categories command itself.
    CLI::App* categories = addDataDbCommand(app, "categories", "The categories expenses are sorted into", *options);
    categories->require_subcommand(1);
    categories->footer("An expense of a removed category becomes 미분류, and the rules and learned shops of that\n"
                       "category go with it. A renamed category keeps its expenses, rules and learned shops.");

    CLI::App* list = categories->add_subcommand("list", "The categories, one a line, in the order the book shows them");
    list->callback([options] { commandExitStatus() = withDataDb("categories list", *options, listCategories); });

    auto addName = std::make_shared<std::string>();
    CLI::App* add = categories->add_subcommand("add", "Add a category at the end of the list");
    add->add_option("NAME", *addName, "the new category")->required();
    // The outer lambda keeps the shared pointers alive; the inner one may capture by reference
    // because withDataDb runs it before returning.
    add->callback([options, addName] {
        commandExitStatus() = withDataDb("categories add", *options, [&](ExpenseDAO& store) {
            return reportEdit("categories add", ExpenseCategories(store).addCategory(toUtf16(*addName)));
        });
    });

    auto names = std::make_shared<std::vector<std::string>>();
    CLI::App* rename = categories->add_subcommand("rename", "Rename a category: rename OLD NEW");
    // Both names go into one vector, old name first. With expected(2) the parser rejects any other
    // number of values, which is what makes the reads of elements 0 and 1 in the callback valid.
    rename->add_option("OLD NEW", *names, "the category and its new name")->required()->expected(2);
    rename->callback([options, names] {
        commandExitStatus() = withDataDb("categories rename", *options, [&](ExpenseDAO& store) {
            return reportEdit("categories rename",
                              ExpenseCategories(store).renameCategory(toUtf16((*names)[0]), toUtf16((*names)[1])));
        });
    });

    auto removeName = std::make_shared<std::string>();
    CLI::App* remove = categories->add_subcommand("remove", "Remove a category; its expenses become 미분류");
    remove->add_option("NAME", *removeName, "the category")->required();
    remove->callback([options, removeName] {
        commandExitStatus() = withDataDb("categories remove", *options, [&](ExpenseDAO& store) {
            // The edit is kept in a variable because reportEdit reduces it to an exit status, and
            // the number of expenses moved is still needed for the message. That message is
            // printed only for an edit that was done.
            const CategoryEdit edit = ExpenseCategories(store).removeCategory(toUtf16(*removeName));
            if (edit.done())
                std::printf("%d건이 미분류가 되었습니다.\n", edit.changed);
            return reportEdit("categories remove", edit);
        });
    });
}

// ---- rules ----

struct RuleOptions {
    // An empty text means the option was not given, for the three shop conditions and for the card
    // alike.
    std::string shopIs;
    std::string shopContains;
    std::string shopMatches;
    std::string card;
    // Optional, unlike the texts, so that an explicit 0 can be told from an option left out.
    std::optional<std::int64_t> least;
    std::optional<std::int64_t> most;
    std::string category;
};

int listRules(ExpenseDAO& store)
{
    const std::optional<std::vector<UserRule>> rules = CategoryRules(store).rules();
    if (!rules)
        return commandFailure("rules list", "the rules could not be read (run with --trace to see why)");
    TextTable table;
    table.addColumn("번호", TextTable::Align::Right);
    table.addColumn("조건", TextTable::Align::Left);
    table.addColumn("분류", TextTable::Align::Left);
    // The number in the first column is the id that `rules remove` takes. A rule holds its card as
    // a type number, so the name is looked up for the description; a rule without a card passes an
    // empty name.
    for (const UserRule& rule : *rules)
        table.addRow({std::to_string(rule.id),
                      toUtf8(CategoryRules::describe(rule, rule.card ? cardNameOfType(store, *rule.card) : u"")),
                      toUtf8(rule.category)});
    std::fputs(table.render().c_str(), stdout);
    return 0;
}

// The rule the options describe but its card, which data.db may name; nothing after a message on
// stderr.
std::optional<UserRule> ruleOf(const RuleOptions& options)
{
    UserRule rule;
    int shopConditions = 0;
    // Pointers to the texts avoid copying them. The loop does not stop at the first text: with two
    // given, the later overwrites the earlier in the rule, but the count reaches 2 and the rule is
    // dropped below.
    for (const auto& [text, condition] : {std::pair{&options.shopIs, ShopCondition::Is},
                                          std::pair{&options.shopContains, ShopCondition::Contains},
                                          std::pair{&options.shopMatches, ShopCondition::Matches}})
        if (!text->empty()) {
            rule.shopCondition = condition;
            rule.shopText = toUtf16(*text);
            ++shopConditions;
        }
    // A count of 0 passes, since a rule may rest on its card or amount alone.
    if (shopConditions > 1) {
        commandFailure("rules add", "give one of --shop-is, --shop-contains and --shop-matches");
        return std::nullopt;
    }
    // A missing end is filled in: --min 10000 alone gives 10000 to the largest 64-bit value, --max
    // 5000 alone gives 0 to 5000. With neither, the amount stays unset and is no condition.
    if (options.least || options.most)
        rule.amount = AmountRange{options.least.value_or(0),
                                  options.most.value_or(std::numeric_limits<std::int64_t>::max())};
    rule.category = toUtf16(options.category);
    return rule;
}

void addRulesCommand(CLI::App& app)
{
    auto options = std::make_shared<DataDbOptions>();
    CLI::App* rules = addDataDbCommand(app, "rules", "The user's rules that give expenses their category", *options);
    rules->require_subcommand(1);
    rules->footer("When an expense is stored, the first that answers gives its category: the rules (a shop's\n"
                  "whole name before a part of it, a part before a pattern, then card and amount rules), the\n"
                  "category the user last gave the shop, the brand table, else 미분류. The user's own choice\n"
                  "for an expense is never overwritten.");

    CLI::App* list = rules->add_subcommand("list", "The rules with their numbers");
    list->callback([options] { commandExitStatus() = withDataDb("rules list", *options, listRules); });

    auto addOptions = std::make_shared<RuleOptions>();
    CLI::App* add = rules->add_subcommand("add", "Add a rule: conditions (all must hold) and the category it gives");
    add->add_option("--shop-is", addOptions->shopIs, "the shop's whole name");
    add->add_option("--shop-contains", addOptions->shopContains, "a part of the shop's name");
    add->add_option("--shop-matches", addOptions->shopMatches, "a pattern of the shop's name (* any run, ? one)");
    add->add_option("--card", addOptions->card, "the card by its name (the card table's, or one added for a taught layout)");
    add->add_option("--min", addOptions->least, "the least amount in won (inclusive)");
    add->add_option("--max", addOptions->most, "the largest amount in won (inclusive)");
    add->add_option("--category", addOptions->category, "the category the rule gives")->required();
    add->callback([options, addOptions] {
        // Done before data.db is opened, so contradictory shop options fail without touching the
        // file. ruleOf has already written the reason, which leaves only the exit status to set
        // here.
        std::optional<UserRule> rule = ruleOf(*addOptions);
        if (!rule) {
            commandExitStatus() = 1;
            return;
        }
        commandExitStatus() = withDataDb("rules add", *options, [&](ExpenseDAO& store) {
            // A card of the card table, or one the user added for a taught layout.
            if (!addOptions->card.empty()) {
                // This waits for the open store because the user's own cards are kept there. An
                // unknown name must end the command here: going on with the card unset would add a
                // rule that applies to more expenses than was asked.
                rule->card = knownCardType(store, toUtf16(addOptions->card));
                if (!rule->card)
                    return commandFailure("rules add", "unknown card '" + addOptions->card + "'");
            }
            const CategoryEdit edit = CategoryRules(store).addRule(*rule);
            // The id stands alone on stdout, so a script can hand it to `rules remove`.
            if (edit.done())
                std::printf("%lld\n", static_cast<long long>(edit.id));
            return reportEdit("rules add", edit);
        });
    });

    auto removeId = std::make_shared<std::int64_t>(0);
    CLI::App* remove = rules->add_subcommand("remove", "Remove a rule by its number");
    remove->add_option("ID", *removeId, "the rule's number (rules list)")->required();
    remove->callback([options, removeId] {
        commandExitStatus() = withDataDb("rules remove", *options, [&](ExpenseDAO& store) {
            return reportEdit("rules remove", CategoryRules(store).removeRule(*removeId));
        });
    });

    auto dryRun = std::make_shared<bool>(false);
    CLI::App* apply = rules->add_subcommand(
        "apply", "Ask the rules, the learned shops and the brand table again for every expense whose\n"
                 "category was set automatically (the user's own choices stay)");
    apply->add_flag("--dry-run", *dryRun, "only say how many would change");
    apply->callback([options, dryRun] {
        commandExitStatus() = withDataDb("rules apply", *options, [&](ExpenseDAO& store) {
            ExpenseCategories categories(store);
            // The dry run returns from this branch, before reapplyRules can be reached. An empty
            // count is a failed read, while a count of 0 is a normal answer.
            if (*dryRun) {
                const std::optional<int> count = categories.countReapplyChanges();
                if (!count)
                    return commandFailure("rules apply", "the expenses could not be read (run with --trace to see why)");
                std::printf("%d건의 분류가 바뀝니다.\n", *count);
                return 0;
            }
            const CategoryEdit edit = categories.reapplyRules();
            if (edit.done())
                std::printf("%d건의 분류가 바뀌었습니다.\n", edit.changed);
            return reportEdit("rules apply", edit);
        });
    });
}

// Nothing uses this object by name. Its constructor adds the lambda to registeredCommands() during
// static initialisation, and the lambda runs later, when the CLI is built.
const CommandRegistration registration([](CLI::App& app) {
    addCategoriesCommand(app);
    addRulesCommand(app);
});

} // namespace
