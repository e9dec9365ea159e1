// The expense form's pure parts: the soft-keyboard layout and the text conversions.

#include "book/AmountInput.h"
#include "book/ExampleWords.h"
#include "parser/CardTypes.h"
#include "book/ExpenseFormText.h"
#include "book/SoftKeyboardLayout.h"

#include <QtTest>

// Checks the conversions behind the expense form by calling free functions and comparing their
// results; it sets up no window and no database. Four of the five tests are driven by tables: a
// function ending in _data fills the rows, and its partner fetches one row by column name, calls
// the code under test and compares. The rows share no state, so one can be added or removed
// without touching the others. The two type registrations let the keyboard kind and the rectangles
// travel through the table as columns.
Q_DECLARE_METATYPE(KeyboardLayoutKind)
Q_DECLARE_METATYPE(ScreenRect)

class FormLogicTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name plus _data, and runs the plain slot once
    // for each row. Renaming one of the two alone breaks the pair.
    void placesTheLowerRowsForTheKeyboard_data();
    void placesTheLowerRowsForTheKeyboard();
    void readsAmounts_data();
    void readsAmounts();
    void storesMemoLineBreaksAsLineFeeds();
    void guessesTheEntryFromAText_data();
    void guessesTheEntryFromAText();
    void readsExpenseTimesByPosition_data();
    void readsExpenseTimesByPosition();
};

void FormLogicTest::placesTheLowerRowsForTheKeyboard_data()
{
    QTest::addColumn<ScreenRect>("label");
    QTest::addColumn<ScreenRect>("list");
    QTest::addColumn<unsigned>("flags");
    QTest::addColumn<KeyboardLayoutKind>("kind");
    // The order here must match the list built in placesTheLowerRowsForTheKeyboard, because the
    // points are compared by index.
    QTest::addColumn<QList<QPoint>>("positions"); // store edit, store label, amount edit, amount label, memo

    // The label is 28 high, the card list 52: 0.2 x 52 = 10.4, 1.5 x 52 = 78, 0.1 x 28 = 2.8.
    const ScreenRect label{10, 200, 136, 228};
    const ScreenRect list{203, 196, 462, 248};
    // Traced: the store edit is at 10.4, cut to 10, and its label at 10 + 2.8, cut to 12. The
    // amount edit follows at 10 + 78 = 88 with its label at 90, and the memo at 88 + 78 = 166.
    QTest::newRow("shown and docked") << label << list << (kKeyboardShown | kKeyboardDocked)
                                      << KeyboardLayoutKind::KeyboardShown
                                      << QList<QPoint>{{203, 10}, {10, 12}, {203, 88}, {10, 90}, {10, 166}};
    // With the keyboard gone the rows start at the list's own top, 196, instead of near the top of
    // the form. The steps of 78 stay: 196, 274, 352. The store label is 5 below its edit here,
    // against 2 in the shown case.
    QTest::newRow("docked, hidden") << label << list << kKeyboardDocked << KeyboardLayoutKind::KeyboardGone
                                    << QList<QPoint>{{203, 196}, {10, 201}, {203, 274}, {10, 276}, {10, 352}};
    // A list 45 high: 1.5 x 45 = 67.5 is cut at every step, not only at the end.
    const ScreenRect oddList{203, 197, 462, 242};
    // The memo row tells the two ways of rounding apart: 9 + 67.5 is cut to 76, and 76 + 67.5 to
    // 143. Cutting only the final sum would give 9 + 135 = 144.
    QTest::newRow("halves are cut") << label << oddList << (kKeyboardShown | kKeyboardDocked)
                                    << KeyboardLayoutKind::KeyboardShown
                                    << QList<QPoint>{{203, 9}, {10, 11}, {203, 76}, {10, 78}, {10, 143}};
    // The same distinction from the list's top: 197 + 67.5 becomes 264, then 331, where a single
    // cut at the end would give 332.
    QTest::newRow("halves are cut, hidden") << label << oddList << kKeyboardDocked << KeyboardLayoutKind::KeyboardGone
                                            << QList<QPoint>{{203, 197}, {10, 202}, {203, 264}, {10, 266}, {10, 331}};
    QTest::newRow("shown, floating") << label << list << kKeyboardShown << KeyboardLayoutKind::Unchanged
                                     << QList<QPoint>{};
    // Written as 0u because the column is unsigned, and Qt Test checks that a value's type matches
    // its column.
    QTest::newRow("no keyboard") << label << list << 0u << KeyboardLayoutKind::Unchanged << QList<QPoint>{};
    // An extra bit beside shown and docked gives Unchanged, so testing just those two bits with a
    // mask would fail this row.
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
    // For Unchanged no positions are compared; the empty lists in those rows merely fill the
    // column.
    if (kind != KeyboardLayoutKind::Unchanged) {
        QCOMPARE(QList<QPoint>({layout.storeEdit, layout.storeLabel, layout.amountEdit, layout.amountLabel,
                                layout.memoEdit}),
                 positions);
    }
}

void FormLogicTest::readsAmounts_data()
{
    // What an amount field's text gives: whole won, or a refusal that names the field.
    QTest::addColumn<QString>("text");
    // The problem travels as an int, so the enum needs no registration as a column type;
    // readsAmounts casts the result the same way.
    QTest::addColumn<int>("problem");
    QTest::addColumn<int>("amount");
    const int none = int(AmountProblem::None);
    QTest::newRow("zero") << "0" << none << 0;
    QTest::newRow("plain") << "12345" << none << 12345;
    QTest::newRow("leading zeros") << "0000012345" << none << 12345;
    QTest::newRow("grouped") << "12,500" << none << 12500;
    QTest::newRow("pasted with zero decimals") << "12,500.00" << none << 12500;
    QTest::newRow("a trailing point") << "12500." << none << 12500;
    QTest::newRow("blanks around") << " 5,000 " << none << 5000;
    // 2147483647 is the largest 32-bit signed value. It must pass with and without separators,
    // while 2147483648 further down must be refused rather than wrap to a negative amount.
    QTest::newRow("largest") << "2147483647" << none << 2147483647;
    QTest::newRow("largest grouped") << "2,147,483,647" << none << 2147483647;
    QTest::newRow("empty") << "" << int(AmountProblem::Empty) << 0;
    QTest::newRow("blanks only") << "  " << int(AmountProblem::Empty) << 0;
    // Decimals are refused only when they are not zero: "12,500.00" above reads as 12500, but
    // ".50" is reported as a fraction instead of being dropped.
    QTest::newRow("won decimals") << "12,500.50" << int(AmountProblem::Fraction) << 0;
    QTest::newRow("digits then other") << "12x3" << int(AmountProblem::NotANumber) << 0;
    QTest::newRow("Korean unit") << "12,500원" << int(AmountProblem::NotANumber) << 0;
    // Separators must stand at groups of three, so this is not read as 12500.
    QTest::newRow("misplaced separator") << "1,25,00" << int(AmountProblem::NotANumber) << 0;
    QTest::newRow("minus") << "-5000" << int(AmountProblem::NotANumber) << 0;
    QTest::newRow("one past the largest") << "2147483648" << int(AmountProblem::OutOfRange) << 0;
    QTest::newRow("ten nines") << "9999999999" << int(AmountProblem::OutOfRange) << 0;
    // Too long for a 64-bit integer as well, so an overflow in the parsing itself must also end as
    // OutOfRange.
    QTest::newRow("twenty digits") << "99999999999999999999" << int(AmountProblem::OutOfRange) << 0;
}

void FormLogicTest::readsAmounts()
{
    QFETCH(QString, text);
    QFETCH(int, problem);
    QFETCH(int, amount);
    const AmountReading read = readAmount(text);
    QCOMPARE(int(read.problem), problem);
    // A refused text has no amount to compare, so the 0 in those rows is never looked at. What is
    // checked instead is that the message starts with the field name passed in.
    if (read.problem == AmountProblem::None)
        QCOMPARE(read.amount, amount);
    else
        QVERIFY(amountProblemText(QStringLiteral("사용금액"), read.problem, text).startsWith(QStringLiteral("사용금액: ")));
}

void FormLogicTest::guessesTheEntryFromAText_data()
{
    // Texts as the issuers send them today, names masked; "지출로 기록" starts from this guess.
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("shop");
    QTest::addColumn<int>("amount");
    // The text holds two sums, and the guess must take the payment of 12,500 rather than the
    // running total of 301,200. The shop stands on the line after that total.
    QTest::newRow("KB, one line per part") << "15881788"
                                           << "[KB국민카드]\n홍*동님\n03/02 13:05\n12,500원 결제완\n누적 301,200원\n교보문고 광화문"
                                           << "KB카드" << "교보문고 광화문" << 12500;
    // The sender is written with a hyphen here, and the shop sits between the time and the running
    // total on the same line.
    QTest::newRow("KB today's, on one line") << "1588-1688"
                                             << "[Web발신] KB국민카드1*2*승인 홍*동님 12,500원 일시불 10/01 12:31 스타벅스 누적1,234,560원"
                                             << "KB카드" << "스타벅스" << 12500;
    QTest::newRow("Shinhan, on one line") << "15447200"
                                          << "[Web발신] 신한카드(1234)승인 홍*동 8,000원(일시불)10/01 12:31 김밥천국 누적12,000원"
                                          << "신한카드" << "김밥천국" << 8000;
    // Neither card nor date is present, yet the shop and the amount must still be found.
    QTest::newRow("no issuer, shop last") << "0212345678" << "결제 알림 9,900원 이디야커피" << "" << "이디야커피" << 9900;
}

void FormLogicTest::guessesTheEntryFromAText()
{
    QFETCH(QString, sender);
    QFETCH(QString, text);
    QFETCH(QString, card);
    QFETCH(QString, shop);
    QFETCH(int, amount);
    const EntryGuess guess = entryGuessOf(sender, text);
    // A negative card type means that no card was recognised, and it is compared as an empty
    // string. The name comes as UTF-16 with a length, hence the conversion from data and size.
    QCOMPARE(guess.cardType >= 0 ? QString::fromUtf16(cardTypeName(guess.cardType).data(), cardTypeName(guess.cardType).size()) : QString(), card);
    QCOMPARE(guess.shop, shop);
    // The expected value is wrapped in an optional, so a guess without any amount fails the
    // comparison instead of passing as 0.
    QCOMPARE(guess.amount, std::optional<std::int32_t>(amount));
}

void FormLogicTest::storesMemoLineBreaksAsLineFeeds()
{
    QCOMPARE(messageFromMemo(QStringLiteral("첫줄\r\n둘째줄\r\n셋째줄")), QStringLiteral("첫줄\n둘째줄\n셋째줄"));
    // A text that already has bare line feeds must come back unchanged.
    QCOMPARE(messageFromMemo(QStringLiteral("a\nb")), QStringLiteral("a\nb"));
}

void FormLogicTest::readsExpenseTimesByPosition_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("when");
    QTest::newRow("full") << "2010-03-02 13:05:24" << QDateTime(QDate(2010, 3, 2), QTime(13, 5, 24));
    QTest::newRow("midnight") << "2010-12-31 00:00:00" << QDateTime(QDate(2010, 12, 31), QTime(0, 0, 0));
    // A default QDateTime is invalid, and two invalid ones compare equal; that is how the refused
    // texts are expressed.
    QTest::newRow("empty") << "" << QDateTime();
    // Well formed by position, but February has no day 30; the result must be invalid and not roll
    // over into March.
    QTest::newRow("no such day") << "2010-02-30 10:00:00" << QDateTime();
    QTest::newRow("month only") << "2009-12" << QDateTime();
}

void FormLogicTest::readsExpenseTimesByPosition()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, when);
    QCOMPARE(dateTimeOfExpenseTime(text), when);
}

// Starts the tests under a QCoreApplication, which is enough because no widget is created here.
QTEST_GUILESS_MAIN(FormLogicTest)
#include "FormLogicTest.moc"
