#pragma once
// Calls from the menu into the process-wide services (adverts and cross-promotion). A
// service that does not exist is skipped with one error in the log per kind of call, so the
// menu works the same with or without them.

namespace bv::menus {

void ShowInterstitial();
/// `show`: show it as soon as it has loaded.
void RequestInterstitial(bool show);
void ShowRewardedVideo();
/// A fresh rewarded video and rewarded interstitial after one was watched.
void RequestRewardedVideos();
void ResetMainBanners();

}  // namespace bv::menus
