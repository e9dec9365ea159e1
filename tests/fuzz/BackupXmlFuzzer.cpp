// The Android backup reader over any document: expat after the byte filter that joins surrogate
// references and drops attachments. Besides the sanitizers' own checks: the counts agree with the
// messages handed out, every handed-out text is valid UTF-8, reading twice gives the same answer,
// and the filter gives the same bytes however the document is cut into pieces.

#include "phonesync/AndroidBackupReader.h"
#include "phonesync/XmlBackupFilter.h"
#include "FuzzCheck.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr FuzzCheck check("backup xml");

bool validUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2)
                return false;
        i += length;
    }
    return true;
}

std::string filtered(std::string_view document, std::size_t pieceSize)
{
    XmlBackupFilter filter;
    std::string out;
    for (std::size_t at = 0; at < document.size(); at += pieceSize)
        filter.feed(document.substr(at, pieceSize), out);
    filter.finish(out);
    return out;
}

struct Reading {
    BackupReadResult result;
    std::string messages;
    std::size_t count = 0;
};

Reading read(std::string_view document)
{
    Reading reading;
    reading.result = readAndroidBackupText(document, [&reading](const BackupMessage& message) {
        check(validUtf8(message.sender) && validUtf8(message.body), "a text handed out is not UTF-8");
        reading.messages += message.sender + '\0' + message.body + '\0' + std::to_string(message.receivedAtMs) + '\0';
        ++reading.count;
        return std::string();
    });
    return reading;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view document(reinterpret_cast<const char*>(data), size);
    const Reading first = read(document);
    check(first.result.skipped + first.count <= first.result.read, "more messages than were read");
    check(first.result.ok || !first.result.error.empty(), "a failure without a reason");
    const Reading second = read(document);
    check(first.result.ok == second.result.ok && first.result.error == second.result.error &&
              first.messages == second.messages,
          "reading twice differs");
    if (size > 0) {
        const std::size_t piece = 1 + data[0] % 17;
        check(filtered(document, piece) == filtered(document, size), "the filter depends on the pieces");
    }
    return 0;
}
