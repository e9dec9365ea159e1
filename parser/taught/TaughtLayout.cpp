// Reading a text through a layout's pieces, and a layout's data. The matcher walks the pieces in
// order; only the shop and a masked part have a choice of length (shortest first), so the walk
// backtracks over those alone, and a step budget keeps a crafted text from making it slow.

#include "parser/taught/TaughtLayout.h"

#include "parser/taught/LayoutText.h"
#include "platform/DebugTrace.h"
#include "platform/TextConvert.h"

#include <nlohmann/json.hpp>

#include <array>
#include <utility>

namespace {

using taught::isBlank;

struct PieceName {
    PieceKind kind;
    const char* data;        // in the stored data
    std::u16string_view shown; // in the pattern a person reads
};

// The rows stand in the order of PieceKind, because nameOf uses the kind's value as the index; a
// row out of place would store one kind under another's name.
constexpr std::array<PieceName, 9> kPieceNames{{
    {PieceKind::Fixed, "fixed", u""},
    {PieceKind::Blank, "blank", u" "},
    {PieceKind::Amount, "amount", u"{금액}"},
    {PieceKind::Shop, "shop", u"{가맹점}"},
    {PieceKind::Date, "date", u"{날짜}"},
    {PieceKind::Time, "time", u"{시각}"},
    {PieceKind::Digits, "digits", u"{숫자}"},
    {PieceKind::Masked, "masked", u"{마스킹}"},
    {PieceKind::Nickname, "nickname", u"{별칭}"},
}};

const PieceName& nameOf(PieceKind kind)
{
    return kPieceNames[static_cast<std::size_t>(kind)];
}

// Enough for any real text: a body holds at most 199 characters and a layout a few dozen pieces.
constexpr int kStepBudget = 20000;

// Walks pieces and text together by recursion: from() places one piece and calls itself for the
// next, so true means that everything after it fitted too. The pieces are held by reference and
// the text as a view, so both must outlive the matcher.
class Matcher {
public:
    Matcher(const TaughtLayout& layout, std::u16string_view text) : pieces_(layout.pieces), text_(text) {}

    bool run() { return from(0, 0); }

    // Views into the text. Each new attempt overwrites them, so they can be relied on only after
    // run() gave true.
    std::u16string_view amount, shop, date, time;

private:
    bool from(std::size_t piece, std::size_t pos)
    {
        // The count is not reset on the way back, so once the budget is spent each further attempt
        // fails at once and the text counts as no match.
        if (++steps_ > kStepBudget)
            return false;
        // Text left over after the last piece is a mismatch, which sends the walk back to try a
        // longer shop, masked part or nickname.
        if (piece == pieces_.size())
            return pos == text_.size();
        const LayoutPiece& current = pieces_[piece];
        switch (current.kind) {
        case PieceKind::Fixed:
            return text_.substr(pos).starts_with(current.fixed) && from(piece + 1, pos + current.fixed.size());
        case PieceKind::Blank: {
            // The whole run of blanks is taken at once: one blank in the example also fits several
            // in the text, but not none.
            std::size_t end = pos;
            while (end < text_.size() && isBlank(text_[end]))
                ++end;
            return end > pos && from(piece + 1, end);
        }
        case PieceKind::Amount:
            return fixedLength(piece, pos, taught::numberLength(text_, pos), amount);
        case PieceKind::Digits: {
            // The number has to be there but is kept nowhere, so a balance or a total does not
            // replace the marked amount.
            std::u16string_view ignored;
            return fixedLength(piece, pos, taught::numberLength(text_, pos), ignored);
        }
        case PieceKind::Date:
            return fixedLength(piece, pos, taught::dateLength(text_, pos), date);
        case PieceKind::Time:
            return fixedLength(piece, pos, taught::timeLength(text_, pos), time);
        case PieceKind::Shop:
            return shopFrom(piece, pos);
        case PieceKind::Masked:
            return maskedFrom(piece, pos);
        case PieceKind::Nickname:
            return wordFrom(piece, pos);
        }
        return false;
    }

    bool fixedLength(std::size_t piece, std::size_t pos, std::size_t length, std::u16string_view& part)
    {
        // Length 0 means that no such part begins here. Going on would let an empty amount or date
        // pass as found.
        if (length == 0)
            return false;
        part = text_.substr(pos, length);
        return from(piece + 1, pos + length);
    }

    // One line's characters, beginning and ending with no blank, shortest first.
    bool shopFrom(std::size_t piece, std::size_t pos)
    {
        if (pos >= text_.size() || isBlank(text_[pos]))
            return false;
        // With shop, blank, amount and "원" on "스타벅스 역삼점 3,000원", the try "스타벅스" fails because no
        // number follows its blank; the loop goes on until "스타벅스 역삼점", after which the rest fits.
        for (std::size_t end = pos + 1; end <= text_.size() && text_[end - 1] != u'\n'; ++end) {
            if (text_[end - 1] == u' ')
                continue;
            shop = text_.substr(pos, end - pos);
            if (from(piece + 1, end))
                return true;
        }
        return false;
    }

    // Characters without a blank that hold a "*", shortest first.
    bool maskedFrom(std::size_t piece, std::size_t pos)
    {
        bool masked = false;
        // For "홍*동님" followed by the fixed word "님", "홍" is not tried as it has no "*" yet, "홍*"
        // fails on "동", and "홍*동" fits.
        for (std::size_t end = pos + 1; end <= text_.size() && !isBlank(text_[end - 1]); ++end) {
            masked = masked || text_[end - 1] == u'*';
            if (masked && from(piece + 1, end))
                return true;
        }
        return false;
    }

    // Characters without a blank, at least one, shortest first.
    bool wordFrom(std::size_t piece, std::size_t pos)
    {
        // A nickname before a blank grows to the whole word: "여행통장" fits at the fourth try, since
        // the blank piece fails after each shorter one.
        for (std::size_t end = pos + 1; end <= text_.size() && !isBlank(text_[end - 1]); ++end)
            if (from(piece + 1, end))
                return true;
        return false;
    }

    const std::vector<LayoutPiece>& pieces_;
    std::u16string_view text_;
    int steps_ = 0;
};

} // namespace

bool matchLayout(const TaughtLayout& layout, std::u16string_view text, TaughtPayment& payment)
{
    Matcher matcher(layout, text);
    if (!matcher.run())
        return false;
    // The number must be readable for a foreign amount too, although 0 is then stored. The payment
    // is written only after both checks, so a failed layout leaves it as it was for the next one.
    std::int32_t amount = 0;
    if (!taught::numberValue(matcher.amount, amount))
        return false;
    payment.amount = layout.foreignAmount ? 0 : amount;
    payment.amountText = std::u16string(matcher.amount);
    payment.shop = std::u16string(matcher.shop);
    payment.date = std::u16string(matcher.date);
    payment.time = std::u16string(matcher.time);
    payment.cardType = layout.cardType;
    payment.cancellation = layout.cancellation;
    return true;
}

std::u16string layoutData(const TaughtLayout& layout)
{
    nlohmann::json pieces = nlohmann::json::array();
    for (const LayoutPiece& piece : layout.pieces) {
        // Each piece is an array led by its kind, such as ["fixed","승인"] or ["amount"]; only fixed
        // words carry a second element.
        nlohmann::json entry = nlohmann::json::array({nameOf(piece.kind).data});
        if (piece.kind == PieceKind::Fixed)
            entry.push_back(toUtf8(piece.fixed));
        pieces.push_back(std::move(entry));
    }
    // Name, sender family, card type and cancellation are not part of this data, and
    // layoutFromData leaves them untouched.
    const nlohmann::json data = {{"version", 1}, {"foreignAmount", layout.foreignAmount}, {"pieces", pieces}};
    return toUtf16(data.dump());
}

bool layoutFromData(std::u16string_view data, TaughtLayout& layout)
{
    const nlohmann::json json = nlohmann::json::parse(toUtf8(data), nullptr, /*allow_exceptions=*/false);
    // The order matters: value() needs an object, and reading "pieces" from a constant object
    // needs the key to exist.
    if (json.is_discarded() || !json.is_object() || json.value("version", 0) != 1 || !json.contains("pieces") ||
        !json["pieces"].is_array())
        return false;
    std::vector<LayoutPiece> pieces;
    bool hasAmount = false, hasShop = false;
    for (const nlohmann::json& entry : json["pieces"]) {
        if (!entry.is_array() || entry.empty() || !entry[0].is_string())
            return false;
        const std::string kind = entry[0].get<std::string>();
        const auto named = std::find_if(kPieceNames.begin(), kPieceNames.end(),
                                        [&](const PieceName& name) { return kind == name.data; });
        // An unknown kind refuses the whole layout; leaving the piece out would give a layout that
        // matches other texts.
        if (named == kPieceNames.end())
            return false;
        LayoutPiece piece{named->kind, {}};
        if (piece.kind == PieceKind::Fixed) {
            // Empty fixed words would fit at any place and so check nothing.
            if (entry.size() != 2 || !entry[1].is_string() || entry[1].get<std::string>().empty())
                return false;
            piece.fixed = toUtf16(entry[1].get<std::string>());
        }
        hasAmount = hasAmount || piece.kind == PieceKind::Amount;
        hasShop = hasShop || piece.kind == PieceKind::Shop;
        pieces.push_back(std::move(piece));
    }
    // Without these two pieces a match would have no amount to read or no shop to name.
    if (!hasAmount || !hasShop)
        return false;
    // A missing or non-boolean flag counts as won. The layout is changed only from here on, so
    // refused data leaves it whole.
    const auto foreign = json.find("foreignAmount");
    layout.foreignAmount = foreign != json.end() && foreign->is_boolean() && foreign->get<bool>();
    layout.pieces = std::move(pieces);
    return true;
}

std::u16string layoutPattern(const TaughtLayout& layout)
{
    std::u16string pattern;
    // Fixed "승인", blank, amount, fixed "원", blank and shop read as "승인 {금액}원 {가맹점}".
    for (const LayoutPiece& piece : layout.pieces)
        pattern += piece.kind == PieceKind::Fixed ? std::u16string_view(piece.fixed) : nameOf(piece.kind).shown;
    return pattern;
}
