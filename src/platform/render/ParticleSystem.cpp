/*
 * Runs a particle effect on the CPU. Play, Stop and Pause only set flags and timers; Simulate does
 * the work, first ageing and moving live particles, then emitting new ones for the time that
 * passed, so a newborn first moves on the next call. Playing and emitting are separate states: a
 * finished one-shot stops emitting but keeps playing until its last particle dies. Random values
 * come from a generator held by each system, so the order of the draws is part of what a fixed
 * seed reproduces.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace platform {

namespace {
std::atomic<uint32_t> seedCounter{0};
constexpr float kGravity = 9.81f;  // m/s^2, as the physics world uses

// With children, f runs on just what the search returns; there is no separate call for self.
template <class F>
void ForEachSystem(ParticleSystem& self, bool withChildren, F f) {
    if (!withChildren) {
        f(self);
        return;
    }
    for (ParticleSystem* p : self.gameObject().GetComponentsInChildren<ParticleSystem>(true)) f(*p);
}
}  // namespace

float ParticleSystem::Random01() {
    // Zero marks an unseeded generator and must not be its state, because xorshift would then
    // return zero forever. Without a randomSeed the shared counter gives systems different starts.
    if (rng_ == 0) {
        rng_ = randomSeed ? randomSeed : 0x9E3779B9u * (++seedCounter);
        if (rng_ == 0) rng_ = 1;
    }
    // xorshift32: cheap, and independent of the game's random stream.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result runs from 0 up to but not including 1.
    return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Play(bool withChildren) {
    ForEachSystem(*this, withChildren, [](ParticleSystem& p) {
        // Resuming keeps the cycle time, pending bursts and delay, unlike a fresh start.
        if (p.paused_) {
            p.paused_ = false;
            p.playing_ = true;
            return;
        }
        // A system that is still emitting is left alone, but one that is only letting its last
        // particles die starts again, and those particles stay.
        if (p.playing_ && p.emitting_) return;
        p.playing_ = true;
        p.emitting_ = true;
        // A set seed replays the same effect on every start.
        if (p.randomSeed) p.rng_ = p.randomSeed;
        // Simulate walks the bursts with one forward index and stops at the first later one, so
        // they must be in ascending time.
        std::stable_sort(p.emission.bursts.begin(), p.emission.bursts.end(),
                         [](const Burst& a, const Burst& b) { return a.time < b.time; });
        p.cycleTime_ = 0;
        p.emitCarry_ = 0;
        p.nextBurst_ = 0;
        p.delayLeft_ = p.Pick(p.main.startDelay);
    });
}

// Without the clearing option live particles remain, and Simulate goes on ageing them although
// playing_ is false.
void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior how) {
    ForEachSystem(*this, withChildren, [how](ParticleSystem& p) {
        p.playing_ = false;
        p.paused_ = false;
        p.emitting_ = false;
        if (how == ParticleStopBehavior::StopEmittingAndClear) p.particles_.clear();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEachSystem(*this, withChildren, [](ParticleSystem& p) {
        if (p.playing_) {
            p.playing_ = false;
            p.paused_ = true;
        }
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachSystem(*this, withChildren, [](ParticleSystem& p) { p.particles_.clear(); });
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // At the limit new particles are dropped, not queued; a negative limit counts as zero.
    if (static_cast<int>(particles_.size()) >= std::max(0, main.maxParticles)) return;
    Particle p;
    Vector3 pos, dir(0, 0, 1);
    if (shape.enabled) {
        switch (shape.shape) {
            case ParticleShape::Point:
                dir = Vector3(Random01() * 2 - 1, Random01() * 2 - 1, Random01() * 2 - 1).normalized();
                if (dir == Vector3::zero()) dir = Vector3::up();
                break;
            case ParticleShape::Cone: {
                float a = Random01() * 2 * Mathf::PI;
                // The square root spreads points evenly over the disc; a plain random radius would
                // crowd the centre.
                float r = std::sqrt(Random01());
                pos = Vector3(std::cos(a) * r * shape.radius, std::sin(a) * r * shape.radius, 0);
                // Direction uses the same a and r as the position, so particles flare outwards: at
                // an angle of 45 the rim leans 45 degrees and the centre goes straight on. The
                // clamp keeps the tangent finite.
                float spread = std::tan(Mathf::Clamp(shape.angle, 0.0f, 89.0f) * Mathf::Deg2Rad);
                dir = Vector3(std::cos(a) * r * spread, std::sin(a) * r * spread, 1).normalized();
                break;
            }
            case ParticleShape::Sphere: {
                Vector3 d;
                // Draws from a cube until the point falls inside the unit ball, which makes
                // directions even; points too near the centre are refused because they have no
                // reliable direction.
                do {
                    d = Vector3(Random01() * 2 - 1, Random01() * 2 - 1, Random01() * 2 - 1);
                } while (d.sqrMagnitude() > 1 || d.sqrMagnitude() < 1e-6f);
                dir = d.normalized();
                // The cube root fills the ball's volume evenly, as volume grows with the cube of
                // the radius.
                pos = dir * (shape.radius * std::cbrt(Random01()));
                break;
            }
            case ParticleShape::Box:
                pos = Vector3((Random01() - 0.5f) * shape.boxSize.x, (Random01() - 0.5f) * shape.boxSize.y,
                              (Random01() - 0.5f) * shape.boxSize.z);
                break;
        }
    }
    float speed = Pick(main.startSpeed);
    // World particles are placed once, at birth, and do not follow the object afterwards; local
    // ones stay in its space.
    if (main.simulationSpace == ParticleSimulationSpace::World) {
        const Transform& t = transform();
        p.position = t.TransformPoint(pos);
        p.velocity = t.TransformDirection(dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    p.startSize = p.size = Pick(main.startSize);
    p.startColor = main.randomBetweenColors ? Color::Lerp(main.startColor, main.startColor2, Random01()) : main.startColor;
    p.color = p.startColor;
    // The lower limit keeps the division by lifetime in Simulate away from zero.
    p.lifetime = p.remaining = std::max(0.001f, Pick(main.startLifetime));
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (paused_) return;
    dt *= main.simulationSpeed;
    if (dt <= 0) return;

    // Age and move what is alive.
    Vector3 gravity(0, -kGravity * main.gravityModifier, 0);
    // Local velocities are in the object's space, so world-down has to be turned into it or a
    // tilted object would pull its particles sideways.
    if (main.simulationSpace == ParticleSimulationSpace::Local)
        gravity = transform().InverseTransformDirection(gravity);
    // Survivors are packed towards the front in their old order; w never passes i, so nothing
    // unread is overwritten.
    size_t w = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.remaining -= dt;
        if (p.remaining <= 0) continue;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        if (overLifetime.enabled) {
            // Runs from 0 at birth to 1 at death: with 0.5 s left of 2 s it is 0.75, and an
            // endSize of 0 leaves a quarter of the starting size.
            float t = 1.0f - p.remaining / p.lifetime;
            p.color = Color::Lerp(p.startColor, p.startColor * overLifetime.endColor, t);
            p.size = p.startSize * Mathf::LerpUnclamped(1.0f, overLifetime.endSize, t);
        }
        particles_[w++] = p;
    }
    particles_.resize(w);

    if (!playing_) return;
    if (emitting_) {
        float step = dt;
        // The delay uses up only its share of the step: 0.3 s of delay in a 0.5 s step leaves 0.2
        // s for emission.
        if (delayLeft_ > 0) {
            float used = std::min(delayLeft_, step);
            delayLeft_ -= used;
            step -= used;
        }
        while (step > 0 && emitting_) {
            float dur = std::max(0.01f, main.duration);
            // A step is cut at the end of the cycle, so a long frame can cover several loops and
            // still fire the bursts of each.
            float slice = std::min(step, dur - cycleTime_);
            float from = cycleTime_, to = cycleTime_ + slice;
            if (emission.enabled) {
                // The fraction is carried over, so low rates are not lost to rounding: a rate of
                // 10 over 0.25 s gives 2 particles now and leaves 0.5 for later.
                emitCarry_ += emission.rateOverTime * slice;
                int n = static_cast<int>(emitCarry_);
                emitCarry_ -= static_cast<float>(n);
                Emit(n);
                // Both ends of the slice are inclusive; the advancing index is what stops a burst
                // on the border from firing again in the next slice.
                for (; nextBurst_ < emission.bursts.size(); ++nextBurst_) {
                    const Burst& b = emission.bursts[nextBurst_];
                    if (b.time > to) break;
                    if (b.time >= from) Emit(b.count);
                }
            }
            cycleTime_ = to;
            step -= slice;
            // The small tolerance lets a cycle end even when rounding leaves the time just short
            // of the duration.
            if (cycleTime_ >= dur - 1e-6f) {
                if (main.loop) {
                    cycleTime_ = 0;
                    nextBurst_ = 0;
                } else {
                    emitting_ = false;
                }
            }
            // Shortening the duration in mid-cycle can leave a slice of zero or less; the rest of
            // this step is then given up.
            if (slice <= 0) break;
        }
    }
    // A one-shot counts as playing until its last particle is gone.
    if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::OnEnable() {
    scene().System<RenderWorld>().Add(this);
    // Every activation replays, so pooled effects fire again when shown.
    if (main.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    // Particles and playback state are kept while disabled; only the registration with the
    // RenderWorld goes.
    if (auto* w = scene().FindSystem<RenderWorld>()) w->Remove(this);
}

}  // namespace platform
