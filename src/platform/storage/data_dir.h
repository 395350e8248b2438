#pragma once
// Where the game keeps its files (saved settings, cached banner images) when the command
// line names no folder.

#include <filesystem>
#include <string_view>

namespace bv {

/// $XDG_DATA_HOME/<folder>, or ~/.local/share/<folder> when XDG_DATA_HOME is unset or not
/// an absolute path (as the XDG base directory rules ask). Created if missing; a folder
/// that cannot be created is logged and still returned, so the game runs from memory and
/// the settings store reports each failed save.
std::filesystem::path DefaultDataDir(std::string_view folder);

}  // namespace bv
