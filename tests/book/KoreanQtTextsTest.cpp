// Qt's own texts in the book are Korean whatever the locale the program starts under.

#include "book/KoreanQtTexts.h"

#include <QCalendarWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

// Starts under an English locale, switches Qt's own texts to Korean, and checks the buttons of a
// message box and the month and day names of a calendar made afterwards.
class KoreanQtTextsTest : public QObject {
    Q_OBJECT

private slots:
    void messageBoxesAndTheCalendarSpeakKorean();
};

void KoreanQtTextsTest::messageBoxesAndTheCalendarSpeakKorean()
{
    // Started under an English locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY(useKoreanForQtsOwnTexts(*QCoreApplication::instance()));

    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok);
    // Only the start is compared, as a button's text may go on with a shortcut letter.
    QVERIFY2(box.button(QMessageBox::Yes)->text().startsWith(QStringLiteral("예")),
             qPrintable(box.button(QMessageBox::Yes)->text()));
    QVERIFY2(box.button(QMessageBox::No)->text().startsWith(QStringLiteral("아니요")),
             qPrintable(box.button(QMessageBox::No)->text()));
    QVERIFY2(box.button(QMessageBox::Ok)->text().startsWith(QStringLiteral("확인")),
             qPrintable(box.button(QMessageBox::Ok)->text()));

    QCalendarWidget calendar;
    QCOMPARE(calendar.locale().monthName(3), QStringLiteral("3월"));
    // Qt counts weekdays from 1 for Monday, so the calendar's locale is checked and not just the
    // translated button texts.
    QCOMPARE(calendar.locale().dayName(1, QLocale::ShortFormat), QStringLiteral("월"));
}

QTEST_MAIN(KoreanQtTextsTest)
#include "KoreanQtTextsTest.moc"
