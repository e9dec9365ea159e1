// The QuilletBook program itself: copied into a fresh folder beside its own data.db, started on
// the offscreen platform, it opens that data.db, lists this year's summary and paints its window.

#include "BookTestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QtTest>

#ifndef QUILLET_BOOK_PROGRAM
#error "QUILLET_BOOK_PROGRAM names the built QuilletBook"
#endif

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

    const QImage image(screenshot);
    QCOMPARE(image.width(), 480);
    QVERIFY(image.height() > 700);
}

QTEST_GUILESS_MAIN(ProgramTest)
#include "ProgramTest.moc"
