#pragma once
// The card-type table. The row index is the cardType stored in data.db, so the order is fixed:
// rows are only ever appended (rows 20 on are cards that today's texts name and 2010 had no row for).

#include <cstdint>
#include <string_view>

constexpr int kCardTypeCount = 30;

// The 20 rows of 2010.
enum ClassicCardType : std::int32_t {
    kCardSamsung = 0,           // "삼성카드"
    kCardHyundai = 1,           // "현대카드"
    kCardShinhan = 2,           // "신한카드"
    kCardLotte = 3,             // "롯데카드"
    kCardKb = 4,                // "KB카드"
    kCardCiti = 5,              // "씨티카드"
    kCardWooriBc = 6,           // "우리BC"
    kCardNhBcCheck = 7,         // "농협BC체크"
    kCardJeonbukBank = 8,       // "전북은행"
    kCardNhCheck = 9,           // "NH체크"
    kCardShinhanBc = 10,        // "신한BC"
    kCardShinhanBcCheck = 11,   // "신한BC체크"
    kCardNhBc = 12,             // "농협BC"
    kCardWooriBcCheck = 13,     // "우리BC체크"
    kCardHanaBc = 14,           // "하나BC"
    kCardHanaBcCheck = 15,      // "하나BC체크"
    kCardIbkBc = 16,            // "기업BC"
    kCardIbkBcCheck = 17,       // "기업BC체크"
    kCardTongyangCmaCheck = 18, // "동양CMA체크"
    kCardKbCheck = 19,          // "KB체크"
};

// Rows appended after the 20 of 2010.
enum AppendedCardType : std::int32_t {
    kCardWoori = 20,      // "우리카드"
    kCardHana = 21,       // "하나카드"
    kCardNh = 22,         // "NH카드"
    kCardBc = 23,         // "BC카드"
    kCardShinhanCheck = 24, // "신한체크"
    kCardWooriCheck = 25, // "우리체크"
    kCardHanaCheck = 26,  // "하나체크"
    kCardTossBankCheck = 27,  // "토스뱅크체크"
    kCardKakaoBankCheck = 28, // "카카오뱅크체크"
    kCardKbankCheck = 29,     // "케이뱅크체크"
};

extern const char16_t g_cardTypeNames[kCardTypeCount][20];

// The name of a card type; the empty text for an index outside the table.
std::u16string_view cardTypeName(std::int32_t cardType);

// The index of the first row equal to the name (whole text, case-sensitive), or -1.
std::int32_t cardTypeIndex(std::u16string_view name);
