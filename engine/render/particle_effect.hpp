// SPDX-License-Identifier: MIT
// ParticleEffect: simple bursts of camera-facing dots. A burst throws `count` particles from
// the object's position into a cone around its up axis; each flies in a straight line under
// a share of the global gravity while its size and colour ease from start to end values.
// Particles are a pure function of the burst's time and seed, so nothing is simulated per
// frame, runs stay deterministic and the game's random source is never touched.
#pragma once

#include "engine/core/registry.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class ParticleEffect : public Component {
public:
    int count = 20;     ///< particles per burst
    float lifetime = 1; ///< seconds of game time each particle lives
    float speed = 3;    ///< start speed in units per second (each particle 50..100 %)
    float size = 0.2f;  ///< start size in world units
    float end_size = 0; ///< size at the end of its life
    Color color = Color::white();
    Color end_color{1, 1, 1, 0};
    float gravity = 0;  ///< multiple of the global gravity
    float spread = 180; ///< half-angle of the cone around up, degrees (180: all around)
    std::string sprite = "particle";
    bool play_on_start = true;
    bool loop = false; ///< burst again every `interval` seconds while playing
    float interval = 1;

    /// Starts playing with a burst now (a new burst even when already playing).
    void play();
    /// Stops new bursts; particles in flight live out their time.
    void stop();
    /// Stops and removes every particle at once.
    void clear();
    /// Emitting, or particles still in flight.
    bool playing() const;
    bool emitting() const { return m_emitting; }

    struct Particle {
        Vec3 position;
        float size;
        Color color;
    };
    /// The particles alive at game time `now`.
    void for_each_particle(double now, const std::function<void(const Particle&)>& fn) const;
    int alive_count(double now) const;

    static void describe(ClassInfo& c);
    void on_start() override;
    void on_frame() override;

private:
    struct Burst {
        double time;
        Vec3 origin;
        Quat rotation;
        Vec3 gravity;
        std::uint32_t seed;
    };
    void burst();
    std::vector<Burst> m_bursts;
    bool m_emitting = false;
    double m_next_burst = 0;
    std::uint32_t m_serial = 0;
};

} // namespace engine
