#include "volume/EmbeddedDatabase.h"

#include "platform/DevicePath.h"
#include "platform/LastError.h"
#include "platform/TextConvert.h"
#include "volume/EdbNotificationWatch.h"
#include "volume/EdbRecordCache.h"
#include "volume/EdbVolumeFile.h"
#include "volume/EdbWalkOrder.h"
#include "volume/SqliteStatement.h"

#include <climits>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Session {
    EdbVolumeId volume = 0;
    VolumeConnection connection;
};

struct Database {
    EdbVolumeId volume = 0;
    VolumeConnection connection;
    std::int64_t id = 0;
    std::unique_ptr<WalkOrder> walkOrder;
    std::unique_ptr<RecordCache> records;
    bool autoAdvance = false;
    // The walk: the records as they stood at the last seek, and the position in it.
    std::vector<std::int64_t> walk;
    std::size_t position = 0;
    bool walkLoaded = false;
    int notificationWatch = 0;

    ~Database()
    {
        if (notificationWatch)
            stopNotificationWatch(notificationWatch);
    }
};

struct ServiceState {
    std::vector<std::string> volumes; // host paths; a volume's identifier is its index + 1
    std::map<EdbHandle, Session> sessions;
    std::map<EdbHandle, std::unique_ptr<Database>> databases;
    EdbHandle nextHandle = 1; // handles are never reused, so a stale one is refused
};

ServiceState& service()
{
    static ServiceState serviceState;
    return serviceState;
}

template <typename Result>
Result fail(int code, Result result)
{
    setLastErrorCode(code);
    return result;
}

Database* openDatabase(EdbHandle handle)
{
    const auto found = service().databases.find(handle);
    return found == service().databases.end() ? nullptr : found->second.get();
}

bool loadWalk(Database& database)
{
    database.records->clear();
    database.position = 0;
    database.walkLoaded = database.walkOrder->load(database.walk);
    return database.walkLoaded;
}

} // namespace

bool edbMountVolume(std::u16string_view devicePath, EdbVolumeId* volume)
{
    if (!volume)
        return fail(EINVAL, false);
    const std::string hostPath = toUtf8(hostPathOf(devicePath));
    int error = 0;
    if (!openVolumeFile(hostPath, error))
        return fail(error, false);
    // One identifier per file, however it is named.
    char resolved[PATH_MAX];
    const std::string canonical = ::realpath(hostPath.c_str(), resolved) ? std::string(resolved) : hostPath;
    std::vector<std::string>& volumes = service().volumes;
    std::size_t index = 0;
    while (index < volumes.size() && volumes[index] != canonical)
        ++index;
    if (index == volumes.size())
        volumes.push_back(canonical);
    *volume = static_cast<EdbVolumeId>(index + 1);
    return true;
}

EdbHandle edbCreateSession(EdbVolumeId volume)
{
    ServiceState& state = service();
    if (volume == 0 || volume > state.volumes.size())
        return fail(EINVAL, kEdbInvalidHandle);
    int error = 0;
    VolumeConnection connection = openVolumeFile(state.volumes[volume - 1], error);
    if (!connection)
        return fail(error, kEdbInvalidHandle);
    const EdbHandle handle = state.nextHandle++;
    state.sessions[handle] = Session{volume, std::move(connection)};
    return handle;
}

EdbHandle edbOpenDatabase(EdbHandle session, std::u16string_view name, const EdbSortKey* sortKey,
                          std::uint32_t openFlags, const EdbNotifyRequest* request)
{
    ServiceState& state = service();
    const auto found = state.sessions.find(session);
    if (found == state.sessions.end())
        return fail(EBADF, kEdbInvalidHandle);
    if ((openFlags & ~kEdbAutoAdvance) != 0 || (sortKey && (sortKey->flags & ~kEdbSortDescending) != 0))
        return fail(EINVAL, kEdbInvalidHandle);

    auto database = std::make_unique<Database>();
    database->volume = found->second.volume;
    database->connection = found->second.connection;
    database->id = findDatabase(database->connection.get(), name);
    if (database->id == 0)
        return fail(ENOENT, kEdbInvalidHandle);
    database->autoAdvance = (openFlags & kEdbAutoAdvance) != 0;
    database->walkOrder = std::make_unique<WalkOrder>(database->connection.get(), database->id, sortKey);
    database->records = std::make_unique<RecordCache>(database->connection.get());
    if (!database->walkOrder->prepared() || !database->records->prepared())
        return fail(EIO, kEdbInvalidHandle);

    if (request) {
        int error = 0;
        database->notificationWatch = startNotificationWatch(state.volumes[database->volume - 1],
                                                             database->connection, database->volume,
                                                             database->id, *request, error);
        if (!database->notificationWatch)
            return fail(error, kEdbInvalidHandle);
    }
    const EdbHandle handle = state.nextHandle++;
    state.databases[handle] = std::move(database);
    return handle;
}

EdbRecordId edbSeekToBeginning(EdbHandle handle)
{
    Database* database = openDatabase(handle);
    if (!database)
        return fail(EBADF, EdbRecordId{0});
    if (!loadWalk(*database))
        return fail(EIO, EdbRecordId{0});
    if (database->walk.empty())
        return fail(ENODATA, EdbRecordId{0});
    return static_cast<EdbRecordId>(database->walk.front());
}

EdbRecordId edbSeekToRecord(EdbHandle handle, EdbRecordId record)
{
    Database* database = openDatabase(handle);
    if (!database)
        return fail(EBADF, EdbRecordId{0});
    if (record == 0)
        return fail(EINVAL, EdbRecordId{0});
    database->records->clear();
    database->walk.assign(1, static_cast<std::int64_t>(record));
    database->position = 0;
    database->walkLoaded = true;
    return record;
}

EdbRecordId edbReadRecord(EdbHandle handle, EdbProperty** properties, std::uint16_t* count)
{
    if (!properties || !count)
        return fail(EINVAL, EdbRecordId{0});
    *properties = nullptr;
    *count = 0;
    Database* database = openDatabase(handle);
    if (!database)
        return fail(EBADF, EdbRecordId{0});
    // A database is at its beginning once opened.
    if (!database->walkLoaded && !loadWalk(*database))
        return fail(EIO, EdbRecordId{0});
    while (database->position < database->walk.size()) {
        const std::span<const std::int64_t> rest(database->walk.data() + database->position,
                                                 database->walk.size() - database->position);
        const RecordCache::Result read = database->records->read(rest, properties, count);
        if (read == RecordCache::Result::Failed)
            return fail(EIO, EdbRecordId{0});
        // A record deleted since the seek is passed over.
        if (read == RecordCache::Result::Missing) {
            ++database->position;
            continue;
        }
        const std::int64_t id = rest.front();
        if (database->autoAdvance)
            ++database->position;
        return static_cast<EdbRecordId>(id);
    }
    return fail(ENODATA, EdbRecordId{0});
}

void edbFreeBuffer(void* buffer) { std::free(buffer); }

bool edbCloseHandle(EdbHandle handle)
{
    ServiceState& state = service();
    if (state.sessions.erase(handle) == 1 || state.databases.erase(handle) == 1)
        return true;
    return fail(EBADF, false);
}

int edbLastError() { return lastErrorCode(); }

const char* edbErrorText(int code)
{
    switch (code) {
    case ENOENT: return "no such file";
    case EEXIST: return "a file of that name exists";
    case EACCES: return "no permission to read and write it";
    case kEdbErrorNotAVolume: return "not a message-store volume";
    case EBADF: return "not an open handle";
    case EINVAL: return "invalid argument";
    case ENODATA: return "no record there";
    case ENOTDIR: return "a part of the path is not a folder";
    case EIO: return "the file could not be read or written";
    default: return "error";
    }
}
