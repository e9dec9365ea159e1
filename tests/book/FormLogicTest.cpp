// The expense form's pure parts: the soft-keyboard layout and the text conversions.

#include "book/ExpenseFormText.h"
#include "book/SoftKeyboardLayout.h"

#include <QtTest>

Q_DECLARE_METATYPE(KeyboardLayoutKind)
Q_DECLARE_METATYPE(ScreenRect)

class FormLogicTest : public QObject {
    Q_OBJECT

private slots:
    void placesTheLowerRowsForTheKeyboard_data();
    void placesTheLowerRowsForTheKeyboard();
    void readsAmounts_data();
    void readsAmounts();
    void storesMemoLineBreaksAsLineFeeds();
    void readsExpenseTimesByPosition_data();
    void readsExpenseTimesByPosition();
};

void FormLogicTest::placesTheLowerRowsForTheKeyboard_data()
{
    QTest::addColumn<ScreenRect>("label");
    QTest::addColumn<ScreenRect>("list");
    QTest::addColumn<unsigned>("flags");
    QTest::addColumn<KeyboardLayoutKind>("kind");
    QTest::addColumn<QList<QPoint>>("positions"); // store edit, store label, amount edit, amount label, memo

    // The label is 28 high, the card list 52: 0.2 x 52 = 10.4, 1.5 x 52 = 78, 0.1 x 28 = 2.8.
    const ScreenRect label{10, 200, 136, 228};
    const ScreenRect list{203, 196, 462, 248};
    QTest::newRow("shown and docked") << label << list << (kKeyboardShown | kKeyboardDocked)
                                      << KeyboardLayoutKind::KeyboardShown
                                      << QList<QPoint>{{203, 10}, {10, 12}, {203, 88}, {10, 90}, {10, 166}};
    QTest::newRow("docked, hidden") << label << list << kKeyboardDocked << KeyboardLayoutKind::KeyboardGone
                                    << QList<QPoint>{{203, 196}, {10, 201}, {203, 274}, {10, 276}, {10, 352}};
    // A list 45 high: 1.5 x 45 = 67.5 is cut at every step, not only at the end.
    const ScreenRect oddList{203, 197, 462, 242};
    QTest::newRow("halves are cut") << label << oddList << (kKeyboardShown | kKeyboardDocked)
                                    << KeyboardLayoutKind::KeyboardShown
                                    << QList<QPoint>{{203, 9}, {10, 11}, {203, 76}, {10, 78}, {10, 143}};
    QTest::newRow("halves are cut, hidden") << label << oddList << kKeyboardDocked << KeyboardLayoutKind::KeyboardGone
                                            << QList<QPoint>{{203, 197}, {10, 202}, {203, 264}, {10, 266}, {10, 331}};
    QTest::newRow("shown, floating") << label << list << kKeyboardShown << KeyboardLayoutKind::Unchanged
                                     << QList<QPoint>{};
    QTest::newRow("no keyboard") << label << list << 0u << KeyboardLayoutKind::Unchanged << QList<QPoint>{};
    QTest::newRow("another flag as well") << label << list << (kKeyboardShown | kKeyboardDocked | 0x4u)
                                          << KeyboardLayoutKind::Unchanged << QList<QPoint>{};
}

void FormLogicTest::placesTheLowerRowsForTheKeyboard()
{
    QFETCH(ScreenRect, label);
    QFETCH(ScreenRect, list);
    QFETCH(unsigned, flags);
    QFETCH(KeyboardLayoutKind, kind);
    QFETCH(QList<QPoint>, positions);

    const KeyboardLayout layout = softKeyboardLayout(label, list, flags);
    QCOMPARE(layout.kind, kind);
    if (kind != KeyboardLayoutKind::Unchanged) {
        QCOMPARE(QList<QPoint>({layout.storeEdit, layout.storeLabel, layout.amountEdit, layout.amountLabel,
                                layout.memoEdit}),
                 positions);
    }
}

void FormLogicTest::readsAmounts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<int>("amount");
    QTest::newRow("empty") << "" << true << 0;
    QTest::newRow("zero") << "0" << true << 0;
    QTest::newRow("plain") << "12345" << true << 12345;
    QTest::newRow("leading zeros") << "0000012345" << true << 12345;
    QTest::newRow("largest") << "2147483647" << true << 2147483647;
    QTest::newRow("one past the largest") << "2147483648" << false << 0;
    QTest::newRow("ten nines") << "9999999999" << false << 0;
    QTest::newRow("digits then other") << "12x3" << true << 12;
}

void FormLogicTest::readsAmounts()
{
    QFETCH(QString, text);
    QFETCH(bool, fits);
    QFETCH(int, amount);
    const std::optional<std::int32_t> read = amountFromText(text);
    QCOMPARE(read.has_value(), fits);
    if (fits)
        QCOMPARE(*read, amount);
}

void FormLogicTest::storesMemoLineBreaksAsLineFeeds()
{
    QCOMPARE(messageFromMemo(QStringLiteral("첫줄\r\n둘째줄\r\n셋째줄")), QStringLiteral("첫줄\n둘째줄\n셋째줄"));
    QCOMPARE(messageFromMemo(QStringLiteral("a\nb")), QStringLiteral("a\nb"));
}

void FormLogicTest::readsExpenseTimesByPosition_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("when");
    QTest::newRow("full") << "2010-03-02 13:05:24" << QDateTime(QDate(2010, 3, 2), QTime(13, 5, 24));
    QTest::newRow("midnight") << "2010-12-31 00:00:00" << QDateTime(QDate(2010, 12, 31), QTime(0, 0, 0));
    QTest::newRow("empty") << "" << QDateTime();
    QTest::newRow("no such day") << "2010-02-30 10:00:00" << QDateTime();
    QTest::newRow("month only") << "2009-12" << QDateTime();
}

void FormLogicTest::readsExpenseTimesByPosition()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, when);
    QCOMPARE(dateTimeOfExpenseTime(text), when);
}

QTEST_GUILESS_MAIN(FormLogicTest)
#include "FormLogicTest.moc"
