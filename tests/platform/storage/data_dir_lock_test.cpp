/*
 * Checks that one DataDirLock at a time holds a folder, within a process and across processes. The
 * cross-process part forks a child that takes the lock, reports through a pipe and sleeps, so the
 * parent tries only once the lock is known to be taken.
 */
#include "platform/storage/data_dir_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/temp_dir.h"

namespace bv {
namespace {

TEST(DataDirLockTest, OneHolderAtATimeAndAKilledHolderLetsGo) {
    test::TempDir dir;
    std::string why;
    {
        // Both locks end with this block, because the child below needs the folder free.
        DataDirLock first;
        ASSERT_EQ(first.Acquire(dir.Path(), why), DataDirLock::Outcome::Held) << why;
        DataDirLock second;
        EXPECT_EQ(second.Acquire(dir.Path(), why), DataDirLock::Outcome::Busy);
        EXPECT_NE(why.find(".lock"), std::string::npos) << why;
        EXPECT_FALSE(second.Held());
        first.Release();
        EXPECT_EQ(second.Acquire(dir.Path(), why), DataDirLock::Outcome::Held) << why;
    }

    // Another process holds it, then dies without a word: the lock goes with it.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        DataDirLock held;
        std::string ignored;
        const char ok = held.Acquire(dir.Path(), ignored) == DataDirLock::Outcome::Held;
        // _exit leaves without running the test framework's cleanup in the forked copy.
        if (write(ready[1], &ok, 1) != 1) _exit(1);
        pause();
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_TRUE(ok);
    DataDirLock mine;
    EXPECT_EQ(mine.Acquire(dir.Path(), why), DataDirLock::Outcome::Busy);
    kill(pid, SIGKILL);
    // Waiting until the child is gone matters: kill only sends the signal, and the lock is held
    // until the process has ended.
    waitpid(pid, nullptr, 0);
    EXPECT_EQ(mine.Acquire(dir.Path(), why), DataDirLock::Outcome::Held) << why;
    close(ready[0]);
    close(ready[1]);
}

TEST(DataDirLockTest, AFolderThatCannotHoldALockFailsWithoutBlocking) {
    test::TempDir dir;
    std::string why;
    DataDirLock lock;
    EXPECT_EQ(lock.Acquire(dir.Path() / "missing", why), DataDirLock::Outcome::Failed);
    EXPECT_NE(why.find("No such file or directory"), std::string::npos) << why;
}

}  // namespace
}  // namespace bv
