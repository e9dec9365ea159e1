/*
 * Finds the string inside an archived blob by searching for its class name instead of decoding the
 * archive, then reads the marker, the length and the bytes after it, checking each step against
 * the blob's end.
 */
#include "phonesync/TypedStreamText.h"

#include <algorithm>
#include <string_view>

namespace {

// How far after the class name the '+' marker of the string may lie (class version and flags).
constexpr std::size_t kMarkerWindow = 8;

std::optional<std::size_t> find(std::span<const std::uint8_t> blob, std::string_view what)
{
    const auto found = std::search(blob.begin(), blob.end(), what.begin(), what.end(),
                                   [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); });
    if (found == blob.end())
        return std::nullopt;
    // The offset just past the match, where the search for the marker starts.
    return static_cast<std::size_t>(found - blob.begin()) + what.size();
}

std::uint32_t littleEndian(std::span<const std::uint8_t> bytes)
{
    std::uint32_t value = 0;
    // Goes from the last byte to the first: 2C 01 gives 0x01, then 0x012C, which is 300.
    for (std::size_t i = bytes.size(); i-- > 0;)
        value = (value << 8) | bytes[i];
    return value;
}

} // namespace

std::optional<std::string> typedStreamText(std::span<const std::uint8_t> blob)
{
    std::optional<std::size_t> at = find(blob, "NSString");
    // "NSMutableString" does not contain "NSString", so it needs a search of its own.
    if (!at)
        at = find(blob, "NSMutableString");
    if (!at)
        return std::nullopt;
    const std::size_t windowEnd = std::min(blob.size(), *at + kMarkerWindow);
    std::size_t marker = *at;
    while (marker < windowEnd && blob[marker] != '+')
        ++marker;
    if (marker >= windowEnd || marker + 1 >= blob.size())
        return std::nullopt;
    std::size_t position = marker + 1;
    const std::uint8_t lead = blob[position++];
    std::size_t length = lead;
    if (lead >= 0x80) {
        // Any other lead byte from 0x80 up gets width 0 and is refused.
        const std::size_t width = lead == 0x81 ? 2 : lead == 0x82 ? 4 : 0;
        if (width == 0 || blob.size() - position < width)
            return std::nullopt;
        length = littleEndian(blob.subspan(position, width));
        position += width;
    }
    // Compared by subtraction, as `position` never passes the blob's size here, whereas adding a
    // large length to it could wrap.
    if (blob.size() - position < length)
        return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(blob.data() + position);
    return std::string(text, length);
}
