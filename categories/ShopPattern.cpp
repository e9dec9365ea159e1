/*
 * Matches a wildcard pattern in one forward walk that goes back only to the last star.
 */
#include "categories/ShopPattern.h"

bool matchesShopPattern(std::u16string_view pattern, std::u16string_view text)
{
    std::size_t p = 0;
    std::size_t t = 0;
    std::size_t starAt = std::u16string_view::npos; // pattern position after the last star
    std::size_t starText = 0; // where the last star's run would end now
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starAt = ++p;
            starText = t;
        } else if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (starAt != std::u16string_view::npos) {
            p = starAt;
            // The last star takes one more character. "*AB" on "AAB" fails at the second A, then
            // succeeds with the star holding the first.
            t = ++starText;
        } else {
            return false;
        }
    }
    // Only stars may be left over, since they can stand for nothing.
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}
