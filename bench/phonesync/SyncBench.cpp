// Whole-process time and peak memory of `quillet phone sync` over a large Android backup: 100,000
// messages (a tenth of them MMS with a base64 photo, about 70 MB) into an empty volume, side by side
// with the plain Python script it must beat (plain_sync.py: xml.etree.iterparse and sqlite3, the
// received messages inserted in one transaction) on the same file in the same run; then the same
// file again (every message already present), then a small backup holding one 48 MB attachment and
// one holding a 70 MB message text, to show that memory does not follow the file's size.
//
//   build/bin/phonesync_bench [messages [rounds]]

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

// Generates three backup files, runs the sync tool and the comparison script over them as child
// processes, and prints their time and memory beside fixed targets. main drives everything: the
// write functions make the files, runMeasured turns a command line into a Run, median picks one
// Run out of the repeated ones, and print sets it against its targets. The syncs share one volume
// file, so their order matters: each round starts on a new volume, and the three later syncs go
// into the volume that the last round filled. The output file is shared too, and each run
// overwrites it.
struct Run {
    bool ok = false;
    double seconds = 0;
    double cpuSeconds = 0; // user and system
    double peakMiB = 0;
};

// Runs the program to its end with its output to a file; its time and its peak resident memory.
Run runMeasured(const std::vector<std::string>& words, const fs::path& output)
{
    // argv holds pointers into the strings of copy, so copy must stay alive and unchanged until
    // execv. Both are built before the fork, which leaves the child little to do.
    std::vector<char*> argv;
    std::vector<std::string> copy = words;
    for (std::string& word : copy)
        argv.push_back(word.data());
    // execv finds the end of the argument list by this null pointer.
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    // The child's freopen flushes whatever stdout held at the fork, so text still buffered here
    // would be written twice. main therefore has to keep its printing until after the last run.
    const pid_t child = ::fork();
    // execv does not search PATH, so words[0] must be a path to the program. 127 is the shell's
    // code for a command that could not be run, and _exit leaves without running the parent's exit
    // handlers in the child. stderr is not redirected and stays visible.
    if (child == 0) {
        if (!std::freopen(output.c_str(), "w", stdout))
            ::_exit(127);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    Run run;
    // wait4 hands back the usage of this one child, where getrusage for children would give a
    // maximum over all runs so far. If fork or the wait fails, the Run is returned as it was made:
    // zeros, and ok false.
    if (child > 0 && ::wait4(child, &status, 0, &usage) == child) {
        run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Linux gives ru_maxrss in KiB: 65,536 becomes 64.0 MiB.
        run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
        // The microsecond parts are summed before the division, so they may pass a million
        // together: 700,000 user and 600,000 system add 1.3 s.
        run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        // The exit code means something only after a normal exit, so a child ended by a signal
        // counts as failed.
        run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    return run;
}

// bytes counts the base64 characters between the fixed start and the padding, not decoded bytes.
// The result is 20 characters longer: 2,400 gives 2,420, a multiple of four as base64 needs.
std::string base64Photo(std::size_t bytes)
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text(bytes, 'A');
    // The fixed start value yields the same text on each call, so file contents do not vary
    // through the photo.
    unsigned state = 12345;
    for (char& c : text) {
        // Unsigned arithmetic wraps without error. The index is taken from bit 16 upwards because
        // the low bits of such a generator repeat after short periods; the mask keeps it within 0
        // to 63.
        state = state * 1103515245 + 12345;
        c = kAlphabet[(state >> 16) & 63];
    }
    return "/9j/4AAQSkZJRgABAQ" + text + "==";
}

// These are printf formats: each must take exactly four ints, in the order month, day, hour,
// minute. They go into an XML attribute unescaped, so special characters must already be written
// as references. The emoji stands as two references, 55357 and 56832, the UTF-16 surrogate halves
// of one character.
const char* const kBodies[] = {
    "[KB카드]홍*동님 %02d/%02d %02d:%02d 스타벅스 5,000원 사용",
    "[Web발신]&#10;삼성카드 승인 홍*동 56,000원 일시불 %02d/%02d %02d:%02d 이마트",
    "[Web발신]&#10;신한카드(1*2*)승인 홍*동 12,300원(일시불)%02d/%02d %02d:%02d 김밥천국",
    "택배가 %02d/%02d %02d:%02d 에 도착했습니다 &#55357;&#56832; 문 앞을 확인해 주세요. 보관 장소: 경비실",
};
// Chosen by the same i % 4 as kBodies, so each text keeps its sender; both arrays need four
// entries.
const char* const kSenders[] = {"15881788", "+8215888900", "1544-7200", "+821012345678"};

// 100,000 messages over a year, one every five minutes; every tenth an inbox MMS with a photo.
void writeBackup(const fs::path& path, std::size_t messages)
{
    std::ofstream out(path, std::ios::binary);
    out << "<?xml version='1.0' encoding='UTF-8' standalone='yes' ?>\n<smses count=\"" << messages
        << "\" backup_set=\"bench\" backup_date=\"1700000000000\" type=\"full\">\n";
    const std::string photo = base64Photo(2400);
    char body[512];
    for (std::size_t i = 0; i < messages; ++i) {
        // Message 0 is dated 1670000000000 and message 99,999 is dated 1699999700000, five minutes
        // before the backup_date in the header. More than 100,000 messages run past that date.
        const long long date = 1670000000000LL + static_cast<long long>(i) * 300000LL;
        const std::time_t seconds = static_cast<std::time_t>(date / 1000);
        // The time in the message text is local time, so it depends on the machine's time zone,
        // while the date attribute does not.
        std::tm local{};
        ::localtime_r(&seconds, &local);
        std::snprintf(body, sizeof body, kBodies[i % 4], local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min);
        const char* sender = kSenders[i % 4];
        // i is odd here, so an MMS gets only the second or fourth body and sender.
        if (i % 10 == 9) {
            out << "  <mms date=\"" << date << "\" ct_t=\"application/vnd.wap.multipart.related\" msg_box=\"1\" "
                << "address=\"" << sender << "\" read=\"1\" m_type=\"132\" sub_id=\"1\" text_only=\"0\">\n"
                << "    <parts>\n      <part seq=\"-1\" ct=\"application/smil\" name=\"null\" chset=\"null\" "
                << "text=\"&lt;smil&gt;&lt;body&gt;&lt;par dur=&quot;5000ms&quot;&gt;&lt;img src=&quot;photo.jpg&quot;/"
                << "&gt;&lt;/par&gt;&lt;/body&gt;&lt;/smil&gt;\" />\n"
                << "      <part seq=\"0\" ct=\"image/jpeg\" name=\"photo.jpg\" chset=\"null\" cl=\"photo.jpg\" data=\""
                << photo << "\" />\n      <part seq=\"0\" ct=\"text/plain\" name=\"null\" chset=\"106\" "
                << "cl=\"text_0.txt\" text=\"" << body << "\" />\n    </parts>\n    <addrs>\n      <addr address=\""
                << sender << "\" type=\"137\" charset=\"106\" />\n      <addr address=\"01099998888\" type=\"151\" "
                << "charset=\"106\" />\n    </addrs>\n  </mms>\n";
        } else {
            // Type 2 marks a sent message, type 1 a received one. i = 3, 10 and 17 are sent; i =
            // 59 would be too, but the branch above has already made it an MMS.
            out << "  <sms protocol=\"0\" address=\"" << sender << "\" date=\"" << date << "\" type=\""
                << (i % 7 == 3 ? 2 : 1) << "\" subject=\"null\" body=\"" << body
                << "\" toa=\"null\" sc_toa=\"null\" service_center=\"+821091000100\" read=\"1\" status=\"-1\" "
                << "locked=\"0\" date_sent=\"" << date - 2000 << "\" sub_id=\"1\" readable_date=\"2023. 1. 1. 오전 "
                << "9:00:00\" contact_name=\"(Unknown)\" />\n";
        }
    }
    out << "</smses>\n";
}

void writeHugeAttachment(const fs::path& path)
{
    std::ofstream out(path, std::ios::binary);
    out << "<?xml version='1.0' encoding='UTF-8' standalone='yes' ?>\n<smses count=\"1\">\n"
        << "  <mms date=\"1700000000000\" msg_box=\"1\" address=\"01012345678\"><parts>"
        << "<part ct=\"video/mp4\" name=\"clip.mp4\" data=\"";
    // One block is written 48 times instead of building the whole text in memory: 48 times
    // 1,048,596 characters, about 50.3 MB.
    const std::string block = base64Photo(1 << 20);
    for (int i = 0; i < 48; ++i)
        out << block;
    out << "\" /><part ct=\"text/plain\" text=\"동영상\" /></parts></mms>\n</smses>\n";
}

void writeHugeText(const fs::path& path)
{
    std::ofstream out(path, std::ios::binary);
    out << "<?xml version='1.0' encoding='UTF-8' standalone='yes' ?>\n<smses count=\"2\">\n"
        << "  <sms address=\"01012345678\" date=\"1700000000000\" type=\"1\" body=\"";
    // 70 blocks of 1,048,576 characters make a single body attribute of about 73.4 MB.
    const std::string block(1 << 20, 'x');
    for (int i = 0; i < 70; ++i)
        out << block;
    // The short second message makes the tool read on after the huge one.
    out << "\" />\n  <sms address=\"15881788\" date=\"1700000001000\" type=\"1\" body=\"뒤\" />\n</smses>\n";
}

void print(const char* what, const Run& run, double targetSeconds)
{
    // "met" needs both limits to hold. The verdict is text only and does not reach the exit code.
    std::printf("  %-34s %6.2f s (cpu %5.2f s)  peak %5.1f MiB  (target < %.0f s, < 64 MiB: %s)\n", what,
                run.seconds, run.cpuSeconds, run.peakMiB, targetSeconds,
                run.seconds < targetSeconds && run.peakMiB < 64 ? "met" : "NOT met");
}

// The middle run by wall time.
Run median(std::vector<Run> runs)
{
    // runs is a copy, so main's lists keep their round order for the table of rounds. An even
    // count gives the upper middle: of four runs, the third fastest. The list must not be empty,
    // which main ensures with at least one round.
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.seconds < b.seconds; });
    return runs[runs.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const std::size_t messages = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100000;
    // The first sync and the script take turns, each into a fresh file, a few times over: on a shared
    // machine whose speed changes from one second to the next, one pair alone can mislead.
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    // The process id keeps two benchmarks running at once out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("quillet-sync-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string tool = QUILLET_PROGRAM;
    const fs::path backup = folder / "sms-bench.xml";
    const fs::path huge = folder / "sms-huge.xml";
    const std::string volume = (folder / "mms.edb").string();
    const fs::path plain = folder / "plain.db";
    const fs::path output = folder / "output.txt";
    writeBackup(backup, messages);
    writeHugeAttachment(huge);
    const fs::path hugeText = folder / "sms-huge-text.xml";
    writeHugeText(hugeText);

    bool ok = true;
    std::vector<Run> firsts;
    std::vector<Run> scripts;
    std::string counts;
    std::string scriptCounts;
    for (int round = 0; round < rounds; ++round) {
        // remove accepts a missing file, so the first round needs no special case. Creating the
        // volume is not part of the timed sync.
        fs::remove(volume);
        fs::remove(plain);
        ok = ok && runMeasured({tool, "phone", "create", volume}, output).ok;
        firsts.push_back(runMeasured({tool, "phone", "sync", volume, backup.string()}, output));
        // The counts must be read now, because the script's run below truncates the same output
        // file.
        std::ifstream firstLine(output);
        std::getline(firstLine, counts);
        scripts.push_back(runMeasured({QUILLET_PYTHON, QUILLET_PLAIN_SYNC_SCRIPT, backup.string(), plain.string()}, output));
        std::ifstream scriptLine(output);
        std::getline(scriptLine, scriptCounts);
        ok = ok && firsts.back().ok && scripts.back().ok;
    }
    // This has to follow the loop: the last round left a volume that already holds all these
    // messages.
    const Run again = runMeasured({tool, "phone", "sync", volume, backup.string()}, output);
    const Run video = runMeasured({tool, "phone", "sync", volume, huge.string()}, output);
    const Run text = runMeasured({tool, "phone", "sync", volume, hugeText.string()}, output);
    ok = ok && again.ok && video.ok && text.ok;

    std::printf("quillet phone sync VOLUME sms-bench.xml: %zu messages, %.1f MB, a tenth MMS with a photo\n", messages,
                static_cast<double>(fs::file_size(backup)) / 1e6);
    // Prints what follows the first ": " in the tool's first output line, taken from the last
    // round.
    std::printf("  %s\n", counts.substr(counts.find(": ") + 2).c_str());
    for (int round = 0; round < rounds; ++round) {
        std::printf("  round %d: quillet %.2f s (cpu %.2f s), plain_sync.py %.2f s (cpu %.2f s): %.2f\n", round + 1,
                    firsts[round].seconds, firsts[round].cpuSeconds, scripts[round].seconds, scripts[round].cpuSeconds,
                    firsts[round].seconds / scripts[round].seconds);
    }
    // Each median is picked on its own, so the two may come from different rounds, and their ratio
    // need not equal a ratio printed above.
    const Run first = median(firsts);
    const Run script = median(scripts);
    print("into an empty volume (median)", first, 5);
    std::printf("  %-34s %6.2f s (cpu %5.2f s)  peak %5.1f MiB  (%s)\n", "plain_sync.py (median)", script.seconds,
                script.cpuSeconds, script.peakMiB, scriptCounts.c_str());
    std::printf("  quillet / script: %.2f of the script's time, medians of %d rounds (%s)\n",
                first.seconds / script.seconds, rounds, first.seconds < script.seconds ? "faster" : "NOT faster");
    print("the same file again (all present)", again, 2);
    std::printf("quillet phone sync VOLUME sms-huge.xml: one MMS with a %.1f MB attachment\n",
                static_cast<double>(fs::file_size(huge)) / 1e6);
    print("one huge attachment", video, 5);
    std::printf("quillet phone sync VOLUME sms-huge-text.xml: one SMS with a %.1f MB text, then one more\n",
                static_cast<double>(fs::file_size(hugeText)) / 1e6);
    print("one huge text (skipped)", text, 5);
    // Any value keeps the files, even an empty one, since only the presence of the variable is
    // tested.
    if (!std::getenv("QUILLET_BENCH_KEEP"))
        fs::remove_all(folder);
    else
        std::printf("files kept in %s\n", folder.c_str());
    if (!ok)
        std::fprintf(stderr, "a quillet phone run failed\n");
    // ok covers the script's runs as well as the tool's. A missed target still ends with 0.
    return ok ? 0 : 1;
}
