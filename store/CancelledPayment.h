#pragma once
// The card a cancellation belongs on. A cancellation text does not always say which of a bank's
// cards it cancels (a BC cancellation without "체크" reads as the bank's credit card); the payment it
// cancels does, when data.db holds it.

#include "store/ExpenseRecord.h"

#include <cstdint>
#include <optional>

class QuilletSession;

// The card of the latest payment (expense type 0) of the cancellation's issuer family, shop and
// amount (the cancellation's, negated) within the 90 days up to the cancellation's time; nothing
// when data.db holds no such payment, or when the read fails (the cancellation then keeps its card).
std::optional<std::int32_t> cardOfCancelledPayment(QuilletSession& session, const ExpenseRecord& cancellation);

// The card rows of one issuer family: a bank's credit and check cards, its BC cards and BC check
// cards (우리BC, 우리BC체크, 우리카드, 우리체크). A row of no family is its own family.
bool sameIssuerFamily(std::int32_t cardType, std::int32_t otherCardType);
