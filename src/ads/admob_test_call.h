#pragma once
// A test panel for the adverts: buttons that load and show each format on demand and load a
// chosen scene. Reached only from the command line (`--ad-demo panel`), never in normal play.

#include <string>

#include "platform/core/behaviour.h"

namespace bv {

class AdmobTestCall : public Behaviour {
public:
    /// The scene `SceneLoad` loads, by name.
    std::string sceneToLoad;

    void LoadInterstitial();
    void ShowInterstitial();
    void LoadBanner();
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    void ShowRewardedVideo();
    void LoadRewardedBasedVideo();
    void SceneLoad();
};

}  // namespace bv
