// The command line is the first outside input the game meets: any list of arguments gives
// either options that make sense together or one clear error.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Arguments are separated by NUL bytes, as the kernel hands them over.
    std::vector<std::string> args(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.emplace_back();
        } else {
            args.back() += static_cast<char>(data[i]);
        }
    }
    std::string error;
    const auto options = bv::app::ParseOptions(args, error);
    if (!options) {
        if (error.empty()) std::abort();
        return 0;
    }
    const bv::app::Options& o = *options;
    if (o.help) return 0;
    if (o.width < bv::app::kMinWidth || o.width > bv::app::kMaxWidth ||
        o.height < bv::app::kMinHeight || o.height > bv::app::kMaxHeight) {
        std::abort();
    }
    if (o.level && (*o.level < 1 || *o.level > 36)) std::abort();
    if (o.aircraft && (*o.aircraft < 0 || *o.aircraft > 9)) std::abort();
    if ((o.dataDirGiven && o.dataDir.empty()) || (o.screenshotGiven && o.screenshot.empty())) {
        std::abort();
    }
    if (o.headless && (o.screenshotGiven || o.benchFrames > 0)) std::abort();
    if (o.autopilotTraceFrames > 0 && !(o.autopilot && o.headless)) std::abort();
    return 0;
}
