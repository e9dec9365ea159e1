#pragma once
// How every connection to data.db meets the other program's lock: it waits for it (up to five
// seconds) instead of failing at once, so that an expense is not lost, and a check is not reported
// as "the file cannot be read", over a lock that ends a moment later.

struct sqlite3;

void waitForOtherPrograms(sqlite3* db);
