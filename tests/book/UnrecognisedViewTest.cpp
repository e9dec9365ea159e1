// The texts no rule took ("미인식 문자"), the teach view ("형식 등록") and the taught layouts
// ("등록한 형식") through the frame, their real widgets and a real data.db; and pictures of the
// views for a person to look at.
//
// The texts are kept in data.db through the store, as the watcher keeps them. Their layouts are
// made up for the tests (a bank card nobody collected, from a number of nobody) with the names
// masked; each constant says which layout it stands for.

#include "BookTestSupport.h"

#include "book/CQuilletAddView.h"
#include "book/CQuilletLayoutsView.h"
#include "book/CQuilletTeachView.h"
#include "book/CQuilletUnrecognisedView.h"
#include "book/CQuilletView.h"
#include "book/MenuTable.h"
#include "parser/taught/LayoutTeaching.h"
#include "store/TaughtLayoutTable.h"
#include "store/UnrecognisedTexts.h"
#include "store/UserCards.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimeEdit>
#include <QtTest>

#ifndef QUILLET_SCREENSHOT_DIR
#error "QUILLET_SCREENSHOT_DIR names the folder the screenshots go to"
#endif

namespace {

// Later than the receipt time of the texts the tests keep, and it makes 2010-03-02 today for the
// lists.
const QDateTime kNow(QDate(2010, 3, 2), QTime(18, 0, 0));

// Layout A: a bank's card from a number of nobody, six lines, the amount with "일시불".
constexpr char16_t kBankSender[] = u"16610000";
// A1, A2 and A3 share their first two lines, the line order and the word after the amount. Name,
// amount, date and shop differ, so a layout taught from one can be tried on the other two.
const std::u16string kLayoutA1 = u"[Web발신]\n토스뱅크카드 승인\n홍*동님\n12,500원 일시불\n03/02 13:05\n스타벅스 역삼점";
const std::u16string kLayoutA2 = u"[Web발신]\n토스뱅크카드 승인\n김*수님\n8,000원 일시불\n03/01 09:12\n김밥천국";
const std::u16string kLayoutA3 = u"[Web발신]\n토스뱅크카드 승인\n홍*동님\n132,000원 일시불\n02/27 19:40\n롯데백화점 본점";
// Layout B: the same bank's overseas approval, other fixed words.
const std::u16string kLayoutB = u"[Web발신]\n토스뱅크카드 해외승인\n홍*동님\nUSD 25.99\n03/01 02:10\nAMAZON";
// Layout C: a KB text from KB's number in a shape of its own, a running total after the amount.
constexpr char16_t kKbSender[] = u"1588-1688";
// Holds two amounts, 12,500원 and 누적 301,200원, so a reader that takes the wrong one is caught.
const std::u16string kLayoutC = u"[KB국민카드]\n홍*동님\n03/02 13:05\n12,500원 결제완\n누적 301,200원\n교보문고 광화문";

// Holds pointers only. The strings must outlive the keepTexts call, which both the constants here
// and a test's local strings do.
struct KeptText {
    const char16_t* sender;
    const char16_t* receivedAt;
    const std::u16string* text;
};

// Keeps the texts as unrecognised, as the watcher does; false when the store refused one.
bool keepTexts(const TestDataDb& dataDb, std::initializer_list<KeptText> texts)
{
    // A connection of its own, gone on return. A book open on the same data.db learns of the texts
    // only through the file.
    ExpenseDAO store(dataDb.path());
    if (!store.open())
        return false;
    UnrecognisedTexts kept(store);
    for (const KeptText& text : texts) {
        // Sender, receipt time and digest together identify the message. The recording test builds
        // the same three values again to look up the expense made from it.
        const MessageOrigin origin{text.sender, text.receivedAt, messageTextDigest(*text.text)};
        // Any result but Added counts as a failure. It stops at the first one, and the texts added
        // before it stay kept.
        if (kept.add(origin, *text.text, u"card rule") != UnrecognisedAdd::Added)
            return false;
    }
    return true;
}

// Reads data.db afresh instead of a view's model, so it shows what was really stored. Hidden texts
// are left out: after one of two is hidden, the list test expects one here. A store that does not
// open gives an empty list.
std::vector<UnrecognisedText> unrecognisedIn(const TestDataDb& dataDb)
{
    ExpenseDAO store(dataDb.path());
    std::vector<UnrecognisedText> rows;
    if (store.open())
        UnrecognisedTexts(store).list([&rows](const UnrecognisedText& row) { rows.push_back(row); });
    return rows;
}

// The same fresh reading for taught layouts, independent of what the layouts view holds. It too is
// empty when the store does not open.
std::vector<StoredLayout> layoutsIn(const TestDataDb& dataDb)
{
    ExpenseDAO store(dataDb.path());
    std::vector<StoredLayout> rows;
    if (store.open())
        TaughtLayoutTable(store).list([&rows](const StoredLayout& row) { rows.push_back(row); });
    return rows;
}

// Null when the active view is of another class, so a QVERIFY on the result also proves that a
// command led to the expected view.
template <class View>
View* active(BookUnderTest& book)
{
    return qobject_cast<View*>(book.frame.ActiveView());
}

// Keeps the model's row order and gives one entry per row, so comparing with a QStringList checks
// order and row count together.
QStringList columnTexts(const QAbstractItemModel& model, int column)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.index(row, column).data().toString();
    return texts;
}

// Selects the words in the text edit as a user would with the mouse or the keyboard.
bool selectWords(QPlainTextEdit& edit, const QString& words)
{
    // Finds the first occurrence only. Its index serves as a cursor position because both count
    // UTF-16 units and a line break is one unit in each. In kLayoutA1 the shop starts at 47 and is
    // 8 long, so the selection runs from 47 to 55.
    const qsizetype at = edit.toPlainText().indexOf(words);
    if (at < 0)
        return false;
    // This is a copy of the edit's cursor. Moving it selects nothing on screen until setTextCursor
    // hands it back.
    QTextCursor cursor = edit.textCursor();
    // A plain setPosition moves the anchor too. The second call keeps the anchor, and that
    // stretches the selection over the words.
    cursor.setPosition(static_cast<int>(at));
    cursor.setPosition(static_cast<int>(at + words.size()), QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
    return true;
}

// A QVERIFY that fails here leaves only this function. The test is marked as failed, but the
// calling slot goes on with its next line.
void savePicture(QWidget& window, const QString& name)
{
    const QDir folder(QStringLiteral(QUILLET_SCREENSHOT_DIR));
    QVERIFY(folder.mkpath(QStringLiteral(".")));
    const QString file = folder.filePath(name);
    QVERIFY(window.grab().save(file));
    qInfo("picture: %s", qPrintable(file));
}

} // namespace

// Each test makes its own data.db and book, so the tests can run alone or in another order. Only
// the clock is a member.
class UnrecognisedViewTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before and cleanup after each test, even a failed one. The book is a
    // local of the test and is destroyed before cleanup, so the clock stays pinned for the book's
    // whole life.
    void init() { clock_ = std::make_unique<PinnedClock>(kNow); }
    void cleanup() { clock_.reset(); }

    void listShowsTheCountAndTheTextsNewestFirstAndHides();
    void recordingATextStoresItWithItsOriginAndTakesItOffTheList();
    void teachingShowsWhatTheLayoutTakesAndStoresIt();
    void badMarksSayWhyAndSaveNothing();
    void layoutsAreRenamedAndDeleted();
    void hiddenTextsAreListedAndComeBack();
    void todaysTextsAreOfferedWhileTheOptionIsOff();
    void drawsPicturesOfTheViewsForAPersonToLookAt();

private:
    std::unique_ptr<PinnedClock> clock_;
};

void UnrecognisedViewTest::listShowsTheCountAndTheTextsNewestFirstAndHides()
{
    TestDataDb dataDb;
    BookUnderTest book(dataDb);
    // The frame must really be on screen here, because the count label is checked with
    // isVisible(), which is false while any parent is hidden.
    book.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&book.frame));
    auto* count = findWidget<QLabel>(book.frame, "unrecognisedCount");
    QVERIFY(count);
    // With no text waiting the label is hidden rather than showing a zero.
    QVERIFY(!count->isVisible());

    // Kept by another connection, as the watcher keeps them: the list follows data.db.
    QVERIFY(keepTexts(dataDb, {{kBankSender, u"2010-03-01 09:12:40", &kLayoutA2},
                               {kBankSender, u"2010-03-02 13:05:24", &kLayoutA1}}));
    // The macro keeps the event loop running while it waits, so the book can notice the change by
    // itself. Five follow intervals leave room for a slow machine. A plain QVERIFY would look too
    // early.
    QTRY_VERIFY_WITH_TIMEOUT(count->isVisible(), 5 * CQuilletView::kFollowIntervalMs);
    QCOMPARE(count->text(), QStringLiteral("미인식 2건"));

    QVERIFY(runCommand(book.frame, kCommandOpenUnrecognised));
    auto* view = active<CQuilletUnrecognisedView>(book);
    QVERIFY(view);
    QCOMPARE(book.frame.CurrentMenuId(), int(kMenuUnrecognised));
    // Today's by its time of day, an earlier day's by its date.
    QCOMPARE(columnTexts(view->Model(), UnrecognisedListModel::TimeColumn), QStringList({"13:05", "03-01"}));
    QCOMPARE(columnTexts(view->Model(), UnrecognisedListModel::SenderColumn), QStringList({"16610000", "16610000"}));
    // The list shows the text on one line: the leading [Web발신] is dropped and the line breaks
    // become spaces. The date inside the text stays as it was sent.
    QCOMPARE(view->Model().index(0, UnrecognisedListModel::TextColumn).data().toString(),
             QStringLiteral("토스뱅크카드 승인 홍*동님 12,500원 일시불 03/02 13:05 스타벅스 역삼점"));
    // The chosen text whole, below the list.
    QCOMPARE(findWidget<QPlainTextEdit>(*view, "unrecognisedText")->toPlainText(), QString::fromStdU16String(kLayoutA1));

    // No row was selected by the test. The command acts on the first row, which the view chose on
    // opening, so the 13:05 text goes and the 03-01 one stays.
    QVERIFY(runCommand(book.frame, kCommandUnrecognisedHide));
    QCOMPARE(columnTexts(view->Model(), UnrecognisedListModel::TimeColumn), QStringList({"03-01"}));
    // Checked in data.db too, because a row taken only out of the model would come back at the
    // next reading.
    QCOMPARE(unrecognisedIn(dataDb).size(), std::size_t(1));

    QVERIFY(runCommand(book.frame, kCommandCloseUnrecognised));
    QCOMPARE(book.frame.ActiveView(), static_cast<QWidget*>(book.frame.ListView()));
    // Compared without waiting: the count must be right as soon as the view is closed, not at a
    // later follow step.
    QCOMPARE(count->text(), QStringLiteral("미인식 1건"));
    // Opening, hiding and closing neither ask nor report anything.
    QVERIFY(book.prompter.prompts.empty());
}

void UnrecognisedViewTest::recordingATextStoresItWithItsOriginAndTakesItOffTheList()
{
    TestDataDb dataDb;
    // Kept before the book opens, so no waiting is needed. The KB text is the newer one and is
    // therefore the row chosen when the view opens.
    QVERIFY(keepTexts(dataDb, {{kKbSender, u"2010-03-02 13:05:24", &kLayoutC},
                               {kBankSender, u"2010-03-01 09:12:40", &kLayoutA2}}));
    BookUnderTest book(dataDb);
    QVERIFY(runCommand(book.frame, kCommandOpenUnrecognised));
    QVERIFY(active<CQuilletUnrecognisedView>(book));

    // The KB text: its card from KB's number, the payment's amount rather than the running total.
    QVERIFY(runCommand(book.frame, kCommandUnrecognisedRecord));
    auto* entry = active<CQuilletAddView>(book);
    QVERIFY(entry);
    QCOMPARE(book.frame.CurrentMenuId(), int(kMenuEntry));
    QCOMPARE(findWidget<QDateEdit>(*entry, "dateEdit")->date(), QDate(2010, 3, 2));
    // The seconds can only come from the receipt time 13:05:24, since the text itself says just
    // 13:05.
    QCOMPARE(findWidget<QTimeEdit>(*entry, "timeEdit")->time(), QTime(13, 5, 24));
    QCOMPARE(findWidget<QComboBox>(*entry, "cardList")->currentText(), QStringLiteral("KB카드"));
    // The form groups the digits. The amount is stored as the plain number 12500, which is checked
    // below.
    QCOMPARE(findWidget<QLineEdit>(*entry, "amountEdit")->text(), QStringLiteral("12,500"));
    QCOMPARE(findWidget<QLineEdit>(*entry, "storeEdit")->text(), QStringLiteral("교보문고 광화문"));
    QCOMPARE(findWidget<QPlainTextEdit>(*entry, "memoEdit")->toPlainText(), QString::fromStdU16String(kLayoutC));

    // Saving asks one question, so one answer is queued. The status line comes after it and is the
    // last prompt.
    book.prompter.answerNext(true);
    QVERIFY(runCommand(book.frame, kCommandSaveExpense));
    QCOMPARE(book.prompter.prompts.back(), (Prompt{kStatusLineCaption, QStringLiteral("저장되었습니다.")}));
    const std::vector<StoredExpense> stored = dataDb.expenses();
    QCOMPARE(stored.size(), std::size_t(1));
    QCOMPARE(stored[0].expenseTime, QStringLiteral("2010-03-02 13:05:24"));
    // Type 4 is the card the form showed as KB카드.
    QCOMPARE(stored[0].cardType, 4);
    QCOMPARE(stored[0].amount, 12500);
    QCOMPARE(stored[0].storeName, QStringLiteral("교보문고 광화문"));
    // The expense knows its message: the text is off the list, and never offered again.
    ExpenseDAO store(dataDb.path());
    QVERIFY(store.open());
    // Looks up by the same sender, time and digest that keepTexts stored. An empty optional fails
    // the comparison just as false does.
    QCOMPARE(store.hasExpenseFromMessage({kKbSender, u"2010-03-02 13:05:24", messageTextDigest(kLayoutC)}),
             std::optional<bool>(true));

    // Back among the texts that still wait.
    auto* view = active<CQuilletUnrecognisedView>(book);
    QVERIFY(view);
    // kLayoutC has left the list and kLayoutA2 is now the only row, so the next record command
    // takes that one.
    QCOMPARE(view->Model().rowCount(), 1);

    // The issuer the text names picks its card: 토스뱅크's check card.
    QVERIFY(runCommand(book.frame, kCommandUnrecognisedRecord));
    // The frame is asked again instead of reusing the earlier pointer, so the check does not
    // depend on whether it keeps or rebuilds the entry view.
    entry = active<CQuilletAddView>(book);
    QVERIFY(entry);
    QCOMPARE(findWidget<QComboBox>(*entry, "cardList")->currentText(), QStringLiteral("토스뱅크체크"));
    QCOMPARE(findWidget<QLineEdit>(*entry, "amountEdit")->text(), QStringLiteral("8,000"));
    // Opening the form stores nothing. The count is still the one expense saved before.
    QCOMPARE(dataDb.expenseCount(), 1);
    QCOMPARE(book.prompter.unansweredQuestions, 0);
}

void UnrecognisedViewTest::teachingShowsWhatTheLayoutTakesAndStoresIt()
{
    TestDataDb dataDb;
    // Three texts of layout A and one of layout B, all from one number, so the sender alone cannot
    // decide which of them a layout takes. A1 is the newest and becomes the example.
    QVERIFY(keepTexts(dataDb, {{kBankSender, u"2010-03-02 13:05:24", &kLayoutA1},
                               {kBankSender, u"2010-03-01 09:12:40", &kLayoutA2},
                               {kBankSender, u"2010-03-01 02:10:00", &kLayoutB},
                               {kBankSender, u"2010-02-27 19:40:00", &kLayoutA3}}));
    BookUnderTest book(dataDb);
    QVERIFY(runCommand(book.frame, kCommandOpenUnrecognised));
    QVERIFY(runCommand(book.frame, kCommandUnrecognisedTeach));
    auto* teach = active<CQuilletTeachView>(book);
    QVERIFY(teach);
    QCOMPARE(book.frame.CurrentMenuId(), int(kMenuTeach));

    // The words offered; the amount picked from them, the shop marked in the text.
    auto* amount = findWidget<QComboBox>(*teach, "amountChoice");
    auto* shop = findWidget<QComboBox>(*teach, "shopChoice");
    auto* card = findWidget<QComboBox>(*teach, "cardChoice");
    // findText gives -1 when the words are not offered. Checking it here also makes the index used
    // further down valid.
    QVERIFY(amount->findText(QStringLiteral("12,500원")) >= 0);
    QVERIFY(shop->findText(QStringLiteral("스타벅스 역삼점")) >= 0);
    // Emptied first, so that the shop found after marking comes from the selection and not from
    // what the view had filled in.
    shop->setCurrentText(QString());
    // Nothing is selected in the text yet, so marking must only give the notice.
    QVERIFY(runCommand(book.frame, kCommandTeachMarkShop));
    QCOMPARE(book.prompter.prompts.back(), (Prompt{kNoticeCaption, QStringLiteral("문자에서 단어를\r\n선택하세요.")}));
    QVERIFY(selectWords(*findWidget<QPlainTextEdit>(*teach, "exampleText"), QStringLiteral("스타벅스 역삼점")));
    QVERIFY(runCommand(book.frame, kCommandTeachMarkShop));
    QCOMPARE(shop->currentText(), QStringLiteral("스타벅스 역삼점"));
    amount->setCurrentIndex(amount->findText(QStringLiteral("12,500원")));
    // A card the table lacks, typed in.
    card->setCurrentText(QStringLiteral("토스뱅크카드"));

    // The other texts of layout A, not the overseas one.
    QCOMPARE(teach->PreviewProblem(), TeachProblem::None);
    // The example itself is not listed, so the three A texts give two rows here. The question on
    // saving counts it as well and says 3건.
    QCOMPARE(columnTexts(teach->TakenModel(), UnrecognisedListModel::TimeColumn), QStringList({"03-01", "02-27"}));

    // The answers are used in the order they are queued. Swapping the two questions in the view
    // would swap what each answer means.
    book.prompter.answerNext(true); // save the layout
    book.prompter.answerNext(true); // store the texts it takes
    QVERIFY(runCommand(book.frame, kCommandTeachSave));
    const Prompt storeQuestion{kQuestionCaption, QStringLiteral("이 형식으로 읽히는 미인식 문자 3건을\r\n지출로 저장하시겠습니까?")};
    // Searched for among all the prompts, because the status line that follows it is the last one
    // by now.
    QVERIFY(std::ranges::find(book.prompter.prompts, storeQuestion) != book.prompter.prompts.end());
    QCOMPARE(book.prompter.prompts.back(), (Prompt{kStatusLineCaption, QStringLiteral("3건을 저장하였습니다.")}));

    const std::vector<StoredLayout> layouts = layoutsIn(dataDb);
    QCOMPARE(layouts.size(), std::size_t(1));
    QCOMPARE(layouts[0].name, std::u16string(u"새 형식"));
    // The typed name had no card, so saving the layout also had to make one, with a type in the
    // range for the user's own cards.
    QVERIFY(layouts[0].cardType >= kFirstUserCardType);
    std::vector<StoredExpense> stored = dataDb.expenses();
    QCOMPARE(stored.size(), std::size_t(3));
    // Sorted here so that the indexes below do not rest on the order the table is read in: 0 is
    // 02-27, 1 is 03-01 and 2 is 03-02.
    std::sort(stored.begin(), stored.end(), [](const auto& a, const auto& b) { return a.expenseTime < b.expenseTime; });
    QCOMPARE(stored[0].expenseTime, QStringLiteral("2010-02-27 19:40:00"));
    QCOMPARE(stored[0].amount, 132000);
    QCOMPARE(stored[0].storeName, QStringLiteral("롯데백화점 본점"));
    QCOMPARE(stored[2].amount, 12500);
    QCOMPARE(stored[2].storeName, QStringLiteral("스타벅스 역삼점"));
    // The texts do not carry the card type. Every expense must have the one the layout was saved
    // with.
    for (const StoredExpense& expense : stored)
        QCOMPARE(expense.cardType, layouts[0].cardType);

    // Back among the texts: only the overseas one waits.
    auto* view = active<CQuilletUnrecognisedView>(book);
    QVERIFY(view);
    // Four texts were kept and three stored, which leaves kLayoutB.
    QCOMPARE(view->Model().rowCount(), 1);
    QCOMPARE(unrecognisedIn(dataDb).size(), std::size_t(1));
    QCOMPARE(book.prompter.unansweredQuestions, 0);

    // The list names the new card, which the card table does not know (cut to 5 characters as
    // every card name there).
    QVERIFY(runCommand(book.frame, kCommandCloseUnrecognised));
    // click() sends clicked as well as toggled, as a user's click would. setChecked would leave
    // out clicked.
    findWidget<QCheckBox>(book.frame, "summaryCheck")->click();
    const QAbstractItemModel& list = book.frame.ListView()->ListModel();
    QCOMPARE(columnTexts(list, 1), QStringList({"토스뱅크카", "토스뱅크카", "토스뱅크카"}));
}

void UnrecognisedViewTest::badMarksSayWhyAndSaveNothing()
{
    // One row for each bad set of marks. The name goes into the failure message, so a failing row
    // can be told from the others.
    struct Case {
        const char* name;
        QString amount;
        QString shop;
        QString card;
        TeachProblem problem;
    };
    // Each case spoils one mark and keeps the other two good, so the problem reported can only be
    // about that mark. 일시불 does stand in the text but is no amount, while 이디야 does not stand in it
    // at all.
    const Case cases[] = {
        {"amount that is no amount", QStringLiteral("일시불"), QStringLiteral("스타벅스 역삼점"), QStringLiteral("KB카드"),
         TeachProblem::AmountNotAmount},
        {"shop not in the text", QStringLiteral("12,500원"), QStringLiteral("이디야"), QStringLiteral("KB카드"),
         TeachProblem::ShopNotInText},
        {"no shop", QStringLiteral("12,500원"), QString(), QStringLiteral("KB카드"), TeachProblem::ShopEmpty},
    };
    TestDataDb dataDb;
    QVERIFY(keepTexts(dataDb, {{kBankSender, u"2010-03-02 13:05:24", &kLayoutA1}}));
    BookUnderTest book(dataDb);
    QVERIFY(runCommand(book.frame, kCommandOpenUnrecognised));
    QVERIFY(runCommand(book.frame, kCommandUnrecognisedTeach));
    auto* teach = active<CQuilletTeachView>(book);
    QVERIFY(teach);
    // The same view serves all the cases. All three marks are set each time, so nothing is carried
    // over from the case before.
    for (const Case& c : cases) {
        findWidget<QComboBox>(*teach, "amountChoice")->setCurrentText(c.amount);
        findWidget<QComboBox>(*teach, "shopChoice")->setCurrentText(c.shop);
        findWidget<QComboBox>(*teach, "cardChoice")->setCurrentText(c.card);
        // Read right after the marks are set, with no event loop in between, so the preview must
        // follow the change at once.
        QVERIFY2(teach->PreviewProblem() == c.problem, c.name);
        // Said in the preview's place as the marks change, and again on saving, with no question.
        auto* problem = findWidget<QLabel>(*teach, "teachProblem");
        QVERIFY2(problem->isVisibleTo(teach), c.name);
        QCOMPARE(problem->text(), QString::fromStdU16String(std::u16string(teachProblemText(c.problem))));
        QVERIFY(runCommand(book.frame, kCommandTeachSave));
        // The notice is the last prompt and no answer was queued, so the save must be turned down
        // before it asks anything.
        QCOMPARE(book.prompter.prompts.back(), (Prompt{kNoticeCaption, problem->text()}));
    }
    // No card at all.
    findWidget<QComboBox>(*teach, "amountChoice")->setCurrentText(QStringLiteral("12,500원"));
    findWidget<QComboBox>(*teach, "shopChoice")->setCurrentText(QStringLiteral("스타벅스 역삼점"));
    // The amount and the shop are good again here, which leaves the missing card as the one reason
    // to refuse.
    findWidget<QComboBox>(*teach, "cardChoice")->setCurrentText(QString());
    QVERIFY(runCommand(book.frame, kCommandTeachSave));
    QCOMPARE(book.prompter.prompts.back(), (Prompt{kNoticeCaption, QStringLiteral("카드종류를\r\n선택하거나 입력하세요.")}));

    // Four saves were tried by now. Neither a layout nor an expense may have reached data.db.
    QVERIFY(layoutsIn(dataDb).empty());
    QCOMPARE(dataDb.expenseCount(), 0);
    // Checked before the next answer is queued, so it covers the refused saves only.
    QCOMPARE(book.prompter.unansweredQuestions, 0);
    // Closing after marks were changed asks first.
    book.prompter.answerNext(true);
    QVERIFY(runCommand(book.frame, kCommandCloseTeach));
    QVERIFY(active<CQuilletUnrecognisedView>(book));
}

void UnrecognisedViewTest::layoutsAreRenamedAndDeleted()
{
    TestDataDb dataDb;
    {
        // The layouts are taught straight through the store. The inner block closes this
        // connection before the book opens the same data.db.
        ExpenseDAO store(dataDb.path());
        QVERIFY(store.open());
        // Two layouts from one number under different names, which the rename to a taken name
        // below needs. The second one's amount is in dollars with decimals.
        const LayoutRequest requests[] = {
            {u"토스 승인", kBankSender, kLayoutA1, u"12,500원", u"스타벅스 역삼점", u"KB카드", false},
            {u"토스 해외", kBankSender, kLayoutB, u"USD 25.99", u"AMAZON", u"KB카드", false},
        };
        for (const LayoutRequest& request : requests) {
            const TeachSaveOutcome outcome = teachAndSaveLayout(store, request);
            // On failure the problem's own text is printed, which says which mark was not
            // accepted.
            QVERIFY2(outcome.result == TeachSaveResult::Saved,
                     qPrintable(QString::fromStdU16String(std::u16string(teachProblemText(outcome.problem)))));
        }
    }
    BookUnderTest book(dataDb);
    QVERIFY(runCommand(book.frame, kCommandOpenLayouts));
    auto* view = active<CQuilletLayoutsView>(book);
    QVERIFY(view);
    QCOMPARE(book.frame.CurrentMenuId(), int(kMenuLayouts));
    QCOMPARE(columnTexts(view->Model(), LayoutListModel::NameColumn), QStringList({"토스 승인", "토스 해외"}));
    QCOMPARE(columnTexts(view->Model(), LayoutListModel::CardColumn), QStringList({"KB카드", "KB카드"}));
    // The marked amount has become a placeholder in the pattern. If 12,500원 itself were kept
    // there, the layout would fit only texts with that amount.
    QVERIFY(view->Model().index(0, LayoutListModel::PatternColumn).data().toString().contains("{금액}"));

    auto* newName = findWidget<QLineEdit>(*view, "newLayoutName");
    // The first row is chosen on opening and its name is put in the box, so the renames below act
    // on row 0.
    QCOMPARE(newName->text(), QStringLiteral("토스 승인"));
    QCOMPARE(findWidget<QPlainTextEdit>(*view, "layoutPattern")->toPlainText(),
             view->Model().rowAt(0).pattern);
    // The name of the other row. It must be refused, and both layouts must keep their names.
    newName->setText(QStringLiteral("토스 해외"));
    QVERIFY(runCommand(book.frame, kCommandLayoutRename));
    QCOMPARE(book.prompter.prompts.back(), (Prompt{kNoticeCaption, QStringLiteral("같은 이름의 형식이\r\n이미 있습니다.")}));
    newName->setText(QStringLiteral("토스뱅크 국내"));
    QVERIFY(runCommand(book.frame, kCommandLayoutRename));
    QCOMPARE(book.prompter.prompts.back(), (Prompt{kStatusLineCaption, QStringLiteral("이름을 바꾸었습니다.")}));
    // The renamed row stays first. In plain character order 토스 해외 would come before 토스뱅크 국내, so
    // the list is not put in order by name.
    QCOMPARE(columnTexts(view->Model(), LayoutListModel::NameColumn), QStringList({"토스뱅크 국내", "토스 해외"}));

    // Moves to the other layout, so the name in the question shows that the selection is followed.
    view->SelectRow(1);
    book.prompter.answerNext(false);
    QVERIFY(runCommand(book.frame, kCommandLayoutDelete));
    QCOMPARE(book.prompter.prompts.back(), (Prompt{kQuestionCaption, QStringLiteral("'토스 해외' 형식을 삭제하시겠습니까?")}));
    // Both are still in data.db after the answer no. The second try, answered yes, removes one.
    QCOMPARE(layoutsIn(dataDb).size(), std::size_t(2));
    book.prompter.answerNext(true);
    QVERIFY(runCommand(book.frame, kCommandLayoutDelete));
    const std::vector<StoredLayout> left = layoutsIn(dataDb);
    QCOMPARE(left.size(), std::size_t(1));
    // The layout that is left carries its new name, so the rename was stored and not just shown.
    QCOMPARE(left[0].name, std::u16string(u"토스뱅크 국내"));
    QCOMPARE(book.prompter.unansweredQuestions, 0);
}

void UnrecognisedViewTest::hiddenTextsAreListedAndComeBack()
{
    TestDataDb dataDb;
    QVERIFY(keepTexts(dataDb, {{kBankSender, u"2010-03-02 13:05:24", &kLayoutA1},
                               {kBankSender, u"2010-03-01 09:12:40", &kLayoutA2}}));
    BookUnderTest book(dataDb);
    QVERIFY(runCommand(book.frame, kCommandOpenUnrecognised));
    auto* view = active<CQuilletUnrecognisedView>(book);
    QVERIFY(view);
    // Row 0 is the newer text, kLayoutA1, which is the one looked for among the hidden texts
    // below.
    view->SelectRow(0);
    QVERIFY(runCommand(book.frame, kCommandUnrecognisedHide));
    QCOMPARE(view->Model().rowCount(), 1);

    // "무시한 문자" lists the hidden one; "무시 취소" brings it back, "닫기" returns to the texts.
    QVERIFY(runCommand(book.frame, kCommandUnrecognisedShowHidden));
    // The hidden texts appear in the same view object with other rows. The menu id is what tells
    // the two lists apart.
    QCOMPARE(book.frame.CurrentMenuId(), int(kMenuHiddenTexts));
    QCOMPARE(view->Model().rowCount(), 1);
    // One row is shown either way, so the count alone would not prove the switch. The text must be
    // the hidden one and not kLayoutA2.
    QCOMPARE(view->Model().rowAt(0).text, kLayoutA1);
    view->SelectRow(0);
    QVERIFY(runCommand(book.frame, kCommandUnrecognisedUnhide));
    QCOMPARE(book.prompter.prompts.back(), (Prompt{kStatusLineCaption, QStringLiteral("무시를 취소하였습니다.")}));
    // The text leaves the hidden list at once, and the view stays there, empty, until it is
    // closed.
    QCOMPARE(view->Model().rowCount(), 0);
    QVERIFY(runCommand(book.frame, kCommandCloseHiddenTexts));
    // Closing the hidden list leads back to the waiting texts and not to the expense list.
    QCOMPARE(book.frame.ActiveView(), static_cast<QWidget*>(view));
    QCOMPARE(book.frame.CurrentMenuId(), int(kMenuUnrecognised));
    QCOMPARE(view->Model().rowCount(), 2);
    QCOMPARE(unrecognisedIn(dataDb).size(), std::size_t(2));
}

void UnrecognisedViewTest::todaysTextsAreOfferedWhileTheOptionIsOff()
{
    // A KB approval as KB sends it today, which today's formats take, beside a text nobody takes.
    const std::u16string kbToday =
        u"[Web발신]\nKB국민카드1*2*승인\n홍*동님\n12,500원 일시불\n03/02 13:05\n스타벅스\n누적1,234,560원";
    // An issuer Quillet does not know (토스뱅크's texts are taken today).
    const std::u16string unknownIssuer = u"[Web발신]\n우체국카드 승인\n김*수님\n8,000원 일시불\n03/01 09:12\n김밥천국";
    TestDataDb dataDb;
    QVERIFY(keepTexts(dataDb, {{kKbSender, u"2010-03-02 13:05:40", &kbToday},
                               {kBankSender, u"2010-03-01 09:12:40", &unknownIssuer}}));
    BookUnderTest book(dataDb);
    // The option starts off. The offer is made only for texts that today's formats would take, so
    // this must hold before the view opens.
    QCOMPARE(book.document.getMessageFormats(), MessageFormats::Classic);
    QVERIFY(runCommand(book.frame, kCommandOpenUnrecognised));
    auto* view = active<CQuilletUnrecognisedView>(book);
    QVERIFY(view);
    QVERIFY(view->TodaysOffer()->isVisibleTo(view));
    // One of the two texts: the KB approval counts and the one from 우체국카드 does not.
    QVERIFY(view->TodaysOffer()->text().contains(QStringLiteral("1건")));

    // One step: the option on, the text stored with its origin, off the list.
    QTest::mouseClick(view->TodaysOffer(), Qt::LeftButton);
    // The single click also changes the setting in the document, so later texts in today's formats
    // are read without another offer.
    QCOMPARE(book.document.getMessageFormats(), MessageFormats::Current);
    QCOMPARE(book.prompter.prompts.back(),
             (Prompt{kStatusLineCaption, QStringLiteral("최신 카드문자 형식 인식을 켜고 1건을 저장하였습니다.")}));
    const std::vector<StoredExpense> stored = dataDb.expenses();
    QCOMPARE(stored.size(), std::size_t(1));
    // The payment of 12,500원 and not the running total of 1,234,560원 at the end of the text.
    QCOMPARE(stored[0].amount, 12500);
    QCOMPARE(stored[0].storeName, QStringLiteral("스타벅스"));
    // The seconds are those of the receipt time, 13:05:40. The text gives only 13:05.
    QCOMPARE(stored[0].expenseTime, QStringLiteral("2010-03-02 13:05:40"));
    // The text from the unknown issuer still waits. Nothing is left that the option would take, so
    // the offer goes away.
    QCOMPARE(view->Model().rowCount(), 1);
    QVERIFY(!view->TodaysOffer()->isVisibleTo(view));
}

void UnrecognisedViewTest::drawsPicturesOfTheViewsForAPersonToLookAt()
{
    TestDataDb dataDb;
    QVERIFY(dataDb.addSamples(kPictureExpenses));
    // Kept before the book opens, so the count is already in the first picture without waiting for
    // a follow step.
    QVERIFY(keepTexts(dataDb, {{kBankSender, u"2010-03-02 13:05:24", &kLayoutA1},
                               {kKbSender, u"2010-03-02 12:31:00", &kLayoutC},
                               {kBankSender, u"2010-03-01 09:12:40", &kLayoutA2},
                               {kBankSender, u"2010-03-01 02:10:00", &kLayoutB},
                               {kBankSender, u"2010-02-27 19:40:00", &kLayoutA3}}));
    BookUnderTest book(dataDb);
    // The frame is shown first, so the pictures have the laid-out window and the clicks reach
    // widgets on screen.
    book.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&book.frame));
    QTest::mouseClick(findWidget<QCheckBox>(book.frame, "summaryCheck"), Qt::LeftButton);
    savePicture(book.frame, QStringLiteral("book-list-unrecognised-count.png"));

    // A click on the count opens the texts.
    QTest::mouseClick(findWidget<QLabel>(book.frame, "unrecognisedCount"), Qt::LeftButton);
    QVERIFY(active<CQuilletUnrecognisedView>(book));
    savePicture(book.frame, QStringLiteral("book-unrecognised-view.png"));

    QVERIFY(runCommand(book.frame, kCommandUnrecognisedTeach));
    auto* teach = active<CQuilletTeachView>(book);
    QVERIFY(teach);
    findWidget<QComboBox>(*teach, "cardChoice")->setCurrentText(QStringLiteral("토스뱅크카드"));
    // Selected for the picture only. No mark command follows, so the shop and the amount stay as
    // the view offered them.
    QVERIFY(selectWords(*findWidget<QPlainTextEdit>(*teach, "exampleText"), QStringLiteral("스타벅스 역삼점")));
    // The two are kLayoutA2 and kLayoutA3, taken with the offered marks alone.
    QCOMPARE(teach->TakenModel().rowCount(), 2);
    savePicture(book.frame, QStringLiteral("book-teach-view.png"));

    // Yes to saving the layout and no to storing the texts it takes. The layout is there for the
    // last picture and no expense is added.
    book.prompter.answerNext(true);
    book.prompter.answerNext(false);
    QVERIFY(runCommand(book.frame, kCommandTeachSave));
    // Saving has already led back from the teach view to the texts, so this is the view to close
    // before the layouts are opened.
    QVERIFY(runCommand(book.frame, kCommandCloseUnrecognised));
    QVERIFY(runCommand(book.frame, kCommandOpenLayouts));
    QVERIFY(active<CQuilletLayoutsView>(book));
    savePicture(book.frame, QStringLiteral("book-layouts-view.png"));
}

// Builds a QApplication, which widgets need, and runs the tests in the order they are declared.
QTEST_MAIN(UnrecognisedViewTest)
#include "UnrecognisedViewTest.moc"
