#include "platform/AmountFormat.h"

std::u16string formatAmount(std::int64_t amount)
{
    // Work on the magnitude as unsigned so that the most negative value has a magnitude too.
    const bool negative = amount < 0;
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(amount)
                                       : static_cast<std::uint64_t>(amount);

    // Digits are produced from the right; a separator goes in before every fourth one.
    char16_t reversed[32];
    std::size_t length = 0;
    int digitsInGroup = 0;
    do {
        if (digitsInGroup == 3) {
            reversed[length++] = u',';
            digitsInGroup = 0;
        }
        reversed[length++] = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
        ++digitsInGroup;
    } while (magnitude != 0);
    if (negative)
        reversed[length++] = u'-';

    return std::u16string(std::make_reverse_iterator(reversed + length),
                          std::make_reverse_iterator(reversed));
}
