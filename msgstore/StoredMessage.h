#pragma once
// One received SMS as the phone's message store gives it. The layout is part of the exported
// message-store interface (records are passed by value across it), so it must stay 704 bytes.

#include <cstdint>

struct StoredMessage {
    char16_t messageTime[20]; // YYYY/MM/DD HH:MM:SS
    char16_t sender[30];      // the sender's number as text
    char16_t body[200];       // the message text
    std::int32_t extraNumber;
    char16_t extraText[100];
};

static_assert(sizeof(StoredMessage) == 704, "StoredMessage must keep the phone's layout");
