-- data.db as the programs are delivered with it. Neither program creates or alters a table;
-- `quillet db init` and the build make a new file from this text, and `sqlite3 FILE < schema.sql`
-- does the same by hand.

-- The programs talk to SQLite in UTF-16; storing the texts the same way spares a conversion on
-- every bind and read. The encoding is fixed when the first table is made, so it comes first.
PRAGMA encoding = 'UTF-16le';

BEGIN;

-- AUTOINCREMENT: an id is never given out twice, not even after the newest expense is deleted.
-- The book holds ids in its list and detail views while the watcher inserts; a reused id would
-- let a stale correction or deletion hit a newer expense instead of missing.
CREATE TABLE expense (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    expenseTime TEXT,     -- YYYY-MM-DD HH:MM:SS
    cardType    INTEGER,  -- row of the card-type table
    expenseType INTEGER,  -- 0 approval, 1 cancellation
    amount      INTEGER,  -- won; negative for a cancellation
    message     TEXT,     -- the card message as received
    storeName   TEXT      -- the shop
);

-- The duplicate check of the import: one day, card, amount and shop. The equality columns come
-- first so that the day range only walks the few rows of that card, amount and shop. The day is
-- the very expression the statements compare, so SQLite can use the index as they stand.
CREATE INDEX expense_duplicate ON expense (cardType, amount, storeName, substr(expenseTime, 1, 10));

-- The list and the summary of a date range, for every card. The summary reads only the columns
-- of this index (card, amount and the time it takes the month from), never the table.
CREATE INDEX expense_day ON expense (substr(expenseTime, 1, 10), cardType, amount, expenseTime);

-- The book's list of a range, newest first: walked in this order it needs no sort. Its order,
-- day then time, is the order of expenseTime itself, since the day is the time's first part.
CREATE INDEX expense_time ON expense (substr(expenseTime, 1, 10), expenseTime);

-- The cancellations alone, which the card bills look up before their range (an instalment purchase
-- cancelled there gives back its shares); the columns the bills read, so the table is not read.
-- A file made before these two indexes gets them when Quillet's own tables are next brought up to
-- date.
CREATE INDEX expense_cancellation ON expense (substr(expenseTime, 1, 10), cardType, amount, expenseTime)
    WHERE amount < 0;

CREATE TABLE configuration (
    autoRunType INTEGER,  -- 0: the watcher restarts the book after each stored expense
    deviceType  INTEGER   -- 0 "T*OMNIA", 1 "T*OMNIA II"
);

-- autoRunType 1: no automatic restart. A restart ends a running book without asking, which
-- would throw away an entry the user is typing; the user can turn it on in the settings.
-- deviceType 1: "T*OMNIA II" (message store "\My Storage\MMS\mms.edb"), the later of the two
-- models; the watcher reads it at start, so a user of the older model changes it once.
INSERT INTO configuration (autoRunType, deviceType) VALUES (1, 1);

COMMIT;
