#pragma once
// Far-away copies of big meshes (the merged blocks of a city): drawn past a distance where
// a building is a few pixels wide, with fewer triangles for the software drivers to set up.
//
// Near the middle distance a copy is the mesh with its vertices clustered on a fine grid;
// farther out it is a skyline: what stands in each cell of a coarse grid becomes one box
// as tall as the tallest thing in it, and only the sides (and tops) a camera where it is can
// face are kept. Copies are made on a worker thread, once per mesh and level.

#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/matrix.h"
#include "platform/mesh.h"

namespace bv::client {

/// A coarser copy of `mesh`: vertices that fall in the same `cell`-metre box of the grid
/// and face the same way become one (at their mean position and colour); triangles that
/// collapse are dropped, and so are faces turned to the ground. Shapes smaller than a cell
/// vanish, larger ones keep their outline. The material runs keep their order, each with
/// what is left of its triangles.
std::shared_ptr<Mesh> SimplifiedMesh(const Mesh& mesh, float cell);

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
/// The pieces of the mesh (triangles joined by shared corners: a box, a roof, a tree) that
/// fit in two cells are gathered by the cell their middle falls in: pieces that overlap or
/// stand on the same level go into one box over them, from the lowest to the highest point,
/// shrunk about its middle to the share of its ground they cover. Each face of a box has
/// the colour seen of its pieces from that side. Flat pieces lying on a box colour its top;
/// narrow flat ones elsewhere (paint, kerbs) are left out. Wider pieces (the ground, hills,
/// streets, big halls) are kept as they are, without faces turned to the ground or slivers
/// of sides lower than half a metre; their flat rectangles of one colour are joined.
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

    /// Leaves out groups of pieces none of which is `smallest` across (twice that when the
    /// pieces are scattered thinly over their ground).
    static Skyline Of(const Mesh& mesh, float cell, float smallest = 0.0f);
    /// The copy with the boxes' sides in `sides` and the tops of the boxes lower than
    /// `topsBelow` (a camera lower than a top cannot see it).
    std::shared_ptr<Mesh> Cut(uint8_t sides = kFaceAllSides, float topsBelow = INFINITY) const;
};

class MeshLods {
  public:
    /// Meshes with fewer triangles are always drawn whole.
    static constexpr int kMinTriangles = 1500;
    static constexpr int kLevels = 4;

    /// Copies are made on a worker thread when `background`, else right away when asked.
    explicit MeshLods(bool background = true);
    ~MeshLods();
    MeshLods(const MeshLods&) = delete;
    MeshLods& operator=(const MeshLods&) = delete;

    /// The mesh to draw for `mesh` (placed by `localToWorld`) seen from `eye` (world) at
    /// `distance` metres: itself near by, a coarser copy farther out. A copy is made on
    /// first use and remade when the mesh changes; until it is ready another level that
    /// is, or the mesh itself, stands in.
    const std::shared_ptr<Mesh>& For(const std::shared_ptr<Mesh>& mesh, float distance,
                                     const Matrix4x4& localToWorld, Vector3 eye);
    /// Waits until every copy asked for so far is ready.
    void Finish();
    /// Forgets the copies of meshes that are gone.
    void Sweep();
    size_t Count() const { return lods_.size(); }
    /// Whether copies were let go since the last call (their uploads can be freed).
    bool TakeDropped() { return std::exchange(dropped_, false); }

  private:
    /// Skyline copies kept per level and mesh: one for each way the camera sees it.
    static constexpr size_t kCutsKept = 4;
    struct Cut {
        int key = 0;  // sides and the band of heights the camera is in
        uint64_t used = 0;
        std::shared_ptr<Mesh> mesh;
    };
    struct Entry {
        std::weak_ptr<Mesh> source;
        uint64_t version = 0;
        std::shared_ptr<Mesh> clustered[kLevels];
        std::shared_ptr<const Skyline> skylines[kLevels];
        std::vector<Cut> cuts[kLevels];
        bool asked[kLevels] = {};
    };
    /// A level of a mesh made on the worker: the clustered copy or the skyline.
    struct Job {
        const Mesh* key = nullptr;
        std::weak_ptr<Mesh> owner;
        uint64_t version = 0;
        int level = 0;
        std::shared_ptr<const Mesh> source;  // a snapshot: the worker never reads a live mesh
        std::shared_ptr<Mesh> clustered;
        std::shared_ptr<const Skyline> skyline;
    };
    static void Make(Job& job);
    /// The copy of `level` for a camera at `eye` (in the mesh's space), cut now from its
    /// skyline if need be; null until the level is made.
    const std::shared_ptr<Mesh>* Ready(Entry& e, int level, const Bounds& bounds, Vector3 eye);
    void Collect();
    void Work();

    std::unordered_map<const Mesh*, Entry> lods_;
    uint64_t uses_ = 0;
    bool dropped_ = false;
    bool background_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<Job> queue_;
    std::deque<Job> finished_;
    int busy_ = 0;
    bool stop_ = false;
    std::thread worker_;
};

// What a map camera looking straight down can see of a big mesh: only the faces that look
// up (roofs, streets, parks, hillsides). Walls are edge-on to it and the undersides face
// away, so a copy without them draws the same picture from far fewer triangles.
/// A copy of `mesh` with only the triangles whose normal points up (more than 0.3 of it
/// vertical); the material runs keep their order, each with what is left of it.
std::shared_ptr<Mesh> UpwardFaces(const Mesh& mesh);

class TopDownCopies {
public:
    /// Meshes with fewer triangles are drawn whole.
    static constexpr int kMinTriangles = MeshLods::kMinTriangles;

    /// The mesh to draw for `mesh`, placed by `localToWorld`, under a camera looking
    /// straight down: its copy of upward faces when the mesh is big and stands upright
    /// (made on first use, remade when the mesh changes), else the mesh itself.
    const std::shared_ptr<Mesh>& For(const std::shared_ptr<Mesh>& mesh, const Matrix4x4& localToWorld);
    /// Forgets the copies of meshes that are gone.
    void Sweep();
    size_t Count() const { return copies_.size(); }

private:
    struct Entry {
        std::weak_ptr<Mesh> source;
        uint64_t version = 0;
        std::shared_ptr<Mesh> copy;
    };
    std::unordered_map<const Mesh*, Entry> copies_;
};

}  // namespace bv::client
