#include "book/LimitedTextEdit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

// The text a key puts into the edit; empty for a key that only moves, deletes or commands.
QString insertedByKey(const QKeyEvent& event)
{
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)
        return QStringLiteral("\n");
    const QString text = event.text();
    if (text.isEmpty() || !(text.front().isPrint() || text.front() == u'\t' || text.front().isSurrogate()))
        return {};
    return text;
}

} // namespace

LimitedTextEdit::LimitedTextEdit(int maxLength, QWidget* parent)
    : QPlainTextEdit(parent)
    , maxLength_(maxLength)
{
}

QString LimitedTextEdit::fitting(const QString& text) const
{
    // The document counts one more character than the text holds: the end of its last line.
    const int length = document()->characterCount() - 1;
    const QTextCursor caret = textCursor();
    const int room = std::max(0, maxLength_ - (length - (caret.selectionEnd() - caret.selectionStart())));
    if (text.size() <= room)
        return text;
    QString fit = text.left(room);
    if (!fit.isEmpty() && fit.back().isHighSurrogate())
        fit.chop(1);
    return fit;
}

void LimitedTextEdit::keyPressEvent(QKeyEvent* event)
{
    const QString inserted = insertedByKey(*event);
    if (!inserted.isEmpty() && fitting(inserted).size() < inserted.size()) {
        // Refused, as a full edit box refuses a key; the text and the caret stay.
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void LimitedTextEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const QString commit = event->commitString();
    const QString fit = fitting(commit);
    if (fit.size() == commit.size()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent cut(event->preeditString(), event->attributes());
    cut.setCommitString(fit, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&cut);
    event->accept();
}

void LimitedTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // Half a paste is worse than none: the user would have to find where it stopped. The edit
    // stays as it was and says what would have been cut.
    const QString text = source->text();
    const QString fit = fitting(text);
    if (fit.size() < text.size()) {
        if (pasteRefused_)
            pasteRefused_(text.mid(fit.size()));
        return;
    }
    QMimeData plain;
    plain.setText(text);
    QPlainTextEdit::insertFromMimeData(&plain);
}
