#include "store/CardTables.h"

#include "platform/TextConvert.h"
#include "store/ExpenseDAO.h"
#include "store/QuilletStatements.h"
#include "store/QuilletTables.h"
#include "store/StoreStatement.h"
#include "store/StoreTransaction.h"

#include <sqlite3.h>

#include <algorithm>
#include <functional>

namespace {

std::optional<int> optionalInt(StoreStatement& row, int column)
{
    if (row.columnIsNull(column))
        return std::nullopt;
    return row.columnInt(column);
}

ExpenseTerms termsOfRow(StoreStatement& row, int first)
{
    ExpenseTerms terms;
    terms.instalmentMonths = row.columnIsNull(first) ? 1 : row.columnInt(first);
    if (!row.columnIsNull(first + 1) && !row.columnIsNull(first + 2))
        terms.foreign = ForeignAmount {std::u16string(row.columnText(first + 1)), std::u16string(row.columnText(first + 2))};
    return terms;
}

// Whether the file has the table; nothing (after the error block) when the check failed.
std::optional<bool> hasTable(sqlite3* db, std::string_view table)
{
    return QuilletTables::tableExistsForRead(db, table);
}

} // namespace

CardTables::CardTables(ExpenseDAO& store) : store_(store) {}

std::optional<std::unordered_map<std::int32_t, CardSetting>> CardTables::settings()
{
    sqlite3* db = store_.db_;
    std::unordered_map<std::int32_t, CardSetting> result;
    const std::optional<bool> table = hasTable(db, "card_setting");
    if (!table)
        return std::nullopt;
    if (!*table)
        return result;
    StoreStatement select(db, QuilletStatements::kCardSettings);
    while (true) {
        const int step = select.step();
        if (step == SQLITE_DONE)
            return result;
        if (step != SQLITE_ROW) {
            writeStoreErrorBlock(db, kSelectTag);
            return std::nullopt;
        }
        CardSetting setting;
        setting.cardType = select.columnInt(0);
        if (const auto kind = optionalInt(select, 1))
            setting.kind = *kind == 1 ? CardKind::Check : CardKind::Credit;
        setting.paymentDay = optionalInt(select, 2);
        const auto start = optionalInt(select, 3);
        const auto monthsBefore = optionalInt(select, 4);
        if (start && monthsBefore && isValidPeriod({*start, *monthsBefore}))
            setting.period = UsagePeriod {*start, *monthsBefore};
        if (!select.columnIsNull(5))
            setting.target = select.columnInt64(5);
        if (!select.columnIsNull(6))
            setting.exclusions = categoryListOf(select.columnText(6)).value_or(std::vector<std::u16string> {});
        result[setting.cardType] = std::move(setting);
    }
}

bool CardTables::saveSetting(const CardSetting& setting)
{
    sqlite3* db = store_.db_;
    StoreTransaction transaction(db, kModifyTag);
    if (!transaction.begun())
        return false;
    if (!QuilletTables::bringUpToDate(db)) {
        transaction.fail();
        return false;
    }
    StoreStatement save(db, QuilletStatements::kSaveCardSetting);
    save.bindInt(1, setting.cardType);
    if (setting.kind)
        save.bindInt(2, *setting.kind == CardKind::Check ? 1 : 0);
    if (setting.paymentDay)
        save.bindInt(3, *setting.paymentDay);
    if (setting.period) {
        save.bindInt(4, setting.period->startDay);
        save.bindInt(5, setting.period->monthsBefore);
    }
    if (setting.target)
        save.bindInt64(6, *setting.target);
    const std::u16string exclusions = setting.exclusions ? categoryListText(*setting.exclusions) : std::u16string {};
    if (setting.exclusions)
        save.bindText(7, exclusions);
    if (save.step() != SQLITE_DONE) {
        transaction.fail();
        return false;
    }
    save.release();
    return transaction.commit();
}

std::optional<std::unordered_map<std::int64_t, ExpenseTerms>> CardTables::allTerms()
{
    sqlite3* db = store_.db_;
    std::unordered_map<std::int64_t, ExpenseTerms> result;
    const std::optional<bool> table = hasTable(db, "expense_terms");
    if (!table)
        return std::nullopt;
    if (!*table)
        return result;
    StoreStatement select(db, QuilletStatements::kAllExpenseTerms);
    while (true) {
        const int step = select.step();
        if (step == SQLITE_DONE)
            return result;
        if (step != SQLITE_ROW) {
            writeStoreErrorBlock(db, kSelectTag);
            return std::nullopt;
        }
        result[select.columnInt64(0)] = termsOfRow(select, 1);
    }
}

std::optional<ExpenseTerms> CardTables::terms(std::int64_t expenseId)
{
    sqlite3* db = store_.db_;
    const std::optional<bool> table = hasTable(db, "expense_terms");
    if (!table)
        return std::nullopt;
    if (!*table)
        return ExpenseTerms {};
    StoreStatement select(db, QuilletStatements::kExpenseTerms);
    select.bindInt64(1, expenseId);
    const int step = select.step();
    if (step == SQLITE_ROW)
        return termsOfRow(select, 0);
    if (step == SQLITE_DONE)
        return ExpenseTerms {};
    writeStoreErrorBlock(db, kSelectTag);
    return std::nullopt;
}

namespace {

// The day of a time, remembered for the next: the range's rows come in day order, so most rows
// share the day of the row before.
class DayReader {
public:
    std::optional<Day> dayOfTime(std::u16string_view time)
    {
        const std::u16string_view date = time.substr(0, 10);
        if (date != lastDate_) {
            lastDate_.assign(date);
            lastDay_ = dayOf(date);
        }
        return lastDay_;
    }

private:
    std::u16string lastDate_ = u"-";
    std::optional<Day> lastDay_;
};

// One row of id, expenseTime, cardType, amount; false for a time in another form (it falls in no
// period).
bool readBillRow(StoreStatement& row, BillExpense& expense, DayReader& days)
{
    const std::optional<Day> day = days.dayOfTime(row.columnText(1));
    if (!day)
        return false;
    expense.id = row.columnInt64(0);
    expense.day = *day;
    expense.cardType = row.columnInt(2);
    expense.amount = row.columnInt64(3);
    expense.cancellation = expense.amount < 0;
    return true;
}

// Steps through every row; false (after the error block) when a step failed.
bool eachRow(sqlite3* db, StoreStatement& select, const std::function<void()>& take)
{
    while (true) {
        const int step = select.step();
        if (step == SQLITE_DONE)
            return true;
        if (step != SQLITE_ROW) {
            writeStoreErrorBlock(db, kSelectTag);
            return false;
        }
        take();
    }
}

} // namespace

std::optional<std::vector<BillExpense>> CardTables::billExpenses(Day from, Day to,
                                                                 const std::vector<std::u16string>& categories)
{
    sqlite3* db = store_.db_;
    const std::optional<bool> terms = hasTable(db, "expense_terms");
    const std::optional<bool> categoryTables = hasTable(db, "expense_category");
    if (!terms || !categoryTables)
        return std::nullopt;
    const std::u16string fromText = toUtf16(dayText(from));
    const std::u16string toText = toUtf16(dayText(to));

    std::vector<BillExpense> result;
    result.reserve(4096);
    DayReader days;
    const auto take = [&](StoreStatement& row) {
        BillExpense expense;
        if (readBillRow(row, expense, days))
            result.push_back(std::move(expense));
    };
    StoreStatement range(db, QuilletStatements::kBillExpensesOfRange);
    range.bindText(1, fromText);
    range.bindText(2, toText);
    if (!eachRow(db, range, [&] { take(range); }))
        return std::nullopt;
    range.release();
    StoreStatement before(db, QuilletStatements::kBillCancellationsBefore);
    before.bindText(1, fromText);
    if (!eachRow(db, before, [&] { take(before); }))
        return std::nullopt;
    before.release();

    // The terms and the categories are few beside the range's expenses: they are read in id order
    // and each expense looks its id up in them, rather than the expenses being sorted by id.
    struct StoredTerms {
        std::int64_t id;
        ExpenseTerms terms;
        std::u16string shop;
        std::optional<BillExpense> earlier; // an instalment purchase read with its terms
    };
    std::vector<StoredTerms> withTerms;
    if (*terms) {
        StoreStatement select(db, QuilletStatements::kExpensesWithTerms);
        const bool read = eachRow(db, select, [&] {
            StoredTerms row {select.columnInt64(0), termsOfRow(select, 5), std::u16string(select.columnText(4)), {}};
            BillExpense earlier;
            if (row.terms.instalmentMonths > 1 && readBillRow(select, earlier, days) && earlier.day <= to)
                row.earlier = std::move(earlier);
            withTerms.push_back(std::move(row));
        });
        if (!read)
            return std::nullopt;
        std::ranges::sort(withTerms, {}, &StoredTerms::id);
    }
    using Categorised = std::pair<std::int64_t, const std::u16string*>; // expense id, category
    std::vector<Categorised> categorised;
    if (*categoryTables) {
        for (const std::u16string& category : categories) {
            StoreStatement ofCategory(db, QuilletStatements::kExpensesOfCategory);
            ofCategory.bindText(1, category);
            if (!eachRow(db, ofCategory, [&] { categorised.emplace_back(ofCategory.columnInt64(0), &category); }))
                return std::nullopt;
        }
        std::ranges::sort(categorised, {}, &Categorised::first);
    }

    // Most expenses have no terms: a bit per id's low bits rules them out before the search.
    std::vector<bool> mayHaveTerms(1 << 16, false);
    for (const StoredTerms& row : withTerms)
        mayHaveTerms[std::size_t(row.id & 0xffff)] = true;
    std::vector<bool> termsTaken(withTerms.size(), false);
    const auto giveTerms = [&](BillExpense& expense) {
        if (!mayHaveTerms[std::size_t(expense.id & 0xffff)])
            return;
        const auto found = std::ranges::lower_bound(withTerms, expense.id, {}, &StoredTerms::id);
        if (found == withTerms.end() || found->id != expense.id)
            return;
        termsTaken[std::size_t(found - withTerms.begin())] = true;
        expense.shop = found->shop;
        expense.instalmentMonths = found->terms.instalmentMonths;
        expense.foreign = found->terms.foreign;
    };
    const auto giveCategory = [&](BillExpense& expense) {
        const auto found = std::ranges::lower_bound(categorised, expense.id, {}, &Categorised::first);
        if (found != categorised.end() && found->first == expense.id)
            expense.category = *found->second;
    };
    for (BillExpense& expense : result)
        giveTerms(expense);
    // An instalment purchase before the range: its later shares may fall in it.
    for (std::size_t i = 0; i < withTerms.size(); ++i) {
        if (termsTaken[i] || !withTerms[i].earlier)
            continue;
        BillExpense earlier = *std::move(withTerms[i].earlier);
        earlier.shop = std::move(withTerms[i].shop);
        earlier.instalmentMonths = withTerms[i].terms.instalmentMonths;
        earlier.foreign = withTerms[i].terms.foreign;
        result.push_back(std::move(earlier));
    }
    if (!categorised.empty())
        for (BillExpense& expense : result)
            giveCategory(expense);
    return result;
}

std::optional<std::vector<CardSetup>> CardTables::cardSetups(const CardNames& names, const IssuerTable* issuers)
{
    const auto stored = settings();
    if (!stored)
        return std::nullopt;
    std::vector<CardSetup> cards;
    cards.reserve(names.size());
    for (const auto& [cardType, name] : names) {
        const auto setting = stored->find(cardType);
        cards.push_back(cardSetupOf(cardType, name, setting == stored->end() ? CardSetting::unsetFor(cardType) : setting->second,
                                    issuers));
    }
    return cards;
}

std::optional<CardBills> CardTables::cardBills(const CardNames& names, const IssuerTable* issuers, Day from, Day to)
{
    auto cards = cardSetups(names, issuers);
    if (!cards)
        return std::nullopt;
    std::vector<std::u16string> excluded;
    for (const CardSetup& card : *cards) {
        for (const std::u16string& category : card.excludedCategories) {
            if (card.target > 0 && std::ranges::find(excluded, category) == excluded.end())
                excluded.push_back(category);
        }
    }
    auto expenses = billExpenses(from, to, excluded);
    if (!expenses)
        return std::nullopt;
    return CardBills(std::move(*cards), std::move(*expenses));
}

CardTables::WonAmount CardTables::setWonAmount(std::int32_t expenseId, std::int32_t won)
{
    const std::optional<ExpenseTerms> known = terms(expenseId);
    if (!known)
        return WonAmount::Failed;
    ExpenseRecord record {};
    record.id = -1;
    store_.getExpense(expenseId, record);
    if (record.id != expenseId)
        return WonAmount::Missing;
    if (!known->foreign)
        return WonAmount::NotForeign;
    // The record's amount comes back without its sign; a cancellation keeps its negative amount.
    record.amount = record.expenseType == 1 ? -won : won;
    return store_.modifyExpense(expenseId, record) ? WonAmount::Set : WonAmount::Failed;
}
