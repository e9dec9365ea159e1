#include "book/QtMessagePrompter.h"

#include "book/FadingStatusLine.h"

#include <QMessageBox>

namespace {

// A message box wraps its text only where a line may break, so a path with a long run of
// characters and no space or slash ran off the box's edge. Such a run gets a zero-width place to
// break at every kLongestRun characters; what the user reads is unchanged.
QString breakable(const QString& text)
{
    constexpr int kLongestRun = 32;
    const QChar zeroWidthSpace(0x200B);
    QString result;
    result.reserve(text.size() + text.size() / kLongestRun);
    int run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool breaksAnyway = c.isSpace() || c == u'/' || c == u'\\' || c == u'-';
        run = breaksAnyway ? 0 : run + 1;
        // Never between the halves of a surrogate pair.
        if (run > kLongestRun && !c.isLowSurrogate()) {
            result += zeroWidthSpace;
            run = 1;
        }
        result += c;
    }
    return result;
}

} // namespace

bool QtMessagePrompter::askYesNo(const QString& text)
{
    return QMessageBox::question(parent_, kQuestionCaption, breakable(text),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
           == QMessageBox::Yes;
}

bool QtMessagePrompter::askYesNoDefaultNo(const QString& text)
{
    return QMessageBox::question(parent_, kQuestionCaption, breakable(text),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

bool QtMessagePrompter::askYesNoAsNotice(const QString& text)
{
    return QMessageBox::question(parent_, kNoticeCaption, breakable(text), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes)
           == QMessageBox::Yes;
}

void QtMessagePrompter::notify(const QString& text)
{
    QMessageBox::information(parent_, kNoticeCaption, breakable(text), QMessageBox::Ok);
}

void QtMessagePrompter::showError(const QString& text)
{
    QMessageBox::critical(parent_, kErrorCaption, breakable(text), QMessageBox::Ok);
}

void QtMessagePrompter::setStatusLine(FadingStatusLine* line) { statusLine_ = line; }

void QtMessagePrompter::tell(const QString& text)
{
    if (statusLine_)
        statusLine_->say(text);
    else
        notify(text);
}
