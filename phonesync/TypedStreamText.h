#pragma once
// The text of an iPhone message kept only in `message.attributedBody`: an NSAttributedString
// archived in Apple's "typedstream" form. Its string follows the class name NSString (or
// NSMutableString), then a '+' marker and a length: one byte below 0x80, or 0x81 and two bytes,
// or 0x82 and four bytes (little-endian), then that many bytes of UTF-8.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

// The text, or nothing when the blob holds no string in that shape (or one that runs past it).
std::optional<std::string> typedStreamText(std::span<const std::uint8_t> blob);
