#pragma once
// How the small pieces of a mesh come together into the boxes of a skyline: standing
// pieces by the cell their middle is in, and flat ones onto the boxes they lie on.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "client/lod/grid_key.h"
#include "client/lod/skyline_pieces.h"

namespace bv::client::lod {

/// Pieces that become one box.
struct Group {
    uint32_t run = 0;
    Bounds bounds;
    std::vector<uint32_t> pieces;
    std::vector<uint32_t> tris;  // of the pieces and the flat pieces lying on them
};

struct Grouping {
    std::vector<Group> groups;
    /// The groups of each cell (and run).
    std::unordered_map<GridKey, std::vector<uint32_t>, GridKeyHash> groupsIn;
};

/// Standing pieces by the cell their middle is in, lowest first; each joins a group of its
/// cell it overlaps (so what is stuck to a piece's sides or stands on it joins it), else one
/// on its level.
Grouping GroupStanding(const std::vector<Piece>& pieces, float cell, const FarCopySettings& s);

/// Flat pieces up on a group go to its top; which pieces are kept as they are: the wide
/// ones, and flat ones on no group that are not too narrow.
std::vector<bool> PlaceFlatPieces(const std::vector<Piece>& pieces, float cell,
                                  const FarCopySettings& s, Grouping& grouping);

}  // namespace bv::client::lod
