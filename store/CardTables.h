#pragma once
// The cards' settings and the expenses' terms in Quillet's own tables (card_setting,
// expense_terms), over the store's connection, and the reading of the expenses the bills take.
// A data.db without these tables reads as "nothing set yet"; only a write brings them in.

#include "cards/CardBills.h"
#include "cards/CardSetting.h"
#include "store/QuilletSession.h"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

class ExpenseDAO;

class CardTables {
public:
    explicit CardTables(ExpenseDAO& store);

    // Every card's setting that the user changed, by card; nothing when the read failed.
    std::optional<std::unordered_map<std::int32_t, CardSetting>> settings();
    // Stores the whole setting of one card. false (after the error block) when the write failed.
    bool saveSetting(const CardSetting& setting);

    // The terms of every expense that has any, by expense id; nothing when the read failed.
    std::optional<std::unordered_map<std::int64_t, ExpenseTerms>> allTerms();
    std::optional<ExpenseTerms> terms(std::int64_t expenseId);

    // The expenses the bills of the day range need: those of the range, and before it the
    // instalment purchases and the cancellations. Each expense's category is named only when it is
    // one of `categories` (the cards' exclusions: all that 전월실적 asks). Nothing when a read failed.
    std::optional<std::vector<BillExpense>> billExpenses(Day from, Day to,
                                                         const std::vector<std::u16string>& categories = {});

    // Every named card (the card table's and the user's, as the caller names them) with what the
    // user set and the issuers' table's period; nothing when the read failed.
    using CardNames = std::vector<std::pair<std::int32_t, std::u16string>>;
    std::optional<std::vector<CardSetup>> cardSetups(const CardNames& names, const IssuerTable* issuers);
    // The bills' answers over the expenses of the day range (instalments and cancellations before
    // it included); nothing when a read failed.
    std::optional<CardBills> cardBills(const CardNames& names, const IssuerTable* issuers, Day from, Day to);

    // The user's won amount for an overseas approval that waits for one (from the statement).
    enum class WonAmount { Set, NotForeign, Missing, Failed };
    WonAmount setWonAmount(std::int32_t expenseId, std::int32_t won);

private:
    ExpenseDAO& store_;
    QuilletSession session_;
};
