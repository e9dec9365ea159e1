#pragma once
// The terms of a purchase that the card text states besides its won amount: the instalment months
// and, for an overseas approval, the currency and the foreign amount. Read from the stored
// message text, so every route (watcher, import, sync, taught layouts) gets them the same way.
//
// Instalments, as today's and the 2010 layouts write them:
//   "03개월", "(03개월)", "3개월", "할부 3개월", "할부:12개월", "3개월 무이자", "[10개월.승인]", "할부(11)취소"
//   "일시불" or nothing: one month (a lump sum). A count outside 2 to 60 months is no instalment.
// Foreign amounts: a currency code with its number on either side, glued or apart:
//   "USD 25.99", "USD89.53", "12.50USD(US)", "JPY 1,200", "1,234.00 RUB". KRW is won, not foreign.

#include <optional>
#include <string>
#include <string_view>

struct ForeignAmount {
    std::u16string currency; // "USD"; empty for won
    std::u16string amount; // the number without group marks: "25.99", "1200"
    bool operator==(const ForeignAmount&) const = default;
};

struct ExpenseTerms {
    int instalmentMonths = 1;
    std::optional<ForeignAmount> foreign;
};

ExpenseTerms readExpenseTerms(std::u16string_view messageText);
int readInstalmentMonths(std::u16string_view messageText);
std::optional<ForeignAmount> readForeignAmount(std::u16string_view messageText);

// "USD 25.99", "JPY 1,200": the amount with group marks, as the list shows it.
std::u16string foreignAmountText(const ForeignAmount& foreign);
// A foreign amount the user typed ("25.99", "1,200"): nothing when it is no positive decimal.
std::optional<std::u16string> plainForeignNumber(std::u16string_view typed);
