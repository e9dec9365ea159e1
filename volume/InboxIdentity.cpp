#include "volume/InboxIdentity.h"

#include "volume/SqliteStatement.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr const char* kIdentitySchema =
    "CREATE TABLE IF NOT EXISTS inbox_identity ("
    " record_id INTEGER PRIMARY KEY, moment INTEGER NOT NULL, sender TEXT NOT NULL, digest INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS inbox_identity_by_moment ON inbox_identity(moment, digest);";

constexpr const char* kNotificationMomentSchema =
    "CREATE TABLE IF NOT EXISTS notification_moment ("
    " device TEXT NOT NULL, notification TEXT NOT NULL, body TEXT NOT NULL, moment_ms INTEGER NOT NULL,"
    " last_seen_ms INTEGER, PRIMARY KEY (device, notification, body))";

// A table made before the last sighting was kept; its rows read as last seen at their moment.
constexpr const char* kHasLastSeen =
    "SELECT 1 FROM pragma_table_info('notification_moment') WHERE name = 'last_seen_ms'";
constexpr const char* kAddLastSeen = "ALTER TABLE notification_moment ADD COLUMN last_seen_ms INTEGER";

// The record's text is its fifth property (PhoneInbox.h).
constexpr const char* kFindIdentity =
    "SELECT 1 FROM inbox_identity AS i JOIN edb_property AS b ON b.record_id = i.record_id AND b.position = 5"
    " WHERE i.moment = ?1 AND i.digest = ?2 AND i.sender = ?3 AND b.value = ?4 LIMIT 1";

constexpr const char* kNotedInRange =
    "SELECT moment, digest FROM inbox_identity WHERE moment BETWEEN ?1 AND ?2";

constexpr const char* kNoteIdentity =
    "INSERT OR REPLACE INTO inbox_identity (record_id, moment, sender, digest) VALUES (?1, ?2, ?3, ?4)";

// FNV-1a over the UTF-16 code units: cheap, and the text is compared anyway.
std::int64_t digestOf(std::u16string_view text)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char16_t unit : text) {
        hash = (hash ^ (unit & 0xFFu)) * 0x100000001b3ULL;
        hash = (hash ^ (unit >> 8)) * 0x100000001b3ULL;
    }
    return static_cast<std::int64_t>(hash);
}

// Moments closer than this are read with one range query: a backup's messages come in time order,
// so a slice is mostly one range.
constexpr std::int64_t kJoinedGapSeconds = 3600;

std::uint64_t keyOf(std::int64_t moment, std::int64_t digest)
{
    return static_cast<std::uint64_t>(digest) ^ (static_cast<std::uint64_t>(moment) * 0x9E3779B97F4A7C15ULL);
}

} // namespace

bool ensureIdentityTable(sqlite3* volume)
{
    return sqlite3_exec(volume, kIdentitySchema, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool ensureNotificationMomentTable(sqlite3* volume)
{
    if (sqlite3_exec(volume, kNotificationMomentSchema, nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    SqliteStatement hasLastSeen(volume, kHasLastSeen);
    const int step = hasLastSeen.step();
    hasLastSeen.finish();
    if (step == SQLITE_ROW)
        return true;
    return step == SQLITE_DONE && sqlite3_exec(volume, kAddLastSeen, nullptr, nullptr, nullptr) == SQLITE_OK;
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
    auto find = std::make_unique<SqliteStatement>(volume, kFindIdentity);
    auto insert = std::make_unique<SqliteStatement>(volume, kNoteIdentity);
    auto range = std::make_unique<SqliteStatement>(volume, kNotedInRange);
    if (!find->prepared() || !insert->prepared() || !range->prepared())
        return false;
    find_ = std::move(find);
    insert_ = std::move(insert);
    range_ = std::move(range);
    insertMany_.clear();
    volume_ = volume;
    return true;
}

bool IdentityIndex::preload(std::span<const std::int64_t> moments)
{
    forget();
    std::vector<std::int64_t> sorted(moments.begin(), moments.end());
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t first = 0; first < sorted.size();) {
        std::size_t last = first;
        while (last + 1 < sorted.size() && sorted[last + 1] - sorted[last] <= kJoinedGapSeconds)
            ++last;
        range_->restart().bind(1, sorted[first]).bind(2, sorted[last]);
        int step = SQLITE_ROW;
        while ((step = range_->step()) == SQLITE_ROW)
            noted_.insert(keyOf(sqlite3_column_int64(range_->get(), 0), sqlite3_column_int64(range_->get(), 1)));
        range_->finish();
        if (step != SQLITE_DONE) {
            forget();
            return false;
        }
        preloaded_.emplace_back(sorted[first], sorted[last]);
        first = last + 1;
    }
    return true;
}

void IdentityIndex::forget()
{
    preloaded_.clear();
    noted_.clear();
}

bool IdentityIndex::isPreloaded(std::int64_t moment) const
{
    const auto after = std::upper_bound(preloaded_.begin(), preloaded_.end(), moment,
                                        [](std::int64_t value, const auto& range) { return value < range.first; });
    return after != preloaded_.begin() && moment <= std::prev(after)->second;
}

bool IdentityIndex::mayHold(const MessageIdentity& identity) const
{
    return !isPreloaded(identity.moment) || noted_.contains(keyOf(identity.moment, digestOf(identity.body)));
}

void IdentityIndex::expect(const MessageIdentity& identity) { remember(identity, digestOf(identity.body)); }

void IdentityIndex::remember(const MessageIdentity& identity, std::int64_t digest)
{
    if (isPreloaded(identity.moment))
        noted_.insert(keyOf(identity.moment, digest));
}

bool IdentityIndex::holds(const MessageIdentity& identity)
{
    const std::int64_t digest = digestOf(identity.body);
    if (isPreloaded(identity.moment) && !noted_.contains(keyOf(identity.moment, digest)))
        return false;
    find_->restart()
        .bind(1, identity.moment)
        .bind(2, digest)
        .bind(3, std::u16string_view(identity.sender))
        .bind(4, std::u16string_view(identity.body));
    const bool found = find_->step() == SQLITE_ROW;
    find_->finish();
    return found;
}

bool IdentityIndex::note(std::int64_t record, const MessageIdentity& identity)
{
    const std::int64_t digest = digestOf(identity.body);
    insert_->restart()
        .bind(1, record)
        .bind(2, identity.moment)
        .bind(3, std::u16string_view(identity.sender))
        .bind(4, digest);
    const bool noted = insert_->step() == SQLITE_DONE;
    insert_->finish();
    if (noted)
        remember(identity, digest);
    return noted;
}

bool IdentityIndex::noteAll(std::span<const std::int64_t> records, std::span<const MessageIdentity* const> identities)
{
    if (records.size() != identities.size())
        return false;
    if (records.empty())
        return true;
    const std::size_t count = records.size();
    if (insertMany_.size() < count + 1)
        insertMany_.resize(count + 1);
    std::unique_ptr<SqliteStatement>& statement = insertMany_[count];
    if (!statement) {
        std::string sql = "INSERT OR REPLACE INTO inbox_identity (record_id, moment, sender, digest) VALUES (?,?,?,?)";
        for (std::size_t row = 1; row < count; ++row)
            sql += ",(?,?,?,?)";
        statement = std::make_unique<SqliteStatement>(volume_, sql.c_str());
    }
    SqliteStatement& insert = statement->restart();
    std::vector<std::int64_t> digests(count);
    for (std::size_t row = 0; row < count; ++row) {
        const MessageIdentity& identity = *identities[row];
        digests[row] = digestOf(identity.body);
        const int first = static_cast<int>(row) * 4;
        insert.bind(first + 1, records[row]).bind(first + 2, identity.moment);
        insert.bind(first + 3, std::u16string_view(identity.sender)).bind(first + 4, digests[row]);
    }
    const bool noted = insert.step() == SQLITE_DONE;
    insert.finish();
    if (noted)
        for (std::size_t row = 0; row < count; ++row)
            remember(*identities[row], digests[row]);
    return noted;
}
