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

// One row of id, expenseTime, cardType, amount; false for a time in another form (it falls in no
// period).
bool readBillRow(StoreStatement& row, BillExpense& expense)
{
    const std::optional<Day> day = dayOf(row.columnText(1));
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
    const auto take = [&](StoreStatement& row) {
        BillExpense expense;
        if (readBillRow(row, expense))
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

    // The rows by id, for the terms and the categories that follow.
    std::vector<std::pair<std::int64_t, std::size_t>> byId;
    byId.reserve(result.size());
    for (std::size_t i = 0; i < result.size(); ++i)
        byId.emplace_back(result[i].id, i);
    std::ranges::sort(byId);
    const auto indexOf = [&byId](std::int64_t id) -> std::optional<std::size_t> {
        const auto at = std::ranges::lower_bound(byId, std::pair {id, std::size_t {0}});
        if (at == byId.end() || at->first != id)
            return std::nullopt;
        return at->second;
    };

    if (*terms) {
        StoreStatement withTerms(db, QuilletStatements::kExpensesWithTerms);
        const bool read = eachRow(db, withTerms, [&] {
            const ExpenseTerms found = termsOfRow(withTerms, 5);
            std::optional<std::size_t> at = indexOf(withTerms.columnInt64(0));
            if (!at) {
                // An instalment purchase before the range: its later shares may fall in it.
                BillExpense earlier;
                if (found.instalmentMonths <= 1 || !readBillRow(withTerms, earlier) || earlier.day > to)
                    return;
                at = result.size();
                result.push_back(std::move(earlier));
            }
            BillExpense& expense = result[*at];
            expense.shop = std::u16string(withTerms.columnText(4));
            expense.instalmentMonths = found.instalmentMonths;
            expense.foreign = found.foreign;
        });
        if (!read)
            return std::nullopt;
    }

    if (*categoryTables) {
        for (const std::u16string& category : categories) {
            StoreStatement ofCategory(db, QuilletStatements::kExpensesOfCategory);
            ofCategory.bindText(1, category);
            const bool read = eachRow(db, ofCategory, [&] {
                if (const auto at = indexOf(ofCategory.columnInt64(0)))
                    result[*at].category = category;
            });
            if (!read)
                return std::nullopt;
        }
    }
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
