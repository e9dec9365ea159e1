#pragma once
// The messages both benchmarks run: approvals of every issuer and, as many, messages that are
// turned away at each stage (unknown number, wrong marker, wrong shape, bad amount).

#include <string_view>
#include <vector>

struct SampleMessage {
    std::u16string_view sender;
    std::u16string_view body;
    bool accepted;
};

const std::vector<SampleMessage>& sampleMessages();
