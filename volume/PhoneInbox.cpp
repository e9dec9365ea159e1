#include "volume/PhoneInbox.h"

#include <cerrno>
#include <algorithm>
#include <charconv>
#include <vector>

namespace {

// Record identifiers are positive and below 2^32, so ten digits at most: the rest are leading zeros.
std::u16string deliverySequence(std::int64_t record)
{
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, record);
    const auto length = error == std::errc() ? static_cast<std::size_t>(end - digits) : 0;
    std::u16string sequence(20 - std::min<std::size_t>(length, 20), u'0');
    sequence.append(digits, digits + std::min<std::size_t>(length, 20));
    return sequence;
}

} // namespace

std::vector<EdbValue> inboxProperties(const IncomingSms& message, std::int64_t record)
{
    return {
        {1, kEdbUInt32, std::int64_t{0}},
        {2, kEdbUInt32, std::int64_t{0}},
        {3, kEdbFileTime, static_cast<std::int64_t>(message.receivedAt)},
        {4, kEdbText, message.sender},
        {5, kEdbText, message.body},
        {6, kEdbText, deliverySequence(record)},
        {7, kEdbInt16, std::int64_t{1}},
        {8, kEdbText, std::u16string(u"SMS")},
    };
}

std::span<const std::uint32_t> inboxSortedProperties()
{
    static constexpr std::uint32_t kSorted[] = {edbPropertyKey(3, kEdbFileTime), edbPropertyKey(6, kEdbText)};
    return kSorted;
}

bool createInboxVolume(const std::string& hostPath, int& error)
{
    const std::u16string_view databases[] = {kInboxDatabaseName};
    return createVolumeFile(hostPath, databases, inboxSortedProperties(), error);
}

bool openInboxVolume(const std::string& hostPath, VolumeConnection& connection, std::int64_t& inbox, int& error)
{
    connection = openVolumeFile(hostPath, error);
    if (!connection)
        return false;
    inbox = findDatabase(connection.get(), kInboxDatabaseName);
    if (inbox == 0) {
        connection.reset();
        error = kEdbErrorNotAVolume;
        return false;
    }
    return true;
}

bool InboxWriter::open(const std::string& hostPath, int& error)
{
    return openInboxVolume(hostPath, connection_, inbox_, error);
}

bool InboxWriter::store(VolumeWriteTransaction& transaction, const IncomingSms& message, EdbRecordId& record)
{
    const std::int64_t id = transaction.addRecord(inbox_);
    record = static_cast<EdbRecordId>(id);
    return id != 0 && transaction.addRecordProperties(id, inboxProperties(message, id));
}

EdbRecordId InboxWriter::deliver(const IncomingSms& message)
{
    if (!connection_)
        return 0;
    VolumeWriteTransaction transaction(connection_.get());
    EdbRecordId record = 0;
    if (!store(transaction, message, record) || !transaction.commit())
        return 0;
    return record;
}

EdbRecordId InboxWriter::deliver(const IncomingSms& message, const MessageIdentity& identity)
{
    if (!connection_)
        return 0;
    VolumeWriteTransaction transaction(connection_.get());
    IdentityIndex identities;
    EdbRecordId record = 0;
    if (!transaction.begun() || !ensureIdentityTable(connection_.get()) || !identities.prepare(connection_.get()) ||
        !store(transaction, message, record) || !identities.note(record, identity) || !transaction.commit())
        return 0;
    return record;
}

bool InboxWriter::deliverAll(std::span<const IncomingSms> messages)
{
    if (!connection_)
        return false;
    VolumeWriteTransaction transaction(connection_.get());
    EdbRecordId record = 0;
    for (const IncomingSms& message : messages) {
        if (!store(transaction, message, record))
            return false;
    }
    return transaction.commit();
}
