#pragma once
// One running instance per program directory: an exclusive flock on a lock file. The kernel
// releases the lock when the holder ends in any way (exit, crash, kill), so a stale lock file
// never blocks the next start. The descriptor is close-on-exec, so a program started by the
// holder does not inherit the lock.

#include <string>

class InstanceLock {
public:
    enum class Result { Acquired, HeldByAnother, Failed };

    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock on the file at path, creating the file when it is missing. Does not wait.
    // Failed when the file can be neither created nor opened (errorCode() says why).
    Result acquire(const std::string& path);
    int errorCode() const { return error_; }

private:
    int fd_ = -1;
    int error_ = 0;
};
