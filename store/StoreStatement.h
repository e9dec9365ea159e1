#pragma once
// One statement of the store through SQLite's UTF-16 interface: prepared from a fixed text, bound,
// stepped, read, then reset and released. A statement whose preparation failed is null; stepping
// it gives SQLITE_MISUSE, so the caller's usual error block reports the preparation's message.

#include <sqlite3.h>

#include <cstdint>
#include <string_view>

class StoreStatement {
public:
    StoreStatement(sqlite3* db, std::u16string_view text) { prepare(db, text); }
    ~StoreStatement() { release(); }
    bool prepared() const { return statement_ != nullptr; }
    StoreStatement(const StoreStatement&) = delete;
    StoreStatement& operator=(const StoreStatement&) = delete;

    // Texts are bound without a copy: the caller keeps them alive until release().
    void bindText(int index, std::u16string_view text);
    void bindInt(int index, std::int32_t value);
    void bindInt64(int index, std::int64_t value);

    // SQLITE_ROW, SQLITE_DONE or a failure code.
    int step();

    std::int32_t columnInt(int column);
    std::int64_t columnInt64(int column);
    bool columnIsNull(int column);
    // The column as UTF-16; NULL gives the empty text. Valid until the next step or release.
    std::u16string_view columnText(int column);

    // Resets and finalizes; safe to call more than once.
    void release();

protected:
    // Not prepared yet (a statement that will not run is never prepared).
    StoreStatement() = default;
    void prepare(sqlite3* db, std::u16string_view text);

private:
    sqlite3_stmt* statement_ = nullptr;
};

// The tags of the error blocks, one per kind of operation.
inline constexpr std::u16string_view kInsertTag = u"[ERROR:insert]";
inline constexpr std::u16string_view kModifyTag = u"[ERROR:modify]";
inline constexpr std::u16string_view kDeleteTag = u"[ERROR:delete]";
inline constexpr std::u16string_view kSelectTag = u"[ERROR:select]";

// The three-line error block: a rule, "[tag] message)" with the connection's UTF-16 error
// message, and the rule again.
void writeStoreErrorBlock(sqlite3* db, std::u16string_view tag);
