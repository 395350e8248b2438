#pragma once
// What each level promises the player: its fuel budget and opening line, the time bands of
// its bonus, its star rule and its success line. `GameManager` reads these when a mission
// starts and ends; they are the game's own figures and change only with the game design.

#include <optional>
#include <string_view>

namespace bv::mission {

/// Levels 1..35 are missions, 36 the extra free flight.
constexpr int kFirstLevel = 1;
constexpr int kLastLevel = 36;
constexpr int kExtraLevel = kLastLevel;

/// The level the save names ("CurrentLevel"), exactly as stored and 0 when none was ever
/// chosen. The mission's own number is brought into range, but several rules (the time
/// bonus, the extra level's pad, the next and restart buttons) read the saved value itself.
int SavedLevel();

/// Fuel budget (in fuel ticks) and the banner line a level opens with. Level 1 has no line:
/// its tutorial speaks instead.
struct LevelStart {
    int levelTime = 0;
    std::string_view message;
};

/// The opening row of a level, or nothing for levels that have none (0, 21 and above).
std::optional<LevelStart> FindLevelStart(int level);

/// Time bonus for finishing `level` after `seconds` on the mission clock: 600, 400, 200 or
/// 100 coins by the level's bands, or nothing for a level without bands (0, 36 and above).
std::optional<int> TimeBonus(int level, float seconds);

/// Fixed reward of every finished mission, on top of the time bonus.
constexpr int kLevelReward = 6000;

/// Star rating 1..3: level 3 always three, the two escort levels by how far the president's
/// aircraft got away, every other level by the fuel left in the gauge (fill 0..1).
int StarRating(int level, float fuelFill, float maxDistance);

/// The banner line of the success panel, or empty for levels that have none (above 15).
std::string_view SuccessMessage(int level);

}  // namespace bv::mission
