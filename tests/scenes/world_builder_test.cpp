/*
 * Builds the whole city and compares its merged meshes, colliders and tags with the layout they
 * were made from. The drawing tests pull the level triangles out of the block meshes and sort them
 * into ground cells, so that a point is checked against nearby faces only. The collision tests
 * send a ray straight down and read the tag and height of the first hit. The fixture builds the
 * world and runs a frame before each of its tests, and keeps the root and the statistics for
 * comparison with a second world built in steps. The mesh helpers at the end are tested without an
 * engine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "mission/mission_names.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene.h"
#include "scenes/world_builder.h"
#include "scenes/world_meshes.h"
#include "support/engine_fixture.h"

namespace bv::scenes {
namespace {

/// A triangle of the merged city that lies flat, facing straight up or straight down.
struct FlatFace {
    Vector3 a, b, c;
    Color color;
    bool up = false;
    Vector3 Middle() const { return (a + b + c) / 3.0f; }
    // One corner stands for the whole face, which holds because FlatFaces lets through only
    // triangles that are level or very nearly so.
    float Height() const { return a.y; }
    bool Covers(float x, float z) const {
        auto side = [&](Vector3 p, Vector3 q) {
            // Cross product on the ground plane: its sign tells on which side of the edge from p
            // to q the point lies, and zero means on the line.
            return (q.x - p.x) * (z - p.z) - (q.z - p.z) * (x - p.x);
        };
        const float s0 = side(a, b), s1 = side(b, c), s2 = side(c, a);
        // Inside means the same side of all three edges, whichever way the triangle winds. For
        // corners (0,0), (4,0), (0,4), the point (1,1) gives 4, 8, 4 and is covered; (5,5) gives
        // 20, -24, 20 and is not. A point on an edge counts as covered.
        return (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
    }
};

/// Things by the 20 m ground cells their outline touches.
template <class T>
class CellIndex {
public:
    // Files the item under every cell its bounds touch, so that At needs a single lookup: x from
    // 15 to 45 falls in cells 0, 1 and 2. Only the pointer is kept, so the items must outlive the
    // index and must not move.
    void Add(const T* item, float minX, float minZ, float maxX, float maxZ) {
        for (int64_t j = Cell(minZ); j <= Cell(maxZ); ++j) {
            for (int64_t i = Cell(minX); i <= Cell(maxX); ++i) cells_[Key(i, j)].push_back(item);
        }
    }
    // Gives the candidates of one cell, not the items that really cover the point; callers still
    // test each. An empty cell yields a shared empty list, so the returned reference is valid
    // either way.
    const std::vector<const T*>& At(float x, float z) const {
        static const std::vector<const T*> kNone;
        auto found = cells_.find(Key(Cell(x), Cell(z)));
        return found == cells_.end() ? kNone : found->second;
    }

private:
    // Rounds down and not towards zero: -5 belongs to cell -1, where a bare cast would put it in
    // cell 0 together with +5.
    static int64_t Cell(float c) { return static_cast<int64_t>(std::floor(c / 20.0f)); }
    // Two cells get different keys as long as their j values lie less than 1,000,003 apart.
    static int64_t Key(int64_t i, int64_t j) { return i * 1'000'003 + j; }
    std::unordered_map<int64_t, std::vector<const T*>> cells_;
};

class WorldBuilderTest : public test::EngineTest {
protected:
    void SetUp() override {
        // The base fixture goes first because the build creates its objects in the engine.
        EngineTest::SetUp();
        root_ = WorldBuilder(WorldLayout::City()).Build(&stats_);
        Frames(1);
    }

    /// Tag of what a ray straight down from `height` over (x, z) hits first.
    std::string TagBelow(float x, float z, float height = 600.0f, float* hitY = nullptr) {
        RaycastHit hit;
        // Triggers count as hits too. From the usual 600 the ray reaches down to -1400.
        if (!Physics::Raycast({x, height, z}, Vector3::Down(), 2000.0f, &hit, Physics::kAllLayers,
                              QueryTriggerInteraction::Collide)) {
            // On a miss hitY is left as it was, so callers see the value they started with.
            return "<nothing>";
        }
        if (hitY) *hitY = hit.point.y;
        return hit.collider->GetGameObject()->Tag();
    }

    /// The flat triangles of every block's merged solid meshes (its big shapes and its
    /// trees and houses).
    std::vector<FlatFace> FlatFaces() const {
        std::vector<FlatFace> out;
        root_->ForEachInTree([&](GameObject& o) {
            const auto* r = o.GetComponent<MeshRenderer>();
            // rfind with position 0 matches only at the start of the name, so "Block " has to be
            // its prefix.
            const bool solid =
                o.Name().rfind("Block ", 0) == 0 || o.Name() == WorldBuilder::kDetailsName;
            if (!r || !solid) return;
            const Mesh& m = *r->GetMesh();
            const auto& p = m.Vertices();
            const auto& idx = m.Indices();
            for (size_t t = 0; t + 2 < idx.size(); t += 3) {
                const Vector3 n =
                    Vector3::Cross(p[idx[t + 1]] - p[idx[t]], p[idx[t + 2]] - p[idx[t]]);
                // The length of n depends on the triangle's size, so n.y is compared with a share
                // of it; 0.999 lets through a tilt of about 2.5 degrees. Walls and slopes are
                // dropped here.
                if (std::fabs(n.y) < 0.999f * n.Magnitude()) continue;
                // The colour is read from the first corner alone and taken for the whole face.
                out.push_back(
                    {p[idx[t]], p[idx[t + 1]], p[idx[t + 2]], m.Colors()[idx[t]], n.y > 0.0f});
            }
        });
        return out;
    }

    GameObject* root_ = nullptr;
    WorldBuildStats stats_;
};

TEST_F(WorldBuilderTest, TheCityDrawsInAFewMergedMeshes) {
    EXPECT_EQ(root_->Name(), "World");
    int renderers = 0;
    // Counts the renderers actually in the tree, to hold the builder's own statistics to account.
    root_->ForEachInTree(
        [&](GameObject& o) { renderers += o.GetComponent<MeshRenderer>() != nullptr; });
    EXPECT_EQ(renderers, stats_.renderers);
    // A block's big shapes, its trees and houses, its water.
    EXPECT_LE(stats_.renderers, 160);
    // The lower bound keeps a city with missing parts from passing just because it stays under the
    // limit below.
    EXPECT_GT(stats_.triangles, 100000);
    // About 183k, with the faces nobody can see left out (290k with them).
    EXPECT_LT(stats_.triangles, 195000);
    EXPECT_GT(stats_.solidColliders, 1000);
}

TEST_F(WorldBuilderTest, NoFaceIsDrawnWhereNobodyCanSeeIt) {
    const std::vector<FlatFace> faces = FlatFaces();
    // Only faces turned up are indexed, since they are what a face turned down may lie on. The
    // index points into faces, which stays unchanged until the test ends.
    CellIndex<FlatFace> ups;
    for (const FlatFace& f : faces) {
        if (!f.up) continue;
        ups.Add(&f, std::min({f.a.x, f.b.x, f.c.x}), std::min({f.a.z, f.b.z, f.c.z}),
                std::max({f.a.x, f.b.x, f.c.x}), std::max({f.a.z, f.b.z, f.c.z}));
    }
    CellIndex<Box> parts;
    for (const Building& b : WorldLayout::City().Buildings()) {
        for (int k = 0; k < b.partCount; ++k) {
            const Box& p = b.parts[static_cast<size_t>(k)];
            parts.Add(&p, p.Min().x, p.Min().z, p.Max().x, p.Max().z);
        }
    }
    // A face turned down onto one turned up (a box on the ground, on a roof, paint on a
    // street) is never seen, nor is a flat face within a building's walls, give or take
    // the little a window band stands proud of them (the band's top and bottom).
    int lying = 0, inside = 0;
    std::ostringstream first;
    for (const FlatFace& f : faces) {
        const Vector3 m = f.Middle();
        // A face turned up gets an empty list and skips this check. Both branches yield a vector
        // by value, so the loop runs over its own copy.
        for (const FlatFace* u : f.up ? std::vector<const FlatFace*>{} : ups.At(m.x, m.z)) {
            if (std::fabs(u->Height() - m.y) <= 0.1f && u->Covers(m.x, m.z)) {
                // Only the first find is described, while the break below counts a face once
                // however many others it lies on.
                if (lying++ == 0)
                    first << "face down on a face up at " << m.x << ", " << m.y << ", " << m.z
                          << "\n";
                break;
            }
        }
        for (const Box* p : parts.At(m.x, m.z)) {
            // All four points must pass for the same part, so a face reaching from one part well
            // into another is not counted by this check.
            if (p->Contains(m, -0.05f) && p->Contains(f.a, 0.25f) && p->Contains(f.b, 0.25f) &&
                p->Contains(f.c, 0.25f)) {
                if (inside++ == 0)
                    first << "flat face inside a building at " << m.x << ", " << m.y << ", " << m.z;
                break;
            }
        }
    }
    // Both checks write to the same stream, so either failure also prints the other's first find.
    EXPECT_EQ(lying, 0) << first.str();
    EXPECT_EQ(inside, 0) << first.str();
}

TEST_F(WorldBuilderTest, WhatShowsFromAboveAndBelowKeepsItsHeightAndColour) {
    const WorldLayout& w = WorldLayout::City();
    const std::vector<FlatFace> faces = FlatFaces();
    const Color asphalt = Color::Rgb8(64, 66, 72), paint = Color::Rgb8(240, 240, 236);
    // One place to look at, from above or from below, with the height and colour expected there.
    struct Probe {
        const char* what;
        float x, z;
        bool fromAbove;
        float height;
        Color color;
    };
    std::vector<Probe> probes;
    // A long street on dry land: its first dash, and the asphalt beside the next gap.
    for (const Street& s : w.Streets()) {
        const Vector2 d = s.to - s.from;
        const Vector2 mid = (s.from + s.to) * 0.5f;
        if (d.Magnitude() < 400.0f || w.GroundAt(mid.x, mid.y) == Ground::Water) continue;
        // Vector2's y holds world z here. dir is the street's unit direction and side is square to
        // it: (1, 0) gives (0, -1).
        const Vector2 dir = d / d.Magnitude(), side{dir.y, -dir.x};
        // The road point is a quarter of the width off the axis, so on a street 12 wide it lies 3
        // to the side, clear of the dashes in the middle.
        const Vector2 dash = s.from + dir * 34.0f,
                      road = s.from + dir * 46.0f + side * (s.width * 0.25f);
        probes.push_back({"street dash", dash.x, dash.y, true, 0.135f, paint});
        probes.push_back({"street", road.x, road.y, true, 0.1f, asphalt});
        break;
    }
    const Runway& runway = *w.FindRunway(WorldLayout::kAirportNorth);
    const Vector3 mark = w.End(WorldLayout::kAirportNorth, runway.axisHeading).At(120.0f);
    probes.push_back(
        {"runway", runway.center.x, runway.center.z, true, 0.1f, Color::Rgb8(58, 60, 66)});
    // The paint lies 0.05 above the paving expected in the probe before, so from above it is the
    // face that shows.
    probes.push_back({"runway centre line", mark.x, mark.z, true, 0.15f, paint});
    const Bridge& bridge = w.Bridges().front();
    probes.push_back(
        {"bridge road", bridge.center.x, bridge.center.z, true, bridge.deckTop + 0.1f, asphalt});
    probes.push_back({"bridge underside", bridge.center.x, bridge.center.z, false,
                      bridge.DeckBottom(), Color::Rgb8(150, 146, 140)});
    const Runway& pad = *w.FindRunway(WorldLayout::kHospitalRoof);
    probes.push_back(
        {"hospital centre line", pad.center.x, pad.center.z, true, pad.surfaceY + 0.15f, paint});
    probes.push_back({"hospital pad", pad.center.x + 10.0f,
                      pad.center.z + pad.length * 0.5f - 40.0f, true, pad.surfaceY + 0.15f,
                      Color::Rgb8(250, 204, 40)});
    const Building* tower = &w.Buildings().front();
    const Building* house = nullptr;
    for (const Building& b : w.Buildings()) {
        // Strictly taller, so among towers of equal height the first in the list is kept.
        if (b.Top() > tower->Top()) tower = &b;
        if (!house && b.style == BuildingStyle::House) house = &b;
    }
    // The last part is taken as the topmost one; the probe then sits a quarter of its size off the
    // centre on both axes.
    const Box& roof = tower->parts[static_cast<size_t>(tower->partCount - 1)];
    probes.push_back({"tower roof", roof.center.x - roof.size.x * 0.25f,
                      roof.center.z + roof.size.z * 0.25f, true, tower->Top() + 0.8f,
                      tower->roofColor});
    ASSERT_NE(house, nullptr);
    const Box& walls = house->parts[0];
    // A quarter of a metre outside the wall, where only the overhanging roof is left to see from
    // below, at the height of the wall's top.
    probes.push_back({"house eaves", walls.Max().x + 0.25f, walls.center.z, false, walls.Max().y,
                      house->roofColor});
    for (const Building& b : w.Buildings()) {
        // The control tower's cab and cap overhang the shaft, the lighthouse's lamp room its tower.
        if (b.style == BuildingStyle::ControlTower) {
            const Box& cab = b.parts[1];
            // One metre inside the cab's edge, where the shaft no longer hides the cab's
            // underside.
            probes.push_back({"control tower cab", cab.center.x + cab.size.x * 0.5f - 1.0f,
                              cab.center.z, false, cab.Min().y, b.color});
            // Half a metre outside the cab, so the lowest face over the point is the cap's
            // underside and not the cab's.
            probes.push_back({"control tower cap", cab.center.x + cab.size.x * 0.5f + 0.5f,
                              cab.center.z, false, cab.Max().y, b.roofColor});
        }
        if (b.style == BuildingStyle::Lighthouse) {
            const Box& lamp = b.parts[1];
            probes.push_back({"lamp room", lamp.center.x + lamp.size.x * 0.5f - 0.5f, lamp.center.z,
                              false, lamp.Min().y, Color::Rgb8(214, 40, 44)});
        }
    }
    for (const Tree& t : w.Trees()) {
        // Up a hill a trunk stands a little above the faceted slope.
        if (t.base.y > WorldLayout::kLandY + 1.0f) {
            probes.push_back(
                {"trunk up a hill", t.base.x, t.base.z, false, t.base.y, Color::Rgb8(110, 78, 50)});
            break;
        }
    }
    // Two probes each for the street, runway, bridge, hospital and control tower, and one each for
    // the tower roof, eaves, lamp room and trunk make 14. A layout in which a search finds nothing
    // fails here and does not silently check less.
    ASSERT_EQ(probes.size(), 14u);
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.what);
        // What a camera above sees is the highest face up over the point; from below, the lowest
        // face down.
        const FlatFace* seen = nullptr;
        for (const FlatFace& f : faces) {
            if (f.up != p.fromAbove || !f.Covers(p.x, p.z)) continue;
            // The first face that covers the point is taken, and after that only a higher one
            // replaces it from above, or a lower one from below.
            if (!seen || (p.fromAbove ? f.Height() > seen->Height() : f.Height() < seen->Height()))
                seen = &f;
        }
        ASSERT_NE(seen, nullptr);
        EXPECT_NEAR(seen->Height(), p.height, 1e-3f);
        EXPECT_NEAR(seen->color.r, p.color.r, 1e-3f);
        EXPECT_NEAR(seen->color.g, p.color.g, 1e-3f);
        EXPECT_NEAR(seen->color.b, p.color.b, 1e-3f);
    }
}

TEST_F(WorldBuilderTest, StreetsArePavedOverLandAndNotAcrossTheWater) {
    const WorldLayout& world = WorldLayout::City();
    const std::vector<FlatFace> faces = FlatFaces();
    CellIndex<FlatFace> index;
    for (const FlatFace& f : faces) {
        if (!f.up) continue;
        // Measured from the land, so the ground itself, at about 0, falls outside the band while
        // asphalt and dashes fall inside it.
        const float h = f.Height() - WorldLayout::kLandY;
        if (h < 0.05f || h > 0.2f) continue;  // street and paint tops
        index.Add(&f, std::min({f.a.x, f.b.x, f.c.x}), std::min({f.a.z, f.b.z, f.c.z}),
                  std::max({f.a.x, f.b.x, f.c.x}), std::max({f.a.z, f.b.z, f.c.z}));
    }
    const auto paved = [&](float x, float z) {
        for (const FlatFace* f : index.At(x, z)) {
            if (f->Covers(x, z)) return true;
        }
        return false;
    };
    int overWater = 0, overLand = 0;
    for (const Street& s : world.Streets()) {
        const Vector2 d = s.to - s.from;
        const float length = d.Magnitude();
        // A street without length has no direction, and dividing by it would spoil every point
        // that follows.
        if (length <= 0.0f) continue;
        const Vector2 dir = d / length;
        // Samples stay 8 from both ends: a street of 40 is looked at 8, 18 and 28 along. The shore
        // check reaches 6 further each way and so still stays on the street.
        for (float a = 8.0f; a < length - 8.0f; a += 10.0f) {
            const auto water = [&](float along) {
                const Vector2 p = s.from + dir * along;
                return world.GroundAt(p.x, p.y) == Ground::Water;
            };
            // Near a shore either may be right.
            if (water(a - 6.0f) != water(a) || water(a + 6.0f) != water(a)) continue;
            const Vector2 p = s.from + dir * a;
            if (water(a)) {
                ++overWater;
                EXPECT_FALSE(paved(p.x, p.y))
                    << "a street across the water at " << p.x << ", " << p.y;
            } else {
                ++overLand;
                EXPECT_TRUE(paved(p.x, p.y)) << "an unpaved street at " << p.x << ", " << p.y;
            }
        }
    }
    // Both counts must show that samples were really taken, or the expectations in the loop could
    // pass without ever running.
    EXPECT_GT(overWater, 0) << "some streets cross the river";
    EXPECT_GT(overLand, 1000);
}

// The ground is left out under a runway's paving but for a strip along its edges, and the
// paving still covers every point of it.
TEST_F(WorldBuilderTest, NoGroundIsLaidUnderTheRunways) {
    const std::vector<FlatFace> faces = FlatFaces();
    CellIndex<FlatFace> ups;
    for (const FlatFace& f : faces) {
        // Keeps both the ground and the paving just above it; covered tells them apart again by
        // height.
        if (!f.up || f.Height() > WorldLayout::kLandY + 0.2f ||
            f.Height() < WorldLayout::kLandY - 0.01f)
            continue;
        ups.Add(&f, std::min({f.a.x, f.b.x, f.c.x}), std::min({f.a.z, f.b.z, f.c.z}),
                std::max({f.a.x, f.b.x, f.c.x}), std::max({f.a.z, f.b.z, f.c.z}));
    }
    // Whether ground (at land height) and paving (a little above it) cover a point.
    const auto covered = [&](Vector3 p, bool paving) {
        for (const FlatFace* f : ups.At(p.x, p.z)) {
            // Anything more than a centimetre above the land counts as paving, the rest as ground.
            const bool raised = f->Height() > WorldLayout::kLandY + 0.01f;
            if (raised == paving && f->Covers(p.x, p.z)) return true;
        }
        return false;
    };
    int runways = 0;
    for (const Runway& r : WorldLayout::City().Runways()) {
        // Only runways lying at land height have ground to leave out; those at another height are
        // passed over.
        if (r.surfaceY != WorldLayout::kLandY) continue;
        ++runways;
        SCOPED_TRACE(std::string(r.name));
        const RunwayEnd end{&r, r.axisHeading};
        // Up crossed with the runway's direction points level across it, so multiples of side move
        // a point towards either edge.
        const Vector3 side = Vector3::Cross(Vector3::Up(), end.Direction());
        for (float a = 5.0f; a < r.length - 5.0f; a += 25.0f) {
            for (float across : {0.0f, 0.4f, -0.4f}) {
                // At 0.4 of the width, a runway 40 wide is sampled on its axis and 16 to each
                // side, well short of the edge at 20.
                const Vector3 p = end.At(a) + side * (across * r.width);
                EXPECT_TRUE(covered(p, true)) << "unpaved at " << p.x << ", " << p.z;
                EXPECT_FALSE(covered(p, false))
                    << "ground under the paving at " << p.x << ", " << p.z;
            }
            // A hand's breadth in from the edges the ground still reaches under the paving.
            for (float edge : {-1.0f, 1.0f}) {
                // On a runway 40 wide this is 19.75 from the axis, inside the strip where ground
                // and paving overlap.
                const Vector3 p = end.At(a) + side * (edge * (r.width * 0.5f - 0.25f));
                EXPECT_TRUE(covered(p, false)) << "a gap under the edge at " << p.x << ", " << p.z;
            }
        }
    }
    // Keeps the test from passing on a layout whose runways were nearly all skipped.
    EXPECT_GE(runways, 4);
}

TEST_F(WorldBuilderTest, EveryBuildingIsSolidToItsRoof) {
    const auto& buildings = WorldLayout::City().Buildings();
    // A sample of every seventh building; n is the building's index, which a failure prints.
    for (size_t n = 0; n < buildings.size(); n += 7) {
        const Building& b = buildings[n];
        // The ray goes down over the last part, the one expected to carry the roof. Over the first
        // part it could land on a lower shoulder.
        const Box& top = b.parts[static_cast<size_t>(b.partCount - 1)];
        float y = 0.0f;
        TagBelow(top.center.x, top.center.z, 600.0f, &y);
        // Houses share a box with their lot, as tall as its tallest house; the hospital
        // carries its roof deck and a pier its bridge.
        EXPECT_GE(y, b.Top() - 0.01f) << n;
        // Houses are held to the lower bound only, because a taller neighbour in the same box may
        // raise the hit above their own roof.
        if (b.style != BuildingStyle::House) {
            EXPECT_LE(y, b.Top() + 3.5f) << n;
        }
    }
}

TEST_F(WorldBuilderTest, WhatTheAircraftTouchesIsTaggedByWhatItMeans) {
    const WorldLayout& w = WorldLayout::City();
    const Building* tower = &w.Buildings().front();
    for (const Building& b : w.Buildings()) {
        if (b.Top() > tower->Top()) tower = &b;
    }
    const Runway* runway = w.FindRunway(WorldLayout::kAirportNorth);
    const Runway* roof = w.FindRunway(WorldLayout::kHospitalRoof);
    float y = 0.0f;
    // A tower's roof is solid and untagged: flying into it is a crash.
    EXPECT_EQ(TagBelow(tower->parts[0].center.x, tower->parts[0].center.z, 600.0f, &y), "Untagged");
    EXPECT_NEAR(y, tower->Top(), 0.5f);
    EXPECT_EQ(TagBelow(runway->center.x, runway->center.z, 600.0f, &y), mission::kObstacleTag);
    EXPECT_NEAR(y, 0.0f, 0.01f);
    EXPECT_EQ(TagBelow(roof->center.x, roof->center.z, 600.0f, &y), mission::kObstacleTag);
    EXPECT_NEAR(y, roof->surfaceY, 0.01f);
    // This ray starts only 20 up, so whatever stands higher over the river is not hit.
    EXPECT_EQ(TagBelow(WorldLayout::RiverX(-400.0f), -400.0f, 20.0f, &y), mission::kWaterTag);
    EXPECT_NEAR(y, WorldLayout::kWaterY, 0.01f);
    EXPECT_EQ(TagBelow(0.0f, -3000.0f), mission::kWaterTag);
    // Off the edge of the map: more sea, never nothing.
    EXPECT_EQ(TagBelow(WorldLayout::kHalfExtent + 500.0f, 0.0f), mission::kWaterTag);
    EXPECT_EQ(TagBelow(0.0f, WorldLayout::kHalfExtent + 2500.0f), mission::kWaterTag);
    const Hill& hill = w.Hills().front();
    EXPECT_EQ(TagBelow(hill.peak.x, hill.peak.z, 600.0f, &y), "Untagged");
    // Half a metre of play at the hill's peak, where a flat roof or runway has to match more
    // closely.
    EXPECT_NEAR(y, hill.peak.y, 0.5f);
}

TEST_F(WorldBuilderTest, OnlyTheSolidsNearTheCameraStayInTheWorld) {
    const WorldLayout& w = WorldLayout::City();
    const Building* tower = &w.Buildings().front();
    for (const Building& b : w.Buildings()) {
        if (b.Top() > tower->Top()) tower = &b;
    }
    const Vector3 top = tower->parts[0].center;
    GameObject* cam = GameObject::Create("Camera");
    cam->AddComponent<Camera>();
    cam->GetTransform().SetPosition({-2000.0f, 60.0f, -650.0f});  // over the airport
    // The solids are sorted by the camera's place while a frame runs, so a frame has to come
    // between moving the camera and sending the ray.
    Frames(1);
    float y = 0.0f;
    TagBelow(top.x, top.z, 600.0f, &y);
    // With the tower's solid gone the ray falls through to the ground, so a height near zero shows
    // that it has left.
    EXPECT_LT(y, 1.0f) << "the far tower is out of the world";
    TagBelow(-2250.0f, -440.0f, 600.0f, &y);  // the terminal beside the camera
    EXPECT_NEAR(y, 16.0f, 0.1f);
    // Flown over, the tower is back; the runway's paving never leaves.
    cam->GetTransform().SetPosition(top + Vector3(0.0f, 300.0f, -500.0f));
    Frames(1);
    TagBelow(top.x, top.z, 600.0f, &y);
    EXPECT_NEAR(y, tower->Top(), 0.1f);
    // The spot the camera has just left: its paving must still be hit although the camera is now
    // at the tower.
    EXPECT_EQ(TagBelow(-2000.0f, -650.0f), mission::kObstacleTag);
}

// Global because a scene's build function receives only the Scene; the steps write here and the
// test reads it once the load is done.
WorldBuildStats gStepStats;

// A coroutine: the builder is a local of it and so stays alive across the steps, until the awaited
// build has finished.
SceneBuild WorldInSteps(Scene&) {
    WorldBuilder builder(WorldLayout::City());
    co_await builder.BuildInSteps(&gStepStats);
}

/// Every object of a tree, in order, with its component count.
std::string Outline(GameObject& root) {
    // Two trees give the same text only if names, order and component counts all agree. Positions
    // and mesh contents do not show in it.
    std::ostringstream out;
    root.ForEachInTree(
        [&](GameObject& o) { out << o.Name() << '/' << o.Components().size() << ' '; });
    return out.str();
}

TEST_F(WorldBuilderTest, TheWorldBuiltInStepsInTheBackgroundIsTheSameWorld) {
    // Taken before the load, since activating the new scene replaces the world that root_ points
    // to.
    const std::string whole = Outline(*root_);
    engine_->SetBuildList({{2, "Level 1", WorldInSteps}});
    auto op = SceneManager::LoadSceneAsync(2);
    op->allowSceneActivation = true;
    // Three steps, one a frame with a fixed frame time: the blocks, the ground, the solids.
    Frames(2);
    EXPECT_FALSE(op->IsDone());
    EXPECT_NE(GameObject::Find("World"), nullptr) << "the whole world is still up";
    Frames(1);
    ASSERT_TRUE(op->IsDone());
    GameObject* staged = GameObject::Find("World");
    ASSERT_NE(staged, nullptr);
    // root_ is compared as an address only; its object belongs to the scene that was replaced and
    // must not be read any more.
    EXPECT_NE(staged, root_);
    EXPECT_EQ(Outline(*staged), whole);
    // The outline cannot see inside the meshes, so the triangle and collider counts are compared
    // as well.
    EXPECT_EQ(gStepStats.triangles, stats_.triangles);
    EXPECT_EQ(gStepStats.solidColliders, stats_.solidColliders);
}

TEST(WorldMeshesTest, HillCapRisesToItsPeakAndFacesOutward) {
    auto cap = WorldMeshes::HillCap(200.0f, 60.0f);
    float top = -1.0f;
    for (const Vector3& v : cap->Vertices()) top = std::max(top, v.y);
    EXPECT_FLOAT_EQ(top, 60.0f);
    // Every normal has to lean upwards, the ones at the rim included; a flipped or purely sideways
    // one fails.
    for (const Vector3& n : cap->Normals()) EXPECT_GT(n.y, 0.0f);
}

// Cutting holes out of an area: each point of it lies in exactly one piece unless a hole
// covers it, and then in none.
TEST(WorldMeshesTest, CutKeepsWhatNoHoleCovers) {
    using Area = WorldMeshes::Area;
    // Areas are given as x0, z0, x1, z1, so this one is 100 along x and 50 along z.
    const Area area{0.0f, 0.0f, 100.0f, 50.0f};
    struct Case {
        const char* what;
        std::vector<Area> holes;
        // An upper limit, not an exact count: a hole in the middle may leave four pieces around
        // it, and fewer would pass too.
        size_t pieces;
    };
    const std::vector<Case> cases = {
        {"no hole", {}, 1},
        {"a hole beside it", {{120.0f, 0.0f, 150.0f, 50.0f}}, 1},
        {"right across it", {{40.0f, -10.0f, 60.0f, 60.0f}}, 2},
        {"in its middle", {{40.0f, 10.0f, 60.0f, 30.0f}}, 4},
        {"along one edge", {{-5.0f, 20.0f, 105.0f, 60.0f}}, 1},
        {"two overlapping", {{10.0f, 10.0f, 50.0f, 40.0f}, {30.0f, 20.0f, 70.0f, 45.0f}}, 7},
        {"all of it", {{-1.0f, -1.0f, 101.0f, 51.0f}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Area> pieces = WorldMeshes::Cut(area, c.holes);
        EXPECT_LE(pieces.size(), c.pieces);
        // Borders count as outside. The areas and holes have whole-number edges and the samples
        // lie at halves, so no sample falls on one of those edges.
        const auto in = [](const Area& a, float x, float z) {
            return x > a.x0 && x < a.x1 && z > a.z0 && z < a.z1;
        };
        for (float x = 0.5f; x < 100.0f; x += 1.0f) {
            for (float z = 0.5f; z < 50.0f; z += 1.0f) {
                const bool holed = std::any_of(c.holes.begin(), c.holes.end(),
                                               [&](const Area& h) { return in(h, x, z); });
                const auto count = std::count_if(pieces.begin(), pieces.end(),
                                                 [&](const Area& p) { return in(p, x, z); });
                // A count of 0 in the open would be a gap and 2 an overlap, so this one comparison
                // catches both at each of the 5000 points.
                ASSERT_EQ(count, holed ? 0 : 1) << "at " << x << ", " << z;
            }
        }
    }
}

}  // namespace
}  // namespace bv::scenes
