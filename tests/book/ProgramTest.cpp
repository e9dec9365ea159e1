// The QuilletBook program itself: copied into a fresh folder beside its own data.db, started on
// the offscreen platform, it opens that data.db, lists this year's summary and paints its window.

#include "BookTestSupport.h"

#include "book/PhoneListStyle.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QtTest>

#ifndef QUILLET_BOOK_PROGRAM
#error "QUILLET_BOOK_PROGRAM names the built QuilletBook"
#endif

namespace {

const QColor kColumnTitlesGrey(64, 64, 64);

auto ofColour(const QColor& colour)
{
    return [colour](const QColor& pixel) { return pixel == colour; };
}

// Text in the list's colours (dark on white).
bool isDark(const QColor& c) { return c.red() < 100 && c.green() < 100 && c.blue() < 100; }

} // namespace

class ProgramTest : public QObject {
    Q_OBJECT

private slots:
    void opensTheDataDbBesideItAndPaints();
};

void ProgramTest::opensTheDataDbBesideItAndPaints()
{
    TestDataDb dataDb;
    QVERIFY(dataDb.isValid());
    // The program reads the real clock: this year's expenses are summed, last year's are not.
    const int year = QDate::currentDate().year();
    QVERIFY(dataDb.add(QStringLiteral("%1-01-05 10:00:00").arg(year), 4, 10000, "가게"));
    QVERIFY(dataDb.add(QStringLiteral("%1-01-20 10:00:00").arg(year), 4, 5000, "가게"));
    QVERIFY(dataDb.add(QStringLiteral("%1-12-31 10:00:00").arg(year - 1), 4, 7000, "작년"));

    const QString program = QDir(dataDb.folder()).filePath(QStringLiteral("QuilletBook"));
    QVERIFY(QFile::copy(QStringLiteral(QUILLET_BOOK_PROGRAM), program));
    const QString screenshot = QDir(dataDb.folder()).filePath(QStringLiteral("book.png"));

    QProcess book;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QUILLET_SCREENSHOT"), screenshot);
    environment.insert(QStringLiteral("QUILLET_TRACE"), QStringLiteral("1"));
    environment.remove(QStringLiteral("QUILLET_SHOW_MODE"));
    book.setProcessEnvironment(environment);
    // Started from elsewhere: the program finds data.db beside itself, not in the working folder.
    book.setWorkingDirectory(QDir::tempPath());
    book.start(program, {});
    QVERIFY(book.waitForStarted());

    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(screenshot), 20000);
    QCOMPARE(book.state(), QProcess::Running);
    book.kill();
    QVERIFY(book.waitForFinished());

    const QString traces = QString::fromUtf8(book.readAllStandardError());
    QVERIFY2(traces.contains(QDir(dataDb.folder()).filePath(QStringLiteral("data.db")) + QStringLiteral("\r\n")),
             qPrintable(traces));
    QVERIFY(traces.contains(QStringLiteral("ExpenseDAO::open\r\n")));
    // The summary row routine's trace: card 4, this January's sum.
    QVERIFY2(traces.contains(QStringLiteral("\n4 15000\r\n")), qPrintable(traces));
    QVERIFY(traces.contains(QStringLiteral("screenshot: ") + screenshot));

    // The picture shows the first screen: the title's card icon, the grey bar of the column titles
    // and under it this year's one summary row; last year's expense makes no second row.
    const QImage image = QImage(screenshot).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!image.isNull());
    QVERIFY2(countPixels(image, image.rect(), ofColour(QColor(46, 139, 34))) >= 500, "no card icon in the title");
    int barBottom = -1;
    for (int y = 0; y < image.height(); ++y)
        if (countPixels(image, QRect(0, y, image.width(), 1), ofColour(kColumnTitlesGrey)) > image.width() / 2)
            barBottom = y;
    QVERIFY2(barBottom > 0, "no column titles");
    const QRect firstRow(10, barBottom + 1, image.width() - 20, kPhoneListRowHeight);
    QVERIFY2(countPixels(image, firstRow, isDark) > 50, "no summary row");
    QCOMPARE(countPixels(image, firstRow.translated(0, kPhoneListRowHeight), isDark), 0);
}

QTEST_GUILESS_MAIN(ProgramTest)
#include "ProgramTest.moc"
