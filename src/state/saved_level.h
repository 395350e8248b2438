#pragma once
// The one way the game reads the saved "CurrentLevel". The game's design gives its readers
// two defaults for a save that names no level yet, and each read says which it is:
//
//   reader                                          read      default
//   gameplay creation: the extra-level flag          kTest     0
//   gameplay start: joystick and weather              kTest     0
//   gameplay start: the mission to create             kMission  1 (then brought into 1..36)
//   aircraft engine tuning and opening effect         kTest     0
//   computer-flown aircraft's set-up (missionNo)      kMission  1
//   landing on the pad, the box, the outcome, next,
//   restart, the rescue camera                         kTest     0
//   the level tag of the gameplay panels, autopilot   kMission  1
//   the menu's "Continue" control and its caption     kTest     0 (none chosen yet)
//
// 0 matches no level's rule, so a fresh save tests as "no level" while the mission flown is
// level 1. A stored value outside 1..36 is handed over as it is; the gameplay scene flies the
// nearest real level and logs it.

#include <string_view>

namespace bv::levels {

enum class SavedLevelRead {
    /// A rule that tests the level: a save without one reads 0.
    kTest,
    /// The level to fly: a save without one reads the first level.
    kMission,
};

int SavedLevel(SavedLevelRead read);

}  // namespace bv::levels
