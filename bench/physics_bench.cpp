// One physics step of a city: 1,000 buildings, 50 checkpoint rings and 5 aircraft flying down
// the streets through the rings. Measured through our layer and, in the same run, as a bare
// Bullet world holding the same shapes, so the cost of the layer shows as the difference.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace {

using namespace bv;

constexpr int kGrid = 32;  // 32 x 32 blocks, 24 of them left empty: 1,000 buildings
constexpr int kBuildings = 1000;
constexpr float kBlock = 40.0f;
constexpr float kBuildingWidth = 20.0f;
// With LaneX the lanes lie at x = 140, 380, 620, 860 and 1100, inside the city, whose last row of
// buildings stands at x = 1240.
constexpr int kLanes = 5;
constexpr int kRingsPerLane = 10;
constexpr float kCityLength = kGrid * kBlock;
constexpr float kFlightHeight = 15.0f;
// At 50 units a second and 0.02 s a step, a plane moves 1 unit per step. A plane 5 long and a ring
// 1 deep overlap for 6 units of travel, so a plane cannot jump over a ring between two steps.
constexpr float kSpeed = 50.0f;
constexpr float kStep = 0.02f;

// Size holds full extents; the bare Bullet world halves them where it makes its shapes.
struct Building {
    Vector3 centre;
    Vector3 size;
};

// Uses no random numbers, so the layer's world and the bare one get the same city. Both loops test
// the count: 31 full rows give 992 buildings, the last row adds 8, and its other 24 blocks are the
// empty ones.
std::vector<Building> Buildings() {
    std::vector<Building> out;
    for (int i = 0; i < kGrid && static_cast<int>(out.size()) < kBuildings; ++i) {
        for (int j = 0; j < kGrid && static_cast<int>(out.size()) < kBuildings; ++j) {
            // Heights run from 10 to 59. Block (2, 3) gives (14 + 39) % 50 = 3, so a height of 13;
            // its centre at 6.5 puts the base on y = 0.
            float height = 10.0f + static_cast<float>((i * 7 + j * 13) % 50);
            out.push_back({{i * kBlock, height * 0.5f, j * kBlock},
                           {kBuildingWidth, height, kBuildingWidth}});
        }
    }
    return out;
}

// The streets run along Z halfway between two rows of buildings.
float LaneX(int lane) { return (lane * 6 + 3) * kBlock + kBlock * 0.5f; }

Vector3 RingPosition(int lane, int ring) {
    // Each ring stands in the middle of its 128-unit section: ring 0 at z = 64, ring 9 at z =
    // 1216. That keeps both ends of the lane free, so a plane sent back to the start does not land
    // inside a ring.
    return {LaneX(lane), kFlightHeight, (ring + 0.5f) * kCityLength / kRingsPerLane};
}

// Full extents again. The gap between two rows is 20 wide, so a ring leaves 5 on each side and a
// plane in its lane meets no building.
const Vector3 kRingSize{10.0f, 10.0f, 1.0f};
const Vector3 kPlaneSize{4.0f, 1.5f, 5.0f};

class RingCounter : public Behaviour {
public:
    void OnTriggerEnter(Collider&) override { ++passes; }
    int passes = 0;
};

// Builds the city through components, lets one untimed frame run, then calls the physics world's
// step directly, so the timing leaves out the rest of the engine's frame.
void BM_PhysicsStepCity(benchmark::State& state) {
    Engine engine;
    for (const Building& b : Buildings()) {
        GameObject* go = GameObject::Create("building");
        go->GetTransform().SetPosition(b.centre);
        go->AddComponent<BoxCollider>()->SetSize(b.size);
    }
    std::vector<RingCounter*> counters;
    for (int lane = 0; lane < kLanes; ++lane) {
        for (int r = 0; r < kRingsPerLane; ++r) {
            GameObject* go = GameObject::Create("ring");
            go->SetTag("ring");
            go->GetTransform().SetPosition(RingPosition(lane, r));
            auto* box = go->AddComponent<BoxCollider>();
            box->SetSize(kRingSize);
            box->SetIsTrigger(true);
            counters.push_back(go->AddComponent<RingCounter>());
        }
    }
    std::vector<Rigidbody*> planes;
    for (int lane = 0; lane < kLanes; ++lane) {
        GameObject* go = GameObject::Create("plane");
        go->SetTag("plane");
        go->GetTransform().SetPosition({LaneX(lane), kFlightHeight, 0.0f});
        go->AddComponent<BoxCollider>()->SetSize(kPlaneSize);
        auto* rb = go->AddComponent<Rigidbody>();
        // Nothing here provides lift, so without this the planes would sink out of the rings. The
        // bare world turns gravity off as a whole instead.
        rb->SetUseGravity(false);
        rb->SetVelocity({0.0f, 0.0f, kSpeed});
        planes.push_back(rb);
    }
    engine.Frame();
    PhysicsWorld& world = *PhysicsWorld::Find();
    for (auto _ : state) {
        for (Rigidbody* rb : planes) {
            Transform& t = rb->GetTransform();
            // Sends a plane back to the start once it is past z = 1280, so a run of any length
            // keeps meeting rings. The velocity is left as it is, and one lap takes about 1,280
            // steps.
            if (t.Position().z > kCityLength) t.SetPosition({t.Position().x, kFlightHeight, 0.0f});
        }
        world.OnFixedStep(kStep);
    }
    // Summed after the timed loop. The total grows with the number of iterations, so it shows that
    // rings were being passed and is not a figure to compare between runs.
    int passes = 0;
    for (RingCounter* c : counters) passes += c->passes;
    state.counters["ring_passes"] = passes;
    state.counters["colliders"] = world.ColliderCount();
}
BENCHMARK(BM_PhysicsStepCity);

// The same world straight in Bullet: static boxes, static sensor boxes, five dynamic boxes.
// `tuned` sets the world up as our layer does: scenery asleep and only moving boxes refreshed
// each step. Otherwise Bullet's defaults stand, which refresh every static box every step.
void BareBulletCity(benchmark::State& state, bool tuned) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // The world keeps pointers to the four objects above, so it has to be declared after them and
    // be destroyed before them.
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, 0, 0));
    if (tuned) world.setForceUpdateAllAabbs(false);
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    auto addStatic = [&](Vector3 centre, Vector3 size, bool sensor) {
        // Bullet's box takes half extents: a building of 20 x 30 x 20 becomes 10 x 15 x 10.
        // Collision objects only point at their shape, so the vector owns it for the whole run.
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f));
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shapes.back().get());
        o->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(centre.x, centre.y, centre.z)));
        if (sensor)
            o->setCollisionFlags(o->getCollisionFlags() |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // Added to the flags already set, so a sensor keeps its no-response bit.
        o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
        // Goes with the setting on the world: that skips only inactive objects, and a new object
        // starts active, so without this line the static boxes would still be refreshed.
        if (tuned) o->setActivationState(ISLAND_SLEEPING);
        // The mask leaves out the static group, so the 1,050 static boxes form no pairs among
        // themselves, only with the planes.
        world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        objects.push_back(std::move(o));
    };
    for (const Building& b : Buildings()) addStatic(b.centre, b.size, false);
    for (int lane = 0; lane < kLanes; ++lane) {
        for (int r = 0; r < kRingsPerLane; ++r) addStatic(RingPosition(lane, r), kRingSize, true);
    }
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    for (int lane = 0; lane < kLanes; ++lane) {
        shapes.push_back(std::make_unique<btBoxShape>(
            btVector3(kPlaneSize.x, kPlaneSize.y, kPlaneSize.z) * 0.5f));
        btVector3 inertia;
        shapes.back()->calculateLocalInertia(1.0f, inertia);
        // There is no motion state, so the body starts from the transform in this struct, which
        // must be filled in before the body is made.
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shapes.back().get(), inertia);
        info.m_startWorldTransform.setOrigin(btVector3(LaneX(lane), kFlightHeight, 0.0f));
        auto body = std::make_unique<btRigidBody>(info);
        body->setActivationState(DISABLE_DEACTIVATION);
        body->setLinearVelocity(btVector3(0, 0, kSpeed));
        // No linear damping, so the planes hold their speed lap after lap.
        body->setDamping(0.0f, 0.05f);
        world.addRigidBody(body.get());
        bodies.push_back(std::move(body));
    }
    // With zero substeps allowed, Bullet makes exactly one step of the given length and does no
    // interpolation. This first one is untimed, so the initial pair search stays out of the
    // figures.
    world.stepSimulation(kStep, 0, kStep);
    for (auto _ : state) {
        for (auto& b : bodies) {
            btTransform t = b->getWorldTransform();
            if (t.getOrigin().z() > kCityLength) {
                t.setOrigin(btVector3(t.getOrigin().x(), kFlightHeight, 0.0f));
                b->setWorldTransform(t);
            }
        }
        world.stepSimulation(kStep, 0, kStep);
        benchmark::DoNotOptimize(dispatcher.getNumManifolds());
    }
    // The bodies, objects and shapes are declared after the world and so are destroyed before it.
    // They must leave it first, or it would be left with dangling pointers.
    for (auto& b : bodies) world.removeRigidBody(b.get());
    for (auto& o : objects) world.removeCollisionObject(o.get());
}

void BM_BareBulletStepCity(benchmark::State& state) { BareBulletCity(state, false); }
BENCHMARK(BM_BareBulletStepCity);

void BM_BareBulletStepCitySceneryAsleep(benchmark::State& state) { BareBulletCity(state, true); }
BENCHMARK(BM_BareBulletStepCitySceneryAsleep);

}  // namespace
