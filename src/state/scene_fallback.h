#pragma once
// Scenes the build list does not hold yet are replaced by the nearest playable one, with a
// line in the log; the level to play is always stored first, so the gameplay scene plays it.

#include <string>
#include <string_view>

namespace bv::scenes_list {

/// Whether the running engine's build list holds the scene.
bool InBuildList(int index);
bool InBuildList(std::string_view name);

/// Says in the log that `wanted` (an index, or a name in quotes) is not in this build and
/// `instead` plays in its place, for a caller that makes that load its own way.
void SayFallBack(const std::string& wanted, int instead);

/// Loads the scene by index or name, or `instead` (by index) when the build lacks it.
void LoadOrFallBack(int index, int instead);
void LoadOrFallBack(std::string_view name, int instead);

}  // namespace bv::scenes_list
