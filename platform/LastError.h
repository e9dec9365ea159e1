#pragma once
// The calling thread's last error code, as the phone's platform keeps it: a platform operation that
// fails sets it and gives a false or invalid result; one that succeeds leaves it alone. Codes are
// errno values (ENOENT for a missing file, EBADF for a handle that is not open, ...), plus the few
// of our own named in EmbeddedDatabase.h.

int lastErrorCode();
void setLastErrorCode(int code);
