// brisvalley: the game's entry point. Parses the command line, sets up the engine on the
// data folder and runs the frame loop headless or in a window.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/options.h"
#ifdef BV_HAVE_CLIENT
#include "client/client.h"
#endif
#include "platform/app/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/storage/data_dir.h"
#include "scenes/build_list.h"
#include "state/product.h"
#include "tools/journey_runner.h"
#include "tools/mission_run.h"

namespace {

std::filesystem::path DataDirFor(const bv::app::Options& o) {
    return o.dataDir.empty() ? bv::DefaultDataDir(bv::game::Product().dataFolder)
                             : std::filesystem::path(o.dataDir);
}

/// The splash, or with --level / --aircraft straight into that mission.
void StartAt(bv::Engine& engine, const bv::app::Options& o) {
    if (o.level || o.aircraft) {
        bv::tools::StartMission(engine, o.level.value_or(1), o.aircraft.value_or(1));
    } else {
        engine.LoadScene(0);
    }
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

int RunHeadless(const bv::app::Options& o, std::optional<bv::tools::Journey> journey) {
    bv::EngineConfig config;
    config.fixedFrameTime = !o.realTime;
    config.dataDir = DataDirFor(o);
    config.product = bv::game::Product();
    bv::Engine engine(config);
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
        bv::tools::MissionOutcome out = bv::tools::FlyMission(engine, level, aircraft);
        std::printf("%s\n", out.Describe(level, aircraft).c_str());
        return out.finished && (out.success || out.levelSelect) ? 0 : 3;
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
    return 0;
}

#ifdef BV_HAVE_CLIENT
// A screenshot run without --frames draws this many frames first, so the scene has settled.
constexpr int kScreenshotFrames = 90;

int RunWindowed(const bv::app::Options& o, std::optional<bv::tools::Journey> journey) {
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
    co.sound = o.screenshot.empty() && o.benchFrames == 0;
    // Measured runs draw as fast as they can; vsync would only report the screen's rate.
    co.window.vsync = o.benchFrames == 0;
    co.dataDir = DataDirFor(o);
    // The client outlives the engine: scenes end before the GPU objects go.
    bv::client::Client client;
    std::string error;
    if (!client.Open(co, error)) {
        std::fprintf(stderr, "brisvalley: %s\n", error.c_str());
        return 1;
    }
    bv::EngineConfig config;
    // Screenshots step fixed 1/60 s frames so the same command draws the same picture.
    config.fixedFrameTime = !o.screenshot.empty() && !o.realTime;
    config.dataDir = co.dataDir;
    config.product = bv::game::Product();
    bv::Engine engine(config);
    engine.SetBuildList(bv::scenes::BuildList());
    bv::tools::AutopilotEveryMission(o.autopilot);
    bv::tools::JourneyRunner* runner =
        journey ? &bv::tools::AttachJourney(engine, std::move(*journey)) : nullptr;
    StartAt(engine, o);
    const int code = client.Run(engine);
    if (!runner) return code;
    runner->GameEnded();
    return JourneyEnd(*runner);
}
#endif

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = bv::app::ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "brisvalley: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(bv::app::HelpText().c_str(), stdout);
        return 0;
    }
    std::optional<bv::tools::Journey> journey;
    if (!options->script.empty() && !(journey = ReadScript(*options)))
        return static_cast<int>(bv::tools::JourneyExit::Rejected);
    if (options->headless) return RunHeadless(*options, std::move(journey));
#ifdef BV_HAVE_CLIENT
    return RunWindowed(*options, std::move(journey));
#else
    std::fprintf(stderr, "brisvalley: this build has no window client; use --headless\n");
    return 1;
#endif
}
