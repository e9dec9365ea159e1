#pragma once
// A streaming pass over the bytes of an Android backup before the XML reader sees them. It does two
// things that the reader cannot:
//
// - The backup app writes a character outside the Basic Multilingual Plane as two numeric
//   references to its UTF-16 halves ("&#55357;&#56832;"), which XML forbids and every strict reader
//   refuses. Such a pair becomes the UTF-8 of the one character; a half without its partner becomes
//   U+FFFD. Every other reference is left as it is, for the reader to resolve or refuse.
// - The value of a `data` attribute of a `<part>` element (an MMS attachment in base64, megabytes
//   for a photo) is dropped as it streams past, so that no attachment is ever held in memory:
//   the reader sees `data=""`. Its line breaks are kept, so that line numbers stay true.
//
// - Any other attribute value longer than `kLongestValue` bytes (a message text no card issuer sends,
//   or a hostile file) is dropped the same way once it passes that length, and the start tag gets
//   the attribute `quillet-too-long="1"` after it, so that the reader can count the message as too
//   long. The filter holds at most that much of a value: no value is ever held whole, and the
//   reader never sees a tag that large.
//
// It knows just enough of XML's lexical shape for this (tags, quoted attribute values, comments,
// CDATA sections, processing instructions); it checks nothing: that is the reader's job. Line
// numbers of the output are those of the input; a column after a joined pair or a dropped value is
// counted in the output.

#include "phonesync/BackupMessage.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class XmlBackupFilter {
public:
    static constexpr std::size_t kLongestValue = kLongestMessageText;
    static constexpr const char* kTooLongAttribute = "quillet-too-long";

    // Appends the filtered form of the next piece of the document to `out`. Bytes that may belong
    // to a reference continued in the next piece are held back.
    void feed(std::string_view input, std::string& out);
    // The document has ended: appends what was held back.
    void finish(std::string& out);

private:
    enum class State { text, tagName, tag, value, droppedValue, markup, comment, cdata, instruction, declaration };
    enum class Reference { none, ampersand, hash, decimal, hex };

    bool takeRun(std::string_view input, std::size_t& at, std::string& out);
    void takeTagRun(std::string_view input, std::size_t& at, std::string& out);
    void take(char c, std::string& out);
    void takeInTag(char c, std::string& out);
    void takeInMarkup(char c, std::string& out);
    void takeContent(char c, std::string& out); // text or an attribute value: references apply
    void endContent(std::string& out);
    bool continueReference(char c);
    void completeReference(std::string& out);
    void abandonReference(std::string& out);
    void flushHalf(std::string& out);
    void dropTooLongValue(std::string& out);

    State state_ = State::text;
    std::string element_;   // name of the element whose start tag is being read (its first 16 bytes)
    std::string attribute_; // name of the attribute being read in it (its first 16 bytes)
    bool inName_ = false;
    char quote_ = 0;
    std::string value_;         // the attribute value being read, up to kLongestValue bytes
    std::size_t valueBytes_ = 0; // bytes of the input in it
    bool tooLong_ = false;       // the value being dropped is dropped for its length
    bool markedTooLong_ = false; // the tag has its too-long mark
    std::string markup_;    // the first bytes after "<!", to tell a comment from a CDATA section
    char last_[2] = {0, 0}; // the two bytes before, to find the end of a comment, CDATA or instruction

    Reference reference_ = Reference::none;
    std::string held_;             // the reference read so far, from its '&'
    std::uint32_t pendingHigh_ = 0; // a first half waiting for its second
};
