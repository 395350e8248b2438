// A journey script is a text file anyone can hand to --script: any bytes give either steps
// the runner can play (each with its line, finite waits, names it can look for) or errors
// that name their lines, never a crash.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/journey_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (bool windowed : {false, true}) {
        std::string error;
        const auto journey = bv::tools::ParseJourney(text, "fuzz.txt", windowed, error);
        if (!journey) {
            // Refused: at least one message, each naming the script and a line.
            if (error.empty() || error.rfind("fuzz.txt:", 0) != 0) std::abort();
            continue;
        }
        if (!error.empty()) std::abort();
        int lastLine = 0;
        for (const bv::tools::JourneyStep& step : journey->steps) {
            if (step.line <= lastLine) std::abort();
            lastLine = step.line;
            if (!std::isfinite(step.seconds) || step.seconds < 0.0 || step.frames < 0) std::abort();
        }
    }
    return 0;
}
