#pragma once
// The statement texts over Quillet's own tables (store/QuilletTables.h), in one place like those
// of the delivered tables (store/ExpenseStatements.h).

#include <string_view>

namespace QuilletStatements {

// The option "최신 카드문자 형식 인식".
inline constexpr std::u16string_view kGetTodaysFormats = u"select value from preference where name = 'messageFormats'";
inline constexpr std::u16string_view kSetTodaysFormats =
    u"insert or replace into preference (name, value) values ('messageFormats', ?)";

// The card apps whose notifications the live link takes (phonesync/NotificationApps.h).
inline constexpr std::u16string_view kGetNotificationApps =
    u"select value from preference where name = 'notificationApps'";
inline constexpr std::u16string_view kSetNotificationApps =
    u"insert or replace into preference (name, value) values ('notificationApps', ?)";

// The origin of an expense. Parameters: expenseId, sender, receivedAt, textDigest.
inline constexpr std::u16string_view kAddOrigin =
    u"insert into expense_origin (expenseId, sender, receivedAt, textDigest) values (?, ?, ?, ?)";

// 1 when an expense, present or in the trash, came from the message. Parameters: textDigest,
// sender, receivedAt.
inline constexpr std::u16string_view kHasExpenseFromMessage =
    u"select exists (select 1 from expense_origin where textDigest = ?1 and sender = ?2 and receivedAt = ?3) "
    u"or exists (select 1 from expense_trash where textDigest = ?1 and sender = ?2 and receivedAt = ?3)";

// The duplicate rule for expenses that do not know their message: those of the day range, card,
// amount and shop without an origin, present or in the trash (an older expense the user deleted
// stays deleted). Parameters as ExpenseStatements::detailListCount().
inline constexpr std::u16string_view kCountWithoutOrigin =
    u"select (select count(id) from expense where substr(expenseTime,1,10) >= ?1 and substr(expenseTime,1,10) <= ?2 "
    u"and cardType = ?3 and amount = ?4 and storeName = ?5 and id not in (select expenseId from expense_origin)) "
    u"+ (select count(*) from expense_trash where substr(expenseTime,1,10) >= ?1 and substr(expenseTime,1,10) <= ?2 "
    u"and cardType = ?3 and amount = ?4 and storeName = ?5 and textDigest is null)";

// The trash. An expense goes in whole, with its origin; deletedAt is the local time of deletion.
inline constexpr std::u16string_view kMoveToTrash =
    u"insert into expense_trash (expenseId, expenseTime, cardType, expenseType, amount, message, storeName, "
    u"deletedAt, sender, receivedAt, textDigest) "
    u"select e.id, e.expenseTime, e.cardType, e.expenseType, e.amount, e.message, e.storeName, "
    u"datetime('now', 'localtime'), o.sender, o.receivedAt, o.textDigest "
    u"from expense e left join expense_origin o on o.expenseId = e.id where e.id = ?";
inline constexpr std::u16string_view kRemoveOrigin = u"delete from expense_origin where expenseId = ?";
inline constexpr std::u16string_view kRestoreExpense =
    u"insert into expense (id, expenseTime, cardType, expenseType, amount, message, storeName) "
    u"select expenseId, expenseTime, cardType, expenseType, amount, message, storeName from expense_trash "
    u"where expenseId = ?";
inline constexpr std::u16string_view kRestoreOrigin =
    u"insert into expense_origin (expenseId, sender, receivedAt, textDigest) "
    u"select expenseId, sender, receivedAt, textDigest from expense_trash where expenseId = ? and textDigest is not null";
inline constexpr std::u16string_view kRemoveFromTrash = u"delete from expense_trash where expenseId = ?";
inline constexpr std::u16string_view kEmptyTrash = u"delete from expense_trash";
// Newest deletion first.
inline constexpr std::u16string_view kTrashList =
    u"select expenseId, expenseTime, cardType, expenseType, amount, message, storeName, deletedAt, "
    u"textDigest is not null from expense_trash order by trashId desc";

} // namespace QuilletStatements
