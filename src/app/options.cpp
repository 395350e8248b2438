/*
 * Turns the argument list into an Options record, or into a text saying what is wrong. The list is
 * walked once from left to right, and small readers check each number, size and address as it is
 * met; the first bad one ends the walk with nullopt. Only after the whole list has been read are
 * the options weighed against each other, so those rules do not depend on the order of typing.
 */
#include "app/options.h"

#include <charconv>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/render/quality_settings.h"
#include "platform/web/web_address.h"
#include "scenes/aircraft_templates.h"
#include "state/level_table.h"

#include "platform/ads/ad_network.h"
#include "tools/ad_demo.h"

namespace bv::app {
namespace {

constexpr std::string_view kAllInputs = "all";
constexpr std::string_view kTrainerInputs = "trainer";

// from_chars skips no spaces and takes no plus sign, and p must reach the end of the text, so '90'
// passes while '90x', ' 90', '+90' and an empty text fail. On '90x' out already holds 90, so use
// it only after true.
bool ParseInt(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// The range test also turns away inf and nan, which from_chars can read: inf is above 3600 and nan
// fails both comparisons. Exponents are accepted, so 1e3 is 1000 seconds.
bool ParseSeconds(const std::string& s, double& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && out >= 0.0 && out <= 3600.0;
}

std::string SizeRange() {
    return "from " + std::to_string(kMinWidth) + "x" + std::to_string(kMinHeight) + " to " +
           std::to_string(kMaxWidth) + "x" + std::to_string(kMaxHeight);
}

bool ParseSize(const std::string& v, Options& o) {
    // The split is at the first small x, so '1280x720x2' fails on its height part '720x2'. The
    // npos test must come first, because x + 1 would wrap to 0. Width and height are stored before
    // their limits are checked; on false the caller drops the whole record.
    const size_t x = v.find('x');
    return x != std::string::npos && ParseInt(v.substr(0, x), o.width) &&
           ParseInt(v.substr(x + 1), o.height) && o.width >= kMinWidth && o.height >= kMinHeight &&
           o.width <= kMaxWidth && o.height <= kMaxHeight;
}

/// A pair of options that cannot go together: when `applies`, the error is `why`.
struct Contradiction {
    bool applies;
    const char* why;
};

// Options that would otherwise be ignored without a word.
std::string FirstContradiction(const Options& o) {
    // sizeGiven is needed because --size 1280x720 leaves width and height at their defaults and
    // could not be told from no option at all.
    const bool windowOnly = o.fullscreen || o.offscreen || o.sizeGiven;
    // The order of the rows decides which text is shown when several apply: --script with
    // --headless and --bench-frames 10 gets the script's text, not the one about timing. Frames is
    // -1 when not given, so --frames 0 counts as given. Level and aircraft are tested as
    // optionals, so aircraft 0 counts too.
    const Contradiction rules[] = {
        // A journey ends by itself and flies with its own autopilot and screenshot steps.
        {!o.script.empty() &&
             (o.autopilot || o.screenshotGiven || o.benchFrames > 0 || o.frames >= 0),
         "--script plays to the script's end; it takes no --autopilot, --screenshot, "
         "--bench-frames or --frames (use the script's own steps)"},
        {o.headless && o.screenshotGiven,
         "--screenshot draws a picture, which --headless does not"},
        {o.headless && o.benchFrames > 0,
         "--bench-frames times drawing, which --headless does not"},
        {o.headless && windowOnly,
         "--fullscreen, --offscreen and --size need a window, not --headless"},
        {o.benchFrames > 0 && o.frames >= 0,
         "--bench-frames sets the number of frames; leave out --frames"},
        {o.headless && o.autopilot && o.frames >= 0,
         "--autopilot --headless runs until the mission's outcome; leave out --frames"},
        {o.autopilotTraceFrames > 0 && !(o.autopilot && o.headless),
         "--autopilot-trace needs --autopilot and --headless"},
        {o.autopilotInputsGiven && !o.autopilot, "--autopilot-inputs needs --autopilot"},
        {o.benchAfterSeconds > 0 && o.benchFrames == 0, "--bench-after needs --bench-frames"},
        {o.menu && (o.level || o.aircraft || !o.script.empty()),
         "--menu starts in the menu; --level, --aircraft and --script start elsewhere"},
        {o.preloadStart >= 0.0 && o.autopilot && o.headless,
         "--preload-gameplay measures the game's own start, which --autopilot --headless "
         "skips"},
    };
    for (const Contradiction& rule : rules) {
        if (rule.applies) return rule.why;
    }
    return {};
}

/// A feed address as given, or a local path made into a "file:///" address.
bool ParseFeedAddress(const std::string& v, std::string& out, std::string& error) {
    out = v;
    // Text with a scheme is left as typed for ParseWebAddress to judge. A bare path is first made
    // absolute against the current folder, and ec keeps a file system error from being thrown.
    if (v.find("://") == std::string::npos) {
        std::error_code ec;
        out = FileUrl(std::filesystem::absolute(v, ec));
    }
    const WebAddress address = ParseWebAddress(out);
    if (address.Ok()) return true;
    error =
        "--promo-feed takes an http, https or file:/// address or a file's path: " + address.error;
    return false;
}

}  // namespace

// The limits in this text are typed by hand: the window sizes, missions 1-36, aircraft 0-9 and
// quality 0 to 4 do not follow the constants and lists ParseOptions checks against, so a change
// there has to be made here too.
std::string HelpText() {
    return R"(Usage: brisvalley [options]

  --help               show this text and exit
  --headless           run without a window (no drawing, no sound)
  --frames N           run N frames, then exit
  --data-dir DIR       keep saved settings and the log in DIR (default:
                       $XDG_DATA_HOME/brisvalley)
  --real-time          follow the wall clock instead of a fixed 1/60 s frame (headless
                       and screenshot runs; a window otherwise always runs in real time)
  --screenshot FILE    draw --frames N (default 90) fixed 1/60 s frames, write the last
                       one to FILE as PNG and exit
  --fullscreen         start in desktop fullscreen (F11 toggles)
  --offscreen          allow drawing without a display (screenshots in CI)
  --size WxH           window size (default 1280x720, from 160x120 to 7680x4320)
  --bench-frames N     draw N frames without vsync and print the average, p50, p95,
                       p99 and max frame times
  --bench-after S      with --bench-frames: measure only from S seconds after the start
  --menu [SCREEN]      start in the main menu instead of the splash; SCREEN garage or
                       levels goes on there through the menu's buttons (default main)
  --level N            start straight in mission N (1-36)
  --aircraft K         fly aircraft K (0-9) in that mission
  --autopilot          let the autopilot fly the mission and print the outcome
  --autopilot-trace N  with --autopilot --headless: log the autopilot's state every N frames
  --autopilot-inputs all|trainer
                       with --autopilot: fly with every control (all, the default) or
                       only the first level's throttle slider, yaw and brake (trainer)
  --script FILE        play the scripted journey in FILE (see the README), print each
                       scene change and saved-key write, exit when it ends: 0 played,
                       2 rejected, 4 an expectation failed, 5 a press was refused,
                       6 another step failed
  --ads MODE           every advert unit at once: fill, nofill, offline (also no internet
                       for the consent form and the rewarded videos) or slow
  --ad-demo KIND       put up an advert (banner, interstitial, rewarded,
                       rewarded-interstitial), the consent form (consent) or the
                       adverts' test panel (panel) as soon as it can be shown
  --verbose            show every log line on the terminal, not only outcomes and problems
  --promo-feed URL     read the cross-promotion banners from URL (http, https, file:///
                       or a file's path) instead of the publisher's feed
  --preload-gameplay START,ALLOW
                       start a background load of the gameplay scene START seconds
                       (game time) after the first frame, allow it at ALLOW seconds and
                       print the frame times around it (as the main menu's load)
  --intro              with --level: play the level's intro scene first, as the menu does
  --quality N          draw at quality level N (0 very low .. 4 ultra) for this run only;
                       the saved choice stays as it is
  --no-sky-water       a plain sky colour and still water (to measure what they cost)
  --bench-sky-water    with --bench-frames: take the sky and the moving water out and put
                       them back every 60 frames, and print the frame times with and without

Exit codes: 0 done; 1 the window or a screenshot failed; 2 wrong command line;
3 the autopilot's mission was not completed; 4 to 6 a script's (above); 7 the
autopilot's flight ended in the level chooser; 8 another copy of the game is using the
data folder.
)";
}

// args must begin with the first option, not the program's name, because index 0 is parsed like
// the rest. When an option with a value is repeated, the last value stands.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on to the value, and the loop's own ++i then steps past it: with --frames 90 at
        // index 0, i becomes 1 here and 2 for the next round. The next argument is taken whatever
        // it looks like, so --frames --headless is an error about the number '--headless'.
        auto value = [&](std::string& out, const char* what) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            // An empty argument can come from a quoted shell variable that is not set. Later
            // checks such as script.empty() would read it as the option not being given.
            if (out.empty()) {
                error = a + " needs " + what + ", not an empty text";
                return false;
            }
            return true;
        };
        auto intValue = [&](int& out, int min, int max) {
            std::string v;
            if (!value(v, "a number")) return false;
            // ParseInt has to come first: some callers pass an int with no starting value, and a
            // failed parse can leave it unset. Both limits are themselves allowed.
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
            if (!value(o.dataDir, "a folder")) return std::nullopt;
            o.dataDirGiven = true;
        } else if (a == "--real-time") {
            o.realTime = true;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot, "a file name")) return std::nullopt;
            o.screenshotGiven = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--offscreen") {
            o.offscreen = true;
        } else if (a == "--size") {
            std::string v;
            if (!value(v, "a size")) return std::nullopt;
            if (!ParseSize(v, o)) {
                error = "--size takes WIDTHxHEIGHT " + SizeRange() +
                        ", for example 1280x720, not '" + v + "'";
                return std::nullopt;
            }
            o.sizeGiven = true;
        } else if (a == "--bench-frames") {
            // The lowest count is 1 because 0 is how benchFrames says that no benchmark was asked
            // for.
            if (!intValue(o.benchFrames, 1, 1000000)) return std::nullopt;
        } else if (a == "--bench-after") {
            if (!intValue(o.benchAfterSeconds, 0, 3600)) return std::nullopt;
        } else if (a == "--menu") {
            o.menu = true;
            // The screen is optional, so the next argument is looked at before it is taken.
            // Position 0 makes rfind test only its beginning: --menu garage takes garage, --menu
            // --verbose leaves --verbose to the next round, and --menu -h is an error about the
            // screen '-h'.
            if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
                o.menuScreen = args[++i];
                if (o.menuScreen != "main" && o.menuScreen != "garage" &&
                    o.menuScreen != "levels") {
                    error = "--menu takes main, garage or levels, not '" + o.menuScreen + "'";
                    return std::nullopt;
                }
            }
        } else if (a == "--level") {
            int v;
            // The number goes through a plain int because intValue fills an int, while level must
            // stay empty when the option is absent.
            if (!intValue(v, levels::kFirstLevel, levels::kLastLevel)) return std::nullopt;
            o.level = v;
        } else if (a == "--aircraft") {
            int v;
            if (!intValue(v, 0, scenes::kAircraftCount - 1)) return std::nullopt;
            o.aircraft = v;
        } else if (a == "--autopilot") {
            o.autopilot = true;
        } else if (a == "--autopilot-trace") {
            if (!intValue(o.autopilotTraceFrames, 1, 1000000)) return std::nullopt;
        } else if (a == "--autopilot-inputs") {
            std::string v;
            if (!value(v, "all or trainer")) return std::nullopt;
            if (v != kAllInputs && v != kTrainerInputs) {
                error = "--autopilot-inputs takes all or trainer, not '" + v + "'";
                return std::nullopt;
            }
            o.autopilotTrainerInputs = v == kTrainerInputs;
            // Choosing all leaves autopilotTrainerInputs at its default, so this flag records that
            // the option was typed, for the rule that it needs --autopilot.
            o.autopilotInputsGiven = true;
        } else if (a == "--script") {
            if (!value(o.script, "a file name")) return std::nullopt;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--ads" || a == "--ad-demo") {
            std::string& out = a == "--ads" ? o.ads : o.adDemo;
            if (!value(out, a == "--ads" ? "a mode" : "a kind")) return std::nullopt;
            // The word normal is turned away before ParseAdMode is asked, so it gets the same
            // error as an unknown mode.
            bool known = a == "--ads" ? out != "normal" && ParseAdMode(out).has_value()
                                      : tools::ParseAdDemo(out).has_value();
            if (!known) {
                error = a == "--ads"
                            ? "--ads takes fill, nofill, offline or slow, not '" + out + "'"
                            : "--ad-demo takes banner, interstitial, rewarded, "
                              "rewarded-interstitial, consent or panel, not '" +
                                  out + "'";
                return std::nullopt;
            }
        } else if (a == "--promo-feed") {
            std::string v;
            if (!value(v, "an address") || !ParseFeedAddress(v, o.promoFeed, error))
                return std::nullopt;
        } else if (a == "--preload-gameplay") {
            std::string v;
            if (!value(v, "START,ALLOW")) return std::nullopt;
            const size_t comma = v.find(',');
            // The comma test guards the comma + 1 below, which would wrap to 0 without it.
            // '0.5,1.5' gives 0.5 and 1.5; a space after the comma or a third number makes the
            // second part fail.
            if (comma == std::string::npos || !ParseSeconds(v.substr(0, comma), o.preloadStart) ||
                !ParseSeconds(v.substr(comma + 1), o.preloadAllow)) {
                error =
                    "--preload-gameplay takes START,ALLOW in seconds, for example 0.5,1.5, "
                    "not '" +
                    v + "'";
                return std::nullopt;
            }
        } else if (a == "--intro") {
            o.intro = true;
        } else if (a == "--quality") {
            int v;
            // The size becomes an int before 1 is taken off, so an empty list gives a top of -1
            // and refuses every number instead of wrapping to a huge limit. Five levels give 0 to
            // 4.
            if (!intValue(v, 0, static_cast<int>(QualitySettings::Levels().size()) - 1))
                return std::nullopt;
            o.quality = v;
        } else if (a == "--no-sky-water") {
            o.skyAndWater = false;
        } else if (a == "--bench-sky-water") {
            o.benchSkyWater = true;
        } else {
            // Stray words land here as well, and so does --frames=90, since a value has to be an
            // argument of its own.
            error = "unknown option '" + a + "' (see --help)";
            return std::nullopt;
        }
    }
    // Help is given even when other options contradict each other, but a bad option or value has
    // already ended the parse above.
    if (o.help) return o;
    error = FirstContradiction(o);
    if (!error.empty()) return std::nullopt;
    return o;
}

}  // namespace bv::app
