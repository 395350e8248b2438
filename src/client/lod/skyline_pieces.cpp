/*
 * Splits a mesh into pieces of connected triangles, each with its run, bounds and first indices.
 * Vertices at one position are joined first, then the corners of the drawn triangles. Grouping
 * waits for a second pass, because a later join can still change the root a piece is known by.
 */
#include "client/lod/skyline_pieces.h"

#include <unordered_map>
#include <utility>

#include "client/lod/copy_geometry.h"
#include "client/lod/grid_key.h"

namespace bv::client::lod {
namespace {

/// Joins the vertices that share a position, so the faces of one box (split apart for
/// flat shading) come together as one piece again.
class JoinedCorners {
public:
    explicit JoinedCorners(const std::vector<Vector3>& positions) : parent_(positions.size()) {
        std::unordered_map<GridKey, uint32_t, GridKeyHash> first;
        first.reserve(positions.size());
        for (uint32_t i = 0; i < positions.size(); ++i) {
            const Vector3 p = positions[i];
            const GridKey key{Bits(p.x), Bits(p.y), Bits(p.z), 0};
            // A repeated position points at its first vertex: if vertices 0 and 2 coincide among
            // four, the parents are 0, 1, 0, 3.
            parent_[i] = first.try_emplace(key, i).first->second;
        }
    }
    uint32_t Find(uint32_t v) {
        while (parent_[v] != v) {
            // Skipping to the grandparent shortens later walks and leaves the root the same.
            parent_[v] = parent_[parent_[v]];
            v = parent_[v];
        }
        return v;
    }
    void Join(uint32_t a, uint32_t b) {
        a = Find(a);
        b = Find(b);
        // The lower root wins, so parents never have a higher index than their children and Find
        // cannot loop.
        if (a != b) parent_[std::max(a, b)] = std::min(a, b);
    }

private:
    std::vector<uint32_t> parent_;
};

}  // namespace

std::vector<Piece> PiecesOf(const Mesh& mesh, const Triangles& tri) {
    const auto& idx = mesh.Indices();
    JoinedCorners joined(mesh.Vertices());
    std::vector<std::pair<uint32_t, uint32_t>> drawn;  // first index, run
    ForEachRun(mesh, [&](size_t run, uint32_t start, uint32_t end) {
        for (uint32_t i = start; i + 2 < end; i += 3) {
            joined.Join(idx[i], idx[i + 1]);
            joined.Join(idx[i], idx[i + 2]);
            drawn.emplace_back(i, static_cast<uint32_t>(run));
        }
    });
    std::vector<Piece> pieces;
    std::unordered_map<GridKey, uint32_t, GridKeyHash> pieceOf;
    for (auto [t, run] : drawn) {
        // The joins ignored runs, so the key adds the run: a body in two materials gives two
        // pieces, while parts of one run linked only through another run's triangles stay one
        // piece.
        auto [it, fresh] = pieceOf.try_emplace(GridKey{joined.Find(idx[t]), run, 0, 0},
                                               static_cast<uint32_t>(pieces.size()));
        if (fresh) {
            pieces.emplace_back();
            pieces.back().run = run;
            pieces.back().bounds = {tri.Corner(t, 0), tri.Corner(t, 0)};
        }
        Piece& piece = pieces[it->second];
        for (int k = 0; k < 3; ++k) piece.bounds.Encapsulate(tri.Corner(t, k));
        piece.tris.push_back(t);
    }
    return pieces;
}

}  // namespace bv::client::lod
