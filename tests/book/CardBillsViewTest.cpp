// The "카드 청구" view over a real data.db: a credit card's next bill by its payment day with an
// instalment share and an overseas amount waiting for its won amount, a check card's spending
// paid already, and a double-click showing the bill's days in the list.

#include "BookTestSupport.h"

#include "book/CQuilletCardBillsView.h"
#include "book/CQuilletView.h"
#include "book/MenuTable.h"
#include "store/CardTables.h"
#include "store/ExpenseDAO.h"

#include <QComboBox>
#include <QTableWidget>
#include <QTest>

class CardBillsViewTest : public QObject {
    Q_OBJECT
private slots:
    void showsEachCardsNextBillAndTheCheckCardsSpending();
};

void CardBillsViewTest::showsEachCardsNextBillAndTheCheckCardsSpending()
{
    PinnedClock clock(QDateTime(QDate(2026, 3, 5), QTime(9, 0, 0)));
    TestDataDb dataDb;
    // KB국민 payment day 14: the bill of 14 March takes February. 12,500 in February, the second
    // share of 100,000 in three months from January (33,333) and USD 25.99 without its won amount.
    QVERIFY(dataDb.add("2026-01-10 10:24:00", 4, 100000, "샘플몰", 0,
                       "[Web발신]\nKB국민카드1234승인\n홍*동님\n100,000원 03개월\n01/10 10:24\n샘플몰"));
    QVERIFY(dataDb.add("2026-02-05 12:31:40", 4, 12500, "스타벅스"));
    QVERIFY(dataDb.add("2026-02-20 23:10:05", 4, 0, "NETFLIX.COM", 0,
                       "[Web발신]\nKB국민카드1*2*해외승인\n홍*동님\nUSD 25.99\n02/20 23:10\nNETFLIX.COM"));
    QVERIFY(dataDb.add("2026-03-02 08:00:00", 19, 4500, "편의점")); // KB체크
    {
        ExpenseDAO store(dataDb.path());
        QVERIFY(store.open());
        CardSetting kb = CardSetting::unsetFor(4);
        kb.paymentDay = 14;
        QVERIFY(CardTables(store).saveSetting(kb));
        store.close();
    }
    BookUnderTest book(dataDb);
    QVERIFY(runCommand(book.frame, kCommandOpenCardBills));
    auto* view = qobject_cast<CQuilletCardBillsView*>(book.frame.ActiveView());
    QVERIFY(view);
    QCOMPARE(book.frame.CurrentMenuId(), int(kMenuCardBills));

    const QTableWidget& table = *view->Table();
    QCOMPARE(table.rowCount(), 2);
    QCOMPARE(table.item(0, 0)->text(), QStringLiteral("KB카드"));
    QCOMPARE(table.item(0, 1)->text(), QStringLiteral("2026-03-14"));
    QCOMPARE(table.item(0, 2)->text(), QStringLiteral("45,833"));
    QCOMPARE(table.item(0, 3)->text(), QStringLiteral("2026-02-01 ~ 2026-02-28"));
    QCOMPARE(table.item(0, 4)->text(), QStringLiteral("1건 66,666원"));
    QCOMPARE(table.item(0, 5)->text(), QStringLiteral("원화 미정 1건: USD 25.99"));
    QCOMPARE(table.item(1, 0)->text(), QStringLiteral("KB체크"));
    QCOMPARE(table.item(1, 2)->text(), QStringLiteral("4,500원 (이번 달, 결제됨)"));

    // The bill's days in the list, one row per expense of that card only, whatever the list's
    // filters were.
    QVERIFY(dataDb.add("2026-02-10 09:00:00", 14, 7000, "다른 카드"));
    view->ShowBillInList(0);
    CQuilletView* list = book.frame.ListView();
    QCOMPARE(book.frame.ActiveView(), static_cast<QWidget*>(list));
    QVERIFY(!list->IsSummary());
    QCOMPARE(findWidget<QComboBox>(book.frame, "cardFilter")->currentText(), QStringLiteral("KB카드"));
    QCOMPARE(list->ListModel().rowCount(), 2);
    QCOMPARE(qint64(list->Total()), qint64(12500));
}

QTEST_MAIN(CardBillsViewTest)
#include "CardBillsViewTest.moc"
