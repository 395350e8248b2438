/*
 * Runs particle systems through simulated game time and checks their counts, playing state and
 * positions. Make supplies a stopped system with simple round settings, so expected counts follow
 * from rate x time. Each test then adjusts those settings, calls Play and advances the clock with
 * RunSeconds or Frames. Time scale and quality level are global, so the tests that change them set
 * them back.
 */
#include <gtest/gtest.h>

#include "platform/render/particle_system.h"
#include "platform/render/quality_settings.h"
#include "platform/time/time.h"
#include "support/engine_fixture.h"

namespace bv::test {
namespace {

class ParticleSystemTest : public EngineTest {
protected:
    ParticleSystem* Make(const char* name, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        auto* ps = go->AddComponent<ParticleSystem>();
        // With default settings a system starts as soon as it is active, so it is stopped here,
        // without children and with its particles cleared, before the settings change.
        ps->Stop(false, true);
        ParticleSettings& s = ps->Settings();
        s.rateOverTime = 30.0f;
        s.startLifetime = 10.0f;
        s.duration = 100.0f;
        s.playOnAwake = false;
        return ps;
    }
};

TEST_F(ParticleSystemTest, EmitsAtItsRateInGameTime) {
    ParticleSystem* ps = Make("fx");
    ps->Play();
    RunSeconds(1.0);
    // 30 per second for one second, and with a lifetime of 10 seconds none has died yet.
    EXPECT_EQ(ps->ParticleCount(), 30);
    RunSeconds(0.5);
    EXPECT_EQ(ps->ParticleCount(), 45);

    Time::SetTimeScale(0.0f);  // paused: nothing emitted, nothing ages
    Frames(30);
    EXPECT_EQ(ps->ParticleCount(), 45);
    Time::SetTimeScale(1.0f);

    // Lifetime bounds the count: rate x lifetime once the first ones die.
    ps->Settings().startLifetime = 0.5f;
    // Drops the 45 long-lived particles, so the count rests on new ones alone: 30 x 0.5 = 15.
    ps->Clear();
    RunSeconds(3.0);
    EXPECT_NEAR(ps->ParticleCount(), 15, 1);
}

TEST_F(ParticleSystemTest, BurstsCapAndOneShotEnd) {
    ParticleSystem* ps = Make("splash");
    ParticleSettings& s = ps->Settings();
    s.rateOverTime = 0.0f;
    s.loop = false;
    s.duration = 1.0f;
    s.startLifetime = 0.5f;
    // At 0.3 s the first 20 are still alive, so only 80 of the 500 fit under the cap of 100.
    s.bursts = {{0.0f, 20}, {0.25f, 500}};
    s.maxParticles = 100;
    ps->Play();
    EXPECT_EQ(ps->ParticleCount(), 20);  // a burst at 0 goes off with Play
    RunSeconds(0.3);
    EXPECT_EQ(ps->ParticleCount(), 100);  // capped
    EXPECT_TRUE(ps->IsPlaying());
    // This reaches 1.8 s, past both the one-second duration and the last deaths at about 0.75 s.
    RunSeconds(1.5);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(ParticleSystemTest, StopLetsParticlesLiveOutAndPlayReachesChildren) {
    ParticleSystem* root = Make("shower");
    ParticleSystem* child = Make("drops", root->GetGameObject());
    root->Play();  // with children by default
    EXPECT_TRUE(child->IsPlaying());
    RunSeconds(1.0);
    root->Stop();
    EXPECT_FALSE(root->IsPlaying());
    EXPECT_FALSE(child->IsPlaying());
    const int left = child->ParticleCount();
    EXPECT_EQ(left, 30);
    RunSeconds(1.0);
    EXPECT_EQ(child->ParticleCount(), left);  // no new ones, old ones still alive
    EXPECT_TRUE(child->IsAlive());

    root->Play(false);
    EXPECT_TRUE(root->IsPlaying());
    EXPECT_FALSE(child->IsPlaying());
    root->Stop(true, true);
    EXPECT_EQ(child->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, PlaysOnActivationWhenAsked) {
    GameObject* fire = GameObject::Create("Fire");
    // Deactivated first, so that adding the component cannot start it and the later activation is
    // what does.
    fire->SetActive(false);
    auto* ps = fire->AddComponent<ParticleSystem>();
    EXPECT_FALSE(ps->IsPlaying());
    fire->SetActive(true);
    EXPECT_TRUE(ps->IsPlaying());
}

TEST_F(ParticleSystemTest, SameSeedSameEffectAndWorldSpaceLeavesParticlesBehind) {
    auto run = [&](SimulationSpace space) {
        ParticleSystem* ps = Make("fx");
        ps->Settings().randomSeed = 1234;
        ps->Settings().randomness = 0.5f;
        ps->Settings().gravityModifier = 1.0f;
        ps->Settings().simulationSpace = space;
        ps->Play();
        RunSeconds(0.5);
        // Halfway through the run, so about half of the particles are emitted at each place.
        ps->GetTransform().SetPosition({100, 0, 0});
        RunSeconds(0.5);
        // Copied out, because the system is destroyed before the result is used.
        std::vector<Particle> out = ps->Particles();
        GameObject::Destroy(ps->GetGameObject());
        Frames(1);
        return out;
    };
    auto a = run(SimulationSpace::World);
    auto b = run(SimulationSpace::World);
    ASSERT_EQ(a.size(), b.size());
    // Exact equality holds despite the randomness setting because both runs use the same seed and
    // the same time steps.
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].position, b[i].position);
    // The first particles were emitted before the move: in world space they stay behind.
    EXPECT_LT(a.front().position.x, 50.0f);
    EXPECT_GT(a.back().position.x, 50.0f);
    auto local = run(SimulationSpace::Local);
    // Local positions are relative to the system, so moving it by 100 leaves them small.
    for (const Particle& p : local) EXPECT_LT(std::fabs(p.position.x), 50.0f);
}

TEST_F(ParticleSystemTest, LowerQualityEmitsFewer) {
    const int saved = QualitySettings::GetQualityLevel();
    QualitySettings::SetQualityLevel(1);
    ParticleSystem* ps = Make("fx");
    ps->Play();
    RunSeconds(1.0);
    const float scale = QualitySettings::Current().particleScale;
    EXPECT_LT(scale, 1.0f);
    EXPECT_NEAR(ps->ParticleCount(), 30.0f * scale, 1.0f);
    QualitySettings::SetQualityLevel(saved);

    LogCapture log;
    QualitySettings::SetQualityLevel(99);
    // A level past the end is clamped to the highest one and logged once.
    EXPECT_EQ(QualitySettings::GetQualityLevel(),
              static_cast<int>(QualitySettings::Levels().size()) - 1);
    EXPECT_EQ(log.CountContaining("no quality level 99"), 1);
    QualitySettings::SetQualityLevel(saved);
}

}  // namespace
}  // namespace bv::test
