/*
 * Runs particle effects as a step-by-step simulation. Update passes the frame's time to Simulate,
 * which first ages and moves the live particles, then walks the emission cycle and spawns new ones
 * through Emit and EmitOne. Play rewinds that cycle and Stop halts it, on this system or its
 * children's too. Each system owns its random state, so the order of Random01 calls shapes every
 * particle, and the current quality level scales rate, bursts and cap.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/math/matrix.h"
#include "platform/render/quality_settings.h"
#include "platform/time/time.h"

namespace bv {
namespace {

constexpr float kGravity = 9.81f;

/// Seeds in the order effects ask for them within the engine's run, so a run repeats.
uint32_t NextSeed() {
    if (Engine* engine = Engine::CurrentOrNull()) return engine->NextSeed();
    static uint32_t counter = 0;
    // Multiplying by an odd constant modulo 2^32 maps different counters to different seeds, and
    // none is 0 until the counter wraps.
    return 0x9E3779B9u * ++counter;
}

Color LerpColor(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace

ParticleSystem::ParticleSystem() { Registry<ParticleSystem>::Add(this); }
ParticleSystem::~ParticleSystem() { Registry<ParticleSystem>::Remove(this); }

const std::vector<ParticleSystem*>& ParticleSystem::All() {
    return Registry<ParticleSystem>::All();
}

template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& f) {
    GameObject* go = GetGameObject();
    if (!withChildren || !go) {
        f(*this);
        return;
    }
    // There is no separate call for this system here; f reaches it only through the search's
    // result.
    for (ParticleSystem* ps : go->GetComponentsInChildren<ParticleSystem>(true)) f(*ps);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
        // A one-shot whose emission has ended but whose particles still live fails this test, so
        // Play restarts it.
        if (ps.playing_ && ps.emitting_) return;
        // A fixed seed replays the same effect on every Play; otherwise the sequence runs on.
        if (ps.settings_.randomSeed) {
            ps.rng_ = ps.settings_.randomSeed;
        } else if (ps.rng_ == 0) {
            // Zero marks an unseeded generator; xorshift could never leave that state.
            ps.rng_ = NextSeed();
        }
        ps.playing_ = true;
        ps.emitting_ = true;
        // The carried fraction is dropped with the clock, so rate emission starts from the same
        // point on each Play. Live particles stay.
        ps.cycleTime_ = 0.0f;
        ps.emitCarry_ = 0.0f;
        ps.nextBurst_ = 0;
        // Bursts at the very start of a cycle go off at once.
        ps.Simulate(0.0f);
    });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForSelfAndChildren(withChildren, [clear](ParticleSystem& ps) {
        // Simulate ages particles without looking at either flag, so the remaining ones still fade
        // out.
        ps.playing_ = false;
        ps.emitting_ = false;
        if (clear) ps.particles_.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) { ps.particles_.clear(); });
}

void ParticleSystem::OnEnable() {
    if (settings_.playOnAwake) Play(false);
}

void ParticleSystem::Update() { Simulate(Time::DeltaTime()); }

int ParticleSystem::Cap() const {
    // With maxParticles 1000 and a particleScale of 0.4 the cap is 400. A lower cap blocks new
    // particles but removes no live ones.
    float scaled =
        static_cast<float>(settings_.maxParticles) * QualitySettings::Current().particleScale;
    return std::max(0, static_cast<int>(std::lround(scaled)));
}

float ParticleSystem::Random01() {
    // xorshift32: tiny, and the same sequence on every machine.
    if (rng_ == 0) rng_ = settings_.randomSeed ? settings_.randomSeed : NextSeed();
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits, at most 16777215, fit a float exactly, so the result stays below 1.
    return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Emit(int count) {
    const int cap = Cap();
    // Whatever exceeds the cap is dropped, not queued for later; a negative count emits nothing.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < cap; ++i) EmitOne();
}

// Builds the particle in local space and converts it at the end if needed. Reordering, adding or
// removing a draw changes the look of every seeded effect.
void ParticleSystem::EmitOne() {
    const ParticleSettings& s = settings_;
    Vector3 pos;
    Vector3 dir = Vector3::Forward();
    switch (s.shape) {
        case ParticleShape::Cone: {
            float a = Random01() * 2.0f * kPi;
            // The square root spreads points evenly over the disc: a quarter of the draws fall
            // within half the radius, which holds a quarter of the area.
            float f = std::sqrt(Random01());
            Vector3 radial{std::cos(a), std::sin(a), 0.0f};
            pos = radial * (s.shapeRadius * f);
            // The spread grows toward the rim; a point source spreads at random.
            float tilt = s.shapeAngle * kDeg2Rad * (s.shapeRadius > 0.0f ? f : Random01());
            dir = Vector3::Forward() * std::cos(tilt) + radial * std::sin(tilt);
            break;
        }
        case ParticleShape::Sphere: {
            // A uniform height and a uniform angle give directions spread evenly over the sphere.
            float z = Random01() * 2.0f - 1.0f;
            float a = Random01() * 2.0f * kPi;
            float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
            dir = {r * std::cos(a), r * std::sin(a), z};
            // The cube root fills the volume evenly: a draw of 0.125 lands at half the radius.
            pos = dir * (s.shapeRadius * std::cbrt(Random01()));
            break;
        }
        case ParticleShape::Box:
            pos = {(Random01() - 0.5f) * s.shapeBox.x, (Random01() - 0.5f) * s.shapeBox.y,
                   (Random01() - 0.5f) * s.shapeBox.z};
            break;
    }
    // Draws even when randomness is 0, so changing that setting does not shift later draws. With
    // randomness 0.2 and a draw of 0.5, 5 becomes 4.5.
    auto vary = [&](float v) { return v * (1.0f - s.randomness * Random01()); };
    Particle p;
    // The floor keeps the lifetime above zero, as it divides the age in NormalizedAge.
    p.lifetime = std::max(1e-3f, vary(s.startLifetime));
    p.startSize = vary(s.startSize);
    Vector3 velocity = dir * vary(s.startSpeed);
    const GameObject* go = GetGameObject();
    if (s.simulationSpace == SimulationSpace::World && go) {
        Matrix4x4 m = LocalToWorldMatrix(go->GetTransform());
        pos = m.MultiplyPoint3x4(pos);
        // Only the rotation is applied, so the object's scale moves the spawn point but leaves the
        // speed alone.
        velocity = go->GetTransform().Rotation() * velocity;
    }
    p.position = pos;
    p.velocity = velocity;
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    dt = std::max(0.0f, dt);
    // Age and move the live ones; the dead are swapped out (order does not matter).
    if (dt > 0.0f && !particles_.empty()) {
        const float fall = -kGravity * settings_.gravityModifier * dt;
        // Clamped so that a long step stops a particle instead of reversing it: drag 4 over 0.5 s
        // would give -1.
        const float keep = std::max(0.0f, 1.0f - settings_.drag * dt);
        for (size_t i = 0; i < particles_.size();) {
            Particle& p = particles_[i];
            p.age += dt;
            if (p.age >= p.lifetime) {
                // The index stays put, because the particle moved into this slot has not been
                // stepped yet.
                p = particles_.back();
                particles_.pop_back();
                continue;
            }
            p.velocity.y += fall;
            p.velocity *= keep;
            p.position += p.velocity * dt;
            ++i;
        }
    }
    if (emitting_) {
        const float scale = QualitySettings::Current().particleScale;
        float remaining = dt;
        // Walk the cycle in pieces so bursts and the end of a cycle land where they belong.
        while (true) {
            const float toEnd = settings_.duration - cycleTime_;
            // The inner max covers a duration shortened below the current cycle time while
            // running.
            const float step = std::min(remaining, std::max(0.0f, toEnd));
            cycleTime_ += step;
            remaining -= step;
            // The fraction carries over: at 0.4 particles a step the sum reaches 1.2 on the third,
            // which emits one and keeps 0.2.
            emitCarry_ += settings_.rateOverTime * scale * step;
            int n = static_cast<int>(emitCarry_);
            emitCarry_ -= static_cast<float>(n);
            Emit(n);
            // The index only moves forward, so bursts need ascending times; an early one listed
            // after a later one waits for it.
            while (nextBurst_ < settings_.bursts.size() &&
                   settings_.bursts[nextBurst_].time <= cycleTime_) {
                Emit(static_cast<int>(
                    std::lround(static_cast<float>(settings_.bursts[nextBurst_].count) * scale)));
                ++nextBurst_;
            }
            // A duration of zero or less makes every step zero long, so a looping system would
            // spin here forever without this exit.
            if (cycleTime_ < settings_.duration || settings_.duration <= 0.0f) break;
            if (!settings_.loop) {
                emitting_ = false;
                break;
            }
            cycleTime_ = 0.0f;
            nextBurst_ = 0;
            // Bursts at time 0 of the new cycle then wait for the next Simulate call.
            if (remaining <= 0.0f) break;
        }
    }
    // A finished one-shot effect stops playing once its last particle is gone.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

float ParticleSystem::SizeOf(const Particle& p) const {
    // Start size 2 with endSizeScale 0.5 gives 1.5 halfway through life.
    return p.startSize * mathf::Lerp(1.0f, settings_.endSizeScale, p.NormalizedAge());
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    return LerpColor(settings_.startColor, settings_.endColor, mathf::Clamp01(p.NormalizedAge()));
}

}  // namespace bv
