#pragma once
// The phone's embedded-database service on Linux: volumes of databases of records, each record a
// list of typed properties. A volume is a SQLite file of our own format (EdbVolumeFile.h); the
// operations below are what the message-store module asks of the service, with the results it
// relies on.
//
// Every operation that fails gives false, zero or kEdbInvalidHandle and sets the calling thread's
// last error code (edbLastError): errno values, plus kEdbErrorNotAVolume. Handles and buffers belong
// to the process and are used from the thread that runs the program's messages. A record's file
// time becomes calendar fields through fileTimeToCalendar (FileTime.h).

#include "platform/WindowMessages.h"

#include <cerrno>
#include <cstdint>
#include <string_view>

using EdbVolumeId = std::uint32_t; // 0: none
using EdbRecordId = std::uint32_t; // 0: no record
using EdbHandle = std::intptr_t;   // a session or an open database
inline constexpr EdbHandle kEdbInvalidHandle = -1;

// A file that exists but is no volume of ours (another SQLite file, a text file, a folder).
inline constexpr int kEdbErrorNotAVolume = EMEDIUMTYPE;
// Also used: ENOENT (no such volume file or database), EEXIST (a volume is never made over a
// file), EACCES (no read-write access), EBADF (not an open handle), EINVAL (a bad argument),
// ENODATA (no record there), EIO (the file could not be read or written).

// Property types, with the phone's type codes.
enum EdbType : std::uint16_t {
    kEdbInt16 = 2,
    kEdbInt32 = 3,
    kEdbUInt16 = 18,
    kEdbUInt32 = 19,
    kEdbText = 31, // UTF-16, terminated
    kEdbFileTime = 64,
    kEdbBlob = 65,
};

// A property's identifier and type as one code, the form a sort order names it in (0x0006001F is
// property 6, text).
constexpr std::uint32_t edbPropertyKey(std::uint16_t id, std::uint16_t type)
{
    return (std::uint32_t{id} << 16) | type;
}

struct EdbBlob {
    std::uint32_t size;
    const std::uint8_t* data;
};

// One property as a read gives it. Only the member of `type` holds the value; a type the reader does
// not know (a record written by someone else) holds none.
struct EdbProperty {
    std::uint16_t id;
    std::uint16_t type;
    union {
        std::int16_t int16;
        std::uint16_t uint16;
        std::int32_t int32;
        std::uint32_t uint32;
        std::uint64_t fileTime;
        const char16_t* text; // never null
        EdbBlob blob;
    } value;
};

inline constexpr std::uint32_t kEdbSortDescending = 1;

struct EdbSortKey {
    std::uint32_t property; // edbPropertyKey(id, type)
    std::uint32_t flags;    // kEdbSortDescending, or 0 for ascending
};

// Open flag: every read moves the position to the next record in the sort order.
inline constexpr std::uint32_t kEdbAutoAdvance = 1;

// Notifications are records that the receiver releases (the only kind this platform delivers).
inline constexpr std::uint32_t kEdbNotifyExtended = 1;

// Asks for notifications of a database's changes to a window.
struct EdbNotifyRequest {
    std::uint32_t size;   // sizeof(EdbNotifyRequest)
    WindowHandle window;  // not none
    std::uint32_t flags;  // kEdbNotifyExtended
    std::uint32_t param;  // copied into every notification
};

// The window message that carries a notification; the parameter is the EdbNotification.
inline constexpr std::uint32_t kEdbNotificationMessage = 1021;

// Notification types.
inline constexpr std::uint32_t kEdbRecordCreated = 1025;
inline constexpr std::uint32_t kEdbRecordChanged = 1026;
inline constexpr std::uint32_t kEdbRecordDeleted = 1027;

// What a notification carries. It begins with its size, the request's parameter and its type; the
// receiver owns it and releases it with edbFreeNotification.
struct EdbNotification {
    std::uint32_t size; // sizeof(EdbNotification)
    std::uint32_t param;
    std::uint32_t type; // kEdbRecordCreated, kEdbRecordChanged, kEdbRecordDeleted
    EdbVolumeId volume;
    EdbRecordId record;
    std::uint32_t database; // the database's identifier in its volume
};

// Mounts the volume file of a device path (DevicePath.h). Opens an existing volume only, never
//    creates one; a missing file is ENOENT. Mounting a mounted volume gives its identifier again.
bool edbMountVolume(std::u16string_view devicePath, EdbVolumeId* volume);

// A session on a mounted volume: its own connection to the file.
EdbHandle edbCreateSession(EdbVolumeId volume);

// Opens a database of the session's volume by name. sortKey may be null (creation order); openFlags
// is 0 or kEdbAutoAdvance; with a request, every record created, changed or deleted in this
// database after the opening is announced once to the request's window (EdbNotifications.h). The
// position is at the beginning.
EdbHandle edbOpenDatabase(EdbHandle session, std::u16string_view name, const EdbSortKey* sortKey,
                          std::uint32_t openFlags, const EdbNotifyRequest* request);

// Moves to the first record in the sort order and gives its identifier; 0 (ENODATA) when the
// database holds none. The walk that follows goes over the records there at the seek, in the order
// they had then; one deleted since is passed over, one created since waits for the next seek.
EdbRecordId edbSeekToBeginning(EdbHandle database);

// Moves to one record by its identifier, as a notification names it; the walk that follows holds
// that record alone. Gives the identifier, or 0 (EINVAL) for identifier 0. A record that is gone by
// the time it is read reads as the end of the walk.
EdbRecordId edbSeekToRecord(EdbHandle database, EdbRecordId record);

// Reads every property of the current record, in stored order, into a buffer the platform
// allocates: *properties then points at *count properties (texts and blobs in the same buffer), to
// be released with edbFreeBuffer. With auto-advance the position moves to the next record. Gives
// the record's identifier, or 0 (ENODATA, *properties null) when there is no current record.
EdbRecordId edbReadRecord(EdbHandle database, EdbProperty** properties, std::uint16_t* count);

// Releases a buffer of edbReadRecord; null is allowed.
void edbFreeBuffer(void* buffer);

// Releases a notification delivered for request. Refuses (false, EINVAL) a null request, and a
// notification that is not one the platform delivered and has not released yet.
bool edbFreeNotification(const EdbNotifyRequest* request, EdbNotification* notification);

// Closes a session or a database. Refuses (false, EBADF) anything not open. Closing a session leaves
// the databases opened through it usable until they are closed themselves.
bool edbCloseHandle(EdbHandle handle);

// The calling thread's last error code.
int edbLastError();

// A short English text for a last error code, for the command-line tool.
const char* edbErrorText(int code);
