#pragma once
// The ad manager's object as the first scene holds it, the game's consent panel as the menu
// scene holds it, and the adverts' test panel.

#include <string>

namespace bv {
class GameObject;
}

namespace bv::scenes {

/// The "AdmobManager" object: the ad manager with the publisher's units, and the analytics
/// start-up beside it. Whatever scene comes first adds it; a later one removes itself.
GameObject* AddAdManager();

/// The `AdsPersonlize` panel on a canvas over the consent platform's form (so a fresh
/// install is asked by the game's panel first, then by the form), and the `GDPRScript` flow.
GameObject* AddConsentPanel();

/// The `AdmobTestCall` panel on a canvas that survives scene loads, under the adverts;
/// `SceneLoad` loads `sceneToLoad`.
GameObject* AddAdTestPanel(std::string sceneToLoad);

}  // namespace bv::scenes
