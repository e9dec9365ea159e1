#include "book/ExpenseForm.h"

#include "book/AmountInput.h"
#include "book/DateField.h"
#include "book/DialogUnits.h"
#include "book/FormGrowth.h"
#include "book/ExpenseFormText.h"
#include "book/LimitedTextEdit.h"
#include "book/MessagePrompter.h"
#include "book/PictureWidget.h"
#include "book/QtText.h"
#include "parser/CardTypes.h"
#include "platform/DebugTrace.h"
#include "platform/FixedText.h"
#include "platform/ReceiveTime.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTimeEdit>

#include <algorithm>

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kTimeFormat = QStringLiteral("HH:mm:ss");
const QString kAllCards = QStringLiteral("전체");
const QString kAutomaticCategory = QStringLiteral("자동 분류");
const QString kUncategorised = QStringLiteral("미분류");

ScreenRect screenRectOf(const QWidget& widget)
{
    const QPoint topLeft = widget.mapToGlobal(QPoint(0, 0));
    return {topLeft.x(), topLeft.y(), topLeft.x() + widget.width(), topLeft.y() + widget.height()};
}

QLabel* addLabel(QWidget& view, const QString& text, const char* name, const QRect& rect)
{
    auto* label = new QLabel(text, &view);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(rect);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

ExpenseForm::ExpenseForm(QWidget& view, ExpenseFormKind kind, const QString& titleWords, MessagePrompter& prompter)
    : kind_(kind)
{
    CreateControls(view, titleWords);
    memo_->onPasteRefused([&prompter](const QString& cut) { prompter.notify(PasteTooLongNotice(cut)); });
    // The keystroke is refused; the box says what was typed and that the date stays as shown.
    QObject::connect(static_cast<DateField*>(date_), &DateField::impossibleDateTyped, date_, [this, &prompter](const QString& typed) {
        prompter.notify(impossibleDateKeptText(dateLabel_->text(), typed, date_->text()));
    });
}

QString ExpenseForm::PasteTooLongNotice(const QString& cut)
{
    // The start of the cut part is enough to recognise it; a long one would not fit the box.
    constexpr int kShownCut = 20;
    QString shown = cut.left(kShownCut);
    if (!shown.isEmpty() && shown.back().isHighSurrogate())
        shown.chop(1);
    if (shown.size() < cut.size())
        shown += QStringLiteral("…");
    return QStringLiteral("메모는 %1자까지 들어갑니다.\r\n붙여넣으면 뒤의 %2자가 잘리므로\r\n붙여넣지 않았습니다: %3")
        .arg(kMemoLimit)
        .arg(cut.toUcs4().size())
        .arg(shown);
}

void ExpenseForm::CreateControls(QWidget& view, const QString& titleWords)
{
    // The detail form sits one unit lower; its inputs one unit further right and its memo wider.
    const bool detail = kind_ == ExpenseFormKind::Detail;
    const int down = detail ? 1 : 0;
    const int right = detail ? 1 : 0;

    title_ = new PictureWidget(&view);
    title_->setObjectName(QStringLiteral("formTitlePicture"));
    title_->setPicture(taskTitlePicture(titleWords));
    title_->move(dialogPoint(7, 7));

    dateLabel_ = addLabel(view, QStringLiteral("사용일자"), "dateLabel", dialogRect(7, 24 + down, 36, 8));
    date_ = new DateField(&view);
    date_->setObjectName(QStringLiteral("dateEdit"));
    date_->setGeometry(dialogRect(58 + right, 20 + down, 74, 15));
    date_->setDisplayFormat(kDateFormat);
    date_->setCalendarPopup(true);

    timeLabel_ = addLabel(view, QStringLiteral("사용시간"), "timeLabel", dialogRect(7, 42 + down, 36, 8));
    time_ = new QTimeEdit(&view);
    time_->setObjectName(QStringLiteral("timeEdit"));
    time_->setGeometry(dialogRect(58 + right, 39 + down, 74, 15));
    time_->setDisplayFormat(kTimeFormat);

    cardTypeLabel_ = addLabel(view, QStringLiteral("카드종류"), "cardTypeLabel",
                              dialogRect(7, 59 + down, 36, 8));
    cardList_ = new QComboBox(&view);
    cardList_->setObjectName(QStringLiteral("cardList"));
    cardList_->setEditable(false);
    // 64 units is the dropped-down height; closed it is as tall as the pickers.
    cardList_->setGeometry(dialogRect(58 + right, 57 + down, 74, 15));

    storeLabel_ = addLabel(view, QStringLiteral("사용장소"), "storeLabel", dialogRect(7, 76 + down, 36, 8));
    store_ = new QLineEdit(&view);
    store_->setObjectName(QStringLiteral("storeEdit"));
    store_->setGeometry(dialogRect(58 + right, 73 + down, 74, 14));
    store_->setAlignment(Qt::AlignRight);

    amountLabel_ = addLabel(view, QStringLiteral("사용금액"), "amountLabel", dialogRect(7, 94 + down, 36, 8));
    amount_ = new QLineEdit(&view);
    amount_->setObjectName(QStringLiteral("amountEdit"));
    amount_->setGeometry(dialogRect(58 + right, 91 + down, 74, 14));
    makeAmountField(*amount_);

    categoryLabel_ = addLabel(view, QStringLiteral("지출분류"), "categoryLabel", dialogRect(7, 111 + down, 36, 8));
    categoryList_ = new QComboBox(&view);
    categoryList_->setObjectName(QStringLiteral("categoryList"));
    categoryList_->setEditable(false);
    categoryList_->setGeometry(dialogRect(58 + right, 108 + down, 74, 15));

    // The memo gives the category row its height.
    memo_ = new LimitedTextEdit(kMemoLimit, &view);
    memo_->setObjectName(QStringLiteral("memoEdit"));
    memo_->setGeometry(dialogRect(7, 127 + down, detail ? 127 : 125, 36));
    memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // A wider window shows a long shop name whole; the memo takes the extra width and height.
    auto* growth = new FormGrowth(view);
    growth->widen(store_);
    growth->fill(memo_);
}

void ExpenseForm::FillInitialState(const QDateTime& now, const std::vector<UserCard>& userCards)
{
    date_->setDate(now.date());
    time_->setTime(now.time());

    // Each row carries its card's index: after the table's cards come the user's, numbered apart.
    cardList_->clear();
    if (kind_ == ExpenseFormKind::Detail)
        cardList_->addItem(kAllCards, -1);
    for (int cardType = 0; cardType < kCardTypeCount; ++cardType)
        cardList_->addItem(qtText(cardTypeName(cardType)), cardType);
    for (const UserCard& card : userCards)
        cardList_->addItem(qtText(card.name), card.cardType);
    cardList_->setCurrentIndex(kind_ == ExpenseFormKind::Entry ? 0 : -1);

    store_->clear();
    store_->setMaxLength(kStoreNameLimit);
    amount_->clear();
    memo_->clear();
    filled_ = Snapshot();
}

QStringList ExpenseForm::Snapshot() const
{
    return {date_->date().toString(Qt::ISODate), time_->time().toString(Qt::ISODate),
            QString::number(cardList_->currentIndex()), store_->text(), amount_->text(), memo_->toPlainText(),
            categoryList_->currentText()};
}

bool ExpenseForm::HasChanges() const { return Snapshot() != filled_; }

void ExpenseForm::RememberRectangles()
{
    cardTypeLabelRect_ = screenRectOf(*cardTypeLabel_);
    cardListRect_ = screenRectOf(*cardList_);
}

int ExpenseForm::SelectedCardType() const
{
    const QVariant cardType = cardList_->currentData();
    return cardType.isValid() ? cardType.toInt() : -1;
}

std::optional<ExpenseRecord> ExpenseForm::Record(QString& problem) const
{
    if (!shownDate(*date_)) {
        problem = impossibleDateText(dateLabel_->text(), date_->text());
        return std::nullopt;
    }
    const AmountReading amount = readAmount(amount_->text());
    if (amount.problem != AmountProblem::None) {
        problem = amountProblemText(amountLabel_->text(), amount.problem, amount_->text());
        return std::nullopt;
    }

    // The stored text from the pickers' fields, not their displayed text: Qt formats that by the
    // locale, and a text in other digits would fall outside every date query.
    const QDate date = date_->date();
    const QTime time = time_->time();
    const CalendarTime picked{date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second()};
    ExpenseRecord record{};
    copyText(record.expenseTime, expenseTimeText(picked));
    record.cardType = SelectedCardType();
    record.amount = amount.amount;
    copyText(record.message, utf16Of(messageFromMemo(memo_->toPlainText())));
    copyText(record.storeName, utf16Of(store_->text()));
    return record;
}

void ExpenseForm::Load(const ExpenseRecord& record)
{
    const QDateTime when = dateTimeOfExpenseTime(qtText(textOf(record.expenseTime)));
    date_->setDisplayFormat(kDateFormat);
    time_->setDisplayFormat(kTimeFormat);
    if (when.isValid()) {
        date_->setDate(when.date());
        time_->setTime(when.time());
    }
    amount_->setText(amountFieldText(record.amount));
    const QString storeName = qtText(textOf(record.storeName));
    store_->setMaxLength(std::max(kStoreNameLimit, static_cast<int>(storeName.size())));
    store_->setText(storeName);
    // The edit shows lines as they are stored (single line feeds).
    memo_->showText(qtText(textOf(record.message)));
    // A card the list does not name (a negative index: the user picks one) selects no row.
    cardList_->setCurrentIndex(record.cardType >= 0 ? cardList_->findData(record.cardType) : -1);
    filled_ = Snapshot();
}

void ExpenseForm::FillCategories(const QStringList& categories)
{
    categoryList_->clear();
    if (kind_ == ExpenseFormKind::Entry)
        categoryList_->addItem(kAutomaticCategory);
    categoryList_->addItems(categories);
    categoryList_->addItem(kUncategorised);
    categoryList_->setCurrentIndex(0);
    shownCategory_ = SelectedCategory();
    filled_ = Snapshot();
}

void ExpenseForm::ShowCategory(const QString& category, const QString& reason)
{
    int row = categoryList_->findText(category);
    if (row < 0) {
        // A category the list no longer names (another book renamed it meanwhile): shown as it is.
        categoryList_->addItem(category);
        row = categoryList_->count() - 1;
    }
    categoryList_->setCurrentIndex(row);
    categoryList_->setToolTip(reason);
    shownCategory_ = category;
    filled_ = Snapshot();
}

QString ExpenseForm::SelectedCategory() const
{
    const QString text = categoryList_->currentText();
    return kind_ == ExpenseFormKind::Entry && categoryList_->currentIndex() == 0 ? QString() : text;
}

bool ExpenseForm::CategoryChanged() const { return SelectedCategory() != shownCategory_; }

void ExpenseForm::ClearAmount()
{
    amount_->clear();
    filled_ = Snapshot();
}

void ExpenseForm::FocusFirstField() { date_->setFocus(); }

void ExpenseForm::ApplyKeyboardState(unsigned keyboardFlags)
{
    const ScreenRect labelNow = screenRectOf(*cardTypeLabel_);
    DebugTrace(u"m_lblCreditCardType x: %d , y:%d", labelNow.left, labelNow.top);

    const KeyboardLayout layout = softKeyboardLayout(cardTypeLabelRect_, cardListRect_, keyboardFlags);
    if (layout.kind == KeyboardLayoutKind::Unchanged)
        return;

    const bool upperRowsVisible = layout.kind == KeyboardLayoutKind::KeyboardGone;
    for (QWidget* upper : {static_cast<QWidget*>(title_), static_cast<QWidget*>(dateLabel_),
                           static_cast<QWidget*>(timeLabel_), static_cast<QWidget*>(cardTypeLabel_),
                           static_cast<QWidget*>(date_), static_cast<QWidget*>(time_),
                           static_cast<QWidget*>(cardList_), static_cast<QWidget*>(categoryLabel_),
                           static_cast<QWidget*>(categoryList_)})
        upper->setVisible(upperRowsVisible);

    store_->move(layout.storeEdit);
    storeLabel_->move(layout.storeLabel);
    amount_->move(layout.amountEdit);
    amountLabel_->move(layout.amountLabel);
    memo_->move(layout.memoEdit);
}
