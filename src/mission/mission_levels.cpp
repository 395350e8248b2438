#include "mission/mission_levels.h"

#include "state/level_table.h"

namespace bv::mission {
namespace {

// Escort levels rate by the largest gap to the president's aircraft; fuel does not count.
constexpr float kThreeStarGapBelow = 350.0f;
constexpr float kTwoStarGapBelow = 400.0f;
// Other levels rate by the fuel gauge: above these fills.
constexpr float kThreeStarFuelAbove = 0.2f;
constexpr float kTwoStarFuelAbove = 0.1f;

}  // namespace

std::optional<int> TimeBonus(int level, float seconds) {
    const levels::LevelRow* row = levels::Find(level);
    if (!row || !row->bands) return std::nullopt;
    if (seconds <= row->bands->upTo600) return 600;
    if (seconds <= row->bands->upTo400) return 400;
    if (seconds <= row->bands->upTo200) return 200;
    return 100;
}

int StarRating(int level, float fuelFill, float maxDistance) {
    const levels::LevelRow* row = levels::Find(level);
    const levels::StarRule rule = row ? row->stars : levels::StarRule::Fuel;
    switch (rule) {
        case levels::StarRule::Three:
            return 3;
        case levels::StarRule::EscortGap:
            if (maxDistance < kThreeStarGapBelow) return 3;
            if (maxDistance < kTwoStarGapBelow) return 2;
            return 1;
        case levels::StarRule::Fuel:
            break;
    }
    if (fuelFill > kThreeStarFuelAbove) return 3;
    if (fuelFill > kTwoStarFuelAbove) return 2;
    return 1;
}

}  // namespace bv::mission
