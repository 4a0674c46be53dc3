// SPDX-License-Identifier: MIT
// The boxes-N workload on our engine: a scene file with a repeated box object, each box a
// RigidBody2D, a BoxCollider2D and a script component, run by the Runtime's frame loop.
#include "workload.hpp"

#include <chrono>
#include <string>

#include "engine/core/runtime.hpp"
#include "engine/physics2d/physics_2d.hpp"

namespace bench2d {
namespace {

/// Pushes its box towards the centre each frame and counts the collision begins it hears.
class bench_box_2d : public engine::Component {
public:
    engine::RigidBody2D* rb = nullptr;
    std::int64_t begins = 0;

    void on_start() override { rb = get_component<engine::RigidBody2D>(); }
    void on_frame() override {
        float impulse;
        if (push_for(object().position().x, impulse))
            rb->add_force({impulse, 0}, engine::ForceMode2D::impulse);
    }
    void on_collision_begin_2d(const engine::Collision2D&) override { ++begins; }
};
ONESCREEN_COMPONENT(bench_box_2d);

std::string scene(int n) {
    std::string floor_width_s = std::to_string(floor_width(n));
    std::string d = std::to_string(k_damping), f = std::to_string(k_friction);
    return R"({ "objects": [
        { "name": "floor", "position": [0, -0.5, 0], "components": [
            { "class": "BoxCollider2D", "size": [)" +
           floor_width_s + R"(, 1], "friction": )" + f + R"( } ] },
        { "name": "box", "position": [)" +
           std::to_string(box_x(0, n)) + ", " + std::to_string(k_drop_height) +
           R"(, 0], "repeat": { "count": )" + std::to_string(n) + R"(, "step": [)" +
           std::to_string(k_spacing) + R"(, 0, 0] }, "components": [
            { "class": "RigidBody2D", "mass": 1, "drag": )" +
           d + R"(, "angular_drag": )" + d + R"( },
            { "class": "BoxCollider2D", "friction": )" +
           f + R"( },
            { "class": "bench_box_2d" } ] } ] })";
}

} // namespace

RunResult run_engine(int n, int frames) {
    engine::Runtime rt;
    rt.set_gravity_2d({0, k_gravity});
    rt.set_fixed_step(k_fixed_step);
    std::string err;
    if (!rt.load_scene_text("boxes", scene(n), &err)) throw std::runtime_error(err);

    RunResult result;
    result.frame_ms.reserve(static_cast<std::size_t>(frames));
    for (int frame = 0; frame < frames; ++frame) {
        auto t0 = std::chrono::steady_clock::now();
        rt.step_frame(k_frame_time);
        auto t1 = std::chrono::steady_clock::now();
        result.frame_ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }

    for (bench_box_2d* box : rt.find_components<bench_box_2d>()) {
        result.collision_begins += box->begins;
        if (!box->rb->sleeping()) ++result.awake;
        result.mean_y += box->object().position().y;
    }
    result.mean_y /= n;
    return result;
}

} // namespace bench2d
