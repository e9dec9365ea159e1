#include "book/LimitedTextEdit.h"

#include <QTextCursor>

#include <algorithm>
#include <QTextDocument>

LimitedTextEdit::LimitedTextEdit(int maxLength, QWidget* parent)
    : QPlainTextEdit(parent)
    , maxLength_(maxLength)
{
    // The document reports where a change happened first and that it happened afterwards; the
    // excess is taken out only then, when the document is no longer in the middle of the edit.
    connect(document(), &QTextDocument::contentsChange, this, &LimitedTextEdit::noteChange);
    connect(this, &QPlainTextEdit::textChanged, this, &LimitedTextEdit::refuseWhatDoesNotFit);
}

void LimitedTextEdit::showText(const QString& text)
{
    showing_ = true;
    setPlainText(text);
    showing_ = false;
    insertedFrom_ = insertedTo_ = -1;
}

void LimitedTextEdit::noteChange(int position, int, int charsAdded)
{
    if (showing_ || charsAdded <= 0) {
        insertedFrom_ = insertedTo_ = -1;
        return;
    }
    insertedFrom_ = position;
    insertedTo_ = position + charsAdded;
}

void LimitedTextEdit::refuseWhatDoesNotFit()
{
    const int from = insertedFrom_;
    const int to = insertedTo_;
    insertedFrom_ = insertedTo_ = -1;
    if (from < 0)
        return;

    // The document counts one more character than the text holds: the end of its last line.
    const int length = document()->characterCount() - 1;
    const int excess = length - maxLength_;
    if (excess <= 0)
        return;
    // Only what was just put in goes out again, from its end, so the caret stays after the part
    // that fitted; a surrogate pair is never split.
    int keepTo = std::max(from, to - excess);
    if (keepTo > from && document()->characterAt(keepTo).isLowSurrogate())
        --keepTo;
    QTextCursor cut(document());
    cut.setPosition(keepTo);
    cut.setPosition(to, QTextCursor::KeepAnchor);
    cut.removeSelectedText();
}
