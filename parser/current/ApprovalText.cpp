#include "parser/current/ApprovalText.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

using Text = std::u16string_view;
using namespace std::string_view_literals;

enum class Kind : std::uint8_t {
    Residual,    // none of the below: part of a shop name
    Header,      // the card name, and what stands between it and the approval word
    Name,        // the holder ("홍*동", "홍*동님")
    Amount,      // an amount in won
    Total,       // a running total or a balance, or its amount
    Foreign,     // a foreign currency or a foreign amount
    KrwMark,     // "KRW": the number after it is won
    Number,      // a number without a unit
    Date,        // "10/05", "05월09일"
    Time,        // "12:30", "05월09일22:45"
    PaymentKind, // "일시불", "03개월", "할부(11)취소", "체크", "[일시불.승인]"
    Approval,    // "승인", "승인취소", "사용"
    Declined,    // "승인거절"
    Notice,      // a word only notices have
    Label,       // a field label of labelled texts ("금액", "거래구분")
    ShopLabel,   // "사용처", "가맹점": the shop follows
    NameLabel,   // "손님명", "고객명": the holder follows
    CardNumber,  // "(1234)", "1*2*", "4321"
    Filler,      // punctuation, a country code, what follows a shop ("하나머니 210P 적립")
};

// What a word says about the whole text, whatever its kind.
enum WordFlag : std::uint8_t {
    kSaysApproval = 1,     // "승인", or the word "사용"
    kSaysCancellation = 2, // "취소"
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

constexpr Text kTotalWords[] = {u"누적", u"총누적", u"누계", u"잔액", u"통장잔액", u"잔여한도", u"출금가능",
                                u"사용가능", u"가용한도", u"지역화폐"};
constexpr Text kNoticeWords[] = {u"결제금액", u"결제예정", u"결제대금", u"청구금액", u"이용대금", u"사용합계",
                                 u"출금", u"입금", u"인출", u"광고", u"명세서", u"납부", u"연체", u"소멸"};
constexpr Text kLabels[] = {u"금액", u"카드", u"거래종류", u"거래구분", u"거래시간", u"승인시각", u"승인일시",
                            u"이용일시", u"승인금액", u"이용금액", u"개인", u"법인", u"감사합니다", u"안내",
                            u"이용안내"};
constexpr Text kShopLabels[] = {u"사용처", u"가맹점", u"가맹점명", u"이용가맹점", u"이용처"};
constexpr Text kNameLabels[] = {u"손님명", u"고객명", u"회원명", u"이용자"};
constexpr Text kCurrencies[] = {u"USD", u"JPY", u"EUR", u"CNY", u"GBP", u"HKD", u"SGD", u"AUD", u"CAD",
                                u"THB", u"VND", u"PHP", u"TWD", u"CHF", u"NZD", u"MYR", u"IDR", u"US$",
                                u"엔",  u"달러", u"유로", u"위안"};
// Words after the shop that are not part of it.
constexpr Text kShopTails[] = {u"하나머니", u"적립", u"적립예정", u"포인트"};
// What may follow a card name inside a header word besides digits and brackets.
constexpr Text kHeaderContinuations[] = {u"카드", u"체크", u"신용", u"승인", u"해외", u"취소", u"법인",
                                         u"개인", u"정상", u"매출", u"부분", u"님"};

// A cheap first look before the keyword searches: each character falls into one of 64 buckets, and
// a word can hold a keyword only if it has a character in the bucket of the keyword's first one.
constexpr std::uint64_t bucketOf(char16_t c) { return std::uint64_t{1} << (c & 63); }

template <std::size_t N>
constexpr std::uint64_t firstCharacters(const Text (&words)[N])
{
    std::uint64_t buckets = 0;
    for (const Text word : words)
        buckets |= bucketOf(word.front());
    return buckets;
}

// One pass over a word: the buckets of its characters, and whether it has a syllable other than
// "원" (every keyword but the name's "님" has one; most amounts, dates, times, card numbers and Latin
// shop names have none and skip the keyword searches).
struct WordCharacters {
    std::uint64_t buckets = 0;
    bool keywordSyllable = false;
};

WordCharacters charactersOf(Text word)
{
    WordCharacters characters;
    for (const char16_t c : word) {
        characters.buckets |= bucketOf(c);
        characters.keywordSyllable = characters.keywordSyllable || (c >= 0xAC00 && c <= 0xD7A3 && c != u'원');
    }
    return characters;
}

// The same for the keywords searched anywhere in a word, by their first two characters: a word
// holds a keyword only if it has that pair of characters somewhere.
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

CharacterPairs pairsOf(Text word)
{
    CharacterPairs pairs;
    for (std::size_t i = 1; i < word.size(); ++i)
        pairs.add(word[i - 1], word[i]);
    return pairs;
}

constexpr Text kKindWords[] = {u"일시불", u"할부", u"개월", u"체크", u"신용"};

constexpr std::uint64_t kTotalFirst = firstCharacters(kTotalWords);
constexpr CharacterPairs kNoticePairs = leadingPairs(kNoticeWords);
constexpr CharacterPairs kKindPairs = leadingPairs(kKindWords);
constexpr CharacterPairs kDeclinePair = leadingPair(u"거절"sv);
constexpr CharacterPairs kApprovalPair = leadingPair(u"승인"sv);
constexpr CharacterPairs kCancellationPair = leadingPair(u"취소"sv);
constexpr CharacterPairs kCheckPair = leadingPair(u"체크"sv);
constexpr CharacterPairs kOverseasPair = leadingPair(u"해외"sv);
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

bool hasDigit(Text word)
{
    for (const char16_t c : word)
        if (isDigit(c))
            return true;
    return false;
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

// Digits with thousands commas from pos on, and an optional decimal part that is not read.
// Gives the position after the number; the value stops growing once past the 32-bit range.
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

// The first amount in won of a word: digits (with commas) right before "원", a minus sign before
// them making it negative.
bool findWonAmount(Text word, std::int64_t& value, bool& negative)
{
    for (std::size_t won = 1; won < word.size(); ++won) {
        if (word[won] != u'원' || !isDigit(word[won - 1]))
            continue;
        std::size_t start = won;
        while (start > 0 && (isDigit(word[start - 1]) || word[start - 1] == u','))
            --start;
        while (start < won && word[start] == u',')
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
    for (const char16_t c : core)
        if (!allowed(c))
            return false;
    return true;
}

bool isDateCharacter(char16_t c)
{
    return isDigit(c) || c == u'/' || c == u'.' || c == u'-' || c == u'년' || c == u'월' || c == u'일';
}

bool isTimeCharacter(char16_t c) { return isDateCharacter(c) || c == u':'; }

bool isDateWord(Text core)
{
    return !core.empty() && isDigit(core.front()) && allOf(core, isDateCharacter) &&
           (contains(core, u"/"sv) || contains(core, u"월"sv));
}

bool isTimeWord(Text core)
{
    const std::size_t colon = core.find(u':');
    return !core.empty() && isDigit(core.front()) && colon != Text::npos && colon + 1 < core.size() &&
           isDigit(core[colon - 1]) && isDigit(core[colon + 1]) && allOf(core, isTimeCharacter);
}

bool isPaymentKind(Text core)
{
    if (contains(core, u"일시불"sv) || contains(core, u"할부"sv))
        return true;
    const std::size_t months = core.find(u"개월"sv);
    if (months != Text::npos && months > 0 && isDigit(core[months - 1]))
        return true;
    return core == u"체크"sv || core == u"신용"sv || core == u"체크승인"sv || core == u"신용승인"sv;
}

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

bool isNameWord(Text core, std::uint64_t characters)
{
    return (characters & kNameFirst) != 0 && (core.ends_with(u"님"sv) || isMaskedName(core));
}

// A currency alone ("USD", "엔") or glued to its amount ("USD89.53", "12.50USD(US", "1.77(US$", "30달러").
bool isCurrency(Text core)
{
    const auto mayStartOne = [](char16_t c) {
        return isUpper(c) || c == u'$' || c == u'엔' || c == u'달' || c == u'유' || c == u'위';
    };
    if (std::none_of(core.begin(), core.end(), mayStartOne))
        return false;
    if (equalsAny(core, kCurrencies) || core == u"$"sv)
        return true;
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

bool isCardNumber(Text core)
{
    bool mark = false;
    for (const char16_t c : core) {
        if (isDigit(c) || c == u'*')
            mark = true;
        else if (c != u'(' && c != u')' && c != u'-')
            return false;
    }
    return mark;
}

// "(JP)", "(US)": the country of an overseas approval.
bool isCountryCode(Text word, Text core)
{
    return word.starts_with(u"("sv) && core.size() == 2 && isUpper(core[0]) && isUpper(core[1]);
}

// A word that begins with one of the family's card names followed by a card number, a bracket,
// the end of the word, or one of the header continuations ("KB국민카드1*2*승인", "우리(1234)승인",
// "현대카드M"). "롯데마트" and "현대백화점" begin with a family's name but are shops.
bool isHeaderWord(Text core, const IssuerFamily& family)
{
    for (const Text name : family.cardNames) {
        if (!core.starts_with(name))
            continue;
        const Text rest = core.substr(name.size());
        if (rest.empty())
            return true;
        const char16_t next = rest.front();
        if (isDigit(next) || next == u'*' || next == u'(' || next == u'[' || next == u']' || next == u')' ||
            next == u'-' || next == u'.' || startsWithAny(rest, kHeaderContinuations))
            return true;
        if (name.ends_with(u"카드"sv) && isAsciiLetter(next))
            return true;
    }
    return false;
}

class TextWords {
public:
    TextWords(Text text, const IssuerFamily& family) : text_(text), family_(family)
    {
        split();
        for (std::size_t i = 0; i < count_; ++i)
            words_[i].kind = classify(i);
        settleNumbers();
        extendHeader();
    }

    Rejection read(ApprovalReading& reading) const;

private:
    void split();
    Kind classify(std::size_t index);
    void settleNumbers();
    void extendHeader();
    Text textOf(const Word& word) const { return text_.substr(word.begin, word.end - word.begin); }
    Text runFrom(std::size_t first) const;
    std::size_t firstResidualFrom(std::size_t first) const;

    Text text_;
    const IssuerFamily& family_;
    std::array<Word, kMaxWords> words_; // the first count_ are set
    std::size_t count_ = 0;
    std::size_t header_ = kMaxWords;
    bool pendingTotal_ = false;
    bool pendingName_ = false;
};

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
        while (pos < text_.size() && text_[pos] != u' ' && text_[pos] != u'\n')
            ++pos;
        words_[count_++] = Word{static_cast<std::uint16_t>(begin), static_cast<std::uint16_t>(pos), line,
                                Kind::Residual, 0, false, 0};
    }
}

Kind TextWords::classify(std::size_t index)
{
    Word& word = words_[index];
    const Text raw = textOf(word);
    const Text core = coreOf(raw);
    if (core.empty())
        return Kind::Filler;
    const bool nameFollows = pendingName_;
    pendingName_ = false;
    const WordCharacters shape = charactersOf(core);
    const std::uint64_t characters = shape.buckets;
    const auto mayHold = [characters](std::uint64_t first) { return (characters & first) != 0; };
    const CharacterPairs pairs = shape.keywordSyllable ? pairsOf(core) : CharacterPairs();
    const bool hangul = isHangul(core.front());
    if (pairs.meets(kApprovalPair) && contains(core, u"승인"sv))
        word.flags |= kSaysApproval;
    if (pairs.meets(kCancellationPair) && contains(core, u"취소"sv))
        word.flags |= kSaysCancellation;
    if (pairs.meets(kCheckPair) && contains(core, u"체크"sv))
        word.flags |= kSaysCheckCard;
    if (pairs.meets(kOverseasPair) && contains(core, u"해외"sv))
        word.flags |= kSaysOverseas;
    if (core == u"사용"sv)
        word.flags |= kSaysApproval;

    if (mayHold(kTotalFirst) && startsWithAny(core, kTotalWords)) {
        pendingTotal_ = !hasDigit(core);
        return Kind::Total;
    }
    if (header_ == kMaxWords && isHeaderWord(core, family_)) {
        header_ = index;
        return Kind::Header;
    }
    if (pairs.meets(kDeclinePair) && contains(core, u"거절"sv))
        return Kind::Declined;
    if (pairs.meets(kNoticePairs) && containsAny(core, kNoticeWords))
        return Kind::Notice;
    if (findWonAmount(raw, word.value, word.negative)) {
        const bool total = pendingTotal_;
        pendingTotal_ = false;
        return total ? Kind::Total : Kind::Amount;
    }
    if (isTimeWord(core))
        return Kind::Time;
    if (isDateWord(core))
        return Kind::Date;
    if (pairs.meets(kKindPairs) && isPaymentKind(core))
        return Kind::PaymentKind;
    if (hangul) {
        if (equalsAny(core, kShopLabels))
            return Kind::ShopLabel;
        if (equalsAny(core, kNameLabels)) {
            pendingName_ = true;
            return Kind::NameLabel;
        }
        if (equalsAny(core, kLabels))
            return Kind::Label;
    }
    if (word.flags & (kSaysApproval | kSaysCancellation))
        return Kind::Approval;
    if (isNameWord(core, characters) || nameFollows)
        return Kind::Name;
    if (core == u"KRW"sv)
        return Kind::KrwMark;
    if (isCurrency(core))
        return Kind::Foreign;
    if (isPlainNumber(core, word.value, word.negative)) {
        const bool total = pendingTotal_;
        pendingTotal_ = false;
        return total ? Kind::Total : Kind::Number;
    }
    if (isCardNumber(core))
        return Kind::CardNumber;
    if (isCountryCode(raw, core) || equalsAny(core, kShopTails))
        return Kind::Filler;
    return Kind::Residual;
}

// A number beside a currency is a foreign amount; after "KRW" it is an amount in won.
void TextWords::settleNumbers()
{
    for (std::size_t i = 0; i < count_; ++i) {
        if (words_[i].kind != Kind::Number)
            continue;
        const Kind before = i > 0 ? words_[i - 1].kind : Kind::Filler;
        const Kind after = i + 1 < count_ ? words_[i + 1].kind : Kind::Filler;
        if (before == Kind::KrwMark)
            words_[i].kind = Kind::Amount;
        else if (before == Kind::Foreign || after == Kind::Foreign)
            words_[i].kind = Kind::Foreign;
    }
}

// "현대카드 M 승인", "현대 대한항공030 승인": the card's product name between the card name and the
// approval word belongs to the header, not to the shop.
void TextWords::extendHeader()
{
    if (header_ >= count_)
        return;
    std::size_t next = header_ + 1;
    while (next < count_ && words_[next].line == words_[header_].line &&
           (words_[next].kind == Kind::Residual || words_[next].kind == Kind::CardNumber))
        ++next;
    if (next < count_ && next > header_ + 1 && words_[next].line == words_[header_].line &&
        words_[next].kind == Kind::Approval) {
        for (std::size_t i = header_ + 1; i < next; ++i)
            words_[i].kind = Kind::Header;
    }
}

std::size_t TextWords::firstResidualFrom(std::size_t first) const
{
    for (std::size_t i = first; i < count_; ++i)
        if (words_[i].kind == Kind::Residual)
            return i;
    return count_;
}

// The words of one line from first on that are all residual, as one text with their blanks.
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

Rejection TextWords::read(ApprovalReading& reading) const
{
    bool approval = false;
    bool cancellation = false;
    bool checkCard = false;
    bool overseas = false;
    bool foreign = false;
    std::size_t amount = count_;
    std::size_t shopLabel = count_;
    std::size_t time = count_;
    for (std::size_t i = 0; i < count_; ++i) {
        const Word& word = words_[i];
        switch (word.kind) {
        case Kind::Declined:
            return Rejection::Declined;
        case Kind::Notice:
            return Rejection::Notice;
        case Kind::Residual:
        case Kind::Filler:
            continue;
        case Kind::Foreign:
            foreign = true;
            break;
        case Kind::Amount:
            if (amount == count_)
                amount = i;
            break;
        case Kind::PaymentKind:
            approval = true;
            break;
        case Kind::ShopLabel:
            if (shopLabel == count_)
                shopLabel = i;
            break;
        case Kind::Time:
            if (time == count_)
                time = i;
            break;
        default:
            break;
        }
        approval = approval || (word.flags & kSaysApproval);
        cancellation = cancellation || (word.flags & kSaysCancellation);
        checkCard = checkCard || (word.flags & kSaysCheckCard);
        overseas = overseas || (word.flags & kSaysOverseas);
    }
    if (header_ >= count_)
        return Rejection::NoCardName;
    // Some check-card texts carry no approval word at all: a card name, a time and an amount in won
    // are the use of the card ("KB국민체크(9876) 홍*동 08/29 13:05 15,000원 이마트트레이더스").
    approval = approval || (time < count_ && amount < count_);
    if (!approval && !cancellation)
        return Rejection::NoApprovalWord;

    if (amount < count_) {
        if (words_[amount].value > kAmountLimit)
            return Rejection::AmountOutOfRange;
        reading.amount = static_cast<std::int32_t>(words_[amount].value);
        cancellation = cancellation || words_[amount].negative;
    } else if (foreign || overseas) {
        reading.amount = 0;
    } else {
        return Rejection::NoAmount;
    }
    reading.cancellation = cancellation;
    reading.cardType = family_.cardTypeFor(coreOf(textOf(words_[header_])), checkCard);

    std::size_t shop = count_;
    if (shopLabel < count_)
        shop = firstResidualFrom(shopLabel + 1);
    if (shop == count_ && time < count_)
        shop = firstResidualFrom(time + 1);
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
        return u"not a card issuer's number";
    case Rejection::Declined:
        return u"declined: an approval that was refused";
    case Rejection::Notice:
        return u"notice: a bill, payment, account or advertising text";
    case Rejection::NoCardName:
        return u"no card name of the issuer";
    case Rejection::NoApprovalWord:
        return u"no approval, cancellation or payment-kind word";
    case Rejection::NoAmount:
        return u"no amount in won and no foreign amount";
    case Rejection::AmountOutOfRange:
        return u"amount too large";
    }
    return u"";
}

Rejection readApprovalText(std::u16string_view text, const IssuerFamily& family, ApprovalReading& reading)
{
    return TextWords(text, family).read(reading);
}
