#include "book/ListRowRoutines.h"

#include "book/CQuilletDoc.h"
#include "book/ExpenseListModel.h"
#include "book/QtText.h"
#include "platform/AmountFormat.h"
#include "platform/DebugTrace.h"
#include "platform/FixedText.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace {

// Where the detail row keeps its category: after the id, which the list hides.
constexpr int kCategoryColumn = 5;

// The first n characters, without leaving half of a surrogate pair at the end.
QString firstCharacters(const QString& text, qsizetype n)
{
    QString cut = text.left(n);
    if (!cut.isEmpty() && cut.back().isHighSurrogate())
        cut.chop(1);
    return cut;
}

// The first or the last n units of a text, the whole text when it is shorter.
std::u16string_view leftOf(std::u16string_view text, std::size_t n) { return text.substr(0, std::min(n, text.size())); }
std::u16string_view rightOf(std::u16string_view text, std::size_t n)
{
    return text.substr(text.size() - std::min(n, text.size()));
}

QString formattedAmount(std::int64_t amount) { return qtText(formatAmount(amount)); }

QString cardNameOf(std::int32_t cardType, const UserCardNames& userCards)
{
    const auto user = userCards.find(cardType);
    return user != userCards.end() ? user->second : CQuilletDoc::GetCardTypeName(cardType);
}

} // namespace

ExpenseRowCallback detailRowRoutine(ExpenseListModel& list, std::int64_t& total, QDate today,
                                    const UserCardNames& userCards)
{
    // A year's list has tens of thousands of rows and a handful of cards: each card's shown name
    // is made once per query and shared by its rows.
    std::unordered_map<std::int32_t, QString> shownCards;
    return [&list, &total, userCards, shownCards, day = today.toString(QStringLiteral("yyyy-MM-dd")).toStdU16String()](
               const ExpenseRecord& record) mutable {
        const std::u16string_view expenseTime = textOf(record.expenseTime);

        ExpenseListModel::Row row;
        // Today's expenses show their hour and minute; any other day (of any year) its month and day.
        row[0] = qtText(leftOf(expenseTime, 10) == day ? leftOf(rightOf(expenseTime, 8), 5)
                                                       : rightOf(leftOf(expenseTime, 10), 5));
        auto card = shownCards.find(record.cardType);
        if (card == shownCards.end())
            card = shownCards.emplace(record.cardType, firstCharacters(cardNameOf(record.cardType, userCards), 5)).first;
        row[1] = card->second;
        // The shop whole: the list cuts it to its column with "…" and shows it whole on hover.
        row[2] = qtText(textOf(record.storeName));
        total += record.amount;
        list.appendRow(std::move(row), {ExpenseListModel::NumberCell{3, record.amount, true},
                                        ExpenseListModel::NumberCell{4, record.id, false}});

        DebugTrace(u"%d %s %d %d %s %s", record.id, textOf(record.expenseTime), record.expenseType,
                   record.cardType, textOf(record.message), textOf(record.storeName));
    };
}

ListedExpenseCallback listedRowRoutine(ExpenseListModel& list, std::int64_t& total, QDate today,
                                       const UserCardNames& userCards)
{
    ExpenseRowCallback expenseRow = detailRowRoutine(list, total, today, userCards);
    // A handful of categories over all the rows: each shown name made once.
    std::unordered_map<std::u16string, QString> shownCategories;
    return [&list, expenseRow = std::move(expenseRow), shownCategories](const ListedExpense& listed) mutable {
        expenseRow(listed.record);
        auto category = shownCategories.find(listed.category);
        if (category == shownCategories.end())
            category = shownCategories.emplace(listed.category, firstCharacters(qtText(listed.category), 6)).first;
        list.setText(list.rowCount() - 1, kCategoryColumn, category->second);
    };
}

CategorySummaryCallback categorySummaryRowRoutine(ExpenseListModel& list, std::int64_t& total)
{
    return [&list, &total](const CategorySummaryRow& group) {
        const QString billDate = qtText(group.billDate);

        ExpenseListModel::Row row;
        row[0] = qtText(group.category);
        row[1] = QStringLiteral("%1년 %2월").arg(billDate.left(4), billDate.right(2));
        row[2] = QStringLiteral("%1 건").arg(group.count);
        row[3] = formattedAmount(group.amount);

        total += group.amount;
        list.appendRow(std::move(row));
    };
}

ExpenseSummaryCallback summaryRowRoutine(ExpenseListModel& list, std::int64_t& total,
                                         const UserCardNames& userCards)
{
    return [&list, &total, userCards](const ExpenseSummaryRow& group) {
        const QString billDate = qtText(textOf(group.billDate));

        ExpenseListModel::Row row;
        row[0] = cardNameOf(group.cardType, userCards);
        row[1] = QStringLiteral("%1년 %2월").arg(billDate.left(4), billDate.right(2));
        row[2] = QStringLiteral("%1 건").arg(group.count);
        row[3] = formattedAmount(group.amount);

        total += group.amount;
        list.appendRow(std::move(row));

        DebugTrace(u"%d %d", group.cardType, group.amount);
    };
}
