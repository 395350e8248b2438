#pragma once
// The low-poly look of the city: which unit shapes, scaled, turned and tinted, make up each
// piece of the world. The pieces go into per-block part lists that WorldBuilder merges.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/render/mesh.h"
#include "platform/render/mesh_builders.h"
#include "scenes/world_layout.h"

namespace bv::scenes {

struct WorldMeshParts {
    std::vector<MergePart> solid;
    std::vector<MergePart> water;
};

class WorldMeshes {
public:
    explicit WorldMeshes(const WorldLayout& world);

    /// Ground cells, merged along each row into strips of one kind; `blockAt` picks the
    /// part list for a point. No ground is laid under a runway's paving (but for a hand's
    /// breadth under its edges): it is never seen there, and a software renderer would
    /// still test each of its pixels against the paving, a good share of the screen on the
    /// runway.
    void AddGround(const std::function<WorldMeshParts&(float x, float z)>& blockAt);
    void AddBuilding(const Building& b, WorldMeshParts& out);
    void AddHill(const Hill& h, WorldMeshParts& out);
    void AddTree(const Tree& t, WorldMeshParts& out);
    void AddStreet(const Street& s, WorldMeshParts& out);
    void AddRunway(const Runway& r, WorldMeshParts& out);
    void AddBridge(const Bridge& b, WorldMeshParts& out);

    /// A spherical cap of this base radius and height, base at y = 0 (exposed for tests).
    static std::shared_ptr<Mesh> HillCap(float baseRadius, float height, int segments = 14,
                                         int rings = 5);

    /// An area of ground, its edges along the axes.
    struct Area {
        float x0, z0, x1, z1;
    };
    /// What is left of `area` with `holes` cut out of it, as areas of its own.
    static std::vector<Area> Cut(const Area& area, const std::vector<Area>& holes);

private:
    /// Where runways pave the ground, each a little short of its paving's edges.
    std::vector<Area> Covered() const;
    /// Which of a box's flat faces are drawn besides its four sides: a face that lies on
    /// something, or under something that covers it, is never seen.
    enum Caps : uint8_t { kSidesOnly = 0, kTop = 1, kBottom = 2, kTopAndBottom = kTop | kBottom };

    void Cube(WorldMeshParts& out, Caps caps, Vector3 center, Vector3 size, Color color,
              float headingDeg = 0.0f);
    /// Paint and paving a few centimetres thick: only the top of the box is drawn.
    void Slab(WorldMeshParts& out, Vector3 center, Vector3 size, Color color,
              float headingDeg = 0.0f);

    const WorldLayout& world_;
    /// Unit boxes by Caps, and one with only its top.
    std::array<std::shared_ptr<Mesh>, 4> boxes_;
    std::shared_ptr<Mesh> slab_;
    /// The gable roof whole (a house's eaves are seen from below) and without its base.
    std::shared_ptr<Mesh> wedge_;
    std::shared_ptr<Mesh> roofWedge_;
    std::shared_ptr<Mesh> cone_;
    std::shared_ptr<Mesh> crown_;
    /// Trunks without the top (always inside the crown): on flat ground without the bottom
    /// too; up a hill the trunk stands a little above the faceted slope, so it keeps it.
    std::shared_ptr<Mesh> trunk_;
    std::shared_ptr<Mesh> trunkOnSlope_;
    std::shared_ptr<Mesh> plane_;
    /// Hill caps, kept alive until the parts are merged.
    std::vector<std::shared_ptr<Mesh>> caps_;
};

}  // namespace bv::scenes
