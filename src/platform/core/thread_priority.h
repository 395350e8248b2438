#pragma once
// Work nobody waits for (music being rendered) runs below the frames: on a machine with two
// cores it takes what the game and the driver's pixel threads leave over.

namespace bv {

/// Lowers the calling thread's scheduling priority (where the system allows it per thread;
/// elsewhere nothing changes). Returns whether it did.
bool LowerThisThreadsPriority();

}  // namespace bv
