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

/// Keeps the building, bridge and hill colliders of the four blocks nearest the main camera
/// (which rides with the aircraft) in the physics world and takes the others out: every
/// static collider costs the world a little on every step, and nothing flies far from the
/// camera. The ground, the water and the airfields stay in everywhere. Without a camera
/// every block stays in.
class SolidsStreaming : public Behaviour {
public:
    /// Holders by block, row by row (null where a block has no solids).
    std::vector<Ref<GameObject>> blocks;
    int blocksPerSide = 0;
    void Start() override;
    void LateUpdate() override;

private:
    /// Shows blocks (i, j) to (i + 1, j + 1); below -1 shows them all.
    void Show(int lowI, int lowJ);
    int shownI_ = -100;
    int shownJ_ = -100;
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
