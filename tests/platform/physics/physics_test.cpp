/*
 * Runs scenes through the engine's fixed steps and checks contacts, forces, kinematic bodies,
 * raycasts and the refusal of bad numbers. Fixture helpers build the ground, a trigger ring and a
 * gravity-free plane, while Probe components turn contact callbacks into "kind:tag" strings that
 * the tests compare in order. Simulation advances only through Frames or RunSeconds, and tests
 * that need an exact number of steps watch the clock's fixedStepCount. Tests that loop over cases
 * destroy their objects and run one more frame, so that no case meets the leftovers of the one
 * before.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "support/engine_fixture.h"

namespace bv::test {
namespace {

// Writes down every contact callback its object hears, as "enter:<other tag>" and so on.
class Probe : public Behaviour {
public:
    void OnTriggerEnter(Collider& other) override {
        Note("enter", other);
        // Runs after the note, so the event is on record even when the hook destroys this object.
        if (onEnter) onEnter(other);
    }
    void OnTriggerStay(Collider& other) override { Note("stay", other); }
    void OnTriggerExit(Collider& other) override { Note("exit", other); }
    void OnCollisionEnter(const Collision& c) override {
        Note("collide", *c.collider);
        // Holds the latest collision only, and is read after the run while the objects it names
        // are still alive.
        lastCollision = c;
        if (onCollide) onCollide(c);
    }
    // Lets a test tell whether fixed steps ran at all, apart from whether anything moved.
    void FixedUpdate() override { ++fixedSteps; }

    int Count(const std::string& kind) const {
        int n = 0;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        for (const auto& e : events) n += e.rfind(kind + ":", 0) == 0;
        return n;
    }

    std::vector<std::string> events;
    Collision lastCollision;
    int fixedSteps = 0;
    std::function<void(Collider&)> onEnter;
    std::function<void(const Collision&)> onCollide;
    std::vector<std::string>* outliving = nullptr;  // a copy that survives the probe

private:
    void Note(const char* kind, Collider& other) {
        // The tag is that of the object holding the collider, so a plane with its volume on a
        // child is noted as "hull".
        events.push_back(std::string(kind) + ":" + other.GetGameObject()->Tag());
        if (outliving) outliving->push_back(events.back());
    }
};

// Collapses runs of "stay" so a sequence reads enter, stay..., exit.
std::string Shape(const std::vector<std::string>& events) {
    std::string out;
    std::string last;
    for (const auto& e : events) {
        // Only repeated stays are folded; a doubled enter or exit remains in the string and fails
        // the comparison.
        if (e == last && e.rfind("stay:", 0) == 0) continue;
        if (!out.empty()) out += " ";
        out += e;
        last = e;
    }
    return out;
}

class PhysicsTest : public EngineTest {
protected:
    GameObject* Ground(float top = 0.0f) {
        GameObject* g = GameObject::Create("ground");
        g->SetTag("Ground");
        // The box is 1 m thick, so its centre goes half a metre below the wanted surface: a top of
        // 3 gives a centre of 2.5 and faces at 2 and 3.
        g->GetTransform().SetPosition({0.0f, top - 0.5f, 0.0f});
        g->AddComponent<BoxCollider>()->SetSize({200.0f, 1.0f, 200.0f});
        return g;
    }

    // A thin disc-like trigger across the Z axis, like a checkpoint ring.
    GameObject* Ring() {
        GameObject* r = GameObject::Create("ring");
        r->SetTag("ring");
        auto* box = r->AddComponent<BoxCollider>();
        // Centred on its object, the volume reaches 3 m sideways and up, but only 0.25 m either
        // way along Z.
        box->SetSize({6.0f, 6.0f, 0.5f});
        box->SetIsTrigger(true);
        return r;
    }

    // A ball flying along +Z; its volume sits on a child object when `childVolume`.
    GameObject* Plane(Vector3 at, Vector3 velocity, bool childVolume = false) {
        GameObject* p = GameObject::Create("plane");
        p->SetTag("plane");
        p->GetTransform().SetPosition(at);
        GameObject* holder = p;
        if (childVolume) {
            // The body always goes on the root, so a volume on the child takes part in contacts as
            // a piece of the parent's body.
            holder = GameObject::Create("hull", p);
            holder->SetTag("hull");
        }
        holder->AddComponent<SphereCollider>()->SetRadius(0.5f);
        auto* rb = p->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetVelocity(velocity);
        return p;
    }
};

TEST_F(PhysicsTest, BodyFlyingThroughRingEntersStaysAndExitsOnce) {
    for (bool child : {false, true}) {
        SCOPED_TRACE(child ? "volume on a child" : "volume on the body");
        GameObject* ring = Ring();
        auto* ringProbe = ring->AddComponent<Probe>();
        // Starting at z = -5 with 10 m/s, the plane covers 15 m in the 1.5 s run and ends near z =
        // 10, well past the ring.
        GameObject* plane = Plane({0.0f, 1.0f, -5.0f}, {0.0f, 0.0f, 10.0f}, child);
        auto* planeProbe = plane->AddComponent<Probe>();
        Probe* hullProbe = child ? plane->Child(0)->AddComponent<Probe>() : nullptr;

        RunSeconds(1.5);

        std::string other = child ? "hull" : "plane";
        EXPECT_EQ(Shape(ringProbe->events), "enter:" + other + " stay:" + other + " exit:" + other);
        // About 1.5 m of overlap at 10 m/s: some 7 steps of 0.02 s.
        EXPECT_GE(ringProbe->Count("stay"), 5);
        EXPECT_LE(ringProbe->Count("stay"), 9);
        EXPECT_EQ(Shape(planeProbe->events), "enter:ring stay:ring exit:ring");
        if (hullProbe) {
            // A trigger contact is told both to the object with the collider and to the one with
            // the body, in the same order.
            EXPECT_EQ(hullProbe->events, planeProbe->events);
        }
        EXPECT_NEAR(plane->GetTransform().Position().z, 10.0f, 0.3f);

        GameObject::Destroy(ring);
        GameObject::Destroy(plane);
        // Lets the destroys take effect before the next pass builds its own ring and plane.
        Frames(1);
    }
}

TEST_F(PhysicsTest, LeavingTheWorldInsideATriggerDeliversOneExit) {
    struct Case {
        const char* name;
        std::function<void(GameObject*)> leave;
    };
    // Each entry takes the volume out of the simulation in a different way while it overlaps the
    // ring; all must end in the same single exit.
    const Case cases[] = {
        {"deactivate", [](GameObject* p) { p->SetActive(false); }},
        {"deactivate the child volume", [](GameObject* p) { p->Child(0)->SetActive(false); }},
        {"disable collider",
         [](GameObject* p) { p->GetComponentInChildren<Collider>()->SetEnabled(false); }},
        {"destroy", [](GameObject* p) { GameObject::Destroy(p); }},
        {"remove the body",
         [](GameObject* p) { GameObject::Destroy(p->GetComponent<Rigidbody>()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* ring = Ring();
        auto* ringProbe = ring->AddComponent<Probe>();
        // Slow enough to stay inside for a while.
        GameObject* plane = Plane({0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 1.0f}, true);
        // The "destroy" case leaves the plain pointer dangling, while the Ref turns false and can
        // be tested in the cleanup.
        Ref<GameObject> planeRef(plane);
        // The ball's front reaches the ring's face at z = -0.25 when its centre is at -0.75, a
        // quarter of a second in. Left alone it would be at z = 0.5 after the full 1.5 s and still
        // overlap, so an exit can come only from the case's own action.
        RunSeconds(0.5);
        ASSERT_EQ(ringProbe->Count("enter"), 1);
        ASSERT_EQ(ringProbe->Count("exit"), 0);

        c.leave(plane);
        RunSeconds(0.5);
        // Taken half a second after leaving; the next half second must add nothing to it.
        int stays = ringProbe->Count("stay");
        RunSeconds(0.5);

        // Without its body the volume stays behind as scenery, which triggers ignore.
        EXPECT_EQ(ringProbe->Count("exit"), 1);
        EXPECT_EQ(ringProbe->Count("stay"), stays) << "no stays after leaving";
        EXPECT_EQ(ringProbe->events.back(), "exit:hull");

        GameObject::Destroy(ring);
        if (planeRef) GameObject::Destroy(planeRef.Get());
        Frames(1);
        // Neither the way of leaving nor the cleanup may leave a collider or a remembered pair in
        // the world.
        EXPECT_EQ(PhysicsWorld::Find()->ColliderCount(), 0);
        EXPECT_EQ(PhysicsWorld::Find()->TouchingPairCount(), 0u);
    }
}

TEST_F(PhysicsTest, BodyHeldDeepInsideATriggerStaysEveryStep) {
    // A parked aircraft sits well inside the pad's volume for many steps, moving or not.
    struct Case {
        const char* name;
        std::function<void(GameObject*)> volume;
        bool kinematic;
    };
    const Case cases[] = {
        {"sphere", [](GameObject* o) { o->AddComponent<SphereCollider>(); }, false},
        {"capsule", [](GameObject* o) { o->AddComponent<CapsuleCollider>()->SetDirection(2); },
         false},
        {"box", [](GameObject* o) { o->AddComponent<BoxCollider>(); }, false},
        {"kinematic box", [](GameObject* o) { o->AddComponent<BoxCollider>(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* pad = GameObject::Create("pad");
        pad->SetTag("1park");
        auto* zone = pad->AddComponent<SphereCollider>();
        zone->SetRadius(8.0f);
        zone->SetIsTrigger(true);
        auto* padProbe = pad->AddComponent<Probe>();
        GameObject* plane = GameObject::Create("plane");
        c.volume(plane);
        auto* rb = plane->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetIsKinematic(c.kinematic);
        // Gets the enter over with before the stays are counted.
        Frames(2);
        // Counted in fixed steps because frames and steps do not line up: a frame of 1/60 s is
        // shorter than a step of 0.02 s, so some frames run no step.
        uint64_t steps = engine_->Clock().fixedStepCount;
        int stays = padProbe->Count("stay");
        while (engine_->Clock().fixedStepCount < steps + 50) Frames(1);
        // One stay per step, with none skipped, although the plane has no velocity and lies wholly
        // inside the sphere.
        EXPECT_EQ(padProbe->Count("stay") - stays, 50);
        EXPECT_EQ(padProbe->Count("enter"), 1);
        EXPECT_EQ(padProbe->Count("exit"), 0);
        GameObject::Destroy(pad);
        GameObject::Destroy(plane);
        Frames(1);
    }
}

TEST_F(PhysicsTest, CollisionEnterReachesBothObjectsWithTheOtherTagOnce) {
    GameObject* ground = Ground();
    auto* groundProbe = ground->AddComponent<Probe>();
    GameObject* crate = GameObject::Create("crate");
    crate->SetTag("Crate");
    crate->GetTransform().SetPosition({0.0f, 2.0f, 0.0f});
    crate->AddComponent<BoxCollider>();
    auto* rb = crate->AddComponent<Rigidbody>();
    auto* crateProbe = crate->AddComponent<Probe>();

    RunSeconds(3.0);  // falls, lands, comes to rest

    // The whole list is compared, so neither the long rest on the ground nor a small bounce may
    // report a second collision.
    EXPECT_EQ(crateProbe->events, std::vector<std::string>{"collide:Ground"});
    EXPECT_EQ(groundProbe->events, std::vector<std::string>{"collide:Crate"});
    EXPECT_EQ(crateProbe->lastCollision.gameObject, ground);
    // The ground has a collider but no body, so the crate sees no rigidbody, while the ground sees
    // the crate's.
    EXPECT_EQ(crateProbe->lastCollision.rigidbody, nullptr);
    EXPECT_EQ(groundProbe->lastCollision.rigidbody, rb);
    // Seen from the crate, the ground comes up at it at the landing speed (about 5.4 m/s).
    EXPECT_NEAR(crateProbe->lastCollision.relativeVelocity.y, 5.4f, 0.4f);
    // The normal points towards the object that gets the callback, here up from the ground to the
    // crate.
    EXPECT_GT(crateProbe->lastCollision.normal.y, 0.9f);
    EXPECT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.05f);
    EXPECT_NEAR(rb->Velocity().Magnitude(), 0.0f, 0.05f);
}

TEST_F(PhysicsTest, GravityAndKinematicSwitches) {
    struct Case {
        bool useGravity;
        bool kinematic;
        float expectedY;  // after one second from y = 10 with a sideways push
        float expectedX;
    };
    // Free fall over 50 steps of semi-implicit Euler: 9.81 * 0.02^2 * (50 * 51 / 2).
    const float fallen = 10.0f - 9.81f * 0.0004f * 1275.0f;
    // The fall comes to about 5.003 m, so a falling body ends near y = 4.997. The sideways push of
    // 2 m/s gives 2 m in one second, and a kinematic body keeps its place whatever it is given.
    const Case cases[] = {
        {true, false, fallen, 2.0f},
        {false, false, 10.0f, 2.0f},
        {true, true, 10.0f, 0.0f},
        {false, true, 10.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "gravity " << c.useGravity << " kinematic " << c.kinematic);
        GameObject* o = GameObject::Create("body");
        o->GetTransform().SetPosition({0.0f, 10.0f, 0.0f});
        o->AddComponent<SphereCollider>();
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetUseGravity(c.useGravity);
        rb->SetIsKinematic(c.kinematic);
        rb->SetVelocity({2.0f, 0.0f, 0.0f});
        rb->AddForce({2.0f, 0.0f, 0.0f}, ForceMode::VelocityChange);  // ignored when kinematic
        // The force above doubled a dynamic body's speed to 4 m/s; setting it back to 2 makes the
        // expected x of 2 hold.
        if (!c.kinematic) rb->SetVelocity({2.0f, 0.0f, 0.0f});
        uint64_t steps = engine_->Clock().fixedStepCount;
        while (engine_->Clock().fixedStepCount < steps + 50) Frames(1);
        // Exact free fall would be 4.905 m, about 0.1 m less than the stepped sum, so this
        // tolerance also tells one way of integrating from another.
        EXPECT_NEAR(o->GetTransform().Position().y, c.expectedY, 0.01f);
        EXPECT_NEAR(o->GetTransform().Position().x, c.expectedX, 0.01f);
        GameObject::Destroy(o);
        Frames(1);
    }
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndStartsAtRestWhenReleased) {
    GameObject* o = GameObject::Create("lift");
    o->AddComponent<BoxCollider>();
    auto* rb = o->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    // Three frames are 0.05 s, enough for at least one fixed step to pick up each change.
    Frames(3);
    o->GetTransform().SetPosition({0.0f, 5.0f, 0.0f});
    Frames(3);
    // Compared exactly, since a kinematic body takes the pose it is given and neither gravity nor
    // the solver may shift it.
    EXPECT_EQ(o->GetTransform().Position(), Vector3(0.0f, 5.0f, 0.0f));
    rb->MovePosition({1.0f, 5.0f, 0.0f});
    Frames(3);
    EXPECT_EQ(o->GetTransform().Position(), Vector3(1.0f, 5.0f, 0.0f));

    rb->SetIsKinematic(false);
    // The jumps made while kinematic must not turn into launch speed when the body is handed to
    // the solver.
    EXPECT_EQ(rb->Velocity(), Vector3::Zero());
    RunSeconds(0.5);
    // Gravity was never switched off: half a second of falling takes the body down about 1.25 m
    // from y = 5 and brings it to nearly 5 m/s.
    EXPECT_LT(o->GetTransform().Position().y, 4.0f);
    EXPECT_LT(rb->Velocity().y, -3.0f);
}

TEST_F(PhysicsTest, KinematicBodyPushesADynamicOne) {
    GameObject* pusher = GameObject::Create("pusher");
    pusher->AddComponent<BoxCollider>();
    auto* k = pusher->AddComponent<Rigidbody>();
    k->SetIsKinematic(true);
    GameObject* box = GameObject::Create("box");
    // Both boxes are 1 m wide, so their facing sides start at 0.5 and 1.0, and the pusher closes
    // half a metre before it touches.
    box->GetTransform().SetPosition({0.0f, 0.0f, 1.5f});
    box->AddComponent<BoxCollider>();
    box->AddComponent<Rigidbody>()->SetUseGravity(false);
    Frames(2);
    for (int i = 1; i <= 60; ++i) {
        // Moves 5 cm a frame, in small steps so that the pusher meets the box rather than jumping
        // into it. Touching boxes have centres 1 m apart; the final check allows 0.1 m less.
        k->MovePosition({0.0f, 0.0f, 0.05f * static_cast<float>(i)});
        Frames(1);
    }
    // The pusher went 3 m forward; the box in front of it was pushed out of its way.
    EXPECT_GT(box->GetTransform().Position().z, pusher->GetTransform().Position().z + 0.9f);
}

TEST_F(PhysicsTest, ForceModesAndExplosionChangeVelocityAsDocumented) {
    struct Case {
        const char* name;
        std::function<void(Rigidbody&)> push;
        // Expected change of speed along Z for a mass of 1 and of 100; the two agree for modes
        // that leave mass out.
        float dvMass1;
        float dvMass100;
    };
    // The body sits at the origin; the blast goes off 4 m behind it (−Z).
    const Vector3 blast{0.0f, 0.0f, -4.0f};
    const Case cases[] = {
        {"velocity change",
         [](Rigidbody& r) {
             r.AddForce({0, 0, 3}, ForceMode::VelocityChange);
         },
         3.0f, 3.0f},
        {"impulse",
         [](Rigidbody& r) {
             // An impulse is divided by the mass: 3 / 1 = 3 and 3 / 100 = 0.03.
             r.AddForce({0, 0, 3}, ForceMode::Impulse);
         },
         3.0f, 0.03f},
        {"force for one step",
         [](Rigidbody& r) {
             // A force acts for one step and is divided by the mass: 50 * 0.02 / 1 = 1, and 50 *
             // 0.02 / 100 = 0.01.
             r.AddForce({0, 0, 50}, ForceMode::Force);
         },
         1.0f, 0.01f},
        {"acceleration for one step",
         [](Rigidbody& r) {
             // As with the force, 50 * 0.02 = 1, but the mass plays no part.
             r.AddForce({0, 0, 50}, ForceMode::Acceleration);
         },
         1.0f, 1.0f},
        {"explosion, no radius",
         [&](Rigidbody& r) {
             // A radius of zero means no falloff, so the body gets the full 10 although the blast
             // is 4 m away.
             r.AddExplosionForce(10.0f, blast, 0.0f, 0.0f, ForceMode::VelocityChange);
         },
         10.0f, 10.0f},
        // 4 m to the centre, 3.5 m to the near face of the unit box: (1 - 3.5 / 7) of full.
        {"explosion, half way",
         [&](Rigidbody& r) {
             r.AddExplosionForce(10.0f, blast, 7.0f, 0.0f, ForceMode::VelocityChange);
         },
         5.0f, 5.0f},
        {"explosion, out of reach",
         [&](Rigidbody& r) {
             // The nearest face is 3.5 m from the blast and so outside the 3 m radius; the push is
             // nothing at all, not a small remainder.
             r.AddExplosionForce(10.0f, blast, 3.0f, 0.0f, ForceMode::VelocityChange);
         },
         0.0f, 0.0f},
        {"explosion as impulse",
         [&](Rigidbody& r) { r.AddExplosionForce(10.0f, blast, 0.0f, 0.0f, ForceMode::Impulse); },
         10.0f, 0.1f},
    };
    for (const Case& c : cases) {
        for (float mass : {1.0f, 100.0f}) {
            SCOPED_TRACE(testing::Message() << c.name << ", mass " << mass);
            GameObject* o = GameObject::Create("body");
            o->AddComponent<BoxCollider>();
            auto* rb = o->AddComponent<Rigidbody>();
            rb->SetUseGravity(false);
            rb->SetMass(mass);
            Frames(2);
            // Read before the push, so the loop below waits for the first step after it. The
            // continuous modes need that step to act, and a second one would show if a force were
            // not cleared.
            uint64_t steps = engine_->Clock().fixedStepCount;
            c.push(*rb);
            while (engine_->Clock().fixedStepCount < steps + 1) Frames(1);
            float dv = mass == 1.0f ? c.dvMass1 : c.dvMass100;
            EXPECT_NEAR(rb->Velocity().z, dv, 1e-3f);
            // The blast is level with the body, so no speed may leak into Y.
            EXPECT_NEAR(rb->Velocity().y, 0.0f, 1e-4f);
            GameObject::Destroy(o);
            Frames(1);
        }
    }
}

TEST_F(PhysicsTest, ExplosionUpwardsModifierLiftsTheBody) {
    GameObject* o = GameObject::Create("heli");
    o->AddComponent<BoxCollider>();
    auto* rb = o->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    // The upwards modifier lowers the blast by 5 m for the direction only. The lowered point lies
    // beyond the 3 m radius, so if the reach were measured from there the body would get no push.
    rb->AddExplosionForce(100.0f, {0.0f, 0.0f, -2.0f}, 3.0f, 5.0f, ForceMode::VelocityChange);
    // Direction from (0, -5, -2): mostly up, a little forward.
    Vector3 v = rb->Velocity();
    EXPECT_GT(v.y, 0.0f);
    EXPECT_GT(v.z, 0.0f);
    // The ratio 5 / 2 checks the direction alone, whatever share of the 100 the falloff leaves.
    EXPECT_NEAR(v.y / v.z, 2.5f, 1e-3f);
}

TEST_F(PhysicsTest, DragScalesVelocityEachStep) {
    GameObject* o = GameObject::Create("body");
    o->AddComponent<SphereCollider>();
    auto* rb = o->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetDrag(2.0f);
    rb->SetVelocity({10.0f, 0.0f, 0.0f});
    uint64_t steps = engine_->Clock().fixedStepCount;
    while (engine_->Clock().fixedStepCount < steps + 50) Frames(1);
    // Each step divides the speed by 1 + drag * step = 1 + 2 * 0.02 = 1.04, which leaves about
    // 1.407 after 50 steps. Continuous decay would give 10 * exp(-2), about 1.353, well outside
    // the tolerance.
    EXPECT_NEAR(rb->Velocity().x, 10.0f * std::pow(1.0f / 1.04f, 50.0f), 1e-3f);
}

TEST_F(PhysicsTest, FrozenAxesDoNotMove) {
    GameObject* o = GameObject::Create("body");
    o->AddComponent<SphereCollider>();
    auto* rb = o->AddComponent<Rigidbody>();
    // Gravity stays on and a torque is added below, so both frozen parts have something to resist,
    // while X is left free to move.
    rb->SetConstraints(kFreezePositionY | kFreezeRotation);
    rb->SetVelocity({1.0f, 0.0f, 0.0f});
    rb->AddTorque({0.0f, 5.0f, 0.0f}, ForceMode::VelocityChange);
    RunSeconds(1.0);
    EXPECT_NEAR(o->GetTransform().Position().y, 0.0f, 1e-5f);
    EXPECT_NEAR(o->GetTransform().Position().x, 1.0f, 0.05f);
    EXPECT_EQ(o->GetTransform().Rotation(), Quaternion::Identity());
}

TEST_F(PhysicsTest, RaycastDownFindsGroundHeight) {
    GameObject* ground = Ground(3.0f);
    ground->SetLayer(8);
    GameObject* zone = Ring();  // a trigger the ray passes through on the way down
    zone->GetTransform().SetPosition({0.0f, 20.0f, 0.0f});
    // Turned a quarter about X, the ring lies flat with its 0.5 m thickness along Y. Its upper
    // face is at 20.25, so a ray from y = 40 meets it after 19.75 m.
    zone->GetTransform().SetRotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));
    Frames(1);

    struct Case {
        const char* name;
        float maxDistance;
        // Bit n admits layer n; clearing bit 8 hides the ground, which sits on layer 8.
        int mask;
        QueryTriggerInteraction triggers;
        bool hit;
        float distance;
        GameObject* what;
    };
    const Case cases[] = {
        {"ground", 1000.0f, Physics::kAllLayers, QueryTriggerInteraction::Ignore, true, 37.0f,
         ground},
        {"too short", 30.0f, Physics::kAllLayers, QueryTriggerInteraction::Ignore, false, 0.0f,
         nullptr},
        {"layer masked out", 1000.0f, ~(1 << 8), QueryTriggerInteraction::Ignore, false, 0.0f,
         nullptr},
        {"triggers asked for", 1000.0f, Physics::kAllLayers, QueryTriggerInteraction::Collide, true,
         19.75f, zone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        bool got = Physics::Raycast({1.0f, 40.0f, 2.0f}, Vector3::Down(), c.maxDistance, &hit,
                                    c.mask, c.triggers);
        ASSERT_EQ(got, c.hit);
        // After a miss there is no collider to look at, so the checks on the hit are skipped.
        if (!got) continue;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.y, 40.0f - c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
        EXPECT_EQ(hit.collider->GetGameObject(), c.what);
    }

    std::vector<RaycastHit> all =
        Physics::RaycastAll({1.0f, 40.0f, 2.0f}, Vector3::Down(), 1000.0f, Physics::kAllLayers,
                            QueryTriggerInteraction::Collide);
    ASSERT_EQ(all.size(), 2u);
    // The hits come nearest first: the zone at 19.75 m, then the ground at 37 m.
    EXPECT_EQ(all[0].collider->GetGameObject(), zone);
    EXPECT_EQ(all[1].collider->GetGameObject(), ground);
    EXPECT_NEAR(all[1].distance, 37.0f, 1e-3f);
    // Called with the defaults, the query passes over triggers and leaves only the ground.
    EXPECT_EQ(Physics::RaycastAll({1.0f, 40.0f, 2.0f}, Vector3::Down()).size(), 1u);
    // A direction of zero length finds nothing rather than failing.
    EXPECT_TRUE(Physics::RaycastAll({1.0f, 40.0f, 2.0f}, Vector3::Zero()).empty());

    // The ground moved by hand and announced: the ray sees it at once.
    ground->GetTransform().SetPosition({0.0f, 9.5f, 0.0f});
    // No frame runs between the move and the ray. With the centre at 9.5 the top face is now at
    // 10.
    ground->GetComponent<Collider>()->SetStaticPoseDirty();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1.0f, 40.0f, 2.0f}, Vector3::Down(), 1000.0f, &hit));
    EXPECT_NEAR(hit.point.y, 10.0f, 1e-3f);
}

TEST_F(PhysicsTest, RaycastHitsTheBodyAndThePartOfACompound) {
    GameObject* plane = Plane({0.0f, 0.0f, 0.0f}, Vector3::Zero());  // volume on the root
    GameObject* wing = GameObject::Create("wing", plane);
    wing->GetTransform().SetLocalPosition({3.0f, 0.0f, 0.0f});
    // Added after the body exists, so the part has to join a compound that is already there.
    wing->AddComponent<BoxCollider>()->SetSize({2.0f, 0.2f, 1.0f});
    Frames(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3.0f, 10.0f, 0.0f}, Vector3::Down(), 100.0f, &hit));
    EXPECT_EQ(hit.collider->GetGameObject(), wing);
    // The collider tells which part was struck, while the rigidbody is the one on the root that
    // carries it.
    EXPECT_EQ(hit.rigidbody, plane->GetComponent<Rigidbody>());
    // The wing is 0.2 m thick, so its top is at 0.1 and the ray travels 9.9 m; the root's ball has
    // its top at 0.5, which gives 9.5 m below.
    EXPECT_NEAR(hit.distance, 9.9f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({0.0f, 10.0f, 0.0f}, Vector3::Down(), 100.0f, &hit));
    EXPECT_EQ(hit.collider->GetGameObject(), plane);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
}

TEST_F(PhysicsTest, DestroyingObjectsFromContactCallbacksIsSafe) {
    // The ring destroys the first thing that enters it, switches off the volume it met, and
    // goes itself. The crate destroys the ground it lands on.
    GameObject* ring = Ring();
    auto* ringProbe = ring->AddComponent<Probe>();
    std::vector<std::string> ringEvents;
    // The probe goes down with its ring, so its events are also written to a list owned by the
    // test.
    ringProbe->outliving = &ringEvents;
    ringProbe->onEnter = [ring](Collider& other) {
        GameObject* hit = other.GetGameObject();
        // The volume that enters is the child "hull"; destroying its parent takes the whole plane
        // away.
        GameObject::Destroy(hit->Parent() ? hit->Parent() : hit);
        // Comes after the Destroy on purpose: the collider must stay usable until the callback is
        // over.
        other.SetEnabled(false);
        GameObject::Destroy(ring);
    };
    Ref<GameObject> first(Plane({0.0f, 1.0f, -3.0f}, {0.0f, 0.0f, 20.0f}, true));
    // Flies 5 m behind the first at the same speed and reaches the ring's place a quarter of a
    // second later. At x = 1 it would pass through the opening, so silence means that the ring is
    // gone.
    GameObject* second = Plane({1.0f, 1.0f, -8.0f}, {0.0f, 0.0f, 20.0f});
    auto* secondProbe = second->AddComponent<Probe>();

    GameObject* ground = Ground(-10.0f);
    GameObject* crate = GameObject::Create("crate");
    // The crate's underside starts at -9.5, half a metre above the ground, and x = 20 keeps it
    // clear of the planes.
    crate->GetTransform().SetPosition({20.0f, -9.0f, 0.0f});
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<Rigidbody>();
    auto* crateProbe = crate->AddComponent<Probe>();
    Ref<GameObject> groundRef(ground);
    crateProbe->onCollide = [](const Collision& c) { GameObject::Destroy(c.gameObject); };

    RunSeconds(2.0);
    EXPECT_FALSE(first);
    // Destroying both sides during the enter must not bring a stay or an exit after it.
    EXPECT_EQ(ringEvents, std::vector<std::string>{"enter:hull"});
    EXPECT_TRUE(secondProbe->events.empty()) << "the ring was gone before the second came";
    EXPECT_GT(second->GetTransform().Position().z, 20.0f);
    EXPECT_FALSE(groundRef);
    EXPECT_EQ(crateProbe->Count("collide"), 1);
    // With the ground gone the crate falls again.
    EXPECT_LT(crate->GetTransform().Position().y, -10.0f);
    // What is left is the second plane's ball and the crate's box, each with its own body.
    EXPECT_EQ(PhysicsWorld::Find()->ColliderCount(), 2);
    EXPECT_EQ(PhysicsWorld::Find()->BodyCount(), 2);
}

TEST_F(PhysicsTest, IgnoredLayerPairsNeitherTouchNorReport) {
    // Set as (9, 8) and read back as (8, 9): the order of a pair does not matter, and layer 9
    // still collides with itself.
    Physics::IgnoreLayerCollision(9, 8);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 9));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(9, 9));
    // A layer out of range is reported in the log instead of being used as an index.
    Physics::IgnoreLayerCollision(3, 40);
    EXPECT_TRUE(log_->Has("A layer must be between 0 and 31: 40"));

    GameObject* ring = Ring();
    ring->SetLayer(8);
    auto* ringProbe = ring->AddComponent<Probe>();
    GameObject* ground = Ground(-2.0f);
    ground->SetLayer(8);
    GameObject* ghost = Plane({0.0f, 1.0f, -3.0f}, {0.0f, 0.0f, 10.0f});
    ghost->SetLayer(9);
    ghost->GetComponent<Rigidbody>()->SetUseGravity(true);
    // Same height, start and speed as the ghost, and also within the ring's 3 m half width, so the
    // layer is what sets the two apart.
    GameObject* solid = Plane({2.0f, 1.0f, -3.0f}, {0.0f, 0.0f, 10.0f});
    solid->GetComponent<Rigidbody>()->SetUseGravity(true);
    RunSeconds(1.5);

    // Only the body on a colliding layer went through the ring and landed on the ground.
    EXPECT_EQ(ringProbe->Count("enter"), 1);
    EXPECT_EQ(ringProbe->Count("exit"), 1);
    EXPECT_LT(ghost->GetTransform().Position().y, -3.0f);
    // The ground's top is at -2 and the ball's radius is 0.5, so a landed ball rests at -1.5,
    // while the ghost has fallen past it.
    EXPECT_NEAR(solid->GetTransform().Position().y, -1.5f, 0.05f);
}

TEST_F(PhysicsTest, TimeScaleZeroHoldsEverythingStill) {
    GameObject* o = GameObject::Create("body");
    o->GetTransform().SetPosition({0.0f, 5.0f, 0.0f});
    o->AddComponent<SphereCollider>();
    auto* rb = o->AddComponent<Rigidbody>();
    auto* probe = o->AddComponent<Probe>();
    rb->SetVelocity({3.0f, 0.0f, 0.0f});
    Frames(1);
    engine_->SetTimeScale(0.0f);
    Vector3 held = o->GetTransform().Position();
    Vector3 velocity = rb->Velocity();
    int fixed = probe->fixedSteps;
    // Two seconds of frames, which would hold about 100 fixed steps at normal speed. Position and
    // velocity are then compared exactly, so not even one step may slip through.
    Frames(120);
    EXPECT_EQ(o->GetTransform().Position(), held);
    EXPECT_EQ(rb->Velocity(), velocity);
    EXPECT_EQ(probe->fixedSteps, fixed);
    engine_->SetTimeScale(1.0f);
    Frames(30);
    // Half a second at 3 m/s is 1.5 m; passing 1 m shows that the speed from before the pause was
    // kept.
    EXPECT_GT(o->GetTransform().Position().x, held.x + 1.0f);
}

TEST_F(PhysicsTest, ValuesThatAreNotFiniteAreRefusedAndTheBodyFliesOn) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::function<void(GameObject&, Rigidbody&)> spoil;
        // The wording by which the log names the refused value. It differs from case to case, so a
        // line left by an earlier one cannot satisfy a later check.
        const char* error;
    };
    const Case cases[] = {
        {"velocity",
         [&](GameObject&, Rigidbody& r) {
             r.SetVelocity({nan, 0, 0});
         },
         "velocity"},
        {"spin",
         [&](GameObject&, Rigidbody& r) {
             r.SetAngularVelocity({0, inf, 0});
         },
         "angular velocity"},
        {"force",
         [&](GameObject&, Rigidbody& r) {
             r.AddForce({0, 0, nan}, ForceMode::VelocityChange);
         },
         "force"},
        {"torque",
         [&](GameObject&, Rigidbody& r) {
             r.AddTorque({nan, 0, 0}, ForceMode::VelocityChange);
         },
         "torque"},
        {"explosion",
         [&](GameObject&, Rigidbody& r) {
             r.AddExplosionForce(nan, {0, 0, 0}, 5.0f);
         },
         "explosion"},
        {"move",
         [&](GameObject&, Rigidbody& r) {
             r.MovePosition({0, inf, 0});
         },
         "position"},
        {"mass", [&](GameObject&, Rigidbody& r) { r.SetMass(nan); }, "mass"},
        {"drag", [&](GameObject&, Rigidbody& r) { r.SetDrag(nan); }, "drag"},
        {"transform",
         [&](GameObject& o, Rigidbody&) {
             // Here the bad number goes in through the transform rather than a setter on the body,
             // and the transform itself must read finite again after the run.
             o.GetTransform().SetPosition({nan, 1, 0});
         },
         "the object's pose"},
        {"collider size",
         [&](GameObject& o, Rigidbody&) { o.GetComponent<SphereCollider>()->SetRadius(nan); },
         "radius"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* o = Plane({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 5.0f});
        auto* rb = o->GetComponent<Rigidbody>();
        // The plane is already in flight when the value is spoiled, so there is a good state to
        // keep.
        Frames(2);
        c.spoil(*o, *rb);
        RunSeconds(1.0);
        EXPECT_TRUE(log_->Has(std::string("Rigidbody on \"plane\": ") + c.error +
                              " is not a finite number; ignored") ||
                    log_->Has(std::string("Collider on \"plane\": ") + c.error +
                              " is not a finite number; ignored"));
        // Still flying its line at its speed, and rays still find it where it is.
        EXPECT_EQ(rb->Velocity(), Vector3(0.0f, 0.0f, 5.0f));
        Vector3 at = o->GetTransform().Position();
        EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
        // One second plus the two frames before it at 5 m/s is about 5.17 m; the margin covers a
        // fixed step of 0.1 m more or less.
        EXPECT_NEAR(at.z, 5.0f + 2.0f * 5.0f / 60.0f, 0.2f);
        RaycastHit hit;
        ASSERT_TRUE(
            Physics::Raycast(at + Vector3{0.0f, 10.0f, 0.0f}, Vector3::Down(), 20.0f, &hit));
        // From 10 m above the centre to the top of a ball of radius 0.5 is 9.5 m, so both the pose
        // and the radius used by queries are intact.
        EXPECT_NEAR(hit.distance, 9.5f, 0.05f);
        GameObject::Destroy(o);
        Frames(1);
    }
}

}  // namespace
}  // namespace bv::test
