#pragma once
// Every fact the game knows about a level, in one table with one row per level: what kind of
// mission it is, the intro scene that plays before it, its weather, the engine of its
// aircraft, its fuel budget, the time bands of its bonus, how its stars are counted and the
// lines it opens and ends with. The table is the game's design and never changes at run time;
// the player's progress through it lives in the saved keys, not here.

#include <optional>
#include <string_view>

namespace bv::levels {

/// Levels 1..35 are missions, 36 the extra free flight that follows them.
constexpr int kFirstLevel = 1;
constexpr int kLastMission = 35;
constexpr int kExtraLevel = 36;
constexpr int kLastLevel = kExtraLevel;
constexpr int kLevelCount = kLastLevel - kFirstLevel + 1;
/// The first level teaches throttle and yaw instead of opening with a message.
constexpr int kTutorialLevel = 1;

enum class Kind {
    /// Fly the rings, land slowly on the pad.
    Landing,
    /// Fly the rings to the finish gate in the air.
    Race,
    /// Stay close to the president's aircraft to the finish gate.
    Escort,
    /// Stay close to the terrorist's aircraft until it is arrested.
    Chase,
    /// Drop the supply box over the zone.
    Cargo,
    /// Release the water shower over the zone.
    Rescue,
    /// The extra level: a pad open from the start, then the level chooser.
    FreeFlight,
};

/// The scene played before the level when it is started.
enum class Intro { None, CutScene, Storm, Rescue };

/// How the success panel counts stars.
enum class StarRule {
    /// Always three.
    Three,
    /// By the largest gap to the escorted aircraft.
    EscortGap,
    /// By the fuel left in the gauge.
    Fuel,
};

/// The aircraft's engine on the level. Negative values leave the controller's own.
struct EngineTuning {
    float maxEnginePower = 45.0f;
    float airBrakesEffect = -1.0f;
    float throttleChangeSpeed = -1.0f;
    /// Flies on the throttle, yaw and brake alone (the tutorial level hides the stick).
    bool trainer = false;
};

/// Upper bounds in seconds (inclusive) of the 600, 400 and 200 coin bands; slower pays 100.
struct TimeBands {
    float upTo600 = 0.0f;
    float upTo400 = 0.0f;
    float upTo200 = 0.0f;
};

struct LevelRow {
    int level = 0;
    Kind kind = Kind::Landing;
    Intro intro = Intro::None;
    /// Thunder, lightning and rain over the city.
    bool storm = false;
    /// The aircraft's first effect starts two seconds into the flight.
    bool openingEffect = false;
    EngineTuning tuning;
    /// Fuel budget in fuel ticks; 0 flies on a full gauge with no tick.
    int fuelTicks = 0;
    std::optional<TimeBands> bands;
    StarRule stars = StarRule::Fuel;
    /// The banner line the level opens with (none on the tutorial level).
    std::string_view openingMessage;
    /// The banner line of the success panel; empty for levels that have none.
    std::string_view successMessage;
};

/// The row of `level`, or null outside 1..36.
const LevelRow* Find(int level);

/// The task over a zone that ends the level, if it has one.
constexpr bool IsTask(Kind kind) { return kind == Kind::Cargo || kind == Kind::Rescue; }
/// A computer-flown aircraft races the player to the finish gate on these levels.
constexpr bool OpponentWinsAtEndPoint(Kind kind) {
    return kind == Kind::Race || kind == Kind::Chase;
}

/// Whether `level` exists and is of `kind` (or has `intro`).
bool Is(int level, Kind kind);
bool HasIntro(int level, Intro intro);
/// The intro that Next mission from `level` plays before level + 1: the cut scene or the
/// storm of the next level; the rescue intro is played from the menu only.
Intro NextMissionIntro(int level);
/// The intro that Restart of `level` plays again (the rescue intro is not replayed).
Intro RestartIntro(int level);

}  // namespace bv::levels
