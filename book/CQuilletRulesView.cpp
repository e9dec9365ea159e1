#include "book/CQuilletRulesView.h"

#include "book/BookFonts.h"
#include "book/CMainFrame.h"
#include "book/CategoryChoice.h"
#include "book/CQuilletDoc.h"
#include "book/AmountInput.h"
#include "book/DialogUnits.h"
#include "book/FormGrowth.h"
#include "book/MenuTable.h"
#include "book/MessagePrompter.h"
#include "book/PhoneListStyle.h"
#include "book/PictureWidget.h"
#include "book/Pictures.h"
#include "book/QtText.h"
#include "book/TitledList.h"
#include "parser/CardTypes.h"
#include "store/CategoryRules.h"

#include <QHeaderView>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTableView>

#include <limits>
#include <tuple>

namespace {

const QString kTitleWords = QStringLiteral("분류 규칙");
const QString kRulesBar = QStringLiteral("규칙");
const QString kShopsBar = QStringLiteral("기억한 가맹점");
const QString kNoCondition = QStringLiteral("가맹점 무관");
const QString kShopIs = QStringLiteral("이름이 같음");
const QString kShopContains = QStringLiteral("이름에 포함");
const QString kShopMatches = QStringLiteral("패턴");
const QString kAllCards = QStringLiteral("카드 전체");
const QString kAmountLabel = QStringLiteral("금액");
const QString kCategoryLabel = QStringLiteral("→ 지출분류");
const QString kShopHint = QStringLiteral("가맹점");
const QString kLeastHint = QStringLiteral("최소");
const QString kMostHint = QStringLiteral("최대");
// The amount fields as a refusal names them.
const QString kLeastAmountName = QStringLiteral("최소 금액");
const QString kMostAmountName = QStringLiteral("최대 금액");
const QString kSelectARule = QStringLiteral("규칙을 선택하세요.");
const QString kSelectAShop = QStringLiteral("가맹점을 선택하세요.");
const QString kNeedShopText = QStringLiteral("가맹점을 입력하세요.");
const QString kSaved = QStringLiteral("저장되었습니다.");
const QString kDeleted = QStringLiteral("삭제되었습니다.");
const QString kDeleteRuleQuestion = QStringLiteral("규칙을 삭제하시겠습니까?");
const QString kForgetShopQuestion =
    QStringLiteral("'%1'을(를) 잊으시겠습니까?\r\n이 가맹점 지출의 분류는 그대로 남습니다.");
const QString kNothingToReapply = QStringLiteral("규칙을 다시 적용해도\r\n바뀌는 지출이 없습니다.");
const QString kReapplyQuestion =
    QStringLiteral("자동으로 분류된 지출 %1건의 분류가 바뀝니다.\r\n다시 적용하시겠습니까?");
const QString kReapplied = QStringLiteral("%1건의 분류를 바꾸었습니다.");
const QString kReadFailed = QStringLiteral("분류 규칙을\r\n읽지 못하였습니다.");
const QString kCountFailed = QStringLiteral("확인 실패\r\n바뀔 지출을 세지 못하였습니다.");
const QString kSaveFailed = QStringLiteral("저장에\r\n실패하였습니다.");
const QString kDeleteFailed = QStringLiteral("삭제에\r\n실패하였습니다.");
const QString kReapplyFailed = QStringLiteral("다시 적용하지\r\n못하였습니다.");
const QString kUncategorised = QStringLiteral("미분류");

// The shop conditions in the order of the combo box.
constexpr ShopCondition kConditions[] = {ShopCondition::None, ShopCondition::Is, ShopCondition::Contains,
                                         ShopCondition::Matches};

QLineEdit* addAmountEdit(QWidget* parent, const char* name, const QString& hint, const QRect& rect)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setPlaceholderText(hint);
    makeAmountField(*edit);
    edit->setGeometry(rect);
    return edit;
}

QTableView* addList(QWidget* parent, const char* name, ExpenseListModel& model, const QRect& rect)
{
    auto* list = new QTableView(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setGeometry(rect);
    list->setModel(&model);
    applyPhoneListStyle(*list);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

void setColumns(ExpenseListModel& model, std::initializer_list<ListColumn> columns)
{
    model.deleteAllColumns();
    for (const ListColumn& column : columns)
        model.addColumn(column);
}

void applyWidths(QTableView& list, const ExpenseListModel& model)
{
    for (int i = 0; i < model.columnCount(); ++i)
        list.setColumnWidth(i, model.columns()[std::size_t(i)].width);
}

} // namespace

CQuilletRulesView::CQuilletRulesView(CQuilletDoc& document, CMainFrame& frame, QWidget* parent)
    : CTaskView(document, frame, parent)
    , m_ruleRows(this)
    , m_shopRows(this)
{
    setObjectName(QStringLiteral("rulesView"));
    CreateControls();
}

void CQuilletRulesView::CreateControls()
{
    m_titlePicture = addTitlePicture(*this);
    m_titlePicture->setPicture(taskTitlePicture(kTitleWords));

    auto* rulesBar = new PictureWidget(this);
    rulesBar->setPicture(barPicture(kRulesBar));
    rulesBar->move(dialogPoint(0, 22));
    m_ruleList = addList(this, "ruleList", m_ruleRows, dialogRect(0, 32, 137, 41));

    auto* shopsBar = new PictureWidget(this);
    shopsBar->setPicture(barPicture(kShopsBar));
    shopsBar->move(dialogPoint(0, 74));
    m_shopList = addList(this, "shopList", m_shopRows, dialogRect(0, 84, 137, 31));

    m_shopCondition = new QComboBox(this);
    m_shopCondition->setObjectName(QStringLiteral("shopCondition"));
    m_shopCondition->addItems({kNoCondition, kShopIs, kShopContains, kShopMatches});
    m_shopCondition->setGeometry(dialogRect(7, 118, 45, 14));
    m_shopText = new QLineEdit(this);
    m_shopText->setObjectName(QStringLiteral("shopText"));
    m_shopText->setPlaceholderText(kShopHint);
    m_shopText->setMaxLength(100);
    m_shopText->setGeometry(dialogRect(54, 118, 81, 14));

    m_card = new QComboBox(this);
    m_card->setObjectName(QStringLiteral("ruleCard"));
    // Each choice carries its card's index; the cards the user added for taught layouts follow.
    m_card->addItem(kAllCards, -1);
    for (int cardType = 0; cardType < kCardTypeCount; ++cardType)
        m_card->addItem(qtText(cardTypeName(cardType)), cardType);
    for (const auto& [cardType, name] : document().userCardNames())
        m_card->addItem(name, cardType);
    m_card->setGeometry(dialogRect(7, 134, 45, 14));
    auto* amountLabel = new QLabel(kAmountLabel, this);
    amountLabel->setGeometry(dialogRect(55, 137, 12, 8));
    m_leastAmount = addAmountEdit(this, "leastAmount", kLeastHint, dialogRect(68, 134, 31, 14));
    auto* between = new QLabel(QStringLiteral("~"), this);
    between->setGeometry(dialogRect(100, 137, 4, 8));
    m_mostAmount = addAmountEdit(this, "mostAmount", kMostHint, dialogRect(104, 134, 31, 14));

    auto* categoryLabel = new QLabel(kCategoryLabel, this);
    categoryLabel->setGeometry(dialogRect(7, 153, 45, 8));
    m_category = new QComboBox(this);
    m_category->setObjectName(QStringLiteral("ruleCategory"));
    m_category->setGeometry(dialogRect(54, 150, 81, 14));

    // The rules take the extra height; the learned shops and the form stay under them.
    auto* growth = new FormGrowth(*this);
    growth->widen(rulesBar);
    growth->fill(m_ruleList);
    growth->followBottomWiden(shopsBar);
    growth->followBottomWiden(m_shopList);
    for (QWidget* below : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (below->y() > shopsBar->y() && below != m_shopList)
            growth->followBottom(below);
    }
    for (QTableView* list : {m_ruleList, m_shopList})
        list->horizontalHeader()->setStretchLastSection(true);

    setColumns(m_ruleRows, {{QStringLiteral("Rule"), Qt::AlignLeft, 300}, {QStringLiteral("Category"), Qt::AlignLeft, 150}});
    setColumns(m_shopRows, {{QStringLiteral("Shop"), Qt::AlignLeft, 175},
                            {QStringLiteral("Category"), Qt::AlignLeft, 130},
                            {QStringLiteral("Learned"), Qt::AlignHCenter, 145}});

    connect(m_ruleList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && current.row() < int(m_rules.size())) {
                    m_shopList->clearSelection();
                    FillForm(m_rules[std::size_t(current.row())]);
                }
            });
    connect(m_shopList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!current.isValid() || current.row() >= int(m_shops.size()))
                    return;
                m_ruleList->clearSelection();
                // A learned shop as the rule that would hold it for good.
                const LearnedShop& shop = m_shops[std::size_t(current.row())];
                UserRule rule;
                rule.shopCondition = ShopCondition::Is;
                rule.shopText = shop.shop;
                rule.category = shop.category;
                FillForm(rule);
            });
}

void CQuilletRulesView::OnInitialUpdate()
{
    FillCategoryList();
    LoadLists();
}

bool CQuilletRulesView::OnCommand(int commandId)
{
    switch (commandId) {
    case kCommandRuleAdd:
        AddRule();
        return true;
    case kCommandRuleModify:
        ModifyRule();
        return true;
    case kCommandRuleDelete:
        DeleteRule();
        return true;
    case kCommandShopForget:
        ForgetShop();
        return true;
    case kCommandRulesReapply:
        ReapplyRules();
        return true;
    default:
        return false;
    }
}

void CQuilletRulesView::FillCategoryList()
{
    m_category->clear();
    m_category->addItems(categoryNames(document()).value_or(QStringList()));
    m_category->addItem(kUncategorised);
}

void CQuilletRulesView::LoadLists()
{
    std::optional<std::vector<UserRule>> rules = document().Rules();
    std::optional<std::vector<LearnedShop>> shops = document().LearnedShops();
    m_rules = rules.value_or(std::vector<UserRule>{});
    m_shops = shops.value_or(std::vector<LearnedShop>{});

    m_ruleRows.beginRebuild();
    m_ruleRows.deleteAllRows();
    for (const UserRule& rule : m_rules)
        m_ruleRows.appendRow({qtText(CategoryRules::describe(rule, rule.card ? utf16Of(document().cardName(*rule.card))
                                                                             : std::u16string_view())),
                              qtText(rule.category)});
    m_ruleRows.endRebuild();
    applyWidths(*m_ruleList, m_ruleRows);

    m_shopRows.beginRebuild();
    m_shopRows.deleteAllRows();
    for (const LearnedShop& shop : m_shops)
        m_shopRows.appendRow({qtText(shop.shop), qtText(shop.category), qtText(shop.learnedAt).left(10)});
    m_shopRows.endRebuild();
    applyWidths(*m_shopList, m_shopRows);

    // What the form shows now is what a close would not lose.
    m_filled = FormSnapshot();
    if (!rules || !shops)
        frame().Prompter().showError(NamingTheStore(kReadFailed));
}

void CQuilletRulesView::FillForm(const UserRule& rule)
{
    const auto condition = std::find(std::begin(kConditions), std::end(kConditions), rule.shopCondition);
    m_shopCondition->setCurrentIndex(int(condition - std::begin(kConditions)));
    m_shopText->setText(qtText(rule.shopText));
    m_card->setCurrentIndex(rule.card ? std::max(0, m_card->findData(*rule.card)) : 0);
    m_leastAmount->setText(rule.amount ? amountFieldText(rule.amount->least) : QString());
    m_mostAmount->setText(rule.amount ? amountFieldText(rule.amount->most) : QString());
    int category = m_category->findText(qtText(rule.category));
    if (category < 0) {
        m_category->addItem(qtText(rule.category));
        category = m_category->count() - 1;
    }
    m_category->setCurrentIndex(category);
    m_filled = FormSnapshot();
}

QStringList CQuilletRulesView::FormSnapshot() const
{
    return {QString::number(m_shopCondition->currentIndex()), m_shopText->text(), QString::number(m_card->currentIndex()),
            m_leastAmount->text(), m_mostAmount->text(), m_category->currentText()};
}

bool CQuilletRulesView::HasUnsavedInput() const { return FormSnapshot() != m_filled; }

std::optional<UserRule> CQuilletRulesView::FormRule(QString& problem) const
{
    UserRule rule;
    rule.shopCondition = kConditions[std::max(0, m_shopCondition->currentIndex())];
    if (rule.shopCondition != ShopCondition::None) {
        rule.shopText = std::u16string(utf16Of(m_shopText->text().trimmed()));
        if (rule.shopText.empty()) {
            problem = kNeedShopText;
            return std::nullopt;
        }
    }
    if (const int card = m_card->currentData().toInt(); m_card->currentIndex() > 0 && card >= 0)
        rule.card = card;
    // An open end reaches as far as an amount can; what is typed must read as an amount.
    const AmountReading least = readAmount(m_leastAmount->text());
    const AmountReading most = readAmount(m_mostAmount->text());
    for (const auto& [reading, edit, name] : {std::tuple{least, m_leastAmount, kLeastAmountName},
                                              std::tuple{most, m_mostAmount, kMostAmountName}}) {
        if (reading.problem != AmountProblem::None && reading.problem != AmountProblem::Empty) {
            problem = amountProblemText(name, reading.problem, edit->text());
            return std::nullopt;
        }
    }
    if (least.problem != AmountProblem::Empty || most.problem != AmountProblem::Empty) {
        rule.amount = AmountRange{least.problem == AmountProblem::Empty ? 0 : least.amount,
                                  most.problem == AmountProblem::Empty ? std::numeric_limits<std::int32_t>::max()
                                                                       : most.amount};
    }
    rule.category = std::u16string(utf16Of(m_category->currentText()));
    return rule;
}

int CQuilletRulesView::SelectedRow(const QTableView& list) const
{
    const QModelIndexList rows = list.selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

void CQuilletRulesView::SelectRule(int row)
{
    if (row < 0 || row >= m_ruleRows.rowCount()) {
        m_ruleList->clearSelection();
        return;
    }
    m_ruleList->setCurrentIndex(m_ruleRows.index(row, 0));
    m_ruleList->selectionModel()->select(m_ruleRows.index(row, 0),
                                         QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void CQuilletRulesView::SelectShop(int row)
{
    if (row < 0 || row >= m_shopRows.rowCount()) {
        m_shopList->clearSelection();
        return;
    }
    m_shopList->setCurrentIndex(m_shopRows.index(row, 0));
    m_shopList->selectionModel()->select(m_shopRows.index(row, 0),
                                         QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

bool CQuilletRulesView::Report(const CategoryEdit& edit, const QString& failure)
{
    MessagePrompter& prompter = frame().Prompter();
    switch (edit.status) {
    case CategoryEdit::Status::Done:
        return true;
    case CategoryEdit::Status::NotFound:
    case CategoryEdit::Status::Refused:
        // Another book may have removed the rule meanwhile: the lists show what is there now.
        prompter.notify(edit.problem.empty() ? failure : qtText(edit.problem));
        break;
    case CategoryEdit::Status::Failed:
        prompter.showError(NamingTheStore(failure));
        break;
    }
    LoadLists();
    return false;
}

void CQuilletRulesView::ReloadAndSelect(std::optional<std::int64_t> ruleId)
{
    LoadLists();
    if (!ruleId)
        return;
    for (std::size_t row = 0; row < m_rules.size(); ++row) {
        if (m_rules[row].id == *ruleId)
            SelectRule(int(row));
    }
}

void CQuilletRulesView::AddRule()
{
    QString problem;
    const std::optional<UserRule> rule = FormRule(problem);
    if (!rule) {
        frame().Prompter().notify(problem);
        return;
    }
    const CategoryEdit added = document().AddRule(*rule);
    if (!Report(added, kSaveFailed))
        return;
    frame().Prompter().tell(kSaved);
    ReloadAndSelect(added.id);
}

void CQuilletRulesView::ModifyRule()
{
    const int row = SelectedRow(*m_ruleList);
    if (row < 0 || row >= int(m_rules.size())) {
        frame().Prompter().notify(kSelectARule);
        return;
    }
    QString problem;
    std::optional<UserRule> rule = FormRule(problem);
    if (!rule) {
        frame().Prompter().notify(problem);
        return;
    }
    rule->id = m_rules[std::size_t(row)].id;
    if (!Report(document().EditRule(*rule), kSaveFailed))
        return;
    frame().Prompter().tell(kSaved);
    ReloadAndSelect(rule->id);
}

void CQuilletRulesView::DeleteRule()
{
    MessagePrompter& prompter = frame().Prompter();
    const int row = SelectedRow(*m_ruleList);
    if (row < 0 || row >= int(m_rules.size())) {
        prompter.notify(kSelectARule);
        return;
    }
    if (!prompter.askYesNoDefaultNo(kDeleteRuleQuestion))
        return;
    if (!Report(document().RemoveRule(m_rules[std::size_t(row)].id), kDeleteFailed))
        return;
    prompter.tell(kDeleted);
    LoadLists();
}

void CQuilletRulesView::ForgetShop()
{
    MessagePrompter& prompter = frame().Prompter();
    const int row = SelectedRow(*m_shopList);
    if (row < 0 || row >= int(m_shops.size())) {
        prompter.notify(kSelectAShop);
        return;
    }
    const LearnedShop& shop = m_shops[std::size_t(row)];
    if (!prompter.askYesNoDefaultNo(kForgetShopQuestion.arg(qtText(shop.shop))))
        return;
    if (!Report(document().ForgetShop(shop.memoryKey), kDeleteFailed))
        return;
    prompter.tell(kDeleted);
    LoadLists();
}

void CQuilletRulesView::ReapplyRules()
{
    MessagePrompter& prompter = frame().Prompter();
    const std::optional<int> changes = document().CountReapplyChanges();
    if (!changes) {
        prompter.showError(NamingTheStore(kCountFailed));
        return;
    }
    if (*changes == 0) {
        prompter.notify(kNothingToReapply);
        return;
    }
    if (!prompter.askYesNo(kReapplyQuestion.arg(*changes)))
        return;
    const CategoryEdit reapplied = document().ReapplyRules();
    if (!Report(reapplied, kReapplyFailed))
        return;
    prompter.tell(kReapplied.arg(reapplied.changed));
}
