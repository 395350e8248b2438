/*
 * Turns a layout into scene objects in two stages: its geometry is first merged into meshes per
 * square block, reading nothing but the layout, then renderers and colliders are made from the
 * result in steps. The game's city is merged once per process and its handle kept in a static;
 * another layout is merged and waited for on the spot. BuildInSteps makes materials and root,
 * awaits the meshes, then runs the three Build methods with a pause between them; Build runs the
 * same steps straight through. Meshes and solid colliders share one block grid, indexed z *
 * kBlocksPerSide + x.
 */
#include "scenes/world_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "mission/mission_names.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_builders.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/world_meshes.h"
#include "state/layers.h"
#include "world/solids_streaming.h"

namespace bv::scenes {
namespace {

// The cast drops a fraction, so a half extent that is no multiple of 400 m would leave a strip
// without blocks of its own; the clamp in BlockIndex files that strip under the last row or
// column.
constexpr int kBlocksPerSide =
    static_cast<int>(2.0f * WorldLayout::kHalfExtent / WorldBuilder::kBlockSize);
/// How far the open sea reaches past each edge of the map.
constexpr float kOpenSeaReach = 6000.0f;
/// Houses this close to the first of a run stand on the same lot.
constexpr float kLotReach = 70.0f;
/// Depth of the solid ground under the land and the airfields.
constexpr float kGroundDepth = 10.0f;

// Block row or column of a map coordinate: the low edge, -kHalfExtent, gives 0, and 1700 m in from
// it gives 2 (1700 / 800 = 2.125, cut down). The clamp matters at the far edge, where c =
// kHalfExtent would land one past the last block and index outside the row.
int BlockIndex(float c) {
    return std::clamp(static_cast<int>((c + WorldLayout::kHalfExtent) / WorldBuilder::kBlockSize),
                      0, kBlocksPerSide - 1);
}

// Callers pass centres in map coordinates. That works because the owners made below are given no
// position of their own.
BoxCollider* AddBox(GameObject* owner, Vector3 center, Vector3 size, bool trigger = false) {
    auto* box = owner->AddComponent<BoxCollider>();
    box->SetCenter(center);
    box->SetSize(size);
    if (trigger) box->SetIsTrigger(true);
    return box;
}

}  // namespace

namespace {

// Runs on a worker for the city, so it may only read the layout and produce mesh data, never touch
// scene objects. Each item goes whole into the block under its centre even if it sticks out over
// the border, so nothing is cut or drawn twice; AddGround alone gets the lookup itself and picks
// blocks as it goes.
std::vector<BlockMeshes> MergeBlocks(const WorldLayout& world) {
    std::vector<WorldMeshParts> blocks(static_cast<size_t>(kBlocksPerSide * kBlocksPerSide));
    std::vector<WorldMeshParts> details(blocks.size());
    auto blockAt = [&](float x, float z) -> WorldMeshParts& {
        return blocks[static_cast<size_t>(BlockIndex(z) * kBlocksPerSide + BlockIndex(x))];
    };
    auto detailsAt = [&](float x, float z) -> WorldMeshParts& {
        return details[static_cast<size_t>(BlockIndex(z) * kBlocksPerSide + BlockIndex(x))];
    };
    WorldMeshes meshes(world);
    meshes.AddGround([&](float x, float z) -> WorldMeshParts& { return blockAt(x, z); });
    for (const Building& b : world.Buildings()) {
        const float x = b.parts[0].center.x, z = b.parts[0].center.z;
        // The first part decides the block, so a stepped tower keeps both its parts in one mesh.
        meshes.AddBuilding(b, b.style == BuildingStyle::House ? detailsAt(x, z) : blockAt(x, z));
    }
    for (const Hill& h : world.Hills()) meshes.AddHill(h, blockAt(h.peak.x, h.peak.z));
    for (const Tree& t : world.Trees()) meshes.AddTree(t, detailsAt(t.base.x, t.base.z));
    for (const Street& s : world.Streets()) {
        Vector2 mid = (s.from + s.to) * 0.5f;
        meshes.AddStreet(s, blockAt(mid.x, mid.y));
    }
    for (const Runway& r : world.Runways()) meshes.AddRunway(r, blockAt(r.center.x, r.center.z));
    for (const Bridge& b : world.Bridges()) meshes.AddBridge(b, blockAt(b.center.x, b.center.z));
    // A block with nothing of a kind keeps a null mesh for it, which tells BuildBlocks to make no
    // object. Details have only their solid parts merged; water parts filed there would be
    // dropped.
    std::vector<BlockMeshes> out(blocks.size());
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (!blocks[i].solid.empty()) out[i].solid = MeshBuilders::Merge(blocks[i].solid);
        if (!details[i].solid.empty()) out[i].details = MeshBuilders::Merge(details[i].solid);
        if (!blocks[i].water.empty()) out[i].water = MeshBuilders::Merge(blocks[i].water);
    }
    return out;
}

using MergedBlocks = Prepared<std::vector<BlockMeshes>>;

const MergedBlocks& CityBlocks() {
    // Queued behind the layout, on the same worker.
    WorldBuilder::CityLayout();
    // A function-local static is initialised once even if several threads arrive together, so
    // later callers share this handle whether or not the merge has finished.
    static const MergedBlocks city =
        MergedBlocks::Start([] { return MergeBlocks(WorldLayout::City()); });
    return city;
}

/// The game's own city comes from the process-wide merge; any other world (tests) is merged
/// here and now, so no work outlives the layout it reads.
MergedBlocks BlocksOf(const WorldLayout& world) {
    // Compared by address, not by content: a separate layout with the same contents still gets a
    // merge of its own.
    if (&world == &WorldLayout::City()) return CityBlocks();
    MergedBlocks own = MergedBlocks::Start([&world] { return MergeBlocks(world); });
    own.Get();
    return own;
}

}  // namespace

// Carries just the address of the layout that City() returns, so awaiting it copies no city data.
const Prepared<const WorldLayout*>& WorldBuilder::CityLayout() {
    static const Prepared<const WorldLayout*> layout =
        Prepared<const WorldLayout*>::Start([] { return &WorldLayout::City(); });
    return layout;
}

void WorldBuilder::PrepareCity() { CityBlocks(); }

// RunToEnd hands a failure back as a value instead of throwing it. Without the rethrow a failed
// build would look finished and return a partly filled root.
GameObject* WorldBuilder::Build(WorldBuildStats* stats) {
    SceneBuild steps = BuildInSteps(stats);
    if (std::exception_ptr error = steps.RunToEnd()) std::rethrow_exception(error);
    return root_;
}

// A coroutine, so the block handle is held by value to stay alive in its frame across the waits.
// The counts gather in a local and reach `out` once, at the very end: the pointer must stay valid
// until then, and a build that fails midway leaves it untouched.
SceneBuild WorldBuilder::BuildInSteps(WorldBuildStats* out) {
    const MergedBlocks blocks = BlocksOf(world_);
    WorldBuildStats stats;
    opaque_ = Material::Create(ShaderKind::Lit, Color::White());
    opaque_->SetName("City");
    water_ = Material::Create(ShaderKind::Water, Color::Rgb8(46, 112, 150, 220));
    water_->SetName("Water");
    water_->SetGlossiness(0.8f);
    root_ = GameObject::Create("World");
    // The materials and the root are made before this wait, so Root() and WaterMaterial() already
    // answer while the world is still empty.
    BuildBlocks(root_, co_await blocks, stats);
    co_await NextStep();
    BuildGroundColliders(root_, stats);
    co_await NextStep();
    BuildSolidColliders(root_, stats);
    if (out) *out = stats;
}

void WorldBuilder::BuildBlocks(GameObject* root, const std::vector<BlockMeshes>& blocks,
                               WorldBuildStats& stats) {
    // The open sea around the map, in four strips that meet its edges.
    const float h = WorldLayout::kHalfExtent, reach = kOpenSeaReach;
    // Each entry is a centre (x, z) and a size (x, z), with z held in the Vector2's y. The first
    // two strips run the full 2 * (h + reach) and so cover the corners; the other two are only 2 *
    // h long and fit between them. No water surface overlaps another, which would flicker.
    const Vector2 strips[][2] = {{{0.0f, h + reach * 0.5f}, {2.0f * (h + reach), reach}},
                                 {{0.0f, -h - reach * 0.5f}, {2.0f * (h + reach), reach}},
                                 {{h + reach * 0.5f, 0.0f}, {reach, 2.0f * h}},
                                 {{-h - reach * 0.5f, 0.0f}, {reach, 2.0f * h}}};
    for (const auto& strip : strips) {
        GameObject* sea = GameObject::Create("Open Sea", root);
        sea->GetTransform().SetPosition({strip[0].x, WorldLayout::kWaterY, strip[0].y});
        auto* r = sea->AddComponent<MeshRenderer>(MeshBuilders::Plane(strip[1].x, strip[1].y, 4, 4),
                                                  water_);
        r->SetCastShadows(false);
        r->SetStatic(true);
        ++stats.renderers;
    }
    for (int j = 0; j < kBlocksPerSide; ++j) {
        for (int i = 0; i < kBlocksPerSide; ++i) {
            const BlockMeshes& meshes = blocks[static_cast<size_t>(j * kBlocksPerSide + i)];
            // Blocks without any mesh get no object and are not counted, so stats.blocks can be
            // less than the size of the grid.
            if (!meshes.solid && !meshes.details && !meshes.water) continue;
            GameObject* block =
                GameObject::Create("Block " + std::to_string(i) + "," + std::to_string(j), root);
            ++stats.blocks;
            if (meshes.solid) {
                stats.triangles += meshes.solid->TriangleCount();
                block->AddComponent<MeshRenderer>(meshes.solid, opaque_)->SetStatic(true);
                ++stats.renderers;
            }
            if (meshes.details) {
                GameObject* small = GameObject::Create(kDetailsName, block);
                // A layer belongs to a whole object, hence the child. Set on the block itself, it
                // would make the ground and the larger buildings vanish at a distance along with
                // the trees.
                small->SetLayer(layers::kDetails);
                stats.triangles += meshes.details->TriangleCount();
                small->AddComponent<MeshRenderer>(meshes.details, opaque_)->SetStatic(true);
                ++stats.renderers;
            }
            if (meshes.water) {
                GameObject* surface = GameObject::Create("Water surface", block);
                stats.triangles += meshes.water->TriangleCount();
                auto* renderer = surface->AddComponent<MeshRenderer>(meshes.water, water_);
                renderer->SetCastShadows(false);
                renderer->SetStatic(true);
                ++stats.renderers;
            }
        }
    }
}

// Take a row of cells L L W W L: it splits into runs [0,2) land, [2,4) water and [4,5) land. If
// the next row splits the same way, all three rectangles grow by a row; a run that differs in
// either end or in kind starts a new rectangle. Without this every cell would cost at least one
// collider.
void WorldBuilder::BuildGroundColliders(GameObject* root, WorldBuildStats& stats) {
    // Equal cells merge into rectangles: runs along each row, then runs that repeat on the
    // rows above. Land is solid (touching it outside an airfield is a crash), water a
    // trigger down to the sea bed.
    GameObject* land = GameObject::Create("Ground", root);
    GameObject* water = GameObject::Create("Water", root);
    water->SetTag(mission::kWaterTag);
    enum Kind { kLand, kWater, kAirfield };
    auto kindAt = [&](int i, int j) {
        // Ground other than water and airfield counts as land here, so sand, grass, plaza and park
        // merge into one rectangle although they are different kinds in the layout.
        Ground g = world_.CellGround(i, j);
        return g == Ground::Water ? kWater : g == Ground::Airfield ? kAirfield : kLand;
    };
    struct Run {
        int i0, i1, j0, j1;
        Kind kind;
    };
    // `open` holds the rectangles that reach the row before the current one and can still grow;
    // `done` holds those that are closed.
    std::vector<Run> open, done;
    for (int j = 0; j < WorldLayout::kCells; ++j) {
        std::vector<Run> row;
        for (int i = 0; i < WorldLayout::kCells;) {
            Kind k = kindAt(i, j);
            int end = i + 1;
            while (end < WorldLayout::kCells && kindAt(end, j) == k) ++end;
            row.push_back({i, end, j, j + 1, k});
            i = end;
        }
        std::vector<Run> next;
        for (Run& r : row) {
            // The run must match in both ends and in kind, otherwise the result would no longer be
            // a rectangle.
            auto same = std::find_if(open.begin(), open.end(), [&](const Run& o) {
                return o.i0 == r.i0 && o.i1 == r.i1 && o.kind == r.kind && o.j1 == j;
            });
            if (same != open.end()) {
                same->j1 = j + 1;
                next.push_back(*same);
                // A rectangle that was continued leaves `open`, so what remains there after the
                // row has found no match and is closed below.
                open.erase(same);
            } else {
                next.push_back(r);
            }
        }
        done.insert(done.end(), open.begin(), open.end());
        open = std::move(next);
    }
    // Rectangles touching the last row never meet a row that ends them, so they are closed here.
    done.insert(done.end(), open.begin(), open.end());
    for (const Run& r : done) {
        // i1 and j1 are one past the last cell, so the low edge of that cell is the high edge of
        // the rectangle.
        float x0 = WorldLayout::CellMinX(r.i0), x1 = WorldLayout::CellMinX(r.i1);
        float z0 = WorldLayout::CellMinZ(r.j0), z1 = WorldLayout::CellMinZ(r.j1);
        Vector3 mid{(x0 + x1) * 0.5f, 0.0f, (z0 + z1) * 0.5f};
        Vector3 size{x1 - x0, kGroundDepth, z1 - z0};
        if (r.kind == kWater) {
            // Water takes two boxes: a trigger from the sea bed up to the surface, and a solid bed
            // whose top face is at kSeabedY to stop what sinks through the trigger.
            float depth = WorldLayout::kWaterY - WorldLayout::kSeabedY;
            AddBox(water, {mid.x, WorldLayout::kSeabedY + depth * 0.5f, mid.z},
                   {size.x, depth, size.z}, true);
            AddBox(land, {mid.x, WorldLayout::kSeabedY - kGroundDepth * 0.5f, mid.z}, size);
            ++stats.waterTriggers;
            ++stats.solidColliders;
        } else if (r.kind == kLand) {
            // Sunk by half its depth, so the top face lies exactly at kLandY. An airfield run
            // matches neither branch and gets no box here; the apron boxes further down carry the
            // other tag.
            AddBox(land, {mid.x, WorldLayout::kLandY - kGroundDepth * 0.5f, mid.z}, size);
            ++stats.solidColliders;
        }
    }
    // Beyond the map the sea goes on to the horizon: whoever flies off the edge comes down
    // in water, never into nothing.
    const float h = WorldLayout::kHalfExtent, reach = kOpenSeaReach;
    const float depth = WorldLayout::kWaterY - WorldLayout::kSeabedY;
    // The same four strips as the sea planes in BuildBlocks, from the same kOpenSeaReach, so the
    // trigger lies under the visible water. Change both together. The y entries are not read.
    const Vector3 sides[][2] = {
        {{0.0f, 0.0f, h + reach * 0.5f}, {2.0f * (h + reach), 0.0f, reach}},
        {{0.0f, 0.0f, -h - reach * 0.5f}, {2.0f * (h + reach), 0.0f, reach}},
        {{h + reach * 0.5f, 0.0f, 0.0f}, {reach, 0.0f, 2.0f * h}},
        {{-h - reach * 0.5f, 0.0f, 0.0f}, {reach, 0.0f, 2.0f * h}}};
    for (const auto& side : sides) {
        Vector3 c = side[0], size = side[1];
        AddBox(water, {c.x, WorldLayout::kSeabedY + depth * 0.5f, c.z}, {size.x, depth, size.z},
               true);
        AddBox(land, {c.x, WorldLayout::kSeabedY - kGroundDepth * 0.5f, c.z},
               {size.x, kGroundDepth, size.z});
        ++stats.waterTriggers;
        ++stats.solidColliders;
    }
    // The airfields' paving and the hospital's roof deck are safe to roll on.
    GameObject* paving = GameObject::Create("Airfields", root);
    paving->SetTag(mission::kObstacleTag);
    for (const Box& apron : world_.Aprons()) {
        // An apron whose underside is over 2 m above the land counts as a roof and keeps its own
        // box. The others are swapped for a 10 m deep slab with its top at kLandY, level with the
        // land around it whatever their own height.
        bool roof = apron.Min().y > WorldLayout::kLandY + 2.0f;
        if (roof) {
            AddBox(paving, apron.center, apron.size);
        } else {
            AddBox(paving,
                   {apron.center.x, WorldLayout::kLandY - kGroundDepth * 0.5f, apron.center.z},
                   {apron.size.x, kGroundDepth, apron.size.z});
        }
        ++stats.solidColliders;
    }
}

void WorldBuilder::BuildSolidColliders(GameObject* root, WorldBuildStats& stats) {
    // One holder per block keeps the number of objects small; each solid is its own box.
    std::vector<GameObject*> holders(static_cast<size_t>(kBlocksPerSide * kBlocksPerSide), nullptr);
    GameObject* solids = GameObject::Create("Solids", root);
    auto holderAt = [&](float x, float z) {
        // A reference into the vector, so the holder made on first use is stored for the next
        // solid in that block. The vector keeps its size, so the reference stays valid.
        GameObject*& h =
            holders[static_cast<size_t>(BlockIndex(z) * kBlocksPerSide + BlockIndex(x))];
        if (!h) {
            h = GameObject::Create(
                "Solids " + std::to_string(BlockIndex(x)) + "," + std::to_string(BlockIndex(z)),
                solids);
        }
        return h;
    };
    const auto& buildings = world_.Buildings();
    for (size_t n = 0; n < buildings.size(); ++n) {
        const Building& b = buildings[n];
        if (b.style == BuildingStyle::House) {
            // The houses of one lot share one box: nobody flies between garden fences, and
            // every static box costs the physics world a little on every step.
            Vector3 lo = b.parts[0].Min(), hi = b.parts[0].Max();
            // Relies on AddLot appending the houses of a lot one after another. Reach is measured
            // from the first house of the run, not the previous one: on a 76 m lot opposite
            // corners are about 54 m apart, while the first house of the lot alongside is 88 m off
            // and ends the run. The inner ++n consumes the houses, so the outer loop does not box
            // them again.
            while (n + 1 < buildings.size() && buildings[n + 1].style == BuildingStyle::House &&
                   (buildings[n + 1].parts[0].center - b.parts[0].center).Magnitude() < kLotReach) {
                const Box& next = buildings[++n].parts[0];
                lo = {std::min(lo.x, next.Min().x), std::min(lo.y, next.Min().y),
                      std::min(lo.z, next.Min().z)};
                hi = {std::max(hi.x, next.Max().x), std::max(hi.y, next.Max().y),
                      std::max(hi.z, next.Max().z)};
            }
            AddBox(holderAt(b.parts[0].center.x, b.parts[0].center.z), (lo + hi) * 0.5f, hi - lo);
            ++stats.solidColliders;
            continue;
        }
        // A stepped tower gets one box per part, leaving the air above its lower shoulder free to
        // fly through.
        for (int k = 0; k < b.partCount; ++k) {
            const Box& part = b.parts[static_cast<size_t>(k)];
            AddBox(holderAt(part.center.x, part.center.z), part.center, part.size);
            ++stats.solidColliders;
        }
    }
    for (const Bridge& br : world_.Bridges()) {
        // Only the deck is boxed, so the space under it stays open; the piers are in the building
        // list and were handled above. The length is laid along x and the heading is not read, so
        // a bridge running another way would need a turned box.
        AddBox(holderAt(br.center.x, br.center.z),
               {br.center.x, br.deckTop - br.deckThickness * 0.5f, br.center.z},
               {br.length, br.deckThickness, br.width});
        ++stats.solidColliders;
    }
    for (const Hill& h : world_.Hills()) {
        auto* sphere = holderAt(h.peak.x, h.peak.z)->AddComponent<SphereCollider>();
        sphere->SetCenter(h.SphereCentre());
        sphere->SetRadius(h.SphereRadius());
        ++stats.solidColliders;
    }
    auto* streaming = solids->AddComponent<SolidsStreaming>();
    streaming->blocksPerSide = kBlocksPerSide;
    streaming->blockSize = kBlockSize;
    streaming->worldHalfExtent = WorldLayout::kHalfExtent;
    // Blocks without solids are passed as null rather than skipped, so that a position in the list
    // still tells the block's row and column.
    for (GameObject* h : holders) streaming->blocks.emplace_back(h);
}

}  // namespace bv::scenes
