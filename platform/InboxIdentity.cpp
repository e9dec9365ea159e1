/*
 * Remembers which message an inbox record came from, so that the same message is recognised later
 * by moment, sender and text. The table must exist before prepare, and prepare must succeed before
 * holds or note is called. A digest of the text narrows the search through the index; the text
 * itself is compared in the record's own property.
 */
#include "platform/InboxIdentity.h"

#include "platform/SqliteStatement.h"

namespace {

constexpr const char* kIdentitySchema =
    "CREATE TABLE IF NOT EXISTS inbox_identity ("
    " record_id INTEGER PRIMARY KEY, moment INTEGER NOT NULL, sender TEXT NOT NULL, digest INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS inbox_identity_by_moment ON inbox_identity(moment, digest);";

// The record's text is its fifth property (PhoneInbox.h).
constexpr const char* kFindIdentity =
    "SELECT 1 FROM inbox_identity AS i JOIN edb_property AS b ON b.record_id = i.record_id AND b.position = 5"
    " WHERE i.moment = ?1 AND i.digest = ?2 AND i.sender = ?3 AND b.value = ?4 LIMIT 1";

// record_id is the primary key, so noting a record again replaces its row.
constexpr const char* kNoteIdentity =
    "INSERT OR REPLACE INTO inbox_identity (record_id, moment, sender, digest) VALUES (?1, ?2, ?3, ?4)";

// FNV-1a over the UTF-16 code units: cheap, and the text is compared anyway.
std::int64_t digestOf(std::u16string_view text)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char16_t unit : text) {
        // Low byte first, whatever the machine's byte order. Digests are stored in the volume:
        // with another formula, holds would miss the rows already noted.
        hash = (hash ^ (unit & 0xFFu)) * 0x100000001b3ULL;
        hash = (hash ^ (unit >> 8)) * 0x100000001b3ULL;
    }
    // SQLite integers are signed, so a hash with its top bit set is stored as a negative number;
    // holds and note convert alike.
    return static_cast<std::int64_t>(hash);
}

} // namespace

bool ensureIdentityTable(sqlite3* volume)
{
    return sqlite3_exec(volume, kIdentitySchema, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool hasIdentityTable(sqlite3* volume)
{
    SqliteStatement table(volume, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'inbox_identity'");
    return table.step() == SQLITE_ROW;
}

IdentityIndex::IdentityIndex() = default;
IdentityIndex::~IdentityIndex() = default;

bool IdentityIndex::prepare(sqlite3* volume)
{
    // Preparing fails while the table is missing. Locals keep the members as they were when either
    // statement fails.
    auto find = std::make_unique<SqliteStatement>(volume, kFindIdentity);
    auto insert = std::make_unique<SqliteStatement>(volume, kNoteIdentity);
    if (!find->prepared() || !insert->prepared())
        return false;
    find_ = std::move(find);
    insert_ = std::move(insert);
    return true;
}

bool IdentityIndex::holds(const MessageIdentity& identity)
{
    find_->restart()
        .bind(1, identity.moment)
        .bind(2, digestOf(identity.body))
        .bind(3, std::u16string_view(identity.sender))
        .bind(4, std::u16string_view(identity.body));
    const bool found = find_->step() == SQLITE_ROW;
    find_->finish();
    return found;
}

bool IdentityIndex::note(std::int64_t record, const MessageIdentity& identity)
{
    insert_->restart()
        .bind(1, record)
        .bind(2, identity.moment)
        .bind(3, std::u16string_view(identity.sender))
        .bind(4, digestOf(identity.body));
    const bool noted = insert_->step() == SQLITE_DONE;
    insert_->finish();
    return noted;
}
