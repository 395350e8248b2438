#include "platform/core/thread_priority.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace bv {
namespace {

// A nice value well below the game's own threads, yet not idle-only: on a busy machine
// the work still moves on.
constexpr int kBackgroundNice = 10;

}  // namespace

bool LowerThisThreadsPriority() {
#if defined(__linux__)
    // On Linux a thread is a task of its own with its own nice value.
    const auto tid = static_cast<id_t>(syscall(SYS_gettid));
    return setpriority(PRIO_PROCESS, tid, kBackgroundNice) == 0;
#else
    return false;
#endif
}

}  // namespace bv
