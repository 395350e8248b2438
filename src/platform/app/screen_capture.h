#pragma once
// Pictures of the screen on request: the desktop client takes them after the frame that
// asked has been drawn. Runs without a window have nobody to take them.

#include <filesystem>
#include <functional>
#include <string>

namespace bv {

class ScreenCapture {
public:
    /// Told whether the picture was written, and why not (empty when it was).
    using Done = std::function<void(bool written, const std::string& error)>;
    /// Takes the picture of the frame being drawn into `file`, then calls `done`.
    using Taker = std::function<void(const std::filesystem::path& file, Done done)>;

    /// The client sets one while its window is open; an empty function clears it.
    static void SetTaker(Taker taker);
    static bool Available();
    /// Asks for a picture of this frame. False, and `done` never called, without a taker.
    static bool Request(const std::filesystem::path& file, Done done);
};

}  // namespace bv
