#pragma once
// A table row for today's card texts: one message and what parseWithFormats with today's formats
// must make of it. Rows name their issuer and layout; the texts are real ones from other
// projects' public test data and issue threads, with people's names masked.

#include "ParserCases.h"

class CurrentFormatTest : public testing::TestWithParam<ParseCase> {};
