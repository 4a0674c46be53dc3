// SPDX-License-Identifier: MIT
#include "engine/render/particle_effect.hpp"

#include "engine/core/runtime.hpp"

#include <cmath>

namespace engine {

// Plays bursts of particles whose state is computed on demand. play() and, when looping,
// on_frame() call burst(), which records the time, pose, gravity and a seed; for_each_particle()
// later rebuilds the particles from that record and the public fields. Moving the object therefore
// leaves a burst where it was thrown, while changing speed, size, colour, count, spread or
// lifetime also alters particles already in flight.
ONESCREEN_ENGINE_COMPONENT(ParticleEffect);

namespace {

std::uint32_t mix(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// A uniform value in [0, 1) for particle `i`'s `k`-th random draw of a burst.
float unit(std::uint32_t seed, int i, int k) {
    // Each particle owns four consecutive slots, so k must stay in 0..3: particle 3, draw 1 uses
    // slot 13. The shift leaves 24 bits, which a float holds exactly, so the largest result is
    // 16777215 / 16777216, just below 1.
    return float(mix(seed ^ mix(std::uint32_t(i) * 4u + std::uint32_t(k) + 0x9e3779b9U)) >> 8) /
           16777216.0f;
}

} // namespace

void ParticleEffect::describe(ClassInfo& c) {
    c.field("count", &ParticleEffect::count)
        .field("lifetime", &ParticleEffect::lifetime)
        .field("speed", &ParticleEffect::speed)
        .field("size", &ParticleEffect::size)
        .field("end_size", &ParticleEffect::end_size)
        .field("color", &ParticleEffect::color)
        .field("end_color", &ParticleEffect::end_color)
        .field("gravity", &ParticleEffect::gravity)
        .field("spread", &ParticleEffect::spread)
        .field("sprite", &ParticleEffect::sprite)
        .field("play_on_start", &ParticleEffect::play_on_start)
        .field("loop", &ParticleEffect::loop)
        .field("interval", &ParticleEffect::interval)
        .operation("play", &ParticleEffect::play)
        .operation("stop", &ParticleEffect::stop)
        .operation("clear", &ParticleEffect::clear);
}

void ParticleEffect::on_start() {
    if (play_on_start) play();
}

void ParticleEffect::burst() {
    Burst b;
    b.time = runtime().game_time();
    b.origin = object().position();
    b.rotation = object().rotation();
    b.gravity = runtime().gravity() * gravity;
    // The serial grows with each burst, so two bursts of one object at the same instant still get
    // different seeds.
    b.seed = mix(std::uint32_t(object().id()) * 2654435761u ^ mix(++m_serial));
    m_bursts.push_back(b);
}

void ParticleEffect::play() {
    m_emitting = true;
    burst();
    m_next_burst = runtime().game_time() + std::max(interval, 0.01f);
}

void ParticleEffect::stop() { m_emitting = false; }

void ParticleEffect::clear() {
    m_emitting = false;
    m_bursts.clear();
}

bool ParticleEffect::playing() const {
    return m_emitting || alive_count(runtime().game_time()) > 0;
}

void ParticleEffect::on_frame() {
    double now = runtime().game_time();
    // The next burst is timed from this frame, so a long frame yields one burst and no backlog:
    // with interval 1, a burst due at 3 but made at 3.5 is followed at 4.5.
    if (m_emitting && loop && now >= m_next_burst) {
        burst();
        m_next_burst = now + std::max(interval, 0.01f);
    }
    // A single burst counts as emitting only until the next frame; playing() then stays true
    // through alive_count().
    if (m_emitting && !loop) m_emitting = false;
    // Bursts whose particles have all died are forgotten.
    std::erase_if(m_bursts, [&](const Burst& b) { return now - b.time > lifetime; });
}

void ParticleEffect::for_each_particle(double now,
                                       const std::function<void(const Particle&)>& fn) const {
    if (lifetime <= 0) return;
    float cos_spread = std::cos(clamp(spread, 0, 180) * k_deg2rad);
    for (const Burst& b : m_bursts) {
        float t = float(now - b.time);
        if (t < 0 || t > lifetime) continue;
        float f = t / lifetime;
        Particle p;
        p.size = lerp(size, end_size, f);
        p.color = lerp(color, end_color, f);
        for (int i = 0; i < count; ++i) {
            // Uniform over the spherical cap around up.
            float ct = 1 - unit(b.seed, i, 0) * (1 - cos_spread);
            // With spread 180, a draw of 0.25 gives ct = 0.5 and st about 0.87. The max keeps
            // rounding from putting a negative number under the root.
            float st = std::sqrt(std::max(0.0f, 1 - ct * ct));
            float phi = unit(b.seed, i, 1) * 2 * k_pi;
            Vec3 dir = b.rotation * Vec3{st * std::cos(phi), ct, st * std::sin(phi)};
            float v = speed * (0.5f + 0.5f * unit(b.seed, i, 2));
            p.position = b.origin + dir * (v * t) + b.gravity * (0.5f * t * t);
            fn(p);
        }
    }
}

int ParticleEffect::alive_count(double now) const {
    int n = 0;
    for (const Burst& b : m_bursts)
        if (now >= b.time && now - b.time <= lifetime) n += std::max(count, 0);
    return n;
}

} // namespace engine
