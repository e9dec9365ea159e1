#include "parser/taught/TaughtLayouts.h"

#include "parser/CardSmsParser.h"
#include "parser/current/ApprovalText.h"
#include "parser/current/IssuerFamily.h"
#include "parser/current/RuleText.h"
#include "parser/taught/LayoutText.h"
#include "parser/taught/SenderFamilyKey.h"
#include "platform/FixedText.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

// The runs of syllables in the layout's fixed words, longest first. Today's clean-up leaves
// syllables as they are, so a body that lacks one of them cannot be of the layout: a few searches of
// the body as received reject it before it is cleaned.
std::vector<std::u16string> syllableRuns(const TaughtLayout& layout)
{
    std::vector<std::u16string> runs;
    for (const LayoutPiece& piece : layout.pieces) {
        if (piece.kind != PieceKind::Fixed)
            continue;
        std::size_t begin = 0;
        for (std::size_t i = 0; i <= piece.fixed.size(); ++i) {
            if (i < piece.fixed.size() && taught::isHangul(piece.fixed[i]))
                continue;
            if (i - begin >= 2)
                runs.push_back(piece.fixed.substr(begin, i - begin));
            begin = i + 1;
        }
    }
    std::stable_sort(runs.begin(), runs.end(), [](const std::u16string& a, const std::u16string& b) { return a.size() > b.size(); });
    return runs;
}

// The pairs of neighbouring syllables a body holds, as bits of a small hashed set: one pass over the
// body, after which every layout of the family is asked for its pairs at the cost of a bit test
// each, and only a layout whose pairs are all there searches the body for its runs.
class SyllablePairs {
public:
    explicit SyllablePairs(std::u16string_view body)
    {
        for (std::size_t i = 1; i < body.size(); ++i)
            if (taught::isHangul(body[i - 1]) && taught::isHangul(body[i]))
                set(pairKey(body[i - 1], body[i]));
    }
    static std::uint32_t pairKey(char16_t first, char16_t second)
    {
        return (static_cast<std::uint32_t>(first) * 31u + second) % kBits;
    }
    bool has(std::uint32_t key) const { return (bits_[key / 64] >> (key % 64) & 1) != 0; }

private:
    static constexpr std::uint32_t kBits = 1024;
    void set(std::uint32_t key) { bits_[key / 64] |= std::uint64_t{1} << (key % 64); }
    std::array<std::uint64_t, kBits / 64> bits_{};
};

std::vector<std::uint32_t> pairKeysOf(const std::vector<std::u16string>& runs)
{
    std::vector<std::uint32_t> keys;
    for (const std::u16string& run : runs)
        for (std::size_t i = 1; i < run.size(); ++i)
            keys.push_back(SyllablePairs::pairKey(run[i - 1], run[i]));
    return keys;
}

bool holdsAll(std::u16string_view body, const std::vector<std::u16string>& runs)
{
    for (const std::u16string& run : runs)
        if (body.find(run) == std::u16string_view::npos)
            return false;
    return true;
}

// The shop as the body writes it. The clean-up puts a blank between a bracket and a word glued to it
// ("씨유(CU)삼성백암점" reads as "씨유(CU) 삼성백암점"); the body's own form is kept when it holds the
// shop with such a blank left out.
void shopAsWritten(std::u16string_view body, std::u16string& shop)
{
    if (body.find(shop) != std::u16string_view::npos)
        return;
    for (std::size_t blank = shop.find(u' '); blank != std::u16string::npos; blank = shop.find(u' ', blank + 1)) {
        std::u16string joined = shop;
        joined.erase(blank, 1);
        if (body.find(joined) != std::u16string_view::npos) {
            shop = std::move(joined);
            return;
        }
    }
}

// A cancellation word that the shop's piece took in at its end ("스타벅스 역삼점 취소") is no part of
// the shop.
void dropCancellationWord(std::u16string& shop)
{
    const std::size_t blank = shop.find_last_of(u" \n");
    if (blank == std::u16string::npos || shop.find(u"취소", blank) == std::u16string::npos)
        return;
    const TextSigns last = textSigns(std::u16string_view(shop).substr(blank + 1));
    if (last.cancellation)
        shop.erase(blank);
}

} // namespace

void TaughtLayouts::add(TaughtLayout layout)
{
    std::vector<std::u16string> runs = syllableRuns(layout);
    std::vector<std::uint32_t> pairs = pairKeysOf(runs);
    const std::u16string& key = layout.senderFamily;
    const std::optional<std::uint64_t> number = familyKeyNumber(key);
    std::size_t family = families_.size();
    if (number) {
        const auto [found, added] = byNumber_.try_emplace(*number, family);
        family = found->second;
        // A known issuer's layout reads the texts of every number of the issuer.
        if (added)
            if (const IssuerFamily* issuer = familyForSender(key))
                for (const std::u16string_view other : issuer->senders)
                    if (const std::optional<std::uint64_t> otherNumber = familyKeyNumber(other);
                        otherNumber && familyForSender(other) == issuer)
                        byNumber_.try_emplace(*otherNumber, family);
    } else {
        family = byName_.try_emplace(key, family).first->second;
    }
    if (family == families_.size())
        families_.emplace_back();
    families_[family].layouts.push_back({std::move(layout), std::move(runs), std::move(pairs)});
    ++count_;
}

const TaughtLayouts::Family* TaughtLayouts::familyOf(std::u16string_view sender) const
{
    if (count_ == 0)
        return nullptr;
    if (const std::optional<std::uint64_t> number = senderNumber(sender)) {
        const auto family = byNumber_.find(*number);
        return family == byNumber_.end() ? nullptr : &families_[family->second];
    }
    if (byName_.empty())
        return nullptr;
    const auto family = byName_.find(senderFamilyKey(sender));
    return family == byName_.end() ? nullptr : &families_[family->second];
}

const TaughtLayout* TaughtLayouts::find(std::u16string_view sender, std::u16string_view body,
                                        TaughtPayment& payment) const
{
    const Family* family = familyOf(sender);
    return family ? findIn(*family, body, nullptr, payment) : nullptr;
}

const TaughtLayout* TaughtLayouts::findIn(const Family& family, std::u16string_view body,
                                          const ReceivedMessage* message, TaughtPayment& payment) const
{
    // An RCS message kept as its JSON may escape its syllables: every layout is tried on it.
    const bool json = !body.empty() && body.front() == u'{';
    const SyllablePairs pairs(json ? std::u16string_view() : body);
    std::u16string prepared;
    std::optional<std::u16string_view> text;
    for (const Compiled& compiled : family.layouts) {
        // A layout without syllables in its fixed words is tried on every text of its family.
        if (!json && (!std::all_of(compiled.pairs.begin(), compiled.pairs.end(),
                                   [&](std::uint32_t key) { return pairs.has(key); }) ||
                      !holdsAll(body, compiled.runs)))
            continue;
        if (!text) {
            if (message) {
                text = ruleTextOf(*message).cleaned();
            } else {
                prepared = taught::preparedText(body);
                text = prepared;
            }
        }
        if (!matchLayout(compiled.layout, *text, payment))
            continue;
        // The built-in rules' notices, refusals and account texts stay what they are, whatever a
        // layout says; and a cancellation word makes the text a cancellation, whatever the example
        // was ("스타벅스 역삼점 취소", "[승인취소] …", "결제취소 …").
        const TextSigns signs = textSigns(*text);
        if (signs.verdict != Rejection::None)
            return nullptr;
        if (signs.cancellation) {
            payment.cancellation = true;
            dropCancellationWord(payment.shop);
        }
        shopAsWritten(body, payment.shop);
        return &compiled.layout;
    }
    return nullptr;
}

bool TaughtLayouts::parseTaught(const ReceivedMessage& message, ExpenseRecord& record, std::u16string& layoutName) const
{
    // The sender first: most texts come from a number without layouts, and their body is not read.
    const Family* family = familyOf(message.sender());
    if (!family)
        return false;
    TaughtPayment payment;
    const TaughtLayout* layout = findIn(*family, message.body(), &message, payment);
    if (!layout)
        return false;
    setApprovalFields(record, payment.cardType, message);
    if (payment.cancellation)
        record.expenseType = kExpenseCancellation;
    record.amount = payment.cancellation ? -payment.amount : payment.amount;
    copyText(record.storeName, payment.shop);
    layoutName = layout->name;
    return true;
}
