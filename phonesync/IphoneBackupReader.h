#pragma once
// Reader of an iPhone's messages database `sms.db` (from an unencrypted backup, where it is the
// file 3d0d7e5fb2ce288813306e4d4636395e047a3d28 under the folder 3d/, or a copy of it):
//
//   message (ROWID, text, attributedBody, handle_id, date, is_from_me, ...)
//   handle  (ROWID, id)        id: the other side's number or address, e.g. "+821012345678"
//
// A received message is a row with is_from_me = 0; its sender is handle.id, its time `date`
// (ReceiveTime.h), its text `text`, or when that is empty the string in `attributedBody`. Rows
// without any text (attachments only, group events) are skipped, and so are texts over
// kLongestMessageText (counted as too long). Nothing is ever written beside the user's file: alone,
// it is opened read-only and as immutable (not even a lock is taken); beside a write-ahead log
// (`sms.db-wal`, which holds the newest messages until the Messages app folds it in), the database,
// its log and its index are copied into a private temporary folder and read there, so that the
// newest messages are read too. A database without these tables and columns (another app's, a future iOS's) is refused
// with the columns it lacks.

#include "phonesync/BackupMessage.h"

#include <string>

BackupReadResult readIphoneBackup(const std::string& path, const ReceivedMessageHandler& onReceived,
                                  const StopCheck& stop = {});
