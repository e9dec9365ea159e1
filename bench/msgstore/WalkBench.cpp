// Walking a message store of 10,000 messages as the book's import does: OpenRecordSet, then
// ReadRecord to the end. Target: under 50 ms a walk.

#include "msgstore/MessageStore.h"
#include "platform/DebugOutput.h"
#include "platform/DevicePath.h"
#include "platform/FileTime.h"
#include "platform/TextConvert.h"
#include "volume/PhoneInbox.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kMessages = 10'000;

// <temp>/My Storage/MMS/mms.edb with kMessages card messages, made once.
class Store {
public:
    Store()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillet-walk-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
        const std::filesystem::path volume = std::filesystem::path(folder_) / "My Storage" / "MMS" / "mms.edb";
        std::filesystem::create_directories(volume.parent_path());
        int error = 0;
        InboxWriter inbox;
        std::vector<IncomingSms> messages;
        for (int i = 0; i < kMessages; ++i) {
            std::uint64_t received = 0;
            calendarToFileTime(CalendarTime{2010, 1 + i % 12, 1 + i % 28, i % 24, i % 60, i % 60}, received);
            messages.push_back({u"15881788",
                                toUtf16("[KB카드]홍길동님 03/02 13:05 스타벅스 " + std::to_string(1000 + i) + "원 사용"),
                                received});
        }
        ready_ = createInboxVolume(volume.string(), error) && inbox.open(volume.string(), error) &&
                 inbox.deliverAll(messages);
        setDeviceRoot(toUtf16(folder_));
    }
    ~Store()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    bool ready() const { return ready_; }

private:
    std::string folder_;
    bool ready_ = false;
};

const char16_t kVolume[] = u"\\My Storage\\MMS\\mms.edb";

int walk()
{
    int read = 0;
    StoredMessage message{};
    OpenRecordSet();
    while (ReadRecord(&message))
        ++read;
    CloseRecordSet();
    return read;
}

void WalkOpenStore(benchmark::State& state)
{
    if (!StartDB(nullptr, kVolume)) {
        state.SkipWithError("StartDB failed");
        return;
    }
    for (auto _ : state) {
        const int read = walk();
        if (read != kMessages)
            state.SkipWithError("the walk missed messages");
    }
    StopDB();
    state.counters["messages"] = kMessages;
}

// What the import pays every time it lists: the store opened, walked and stopped.
void StartWalkStop(benchmark::State& state)
{
    for (auto _ : state) {
        StartDB(nullptr, kVolume);
        benchmark::DoNotOptimize(walk());
        StopDB();
    }
}

BENCHMARK(WalkOpenStore)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(StartWalkStop)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    std::printf("command: %s\nWalking a message store of %d messages (target: under 50 ms a walk)\n", argv[0],
                kMessages);
    setDebugSink([](std::u16string_view) {}); // the module's traces are no part of the figure
    const Store store;
    if (!store.ready()) {
        std::fprintf(stderr, "could not make the message store\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
