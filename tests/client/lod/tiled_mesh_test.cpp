// A mesh in tiles holds, tile by tile, what lies over each tile, the highest first, and
// together the whole mesh.

#include "client/lod/tiled_mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "client/lod/lod_fixtures.h"

namespace bv::client {
namespace {

using test::Middle;
using test::TrianglesOf;

TEST(TiledMeshTest, TilesHoldWhatLiesOverThemHigherFirstAndTogetherTheWholeMesh) {
    auto mesh = test::Strip(1000.0f);
    // The strip is 1000 m by 400 m, so tiles of 200 m make 5 columns and 2 rows, ten tiles in all.
    const TileGrid grid = TileGrid::Over(mesh->GetBounds(), 200.0f);
    ASSERT_EQ(grid.columns, 5);
    ASSERT_EQ(grid.rows, 2);
    // Every point is over the tile whose middle is nearest, whichever way its row runs.
    for (Vector2 p : {Vector2{10.0f, 10.0f}, Vector2{990.0f, 390.0f}, Vector2{430.0f, 260.0f},
                      Vector2{-50.0f, 900.0f}}) {
        const Vector2 m = grid.Middle(grid.TileAt(p.x, p.y));
        // Half a tile is 100 m. A point off the grid counts as the nearest point on its edge:
        // (-50, 900) becomes (0, 400), exactly 100 m each way from the corner tile's middle at
        // (100, 300).
        EXPECT_LE(std::fabs(m.x - std::clamp(p.x, 0.0f, 1000.0f)), 100.0f);
        EXPECT_LE(std::fabs(m.y - std::clamp(p.y, 0.0f, 400.0f)), 100.0f);
    }

    const auto tiled = TiledMesh::Of(*mesh, grid);
    const Mesh& t = *tiled->mesh;
    ASSERT_EQ(tiled->Runs(), 2u);
    for (size_t r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        const SubMesh in = mesh->SubMeshes()[r], out = t.SubMeshes()[r];
        // Tiling reorders the triangles inside a run, so the two are compared as sets, not index
        // by index.
        EXPECT_EQ(TrianglesOf(t, out.indexStart, out.indexCount),
                  TrianglesOf(*mesh, in.indexStart, in.indexCount));
        EXPECT_EQ(tiled->Start(r, 0), out.indexStart);
        // The start one past the last tile closes the run, which lets the loop below read `tile +
        // 1` for tile 9 too.
        EXPECT_EQ(tiled->Start(r, grid.Count()), out.indexStart + out.indexCount);
        for (int tile = 0; tile < grid.Count(); ++tile) {
            // Heights descend only within one tile of one run, so each tile starts afresh.
            float lastHeight = INFINITY;
            for (uint32_t i = tiled->Start(r, tile); i < tiled->Start(r, tile + 1); i += 3) {
                const Vector3 mid = Middle(t, i / 3);
                // A triangle belongs to the tile under its middle, though its corners may reach
                // over a neighbour.
                EXPECT_EQ(grid.TileAt(mid.x, mid.z), tile);
                EXPECT_TRUE(tiled->bounds[static_cast<size_t>(tile)].Contains(mid));
                EXPECT_LE(mid.y, lastHeight + 1e-3f);
                lastHeight = mid.y;
            }
        }
    }
    for (int tile = 0; tile < grid.Count(); ++tile)
        EXPECT_FALSE(tiled->empty[static_cast<size_t>(tile)]);
}

}  // namespace
}  // namespace bv::client
