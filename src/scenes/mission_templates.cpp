/*
 * Turns a route description into a template, a function that builds the level's object tree when
 * it is called. The root holds MissionData and the spawn point; a route with rings gets a
 * CheckPoint chain of them in flying order, closed by a pad, a finish or a task zone, and a route
 * without rings gets a lone pad. Chain members after the first are built inactive, and MissionData
 * keeps the pointer to the chain. Meshes and materials come from one shared set, while the tags,
 * triggers and small components are added object by object.
 */
#include "scenes/mission_templates.h"

#include <cmath>
#include <string>

#include "cutscenes/actvie_cam.h"
#include "cutscenes/flood_trigger.h"
#include "cutscenes/look.h"
#include "mission/check_point.h"
#include "mission/disapear_ring.h"
#include "mission/flight_checkpoint.h"
#include "mission/game_manager.h"
#include "mission/gate_events.h"
#include "mission/mission_data.h"
#include "mission/mission_names.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builders.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "scenes/aircraft_templates.h"
#include "scenes/ui_kit.h"
#include "state/layers.h"
#include "state/level_table.h"

namespace bv::scenes {
namespace {

constexpr Color kRingColor = Color::Rgb8(255, 176, 32);
constexpr Color kGateOuter = Color::Rgb8(40, 150, 255);
constexpr Color kGateInner = Color::Rgb8(120, 240, 255);
constexpr Color kPadColor = Color::Rgb8(60, 230, 90, 200);
constexpr Color kZoneColor = Color::Rgb8(255, 120, 40, 110);
constexpr Color kFinishColor = Color::Rgb8(240, 40, 60);
/// The zone camera: how far out from the zone's middle (a share of its radius) and how far
/// above the task height it stands, looking down on the aircraft over the zone; its lens,
/// and the part of the screen it fills (over the main picture).
constexpr float kZoneCameraStandOff = 0.5f;  // of the zone's radius
constexpr float kZoneCameraRise = 160.0f;
constexpr float kZoneCameraFieldOfView = 22.0f;
constexpr float kZoneCameraDepth = 5.0f;
/// Under the banner and left of the game speeds: over the sky, clear of the HUD.
constexpr Rect kZoneCameraRect{0.45f, 0.57f, 0.23f, 0.21f};
constexpr float kZoneFrameWidth = 8.0f;
constexpr int kZoneFrameOrder = 1;

// The same mesh and material pointers go to every renderer built here, so a ring that must change
// colour alone needs a material of its own.
struct Looks {
    std::shared_ptr<Mesh> ring = MeshBuilders::Torus(kRingRadius, 1.6f, 32, 8);
    std::shared_ptr<Mesh> gateOuter = MeshBuilders::Torus(kRingRadius + 5.0f, 1.4f, 32, 6);
    std::shared_ptr<Mesh> gateInner = MeshBuilders::Torus(kRingRadius, 1.0f, 32, 6);
    std::shared_ptr<Mesh> finish = MeshBuilders::Torus(44.0f, 2.5f, 36, 8);
    std::shared_ptr<Mesh> box = MeshBuilders::Box();
    std::shared_ptr<Mesh> column = MeshBuilders::Cylinder(1.0f, 1.0f, 24);
    std::shared_ptr<Material> ringMaterial = Material::Create(ShaderKind::Unlit, kRingColor);
    std::shared_ptr<Material> outerMaterial = Material::Create(ShaderKind::Unlit, kGateOuter);
    std::shared_ptr<Material> innerMaterial = Material::Create(ShaderKind::Unlit, kGateInner);
    std::shared_ptr<Material> padMaterial = Material::Create(ShaderKind::Transparent, kPadColor);
    std::shared_ptr<Material> zoneMaterial = Material::Create(ShaderKind::Transparent, kZoneColor);
    std::shared_ptr<Material> finishMaterial = Material::Create(ShaderKind::Unlit, kFinishColor);
};

const Looks& Look() {
    static const Looks looks;
    return looks;
}

GameObject* Visual(std::string name, GameObject* parent, const std::shared_ptr<Mesh>& mesh,
                   const std::shared_ptr<Material>& material, Vector3 at = {},
                   Vector3 scale = Vector3::One()) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    go->GetTransform().SetLocalPosition(at);
    go->GetTransform().SetLocalScale(scale);
    auto* r = go->AddComponent<MeshRenderer>(mesh, material);
    r->SetCastShadows(false);
    return go;
}

BoxCollider* Trigger(GameObject* go, Vector3 size, Vector3 center = {}) {
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetCenter(center);
    box->SetIsTrigger(true);
    return box;
}

// Degrees from +z toward +x, with height ignored: from (0, 0, 0) to (100, 0, 0) is atan2(100, 0),
// or 90. Points straight above each other give 0.
float HeadingOf(Vector3 from, Vector3 to) {
    return std::atan2(to.x - from.x, to.z - from.z) * kRad2Deg;
}

/// The point a ring is flown toward from and away to: lift-off before the first ring, the
/// target after the last.
Vector3 RoutePoint(const RouteSpec& route, int index) {
    const WorldLayout& world = WorldLayout::City();
    if (index < 0)
        return world.End(route.spawn.runway, route.spawn.heading).At(route.spawn.along + 400.0f);
    if (index < static_cast<int>(route.rings.size()))
        return route.rings[static_cast<size_t>(index)].position;
    // Reached only when index is at or past the ring count. A pad is aimed at by its runway
    // threshold; the other targets take FinishPoint.
    if (route.target == RouteTarget::Pad) return route.PadEnd(world).Threshold();
    return route.FinishPoint(world);
}

GameObject* MakeRing(const RouteSpec& route, int index, GameObject* parent) {
    const RingSpec& at = route.rings[static_cast<size_t>(index)];
    GameObject* ring = GameObject::Create(RingName(at, index), parent);
    // Face along the line from the point before to the point after, so the ring is square
    // to the way it is flown.
    float heading = HeadingOf(RoutePoint(route, index - 1), RoutePoint(route, index + 1));
    ring->GetTransform().SetPositionAndRotation(at.position,
                                                Quaternion::Euler(0.0f, heading, 0.0f));
    const Looks& look = Look();
    if (!at.gate) {
        ring->SetTag(mission::kRingTag);
        auto* r = ring->AddComponent<MeshRenderer>(look.ring, look.ringMaterial);
        r->SetCastShadows(false);
        // A square box, 56 by 56 and 6 deep, round a circular opening of radius 28. Its corners
        // lie about 39.6 from the middle, so a pass just outside the ring near a corner still
        // enters the trigger.
        Trigger(ring, {kRingRadius * 2.0f, kRingRadius * 2.0f, 6.0f});
        ring->AddComponent<disapearRing>();
        return ring;
    }
    auto* gate = ring->AddComponent<FlightCheckpoint>();
    // Ids count from 1 and plain rings use up numbers too: a gate that follows one plain ring gets
    // 2.
    gate->Id = index + 1;
    GameObject* outer = Visual("Outer Ring", ring, look.gateOuter, look.outerMaterial);
    GameObject* inner = Visual("Inner Ring", ring, look.gateInner, look.innerMaterial);
    gate->OuterRing = &outer->GetTransform();
    gate->InnerRing = &inner->GetTransform();
    gate->SetNextState(true);
    // For a gate the tag and trigger sit on this child, not on the ring itself, so the object that
    // is hit is not the one holding the FlightCheckpoint. GateEvents carries the pointer across.
    GameObject* trigger = GameObject::Create("Gate Trigger", ring);
    trigger->SetTag(mission::kRingTag);
    Trigger(trigger, {kRingRadius * 2.0f, kRingRadius * 2.0f, 6.0f});
    auto* closes = trigger->AddComponent<GateEvents>();
    closes->gate = gate;
    closes->onTrigger = true;
    auto* opens = ring->AddComponent<GateEvents>();
    opens->gate = gate;
    return ring;
}

GameObject* MakePad(const RouteSpec& route, GameObject* parent, std::string name) {
    const WorldLayout& world = WorldLayout::City();
    RunwayEnd end = route.PadEnd(world);
    float start = route.PadStart(), stop = route.PadStop(world);
    float length = stop - start;
    GameObject* pad = GameObject::Create(std::move(name), parent);
    pad->SetTag(mission::kPadTag);
    // The origin goes to the middle of the pad, so the parts below are placed at plus or minus
    // half the length. With start 300 and stop 900 the origin lies 600 along the runway and the
    // touchdown end at local z -300.
    Vector3 mid = end.At((start + stop) * 0.5f);
    pad->GetTransform().SetPositionAndRotation(mid, Quaternion::Euler(0.0f, end.heading, 0.0f));
    float width = end.runway->width;
    // Twelve high and centred 5 above the origin, so it spans from 1 below the paving to 11 above
    // and takes in an aircraft standing on its wheels.
    Trigger(pad, {width, kPadTriggerHeight * 2.0f, length}, {0.0f, kPadTriggerHeight - 1.0f, 0.0f});
    // A glowing frame on the paving and a light column at the touchdown end.
    const Looks& look = Look();
    for (float side : {-0.5f, 0.5f}) {
        Visual("Edge", pad, look.box, look.padMaterial, {side * width, 0.2f, 0.0f},
               {1.5f, 0.3f, length});
        Visual("End", pad, look.box, look.padMaterial, {0.0f, 0.2f, side * length},
               {width, 0.3f, 1.5f});
    }
    // Five chevrons, at -0.4, -0.2, 0, 0.2 and 0.4 of the length. The bound is 0.41 because adding
    // 0.2f repeatedly may land slightly above 0.4, which would drop the last one.
    for (float a = -0.4f; a <= 0.41f; a += 0.2f) {
        Visual("Chevron", pad, look.box, look.padMaterial, {0.0f, 0.25f, a * length},
               {width * 0.6f, 0.2f, 4.0f});
    }
    Visual("Beacon", pad, look.column, look.padMaterial, {0.0f, 60.0f, -length * 0.5f},
           {4.0f, 120.0f, 4.0f});
    return pad;
}

GameObject* MakeFinish(const RouteSpec& route, GameObject* parent) {
    GameObject* finish = GameObject::Create(std::string(mission::kLastMember), parent);
    finish->SetTag(mission::kEndPointTag);
    finish->GetTransform().SetPositionAndRotation(route.endPoint,
                                                  Quaternion::Euler(0.0f, route.endHeading, 0.0f));
    const Looks& look = Look();
    Visual("Finish Ring", finish, look.finish, look.finishMaterial);
    // Twice the 44 radius of the finish mesh; change both together, or the visible ring and the
    // area that counts will differ.
    Trigger(finish, {88.0f, 88.0f, 12.0f});
    return finish;
}

/// The zone's own view, shown while the aircraft is over it: a picture over the sky from
/// high up beside the zone, turned to keep the aircraft in frame.
GameObject* ZoneCamera(const RouteSpec& route, GameObject* zone) {
    GameObject* go = GameObject::Create("Zone Camera", zone);
    // Used on both x and z, so the level distance from the middle is 1.41 times this: a radius of
    // 200 gives 100 here and a camera about 141 out.
    const float back = route.zoneRadius * kZoneCameraStandOff;
    go->GetTransform().SetLocalPosition({back, kTaskHeight + kZoneCameraRise, -back});
    auto* cam = go->AddComponent<Camera>();
    cam->SetDepth(kZoneCameraDepth);
    cam->SetFieldOfView(kZoneCameraFieldOfView);
    cam->SetNearClipPlane(1.0f);
    cam->SetFarClipPlane(4000.0f);
    cam->SetViewportRect(kZoneCameraRect);
    cam->SetClearFlags(CameraClearFlags::Skybox);
    cam->SetCullingMask((1u << layers::kDefault) | layers::kDetailMask);
    go->GetTransform().LookAt(route.zoneCentre);
    // This names the component type. Other builders here have a local variable called look, which
    // would hide the type inside them.
    go->AddComponent<look>();
    // A frame round the picture, shown and hidden with the camera.
    GameObject* canvas = ui::MakeCanvas("Zone View", kZoneFrameOrder, go);
    GameObject* frame = GameObject::Create("Zone View Frame", canvas);
    auto* rt = frame->AddComponent<RectTransform>();
    rt->SetAnchors(
        {kZoneCameraRect.x, kZoneCameraRect.y},
        {kZoneCameraRect.x + kZoneCameraRect.width, kZoneCameraRect.y + kZoneCameraRect.height});
    rt->SetSizeDelta({kZoneFrameWidth * 2.0f, kZoneFrameWidth * 2.0f});
    auto* image = frame->AddComponent<Image>();
    image->SetColor(ui::palette::kPanel);
    image->SetFrameWidth(kZoneFrameWidth);
    image->SetRaycastTarget(false);
    go->SetActive(false);
    return go;
}

/// The end of a cargo or rescue route. Cargo levels drop the box in a flood zone (its
/// button is the drop button, tagged "flood_btn"); rescue levels release the water in a
/// rescue zone (the save button, "save_btn"). Both show the zone's camera while the
/// aircraft is inside.
GameObject* MakeZone(const RouteSpec& route, GameObject* parent) {
    GameObject* zone = GameObject::Create(std::string(mission::kLastMember), parent);
    zone->SetTag(kTaskZoneTag);
    // SenseZonesOnly makes the sensor layer ignore every layer but this one, so a zone left on
    // another layer would not be noticed by objects on the sensor layer.
    zone->SetLayer(layers::kZones);
    zone->GetTransform().SetPosition(route.zoneCentre);
    float r = route.zoneRadius;
    const Looks& look = Look();
    Visual("Zone Column", zone, look.column, look.zoneMaterial, {0.0f, 90.0f, 0.0f},
           {r, 180.0f, r});
    Trigger(zone, {r * 2.0f, 200.0f, r * 2.0f}, {0.0f, 100.0f, 0.0f});
    GameObject* camera = ZoneCamera(route, zone);
    // Any level kind other than Rescue takes the flood_trigger branch, so a new kind that ends in
    // a zone needs its own test here.
    if (levels::Is(route.level, levels::Kind::Rescue)) {
        zone->AddComponent<actvie_cam>()->cam = camera;
    } else {
        zone->AddComponent<flood_trigger>()->cam = camera;
    }
    return zone;
}

// Call only when route.opponent is set, as it is dereferenced unchecked.
GameObject* MakeOpponent(const RouteSpec& route, GameObject* root) {
    const OpponentSpec& opponent = *route.opponent;
    GameObject* waypoints = GameObject::Create("AI Waypoints", root);
    std::vector<Ref<Transform>> points;
    int n = 0;
    for (Vector3 p : route.AiWaypoints()) {
        GameObject* w = GameObject::Create("Waypoint " + std::to_string(++n), waypoints);
        w->GetTransform().SetPosition(p);
        // These are references to the transforms, not copies of the positions, so the waypoint
        // objects must stay alive while the aircraft follows them. Both hang under the mission
        // root.
        points.emplace_back(&w->GetTransform());
    }
    GameObject* ai =
        GameObject::Instantiate(AiAircraft(opponent.aircraft, std::move(points)), root);
    ai->GetTransform().SetPositionAndRotation(opponent.start + Vector3(0.0f, kSpawnHeight, 0.0f),
                                              Quaternion::Euler(0.0f, opponent.heading, 0.0f));
    return ai;
}

}  // namespace

Template MissionTemplate(const RouteSpec& route) {
    // Captures the route by value, because the template may run after the caller's RouteSpec has
    // gone.
    return [route]() -> GameObject* {
        const WorldLayout& world = WorldLayout::City();
        GameObject* root = GameObject::Create("Mission " + std::to_string(route.level));
        auto* data = root->AddComponent<MissionData>();
        GameObject* spawn = GameObject::Create("Spawn Point", root);
        spawn->GetTransform().SetPositionAndRotation(
            route.SpawnPosition(world) + Vector3(0.0f, kSpawnHeight, 0.0f),
            Quaternion::Euler(0.0f, route.spawn.heading, 0.0f));
        data->Position = &spawn->GetTransform();
        // Without rings no chain is made and data->checkPointObj keeps its default, so its readers
        // must allow for a mission without one.
        if (route.rings.empty()) {
            MakePad(route, root, "Landing Pad");
        } else {
            GameObject* chainObject = GameObject::Create("CheckPoints", root);
            auto* chain = chainObject->AddComponent<CheckPoint>();
            for (int i = 0; i < static_cast<int>(route.rings.size()); ++i) {
                // Order matters: entry i is ring i and the target is added after the loop, so
                // three rings give entries 0 to 3 with the target at 3.
                chain->checkPointObjects.emplace_back(MakeRing(route, i, chainObject));
            }
            GameObject* last = nullptr;
            // A new target kind needs a case of its own; otherwise last stays null and reaches the
            // loop below, which dereferences it.
            switch (route.target) {
                case RouteTarget::Pad:
                    last = MakePad(route, chainObject, std::string(mission::kLastMember));
                    break;
                case RouteTarget::EndPoint:
                    last = MakeFinish(route, chainObject);
                    break;
                case RouteTarget::TaskZone:
                    last = MakeZone(route, chainObject);
                    break;
            }
            chain->checkPointObjects.emplace_back(last);
            // Only the first ring shows from the start; the chain reveals the rest.
            for (size_t i = 1; i < chain->checkPointObjects.size(); ++i)
                chain->checkPointObjects[i]->SetActive(false);
            data->checkPointObj = chain;
        }
        if (route.opponent) MakeOpponent(route, root);
        return root;
    };
}

std::vector<Template> MissionTemplates() {
    std::vector<Template> all;
    // Entries keep the order of AllRoutes, so that list has to run by level from 1 for entry level
    // - 1 to hold.
    for (const RouteSpec& r : AllRoutes()) all.push_back(MissionTemplate(r));
    return all;
}

}  // namespace bv::scenes
