#pragma once
// The origin of an expense: the message it was read from. A message is the same message when its
// sender, its receive time and its text are the same; the text is kept as a digest, so the origin
// stays small and says nothing the expense's own message field does not say already.

#include <string>
#include <string_view>

struct MessageOrigin {
    std::u16string sender;     // as the message store gives it, blanks trimmed
    std::u16string receivedAt; // YYYY-MM-DD HH:MM:SS, the receive time as data.db keeps times
    std::u16string textDigest; // messageTextDigest() of the whole text
};

// SHA-256 (Nettle) of the text's UTF-8 form, as 64 lower-case hex digits. A cryptographic digest
// rather than a faster checksum: a crafted text must not be able to pass for a payment's message
// and so hide it from the import.
std::u16string messageTextDigest(std::u16string_view text);
// The same of a text already in UTF-8.
std::u16string messageTextDigest(std::string_view utf8Text);

// The sender without leading and trailing blanks, the rest as it is.
std::u16string trimmedSender(std::u16string_view sender);
