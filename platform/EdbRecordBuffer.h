#pragma once
// Inside the platform: one record's properties read into the buffer that edbReadRecord hands out.

#include "platform/EmbeddedDatabase.h"
#include "platform/SqliteStatement.h"

#include <cstdint>

// A record's properties in stored order; the LEFT JOIN tells a record without properties (one row
// of NULLs) from a record that is gone (no row).
inline constexpr const char* kRecordPropertiesSql =
    "SELECT p.position, p.prop_id, p.type, p.value FROM edb_record AS r "
    "LEFT JOIN edb_property AS p ON p.record_id = r.id WHERE r.id = ?1 ORDER BY p.position";

enum class RecordRead { Read, Missing, Failed };

// Runs the statement above for recordId and, when the record is there, allocates with malloc one
// buffer holding its properties followed by their texts and blobs. Each value is read as its
// declared type says (SQLite converts a stored value of another kind); a type the platform does not
// know gets no value. At most 65535 properties are read.
RecordRead readRecordBuffer(SqliteStatement& properties, std::int64_t recordId, EdbProperty** buffer,
                            std::uint16_t* count);
