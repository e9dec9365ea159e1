#pragma once
// What the backup tests share: volumes made and read by the real `quillet phone`, backup files
// written by the tests themselves, and the iPhone messages database built with SQLite.

#include "ProcessProbe.h"
#include "ScratchFolder.h"
#include "TimeZone.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

inline const std::filesystem::path kQuilletTool = QUILLET_TOOL;

// A message as `quillet phone list` shows it: as the programs read it from the volume.
struct ListedMessage {
    std::string time;
    std::string sender;
    std::string body;
    bool operator==(const ListedMessage&) const = default;
    bool operator<(const ListedMessage& other) const
    {
        return std::tie(time, sender, body) < std::tie(other.time, other.sender, other.body);
    }
};

inline std::ostream& operator<<(std::ostream& out, const ListedMessage& message)
{
    return out << "{" << message.time << " | " << message.sender << " | " << message.body << "}";
}

inline bool makeVolume(const std::string& path)
{
    return runProgram(kQuilletTool, {"phone", "create", path}).exitStatus == 0;
}

// Every message of the volume, sorted (the order of the volume is not what these tests look at).
inline std::vector<ListedMessage> listedMessages(const std::string& volume)
{
    std::vector<ListedMessage> messages;
    std::istringstream lines(runProgram(kQuilletTool, {"phone", "list", volume}).out);
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json row = nlohmann::json::parse(line);
        messages.push_back({row["messageTime"], row["sender"], row["body"]});
    }
    std::sort(messages.begin(), messages.end());
    return messages;
}

inline void writeText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// One received <sms> element of an Android backup; date in milliseconds since 1970.
inline std::string receivedSms(const std::string& date, const std::string& body,
                               const std::string& address = "15881788")
{
    return "<sms address=\"" + address + "\" date=\"" + date + "\" type=\"1\" body=\"" + body + "\" />\n";
}

// An Android backup of the given <sms>/<mms> elements.
inline std::string androidBackup(const std::string& elements)
{
    return "<?xml version='1.0' encoding='UTF-8' standalone='yes' ?>\n<smses count=\"0\">\n" + elements +
           "</smses>\n";
}


// The tables and columns of an iPhone's sms.db that the reader uses, with a few of the others.
inline constexpr const char* kIphoneSchema = R"sql(
CREATE TABLE handle (ROWID INTEGER PRIMARY KEY AUTOINCREMENT UNIQUE, id TEXT NOT NULL, country TEXT, service TEXT NOT NULL DEFAULT 'SMS');
CREATE TABLE message (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, guid TEXT UNIQUE NOT NULL, text TEXT,
  handle_id INTEGER DEFAULT 0, service TEXT, date INTEGER, date_read INTEGER, is_from_me INTEGER DEFAULT 0,
  item_type INTEGER DEFAULT 0, attributedBody BLOB, cache_has_attachments INTEGER DEFAULT 0);
)sql";

struct IphoneRow {
    std::string sender;
    const char* text; // null for NULL
    std::vector<std::uint8_t> attributedBody;
    std::int64_t date;
    int isFromMe;
};

inline bool writeIphoneDatabase(const std::string& path, const std::vector<IphoneRow>& rows,
                                const char* schema = kIphoneSchema)
{
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, schema, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* handle = nullptr;
    sqlite3_stmt* message = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "INSERT INTO handle (id) VALUES (?1)", -1, &handle, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_prepare_v2(db,
                                  "INSERT INTO message (guid, text, attributedBody, handle_id, date, is_from_me) "
                                  "VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                                  -1, &message, nullptr) == SQLITE_OK;
    int number = 0;
    for (const IphoneRow& row : rows) {
        if (!ok)
            break;
        sqlite3_reset(handle);
        sqlite3_bind_text(handle, 1, row.sender.c_str(), -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(handle) == SQLITE_DONE;
        const std::string guid = "guid-" + std::to_string(++number);
        sqlite3_reset(message);
        sqlite3_bind_text(message, 1, guid.c_str(), -1, SQLITE_TRANSIENT);
        if (row.text)
            sqlite3_bind_text(message, 2, row.text, -1, SQLITE_TRANSIENT);
        else
            sqlite3_bind_null(message, 2);
        if (!row.attributedBody.empty())
            sqlite3_bind_blob(message, 3, row.attributedBody.data(), static_cast<int>(row.attributedBody.size()),
                              SQLITE_TRANSIENT);
        else
            sqlite3_bind_null(message, 3);
        sqlite3_bind_int64(message, 4, sqlite3_last_insert_rowid(db));
        sqlite3_bind_int64(message, 5, row.date);
        sqlite3_bind_int(message, 6, row.isFromMe);
        ok = ok && sqlite3_step(message) == SQLITE_DONE;
    }
    sqlite3_finalize(handle);
    sqlite3_finalize(message);
    sqlite3_close(db);
    return ok;
}

// An attributedBody as Messages archives one: the typedstream header and class chain, then the
// string with its length in the short (one byte) or long (0x81 and two bytes) form.
inline std::vector<std::uint8_t> typedStreamBlob(const std::string& text)
{
    static constexpr char kHead[] = "\x04\x0bstreamtyped\x81\xe8\x03\x84\x01@\x84\x84\x84\x12NSAttributedString"
                                    "\x00\x84\x84\x08NSObject\x00\x85\x92\x84\x84\x84\x08NSString\x01\x94\x84\x01+";
    static constexpr char kTail[] = "\x86\x84\x02iI\x01\x01\x92\x84\x84\x84\x0cNSDictionary\x00";
    const std::string head(kHead, sizeof kHead - 1);
    std::vector<std::uint8_t> blob(head.begin(), head.end());
    if (text.size() < 0x80) {
        blob.push_back(static_cast<std::uint8_t>(text.size()));
    } else {
        blob.push_back(0x81);
        blob.push_back(static_cast<std::uint8_t>(text.size() & 0xFF));
        blob.push_back(static_cast<std::uint8_t>(text.size() >> 8));
    }
    blob.insert(blob.end(), text.begin(), text.end());
    const std::string tail(kTail, sizeof kTail - 1);
    blob.insert(blob.end(), tail.begin(), tail.end());
    return blob;
}
