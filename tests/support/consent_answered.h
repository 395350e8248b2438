#pragma once
// A player who has answered about adverts long ago: the game's consent panel confirmed and
// the consent platform's form answered, so neither covers the menu at its start.

#include <filesystem>

namespace bv::test {

/// Stores the panel's confirmation and writes the platform's answer into `dataDir`; call
/// before the menu scene starts.
void AnswerConsentBefore(const std::filesystem::path& dataDir);

}  // namespace bv::test
