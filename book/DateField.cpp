#include "book/DateField.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

DateField::DateField(QWidget* parent)
    : QDateEdit(parent)
{
}

QString DateField::impossibleDateIn(const QString& text)
{
    // A digit typed after a full section ("03" then "0" makes "030") is how a two-digit day or
    // month is typed: the section means its last two digits.
    static const QRegularExpression typedDate(QStringLiteral("^(\\d{4})-0?(\\d{2})-0?(\\d{2})$"));
    const QRegularExpressionMatch typed = typedDate.match(text);
    if (!typed.hasMatch())
        return {};
    const QString date = QStringLiteral("%1-%2-%3").arg(typed.captured(1), typed.captured(2), typed.captured(3));
    return QDate::fromString(date, QStringLiteral("yyyy-MM-dd")).isValid() ? QString() : date;
}

void DateField::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    if (typed.size() == 1 && typed.front().isDigit()) {
        // The text this key would make, as the field's editor would make it.
        const QLineEdit* editor = lineEdit();
        QString after = editor->text();
        const int from = editor->hasSelectedText() ? editor->selectionStart() : editor->cursorPosition();
        after.replace(from, editor->hasSelectedText() ? editor->selectedText().size() : 0, typed);
        int position = from + 1;
        if (validate(after, position) != QValidator::Acceptable) {
            if (const QString impossible = impossibleDateIn(after); !impossible.isEmpty()) {
                event->accept();
                emit impossibleDateTyped(impossible);
                return;
            }
        }
    }
    QDateEdit::keyPressEvent(event);
}
