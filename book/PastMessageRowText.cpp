/*
 * Builds one line of the import list from an expense by slicing its time text at fixed positions
 * and joining four parts with blanks. An empty part keeps its blank, so the order of the parts
 * holds.
 */
#include "book/PastMessageRowText.h"

#include "book/CQuilletDoc.h"
#include "book/QtText.h"
#include "platform/FixedText.h"

namespace {
constexpr qsizetype kCardNameLength = 5;
}

QString pastMessageRowText(const ExpenseRecord& record, const QDate& today, const QString& cardName)
{
    const QString time = qtText(textOf(record.expenseTime));
    const bool isToday = time.left(10) == today.toString(QStringLiteral("yyyy-MM-dd"));
    // 2010-03-02 13:05:24: 13:05 for today, 03-02 for another day.
    const QString when = isToday ? time.mid(11, 5) : time.mid(5, 5);

    QString amount;
    CQuilletDoc::FormatAmount(record.amount, amount);
    const QString tableName = CQuilletDoc::GetCardTypeName(record.cardType);
    // The table's name wins over cardName; a name shorter than the cut stays whole.
    return QStringList{when, (tableName.isEmpty() ? cardName : tableName).left(kCardNameLength),
                       qtText(textOf(record.storeName)), amount}
        .join(QLatin1Char(' '));
}
