#pragma once
// What the user set for a card, as kept in Quillet's own tables, and the card it makes with the
// issuers' table: a value the user set always wins over the table's.
//
//   kind          credit or check; unset: a card named …체크 is a check card
//   paymentDay    unset: no bill until the user gives one
//   period        unset: the issuer's period for the payment day
//   target        전월실적 in won; unset: none
//   exclusions    categories left out of 전월실적; unset: the issuers' usual ones

#include "cards/CardBills.h"
#include "cards/IssuerPeriods.h"

#include <optional>
#include <string>
#include <vector>

struct CardSetting {
    std::int32_t cardType = 0;
    std::optional<CardKind> kind;
    std::optional<int> paymentDay;
    std::optional<UsagePeriod> period;
    std::optional<std::int64_t> target;
    std::optional<std::vector<std::u16string>> exclusions;

    static CardSetting unsetFor(std::int32_t cardType)
    {
        CardSetting setting;
        setting.cardType = cardType;
        return setting;
    }
};

CardKind kindFromName(std::u16string_view cardName);

// The card as the bills see it. `issuers` may be null (the table could not be read): only a
// period set by hand counts then.
CardSetup cardSetupOf(std::int32_t cardType, std::u16string name, const CardSetting& setting,
                      const IssuerTable* issuers);

// Why a payment day cannot be taken for the card: the issuer does not offer it ("롯데 offers
// 1, 5, 7, …"), or no period is known for it. Nothing when it can be taken.
std::optional<std::string> refusePaymentDay(std::u16string_view cardName, int paymentDay,
                                            const std::optional<UsagePeriod>& periodByHand, const IssuerTable* issuers);

// The payment days a card may take, in order: every day when its period was set by hand, else the
// days its issuer offers; none when the issuers' table does not know the card.
std::vector<int> offeredPaymentDays(std::u16string_view cardName, const std::optional<UsagePeriod>& periodByHand,
                                    const IssuerTable* issuers);

// "관리비,세금" ↔ the list, blanks around a name dropped, empty names refused.
std::optional<std::vector<std::u16string>> categoryListOf(std::u16string_view text);
std::u16string categoryListText(const std::vector<std::u16string>& names);
