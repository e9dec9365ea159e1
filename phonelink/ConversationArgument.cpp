/*
 * Reads one phone message out of a D-Bus signal argument into a LinkedMessage. The argument is
 * unwrapped, its type and signature are checked, and only then are the fields taken one after
 * another. The helpers share the caller's QDBusArgument, whose read position moves with each
 * value, so the order of the reads has to be that of the struct.
 */
#include "phonelink/ConversationArgument.h"

#include <QDBusArgument>
#include <QDBusVariant>

namespace {

std::string utf8Of(const QString& text)
{
    return text.toStdString();
}

// Each address is a struct of one string, so it has to be entered and left around the read. An
// empty array gives an empty list.
std::vector<std::string> readAddresses(const QDBusArgument& argument)
{
    std::vector<std::string> addresses;
    argument.beginArray();
    while (!argument.atEnd()) {
        QString address;
        argument.beginStructure();
        argument >> address;
        argument.endStructure();
        addresses.push_back(utf8Of(address));
    }
    argument.endArray();
    return addresses;
}

// Attachments are read and dropped, which brings the read position to the end of the outer struct.
void passAttachments(const QDBusArgument& argument)
{
    argument.beginArray();
    while (!argument.atEnd()) {
        qint64 partId = 0;
        QString mimeType, data, name;
        argument.beginStructure();
        argument >> partId >> mimeType >> data >> name;
        argument.endStructure();
    }
    argument.endArray();
}

} // namespace

bool readConversationMessage(const QVariant& signalArgument, LinkedMessage& message, QString& error)
{
    QVariant inner = signalArgument;
    // The struct may come wrapped in a D-Bus variant; one layer is taken off, and a bare struct
    // goes on as it is.
    if (inner.canConvert<QDBusVariant>())
        inner = qvariant_cast<QDBusVariant>(inner).variant();
    if (inner.userType() != qMetaTypeId<QDBusArgument>()) {
        error = QStringLiteral("a message that is not a struct (%1)").arg(QString::fromLatin1(inner.typeName()));
        return false;
    }
    // Constant on purpose: QDBusArgument's constant beginStructure and beginArray read, while the
    // others write.
    const QDBusArgument argument = qvariant_cast<QDBusArgument>(inner);
    const QString signature = argument.currentSignature();
    // The reads below do not check types themselves, so another shape is refused before the first
    // of them, with message still unchanged.
    if (signature != QLatin1String(kConversationMessageSignature)) {
        error = QStringLiteral("a message of an unknown shape %1 (expected %2)")
                    .arg(signature, QLatin1String(kConversationMessageSignature));
        return false;
    }
    QString body;
    qint32 eventFlags = 0, type = 0, read = 0, messageId = 0;
    qint64 dateMs = 0, threadId = 0, simId = 0;
    argument.beginStructure();
    argument >> eventFlags >> body;
    message.addresses = readAddresses(argument);
    argument >> dateMs >> type >> read >> threadId >> messageId >> simId;
    passAttachments(argument);
    argument.endStructure();
    message.eventFlags = eventFlags;
    message.body = utf8Of(body);
    message.dateMs = dateMs;
    message.type = type;
    message.read = read;
    message.threadId = threadId;
    message.messageId = messageId;
    message.simId = simId;
    return true;
}
