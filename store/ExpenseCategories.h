#pragma once
// The categories of expenses in data.db: the user's list, the category of each expense with who
// set it, the shops' memory, and the automatic answers given again. Tables of Quillet's own
// (store/QuilletTables.h): a data.db without them reads as the default list and every expense
// 미분류; the first change makes them.
//
// Every operation runs over the store's one connection and returns a status: nothing (or Failed)
// after the store's error block when a statement failed, never an answer that could be read as
// "none".

#include "store/CategoryRecords.h"
#include "store/ExpenseDAO.h"
#include "store/QuilletSession.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

class ExpenseCategories {
public:
    // The store must be open; it stays the caller's.
    explicit ExpenseCategories(ExpenseDAO& store)
        : session_(store)
    {
    }

    // ---- The list ----

    // The user's categories in the order the user sees them (without 미분류); the default list for
    // a data.db that has no list yet.
    std::optional<std::vector<CategoryEntry>> categories();
    // Appends a category. Refused: an empty name, 미분류, a name already in the list.
    CategoryEdit addCategory(std::u16string_view name);
    // Renames a category; its expenses, rules and learned shops follow it, and the brand table's
    // answers for a default category still land on it. Refused: as addCategory for the new name.
    CategoryEdit renameCategory(std::u16string_view from, std::u16string_view to);
    // Removes a category: its expenses become 미분류 (changed counts them), its rules and learned
    // shops go with it. Refused: 미분류.
    CategoryEdit removeCategory(std::u16string_view name);

    // ---- One expense ----

    // The expense's category (미분류, source None, when none was set); nothing when the read failed.
    std::optional<ExpenseCategory> categoryOf(std::int32_t expenseId);
    // The user's choice for one expense (미분류 allowed): stored with source User, and the shop
    // remembered under its memory key. Refused: a name not in the list.
    CategoryEdit setCategoryByUser(std::int32_t expenseId, std::u16string_view category);
    // The other expenses of the same shop (same memory key) whose category was set automatically
    // and differs from this expense's: "같은 가맹점 N건에도 적용할까요?".
    std::optional<int> countSameShopAutomatic(std::int32_t expenseId);
    // Gives those expenses this expense's category, with source ShopMemory; changed counts them.
    // The user's own choices are never touched.
    CategoryEdit applyToSameShop(std::int32_t expenseId);

    // ---- The shops' memory ----

    // Newest first.
    std::optional<std::vector<LearnedShop>> learnedShops();
    // Forgets one shop (by memory key); the expenses keep the categories they have.
    CategoryEdit forgetShop(std::u16string_view memoryKey);

    // ---- The automatic answers, given again ----

    // How many automatic expenses (every source but User) would get another category if the
    // rules, the memory and the brand table were asked again now.
    std::optional<int> countReapplyChanges();
    // Asks them again and stores the new answers; changed counts the expenses that changed.
    CategoryEdit reapplyRules();

private:
    QuilletSession session_;
};
