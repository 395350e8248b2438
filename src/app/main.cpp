// brisvalley: the game's entry point. Parses the command line, takes the data folder (its
// lock and its log file), sets up the engine on it and runs the frame loop headless or in a
// window.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/preload_probe.h"
#include "app/sky_water_bench.h"
#ifdef BV_HAVE_CLIENT
#include "client/client.h"
#endif
#include "ads/ad_services.h"
#include "platform/ads/ad_network.h"
#include "platform/app/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/quality_settings.h"
#include "platform/storage/data_dir.h"
#include "platform/storage/data_dir_lock.h"
#include "platform/storage/durable_file.h"
#include "scenes/ad_objects.h"
#include "scenes/build_list.h"
#include "scenes/gameplay_scene.h"
#include "scenes/outdoor.h"
#include "state/build_settings.h"
#include "state/level_table.h"
#include "state/product.h"
#include "state/scene_list.h"
#include "tools/ad_demo.h"
#include "tools/journey_runner.h"
#include "tools/mission_run.h"

namespace {

constexpr const char* kLogFileName = "log.txt";
constexpr const char* kPreviousLogFileName = "log-previous.txt";
// A long session's log, with room to spare; a run that writes more is cut, not the disk.
constexpr size_t kLogFileMaxBytes = size_t{4} << 20;

constexpr const char* kBusyText =
    "brisvalley: the game is already running with the data folder %s; close it first, or "
    "start this copy with another --data-dir\n";
constexpr const char* kNoLockText = "Could not lock the data folder (";
constexpr const char* kNoLogFileText = "No log file: ";
constexpr const char* kFolderFailedText = "Could not create the data folder ";
constexpr const char* kLevelChooserText =
    "no mission was completed: the landing opened the level chooser (exit code 7)";

std::filesystem::path DataDirFor(const bv::app::Options& o) {
    return o.dataDirGiven ? std::filesystem::path(o.dataDir)
                          : bv::DefaultDataDir(bv::game::Product().dataFolder);
}

// A headless autopilot flight that has not ended by then of game time counts as unfinished.
constexpr double kAutopilotSeconds = 900.0;

bv::tools::AutopilotInputs AutopilotInputs(const bv::app::Options& o) {
    return o.autopilotTrainerInputs ? bv::tools::AutopilotInputs::Trainer
                                    : bv::tools::AutopilotInputs::All;
}

/// The menu's buttons from its main screen to `screen`, pressed once its cover has lifted,
/// then the game plays on (a day of real time) as the player leaves it.
constexpr const char* kToGarage = "wait 5.2\npress Menu_To_Garage\n";
constexpr const char* kToLevels = "press garage_to_Level\n";
constexpr const char* kPlayOn = "wait-real 86400\n";

void WalkMenuTo(bv::Engine& engine, const std::string& screen) {
    if (screen == "main") return;
    std::string steps = std::string(kToGarage) + (screen == "levels" ? kToLevels : "") + kPlayOn;
    std::string error;
    auto walk = bv::tools::ParseJourney(steps, "--menu " + screen, false, error);
    if (walk) bv::tools::AttachJourney(engine, std::move(*walk), [](const std::string&) {});
}

/// The splash, or with --level / --aircraft straight into that mission, or the main menu;
/// whichever comes first brings the ad manager, as the splash would have.
void StartAt(bv::Engine& engine, const bv::app::Options& o) {
    if (!o.ads.empty()) bv::ads::ApplyAdsMode(*bv::ParseAdMode(o.ads));
    if (o.preloadStart >= 0.0)
        engine.AddSystem<bv::app::PreloadProbe>(o.preloadStart, o.preloadAllow);
    if (o.level || o.aircraft) {
        bv::scenes::AddAdManager();
        const int level = o.level.value_or(1);
        bv::tools::StartMission(engine, level, o.aircraft.value_or(1));
        // --intro: through the level's intro scene, as the menu starts it.
        const bv::levels::LevelRow* row = bv::levels::Find(level);
        const std::string_view intro =
            o.intro && row ? bv::scenes_list::IntroSceneName(row->intro) : std::string_view();
        if (!intro.empty()) engine.LoadScene(intro);
    } else if (o.menu) {
        bv::scenes::AddAdManager();
        engine.LoadScene(bv::scenes_list::kMainMenuIndex);
        WalkMenuTo(engine, o.menuScreen);
    } else {
        engine.LoadScene(0);
    }
    if (!o.adDemo.empty()) bv::tools::StartAdDemo(*bv::tools::ParseAdDemo(o.adDemo));
}

/// What holds for the whole run, whichever way it is drawn.
void ApplyRunOptions(const bv::app::Options& o) {
    bv::QualitySettings::SetOverride(o.quality);
    bv::scenes::OutdoorLook::skyAndWater = o.skyAndWater;
}

/// Reads and checks the script before anything runs; prints why not and returns nothing.
std::optional<bv::tools::Journey> ReadScript(const bv::app::Options& o) {
    std::string error;
    auto journey = bv::tools::LoadJourney(o.script, !o.headless, error);
    if (!journey) std::fprintf(stderr, "brisvalley: %s\n", error.c_str());
    return journey;
}

int JourneyEnd(const bv::tools::JourneyRunner& runner) {
    if (!runner.Failure().empty())
        std::fprintf(stderr, "brisvalley: %s\n", runner.Failure().c_str());
    return static_cast<int>(runner.Exit());
}

int RunHeadless(const bv::app::Options& o, const std::filesystem::path& dataDir,
                std::optional<bv::tools::Journey> journey) {
    bv::EngineConfig config;
    config.fixedFrameTime = !o.realTime;
    config.dataDir = dataDir;
    config.product = bv::game::Product();
    bv::Engine engine(config);
    ApplyRunOptions(o);
    // A run without a window (tests, autopilot flights) never starts a browser: a press on
    // "Rate" or "More games" only leaves a line in the log.
    bv::Application::SetUrlOpener([](const std::string& address) {
        bv::Log::Info("Not opening " + address + " in a run without a window");
        return true;
    });
    engine.SetBuildList(bv::scenes::BuildList());
    if (o.autopilot) {
        bv::tools::Autopilot::traceEvery = static_cast<float>(o.autopilotTraceFrames) / 60.0f;
        int level = o.level.value_or(1);
        int aircraft = o.aircraft.value_or(1);
        bv::tools::MissionOutcome out =
            bv::tools::FlyMission(engine, level, aircraft, kAutopilotSeconds, AutopilotInputs(o));
        std::printf("%s\n", out.Describe(level, aircraft).c_str());
        if (out.finished && out.levelSelect) {
            std::printf("%s\n", kLevelChooserText);
            return bv::app::kExitLevelChooser;
        }
        return out.finished && out.success ? bv::app::kExitOk : bv::app::kExitMissionNotCompleted;
    }
    if (journey) {
        bv::tools::JourneyRunner& runner = bv::tools::AttachJourney(engine, std::move(*journey));
        StartAt(engine, o);
        bv::tools::PlayJourney(engine, runner);
        return JourneyEnd(runner);
    }
    StartAt(engine, o);
    if (o.frames < 0) {
        while (!engine.QuitRequested()) engine.Frame();
    } else {
        engine.RunFrames(o.frames);
    }
    return bv::app::kExitOk;
}

#ifdef BV_HAVE_CLIENT
// A screenshot run without --frames draws this many frames first, so the scene has settled.
constexpr int kScreenshotFrames = 90;

int RunWindowed(const bv::app::Options& o, const std::filesystem::path& dataDir,
                std::optional<bv::tools::Journey> journey) {
    bv::client::ClientOptions co;
    co.window.width = o.width;
    co.window.height = o.height;
    co.window.fullscreen = o.fullscreen;
    co.window.offscreen = o.offscreen;
    co.window.title = bv::game::Product().title;
    co.screenshot = o.screenshot;
    co.frames = o.frames;
    if (!o.screenshot.empty() && o.frames < 0) co.frames = kScreenshotFrames;
    co.benchFrames = o.benchFrames;
    co.benchAfterSeconds = o.benchAfterSeconds;
    co.sound = o.screenshot.empty() && o.benchFrames == 0;
    // Measured runs draw as fast as they can; vsync would only report the screen's rate.
    co.window.vsync = o.benchFrames == 0;
    co.dataDir = dataDir;
    // The client outlives the engine: scenes end before the GPU objects go. The engine comes
    // first all the same: the window's multisampling follows the saved quality level.
    bv::client::Client client;
    bv::EngineConfig config;
    // Screenshots step fixed 1/60 s frames so the same command draws the same picture.
    config.fixedFrameTime = !o.screenshot.empty() && !o.realTime;
    config.dataDir = co.dataDir;
    config.product = bv::game::Product();
    bv::Engine engine(config);
    ApplyRunOptions(o);
    co.window.samples = bv::QualitySettings::Current().multisamples;
    // Straight into a mission: its city is made while the window and its drawing open.
    if (o.level || o.aircraft) bv::scenes::PrepareGameplay();
    std::string error;
    if (!client.Open(co, error)) {
        std::fprintf(stderr, "brisvalley: %s\n", error.c_str());
        return bv::app::kExitFailed;
    }
    engine.SetBuildList(bv::scenes::BuildList());
    bv::tools::AutopilotEveryMission(o.autopilot, AutopilotInputs(o));
    bv::tools::JourneyRunner* runner =
        journey ? &bv::tools::AttachJourney(engine, std::move(*journey)) : nullptr;
    StartAt(engine, o);
    bv::app::SkyWaterBench* alternation = o.benchSkyWater && o.benchFrames > 0
                                              ? &engine.AddSystem<bv::app::SkyWaterBench>()
                                              : nullptr;
    const int code = client.Run(engine);
    if (alternation) std::printf("%s\n", alternation->Summary().c_str());
    if (!runner) return code;
    runner->GameEnded();
    return JourneyEnd(*runner);
}
#endif

/// Takes the data folder for this process: creates it, locks it against a second copy of
/// the game and starts the log file there. Returns false when another copy holds it.
bool TakeDataDir(const std::filesystem::path& dir, bv::DataDirLock& lock) {
    if (bv::FileResult made = bv::CreateFoldersDurably(dir); !made) {
        // The game still runs, from memory; the settings store reports each failed save.
        bv::Log::Problem(kFolderFailedText + bv::OutsideText(dir.string(), bv::kOutsidePathMax) +
                         " (" + made.Describe() + ")");
        return true;
    }
    std::string why;
    switch (lock.Acquire(dir, why)) {
        case bv::DataDirLock::Outcome::Held:
            break;
        case bv::DataDirLock::Outcome::Busy:
            std::fprintf(stderr, kBusyText,
                         bv::OutsideText(dir.string(), bv::kOutsidePathMax).c_str());
            return false;
        case bv::DataDirLock::Outcome::Failed:
            // Most likely a read-only folder, where nothing can be saved anyway.
            bv::Log::Info(kNoLockText + bv::OutsideText(why, bv::kOutsidePathMax) + ")");
            return true;
    }
    // Only the holder of the lock may turn the last run's log into the previous one.
    const std::string logError =
        bv::Log::OpenFile(dir / kLogFileName, dir / kPreviousLogFileName, kLogFileMaxBytes);
    if (!logError.empty()) bv::Log::Info(kNoLogFileText + logError);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = bv::app::ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "brisvalley: %s\n", error.c_str());
        return bv::app::kExitUsage;
    }
    if (options->help) {
        std::fputs(bv::app::HelpText().c_str(), stdout);
        return bv::app::kExitOk;
    }
    bv::Log::SetVerbose(options->verbose);
    bv::build::SetPromoFeedUrl(options->promoFeed);
    std::optional<bv::tools::Journey> journey;
    if (!options->script.empty() && !(journey = ReadScript(*options)))
        return static_cast<int>(bv::tools::JourneyExit::Rejected);
    const std::filesystem::path dataDir = DataDirFor(*options);
    bv::DataDirLock lock;
    if (!TakeDataDir(dataDir, lock)) return bv::app::kExitDataDirBusy;
    int code = bv::app::kExitOk;
    if (options->headless) {
        code = RunHeadless(*options, dataDir, std::move(journey));
    } else {
#ifdef BV_HAVE_CLIENT
        code = RunWindowed(*options, dataDir, std::move(journey));
#else
        std::fprintf(stderr, "brisvalley: this build has no window client; use --headless\n");
        code = bv::app::kExitFailed;
#endif
    }
    bv::Log::CloseFile();
    return code;
}
