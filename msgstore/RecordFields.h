#pragma once
// How a record of the phone's inbox fills a StoredMessage. Properties are taken by position in the
// record (the first is position 1), never by identifier:
//   messageTime  3  file time, written YYYY/MM/DD HH:MM:SS
//   sender       4  text
//   body         5  text
//   extraNumber  7  16-bit signed number, widened
//   extraText    8  text
// A position the record does not have, or a property of another type there, gives an empty text
// (messageTime included) or 0; a file time that cannot be converted gives an empty messageTime.
// Texts are cut to their field's width less one.

#include "msgstore/StoredMessage.h"
#include "volume/EmbeddedDatabase.h"

#include <cstdint>

void fillStoredMessage(const EdbProperty* properties, std::uint16_t count, StoredMessage& message);
