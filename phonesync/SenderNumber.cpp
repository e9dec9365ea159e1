/*
 * Rewrites a sender's number into its Korean domestic form in two steps: the separators are
 * stripped while the characters are checked, then a leading +82 is replaced by what is dialled
 * inside the country.
 */
#include "phonesync/SenderNumber.h"

namespace {

constexpr std::string_view kKoreaPrefix = "+82";
constexpr std::string_view kSeparators = " -.()";

std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// A nationwide number (15xx, 16xx, 18xx: eight digits) is dialled without the trunk 0.
bool isServiceNumber(std::string_view digits)
{
    return digits.size() == 8 && digits[0] == '1' && (digits[1] == '5' || digits[1] == '6' || digits[1] == '8');
}

} // namespace

std::string koreanSenderNumber(std::string_view sender)
{
    const std::string_view text = trimmed(sender);
    std::string digits;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A '+' after the first character is neither digit nor separator, so the whole text is
        // returned unrewritten.
        const char c = text[i];
        if (c >= '0' && c <= '9')
            digits.push_back(c);
        else if (c == '+' && i == 0)
            digits.push_back(c);
        else if (kSeparators.find(c) == std::string_view::npos)
            return std::string(text);
    }
    if (digits.rfind(kKoreaPrefix, 0) == 0) {
        const std::string national = digits.substr(kKoreaPrefix.size());
        if (national.empty())
            return digits;
        // "+82 (0)10-1234-5678" leaves "01012345678", which already has its trunk 0 and must not
        // get a second one.
        if (isServiceNumber(national) || national[0] == '0')
            return national;
        return "0" + national;
    }
    // Nothing was collected when the text is empty or made of separators alone; it is then
    // returned trimmed.
    return digits.empty() ? std::string(text) : digits;
}
