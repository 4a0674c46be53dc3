// SPDX-License-Identifier: MIT
// The 2D boxes-N workload, shared by our engine's run and the baseline written straight
// against Box2D: N unit boxes in one row on a floor, each with a script that pushes the boxes
// near the centre together every frame and counts the collision begins it receives.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace bench2d {

constexpr float k_fixed_step = 0.02f;
constexpr float k_frame_time = 1.0f / 60.0f;
constexpr float k_gravity = -9.81f;
constexpr float k_spacing = 1.5f;
constexpr float k_drop_height = 1.5f;
constexpr float k_damping = 0.1f;
constexpr float k_friction = 1.0f;
constexpr float k_push_range = 5.0f;
constexpr float k_push = 0.2f;
/// Frames before this one are warm-up and not timed.
constexpr int k_first_timed_frame = 100;

/// Floor: a box this wide and 1 high whose top is y = 0, wide enough for any N we run.
inline float floor_width(int n) { return static_cast<float>(n) * k_spacing + 100.0f; }
/// Centre x of box i of n, the row centred on the origin.
inline float box_x(int i, int n) {
    return (static_cast<float>(i) - static_cast<float>(n - 1) * 0.5f) * k_spacing;
}
/// The script's impulse for a box at x: towards the centre, only within the push range.
inline bool push_for(float x, float& r_impulse) {
    float dx = -x;
    if (std::fabs(dx) >= k_push_range) return false;
    r_impulse = std::clamp(dx, -1.0f, 1.0f) * k_push;
    return true;
}

struct RunResult {
    std::vector<double> frame_ms; ///< wall time of every frame
    std::int64_t collision_begins = 0;
    int awake = 0;
    double mean_y = 0;

    /// Mean over the timed frames (101 on), when all but the jammed boxes sleep.
    double mean_ms() const { return mean_of(k_first_timed_frame, frame_ms.size()); }
    /// Mean over the untimed first frames: the boxes fall, land and settle.
    double landing_ms() const { return mean_of(0, k_first_timed_frame); }
    double mean_of(std::size_t first, std::size_t end) const {
        end = std::min(end, frame_ms.size());
        double s = 0;
        for (std::size_t i = first; i < end; ++i) s += frame_ms[i];
        return end > first ? s / static_cast<double>(end - first) : 0;
    }
    double median_ms() const {
        if (frame_ms.size() <= static_cast<std::size_t>(k_first_timed_frame)) return 0;
        std::vector<double> v(frame_ms.begin() + k_first_timed_frame, frame_ms.end());
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return v[v.size() / 2];
    }
};

RunResult run_box2d(int n, int frames);
RunResult run_engine(int n, int frames);

} // namespace bench2d
