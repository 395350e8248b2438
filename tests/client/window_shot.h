#pragma once
// One picture of an engine's frame as the window draws it: a hidden offscreen window of
// 1280x720 that draws a few frames and saves the last. With BV_MENU_SHOTS set to a folder a
// copy is kept there under `name`, to be looked at.

#include <filesystem>
#include <string>

#include "platform/core/engine.h"

namespace bv::test {

/// Saves the picture as `file` (the client's data folder is `dataDir`). Returns an empty
/// string, or why no window could be opened here (the caller then skips).
std::string DrawShot(Engine& engine, const std::filesystem::path& file,
                     const std::filesystem::path& dataDir, const std::string& name);

}  // namespace bv::test
