// quillet cards, bills and instalments: what each card will charge. `cards list|set|won` shows and
// sets each card's kind, payment day, usage period, 전월실적 target and exclusions, and enters the
// won amount of an overseas approval; `bills` gives each credit card's bill due in a month;
// `instalments` the instalment shares still to come. All through the cards' core (cards/) over
// data.db, as the book's 카드 청구 view reads them. --db goes before or after the subcommand.

#include "cards/IssuerPeriods.h"
#include "parser/CardTypes.h"
#include "platform/AmountFormat.h"
#include "platform/TextConvert.h"
#include "store/CardTables.h"
#include "store/ExpenseCategories.h"
#include "store/ExpenseDAO.h"
#include "store/UserCards.h"
#include "tools/CommandRegistry.h"
#include "tools/Csv.h"
#include "tools/StoreCommand.h"
#include "tools/TextTable.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

namespace {

using namespace std::chrono;

struct CardsOptions : DataDbOptions {
    bool csv = false;
    std::string month; // bills
    std::string today; // pinned "today"; empty: the clock
    // cards set
    std::string card;
    std::string kind;
    std::optional<int> billingDay;
    std::optional<int> periodStart;
    std::optional<int> periodMonthsBefore;
    std::optional<std::int64_t> target;
    std::optional<std::string> exclude;
    // cards won
    std::int32_t expenseId = 0;
    std::int32_t won = 0;
};

std::string amountText(std::int64_t amount)
{
    return toUtf8(formatAmount(amount));
}

Day clockToday()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    return sys_days {year {local.tm_year + 1900} / month {static_cast<unsigned>(local.tm_mon + 1)} /
                     day {static_cast<unsigned>(local.tm_mday)}};
}

std::optional<Day> todayOf(const CardsOptions& options, const char* command)
{
    if (options.today.empty())
        return clockToday();
    const auto day = dayOf(std::string_view(options.today));
    if (!day)
        commandFailure(command, "--today '" + options.today + "' is not a date of the form YYYY-MM-DD");
    return day;
}

CardTables::CardNames cardNames(ExpenseDAO& store)
{
    CardTables::CardNames names;
    for (int cardType = 0; cardType < kCardTypeCount; ++cardType)
        names.emplace_back(cardType, std::u16string(cardTypeName(cardType)));
    UserCards(store).list([&names](const UserCard& card) { names.emplace_back(card.cardType, card.name); });
    return names;
}

// The issuers' table beside the program; a broken table is said once and the hand-set periods
// still count.
std::optional<IssuerTable> issuerTable(const char* command)
{
    IssuerTableLoad load = loadIssuerTable(issuerTablePath());
    if (!load.table)
        std::fprintf(stderr, "quillet %s: the issuers' table is not used: %s\n", command,
                     describe(load.errors.front()).c_str());
    return std::move(load.table);
}

std::string cardNameOf(const CardBills& bills, std::int32_t cardType)
{
    const CardSetup* card = bills.card(cardType);
    return card ? toUtf8(card->name) : "(" + std::to_string(cardType) + ")";
}

std::string pendingText(const CardBill& bill)
{
    if (bill.pendingForeign.empty())
        return {};
    std::string text = "원화 미정 " + std::to_string(bill.pendingForeign.size()) + "건: ";
    for (std::size_t i = 0; i < bill.pendingForeign.size(); ++i) {
        const PendingForeign& pending = bill.pendingForeign[i];
        text += (i > 0 ? ", " : "") + std::string(pending.cancellation ? "-" : "") + toUtf8(foreignAmountText(pending.foreign));
    }
    return text;
}

std::string pendingCsv(const CardBill& bill)
{
    std::string text;
    for (const PendingForeign& pending : bill.pendingForeign)
        text += (text.empty() ? "" : "; ") + std::string(pending.cancellation ? "-" : "") +
                toUtf8(foreignAmountText(pending.foreign));
    return text;
}

int listCards(ExpenseDAO& store)
{
    const auto issuers = issuerTable("cards list");
    const auto cards = CardTables(store).cardSetups(cardNames(store), issuers ? &*issuers : nullptr);
    if (!cards)
        return commandFailure("cards list", "the cards' settings could not be read (run with --trace to see why)");
    TextTable table;
    table.addColumn("카드", TextTable::Align::Left);
    table.addColumn("종류", TextTable::Align::Left);
    table.addColumn("결제일", TextTable::Align::Right);
    table.addColumn("이용기간", TextTable::Align::Left);
    table.addColumn("실적목표", TextTable::Align::Right);
    table.addColumn("실적제외", TextTable::Align::Left);
    for (const CardSetup& card : *cards) {
        const bool check = card.kind == CardKind::Check;
        table.addRow({toUtf8(card.name), check ? "체크" : "신용",
                      check || card.paymentDay == 0 ? "-" : std::to_string(card.paymentDay) + "일",
                      check || !card.period ? "-" : toUtf8(periodText(*card.period)),
                      card.target > 0 ? amountText(card.target) : "-", toUtf8(categoryListText(card.excludedCategories))});
    }
    std::fputs(table.render().c_str(), stdout);
    return 0;
}

std::optional<std::int32_t> cardNamed(const std::string& name, const CardTables::CardNames& names)
{
    const std::u16string wanted = toUtf16(name);
    for (const auto& [cardType, cardName] : names) {
        if (cardName == wanted)
            return cardType;
    }
    return std::nullopt;
}

int setCard(ExpenseDAO& store, const CardsOptions& options)
{
    constexpr const char* command = "cards set";
    const CardTables::CardNames names = cardNames(store);
    const auto cardType = cardNamed(options.card, names);
    if (!cardType) {
        std::string known;
        for (const auto& [type, name] : names)
            known += (known.empty() ? "" : ", ") + toUtf8(name);
        return commandFailure(command, "unknown card '" + options.card + "'; the cards are " + known);
    }
    CardTables tables(store);
    const auto stored = tables.settings();
    if (!stored)
        return commandFailure(command, "the cards' settings could not be read (run with --trace to see why)");
    CardSetting setting = CardSetting::unsetFor(*cardType);
    if (const auto found = stored->find(*cardType); found != stored->end())
        setting = found->second;

    if (!options.kind.empty())
        setting.kind = options.kind == "check" ? CardKind::Check : CardKind::Credit;
    if (options.periodStart.has_value() != options.periodMonthsBefore.has_value())
        return commandFailure(command, "--period-start and --period-months-before go together");
    if (options.periodStart) {
        const UsagePeriod period {*options.periodStart, *options.periodMonthsBefore};
        if (!isValidPeriod(period))
            return commandFailure(command, "a period starts on day 1 to 31, 1 or 2 months before the payment month");
        setting.period = period;
    }
    const std::u16string name = toUtf16(options.card);
    const CardKind kind = setting.kind.value_or(kindFromName(name));
    if (options.billingDay) {
        if (kind == CardKind::Check)
            return commandFailure(command, options.card + " is a check card: it is paid at once and has no payment day");
        const auto issuers = issuerTable(command);
        if (const auto refusal = refusePaymentDay(name, *options.billingDay, setting.period, issuers ? &*issuers : nullptr))
            return commandFailure(command, *refusal);
        setting.paymentDay = *options.billingDay;
    }
    if (options.target) {
        if (*options.target < 0)
            return commandFailure(command, "--target is an amount in won, 0 for none");
        setting.target = *options.target;
    }
    if (options.exclude) {
        const auto list = categoryListOf(toUtf16(*options.exclude));
        if (!list)
            return commandFailure(command, "--exclude takes category names separated by commas");
        const auto categories = ExpenseCategories(store).categories();
        for (const std::u16string& category : *list) {
            if (categories && std::ranges::none_of(*categories, [&](const CategoryEntry& c) { return c.name == category; }))
                return commandFailure(command, "unknown category '" + toUtf8(category) + "'");
        }
        setting.exclusions = *list;
    }
    if (!tables.saveSetting(setting))
        return commandFailure(command, "the setting could not be stored (run with --trace to see why)");
    return listCards(store);
}

int setWon(ExpenseDAO& store, const CardsOptions& options)
{
    constexpr const char* command = "cards won";
    if (options.won <= 0)
        return commandFailure(command, "--amount is the won amount of the statement, more than 0");
    switch (CardTables(store).setWonAmount(options.expenseId, options.won)) {
    case CardTables::WonAmount::Set:
        std::printf("set\t%d\t%d\n", options.expenseId, options.won);
        return 0;
    case CardTables::WonAmount::NotForeign:
        return commandFailure(command, "expense " + std::to_string(options.expenseId) + " is no overseas approval");
    case CardTables::WonAmount::Missing:
        return commandFailure(command, "no expense " + std::to_string(options.expenseId));
    case CardTables::WonAmount::Failed:
        break;
    }
    return commandFailure(command, "the amount could not be stored (run with --trace to see why)");
}

int showBills(ExpenseDAO& store, const CardsOptions& options)
{
    constexpr const char* command = "bills";
    const auto today = todayOf(options, command);
    if (!today)
        return 1;
    Month month = monthOfDay(*today);
    if (!options.month.empty()) {
        const auto given = monthOf(options.month);
        if (!given)
            return commandFailure(command, "--month '" + options.month + "' is not a month of the form YYYY-MM");
        month = *given;
    }
    const auto issuers = issuerTable(command);
    // Every period of the month's bills starts at most two months before it.
    const Day from = sys_days {(month - months {3}) / day {1}};
    const Day to = dayOfMonthOrLast(month, 31);
    const auto bills = CardTables(store).cardBills(cardNames(store), issuers ? &*issuers : nullptr, from, to);
    if (!bills)
        return commandFailure(command, "the expenses could not be read (run with --trace to see why)");
    const std::vector<CardBill> due = bills->billsDueIn(month);

    if (options.csv) {
        std::string text = csvRecord({"card", "due", "from", "to", "amount", "purchases", "cancellations", "instalments",
                                      "pendingForeign"});
        for (const CardBill& bill : due)
            text += csvRecord({spreadsheetText(cardNameOf(*bills, bill.cardType)), dayText(bill.due),
                               dayText(bill.period.from), dayText(bill.period.to), std::to_string(bill.amount()),
                               std::to_string(bill.purchases), std::to_string(bill.cancellations),
                               std::to_string(bill.instalments), pendingCsv(bill)});
        std::fputs(text.c_str(), stdout);
        return 0;
    }
    TextTable table;
    table.addColumn("카드", TextTable::Align::Left);
    table.addColumn("결제일", TextTable::Align::Left);
    table.addColumn("이용기간", TextTable::Align::Left);
    table.addColumn("청구금액", TextTable::Align::Right);
    table.addColumn("일시불", TextTable::Align::Right);
    table.addColumn("취소", TextTable::Align::Right);
    table.addColumn("할부", TextTable::Align::Right);
    table.addColumn("원화 미정", TextTable::Align::Left);
    std::int64_t total = 0;
    for (const CardBill& bill : due) {
        table.addRow({cardNameOf(*bills, bill.cardType), dayText(bill.due),
                      dayText(bill.period.from) + " ~ " + dayText(bill.period.to), amountText(bill.amount()),
                      amountText(bill.purchases), amountText(bill.cancellations), amountText(bill.instalments),
                      pendingText(bill)});
        total += bill.amount();
    }
    table.addFooter({"합계", "", "", amountText(total), "", "", "", ""});
    std::fputs(table.render().c_str(), stdout);
    for (const CardSetup& card : bills->cards()) {
        if (card.kind != CardKind::Check)
            continue;
        if (const std::int64_t spent = bills->checkSpending(card.cardType, month); spent != 0)
            std::printf("%s: %s원 (체크카드, 결제됨)\n", toUtf8(card.name).c_str(), amountText(spent).c_str());
    }
    std::puts("할부 이자·수수료는 포함되지 않습니다.");
    return 0;
}

int showInstalments(ExpenseDAO& store, const CardsOptions& options)
{
    constexpr const char* command = "instalments";
    const auto today = todayOf(options, command);
    if (!today)
        return 1;
    const auto issuers = issuerTable(command);
    const Day from = *today - days {100};
    const auto bills = CardTables(store).cardBills(cardNames(store), issuers ? &*issuers : nullptr, from,
                                                   *dayOf(std::string_view("9999-12-31")));
    if (!bills)
        return commandFailure(command, "the expenses could not be read (run with --trace to see why)");
    const std::vector<InstalmentShare> shares = bills->remainingInstalments(-1, *today);
    if (options.csv) {
        std::string text = csvRecord({"card", "expenseId", "day", "shop", "amount", "months", "next", "left"});
        for (const InstalmentShare& share : shares)
            text += csvRecord({spreadsheetText(cardNameOf(*bills, share.cardType)), std::to_string(share.expenseId),
                               dayText(share.day), spreadsheetText(toUtf8(share.shop)), std::to_string(share.amount),
                               std::to_string(share.months), std::to_string(share.next), std::to_string(share.left)});
        std::fputs(text.c_str(), stdout);
        return 0;
    }
    TextTable table;
    table.addColumn("카드", TextTable::Align::Left);
    table.addColumn("사용일자", TextTable::Align::Left);
    table.addColumn("사용장소", TextTable::Align::Left);
    table.addColumn("금액", TextTable::Align::Right);
    table.addColumn("회차", TextTable::Align::Right);
    table.addColumn("남은 금액", TextTable::Align::Right);
    std::int64_t left = 0;
    for (const InstalmentShare& share : shares) {
        table.addRow({cardNameOf(*bills, share.cardType), dayText(share.day), toUtf8(share.shop), amountText(share.amount),
                      std::to_string(share.next) + "/" + std::to_string(share.months), amountText(share.left)});
        left += share.left;
    }
    table.addFooter({"합계", "", "", "", "", amountText(left)});
    std::fputs(table.render().c_str(), stdout);
    std::puts("할부 이자·수수료는 포함되지 않습니다.");
    return 0;
}

const CommandRegistration cardsRegistration([](CLI::App& app) {
    auto options = std::make_shared<CardsOptions>();
    CLI::App* cards =
        addDataDbCommand(app, "cards", "Each card's kind, payment day, usage period and 전월실적 target", *options);
    cards->require_subcommand(1);

    CLI::App* list = cards->add_subcommand("list", "The cards with their kind, payment day, period, target and exclusions");
    list->callback([options] {
        commandExitStatus() = withDataDb("cards list", *options, [](ExpenseDAO& store) { return listCards(store); });
    });

    CLI::App* set = cards->add_subcommand(
        "set", "Set a card's kind, payment day, period, target or exclusions; prints the cards after it");
    set->add_option("--card", options->card, "the card's name, e.g. 신한카드")->required();
    set->add_option("--kind", options->kind, "credit or check")->check(CLI::IsMember({"credit", "check"}));
    set->add_option("--billing-day", options->billingDay,
                    "the payment day (결제일); the issuers' table gives its period unless one is set by hand");
    set->add_option("--period-start", options->periodStart, "the day the usage period starts, 1 to 31");
    set->add_option("--period-months-before", options->periodMonthsBefore,
                    "how many months before the payment month the period starts: 1 (전월) or 2 (전전월)");
    set->add_option("--target", options->target, "the 전월실적 target in won; 0 for none");
    set->add_option("--exclude", options->exclude, "categories left out of 전월실적, separated by commas");
    set->callback([options] {
        commandExitStatus() = withDataDb("cards set", *options, [options](ExpenseDAO& store) { return setCard(store, *options); });
    });

    CLI::App* won = cards->add_subcommand("won", "Enter the won amount of an overseas approval (from the statement)");
    won->add_option("--expense", options->expenseId, "the expense's id (quillet expenses --csv)")->required();
    won->add_option("--amount", options->won, "the amount in won")->required();
    won->callback([options] {
        commandExitStatus() = withDataDb("cards won", *options, [options](ExpenseDAO& store) { return setWon(store, *options); });
    });
});

const CommandRegistration billsRegistration([](CLI::App& app) {
    auto options = std::make_shared<CardsOptions>();
    CLI::App* bills = addDataDbCommand(
        app, "bills",
        "Each credit card's bill due in a month: its usage period, purchases, cancellations,\n"
        "instalment shares and the overseas approvals whose won amount is not known yet",
        *options);
    bills->add_option("--month", options->month, "the payment month, YYYY-MM (default: this month)");
    bills->add_option("--today", options->today, "the day taken as today, YYYY-MM-DD (default: the clock)");
    bills->add_flag("--csv", options->csv,
                    "CSV: card,due,from,to,amount,purchases,cancellations,instalments,pendingForeign");
    bills->callback([options] {
        commandExitStatus() = withDataDb("bills", *options, [options](ExpenseDAO& store) { return showBills(store, *options); });
    });
});

const CommandRegistration instalmentsRegistration([](CLI::App& app) {
    auto options = std::make_shared<CardsOptions>();
    CLI::App* instalments = addDataDbCommand(
        app, "instalments", "The instalment purchases with shares still to come: the next share as k/N and the total left",
        *options);
    instalments->add_option("--today", options->today, "the day taken as today, YYYY-MM-DD (default: the clock)");
    instalments->add_flag("--csv", options->csv, "CSV: card,expenseId,day,shop,amount,months,next,left");
    instalments->callback([options] {
        commandExitStatus() =
            withDataDb("instalments", *options, [options](ExpenseDAO& store) { return showInstalments(store, *options); });
    });
});

} // namespace
