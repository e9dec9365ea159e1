#include "book/CQuilletDetailView.h"

#include "book/BookClock.h"
#include "book/CMainFrame.h"
#include "book/CategoryChoice.h"
#include "book/CQuilletDoc.h"
#include "book/MenuTable.h"
#include "book/MessagePrompter.h"
#include "book/SoftKeyboardWatch.h"
#include "book/QtText.h"
#include "platform/DebugTrace.h"

namespace {
const QString kModifyQuestion = QStringLiteral("수정하시겠습니까?");
const QString kModified = QStringLiteral("수정되었습니다.");
const QString kModifyFailed = QStringLiteral("수정에\r\n실패하였습니다.");
// The expense goes to the trash ("휴지통"), from where the list's menu can restore it.
const QString kDeleteQuestion = QStringLiteral("삭제하시겠습니까?\r\n삭제한 내용은 휴지통으로 옮겨집니다.");
const QString kDeleted = QStringLiteral("삭제되었습니다.");
const QString kDeleteFailed = QStringLiteral("삭제에\r\n실패하였습니다.");
const QString kChooseACard = QStringLiteral("카드종류를\r\n선택하세요.");
const QString kCategoryFailed = QStringLiteral("지출분류 저장에\r\n실패하였습니다.");
} // namespace

CQuilletDetailView::CQuilletDetailView(CQuilletDoc& document, CMainFrame& frame, QWidget* parent)
    : CTaskView(document, frame, parent)
    , m_form(*this, ExpenseFormKind::Detail, QStringLiteral("상세보기"), frame.Prompter())
{
    setObjectName(QStringLiteral("detailView"));
    watchSoftKeyboard(*this, [this](unsigned flags) { ApplyKeyboardState(flags); });
}

void CQuilletDetailView::OnInitialUpdate()
{
    std::vector<UserCard> userCards;
    document().getUserCards(userCards); // without them the table's cards are still listed
    m_form.FillInitialState(bookNow(), userCards);
    m_form.FillCategories(categoryNames(document()).value_or(QStringList()));
    m_form.RememberRectangles();
}

bool CQuilletDetailView::OnCommand(int commandId)
{
    switch (commandId) {
    case kCommandModifyExpense:
        Modify();
        return true;
    case kCommandDeleteExpense:
        Delete();
        return true;
    default:
        return false;
    }
}

void CQuilletDetailView::LoadExpense(std::int32_t id)
{
    ExpenseRecord record{};
    document().GetExpense(id, record);
    m_expenseId = id;
    m_storedExpenseType = record.expenseType;
    m_form.Load(record);
    if (const std::optional<ExpenseCategory> category = document().CategoryOf(id))
        m_form.ShowCategory(qtText(category->name), qtText(category->reason));
}

void CQuilletDetailView::Modify()
{
    MessagePrompter& prompter = frame().Prompter();
    // "전체" heads the card list but names no card; storing it would leave an expense no list
    // can name.
    if (m_form.SelectedCardType() < 0) {
        prompter.notify(kChooseACard);
        return;
    }
    QString problem;
    std::optional<ExpenseRecord> record = m_form.Record(problem);
    if (!record) {
        prompter.notify(problem);
        return;
    }
    if (!prompter.askYesNo(kModifyQuestion))
        return;

    // The store gives a cancellation's amount without its sign; it goes back negative.
    if (m_storedExpenseType == kExpenseCancellation)
        record->amount = -record->amount;
    DebugTrace(u"Modify ID : %d", m_expenseId);
    if (!document().modifyExpense(m_expenseId, *record)) {
        prompter.showError(NamingTheStore(kModifyFailed));
        return;
    }
    if (m_form.CategoryChanged()) {
        switch (storeUserCategory(document(), prompter, m_expenseId, m_form.SelectedCategory())) {
        case CategoryChoiceResult::Stored:
            break;
        case CategoryChoiceResult::Refused:
            return;
        case CategoryChoiceResult::Failed:
            prompter.showError(NamingTheStore(kCategoryFailed));
            return;
        }
    }
    prompter.tell(kModified);
    frame().ReturnToListAfterChange();
}

void CQuilletDetailView::Delete()
{
    MessagePrompter& prompter = frame().Prompter();
    // A stray Enter must not delete.
    if (!prompter.askYesNoDefaultNo(kDeleteQuestion))
        return;

    DebugTrace(u"Remove ID : %d", m_expenseId);
    if (!document().removeExpense(m_expenseId)) {
        prompter.showError(NamingTheStore(kDeleteFailed));
        return;
    }
    prompter.tell(kDeleted);
    frame().ReturnToListAfterChange();
}
