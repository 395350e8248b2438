#pragma once
// Turns the city of WorldLayout into scene objects: merged low-poly meshes per 800 m block
// (so the whole city draws in a few dozen calls; its trees and houses in a mesh of their own
// on the "Details" layer, which the detail camera stops drawing a few kilometres out), static
// colliders for everything solid (buildings, hills, bridge decks and the ground crash the
// aircraft), the airfields' paving tagged "OBSTACLE" (safe to touch) and the river and sea as
// "WATER" triggers.

#include <memory>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

#include "platform/core/game_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/scene/prepared.h"
#include "platform/scene/scene_build.h"
#include "scenes/world_layout.h"

namespace bv::scenes {

struct WorldBuildStats {
    int blocks = 0;
    int renderers = 0;
    int triangles = 0;
    int solidColliders = 0;
    int waterTriggers = 0;
};

/// The merged meshes of one block: solid ground and buildings, the small things on them
/// (trees and houses), and the water surface.
struct BlockMeshes {
    std::shared_ptr<Mesh> solid;
    std::shared_ptr<Mesh> details;
    std::shared_ptr<Mesh> water;
};

class WorldBuilder {
public:
    /// Side of one merged block, metres.
    static constexpr float kBlockSize = 800.0f;
    /// The child of a block holding its trees and houses.
    static constexpr const char* kDetailsName = "Trees and houses";

    explicit WorldBuilder(const WorldLayout& world) : world_(world) {}

    /// Starts generating and merging the game's own city on the preparation worker, once per
    /// process (the meshes never change once built): a scene that starts it first finds it
    /// done, or nearly, by the time its world is built.
    static void PrepareCity();
    /// `WorldLayout::City()`, generated on the preparation worker: a build in steps awaits it
    /// rather than generate the city in the middle of a frame.
    static const Prepared<const WorldLayout*>& CityLayout();

    /// Builds the whole world under a root object named "World" and returns it.
    GameObject* Build(WorldBuildStats* stats = nullptr);
    /// The same in steps, for a scene built in the background: the game's city waits for
    /// its merged meshes without holding up a frame. The builder must outlive the steps.
    SceneBuild BuildInSteps(WorldBuildStats* stats = nullptr);
    /// The "World" object, once the first step has run.
    GameObject* Root() const { return root_; }
    /// The material every water surface of the built world shares (null before the first step).
    const std::shared_ptr<Material>& WaterMaterial() const { return water_; }

private:
    void BuildBlocks(GameObject* root, const std::vector<BlockMeshes>& blocks,
                     WorldBuildStats& stats);
    void BuildGroundColliders(GameObject* root, WorldBuildStats& stats);
    void BuildSolidColliders(GameObject* root, WorldBuildStats& stats);

    const WorldLayout& world_;
    GameObject* root_ = nullptr;
    std::shared_ptr<Material> opaque_;
    std::shared_ptr<Material> water_;
};

}  // namespace bv::scenes
