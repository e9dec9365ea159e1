// Cutting an example into a layout's pieces. The marked amount and shop are placed first; the rest
// of the text is read left to right: blanks, then a masked part, a time, a date, a number, and any
// other character is a fixed word. Then the checks that keep the layout from being too general.

#include "parser/taught/LayoutTeaching.h"

#include "parser/current/ApprovalText.h"
#include "parser/taught/LayoutText.h"
#include "parser/taught/ProbeTexts.h"
#include "parser/taught/SenderFamilyKey.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

using namespace taught;

// A span of the prepared text.
struct Span {
    // Positions are half open: end is the first one past the span, so {4, 10} covers six
    // characters. The default {0, 0} is empty and holds no position.
    std::size_t begin = 0;
    std::size_t end = 0;
    bool holds(std::size_t pos) const { return pos >= begin && pos < end; }
    // Spans that only touch do not overlap: for {0, 5} and {5, 8} the second test is 5 < 5. An
    // amount and a shop may therefore stand side by side.
    bool overlaps(Span other) const { return begin < other.end && other.begin < end; }
};

// Returns a string of its own rather than a view, because teachLayout passes in the temporary
// result of preparedText. A text of blanks alone comes back empty, which teachLayout tests for.
std::u16string trimmed(std::u16string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return std::u16string(text);
}

// What may stand beside the number in a marked amount.
constexpr std::array<std::u16string_view, 12> kWonMarks{u"원", u"KRW", u"₩", u"￦", u"-", u"(", u")", u"+", u":", u"금액", u"승인금액", u"이용금액"};
// The order of the entries carries no meaning, since numberOfAmount takes the longest mark that
// fits at a position.
constexpr std::array<std::u16string_view, 40> kCurrencyMarks{
    u"USD", u"JPY", u"EUR", u"CNY", u"GBP", u"HKD", u"SGD", u"AUD", u"CAD", u"THB", u"VND", u"PHP", u"TWD", u"CHF",
    u"NZD", u"MYR", u"IDR", u"RUB", u"INR", u"MXN", u"AED", u"TRY", u"SEK", u"NOK", u"DKK", u"PLN", u"CZK", u"MNT",
    u"KZT", u"US$", u"$",   u"¥",   u"€",   u"£",   u"엔",  u"달러", u"유로", u"위안", u"元",  u"฿"};

// The number's span inside the marked amount; nothing when the mark holds no number, more than
// one, or words that are no part of an amount. foreign says whether it names a foreign currency.
std::optional<Span> numberOfAmount(std::u16string_view mark, bool& foreign)
{
    // For "USD 12.50" the code takes "USD" as a mark, skips the blank and returns {4, 9}. The span
    // covers the number alone; the words around it are only checked.
    std::optional<Span> number;
    foreign = false;
    std::size_t pos = 0;
    while (pos < mark.size()) {
        if (isBlank(mark[pos])) {
            ++pos;
            continue;
        }
        // Commas and the decimal part belong to one number here, so "12,000" counts once, while
        // "12,000원 5,000원" meets a second number and is turned down.
        if (const std::size_t length = numberLength(mark, pos)) {
            if (number)
                return std::nullopt;
            number = Span{pos, pos + length};
            pos += length;
            continue;
        }
        // The longest mark that stands here.
        std::size_t length = 0;
        for (const std::u16string_view currency : kCurrencyMarks)
            if (mark.substr(pos).starts_with(currency) && currency.size() > length) {
                length = currency.size();
                foreign = true;
            }
        for (const std::u16string_view won : kWonMarks)
            if (mark.substr(pos).starts_with(won) && won.size() > length) {
                length = won.size();
                foreign = false;
            }
        // One unknown character rejects the whole mark: "12,000원 일시불" fails at "일", and "03/15"
        // fails at "/".
        if (length == 0)
            return std::nullopt;
        pos += length;
    }
    return number;
}

bool isWordCharacter(char16_t c)
{
    return isHangul(c) || isLatin(c) || isDigit(c);
}

// The first occurrence of the shop outside the amount, widened to whole words of letters and digits
// ("스타벅스" marked in "스타벅스강남점" is the whole word), so that another shop's name fits.
std::optional<Span> shopSpan(std::u16string_view text, std::u16string_view shop, Span amount)
{
    // The shop must not be empty, because the widening below reads the characters at both of its
    // ends; teachLayout checks this first. An occurrence inside the amount is passed over and the
    // search goes on one character later.
    for (std::size_t at = text.find(shop); at != std::u16string_view::npos; at = text.find(shop, at + 1)) {
        Span span{at, at + shop.size()};
        if (span.overlaps(amount))
            continue;
        // Both the outer neighbour and the character at the span's own edge must be word
        // characters, so "(주)동원" marked in "일시불(주)동원" does not pull in "일시불". Stopping at the
        // amount keeps the two spans apart, as cutPieces needs.
        while (span.begin > 0 && isWordCharacter(text[span.begin - 1]) && isWordCharacter(text[span.begin]) &&
               !amount.holds(span.begin - 1))
            --span.begin;
        while (span.end < text.size() && isWordCharacter(text[span.end]) && isWordCharacter(text[span.end - 1]) &&
               !amount.holds(span.end))
            ++span.end;
        return span;
    }
    return std::nullopt;
}

// The masked part around a "*" at star: digits and "*" (and "-" between them) for a card number,
// up to two syllables before and one after for a name, Latin letters for a Latin name.
Span maskedSpan(std::u16string_view text, std::size_t star)
{
    // In "1*2*승인" with star at 1, the digit before it makes this a card number, and the span grows
    // to {0, 4}, stopping at "승". In "홍*동님" there is no digit or "-" beside the star, so the name
    // rules give {0, 3} and leave "님" out.
    auto cardCharacter = [](char16_t c) { return isDigit(c) || c == u'*'; };
    Span span{star, star + 1};
    const bool cardBefore = star > 0 && isDigit(text[star - 1]);
    const bool cardAfter = star + 1 < text.size() && isDigit(text[star + 1]);
    while (span.end < text.size() && text[span.end] == u'*')
        ++span.end;
    if (cardBefore || cardAfter || (star > 0 && text[star - 1] == u'-') ||
        (span.end < text.size() && text[span.end] == u'-')) {
        // A "-" belongs to the number only between two card characters. "352-****-1234-56" is thus
        // one part, while a dash before a blank or a word stays outside.
        auto partOf = [&](std::size_t pos) {
            return cardCharacter(text[pos]) ||
                   (text[pos] == u'-' && pos > 0 && pos + 1 < text.size() && cardCharacter(text[pos - 1]) &&
                    cardCharacter(text[pos + 1]));
        };
        while (span.begin > 0 && partOf(span.begin - 1))
            --span.begin;
        while (span.end < text.size() && partOf(span.end))
            ++span.end;
        return span;
    }
    std::size_t before = 0;
    while (span.begin > 0 && before < 2 && isHangul(text[span.begin - 1])) {
        --span.begin;
        ++before;
    }
    while (span.begin > 0 && isLatin(text[span.begin - 1]))
        --span.begin;
    // With two syllables already taken before the star, none is taken after it: "홍길*님" ends at the
    // star, so the "님" stays a fixed word.
    if (before < 2 && span.end < text.size() && isHangul(text[span.end]))
        ++span.end;
    while (span.end < text.size() && (isLatin(text[span.end]) || text[span.end] == u'*'))
        ++span.end;
    return span;
}

// Collects neighbouring fixed characters into one piece. add() writes out the collected run before
// its own piece, which keeps the pieces in text order, and finish() must be called at the end or a
// closing fixed word is lost. The vector is held by reference and has to outlive the cutter.
class PieceCutter {
public:
    explicit PieceCutter(std::vector<LayoutPiece>& pieces) : pieces_(pieces) {}

    void add(PieceKind kind)
    {
        flushFixed();
        pieces_.push_back({kind, {}});
    }
    void addFixed(char16_t c) { fixed_.push_back(c); }
    void finish() { flushFixed(); }

private:
    void flushFixed()
    {
        if (!fixed_.empty())
            pieces_.push_back({PieceKind::Fixed, std::move(fixed_)});
        // A moved-from string has no promised content, so it is cleared before the next run is
        // collected.
        fixed_.clear();
    }

    std::vector<LayoutPiece>& pieces_;
    std::u16string fixed_;
};

// The word at pos follows a masked holder's "님의" and a blank ("홍*동님의 여행통장"): the account's
// nickname, which differs between texts of one layout.
bool followsMaskedHolder(std::u16string_view text, std::size_t pos, std::optional<std::size_t> holderEnd)
{
    // In "홍*동님의 여행통장" the holder ends at 3 and this word is three characters long, so only
    // position 6, the start of "여행통장", qualifies.
    constexpr std::u16string_view kOwner = u"님의 ";
    return holderEnd && pos == *holderEnd + kOwner.size() && text.substr(*holderEnd, kOwner.size()) == kOwner;
}

// Walks the text once, giving one piece or one fixed character per turn. "KB국민카드1*2*승인" becomes
// the fixed word "KB국민카드", a masked part and the fixed word "승인". The two spans must not overlap.
std::vector<LayoutPiece> cutPieces(std::u16string_view text, Span amount, Span shop)
{
    std::vector<LayoutPiece> pieces;
    PieceCutter cutter(pieces);
    std::optional<std::size_t> maskedHolderEnd;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t length = 0;
        // The marks come first because their characters would also read as a number or as fixed
        // words. They are found only when pos lands exactly on their first character, which is why
        // the other parts are cut short in front of them.
        if (pos == amount.begin) {
            cutter.add(PieceKind::Amount);
            length = amount.end - amount.begin;
        } else if (pos == shop.begin) {
            cutter.add(PieceKind::Shop);
            length = shop.end - shop.begin;
        } else if (isBlank(text[pos])) {
            cutter.add(PieceKind::Blank);
            while (pos + length < text.size() && isBlank(text[pos + length]))
                ++length;
        } else {
            // A masked part of this word, unless the marks begin first.
            const std::size_t wordEnd = std::min(
                {std::find_if(text.begin() + static_cast<std::ptrdiff_t>(pos), text.end(), isBlank) - text.begin(),
                 static_cast<std::ptrdiff_t>(amount.begin > pos ? amount.begin : text.size()),
                 static_cast<std::ptrdiff_t>(shop.begin > pos ? shop.begin : text.size())});
            // The star is looked for in the rest of this word only, and maskedSpan gets the text
            // cut off at the same end, so a masked part cannot spread into the next word or a mark
            // ahead.
            const std::size_t star = text.substr(pos, static_cast<std::size_t>(wordEnd) - pos).find(u'*');
            Span masked{};
            if (star != std::u16string_view::npos)
                masked = maskedSpan(text.substr(0, static_cast<std::size_t>(wordEnd)), pos + star);
            // A masked part that begins further on has to wait: at the "K" of "KB국민카드1*2*승인" it
            // starts at 6, so the letters before it are cut as fixed characters first. If it
            // reaches back over characters already cut, only the rest from pos is taken.
            if (masked.end > masked.begin && masked.begin <= pos) {
                cutter.add(PieceKind::Masked);
                length = masked.end - pos;
                maskedHolderEnd = pos + length;
            } else if (followsMaskedHolder(text, pos, maskedHolderEnd)) {
                cutter.add(PieceKind::Nickname);
                length = static_cast<std::size_t>(wordEnd) - pos;
            } else if (const std::size_t time = timeLength(text, pos)) {
                cutter.add(PieceKind::Time);
                length = time;
            } else if (const std::size_t date = dateLength(text, pos)) {
                cutter.add(PieceKind::Date);
                length = date;
            } else if (const std::size_t number = numberLength(text, pos)) {
                cutter.add(PieceKind::Digits);
                length = number;
            } else {
                cutter.addFixed(text[pos]);
                length = 1;
            }
            // Never run into the marks.
            for (const Span mark : {amount, shop})
                if (pos < mark.begin && pos + length > mark.begin)
                    length = mark.begin - pos;
        }
        pos += std::max<std::size_t>(length, 1);
    }
    cutter.finish();
    return pieces;
}

// Letters of the fixed words besides "원" and currency codes: what tells this layout from others.
std::size_t fixedLetters(const std::vector<LayoutPiece>& pieces)
{
    // Only a piece that is exactly "원" is left out. "원(일시불)" is one fixed piece and counts four
    // letters; digits and signs count nothing.
    std::size_t letters = 0;
    for (const LayoutPiece& piece : pieces) {
        if (piece.kind != PieceKind::Fixed || piece.fixed == u"원")
            continue;
        letters += static_cast<std::size_t>(
            std::count_if(piece.fixed.begin(), piece.fixed.end(), [](char16_t c) { return isHangul(c) || isLatin(c); }));
    }
    return letters;
}

// A layout with nothing but "원" beside its variable parts has 0 letters and is turned down; a
// single "승인" gives 2 and passes.
constexpr std::size_t kLeastFixedLetters = 2;

// matchLayout is given no sender, so the sender is compared here. Taking an approval of the
// layout's own family is fine. The notice test comes first, so a notice counts against the layout
// whichever sender it has.
TeachProblem tryOnProbes(const TaughtLayout& layout)
{
    for (const ProbeText& probe : probeTexts()) {
        const std::u16string text = preparedText(probe.text);
        TaughtPayment payment;
        if (!matchLayout(layout, text, payment))
            continue;
        if (textSigns(text).verdict != Rejection::None)
            return TeachProblem::TakesNotices;
        if (senderFamilyKey(probe.sender) != layout.senderFamily)
            return TeachProblem::TakesOtherSenders;
    }
    return TeachProblem::None;
}

} // namespace

// The switch has no default, so a compiler can warn when a new problem lacks its message. The
// messages are literals, and the returned view stays valid.
std::u16string_view teachProblemText(TeachProblem problem)
{
    switch (problem) {
    case TeachProblem::None:
        return u"";
    case TeachProblem::NoName:
        return u"형식의 이름을 입력하세요.";
    case TeachProblem::NoSender:
        return u"보낸 번호가 없습니다.";
    case TeachProblem::AmountNotAmount:
        return u"표시한 금액이 금액이 아닙니다. 숫자 하나와 원 또는 통화만 표시하세요.";
    case TeachProblem::AmountNotInText:
        return u"표시한 금액이 문자에 없습니다.";
    case TeachProblem::AmountTooLarge:
        return u"표시한 금액이 너무 큽니다.";
    case TeachProblem::ShopNotInText:
        return u"표시한 가맹점이 문자에 없습니다 (금액과 겹치지 않게 표시하세요).";
    case TeachProblem::ShopEmpty:
        return u"가맹점을 표시하세요.";
    case TeachProblem::NoticeOrRefusal:
        return u"이 문자는 안내 문자이거나 거절된 승인입니다. 지출 문자만 등록할 수 있습니다.";
    case TeachProblem::TooGeneral:
        return u"형식이 너무 일반적입니다: 고정된 글자가 거의 없어 이 번호의 다른 문자도 지출로 읽게 됩니다.";
    case TeachProblem::TakesNotices:
        return u"형식이 너무 일반적입니다: 안내 문자나 거절 문자도 지출로 읽게 됩니다.";
    case TeachProblem::TakesOtherSenders:
        return u"형식이 너무 일반적입니다: 다른 카드사의 승인 문자도 읽게 됩니다.";
    case TeachProblem::ShopAcrossLines:
        return u"가맹점은 한 줄 안에서 표시하세요.";
    case TeachProblem::NoCard:
        return u"카드를 고르거나 새 카드 이름을 입력하세요.";
    case TeachProblem::NotReadable:
        return u"표시한 금액과 가맹점으로 이 문자를 읽을 수 없습니다. 표시를 다시 확인하세요.";
    }
    return u"";
}

// The first check that fails decides the message. The order matters: the shop search needs the
// amount's span, the cutting needs both, and the last three checks need the finished pieces.
TeachProblem teachLayout(std::u16string_view name, const LayoutExample& example, TaughtLayout& layout)
{
    const std::u16string layoutName = trimmed(name);
    if (layoutName.empty())
        return TeachProblem::NoName;
    const std::u16string family = senderFamilyKey(example.sender);
    if (family.empty())
        return TeachProblem::NoSender;
    const std::u16string text = preparedText(example.text);
    if (textSigns(text).verdict != Rejection::None)
        return TeachProblem::NoticeOrRefusal;

    // The mark goes through the same cleaning as the text, so a difference in spacing does not
    // keep it from being found.
    const std::u16string amountMark = trimmed(preparedText(example.amountText));
    bool foreign = false;
    const std::optional<Span> number = numberOfAmount(amountMark, foreign);
    if (!number)
        return TeachProblem::AmountNotAmount;
    // The whole mark is searched, not just its number, and its first occurrence counts. In "홍*동
    // 12,000원" it stands at 4 and the number inside it at {0, 6}, which gives {4, 10}; the "원" is
    // left to be cut as fixed text.
    const std::size_t markAt = text.find(amountMark);
    if (markAt == std::u16string::npos)
        return TeachProblem::AmountNotInText;
    const Span amount{markAt + number->begin, markAt + number->end};
    // The value serves only as a range test here and is not stored in the layout.
    std::int32_t value = 0;
    if (!numberValue(std::u16string_view(text).substr(amount.begin, amount.end - amount.begin), value))
        return TeachProblem::AmountTooLarge;
    // A bare number with a decimal part and no "원" after it is a foreign amount ("12.50").
    const bool wonAfter = amount.end < text.size() && text[amount.end] == u'원';
    if (!foreign && !wonAfter && amountMark.find(u'원') == std::u16string::npos &&
        text.substr(amount.begin, amount.end - amount.begin).find(u'.') != std::u16string::npos)
        foreign = true;

    const std::u16string shopMark = trimmed(preparedText(example.shopText));
    if (shopMark.empty())
        return TeachProblem::ShopEmpty;
    // The ends are trimmed already, so a line end found here lies inside the marked name.
    if (shopMark.find(u'\n') != std::u16string::npos)
        return TeachProblem::ShopAcrossLines;
    const std::optional<Span> shop = shopSpan(text, shopMark, amount);
    if (!shop)
        return TeachProblem::ShopNotInText;

    TaughtLayout built;
    built.name = layoutName;
    built.senderFamily = family;
    built.cardType = example.cardType;
    built.cancellation = example.cancellation;
    built.foreignAmount = foreign;
    built.pieces = cutPieces(text, amount, *shop);

    // A trial run on the example itself: only whether it matches counts, and what was read into
    // payment is dropped.
    TaughtPayment payment;
    if (!matchLayout(built, text, payment))
        return TeachProblem::NotReadable;
    if (fixedLetters(built.pieces) < kLeastFixedLetters)
        return TeachProblem::TooGeneral;
    if (const TeachProblem probes = tryOnProbes(built); probes != TeachProblem::None)
        return probes;
    layout = std::move(built);
    return TeachProblem::None;
}

// Comparing the sender family first saves preparing the texts of other senders. A text that
// matches but is a notice or a refusal is left out.
std::vector<std::size_t> textsTakenBy(const TaughtLayout& layout, std::span<const SenderText> texts)
{
    std::vector<std::size_t> taken;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (senderFamilyKey(texts[i].sender) != layout.senderFamily)
            continue;
        const std::u16string text = preparedText(texts[i].text);
        TaughtPayment payment;
        if (matchLayout(layout, text, payment) && textSigns(text).verdict == Rejection::None)
            taken.push_back(i);
    }
    return taken;
}
