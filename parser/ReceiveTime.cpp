/*
 * Copies the receive time into the expense, replacing slashes in a local string because the
 * message is const.
 */
#include "parser/ReceiveTime.h"

#include "platform/FixedText.h"

#include <algorithm>
#include <string>

void copyReceiveTime(const StoredMessage& message, ExpenseRecord& record)
{
    std::u16string time(textOf(message.messageTime));
    std::replace(time.begin(), time.end(), u'/', u'-');
    copyText(record.expenseTime, time);
}
