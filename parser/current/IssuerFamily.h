#pragma once
// One card issuer family as today's texts show it: the numbers its approvals come from, the names
// its texts give the card in their header ("KB국민카드1*2*승인", "우리(1234)승인", "롯데1*2*"), and
// which row of the card-type table a header stands for. Each family lives in a file of its own,
// whose head names the layouts it has been seen in with one example each.

#include <cstdint>
#include <span>
#include <string_view>

struct IssuerFamily {
    // Sender numbers as digits only (callers drop "-", blanks and a "+82" before comparing).
    std::span<const std::u16string_view> senders;
    // Card names that begin a header word, longest first where one begins another.
    std::span<const std::u16string_view> cardNames;
    // The card-type row for a header word; checkCard when the text says it is a check card.
    std::int32_t (*cardTypeFor)(std::u16string_view header, bool checkCard);
    // Names that stand for the family's card only in a text from its own number: an internet
    // bank's pushes name its card "체크카드(3308)" or "카드(1234)" and nothing more.
    std::span<const std::u16string_view> ownNumberNames = {};
    // A pay app's or an internet bank's texts say "결제" for the payment ("162,500원 결제",
    // "카드 결제 5,100원"), where a card issuer's "결제" is a bill's word.
    bool paymentWordApproves = false;
    // A pay app pays with any issuer's card: its text is read under the card it names.
    bool payApp = false;
};

extern const IssuerFamily kKbFamily;
extern const IssuerFamily kShinhanFamily;
extern const IssuerFamily kSamsungFamily;
extern const IssuerFamily kHyundaiFamily;
extern const IssuerFamily kLotteFamily;
extern const IssuerFamily kCitiFamily;
extern const IssuerFamily kBcFamily;
extern const IssuerFamily kWooriFamily;
extern const IssuerFamily kHanaFamily;
extern const IssuerFamily kNhFamily;
extern const IssuerFamily kJeonbukFamily;
extern const IssuerFamily kTossBankFamily;
extern const IssuerFamily kKakaoBankFamily;
extern const IssuerFamily kKbankFamily;
extern const IssuerFamily kTossFamily;
extern const IssuerFamily kKakaoPayFamily;
extern const IssuerFamily kNaverPayFamily;

// Every family, in the order a card name is looked for in a text of an unknown number.
std::span<const IssuerFamily* const> allFamilies();

// The family of a sender number, or nullptr. "1588-1688", "+8215881688" and "15881688" are one
// number.
const IssuerFamily* familyForSender(std::u16string_view sender);

// A number that a card program shares across issuers (the warehouse club's 1899-0030, whose card
// has been 삼성 and is 현대 today): its texts name the issuer, and are read under that family.
bool isCardProgramNumber(std::u16string_view sender);

// A bank's card row: the BC row when the header names a BC card, else the bank's check row for a
// check card and its plain row otherwise.
std::int32_t bankCardTypeFor(std::u16string_view header, bool checkCard, std::int32_t plain, std::int32_t check);
