#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace platform {

// A value picked uniformly in [min, max] per particle; a plain number sets both.
struct ParticleRange {
    float min = 0, max = 0;
    constexpr ParticleRange() = default;
    constexpr ParticleRange(float v) : min(v), max(v) {}
    constexpr ParticleRange(float lo, float hi) : min(lo), max(hi) {}
};

struct Particle {
    Vector3 position;  // world space, or local to the system (simulationSpace Local)
    Vector3 velocity;  // metres per second
    float size = 1;    // current edge length, metres
    float startSize = 1;
    Color color;
    Color startColor;
    float lifetime = 1;   // seconds it lives in total
    float remaining = 1;  // seconds left
};

enum class ParticleSimulationSpace { Local, World };
enum class ParticleShape { Point, Cone, Sphere, Box };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

// Sprites simulated on the CPU in scaled time (after LateUpdate) and drawn as camera-facing
// squares. Emission goes along the object's +z (cone) or outwards (sphere). Each system has
// its own random stream, so effects never shift the game's random numbers.
class ParticleSystem : public Component {
public:
    struct MainModule {
        float duration = 5.0f;  // seconds of one emission cycle
        bool loop = true;
        bool playOnAwake = true;
        ParticleRange startDelay = 0.0f;
        ParticleRange startLifetime = 5.0f;
        ParticleRange startSpeed = 5.0f;
        ParticleRange startSize = 1.0f;
        Color startColor = Color::white();
        // Second colour: each particle starts at a random mix of the two.
        Color startColor2 = Color::white();
        bool randomBetweenColors = false;
        float gravityModifier = 0.0f;  // times 9.81 m/s^2 downwards
        int maxParticles = 1000;
        ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
        float simulationSpeed = 1.0f;
    };
    struct Burst {
        float time = 0;  // seconds into the cycle
        int count = 10;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f;  // particles per second
        std::vector<Burst> bursts;
    };
    struct ShapeModule {
        bool enabled = true;
        ParticleShape shape = ParticleShape::Cone;
        float angle = 25.0f;  // cone half-angle, degrees
        float radius = 1.0f;  // emission disc / sphere radius, metres
        Vector3 boxSize{1, 1, 1};
    };
    struct LifetimeModule {
        bool enabled = false;
        Color endColor = Color(1, 1, 1, 0);  // colour (times the start colour) at death
        float endSize = 1.0f;                // size factor at death
    };

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    LifetimeModule overLifetime;
    // Drawn with this material's colour and texture (default: a soft round sprite).
    std::shared_ptr<Material> material;
    // Light adds up (fire, sparks, police lights) instead of covering what is behind.
    bool additive = false;
    // 0: a seed of its own, different per system; otherwise every Play starts from it.
    uint32_t randomSeed = 0;

    // Also starts or stops the systems on child objects, as effects are built from several.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior how = ParticleStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits now, whatever the state.
    void Emit(int count);
    // Runs the simulation forward by dt seconds; called by the render world each frame.
    void Simulate(float dt);

    // Playing: emitting, or a finished non-looping cycle whose particles are still alive.
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_ && particles_.empty(); }
    bool isEmitting() const { return playing_ && emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Seconds into the current cycle.
    float time() const { return cycleTime_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    float Random01();
    float Pick(const ParticleRange& r) { return r.min + (r.max - r.min) * Random01(); }
    void EmitOne();

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool paused_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0;
    float delayLeft_ = 0;
    float emitCarry_ = 0;  // fraction of a particle owed by the rate
    size_t nextBurst_ = 0;
    uint32_t rng_ = 0;
};

}  // namespace platform
