#include "book/CQuilletAddView.h"

#include "book/BookClock.h"
#include "book/CMainFrame.h"
#include "book/CategoryChoice.h"
#include "book/CQuilletDoc.h"
#include "book/ExampleWords.h"
#include "book/QtText.h"
#include "book/UnrecognisedStoring.h"
#include "platform/FixedText.h"
#include "book/MenuTable.h"
#include "book/MessagePrompter.h"
#include "book/SoftKeyboardWatch.h"

namespace {
const QString kSaveQuestion = QStringLiteral("새 내용을 저장하시겠습니까?");
const QString kSaved = QStringLiteral("저장되었습니다.");
const QString kSaveFailed = QStringLiteral("저장에\r\n실패하였습니다.");
const QString kAlreadyStored = QStringLiteral("이 문자의 지출은\r\n이미 기록되어 있습니다.");
const QString kCategoryFailed = QStringLiteral("지출분류 저장에\r\n실패하였습니다.");
const QString kChooseCard = QStringLiteral("카드종류를\r\n선택하세요.");
} // namespace

CQuilletAddView::CQuilletAddView(CQuilletDoc& document, CMainFrame& frame, QWidget* parent)
    : CTaskView(document, frame, parent)
    , m_form(*this, ExpenseFormKind::Entry, QStringLiteral("내용추가"), frame.Prompter())
{
    setObjectName(QStringLiteral("entryView"));
    watchSoftKeyboard(*this, [this](unsigned flags) { ApplyKeyboardState(flags); });
}

void CQuilletAddView::OnInitialUpdate()
{
    std::vector<UserCard> userCards;
    document().getUserCards(userCards); // without them the table's cards are still listed
    m_form.FillInitialState(bookNow(), userCards);
    // Without the list the user can still store the expense; the store then decides.
    m_form.FillCategories(categoryNames(document()).value_or(QStringList()));
    m_form.RememberRectangles();
}

bool CQuilletAddView::OnCommand(int commandId)
{
    switch (commandId) {
    case kCommandSaveExpense:
        Save();
        return true;
    case kCommandOpenEntry:
        // Already here: taken and ignored.
        return true;
    default:
        return false;
    }
}

void CQuilletAddView::FillFromText(const UnrecognisedText& text)
{
    const EntryGuess guess = entryGuessOf(qtText(text.sender), qtText(text.text));
    ExpenseRecord record{};
    copyText(record.expenseTime, text.receivedAt);
    // A card the book cannot tell stays unchosen: the user picks it.
    record.cardType = guess.cardType;
    record.amount = guess.amount.value_or(0);
    copyText(record.message, text.text);
    copyText(record.storeName, utf16Of(guess.shop));
    m_form.Load(record);
    if (!guess.amount)
        m_form.ClearAmount();
    m_origin = originOfText(text);
}

void CQuilletAddView::Save()
{
    MessagePrompter& prompter = frame().Prompter();
    QString problem;
    std::optional<ExpenseRecord> record = m_form.Record(problem);
    if (!record) {
        prompter.notify(problem);
        return;
    }
    if (record->cardType < 0) {
        prompter.notify(kChooseCard);
        return;
    }
    if (!prompter.askYesNo(kSaveQuestion))
        return;

    // An expense entered by hand is a payment.
    record->expenseType = kExpenseApproval;
    MessageStoreResult stored;
    if (m_origin) {
        // The user records this message as they see it: only an expense from the very message stands for it.
        stored = document().addExpense(*record, *m_origin, AlreadyStoredRule::MessageOnly);
    } else if (document().addExpense(*record, &stored.expenseId)) {
        stored.outcome = MessageStoreOutcome::Stored;
    }
    if (stored.outcome == MessageStoreOutcome::AlreadyStored) {
        // Stored meanwhile by the watcher or an import: the list shows it.
        prompter.notify(kAlreadyStored);
        frame().ReturnToListAfterChange();
        return;
    }
    if (stored.outcome == MessageStoreOutcome::Failed) {
        // The user's input stays in the form, to try again or to copy.
        prompter.showError(NamingTheStore(kSaveFailed));
        return;
    }
    prompter.tell(kSaved);
    // The expense is stored either way; a category that could not be given is said, and the user
    // can give it in the detail view.
    const QString category = m_form.SelectedCategory();
    if (!category.isEmpty() &&
        storeUserCategory(document(), prompter, stored.expenseId, category) == CategoryChoiceResult::Failed)
        prompter.showError(NamingTheStore(kCategoryFailed));
    frame().ReturnToListAfterChange();
}
