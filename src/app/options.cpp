#include "app/options.h"

#include <charconv>

namespace bv::app {
namespace {

bool ParseInt(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

std::string HelpText() {
    return R"(Usage: brisvalley [options]

  --help               show this text and exit
  --headless           run without a window (no drawing, no sound)
  --frames N           run N frames, then exit
  --data-dir DIR       keep saved settings in DIR (default: $XDG_DATA_HOME/brisvalley)
  --real-time          follow the wall clock instead of a fixed 1/60 s frame (headless
                       and screenshot runs; a window otherwise always runs in real time)
  --screenshot FILE    draw --frames N (default 90) fixed 1/60 s frames, write the last
                       one to FILE as PNG and exit
  --fullscreen         start in desktop fullscreen (F11 toggles)
  --offscreen          allow drawing without a display (screenshots in CI)
  --size WxH           window size (default 1280x720)
  --bench-frames N     draw N frames without vsync and print the average, p50, p95,
                       p99 and max frame times
  --level N            start straight in mission N (1-36)
  --aircraft K         fly aircraft K (0-9) in that mission
  --autopilot          let the autopilot fly the mission and print the outcome
  --autopilot-trace N  with --autopilot: log the autopilot's state every N frames
  --script FILE        play the scripted journey in FILE (see the README), print each
                       scene change and saved-key write, exit when it ends: 0 played,
                       2 rejected, 4 an expectation failed, 5 a press was refused,
                       6 another step failed
)";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        auto intValue = [&](int& out, int min, int max) {
            std::string v;
            if (!value(v)) return false;
            if (!ParseInt(v, out) || out < min || out > max) {
                error = a + " takes a whole number from " + std::to_string(min) + " to " +
                        std::to_string(max) + ", not '" + v + "'";
                return false;
            }
            return true;
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            if (!intValue(o.frames, 0, 100000000)) return std::nullopt;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--real-time") {
            o.realTime = true;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return std::nullopt;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--offscreen") {
            o.offscreen = true;
        } else if (a == "--size") {
            std::string v;
            if (!value(v)) return std::nullopt;
            size_t x = v.find('x');
            if (x == std::string::npos || !ParseInt(v.substr(0, x), o.width) ||
                !ParseInt(v.substr(x + 1), o.height) || o.width < 160 || o.height < 120 ||
                o.width > 16384 || o.height > 16384) {
                error = "--size takes WIDTHxHEIGHT, for example 1280x720, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--bench-frames") {
            if (!intValue(o.benchFrames, 1, 1000000)) return std::nullopt;
        } else if (a == "--level") {
            int v;
            if (!intValue(v, 1, 36)) return std::nullopt;
            o.level = v;
        } else if (a == "--aircraft") {
            int v;
            if (!intValue(v, 0, 9)) return std::nullopt;
            o.aircraft = v;
        } else if (a == "--autopilot") {
            o.autopilot = true;
        } else if (a == "--autopilot-trace") {
            if (!intValue(o.autopilotTraceFrames, 1, 1000000)) return std::nullopt;
        } else if (a == "--script") {
            if (!value(o.script)) return std::nullopt;
        } else {
            error = "unknown option '" + a + "' (see --help)";
            return std::nullopt;
        }
    }
    // A journey ends by itself and flies with its own autopilot and screenshot steps.
    if (!o.script.empty() &&
        (o.autopilot || !o.screenshot.empty() || o.benchFrames > 0 || o.frames >= 0)) {
        error =
            "--script plays to the script's end; it takes no --autopilot, --screenshot, "
            "--bench-frames or --frames (use the script's own steps)";
        return std::nullopt;
    }
    return o;
}

}  // namespace bv::app
