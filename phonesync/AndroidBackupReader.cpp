#include "phonesync/AndroidBackupReader.h"

#include "phonesync/XmlBackupFilter.h"

#include <expat.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <functional>
#include <memory>

namespace {

constexpr std::size_t kPieceBytes = 64 * 1024;
constexpr std::string_view kReceivedSms = "1";
constexpr std::string_view kInbox = "1";
constexpr std::string_view kFromAddress = "137";

struct ParserFree {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};
using Parser = std::unique_ptr<std::remove_pointer_t<XML_Parser>, ParserFree>;

std::string_view attributeOf(const XML_Char** attributes, std::string_view name)
{
    for (const XML_Char** at = attributes; at[0]; at += 2)
        if (name == at[0])
            return at[1];
    return {};
}

bool hasAttribute(const XML_Char** attributes, std::string_view name)
{
    for (const XML_Char** at = attributes; at[0]; at += 2)
        if (name == at[0])
            return true;
    return false;
}

// An MMS being read, from its start tag to its end tag.
struct PendingMms {
    bool open = false;
    bool inbox = false;
    std::string ownAddress;
    std::string fromAddress;
    bool hasFrom = false;
    std::string text;
    bool hasText = false;
    bool tooLong = false;
    std::int64_t date = 0;
};

class Reading {
public:
    Reading(XML_Parser parser, const ReceivedMessageHandler& onReceived) : parser_(parser), onReceived_(onReceived)
    {
        XML_SetUserData(parser, this);
        XML_SetElementHandler(parser, &Reading::startElement, &Reading::endElement);
        XML_SetStartDoctypeDeclHandler(parser, &Reading::startDoctype);
        XML_SetEntityDeclHandler(parser, &Reading::entityDeclaration);
        XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
    }

    BackupReadResult result;
    std::string stopReason; // set when a handler stopped the parser
    XML_Size stopLine = 0;  // where the element or declaration that stopped it begins
    XML_Size stopColumn = 0;

private:
    static void startDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        static_cast<Reading*>(data)->stop("a DOCTYPE is not accepted in a backup (no DTD or entity is read)");
    }

    static void entityDeclaration(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                  const XML_Char*, const XML_Char*, const XML_Char*)
    {
        static_cast<Reading*>(data)->stop("an entity declaration is not accepted in a backup");
    }

    static void startElement(void* data, const XML_Char* name, const XML_Char** attributes)
    {
        static_cast<Reading*>(data)->start(name, attributes);
    }

    static void endElement(void* data, const XML_Char* name) { static_cast<Reading*>(data)->end(name); }

    void stop(std::string reason)
    {
        if (stopReason.empty()) {
            stopReason = std::move(reason);
            stopLine = XML_GetCurrentLineNumber(parser_);
            stopColumn = XML_GetCurrentColumnNumber(parser_);
        }
        XML_StopParser(parser_, XML_FALSE);
    }

    bool readDate(const XML_Char** attributes, std::int64_t& date)
    {
        const std::string_view text = attributeOf(attributes, "date");
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), date);
        if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
            stop("the \"date\" attribute is missing or is not a number of milliseconds");
            return false;
        }
        return true;
    }

    void start(std::string_view name, const XML_Char** attributes)
    {
        ++depth_;
        if (!stopReason.empty())
            return; // expat may still call after a stop
        if (depth_ == 1) {
            if (name != "smses" && name != "calls")
                stop("not an SMS Backup & Restore file: the document is <" + std::string(name) +
                     ">, not <smses> or <calls>");
            return;
        }
        if (depth_ == 2)
            startMessage(name, attributes);
        else if (mms_.open && name == "part")
            takePart(attributes);
        else if (mms_.open && name == "addr" && hasAttribute(attributes, XmlBackupFilter::kTooLongAttribute))
            mms_.tooLong = true;
        else if (mms_.open && name == "addr" && attributeOf(attributes, "type") == kFromAddress && !mms_.hasFrom) {
            mms_.fromAddress = attributeOf(attributes, "address");
            mms_.hasFrom = true;
        }
    }

    void startMessage(std::string_view name, const XML_Char** attributes)
    {
        if (name == "call") {
            ++result.read;
            ++result.skipped;
        } else if (name == "sms") {
            ++result.read;
            std::int64_t date = 0;
            if (!readDate(attributes, date))
                return;
            const bool received = attributeOf(attributes, "type") == kReceivedSms;
            const std::string_view body = attributeOf(attributes, "body");
            const bool tooLong = hasAttribute(attributes, XmlBackupFilter::kTooLongAttribute);
            if (!received || (!tooLong && (!hasAttribute(attributes, "body") || body.empty()))) {
                ++result.skipped;
                return;
            }
            if (tooLong) {
                ++result.skipped;
                ++result.tooLong;
                return;
            }
            deliver(BackupMessage{std::string(attributeOf(attributes, "address")), std::string(body), date});
        } else if (name == "mms") {
            ++result.read;
            mms_ = PendingMms{};
            if (!readDate(attributes, mms_.date))
                return;
            mms_.open = true;
            mms_.tooLong = hasAttribute(attributes, XmlBackupFilter::kTooLongAttribute);
            mms_.inbox = attributeOf(attributes, "msg_box") == kInbox;
            mms_.ownAddress = attributeOf(attributes, "address");
        }
    }

    void takePart(const XML_Char** attributes)
    {
        if (attributeOf(attributes, "ct") != "text/plain")
            return;
        if (hasAttribute(attributes, XmlBackupFilter::kTooLongAttribute) ||
            mms_.text.size() + attributeOf(attributes, "text").size() > kLongestMessageText)
            mms_.tooLong = true;
        if (mms_.tooLong || !hasAttribute(attributes, "text"))
            return;
        if (mms_.hasText)
            mms_.text.push_back('\n');
        mms_.text.append(attributeOf(attributes, "text"));
        mms_.hasText = true;
    }

    void end(std::string_view name)
    {
        if (depth_ == 2 && name == "mms" && mms_.open) {
            mms_.open = false;
            if (mms_.inbox && mms_.tooLong) {
                ++result.skipped;
                ++result.tooLong;
            } else if (!mms_.inbox || mms_.text.empty())
                ++result.skipped;
            else
                deliver(BackupMessage{mms_.hasFrom ? mms_.fromAddress : mms_.ownAddress, std::move(mms_.text), mms_.date});
        }
        --depth_;
    }

    void deliver(const BackupMessage& message)
    {
        if (!stopReason.empty())
            return;
        if (std::string reason = onReceived_(message); !reason.empty())
            stop(std::move(reason));
    }

    XML_Parser parser_;
    const ReceivedMessageHandler& onReceived_;
    int depth_ = 0;
    PendingMms mms_;
};

// Feeds the parser the filtered piece; false when the document is at fault or a handler stopped it.
class FilteredParse {
public:
    explicit FilteredParse(const ReceivedMessageHandler& onReceived)
        : parser_(XML_ParserCreate("UTF-8")), reading_(parser_.get(), onReceived)
    {
    }

    bool feed(std::string_view piece, bool last)
    {
        filtered_.clear();
        filter_.feed(piece, filtered_);
        if (last)
            filter_.finish(filtered_);
        if (XML_Parse(parser_.get(), filtered_.data(), static_cast<int>(filtered_.size()), last) == XML_STATUS_OK)
            return true;
        fail();
        return false;
    }

    BackupReadResult finish(bool ok)
    {
        reading_.result.ok = ok;
        return std::move(reading_.result);
    }

    void failWith(std::string error) { reading_.result.error = std::move(error); }

private:
    void fail()
    {
        const XML_Error code = XML_GetErrorCode(parser_.get());
        const bool stopped = code == XML_ERROR_ABORTED && !reading_.stopReason.empty();
        const std::string reason = stopped ? reading_.stopReason : std::string(XML_ErrorString(code));
        const XML_Size line = stopped ? reading_.stopLine : XML_GetCurrentLineNumber(parser_.get());
        const XML_Size column = stopped ? reading_.stopColumn : XML_GetCurrentColumnNumber(parser_.get());
        reading_.result.error = "line " + std::to_string(line) + ", column " + std::to_string(column + 1) + ": " + reason;
    }

    Parser parser_;
    Reading reading_;
    XmlBackupFilter filter_;
    std::string filtered_;
};

} // namespace

BackupReadResult readAndroidBackup(std::FILE* file, const ReceivedMessageHandler& onReceived, const StopCheck& stop)
{
    FilteredParse parse(onReceived);
    std::unique_ptr<char[]> piece(new char[kPieceBytes]);
    for (;;) {
        if (stop && stop()) {
            parse.failWith(kStopRequested);
            return parse.finish(false);
        }
        const std::size_t length = std::fread(piece.get(), 1, kPieceBytes, file);
        if (std::ferror(file)) {
            parse.failWith(std::string("cannot be read (") + std::strerror(errno) + ")");
            return parse.finish(false);
        }
        const bool last = std::feof(file) != 0;
        if (!parse.feed(std::string_view(piece.get(), length), last))
            return parse.finish(false);
        if (last)
            return parse.finish(true);
    }
}

BackupReadResult readAndroidBackupText(std::string_view document, const ReceivedMessageHandler& onReceived)
{
    FilteredParse parse(onReceived);
    while (document.size() > kPieceBytes) {
        if (!parse.feed(document.substr(0, kPieceBytes), false))
            return parse.finish(false);
        document.remove_prefix(kPieceBytes);
    }
    return parse.finish(parse.feed(document, true));
}
