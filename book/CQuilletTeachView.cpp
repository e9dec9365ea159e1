#include "book/CQuilletTeachView.h"

#include "book/BookClock.h"
#include "book/BookFonts.h"
#include "book/CMainFrame.h"
#include "book/CQuilletDoc.h"
#include "book/DialogUnits.h"
#include "book/FormGrowth.h"
#include "book/ExampleWords.h"
#include "book/MenuTable.h"
#include "book/MessagePrompter.h"
#include "book/PhoneListStyle.h"
#include "book/PictureWidget.h"
#include "book/Pictures.h"
#include "book/QtText.h"
#include "book/UnrecognisedStoring.h"
#include "book/TitledList.h"
#include "parser/CardTypes.h"
#include "parser/taught/LayoutTeaching.h"
#include "platform/DebugTrace.h"

#include <QHeaderView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>

namespace {

const QString kTitleWords = QStringLiteral("형식 등록");
const QString kSelectWords = QStringLiteral("문자에서 단어를\r\n선택하세요.");
const QString kNoCard = QStringLiteral("카드종류를\r\n선택하거나 입력하세요.");
const QString kSaveQuestion = QStringLiteral("이 형식을 저장하시겠습니까?");
const QString kSaved = QStringLiteral("저장되었습니다.");
const QString kNameTaken = QStringLiteral("같은 이름의 형식이\r\n이미 있습니다.");
const QString kSaveFailed = QStringLiteral("저장에\r\n실패하였습니다.");
const QString kStoreTakenQuestion = QStringLiteral("이 형식으로 읽히는 미인식 문자 %1건을\r\n지출로 저장하시겠습니까?");
const QString kTakenStored = QStringLiteral("%1건을 저장하였습니다.");
const QString kTakenPartlyStored = QStringLiteral("%1건을 저장하였고\r\n%2건은 저장하지 못하였습니다.");
const QString kTakenBar = QStringLiteral("이 형식이 읽는 다른 문자 %1건");
const QString kNoLayoutBar = QStringLiteral("형식을 만들 수 없습니다");
const QString kNameBase = QStringLiteral("새 형식");
constexpr int kTakenColumnWidths[] = {75, 120, 250};

QLabel* addLabel(QWidget& view, const QString& text, const QRect& rect)
{
    auto* label = new QLabel(text, &view);
    label->setGeometry(rect);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QComboBox* addWordChoice(QWidget& view, const char* name, const QRect& rect)
{
    auto* choice = new QComboBox(&view);
    choice->setObjectName(QString::fromLatin1(name));
    choice->setEditable(true);
    choice->setInsertPolicy(QComboBox::NoInsert);
    choice->setGeometry(rect);
    return choice;
}

} // namespace

CQuilletTeachView::CQuilletTeachView(CQuilletDoc& document, CMainFrame& frame, QWidget* parent)
    : CTaskView(document, frame, parent)
{
    setObjectName(QStringLiteral("teachView"));
    CreateControls();
}

void CQuilletTeachView::CreateControls()
{
    m_titlePicture = addTitlePicture(*this);

    // The example as received; its words are selected here and marked through the menu.
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("exampleText"));
    m_text->setGeometry(dialogRect(1, 22, 136, 44));
    m_text->setReadOnly(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_text->setFont(tahomaFont(18));

    addLabel(*this, QStringLiteral("사용금액"), dialogRect(3, 68, 32, 12));
    m_amount = addWordChoice(*this, "amountChoice", dialogRect(36, 68, 99, 12));
    addLabel(*this, QStringLiteral("사용장소"), dialogRect(3, 82, 32, 12));
    m_shop = addWordChoice(*this, "shopChoice", dialogRect(36, 82, 99, 12));
    addLabel(*this, QStringLiteral("카드종류"), dialogRect(3, 96, 32, 12));
    m_card = addWordChoice(*this, "cardChoice", dialogRect(36, 96, 62, 12));
    m_cancellation = new QCheckBox(QStringLiteral("취소 문자"), this);
    m_cancellation->setObjectName(QStringLiteral("cancellationCheck"));
    m_cancellation->setGeometry(dialogRect(101, 96, 35, 12));
    addLabel(*this, QStringLiteral("형식이름"), dialogRect(3, 110, 32, 12));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("layoutName"));
    m_name->setGeometry(dialogRect(36, 110, 99, 12));

    m_takenBar = new PictureWidget(this);
    m_takenBar->setObjectName(QStringLiteral("takenBar"));
    m_takenBar->move(dialogPoint(0, 125));
    m_takenList = new QTableView(this);
    m_takenList->setObjectName(QStringLiteral("takenList"));
    m_takenList->setGeometry(dialogRect(1, 135, 136, 64));
    m_takenList->setModel(&m_taken);
    applyPhoneListStyle(*m_takenList);
    m_takenList->setFont(listFont());
    m_takenList->setSelectionMode(QAbstractItemView::NoSelection);
    connect(&m_taken, &QAbstractItemModel::modelReset, this, [this] {
        for (int column = 0; column < UnrecognisedListModel::ColumnCount; ++column)
            m_takenList->setColumnWidth(column, kTakenColumnWidths[column]);
    });

    // Why the marks give no layout, in the preview's place.
    m_problemLabel = new QLabel(this);
    m_problemLabel->setObjectName(QStringLiteral("teachProblem"));
    m_problemLabel->setGeometry(dialogRect(4, 140, 130, 40));
    m_problemLabel->setAlignment(Qt::AlignCenter);
    m_problemLabel->setWordWrap(true);
    QPalette problemPalette = m_problemLabel->palette();
    problemPalette.setColor(QPalette::WindowText, QColor(180, 40, 0));
    m_problemLabel->setPalette(problemPalette);

    // The preview takes the extra height; the example and the preview the extra width.
    auto* growth = new FormGrowth(*this);
    growth->widen(m_text);
    growth->widen(m_takenBar);
    growth->fill(m_takenList);
    growth->fill(m_problemLabel);
    m_takenList->horizontalHeader()->setStretchLastSection(true);

    for (QComboBox* choice : {m_amount, m_shop, m_card})
        connect(choice, &QComboBox::currentTextChanged, this, &CQuilletTeachView::UpdatePreview);
    connect(m_cancellation, &QCheckBox::toggled, this, &CQuilletTeachView::UpdatePreview);
}

void CQuilletTeachView::OnInitialUpdate()
{
    m_titlePicture->setPicture(taskTitlePicture(kTitleWords));
    FillCardList();
}

void CQuilletTeachView::FillCardList()
{
    m_card->clear();
    for (int cardType = 0; cardType < kCardTypeCount; ++cardType)
        m_card->addItem(qtText(cardTypeName(cardType)));
    // The cards added for earlier layouts come after the table's rows.
    std::vector<UserCard> userCards;
    document().getUserCards(userCards);
    for (const UserCard& card : userCards)
        m_card->addItem(qtText(card.name));
    m_card->setCurrentIndex(-1);
}

bool CQuilletTeachView::OnCommand(int commandId)
{
    switch (commandId) {
    case kCommandTeachMarkAmount:
        MarkSelectionAsAmount();
        return true;
    case kCommandTeachMarkShop:
        MarkSelectionAsShop();
        return true;
    case kCommandTeachSave:
        Save();
        return true;
    default:
        return false;
    }
}

void CQuilletTeachView::LoadExample(const UnrecognisedText& example)
{
    m_example = example;
    const QString text = qtText(example.text);
    m_text->setPlainText(text);

    m_others.clear();
    document().getUnrecognisedTexts([this](const UnrecognisedText& row) {
        if (row.id != m_example.id)
            m_others.push_back(row);
    });
    m_name->setText(document().freeLayoutName(kNameBase));

    // The words offered, the book's guess chosen; the preview follows each change.
    const ExampleWords words = exampleWordsOf(text);
    const EntryGuess guess = entryGuessOf(qtText(example.sender), text);
    const QSignalBlocker amountBlock(m_amount), shopBlock(m_shop), cardBlock(m_card);
    m_amount->clear();
    m_amount->addItems(words.amounts);
    m_amount->setCurrentText(guess.amountText.isEmpty() ? words.amounts.value(0) : guess.amountText);
    m_shop->clear();
    m_shop->addItems(words.shops);
    m_shop->setCurrentText(guess.shop);
    if (guess.cardType >= 0)
        m_card->setCurrentIndex(guess.cardType);
    m_filled = {m_amount->currentText(), m_shop->currentText(), m_card->currentText(), m_name->text()};
    UpdatePreview();
}

bool CQuilletTeachView::HasUnsavedInput() const
{
    return QStringList{m_amount->currentText(), m_shop->currentText(), m_card->currentText(), m_name->text()}
               != m_filled
           || m_cancellation->isChecked();
}

void CQuilletTeachView::MarkSelectionAsAmount() { MarkSelection(*m_amount); }

void CQuilletTeachView::MarkSelectionAsShop() { MarkSelection(*m_shop); }

void CQuilletTeachView::MarkSelection(QComboBox& target)
{
    // A selection over a line break comes as U+2029; the shop is one line.
    const QString selected = m_text->textCursor().selectedText().replace(QChar(0x2029), QLatin1Char(' ')).trimmed();
    if (selected.isEmpty()) {
        frame().Prompter().notify(kSelectWords);
        return;
    }
    target.setCurrentText(selected);
}

LayoutRequest CQuilletTeachView::Request() const
{
    LayoutRequest request;
    request.name = utf16Of(m_name->text().trimmed());
    request.sender = m_example.sender;
    request.text = m_example.text;
    request.amountText = utf16Of(m_amount->currentText().trimmed());
    request.shopText = utf16Of(m_shop->currentText().trimmed());
    request.cardName = utf16Of(m_card->currentText().trimmed());
    request.cancellation = m_cancellation->isChecked();
    return request;
}

void CQuilletTeachView::UpdatePreview()
{
    TaughtLayout layout;
    m_problem = document().previewLayout(Request(), layout);
    std::vector<UnrecognisedText> taken;
    if (m_problem == TeachProblem::None) {
        std::vector<SenderText> texts;
        texts.reserve(m_others.size());
        for (const UnrecognisedText& other : m_others)
            texts.push_back({other.sender, other.text});
        for (const std::size_t index : textsTakenBy(layout, texts))
            taken.push_back(m_others[index]);
    }
    const int count = static_cast<int>(taken.size());
    m_taken.setRows(std::move(taken), bookNow().date());
    const bool made = m_problem == TeachProblem::None;
    m_takenBar->setPicture(takenTextsBarPicture(made ? kTakenBar.arg(count) : kNoLayoutBar));
    m_problemLabel->setText(made ? QString() : qtText(teachProblemText(m_problem)));
    m_problemLabel->setVisible(!made);
    m_takenList->setVisible(made);
}

void CQuilletTeachView::Save()
{
    MessagePrompter& prompter = frame().Prompter();
    const LayoutRequest request = Request();
    if (request.cardName.empty()) {
        prompter.notify(kNoCard);
        return;
    }
    // The marks are checked before the question: a layout that cannot be made is said at once.
    UpdatePreview();
    if (m_problem != TeachProblem::None) {
        prompter.notify(qtText(teachProblemText(m_problem)));
        return;
    }
    if (!prompter.askYesNo(kSaveQuestion))
        return;

    const TeachSaveOutcome outcome = document().teachAndSaveLayout(request);
    switch (outcome.result) {
    case TeachSaveResult::Saved:
        break;
    case TeachSaveResult::Problem:
        prompter.notify(qtText(teachProblemText(outcome.problem)));
        return;
    case TeachSaveResult::NameTaken:
        prompter.notify(kNameTaken);
        return;
    case TeachSaveResult::Failed:
        prompter.showError(NamingTheStore(kSaveFailed));
        return;
    }
    DebugTrace(u"Layout saved : %s", outcome.layout.name);
    prompter.tell(kSaved);

    // The texts it takes were waiting for exactly this layout: offered at once, newest first.
    std::vector<SenderText> texts;
    for (const UnrecognisedText& other : m_others)
        texts.push_back({other.sender, other.text});
    std::vector<UnrecognisedText> taken{m_example};
    for (const std::size_t index : textsTakenBy(outcome.layout, texts))
        taken.push_back(m_others[index]);
    if (prompter.askYesNo(kStoreTakenQuestion.arg(taken.size()))) {
        const StoredTexts stored = storeTextsWithLayout(document(), outcome.layout, taken);
        if (stored.failed == 0)
            prompter.tell(kTakenStored.arg(stored.stored));
        else
            prompter.showError(NamingTheStore(kTakenPartlyStored.arg(stored.stored).arg(stored.failed)));
    }
    frame().CloseSubView();
}
