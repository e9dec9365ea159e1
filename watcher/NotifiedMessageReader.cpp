#include "watcher/NotifiedMessageReader.h"

#include "msgstore/RecordFields.h"

namespace {

constexpr std::u16string_view kInboxName = u"\\RECV_MSG";
// The message store's order: property 6 descending, the message delivered last first.
constexpr EdbSortKey kNewestFirst{edbPropertyKey(6, kEdbText), kEdbSortDescending};

} // namespace

NotifiedMessageReader::~NotifiedMessageReader()
{
    close();
}

void NotifiedMessageReader::close()
{
    if (database_ != kEdbInvalidHandle)
        edbCloseHandle(database_);
    if (session_ != kEdbInvalidHandle)
        edbCloseHandle(session_);
    database_ = kEdbInvalidHandle;
    session_ = kEdbInvalidHandle;
}

bool NotifiedMessageReader::open(std::u16string_view volumePath)
{
    close();
    EdbVolumeId volume = 0;
    if (!edbMountVolume(volumePath, &volume))
        return false;
    session_ = edbCreateSession(volume);
    if (session_ == kEdbInvalidHandle)
        return false;
    database_ = edbOpenDatabase(session_, kInboxName, &kNewestFirst, kEdbAutoAdvance, nullptr);
    return database_ != kEdbInvalidHandle;
}

bool NotifiedMessageReader::isNewest(EdbRecordId record)
{
    return database_ != kEdbInvalidHandle && record != 0 && edbSeekToBeginning(database_) == record;
}

bool NotifiedMessageReader::read(EdbRecordId record, StoredMessage& message)
{
    if (database_ == kEdbInvalidHandle || record == 0 || edbSeekToBeginning(database_) == 0)
        return false;
    for (;;) {
        EdbProperty* properties = nullptr;
        std::uint16_t count = 0;
        const EdbRecordId read = edbReadRecord(database_, &properties, &count);
        if (read == 0)
            return false;
        if (read == record) {
            StoredMessage filled{};
            fillStoredMessage(properties, count, filled);
            edbFreeBuffer(properties);
            message = filled;
            return true;
        }
        edbFreeBuffer(properties);
    }
}
