// Parser throughput on one core: messages per second through CardSmsParser::parseMessage, each
// read into its ReceivedMessage and parsed into a freshly cleared record as the watcher does.
// Traces are formatted as always but go to a sink that drops them, so the figure is the parser's
// and not the terminal's.
//
// The Formats benchmarks go through parseWithFormats as the programs do: the 2010 mix with the
// option off (the figure that must not drop) and on, and today's texts with the option on, without
// and with 50 taught layouts under the mix's own senders (the figure with them must stay within
// 20% of the one without):
//
//   build/bin/parser_bench
//   build/bin/parser_bench --benchmark_filter=FormatsTodaysMixOptionOn

#include "SampleMessages.h"

#include "parser/CardSmsParser.h"
#include "parser/current/MessageFormats.h"
#include "parser/taught/LayoutTeaching.h"
#include "parser/taught/TaughtLayouts.h"
#include "platform/DebugOutput.h"
#include "platform/FixedText.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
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
              [&](const StoredMessage& message, ExpenseRecord& record) { return parser.parseMessage(ReceivedMessage(message), record); });
}

void parseWithFormatsOf(benchmark::State& state, const std::vector<SampleMessage>& samples, MessageFormats formats)
{
    const CardSmsParser parser;
    runParses(state, storedMessages(-1, samples), [&](const StoredMessage& message, ExpenseRecord& record) {
        return parseWithFormats(parser, ReceivedMessage(message), record, formats);
    });
}

// 50 layouts a user might teach: five shapes of approval text under ten bank names, spread over
// the senders of today's mix, so that the mix's texts the built-in rules leave meet layouts of
// their own sender family.
TaughtLayouts fiftyLayouts()
{
    constexpr std::u16string_view kBanks[] = {u"새마을", u"우체국", u"신협", u"수협", u"케이뱅크",
                                              u"카카오",  u"토스",   u"광주", u"제주", u"산림조합"};
    const std::u16string_view kShapes[] = {
        u"[#] 체크승인 홍*동님 12,000원 09/28 14:23 스타벅스 잔액 123,456원",
        u"# 승인 12,000원 일시불 09/28 14:23 스타벅스 누적 123,456원",
        u"[Web발신]\n#(1234) 승인\n홍*동님\n12,000원\n09/28 14:23\n스타벅스",
        u"# 결제 12,000원 | 스타벅스\n잔액 114원",
        u"#카드 1*2* 홍*동 09/28 14:23 12,000원 스타벅스 사용",
    };
    std::set<std::u16string_view> senderSet;
    for (const SampleMessage& sample : currentSampleMessages())
        senderSet.insert(sample.sender);
    const std::vector<std::u16string_view> senders(senderSet.begin(), senderSet.end());
    TaughtLayouts layouts;
    for (std::size_t i = 0; i < 50; ++i) {
        std::u16string text(kShapes[i % std::size(kShapes)]);
        text.replace(text.find(u'#'), 1, kBanks[i / std::size(kShapes)]);
        LayoutExample example;
        example.sender = senders[i % senders.size()];
        example.text = text;
        example.amountText = u"12,000원";
        example.shopText = u"스타벅스";
        TaughtLayout layout;
        const std::u16string name = u"layout " + std::u16string(1, static_cast<char16_t>(u'0' + i % 10));
        if (teachLayout(name, example, layout) != TeachProblem::None) {
            std::fprintf(stderr, "layout %zu of the benchmark could not be taught\n", i);
            std::abort();
        }
        layouts.add(std::move(layout));
    }
    return layouts;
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
void BM_FormatsTodaysMixOptionOnWith50Layouts(benchmark::State& state)
{
    const CardSmsParser parser;
    const TaughtLayouts layouts = fiftyLayouts();
    runParses(state, storedMessages(-1, currentSampleMessages()), [&](const StoredMessage& message, ExpenseRecord& record) {
        return parseWithFormats(parser, ReceivedMessage(message), record, MessageFormats::Current, nullptr, &layouts);
    });
}
void BM_ParseAccepted(benchmark::State& state) { parseMessages(state, 1); }
void BM_ParseRejected(benchmark::State& state) { parseMessages(state, 0); }

BENCHMARK(BM_ParseMix);
BENCHMARK(BM_ParseAccepted);
BENCHMARK(BM_ParseRejected);
BENCHMARK(BM_Formats2010MixOptionOff);
BENCHMARK(BM_Formats2010MixOptionOn);
BENCHMARK(BM_FormatsTodaysMixOptionOn);
BENCHMARK(BM_FormatsTodaysMixOptionOnWith50Layouts);

} // namespace

BENCHMARK_MAIN();
