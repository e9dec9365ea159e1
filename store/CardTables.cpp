/*
 * Keeps the per-card settings and per-expense terms, and gathers the expenses that card bills are
 * worked out from. The reading methods return nullopt when a read fails, so a caller can tell that
 * from an empty result. The widest path is cardBills: stored settings become card setups, the
 * setups' excluded categories decide which categories billExpenses looks up, and both results move
 * into a CardBills. The row helpers find values by position, so they must change together with the
 * column order of the statements.
 */
#include "store/CardTables.h"

#include "platform/TextConvert.h"
#include "store/ExpenseDAO.h"
#include "store/QuilletStatements.h"
#include "store/StoreTransaction.h"

#include <algorithm>

namespace {

// Keeps a null column apart from a stored 0, since null here means the user has set nothing.
std::optional<int> optionalInt(StoreStatement& row, int column)
{
    if (row.columnIsNull(column))
        return std::nullopt;
    return row.columnInt(column);
}

// Takes three neighbouring columns from `first` on: the instalment months and the two foreign
// texts. Callers pass 0, 1 or 5, depending on what their statement selects before them.
ExpenseTerms termsOfRow(StoreStatement& row, int first)
{
    ExpenseTerms terms;
    // Null months become 1, so the "more than 1" test in billExpenses doesn't take such a row for
    // an instalment purchase.
    terms.instalmentMonths = row.columnIsNull(first) ? 1 : row.columnInt(first);
    // A foreign amount needs both texts; if either is null, neither is kept.
    if (!row.columnIsNull(first + 1) && !row.columnIsNull(first + 2))
        terms.foreign = ForeignAmount {std::u16string(row.columnText(first + 1)), std::u16string(row.columnText(first + 2))};
    return terms;
}

} // namespace

// The store is kept beside the session because setWonAmount reads and changes the expense through
// the store itself.
CardTables::CardTables(ExpenseDAO& store) : store_(store), session_(store) {}

std::optional<std::unordered_map<std::int32_t, CardSetting>> CardTables::settings()
{
    std::unordered_map<std::int32_t, CardSetting> result;
    if (!session_.selectFrom("card_setting", QuilletStatements::kCardSettings).each([&result](StoreStatement& row) {
            CardSetting setting;
            setting.cardType = row.columnInt(0);
            // 1 is a check card and every other stored number a credit card; null leaves the kind
            // unset.
            if (const auto kind = optionalInt(row, 1))
                setting.kind = *kind == 1 ? CardKind::Check : CardKind::Credit;
            setting.paymentDay = optionalInt(row, 2);
            const auto start = optionalInt(row, 3);
            const auto monthsBefore = optionalInt(row, 4);
            // The two halves count only together and only as a valid period; otherwise the card
            // reads as having no period of its own.
            if (start && monthsBefore && isValidPeriod({*start, *monthsBefore}))
                setting.period = UsagePeriod {*start, *monthsBefore};
            if (!row.columnIsNull(5))
                setting.target = row.columnInt64(5);
            // Null means the exclusions were never set. A text that can't be read as a list
            // becomes an empty list, which counts as set.
            if (!row.columnIsNull(6))
                setting.exclusions = categoryListOf(row.columnText(6)).value_or(std::vector<std::u16string> {});
            result[setting.cardType] = std::move(setting);
        }))
        return std::nullopt;
    return result;
}

// Parameters of unset fields stay unbound rather than being given a number such as 0, which
// settings() would read back as a choice: kind 0 is a credit card.
bool CardTables::saveSetting(const CardSetting& setting)
{
    StoreTransaction transaction = session_.write(kModifyTag);
    if (!transaction.begun())
        return false;
    SessionStatement save = transaction.statement(QuilletStatements::kSaveCardSetting);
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
    // Declared outside the condition so that the text is still alive when run() executes, whether
    // or not bindText copies it.
    const std::u16string exclusions = setting.exclusions ? categoryListText(*setting.exclusions) : std::u16string {};
    if (setting.exclusions)
        save.bindText(7, exclusions);
    // Returning before commit() drops the transaction, so a failed save keeps nothing.
    if (save.run().failed())
        return false;
    save.release();
    return transaction.commit();
}

std::optional<std::unordered_map<std::int64_t, ExpenseTerms>> CardTables::allTerms()
{
    std::unordered_map<std::int64_t, ExpenseTerms> result;
    if (!session_.selectFrom("expense_terms", QuilletStatements::kAllExpenseTerms).each([&result](StoreStatement& row) {
            result[row.columnInt64(0)] = termsOfRow(row, 1);
        }))
        return std::nullopt;
    return result;
}

std::optional<ExpenseTerms> CardTables::terms(std::int64_t expenseId)
{
    SessionStatement select = session_.selectFrom("expense_terms", QuilletStatements::kExpenseTerms);
    select.bindInt64(1, expenseId);
    const StoreResult<ExpenseTerms> terms = select.first([](StoreStatement& row) { return termsOfRow(row, 0); });
    if (terms.failed())
        return std::nullopt;
    // An expense without a row is no failure: it gets default terms, which leaves nullopt to mean
    // that the read failed.
    return terms.value_or(ExpenseTerms {});
}

namespace {

// The day of a time, remembered for the next: the range's rows come in day order, so most rows
// share the day of the row before.
class DayReader {
public:
    std::optional<Day> dayOfTime(std::u16string_view time)
    {
        // The date is the first ten characters: "2024-03-05 12:30:00" gives "2024-03-05". A
        // shorter text is taken whole and left to dayOf to judge.
        const std::u16string_view date = time.substr(0, 10);
        // A date that can't be parsed is remembered too, as an empty day, so repeats of it aren't
        // parsed again.
        if (date != lastDate_) {
            lastDate_.assign(date);
            lastDay_ = dayOf(date);
        }
        return lastDay_;
    }

private:
    // No real date equals this, so the first one read is always parsed.
    std::u16string lastDate_ = u"-";
    std::optional<Day> lastDay_;
};

// One row of id, expenseTime, cardType, amount; false for a time in another form (it falls in no
// period).
bool readBillRow(StoreStatement& row, BillExpense& expense, DayReader& days)
{
    const std::optional<Day> day = days.dayOfTime(row.columnText(1));
    // Leaves `expense` untouched; the callers then drop the row without failing the whole read.
    if (!day)
        return false;
    expense.id = row.columnInt64(0);
    expense.day = *day;
    expense.cardType = row.columnInt(2);
    expense.amount = row.columnInt64(3);
    // The sign alone decides: an amount of 0 is not a cancellation.
    expense.cancellation = expense.amount < 0;
    return true;
}

} // namespace

// Works in an order that matters: the range's rows and earlier cancellations first, then terms
// given to those, then earlier instalment purchases appended, and categories last so that the
// appended rows get theirs too. The result as a whole is therefore not in day order.
std::optional<std::vector<BillExpense>> CardTables::billExpenses(Day from, Day to,
                                                                 const std::vector<std::u16string>& categories)
{
    // A missing table only skips its part below, while a failed check ends the read.
    const StoreResult<bool> terms = session_.hasTable("expense_terms");
    const StoreResult<bool> categoryTables = session_.hasTable("expense_category");
    if (terms.failed() || categoryTables.failed())
        return std::nullopt;
    const std::u16string fromText = toUtf16(dayText(from));
    const std::u16string toText = toUtf16(dayText(to));

    std::vector<BillExpense> result;
    // Room for a year and more of a heavy user's expenses: the pages are taken only as rows come,
    // and the rows are not moved again and again as the vector grows.
    result.reserve(1 << 16);
    DayReader days;
    // Shared by both statements below, which must therefore select id, time, card and amount as
    // columns 0 to 3.
    const auto take = [&](StoreStatement& row) {
        BillExpense expense;
        if (readBillRow(row, expense, days))
            result.push_back(std::move(expense));
    };
    SessionStatement range = session_.select(QuilletStatements::kBillExpensesOfRange);
    range.bindText(1, fromText);
    range.bindText(2, toText);
    if (!range.each(take))
        return std::nullopt;
    range.release();
    SessionStatement before = session_.select(QuilletStatements::kBillCancellationsBefore);
    before.bindText(1, fromText);
    if (!before.each(take))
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
        const bool read = session_.select(QuilletStatements::kExpensesWithTerms).each([&](StoreStatement& select) {
            // Columns 0 to 3 are those readBillRow expects, 4 is the shop, and 5 to 7 are the
            // terms.
            StoredTerms row {select.columnInt64(0), termsOfRow(select, 5), std::u16string(select.columnText(4)), {}};
            BillExpense earlier;
            // The months are tested first, so only instalment purchases have their day read.
            // Purchases inside the range pass as well; termsTaken keeps them from being added
            // twice. For a range of March, a three-month purchase of 10 January is kept and one of
            // 2 April is not.
            if (row.terms.instalmentMonths > 1 && readBillRow(select, earlier, days) && earlier.day <= to)
                row.earlier = std::move(earlier);
            withTerms.push_back(std::move(row));
        });
        if (!read)
            return std::nullopt;
        // giveTerms searches by halves, which needs id order. The order must not change
        // afterwards, because termsTaken goes by position.
        std::ranges::sort(withTerms, {}, &StoredTerms::id);
    }
    using Categorised = std::pair<std::int64_t, const std::u16string*>; // expense id, category
    // The pointers lead into the caller's `categories`, which must stay unchanged until the
    // categories are given out.
    std::vector<Categorised> categorised;
    if (*categoryTables) {
        for (const std::u16string& category : categories) {
            SessionStatement ofCategory = session_.select(QuilletStatements::kExpensesOfCategory);
            ofCategory.bindText(1, category);
            if (!ofCategory.each([&](StoreStatement& row) { categorised.emplace_back(row.columnInt64(0), &category); }))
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
        // A clear bit proves there are no terms; a set bit only allows them. Ids 5 and 65541 share
        // bit 5, so the search below still compares the whole id.
        if (!mayHaveTerms[std::size_t(expense.id & 0xffff)])
            return;
        const auto found = std::ranges::lower_bound(withTerms, expense.id, {}, &StoredTerms::id);
        // lower_bound gives the first id not below the one sought, which may be a different
        // expense or the end.
        if (found == withTerms.end() || found->id != expense.id)
            return;
        termsTaken[std::size_t(found - withTerms.begin())] = true;
        // readBillRow sets no shop, so an expense without terms goes out without one.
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
        // Skips purchases already in the result, and rows that are no instalment, are dated after
        // the range or have an unreadable time.
        if (termsTaken[i] || !withTerms[i].earlier)
            continue;
        // Moving the parts out is fine because nothing reads withTerms after this loop.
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
        // Cards come out in the order of `names`. One without a stored row gets the unset setting,
        // and a stored row for a card not named is ignored.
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
            // Exclusions matter only to a card with a target above 0. Each category is listed
            // once, since billExpenses runs one query per entry: two cards excluding the same
            // category cost one query.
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
    // getExpense's outcome is read from the record: the id still being -1 afterwards means no
    // expense was found. This is checked before the foreign amount, so an unknown id gives Missing
    // and not NotForeign.
    record.id = -1;
    store_.getExpense(expenseId, record);
    if (record.id != expenseId)
        return WonAmount::Missing;
    if (!known->foreign)
        return WonAmount::NotForeign;
    // The record's amount comes back without its sign; a cancellation keeps its negative amount.
    record.amount = record.expenseType == 1 ? -won : won;
    // `won` is expected without a sign: 12000 is stored as -12000 for expense type 1 and as 12000
    // otherwise.
    return store_.modifyExpense(expenseId, record) ? WonAmount::Set : WonAmount::Failed;
}
