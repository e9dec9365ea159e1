#pragma once
// The shop names that card texts carry, brought to the forms the categoriser compares.
//
// A card text names the same shop in many ways: "GS25 역삼점", "GS25역삼점", "(주)인터파크",
// "（주）인터파크", "STARBUCKS COFFEE", "Starbucks Coffee". Two forms are used:
//
// - the match form, for the brand table and the user's rules: without the company marks (주),
//   ㈜, 주식회사, (유), 유한회사, without white space, full-width Latin letters, digits and
//   brackets as their ASCII forms, Latin letters in capitals. Digits and the branch stay, so that
//   "GS25" and "이마트24" keep their meaning.
// - the memory key, for the shop's memory: the match form without a branch suffix (a last word of
//   two to five Hangul syllables ending in 점, set apart by a space or glued to Latin letters or
//   digits, as in "세븐일레븐 별나라점" or "GS25역삼점") and without digits, so that every branch
//   and every till number of one shop shares what the user taught. A suffix glued to Hangul
//   ("스타벅스강남점") cannot be told from the name and stays.

#include <string>
#include <string_view>

std::u16string shopMatchText(std::u16string_view shop);
std::u16string shopMemoryKey(std::u16string_view shop);
