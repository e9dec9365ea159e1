#include "phonesync/IphoneBackupReader.h"

#include "phonesync/TypedStreamText.h"
#include "platform/ReceiveTime.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <span>
#include <vector>

namespace {

struct ConnectionClose {
    void operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }
};
struct StatementFinalize {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionClose>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalize>;

constexpr std::size_t kRowsBetweenStopChecks = 256;

const std::vector<std::string> kMessageColumns = {"text", "handle_id", "date", "is_from_me"};

// A file name as a SQLite URI path: everything but the unreserved characters and '/' escaped, so
// that no '?' or '#' in a folder name is taken for the URI's parameters.
std::string uriOf(const std::string& path, const char* parameters)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : std::filesystem::absolute(path).string()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                           c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            uri.push_back(static_cast<char>(c));
        } else {
            uri.push_back('%');
            uri.push_back(kHex[c >> 4]);
            uri.push_back(kHex[c & 15]);
        }
    }
    return uri + parameters;
}

// A private folder holding a copy of the database with its write-ahead log and its index, so that
// SQLite can read the log's newest messages (which `immutable` would ignore) without any file of the
// user's being written, not even the -shm that a reader of a WAL database updates. Removed with
// everything in it when it ends.
class PrivateCopy {
public:
    ~PrivateCopy()
    {
        if (!folder_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder_, ignored);
        }
    }

    bool make(const std::string& path, std::string& error)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillet-sms-db-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            error = std::string("cannot make a private copy to read its write-ahead log (") + std::strerror(errno) + ")";
            return false;
        }
        folder_ = pattern;
        copy_ = (folder_ / "sms.db").string();
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::error_code copyError;
            const std::filesystem::path from = path + suffix;
            if (*suffix && !std::filesystem::exists(from, copyError))
                continue;
            if (!std::filesystem::copy_file(from, copy_ + suffix, copyError)) {
                error = "cannot make a private copy to read its write-ahead log (" + copyError.message() + ")";
                return false;
            }
        }
        return true;
    }

    const std::string& path() const { return copy_; }

private:
    std::filesystem::path folder_;
    std::string copy_;
};

bool hasWriteAheadLog(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path + "-wal", error) && std::filesystem::file_size(path + "-wal", error) > 0;
}

Statement prepare(sqlite3* connection, const std::string& sql)
{
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(connection, sql.c_str(), -1, &raw, nullptr);
    return Statement(raw);
}

// The columns of a table; empty when there is no such table. False when the file is no database.
bool columnsOf(sqlite3* connection, const char* table, std::set<std::string>& columns)
{
    const Statement info = prepare(connection, std::string("PRAGMA table_info(") + table + ")");
    if (!info)
        return false;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(info.get())) == SQLITE_ROW)
        columns.insert(reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 1)));
    return step == SQLITE_DONE;
}

std::string missingColumns(const std::set<std::string>& columns, const std::vector<std::string>& needed)
{
    std::string missing;
    for (const std::string& column : needed)
        if (!columns.count(column))
            missing += (missing.empty() ? "" : ", ") + column;
    return missing;
}

std::string textColumn(sqlite3_stmt* row, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, column))) : std::string();
}

std::string bodyOf(sqlite3_stmt* row)
{
    std::string text = textColumn(row, 0);
    if (!text.empty() || sqlite3_column_type(row, 1) != SQLITE_BLOB)
        return text;
    const auto* blob = static_cast<const std::uint8_t*>(sqlite3_column_blob(row, 1));
    const std::span<const std::uint8_t> bytes(blob, static_cast<std::size_t>(sqlite3_column_bytes(row, 1)));
    return typedStreamText(bytes).value_or(std::string());
}

BackupReadResult failed(std::string error)
{
    BackupReadResult result;
    result.error = std::move(error);
    return result;
}

} // namespace

BackupReadResult readIphoneBackup(const std::string& path, const ReceivedMessageHandler& onReceived,
                                  const StopCheck& stop)
{
    // Without a log the file is read in place as immutable: nothing (not even a lock) is written
    // beside it. With one, a private copy is read, where SQLite may replay and update as it likes.
    PrivateCopy copy;
    std::string copyError;
    const bool viaCopy = hasWriteAheadLog(path);
    if (viaCopy && !copy.make(path, copyError))
        return failed(copyError);
    const std::string uri = viaCopy ? uriOf(copy.path(), "") : uriOf(path, "?immutable=1");
    const int flags = viaCopy ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI : SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(uri.c_str(), &raw, flags, nullptr);
    const Connection connection(raw);
    if (opened != SQLITE_OK)
        return failed(std::string("cannot be opened as an iPhone messages database (") + sqlite3_errstr(opened) + ")");

    std::set<std::string> messageColumns;
    std::set<std::string> handleColumns;
    if (!columnsOf(raw, "message", messageColumns) || !columnsOf(raw, "handle", handleColumns))
        return failed(std::string("is not an iPhone messages database (") + sqlite3_errmsg(raw) + ")");
    if (messageColumns.empty() || handleColumns.empty())
        return failed("is not an iPhone messages database: it has no message and handle tables");
    std::string missing = missingColumns(messageColumns, kMessageColumns);
    if (!handleColumns.count("id"))
        missing += std::string(missing.empty() ? "" : ", ") + "handle.id";
    if (!missing.empty())
        return failed("has a message table this reader does not know (an older or newer iPhone?): no " + missing);

    const std::string body = messageColumns.count("attributedBody") ? "m.attributedBody" : "NULL";
    const Statement rows = prepare(
        raw, "SELECT m.text, " + body + ", m.date, m.is_from_me, h.id FROM message AS m "
             "LEFT JOIN handle AS h ON h.ROWID = m.handle_id ORDER BY m.date, m.ROWID");
    if (!rows)
        return failed(std::string("cannot be read (") + sqlite3_errmsg(raw) + ")");

    BackupReadResult result;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(rows.get())) == SQLITE_ROW) {
        ++result.read;
        if (stop && result.read % kRowsBetweenStopChecks == 0 && stop()) {
            result.error = kStopRequested;
            return result;
        }
        if (sqlite3_column_int64(rows.get(), 3) != 0) {
            ++result.skipped;
            continue;
        }
        if (sqlite3_column_bytes(rows.get(), 0) > static_cast<int>(kLongestMessageText) ||
            sqlite3_column_bytes(rows.get(), 4) > static_cast<int>(kLongestMessageText)) {
            ++result.skipped;
            ++result.tooLong;
            continue;
        }
        BackupMessage message{textColumn(rows.get(), 4), bodyOf(rows.get()),
                              unixMillisecondsOfAppleDate(sqlite3_column_int64(rows.get(), 2))};
        if (message.body.size() > kLongestMessageText) {
            ++result.skipped;
            ++result.tooLong;
            continue;
        }
        if (message.body.empty()) {
            ++result.skipped;
            continue;
        }
        if (std::string reason = onReceived(message); !reason.empty()) {
            result.error = std::move(reason);
            return result;
        }
    }
    if (step != SQLITE_DONE) {
        result.error = std::string("cannot be read to its end (") + sqlite3_errmsg(raw) + ")";
        return result;
    }
    result.ok = true;
    return result;
}
