#pragma once
// A table row for the issuer tests: one message and what the parser must make of it.

#include "msgstore/StoredMessage.h"
#include "store/ExpenseRecord.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

struct ParseCase {
    const char* name; // the row's name in the test output
    std::u16string_view sender;
    std::u16string_view body;
    bool accepted;
    // Checked only for accepted rows.
    std::int32_t cardType = 0;
    std::int32_t expenseType = 0;
    std::int32_t amount = 0;
    std::u16string_view storeName = {};
};

// Rows are known by their names, not by their bytes.
inline void PrintTo(const ParseCase& row, std::ostream* out) { *out << row.name; }

class ParseCaseTest : public testing::TestWithParam<ParseCase> {};

std::string parseCaseName(const testing::TestParamInfo<ParseCase>& info);

// A record as a caller might hand it in, with a value of its own in every field, so that a field
// the parser should write but does not, or writes but should not, shows.
ExpenseRecord recordWithCallerValues();

// The row's message as the store would hand it over, received at the given time.
StoredMessage messageOf(const ParseCase& row, std::u16string_view receivedAt);

// An accepted row's record: the parser's fields as the row says, the caller's fields as they were
// in `before`, bytes included.
void expectRecordAsTheRowSays(const ExpenseRecord& record, const ExpenseRecord& before, const ParseCase& row);
