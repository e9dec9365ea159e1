// The import of past messages through the real frame and view, over a real data.db and a phone
// store made by `quillet phone`.

#include "BookTestSupport.h"
#include "PhoneStoreTool.h"
#include "TraceCapture.h"

#include "book/CQuilletBatchView.h"
#include "book/CQuilletView.h"
#include "book/MenuTable.h"
#include "book/PastMessageRowText.h"
#include "platform/FixedText.h"
#include "store/ExpenseDAO.h"
#include "store/UnrecognisedTexts.h"

#include <QTableView>
#include <QtTest>
#include <sqlite3.h>

#include <algorithm>

#ifndef QUILLET_SCREENSHOT_DIR
#error "QUILLET_SCREENSHOT_DIR names the folder the screenshots go to"
#endif

namespace {

// Drives the import of past messages from end to end: card messages are put in a phone store, the
// import view is opened through the frame's command routing, and the list, its check boxes and
// data.db are then read back. ImportBench holds the temporary folder with both databases and must
// exist before BookUnderTest, because it sets the device root that the phone store is looked up
// under. The small readers below take what the view shows from the table's model. The same import
// command opens the view from the list and, once the view is active, stores the checked payments.
const QString kNothingLeft = QStringLiteral("미반영내용이 없습니다");

// The body says 03/02 13:05 whatever time is passed, so a test that expects another day proves
// that the day comes from the message's own time. For example, a message with time 2009/12/31
// 23:59:59 is listed as 12-31.
Sms kbPayment(const QString& shop, const QString& amount, const QString& time)
{
    // The two-argument form of arg fills both places in one pass, so a shop name holding a percent
    // sign and a digit would not be filled in again.
    return {kKbSender, QStringLiteral("[KB카드]홍길동님 03/02 13:05 %1 %2원 사용").arg(shop, amount), time};
}

// A data.db and a phone store (T*OMNIA II) in one temporary folder, which is the device root.
class ImportBench {
public:
    // The variable belongs to the whole process, so two benches must not be alive at once. The
    // volume starts as the default model's path; a test for another model replaces it before the
    // first delivery.
    ImportBench()
    {
        qputenv("QUILLET_DEVICE_ROOT", dataDb.folder().toUtf8());
        volume = PhoneStoreTool::volumeUnder(dataDb.folder());
    }
    // Runs before the members go, so the variable stops naming the folder before the folder's
    // owner is destroyed. A book declared after the bench is destroyed earlier still and has the
    // device root for its whole life.
    ~ImportBench() { qunsetenv("QUILLET_DEVICE_ROOT"); }

    // The first call makes the store and later calls add to the same one. The order of the vector
    // is the order of delivery, which the view shows reversed.
    bool deliver(const std::vector<Sms>& messages)
    {
        if (!QFile::exists(volume) && !tool.create(volume))
            return false;
        return tool.deliver(volume, messages);
    }

    // Changes data.db through a connection of its own, which is closed again before the result is
    // returned. An UPDATE that matches no row still counts as done.
    bool setConfiguration(const char* sql)
    {
        sqlite3* db = nullptr;
        // The SQL runs only when the open succeeded. SQLite usually hands out a handle even for a
        // failed open, so the close below is made in both cases.
        const bool done = sqlite3_open(QDir(dataDb.folder()).filePath("data.db").toUtf8().constData(), &db) == SQLITE_OK
                          && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        return done;
    }

    // Opens the import view as the user does: "지난내용반영" on the list.
    CQuilletBatchView* open(BookUnderTest& book)
    {
        // The command means "open" here because the list is the active view. Sent again while the
        // import view is active, it applies the selection, and the tests use it in both ways.
        book.frame.RouteCommand(kCommandImport);
        // Null when the active view is of another class, so the tests verify the pointer before
        // they use it.
        return qobject_cast<CQuilletBatchView*>(book.frame.ActiveView());
    }

    TestDataDb dataDb;
    // Read at the time of each delivery, so a change takes effect for the deliveries that follow
    // it.
    QString volume;
    PhoneStoreTool tool;
};

QTableView* messageList(const CQuilletBatchView& view) { return findWidget<QTableView>(view, "messageList"); }

// Reads the first column, where payments have their text. The notice has its text in the second
// column but is a row too, so a size of 1 does not by itself prove that a payment is listed; the
// tests look at the text as well.
QStringList rowTexts(const CQuilletBatchView& view)
{
    QStringList texts;
    // The model is fetched from the view at each call and not kept, so the readers stay right if
    // the view puts another model in place after an import.
    const QAbstractItemModel* model = messageList(view)->model();
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, 0).data().toString();
    return texts;
}

// One entry for each row, from the top. A row without a check box has no value for this role,
// which converts to 0, the value of Qt::Unchecked, and so reads as false just like a cleared box.
QList<bool> checks(const CQuilletBatchView& view)
{
    QList<bool> result;
    const QAbstractItemModel* model = messageList(view)->model();
    for (int row = 0; row < model->rowCount(); ++row)
        result << (model->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked);
    return result;
}

// The one notice row (its text in the second column, the first hidden, no check box): its text, or a null text when the view lists payments.
QString noticeOf(const CQuilletBatchView& view)
{
    const QTableView* list = messageList(view);
    const QAbstractItemModel* model = list->model();
    // All the marks of the notice are asked for together: one row, two columns, the first hidden,
    // and no check box either to see or to click. A single payment therefore cannot pass for the
    // notice.
    if (model->rowCount() == 1 && model->columnCount() == 2 && list->isColumnHidden(0)
        && !model->index(0, 1).data(Qt::CheckStateRole).isValid()
        && !(model->flags(model->index(0, 1)) & Qt::ItemIsUserCheckable))
        return model->index(0, 1).data().toString();
    // A null string, not merely an empty one, so that the caller can tell "payments are listed"
    // from a notice with isNull().
    return {};
}

// Compares the whole text, so the notice about a store that cannot be opened gives false here, and
// so does a list of payments.
bool showsOnlyTheNotice(const CQuilletBatchView& view) { return noticeOf(view) == kNothingLeft; }

} // namespace

// Qt Test runs the slots in the order they are declared, and a slot ending in _data supplies the
// rows for the slot of the same name without the ending. Apart from the row text test, which needs
// no databases, each test builds its own bench, so nothing stored by one is seen by the next.
class ImportViewTest : public QObject {
    Q_OBJECT

private slots:
    void rowTextShowsTodayByTimeAndOtherDaysByDate_data();
    void rowTextShowsTodayByTimeAndOtherDaysByDate();
    void listsEveryUnstoredPaymentInTheStoresOrder();
    void storedPaymentsAreNotOfferedAndAllStoredShowsTheNotice();
    void identicalPaymentsAreBothListedAndBothStored();
    void uncheckedRowsStayAndComeBackChecked();
    void aCancellationIsStoredNegative();
    void todaysTextsAreOfferedOnlyWithTheOptionOn();
    void aMessageWhoseTimeCannotBeReadIsLeftOut();
    void aFailedInsertIsRetriedOnceAndOfferedAgain();
    void aFailedInsertIsRetriedEvenWhenAnIdenticalPaymentIsStored();
    void aCheckThatFailsIsShownAsFailedAndNeverApplied();
    void theConfiguredDeviceChoosesTheStore_data();
    void theConfiguredDeviceChoosesTheStore();
    void drawsAPictureOfTheViewForAPersonToLookAt();
};

// The values in each row must follow the order of the columns added here. The card name is null
// for the built-in card types, whose names the function finds from the type number.
void ImportViewTest::rowTextShowsTodayByTimeAndOtherDaysByDate_data()
{
    QTest::addColumn<QString>("expenseTime");
    QTest::addColumn<int>("cardType");
    QTest::addColumn<int>("amount");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cardName"); // of a card the user added
    // Today is 2010-03-02.
    QTest::newRow("today") << "2010-03-02 13:05:24" << 4 << 5000 << "13:05 KB카드 스타벅스 5,000" << QString();
    // With the next row this fixes the edge of "today": 00:00:00 still shows a time, and one
    // second earlier shows the date. The calendar day decides, not a span of 24 hours.
    QTest::newRow("today's first minute") << "2010-03-02 00:00:00" << 4 << 5000 << "00:00 KB카드 스타벅스 5,000" << QString();
    QTest::newRow("yesterday's last minute") << "2010-03-01 23:59:59" << 4 << 5000 << "03-01 KB카드 스타벅스 5,000" << QString();
    // Month and day equal today's, so comparing them without the year would wrongly give 13:05.
    QTest::newRow("same day a year ago") << "2009-03-02 13:05:24" << 4 << 5000 << "03-02 KB카드 스타벅스 5,000" << QString();
    // 999 here and 1,000 in the next row are the two sides of the first thousands separator.
    QTest::newRow("name of 6 cut to 5") << "2010-03-01 10:00:00" << 15 << 999 << "03-01 하나BC체 스타벅스 999" << QString();
    QTest::newRow("name of 7 cut to 5") << "2010-03-01 10:00:00" << 18 << 1000 << "03-01 동양CMA 스타벅스 1,000" << QString();
    QTest::newRow("cancellation") << "2010-03-01 10:00:00" << 14 << -5000 << "03-01 하나BC 스타벅스 -5,000" << QString();
    // The smallest 32-bit number has no positive counterpart in 32 bits, so a text made by
    // negating the amount first would go wrong here.
    QTest::newRow("smallest amount") << "2010-03-01 10:00:00" << 4 << int(INT32_MIN)
                                     << "03-01 KB카드 스타벅스 -2,147,483,648" << QString();
    // The name has seven characters, MG체크카드A, and the first five, MG체크카, are shown, so the cut
    // applies to the user's own cards too.
    QTest::newRow("a card the user added, cut to 5") << "2010-03-01 10:00:00" << 1000 << 2500 << "03-01 MG체크카 스타벅스 2,500"
                                                     << "MG체크카드A";
}

void ImportViewTest::rowTextShowsTodayByTimeAndOtherDaysByDate()
{
    QFETCH(QString, expenseTime);
    QFETCH(int, cardType);
    QFETCH(int, amount);
    QFETCH(QString, text);
    QFETCH(QString, cardName);
    // Zeroed first, so the fields that the test does not set have a known value.
    ExpenseRecord record{};
    copyText(record.expenseTime, expenseTime.toStdU16String());
    record.cardType = cardType;
    record.amount = amount;
    copyText(record.storeName, u"스타벅스");
    // The day is passed in, so this test needs no pinned clock.
    QCOMPARE(pastMessageRowText(record, QDate(2010, 3, 2), cardName), text);
}

void ImportViewTest::listsEveryUnstoredPaymentInTheStoresOrder()
{
    // Pinned before the book is made, so that the payment of 2 March counts as today's and shows
    // 13:05. The other tests that compare whole row texts without a pinned clock expect month and
    // day, since 2010 is long past.
    PinnedClock clock(QDateTime(QDate(2010, 3, 2), QTime(18, 0)));
    ImportBench bench;
    // The payment of 2009 is delivered last but has the oldest time. It is expected at the top,
    // which shows that delivery and not time orders the list; sorted by time it would be at the
    // bottom.
    QVERIFY2(bench.deliver({
                 kbPayment("스타벅스", "5,000", "2010/03/02 13:05:24"),
                 {kTongyangSender, "[동양] 홍길동님 03/01 09:10 체크 12,000원 교보문고", "2010/03/01 09:10:00"},
                 {"01012345678", "[KB카드]홍길동님 03/02 13:05 친구가게 9,000원 사용", "2010/03/02 17:00:00"},
                 {kKbSender, "오늘 저녁 약속 잊지 마세요", "2010/03/02 16:00:00"},
                 kbPayment("이마트", "1,234,567", "2009/12/31 23:59:59"),
             }),
             qPrintable(bench.tool.output()));
    BookUnderTest book(bench.dataDb);
    CQuilletBatchView* view = bench.open(book);
    QVERIFY(view);
    // Opening the view must also switch the frame's menu, not just the window's content.
    QCOMPARE(book.frame.CurrentMenuId(), int(kMenuImport));

    // In the store's order (the latest delivered first); today's payment shows its time, the
    // others their month and day; the card name is cut to 5 characters; a stranger's message and
    // a KB text that is no payment are never offered.
    QCOMPARE(rowTexts(*view), (QStringList{
                                  QStringLiteral("12-31 KB카드 이마트 1,234,567"),
                                  QStringLiteral("03-01 동양CMA 교보문고 12,000"),
                                  QStringLiteral("13:05 KB카드 스타벅스 5,000"),
                              }));
    // Payments are offered checked, so applying at once would take the whole list.
    QCOMPARE(checks(*view), (QList<bool>{true, true, true}));
    QVERIFY(book.prompter.prompts.empty());

    // "전체선택해제" then "전체선택".
    book.frame.RouteCommand(kCommandDeselectAll);
    // Checked in both directions, since the rows start checked and "select all" alone could pass
    // without doing anything.
    QCOMPARE(checks(*view), (QList<bool>{false, false, false}));
    book.frame.RouteCommand(kCommandSelectAll);
    QCOMPARE(checks(*view), (QList<bool>{true, true, true}));
}

void ImportViewTest::storedPaymentsAreNotOfferedAndAllStoredShowsTheNotice()
{
    // A payment counts as stored when day, card, amount and shop agree; the time of day plays no
    // part. The 5,000 won message of 13:05:24 is thus matched by the row stored at 09:00:00 and is
    // not offered.
    ImportBench bench;
    QVERIFY(bench.deliver({kbPayment("스타벅스", "5,000", "2010/03/02 13:05:24"),
                           kbPayment("이마트", "8,000", "2010/03/02 10:00:00")}));
    // Stored by hand at another time of the same day: the same payment for the import.
    QVERIFY(bench.dataDb.add("2010-03-02 09:00:00", 4, 5000, "스타벅스"));
    // Another day, amount or shop is another payment.
    QVERIFY(bench.dataDb.add("2010-03-01 10:00:00", 4, 8000, "이마트"));
    // One won more than the message's 8,000, so the amounts have to be equal and not just close.
    QVERIFY(bench.dataDb.add("2010-03-02 10:00:00", 4, 8001, "이마트"));
    BookUnderTest book(bench.dataDb);
    CQuilletBatchView* view = bench.open(book);
    QVERIFY(view);
    QCOMPARE(rowTexts(*view).size(), 1);
    // The row left over is the one whose stored neighbours differ in a single point: the day in
    // one, the amount in the other.
    QVERIFY(rowTexts(*view).front().contains(QStringLiteral("이마트 8,000")));

    // Day, card, amount and shop now agree, and only the hour differs. The row is added behind the
    // open view's back, so the view is closed and opened again to make it compare afresh.
    QVERIFY(bench.dataDb.add("2010-03-02 23:00:00", 4, 8000, "이마트"));
    book.frame.RouteCommand(kCommandCloseImport);
    // The pointer is taken anew, because the frame decides which view object the second opening
    // shows.
    view = bench.open(book);
    QVERIFY(showsOnlyTheNotice(*view));

    // Applying the notice stores nothing and shows the notice again; check all leaves it alone.
    const int before = bench.dataDb.expenseCount();
    // The notice has no check box, and "select all" must not turn it into something that can be
    // applied.
    book.frame.RouteCommand(kCommandSelectAll);
    book.frame.RouteCommand(kCommandImport);
    QCOMPARE(bench.dataDb.expenseCount(), before);
    QVERIFY(showsOnlyTheNotice(*view));
    QVERIFY(book.prompter.prompts.empty());
}

void ImportViewTest::identicalPaymentsAreBothListedAndBothStored()
{
    // Two visits to the same shop for the same amount on one day are two payments. Messages are
    // compared with data.db and not with one another, so both are listed.
    ImportBench bench;
    QVERIFY(bench.deliver({kbPayment("김밥천국", "3,000", "2010/03/02 12:00:00"),
                           kbPayment("김밥천국", "3,000", "2010/03/02 12:30:00")}));
    BookUnderTest book(bench.dataDb);
    CQuilletBatchView* view = bench.open(book);
    QVERIFY(view);
    QCOMPARE(rowTexts(*view).size(), 2);

    // Both must be stored in one go. If the second were compared with data.db again just before
    // its insert, it would match the first and be lost.
    book.frame.RouteCommand(kCommandImport);
    const std::vector<StoredExpense> stored = bench.dataDb.expenses();
    QCOMPARE(stored.size(), std::size_t(2));
    // The message delivered later is listed first and is therefore stored first.
    QCOMPARE(stored[0].expenseTime, QStringLiteral("2010-03-02 12:30:00"));
    QCOMPARE(stored[1].expenseTime, QStringLiteral("2010-03-02 12:00:00"));
    // Once one is stored, neither is offered.
    QVERIFY(showsOnlyTheNotice(*view));
    // Applying leaves the import view open; going back to the list takes the close command.
    QCOMPARE(book.frame.ActiveView(), static_cast<QWidget*>(view));
}

void ImportViewTest::uncheckedRowsStayAndComeBackChecked()
{
    // Delivered in this order, the rows read 셋, 둘, 하나 from the top, so the middle row is 둘.
    ImportBench bench;
    QVERIFY(bench.deliver({kbPayment("하나", "1,000", "2010/03/03 10:00:00"),
                           kbPayment("둘", "2,000", "2010/03/02 10:00:00"),
                           kbPayment("셋", "3,000", "2010/03/01 10:00:00")}));
    BookUnderTest book(bench.dataDb);
    book.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&book.frame));
    CQuilletBatchView* view = bench.open(book);
    QVERIFY(view);

    // The user clears the middle row's box.
    QTableView* list = messageList(*view);
    const QModelIndex middle = list->model()->index(1, 0);
    // Sets the value through the model, as the table's delegate does for a click on the box. The
    // call returns false if the row refuses the change.
    QVERIFY(list->model()->setData(middle, Qt::Unchecked, Qt::CheckStateRole));
    QCOMPARE(checks(*view), (QList<bool>{true, false, true}));

    // Stores the two checked payments and makes the list again from the store, which leaves the
    // one that is not yet in data.db.
    book.frame.RouteCommand(kCommandImport);
    QStringList storedShops;
    for (const StoredExpense& expense : bench.dataDb.expenses())
        storedShops << expense.storeName;
    // In list order, which is the store's (the latest delivered first).
    QCOMPARE(storedShops, (QStringList{"셋", "하나"}));
    QCOMPARE(rowTexts(*view), QStringList{QStringLiteral("03-02 KB카드 둘 2,000")});
    // The cleared box is not remembered: the new list offers what is left as checked.
    QCOMPARE(checks(*view), QList<bool>{true});

    // "닫기" re-runs the list's query, so imported expenses can show there.
    book.frame.RouteCommand(kCommandCloseImport);
    QCOMPARE(book.frame.ActiveView(), static_cast<QWidget*>(book.frame.ListView()));
}

void ImportViewTest::aCancellationIsStoredNegative()
{
    ImportBench bench;
    // The text gives the amount without a sign; the cancellation mark at its start is what makes
    // the expense negative.
    const QString body = QStringLiteral("[승인취소]5,000원 하나BC(1*2*)홍길동님 03/01 18:30 이마트");
    QVERIFY(bench.deliver({{kBcSender, body, "2010/03/01 18:30:00"}}));
    BookUnderTest book(bench.dataDb);
    CQuilletBatchView* view = bench.open(book);
    QVERIFY(view);
    QCOMPARE(rowTexts(*view), QStringList{QStringLiteral("03-01 하나BC 이마트 -5,000")});

    book.frame.RouteCommand(kCommandImport);
    const std::vector<StoredExpense> stored = bench.dataDb.expenses();
    QCOMPARE(stored.size(), std::size_t(1));
    // The id is copied from the stored row because the database gives it out, so the comparison
    // covers the other fields. The 1 after card type 14 marks a cancellation; the approval in the
    // test of today's texts has 0 there.
    const StoredExpense expected{stored[0].id, "2010-03-01 18:30:00", 14, 1, -5000, body, "이마트"};
    QCOMPARE(stored[0], expected);
    QVERIFY(showsOnlyTheNotice(*view));
}

void ImportViewTest::todaysTextsAreOfferedOnlyWithTheOptionOn()
{
    // Runs the same phone store through two books, first with the option off and then with it on.
    // The text refused by the first must not be lost but must come back in the second.
    ImportBench bench;
    // A KB approval as KB sends it today (a real text, name masked), from today's number.
    const QString today = QStringLiteral(
        "[Web발신]\nKB국민카드1*2*승인\n홍*동님\n12,500원 일시불\n10/01 12:31\n스타벅스\n누적1,234,560원");
    QVERIFY(bench.deliver({kbPayment("이마트", "8,000", "2010/03/02 09:00:00"),
                           {QStringLiteral("15881688"), today, "2010/10/01 12:31:40"}}));
    {
        // The inner block ends this book before the option is changed, so the second book starts
        // from the new setting.
        BookUnderTest book(bench.dataDb);
        CQuilletBatchView* view = bench.open(book);
        QVERIFY(view);
        QCOMPARE(rowTexts(*view), QStringList{QStringLiteral("03-02 KB카드 이마트 8,000")});
    }

    // Opened directly on data.db, without a view, to look at the waiting texts and switch the
    // option between the two books.
    ExpenseDAO option(bench.dataDb.path());
    QVERIFY(option.open());
    // Left by the 2010 rules, it waits among the unrecognised texts ("미인식 문자").
    std::vector<UnrecognisedText> waiting;
    QVERIFY(UnrecognisedTexts(option).list([&](const UnrecognisedText& row) { waiting.push_back(row); }));
    QCOMPARE(waiting.size(), std::size_t(1));
    // The text must be kept as it came, line breaks included, since it is read again once the
    // option is on.
    QCOMPARE(QString::fromStdU16String(waiting[0].text), today);
    QVERIFY(option.modifyTodaysFormats(true));
    // Closed before the next book opens the same file.
    QVERIFY(option.close());

    BookUnderTest book(bench.dataDb);
    CQuilletBatchView* view = bench.open(book);
    QVERIFY(view);
    // The amount is the 12,500 of the payment and not the running total 1,234,560 in the last line
    // of the text.
    QCOMPARE(rowTexts(*view), (QStringList{QStringLiteral("10-01 KB카드 스타벅스 12,500"),
                                           QStringLiteral("03-02 KB카드 이마트 8,000")}));
    book.frame.RouteCommand(kCommandImport);
    const std::vector<StoredExpense> stored = bench.dataDb.expenses();
    QCOMPARE(stored.size(), std::size_t(2));
    // Searches for the expense instead of relying on its place. The seconds in 12:31:40 come from
    // the message's time, as the text says only 12:31.
    QVERIFY(std::any_of(stored.begin(), stored.end(), [&](const StoredExpense& expense) {
        return expense == StoredExpense{expense.id, "2010-10-01 12:31:40", 4, 0, 12500, today, "스타벅스"};
    }));
    QVERIFY(showsOnlyTheNotice(*view));
    // Stored now, it has left the unrecognised texts.
    ExpenseDAO after(bench.dataDb.path());
    QVERIFY(after.open());
    // Compared as an optional, so an empty result does not pass for a count of zero.
    QCOMPARE(UnrecognisedTexts(after).count(), std::optional<int>(0));
    QVERIFY(after.close());
}

void ImportViewTest::aMessageWhoseTimeCannotBeReadIsLeftOut()
{
    ImportBench bench;
    QVERIFY(bench.deliver({kbPayment("스타벅스", "5,000", "2010/03/02 13:05:24"),
                           kbPayment("김밥천국", "3,000", "2010/03/03 10:00:00")}));
    // The second message's file time becomes one that no calendar time has.
    sqlite3* phone = nullptr;
    // The phone store is itself an SQLite file, so the test can change a single value that the
    // delivery tool would not write.
    QCOMPARE(sqlite3_open(bench.volume.toUtf8().constData(), &phone), SQLITE_OK);
    // The highest record id belongs to the message delivered last, 김밥천국; the other keeps its time
    // and shows that one bad message does not stop the rest.
    QCOMPARE(sqlite3_exec(phone,
                          "update edb_property set value = -1 where position = 3 and record_id = "
                          "(select max(record_id) from edb_property)",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    sqlite3_close(phone);

    BookUnderTest book(bench.dataDb);
    // Capturing has to start before the view opens, because the line is traced while the list is
    // being made.
    TraceCapture traces;
    CQuilletBatchView* view = bench.open(book);
    QVERIFY(view);
    QCOMPARE(rowTexts(*view).size(), 1);
    QVERIFY(rowTexts(*view).front().contains(QStringLiteral("스타벅스")));
    // The time in the trace is empty, and the whole text follows, so the message can still be
    // found although the view does not show it.
    QVERIFY(traces.contains(u"message time '' unreadable: left out: [KB카드]홍길동님 03/02 13:05 김밥천국 3,000원 사용"));

    // Even "select all" followed by applying must not bring the message in, as an expense without
    // a time would belong to no day.
    book.frame.RouteCommand(kCommandSelectAll);
    book.frame.RouteCommand(kCommandImport);
    QCOMPARE(bench.dataDb.expenseCount(), 1);
    for (const StoredExpense& stored : bench.dataDb.expenses())
        QVERIFY(!stored.expenseTime.isEmpty());
}

void ImportViewTest::aFailedInsertIsRetriedOnceAndOfferedAgain()
{
    ImportBench bench;
    QVERIFY(bench.deliver({kbPayment("하나", "1,000", "2010/03/03 10:00:00"),
                           kbPayment("둘", "2,000", "2010/03/02 10:00:00")}));
    BookUnderTest book(bench.dataDb);
    CQuilletBatchView* view = bench.open(book);
    QVERIFY(view);
    // Writes are refused only after the list was made, so the failure falls on the inserts alone.
    QVERIFY(bench.dataDb.refuseWrites());

    TraceCapture traces;
    book.frame.RouteCommand(kCommandImport);
    const std::vector<std::u16string> lines = traces.lines();
    // Two payments with one retry each give two lines. A retry without a limit would give more,
    // and a missing one fewer.
    QCOMPARE(std::count(lines.begin(), lines.end(), u"재입력.."), 2);
    QCOMPARE(bench.dataDb.expenseCount(), 0);
    // The failed payments are still absent from data.db, so the new list offers them again,
    // checked as at first, and no message box interrupts the user.
    QCOMPARE(rowTexts(*view).size(), 2);
    QCOMPARE(checks(*view), (QList<bool>{true, true}));
    QVERIFY(book.prompter.prompts.empty());
}

void ImportViewTest::aFailedInsertIsRetriedEvenWhenAnIdenticalPaymentIsStored()
{
    ImportBench bench;
    QVERIFY(bench.deliver({kbPayment("김밥천국", "3,000", "2010/03/02 12:00:00"),
                           kbPayment("김밥천국", "3,000", "2010/03/02 12:30:00")}));
    BookUnderTest book(bench.dataDb);
    CQuilletBatchView* view = bench.open(book);
    QVERIFY(view);
    // The first insert goes through, while the second and its retry fail. This leaves one stored
    // payment that looks just like the one that failed.
    QVERIFY(bench.dataDb.refuseInsertsAfterTheFirst());

    // The first payment's row makes the count of the second find one, though the second's insert
    // failed: the retry must not rest on the count alone.
    TraceCapture traces;
    book.frame.RouteCommand(kCommandImport);
    const std::vector<std::u16string> lines = traces.lines();
    // One retry, for the second payment; the first succeeded and needs none.
    QCOMPARE(std::count(lines.begin(), lines.end(), u"재입력.."), 1);
    QCOMPARE(bench.dataDb.expenseCount(), 1);
}

// Another program holds data.db's lock past the busy wait while the list is made: the payment is
// shown as "확인 실패", cannot be checked, and "선택내용반영" does not store it.
void ImportViewTest::aCheckThatFailsIsShownAsFailedAndNeverApplied()
{
    ImportBench bench;
    QVERIFY(bench.deliver({kbPayment("스타벅스", "5,000", "2010/03/02 13:05:24")}));
    BookUnderTest book(bench.dataDb);
    // A second connection in the same process stands in for the other program, since SQLite locks
    // between connections.
    sqlite3* other = nullptr;
    const QByteArray file = QDir(bench.dataDb.folder()).filePath("data.db").toUtf8();
    QCOMPARE(sqlite3_open(file.constData(), &other), SQLITE_OK);
    // An exclusive transaction keeps other connections from reading as well, so the check whether
    // the payment is already stored fails, and not just a later insert.
    QCOMPARE(sqlite3_exec(other, "begin exclusive;", nullptr, nullptr, nullptr), SQLITE_OK);
    CQuilletBatchView* view = bench.open(book);
    // Released before anything is verified, so that the later steps find data.db free again.
    sqlite3_exec(other, "rollback;", nullptr, nullptr, nullptr);
    QVERIFY(view);
    QCOMPARE(rowTexts(*view).size(), 1);
    QVERIFY2(rowTexts(*view)[0].startsWith(QStringLiteral("확인 실패 ")), qPrintable(rowTexts(*view)[0]));
    const QAbstractItemModel* model = messageList(*view)->model();
    // The flag is missing, so the user has no box to click; the call below tests the other way in,
    // checking all rows at once.
    QVERIFY(!(model->flags(model->index(0, 0)) & Qt::ItemIsUserCheckable));
    view->CheckAll(true);
    QCOMPARE(checks(*view), QList<bool>{false});

    // The lock is gone: applying stores nothing of the failed row, and the list asks again.
    view->ApplySelection();
    // Counted through the second connection, which is still open. The statement must be finalized
    // before the close, as SQLite refuses to close a connection that has unfinished statements.
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(other, "select count(*) from expense", -1, &count, nullptr);
    QCOMPARE(sqlite3_step(count), SQLITE_ROW);
    QCOMPARE(sqlite3_column_int(count, 0), 0);
    sqlite3_finalize(count);
    sqlite3_close(other);
    // Offered and checked, now that the check can be made.
    QCOMPARE(checks(*view), QList<bool>{true});
}

// The configuration says which model the book believes in, and storeDevice says for which model a
// store is really made. An empty trace means that no trace line is looked for.
void ImportViewTest::theConfiguredDeviceChoosesTheStore_data()
{
    QTest::addColumn<QString>("configuration");
    QTest::addColumn<int>("storeDevice");
    QTest::addColumn<bool>("listed");
    QTest::addColumn<QString>("trace");
    QTest::newRow("T*OMNIA reads Mits Store") << "UPDATE configuration SET deviceType = 0" << 0 << true << "";
    QTest::newRow("T*OMNIA II reads My Storage") << "UPDATE configuration SET deviceType = 1" << 1 << true << "";
    // A store with a payment exists, but at the other model's place. The book must report its own
    // as missing and not go looking for another.
    QTest::newRow("other device's store is not read") << "UPDATE configuration SET deviceType = 0" << 1 << false
                                                      << "message store \\Mits Store\\MMS\\mms.edb could not be started";
    // Without a setting the model is taken to be 1, so the payment in that model's store is
    // listed; the next row expects the same when the whole table is gone.
    QTest::newRow("no configuration row: T*OMNIA II") << "DELETE FROM configuration" << 1 << true << "";
    QTest::newRow("no configuration table: T*OMNIA II") << "DROP TABLE configuration" << 1 << true << "";
    // The store of model 1 is present on purpose: a number out of range must not fall back to the
    // default used for a missing setting.
    QTest::newRow("deviceType outside the table") << "UPDATE configuration SET deviceType = 2" << 1 << false
                                                 << "deviceType 2 is no phone model: no message store to read";
    // Here the store of model 0 is present, so raising -1 to the lowest valid number would list a
    // payment and be noticed.
    QTest::newRow("negative deviceType") << "UPDATE configuration SET deviceType = -1" << 0 << false
                                        << "deviceType -1 is no phone model: no message store to read";
}

void ImportViewTest::theConfiguredDeviceChoosesTheStore()
{
    QFETCH(QString, configuration);
    QFETCH(int, storeDevice);
    QFETCH(bool, listed);
    QFETCH(QString, trace);
    ImportBench bench;
    // Set before the delivery, which creates the store at this path.
    bench.volume = PhoneStoreTool::volumeUnder(bench.dataDb.folder(), storeDevice);
    QVERIFY(bench.deliver({kbPayment("스타벅스", "5,000", "2010/03/02 13:05:24")}));
    // Changed before the book is made, so the book meets this configuration from its start.
    QVERIFY(bench.setConfiguration(configuration.toUtf8().constData()));
    BookUnderTest book(bench.dataDb);
    TraceCapture traces;
    CQuilletBatchView* view = bench.open(book);
    QVERIFY(view);
    // A null notice means that payments are listed, so the two values must agree in both
    // directions.
    QCOMPARE(noticeOf(*view).isNull(), listed);
    if (!trace.isEmpty())
        QVERIFY(traces.contains(trace.toStdU16String()));
    // A store that is not there is named with the place it was looked for, never "nothing left".
    if (trace.contains(QStringLiteral("could not be started")))
        QVERIFY2(noticeOf(*view).startsWith(QStringLiteral("문자 저장소를 열 수 없습니다: "))
                     && noticeOf(*view).endsWith(QStringLiteral("/Mits Store/MMS/mms.edb")),
                 qPrintable(noticeOf(*view)));
    // A missing store or an odd setting is told in the view itself, not in a message box.
    QVERIFY(book.prompter.prompts.empty());
}

// A picture maker, not a check: what the view shows is checked above.
void ImportViewTest::drawsAPictureOfTheViewForAPersonToLookAt()
{
    // Pinned so that the two payments of 2 March show their times and the pictures come out the
    // same on any day.
    PinnedClock clock(QDateTime(QDate(2010, 3, 2), QTime(18, 0)));
    ImportBench bench;
    QVERIFY(bench.deliver({
        kbPayment("스타벅스강남점", "4,100", "2010/03/02 13:05:24"),
        kbPayment("김밥천국", "8,500", "2010/03/02 12:41:07"),
        {kTongyangSender, "[동양] 홍길동님 03/01 09:10 체크 12,000원 교보문고", "2010/03/01 09:10:00"},
        {kBcSender, "[승인취소]5,000원 하나BC(1*2*)홍길동님 03/01 18:30 이마트", "2010/03/01 18:30:00"},
        kbPayment("하이마트", "1,234,567", "2010/02/27 19:30:00"),
    }));
    BookUnderTest book(bench.dataDb);
    book.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&book.frame));
    CQuilletBatchView* view = bench.open(book);
    QVERIFY(view);
    QTableView* list = messageList(*view);
    // The latest delivery is on top, so row 2 is 교보문고, which is cleared, and row 1 is the 이마트
    // cancellation, which is selected. The picture thus shows both states of the box, a selection
    // and a negative amount.
    QVERIFY(list->model()->setData(list->model()->index(2, 0), Qt::Unchecked, Qt::CheckStateRole));
    list->selectRow(1);

    const QDir folder(QStringLiteral(QUILLET_SCREENSHOT_DIR));
    // Creates the folder itself with its parents, and also succeeds when it is already there.
    QVERIFY(folder.mkpath(QStringLiteral(".")));
    const QString rowsFile = folder.filePath(QStringLiteral("book-import-view.png"));
    QVERIFY(book.frame.grab().save(rowsFile));

    // Checks the cleared row again; otherwise 교보문고 would stay listed and the second picture would
    // not show the notice.
    book.frame.RouteCommand(kCommandSelectAll);
    book.frame.RouteCommand(kCommandImport);
    QVERIFY(showsOnlyTheNotice(*view));
    const QString noticeFile = folder.filePath(QStringLiteral("book-import-nothing-left.png"));
    QVERIFY(book.frame.grab().save(noticeFile));
    for (const QString& file : {rowsFile, noticeFile})
        qInfo("picture: %s", qPrintable(file));
}

QTEST_MAIN(ImportViewTest)
#include "ImportViewTest.moc"
