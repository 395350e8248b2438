/*
 * Holds the constant table of levels and answers questions about it. The message lines and engine
 * tunings are named first, the rows refer to them, and a compile-time check ties each row's
 * position to its level number. Find turns a level into its row by that position, and the other
 * look-ups go through Find, so a level outside the table gets a quiet "no" or "no intro" from
 * them. Nothing here is written at run time, so calls may come in any order.
 */
#include "state/level_table.h"

#include <array>

namespace bv::levels {
namespace {

// Several rows share these lines, so a change of wording reaches each level that names the
// constant: kStayClose opens both 9 and 12, for example. The views point at string literals, which
// live as long as the program.
constexpr std::string_view kCongratulations = "Congratulations Captain!.";
constexpr std::string_view kMadeIt = "Congratulations Captain! You Made it";
constexpr std::string_view kPresidentSafe = "Good job Captain! Mr.president's flight is safe";
constexpr std::string_view kTerroristArrested = "Congratulations Captain! terrorist got arrested.";
constexpr std::string_view kSavedLives = "Welldone Captain! You saved lives today";

// Levels 2 and 17 open with a trailing space: it is how the line was always shown.
constexpr std::string_view kWelcomeBack = "Welcome back Captain! Now Fly the plane ";
constexpr std::string_view kPassCheckpoints = "Now Fly the Plane and Pass through checkpoints";
constexpr std::string_view kLimitedTime = "Remember! you have limited time to fly";
constexpr std::string_view kSharpTurns = "Slow down your speed to take sharp turns.";
constexpr std::string_view kPresident = "Make sure Captain! Mr.president's flight is safe";
constexpr std::string_view kManyLives = "Don't forget you have many lifes in your hand";
constexpr std::string_view kLongFight = "Manage the fuel as you have a long fight.";
constexpr std::string_view kStayClose = "Stay close until terrorist get arrested.";
constexpr std::string_view kLowHeights = "Becareful with low heights captain!";
// Level 11's line, a different text from kSharpTurns, which opens level 5; the two names differ by
// one letter.
constexpr std::string_view kSharpsTurns = "Becareful with sharps turns captain!";
constexpr std::string_view kHurryUp = "Hurry Up! someone is waiting for you.";
constexpr std::string_view kSupplies = "Remember they don't have enough supplies";
constexpr std::string_view kSmart = "You need to be smart and active.";
constexpr std::string_view kFollow = "Follow the checkpoints to reach the destination.";

using K = Kind;
using I = Intro;
using S = StarRule;
// Takes the defaults of EngineTuning: a power of 45, with the air brakes and throttle speed at -1,
// which leaves the controller's own values.
constexpr EngineTuning kFull{};
// The values follow the field order of EngineTuning: power 11, air brakes 10, throttle change
// speed 1.5, trainer on. Reordering those fields would silently change what the numbers mean.
constexpr EngineTuning kTrainer{11.0f, 10.0f, 1.5f, true};
// Sets the power alone; the fields left out keep their defaults, so brakes and throttle stay the
// controller's own.
constexpr EngineTuning kWeaker{35.0f};
// The limits go from the best pay to the lowest, so they have to rise along the row. With level
// 1's 25, 50, 90, a time of 40 s misses the first band, falls in the second and pays 400, while 91
// s pays 100. The result is optional so that a row without a time bonus, such as level 36, can
// hold nullopt in the same column.
constexpr std::optional<TimeBands> Bands(float b600, float b400, float b200) {
    return TimeBands{b600, b400, b200};
}

// clang-format off
constexpr std::array<LevelRow, kLevelCount> kRows{{
//   level kind     intro        storm  effect tuning    fuel bands                 stars        opening        success
    { 1, K::Landing, I::None,     false, false, kTrainer, 180, Bands( 25,  50,  90), S::Fuel,      {},            kCongratulations},
    { 2, K::Landing, I::None,     false, false, kFull,    150, Bands( 37,  50,  90), S::Fuel,      kWelcomeBack,  kCongratulations},
    { 3, K::Race,    I::None,     false, false, kFull,    170, Bands( 92, 150, 250), S::Three,     kPassCheckpoints, kMadeIt},
    { 4, K::Landing, I::None,     false, false, kWeaker,  170, Bands( 81, 150, 250), S::Fuel,      kLimitedTime,  kCongratulations},
    { 5, K::Landing, I::None,     false, false, kFull,    300, Bands(195, 250, 300), S::Fuel,      kSharpTurns,   kCongratulations},
    { 6, K::Escort,  I::None,     false, false, kFull,    300, Bands( 75, 110, 200), S::EscortGap, kPresident,    kPresidentSafe},
    { 7, K::Landing, I::None,     false, false, kFull,    150, Bands( 88, 130, 200), S::Fuel,      kManyLives,    kCongratulations},
    { 8, K::Landing, I::None,     false, false, kFull,    300, Bands(482, 520, 560), S::Fuel,      kLongFight,    kCongratulations},
    { 9, K::Chase,   I::None,     false, false, kFull,    300, Bands(256, 300, 350), S::Fuel,      kStayClose,    kTerroristArrested},
    {10, K::Landing, I::None,     false, false, kFull,    330, Bands(250, 300, 350), S::Fuel,      kLowHeights,   kCongratulations},
    {11, K::Landing, I::None,     false, false, kFull,    300, Bands(365, 400, 450), S::Fuel,      kSharpsTurns,  kCongratulations},
    {12, K::Chase,   I::None,     false, false, kFull,    300, Bands(219, 250, 300), S::Fuel,      kStayClose,    kTerroristArrested},
    {13, K::Landing, I::None,     false, false, kFull,    300, Bands(278, 300, 350), S::Fuel,      kHurryUp,      kSavedLives},
    {14, K::Landing, I::None,     false, false, kFull,    300, Bands(176, 200, 250), S::Fuel,      kSupplies,     kCongratulations},
    {15, K::Escort,  I::None,     false, false, kFull,    300, Bands(518, 550, 600), S::EscortGap, kSmart,        kPresidentSafe},
    {16, K::Landing, I::CutScene, false, true,  kFull,    180, Bands(120, 160, 200), S::Fuel,      kFollow,       {}},
    {17, K::Landing, I::Storm,    true,  false, kFull,    150, Bands( 73, 100, 150), S::Fuel,      kWelcomeBack,  {}},
    {18, K::Landing, I::CutScene, false, true,  kFull,    170, Bands( 75, 130, 180), S::Fuel,      kLimitedTime,  {}},
    {19, K::Landing, I::Storm,    true,  false, kFull,    180, Bands(104, 150, 200), S::Fuel,      kFollow,       {}},
    {20, K::Landing, I::CutScene, false, true,  kFull,    200, Bands( 86, 150, 200), S::Fuel,      kManyLives,    {}},
    {21, K::Landing, I::Storm,    true,  false, kFull,      0, Bands( 80, 150, 200), S::Fuel,      {},            {}},
    {22, K::Landing, I::CutScene, false, true,  kFull,      0, Bands(123, 170, 210), S::Fuel,      {},            {}},
    {23, K::Landing, I::Storm,    true,  false, kFull,      0, Bands( 98, 130, 150), S::Fuel,      {},            {}},
    {24, K::Landing, I::CutScene, false, true,  kFull,      0, Bands(135, 150, 180), S::Fuel,      {},            {}},
    {25, K::Landing, I::Storm,    true,  false, kFull,      0, Bands(135, 150, 200), S::Fuel,      {},            {}},
    {26, K::Cargo,   I::None,     false, false, kFull,      0, Bands(135, 160, 200), S::Fuel,      {},            {}},
    {27, K::Rescue,  I::None,     false, false, kFull,      0, Bands(170, 200, 250), S::Fuel,      {},            {}},
    {28, K::Cargo,   I::Rescue,   false, false, kFull,      0, Bands(135, 150, 200), S::Fuel,      {},            {}},
    {29, K::Rescue,  I::None,     false, false, kFull,      0, Bands(159, 180, 210), S::Fuel,      {},            {}},
    {30, K::Cargo,   I::None,     false, false, kFull,      0, Bands(174, 200, 230), S::Fuel,      {},            {}},
    {31, K::Rescue,  I::Rescue,   false, false, kFull,      0, Bands(165, 200, 250), S::Fuel,      {},            {}},
    {32, K::Cargo,   I::None,     false, false, kFull,      0, Bands( 89, 120, 150), S::Fuel,      {},            {}},
    {33, K::Rescue,  I::None,     false, false, kFull,      0, Bands(165, 200, 250), S::Fuel,      {},            {}},
    {34, K::Cargo,   I::Rescue,   false, false, kFull,      0, Bands(135, 150, 200), S::Fuel,      {},            {}},
    {35, K::Rescue,  I::None,     false, false, kFull,      0, Bands(135, 165, 200), S::Fuel,      {},            {}},
    {36, K::FreeFlight, I::None,  false, false, kFull,      0, std::nullopt,         S::Fuel,      {},            {}},
}};
// clang-format on

constexpr bool RowsInOrder() {
    // Index i has to hold level i + 1, because Find computes the index instead of searching. A
    // forgotten row is caught too: the array fills its end with default rows whose level is 0,
    // which matches no expected number. A row too many doesn't compile in the first place.
    for (int i = 0; i < kLevelCount; ++i) {
        if (kRows[static_cast<size_t>(i)].level != kFirstLevel + i) return false;
    }
    return true;
}
// Stops the build when a row is missing, repeated or out of place, where Find would otherwise hand
// out another level's facts.
static_assert(RowsInOrder(), "one row per level, in level order");

}  // namespace

// The range test comes before the subtraction, so the index stays within 0 to 35: level 1 reads
// index 0, level 36 index 35. The row belongs to the table and stays valid for the whole run, so
// callers may keep the pointer and must not free it.
const LevelRow* Find(int level) {
    if (level < kFirstLevel || level > kLastLevel) return nullptr;
    return &kRows[static_cast<size_t>(level - kFirstLevel)];
}

// An unknown level is of no kind at all, not even Landing, the default kind of a row.
bool Is(int level, Kind kind) {
    const LevelRow* row = Find(level);
    return row && row->kind == kind;
}

// Asking for Intro::None is true only for a level that exists and has no intro; for an unknown
// level it is false, so it can't stand in for "nothing to play".
bool HasIntro(int level, Intro intro) {
    const LevelRow* row = Find(level);
    return row && row->intro == intro;
}

// Looks at the row after `level`, not its own: 16 gives the storm of 17, and 27 gives None because
// 28 has the rescue intro. After 36 there is no row, which also gives None.
Intro NextMissionIntro(int level) {
    const LevelRow* next = Find(level + 1);
    if (!next || next->intro == Intro::Rescue) return Intro::None;
    return next->intro;
}

// Reads the level's own row, unlike NextMissionIntro: 16 gives its cut scene again, 28 gives None.
Intro RestartIntro(int level) {
    const LevelRow* row = Find(level);
    // The null test has to stand first, since the second half reads through the pointer.
    if (!row || row->intro == Intro::Rescue) return Intro::None;
    return row->intro;
}

}  // namespace bv::levels
