#pragma once
// Meshes the far-copy tests are made of: a block of a town and a long strip of boxes, and
// what a town's scene would say its far copies may leave out.

#include <array>
#include <memory>
#include <vector>

#include "platform/render/far_copy_settings.h"
#include "platform/render/mesh.h"

namespace bv::client::test {

/// A town's: paint, kerbs and roof slabs under a metre tall, paint narrower than 4 m, the
/// edges of paving lower than half a metre, hills wider than 150 m, slopes of 6 m between
/// neighbours, copses covering less than 0.3 of their ground.
FarCopySettings TownSettings();

/// A block of a town: the ground, a street with paint on it, a 4 x 3 grid of buildings of
/// different heights (each with window bands and a roof slab) and a few small trees.
struct CityBlock {
    struct Building {
        Vector3 center;  // of the foot
        float size, height;
    };
    std::vector<Building> buildings;
    std::shared_ptr<Mesh> mesh;
    int paintDashes = 0;

    CityBlock();
};

/// A strip of 20 m boxes every 50 m, four rows deep, on a ground plane: `length` metres
/// along x from 0, 400 m along z. Two runs: the ground, then the boxes.
std::shared_ptr<Mesh> Strip(float length);

Vector3 Corner(const Mesh& m, size_t t, int k);
Vector3 FaceNormal(const Mesh& m, size_t t);
Vector3 Middle(const Mesh& m, size_t t);
/// The corners of each triangle in a run, as sorted triples, to compare meshes as sets.
std::vector<std::array<float, 9>> TrianglesOf(const Mesh& m, uint32_t start, uint32_t count);

}  // namespace bv::client::test
