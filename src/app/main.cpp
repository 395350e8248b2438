// brisvalley: the game's entry point. Parses the command line, sets up the engine on the
// data folder and runs the frame loop headless or in a window.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/options.h"
#include "platform/data_dir.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "scenes/build_list.h"

namespace {

std::filesystem::path DataDirFor(const bv::app::Options& o) {
    return o.dataDir.empty() ? bv::DefaultDataDir() : std::filesystem::path(o.dataDir);
}

int RunHeadless(const bv::app::Options& o) {
    bv::EngineConfig config;
    config.fixedFrameTime = !o.realTime;
    config.dataDir = DataDirFor(o);
    bv::Engine engine(config);
    engine.SetBuildList(bv::scenes::BuildList());
    engine.LoadScene(0);
    if (o.frames < 0) {
        while (!engine.QuitRequested()) engine.Frame();
    } else {
        engine.RunFrames(o.frames);
    }
    return 0;
}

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
    if (!options->headless) {
        std::fprintf(stderr, "brisvalley: the window client is not built yet; use --headless\n");
        return 1;
    }
    return RunHeadless(*options);
}
