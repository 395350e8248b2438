#include "scenes/build_list.h"

#include <string>

#include "scenes/ad_objects.h"
#include "scenes/gameplay_scene.h"
#include "scenes/intro_scenes.h"
#include "scenes/menu_scene.h"
#include "scenes/splash_scene.h"
#include "state/layers.h"
#include "state/scene_list.h"

namespace bv::scenes {
namespace {

/// The menu asks about adverts over its own screens: the game's panel until it is confirmed
/// once, and behind it the consent platform's form while consent is required.
void BuildMenuWithConsent(Scene& scene) {
    BuildMenuScene(scene);
    AddConsentPanel();
}

}  // namespace

std::vector<SceneEntry> BuildList() {
    layers::RegisterNames();
    return {
        {scenes_list::kSplashIndex, std::string(scenes_list::kSplashName), BuildSplashScene},
        {scenes_list::kMainMenuIndex, std::string(scenes_list::kMainMenuName),
         BuildMenuWithConsent},
        {scenes_list::kGameplayIndex, std::string(scenes_list::kGameplayName), BuildGameplayScene},
        {scenes_list::kCutSceneIndex, std::string(scenes_list::kCutSceneName), BuildCutScene},
        {scenes_list::kThunderStormIndex, std::string(scenes_list::kThunderStormName),
         BuildThunderStormScene},
        {scenes_list::kRescueSceneIndex, std::string(scenes_list::kRescueSceneName),
         BuildRescueScene},
    };
}

}  // namespace bv::scenes
