// Whole-process time of `quillet parse` over 100,000 JSON lines (the sample messages in turn,
// half of them card approvals): start, read, parse, write, exit. Prints the best and the median
// of five runs, the processor time the process used, and whether they reach a million lines a
// second.
//
//   build/bin/parse_command_bench [lines]

#include "SampleMessages.h"

#include "platform/TextConvert.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string jsonText(std::u16string_view text)
{
    // The samples hold no quotes, backslashes or control characters, so no escaping is needed.
    return "\"" + toUtf8(text) + "\"";
}

double childrenCpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

std::size_t countLines(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return static_cast<std::size_t>(std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
}

} // namespace

int main(int argc, char** argv)
{
    const std::size_t lines = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100000;
    const fs::path folder = fs::temp_directory_path() / ("quillet-parse-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path input = folder / "messages.jsonl";
    const fs::path output = folder / "answers.jsonl";
    {
        std::ofstream out(input, std::ios::binary);
        const auto& samples = sampleMessages();
        for (std::size_t i = 0; i < lines; ++i) {
            const SampleMessage& sample = samples[i % samples.size()];
            out << "{\"sender\":" << jsonText(sample.sender) << ",\"body\":" << jsonText(sample.body) << "}\n";
        }
    }

    const std::string command = std::string("'") + QUILLET_PROGRAM + "' parse < '" + input.string() + "' > '" +
                                output.string() + "'";
    // Wall time, and the processor time the process used (user + system, from the children's
    // resource use): on a machine that other work keeps busy the wall time waits for the
    // processor, the processor time is what the process costs one core.
    std::vector<double> seconds;
    std::vector<double> cpuSeconds;
    for (int run = 0; run < 5; ++run) {
        const double cpuBefore = childrenCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        const int status = std::system(command.c_str());
        const auto stop = std::chrono::steady_clock::now();
        if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || countLines(output) != lines) {
            std::fprintf(stderr, "quillet parse failed or did not answer every line\n");
            fs::remove_all(folder);
            return 1;
        }
        seconds.push_back(std::chrono::duration<double>(stop - start).count());
        cpuSeconds.push_back(childrenCpuSeconds() - cpuBefore);
    }
    fs::remove_all(folder);

    std::sort(seconds.begin(), seconds.end());
    std::sort(cpuSeconds.begin(), cpuSeconds.end());
    const double median = seconds[seconds.size() / 2];
    const double cpuMedian = cpuSeconds[cpuSeconds.size() / 2];
    const auto& samples = sampleMessages();
    const auto approvals = std::count_if(samples.begin(), samples.end(), [](const SampleMessage& m) { return m.accepted; });
    std::printf("quillet parse, %zu lines (%.0f%% card approvals), whole process, 5 runs\n", lines,
                100.0 * static_cast<double>(approvals) / static_cast<double>(samples.size()));
    std::printf("  best   %.3f s  (%.0f lines/s)\n", seconds.front(), static_cast<double>(lines) / seconds.front());
    std::printf("  median %.3f s  (%.0f lines/s)\n", median, static_cast<double>(lines) / median);
    std::printf("  processor time, median %.3f s  (%.0f lines/s on one core)\n", cpuMedian,
                static_cast<double>(lines) / cpuMedian);
    std::printf("  target >= 1,000,000 lines/s: wall %s, processor %s\n",
                static_cast<double>(lines) / median >= 1e6 ? "met" : "NOT met",
                static_cast<double>(lines) / cpuMedian >= 1e6 ? "met" : "NOT met");
    return 0;
}
