#pragma once
// One thread that runs a job at a time for its owner and hands back the job's answer: the sync's
// writer, kept for the whole sync so that every slice is written by the same warm thread (its caches
// and its memory arena) instead of a new one per slice.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class SliceWriterThread {
public:
    SliceWriterThread() = default;
    ~SliceWriterThread(); // waits for the running job
    SliceWriterThread(const SliceWriterThread&) = delete;
    SliceWriterThread& operator=(const SliceWriterThread&) = delete;

    // Starts the job; the one before must have been waited for.
    void start(std::function<std::string()> job);
    // Whether a job was started and not yet waited for.
    bool busy() const { return busy_; }
    // Waits for the job started last and gives its answer; empty when none runs.
    std::string wait();

private:
    void run();

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<std::string()> job_;   // set by start, taken by the thread
    std::optional<std::string> answer_;  // set by the thread, taken by wait
    bool ending_ = false;
    bool busy_ = false; // the owner's side only
};
