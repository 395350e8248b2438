/*
 * Gathers the small pieces of a mesh into groups, each to become one box, and tells which pieces
 * stay as they are. GroupStanding has to run first: it sorts the small standing pieces into ground
 * cells by run and builds the groups of each cell. PlaceFlatPieces then looks up those groups,
 * gives them the triangles of the flat pieces lying on them and returns the flags of the kept
 * pieces. Both need the same pieces, cell size and settings, or their cell keys and piece tests
 * would not match.
 */
#include "client/lod/skyline_groups.h"

#include <algorithm>
#include <cmath>

namespace bv::client::lod {
namespace {

// The comparisons are strict, so boxes that only touch do not overlap, and neither does a box with
// no width in x or z.
bool OverlapOnGround(const Bounds& a, const Bounds& b) {
    return std::min(a.max.x, b.max.x) > std::max(a.min.x, b.min.x) &&
           std::min(a.max.z, b.max.z) > std::max(a.min.z, b.min.z);
}

bool OverGround(const Bounds& b, Vector3 p) {
    return p.x >= b.min.x && p.x <= b.max.x && p.z >= b.min.z && p.z <= b.max.z;
}

// Flooring keeps cells equally wide across zero: with cells of 4, x = -1 is in cell -1 and x = 1
// in cell 0, where a bare cast would put both in 0.
GridKey CellOf(uint32_t run, Vector3 at, float cell) {
    return GridKey{static_cast<int64_t>(std::floor(at.x / cell)), run,
                   static_cast<int64_t>(std::floor(at.z / cell)), 0};
}

/// The group of `here` that `piece` joins, or ~0u for none.
uint32_t GroupFor(const Piece& piece, const std::vector<uint32_t>& here,
                  const std::vector<Group>& groups, const FarCopySettings& s) {
    // Overlap is tried on all groups before level, so a piece standing high on one group is not
    // taken by another on its level.
    for (uint32_t g : here) {
        if (OverlapOnGround(groups[g].bounds, piece.bounds)) return g;
    }
    for (uint32_t g : here) {
        if (std::fabs(groups[g].bounds.min.y - piece.bounds.min.y) <= s.sameLevelWithin) return g;
    }
    return ~0u;
}

}  // namespace

Grouping GroupStanding(const std::vector<Piece>& pieces, float cell, const FarCopySettings& s) {
    std::unordered_map<GridKey, std::vector<uint32_t>, GridKeyHash> standing;
    for (uint32_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].Detail(cell, s) && !pieces[i].Flat(s))
            standing[CellOf(pieces[i].run, pieces[i].bounds.Center(), cell)].push_back(i);
    }
    Grouping out;
    std::vector<Group>& groups = out.groups;
    for (auto& [key, members] : standing) {
        // Lowest first means the piece that opens a group sets its foot, and later ones never
        // lower it. Equal heights go by index, since std::sort keeps no order among ties.
        std::sort(members.begin(), members.end(), [&](uint32_t a, uint32_t b) {
            return pieces[a].bounds.min.y < pieces[b].bounds.min.y ||
                   (pieces[a].bounds.min.y == pieces[b].bounds.min.y && a < b);
        });
        std::vector<uint32_t>& here = out.groupsIn[key];
        for (uint32_t m : members) {
            const Piece& piece = pieces[m];
            uint32_t target = GroupFor(piece, here, groups, s);
            if (target == ~0u) {
                target = static_cast<uint32_t>(groups.size());
                here.push_back(target);
                groups.emplace_back();
                groups.back().run = piece.run;
                groups.back().bounds = piece.bounds;
            }
            Group& g = groups[target];
            g.bounds.Encapsulate(piece.bounds);
            g.pieces.push_back(m);
            g.tris.insert(g.tris.end(), piece.tris.begin(), piece.tris.end());
        }
    }
    return out;
}

std::vector<bool> PlaceFlatPieces(const std::vector<Piece>& pieces, float cell,
                                  const FarCopySettings& s, Grouping& grouping) {
    std::vector<bool> kept(pieces.size(), false);
    for (uint32_t i = 0; i < pieces.size(); ++i) {
        const Piece& piece = pieces[i];
        if (!piece.Detail(cell, s)) {
            kept[i] = true;
            continue;
        }
        // Small standing pieces are in a group already, so their flag stays false.
        if (!piece.Flat(s)) continue;
        const Vector3 c = piece.bounds.Center();
        bool onGroup = false;
        if (auto found = grouping.groupsIn.find(CellOf(piece.run, c, cell));
            found != grouping.groupsIn.end()) {
            for (uint32_t g : found->second) {
                Group& group = grouping.groups[g];
                // The group's bounds do not grow here, so the order of the flat pieces does not
                // change where they land.
                if (OverGround(group.bounds, c) &&
                    piece.bounds.min.y >= group.bounds.min.y + s.flatHeight) {
                    group.tris.insert(group.tris.end(), piece.tris.begin(), piece.tris.end());
                    onGroup = true;
                    break;
                }
            }
        }
        const Vector3 size = piece.bounds.Size();
        // A narrow flat piece on no group is neither kept nor grouped, so its triangles drop out.
        if (!onGroup && std::min(size.x, size.z) >= s.leaveOutFlatNarrowerThan) kept[i] = true;
    }
    return kept;
}

}  // namespace bv::client::lod
