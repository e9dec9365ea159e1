#include "book/CQuilletDoc.h"

#include "book/QtText.h"
#include "parser/CardTypes.h"
#include "platform/AmountFormat.h"
#include "platform/DebugTrace.h"
#include "platform/FixedText.h"
#include "store/CategoryRules.h"
#include "store/DuplicateRule.h"
#include "store/ExpenseCategories.h"
#include "store/ExpenseSearch.h"

#include <array>

namespace {

constexpr std::u16string_view kRule = u"====================================================";

void traceBetweenRules(std::u16string_view title)
{
    DebugTrace(kRule);
    DebugTrace(title);
    DebugTrace(kRule);
}

} // namespace

CQuilletDoc::CQuilletDoc() { OpenStore(); }

CQuilletDoc::CQuilletDoc(std::u16string databasePath)
    : store_(std::move(databasePath))
{
    OpenStore();
}

void CQuilletDoc::OpenStore()
{
    // The frame tells the user what is wrong with the file once; the store is opened all the
    // same, and a store that did not open fails each later operation with its own error trace.
    storeProblem_ = databaseProblem(store_.path());
    store_.open();
}

CQuilletDoc::~CQuilletDoc() { store_.close(); }

void CQuilletDoc::GetExpenseDetailList(const ExpenseQuery& query, const ExpenseRowCallback& rowRoutine)
{
    traceBetweenRules(u"GetExpenseDetailList");
    store_.getExpenseDetailList(query, rowRoutine);
}

void CQuilletDoc::getExpenseSummaryList(const ExpenseQuery& query, const ExpenseSummaryCallback& rowRoutine)
{
    traceBetweenRules(u"getExpenseSummaryList");
    store_.getExpenseSummaryList(query, rowRoutine);
}

int CQuilletDoc::getExpenseDetailListCount(const ExpenseQuery& query)
{
    traceBetweenRules(u"getExpenseDetailListCount");
    return store_.getExpenseDetailListCount(query);
}

int CQuilletDoc::getExpenseDetailListCountByExpense(const ExpenseRecord& record)
{
    traceBetweenRules(u"getExpenseDetailListCountByExpense");

    // The import decides with the same query whether a message is already stored.
    const ExpenseQuery query = duplicateQueryOf(record);
    return getExpenseDetailListCount(query);
}

void CQuilletDoc::GetExpense(std::int32_t id, ExpenseRecord& record)
{
    store_.getExpense(id, record);
    traceBetweenRules(u"GetExpense");
    DebugTrace(u"%s", textOf(record.message));
}

bool CQuilletDoc::addExpense(const ExpenseRecord& record, std::int32_t* newId)
{
    return store_.addExpense(record, newId);
}

bool CQuilletDoc::modifyExpense(std::int32_t id, const ExpenseRecord& record)
{
    return store_.modifyExpense(id, record);
}

MessageStoreResult CQuilletDoc::addExpense(const ExpenseRecord& record, const MessageOrigin& origin,
                                           AlreadyStoredRule rule)
{
    return store_.addExpense(record, origin, rule);
}

StoredChecks CQuilletDoc::storedChecks()
{
    traceBetweenRules(u"storedChecks");
    return storedChecksOf(store_);
}

bool CQuilletDoc::removeExpense(std::int32_t id)
{
    traceBetweenRules(u"removeExpense");
    return store_.moveExpenseToTrash(id) != ExpenseWrite::Failed;
}

bool CQuilletDoc::getTrashList(const TrashRowCallback& rowRoutine)
{
    traceBetweenRules(u"getTrashList");
    return store_.getTrashList(rowRoutine);
}

bool CQuilletDoc::restoreFromTrash(std::int32_t id)
{
    return store_.restoreFromTrash(id) == ExpenseWrite::Done;
}

bool CQuilletDoc::emptyTrash() { return store_.emptyTrash(); }

bool CQuilletDoc::getUnrecognisedTexts(const UnrecognisedTextCallback& rowRoutine)
{
    traceBetweenRules(u"getUnrecognisedTexts");
    return UnrecognisedTexts(store_).list(rowRoutine);
}

std::optional<int> CQuilletDoc::unrecognisedCount() { return UnrecognisedTexts(store_).count(); }

bool CQuilletDoc::hideUnrecognised(std::int64_t id)
{
    return UnrecognisedTexts(store_).hide(id) != ExpenseWrite::Failed;
}

bool CQuilletDoc::getHiddenUnrecognisedTexts(const UnrecognisedTextCallback& rowRoutine)
{
    return UnrecognisedTexts(store_).list(
        [&rowRoutine](const UnrecognisedText& row) {
            if (row.hidden)
                rowRoutine(row);
        },
        true);
}

bool CQuilletDoc::unhideUnrecognised(std::int64_t id)
{
    return UnrecognisedTexts(store_).unhide(id) != ExpenseWrite::Failed;
}

bool CQuilletDoc::getTaughtLayouts(const StoredLayoutCallback& rowRoutine)
{
    traceBetweenRules(u"getTaughtLayouts");
    return TaughtLayoutTable(store_).list(rowRoutine);
}

LayoutWrite CQuilletDoc::renameLayout(std::u16string_view name, std::u16string_view newName)
{
    return TaughtLayoutTable(store_).rename(name, newName);
}

LayoutWrite CQuilletDoc::removeLayout(std::u16string_view name) { return TaughtLayoutTable(store_).remove(name); }

TeachProblem CQuilletDoc::previewLayout(const LayoutRequest& request, TaughtLayout& layout)
{
    return ::previewLayout(store_, request, layout);
}

QString CQuilletDoc::freeLayoutName(const QString& base)
{
    const std::optional<std::u16string> name = ::freeLayoutName(store_, utf16Of(base));
    return name ? qtText(*name) : base;
}

TeachSaveOutcome CQuilletDoc::teachAndSaveLayout(const LayoutRequest& request)
{
    traceBetweenRules(u"teachAndSaveLayout");
    return ::teachAndSaveLayout(store_, request);
}

bool CQuilletDoc::getUserCards(std::vector<UserCard>& cards)
{
    return UserCards(store_).list([&cards](const UserCard& card) { cards.push_back(card); });
}

std::map<std::int32_t, QString> CQuilletDoc::userCardNames()
{
    std::map<std::int32_t, QString> names;
    UserCards(store_).list([&names](const UserCard& card) { names.emplace(card.cardType, qtText(card.name)); });
    return names;
}

QString CQuilletDoc::cardName(std::int32_t cardType) { return qtText(cardNameOfType(store_, cardType)); }

void CQuilletDoc::getConfiguration(ConfigurationRecord& record) { store_.getConfiguration(record); }

CardTables::CardNames CQuilletDoc::everyCardName()
{
    CardTables::CardNames names;
    for (std::int32_t cardType = 0; cardType < kCardTypeCount; ++cardType)
        names.emplace_back(cardType, std::u16string(cardTypeName(cardType)));
    UserCards(store_).list([&names](const UserCard& card) { names.emplace_back(card.cardType, card.name); });
    return names;
}

std::optional<CardBills> CQuilletDoc::cardBills(const IssuerTable* issuers, Day from, Day to)
{
    return CardTables(store_).cardBills(everyCardName(), issuers, from, to);
}

std::optional<std::vector<CardSetup>> CQuilletDoc::cardSetups(const IssuerTable* issuers)
{
    return CardTables(store_).cardSetups(everyCardName(), issuers);
}

std::optional<std::unordered_map<std::int32_t, CardSetting>> CQuilletDoc::cardSettings()
{
    return CardTables(store_).settings();
}

bool CQuilletDoc::saveCardSetting(const CardSetting& setting)
{
    return CardTables(store_).saveSetting(setting);
}

bool CQuilletDoc::modifyConfiguration(const ConfigurationRecord& record)
{
    return store_.modifyConfiguration(record);
}

MessageFormats CQuilletDoc::getMessageFormats()
{
    return formatsOfOption(store_.getTodaysFormats());
}

bool CQuilletDoc::modifyMessageFormats(MessageFormats formats)
{
    return store_.modifyTodaysFormats(formats == MessageFormats::Current);
}

QString CQuilletDoc::getNotificationApps()
{
    return qtText(store_.getNotificationApps());
}

bool CQuilletDoc::modifyNotificationApps(const QString& apps)
{
    return store_.modifyNotificationApps(utf16Of(apps));
}

std::optional<std::vector<CategoryEntry>> CQuilletDoc::Categories() { return ExpenseCategories(store_).categories(); }

std::optional<ExpenseCategory> CQuilletDoc::CategoryOf(std::int32_t expenseId)
{
    return ExpenseCategories(store_).categoryOf(expenseId);
}

CategoryEdit CQuilletDoc::SetCategoryByUser(std::int32_t expenseId, const QString& category)
{
    traceBetweenRules(u"SetCategoryByUser");
    return ExpenseCategories(store_).setCategoryByUser(expenseId, utf16Of(category));
}

std::optional<int> CQuilletDoc::CountSameShopAutomatic(std::int32_t expenseId)
{
    return ExpenseCategories(store_).countSameShopAutomatic(expenseId);
}

CategoryEdit CQuilletDoc::ApplyToSameShop(std::int32_t expenseId)
{
    traceBetweenRules(u"ApplyToSameShop");
    return ExpenseCategories(store_).applyToSameShop(expenseId);
}

std::optional<std::vector<UserRule>> CQuilletDoc::Rules() { return CategoryRules(store_).rules(); }

CategoryEdit CQuilletDoc::AddRule(const UserRule& rule) { return CategoryRules(store_).addRule(rule); }

CategoryEdit CQuilletDoc::EditRule(const UserRule& rule) { return CategoryRules(store_).editRule(rule); }

CategoryEdit CQuilletDoc::RemoveRule(std::int64_t id) { return CategoryRules(store_).removeRule(id); }

std::optional<std::vector<LearnedShop>> CQuilletDoc::LearnedShops() { return ExpenseCategories(store_).learnedShops(); }

CategoryEdit CQuilletDoc::ForgetShop(const std::u16string& memoryKey)
{
    return ExpenseCategories(store_).forgetShop(memoryKey);
}

std::optional<int> CQuilletDoc::CountReapplyChanges() { return ExpenseCategories(store_).countReapplyChanges(); }

CategoryEdit CQuilletDoc::ReapplyRules()
{
    traceBetweenRules(u"ReapplyRules");
    return ExpenseCategories(store_).reapplyRules();
}

bool CQuilletDoc::ListExpenses(const ExpenseFilter& filter, const ListedExpenseCallback& rowRoutine)
{
    traceBetweenRules(u"ListExpenses");
    return ExpenseSearch(store_).list(filter, rowRoutine);
}

bool CQuilletDoc::SummaryByCard(const ExpenseFilter& filter, const ExpenseSummaryCallback& rowRoutine)
{
    traceBetweenRules(u"SummaryByCard");
    return ExpenseSearch(store_).summaryByCard(filter, rowRoutine);
}

bool CQuilletDoc::SummaryByCategory(const ExpenseFilter& filter, const CategorySummaryCallback& rowRoutine)
{
    traceBetweenRules(u"SummaryByCategory");
    return ExpenseSearch(store_).summaryByCategory(filter, rowRoutine);
}

TaughtLayouts CQuilletDoc::taughtLayouts()
{
    TaughtLayouts layouts;
    loadTaughtLayouts(store_, layouts);
    return layouts;
}

bool CQuilletDoc::keepUnrecognised(const std::vector<UnrecognisedMessage>& messages)
{
    bool kept = true;
    for (const UnrecognisedMessage& message : messages)
        kept = ::keepUnrecognised(store_, message) != UnrecognisedAdd::Failed && kept;
    return kept;
}

std::int32_t CQuilletDoc::GetCardTypeIndex(const QString& name)
{
    return cardTypeIndex(utf16Of(name));
}

QString CQuilletDoc::GetCardTypeName(std::int32_t cardType)
{
    // Converted once: the list asks for a name on every row.
    static const std::array<QString, kCardTypeCount> names = [] {
        std::array<QString, kCardTypeCount> converted;
        for (int i = 0; i < kCardTypeCount; ++i)
            converted[static_cast<std::size_t>(i)] = qtText(cardTypeName(i));
        return converted;
    }();
    if (cardType < 0 || cardType >= kCardTypeCount)
        return {};
    return names[static_cast<std::size_t>(cardType)];
}

void CQuilletDoc::FormatAmount(std::int64_t amount, QString& text)
{
    text.prepend(qtText(formatAmount(amount)));
}
