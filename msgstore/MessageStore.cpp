#include "msgstore/MessageStore.h"

#include "msgstore/RecordFields.h"
#include "platform/DebugTrace.h"
#include "platform/FixedText.h"

namespace {

constexpr std::uint16_t kSortPropertyId = 6;

struct ModuleState {
    char16_t volumePath[100] = u"\\Mits Store\\MMS\\mms.edb";
    WindowHandle window = nullptr;
    // The database opening parameters.
    char16_t databaseName[129] = {};
    EdbSortKey sortOrder{};
    EdbNotifyRequest notifyRequest{};
    EdbVolumeId volume = 0;
    EdbHandle session = kEdbInvalidHandle;
    EdbHandle database = kEdbInvalidHandle;
    EdbRecordId currentRecord = 0;
    EdbNotification* heldNotification = nullptr;
};

ModuleState& module()
{
    static ModuleState state;
    return state;
}

// The handles of an earlier StartDB would otherwise stay open for the life of the process, and a
// database still watching for a window would announce every new message twice.
void closeEarlierHandles(ModuleState& state)
{
    if (state.session != kEdbInvalidHandle)
        edbCloseHandle(state.session);
    if (state.database != kEdbInvalidHandle)
        edbCloseHandle(state.database);
    state.session = kEdbInvalidHandle;
    state.database = kEdbInvalidHandle;
}

} // namespace

extern "C" {

int StartDB(WindowHandle window, const char16_t* volumePath)
{
    ModuleState& state = module();
    closeEarlierHandles(state);
    state.window = window;
    copyText(state.volumePath, textOf(volumePath));
    DebugTrace(u"StartDB Start");

    copyText(state.databaseName, u"\\RECV_MSG");
    state.sortOrder = EdbSortKey{edbPropertyKey(kSortPropertyId, kEdbText), kEdbSortDescending};
    // The request is kept whether or not it is used: releasing a notification names it.
    state.notifyRequest = EdbNotifyRequest{sizeof(EdbNotifyRequest), window, kEdbNotifyExtended, 0};
    DebugTrace(u"DB Structure Defined");

    state.volume = 0;
    if (!edbMountVolume(textOf(state.volumePath), &state.volume)) {
        DebugTrace(u"ERROR: could not create: %s exist volume (%d)", textOf(state.volumePath), edbLastError());
        return 0;
    }
    DebugTrace(u"Exist DB Mounted");

    state.session = edbCreateSession(state.volume);
    if (state.session == kEdbInvalidHandle) {
        DebugTrace(u"Could not DB Session Opened : %d", edbLastError());
        return 0;
    }
    DebugTrace(u"DB Session Opened");

    state.database = edbOpenDatabase(state.session, textOf(state.databaseName), &state.sortOrder, kEdbAutoAdvance,
                                     window ? &state.notifyRequest : nullptr);
    if (state.database == kEdbInvalidHandle) {
        DebugTrace(u"ERROR: could not open the database!: %d\n", edbLastError());
        return 0;
    }
    DebugTrace(u"DB Opened");
    DebugTrace(u"StartDB End");
    return 1;
}

int StopDB()
{
    ModuleState& state = module();
    DebugTrace(u"StopDB Start");
    if (!edbCloseHandle(state.session)) {
        DebugTrace(u"Could not DB Session Closed");
        return 0;
    }
    state.session = kEdbInvalidHandle;
    DebugTrace(u"DB Session Closed");
    if (!edbCloseHandle(state.database)) {
        DebugTrace(u"Could not DB closed");
        return 0;
    }
    state.database = kEdbInvalidHandle;
    DebugTrace(u"DB Closed");
    return 0;
}

int OpenRecordSet()
{
    ModuleState& state = module();
    state.currentRecord = edbSeekToBeginning(state.database);
    if (state.currentRecord == 0) {
        DebugTrace(u"ERROR: Couldn't seek to beginning of DB! : %d", edbLastError());
        return 0;
    }
    return 1;
}

int OpenNotifiedRecord()
{
    ModuleState& state = module();
    const EdbRecordId notified = state.heldNotification ? state.heldNotification->record : 0;
    state.currentRecord = edbSeekToRecord(state.database, notified);
    if (state.currentRecord == 0) {
        DebugTrace(u"ERROR: Couldn't seek to the notified record! : %d", edbLastError());
        return 0;
    }
    return 1;
}

int ReadRecord(StoredMessage* message)
{
    if (!message)
        return 0;
    ModuleState& state = module();
    EdbProperty* properties = nullptr;
    std::uint16_t count = 0;
    state.currentRecord = edbReadRecord(state.database, &properties, &count);
    if (state.currentRecord == 0)
        return 0;
    fillStoredMessage(properties, count, *message);
    edbFreeBuffer(properties);
    return 1;
}

int AsyncReadRecord(StoredMessageCallback callback)
{
    if (!callback)
        return 0;
    StoredMessage message{};
    if (!ReadRecord(&message))
        return 0;
    callback(message);
    return 1;
}

int CloseRecordSet() { return 1; }

int FreeNotification()
{
    ModuleState& state = module();
    if (!edbFreeNotification(&state.notifyRequest, state.heldNotification))
        return 0;
    state.heldNotification = nullptr;
    return 1;
}

int GetNotificationType(EdbNotification* notification)
{
    ModuleState& state = module();
    // The same notification given again stays held: releasing it would leave the module holding
    // (and reading) freed memory.
    if (state.heldNotification && state.heldNotification != notification)
        edbFreeNotification(&state.notifyRequest, state.heldNotification);
    state.heldNotification = notification;
    return notification ? static_cast<int>(notification->type) : 0;
}

} // extern "C"
