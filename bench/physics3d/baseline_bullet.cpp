// SPDX-License-Identifier: MIT
// boxes-N written directly against Bullet: the baseline our engine's frame cost is held to.
// The frame loop, the push and the begin counting mirror what the engine does for scripts.
#include "workload.hpp"

#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <unordered_set>

namespace bench3d {

StepClock::StepClock(btDiscreteDynamicsWorld& world, double& r_ms) : m_world(world), m_ms(r_ms) {
    world.setInternalTickCallback(&StepClock::on_begin, this, true);
    world.setInternalTickCallback(&StepClock::on_end, this, false);
}

StepClock::~StepClock() {
    m_world.setInternalTickCallback(nullptr, nullptr, true);
    m_world.setInternalTickCallback(nullptr, nullptr, false);
}

void StepClock::on_begin(btDynamicsWorld* world, float) {
    static_cast<StepClock*>(world->getWorldUserInfo())->m_start = std::chrono::steady_clock::now();
}

void StepClock::on_end(btDynamicsWorld* world, float) {
    auto* self = static_cast<StepClock*>(world->getWorldUserInfo());
    self->m_ms +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - self->m_start)
            .count();
}

namespace {

// The baseline's world and its per-frame work, so that a frame is one call.
struct BulletRun {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape ground_shape{{100, 0.5f, 100}};
    btRigidBody ground{btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &ground_shape)};
    btBoxShape box_shape{{0.5f, 0.5f, 0.5f}};
    std::vector<std::unique_ptr<btRigidBody>> boxes;
    std::vector<std::int64_t> begins;
    // Touching pairs by object index (ground = -1), as the engine diffs them.
    std::unordered_set<std::uint64_t> touching, now;
    double accumulated = 0;

    explicit BulletRun(int n) : begins(n, 0) {
        world.setGravity({0, k_gravity, 0});
        ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), {0, -0.5f, 0}));
        ground.setFriction(k_friction);
        ground.setRestitution(0);
        ground.setUserIndex(-1);
        world.addRigidBody(&ground);
        btVector3 inertia;
        box_shape.calculateLocalInertia(1, inertia);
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
    }
    ~BulletRun() {
        for (auto& b : boxes) world.removeRigidBody(b.get());
        world.removeRigidBody(&ground);
    }

    static std::uint64_t key(int a, int b) {
        if (a > b) std::swap(a, b);
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a + 1)) << 32) |
               static_cast<std::uint32_t>(b + 1);
    }

    void frame() {
        accumulated += k_frame_time;
        while (accumulated >= k_fixed_step - 1e-9) {
            accumulated -= k_fixed_step;
            world.stepSimulation(k_fixed_step, 0, k_fixed_step);
            now.clear();
            for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
                btPersistentManifold* man = dispatcher.getManifoldByIndexInternal(m);
                if (man->getNumContacts() == 0) continue;
                int a = man->getBody0()->getUserIndex(), b = man->getBody1()->getUserIndex();
                std::uint64_t k = key(a, b);
                // Touching: the first point penetrates, or it touched before and has points.
                const bool before = touching.count(k) != 0;
                if (!before && man->getContactPoint(0).getDistance() > 0) continue;
                now.insert(k);
                if (!before) {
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
    }
};

// Out of line so that a profiler can count the timed frames alone (see bench/README.md).
[[gnu::noinline]] void timed_frame(BulletRun& run) { run.frame(); }

} // namespace

RunResult run_bullet(int n, int frames) {
    BulletRun run(n);
    RunResult out;
    out.frame_ms.reserve(frames);
    out.step_ms.reserve(frames);
    double step_ms = 0;
    StepClock step_clock(run.world, step_ms);
    for (int f = 0; f < frames; ++f) {
        auto t0 = std::chrono::steady_clock::now();
        step_ms = 0;
        if (f < k_first_timed_frame)
            run.frame();
        else
            timed_frame(run);
        auto t1 = std::chrono::steady_clock::now();
        out.frame_ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        out.step_ms.push_back(step_ms);
    }
    for (int i = 0; i < n; ++i) {
        out.collision_begins += run.begins[i];
        if (run.boxes[i]->isActive()) ++out.awake;
        out.mean_y += run.boxes[i]->getWorldTransform().getOrigin().y();
    }
    out.mean_y /= n;
    return out;
}

} // namespace bench3d
