/*
 * Reduces a message's text and sender to forms that can be compared for equality: a hex digest and
 * a trimmed copy.
 */
#include "store/MessageOrigin.h"

#include "platform/FixedText.h"
#include "platform/TextConvert.h"

#include <nettle/sha2.h>

#include <array>

// Converted to UTF-8 first, so both overloads give one digest for one text.
std::u16string messageTextDigest(std::u16string_view text) { return messageTextDigest(toUtf8(text)); }

std::u16string messageTextDigest(std::string_view bytes)
{
    sha256_ctx context;
    sha256_init(&context);
    sha256_update(&context, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
    std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest{};
    sha256_digest(&context, digest.size(), digest.data());

    constexpr char16_t kHex[] = u"0123456789abcdef";
    std::u16string hex;
    hex.reserve(digest.size() * 2);
    for (const std::uint8_t byte : digest) {
        // High half first: the byte 0xa7 becomes "a7", and 32 bytes become 64 digits.
        hex += kHex[byte >> 4];
        hex += kHex[byte & 0x0f];
    }
    return hex;
}

std::u16string trimmedSender(std::u16string_view sender) { return std::u16string(withoutEdgeBlanks(sender)); }
