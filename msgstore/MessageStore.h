#pragma once
// The phone's message store, as both programs reach it: mount the message-store volume of the phone
// model (DeviceTable.h), open its database of received SMS "\RECV_MSG" newest first, be told of new
// messages at a window, and read messages into StoredMessage records.
//
// Both executables export these eight functions by name; link the module with
// quillet_export_message_store(<target>) (msgstore/CMakeLists.txt).
//
// The state is one per process and unguarded: one volume, session and database; call from the
// thread that runs the program's event loop. Every step writes its trace line through DebugTrace.
//
// Watching (QuilletWatch):
//   StartDB(window, volumePath)
//   for every message kEdbNotificationMessage (1021) posted to the window with a notification:
//     if (GetNotificationType(notification) == kEdbRecordCreated) {   // 1025
//         OpenNotifiedRecord(); ReadRecord(&message); ...; CloseRecordSet();
//     }
//   OpenNotifiedRecord, not OpenRecordSet: when messages arrive faster than they are handled, the
//   newest record is not the one a notification announces, and reading the newest for every
//   notification would store one message several times and lose the others.
//     FreeNotification();   // always, last
//   Messages reach the window only while the program's event loop polls edbNotificationDescriptor()
//   and calls edbDispatchNotifications() (volume/EdbNotifications.h), and a window-message poster
//   is installed (platform/WindowMessages.h).
//
// Walking every message (QuilletBook's import):
//   StartDB(nullptr, volumePath); OpenRecordSet(); while (ReadRecord(&message)) ...;
//   CloseRecordSet(); StopDB();

#include "msgstore/StoredMessage.h"
#include "platform/WindowMessages.h"
#include "volume/EmbeddedDatabase.h"

extern "C" {

using StoredMessageCallback = void (*)(StoredMessage message);

// Mounts the volume at volumePath (a device path such as "\My Storage\MMS\mms.edb"; at most 99
// characters are kept), opens a session and "\RECV_MSG" sorted newest first, with notifications
// to window unless it is null. 1 when all of it is open, 0 otherwise (the trace says which step
// failed, with the platform's error code: "ERROR: could not create: %s exist volume (%d)" for a
// volume that is missing or not mountable). Handles the module still holds from an earlier
// StartDB are closed first.
int StartDB(WindowHandle window, const char16_t* volumePath);

// Closes the session and then the database. Always 0; the volume stays mounted.
int StopDB();

// Moves to the newest message. 1 when there is one, 0 when the database is empty or not open.
int OpenRecordSet();

// Moves to the message that the held notification announces. 1 when a notification is held and
// names a record, 0 otherwise (with the trace "ERROR: Couldn't seek to the notified record! : %d").
// ReadRecord then reads that message, or gives 0 when it was deleted meanwhile.
int OpenNotifiedRecord();

// Reads the current message into *message and moves to the next one. 1 when a message was read,
// 0 at the end (or when the database is not open, or message is null), leaving *message untouched.
// A record with fewer properties than the module reads, or another type where it reads one, gives
// empty texts and zero numbers there; texts are cut to their field.
int ReadRecord(StoredMessage* message);

// The same read into a record of the module's own, handed once to callback by value. 1 after the
// callback returned, 0 without calling it at the end (or when callback is null).
int AsyncReadRecord(StoredMessageCallback callback);

// Always 1; it does nothing else.
int CloseRecordSet();

// Releases the notification the module holds. 1 when it was released, 0 when the platform refused
// (including when none is held); a refused one stays held.
int FreeNotification();

// Takes the notification of a message 1021 and gives its type (kEdbRecordCreated for a new message).
// The module holds it from now on, until FreeNotification; another one it still holds is released
// first. A null notification gives 0.
int GetNotificationType(EdbNotification* notification);

} // extern "C"
