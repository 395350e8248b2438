#include "scenes/world_builder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/collider.h"
#include "platform/mesh_builders.h"
#include "platform/mesh_renderer.h"
#include "scenes/world_meshes.h"

namespace bv::scenes {
namespace {

constexpr int kBlocksPerSide = static_cast<int>(2.0f * WorldLayout::kHalfExtent / WorldBuilder::kBlockSize);
/// Depth of the solid ground under the land and the airfields.
constexpr float kGroundDepth = 10.0f;

int BlockIndex(float c) {
    return std::clamp(static_cast<int>((c + WorldLayout::kHalfExtent) / WorldBuilder::kBlockSize), 0,
                      kBlocksPerSide - 1);
}

BoxCollider* AddBox(GameObject* owner, Vector3 center, Vector3 size, bool trigger = false) {
    auto* box = owner->AddComponent<BoxCollider>();
    box->SetCenter(center);
    box->SetSize(size);
    if (trigger) box->SetIsTrigger(true);
    return box;
}

}  // namespace

GameObject* WorldBuilder::Build(WorldBuildStats* out) {
    WorldBuildStats stats;
    opaque_ = Material::Create(ShaderKind::Lit, Color::White());
    opaque_->SetName("City");
    water_ = Material::Create(ShaderKind::Water, Color::Rgb8(46, 112, 150, 220));
    water_->SetName("Water");
    water_->SetGlossiness(0.8f);
    GameObject* root = GameObject::Create("World");
    BuildBlocks(root, stats);
    BuildGroundColliders(root, stats);
    BuildSolidColliders(root, stats);
    if (out) *out = stats;
    return root;
}

void WorldBuilder::BuildBlocks(GameObject* root, WorldBuildStats& stats) {
    std::vector<WorldMeshParts> blocks(static_cast<size_t>(kBlocksPerSide * kBlocksPerSide));
    auto blockAt = [&](float x, float z) -> WorldMeshParts& {
        return blocks[static_cast<size_t>(BlockIndex(z) * kBlocksPerSide + BlockIndex(x))];
    };
    WorldMeshes meshes(world_);
    meshes.AddGround([&](float x, float z) -> WorldMeshParts& { return blockAt(x, z); });
    for (const Building& b : world_.Buildings()) meshes.AddBuilding(b, blockAt(b.parts[0].center.x, b.parts[0].center.z));
    for (const Hill& h : world_.Hills()) meshes.AddHill(h, blockAt(h.peak.x, h.peak.z));
    for (const Tree& t : world_.Trees()) meshes.AddTree(t, blockAt(t.base.x, t.base.z));
    for (const Street& s : world_.Streets()) {
        Vector2 mid = (s.from + s.to) * 0.5f;
        meshes.AddStreet(s, blockAt(mid.x, mid.y));
    }
    for (const Runway& r : world_.Runways()) meshes.AddRunway(r, blockAt(r.center.x, r.center.z));
    for (const Bridge& b : world_.Bridges()) meshes.AddBridge(b, blockAt(b.center.x, b.center.z));

    for (int j = 0; j < kBlocksPerSide; ++j) {
        for (int i = 0; i < kBlocksPerSide; ++i) {
            WorldMeshParts& parts = blocks[static_cast<size_t>(j * kBlocksPerSide + i)];
            if (parts.solid.empty() && parts.water.empty()) continue;
            GameObject* block = GameObject::Create("Block " + std::to_string(i) + "," + std::to_string(j), root);
            ++stats.blocks;
            if (!parts.solid.empty()) {
                auto mesh = MeshBuilders::Merge(parts.solid);
                mesh->SetName(block->Name());
                stats.triangles += mesh->TriangleCount();
                block->AddComponent<MeshRenderer>(mesh, opaque_);
                ++stats.renderers;
            }
            if (!parts.water.empty()) {
                GameObject* surface = GameObject::Create("Water surface", block);
                auto mesh = MeshBuilders::Merge(parts.water);
                stats.triangles += mesh->TriangleCount();
                auto* renderer = surface->AddComponent<MeshRenderer>(mesh, water_);
                renderer->SetCastShadows(false);
                ++stats.renderers;
            }
        }
    }
}

void WorldBuilder::BuildGroundColliders(GameObject* root, WorldBuildStats& stats) {
    // Runs of equal cells along each row of the grid become one box each: land is solid
    // (touching it outside an airfield is a crash), water is a trigger down to the sea bed.
    GameObject* land = GameObject::Create("Ground", root);
    GameObject* water = GameObject::Create("Water", root);
    water->SetTag(kWaterTag);
    const float cell = WorldLayout::kCellSize;
    for (int j = 0; j < WorldLayout::kCells; ++j) {
        int i = 0;
        while (i < WorldLayout::kCells) {
            Ground g = world_.CellGround(i, j);
            bool isWater = g == Ground::Water;
            bool isAirfield = g == Ground::Airfield;
            int end = i + 1;
            while (end < WorldLayout::kCells) {
                Ground n = world_.CellGround(end, j);
                if ((n == Ground::Water) != isWater || (n == Ground::Airfield) != isAirfield) break;
                ++end;
            }
            float x0 = WorldLayout::CellMinX(i), x1 = WorldLayout::CellMinX(end);
            float zc = WorldLayout::CellMinZ(j) + cell * 0.5f;
            float width = x1 - x0;
            if (isWater) {
                float depth = WorldLayout::kWaterY - WorldLayout::kSeabedY;
                AddBox(water, {(x0 + x1) * 0.5f, WorldLayout::kSeabedY + depth * 0.5f, zc}, {width, depth, cell}, true);
                AddBox(land, {(x0 + x1) * 0.5f, WorldLayout::kSeabedY - kGroundDepth * 0.5f, zc},
                       {width, kGroundDepth, cell});
                ++stats.waterTriggers;
                ++stats.solidColliders;
            } else if (!isAirfield) {
                AddBox(land, {(x0 + x1) * 0.5f, WorldLayout::kLandY - kGroundDepth * 0.5f, zc},
                       {width, kGroundDepth, cell});
                ++stats.solidColliders;
            }
            i = end;
        }
    }
    // The airfields' paving and the hospital's roof deck are safe to roll on.
    GameObject* paving = GameObject::Create("Airfields", root);
    paving->SetTag(kObstacleTag);
    for (const Box& apron : world_.Aprons()) {
        bool roof = apron.Min().y > WorldLayout::kLandY + 2.0f;
        if (roof) {
            AddBox(paving, apron.center, apron.size);
        } else {
            AddBox(paving, {apron.center.x, WorldLayout::kLandY - kGroundDepth * 0.5f, apron.center.z},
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
        GameObject*& h = holders[static_cast<size_t>(BlockIndex(z) * kBlocksPerSide + BlockIndex(x))];
        if (!h) h = GameObject::Create("Solids " + std::to_string(BlockIndex(x)) + "," + std::to_string(BlockIndex(z)), solids);
        return h;
    };
    for (const Building& b : world_.Buildings()) {
        for (int k = 0; k < b.partCount; ++k) {
            const Box& part = b.parts[static_cast<size_t>(k)];
            AddBox(holderAt(part.center.x, part.center.z), part.center, part.size);
            ++stats.solidColliders;
        }
    }
    for (const Bridge& br : world_.Bridges()) {
        AddBox(holderAt(br.center.x, br.center.z), {br.center.x, br.deckTop - br.deckThickness * 0.5f, br.center.z},
               {br.length, br.deckThickness, br.width});
        ++stats.solidColliders;
    }
    for (const Hill& h : world_.Hills()) {
        auto* sphere = holderAt(h.peak.x, h.peak.z)->AddComponent<SphereCollider>();
        sphere->SetCenter(h.SphereCentre());
        sphere->SetRadius(h.SphereRadius());
        ++stats.solidColliders;
    }
}

}  // namespace bv::scenes
