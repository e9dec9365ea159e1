#include "categories/BrandTable.h"

#include "categories/CategoryNames.h"
#include "categories/ShopName.h"
#include "platform/ModuleDirectory.h"
#include "platform/TextConvert.h"

#include <fstream>
#include <sstream>
#include <unordered_map>

namespace {

bool isLatinLetter(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

std::string_view trimmed(std::string_view line)
{
    constexpr std::string_view kBlank = " \t\r";
    const auto first = line.find_first_not_of(kBlank);
    if (first == std::string_view::npos)
        return {};
    return line.substr(first, line.find_last_not_of(kBlank) - first + 1);
}

// How many Latin letters a word begins (or ends) with.
std::size_t leadingLatin(std::u16string_view word)
{
    std::size_t count = 0;
    while (count < word.size() && isLatinLetter(word[count]))
        ++count;
    return count;
}
std::size_t trailingLatin(std::u16string_view word)
{
    std::size_t count = 0;
    while (count < word.size() && isLatinLetter(word[word.size() - 1 - count]))
        ++count;
    return count;
}

// Abbreviations of one to three Latin letters at a word's edge (CU, KT, SKT, ABC마트) must not be
// glued to another Latin letter there; a longer Latin name ("STARBUCKS" in "STARBUCKSCOFFEE", the
// shop's spaces gone) stands for itself.
constexpr std::size_t kLongestAbbreviation = 3;

bool standsApart(std::u16string_view text, std::size_t at, std::u16string_view word)
{
    const std::size_t lead = leadingLatin(word);
    const std::size_t trail = trailingLatin(word);
    const std::size_t end = at + word.size();
    const bool gluedBefore = lead > 0 && lead <= kLongestAbbreviation && at > 0 && isLatinLetter(text[at - 1]);
    const bool gluedAfter = trail > 0 && trail <= kLongestAbbreviation && end < text.size() && isLatinLetter(text[end]);
    return !gluedBefore && !gluedAfter;
}

bool holdsWord(std::u16string_view text, std::u16string_view word)
{
    for (auto at = text.find(word); at != std::u16string_view::npos; at = text.find(word, at + 1)) {
        if (standsApart(text, at, word))
            return true;
    }
    return false;
}

class TableReader {
public:
    void readLine(int number, std::string_view rawLine)
    {
        const auto line = trimmed(rawLine);
        if (line.empty() || line.front() == '#')
            return;
        const std::u16string text = toUtf16(line);
        if (text.find(u'\uFFFD') != std::u16string::npos)
            return fail(number, "not UTF-8 text");
        if (text.front() == u'[')
            return readSection(number, text);
        readWord(number, text);
    }

    BrandTableLoad finish()
    {
        BrandTableLoad load;
        load.errors = std::move(errors_);
        if (load.errors.empty())
            load.table.emplace(std::move(words_));
        return load;
    }

private:
    void readSection(int number, std::u16string_view text)
    {
        section_.reset();
        if (text.size() < 2 || text.back() != u']')
            return fail(number, "a section is written [category]");
        const auto name = text.substr(1, text.size() - 2);
        if (name == kUncategorised || !isDefaultCategory(name)) {
            return fail(number, "\"" + toUtf8(name) + "\" is not one of the default categories");
        }
        section_ = std::u16string(name);
    }

    void readWord(int number, const std::u16string& word)
    {
        if (!section_)
            return fail(number, "a word before the first [category] line");
        std::u16string matchText = shopMatchText(word);
        if (matchText.empty())
            return fail(number, "the word is empty without spaces and company marks");
        const auto [seen, isNew] = firstLine_.emplace(matchText, number);
        if (!isNew)
            return fail(number, "\"" + toUtf8(word) + "\" is already on line " + std::to_string(seen->second));
        words_.push_back({word, std::move(matchText), *section_, number});
    }

    void fail(int number, std::string message) { errors_.push_back({number, std::move(message)}); }

    std::optional<std::u16string> section_;
    std::vector<BrandWord> words_;
    std::unordered_map<std::u16string, int> firstLine_;
    std::vector<BrandTableError> errors_;
};

} // namespace

std::string describe(const BrandTableError& error)
{
    return error.line > 0 ? "line " + std::to_string(error.line) + ": " + error.message : error.message;
}

// Payment gateways and pay services that card texts put before the shop they collect for
// ("토스페이먼츠_무신사", "KG이니시스 교보문고", "NICE_배달의민족"), in their match form.
constexpr std::u16string_view kPaymentGateways[] = {
    u"토스페이먼츠", u"KG이니시스", u"이니시스", u"나이스페이먼츠", u"나이스페이", u"NICE", u"NHNKCP", u"KCP",
    u"다날", u"KICC", u"한국정보통신", u"KSNET", u"결제대행", u"페이코", u"PAYCO", u"카카오페이", u"네이버페이",
    u"스마일페이", u"쿠페이",
};

const BrandWord* BrandTable::longestIn(std::u16string_view shopMatchText) const
{
    const BrandWord* best = nullptr;
    for (const auto& word : words_) {
        if (best && word.matchText.size() <= best->matchText.size())
            continue;
        if (holdsWord(shopMatchText, word.matchText))
            best = &word;
    }
    return best;
}

const BrandWord* BrandTable::find(std::u16string_view shopMatchText) const
{
    // A gateway's prefix yields to the shop after it, when the table knows that shop.
    for (const std::u16string_view gateway : kPaymentGateways) {
        if (!shopMatchText.starts_with(gateway))
            continue;
        std::u16string_view rest = shopMatchText.substr(gateway.size());
        while (!rest.empty() && (rest.front() == u'_' || rest.front() == u'-' || rest.front() == u'(' ||
                                 rest.front() == u')' || rest.front() == u'*' || rest.front() == u'.'))
            rest.remove_prefix(1);
        if (const BrandWord* after = rest.empty() ? nullptr : longestIn(rest))
            return after;
        break;
    }
    // A brand at the start of the name yields to a word that ends the name and names the shop
    // itself ("롯데마트 제과점", "이마트 성수점 약국"): the shop lies inside the brand's store. A word
    // inside the rest of one name ("개인택시한국스마트카") is no shop of its own.
    const BrandWord* best = longestIn(shopMatchText);
    if (best && shopMatchText.starts_with(best->matchText) && shopMatchText.size() > best->matchText.size())
        if (const BrandWord* inside = longestIn(shopMatchText.substr(best->matchText.size()));
            inside && shopMatchText.ends_with(inside->matchText))
            return inside;
    return best;
}

BrandTableLoad parseBrandTable(std::string_view fileText)
{
    TableReader reader;
    int number = 0;
    if (fileText.starts_with("\xEF\xBB\xBF"))
        fileText.remove_prefix(3); // a byte order mark
    while (!fileText.empty()) {
        const auto end = fileText.find('\n');
        reader.readLine(++number, fileText.substr(0, end));
        fileText = end == std::string_view::npos ? std::string_view {} : fileText.substr(end + 1);
    }
    return reader.finish();
}

BrandTableLoad loadBrandTable(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return {std::nullopt, {{0, "cannot read the brand table " + path}}};
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad())
        return {std::nullopt, {{0, "cannot read the brand table " + path}}};
    return parseBrandTable(text.str());
}

std::string brandTablePath()
{
    return toUtf8(modulePath(kBrandTableFileName));
}
