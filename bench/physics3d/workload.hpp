// SPDX-License-Identifier: MIT
// The boxes-N workload (3D), shared by our engine's run and the baseline written straight
// against Bullet: N unit boxes in one square layer falling onto a ground, each with a script
// that pushes the boxes near the centre together every frame and counts its collision begins.
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

class btDynamicsWorld;
class btDiscreteDynamicsWorld;
class btRigidBody;

namespace bench3d {

constexpr float k_fixed_step = 0.02f;
constexpr double k_frame_time = 1.0 / 60.0;
constexpr float k_gravity = -9.81f;
constexpr float k_spacing = 1.5f;
constexpr float k_drop_height = 1.5f;
constexpr float k_damping = 0.1f; ///< Bullet's per-second damping factor
constexpr float k_friction = 1.0f;
constexpr float k_sleep_threshold = 0.2f;
constexpr float k_push_range = 5.0f;
constexpr float k_push = 0.2f;
constexpr int k_frames = 600;
/// Frames before this one (0-based) are warm-up and not timed: frames 101-600 are.
constexpr int k_first_timed_frame = 100;

inline int side(int n) { return static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n)))); }
/// Centre (x, z) of box i of n: a square grid centred on the origin.
inline void box_xz(int i, int n, float& r_x, float& r_z) {
    int s = side(n);
    float half = static_cast<float>(s - 1) * 0.5f;
    r_x = (static_cast<float>(i % s) - half) * k_spacing;
    r_z = (static_cast<float>(i / s) - half) * k_spacing;
}
/// The script's impulse for a box at (x, z): towards (0, 0), only within the push range.
inline bool push_for(float x, float z, float& r_ix, float& r_iz) {
    float dx = -x, dz = -z;
    if (std::fabs(dx) >= k_push_range || std::fabs(dz) >= k_push_range) return false;
    r_ix = std::clamp(dx, -1.0f, 1.0f) * k_push;
    r_iz = std::clamp(dz, -1.0f, 1.0f) * k_push;
    return true;
}

struct RunResult {
    std::vector<double> frame_ms; ///< wall time of every frame
    /// Of that, the time inside Bullet's own simulation steps (its internal step, from the
    /// pre-tick to the post-tick callback): the rest is what the caller adds around it.
    std::vector<double> step_ms;
    std::int64_t collision_begins = 0;
    int awake = 0;
    double mean_y = 0;

    double mean_ms() const { return mean(frame_ms); }
    double median_ms() const { return median(frame_ms); }
    double step_mean_ms() const { return mean(step_ms); }
    double step_median_ms() const { return median(step_ms); }

    static double mean(const std::vector<double>& ms) {
        double s = 0;
        int n = 0;
        for (std::size_t i = k_first_timed_frame; i < ms.size(); ++i, ++n) s += ms[i];
        return n ? s / n : 0;
    }
    static double median(const std::vector<double>& ms) {
        if (ms.size() <= static_cast<std::size_t>(k_first_timed_frame)) return 0;
        std::vector<double> v(ms.begin() + k_first_timed_frame, ms.end());
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return v[v.size() / 2];
    }
};

/// Adds the time `world` spends in its internal steps to `r_ms`, through Bullet's tick
/// callbacks (it takes the world's user pointer). Costs two clock reads a step. `after`, when
/// given, runs after each internal step, outside the time counted.
class StepClock {
public:
    StepClock(btDiscreteDynamicsWorld& world, double& r_ms, void (*after)(void*) = nullptr,
              void* after_context = nullptr);
    ~StepClock();
    StepClock(const StepClock&) = delete;
    StepClock& operator=(const StepClock&) = delete;

    /// For finding where two runs part: with BOXES3D_TRACE=PREFIX in the environment, writes
    /// PREFIX.`side` with every box's pose and velocities (hex floats) after each internal
    /// step, and a line at the start of each frame. `boxes` in box order.
    void trace(const char* side, std::vector<const btRigidBody*> boxes);
    void trace_frame(int frame) {
        if (!m_trace) return;
        std::fprintf(m_trace, "frame %d\n", frame);
        if (frame == 0) write_trace();
    }

private:
    btDiscreteDynamicsWorld& m_world;
    double& m_ms;
    void (*m_after)(void*);
    void* m_after_context;
    std::chrono::steady_clock::time_point m_start{};
    std::FILE* m_trace = nullptr;
    std::vector<const btRigidBody*> m_traced;
    int m_steps = 0;
    void write_trace();
    static void on_begin(btDynamicsWorld* world, float dt);
    static void on_end(btDynamicsWorld* world, float dt);
};

RunResult run_bullet(int n, int frames);
RunResult run_engine(int n, int frames);

} // namespace bench3d
