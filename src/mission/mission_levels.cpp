#include "mission/mission_levels.h"

#include "platform/storage/prefs.h"
#include "state/saved_keys.h"

#include <array>

namespace bv::mission {
namespace {

struct StartRow {
    int level;
    int levelTime;
    std::string_view message;
};

// Level 2 and 17 end with a space: it is how the line was always shown.
constexpr std::array kStartRows{
    StartRow{1, 180, ""},
    StartRow{2, 150, "Welcome back Captain! Now Fly the plane "},
    StartRow{3, 170, "Now Fly the Plane and Pass through checkpoints"},
    StartRow{4, 170, "Remember! you have limited time to fly"},
    StartRow{5, 300, "Slow down your speed to take sharp turns."},
    StartRow{6, 300, "Make sure Captain! Mr.president's flight is safe"},
    StartRow{7, 150, "Don't forget you have many lifes in your hand"},
    StartRow{8, 300, "Manage the fuel as you have a long fight."},
    StartRow{9, 300, "Stay close until terrorist get arrested."},
    StartRow{10, 330, "Becareful with low heights captain!"},
    StartRow{11, 300, "Becareful with sharps turns captain!"},
    StartRow{12, 300, "Stay close until terrorist get arrested."},
    StartRow{13, 300, "Hurry Up! someone is waiting for you."},
    StartRow{14, 300, "Remember they don't have enough supplies"},
    StartRow{15, 300, "You need to be smart and active."},
    StartRow{16, 180, "Follow the checkpoints to reach the destination."},
    StartRow{17, 150, "Welcome back Captain! Now Fly the plane "},
    StartRow{18, 170, "Remember! you have limited time to fly"},
    StartRow{19, 180, "Follow the checkpoints to reach the destination."},
    StartRow{20, 200, "Don't forget you have many lifes in your hand"},
};

// Upper bounds in seconds (inclusive) of the 600, 400 and 200 coin bands; slower pays 100.
struct BandRow {
    int level;
    float upTo600;
    float upTo400;
    float upTo200;
};

// clang-format off
constexpr std::array kBandRows{
    BandRow{1, 25, 50, 90},
    BandRow{2, 37, 50, 90},
    BandRow{3, 92, 150, 250},
    BandRow{4, 81, 150, 250},
    BandRow{5, 195, 250, 300},
    BandRow{6, 75, 110, 200},
    BandRow{7, 88, 130, 200},
    BandRow{8, 482, 520, 560},
    BandRow{9, 256, 300, 350},
    BandRow{10, 250, 300, 350},
    BandRow{11, 365, 400, 450},
    BandRow{12, 219, 250, 300},
    BandRow{13, 278, 300, 350},
    BandRow{14, 176, 200, 250},
    BandRow{15, 518, 550, 600},
    BandRow{16, 120, 160, 200},
    BandRow{17, 73, 100, 150},
    BandRow{18, 75, 130, 180},
    BandRow{19, 104, 150, 200},
    BandRow{20, 86, 150, 200},
    BandRow{21, 80, 150, 200},
    BandRow{22, 123, 170, 210},
    BandRow{23, 98, 130, 150},
    BandRow{24, 135, 150, 180},
    BandRow{25, 135, 150, 200},
    BandRow{26, 135, 160, 200},
    BandRow{27, 170, 200, 250},
    BandRow{28, 135, 150, 200},
    BandRow{29, 159, 180, 210},
    BandRow{30, 174, 200, 230},
    BandRow{31, 165, 200, 250},
    BandRow{32, 89, 120, 150},
    BandRow{33, 165, 200, 250},
    BandRow{34, 135, 150, 200},
    BandRow{35, 135, 165, 200},
};
// clang-format on

constexpr std::string_view kCongratulations = "Congratulations Captain!.";
constexpr std::string_view kMadeIt = "Congratulations Captain! You Made it";
constexpr std::string_view kPresidentSafe = "Good job Captain! Mr.president's flight is safe";
constexpr std::string_view kTerroristArrested = "Congratulations Captain! terrorist got arrested.";
constexpr std::string_view kSavedLives = "Welldone Captain! You saved lives today";

struct SuccessRow {
    int level;
    std::string_view message;
};

constexpr std::array kSuccessRows{
    SuccessRow{1, kCongratulations},
    SuccessRow{2, kCongratulations},
    SuccessRow{3, kMadeIt},
    SuccessRow{4, kCongratulations},
    SuccessRow{5, kCongratulations},
    SuccessRow{6, kPresidentSafe},
    SuccessRow{7, kCongratulations},
    SuccessRow{8, kCongratulations},
    SuccessRow{9, kTerroristArrested},
    SuccessRow{10, kCongratulations},
    SuccessRow{11, kCongratulations},
    SuccessRow{12, kTerroristArrested},
    SuccessRow{13, kSavedLives},
    SuccessRow{14, kCongratulations},
    SuccessRow{15, kPresidentSafe},
};

// Escort levels rate by the largest gap to the president's aircraft; fuel does not count.
constexpr float kThreeStarGapBelow = 350.0f;
constexpr float kTwoStarGapBelow = 400.0f;
// Other levels rate by the fuel gauge: above these fills.
constexpr float kThreeStarFuelAbove = 0.2f;
constexpr float kTwoStarFuelAbove = 0.1f;

template <class Rows>
auto FindRow(const Rows& rows, int level) -> const typename Rows::value_type* {
    for (const auto& row : rows) {
        if (row.level == level) return &row;
    }
    return nullptr;
}

}  // namespace

std::optional<LevelStart> FindLevelStart(int level) {
    const StartRow* row = FindRow(kStartRows, level);
    if (!row) return std::nullopt;
    return LevelStart{row->levelTime, row->message};
}

std::optional<int> TimeBonus(int level, float seconds) {
    const BandRow* row = FindRow(kBandRows, level);
    if (!row) return std::nullopt;
    if (seconds <= row->upTo600) return 600;
    if (seconds <= row->upTo400) return 400;
    if (seconds <= row->upTo200) return 200;
    return 100;
}

int StarRating(int level, float fuelFill, float maxDistance) {
    if (level == 3) return 3;
    if (level == 6 || level == 15) {
        if (maxDistance < kThreeStarGapBelow) return 3;
        if (maxDistance < kTwoStarGapBelow) return 2;
        return 1;
    }
    if (fuelFill > kThreeStarFuelAbove) return 3;
    if (fuelFill > kTwoStarFuelAbove) return 2;
    return 1;
}

std::string_view SuccessMessage(int level) {
    const SuccessRow* row = FindRow(kSuccessRows, level);
    return row ? row->message : std::string_view{};
}

int SavedLevel() {
    // Nobody has picked a level yet: no mission's rule matches 0.
    constexpr int kNoLevelYet = 0;
    return Prefs::GetInt(keys::kCurrentLevel, kNoLevelYet);
}

}  // namespace bv::mission
