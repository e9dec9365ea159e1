// A picture maker, not a test: draws the book's list in both modes and the expense form in both
// views to PNG files for a person to look at. What the views must show is checked by their own
// tests; this only fails when a picture cannot be drawn or saved.

#include "BookTestSupport.h"

#include "book/CQuilletView.h"
#include "book/MenuTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTableView>
#include <QDir>
#include <QtTest>

#ifndef QUILLET_SCREENSHOT_DIR
#error "QUILLET_SCREENSHOT_DIR names the folder the screenshots go to"
#endif

class BookPictures : public QObject {
    Q_OBJECT

private slots:
    void drawsTheListAndTheFormsForAPersonToLookAt();
};

void BookPictures::drawsTheListAndTheFormsForAPersonToLookAt()
{
    PinnedClock clock(QDateTime(QDate(2010, 3, 2), QTime(13, 30, 0)));
    TestDataDb dataDb;
    QVERIFY(dataDb.isValid());
    QVERIFY(dataDb.addSamples(kPictureExpenses));

    BookUnderTest book(dataDb);
    // The categories the store gives, as "분류 규칙 → 규칙 다시 적용" gives them.
    QVERIFY(book.document.ReapplyRules().done());
    book.frame.ListView()->RefreshList();
    book.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&book.frame));

    const QDir folder(QStringLiteral(QUILLET_SCREENSHOT_DIR));
    QVERIFY(folder.mkpath(QStringLiteral(".")));
    const QString summaryFile = folder.filePath(QStringLiteral("book-list-summary.png"));
    const QString detailFile = folder.filePath(QStringLiteral("book-list-detail.png"));

    QVERIFY(book.frame.grab().save(summaryFile));
    QTest::mouseClick(findWidget<QCheckBox>(book.frame, "summaryCheck"), Qt::LeftButton);
    QVERIFY(book.frame.grab().save(detailFile));

    // The expense form in both views: the detail view of the second row, then an empty entry.
    const QString detailViewFile = folder.filePath(QStringLiteral("book-detail-view.png"));
    const QString entryViewFile = folder.filePath(QStringLiteral("book-entry-view.png"));
    QTableView* list = findWidget<QTableView>(book.frame, "expenseList");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 1)).center());
    book.frame.RouteCommand(kCommandOpenDetail);
    QCOMPARE(book.frame.CurrentMenuId(), int(kMenuDetail));
    QVERIFY(book.frame.grab().save(detailViewFile));
    book.frame.RouteCommand(kCommandCloseDetail);
    book.frame.RouteCommand(kCommandOpenEntry);
    QCOMPARE(book.frame.CurrentMenuId(), int(kMenuEntry));
    QVERIFY(book.frame.grab().save(entryViewFile));

    // The list with its categories, and the summary by category.
    book.frame.RouteCommand(kCommandCloseEntry);
    const QString categoriesFile = folder.filePath(QStringLiteral("book-list-categories.png"));
    const QString byCategoryFile = folder.filePath(QStringLiteral("book-summary-by-category.png"));
    QVERIFY(book.frame.grab().save(categoriesFile));
    auto* summaryBy = findWidget<QComboBox>(book.frame, "summaryBy");
    summaryBy->setCurrentIndex(1);
    QTest::mouseClick(findWidget<QCheckBox>(book.frame, "summaryCheck"), Qt::LeftButton);
    QVERIFY(book.frame.ListView()->IsSummaryByCategory());
    QVERIFY(book.frame.grab().save(byCategoryFile));

    for (const QString& file : {summaryFile, detailFile, detailViewFile, entryViewFile, categoriesFile, byCategoryFile})
        qInfo("picture: %s", qPrintable(file));
}

QTEST_MAIN(BookPictures)
#include "BookPictures.moc"
