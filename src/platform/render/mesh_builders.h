#pragma once
// Procedural meshes for a low-poly world, and merging many placed meshes into one so a
// city of a thousand buildings draws in a handful of calls. Every shape is centred on the
// origin, closed, and wound with its fronts outward.

#include <memory>
#include <span>
#include <string>

#include "platform/math/math.h"
#include "platform/math/matrix.h"
#include "platform/render/mesh.h"

namespace bv {

/// One mesh placed into a merge: where it goes and the colour its vertices are tinted with.
struct MergePart {
    const Mesh* mesh = nullptr;
    Matrix4x4 matrix;
    Color color = Color::White();
};

class MeshBuilders {
public:
    /// A cuboid of this size, flat faces, UVs 0..1 on each face.
    static std::shared_ptr<Mesh> Box(Vector3 size = Vector3::One());
    /// A flat grid in the XZ plane facing up (one-sided), `segmentsX` by `segmentsZ` cells,
    /// UVs 0..1 across the whole plane.
    static std::shared_ptr<Mesh> Plane(float width, float depth, int segmentsX = 1,
                                       int segmentsZ = 1);
    /// Upright (Y) cylinder with flat caps.
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 16);
    /// Upright cone: base at -height/2, tip at +height/2.
    static std::shared_ptr<Mesh> Cone(float radius, float height, int segments = 16);
    static std::shared_ptr<Mesh> Sphere(float radius, int segments = 16, int rings = 12);
    /// A ring around the Z axis (it stands in the XY plane), so an aircraft flying along Z
    /// passes through it. `majorRadius` to the middle of the tube.
    static std::shared_ptr<Mesh> Torus(float majorRadius, float minorRadius, int majorSegments = 24,
                                       int minorSegments = 8);
    /// Square-based pyramid of this bounding size (base down).
    static std::shared_ptr<Mesh> Pyramid(Vector3 size = Vector3::One());
    /// A gable roof: a triangular prism, ridge along Z at the top, of this bounding size.
    static std::shared_ptr<Mesh> Wedge(Vector3 size = Vector3::One());

    /// All parts in one mesh with vertex colours (part colour times the part's own vertex
    /// colours). Normals follow the matrices; mirrored parts keep their fronts outward.
    /// Parts without a mesh are skipped.
    static std::shared_ptr<Mesh> Merge(std::span<const MergePart> parts);
    /// The same surface with every triangle's corners split and given the face normal: the
    /// hard-edged look of low-poly art.
    static std::shared_ptr<Mesh> Faceted(const Mesh& mesh);
    /// The same shape without the flat faces that point along any of `facing` (a box's
    /// bottom where it stands on something, say): only the vertices still used are kept,
    /// in one run. The shape is no longer closed; use it where those faces never show.
    static std::shared_ptr<Mesh> WithoutFaces(const Mesh& mesh, std::span<const Vector3> facing);
};

}  // namespace bv
