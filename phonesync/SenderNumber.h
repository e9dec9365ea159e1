#pragma once
// Senders as a Korean phone shows them, which is how the card issuers' numbers are known:
//   "+8215881688", "1588-1688", "1588 1688"  ->  "15881688"    (a nationwide service number)
//   "+82 10-1234-5678", "+821012345678"      ->  "01012345678"
//   "+82 2-123-4567"                         ->  "021234567"
// Only a number written with digits, spaces, '-', '.', '(' and ')' and an optional leading '+' is
// rewritten; anything else (a name, an e-mail address of iMessage) is kept as it is, trimmed.

#include <string>
#include <string_view>

std::string koreanSenderNumber(std::string_view sender);
