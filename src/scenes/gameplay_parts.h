#pragma once
// The pieces the gameplay scene is assembled from, one source each.

#include <memory>

#include "platform/core/game_object.h"

namespace bv {
class AudioClip;
class GameManager;
}  // namespace bv

namespace bv::scenes {

/// The mission's one-shot sounds, the storm's thunder and the aircraft's engine and wind
/// loops, made from samples once per process.
struct MissionSounds {
    std::shared_ptr<AudioClip> click, win, fail, crash, water, thunder;
    std::shared_ptr<AudioClip> propeller, jet, wind;
};
const MissionSounds& Sounds();

/// The in-flight display under `canvas`: instruments, banners, controls. Fills the
/// controller's HUD fields.
void BuildHud(GameManager& gm, GameObject* canvas);
/// What the task buttons do: the drop button lets the box fall, the water button releases
/// the shower.
void DropButtonAction();
void SaveButtonAction();
/// The panels over the game: mission complete and failed, pause, quit, loading, advert,
/// rate and level select.
void BuildPanels(GameManager& gm, GameObject* canvas);

}  // namespace bv::scenes
