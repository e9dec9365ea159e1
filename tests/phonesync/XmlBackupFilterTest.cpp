// The pass over the backup's bytes before the XML reader: surrogate references joined, attachment
// values dropped, everything else untouched, however the bytes are cut into pieces.

#include "phonesync/XmlBackupFilter.h"

#include <gtest/gtest.h>

namespace {

// Runs one fresh filter over the input and gathers all output in one string. pieceSize must be
// above zero or the loop never advances; substr shortens the last piece by itself.
std::string filtered(std::string_view input, std::size_t pieceSize)
{
    XmlBackupFilter filter;
    std::string out;
    for (std::size_t at = 0; at < input.size(); at += pieceSize)
        filter.feed(input.substr(at, pieceSize), out);
    // Input can end while a reference is still undecided, as in "&#553", so the result is complete
    // only after this call.
    filter.finish(out);
    return out;
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct FilterCase {
    const char* name;
    std::string input;
    std::string output;
};

// Worked example: 55357 is 0xD83D and 56832 is 0xDE00, so the pair gives 0x10000 + (0x3D << 10) +
// 0x200 = 0x1F600, in UTF-8 F0 9F 98 80. A half without its partner becomes U+FFFD, EF BF BD.
// 0x10000D83D would look like a first half if it were cut to 32 bits, so it must pass unchanged.
// The literal before "b" is split because the hex escape would otherwise take the b as a digit.
const FilterCase kCases[] = {
    {"PairInAnAttribute", "<sms body=\"a&#55357;&#56832;b\"/>", "<sms body=\"a\xF0\x9F\x98\x80" "b\"/>"},
    {"PairInHex", "<t>&#xD83D;&#xDCB3;</t>", "<t>\xF0\x9F\x92\xB3</t>"},
    {"PairInText", "<t>x&#55357;&#56832;</t>", "<t>x\xF0\x9F\x98\x80</t>"},
    {"LoneFirstHalfBeforeText", "<t>&#55357;x</t>", "<t>\xEF\xBF\xBDx</t>"},
    {"LoneFirstHalfAtTheEndOfAValue", "<t a=\"&#55357;\"/>", "<t a=\"\xEF\xBF\xBD\"/>"},
    {"LoneSecondHalf", "<t>&#56832;</t>", "<t>\xEF\xBF\xBD</t>"},
    {"TwoFirstHalves", "<t>&#55357;&#55357;&#56832;</t>", "<t>\xEF\xBF\xBD\xF0\x9F\x98\x80</t>"},
    {"FirstHalfThenAnotherReference", "<t>&#55357;&#65;&amp;</t>", "<t>\xEF\xBF\xBD&#65;&amp;</t>"},
    {"FirstHalfThenAnEntity", "<t>&#55357;&amp;</t>", "<t>\xEF\xBF\xBD&amp;</t>"},
    {"OtherReferencesUntouched", "<t a=\"&#10;&#x41;&lt;&#\">&#1114111;&#99999999999;</t>",
     "<t a=\"&#10;&#x41;&lt;&#\">&#1114111;&#99999999999;</t>"},
    {"ReferencePastTheLastCharacterIsNoHalf", "<t>&#x10000D83D;&#xDE00;</t>", "<t>&#x10000D83D;\xEF\xBF\xBD</t>"},
    {"FirstHalfAtTheDocumentsEnd", "<t>&#55357;", "<t>\xEF\xBF\xBD"},
    {"UnfinishedReferenceAtTheDocumentsEnd", "<t>&#553", "<t>&#553"},
    {"AttachmentDroppedLineBreaksKept", "<part ct=\"image/png\" data=\"QUJD\nREVG&#10;\" text=\"&#55357;&#56832;\"/>",
     "<part ct=\"image/png\" data=\"\n\" text=\"\xF0\x9F\x98\x80\"/>"},
    {"AttachmentInSingleQuotes", "<part data='a\"b'/>", "<part data=''/>"},
    {"DataOfAnotherElementKept", "<sms data=\"keep\"/><part metadata=\"keep\"/>",
     "<sms data=\"keep\"/><part metadata=\"keep\"/>"},
    {"TagsInCommentsAndCdataAreNotTags",
     "<!-- <part data=\" --><![CDATA[<part data=\"x\">]]><part data=\"gone\"/>",
     "<!-- <part data=\" --><![CDATA[<part data=\"x\">]]><part data=\"\"/>"},
    {"DeclarationAndInstructionPassThrough", "<?xml version='1.0'?><!DOCTYPE a><a/>",
     "<?xml version='1.0'?><!DOCTYPE a><a/>"},
};

class XmlBackupFilterCases : public ::testing::TestWithParam<FilterCase> {};

TEST_P(XmlBackupFilterCases, GiveTheSameOutputInAnyPieces)
{
    const FilterCase& row = GetParam();
    // Size 1 puts a cut between every two bytes, and the last size feeds the whole input at once.
    for (std::size_t pieceSize = 1; pieceSize <= row.input.size(); ++pieceSize)
        EXPECT_EQ(filtered(row.input, pieceSize), row.output) << "pieces of " << pieceSize;
}

// A value over the limit is dropped as it streams (its line breaks kept) and its tag marked once;
// a value at the limit passes whole.
TEST(XmlBackupFilter, ValuesOverTheLimitAreDroppedAndMarked)
{
    const std::string atLimit(XmlBackupFilter::kLongestValue, 'a');
    // Two characters over the limit; of the whole value only the line break may come out.
    const std::string over = std::string(XmlBackupFilter::kLongestValue, 'b') + "\nb";
    const std::string input = "<sms a=\"" + atLimit + "\" body=\"" + over + "\" address=\"" + over + "\"/><sms body=\"x\"/>";
    // Both body and address are dropped, yet the mark appears once, after the first of them. The
    // second element has no mark, so the state must not carry over from tag to tag.
    const std::string expected = "<sms a=\"" + atLimit + "\" body=\"\n\" quillet-too-long=\"1\" address=\"\n\"/><sms body=\"x\"/>";
    for (const std::size_t piece : {std::size_t{1000}, std::size_t{65536}, input.size()})
        EXPECT_EQ(filtered(input, piece), expected) << "pieces of " << piece;
}

// Names each test after its row, so a failure shows the case and not just an index.
INSTANTIATE_TEST_SUITE_P(Rows, XmlBackupFilterCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
