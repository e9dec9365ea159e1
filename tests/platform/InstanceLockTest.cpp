#include "platform/InstanceLock.h"
#include "ProcessProbe.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>
#include <optional>
#include <sys/wait.h>

TEST(InstanceLock, OneHolderAtATimeAndFreeAgainWhenItGoes)
{
    ScratchFolder folder;
    const std::string path = folder.path() / "QuilletWatch.lock";
    std::optional<InstanceLock> first(std::in_place);
    ASSERT_EQ(first->acquire(path), InstanceLock::Result::Acquired);

    InstanceLock second;
    EXPECT_EQ(second.acquire(path), InstanceLock::Result::HeldByAnother);
    first.reset();
    EXPECT_EQ(second.acquire(path), InstanceLock::Result::Acquired);
}

TEST(InstanceLock, TheKernelReleasesTheLockOfAKilledHolder)
{
    ScratchFolder folder;
    const std::string path = folder.path() / "QuilletWatch.lock";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        InstanceLock lock;
        const char answer = lock.acquire(path) == InstanceLock::Result::Acquired ? 'y' : 'n';
        (void)!::write(ready[1], &answer, 1);
        for (;;)
            ::pause();
    }
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');

    InstanceLock mine;
    EXPECT_EQ(mine.acquire(path), InstanceLock::Result::HeldByAnother);
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_EQ(mine.acquire(path), InstanceLock::Result::Acquired);
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST(InstanceLock, AFolderThatIsNotThereFailsWithTheReason)
{
    ScratchFolder folder;
    InstanceLock lock;
    EXPECT_EQ(lock.acquire(folder.path() / "missing" / "QuilletWatch.lock"), InstanceLock::Result::Failed);
    EXPECT_EQ(lock.errorCode(), ENOENT);
}
