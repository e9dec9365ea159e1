#include "book/ExpenseFormText.h"


QString messageFromMemo(const QString& memo)
{
    QString message = memo;
    message.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return message;
}

QDateTime dateTimeOfExpenseTime(const QString& expenseTime)
{
    // Each piece is read by its position, as a decimal number.
    auto piece = [&](int from, int length) {
        bool ok = false;
        const int value = expenseTime.mid(from, length).toInt(&ok);
        return ok ? value : -1;
    };
    const QDate date(piece(0, 4), piece(5, 2), piece(8, 2));
    const QTime time(piece(11, 2), piece(14, 2), piece(17, 2));
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}
