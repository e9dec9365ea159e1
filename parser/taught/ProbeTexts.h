#pragma once
// The texts every new layout is tried on before it is saved: notices and refusals of the issuers
// (a layout must never take them) and approvals of the issuers the parser knows (a layout of
// another sender must not take them). A layout that takes one is too general.

#include <span>
#include <string_view>

namespace taught {

struct ProbeText {
    std::u16string_view layout; // which issuer's layout the text stands for
    std::u16string_view sender;
    std::u16string_view text;
};

std::span<const ProbeText> probeTexts();

} // namespace taught
