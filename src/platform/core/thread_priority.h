#pragma once
// Background work that nobody waits for (music being made, say) runs below the threads that
// draw the game, so on a machine with few cores it takes what they leave.

namespace bv {

/// Lowers the calling thread's scheduling priority; where the platform offers no way to,
/// nothing happens.
void RunThisThreadInTheBackground();

}  // namespace bv
