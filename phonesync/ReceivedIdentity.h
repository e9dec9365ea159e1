#pragma once
// The identity of a message (volume/InboxIdentity.h) as each route knows it. Every writer into
// the inbox goes through these, so that the routes agree on what "the same message" is.

#include "volume/InboxIdentity.h"
#include "volume/PhoneInbox.h"

#include <cstdint>
#include <optional>
#include <string>

// A message as a backup or the live link gives it, read once into what the inbox keeps (its sender
// normalised, its text): the moment in milliseconds since 1970 UTC is kept to the whole second,
// rounded down.
MessageIdentity identityOfReceived(const IncomingSms& message, std::int64_t unixMilliseconds);

// A message with its receive time on this machine's local clock, as `quillet phone deliver` is given
// it and as the inbox holds it: the moment is that local time in the zone TZ names. For a record
// written before the volume noted identities, that is the best that can be known. Nothing when the
// receive time has no moment.
std::optional<MessageIdentity> identityOfLocalRecord(const IncomingSms& message);
