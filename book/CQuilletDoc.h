#pragma once
// The book's single document. It owns the program's one connection to data.db for the whole run
// and every view reaches the store only through it. It keeps no rows of its own: each query hands
// its rows, one by one, to the caller's row routine before it returns.

#include "import/TaughtLayoutStore.h"
#include "import/UnrecognisedMessages.h"
#include "parser/current/MessageFormats.h"
#include "store/CategoryRecords.h"
#include "store/DatabaseCheck.h"
#include "store/DuplicateRule.h"
#include "store/ExpenseDAO.h"
#include "store/ExpenseRecord.h"
#include "store/StoreRecords.h"
#include "store/TaughtLayoutTable.h"
#include "store/UnrecognisedTexts.h"
#include "store/CardTables.h"
#include "store/UserCards.h"

#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class CQuilletDoc {
public:
    // data.db beside the program.
    CQuilletDoc();
    // Another data.db (tests, benchmarks).
    explicit CQuilletDoc(std::u16string databasePath);
    // Closes the store.
    ~CQuilletDoc();

    CQuilletDoc(const CQuilletDoc&) = delete;
    CQuilletDoc& operator=(const CQuilletDoc&) = delete;

    // data.db's path, and what kept it from serving as data.db when the document was made.
    const std::u16string& StorePath() const { return store_.path(); }
    DatabaseProblem StoreProblem() const { return storeProblem_; }

    // One call of the row routine per expense of the query, newest first.
    void GetExpenseDetailList(const ExpenseQuery& query, const ExpenseRowCallback& rowRoutine);
    // One call of the row routine per card and month of the query.
    void getExpenseSummaryList(const ExpenseQuery& query, const ExpenseSummaryCallback& rowRoutine);
    // Expenses of the query's range, card, amount and shop.
    int getExpenseDetailListCount(const ExpenseQuery& query);
    // Stored expenses of the record's day, card, amount and shop.
    int getExpenseDetailListCountByExpense(const ExpenseRecord& record);
    // Fills the record when an expense has that id; leaves it as it was otherwise.
    void GetExpense(std::int32_t id, ExpenseRecord& record);

    // Changes when another program has changed data.db (see ExpenseDAO::dataVersion).
    std::int64_t DataVersion() { return store_.dataVersion(); }

    // true when stored; newId, when given, then holds the new expense's id.
    bool addExpense(const ExpenseRecord& record, std::int32_t* newId = nullptr);
    // An expense read from a message, stored with its origin unless an expense already stands for
    // the message by `rule` (ExpenseDAO::addExpense).
    MessageStoreResult addExpense(const ExpenseRecord& record, const MessageOrigin& origin, AlreadyStoredRule rule);
    // The import's checks (store/DuplicateRule.h), each with its status.
    StoredChecks storedChecks();
    // A correction: changes the expense, never the message it came from.
    bool modifyExpense(std::int32_t id, const ExpenseRecord& record);
    // Moves the expense, with its origin, into the trash; true also when no expense has that id
    // (another book has deleted it already).
    bool removeExpense(std::int32_t id);
    // The trash ("휴지통"), newest deletion first; false when it could not be read.
    bool getTrashList(const TrashRowCallback& rowRoutine);
    // Puts a trashed expense back under its id; false when that failed or it is no longer there.
    bool restoreFromTrash(std::int32_t id);
    // Deletes every trashed expense for good.
    bool emptyTrash();
    // ---- The texts Quillet did not recognise (미인식 문자) ----
    // Newest first, hidden ones left out; false when the read failed.
    bool getUnrecognisedTexts(const UnrecognisedTextCallback& rowRoutine);
    // How many are listed; nothing when the count failed.
    std::optional<int> unrecognisedCount();
    // "무시"; true also when another book has hidden or stored it already.
    bool hideUnrecognised(std::int64_t id);
    // "무시한 문자": the hidden texts, newest first; and taking "무시" back.
    bool getHiddenUnrecognisedTexts(const UnrecognisedTextCallback& rowRoutine);
    bool unhideUnrecognised(std::int64_t id);

    // ---- The layouts the user taught (등록한 형식) ----
    // In the order they were taught; false when the read failed.
    bool getTaughtLayouts(const StoredLayoutCallback& rowRoutine);
    LayoutWrite renameLayout(std::u16string_view name, std::u16string_view newName);
    LayoutWrite removeLayout(std::u16string_view name);
    // The layout the request would give, nothing saved (import/TaughtLayoutStore.h).
    TeachProblem previewLayout(const LayoutRequest& request, TaughtLayout& layout);
    // A name no layout has yet: base, else base with " 2", " 3", ...; base itself when the layouts
    // could not be read (the save then says what is wrong).
    QString freeLayoutName(const QString& base);
    // Teaches and saves the layout, with its card when the card table lacks it.
    TeachSaveOutcome teachAndSaveLayout(const LayoutRequest& request);
    // The cards the user added after the card table's rows, in index order; false when the read
    // failed.
    bool getUserCards(std::vector<UserCard>& cards);
    // The names of the user's cards by index; empty when there are none or the read failed.
    std::map<std::int32_t, QString> userCardNames();
    // The name of a card type: the card table's, else the user's card; empty when neither has it.
    QString cardName(std::int32_t cardType);

    void getConfiguration(ConfigurationRecord& record);
    // Every card with its payment day and period, and the bills over the expenses of the day range
    // (store/CardTables.h); nothing when a read failed.
    std::optional<CardBills> cardBills(const IssuerTable* issuers, Day from, Day to);
    // Every named card as the bills see it, and what the user set of them; nothing when a read failed.
    std::optional<std::vector<CardSetup>> cardSetups(const IssuerTable* issuers);
    std::optional<std::unordered_map<std::int32_t, CardSetting>> cardSettings();
    bool saveCardSetting(const CardSetting& setting);
    bool modifyConfiguration(const ConfigurationRecord& record);
    // The option "최신 카드문자 형식 인식": Current when data.db holds it turned on.
    MessageFormats getMessageFormats();
    bool modifyMessageFormats(MessageFormats formats);
    // The card apps whose notifications the live link takes, as the user wrote them.
    QString getNotificationApps();
    bool modifyNotificationApps(const QString& apps);

    // ---- Categories, rules, the shops' memory and the search (store/ExpenseCategories.h,
    // store/CategoryRules.h, store/ExpenseSearch.h); each with the store's status ----

    // The user's categories in their order, without 미분류.
    std::optional<std::vector<CategoryEntry>> Categories();
    std::optional<ExpenseCategory> CategoryOf(std::int32_t expenseId);
    // The user's choice for one expense; the shop is remembered.
    CategoryEdit SetCategoryByUser(std::int32_t expenseId, const QString& category);
    // The shop's other expenses whose category was set automatically and differs.
    std::optional<int> CountSameShopAutomatic(std::int32_t expenseId);
    CategoryEdit ApplyToSameShop(std::int32_t expenseId);
    std::optional<std::vector<UserRule>> Rules();
    CategoryEdit AddRule(const UserRule& rule);
    CategoryEdit EditRule(const UserRule& rule);
    CategoryEdit RemoveRule(std::int64_t id);
    std::optional<std::vector<LearnedShop>> LearnedShops();
    CategoryEdit ForgetShop(const std::u16string& memoryKey);
    std::optional<int> CountReapplyChanges();
    CategoryEdit ReapplyRules();
    // The list, and the summaries by card or by category, of a range with the card and category
    // filters and the search; false when the read failed.
    bool ListExpenses(const ExpenseFilter& filter, const ListedExpenseCallback& rowRoutine);
    bool SummaryByCard(const ExpenseFilter& filter, const ExpenseSummaryCallback& rowRoutine);
    bool SummaryByCategory(const ExpenseFilter& filter, const CategorySummaryCallback& rowRoutine);
    // The layouts the user taught, read from data.db now (the import applies them).
    TaughtLayouts taughtLayouts();
    // Keeps past messages that no rule took as unrecognised texts ("미인식 문자"); false when one
    // could not be kept.
    bool keepUnrecognised(const std::vector<UnrecognisedMessage>& messages);

    // The card table's index of a name (exact, whole text), or -1 ("전체" gives -1: all cards).
    static std::int32_t GetCardTypeIndex(const QString& name);
    // The card table's name at an index; the empty text outside the table.
    static QString GetCardTypeName(std::int32_t cardType);
    // Puts the amount with thousands separators at the front of text.
    static void FormatAmount(std::int64_t amount, QString& text);

private:
    void OpenStore();
    // The card table's cards and the user's, each with its name.
    CardTables::CardNames everyCardName();

    ExpenseDAO store_;
    DatabaseProblem storeProblem_ = DatabaseProblem::None;
};
