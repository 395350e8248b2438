#pragma once
// The far copy of a big mesh: what stands in each cell of a coarse grid becomes one box as
// tall as the tallest thing in it, and only the sides (and tops) a camera where it is can
// face are kept.

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/far_copy_settings.h"
#include "platform/render/mesh.h"

namespace bv::client {

/// The sides of boxes a skyline keeps, by the way they face (X east, Z north).
enum SkylineSides : uint8_t {
    kFaceEast = 1,
    kFaceWest = 2,
    kFaceNorth = 4,
    kFaceSouth = 8,
    kFaceAllSides = 15,
};

/// The sides a camera at `eye` can see of boxes inside `bounds` (both in the mesh's space).
uint8_t SidesSeenFrom(const Bounds& bounds, Vector3 eye);

/// A skyline of a mesh for far away, worked out once; the copies for each set of sides a
/// camera can see are cut from it.
///
/// The pieces of the mesh (triangles joined by shared corners) that fit in two cells are
/// gathered by the cell their middle falls in: pieces that overlap or stand on the same
/// level go into one box over them, from the lowest to the highest point, shrunk about its
/// middle to the share of its ground they cover. Each face of a box has the colour seen of
/// its pieces from that side. Flat pieces lying on a box colour its top; narrow flat ones
/// elsewhere may be left out. Wider pieces are kept as they are, without faces turned to
/// the ground or slivers of sides too low to see; their flat rectangles of one colour are
/// joined. `FarCopySettings` says what counts as flat, narrow, low, on the same level and
/// scattered.
struct Skyline {
    struct Box {
        uint32_t run = 0;
        Bounds bounds;
        Color top;
        /// East, west, north, south: at the foot and at the top.
        Color sides[4][2];
    };
    std::string name;
    std::vector<Box> boxes;
    /// The kept triangles with their own corners; `side` is the SkylineSides bit of a face
    /// turned along an axis, 0 for the others.
    std::vector<Vector3> positions, normals;
    std::vector<Color> colors;
    std::vector<uint32_t> indices;
    std::vector<uint8_t> side;  // per kept triangle
    /// Per material run: the range of kept triangles (in triangles).
    std::vector<SubMesh> runs;

    /// Leaves out groups of pieces none of which is `smallest` across (scattered ones: as
    /// the settings say).
    static Skyline Of(const Mesh& mesh, float cell, float smallest = 0.0f,
                      const FarCopySettings& settings = {});
    /// The copy with the boxes' sides in `sides` and the tops of the boxes lower than
    /// `topsBelow` (a camera lower than a top cannot see it).
    std::shared_ptr<Mesh> Cut(uint8_t sides = kFaceAllSides, float topsBelow = INFINITY) const;
};

}  // namespace bv::client
