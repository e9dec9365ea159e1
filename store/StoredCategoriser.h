#pragma once
// The categoriser (categories/Categoriser.h) over what data.db holds: the user's list, rules and
// shops' memory, and the brand table beside the programs. Internal to the store: the insert paths
// and ExpenseCategories ask it; the tables must exist (QuilletTables::bringUpToDate).
//
// Its answers name a row of the user's list: a rule or a memory entry names its category by id,
// and a brand word's default category is found by the row's defaultName, so a renamed category
// keeps its brands and a removed one lets them fall to 미분류.

#include "categories/Categoriser.h"
#include "store/CategoryRecords.h"
#include "store/ExpenseRecord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

class QuilletSession;

struct StoredAnswer {
    std::optional<std::int64_t> categoryId; // nothing: 미분류
    ExpenseCategorySource source = ExpenseCategorySource::None;
    std::u16string reason;
};

// expense_category.source as stored.
int storedSourceNumber(ExpenseCategorySource source);
ExpenseCategorySource sourceOfStoredNumber(int number);

// The brand table beside the programs, read once per process; an empty table (after a trace line
// naming the file's first fault) when it cannot be read, so the other stages still answer.
const BrandTable& shippedBrandTable();

// The SQL function quillet_shop_key(text): the memory key of a shop (categories/ShopName.h), so
// that "the other expenses of this shop" is one statement. Registered on the connection once.
bool registerShopKeyFunction(QuilletSession& session);

class StoredCategoriser {
public:
    // Reads the list, the rules and the shops' memory: every learned shop, or, when onlyShop is
    // given, only the entry of that shop's memory key (all a single store needs). Nothing after
    // the store's error block when a read failed.
    static std::optional<StoredCategoriser> load(QuilletSession& session, const std::u16string* onlyShop = nullptr);

    StoredAnswer categorise(std::u16string_view shop, std::int32_t cardType, std::int64_t amount) const;

private:
    StoredCategoriser(Categoriser categoriser, std::unordered_map<std::u16string, std::int64_t> idByName,
                      std::unordered_map<std::u16string, std::int64_t> idByDefaultName)
        : categoriser_(std::move(categoriser))
        , idByName_(std::move(idByName))
        , idByDefaultName_(std::move(idByDefaultName))
    {
    }
    Categoriser categoriser_;
    std::unordered_map<std::u16string, std::int64_t> idByName_;
    std::unordered_map<std::u16string, std::int64_t> idByDefaultName_;
};

// Stores an automatic answer for an expense inside the caller's transaction: a category row, or
// none for 미분류. A category the user chose is never replaced. false when a statement failed.
bool storeAutomaticCategory(QuilletSession& session, std::int64_t expenseId, const StoredAnswer& answer);

// Categorises a just-inserted expense inside the caller's transaction, within a savepoint of its
// own: when a statement fails the expense stays stored as 미분류 and a trace line says why, since
// an expense must never be lost to its category. With TablesAsTheyAre, a data.db without the
// category tables is left without them (the expense reads as 미분류): the entry's plain insert
// adds nothing to the file the delivered program made.
enum class CategoryTables { MakeWhenMissing, AsTheyAre };
void categoriseNewExpense(QuilletSession& session, std::int64_t expenseId, const ExpenseRecord& record,
                          CategoryTables tables = CategoryTables::MakeWhenMissing);
