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

// Texts as issuers send them today (real ones, names masked), from today's numbers: approvals,
// cancellations and overseas approvals of every family, and declines and notices that stay out.
// "accepted" is what today's formats make of them; the 2010 rules reject them all.
const std::vector<SampleMessage>& currentSampleMessages();
