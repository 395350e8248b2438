#pragma once
// What the engine needs to know about the program it runs: the names it shows or writes.
// The engine itself names no product; the game hands these in through `EngineConfig`.

#include <string>

namespace bv {

struct ProductConfig {
    /// Window title.
    std::string title = "Game";
    /// Name of the data folder under $XDG_DATA_HOME (or ~/.local/share).
    std::string dataFolder = "game";
    /// User-Agent of every web request.
    std::string userAgent = "Game";
    /// First word of the saved settings file. Files written under another tag are not read,
    /// so a program keeps its tag for good once players have files.
    std::string settingsTag = "Prefs";
};

}  // namespace bv
