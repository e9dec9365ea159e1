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

// The expenses that share their message with another (stored twice before the file guarded
// against it), grouped by message, the earliest first: the sender, receive time, expense id and
// the expense's own message text, the message's digest.
inline constexpr std::u16string_view kExpensesSharingAMessage =
    u"select o.sender, o.receivedAt, o.expenseId, e.message, o.textDigest from expense_origin o "
    u"join expense e on e.id = o.expenseId "
    u"where exists (select 1 from expense_origin other where other.textDigest = o.textDigest "
    u"and other.sender = o.sender and other.receivedAt = o.receivedAt and other.expenseId <> o.expenseId) "
    u"order by o.receivedAt, o.sender, o.textDigest, o.expenseId";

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
// An expense restored beside another of its message (two stored before the file guarded against
// it) comes back as a known double rather than failing the restore.
inline constexpr std::u16string_view kRestoreOrigin =
    u"insert into expense_origin (expenseId, sender, receivedAt, textDigest, knownDouble) "
    u"select t.expenseId, t.sender, t.receivedAt, t.textDigest, exists (select 1 from expense_origin o "
    u"where o.textDigest = t.textDigest and o.sender = t.sender and o.receivedAt = t.receivedAt and o.knownDouble = 0) "
    u"from expense_trash t where t.expenseId = ? and t.textDigest is not null";
inline constexpr std::u16string_view kRemoveFromTrash = u"delete from expense_trash where expenseId = ?";
inline constexpr std::u16string_view kEmptyTrash = u"delete from expense_trash";
// Newest deletion first.
inline constexpr std::u16string_view kTrashList =
    u"select expenseId, expenseTime, cardType, expenseType, amount, message, storeName, deletedAt, "
    u"textDigest is not null from expense_trash order by trashId desc";

// The unrecognised texts. Parameters of the add: sender, receivedAt, textDigest, body, reason; a
// message kept already is left as it is.
inline constexpr std::u16string_view kAddUnrecognised =
    u"insert or ignore into unrecognised_text (sender, receivedAt, textDigest, body, reason) values (?, ?, ?, ?, ?)";
// Newest receive time first; ?1 is 1 to list hidden rows too.
inline constexpr std::u16string_view kUnrecognisedList =
    u"select id, sender, receivedAt, body, reason, hidden from unrecognised_text where hidden = 0 or ?1 = 1 "
    u"order by receivedAt desc, id desc";
inline constexpr std::u16string_view kUnrecognisedCount = u"select count(*) from unrecognised_text where hidden = 0";
inline constexpr std::u16string_view kHideUnrecognised = u"update unrecognised_text set hidden = 1 where id = ?";
inline constexpr std::u16string_view kUnhideUnrecognised = u"update unrecognised_text set hidden = 0 where id = ?";
inline constexpr std::u16string_view kRemoveUnrecognised = u"delete from unrecognised_text where id = ?";
// Parameters: textDigest, sender, receivedAt.
inline constexpr std::u16string_view kRemoveUnrecognisedMessage =
    u"delete from unrecognised_text where textDigest = ?1 and sender = ?2 and receivedAt = ?3";

// The taught layouts. Parameters of the save: name, senderFamily, layout, example, cardType,
// cancellation; createdAt is the local time of the save.
inline constexpr std::u16string_view kSaveLayout =
    u"insert into taught_layout (name, senderFamily, layout, example, cardType, cancellation, createdAt) "
    u"values (?, ?, ?, ?, ?, ?, datetime('now', 'localtime'))";
inline constexpr std::u16string_view kLayoutCreatedAt = u"select createdAt from taught_layout where id = ?";
inline constexpr std::u16string_view kLayoutNameTaken = u"select count(*) from taught_layout where name = ?";
inline constexpr std::u16string_view kLayoutList =
    u"select id, name, senderFamily, layout, example, cardType, cancellation, createdAt from taught_layout order by id";
inline constexpr std::u16string_view kRenameLayout = u"update taught_layout set name = ?2 where name = ?1";
inline constexpr std::u16string_view kRemoveLayout = u"delete from taught_layout where name = ?";

// The user's cards, numbered from ?2 on (store/UserCards.h).
inline constexpr std::u16string_view kFindUserCard = u"select cardType from user_card where name = ?";
inline constexpr std::u16string_view kAddUserCard =
    u"insert into user_card (cardType, name) select max(coalesce((select max(cardType) + 1 from user_card), ?2), ?2), ?1";
inline constexpr std::u16string_view kUserCardName = u"select name from user_card where cardType = ?";
inline constexpr std::u16string_view kUserCardList = u"select cardType, name from user_card order by cardType";

// What the user set for each card (store/CardTables.h); a null column is "not set".
inline constexpr std::u16string_view kCardSettings =
    u"select cardType, kind, paymentDay, periodStart, periodMonthsBefore, target, exclusions from card_setting";
inline constexpr std::u16string_view kSaveCardSetting =
    u"insert or replace into card_setting (cardType, kind, paymentDay, periodStart, periodMonthsBefore, target, exclusions) "
    u"values (?, ?, ?, ?, ?, ?, ?)";

// The terms a card text states besides its won amount, kept only for an expense that has any.
// Parameters: expenseId, instalmentMonths, currency, foreignAmount.
inline constexpr std::u16string_view kSaveExpenseTerms =
    u"insert or replace into expense_terms (expenseId, instalmentMonths, currency, foreignAmount) values (?, ?, ?, ?)";
inline constexpr std::u16string_view kAllExpenseTerms =
    u"select expenseId, instalmentMonths, currency, foreignAmount from expense_terms";
inline constexpr std::u16string_view kExpenseTerms =
    u"select instalmentMonths, currency, foreignAmount from expense_terms where expenseId = ?";

// The expenses the bills need, read from the list's index alone (expense_day holds the day, the
// card, the amount and the time; a cancellation is the negative amount): those of the day range,
// and before it the cancellations, which may cancel an instalment whose shares fall in the range.
// Parameters: from, to.
inline constexpr std::u16string_view kBillExpensesOfRange =
    u"select id, expenseTime, cardType, amount from expense"
    u" where substr(expenseTime,1,10) >= ?1 and substr(expenseTime,1,10) <= ?2";
inline constexpr std::u16string_view kBillCancellationsBefore =
    u"select id, expenseTime, cardType, amount from expense where substr(expenseTime,1,10) < ?1 and amount < 0";
// The expenses with terms, with what the bills show of them.
inline constexpr std::u16string_view kExpensesWithTerms =
    u"select e.id, e.expenseTime, e.cardType, e.amount, e.storeName, t.instalmentMonths, t.currency, t.foreignAmount"
    u" from expense_terms t join expense e on e.id = t.expenseId";
// The expenses of one category (by name), through the index of the categories. Parameter: name.
inline constexpr std::u16string_view kExpensesOfCategory =
    u"select ec.expenseId from category c join expense_category ec on ec.categoryId = c.id where c.name = ?";

} // namespace QuilletStatements
