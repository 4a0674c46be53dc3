// SPDX-License-Identifier: MIT
// boxes-N written directly against Bullet: the baseline our engine's frame cost is held to.
// The frame loop, the push and the begin counting mirror what the engine does for scripts.
#include "workload.hpp"

#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <unordered_set>

namespace bench3d {

RunResult run_bullet(int n, int frames) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity({0, k_gravity, 0});

    btBoxShape ground_shape({100, 0.5f, 100});
    btRigidBody ground(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &ground_shape));
    ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), {0, -0.5f, 0}));
    ground.setFriction(k_friction);
    ground.setRestitution(0);
    world.addRigidBody(&ground);

    btBoxShape box_shape({0.5f, 0.5f, 0.5f});
    btVector3 inertia;
    box_shape.calculateLocalInertia(1, inertia);
    std::vector<std::unique_ptr<btRigidBody>> boxes;
    boxes.reserve(n);
    for (int i = 0; i < n; ++i) {
        float x, z;
        box_xz(i, n, x, z);
        auto b = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &box_shape, inertia));
        b->setWorldTransform(btTransform(btQuaternion::getIdentity(), {x, k_drop_height, z}));
        b->setFriction(k_friction);
        b->setRestitution(0);
        b->setDamping(k_damping, k_damping);
        b->setSleepingThresholds(k_sleep_threshold, k_sleep_threshold);
        b->setUserIndex(i);
        world.addRigidBody(b.get());
        boxes.push_back(std::move(b));
    }
    ground.setUserIndex(-1);

    RunResult out;
    out.frame_ms.reserve(frames);
    std::vector<std::int64_t> begins(n, 0);
    // Touching pairs by object index (ground = -1), as the engine diffs them.
    auto key = [](int a, int b) {
        if (a > b) std::swap(a, b);
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a + 1)) << 32) |
               static_cast<std::uint32_t>(b + 1);
    };
    std::unordered_set<std::uint64_t> touching, now;
    double accumulated = 0;
    for (int f = 0; f < frames; ++f) {
        auto t0 = std::chrono::steady_clock::now();
        accumulated += k_frame_time;
        while (accumulated >= k_fixed_step - 1e-9) {
            accumulated -= k_fixed_step;
            world.stepSimulation(k_fixed_step, 0, k_fixed_step);
            now.clear();
            for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
                btPersistentManifold* man = dispatcher.getManifoldByIndexInternal(m);
                bool touch = false;
                for (int p = 0; p < man->getNumContacts() && !touch; ++p)
                    touch = man->getContactPoint(p).getDistance() <= 0;
                if (!touch) continue;
                int a = man->getBody0()->getUserIndex(), b = man->getBody1()->getUserIndex();
                std::uint64_t k = key(a, b);
                now.insert(k);
                if (!touching.count(k)) {
                    if (a >= 0) ++begins[a];
                    if (b >= 0) ++begins[b];
                }
            }
            std::swap(touching, now);
        }
        for (auto& b : boxes) {
            const btVector3& p = b->getWorldTransform().getOrigin();
            float ix, iz;
            if (push_for(p.x(), p.z(), ix, iz)) {
                b->activate(true);
                b->applyCentralImpulse({ix, 0, iz});
            }
        }
        auto t1 = std::chrono::steady_clock::now();
        out.frame_ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    for (int i = 0; i < n; ++i) {
        out.collision_begins += begins[i];
        if (boxes[i]->isActive()) ++out.awake;
        out.mean_y += boxes[i]->getWorldTransform().getOrigin().y();
    }
    out.mean_y /= n;
    for (auto& b : boxes) world.removeRigidBody(b.get());
    world.removeRigidBody(&ground);
    return out;
}

} // namespace bench3d
