/*
 * Hands jobs from an owner to one lasting thread through two slots, `job_` and `answer_`, both
 * guarded by the mutex and signalled over one condition variable. The thread is created by the
 * first start.
 */
#include "phonesync/SliceWriterThread.h"

SliceWriterThread::~SliceWriterThread()
{
    if (!thread_.joinable())
        return;
    // The running job is finished and its answer discarded before the thread is told to end.
    wait();
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void SliceWriterThread::start(std::function<std::string()> job)
{
    {
        const std::lock_guard lock(mutex_);
        job_ = std::move(job);
        answer_.reset();
    }
    busy_ = true;
    if (!thread_.joinable())
        thread_ = std::thread([this] { run(); });
    changed_.notify_all();
}

std::string SliceWriterThread::wait()
{
    if (!busy_)
        return {};
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return answer_.has_value(); });
    busy_ = false;
    std::string answer = std::move(*answer_);
    answer_.reset();
    return answer;
}

void SliceWriterThread::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return ending_ || job_; });
        if (!job_)
            return;
        std::function<std::string()> job = std::move(job_);
        // A moved-from std::function may still hold a target, so it is cleared; otherwise the loop
        // could take the same job again.
        job_ = nullptr;
        lock.unlock();
        std::string answer = job();
        lock.lock();
        answer_ = std::move(answer);
        changed_.notify_all();
    }
}
