// SPDX-License-Identifier: MIT
// boxes-N through our engine: scene objects with a BoxCollider, a RigidBody and a script
// component each, stepped by the Runtime's frame loop.
#include "workload.hpp"

#include "engine/physics3d/physics3d.hpp"

#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <cstdlib>

namespace bench3d {

/// The per-box script: pushes towards the centre every frame and counts its collision begins.
class boxes_pusher : public engine::Component {
public:
    std::int64_t begins = 0;
    void on_start() override { m_body = get_component<engine::RigidBody>(); }
    void on_frame() override {
        engine::Vec3 p = object().position();
        float ix, iz;
        if (push_for(p.x, p.z, ix, iz)) m_body->add_force({ix, 0, iz}, engine::ForceMode::impulse);
    }
    void on_collision_begin(const engine::Collision&) override { ++begins; }

private:
    engine::RigidBody* m_body = nullptr;
};
ONESCREEN_COMPONENT(boxes_pusher);

// Out of line so that a profiler can count the timed frames alone (see bench/README.md).
[[gnu::noinline]] void timed_frame(engine::Runtime& rt) {
    rt.step_frame(static_cast<float>(k_frame_time));
}

RunResult run_engine(int n, int frames) {
    engine::Runtime rt;
    rt.set_gravity({0, k_gravity, 0});
    rt.set_fixed_step(k_fixed_step);
    // Our drag is a decay rate: exp(-drag) per second equals Bullet's factor (1 - damping).
    const float drag = -std::log(1.0f - k_damping);

    // Each object's components get their fields before the object goes live, as a scene
    // file's do: a field written later is a change the next step applies, rebuilding the
    // collider's Bullet object (and its body) after every other was made.
    engine::SceneObject* ground = rt.create_object("ground");
    ground->set_active(false);
    ground->set_position({0, -0.5f, 0});
    auto* gc = static_cast<engine::BoxCollider*>(ground->add_component("BoxCollider"));
    gc->size = {200, 1, 200};
    gc->friction = k_friction;
    ground->set_active(true);

    std::vector<engine::SceneObject*> boxes;
    std::vector<boxes_pusher*> scripts;
    for (int i = 0; i < n; ++i) {
        float x, z;
        box_xz(i, n, x, z);
        engine::SceneObject* o = rt.create_object("box");
        o->set_active(false);
        o->set_position({x, k_drop_height, z});
        auto* c = static_cast<engine::BoxCollider*>(o->add_component("BoxCollider"));
        c->friction = k_friction;
        auto* rb = static_cast<engine::RigidBody*>(o->add_component("RigidBody"));
        rb->drag = drag;
        rb->angular_drag = drag;
        scripts.push_back(static_cast<boxes_pusher*>(o->add_component("boxes_pusher")));
        o->set_active(true);
        boxes.push_back(o);
    }

    RunResult out;
    out.frame_ms.reserve(frames);
    out.step_ms.reserve(frames);
    double step_ms = 0;
    btDiscreteDynamicsWorld& native = *engine::Physics3D::of(rt).world().native();
    StepClock step_clock(native, step_ms);
    if (std::getenv("BOXES3D_TRACE")) {
        // Bullet's bodies in box order: each carries its RigidBody as the user pointer.
        std::vector<const btRigidBody*> traced(boxes.size());
        btAlignedObjectArray<btRigidBody*>& bodies = native.getNonStaticRigidBodies();
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (int k = 0; k < bodies.size(); ++k)
                if (bodies[k]->getUserPointer() == boxes[i]->get_component<engine::RigidBody>())
                    traced[i] = bodies[k];
        step_clock.trace("engine", std::move(traced));
    }
    for (int f = 0; f < frames; ++f) {
        step_clock.trace_frame(f);
        auto t0 = std::chrono::steady_clock::now();
        step_ms = 0;
        if (f < k_first_timed_frame)
            rt.step_frame(static_cast<float>(k_frame_time));
        else
            timed_frame(rt);
        auto t1 = std::chrono::steady_clock::now();
        out.frame_ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        out.step_ms.push_back(step_ms);
    }
    for (int i = 0; i < n; ++i) {
        out.collision_begins += scripts[i]->begins;
        if (!boxes[i]->get_component<engine::RigidBody>()->sleeping()) ++out.awake;
        out.mean_y += boxes[i]->position().y;
    }
    out.mean_y /= n;
    return out;
}

} // namespace bench3d
