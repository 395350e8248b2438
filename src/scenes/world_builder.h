#pragma once
// Turns the city of WorldLayout into scene objects: merged low-poly meshes per 800 m block
// (so the whole city draws in a few dozen calls), static colliders for everything solid
// (buildings, hills, bridge decks and the ground crash the aircraft), the airfields'
// paving tagged "OBSTACLE" (safe to touch) and the river and sea as "WATER" triggers.

#include <memory>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

#include "platform/core/game_object.h"
#include "platform/render/material.h"
#include "scenes/world_layout.h"

namespace bv::scenes {

/// Tags the aircraft's contact rules read on the world.

struct WorldBuildStats {
    int blocks = 0;
    int renderers = 0;
    int triangles = 0;
    int solidColliders = 0;
    int waterTriggers = 0;
};

class WorldBuilder {
public:
    /// Side of one merged block, metres.
    static constexpr float kBlockSize = 800.0f;

    explicit WorldBuilder(const WorldLayout& world) : world_(world) {}

    /// Builds the whole world under a root object named "World" and returns it.
    GameObject* Build(WorldBuildStats* stats = nullptr);

private:
    void BuildBlocks(GameObject* root, WorldBuildStats& stats);
    void BuildGroundColliders(GameObject* root, WorldBuildStats& stats);
    void BuildSolidColliders(GameObject* root, WorldBuildStats& stats);

    const WorldLayout& world_;
    std::shared_ptr<Material> opaque_;
    std::shared_ptr<Material> water_;
};

}  // namespace bv::scenes
