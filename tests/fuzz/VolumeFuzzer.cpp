// Reading the phone's inbox when its records are malformed. Each input rewrites the records of one
// volume file with plain SQL, as another writer could: any number of records, in the inbox or in
// another database, with any identifier; properties at any position, with any identifier, type
// code and stored value (numbers, texts of any bytes, blobs, NULL, reals). The module then walks
// the inbox as the book's import does: StartDB without a window, OpenRecordSet, ReadRecord to the
// end.
//
// Besides the sanitizers' own checks: every read gives terminated texts, nothing is written outside
// the message (guard bytes), and the walk reads each record of the inbox once (those a 32-bit
// identifier can name) and then ends.

#include "msgstore/MessageStore.h"
#include "platform/DebugOutput.h"
#include "platform/DevicePath.h"
#include "platform/FixedText.h"
#include "platform/TextConvert.h"
#include "volume/EmbeddedDatabase.h"
#include "volume/PhoneInbox.h"
#include "FuzzCheck.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>

namespace {

constexpr char16_t kDevicePath[] = u"\\My Storage\\MMS\\mms.edb";
constexpr unsigned char kGuard = 0xA5;

struct GuardedMessage {
    unsigned char before[64];
    StoredMessage message;
    unsigned char after[64];
};

std::filesystem::path g_root;
sqlite3* g_writer = nullptr;
std::int64_t g_inbox = 0;

constexpr FuzzCheck check("volume");

bool guardsIntact(const GuardedMessage& guarded)
{
    for (unsigned char b : guarded.before)
        if (b != kGuard)
            return false;
    for (unsigned char b : guarded.after)
        if (b != kGuard)
            return false;
    return true;
}

template <std::size_t Width>
bool terminated(const char16_t (&field)[Width])
{
    return textOf(field).size() < Width;
}

void execute(const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(g_writer, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "volume fuzz setup failed: %s: %s\n", sql, error ? error : "");
        std::abort();
    }
}

void removeRoot()
{
    if (g_writer)
        sqlite3_close(g_writer);
    std::error_code ignored;
    std::filesystem::remove_all(g_root, ignored);
}

// A type code: mostly one the platform knows, sometimes anything.
std::int64_t typeCode(FuzzedDataProvider& input)
{
    constexpr std::int64_t kKnown[] = {kEdbInt16, kEdbInt32, kEdbUInt16, kEdbUInt32, kEdbText, kEdbFileTime, kEdbBlob};
    if (input.ConsumeIntegralInRange<int>(0, 7) < 7)
        return kKnown[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kKnown) - 1)];
    return input.ConsumeIntegral<std::int64_t>();
}

void bindValue(sqlite3_stmt* insert, int index, FuzzedDataProvider& input)
{
    switch (input.ConsumeIntegralInRange<int>(0, 5)) {
    case 0:
        sqlite3_bind_int64(insert, index, input.ConsumeIntegral<std::int64_t>());
        break;
    case 1:
        sqlite3_bind_int64(insert, index, input.ConsumeIntegralInRange<std::int64_t>(-2, 70000));
        break;
    case 2: {
        // Any bytes as a text, invalid UTF-8 and embedded terminators included.
        const std::string text = input.ConsumeRandomLengthString(700);
        sqlite3_bind_text(insert, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        break;
    }
    case 3: {
        const std::string blob = input.ConsumeRandomLengthString(300);
        sqlite3_bind_blob(insert, index, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
        break;
    }
    case 4:
        sqlite3_bind_double(insert, index, input.ConsumeFloatingPoint<double>());
        break;
    default:
        sqlite3_bind_null(insert, index);
        break;
    }
}

// Rewrites the volume's records from the input; gives the identifiers of the inbox's records.
std::set<std::int64_t> writeRecords(FuzzedDataProvider& input)
{
    execute("BEGIN IMMEDIATE; DELETE FROM edb_record; DELETE FROM edb_property; DELETE FROM edb_change; "
            "DELETE FROM sqlite_sequence;");
    sqlite3_stmt* addRecord = nullptr;
    sqlite3_stmt* addProperty = nullptr;
    sqlite3_prepare_v2(g_writer, "INSERT OR IGNORE INTO edb_record (id, database_id) VALUES (?1, ?2)", -1, &addRecord,
                       nullptr);
    sqlite3_prepare_v2(g_writer,
                       "INSERT OR IGNORE INTO edb_property (record_id, position, prop_id, type, value) "
                       "VALUES (?1, ?2, ?3, ?4, ?5)",
                       -1, &addProperty, nullptr);
    std::set<std::int64_t> inbox;
    const int records = input.ConsumeIntegralInRange<int>(0, 6);
    for (int r = 0; r < records && input.remaining_bytes() > 0; ++r) {
        const bool inInbox = input.ConsumeIntegralInRange<int>(0, 7) != 0;
        const std::int64_t database = inInbox ? g_inbox : input.ConsumeIntegral<std::int64_t>();
        sqlite3_reset(addRecord);
        // Mostly the next identifier, sometimes one chosen: 1, near or past 32 bits, ...
        if (input.ConsumeBool())
            sqlite3_bind_null(addRecord, 1);
        else
            sqlite3_bind_int64(addRecord, 1, input.ConsumeIntegralInRange<std::int64_t>(1, (std::int64_t{1} << 32) + 8));
        sqlite3_bind_int64(addRecord, 2, database);
        if (sqlite3_step(addRecord) != SQLITE_DONE || sqlite3_changes(g_writer) == 0)
            continue;
        const std::int64_t record = sqlite3_last_insert_rowid(g_writer);
        // A record past 32-bit identifiers cannot be named by a read, so the walk leaves it out.
        if (database == g_inbox && record <= std::int64_t{UINT32_MAX})
            inbox.insert(record);

        const int properties = input.ConsumeIntegralInRange<int>(0, 12);
        for (int p = 1; p <= properties && input.remaining_bytes() > 0; ++p) {
            sqlite3_reset(addProperty);
            sqlite3_bind_int64(addProperty, 1, record);
            const std::int64_t position =
                input.ConsumeIntegralInRange<int>(0, 5) != 0 ? p : input.ConsumeIntegral<std::int64_t>();
            sqlite3_bind_int64(addProperty, 2, position);
            const std::int64_t id = input.ConsumeBool() ? p : input.ConsumeIntegral<std::int64_t>();
            sqlite3_bind_int64(addProperty, 3, id);
            sqlite3_bind_int64(addProperty, 4, typeCode(input));
            bindValue(addProperty, 5, input);
            sqlite3_step(addProperty);
        }
    }
    sqlite3_finalize(addRecord);
    sqlite3_finalize(addProperty);
    execute("COMMIT");
    return inbox;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setDebugSink([](std::u16string_view) {});
    const std::filesystem::path base =
        std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (base / "quillet-volume-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    g_root = pattern;
    std::atexit(removeRoot);
    const std::filesystem::path volume = g_root / "My Storage" / "MMS" / "mms.edb";
    std::filesystem::create_directories(volume.parent_path());
    int error = 0;
    if (!createInboxVolume(volume.string(), error)) {
        std::fprintf(stderr, "cannot create the volume: %d\n", error);
        std::abort();
    }
    setDeviceRoot(toUtf16(g_root.string()));
    if (sqlite3_open_v2(volume.c_str(), &g_writer, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        std::abort();
    sqlite3_busy_timeout(g_writer, 5000);
    sqlite3_stmt* find = nullptr;
    sqlite3_prepare_v2(g_writer, "SELECT id FROM edb_database WHERE name = '\\RECV_MSG'", -1, &find, nullptr);
    if (sqlite3_step(find) == SQLITE_ROW)
        g_inbox = sqlite3_column_int64(find, 0);
    sqlite3_finalize(find);
    check(g_inbox != 0, "the volume has the inbox");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::set<std::int64_t> inbox = writeRecords(input);

    check(StartDB(nullptr, kDevicePath) == 1, "the volume opens");
    std::size_t read = 0;
    if (OpenRecordSet() == 1) {
        for (;;) {
            GuardedMessage guarded;
            std::memset(&guarded, kGuard, sizeof guarded);
            if (ReadRecord(&guarded.message) == 0) {
                check(guardsIntact(guarded), "nothing written around the message at the end");
                break;
            }
            check(guardsIntact(guarded), "nothing written around the message");
            const StoredMessage& m = guarded.message;
            check(terminated(m.messageTime) && terminated(m.sender) && terminated(m.body) && terminated(m.extraText),
                  "texts terminated in their fields");
            check(++read <= inbox.size(), "the walk ends after the inbox's records");
        }
    }
    StopDB();
    if (read != inbox.size()) {
        std::fprintf(stderr, "read %zu of the inbox's records:", read);
        for (std::int64_t id : inbox)
            std::fprintf(stderr, " %lld", static_cast<long long>(id));
        std::fprintf(stderr, "\n");
    }
    check(read == inbox.size(), "every record of the inbox read once");
    return 0;
}
