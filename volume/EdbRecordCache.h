#pragma once
// Inside volume/: the records of a walk, read from the volume a chunk at a time and handed out
// one by one in the buffer that edbReadRecord gives.
//
// Every statement on a volume file is a transaction of its own, with file locks and a check of the
// journal; reading a chunk of records in one statement is what makes walking a large store cheap.
// No statement stays open between reads, so a walk never keeps the phone's writer waiting. A record
// is handed out as it stood when its chunk was read.

#include "volume/EmbeddedDatabase.h"
#include "volume/SqliteStatement.h"

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

class RecordCache {
public:
    static constexpr std::size_t kChunkSize = 128;

    explicit RecordCache(sqlite3* connection);
    bool prepared() const { return chunk_.prepared(); }

    // Forgets every record read; the next read goes to the file.
    void clear();

    enum class Result { Read, Missing, Failed };

    // Reads the first record of `walk` (the ids from the current position on), together with the
    // chunk that follows it when it is not cached. Read: *buffer (malloc'd, for edbFreeBuffer) holds
    // its *count properties, texts and blobs after them. Missing: the record is gone. Each value is
    // read as its declared type says (SQLite converts a stored value of another kind); a type the
    // platform does not know gets no value. At most 65535 properties of a record are read.
    Result read(std::span<const std::int64_t> walk, EdbProperty** buffer, std::uint16_t* count);

private:
    struct StagedProperty {
        EdbProperty property;
        std::size_t payloadOffset;
        std::size_t payloadSize;
    };
    struct CachedRecord {
        std::size_t firstProperty;
        std::size_t propertyCount;
    };

    bool load(std::span<const std::int64_t> ids);
    void stage(sqlite3_stmt* row);
    EdbProperty* buildBuffer(const CachedRecord& record) const;

    SqliteStatement chunk_;
    std::unordered_map<std::int64_t, CachedRecord> records_;
    std::vector<StagedProperty> properties_;
    std::vector<std::uint8_t> payload_;
};
