#pragma once
// The mission's rules over the level table (state/level_table.h): the time bonus of a
// finished mission, the fixed reward on top of it, and the star rating.

#include <optional>

namespace bv::mission {

/// Time bonus for finishing `level` after `seconds` on the mission clock: 600, 400, 200 or
/// 100 coins by the level's bands, or nothing for a level without bands (0, 36 and above).
std::optional<int> TimeBonus(int level, float seconds);

/// Fixed reward of every finished mission, on top of the time bonus.
constexpr int kLevelReward = 6000;

/// Star rating 1..3 by the level's rule: always three, by how far the escorted aircraft got
/// away, or by the fuel left in the gauge (fill 0..1).
int StarRating(int level, float fuelFill, float maxDistance);

}  // namespace bv::mission
