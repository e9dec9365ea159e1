#include "cards/CardSetting.h"

#include "platform/TextConvert.h"

CardKind kindFromName(std::u16string_view cardName)
{
    return cardName.ends_with(u"체크") ? CardKind::Check : CardKind::Credit;
}

CardSetup cardSetupOf(std::int32_t cardType, std::u16string name, const CardSetting& setting,
                      const IssuerTable* issuers)
{
    CardSetup card;
    card.cardType = cardType;
    card.kind = setting.kind.value_or(kindFromName(name));
    card.paymentDay = setting.paymentDay.value_or(0);
    card.period = setting.period;
    if (!card.period && card.paymentDay > 0 && issuers) {
        if (const Issuer* issuer = issuers->issuerOfCard(name)) {
            if (const UsagePeriod* period = issuer->periodFor(card.paymentDay))
                card.period = *period;
        }
    }
    card.target = setting.target.value_or(0);
    card.excludedCategories = setting.exclusions.value_or(defaultTargetExclusions());
    card.name = std::move(name);
    return card;
}

std::optional<std::string> refusePaymentDay(std::u16string_view cardName, int paymentDay,
                                            const std::optional<UsagePeriod>& periodByHand, const IssuerTable* issuers)
{
    if (paymentDay < 1 || paymentDay > kLatestPaymentDay)
        return "a payment day is 1 to 31";
    if (periodByHand)
        return std::nullopt;
    const Issuer* issuer = issuers ? issuers->issuerOfCard(cardName) : nullptr;
    if (!issuer)
        return "the issuers' table has no period for " + toUtf8(cardName) +
               ": give it by hand (--period-start DAY --period-months-before K)";
    if (!issuer->periodFor(paymentDay))
        return toUtf8(issuer->name) + " offers the payment days " + issuer->offeredDaysText() + ", not " +
               std::to_string(paymentDay);
    return std::nullopt;
}

std::vector<int> offeredPaymentDays(std::u16string_view cardName, const std::optional<UsagePeriod>& periodByHand,
                                    const IssuerTable* issuers)
{
    std::vector<int> days;
    for (int day = 1; day <= kLatestPaymentDay; ++day) {
        if (!refusePaymentDay(cardName, day, periodByHand, issuers))
            days.push_back(day);
    }
    return days;
}

std::optional<std::vector<std::u16string>> categoryListOf(std::u16string_view text)
{
    std::vector<std::u16string> names;
    if (text.empty())
        return names;
    while (true) {
        const auto comma = text.find(u',');
        std::u16string_view name = text.substr(0, comma);
        while (!name.empty() && name.front() == u' ')
            name.remove_prefix(1);
        while (!name.empty() && name.back() == u' ')
            name.remove_suffix(1);
        if (name.empty())
            return std::nullopt;
        names.emplace_back(name);
        if (comma == std::u16string_view::npos)
            return names;
        text.remove_prefix(comma + 1);
    }
}

std::u16string categoryListText(const std::vector<std::u16string>& names)
{
    std::u16string text;
    for (const std::u16string& name : names)
        text += (text.empty() ? u"" : u",") + name;
    return text;
}
