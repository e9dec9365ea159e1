#pragma once
// Reader of the XML backups of Android's "SMS Backup & Restore" app (files sms-<timestamp>.xml):
//
//   <smses count="2">
//     <sms address="15881688" date="1365705365045" type="1" body="..." .../>      type 1: received
//     <mms date="1365705365045" msg_box="1" address="15881688" ...>                msg_box 1: inbox
//       <parts><part ct="text/plain" text="..."/><part ct="image/jpeg" data="base64..."/></parts>
//       <addrs><addr address="15881688" type="137"/><addr address="..." type="151"/></addrs>
//     </mms>
//   </smses>
//
// and the app's call-log files (<calls><call .../></calls>), whose calls are counted and skipped.
// `date` is milliseconds since 1970 UTC. An MMS's text is its text/plain parts, joined by line
// breaks; its sender is the address of type 137 ("from"), else the mms's own address. Sent
// messages, drafts, calls and messages without text are skipped; so is a received message with a
// text, sender or any other value over kLongestMessageText bytes (counted as too long; the filter
// drops such a value as it streams, so it is never held whole).
//
// The document streams through expat in pieces, after XmlBackupFilter (surrogate references
// joined, attachments dropped), so memory stays small whatever the file's size. A document with a
// DOCTYPE is refused before anything in it is read: no DTD or entity is ever loaded or expanded.

#include "phonesync/BackupMessage.h"

#include <cstdio>
#include <string>
#include <string_view>

// Reads the document from an open file to its end, asking `stop` before each piece.
BackupReadResult readAndroidBackup(std::FILE* file, const ReceivedMessageHandler& onReceived,
                                   const StopCheck& stop = {});

// The same from a document in memory (tests, fuzzing).
BackupReadResult readAndroidBackupText(std::string_view document, const ReceivedMessageHandler& onReceived);
