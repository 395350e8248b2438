#include "platform/core/thread_priority.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace bv {
namespace {

#if defined(__linux__)
// The lowest: it takes hardly anything from the game's threads when they want the processor.
constexpr int kBackgroundNice = 19;
#endif

}  // namespace

void RunThisThreadInTheBackground() {
#if defined(__linux__)
    // On Linux each thread has a niceness of its own, set through its thread id.
    const auto tid = static_cast<id_t>(syscall(SYS_gettid));
    (void)setpriority(PRIO_PROCESS, tid, kBackgroundNice);
#endif
}

}  // namespace bv
