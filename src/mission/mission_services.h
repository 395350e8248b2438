#pragma once
// Calls from a mission into the process-wide services (adverts, analytics, cross-promotion).
// A service that does not exist is skipped with one error in the log per kind of call, so a
// mission plays the same with or without them.

#include <string>

namespace bv::mission {

void RequestInterstitial(bool show);
void ShowInterstitial();
/// Sends an analytics event with a "Mode" and a "LevelNo" parameter.
void SendMissionEvent(const std::string& event, const std::string& mode, int levelNo);
/// `quietWhenAbsent`: the caller checks for the manager itself and expects nothing otherwise.
void ResetMainBanners(bool quietWhenAbsent = false);

}  // namespace bv::mission
