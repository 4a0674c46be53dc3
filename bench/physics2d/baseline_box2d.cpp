// SPDX-License-Identifier: MIT
// The boxes-N workload written straight against Box2D, with the same frame loop as the
// engine's (fixed steps from an accumulator, then every box's script), as the baseline.
#include "workload.hpp"

#include <box2d/box2d.h>

#include <chrono>
#include <memory>

namespace bench2d {
namespace {

struct Box {
    b2Body* body = nullptr;
    std::int64_t begins = 0;
    // What a game keeps in step with the body: its object's placement.
    float x = 0, y = 0, angle = 0;
};

class BeginCounter : public b2ContactListener {
public:
    void BeginContact(b2Contact* c) override {
        for (b2Fixture* f : {c->GetFixtureA(), c->GetFixtureB()})
            if (auto* box = reinterpret_cast<Box*>(f->GetBody()->GetUserData().pointer))
                ++box->begins;
    }
};

} // namespace

RunResult run_box2d(int n, int frames) {
    b2World world({0, k_gravity});
    BeginCounter counter;
    world.SetContactListener(&counter);

    b2BodyDef floor_def;
    floor_def.position.Set(0, -0.5f);
    b2Body* floor = world.CreateBody(&floor_def);
    b2PolygonShape floor_shape;
    floor_shape.SetAsBox(floor_width(n) * 0.5f, 0.5f);
    b2FixtureDef floor_fixture;
    floor_fixture.shape = &floor_shape;
    floor_fixture.friction = k_friction;
    floor->CreateFixture(&floor_fixture);

    std::vector<Box> boxes(static_cast<std::size_t>(n));
    b2PolygonShape unit;
    unit.SetAsBox(0.5f, 0.5f);
    for (int i = 0; i < n; ++i) {
        Box& box = boxes[static_cast<std::size_t>(i)];
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position.Set(box_x(i, n), k_drop_height);
        bd.linearDamping = k_damping;
        bd.angularDamping = k_damping;
        bd.userData.pointer = reinterpret_cast<std::uintptr_t>(&box);
        box.body = world.CreateBody(&bd);
        b2FixtureDef fd;
        fd.shape = &unit;
        fd.density = 1; // a unit box: mass 1
        fd.friction = k_friction;
        box.body->CreateFixture(&fd);
    }

    RunResult result;
    result.frame_ms.reserve(static_cast<std::size_t>(frames));
    double accumulator = 0;
    for (int frame = 0; frame < frames; ++frame) {
        auto t0 = std::chrono::steady_clock::now();
        accumulator += k_frame_time;
        // The engine's own test: a step is due once the accumulator holds it, within 1e-9.
        while (accumulator >= k_fixed_step - 1e-9) {
            accumulator -= k_fixed_step;
            world.Step(k_fixed_step, 8, 3);
            for (Box& box : boxes) {
                const b2Transform& xf = box.body->GetTransform();
                box.x = xf.p.x;
                box.y = xf.p.y;
                box.angle = xf.q.GetAngle();
            }
        }
        for (Box& box : boxes) {
            float impulse;
            if (push_for(box.body->GetPosition().x, impulse))
                box.body->ApplyLinearImpulseToCenter({impulse, 0}, true);
        }
        auto t1 = std::chrono::steady_clock::now();
        result.frame_ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }

    for (const Box& box : boxes) {
        result.collision_begins += box.begins;
        if (box.body->IsAwake()) ++result.awake;
        result.mean_y += box.body->GetPosition().y;
    }
    result.mean_y /= n;
    world.SetContactListener(nullptr);
    return result;
}

} // namespace bench2d
