#pragma once
// Reading a message out of a signal of KDE Connect's conversations interface
// (org.kde.kdeconnect.device.conversations: conversationCreated, conversationUpdated). The signal
// carries a variant holding the struct (isa(s)xiixixa(xsss)): event flags, body, addresses (each a
// struct of one string), date in ms since 1970, type, read, thread id, message id, SIM id, and the
// attachments (part id, MIME type, data, name), which are not read. Any other shape is refused with
// its signature, so a daemon that changed its message is reported instead of misread.

#include "phonelink/LinkedMessage.h"

#include <QString>
#include <QVariant>

inline constexpr const char* kConversationMessageSignature = "(isa(s)xiixixa(xsss))";

// false with a reason when the argument is not a message of that shape.
bool readConversationMessage(const QVariant& signalArgument, LinkedMessage& message, QString& error);
