/*
 * Filters an XML backup as it streams through in chunks, which may be cut at any byte, so all
 * progress is kept in members between calls of feed. It empties the `data` values of `part`
 * elements and values over kLongestValue, keeping their line breaks, and joins surrogate halves
 * written as two numeric references into one UTF-8 character. feed moves long stretches with
 * takeRun and gives the bytes that may change the state to take, which passes them on by state.
 * finish must be called after the last chunk, to write out what is still held back.
 */
#include "phonesync/XmlBackupFilter.h"

#include "platform/TextConvert.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace {

// Longer than "part" and "data", the names that are compared, so a name cut at this length cannot
// be mistaken for either.
constexpr std::size_t kNameBytes = 16;
constexpr std::size_t kReferenceDigits = 10;
constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD
constexpr std::string_view kTooLongMark = " quillet-too-long=\"1\"";

// The halves of a UTF-16 surrogate pair: a high one and then a low one stand for a character past
// U+FFFF, and neither is a character alone.
bool isHigh(unsigned long long value) { return value >= 0xD800 && value <= 0xDBFF; }
bool isLow(unsigned long long value) { return value >= 0xDC00 && value <= 0xDFFF; }

// Byte classes, looked up instead of tested: the filter passes over every byte of every tag.
enum ByteClass : std::uint8_t { kNameByte = 1, kEndsTagRun = 2 };

constexpr std::array<std::uint8_t, 256> kByteClasses = [] {
    std::array<std::uint8_t, 256> classes{};
    for (int b = 0; b < 256; ++b) {
        // Bytes from 0x80 up belong to multi-byte UTF-8 characters, which a name may contain.
        const bool name = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '_' ||
                          b == '-' || b == '.' || b == ':' || b >= 0x80;
        const bool endsRun = b == '"' || b == '\'' || b == '>';
        classes[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>((name ? kNameByte : 0) | (endsRun ? kEndsTagRun : 0));
    }
    return classes;
}();

bool hasClass(char c, ByteClass byteClass)
{
    // A plain char may be negative, so it is made unsigned before it serves as an index.
    return (kByteClasses[static_cast<unsigned char>(c)] & byteClass) != 0;
}

bool isNameByte(char c) { return hasClass(c, kNameByte); }

// The line breaks in [from, to): few or none in an attachment's base64, so found by search.
std::size_t countLineBreaks(const char* from, const char* to)
{
    std::size_t count = 0;
    while (from < to) {
        const auto* found = static_cast<const char*>(std::memchr(from, '\n', static_cast<std::size_t>(to - from)));
        if (!found)
            break;
        ++count;
        from = found + 1;
    }
    return count;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

void appendCapped(std::string& name, char c)
{
    if (name.size() < kNameBytes)
        name.push_back(c);
}

} // namespace

void XmlBackupFilter::feed(std::string_view input, std::string& out)
{
    out.reserve(out.size() + input.size());
    std::size_t at = 0;
    while (at < input.size()) {
        if (state_ == State::droppedValue) {
            // An attachment is most of a backup's bytes: skipped in one search, its line breaks kept.
            const std::size_t end = std::min(input.find(quote_, at), input.size());
            out.append(countLineBreaks(input.data() + at, input.data() + end), '\n');
            at = end;
            if (at == input.size())
                break;
        }
        // Runs are copied without looking at references, so they wait until no reference is open
        // and no high half is pending. After a run, `at` stands on a byte that take must judge,
        // unless the input is used up.
        if (reference_ == Reference::none && pendingHigh_ == 0 && takeRun(input, at, out) && at == input.size())
            break;
        take(input[at++], out);
    }
}

// The first of the two bytes in [from, to), or `to`: two vectorised searches instead of a test per byte.
std::size_t firstOf(std::string_view input, std::size_t from, std::size_t to, char one, char other)
{
    const char* begin = input.data() + from;
    const auto* a = static_cast<const char*>(std::memchr(begin, one, to - from));
    const std::size_t end = a ? static_cast<std::size_t>(a - input.data()) : to;
    // This search ends at the first one's hit, so whatever it finds is the nearer of the two.
    const auto* b = static_cast<const char*>(std::memchr(begin, other, end - from));
    return b ? static_cast<std::size_t>(b - input.data()) : end;
}

bool XmlBackupFilter::takeRun(std::string_view input, std::size_t& at, std::string& out)
{
    // Most bytes of a message or a text between tags mean nothing to the filter: they are copied
    // in runs, up to the next byte that may (a quote, '&', '<'; a value's limit).
    if (state_ == State::value) {
        // With no room left the run is empty and the next byte goes to take: a quote there ends a
        // value of exactly the limit, anything else makes the value too long.
        const std::size_t room = kLongestValue - std::min(valueBytes_, kLongestValue);
        const std::size_t limit = std::min(input.size(), at + room);
        const std::size_t end = firstOf(input, at, limit, quote_, '&');
        value_.append(input.data() + at, end - at);
        valueBytes_ += end - at;
        at = end;
        return true;
    }
    if (state_ == State::text) {
        const std::size_t end = firstOf(input, at, input.size(), '<', '&');
        out.append(input.data() + at, end - at);
        at = end;
        return true;
    }
    if (state_ == State::tag) {
        takeTagRun(input, at, out);
        return true;
    }
    return false;
}

// Between a tag's attributes: names, spaces and '=' up to the next quote or the tag's end, copied as
// they are; the filter only needs the name of the attribute whose value comes next.
void XmlBackupFilter::takeTagRun(std::string_view input, std::size_t& at, std::string& out)
{
    std::size_t end = at;
    while (end < input.size() && !hasClass(input[end], kEndsTagRun))
        ++end;
    if (end == at)
        return;
    out.append(input.data() + at, end - at);
    // The run's last name, joined to the one before when it goes on from the run before.
    std::size_t nameEnd = end;
    while (nameEnd > at && !isNameByte(input[nameEnd - 1]))
        --nameEnd;
    if (nameEnd > at) {
        std::size_t nameStart = nameEnd;
        while (nameStart > at && isNameByte(input[nameStart - 1]))
            --nameStart;
        // When a chunk ends in "da" and the next begins with "ta=", the run starts inside the name
        // and `attribute_` grows to "data". A name that starts later in the run, or after a
        // separator, replaces the old one.
        if (!(nameStart == at && inName_))
            attribute_.clear();
        attribute_.append(input.data() + nameStart,
                          std::min(nameEnd - nameStart, kNameBytes - std::min(attribute_.size(), kNameBytes)));
    }
    // Only a name that touches the run's end can go on in the next run. `attribute_` itself is
    // kept, so that spaces and '=' may stand between the name and its quote.
    inName_ = nameEnd == end;
    at = end;
}

void XmlBackupFilter::finish(std::string& out)
{
    // A value still open at the end has not been written yet: its bytes wait in `value_`, and an
    // unfinished reference is added to them first. In the other states a held reference goes
    // straight to the output.
    if (state_ != State::value) {
        endContent(out);
        return;
    }
    endContent(value_);
    out.append(value_);
    value_.clear();
}

void XmlBackupFilter::take(char c, std::string& out)
{
    switch (state_) {
    case State::text:
        if (c == '<') {
            endContent(out);
            out.push_back(c);
            state_ = State::tagName;
            element_.clear();
            // The mark is an attribute, and XML allows an attribute name once per tag, so the flag
            // lasts from one '<' to the next.
            markedTooLong_ = false;
            return;
        }
        takeContent(c, out);
        return;
    case State::value:
        if (c == quote_) {
            // The value is held back until its closing quote, because only then is it certain that
            // it stays within the limit and need not be dropped.
            endContent(value_);
            out.append(value_);
            value_.clear();
            out.push_back(c);
            state_ = State::tag;
            inName_ = false;
            return;
        }
        // The limit counts bytes as they stand in the input, so "&#65;" counts as five.
        if (++valueBytes_ > kLongestValue) {
            dropTooLongValue(out);
            // The byte that passes the limit never reached `value_`, so dropTooLongValue cannot
            // count it and its line break is written here.
            if (c == '\n')
                out.push_back(c);
            return;
        }
        takeContent(c, value_);
        return;
    case State::droppedValue:
        if (c == quote_) {
            out.push_back(c);
            // The mark follows the closing quote as a further attribute of the same tag. A dropped
            // `data` value of a `part` gets none, since `tooLong_` is set only by
            // dropTooLongValue.
            if (tooLong_ && !markedTooLong_)
                out.append(kTooLongMark);
            markedTooLong_ = markedTooLong_ || tooLong_;
            tooLong_ = false;
            state_ = State::tag;
            inName_ = false;
        } else if (c == '\n') {
            out.push_back(c);
        }
        return;
    case State::tagName:
    case State::tag:
        takeInTag(c, out);
        return;
    default:
        takeInMarkup(c, out);
        return;
    }
}

void XmlBackupFilter::takeInTag(char c, std::string& out)
{
    out.push_back(c);
    if (state_ == State::tagName) {
        if (element_.empty() && c == '!') {
            // After "<!" the kind of markup is still open: `markup_` collects bytes until they
            // spell "--" or "[CDATA[" or can no longer become either.
            state_ = State::markup;
            markup_.clear();
        } else if (element_.empty() && c == '?') {
            state_ = State::instruction;
            last_[0] = last_[1] = 0;
        } else if (isNameByte(c) || (element_.empty() && c == '/')) {
            // A leading '/' is kept in the name, so a closing tag reads "/part" and does not
            // compare equal to "part". A '/' after the name ends it, as in "<part/>".
            appendCapped(element_, c);
        } else if (c == '>') {
            state_ = State::text;
        } else {
            state_ = State::tag;
            inName_ = false;
        }
        return;
    }
    if (c == '>') {
        state_ = State::text;
    } else if (c == '"' || c == '\'') {
        quote_ = c;
        // Decided at the opening quote, when `attribute_` holds the name read last. The quote
        // itself is already written, so a dropped value leaves an empty pair of quotes, apart from
        // its line breaks.
        state_ = element_ == "part" && attribute_ == "data" ? State::droppedValue : State::value;
        valueBytes_ = 0;
    } else if (isNameByte(c)) {
        if (!inName_)
            attribute_.clear();
        inName_ = true;
        appendCapped(attribute_, c);
    } else {
        inName_ = false;
    }
}

void XmlBackupFilter::takeInMarkup(char c, std::string& out)
{
    out.push_back(c);
    // True for two equal bytes of any kind, the cleared zeros included, so the cases below also
    // check which byte it is.
    const bool endsTwo = last_[0] == last_[1];
    switch (state_) {
    case State::markup:
        markup_.push_back(c);
        if (markup_ == "--") {
            state_ = State::comment;
            // Cleared so that the hyphens of the opening "<!--" do not count toward the closing
            // "-->".
            last_[0] = last_[1] = 0;
        } else if (markup_ == "[CDATA[") {
            state_ = State::cdata;
            last_[0] = last_[1] = 0;
        } else if (std::string_view("--").substr(0, markup_.size()) != markup_ &&
                   std::string_view("[CDATA[").substr(0, markup_.size()) != markup_) {
            // "<!DOCTYPE" gets here at its 'D', which begins neither of the two words.
            state_ = c == '>' ? State::text : State::declaration;
        }
        return;
    case State::comment:
        if (c == '>' && endsTwo && last_[1] == '-')
            state_ = State::text;
        break;
    case State::cdata:
        if (c == '>' && endsTwo && last_[1] == ']')
            state_ = State::text;
        break;
    case State::instruction:
        if (c == '>' && last_[1] == '?')
            state_ = State::text;
        break;
    case State::declaration:
        if (c == '>')
            state_ = State::text;
        break;
    default:
        break;
    }
    last_[0] = last_[1];
    last_[1] = c;
}

void XmlBackupFilter::takeContent(char c, std::string& out)
{
    if (reference_ != Reference::none) {
        // A byte that does not continue the reference is no part of it: the held bytes are written
        // as they stand, and the byte is then treated like any other, so a second '&' opens a new
        // reference.
        if (continueReference(c)) {
            held_.push_back(c);
            if (c == ';')
                completeReference(out);
            return;
        }
        abandonReference(out);
    }
    if (c == '&') { // a first half stays pending: its partner may follow
        reference_ = Reference::ampersand;
        held_.assign(1, c);
        return;
    }
    // An ordinary byte between two halves parts them, so the pending one is replaced before the
    // byte is written.
    flushHalf(out);
    out.push_back(c);
}

void XmlBackupFilter::endContent(std::string& out)
{
    if (reference_ != Reference::none)
        abandonReference(out);
    flushHalf(out);
}

bool XmlBackupFilter::continueReference(char c)
{
    // The digits held so far, without the leading "&#x" or "&#"; meaningful only in the decimal
    // and hex states.
    const std::size_t digits = held_.size() - (reference_ == Reference::hex ? 3 : 2);
    switch (reference_) {
    case Reference::ampersand:
        // A named reference such as "&amp;" is given up at its first letter and so passes through
        // unchanged.
        if (c != '#')
            return false;
        reference_ = Reference::hash;
        return true;
    case Reference::hash:
        if (c == 'x') {
            reference_ = Reference::hex;
            return true;
        }
        if (!isDigit(c))
            return false;
        reference_ = Reference::decimal;
        return true;
    case Reference::decimal:
        // This state is entered with a first digit, so ';' needs no check for one; "&#x;" does,
        // and is refused below. Ten digits at most keep the value well within 64 bits.
        return (isDigit(c) && digits < kReferenceDigits) || c == ';';
    case Reference::hex:
        return (isHexDigit(c) && digits < kReferenceDigits) || (c == ';' && digits > 0);
    case Reference::none:
        break;
    }
    return false;
}

void XmlBackupFilter::completeReference(std::string& out)
{
    const bool hex = reference_ == Reference::hex;
    // "&#xD83D;" has 8 bytes: 4 digits from offset 3. "&#55357;" has 8 too: 5 digits from offset
    // 2.
    const std::string digits = held_.substr(hex ? 3 : 2, held_.size() - (hex ? 4 : 3));
    const unsigned long long value = std::strtoull(digits.c_str(), nullptr, hex ? 16 : 10);
    reference_ = Reference::none;
    if (pendingHigh_ != 0) {
        if (isLow(value)) {
            // "&#55357;&#56832;" is D83D followed by DE00, and is written as the four UTF-8 bytes
            // of U+1F600.
            out += toUtf8(std::u16string{static_cast<char16_t>(pendingHigh_), static_cast<char16_t>(value)});
            pendingHigh_ = 0;
            held_.clear();
            return;
        }
        // Whatever follows a high half other than a low one leaves it without a partner; a second
        // high half then becomes the pending one.
        flushHalf(out);
    }
    // Only the halves are rewritten: any other number, past U+10FFFF too, goes to the reader as it
    // stands, which refuses what XML does not allow.
    if (isHigh(value)) {
        pendingHigh_ = static_cast<std::uint32_t>(value);
    } else if (isLow(value)) {
        // A low half that completes a pair has returned above, so this one stands alone.
        out.append(kReplacement);
    } else {
        out.append(held_);
    }
    held_.clear();
}

void XmlBackupFilter::dropTooLongValue(std::string& out)
{
    // Taken from `value_` before it is cleared, so that the output keeps as many line breaks as
    // the input. Held reference bytes need no count, as a line break never continues a reference.
    out.append(static_cast<std::size_t>(std::count(value_.begin(), value_.end(), '\n')), '\n');
    value_.clear();
    value_.shrink_to_fit();
    held_.clear();
    reference_ = Reference::none;
    pendingHigh_ = 0;
    tooLong_ = true;
    state_ = State::droppedValue;
}

void XmlBackupFilter::abandonReference(std::string& out)
{
    // The pending half came before the held bytes in the input, so its replacement is written
    // first.
    flushHalf(out);
    out.append(held_);
    held_.clear();
    reference_ = Reference::none;
}

void XmlBackupFilter::flushHalf(std::string& out)
{
    if (pendingHigh_ != 0)
        out.append(kReplacement);
    pendingHigh_ = 0;
}
