#include "volume/EdbRecordCache.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

// The properties of up to kChunkSize records, in stored order. The LEFT JOIN tells a record without
// properties (one row of NULLs) from a record that is gone (no row); unused places are bound NULL.
std::string chunkSql()
{
    std::string sql = "SELECT r.id, p.position, p.prop_id, p.type, p.value FROM edb_record AS r "
                      "LEFT JOIN edb_property AS p ON p.record_id = r.id WHERE r.id IN (";
    for (std::size_t i = 1; i <= RecordCache::kChunkSize; ++i)
        sql += (i > 1 ? ",?" : "?") + std::to_string(i);
    return sql + ") ORDER BY r.id, p.position";
}

constexpr std::size_t kMaxProperties = std::numeric_limits<std::uint16_t>::max();

} // namespace

RecordCache::RecordCache(sqlite3* connection) : chunk_(connection, chunkSql().c_str()) {}

void RecordCache::clear()
{
    records_.clear();
    properties_.clear();
    payload_.clear();
}

RecordCache::Result RecordCache::read(std::span<const std::int64_t> walk, EdbProperty** buffer,
                                      std::uint16_t* count)
{
    if (walk.empty())
        return Result::Missing;
    auto found = records_.find(walk.front());
    if (found == records_.end()) {
        if (!load(walk.first(std::min(walk.size(), kChunkSize))))
            return Result::Failed;
        found = records_.find(walk.front());
        if (found == records_.end())
            return Result::Missing;
    }
    *buffer = buildBuffer(found->second);
    if (!*buffer)
        return Result::Failed;
    *count = static_cast<std::uint16_t>(found->second.propertyCount);
    return Result::Read;
}

bool RecordCache::load(std::span<const std::int64_t> ids)
{
    clear();
    chunk_.restart();
    for (std::size_t i = 0; i < ids.size(); ++i)
        chunk_.bind(static_cast<int>(i + 1), ids[i]);
    sqlite3_stmt* row = chunk_.get();
    int stepped;
    while ((stepped = chunk_.step()) == SQLITE_ROW) {
        const std::int64_t id = sqlite3_column_int64(row, 0);
        auto [record, added] = records_.try_emplace(id, CachedRecord{properties_.size(), 0});
        if (sqlite3_column_type(row, 1) == SQLITE_NULL || record->second.propertyCount == kMaxProperties)
            continue;
        stage(row);
        ++record->second.propertyCount;
    }
    chunk_.finish();
    if (stepped != SQLITE_DONE) {
        clear();
        return false;
    }
    return true;
}

void RecordCache::stage(sqlite3_stmt* row)
{
    StagedProperty staged{};
    EdbProperty& property = staged.property;
    property.id = static_cast<std::uint16_t>(sqlite3_column_int64(row, 2));
    property.type = static_cast<std::uint16_t>(sqlite3_column_int64(row, 3));
    // Only numbers are read as numbers: SQLite would parse a text to give one.
    const bool numeric = property.type != kEdbText && property.type != kEdbBlob;
    const std::int64_t number = numeric ? sqlite3_column_int64(row, 4) : 0;
    const void* bytes = nullptr;
    switch (property.type) {
    case kEdbInt16: property.value.int16 = static_cast<std::int16_t>(number); break;
    case kEdbUInt16: property.value.uint16 = static_cast<std::uint16_t>(number); break;
    case kEdbInt32: property.value.int32 = static_cast<std::int32_t>(number); break;
    case kEdbUInt32: property.value.uint32 = static_cast<std::uint32_t>(number); break;
    case kEdbFileTime: property.value.fileTime = static_cast<std::uint64_t>(number); break;
    case kEdbText:
        bytes = sqlite3_column_text16(row, 4);
        staged.payloadSize = bytes ? static_cast<std::size_t>(sqlite3_column_bytes16(row, 4)) : 0;
        break;
    case kEdbBlob:
        bytes = sqlite3_column_blob(row, 4);
        staged.payloadSize = bytes ? static_cast<std::size_t>(sqlite3_column_bytes(row, 4)) : 0;
        break;
    default: break;
    }
    staged.payloadOffset = payload_.size();
    if (staged.payloadSize > 0) {
        const auto* first = static_cast<const std::uint8_t*>(bytes);
        payload_.insert(payload_.end(), first, first + staged.payloadSize);
    }
    properties_.push_back(staged);
}

// One block: the properties, then each text (aligned for char16_t and terminated) and blob.
EdbProperty* RecordCache::buildBuffer(const CachedRecord& record) const
{
    const std::span<const StagedProperty> staged(properties_.data() + record.firstProperty, record.propertyCount);
    const std::size_t head = staged.size() * sizeof(EdbProperty);
    std::size_t size = head;
    for (const StagedProperty& property : staged) {
        if (property.property.type == kEdbText)
            size += size % alignof(char16_t) + property.payloadSize + sizeof(char16_t);
        else if (property.property.type == kEdbBlob)
            size += property.payloadSize;
    }
    auto* block = static_cast<std::uint8_t*>(std::malloc(size + 1));
    if (!block)
        return nullptr;
    auto* properties = reinterpret_cast<EdbProperty*>(block);
    std::size_t offset = head;
    for (std::size_t i = 0; i < staged.size(); ++i) {
        EdbProperty property = staged[i].property;
        const std::uint8_t* source = payload_.data() + staged[i].payloadOffset;
        if (property.type == kEdbText) {
            offset += offset % alignof(char16_t);
            if (staged[i].payloadSize > 0)
                std::memcpy(block + offset, source, staged[i].payloadSize);
            std::memset(block + offset + staged[i].payloadSize, 0, sizeof(char16_t));
            property.value.text = reinterpret_cast<const char16_t*>(block + offset);
            offset += staged[i].payloadSize + sizeof(char16_t);
        } else if (property.type == kEdbBlob) {
            if (staged[i].payloadSize > 0)
                std::memcpy(block + offset, source, staged[i].payloadSize);
            property.value.blob = EdbBlob{static_cast<std::uint32_t>(staged[i].payloadSize), block + offset};
            offset += staged[i].payloadSize;
        }
        new (&properties[i]) EdbProperty(property);
    }
    return properties;
}
