#pragma once
// What follows when the user gives an expense a category in the entry or the detail view: the
// choice is stored as the user's (and the shop remembered by the store), then, when other
// expenses of the same shop got their category automatically and have another one, the book asks
// "같은 가맹점 N건에도 적용할까요?" and gives it to them on Yes. The user's own choices of other
// expenses are never touched.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

class CQuilletDoc;
class MessagePrompter;

// The question asked with the count of the shop's other automatic expenses.
QString sameShopQuestion(int count);

enum class CategoryChoiceResult {
    Stored,   // the expense has the category (and the others, if the user said so)
    Refused,  // the store refused the name (another book removed it meanwhile); the notice said why
    Failed,   // a write failed; nothing was said yet, the caller names the store
};

CategoryChoiceResult storeUserCategory(CQuilletDoc& document, MessagePrompter& prompter, std::int32_t expenseId,
                                       const QString& category);

// The names of the user's categories for a combo box, in the user's order; nothing when they could
// not be read.
std::optional<QStringList> categoryNames(CQuilletDoc& document);
