#include "book/ListRowRoutines.h"

#include "book/CQuilletDoc.h"
#include "book/ExpenseListModel.h"
#include "book/QtText.h"
#include "platform/DebugTrace.h"
#include "platform/FixedText.h"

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

QString formattedAmount(std::int64_t amount)
{
    QString text;
    CQuilletDoc::FormatAmount(amount, text);
    return text;
}

QString cardNameOf(std::int32_t cardType, const UserCardNames& userCards)
{
    const auto user = userCards.find(cardType);
    return user != userCards.end() ? user->second : CQuilletDoc::GetCardTypeName(cardType);
}

} // namespace

ExpenseRowCallback detailRowRoutine(ExpenseListModel& list, std::int64_t& total, QDate today,
                                    const UserCardNames& userCards)
{
    return [&list, &total, userCards, day = today.toString(QStringLiteral("yyyy-MM-dd"))](const ExpenseRecord& record) {
        const QString expenseTime = qtText(textOf(record.expenseTime));

        ExpenseListModel::Row row;
        // Today's expenses show their hour and minute; any other day (of any year) its month and day.
        row[0] = QStringView(expenseTime).left(10) == day ? expenseTime.right(8).left(5)
                                                          : expenseTime.left(10).right(5);
        row[1] = firstCharacters(cardNameOf(record.cardType, userCards), 5);
        // The shop whole: the list cuts it to its column with "…" and shows it whole on hover.
        row[2] = qtText(textOf(record.storeName));
        row[3] = formattedAmount(record.amount);
        row[4] = QString::number(record.id);

        total += record.amount;
        list.appendRow(std::move(row));

        DebugTrace(u"%d %s %d %d %s %s", record.id, textOf(record.expenseTime), record.expenseType,
                   record.cardType, textOf(record.message), textOf(record.storeName));
    };
}

ListedExpenseCallback listedRowRoutine(ExpenseListModel& list, std::int64_t& total, QDate today,
                                       const UserCardNames& userCards)
{
    ExpenseRowCallback expenseRow = detailRowRoutine(list, total, today, userCards);
    return [&list, expenseRow = std::move(expenseRow)](const ListedExpense& listed) {
        expenseRow(listed.record);
        list.setText(list.rowCount() - 1, kCategoryColumn, firstCharacters(qtText(listed.category), 6));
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
