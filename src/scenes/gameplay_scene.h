#pragma once
// The gameplay scene, build index 2, "Level 1": the city, the main camera with its chase
// rig, the sun and the weather, the mission controller with every field it reads wired to
// a real object (the aircraft and mission templates, the heads-up display, the panels, the
// sounds and the effects), and the scene objects found by tag ("water_splash",
// "player_cam", "box").

#include <functional>

#include "platform/scene/scene.h"

namespace bv::scenes {

/// What a tool adds to every gameplay scene (the autopilot, for instance): run at the end
/// of each build, so the objects it makes belong to that scene.
struct GameplaySceneHooks {
    static inline std::function<void()> onBuilt;
};

/// In steps: a background load (the menu's) spreads them over frames.
SceneBuild BuildGameplayScene(Scene& scene);

/// Starts making what the gameplay scene and the intros build from (the city, the mission's
/// sounds and pictures, the skies) on the running engine's worker; the scenes then wait
/// only for what is not made yet. A run that goes straight into a mission asks before its
/// window opens, so the two overlap.
void PrepareGameplay();

}  // namespace bv::scenes
