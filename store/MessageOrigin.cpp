#include "store/MessageOrigin.h"

#include "platform/TextConvert.h"

#include <nettle/sha2.h>

#include <array>

std::u16string messageTextDigest(std::u16string_view text)
{
    const std::string bytes = toUtf8(text);
    sha256_ctx context;
    sha256_init(&context);
    sha256_update(&context, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
    std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest{};
    sha256_digest(&context, digest.size(), digest.data());

    constexpr char16_t kHex[] = u"0123456789abcdef";
    std::u16string hex;
    hex.reserve(digest.size() * 2);
    for (const std::uint8_t byte : digest) {
        hex += kHex[byte >> 4];
        hex += kHex[byte & 0x0f];
    }
    return hex;
}

std::u16string trimmedSender(std::u16string_view sender)
{
    constexpr std::u16string_view kBlanks = u" \t\r\n";
    const std::size_t first = sender.find_first_not_of(kBlanks);
    if (first == std::u16string_view::npos)
        return {};
    const std::size_t last = sender.find_last_not_of(kBlanks);
    return std::u16string(sender.substr(first, last - first + 1));
}
