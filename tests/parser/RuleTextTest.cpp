// The text as today's rules read it is worked out once per message and is the same text for every
// reader: today's recognizer, the taught layouts and the look of an unrecognised text.

#include "parser/CardSmsParser.h"
#include "parser/current/CurrentFormatParser.h"
#include "parser/current/RuleText.h"
#include "parser/taught/LayoutText.h"
#include "parser/taught/SpendingLook.h"
#include "platform/FixedText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    const char* name;
    std::u16string_view sender;
    std::u16string_view body;
    std::optional<std::u16string> rcs;
    std::u16string_view cleaned;
};

const Case kCases[] = {
    {"a sending mark and a glued amount", u"15881688", u"[Web발신]\r\nKB국민카드1*2*승인\r\n홍*동님\r\n12,000원(일시불)10/05",
     std::nullopt, u"KB국민카드1*2*승인\n홍*동님\n12,000원 (일시불) 10/05"},
    {"an RCS message kept as its JSON", u"15991111",
     u"{\"title\":\"하나카드 승인\",\"description\":\"[Web발신]\\n하나1*8*승인 홍*동 5,000원\"}",
     u"하나카드 승인\n[Web발신]\n하나1*8*승인 홍*동 5,000원", u"하나카드 승인\n[Web발신]\n하나1*8*승인 홍*동 5,000원"},
    {"a forward mark at the end", u"15881788", u"삼성1234승인 5,000원 이마트[FW]", std::nullopt,
     u"삼성1234승인 5,000원 이마트"},
};

} // namespace

TEST(RuleTextTest, OneTextForEveryReaderWorkedOutOnce)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        StoredMessage record{};
        copyText(record.sender, c.sender);
        copyText(record.body, c.body);
        const ReceivedMessage message(record);
        const RuleText& text = ruleTextOf(message);
        EXPECT_EQ(text.rcs, c.rcs);
        EXPECT_EQ(text.cleaned(), c.cleaned);
        // A text that is no received message (a taught example) is read the same way.
        EXPECT_EQ(taught::preparedText(c.body), text.cleaned());
        EXPECT_EQ(ruleTextOfBody(c.body).rcs, text.rcs);

        // The readers after the first take the kept text: it is not worked out again.
        ExpenseRecord scratch{};
        parseCurrentFormat(message, scratch, nullptr, /*quiet=*/true);
        looksLikeSpending(message);
        EXPECT_EQ(&ruleTextOf(message), &text);
        EXPECT_EQ(ruleTextOf(message).cleaned(), c.cleaned);
    }
}
