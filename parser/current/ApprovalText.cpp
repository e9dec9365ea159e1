#include "parser/current/ApprovalText.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace {

using Text = std::u16string_view;
using namespace std::string_view_literals;

// ---------------------------------------------------------------------------------------------
// Word kinds
// ---------------------------------------------------------------------------------------------

enum class Kind : std::uint8_t {
    Residual,    // none of the below: part of a shop name
    Header,      // the card name, and what stands between it and the approval word
    Name,        // the holder ("홍*동", "홍*동님")
    Amount,      // an amount in won
    Total,       // a running total, a balance or a limit, or its amount
    Foreign,     // a foreign currency or a foreign amount
    KrwMark,     // "KRW": the number after it is won
    Number,      // a number without a unit
    Date,        // "10/05", "05월09일"
    Time,        // "12:30", "05월09일22:45"
    PaymentKind, // "일시불", "03개월", "할부(11)취소", "체크", "[일시불.승인]"
    Approval,    // "승인", "승인취소", "사용", "자동납부", "매출접수"
    Refusal,     // "승인거절", "승인실패", "미승인", "잔액부족", "한도초과"
    Notice,      // an account movement word ("출금", "입금")
    Label,       // a field label of labelled texts ("금액", "거래구분")
    ShopLabel,   // "사용처", "가맹점": the shop follows
    NameLabel,   // "손님명", "고객명": the holder follows
    CardNumber,  // "(1234)", "1*2*", "4321"
    Filler,      // punctuation, a country code, what follows a shop ("하나머니 210P 적립")
};

// What a word says about the whole text, whatever its kind.
enum WordFlag : std::uint8_t {
    kSaysApproval = 1,     // "승인", "사용", "접수", "자동납부", "자동결제", "카드납부"
    kSaysCancellation = 2, // a cancellation word that qualifies the approval (see qualifiesApproval)
    kSaysCheckCard = 4,    // "체크"
    kSaysOverseas = 8,     // "해외"
};

// Left uninitialised until the split fills it: a text has far fewer words than the room for them.
struct Word {
    std::uint16_t begin;
    std::uint16_t end;
    std::uint16_t line;
    Kind kind;
    std::uint8_t flags;
    bool negative;
    std::int64_t value; // Amount and Number words
};

constexpr std::size_t kMaxWords = 64;
constexpr std::int64_t kAmountLimit = std::numeric_limits<std::int32_t>::max();

// ---------------------------------------------------------------------------------------------
// Vocabulary
// ---------------------------------------------------------------------------------------------

// Refusals. Strong words refuse wherever they stand in a word ("[승인거절]", "미승인", "잔액부족으로");
// weak words only where they qualify an approval: glued after one of kRefusalStems ("승인실패",
// "거래불가", "승인오류") or beginning a word followed by nothing or by an ending ("실패", "불가합니다",
// "오류(한도)"), so that "불가마사우나" and "오류동점" stay shops.
constexpr Text kStrongRefusals[] = {u"거절", u"미승인", u"한도초과", u"잔액부족"};
constexpr Text kWeakRefusals[] = {u"실패", u"불가", u"오류", u"부족", u"초과"};
constexpr Text kRefusalStems[] = {u"승인", u"거래", u"결제", u"사용", u"이용", u"처리", u"잔액", u"한도"};
constexpr char16_t kRefusalEndings[] = u"되하합입이로으였했됨건";

// Notices, looked for in the text without its blanks, so that "결제 예정 금액" is "결제예정금액".
// Each phrase is specific enough not to arise across a shop name and its neighbour.
constexpr Text kNoticePhrases[] = {
    // bills and payment-due notices: "결제 예정 금액 1,234,000원", "기준 결제하실 금액", "결제 완료"
    u"결제예정", u"결제금액", u"결제대금", u"결제하실", u"결제완료", u"청구금액", u"청구예정", u"이용대금",
    u"사용합계", u"명세서", u"납부하실", u"납부예정", u"납부기한", u"연체",
    // prepayment: "선결제 … 처리되었습니다"
    u"선결제",
    // account movements: "04/24 출금되었습니다", "인출 되었습니다"; not "입금대행PG"
    u"출금되", u"출금예정", u"출금완료", u"입금되", u"입금완료", u"인출되", u"인출예정",
    // advertising and points
    u"(광고)", u"[광고]", u"소멸예정"};

constexpr std::size_t kLongestNoticePhrase = 4;
static_assert(std::all_of(std::begin(kNoticePhrases), std::end(kNoticePhrases),
                          [](Text phrase) { return phrase.size() <= kLongestNoticePhrase; }));

// Account movements standing as words of their own ("출금 50,000원", "입금 안내"); glued to a shop
// ("입금대행PG") they are part of its name.
constexpr Text kAccountWords[] = {u"출금", u"입금", u"인출", u"출금액", u"입금액", u"이체"};

// Limits, balances and totals: a word made of these pieces (with at least one of kTotalFamily) and
// then at most its amount ("누적1,234원", "총누적", "한도잔액", "잔여한도", "사용가능", "출금가능",
// "지역화폐"); "잔액충전소" is not one.
constexpr Text kTotalFamily[] = {u"누적", u"누계", u"잔액", u"잔여", u"한도", u"가능", u"지역화폐"};
// The family comes first: a piece of index below its size is of the family.
constexpr Text kTotalPieces[] = {u"누적", u"누계", u"잔액", u"잔여", u"한도", u"가능", u"지역화폐", u"총",
                                 u"사용", u"출금", u"가용", u"통장", u"이용", u"금액", u"합계"};

// The syllables a cancellation or approval word may be made of: "승인취소", "매출취소", "취소완료",
// "부분취소(-22,900원)", "할부(11)취소", "[승인취소]", "1234취소" after a card name. "취소시" is not.
constexpr Text kApprovalPieces[] = {u"승인", u"취소", u"매출", u"부분", u"전체", u"완료", u"일시불", u"할부",
                                    u"개월", u"해외", u"체크", u"신용", u"정상", u"원",   u"일반", u"접수",
                                    u"건",   u"님"};
// Approval words other than "승인": automatic payments, the BC cards' "매출접수".
constexpr Text kApprovalWords[] = {u"승인", u"접수", u"자동납부", u"자동결제", u"카드납부"};

constexpr Text kLabels[] = {u"금액", u"카드", u"거래종류", u"거래구분", u"거래시간", u"승인시각", u"승인일시",
                            u"이용일시", u"승인금액", u"이용금액", u"개인", u"법인", u"감사합니다", u"안내",
                            u"이용안내"};
constexpr Text kShopLabels[] = {u"사용처", u"가맹점", u"가맹점명", u"이용가맹점", u"이용처"};
constexpr Text kNameLabels[] = {u"손님명", u"고객명", u"회원명", u"이용자"};
constexpr std::size_t kLongestCurrency = 3;
constexpr Text kCurrencies[] = {u"USD", u"JPY", u"EUR", u"CNY", u"GBP", u"HKD", u"SGD", u"AUD", u"CAD", u"THB",
                                u"VND", u"PHP", u"TWD", u"CHF", u"NZD", u"MYR", u"IDR", u"RUB", u"INR", u"MXN",
                                u"AED", u"TRY", u"SEK", u"NOK", u"DKK", u"PLN", u"CZK", u"MNT", u"KZT", u"US$",
                                u"엔",  u"달러", u"유로", u"위안"};
static_assert(std::all_of(std::begin(kCurrencies), std::end(kCurrencies),
                          [](Text currency) { return currency.size() <= kLongestCurrency; }));
// Words after the shop that are not part of it ("하나머니 210P 적립", "32TOP적립예정").
constexpr Text kShopTails[] = {u"하나머니", u"적립", u"포인트"};
// What may follow a card name inside a header word besides digits and brackets.
constexpr Text kHeaderContinuations[] = {u"카드", u"체크", u"신용", u"승인", u"해외", u"취소", u"법인",
                                         u"개인", u"정상", u"매출", u"부분", u"님",   u"기업"};

// ---------------------------------------------------------------------------------------------
// Cheap first looks before the keyword searches
// ---------------------------------------------------------------------------------------------

// Each character falls into one of 64 buckets; a word can hold a keyword only if it has a
// character in the bucket of the keyword's first one.
constexpr std::uint64_t bucketOf(char16_t c) { return std::uint64_t{1} << (c & 63); }

template <std::size_t N>
constexpr std::uint64_t firstCharacters(const Text (&words)[N])
{
    std::uint64_t buckets = 0;
    for (const Text word : words)
        buckets |= bucketOf(word.front());
    return buckets;
}

// A word holds a keyword only if it has the keyword's first two characters side by side.
class CharacterPairs {
public:
    constexpr void add(char16_t first, char16_t second)
    {
        const unsigned bucket = (first * 31u + second) & 255u;
        bits_[bucket >> 6] |= std::uint64_t{1} << (bucket & 63);
    }
    constexpr void addLeading(Text keyword) { add(keyword[0], keyword[1]); }
    constexpr bool meets(const CharacterPairs& other) const
    {
        return ((bits_[0] & other.bits_[0]) | (bits_[1] & other.bits_[1]) | (bits_[2] & other.bits_[2]) |
                (bits_[3] & other.bits_[3])) != 0;
    }

private:
    std::uint64_t bits_[4] = {};
};

// The leading pairs of a table of phrases, for testing one pair of a text at a time: two tables of
// 256 bits under two different mixes, so that a pair of no phrase seldom passes both.
class PairSet {
public:
    template <std::size_t N>
    constexpr explicit PairSet(const Text (&phrases)[N])
    {
        for (const Text phrase : phrases) {
            set(first_, mixFirst(phrase[0], phrase[1]));
            set(second_, mixSecond(phrase[0], phrase[1]));
        }
    }
    constexpr bool mayHold(char16_t first, char16_t second) const
    {
        return has(first_, mixFirst(first, second)) && has(second_, mixSecond(first, second));
    }

private:
    static constexpr unsigned mixFirst(char16_t a, char16_t b) { return (a * 31u + b) & 255u; }
    static constexpr unsigned mixSecond(char16_t a, char16_t b) { return ((a ^ (b << 3)) * 2654435761u) >> 24; }
    static constexpr void set(std::uint64_t (&bits)[4], unsigned bit) { bits[bit >> 6] |= std::uint64_t{1} << (bit & 63); }
    static constexpr bool has(const std::uint64_t (&bits)[4], unsigned bit)
    {
        return (bits[bit >> 6] >> (bit & 63)) & 1u;
    }
    std::uint64_t first_[4] = {};
    std::uint64_t second_[4] = {};
};

template <std::size_t N>
constexpr CharacterPairs leadingPairs(const Text (&keywords)[N])
{
    CharacterPairs pairs;
    for (const Text keyword : keywords)
        pairs.addLeading(keyword);
    return pairs;
}

constexpr CharacterPairs leadingPair(Text keyword)
{
    CharacterPairs pairs;
    pairs.addLeading(keyword);
    return pairs;
}

template <std::size_t N>
constexpr CharacterPairs refusalPairs(const Text (&strong)[N])
{
    CharacterPairs pairs = leadingPairs(strong);
    for (const Text weak : kWeakRefusals)
        pairs.addLeading(weak);
    return pairs;
}

constexpr Text kKindWords[] = {u"일시불", u"할부", u"개월", u"체크", u"신용"};

constexpr std::uint64_t kTotalFamilyFirst = firstCharacters(kTotalFamily);
constexpr PairSet kNoticePairs(kNoticePhrases);
constexpr std::uint64_t kNoticeFirst = firstCharacters(kNoticePhrases);
constexpr CharacterPairs kRefusalPairs = refusalPairs(kStrongRefusals);
constexpr std::uint64_t kRefusalFirst = firstCharacters(kStrongRefusals) | firstCharacters(kWeakRefusals);
constexpr std::uint64_t kTotalFirst = firstCharacters(kTotalPieces);
constexpr CharacterPairs kKindPairs = leadingPairs(kKindWords);
constexpr CharacterPairs kApprovalPairs = leadingPairs(kApprovalWords);
constexpr CharacterPairs kCancellationPair = leadingPair(u"취소"sv);
constexpr CharacterPairs kCheckPair = leadingPair(u"체크"sv);
constexpr CharacterPairs kOverseasPair = leadingPair(u"해외"sv);
constexpr CharacterPairs kShopTailPairs = leadingPairs(kShopTails);
constexpr std::uint64_t kNameFirst = bucketOf(u'님') | bucketOf(u'*');

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool isHangul(char16_t c) { return c >= 0xAC00 && c <= 0xD7A3; }
bool isUpper(char16_t c) { return c >= u'A' && c <= u'Z'; }
bool isAsciiLetter(char16_t c) { return isUpper(c) || (c >= u'a' && c <= u'z'); }

bool contains(Text word, Text part) { return word.find(part) != Text::npos; }

template <std::size_t N>
bool containsAny(Text word, const Text (&parts)[N])
{
    for (const Text part : parts)
        if (contains(word, part))
            return true;
    return false;
}

template <std::size_t N>
bool equalsAny(Text word, const Text (&parts)[N])
{
    for (const Text part : parts)
        if (word == part)
            return true;
    return false;
}

template <std::size_t N>
bool startsWithAny(Text word, const Text (&parts)[N])
{
    for (const Text part : parts)
        if (word.starts_with(part))
            return true;
    return false;
}

// The length of the piece of the table that begins word at pos, or 0.
template <std::size_t N>
std::size_t pieceAt(Text word, std::size_t pos, const Text (&pieces)[N])
{
    for (const Text piece : pieces)
        if (word.substr(pos).starts_with(piece))
            return piece.size();
    return 0;
}

// Whether every Hangul syllable of the word belongs to one of the pieces (other characters, digits,
// brackets and signs, pass).
template <std::size_t N>
bool hangulMadeOf(Text word, const Text (&pieces)[N])
{
    std::size_t pos = 0;
    while (pos < word.size()) {
        if (!isHangul(word[pos])) {
            ++pos;
            continue;
        }
        const std::size_t length = pieceAt(word, pos, pieces);
        if (length == 0)
            return false;
        pos += length;
    }
    return true;
}

bool hasDigit(Text word)
{
    return std::any_of(word.begin(), word.end(), isDigit);
}

// The word without the brackets and punctuation around it, for comparing with known words.
bool isLeadingMark(char16_t c)
{
    switch (c) {
    case u'[': case u'(': case u'<': case u'*': case u'·': case u'●': case u'|': case u'"': case u'\'':
        return true;
    default:
        return false;
    }
}

bool isTrailingMark(char16_t c)
{
    switch (c) {
    case u']': case u')': case u'>': case u',': case u'.': case u'·': case u'/': case u':': case u'|': case u'"':
    case u'\'':
        return true;
    default:
        return false;
    }
}

Text coreOf(Text word)
{
    while (!word.empty() && isLeadingMark(word.front()))
        word.remove_prefix(1);
    while (!word.empty() && isTrailingMark(word.back()))
        word.remove_suffix(1);
    return word;
}

// Digits with thousands commas from pos on, and an optional decimal part that is not read
// ("12,500.00" is 12500). Gives the position after the number; the value stops growing once past
// the 32-bit range.
std::size_t readDigits(Text word, std::size_t pos, std::int64_t& value)
{
    value = 0;
    while (pos < word.size() && (isDigit(word[pos]) || (word[pos] == u',' && pos > 0 && isDigit(word[pos - 1])))) {
        if (word[pos] != u',')
            value = std::min(value * 10 + (word[pos] - u'0'), kAmountLimit + 1);
        ++pos;
    }
    if (pos + 1 < word.size() && word[pos] == u'.' && isDigit(word[pos + 1])) {
        ++pos;
        while (pos < word.size() && isDigit(word[pos]))
            ++pos;
    }
    return pos;
}

// The first amount in won of a word: digits (with commas, and decimals of won as in "12,500.00원")
// right before "원", a minus sign before them making it negative.
bool findWonAmount(Text word, std::int64_t& value, bool& negative)
{
    for (std::size_t won = 1; won < word.size(); ++won) {
        if (word[won] != u'원' || !isDigit(word[won - 1]))
            continue;
        std::size_t start = won;
        while (start > 0 && (isDigit(word[start - 1]) || word[start - 1] == u',' || word[start - 1] == u'.'))
            --start;
        while (start < won && !isDigit(word[start]))
            ++start;
        readDigits(word, start, value);
        negative = start > 0 && word[start - 1] == u'-';
        return true;
    }
    return false;
}

// A number without a unit: "12,300", "25.99", "-45,700".
bool isPlainNumber(Text core, std::int64_t& value, bool& negative)
{
    negative = !core.empty() && core.front() == u'-';
    const std::size_t start = negative ? 1 : 0;
    if (start >= core.size() || !isDigit(core[start]))
        return false;
    return readDigits(core, start, value) == core.size();
}

bool allOf(Text core, bool (*allowed)(char16_t))
{
    return std::all_of(core.begin(), core.end(), allowed);
}

bool isDateCharacter(char16_t c)
{
    return isDigit(c) || c == u'/' || c == u'.' || c == u'-' || c == u'년' || c == u'월' || c == u'일';
}

bool isTimeCharacter(char16_t c) { return isDateCharacter(c) || c == u':'; }

// A card name of the family at the start of the word, masked characters of the word skipped
// ("KB*_카드" is "KB카드"); the length of the word it covers, or 0.
std::size_t cardNameLength(Text core, Text name)
{
    if (core.empty() || core.front() != name.front())
        return 0;
    if (core.starts_with(name))
        return name.size();
    std::size_t pos = 0;
    std::size_t matched = 0;
    while (matched < name.size() && pos < core.size()) {
        if (matched > 0 && (core[pos] == u'*' || core[pos] == u'_')) {
            ++pos;
            continue;
        }
        if (core[pos] != name[matched])
            return 0;
        ++pos;
        ++matched;
    }
    return matched == name.size() ? pos : 0;
}

// A product name between the card name and "카드" ("삼성가족카드", "현대대한항공카드"): letters only.
bool isProductThenCard(Text rest)
{
    const std::size_t card = rest.find(u"카드"sv);
    if (card == Text::npos || card == 0)
        return false;
    for (std::size_t i = 0; i < card; ++i)
        if (!isHangul(rest[i]) && !isAsciiLetter(rest[i]))
            return false;
    return true;
}

// A word that begins with one of the family's card names followed by a card number, a bracket,
// the end of the word, a header continuation or a product name and "카드" ("KB국민카드1*2*승인",
// "우리(1234)승인", "현대카드M", "삼성가족카드"). "롯데마트" and "현대백화점" begin with a family's
// name but are shops. Gives the rest of the word after the card name, through rest.
bool namesCardOf(Text core, const IssuerFamily& family, Text& rest)
{
    if (core.empty())
        return false;
    for (const Text name : family.cardNames) {
        const std::size_t length = cardNameLength(core, name);
        if (length == 0)
            continue;
        rest = core.substr(length);
        if (rest.empty())
            return true;
        const char16_t next = rest.front();
        if (isDigit(next) || next == u'*' || next == u'(' || next == u'[' || next == u']' || next == u')' ||
            next == u'-' || next == u'.' || next == u'_' || startsWithAny(rest, kHeaderContinuations) ||
            isProductThenCard(rest))
            return true;
        if (name.ends_with(u"카드"sv) && isAsciiLetter(next))
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Stage 1: word rules
// ---------------------------------------------------------------------------------------------

// One word as the rules see it: the word, its core, and the first looks at its characters.
struct WordView {
    Text raw;
    Text core;
    CharacterPairs pairs;
    std::uint64_t buckets;
    const IssuerFamily* family;
    std::uint64_t nameFirsts; // the buckets of the first characters of the family's card names
    bool keywordSyllable;     // a syllable other than "원": without one, no keyword can be in the word
};

std::uint64_t nameFirstsOf(const IssuerFamily* family)
{
    std::uint64_t buckets = 0;
    if (family)
        for (const Text name : family->cardNames)
            buckets |= bucketOf(name.front());
    return buckets;
}

// The refusal word that begins at pos, strong or weak, or an empty text. The first character is
// compared before anything else: most characters begin none.
Text refusalAt(Text core, std::size_t pos, bool& strong)
{
    for (const Text word : kStrongRefusals)
        if (core[pos] == word[0] && core.substr(pos).starts_with(word)) {
            strong = true;
            return word;
        }
    for (const Text word : kWeakRefusals)
        if (core[pos] == word[0] && core.substr(pos).starts_with(word)) {
            strong = false;
            return word;
        }
    return {};
}

bool isRefusalWord(const WordView& w, Word&)
{
    if (!w.pairs.meets(kRefusalPairs))
        return false;
    const Text core = w.core;
    for (std::size_t at = 0; at + 1 < core.size(); ++at) {
        if ((bucketOf(core[at]) & kRefusalFirst) == 0)
            continue;
        bool strong = false;
        const Text word = refusalAt(core, at, strong);
        if (word.empty())
            continue;
        if (strong)
            return true;
        const std::size_t after = at + word.size();
        const bool ends = after == core.size() || !isHangul(core[after]) ||
                          Text(kRefusalEndings).find(core[after]) != Text::npos;
        if (at == 0 && ends)
            return true;
        for (const Text stem : kRefusalStems)
            if (at >= stem.size() && core.substr(at - stem.size(), stem.size()) == stem)
                return true;
    }
    return false;
}

// A word made of total pieces from its start, at least one of them of the total family, and then
// at most its amount or a mark.
bool isTotalWord(const WordView& w, Word&)
{
    const Text core = w.core;
    if ((bucketOf(core.front()) & kTotalFirst) == 0)
        return false;
    std::size_t pos = 0;
    bool family = false;
    while (pos < core.size() && isHangul(core[pos])) {
        std::size_t length = 0;
        for (std::size_t piece = 0; piece < std::size(kTotalPieces) && length == 0; ++piece) {
            const Text candidate = kTotalPieces[piece];
            if (core[pos] == candidate[0] && core.substr(pos).starts_with(candidate)) {
                length = candidate.size();
                family = family || piece < std::size(kTotalFamily);
            }
        }
        if (length == 0)
            return false;
        pos += length;
    }
    if (!family)
        return false;
    // What follows the label is its amount or a mark: no other syllable than "원".
    for (; pos < core.size(); ++pos)
        if (isHangul(core[pos]) && core[pos] != u'원')
            return false;
    return true;
}

bool isAccountWord(const WordView& w, Word&) { return isHangul(w.core.front()) && equalsAny(w.core, kAccountWords); }

bool isOwnCardName(const WordView& w, Word& word)
{
    Text rest;
    if ((w.nameFirsts & bucketOf(w.core.front())) == 0 || !namesCardOf(w.core, *w.family, rest))
        return false;
    // "KB국민카드1*3*승인취소", "KB국민카드1234취소": the approval word glued to the card name, and
    // maybe the holder glued after it ("신한카드승인취소강*권님").
    for (std::size_t star = 1; star < rest.size(); ++star) {
        if (rest[star] == u'*' && isHangul(rest[star - 1])) {
            rest = rest.substr(0, star - 1);
            break;
        }
    }
    if ((word.flags & kSaysCancellation) == 0 && contains(rest, u"취소"sv) && hangulMadeOf(rest, kApprovalPieces))
        word.flags |= kSaysCancellation;
    return true;
}

bool isWonAmount(const WordView& w, Word& word) { return findWonAmount(w.raw, word.value, word.negative); }

bool isTimeWord(const WordView& w, Word&)
{
    const Text core = w.core;
    const std::size_t colon = core.find(u':');
    return !core.empty() && isDigit(core.front()) && colon != Text::npos && colon + 1 < core.size() &&
           isDigit(core[colon - 1]) && isDigit(core[colon + 1]) && allOf(core, isTimeCharacter);
}

bool isDateWord(const WordView& w, Word&)
{
    const Text core = w.core;
    return isDigit(core.front()) && allOf(core, isDateCharacter) && (contains(core, u"/"sv) || contains(core, u"월"sv));
}

bool isPaymentKind(const WordView& w, Word&)
{
    if (!w.pairs.meets(kKindPairs))
        return false;
    const Text core = w.core;
    if (contains(core, u"일시불"sv) || contains(core, u"할부"sv))
        return true;
    const std::size_t months = core.find(u"개월"sv);
    if (months != Text::npos && months > 0 && isDigit(core[months - 1]))
        return true;
    return core == u"체크"sv || core == u"신용"sv || core == u"체크승인"sv || core == u"신용승인"sv;
}

bool isShopLabel(const WordView& w, Word&) { return isHangul(w.core.front()) && equalsAny(w.core, kShopLabels); }
bool isNameLabel(const WordView& w, Word&) { return isHangul(w.core.front()) && equalsAny(w.core, kNameLabels); }
bool isLabel(const WordView& w, Word&) { return isHangul(w.core.front()) && equalsAny(w.core, kLabels); }

bool isApprovalWord(const WordView&, Word& word) { return (word.flags & (kSaysApproval | kSaysCancellation)) != 0; }

bool isMaskedName(Text core)
{
    const std::size_t parenthesis = core.find(u'(');
    if (parenthesis != Text::npos)
        core = core.substr(0, parenthesis);
    if (core.size() < 2 || core.size() > 6 || !contains(core, u"*"sv))
        return false;
    bool hangul = false;
    for (const char16_t c : core) {
        if (c == u'*')
            continue;
        if (!isHangul(c))
            return false;
        hangul = true;
    }
    return hangul;
}

bool isNameWord(const WordView& w, Word&)
{
    return (w.buckets & kNameFirst) != 0 && (w.core.ends_with(u"님"sv) || isMaskedName(w.core));
}

bool isKrwMark(const WordView& w, Word&) { return w.core == u"KRW"sv; }

// A currency alone ("USD", "엔") or glued to its amount ("USD89.53", "12.50USD(US", "1.77(US$", "30달러").
bool isCurrency(const WordView& w, Word&)
{
    const Text core = w.core;
    const auto mayStartOne = [](char16_t c) {
        return isUpper(c) || c == u'$' || c == u'엔' || c == u'달' || c == u'유' || c == u'위';
    };
    if (std::none_of(core.begin(), core.end(), mayStartOne))
        return false;
    // Every currency is at most three characters long; one glued to its amount has a digit.
    if (core.size() <= kLongestCurrency && (equalsAny(core, kCurrencies) || core == u"$"sv))
        return true;
    if (!hasDigit(core))
        return false;
    for (const Text currency : kCurrencies) {
        const std::size_t at = core.find(currency);
        if (at == Text::npos)
            continue;
        const std::size_t after = at + currency.size();
        const bool digitBefore = at > 0 && (isDigit(core[at - 1]) || (core[at - 1] == u'(' && at > 1 && isDigit(core[at - 2])));
        const bool digitAfter = after < core.size() && isDigit(core[after]);
        if (digitBefore || (at == 0 && digitAfter))
            return true;
    }
    return false;
}

bool isNumber(const WordView& w, Word& word) { return isPlainNumber(w.core, word.value, word.negative); }

bool isCardNumber(const WordView& w, Word&)
{
    bool mark = false;
    for (const char16_t c : w.core) {
        if (isDigit(c) || c == u'*')
            mark = true;
        else if (c != u'(' && c != u')' && c != u'-')
            return false;
    }
    return mark;
}

// "(JP)", "(US)": the country of an overseas approval; "하나머니", "210P", "적립", "32TOP적립예정".
bool isFiller(const WordView& w, Word&)
{
    if (w.raw.starts_with(u"("sv) && w.core.size() == 2 && isUpper(w.core[0]) && isUpper(w.core[1]))
        return true;
    return w.pairs.meets(kShopTailPairs) && containsAny(w.core, kShopTails);
}

struct WordRule {
    const char* name;
    Kind kind;
    bool (*matches)(const WordView& word, Word& out);
};

// The word rules in precedence order: a word takes the kind of the first rule it meets. Refusals
// come before totals and card names so that "잔액부족" and "KB국민카드1*2*승인거절" are refusals;
// totals before amounts so that "누적1,234원" is never the payment; the card name before the
// approval word so that "KB국민카드1*2*승인" is the header.
constexpr WordRule kWordRules[] = {
    {"refusal", Kind::Refusal, isRefusalWord},       // "승인거절", "승인실패", "미승인", "한도초과"
    {"account", Kind::Notice, isAccountWord},        // "출금", "입금" standing alone
    {"total", Kind::Total, isTotalWord},             // "누적1,234원", "총누적", "한도잔액", "잔여한도"
    {"card name", Kind::Header, isOwnCardName},      // "KB국민카드1*2*승인", "우리(1234)승인"
    {"amount", Kind::Amount, isWonAmount},           // "12,500원", "(-22,900원)", "12,500.00원"
    {"time", Kind::Time, isTimeWord},                // "12:30", "05월09일22:45"
    {"date", Kind::Date, isDateWord},                // "10/05", "05월09일"
    {"payment kind", Kind::PaymentKind, isPaymentKind}, // "일시불", "03개월", "체크"
    {"shop label", Kind::ShopLabel, isShopLabel},    // "사용처", "가맹점"
    {"name label", Kind::NameLabel, isNameLabel},    // "고객명", "손님명"
    {"label", Kind::Label, isLabel},                 // "금액", "거래구분", "승인시각"
    {"approval", Kind::Approval, isApprovalWord},    // "승인", "승인취소", "사용", "자동납부"
    {"name", Kind::Name, isNameWord},                // "홍*동님", "홍*동"
    {"KRW", Kind::KrwMark, isKrwMark},               // "KRW 29,000.00"
    {"currency", Kind::Foreign, isCurrency},         // "USD", "USD89.53", "12.50USD(US)"
    {"number", Kind::Number, isNumber},              // "12,300", "25.99"
    {"card number", Kind::CardNumber, isCardNumber}, // "(1234)", "1*2*"
    {"filler", Kind::Filler, isFiller},              // "(JP)", "하나머니", "적립"
};

// What a word says about the whole text, set before the kind rules (an approval word may also be
// the card name or the amount: "KB국민카드1*2*승인", "부분취소(-22,900원)").
std::uint8_t flagsOf(const WordView& w)
{
    std::uint8_t flags = 0;
    if (!w.keywordSyllable)
        return flags;
    if (w.pairs.meets(kApprovalPairs) && containsAny(w.core, kApprovalWords))
        flags |= kSaysApproval;
    if (w.core == u"사용"sv)
        flags |= kSaysApproval;
    if (w.pairs.meets(kCancellationPair) && contains(w.core, u"취소"sv) && hangulMadeOf(w.core, kApprovalPieces))
        flags |= kSaysCancellation;
    if (w.pairs.meets(kCheckPair) && contains(w.core, u"체크"sv))
        flags |= kSaysCheckCard;
    if (w.pairs.meets(kOverseasPair) && contains(w.core, u"해외"sv))
        flags |= kSaysOverseas;
    return flags;
}

// One pass over a word: the buckets of its characters, and whether it has a syllable other than
// "원" (every keyword but the name's "님" has one; most amounts, dates, times, card numbers and
// Latin shop names have none and skip the keyword searches).
WordView viewOf(Text raw, const IssuerFamily* family, std::uint64_t nameFirsts)
{
    WordView w{raw, coreOf(raw), {}, 0, family, nameFirsts, false};
    for (const char16_t c : w.core) {
        w.buckets |= bucketOf(c);
        w.keywordSyllable = w.keywordSyllable || (isHangul(c) && c != u'원');
    }
    if (w.keywordSyllable)
        for (std::size_t i = 1; i < w.core.size(); ++i)
            w.pairs.add(w.core[i - 1], w.core[i]);
    return w;
}

// The table walked in its order; unrolled at compile time, so that each rule is inlined as if the
// rules were written out one after the other.
template <std::size_t... Rule>
Kind firstRuleMet(const WordView& w, Word& word, std::index_sequence<Rule...>)
{
    Kind kind = Kind::Residual;
    (void)((kWordRules[Rule].matches(w, word) ? (kind = kWordRules[Rule].kind, true) : false) || ...);
    return kind;
}

Kind kindOf(const WordView& w, Word& word)
{
    if (w.core.empty())
        return Kind::Filler;
    word.flags = flagsOf(w);
    return firstRuleMet(w, word, std::make_index_sequence<std::size(kWordRules)>());
}

// ---------------------------------------------------------------------------------------------
// Splitting a text into words
// ---------------------------------------------------------------------------------------------

// Separators besides blanks and line ends, for the slash- and dot-separated layouts
// ("일시불.39,300원.32TOP적립예정.현대오일뱅크", "04/06 23:15/5,080원/누적…/쿠팡", "일시불/ 56,050원/승인/"):
// a '.' or '/' beside a syllable, or after a time. Dates ("10/05"), decimals ("25.99") and Latin
// names ("A/S", "NETFLIX.COM") keep theirs.
bool separatesWords(Text text, std::size_t pos, std::size_t wordBegin)
{
    const char16_t c = text[pos];
    if (c != u'.' && c != u'/')
        return false;
    const bool syllableBefore = pos > 0 && isHangul(text[pos - 1]);
    const bool syllableAfter = pos + 1 < text.size() && isHangul(text[pos + 1]);
    if (syllableBefore || syllableAfter)
        return true;
    return c == u'/' && text.substr(wordBegin, pos - wordBegin).find(u':') != Text::npos;
}

// A running total glued to the shop ("스타벅스누적12,000원"): where the total begins, or npos. One
// pass for the first syllables of the total words, each after a syllable of the shop.
std::size_t gluedTotalAt(Text word)
{
    if (word.size() < 4 || !isHangul(word.front()) || !(word.back() == u'원' || isDigit(word.back())))
        return Text::npos;
    for (std::size_t at = 1; at + 2 < word.size(); ++at) {
        if ((bucketOf(word[at]) & kTotalFamilyFirst) == 0 || !isHangul(word[at - 1]))
            continue;
        for (const Text total : kTotalFamily)
            if (word.substr(at).starts_with(total) && at + total.size() < word.size() && isDigit(word[at + total.size()]))
                return at;
    }
    return Text::npos;
}

// ---------------------------------------------------------------------------------------------
// The text
// ---------------------------------------------------------------------------------------------

class TextWords {
public:
    TextWords(Text text, const IssuerFamily* family) : text_(text), family_(family) { split(); }

    // Stage 1 and 2: the kinds of the words.
    void classify();
    // Stage 3.
    Rejection read(SenderTrust trust, ApprovalReading& reading) const;

    std::size_t size() const { return count_; }
    // The first word that names a card of the family, or size().
    std::size_t cardNameOf(const IssuerFamily& family) const;

    // Neighbour rules.
    void totalTakesItsAmount();
    void nameLabelTakesTheName();
    void currencyClaimsItsNumber();
    void productNameJoinsTheHeader();

private:
    void split();
    void addWord(std::size_t begin, std::size_t end, std::uint16_t line);
    bool noticePhraseAnywhere() const;
    bool noticePhraseFrom(char16_t first, std::size_t word, std::size_t character) const;
    Text textOf(const Word& word) const { return text_.substr(word.begin, word.end - word.begin); }
    std::size_t nextOnLine(std::size_t index) const;
    Text runFrom(std::size_t first) const;
    std::size_t firstResidualFrom(std::size_t first) const;
    std::size_t firstOf(Kind kind) const;

    Text text_;
    const IssuerFamily* family_;
    std::array<Word, kMaxWords> words_; // the first count_ are set
    std::size_t count_ = 0;
};

void TextWords::addWord(std::size_t begin, std::size_t end, std::uint16_t line)
{
    if (count_ < kMaxWords)
        words_[count_++] = Word{static_cast<std::uint16_t>(begin), static_cast<std::uint16_t>(end), line,
                                Kind::Residual, 0, false, 0};
}

void TextWords::split()
{
    std::uint16_t line = 0;
    std::size_t pos = 0;
    while (pos < text_.size() && count_ < kMaxWords) {
        if (text_[pos] == u' ' || text_[pos] == u'\n') {
            line += text_[pos] == u'\n';
            ++pos;
            continue;
        }
        const std::size_t begin = pos;
        while (pos < text_.size()) {
            const char16_t c = text_[pos];
            if (c == u' ' || c == u'\n' || ((c == u'.' || c == u'/') && separatesWords(text_, pos, begin)))
                break;
            ++pos;
        }
        const Text word = text_.substr(begin, pos - begin);
        const std::size_t total = gluedTotalAt(word);
        if (total != Text::npos) {
            addWord(begin, begin + total, line);
            addWord(begin + total, pos, line);
        } else if (pos > begin) {
            addWord(begin, pos, line);
        }
        if (pos < text_.size() && text_[pos] != u' ' && text_[pos] != u'\n')
            ++pos; // a '.' or '/' that separates
    }
}

void TextWords::classify()
{
    const std::uint64_t nameFirsts = nameFirstsOf(family_);
    for (std::size_t i = 0; i < count_; ++i)
        words_[i].kind = kindOf(viewOf(textOf(words_[i]), family_, nameFirsts), words_[i]);
    totalTakesItsAmount();
    nameLabelTakesTheName();
    currencyClaimsItsNumber();
    productNameJoinsTheHeader();
}

std::size_t TextWords::nextOnLine(std::size_t index) const
{
    std::size_t next = index + 1;
    while (next < count_ && words_[next].kind == Kind::Filler)
        ++next;
    return next;
}

// ---------------------------------------------------------------------------------------------
// Stage 2: neighbour rules, in this order
// ---------------------------------------------------------------------------------------------

// "누적 300,000원", "총누적\n100,000원", "한도잔액 1,000,000원", "(지역화폐 8,000원 사용)": a total
// label without an amount of its own makes the amount or number after it (fillers skipped) a total.
void TextWords::totalTakesItsAmount()
{
    for (std::size_t i = 0; i < count_; ++i) {
        if (words_[i].kind != Kind::Total || hasDigit(textOf(words_[i])))
            continue;
        const std::size_t next = nextOnLine(i);
        if (next < count_ && (words_[next].kind == Kind::Amount || words_[next].kind == Kind::Number))
            words_[next].kind = Kind::Total;
    }
}

// "손님명\n홍*동": the word after a name label is the holder, whatever it looks like.
void TextWords::nameLabelTakesTheName()
{
    for (std::size_t i = 0; i + 1 < count_; ++i)
        if (words_[i].kind == Kind::NameLabel && words_[i + 1].kind == Kind::Residual)
            words_[i + 1].kind = Kind::Name;
}

// "KRW 29,000.00" is won; "USD 25.99", "JPY 1,200", "1,234.00 RUB" are foreign, and so is an
// unlisted three-letter code beside a number, so that a currency is never the shop.
void TextWords::currencyClaimsItsNumber()
{
    const auto isCode = [this](std::size_t i) {
        const Text core = coreOf(textOf(words_[i]));
        return words_[i].kind == Kind::Residual && core.size() == 3 && allOf(core, isUpper);
    };
    for (std::size_t i = 0; i < count_; ++i) {
        if (words_[i].kind != Kind::Number)
            continue;
        const bool hasBefore = i > 0;
        const bool hasAfter = i + 1 < count_;
        if (hasBefore && words_[i - 1].kind == Kind::KrwMark) {
            words_[i].kind = Kind::Amount;
            continue;
        }
        if (hasBefore && isCode(i - 1))
            words_[i - 1].kind = Kind::Foreign;
        if (hasAfter && isCode(i + 1))
            words_[i + 1].kind = Kind::Foreign;
        if ((hasBefore && words_[i - 1].kind == Kind::Foreign) || (hasAfter && words_[i + 1].kind == Kind::Foreign))
            words_[i].kind = Kind::Foreign;
    }
}

// "현대카드 M 승인", "현대 대한항공030 승인": the card's product name between the card name and the
// approval word belongs to the header, not to the shop.
void TextWords::productNameJoinsTheHeader()
{
    const std::size_t header = firstOf(Kind::Header);
    if (header >= count_)
        return;
    std::size_t next = header + 1;
    while (next < count_ && words_[next].line == words_[header].line &&
           (words_[next].kind == Kind::Residual || words_[next].kind == Kind::CardNumber))
        ++next;
    if (next < count_ && next > header + 1 && words_[next].line == words_[header].line &&
        words_[next].kind == Kind::Approval) {
        for (std::size_t i = header + 1; i < next; ++i)
            words_[i].kind = Kind::Header;
    }
}

std::size_t TextWords::firstOf(Kind kind) const
{
    for (std::size_t i = 0; i < count_; ++i)
        if (words_[i].kind == kind)
            return i;
    return count_;
}

std::size_t TextWords::firstResidualFrom(std::size_t first) const
{
    for (std::size_t i = first; i < count_; ++i)
        if (words_[i].kind == Kind::Residual)
            return i;
    return count_;
}

// The words of one line from first on that are all residual, as one text with what stands between
// them ("지에스(GS)25 역삼점", "A/S센터").
Text TextWords::runFrom(std::size_t first) const
{
    if (first >= count_)
        return {};
    std::size_t last = first;
    while (last + 1 < count_ && words_[last + 1].line == words_[first].line &&
           words_[last + 1].kind == Kind::Residual)
        ++last;
    return text_.substr(words_[first].begin, words_[last].end - words_[first].begin);
}

std::size_t TextWords::cardNameOf(const IssuerFamily& family) const
{
    Text rest;
    for (std::size_t i = 0; i < count_; ++i)
        if (namesCardOf(coreOf(textOf(words_[i])), family, rest))
            return i;
    return count_;
}

// The text without its blanks and line ends holds a notice phrase. A phrase is looked for only
// where two characters side by side (blanks skipped) are the first two of one of them.
bool TextWords::noticePhraseAnywhere() const
{
    char16_t previous = 0;
    for (std::size_t i = 0; i < count_; ++i) {
        for (std::size_t c = words_[i].begin; c < words_[i].end; ++c) {
            const char16_t first = previous;
            previous = text_[c];
            if ((bucketOf(first) & kNoticeFirst) != 0 && kNoticePairs.mayHold(first, previous) &&
                noticePhraseFrom(first, i, c))
                return true;
        }
    }
    return false;
}

// A notice phrase begins with first and goes on, blanks skipped, from character c of word i.
bool TextWords::noticePhraseFrom(char16_t first, std::size_t i, std::size_t c) const
{
    std::array<char16_t, kLongestNoticePhrase> window;
    std::size_t n = 0;
    window[n++] = first;
    for (; i < count_ && n < window.size(); ++i, c = i < count_ ? words_[i].begin : 0)
        for (; c < words_[i].end && n < window.size(); ++c)
            window[n++] = text_[c];
    const Text from(window.data(), n);
    for (const Text phrase : kNoticePhrases)
        if (phrase[0] == first && from.starts_with(phrase))
            return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Stage 3: text rules
// ---------------------------------------------------------------------------------------------

// What the words say about the whole text, gathered once for the text rules.
struct TextFacts {
    bool refusal = false;
    bool notice = false;
    bool approval = false;
    bool cancellation = false;
    bool checkCard = false;
    bool overseas = false;
    bool foreign = false;
    std::size_t header;
    std::size_t amount;
    std::size_t shopLabel;
    std::size_t time;
    std::size_t date;
};

Rejection TextWords::read(SenderTrust trust, ApprovalReading& reading) const
{
    TextFacts facts{};
    facts.header = facts.amount = facts.shopLabel = facts.time = facts.date = count_;
    for (std::size_t i = 0; i < count_; ++i) {
        const Word& word = words_[i];
        std::size_t* first = nullptr;
        switch (word.kind) {
        case Kind::Refusal: facts.refusal = true; break;
        case Kind::Notice: facts.notice = true; break;
        case Kind::Foreign: facts.foreign = true; break;
        case Kind::PaymentKind: facts.approval = true; break;
        case Kind::Header: first = &facts.header; break;
        case Kind::Amount: first = &facts.amount; break;
        case Kind::ShopLabel: first = &facts.shopLabel; break;
        case Kind::Time: first = &facts.time; break;
        case Kind::Date: first = &facts.date; break;
        default: break;
        }
        if (first && *first == count_)
            *first = i;
        if (word.kind == Kind::Residual || word.kind == Kind::Filler)
            continue; // a shop's or a footer's words say nothing about the approval
        facts.approval = facts.approval || (word.flags & kSaysApproval);
        facts.cancellation = facts.cancellation || (word.flags & kSaysCancellation);
        facts.checkCard = facts.checkCard || (word.flags & kSaysCheckCard);
        facts.overseas = facts.overseas || (word.flags & kSaysOverseas);
    }

    // refusal: a refused approval is never spending, whatever else the text says.
    if (facts.refusal)
        return Rejection::Declined;
    // notice: bills, payments, account movements and advertising, whatever their blanks.
    if (facts.notice || noticePhraseAnywhere())
        return Rejection::Notice;
    // card: the family's card name; from the issuer's own number, a text without one stands for
    // the family's card when it names no other issuer's card and has an approval, an amount in won
    // and a time ("[일시불.승인(0157)]04/06 23:15/5,080원 / 누적…/쿠팡", "[MY COMPANY] 승인 …").
    const bool hasWhen = facts.time < count_ || facts.date < count_;
    if (facts.header >= count_) {
        if (trust == SenderTrust::UnknownNumber)
            return Rejection::NoCardName;
        for (const IssuerFamily* other : allFamilies())
            if (other != family_ && cardNameOf(*other) < count_)
                return Rejection::CardOfAnotherIssuer;
        if (!(facts.approval || facts.cancellation) || facts.amount >= count_ || facts.time >= count_)
            return Rejection::NoCardName;
    }
    // approval: an approval, cancellation or payment-kind word; some check-card texts carry none,
    // and a card name, a time and an amount in won are the use of the card
    // ("KB국민체크(9876) 홍*동 08/29 13:05 15,000원 이마트트레이더스").
    const bool approval = facts.approval || (facts.time < count_ && facts.amount < count_);
    if (!approval && !facts.cancellation)
        return Rejection::NoApprovalWord;
    // An unknown number's text must be unmistakable: an amount in won and a date or time as well.
    if (trust == SenderTrust::UnknownNumber && (facts.amount >= count_ || !hasWhen))
        return Rejection::UnknownSender;

    // amount: the first amount in won that is no total; else a foreign amount (0).
    bool cancellation = facts.cancellation;
    if (facts.amount < count_) {
        if (words_[facts.amount].value > kAmountLimit)
            return Rejection::AmountOutOfRange;
        reading.amount = static_cast<std::int32_t>(words_[facts.amount].value);
        cancellation = cancellation || words_[facts.amount].negative;
    } else if (facts.foreign || facts.overseas) {
        reading.amount = 0;
    } else {
        return Rejection::NoAmount;
    }
    reading.cancellation = cancellation;
    const Text header = facts.header < count_ ? coreOf(textOf(words_[facts.header])) : Text();
    reading.cardType = family_->cardTypeFor(header, facts.checkCard);

    // shop: after a shop label, else after the time, else the first run of residual words.
    std::size_t shop = count_;
    if (facts.shopLabel < count_)
        shop = firstResidualFrom(facts.shopLabel + 1);
    if (shop == count_ && facts.time < count_)
        shop = firstResidualFrom(facts.time + 1);
    if (shop == count_)
        shop = firstResidualFrom(0);
    reading.shop = runFrom(shop);
    return Rejection::None;
}

} // namespace

std::u16string_view rejectionText(Rejection rejection)
{
    switch (rejection) {
    case Rejection::None:
        return u"accepted";
    case Rejection::UnknownSender:
        return u"sender rule: not a card issuer's number, and not an unmistakable approval "
               u"(card name, approval word, amount in won, date or time)";
    case Rejection::Declined:
        return u"refusal rule: a refused approval (거절, 실패, 불가, 미승인, 한도초과, 잔액부족, 오류)";
    case Rejection::Notice:
        return u"notice rule: a bill, payment, account or advertising phrase (결제예정, 결제하실, 결제완료, "
               u"선결제, 출금되, (광고), ...)";
    case Rejection::CardOfAnotherIssuer:
        return u"card rule: names a card of another issuer than the sender's";
    case Rejection::NoCardName:
        return u"card rule: no card name of the issuer, nor an approval with an amount and a time";
    case Rejection::NoApprovalWord:
        return u"approval rule: no approval, cancellation or payment-kind word";
    case Rejection::NoAmount:
        return u"amount rule: no amount in won besides limits, balances and totals, and no foreign amount";
    case Rejection::AmountOutOfRange:
        return u"amount rule: amount too large";
    }
    return u"";
}

std::u16string_view rejectionRule(Rejection rejection)
{
    switch (rejection) {
    case Rejection::None:
        return u"accepted";
    case Rejection::UnknownSender:
        return u"sender";
    case Rejection::Declined:
        return u"refusal";
    case Rejection::Notice:
        return u"notice";
    case Rejection::CardOfAnotherIssuer:
    case Rejection::NoCardName:
        return u"card";
    case Rejection::NoApprovalWord:
        return u"approval";
    case Rejection::NoAmount:
    case Rejection::AmountOutOfRange:
        return u"amount";
    }
    return u"";
}

Rejection readApprovalText(std::u16string_view text, const IssuerFamily& family, SenderTrust trust,
                           ApprovalReading& reading)
{
    TextWords words(text, &family);
    words.classify();
    return words.read(trust, reading);
}

const IssuerFamily* familyNamedIn(std::u16string_view text)
{
    // Most texts of other numbers are no approvals at all: look for a card name only in one that
    // has an approval word.
    if (!containsAny(text, kApprovalWords))
        return nullptr;
    const TextWords words(text, nullptr);
    for (const IssuerFamily* family : allFamilies())
        if (words.cardNameOf(*family) < words.size())
            return family;
    return nullptr;
}
