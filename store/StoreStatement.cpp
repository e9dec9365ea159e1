#include "store/StoreStatement.h"

#include "platform/DebugTrace.h"
#include "platform/FixedText.h"

namespace {

int byteLength(std::u16string_view text)
{
    return static_cast<int>(text.size() * sizeof(char16_t));
}

} // namespace

void StoreStatement::prepare(sqlite3* db, std::u16string_view text)
{
    // The _v2 form: a failing step then carries its own error message (the legacy form reports a
    // bare "SQL logic error" until the statement is reset), and a statement prepared before the
    // other program changed the file is prepared again instead of failing.
    sqlite3_prepare16_v2(db, text.data(), byteLength(text), &statement_, nullptr);
}

void StoreStatement::bindText(int index, std::u16string_view text)
{
    // An empty view may have no storage; bind an empty text rather than a NULL.
    sqlite3_bind_text16(statement_, index, text.empty() ? u"" : text.data(), byteLength(text), SQLITE_STATIC);
}

void StoreStatement::bindInt(int index, std::int32_t value)
{
    sqlite3_bind_int(statement_, index, value);
}

void StoreStatement::bindInt64(int index, std::int64_t value)
{
    sqlite3_bind_int64(statement_, index, value);
}

int StoreStatement::step()
{
    return sqlite3_step(statement_);
}

std::int32_t StoreStatement::columnInt(int column)
{
    return sqlite3_column_int(statement_, column);
}

std::int64_t StoreStatement::columnInt64(int column)
{
    return sqlite3_column_int64(statement_, column);
}

bool StoreStatement::columnIsNull(int column)
{
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::u16string_view StoreStatement::columnText(int column)
{
    return textOf(static_cast<const char16_t*>(sqlite3_column_text16(statement_, column)));
}

void StoreStatement::release()
{
    if (!statement_)
        return;
    sqlite3_reset(statement_);
    sqlite3_finalize(statement_);
    statement_ = nullptr;
}

void writeStoreErrorBlock(sqlite3* db, std::u16string_view tag)
{
    // Without a connection the library's message is "out of memory", which sends the reader of
    // the trace the wrong way.
    const auto* message = db ? static_cast<const char16_t*>(sqlite3_errmsg16(db)) : u"the store is not open";
    DebugTrace(u"===========================");
    DebugTrace(u"[%s] %s)", tag, textOf(message));
    DebugTrace(u"===========================");
}
