#pragma once
// The table of brands and words shipped beside the programs (category-brands.txt): which category
// a shop whose name holds a known brand or word belongs to.
//
// The file is UTF-8 text, read line by line:
//   # a comment            ignored, as are blank lines and white space around a line
//   [카페·간식]             starts a section: every word below belongs to that category, which
//                          must be one of the default categories
//   스타벅스                a brand or word, compared in its match form (see ShopName.h), so
//                          "STARBUCKS COFFEE" and "Starbucks Coffee" are the same word
// A word outside a section, a section that names no default category, a word that is empty in its
// match form, a word listed twice and text that is not UTF-8 are errors, each with its line number;
// a file with any error gives no table, so a typo never quietly drops a brand.
//
// A shop matches a word when its match form holds the word, and a word that begins or ends with an
// abbreviation of one to three Latin letters is not glued to another Latin letter there ("CU"
// matches "CU역삼점", not "CUCKOO"; "KT" does not match "KTX"). The longest matching word decides, so "쿠팡이츠" beats
// "쿠팡" and a shop named exactly like a word takes that word's category; among words of the same
// length the one earlier in the file decides.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct BrandWord {
    std::u16string word; // as written in the file
    std::u16string matchText; // its match form
    std::u16string category;
    int line = 0;
};

struct BrandTableError {
    int line = 0; // 0 when the file itself could not be read
    std::string message;
};

std::string describe(const BrandTableError& error); // "line 12: ..."

class BrandTable {
public:
    explicit BrandTable(std::vector<BrandWord> words)
        : words_(std::move(words))
    {
    }
    // The word that decides for shopMatchText, or nullptr when none matches.
    // Two exceptions to the longest word, both for a shop after another name: a payment gateway's
    // name at the start ("토스페이먼츠_무신사"), and a brand at the start of the name ("이마트 약국"),
    // yield to a word the table knows after them.
    const BrandWord* find(std::u16string_view shopMatchText) const;
    const std::vector<BrandWord>& words() const { return words_; }

private:
    const BrandWord* longestIn(std::u16string_view shopMatchText) const;
    std::vector<BrandWord> words_;
};

struct BrandTableLoad {
    std::optional<BrandTable> table; // set only when errors is empty
    std::vector<BrandTableError> errors; // every bad line, in file order
};

BrandTableLoad parseBrandTable(std::string_view fileText);
BrandTableLoad loadBrandTable(const std::string& path);

// The file's name beside the programs; brandTablePath() is that file beside the running program.
inline constexpr std::u16string_view kBrandTableFileName = u"category-brands.txt";
std::string brandTablePath();
