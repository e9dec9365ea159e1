// Parser throughput on one core: messages per second through CardSmsParser::parseMessage, each
// into a freshly cleared record as the watcher does. Traces are formatted as always but go to a
// sink that drops them, so the figure is the parser's and not the terminal's.
//
// The Formats benchmarks go through parseWithFormats as the programs do: the 2010 mix with the
// option off (the figure that must not drop) and on, and today's texts with the option on.
//
//   build/bin/parser_bench

#include "SampleMessages.h"

#include "parser/CardSmsParser.h"
#include "parser/current/MessageFormats.h"
#include "platform/DebugOutput.h"
#include "platform/FixedText.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

std::vector<StoredMessage> storedMessages(int which, // 1 accepted, 0 rejected, -1 both
                                          const std::vector<SampleMessage>& samples = sampleMessages())
{
    std::vector<StoredMessage> result;
    for (const SampleMessage& sample : samples) {
        if (which >= 0 && sample.accepted != (which == 1))
            continue;
        StoredMessage message{};
        copyText(message.messageTime, u"2010/03/02 13:05:24");
        copyText(message.sender, sample.sender);
        copyText(message.body, sample.body);
        result.push_back(message);
    }
    return result;
}

// Parses the messages round and round with traces silenced; counts messages a second and the
// share accepted.
template <typename Parse>
void runParses(benchmark::State& state, const std::vector<StoredMessage>& messages, Parse parse)
{
    const DebugSink previous = setDebugSink([](std::u16string_view) {});
    std::size_t next = 0;
    std::int64_t accepted = 0;
    for (auto _ : state) {
        ExpenseRecord record{};
        accepted += parse(messages[next], record);
        benchmark::DoNotOptimize(record);
        next = next + 1 == messages.size() ? 0 : next + 1;
    }
    state.counters["msg/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["accepted%"] = 100.0 * static_cast<double>(accepted) / static_cast<double>(state.iterations());
    setDebugSink(previous);
}

void parseMessages(benchmark::State& state, int which)
{
    const CardSmsParser parser;
    runParses(state, storedMessages(which),
              [&](const StoredMessage& message, ExpenseRecord& record) { return parser.parseMessage(message, record); });
}

void parseWithFormatsOf(benchmark::State& state, const std::vector<SampleMessage>& samples, MessageFormats formats)
{
    const CardSmsParser parser;
    runParses(state, storedMessages(-1, samples), [&](const StoredMessage& message, ExpenseRecord& record) {
        return parseWithFormats(parser, message, record, formats);
    });
}

void BM_ParseMix(benchmark::State& state) { parseMessages(state, -1); }
void BM_Formats2010MixOptionOff(benchmark::State& state)
{
    parseWithFormatsOf(state, sampleMessages(), MessageFormats::Classic);
}
void BM_Formats2010MixOptionOn(benchmark::State& state)
{
    parseWithFormatsOf(state, sampleMessages(), MessageFormats::Current);
}
void BM_FormatsTodaysMixOptionOn(benchmark::State& state)
{
    parseWithFormatsOf(state, currentSampleMessages(), MessageFormats::Current);
}
void BM_ParseAccepted(benchmark::State& state) { parseMessages(state, 1); }
void BM_ParseRejected(benchmark::State& state) { parseMessages(state, 0); }

BENCHMARK(BM_ParseMix);
BENCHMARK(BM_ParseAccepted);
BENCHMARK(BM_ParseRejected);
BENCHMARK(BM_Formats2010MixOptionOff);
BENCHMARK(BM_Formats2010MixOptionOn);
BENCHMARK(BM_FormatsTodaysMixOptionOn);

} // namespace

BENCHMARK_MAIN();
