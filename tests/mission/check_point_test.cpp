#include "mission/check_point.h"

#include <gtest/gtest.h>

#include "mission/disapear_ring.h"
#include "mission/mission_fixture.h"
#include "mission/mission_names.h"
#include "mission/park_plane.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace bv::test {
namespace {

using CheckPointChain = MissionTest;

constexpr const char* kWellDone = "Well Done Captain! You are on right way.";

std::vector<bool> Visible(CheckPoint& chain) {
    std::vector<bool> out;
    for (const auto& m : chain.checkPointObjects) out.push_back(m->ActiveSelf());
    return out;
}

TEST_F(CheckPointChain, RevealsOneMemberPerRingWithItsWarningAndPraisesTheFirstPassageOnly) {
    chain_ = {"Start", "SSR", "Ring", "SSL", "Last", "Beyond"};
    GameManager& gm = StartLevel(16);
    CheckPoint& chain = *Chain();
    auto& members = chain.checkPointObjects;
    // Whatever the template had enabled, only the first member shows.
    EXPECT_EQ(Visible(chain), (std::vector<bool>{true, false, false, false, false, false}));

    // The next member warns of a sharp right turn; the first passage's praise replaces it.
    Park().TriggerEntered(*members[0]);
    EXPECT_EQ(CheckPoint::CheckPointCounter, 1);
    EXPECT_EQ(Visible(chain), (std::vector<bool>{false, true, false, false, false, false}));
    EXPECT_EQ(Banner(), kWellDone);

    // A member without a warning says nothing: the banner, gone by now, stays gone.
    RunSeconds(6.0);
    Park().TriggerEntered(*members[1]);
    EXPECT_EQ(Visible(chain), (std::vector<bool>{false, false, true, false, false, false}));
    EXPECT_FALSE(BannerShown());

    Park().TriggerEntered(*members[2]);
    EXPECT_EQ(Banner(), "Be careful! Sharp turn to the left.");
    Park().TriggerEntered(*members[3]);
    EXPECT_EQ(Banner(), "Please slow down your speed for safe landing.");
    EXPECT_TRUE(chain.Finished());

    // After "Last" the chain is done: a further ring is counted but reveals nothing.
    RunSeconds(6.0);
    Park().TriggerEntered(*members[4]);
    EXPECT_EQ(CheckPoint::CheckPointCounter, 5);
    EXPECT_FALSE(members[5]->ActiveSelf());
    EXPECT_FALSE(BannerShown());
    EXPECT_TRUE(gm.GetMissionContinue());
}

TEST_F(CheckPointChain, AChainWithoutLastStopsAtItsEnd) {
    chain_ = {"A", "B"};
    StartLevel(5);
    CheckPoint& chain = *Chain();
    Park().TriggerEntered(*chain.checkPointObjects[0]);
    Park().TriggerEntered(*chain.checkPointObjects[1]);
    EXPECT_TRUE(chain.Finished());
    EXPECT_EQ(log_->CountContaining("checkpoint chain has no member 2"), 1);
}

TEST_F(CheckPointChain, RingsWithoutAChainAreStillHiddenAndCountedFromZero) {
    CheckPoint::CheckPointCounter = 7;  // left by the mission flown before
    StartLevel(21);
    GameObject& ring = Tagged("Ring", std::string(mission::kRingTag));
    Park().TriggerEntered(ring);
    EXPECT_FALSE(ring.ActiveSelf());
    EXPECT_EQ(CheckPoint::CheckPointCounter, 1);
    EXPECT_EQ(Banner(), kWellDone);
}

// The fuselage and the wings enter a ring's trigger as two colliders, often in one step: the
// passage counts once, and the chain does not run a ring ahead.
TEST_F(CheckPointChain, OnePassageCountsOnceWhateverEntersTheRing) {
    chain_ = {"A", "B", "C", "Last"};
    StartLevel(5);
    CheckPoint& chain = *Chain();
    GameObject& a = *chain.checkPointObjects[0];
    Park().TriggerEntered(a);
    Park().TriggerEntered(a);  // the second collider of the same aircraft
    EXPECT_EQ(CheckPoint::CheckPointCounter, 1);
    EXPECT_TRUE(chain.checkPointObjects[1]->ActiveSelf());
    EXPECT_FALSE(chain.checkPointObjects[2]->ActiveSelf()) << "C waits for B";
    Park().TriggerEntered(*chain.checkPointObjects[1]);
    EXPECT_EQ(CheckPoint::CheckPointCounter, 2);
}

/// A ring in the physics world and a body with its collider on a child, flown through it.
class RingFlight : public EngineTest {
protected:
    GameObject* FlyThrough(const std::string& tag) {
        ring_ = GameObject::Create("Ring");
        ring_->GetTransform().SetPosition({0.0f, 0.0f, 20.0f});
        GameObject::Create("Half", ring_);
        auto* volume = ring_->AddComponent<BoxCollider>();
        volume->SetIsTrigger(true);
        volume->SetSize({10.0f, 10.0f, 2.0f});
        ring_->AddComponent<disapearRing>();

        GameObject* body = GameObject::Create("Body");
        body->SetTag(tag);
        auto* rb = body->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        GameObject::Create("Wing", body)->AddComponent<BoxCollider>();
        Frames(1);
        rb->SetVelocity({0.0f, 0.0f, 40.0f});
        RunSeconds(1.0);
        return body;
    }
    GameObject* ring_ = nullptr;
};

TEST_F(RingFlight, VanishesWithItsPartsForTheAircraftOnly) {
    const struct {
        const char* tag;
        bool vanishes;
    } cases[] = {{"Player", false}, {"plane", true}};
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        disapearRing::collected = true;
        FlyThrough(c.tag);
        EXPECT_EQ(disapearRing::collected, c.vanishes) << c.tag;
        EXPECT_EQ(ring_->ActiveSelf(), !c.vanishes) << c.tag;
        EXPECT_EQ(ring_->Child(0)->ActiveSelf(), !c.vanishes) << c.tag;
    }
}

}  // namespace
}  // namespace bv::test
