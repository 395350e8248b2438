/*
 * Builds the publisher's own adverts, whose pictures are painted by code instead of loaded from
 * image files. A constant table pairs each game's texts and store id with a scenery description,
 * and PublisherCreatives turns the rows into creatives carrying a paint callback. No pixel is
 * computed until that callback runs with a size; it then walks the picture pixel by pixel, laying
 * sky, sun, land bands and vehicle over one another in that order. Distances are measured in
 * picture heights on both axes, so shapes keep their proportions at any aspect ratio. The noise is
 * a fixed hash, so the same scenery and size give the same picture.
 */
#include "ads/ad_creatives.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "state/build_settings.h"

namespace bv::ads {
namespace {

/// A part of a vehicle in its own unit box (x right, y down): a polygon or a disc.
struct Shape {
    // Corners in order around the outline; the last joins back to the first, so the first isn't
    // repeated.
    std::vector<Vector2> points;
    Vector2 centre;
    // Above zero makes the shape a disc, and the points are then ignored.
    float radius = 0.0f;
};

enum class LandKind { Hills, Mesas, Towers, Waves };

/// A band of land (or sea) whose top edge runs along the picture.
struct Land {
    LandKind kind = LandKind::Hills;
    Color color;
    /// Its top edge's mean height, 0 at the picture's top and 1 at its bottom.
    float base = 0.7f;
    // Share of the picture's height by which the edge moves about the base. Y runs down, so TopOf
    // subtracts it to raise the land.
    float amplitude = 0.1f;
    // Scales the distance along the picture, counted in heights. For Mesas and Towers it is the
    // number of cells per height: 5 makes each tower cell 0.2 heights wide.
    float frequency = 2.0f;
    // Added after the scaling. For Mesas and Towers it also changes which cells are in view, and
    // so their hashed heights.
    float phase = 0.0f;
};

/// One game's picture: a sky, a sun or moon, bands of land and the game's vehicle.
struct Scenery {
    Color skyTop, skyBottom;
    /// The sun's centre as a share of the width and the height; radius in heights.
    Vector2 sun;
    // Zero leaves out both the disc and its glow.
    float sunRadius = 0.0f;
    Color sunColor;
    // Painted in list order, so the farthest band comes first and nearer ones cover it.
    std::vector<Land> lands;
    std::vector<Shape> vehicle;
    Color vehicleColor;
    /// The vehicle's centre as a share of the width and the height; its size in heights.
    Vector2 vehicleAt;
    float vehicleSize = 0.3f;
};

struct Game {
    const char* title;
    const char* tagline;
    const char* storeId;
    Color accent;
    Scenery scenery;
};

// The clamp lets callers pass a raw edge coverage, which may lie far below 0 or above 1. The
// result is opaque whatever the inputs' alpha.
Color Mix(Color a, Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

// Repeatable noise from 0 to 1, both included. The unsigned arithmetic wraps by definition, so
// negative cell numbers are fine.
float Hash(int n) {
    uint32_t h = static_cast<uint32_t>(n) * 2654435761u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return static_cast<float>(h & 0xFFFF) / 65535.0f;
}

// Eases from 0 at e0 to 1 at e1, flat at both ends. The two edges must differ, as their distance
// is the divisor.
float Smooth(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

/// Top edge of `land` at `u` (heights from the left edge).
float TopOf(const Land& land, float u) {
    float x = u * land.frequency + land.phase;
    switch (land.kind) {
        case LandKind::Hills:
            // The weights add up to 1, so the edge stays within the amplitude: base 0.62 with
            // amplitude 0.07 keeps it between 0.55 and 0.69.
            return land.base -
                   land.amplitude * (0.6f * std::sin(x) + 0.4f * std::sin(2.3f * x + 1.7f));
        case LandKind::Mesas: {
            float t = x - std::floor(x);
            // One table mountain per cell: it climbs from 0.05 to 0.12 of the cell, stays level
            // until 0.55 and is down again at 0.62. With base 0.56 and amplitude 0.2 the ground
            // between lies at 0.52, and the flat tops between 0.424 and 0.36, depending on the
            // cell's hash.
            float up = Smooth(0.05f, 0.12f, t) * (1.0f - Smooth(0.55f, 0.62f, t));
            return land.base -
                   land.amplitude *
                       (0.2f + 0.8f * up * (0.6f + 0.4f * Hash(static_cast<int>(std::floor(x)))));
        }
        case LandKind::Towers: {
            float cell = std::floor(x);
            float t = x - cell;
            // An edge at 2 lies below the picture's bottom, so Paint gets a negative cover and
            // skips the band, showing what is behind.
            if (t > 0.82f) return 2.0f;  // a gap between two towers
            return land.base - land.amplitude * (0.3f + 0.7f * Hash(static_cast<int>(cell)));
        }
        case LandKind::Waves:
            return land.base - land.amplitude * std::sin(x * 6.0f);
    }
    return land.base;
}

// A polygon is tested by counting the edges crossed by a ray going right from the point; an odd
// count means inside. The first half of the condition also guards the division, since it holds
// only when a.y and b.y differ. An empty polygon contains nothing, as the loop never runs.
bool Inside(const Shape& s, Vector2 p) {
    if (s.radius > 0.0f) {
        Vector2 d = p - s.centre;
        return d.x * d.x + d.y * d.y <= s.radius * s.radius;
    }
    bool in = false;
    for (size_t i = 0, j = s.points.size() - 1; i < s.points.size(); j = i++) {
        Vector2 a = s.points[i], b = s.points[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

// A union of the shapes, so parts may overlap without cutting holes in each other.
bool InVehicle(const Scenery& s, Vector2 local) {
    for (const Shape& shape : s.vehicle) {
        if (Inside(shape, local)) return true;
    }
    return false;
}

// Width and height must be positive, as both scales divide by the height. With a 2:1 picture u
// runs from 0 to 2 while v runs from 0 to 1, so positions given as a share of the width are
// multiplied by the aspect first.
std::shared_ptr<Texture> Paint(const Scenery& s, int width, int height) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    Vector2 sun{s.sun.x * aspect, s.sun.y};
    // The vehicle's unit box, in heights.
    Vector2 box{s.vehicleAt.x * aspect - s.vehicleSize * 0.5f,
                s.vehicleAt.y - s.vehicleSize * 0.5f};
    float inv = 1.0f / static_cast<float>(height);
    for (int y = 0; y < height; ++y) {
        float v = (static_cast<float>(y) + 0.5f) * inv;
        Color sky = Mix(s.skyTop, s.skyBottom, v);
        for (int x = 0; x < width; ++x) {
            float u = (static_cast<float>(x) + 0.5f) * inv;
            Color c = sky;
            if (s.sunRadius > 0.0f) {
                float d = std::hypot(u - sun.x, v - sun.y);
                // The glow is 0.45 strong at the rim and fades with distance: 0.1 heights further
                // out it is about 0.22.
                Color glow =
                    Mix(c, s.sunColor, 0.45f * std::exp(-std::max(0.0f, d - s.sunRadius) * 7.0f));
                // Edges are blended over a pixel, so they stay smooth when the picture is
                // stretched.
                c = Mix(glow, s.sunColor, (s.sunRadius - d) / inv + 0.5f);
            }
            for (const Land& land : s.lands) {
                float top = TopOf(land, u);
                // Coverage in pixels: 0.5 when the edge passes through the pixel's centre, 1 from
                // half a pixel below the edge.
                float cover = (v - top) / inv + 0.5f;
                if (cover <= 0.0f) continue;
                // Darkens with depth, reaching 60% of the colour half a height below the edge.
                Color ground =
                    Mix(land.color,
                        Color(land.color.r * 0.6f, land.color.g * 0.6f, land.color.b * 0.6f),
                        (v - top) * 2.0f);
                // Lit windows in the towers.
                if (land.kind == LandKind::Towers && cover >= 1.0f &&
                    Hash(static_cast<int>(u * 90.0f) * 977 + static_cast<int>(v * 60.0f)) > 0.72f &&
                    std::fmod(u * 90.0f, 1.0f) < 0.5f && std::fmod(v * 60.0f, 1.0f) < 0.5f) {
                    // The row number stays below 60, so multiplying the column by 977 gives each
                    // window its own hash input. Roughly 28% are lit, each filling a quarter of
                    // its cell, and the full cover asked for above keeps them off the blended
                    // edge.
                    ground = Color::Rgb8(255, 214, 120);
                }
                c = Mix(c, ground, cover);
            }
            Vector2 local{(u - box.x) / s.vehicleSize, (v - box.y) / s.vehicleSize};
            // Skips the shape tests for pixels away from the vehicle; the small margin keeps
            // pixels whose centre is just outside the box but whose samples may touch it.
            if (local.x >= -0.05f && local.x <= 1.05f && local.y >= -0.05f && local.y <= 1.05f) {
                // Four looks a pixel, so the vehicle's edges come out smooth.
                int hits = 0;
                for (int k = 0; k < 4; ++k) {
                    // The samples sit a quarter pixel from the centre, one in each quadrant;
                    // dividing by the vehicle's size turns that into box units.
                    Vector2 o{(k % 2 ? 0.25f : -0.25f) * inv / s.vehicleSize,
                              (k / 2 ? 0.25f : -0.25f) * inv / s.vehicleSize};
                    if (InVehicle(s, local + o)) ++hits;
                }
                c = Mix(c, s.vehicleColor, static_cast<float>(hits) / 4.0f);
            }
            size_t at =
                (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
            // Clamped before the cast, because converting an out-of-range float to an integer type
            // is undefined.
            rgba[at] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255.0f);
            rgba[at + 1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255.0f);
            rgba[at + 2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255.0f);
            rgba[at + 3] = 255;
        }
    }
    auto texture = Texture::FromPixels(width, height, std::move(rgba));
    // Keeps filtering at one border from blending in the opposite one.
    texture->SetWrap(WrapMode::Clamp);
    return texture;
}

Shape Poly(std::vector<Vector2> points) { return Shape{std::move(points), {}, 0.0f}; }
Shape Disc(Vector2 centre, float radius) { return Shape{{}, centre, radius}; }

// The vehicles, in their unit boxes.
const std::vector<Shape> kBoat = {
    Poly({{0.0f, 0.55f}, {1.0f, 0.55f}, {0.86f, 0.8f}, {0.1f, 0.8f}}),
    Poly({{0.28f, 0.32f}, {0.62f, 0.32f}, {0.68f, 0.55f}, {0.26f, 0.55f}}),
    Poly({{0.44f, 0.02f}, {0.47f, 0.02f}, {0.47f, 0.32f}, {0.44f, 0.32f}}),
    Poly({{0.47f, 0.04f}, {0.62f, 0.09f}, {0.47f, 0.14f}})};
// The shape lists must stay above kGames, which copies them: statics within a file are initialised
// in the order they are defined.
const std::vector<Shape> kCargoPlane = {
    Poly({{0.0f, 0.42f}, {0.8f, 0.38f}, {1.0f, 0.45f}, {0.82f, 0.52f}, {0.04f, 0.52f}}),
    Poly({{0.34f, 0.45f}, {0.56f, 0.45f}, {0.44f, 0.85f}, {0.34f, 0.85f}}),
    Poly({{0.0f, 0.42f}, {0.1f, 0.42f}, {0.04f, 0.12f}, {0.0f, 0.12f}}),
    Poly({{0.0f, 0.46f}, {0.14f, 0.46f}, {0.06f, 0.6f}, {0.0f, 0.6f}})};
// The wheels reach down to 0.8 of the box. At centre height 0.615 and size 0.24 that is 0.495 +
// 0.192 = 0.687, close to the front band's base of 0.68, so the car stands on the ground.
const std::vector<Shape> kRallyCar = {
    Poly({{0.0f, 0.5f}, {0.06f, 0.42f}, {1.0f, 0.42f}, {1.0f, 0.66f}, {0.0f, 0.66f}}),
    Poly({{0.24f, 0.42f}, {0.34f, 0.2f}, {0.7f, 0.2f}, {0.82f, 0.42f}}),
    Disc({0.22f, 0.68f}, 0.12f), Disc({0.8f, 0.68f}, 0.12f)};
const std::vector<Shape> kCopter = {
    Disc({0.42f, 0.52f}, 0.16f),
    Poly({{0.3f, 0.44f}, {0.62f, 0.44f}, {0.62f, 0.64f}, {0.34f, 0.64f}}),
    Poly({{0.55f, 0.46f}, {1.0f, 0.42f}, {1.0f, 0.48f}, {0.55f, 0.56f}}),
    Poly({{0.05f, 0.26f}, {0.85f, 0.26f}, {0.85f, 0.29f}, {0.05f, 0.29f}}),
    Poly({{0.43f, 0.28f}, {0.47f, 0.28f}, {0.47f, 0.38f}, {0.43f, 0.38f}}),
    Poly({{0.22f, 0.74f}, {0.66f, 0.74f}, {0.66f, 0.77f}, {0.22f, 0.77f}}),
    Poly({{0.32f, 0.62f}, {0.35f, 0.62f}, {0.31f, 0.74f}, {0.28f, 0.74f}}),
    Poly({{0.52f, 0.62f}, {0.55f, 0.62f}, {0.59f, 0.74f}, {0.56f, 0.74f}})};

Color C(int r, int g, int b) { return Color::Rgb8(r, g, b); }

// The publisher's other games: name, line, store id, colour, and the picture's sky (top,
// bottom), sun (where, radius, colour), lands, vehicle (shape, colour, where, size).
// clang-format off
const std::vector<Game> kGames = {
    {"Harbour Patrol", "Race the tide and pull sailors out of the storm.", "com.Vornalis.HarbourPatrol", C(0, 150, 170),
     {C(40, 58, 120), C(250, 150, 92), {0.24f, 0.56f}, 0.12f, C(255, 222, 150),
      {{LandKind::Hills, C(92, 78, 120), 0.62f, 0.07f, 3.0f, 0.4f}, {LandKind::Waves, C(28, 78, 122), 0.69f, 0.008f, 4.0f, 0.0f}},
      kBoat, C(26, 24, 36), {0.7f, 0.6f}, 0.3f}},
    {"Skyline Cargo", "Fly night freight between the towers of the city.", "com.Vornalis.SkylineCargo", C(245, 130, 30),
     {C(8, 12, 38), C(70, 52, 116), {0.82f, 0.22f}, 0.07f, C(240, 238, 220),
      {{LandKind::Towers, C(30, 28, 52), 0.62f, 0.36f, 5.0f, 0.3f}, {LandKind::Hills, C(18, 16, 30), 0.9f, 0.01f, 2.0f, 0.0f}},
      kCargoPlane, C(232, 232, 242), {0.42f, 0.3f}, 0.34f}},
    {"Canyon Rally", "Drift through red canyons against the clock.", "com.Vornalis.CanyonRally", C(220, 60, 40),
     {C(70, 140, 222), C(250, 212, 160), {0.72f, 0.24f}, 0.09f, C(255, 250, 222),
      {{LandKind::Mesas, C(176, 84, 52), 0.56f, 0.2f, 1.4f, 0.2f}, {LandKind::Hills, C(214, 152, 92), 0.68f, 0.02f, 2.0f, 1.0f}},
      kRallyCar, C(40, 30, 32), {0.36f, 0.615f}, 0.24f}},
    {"Rescue Copter", "Lift the climbers off the peaks before the storm breaks.", "com.Vornalis.RescueCopter", C(40, 170, 90),
     {C(88, 118, 170), C(204, 216, 232), {}, 0.0f, {},
      {{LandKind::Hills, C(104, 112, 134), 0.55f, 0.26f, 3.2f, 0.7f}, {LandKind::Hills, C(58, 92, 80), 0.8f, 0.07f, 2.2f, 2.0f}},
      kCopter, C(34, 38, 44), {0.62f, 0.34f}, 0.3f}},
};
// clang-format on

std::string StoreLink(const char* storeId) {
    // The id is appended without escaping, so it must hold only characters that may stand in a
    // query.
    return "https://" + std::string(build::StoreHost()) + std::string(build::kStoreDetailsPath) +
           "?" + std::string(build::kIdQuery) + "=" + storeId;
}

}  // namespace

// Reads kGames, so it mustn't be called from another file's static initialiser, which may run
// first.
std::vector<AdCreative> PublisherCreatives() {
    std::vector<AdCreative> out;
    for (const Game& g : kGames) {
        AdCreative c;
        c.title = g.title;
        c.tagline = g.tagline;
        c.link = StoreLink(g.storeId);
        c.accent = g.accent;
        // Captures its own copy of the scenery, so the callback doesn't depend on the table row.
        // Each call paints a new texture; nothing is cached here.
        c.paint = [scenery = g.scenery](int width, int height) {
            return Paint(scenery, width, height);
        };
        out.push_back(std::move(c));
    }
    return out;
}

}  // namespace bv::ads
