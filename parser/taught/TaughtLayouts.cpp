#include "parser/taught/TaughtLayouts.h"

#include "parser/CardSmsParser.h"
#include "parser/current/ApprovalText.h"
#include "parser/taught/LayoutText.h"
#include "parser/taught/SenderFamilyKey.h"
#include "platform/FixedText.h"

namespace {

// The longest run of syllables in the layout's fixed words. Today's clean-up leaves syllables as
// they are, so a body without this run cannot be of the layout: one search of the body as received
// rejects it before it is cleaned.
std::u16string longestSyllableRun(const TaughtLayout& layout)
{
    std::u16string longest;
    for (const LayoutPiece& piece : layout.pieces) {
        if (piece.kind != PieceKind::Fixed)
            continue;
        std::size_t begin = 0;
        for (std::size_t i = 0; i <= piece.fixed.size(); ++i) {
            if (i < piece.fixed.size() && taught::isHangul(piece.fixed[i]))
                continue;
            if (i - begin > longest.size())
                longest = piece.fixed.substr(begin, i - begin);
            begin = i + 1;
        }
    }
    return longest;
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

} // namespace

void TaughtLayouts::add(TaughtLayout layout)
{
    std::u16string key = longestSyllableRun(layout);
    std::vector<Compiled>& family = byFamily_[layout.senderFamily];
    family.push_back({std::move(layout), std::move(key)});
    ++count_;
}

const TaughtLayout* TaughtLayouts::find(std::u16string_view sender, std::u16string_view body,
                                        TaughtPayment& payment) const
{
    if (count_ == 0)
        return nullptr;
    const auto family = byFamily_.find(senderFamilyKey(sender));
    if (family == byFamily_.end())
        return nullptr;
    // An RCS message kept as its JSON may escape its syllables: it is always cleaned.
    const bool json = !body.empty() && body.front() == u'{';
    std::u16string text;
    bool prepared = false;
    for (const Compiled& compiled : family->second) {
        if (!json && !compiled.key.empty() && body.find(compiled.key) == std::u16string_view::npos)
            continue;
        if (!prepared) {
            text = taught::preparedText(body);
            prepared = true;
        }
        if (!matchLayout(compiled.layout, text, payment))
            continue;
        // The built-in rules' notices and refusals stay what they are, whatever a layout says.
        if (textSigns(text).verdict != Rejection::None)
            return nullptr;
        shopAsWritten(body, payment.shop);
        return &compiled.layout;
    }
    return nullptr;
}

bool TaughtLayouts::parseTaught(const StoredMessage& message, ExpenseRecord& record, std::u16string& layoutName) const
{
    TaughtPayment payment;
    const TaughtLayout* layout = find(textOf(message.sender), textOf(message.body), payment);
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
