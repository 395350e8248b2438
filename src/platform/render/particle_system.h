#pragma once
// Particle effects (fire, smoke, splash, rain, the water shower). The simulation runs here,
// in game time, with its own seeded random numbers, so a headless run can count particles
// and repeats exactly; the client only draws each particle as a camera-facing square.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/math/math.h"
#include "platform/render/material.h"

namespace bv {

enum class ParticleShape : uint8_t { Cone, Sphere, Box };
enum class SimulationSpace : uint8_t { Local, World };

struct ParticleBurst {
    float time = 0.0f;  // seconds into the cycle
    int count = 0;
};

struct ParticleSettings {
    /// Length of one emission cycle in seconds; a looping system starts the next at once.
    float duration = 5.0f;
    bool loop = true;
    /// Start playing whenever the object becomes active.
    bool playOnAwake = true;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    /// 0..1: how much lifetime, speed and size vary (0.2 = up to 20 % less).
    float randomness = 0.0f;
    /// Size at the end of a particle's life, as a multiple of its start size.
    float endSizeScale = 1.0f;
    /// Drawn as a streak along its motion this many seconds of travel long (rain), beyond its
    /// size; 0 draws a square facing the camera.
    float velocityStretch = 0.0f;
    Color startColor = Color::White();
    /// The colour a particle fades to over its life.
    Color endColor = Color::White();
    /// Times the world's gravity (9.81 down); negative rises like smoke.
    float gravityModifier = 0.0f;
    /// Fraction of speed lost per second (air drag).
    float drag = 0.0f;
    int maxParticles = 1000;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    /// Particles emitted per second while playing.
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
    /// Cone: from a disc of `shapeRadius` in the local XY plane, along local +Z, spreading
    /// by up to `shapeAngle` degrees. Sphere: outward from a ball of `shapeRadius`.
    /// Box: from anywhere in `shapeBox`, along local +Z.
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25.0f;
    float shapeRadius = 1.0f;
    Vector3 shapeBox{1.0f, 1.0f, 1.0f};
    /// Non-zero: every Play replays the same effect. 0 picks a seed from the order of creation.
    uint32_t randomSeed = 0;
};

struct Particle {
    Vector3 position;  // in the simulation space
    Vector3 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
    float startSize = 1.0f;

    float NormalizedAge() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
};

class ParticleSystem : public Behaviour {
public:
    ParticleSystem();
    ~ParticleSystem() override;

    static const std::vector<ParticleSystem*>& All();

    ParticleSettings& Settings() { return settings_; }
    const ParticleSettings& Settings() const { return settings_; }
    /// Drawn with this material (a particle or additive one); null uses a soft white dot.
    const std::shared_ptr<Material>& GetMaterial() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }

    /// Starts emitting from the beginning of a cycle; a playing system goes on as it is.
    void Play(bool withChildren = true);
    /// Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool withChildren = true, bool clear = false);
    /// Removes every live particle.
    void Clear(bool withChildren = true);
    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return emitting_; }
    /// Playing or still showing particles.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& Particles() const { return particles_; }
    /// Size and colour of a particle at its age.
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;
    /// Emits `count` particles now (capped like any emission).
    void Emit(int count);

    /// Advances the effect by `dt` seconds; the engine calls it each frame with game time.
    void Simulate(float dt);

    void OnEnable() override;
    void Update() override;

private:
    template <class F>
    void ForSelfAndChildren(bool withChildren, F&& f);
    void EmitOne();
    float Random01();
    int Cap() const;

    ParticleSettings settings_;
    std::shared_ptr<Material> material_;
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0.0f;
    float emitCarry_ = 0.0f;
    size_t nextBurst_ = 0;
    uint32_t rng_ = 0;
};

}  // namespace bv
