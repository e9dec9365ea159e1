#include "book/CategoryChoice.h"

#include "book/CQuilletDoc.h"
#include "book/MessagePrompter.h"
#include "book/QtText.h"
#include "platform/DebugTrace.h"

QString sameShopQuestion(int count) { return QStringLiteral("같은 가맹점 %1건에도 적용할까요?").arg(count); }

CategoryChoiceResult storeUserCategory(CQuilletDoc& document, MessagePrompter& prompter, std::int32_t expenseId,
                                       const QString& category)
{
    const CategoryEdit stored = document.SetCategoryByUser(expenseId, category);
    if (stored.status == CategoryEdit::Status::Refused || stored.status == CategoryEdit::Status::NotFound) {
        prompter.notify(qtText(stored.problem));
        return CategoryChoiceResult::Refused;
    }
    if (!stored.done())
        return CategoryChoiceResult::Failed;

    const std::optional<int> others = document.CountSameShopAutomatic(expenseId);
    if (!others) {
        // The choice itself is stored; only the offer for the other expenses could not be made.
        DebugTrace(u"category: the shop's other expenses could not be counted");
        return CategoryChoiceResult::Stored;
    }
    if (*others > 0 && prompter.askYesNo(sameShopQuestion(*others))) {
        if (!document.ApplyToSameShop(expenseId).done())
            return CategoryChoiceResult::Failed;
    }
    return CategoryChoiceResult::Stored;
}

std::optional<QStringList> categoryNames(CQuilletDoc& document)
{
    const std::optional<std::vector<CategoryEntry>> entries = document.Categories();
    if (!entries)
        return std::nullopt;
    QStringList names;
    for (const CategoryEntry& entry : *entries)
        names << qtText(entry.name);
    return names;
}
