#pragma once
// Far-away copies of big meshes (the merged blocks of a city): drawn past a distance where
// a building is a few pixels wide, with fewer triangles for the software drivers to set up.
//
// Near the middle distance a copy is the mesh with its vertices clustered on a fine grid;
// farther out it is a skyline: what stands in each cell of a coarse grid becomes one box
// as tall as the tallest thing in it, and only the sides (and tops) a camera where it is can
// face are kept. Copies are made on a worker thread, once per mesh and level.
//
// A big mesh that spreads over more ground than a camera sees at once (a city block) is
// also cut into tiles: near by, each tile is drawn at the detail its own distance asks for,
// and tiles outside the view are left out, so the far side of a block a camera stands next
// to costs what it would cost seen from afar.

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

#include "platform/math/matrix.h"
#include "platform/render/mesh.h"
#include "platform/render/renderables.h"

namespace bv::client {

/// A coarser copy of `mesh`: vertices that fall in the same `cell`-metre box of the grid
/// and face the same way become one (at their mean position and colour); triangles that
/// collapse are dropped, and so are faces turned to the ground. The corners of faces eight
/// cells long or more (the ground, streets, big roofs) stay as they are. Shapes smaller
/// than a cell vanish, larger ones keep their outline. The material runs keep their order,
/// each with what is left of its triangles.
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

/// Squares of ground over a mesh's x and z, about `size` metres on a side (stretched so
/// that a whole number of them covers the mesh).
struct TileGrid {
    float x0 = 0.0f, z0 = 0.0f;
    float width = 1.0f, depth = 1.0f;  // of one tile
    int columns = 1, rows = 1;

    static TileGrid Over(const Bounds& bounds, float size);
    int Count() const { return columns * rows; }
    /// The tile a point lies over (points off the grid: the nearest tile). Tiles are
    /// numbered row by row, every other row from its far end.
    int TileAt(float x, float z) const;
    /// The middle of a tile, (x, z).
    Vector2 Middle(int tile) const;
    /// The part of `b` over the tile's square.
    Bounds Square(int tile, const Bounds& b) const;
};

/// A mesh with its triangles sorted by the tile of `grid` their middle lies over, tile by
/// tile, inside each material run: a run of consecutive tiles is a run of consecutive
/// indices. Inside a tile the higher triangles come first (paint before the street under
/// it, the street before the ground). Drawn whole it is the picture of the mesh it was
/// made from.
struct TiledMesh {
    std::shared_ptr<Mesh> mesh;
    TileGrid grid;
    /// Run r's part of tile t starts at index first[r * (tiles + 1) + t] and ends where the
    /// next tile's part starts.
    std::vector<uint32_t> first;
    /// What each tile's triangles span (empty tiles: a box at the tile's middle, no height).
    std::vector<Bounds> bounds;
    std::vector<bool> empty;

    static std::shared_ptr<const TiledMesh> Of(const Mesh& mesh, const TileGrid& grid);
    size_t Runs() const { return mesh->SubMeshes().size(); }
    uint32_t Start(size_t run, int tile) const {
        return first[run * static_cast<size_t>(grid.Count() + 1) + static_cast<size_t>(tile)];
    }
};

/// Part of a mesh to draw: an index range of one of its material runs.
struct MeshRange {
    const std::shared_ptr<Mesh>* mesh = nullptr;
    size_t run = 0;
    uint32_t start = 0;
    uint32_t count = 0;
    /// From the camera to the nearest point of what the range covers, and to its middle
    /// (squared).
    float sqrDistance = 0.0f;
    float sqrMiddleDistance = 0.0f;
};

/// Appends the runs of `mesh` whole (a run of count 0 that stands alone covers every index).
void AppendWholeRuns(const std::shared_ptr<Mesh>& mesh, float sqrDistance, float sqrMiddleDistance,
                     std::vector<MeshRange>& out);

class MeshLods {
public:
    /// Meshes with fewer triangles are always drawn whole, except blocks (wider than two
    /// tiles) from kMinSpreadTriangles.
    static constexpr int kMinTriangles = 1500;
    static constexpr int kMinSpreadTriangles = 200;
    static constexpr int kLevels = 6;
    /// Blocks are cut into tiles about this wide (metres).
    static constexpr float kTileSize = 200.0f;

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
    /// What to draw of `mesh` (placed by `localToWorld`, its nearest point `sqrDistance`
    /// away) for a camera at `eye` (world) seeing `view`: the copy `For` picks, or for a big
    /// mesh that spreads over several tiles and is not all far away, its tiles in view, each
    /// from the copy its own distance asks for (neighbouring tiles of one copy in one range).
    void Ranges(const std::shared_ptr<Mesh>& mesh, float sqrDistance, const Matrix4x4& localToWorld,
                Vector3 eye, const Frustum& view, std::vector<MeshRange>& out);
    /// The clustered copy of `level` (0 to kClusteredLevels - 1, finest first) of a block,
    /// in tiles; null until it is made (asked for when `ask`).
    const TiledMesh* ClusteredTiles(const std::shared_ptr<Mesh>& mesh, int level, bool ask = true);
    /// Cells of the clustered copies, finest first.
    static constexpr int kClusteredLevels = 3;
    static float ClusterCell(int level);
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
        std::shared_ptr<const TiledMesh> tiles;  // of a mesh that spreads wide, made when asked
    };
    /// The whole mesh in tiles stands one level below the first copy.
    static constexpr int kWhole = -1;
    struct Entry {
        std::weak_ptr<Mesh> source;
        uint64_t version = 0;
        bool tiled = false;  // spreads over several tiles: its copies are made in tiles
        TileGrid grid;
        std::shared_ptr<const TiledMesh> whole;
        std::shared_ptr<const TiledMesh> clustered[kLevels];
        std::shared_ptr<const Skyline> skylines[kLevels];
        std::vector<Cut> cuts[kLevels];
        bool asked[kLevels] = {};
        bool askedWhole = false;
    };
    /// A level of a mesh made on the worker: the clustered copy, the skyline or the tiles.
    struct Job {
        const Mesh* key = nullptr;
        std::weak_ptr<Mesh> owner;
        uint64_t version = 0;
        int level = 0;
        bool tiled = false;
        TileGrid grid;
        std::shared_ptr<const Mesh> source;  // a snapshot: the worker never reads a live mesh
        std::shared_ptr<const TiledMesh> clustered;
        std::shared_ptr<const Skyline> skyline;
    };
    static void Make(Job& job);
    static void Keep(Entry& e, Job& job);
    Entry& EntryFor(const std::shared_ptr<Mesh>& mesh);
    /// Asks for `level` (or the tiled whole) once; made right away without a worker.
    void Ask(Entry& e, const std::shared_ptr<Mesh>& mesh, int level);
    const TiledMesh* TiledLevel(const Entry& e, int level) const {
        return level == kWhole ? e.whole.get() : e.clustered[level].get();
    }
    /// The copy of `level` for a camera at `eye` (in the mesh's space), cut now from its
    /// skyline if need be; null until the level is made.
    const std::shared_ptr<Mesh>* Ready(Entry& e, int level, const Bounds& bounds, Vector3 eye);
    /// The same copy in tiles (or the tiled whole for kWhole); null until made.
    const TiledMesh* TiledReady(Entry& e, int level, const Bounds& bounds, Vector3 eye);
    /// The skyline cut of `level` for a camera at `eye`; null until the skyline is made.
    Cut* CutFor(Entry& e, int level, const Bounds& bounds, Vector3 eye);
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
/// The same of a mesh in tiles, still in its tiles.
std::shared_ptr<const TiledMesh> UpwardFaces(const TiledMesh& tiles);

class TopDownCopies {
public:
    /// Meshes with fewer triangles are drawn whole (blocks wider than two tiles: fewer
    /// than MeshLods::kMinSpreadTriangles).
    static constexpr int kMinTriangles = MeshLods::kMinTriangles;

    /// The mesh to draw for `mesh`, placed by `localToWorld`, under a camera looking
    /// straight down: its copy of upward faces when the mesh is big and stands upright
    /// (made on first use, remade when the mesh changes), else the mesh itself.
    const std::shared_ptr<Mesh>& For(const std::shared_ptr<Mesh>& mesh,
                                     const Matrix4x4& localToWorld);
    /// What to draw of `mesh` for such a camera seeing `view`: its copy, and of a copy that
    /// spreads over several tiles only the tiles in view. A block is drawn from the upward
    /// faces of the clustered copy in `lods` whose cells are no wider than about a pixel and
    /// a half of the map (`metresPerPixel`), once it is made.
    void Ranges(const std::shared_ptr<Mesh>& mesh, float sqrDistance, const Matrix4x4& localToWorld,
                Vector3 eye, const Frustum& view, float metresPerPixel, MeshLods& lods,
                std::vector<MeshRange>& out);
    /// Forgets the copies of meshes that are gone.
    void Sweep();
    size_t Count() const { return copies_.size(); }

private:
    struct Entry {
        std::weak_ptr<Mesh> source;
        uint64_t version = 0;
        std::shared_ptr<Mesh> copy;
        std::shared_ptr<const TiledMesh> tiles;  // of the copy, when it spreads wide
        /// The upward faces of the clustered copies, and which copy each was taken from.
        std::shared_ptr<const TiledMesh> clustered[MeshLods::kClusteredLevels];
        const TiledMesh* from[MeshLods::kClusteredLevels] = {};
    };
    Entry* Copy(const std::shared_ptr<Mesh>& mesh, const Matrix4x4& localToWorld);
    std::unordered_map<const Mesh*, Entry> copies_;
};

}  // namespace bv::client
