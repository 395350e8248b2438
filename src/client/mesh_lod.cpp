#include "client/mesh_lod.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace bv::client {
namespace {

// Past these distances the copies with these cells are drawn. The clustered copies keep
// two to four pixels of error on a 720-pixel-high view; past 1800 m a building is a handful
// of pixels and the fog has begun to swallow the detail, and a skyline box per cell reads
// the same. Things smaller than `smallest` (a pixel and a half there) are left out.
struct Level {
    float distance;
    float cell;
    bool skyline;
    float smallest;
};
constexpr Level kLevelTable[MeshLods::kLevels] = {
    {500.0f, 2.0f, false, 0.0f},  {900.0f, 4.0f, false, 0.0f},   {1400.0f, 8.0f, false, 0.0f},
    {1800.0f, 60.0f, true, 4.3f}, {2600.0f, 120.0f, true, 6.3f}, {3600.0f, 200.0f, true, 8.7f}};
/// The coarsest clustered level: tiles of a block near by that lie farther out still use it.
constexpr int kLastClustered = 2;
static_assert(!kLevelTable[kLastClustered].skyline && kLevelTable[kLastClustered + 1].skyline);
static_assert(MeshLods::kClusteredLevels == kLastClustered + 1);

/// Wider than two tiles: a city block rather than a thing in it.
bool Spread(const Mesh& mesh) {
    const Vector3 size = mesh.GetBounds().Size();
    return std::max(size.x, size.z) >= 2.0f * MeshLods::kTileSize;
}

/// Big, or a block with a little on it: copies of smaller things would save next to nothing.
bool WorthCopying(const Mesh& mesh) {
    const int triangles = mesh.TriangleCount();
    return triangles >= MeshLods::kMinTriangles ||
           (triangles >= MeshLods::kMinSpreadTriangles && Spread(mesh));
}

/// The level for `distance`: -1 (the mesh itself) nearer than the first.
int LevelAt(float distance) {
    int level = -1;
    while (level + 1 < MeshLods::kLevels && distance >= kLevelTable[level + 1].distance) ++level;
    return level;
}

/// Heights above a mesh's foot that split the cameras into bands for the skylines' tops.
constexpr int kHeightBands = 6;
constexpr float kBandCeilings[kHeightBands] = {10.0f, 20.0f, 40.0f, 80.0f, 160.0f, 320.0f};

/// Faces turned more than this far to the ground (the cosine to straight down) are only
/// seen from below, which a far camera never is.
constexpr float kGroundFacing = 0.7f;
/// Faces within this cosine of the horizon are walls.
constexpr float kWallFacing = 0.3f;

struct Key {
    int64_t x, y, z;
    int normal;
    bool operator==(const Key&) const = default;
};

struct KeyHash {
    size_t operator()(const Key& k) const {
        uint64_t h = static_cast<uint64_t>(k.x) * 0x9E3779B97F4A7C15ull;
        h ^= static_cast<uint64_t>(k.y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
        h ^= static_cast<uint64_t>(k.z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
        h ^= static_cast<uint64_t>(k.normal) + (h << 6) + (h >> 2);
        return static_cast<size_t>(h);
    }
};

/// Which of 26 directions (and their neighbours in between) a normal is nearest: faces
/// turned different ways stay apart, so flat shading survives.
int NormalBucket(Vector3 n) {
    auto q = [](float v) { return static_cast<int>(std::lround(v * 2.0f)) + 2; };  // 0..4
    return q(n.x) * 25 + q(n.y) * 5 + q(n.z);
}

/// Cross(b - a, c - a): out of the front, twice the triangle's area long.
Vector3 FaceNormal(const std::vector<Vector3>& p, uint32_t a, uint32_t b, uint32_t c) {
    return Vector3::Cross(p[b] - p[a], p[c] - p[a]);
}

bool FacesGround(Vector3 n) { return n.y < -kGroundFacing * n.Magnitude(); }

// A face seen from straight above: more than this share of its normal vertical.
constexpr float kUpward = 0.3f;
// A map draws from clustered copies whose cells are at most this many of its pixels wide.
constexpr float kCellsPerPixel = 1.5f;
// How upright a mesh must stand for its upward faces to look up in the world too.
constexpr float kUpright = 0.999f;

std::string FarName(const Mesh& mesh) { return mesh.Name() + " (far)"; }

/// The index range [start, end) of each material run, in order.
template <class Visit>
void ForEachRun(const Mesh& mesh, const Visit& visit) {
    const auto total = static_cast<uint32_t>(mesh.Indices().size());
    const auto& runs = mesh.SubMeshes();
    for (size_t r = 0; r < runs.size(); ++r) {
        const uint32_t start = std::min(runs[r].indexStart, total);
        const uint32_t count =
            runs[r].indexCount == 0 && runs.size() == 1 ? total : runs[r].indexCount;
        visit(r, start, std::min(total, start + count));
    }
}

std::shared_ptr<Mesh> FarMesh(std::string name, std::vector<Vector3> positions,
                              std::vector<uint32_t> indices, std::vector<Vector3> normals,
                              std::vector<Vector2> uvs, std::vector<Color> colors,
                              std::vector<SubMesh> runs) {
    auto far = Mesh::Create();
    far->SetName(std::move(name));
    far->SetGeometry(std::move(positions), std::move(indices), std::move(normals), std::move(uvs),
                     std::move(colors));
    // One run that covers everything stays the default run (count 0 means all).
    if (runs.size() > 1) far->SetSubMeshes(std::move(runs));
    return far;
}

/// An index along a row of `n` cells for a position `v` cells in (off the row: its end).
int CellIndex(float v, int n) {
    if (!(v >= 0.0f)) return 0;
    return v >= static_cast<float>(n) ? n - 1 : static_cast<int>(v);
}

/// A copy that is not cut into tiles: one tile holding all of it.
std::shared_ptr<const TiledMesh> OneTile(std::shared_ptr<Mesh> mesh) {
    auto out = std::make_shared<TiledMesh>();
    out->bounds.push_back(mesh->GetBounds());
    out->empty.push_back(mesh->Indices().empty());
    ForEachRun(*mesh, [&](size_t, uint32_t start, uint32_t end) {
        out->first.insert(out->first.end(), {start, end});
    });
    out->mesh = std::move(mesh);
    return out;
}

/// How a tile is to be drawn: from which copy (none: left out), or not at all because it
/// holds nothing (it neither starts nor ends a range).
struct TileChoice {
    const TiledMesh* copy = nullptr;
    float sqrDistance = 0.0f;
    bool empty = false;
    float sqrMiddleDistance = 0.0f;
};

/// The choice of `copy` for a tile covering `box` (world) seen from `eye`.
TileChoice Choose(const TiledMesh* copy, const Bounds& box, Vector3 eye) {
    return {copy, box.SqrDistance(eye), false, (box.Center() - eye).SqrMagnitude()};
}

/// Out-of-view tiles with no more triangles than this between two ranges of one copy are
/// drawn with them: a triangle outside the view costs a software driver far less than a
/// draw call does.
constexpr uint32_t kGapTriangles = 400;

/// Appends the tiles `choose` picks a copy for, joining neighbours drawn from the same copy
/// into one range per run.
template <class Choose>
void AppendTiles(int tiles, const Choose& choose, std::vector<MeshRange>& out) {
    const TiledMesh* current = nullptr;
    int from = 0, to = 0;
    float nearest = 0.0f, middle = 0.0f;
    const auto close = [&] {
        if (!current) return;
        for (size_t r = 0; r < current->Runs(); ++r) {
            const uint32_t start = current->Start(r, from), end = current->Start(r, to);
            if (end > start)
                out.push_back({&current->mesh, r, start, end - start, nearest, middle});
        }
    };
    const auto gap = [&](int until) {
        uint32_t indices = 0;
        for (size_t r = 0; r < current->Runs(); ++r)
            indices += current->Start(r, until) - current->Start(r, to);
        return indices / 3;
    };
    for (int t = 0; t < tiles; ++t) {
        const TileChoice c = choose(t);
        if (c.empty || !c.copy) continue;
        if (c.copy == current && gap(t) <= kGapTriangles) {
            nearest = std::min(nearest, c.sqrDistance);
            middle = std::min(middle, c.sqrMiddleDistance);
        } else {
            close();
            current = c.copy;
            from = t;
            nearest = c.sqrDistance;
            middle = c.sqrMiddleDistance;
        }
        to = t + 1;
    }
    close();
}

}  // namespace

TileGrid TileGrid::Over(const Bounds& bounds, float size) {
    TileGrid g;
    const Vector3 s = bounds.Size();
    const float step = std::max(size, 1e-3f);
    g.columns = std::max(1, static_cast<int>(std::lround(std::min(s.x / step, 1024.0f))));
    g.rows = std::max(1, static_cast<int>(std::lround(std::min(s.z / step, 1024.0f))));
    g.x0 = bounds.min.x;
    g.z0 = bounds.min.z;
    g.width = std::max(s.x / static_cast<float>(g.columns), 1e-3f);
    g.depth = std::max(s.z / static_cast<float>(g.rows), 1e-3f);
    return g;
}

int TileGrid::TileAt(float x, float z) const {
    const int row = CellIndex((z - z0) / depth, rows),
              column = CellIndex((x - x0) / width, columns);
    // Rows run back and forth, so a row ends next to where the next one starts.
    return row * columns + (row % 2 == 0 ? column : columns - 1 - column);
}

Bounds TileGrid::Square(int tile, const Bounds& b) const {
    const Vector2 m = Middle(tile);
    const float hw = width * 0.5f, hd = depth * 0.5f;
    Bounds out{
        {std::clamp(b.min.x, m.x - hw, m.x + hw), b.min.y, std::clamp(b.min.z, m.y - hd, m.y + hd)},
        {std::clamp(b.max.x, m.x - hw, m.x + hw), b.max.y,
         std::clamp(b.max.z, m.y - hd, m.y + hd)}};
    return out;
}

Vector2 TileGrid::Middle(int tile) const {
    const int row = tile / columns, along = tile % columns;
    const int column = row % 2 == 0 ? along : columns - 1 - along;
    return {x0 + (static_cast<float>(column) + 0.5f) * width,
            z0 + (static_cast<float>(row) + 0.5f) * depth};
}

std::shared_ptr<const TiledMesh> TiledMesh::Of(const Mesh& mesh, const TileGrid& grid) {
    auto out = std::make_shared<TiledMesh>();
    out->grid = grid;
    const int tiles = grid.Count();
    out->bounds.assign(static_cast<size_t>(tiles), Bounds{});
    out->empty.assign(static_cast<size_t>(tiles), true);
    const auto& p = mesh.Vertices();
    const auto& idx = mesh.Indices();
    std::vector<uint32_t> indices;
    std::vector<SubMesh> runs;
    struct Placed {
        int tile;
        float depth;  // minus the height (three times that of the middle)
        uint32_t at;  // the triangle's first index in the mesh
    };
    std::vector<Placed> order;
    ForEachRun(mesh, [&](size_t, uint32_t start, uint32_t end) {
        order.clear();
        for (uint32_t i = start; i + 2 < end; i += 3) {
            const Vector3 a = p[idx[i]], b = p[idx[i + 1]], c = p[idx[i + 2]];
            const Vector3 mid = (a + b + c) / 3.0f;
            const int t = grid.TileAt(mid.x, mid.z);
            order.push_back({t, -(a.y + b.y + c.y), i});
            Bounds& box = out->bounds[static_cast<size_t>(t)];
            if (out->empty[static_cast<size_t>(t)]) {
                box = {a, a};
                out->empty[static_cast<size_t>(t)] = false;
            }
            box.Encapsulate(a);
            box.Encapsulate(b);
            box.Encapsulate(c);
        }
        // Inside a tile the higher triangles go first: paint before the street under it,
        // the street and the runway before the ground, roofs before what they hide, so
        // that what lies under them fails the depth test before it is shaded.
        std::stable_sort(order.begin(), order.end(), [](const Placed& a, const Placed& b) {
            return a.tile != b.tile ? a.tile < b.tile : a.depth < b.depth;
        });
        const auto runStart = static_cast<uint32_t>(indices.size());
        size_t k = 0;
        for (int t = 0; t < tiles; ++t) {
            out->first.push_back(static_cast<uint32_t>(indices.size()));
            for (; k < order.size() && order[k].tile == t; ++k) {
                const uint32_t i = order[k].at;
                indices.insert(indices.end(), {idx[i], idx[i + 1], idx[i + 2]});
            }
        }
        out->first.push_back(static_cast<uint32_t>(indices.size()));
        runs.push_back({runStart, static_cast<uint32_t>(indices.size()) - runStart});
    });
    for (int t = 0; t < tiles; ++t) {
        if (!out->empty[static_cast<size_t>(t)]) continue;
        const Vector2 m = grid.Middle(t);
        const Vector3 middle{m.x, mesh.GetBounds().min.y, m.y};
        out->bounds[static_cast<size_t>(t)] = {middle, middle};
    }
    out->mesh = FarMesh(mesh.Name(), p, std::move(indices), mesh.Normals(), mesh.Uvs(),
                        mesh.Colors(), std::move(runs));
    return out;
}

void AppendWholeRuns(const std::shared_ptr<Mesh>& mesh, float sqrDistance, float sqrMiddleDistance,
                     std::vector<MeshRange>& out) {
    ForEachRun(*mesh, [&](size_t r, uint32_t start, uint32_t end) {
        if (end > start)
            out.push_back({&mesh, r, start, end - start, sqrDistance, sqrMiddleDistance});
    });
}

/// Faces with an edge longer than this many cells keep their corners in clustered copies.
constexpr float kExactCells = 8.0f;

std::shared_ptr<Mesh> SimplifiedMesh(const Mesh& mesh, float cell) {
    const auto& vertices = mesh.Vertices();
    const auto& normals = mesh.Normals();
    const auto& colors = mesh.Colors();
    const auto& uvs = mesh.Uvs();
    const bool hasColors = !colors.empty();
    const bool hasUvs = !uvs.empty();

    struct Cluster {
        Vector3 position;
        Vector3 normal;
        Vector2 uv;
        float r = 0, g = 0, b = 0, a = 0;
        float count = 0.0f;
    };
    // The corners of faces many cells long (the ground, streets, big roofs) stay where they
    // are with their own colour: merged with the small things beside them they would
    // bleed those colours across the whole face.
    const auto& faces = mesh.Indices();
    std::vector<bool> exact(vertices.size(), false);
    const float longest = kExactCells * cell;
    for (size_t t = 0; t + 2 < faces.size(); t += 3) {
        const Vector3 a = vertices[faces[t]], b = vertices[faces[t + 1]],
                      c = vertices[faces[t + 2]];
        const float edge =
            std::max({(b - a).SqrMagnitude(), (c - b).SqrMagnitude(), (a - c).SqrMagnitude()});
        if (edge > longest * longest)
            exact[faces[t]] = exact[faces[t + 1]] = exact[faces[t + 2]] = true;
    }
    std::unordered_map<Key, uint32_t, KeyHash> byKey;
    std::vector<Cluster> clusters;
    std::vector<uint32_t> clusterOf(vertices.size());
    const float inv = 1.0f / std::max(cell, 1e-4f);
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vector3 p = vertices[i];
        const Vector3 n = i < normals.size() ? normals[i] : Vector3::Up();
        const Key key{static_cast<int64_t>(std::floor(p.x * inv)),
                      static_cast<int64_t>(std::floor(p.y * inv)),
                      static_cast<int64_t>(std::floor(p.z * inv)), NormalBucket(n)};
        uint32_t at = static_cast<uint32_t>(clusters.size());
        if (exact[i]) {
            clusters.emplace_back();  // a cluster of its own
        } else {
            auto [it, fresh] = byKey.try_emplace(key, at);
            if (fresh) clusters.emplace_back();
            at = it->second;
        }
        Cluster& c = clusters[at];
        c.position += p;
        c.normal += n;
        if (hasUvs) c.uv = c.uv + uvs[i];
        if (hasColors) {
            c.r += colors[i].r;
            c.g += colors[i].g;
            c.b += colors[i].b;
            c.a += colors[i].a;
        }
        c.count += 1.0f;
        clusterOf[i] = at;
    }

    std::vector<Vector3> outPositions(clusters.size()), outNormals(clusters.size());
    std::vector<Vector2> outUvs(hasUvs ? clusters.size() : 0);
    std::vector<Color> outColors(hasColors ? clusters.size() : 0);
    for (size_t c = 0; c < clusters.size(); ++c) {
        const Cluster& k = clusters[c];
        outPositions[c] = k.position / k.count;
        outNormals[c] = k.normal.SqrMagnitude() > 0.0f ? k.normal.Normalized() : Vector3::Up();
        if (hasUvs) outUvs[c] = k.uv / k.count;
        if (hasColors)
            outColors[c] = Color(k.r / k.count, k.g / k.count, k.b / k.count, k.a / k.count);
    }

    const auto& indices = mesh.Indices();
    std::vector<uint32_t> outIndices;
    std::vector<SubMesh> runs;
    ForEachRun(mesh, [&](size_t, uint32_t start, uint32_t end) {
        SubMesh out{static_cast<uint32_t>(outIndices.size()), 0};
        for (uint32_t i = start; i + 2 < end; i += 3) {
            if (FacesGround(FaceNormal(vertices, indices[i], indices[i + 1], indices[i + 2])))
                continue;
            const uint32_t a = clusterOf[indices[i]], b = clusterOf[indices[i + 1]],
                           c = clusterOf[indices[i + 2]];
            if (a == b || b == c || a == c) continue;
            outIndices.insert(outIndices.end(), {a, b, c});
        }
        out.indexCount = static_cast<uint32_t>(outIndices.size()) - out.indexStart;
        runs.push_back(out);
    });
    return FarMesh(FarName(mesh), std::move(outPositions), std::move(outIndices),
                   std::move(outNormals), std::move(outUvs), std::move(outColors), std::move(runs));
}

namespace {

/// Pieces no wider than this many cells are merged into their cell's boxes; wider ones
/// (the ground, hills, streets, big halls) are few triangles each and are kept.
constexpr float kDetailCells = 2.0f;
/// ... and no wider than this: a hill is kept, however big the cells.
constexpr float kDetailMost = 150.0f;
/// Pieces flatter than this are paint, kerbs, paving and roof slabs.
constexpr float kFlat = 1.0f;
/// Flat pieces narrower than this are left out (paint); wider ones (a street) are kept.
constexpr float kPaint = 4.0f;
/// Kept sides lower than this vanish (the edges of paving and decks).
constexpr float kSliver = 0.5f;
/// Pieces on ground this much apart in height stand on different levels (up a slope).
constexpr float kLevelStep = 6.0f;
/// Points per side of a face looked at for its colour.
constexpr int kColorSamples = 4;
/// Groups whose pieces cover less of their ground than this are scattered.
constexpr float kScattered = 0.3f;
/// A face whose normal is this close to an axis faces along it, for leaving out sides.
constexpr float kAxisFacing = 0.999f;

/// A float's bits, to key maps by exact values.
int64_t Bits(float f) {
    f += 0.0f;  // -0 and +0 are the same place
    uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

/// Joins the vertices that share a position, so the faces of one box (split apart for
/// flat shading) come together as one piece again.
class Pieces {
public:
    explicit Pieces(const std::vector<Vector3>& positions) : parent_(positions.size()) {
        std::unordered_map<Key, uint32_t, KeyHash> first;
        first.reserve(positions.size());
        for (uint32_t i = 0; i < positions.size(); ++i) {
            const Vector3 p = positions[i];
            const Key key{Bits(p.x), Bits(p.y), Bits(p.z), 0};
            parent_[i] = first.try_emplace(key, i).first->second;
        }
    }
    uint32_t Find(uint32_t v) {
        while (parent_[v] != v) {
            parent_[v] = parent_[parent_[v]];
            v = parent_[v];
        }
        return v;
    }
    void Join(uint32_t a, uint32_t b) {
        a = Find(a);
        b = Find(b);
        if (a != b) parent_[std::max(a, b)] = std::min(a, b);
    }

private:
    std::vector<uint32_t> parent_;
};

/// The triangles of a mesh, each known by its first index.
struct Triangles {
    const std::vector<Vector3>& p;
    const std::vector<uint32_t>& idx;
    const std::vector<Color>& colors;

    Vector3 Corner(uint32_t t, int k) const { return p[idx[t + static_cast<uint32_t>(k)]]; }
    Vector3 Normal(uint32_t t) const { return FaceNormal(p, idx[t], idx[t + 1], idx[t + 2]); }
    Color ColorOf(uint32_t t) const {
        Color sum(0, 0, 0, 0);
        for (int k = 0; k < 3; ++k) {
            const uint32_t v = idx[t + static_cast<uint32_t>(k)];
            const Color c = v < colors.size() ? colors[v] : Color::White();
            sum = Color(sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a);
        }
        return {sum.r / 3.0f, sum.g / 3.0f, sum.b / 3.0f, sum.a / 3.0f};
    }
};

struct ColorSum {
    float r = 0, g = 0, b = 0, a = 0, weight = 0;
    void Add(Color c, float w) {
        r += c.r * w;
        g += c.g * w;
        b += c.b * w;
        a += c.a * w;
        weight += w;
    }
    Color Mean() const { return {r / weight, g / weight, b / weight, a / weight}; }
};

float Axis(Vector3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

/// What a face of a box shows: the colour at its foot and at its top, and over all of it.
struct Seen {
    Color low, high, mean;
};

/// What `tris` look like from outside `bounds` looking along `axis` (from its high end
/// when `fromHigh`): the nearest face turned to the viewer at a grid of points across `u`
/// and up `v`, averaged over the lower and the upper half of the grid; where nothing is
/// seen, the mean of the faces turned that way, by area.
Seen SeenFrom(const Triangles& mesh, const std::vector<uint32_t>& tris, const Bounds& bounds,
              int axis, bool fromHigh, int u, int v, Color fallback) {
    const float sign = fromHigh ? 1.0f : -1.0f;
    ColorSum halves[2], all, facing;
    std::vector<uint32_t> turned;
    for (uint32_t t : tris) {
        const Vector3 n = mesh.Normal(t);
        const float area = n.Magnitude();
        if (Axis(n, axis) * sign <= kWallFacing * area) continue;
        turned.push_back(t);
        facing.Add(mesh.ColorOf(t), area);
    }
    const float u0 = Axis(bounds.min, u), v0 = Axis(bounds.min, v);
    const float du = Axis(bounds.max, u) - u0, dv = Axis(bounds.max, v) - v0;
    for (int j = 0; j < kColorSamples; ++j) {
        for (int i = 0; i < kColorSamples; ++i) {
            const float su = u0 + du * (static_cast<float>(i) + 0.5f) / kColorSamples;
            const float sv = v0 + dv * (static_cast<float>(j) + 0.5f) / kColorSamples;
            float nearest = -INFINITY;
            uint32_t hit = ~0u;
            for (uint32_t t : turned) {
                const Vector3 a = mesh.Corner(t, 0), b = mesh.Corner(t, 1), c = mesh.Corner(t, 2);
                const float au = Axis(a, u), av = Axis(a, v);
                const float bu = Axis(b, u) - au, bv = Axis(b, v) - av;
                const float cu = Axis(c, u) - au, cv = Axis(c, v) - av;
                const float det = bu * cv - cu * bv;
                if (std::fabs(det) < 1e-8f) continue;
                const float pu = su - au, pv = sv - av;
                const float wb = (pu * cv - cu * pv) / det, wc = (bu * pv - pu * bv) / det;
                if (wb < 0.0f || wc < 0.0f || wb + wc > 1.0f) continue;
                const float depth = sign * (Axis(a, axis) + wb * (Axis(b, axis) - Axis(a, axis)) +
                                            wc * (Axis(c, axis) - Axis(a, axis)));
                if (depth > nearest) {
                    nearest = depth;
                    hit = t;
                }
            }
            if (hit == ~0u) continue;
            const Color c = mesh.ColorOf(hit);
            halves[2 * j >= kColorSamples].Add(c, 1.0f);
            all.Add(c, 1.0f);
        }
    }
    if (all.weight <= 0.0f) {
        const Color c = facing.weight > 0.0f ? facing.Mean() : fallback;
        return {c, c, c};
    }
    const Color low = halves[0].weight > 0.0f ? halves[0].Mean() : halves[1].Mean();
    const Color high = halves[1].weight > 0.0f ? halves[1].Mean() : low;
    // Colours that run straight from the bottom edge to the top one have these means over
    // the two halves.
    auto edge = [](Color from, Color to) {
        auto c = [](float x, float y) { return std::clamp(x - (y - x) * 0.5f, 0.0f, 1.0f); };
        return Color(c(from.r, to.r), c(from.g, to.g), c(from.b, to.b), c(from.a, to.a));
    };
    return {edge(low, high), edge(high, low), all.Mean()};
}

struct Piece {
    uint32_t run = 0;
    Bounds bounds;
    std::vector<uint32_t> tris;  // first indices
    bool Detail(float cell) const {
        const Vector3 size = bounds.Size();
        return std::max(size.x, size.z) <= std::min(kDetailCells * cell, kDetailMost);
    }
    bool Flat() const { return bounds.Size().y < kFlat; }
};

bool OverlapOnGround(const Bounds& a, const Bounds& b) {
    return std::min(a.max.x, b.max.x) > std::max(a.min.x, b.min.x) &&
           std::min(a.max.z, b.max.z) > std::max(a.min.z, b.min.z);
}

bool OverGround(const Bounds& b, Vector3 p) {
    return p.x >= b.min.x && p.x <= b.max.x && p.z >= b.min.z && p.z <= b.max.z;
}

/// Pieces that become one box.
struct Group {
    uint32_t run = 0;
    Bounds bounds;
    std::vector<uint32_t> pieces;
    std::vector<uint32_t> tris;  // of the pieces and the roofs on them
};

/// How much ground the pieces of a group cover and where its middle is.
struct Cover {
    float share = 1.0f;  // of the ground of the group's bounds
    float x = 0.0f, z = 0.0f;
};

Cover CoverOf(const Group& g, const std::vector<Piece>& pieces) {
    // Strips between the pieces' edges along x, each covered by the union of the pieces'
    // spans along z.
    std::vector<float> xs;
    for (uint32_t p : g.pieces)
        xs.insert(xs.end(), {pieces[p].bounds.min.x, pieces[p].bounds.max.x});
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    double area = 0.0, mx = 0.0, mz = 0.0;
    std::vector<std::pair<float, float>> spans;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
        const float x0 = xs[i], x1 = xs[i + 1], mid = (x0 + x1) * 0.5f;
        spans.clear();
        for (uint32_t p : g.pieces) {
            const Bounds& b = pieces[p].bounds;
            if (b.min.x <= mid && b.max.x >= mid) spans.emplace_back(b.min.z, b.max.z);
        }
        std::sort(spans.begin(), spans.end());
        float from = -INFINITY, to = -INFINITY;
        auto add = [&] {
            if (to <= from) return;
            const double a = static_cast<double>(x1 - x0) * (to - from);
            area += a;
            mx += a * mid;
            mz += a * (from + to) * 0.5;
        };
        for (auto [z0, z1] : spans) {
            if (z0 > to) {
                add();
                from = z0;
            }
            to = std::max(to, z1);
        }
        add();
    }
    const Vector3 size = g.bounds.Size();
    const double ground = static_cast<double>(size.x) * size.z;
    if (area <= 0.0 || ground <= 0.0) return {1.0f, g.bounds.Center().x, g.bounds.Center().z};
    return {static_cast<float>(std::min(1.0, area / ground)), static_cast<float>(mx / area),
            static_cast<float>(mz / area)};
}

/// The group's ground shrunk about the middle of what its pieces cover to the share they
/// cover, so a few trees in a park make a bush rather than a hedge round the park.
Bounds Footprint(const Group& g, const Cover& cover) {
    const Bounds& b = g.bounds;
    const Vector3 size = b.Size();
    const float k = std::sqrt(cover.share);
    const float hx = size.x * k * 0.5f, hz = size.z * k * 0.5f;
    const float mx = std::clamp(cover.x, b.min.x + hx, b.max.x - hx);
    const float mz = std::clamp(cover.z, b.min.z + hz, b.max.z - hz);
    return {{mx - hx, b.min.y, mz - hz}, {mx + hx, b.max.y, mz + hz}};
}

/// The four sides of a box, in the order a Skyline::Box keeps their colours: the bit of
/// SkylineSides, the axis it faces along (toward its high end or not) and the axis across it.
struct BoxSide {
    uint8_t bit;
    int axis;
    bool high;
    int across;
};
constexpr BoxSide kBoxSides[4] = {{kFaceEast, 0, true, 2},
                                  {kFaceWest, 0, false, 2},
                                  {kFaceNorth, 2, true, 0},
                                  {kFaceSouth, 2, false, 0}};

uint8_t SideOf(Vector3 n) {
    const float limit = kAxisFacing * n.Magnitude();
    if (n.x > limit) return kFaceEast;
    if (n.x < -limit) return kFaceWest;
    if (n.z > limit) return kFaceNorth;
    if (n.z < -limit) return kFaceSouth;
    return 0;
}

/// A flat face up, lined up with the axes, of one colour: the ground, a street.
struct Rect {
    float x0, x1, z0, z1, y;
    Color color;
};

/// Half of a Rect, when the triangle is one: flat, facing up, one colour, and its corners
/// three corners of its box on the ground. `missing` is the corner it lacks (0 to 3 round
/// the box), which its other half has.
bool HalfRect(const Triangles& mesh, uint32_t t, Rect& out, int& missing) {
    const Vector3 n = mesh.Normal(t);
    if (n.y <= kAxisFacing * n.Magnitude()) return false;
    const Vector3 a = mesh.Corner(t, 0);
    out = {a.x, a.x, a.z, a.z, a.y, Color::White()};
    for (int k = 0; k < 3; ++k) {
        const Vector3 c = mesh.Corner(t, k);
        if (c.y != a.y) return false;
        out.x0 = std::min(out.x0, c.x);
        out.x1 = std::max(out.x1, c.x);
        out.z0 = std::min(out.z0, c.z);
        out.z1 = std::max(out.z1, c.z);
    }
    if (!(out.x1 > out.x0 && out.z1 > out.z0)) return false;
    int used = 0;
    for (int k = 0; k < 3; ++k) {
        const Vector3 c = mesh.Corner(t, k);
        if ((c.x != out.x0 && c.x != out.x1) || (c.z != out.z0 && c.z != out.z1)) return false;
        const int corner = c.x == out.x0 ? (c.z == out.z0 ? 0 : 1) : (c.z == out.z1 ? 2 : 3);
        used |= 1 << corner;
    }
    if (std::popcount(static_cast<unsigned>(used)) != 3) return false;
    missing = std::countr_zero(static_cast<unsigned>(~used & 15));
    const uint32_t first = mesh.idx[t];
    out.color = first < mesh.colors.size() ? mesh.colors[first] : Color::White();
    for (int k = 1; k < 3; ++k) {
        const uint32_t v = mesh.idx[t + static_cast<uint32_t>(k)];
        if ((v < mesh.colors.size() ? mesh.colors[v] : Color::White()) != out.color) return false;
    }
    return true;
}

bool SameRect(const Rect& a, const Rect& b) {
    return a.x0 == b.x0 && a.x1 == b.x1 && a.z0 == b.z0 && a.z1 == b.z1 && a.y == b.y &&
           a.color == b.color;
}

/// Joins rectangles of one colour and height that share a whole edge, until none do.
void MergeRects(std::vector<Rect>& rects) {
    constexpr float kTouch = 1e-3f;
    auto sameKind = [](const Rect& a, const Rect& b) { return a.y == b.y && a.color == b.color; };
    auto colorLess = [](const Color& a, const Color& b) {
        if (a.r != b.r) return a.r < b.r;
        if (a.g != b.g) return a.g < b.g;
        if (a.b != b.b) return a.b < b.b;
        return a.a < b.a;
    };
    bool changed = true;
    while (changed) {
        changed = false;
        for (int pass = 0; pass < 2; ++pass) {
            // Pass 0 joins along z (same x span), pass 1 along x (same z span).
            auto span = [&](const Rect& r) {
                return pass == 0 ? std::pair(r.x0, r.x1) : std::pair(r.z0, r.z1);
            };
            auto from = [&](const Rect& r) { return pass == 0 ? r.z0 : r.x0; };
            std::sort(rects.begin(), rects.end(), [&](const Rect& a, const Rect& b) {
                if (a.y != b.y) return a.y < b.y;
                if (a.color != b.color) return colorLess(a.color, b.color);
                if (span(a) != span(b)) return span(a) < span(b);
                return from(a) < from(b);
            });
            std::vector<Rect> joined;
            for (const Rect& r : rects) {
                if (!joined.empty()) {
                    Rect& last = joined.back();
                    const float lastEnd = pass == 0 ? last.z1 : last.x1;
                    if (sameKind(last, r) && span(last) == span(r) &&
                        std::fabs(from(r) - lastEnd) <= kTouch) {
                        (pass == 0 ? last.z1 : last.x1) = pass == 0 ? r.z1 : r.x1;
                        changed = true;
                        continue;
                    }
                }
                joined.push_back(r);
            }
            rects.swap(joined);
        }
    }
}

}  // namespace

uint8_t SidesSeenFrom(const Bounds& bounds, Vector3 eye) {
    uint8_t sides = 0;
    if (eye.x >= bounds.min.x) sides |= kFaceEast;
    if (eye.x <= bounds.max.x) sides |= kFaceWest;
    if (eye.z >= bounds.min.z) sides |= kFaceNorth;
    if (eye.z <= bounds.max.z) sides |= kFaceSouth;
    return sides;
}

Skyline Skyline::Of(const Mesh& mesh, float cell, float smallest) {
    const Triangles tri{mesh.Vertices(), mesh.Indices(), mesh.Colors()};
    const auto& idx = mesh.Indices();
    cell = std::max(cell, 1e-3f);

    // The pieces, by run.
    Pieces joined(mesh.Vertices());
    std::vector<std::pair<uint32_t, uint32_t>> drawn;  // first index, run
    ForEachRun(mesh, [&](size_t run, uint32_t start, uint32_t end) {
        for (uint32_t i = start; i + 2 < end; i += 3) {
            joined.Join(idx[i], idx[i + 1]);
            joined.Join(idx[i], idx[i + 2]);
            drawn.emplace_back(i, static_cast<uint32_t>(run));
        }
    });
    std::vector<Piece> pieces;
    std::unordered_map<Key, uint32_t, KeyHash> pieceOf;
    for (auto [t, run] : drawn) {
        auto [it, fresh] = pieceOf.try_emplace(Key{joined.Find(idx[t]), run, 0, 0},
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

    // Standing pieces by the cell their middle is in, lowest first; each joins a group it
    // overlaps (a building's bands and roof plant join its body), else one on its level.
    auto cellOf = [&](uint32_t run, Vector3 at) {
        return Key{static_cast<int64_t>(std::floor(at.x / cell)), run,
                   static_cast<int64_t>(std::floor(at.z / cell)), 0};
    };
    std::unordered_map<Key, std::vector<uint32_t>, KeyHash> standing;
    for (uint32_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].Detail(cell) && !pieces[i].Flat())
            standing[cellOf(pieces[i].run, pieces[i].bounds.Center())].push_back(i);
    }
    std::vector<Group> groups;
    std::unordered_map<Key, std::vector<uint32_t>, KeyHash> groupsIn;
    for (auto& [key, members] : standing) {
        std::sort(members.begin(), members.end(), [&](uint32_t a, uint32_t b) {
            return pieces[a].bounds.min.y < pieces[b].bounds.min.y ||
                   (pieces[a].bounds.min.y == pieces[b].bounds.min.y && a < b);
        });
        std::vector<uint32_t>& here = groupsIn[key];
        for (uint32_t m : members) {
            const Piece& piece = pieces[m];
            uint32_t target = ~0u;
            for (uint32_t g : here) {
                if (OverlapOnGround(groups[g].bounds, piece.bounds)) {
                    target = g;
                    break;
                }
            }
            for (size_t k = 0; target == ~0u && k < here.size(); ++k) {
                if (std::fabs(groups[here[k]].bounds.min.y - piece.bounds.min.y) <= kLevelStep)
                    target = here[k];
            }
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

    // Flat pieces up on a group are its roof; wide ones on the ground are kept, narrow
    // ones (paint) left out.
    std::vector<bool> kept(pieces.size(), false);
    for (uint32_t i = 0; i < pieces.size(); ++i) {
        const Piece& piece = pieces[i];
        if (!piece.Detail(cell)) {
            kept[i] = true;
            continue;
        }
        if (!piece.Flat()) continue;
        const Vector3 c = piece.bounds.Center();
        bool roof = false;
        if (auto found = groupsIn.find(cellOf(piece.run, c)); found != groupsIn.end()) {
            for (uint32_t g : found->second) {
                Group& group = groups[g];
                if (OverGround(group.bounds, c) &&
                    piece.bounds.min.y >= group.bounds.min.y + kFlat) {
                    group.tris.insert(group.tris.end(), piece.tris.begin(), piece.tris.end());
                    roof = true;
                    break;
                }
            }
        }
        const Vector3 size = piece.bounds.Size();
        if (!roof && std::min(size.x, size.z) >= kPaint) kept[i] = true;
    }

    Skyline out;
    out.name = FarName(mesh);
    std::vector<uint32_t> remap(mesh.Vertices().size(), ~0u);
    const auto& normals = mesh.Normals();
    auto keep = [&](uint32_t t, uint8_t side) {
        for (int k = 0; k < 3; ++k) {
            const uint32_t v = idx[t + static_cast<uint32_t>(k)];
            if (remap[v] == ~0u) {
                remap[v] = static_cast<uint32_t>(out.positions.size());
                out.positions.push_back(mesh.Vertices()[v]);
                out.normals.push_back(v < normals.size() ? normals[v] : Vector3::Up());
                out.colors.push_back(v < tri.colors.size() ? tri.colors[v] : Color::White());
            }
            out.indices.push_back(remap[v]);
        }
        out.side.push_back(side);
    };
    ForEachRun(mesh, [&](size_t run, uint32_t, uint32_t) {
        SubMesh range{static_cast<uint32_t>(out.side.size()), 0};
        // Flat faces up that make rectangles (the ground's strips, streets) are joined
        // into as few as will cover them.
        struct Half {
            uint32_t t;
            int missing;
            Rect rect;
        };
        std::unordered_map<Key, std::vector<Half>, KeyHash> halves;
        std::vector<Rect> rects;
        for (uint32_t i = 0; i < pieces.size(); ++i) {
            if (!kept[i] || pieces[i].run != run) continue;
            for (uint32_t t : pieces[i].tris) {
                const Vector3 n = tri.Normal(t);
                if (FacesGround(n)) continue;
                Rect r;
                int missing = 0;
                if (HalfRect(tri, t, r, missing)) {
                    // Its other half lacks the opposite corner.
                    const Key key{Bits(r.x0) << 32 | Bits(r.x1), Bits(r.z0) << 32 | Bits(r.z1),
                                  Bits(r.y), missing & 1};
                    std::vector<Half>& waiting = halves[key];
                    auto other = std::find_if(waiting.begin(), waiting.end(), [&](const Half& h) {
                        return h.missing == (missing ^ 2) && SameRect(h.rect, r);
                    });
                    if (other != waiting.end()) {
                        rects.push_back(r);
                        waiting.erase(other);
                    } else {
                        waiting.push_back({t, missing, r});
                    }
                    continue;
                }
                if (std::fabs(n.y) <= kWallFacing * n.Magnitude()) {
                    const float lo =
                        std::min({tri.Corner(t, 0).y, tri.Corner(t, 1).y, tri.Corner(t, 2).y});
                    const float hi =
                        std::max({tri.Corner(t, 0).y, tri.Corner(t, 1).y, tri.Corner(t, 2).y});
                    if (hi - lo < kSliver) continue;
                }
                keep(t, SideOf(n));
            }
        }
        for (const auto& [key, waiting] : halves) {
            for (const Half& h : waiting) keep(h.t, 0);
        }
        MergeRects(rects);
        for (const Rect& r : rects) {
            const auto first = static_cast<uint32_t>(out.positions.size());
            for (Vector3 p : {Vector3{r.x0, r.y, r.z0}, Vector3{r.x0, r.y, r.z1},
                              Vector3{r.x1, r.y, r.z1}, Vector3{r.x1, r.y, r.z0}}) {
                out.positions.push_back(p);
                out.normals.push_back(Vector3::Up());
                out.colors.push_back(r.color);
            }
            out.indices.insert(out.indices.end(),
                               {first, first + 1, first + 2, first, first + 2, first + 3});
            out.side.insert(out.side.end(), {0, 0});
        }
        range.indexCount = static_cast<uint32_t>(out.side.size()) - range.indexStart;
        out.runs.push_back(range);
    });

    for (const Group& g : groups) {
        // Small things (a tree), and small things scattered (a copse on a hill, which one
        // box would turn into a wall), are too small to see.
        const Cover cover = CoverOf(g, pieces);
        const float least = cover.share < kScattered ? 2.0f * smallest : smallest;
        const bool seen = std::any_of(g.pieces.begin(), g.pieces.end(), [&](uint32_t p) {
            const Vector3 size = pieces[p].bounds.Size();
            return std::max({size.x, size.y, size.z}) >= least;
        });
        if (!seen) continue;
        Box box;
        box.run = g.run;
        box.bounds = Footprint(g, cover);
        // The top shows one colour; a side's runs from its foot to its top.
        box.top = SeenFrom(tri, g.tris, g.bounds, 1, true, 0, 2, Color::White()).mean;
        for (int side = 0; side < 4; ++side) {
            const BoxSide& v = kBoxSides[side];
            const Seen seen = SeenFrom(tri, g.tris, g.bounds, v.axis, v.high, v.across, 1, box.top);
            box.sides[side][0] = seen.low;
            box.sides[side][1] = seen.high;
        }
        out.boxes.push_back(box);
    }
    std::stable_sort(out.boxes.begin(), out.boxes.end(),
                     [](const Box& a, const Box& b) { return a.run < b.run; });
    return out;
}

std::shared_ptr<Mesh> Skyline::Cut(uint8_t sides, float topsBelow) const {
    std::vector<Vector3> outPositions = positions, outNormals = normals;
    std::vector<Color> outColors = colors;
    std::vector<uint32_t> outIndices;
    std::vector<SubMesh> outRuns;
    // A quad a, b, c, d round its edge, turned to `normal` (wound so that Cross(b - a,
    // c - a) points along it) and coloured at its foot and its top.
    auto face = [&](Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal, Color low,
                    Color high) {
        if (Vector3::Dot(Vector3::Cross(b - a, c - a), normal) < 0.0f) std::swap(b, d);
        const auto first = static_cast<uint32_t>(outPositions.size());
        const float footY = std::min({a.y, b.y, c.y, d.y});
        for (Vector3 p : {a, b, c, d}) {
            outPositions.push_back(p);
            outNormals.push_back(normal);
            outColors.push_back(p.y > footY ? high : low);
        }
        outIndices.insert(outIndices.end(),
                          {first, first + 1, first + 2, first, first + 2, first + 3});
    };
    size_t nextBox = 0;
    for (uint32_t run = 0; run < runs.size(); ++run) {
        SubMesh r{static_cast<uint32_t>(outIndices.size()), 0};
        const uint32_t end = runs[run].indexStart + runs[run].indexCount;
        for (uint32_t t = runs[run].indexStart; t < end; ++t) {
            if (side[t] != 0 && (side[t] & sides) == 0) continue;
            outIndices.insert(outIndices.end(),
                              {indices[t * 3], indices[t * 3 + 1], indices[t * 3 + 2]});
        }
        for (; nextBox < boxes.size() && boxes[nextBox].run == run; ++nextBox) {
            const Box& box = boxes[nextBox];
            const Vector3 lo = box.bounds.min, hi = box.bounds.max;
            if (hi.y < topsBelow) {
                face({lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z},
                     Vector3::Up(), box.top, box.top);
            }
            for (int side = 0; side < 4; ++side) {
                const BoxSide& f = kBoxSides[side];
                if ((sides & f.bit) == 0) continue;
                // The face's corners, from one end of it to the other, at its foot or top.
                auto at = [&](bool far, bool top) {
                    Vector3 p{far ? hi.x : lo.x, top ? hi.y : lo.y, far ? hi.z : lo.z};
                    float& fixed = f.axis == 0 ? p.x : p.z;
                    fixed = f.axis == 0 ? (f.high ? hi.x : lo.x) : (f.high ? hi.z : lo.z);
                    return p;
                };
                Vector3 normal;
                (f.axis == 0 ? normal.x : normal.z) = f.high ? 1.0f : -1.0f;
                face(at(false, false), at(false, true), at(true, true), at(true, false), normal,
                     box.sides[side][0], box.sides[side][1]);
            }
        }
        r.indexCount = static_cast<uint32_t>(outIndices.size()) - r.indexStart;
        outRuns.push_back(r);
    }
    return FarMesh(name, std::move(outPositions), std::move(outIndices), std::move(outNormals), {},
                   std::move(outColors), std::move(outRuns));
}

MeshLods::MeshLods(bool background) : background_(background) {
    if (background_) worker_ = std::thread([this] { Work(); });
}

MeshLods::~MeshLods() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void MeshLods::Make(Job& job) {
    if (job.level == kWhole) {
        job.clustered = TiledMesh::Of(*job.source, job.grid);
    } else if (const Level& l = kLevelTable[job.level]; l.skyline) {
        job.skyline = std::make_shared<const Skyline>(Skyline::Of(*job.source, l.cell, l.smallest));
    } else {
        auto copy = SimplifiedMesh(*job.source, l.cell);
        job.clustered = job.tiled ? TiledMesh::Of(*copy, job.grid) : OneTile(std::move(copy));
    }
    job.source.reset();
}

void MeshLods::Keep(Entry& e, Job& job) {
    if (job.level == kWhole) {
        e.whole = std::move(job.clustered);
        return;
    }
    e.clustered[job.level] = std::move(job.clustered);
    e.skylines[job.level] = std::move(job.skyline);
}

void MeshLods::Work() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        ++busy_;
        lock.unlock();
        Make(job);
        lock.lock();
        --busy_;
        finished_.push_back(std::move(job));
        done_.notify_all();
    }
}

void MeshLods::Collect() {
    std::deque<Job> ready;
    {
        std::lock_guard lock(mutex_);
        if (finished_.empty()) return;
        ready.swap(finished_);
    }
    for (Job& job : ready) {
        auto found = lods_.find(job.key);
        // A mesh that changed or went while its copy was made gets a fresh one when asked.
        if (found == lods_.end() || job.owner.expired() ||
            found->second.source.lock() != job.owner.lock() ||
            found->second.version != job.version) {
            continue;
        }
        Keep(found->second, job);
    }
}

void MeshLods::Finish() {
    {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return queue_.empty() && busy_ == 0; });
    }
    Collect();
}

const std::shared_ptr<Mesh>* MeshLods::Ready(Entry& e, int level, const Bounds& bounds,
                                             Vector3 eye) {
    if (!kLevelTable[level].skyline)
        return e.clustered[level] ? &e.clustered[level]->mesh : nullptr;
    Cut* cut = CutFor(e, level, bounds, eye);
    return cut ? &cut->mesh : nullptr;
}

const TiledMesh* MeshLods::TiledReady(Entry& e, int level, const Bounds& bounds, Vector3 eye) {
    if (level == kWhole || !kLevelTable[level].skyline) return TiledLevel(e, level);
    Cut* cut = CutFor(e, level, bounds, eye);
    if (!cut) return nullptr;
    if (!cut->tiles) cut->tiles = TiledMesh::Of(*cut->mesh, e.grid);
    return cut->tiles.get();
}

MeshLods::Cut* MeshLods::CutFor(Entry& e, int level, const Bounds& bounds, Vector3 eye) {
    if (!e.skylines[level]) return nullptr;
    // The tops a camera in a band of heights can see: those lower than the band's ceiling.
    int band = 0;
    while (band < kHeightBands && eye.y - bounds.min.y >= kBandCeilings[band]) ++band;
    const float ceiling = band < kHeightBands ? bounds.min.y + kBandCeilings[band] : INFINITY;
    const int sides = SidesSeenFrom(bounds, eye);
    const int key = band << 4 | sides;
    std::vector<Cut>& cuts = e.cuts[level];
    auto found = std::find_if(cuts.begin(), cuts.end(), [&](const Cut& c) { return c.key == key; });
    if (found == cuts.end()) {
        if (cuts.size() >= kCutsKept) {
            cuts.erase(std::min_element(cuts.begin(), cuts.end(), [](const Cut& a, const Cut& b) {
                return a.used < b.used;
            }));
            dropped_ = true;
        }
        cuts.push_back(
            {key, 0, e.skylines[level]->Cut(static_cast<uint8_t>(sides), ceiling), nullptr});
        found = cuts.end() - 1;
    }
    found->used = ++uses_;
    return &*found;
}

const std::shared_ptr<Mesh>& MeshLods::For(const std::shared_ptr<Mesh>& mesh, float distance,
                                           const Matrix4x4& localToWorld, Vector3 eye) {
    const int level = LevelAt(distance);
    if (level < 0 || !WorthCopying(*mesh)) return mesh;
    Collect();
    Entry& e = EntryFor(mesh);
    const Bounds& bounds = mesh->GetBounds();
    const Vector3 local = localToWorld.Inverse().MultiplyPoint3x4(eye);
    if (const auto* ready = Ready(e, level, bounds, local)) return *ready;
    Ask(e, mesh, level);
    if (const auto* ready = Ready(e, level, bounds, local)) return *ready;
    // Until it is ready, the nearest level made so far stands in. With none made yet (the
    // first frames of a scene) a block near by is drawn whole, and one out at skyline range
    // shows a frame or two later instead: drawn whole, the whole far city costs a frame
    // several times over.
    for (int step = 1; step < kLevels; ++step) {
        for (int l : {level - step, level + step}) {
            if (l < 0 || l >= kLevels) continue;
            if (const auto* ready = Ready(e, l, bounds, local)) return *ready;
        }
    }
    static const std::shared_ptr<Mesh> kNothingYet = Mesh::Create();
    return kLevelTable[level].skyline ? kNothingYet : mesh;
}

MeshLods::Entry& MeshLods::EntryFor(const std::shared_ptr<Mesh>& mesh) {
    Entry& e = lods_[mesh.get()];
    if (e.source.expired() || e.source.lock() != mesh || e.version != mesh->Version()) {
        for (const auto& cuts : e.cuts) dropped_ = dropped_ || !cuts.empty();
        for (const auto& copy : e.clustered) dropped_ = dropped_ || copy;
        dropped_ = dropped_ || e.whole;
        e = Entry{};
        e.source = mesh;
        e.version = mesh->Version();
        e.tiled = Spread(*mesh);
        if (e.tiled) e.grid = TileGrid::Over(mesh->GetBounds(), kTileSize);
    }
    return e;
}

void MeshLods::Ask(Entry& e, const std::shared_ptr<Mesh>& mesh, int level) {
    bool& asked = level == kWhole ? e.askedWhole : e.asked[level];
    if (asked) return;
    asked = true;
    Job job{mesh.get(), mesh, mesh->Version(), level, e.tiled, e.grid, nullptr, nullptr, nullptr};
    if (background_) {
        job.source = std::make_shared<const Mesh>(*mesh);
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(job));
        wake_.notify_one();
    } else {
        job.source = mesh;
        Make(job);
        Keep(e, job);
    }
}

void MeshLods::Ranges(const std::shared_ptr<Mesh>& mesh, float sqrDistance,
                      const Matrix4x4& localToWorld, Vector3 eye, const Frustum& view,
                      std::vector<MeshRange>& out) {
    const float distance = std::sqrt(sqrDistance);
    const int level = LevelAt(distance);
    const auto whole = [&] {
        const float middle =
            (mesh->GetBounds().Transformed(localToWorld).Center() - eye).SqrMagnitude();
        AppendWholeRuns(For(mesh, distance, localToWorld, eye), sqrDistance, middle, out);
    };
    if (!Spread(*mesh) || !WorthCopying(*mesh) || (level >= 0 && kLevelTable[level].skyline)) {
        return whole();
    }
    Collect();
    Entry& e = EntryFor(mesh);
    Ask(e, mesh, kWhole);
    if (!e.whole) return whole();
    const bool moved = !(localToWorld == Matrix4x4::Identity());
    const Vector3 localEye = moved ? localToWorld.Inverse().MultiplyPoint3x4(eye) : eye;
    const Bounds& bounds = mesh->GetBounds();
    AppendTiles(
        e.grid.Count(),
        [&](int t) {
            // Where a tile lies: what the mesh has in it (a copy's corners may have moved a
            // little into a tile the mesh leaves empty).
            const TiledMesh* area = e.whole.get();
            for (int l = 0; area->empty[static_cast<size_t>(t)] && l <= kLastClustered; ++l) {
                if (e.clustered[l] && !e.clustered[l]->empty[static_cast<size_t>(t)])
                    area = e.clustered[l].get();
            }
            if (area->empty[static_cast<size_t>(t)]) return TileChoice{nullptr, 0.0f, true};
            const Bounds& local = area->bounds[static_cast<size_t>(t)];
            const Bounds box = moved ? local.Transformed(localToWorld) : local;
            if (!view.Intersects(box)) return TileChoice{};
            // How far a tile is goes by its own square of ground: a long strip of ground whose
            // middle falls in it reaches far beyond it.
            const Bounds own = e.grid.Square(t, local);
            const Bounds near = moved ? own.Transformed(localToWorld) : own;
            const float d2 = near.SqrDistance(eye);
            const auto choose = [&](const TiledMesh* copy) { return Choose(copy, near, eye); };
            // Past the clustered copies a block near by takes its finest skyline only: a few
            // hundred triangles either way, in fewer ranges.
            const int want = std::min(LevelAt(std::sqrt(d2)), kLastClustered + 1);
            if (want >= 0) Ask(e, mesh, want);
            if (const TiledMesh* copy = TiledReady(e, want, bounds, localEye)) return choose(copy);
            // Until its copy is ready the nearest finer one that is stands in: at skyline range
            // only another skyline or the coarsest clustered copy, else the tile waits for it.
            for (int l = want - 1; l >= kWhole; --l) {
                if (want > kLastClustered && l < kLastClustered) break;
                if (const TiledMesh* copy = TiledReady(e, l, bounds, localEye)) return choose(copy);
            }
            return TileChoice{};
        },
        out);
}

void MeshLods::Sweep() {
    std::erase_if(lods_, [](const auto& kv) { return kv.second.source.expired(); });
}

namespace {

/// Appends the triangles of the index range [start, end) of `mesh` that look up.
void KeepUpward(const Mesh& mesh, uint32_t start, uint32_t end, std::vector<uint32_t>& kept) {
    const auto& vertices = mesh.Vertices();
    const auto& indices = mesh.Indices();
    for (uint32_t i = start; i + 2 < end; i += 3) {
        const Vector3 n = FaceNormal(vertices, indices[i], indices[i + 1], indices[i + 2]);
        if (n.y > kUpward * n.Magnitude())
            kept.insert(kept.end(), {indices[i], indices[i + 1], indices[i + 2]});
    }
}

}  // namespace

std::shared_ptr<Mesh> UpwardFaces(const Mesh& mesh) {
    const auto& vertices = mesh.Vertices();
    std::vector<uint32_t> kept;
    std::vector<SubMesh> runs;
    ForEachRun(mesh, [&](size_t, uint32_t start, uint32_t end) {
        SubMesh out{static_cast<uint32_t>(kept.size()), 0};
        KeepUpward(mesh, start, end, kept);
        out.indexCount = static_cast<uint32_t>(kept.size()) - out.indexStart;
        runs.push_back(out);
    });
    return FarMesh(mesh.Name() + " (from above)", vertices, std::move(kept), mesh.Normals(),
                   mesh.Uvs(), mesh.Colors(), std::move(runs));
}

std::shared_ptr<const TiledMesh> UpwardFaces(const TiledMesh& tiles) {
    const Mesh& mesh = *tiles.mesh;
    auto out = std::make_shared<TiledMesh>();
    out->grid = tiles.grid;
    out->bounds = tiles.bounds;
    out->empty = tiles.empty;
    std::vector<uint32_t> kept;
    std::vector<SubMesh> runs;
    const int count = tiles.grid.Count();
    for (size_t r = 0; r < tiles.Runs(); ++r) {
        SubMesh run{static_cast<uint32_t>(kept.size()), 0};
        for (int t = 0; t < count; ++t) {
            out->first.push_back(static_cast<uint32_t>(kept.size()));
            KeepUpward(mesh, tiles.Start(r, t), tiles.Start(r, t + 1), kept);
        }
        out->first.push_back(static_cast<uint32_t>(kept.size()));
        run.indexCount = static_cast<uint32_t>(kept.size()) - run.indexStart;
        runs.push_back(run);
    }
    out->mesh = FarMesh(mesh.Name() + " (from above)", mesh.Vertices(), std::move(kept),
                        mesh.Normals(), mesh.Uvs(), mesh.Colors(), std::move(runs));
    return out;
}

const TiledMesh* MeshLods::ClusteredTiles(const std::shared_ptr<Mesh>& mesh, int level, bool ask) {
    if (level < 0 || level >= kClusteredLevels || !WorthCopying(*mesh)) return nullptr;
    Collect();
    Entry& e = EntryFor(mesh);
    if (!e.clustered[level] && ask) Ask(e, mesh, level);
    return e.clustered[level].get();
}

float MeshLods::ClusterCell(int level) { return kLevelTable[level].cell; }

TopDownCopies::Entry* TopDownCopies::Copy(const std::shared_ptr<Mesh>& mesh,
                                          const Matrix4x4& localToWorld) {
    if (!WorthCopying(*mesh)) return nullptr;
    // Turned or tipped, its faces would no longer look up in the world as they do in the mesh.
    const Vector3 up = localToWorld.MultiplyVector(Vector3::Up());
    if (up.SqrMagnitude() <= 0.0f || up.y < kUpright * up.Magnitude()) return nullptr;
    Entry& e = copies_[mesh.get()];
    if (!e.copy || e.source.lock() != mesh || e.version != mesh->Version()) {
        e.source = mesh;
        e.version = mesh->Version();
        e.copy = UpwardFaces(*mesh);
        e.tiles = nullptr;
        for (int l = 0; l < MeshLods::kClusteredLevels; ++l) {
            e.clustered[l] = nullptr;
            e.from[l] = nullptr;
        }
        if (Spread(*mesh)) {
            // The copy in tiles is the same picture: only it is kept.
            e.tiles =
                TiledMesh::Of(*e.copy, TileGrid::Over(mesh->GetBounds(), MeshLods::kTileSize));
            e.copy = e.tiles->mesh;
        }
    }
    return &e;
}

const std::shared_ptr<Mesh>& TopDownCopies::For(const std::shared_ptr<Mesh>& mesh,
                                                const Matrix4x4& localToWorld) {
    const Entry* e = Copy(mesh, localToWorld);
    return e ? e->copy : mesh;
}

void TopDownCopies::Ranges(const std::shared_ptr<Mesh>& mesh, float sqrDistance,
                           const Matrix4x4& localToWorld, Vector3 eye, const Frustum& view,
                           float metresPerPixel, MeshLods& lods, std::vector<MeshRange>& out) {
    Entry* e = Copy(mesh, localToWorld);
    if (!e || !e->tiles) {
        const float middle =
            (mesh->GetBounds().Transformed(localToWorld).Center() - eye).SqrMagnitude();
        return AppendWholeRuns(e ? e->copy : mesh, sqrDistance, middle, out);
    }
    // The coarsest clustered copy whose cells are no wider than a pixel and a half; until it
    // is made a finer one that is, else the mesh's own upward faces.
    int want = -1;
    while (want + 1 < MeshLods::kClusteredLevels &&
           MeshLods::ClusterCell(want + 1) <= kCellsPerPixel * metresPerPixel) {
        ++want;
    }
    const TiledMesh* chosen = e->tiles.get();
    for (int l = want; l >= 0; --l) {
        const TiledMesh* source = lods.ClusteredTiles(mesh, l, l == want);
        if (!source) continue;
        if (e->from[l] != source) {
            e->clustered[l] = UpwardFaces(*source);
            e->from[l] = source;
        }
        chosen = e->clustered[l].get();
        break;
    }
    const TiledMesh& tiles = *chosen;
    AppendTiles(
        tiles.grid.Count(),
        [&](int t) {
            if (tiles.empty[static_cast<size_t>(t)]) return TileChoice{nullptr, 0.0f, true};
            const Bounds box = tiles.bounds[static_cast<size_t>(t)].Transformed(localToWorld);
            return view.Intersects(box) ? Choose(&tiles, box, eye) : TileChoice{};
        },
        out);
}

void TopDownCopies::Sweep() {
    std::erase_if(copies_, [](const auto& kv) { return kv.second.source.expired(); });
}

}  // namespace bv::client
