#include "scenes/aircraft_meshes.h"

#include <array>

#include "platform/math/matrix.h"
#include "platform/render/mesh_builders.h"

namespace bv::scenes {
namespace {

/// One aircraft's design: proportions, livery and the features that set it apart.
struct Design {
    Color body;
    Color accent;
    Color wing;
    float length;    // fuselage, nose to tail
    float radius;    // fuselage half height
    float span;      // wing tip to tip
    float chord;     // wing depth
    int props;       // 0 (jet), 2 or 4
    bool highWing;   // wing on top of the fuselage
    bool floats;     // seaplane floats instead of wheels
    bool biplane;    // a second wing above
    bool delta;      // swept delta wing of a fighter
    bool tTail;      // stabiliser on top of the fin
    int jetEngines;  // pods under the wings (0, 2 or 4) or 1 in the tail
    float mass;
};

constexpr Color kGlass = Color::Rgb8(60, 90, 120);
constexpr Color kDark = Color::Rgb8(40, 40, 44);
constexpr Color kHub = Color::Rgb8(200, 200, 204);

const std::array<Design, kAircraftCount> kDesigns = {{
    // 0 Trainer: a yellow high-wing twin.
    {Color::Rgb8(246, 200, 40), Color::Rgb8(30, 60, 140), Color::Rgb8(246, 200, 40), 8.0f, 0.7f,
     11.0f, 1.8f, 2, true, false, false, false, false, 0, 900.0f},
    // 1 Skyhawk: a red and white low-wing twin.
    {Color::Rgb8(236, 236, 240), Color::Rgb8(200, 40, 40), Color::Rgb8(200, 40, 40), 9.0f, 0.75f,
     12.0f, 2.0f, 2, false, false, false, false, false, 0, 1100.0f},
    // 2 Seaplane: a green high-wing twin on floats.
    {Color::Rgb8(60, 150, 110), Color::Rgb8(240, 240, 230), Color::Rgb8(240, 240, 230), 9.0f, 0.75f,
     13.0f, 2.0f, 2, true, true, false, false, false, 0, 1200.0f},
    // 3 Sport jet: a sleek blue single-engine jet with the engine in the tail.
    {Color::Rgb8(40, 110, 200), Color::Rgb8(240, 240, 240), Color::Rgb8(40, 110, 200), 10.0f, 0.7f,
     9.0f, 2.4f, 0, false, false, false, false, false, 1, 1300.0f},
    // 4 Cargo: a big grey four-prop high-wing freighter with a T-tail.
    {Color::Rgb8(150, 156, 164), Color::Rgb8(230, 120, 30), Color::Rgb8(150, 156, 164), 13.0f, 1.2f,
     18.0f, 2.8f, 4, true, false, false, false, true, 0, 3000.0f},
    // 5 Aerobat: an orange twin-prop biplane.
    {Color::Rgb8(240, 120, 30), Color::Rgb8(250, 250, 250), Color::Rgb8(250, 250, 250), 7.5f, 0.7f,
     10.0f, 1.6f, 2, false, false, true, false, false, 0, 900.0f},
    // 6 Business jet: white with a gold stripe, two pods, T-tail.
    {Color::Rgb8(244, 244, 246), Color::Rgb8(200, 160, 60), Color::Rgb8(220, 220, 226), 12.0f,
     0.85f, 12.0f, 2.4f, 0, false, false, false, false, true, 2, 2200.0f},
    // 7 Fighter: a dark grey delta-wing jet.
    {Color::Rgb8(90, 96, 104), Color::Rgb8(200, 40, 40), Color::Rgb8(90, 96, 104), 11.0f, 0.7f,
     8.0f, 5.0f, 0, false, false, false, true, false, 1, 1800.0f},
    // 8 Airliner: the president's four-engine jet, white and blue.
    {Color::Rgb8(248, 248, 250), Color::Rgb8(30, 70, 150), Color::Rgb8(210, 214, 220), 15.0f, 1.2f,
     16.0f, 3.0f, 0, false, false, false, false, false, 4, 4000.0f},
    // 9 Patrol: a navy four-prop turboprop with a low wing.
    {Color::Rgb8(40, 56, 90), Color::Rgb8(240, 200, 40), Color::Rgb8(40, 56, 90), 12.0f, 1.0f,
     16.0f, 2.4f, 4, false, false, false, false, false, 0, 2600.0f},
}};

class Parts {
public:
    Parts()
        : box_(MeshBuilders::Box()),
          cylinder_(MeshBuilders::Cylinder(0.5f, 1.0f, 8)),
          cone_(MeshBuilders::Cone(0.5f, 1.0f, 8)),
          wedge_(MeshBuilders::Wedge()) {}

    void Box(Vector3 at, Vector3 size, Color c, Vector3 euler = {}) {
        Add(box_.get(), at, size, c, euler);
    }
    /// A cylinder lying along Z.
    void Tube(Vector3 at, float radius, float length, Color c) {
        Add(cylinder_.get(), at, {radius * 2.0f, length, radius * 2.0f}, c, {90.0f, 0.0f, 0.0f});
    }
    /// A cone along Z, tip forward (+1) or back (-1).
    void Nose(Vector3 at, float radius, float length, Color c, float dir) {
        Add(cone_.get(), at, {radius * 2.0f, length, radius * 2.0f}, c, {dir * 90.0f, 0.0f, 0.0f});
    }
    void Wedge(Vector3 at, Vector3 size, Color c, Vector3 euler = {}) {
        Add(wedge_.get(), at, size, c, euler);
    }

    std::shared_ptr<Mesh> Merge() const {
        return MeshBuilders::Faceted(*MeshBuilders::Merge(parts_));
    }

private:
    void Add(const Mesh* m, Vector3 at, Vector3 size, Color c, Vector3 euler) {
        parts_.push_back({m, Matrix4x4::TRS(at, Quaternion::Euler(euler), size), c});
    }
    std::shared_ptr<Mesh> box_, cylinder_, cone_, wedge_;
    std::vector<MergePart> parts_;
};

AircraftLook Build(const Design& d) {
    Parts p;
    AircraftLook look;
    const float y = 0.2f;  // fuselage axis height
    const float half = d.length * 0.5f;
    p.Tube({0.0f, y, 0.0f}, d.radius, d.length * 0.7f, d.body);
    p.Nose({0.0f, y, half * 0.7f + d.length * 0.1f}, d.radius, d.length * 0.2f,
           d.props ? d.accent : d.body, 1.0f);
    p.Nose({0.0f, y + d.radius * 0.2f, -half * 0.7f - d.length * 0.1f}, d.radius * 0.8f,
           d.length * 0.2f, d.body, -1.0f);
    // Cheat line along the fuselage and the cockpit glazing.
    p.Box({0.0f, y, 0.0f}, {d.radius * 2.04f, d.radius * 0.25f, d.length * 0.7f}, d.accent);
    p.Box({0.0f, y + d.radius * 0.75f, half * 0.45f},
          {d.radius * 1.2f, d.radius * 0.6f, d.length * 0.14f}, kGlass);

    // Wings.
    float wingY = d.highWing ? y + d.radius * 0.95f : y - d.radius * 0.6f;
    float wingZ = d.delta ? -half * 0.25f : half * 0.1f;
    if (d.delta) {
        for (float s : {-1.0f, 1.0f}) {
            p.Wedge({s * d.span * 0.25f, wingY, wingZ}, {0.2f, d.span * 0.5f, d.chord}, d.wing,
                    {0.0f, 0.0f, s * 90.0f});
        }
    } else {
        p.Box({0.0f, wingY, wingZ}, {d.span, 0.22f, d.chord}, d.wing);
        for (float s : {-1.0f, 1.0f})
            p.Box({s * d.span * 0.5f, wingY, wingZ}, {0.3f, 0.3f, d.chord * 1.02f}, d.accent);
        if (d.biplane) {
            p.Box({0.0f, wingY + 2.0f, wingZ + 0.3f}, {d.span * 0.95f, 0.2f, d.chord}, d.wing);
            for (float s : {-1.0f, 1.0f})
                p.Box({s * d.span * 0.35f, wingY + 1.0f, wingZ + 0.15f}, {0.12f, 2.0f, 0.12f},
                      kDark);
        }
        if (d.highWing) {
            for (float s : {-1.0f, 1.0f}) {
                p.Box({s * d.span * 0.18f, y, wingZ}, {0.1f, d.radius * 1.9f, 0.1f}, kDark,
                      {0.0f, 0.0f, s * 35.0f});
            }
        }
    }
    look.smokeLeft = {-d.span * 0.5f, wingY, wingZ - d.chord * 0.5f};
    look.smokeRight = {d.span * 0.5f, wingY, wingZ - d.chord * 0.5f};

    // Tail: fin and stabiliser.
    float tailZ = -half * 0.85f;
    float finH = d.radius * 2.6f;
    p.Box({0.0f, y + d.radius + finH * 0.5f, tailZ}, {0.2f, finH, d.length * 0.14f}, d.body);
    p.Box({0.0f, y + d.radius + finH * 0.75f, tailZ}, {0.22f, finH * 0.2f, d.length * 0.1f},
          d.accent);
    float stabY = d.tTail ? y + d.radius + finH : y + d.radius * 0.3f;
    p.Box({0.0f, stabY, tailZ - 0.2f}, {d.span * (d.delta ? 0.45f : 0.36f), 0.16f, d.length * 0.1f},
          d.wing);

    // Engines.
    if (d.props > 0) {
        std::vector<float> xs = d.props == 2 ? std::vector<float>{-0.28f, 0.28f}
                                             : std::vector<float>{-0.38f, -0.2f, 0.2f, 0.38f};
        for (float fx : xs) {
            Vector3 at{fx * d.span, wingY - 0.15f, wingZ + d.chord * 0.4f};
            p.Tube(at, 0.38f, d.chord * 1.1f, d.body);
            p.Nose(at + Vector3(0.0f, 0.0f, d.chord * 0.55f + 0.2f), 0.3f, 0.5f, kHub, 1.0f);
            look.hubs.push_back(at + Vector3(0.0f, 0.0f, d.chord * 0.55f + 0.35f));
        }
    }
    if (d.jetEngines == 1) {
        p.Tube({0.0f, y, -half * 0.92f}, d.radius * 0.6f, 1.2f, kDark);
        look.smokeLeft = look.smokeRight = {0.0f, y, -half - 0.5f};
    } else if (d.jetEngines > 1) {
        std::vector<float> xs = d.jetEngines == 2 ? std::vector<float>{-0.22f, 0.22f}
                                                  : std::vector<float>{-0.36f, -0.2f, 0.2f, 0.36f};
        for (float fx : xs) {
            Vector3 at{fx * d.span, wingY - 0.55f, wingZ + 0.5f};
            p.Tube(at, 0.45f, 2.6f, d.body);
            p.Tube(at + Vector3(0.0f, 0.0f, 1.35f), 0.38f, 0.1f, kDark);
        }
        look.smokeLeft = {xs.front() * d.span, wingY - 0.55f, wingZ - 1.0f};
        look.smokeRight = {xs.back() * d.span, wingY - 0.55f, wingZ - 1.0f};
    }

    // Undercarriage: floats for the seaplane, otherwise wheels under the nose and the wings.
    if (d.floats) {
        for (float s : {-1.0f, 1.0f}) {
            p.Box({s * 1.5f, -1.05f, 0.3f}, {0.6f, 0.5f, d.length * 0.6f}, d.accent);
            p.Box({s * 1.5f, -0.5f, 0.3f}, {0.1f, 0.8f, 0.1f}, kDark);
        }
    } else {
        const Vector3 wheels[] = {{0.0f, -1.1f, 2.0f}, {-1.5f, -1.1f, -0.5f}, {1.5f, -1.1f, -0.5f}};
        for (Vector3 w : wheels) {
            p.Box(w, {0.25f, 0.6f, 0.6f}, kDark);
            p.Box(w + Vector3(0.0f, 0.5f, 0.0f), {0.1f, 0.8f, 0.1f}, kDark);
        }
    }
    look.body = p.Merge();

    Parts blade;
    blade.Box({0.0f, 0.0f, 0.0f}, {0.22f, 2.4f, 0.06f}, kDark);
    blade.Box({0.0f, 0.0f, 0.0f}, {2.4f, 0.22f, 0.06f}, kDark);
    look.propeller = blade.Merge();

    // Colliders a little inside the drawn shape, so a glancing touch is not a crash.
    look.fuselage = {std::min(1.6f, d.radius * 2.0f), std::min(1.2f, d.radius * 1.6f),
                     d.length * 0.85f};
    look.wing = {d.span * 0.9f, 0.25f, d.chord};
    look.mass = d.mass;
    return look;
}

}  // namespace

const AircraftLook& LookOf(int index) {
    static const std::array<AircraftLook, kAircraftCount> looks = [] {
        std::array<AircraftLook, kAircraftCount> all;
        for (int i = 0; i < kAircraftCount; ++i)
            all[static_cast<size_t>(i)] = Build(kDesigns[static_cast<size_t>(i)]);
        return all;
    }();
    return looks[static_cast<size_t>(std::clamp(index, 0, kAircraftCount - 1))];
}

}  // namespace bv::scenes
