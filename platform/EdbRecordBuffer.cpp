#include "platform/EdbRecordBuffer.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// A property between the read and the buffer: numbers in place, texts and blobs as a slice of
// the scratch bytes.
struct StagedProperty {
    EdbProperty property;
    std::size_t payloadOffset;
    std::size_t payloadSize;
};

// Kept between reads so that walking a large store does not allocate per property.
struct Scratch {
    std::vector<StagedProperty> properties;
    std::vector<std::uint8_t> payload;
};

void appendPayload(Scratch& scratch, StagedProperty& staged, const void* data, std::size_t size)
{
    staged.payloadOffset = scratch.payload.size();
    staged.payloadSize = size;
    if (size == 0)
        return;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    scratch.payload.insert(scratch.payload.end(), bytes, bytes + size);
}

void stageValue(Scratch& scratch, StagedProperty& staged, sqlite3_stmt* row)
{
    const std::int64_t number = sqlite3_column_int64(row, 3);
    EdbProperty& property = staged.property;
    switch (property.type) {
    case kEdbInt16: property.value.int16 = static_cast<std::int16_t>(number); break;
    case kEdbUInt16: property.value.uint16 = static_cast<std::uint16_t>(number); break;
    case kEdbInt32: property.value.int32 = static_cast<std::int32_t>(number); break;
    case kEdbUInt32: property.value.uint32 = static_cast<std::uint32_t>(number); break;
    case kEdbFileTime: property.value.fileTime = static_cast<std::uint64_t>(number); break;
    case kEdbText: {
        // After an odd-sized blob, pad so that the text is aligned for char16_t.
        if (scratch.payload.size() % alignof(char16_t) != 0)
            scratch.payload.push_back(0);
        const void* text = sqlite3_column_text16(row, 3);
        const auto size = static_cast<std::size_t>(sqlite3_column_bytes16(row, 3));
        appendPayload(scratch, staged, text, text ? size : 0);
        const char16_t terminator = u'\0';
        scratch.payload.insert(scratch.payload.end(), reinterpret_cast<const std::uint8_t*>(&terminator),
                               reinterpret_cast<const std::uint8_t*>(&terminator) + sizeof terminator);
        staged.payloadSize += sizeof terminator;
        break;
    }
    case kEdbBlob: {
        const void* blob = sqlite3_column_blob(row, 3);
        const auto size = static_cast<std::size_t>(sqlite3_column_bytes(row, 3));
        appendPayload(scratch, staged, blob, blob ? size : 0);
        break;
    }
    default: break;
    }
}

} // namespace

RecordRead readRecordBuffer(SqliteStatement& properties, std::int64_t recordId, EdbProperty** buffer,
                            std::uint16_t* count)
{
    thread_local Scratch scratch;
    scratch.properties.clear();
    scratch.payload.clear();

    properties.restart().bind(1, recordId);
    sqlite3_stmt* row = properties.get();
    bool recordFound = false;
    int stepped;
    while ((stepped = properties.step()) == SQLITE_ROW) {
        recordFound = true;
        if (sqlite3_column_type(row, 0) == SQLITE_NULL)
            break; // a record without properties
        if (scratch.properties.size() == std::numeric_limits<std::uint16_t>::max())
            break;
        StagedProperty staged{};
        staged.property.id = static_cast<std::uint16_t>(sqlite3_column_int64(row, 1));
        staged.property.type = static_cast<std::uint16_t>(sqlite3_column_int64(row, 2));
        stageValue(scratch, staged, row);
        scratch.properties.push_back(staged);
    }
    properties.finish();
    if (stepped != SQLITE_ROW && stepped != SQLITE_DONE)
        return RecordRead::Failed;
    if (!recordFound)
        return RecordRead::Missing;

    // The head is a whole number of EdbProperty, so the payload keeps the alignment it was staged with.
    const std::size_t head = scratch.properties.size() * sizeof(EdbProperty);
    auto* block = static_cast<std::uint8_t*>(std::malloc(head + scratch.payload.size() + 1));
    if (!block)
        return RecordRead::Failed;
    if (!scratch.payload.empty())
        std::memcpy(block + head, scratch.payload.data(), scratch.payload.size());
    auto* result = reinterpret_cast<EdbProperty*>(block);
    for (std::size_t i = 0; i < scratch.properties.size(); ++i) {
        StagedProperty& staged = scratch.properties[i];
        const std::uint8_t* payload = block + head + staged.payloadOffset;
        if (staged.property.type == kEdbText)
            staged.property.value.text = reinterpret_cast<const char16_t*>(payload);
        else if (staged.property.type == kEdbBlob)
            staged.property.value.blob = EdbBlob{static_cast<std::uint32_t>(staged.payloadSize), payload};
        new (&result[i]) EdbProperty(staged.property);
    }
    *buffer = result;
    *count = static_cast<std::uint16_t>(scratch.properties.size());
    return RecordRead::Read;
}
