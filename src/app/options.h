#pragma once
// The game's command line.

#include <optional>
#include <string>
#include <vector>

namespace bv::app {

struct Options {
    bool help = false;
    bool headless = false;
    int frames = -1;  // -1: run until quit
    std::string dataDir;
    std::string screenshot;
    bool fullscreen = false;
    bool offscreen = false;
    int width = 1280;
    int height = 720;
    int benchFrames = 0;
    std::optional<int> level;
    std::optional<int> aircraft;
    bool autopilot = false;
    int autopilotTraceFrames = 0;  // 0: no trace
    bool realTime = false;         // headless: follow the wall clock instead of fixed frame time
    std::string script;            // a scripted journey to play
};

/// Parses argv; on a bad option returns nullopt and fills `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string HelpText();

}  // namespace bv::app
