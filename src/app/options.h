#pragma once
// The game's command line: what each option sets, which ones cannot go together, and the
// exit codes a script can tell apart.

#include <optional>
#include <string>
#include <vector>

namespace bv::app {

/// What the process tells the shell.
enum ExitCode : int {
    kExitOk = 0,
    /// The window or the graphics driver could not start, or a screenshot was not saved.
    kExitFailed = 1,
    /// The command line is wrong.
    kExitUsage = 2,
    /// --autopilot --headless: the mission was failed or not finished.
    kExitMissionNotCompleted = 3,
    // 4, 5 and 6 are a scripted journey's (tools::JourneyExit).
    /// --autopilot --headless: the flight ended in the level chooser (the extra level's
    /// free landing), so there was no mission to complete.
    kExitLevelChooser = 7,
    /// Another copy of the game is running with the same data folder.
    kExitDataDirBusy = 8,
};

/// Window and screenshot sizes accepted by --size.
inline constexpr int kMinWidth = 160;
inline constexpr int kMinHeight = 120;
inline constexpr int kMaxWidth = 7680;
inline constexpr int kMaxHeight = 4320;

struct Options {
    bool help = false;
    bool headless = false;
    int frames = -1;  // -1: run until quit
    std::string dataDir;
    /// --data-dir was on the command line (its folder is then the one used, as given).
    bool dataDirGiven = false;
    std::string screenshot;
    bool screenshotGiven = false;
    bool fullscreen = false;
    bool offscreen = false;
    int width = 1280;
    int height = 720;
    bool sizeGiven = false;
    int benchFrames = 0;
    /// Seconds drawn before the measured frames start.
    int benchAfterSeconds = 0;
    /// Start in the main menu instead of the splash, on this screen of it: "main", "garage"
    /// or "levels" (reached through the menu's own buttons once its cover lifts).
    bool menu = false;
    std::string menuScreen = "main";
    std::optional<int> level;
    std::optional<int> aircraft;
    bool autopilot = false;
    /// --autopilot-inputs trainer: only the throttle slider, yaw and the brake.
    bool autopilotTrainerInputs = false;
    bool autopilotInputsGiven = false;
    int autopilotTraceFrames = 0;  // 0: no trace
    bool realTime = false;         // headless: follow the wall clock instead of fixed frame time
    std::string script;            // a scripted journey to play
    /// The terminal shows every log line, not only what a player needs.
    bool verbose = false;
    std::string ads;     // every ad unit's fill: fill, nofill, offline, slow
    std::string adDemo;  // an advert, the consent form or the test panel to put up
    /// The cross-promotion feed to read instead of the build's (an http, https or
    /// "file:///" address; a plain path is made into the last).
    std::string promoFeed;
    /// Seconds of game time at which a measured background load of the gameplay scene
    /// starts and is allowed to activate (negative: no such load).
    double preloadStart = -1.0;
    double preloadAllow = -1.0;
    bool intro = false;          // with --level: through the level's intro, as the menu goes
    std::optional<int> quality;  // this run's quality level; nothing is saved
    bool skyAndWater = true;     // off: a plain sky colour and still water (benchmarks)
    bool benchSkyWater = false;  // with --bench-frames: alternate with and without them
};

/// Parses argv; on a bad option, a bad value or options that contradict each other returns
/// nullopt and fills `error` with what is wrong.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string HelpText();

}  // namespace bv::app
