#include "book/QtMessagePrompter.h"

#include <QMessageBox>

bool QtMessagePrompter::askYesNo(const QString& text)
{
    return QMessageBox::question(parent_, kQuestionCaption, text,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
           == QMessageBox::Yes;
}

bool QtMessagePrompter::askYesNoDefaultNo(const QString& text)
{
    return QMessageBox::question(parent_, kQuestionCaption, text,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

bool QtMessagePrompter::askYesNoAsNotice(const QString& text)
{
    return QMessageBox::question(parent_, kNoticeCaption, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes)
           == QMessageBox::Yes;
}

void QtMessagePrompter::notify(const QString& text)
{
    QMessageBox::information(parent_, kNoticeCaption, text, QMessageBox::Ok);
}

void QtMessagePrompter::showError(const QString& text)
{
    QMessageBox::critical(parent_, kErrorCaption, text, QMessageBox::Ok);
}
