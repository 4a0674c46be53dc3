// SPDX-License-Identifier: MIT
// boxes-N written directly against Bullet: the baseline our engine's frame cost is held to.
// The frame loop, the push and the begin counting mirror what the engine does for scripts.
#include "workload.hpp"

#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_set>

namespace bench3d {

// Both callbacks are registered with this object as user info, because the world has a single
// user-info slot that the two share. The clock must therefore stay at one address while
// registered, and whatever r_ms and after_context refer to must outlive it.
StepClock::StepClock(btDiscreteDynamicsWorld& world, double& r_ms, void (*after)(void*),
                     void* after_context)
    : m_world(world), m_ms(r_ms), m_after(after), m_after_context(after_context) {
    world.setInternalTickCallback(&StepClock::on_begin, this, true);
    world.setInternalTickCallback(&StepClock::on_end, this, false);
}

// Detaches from the world first, so that a later step cannot call into a dead clock. The world
// must still be alive here, which is why run_bullet declares the clock after its BulletRun.
StepClock::~StepClock() {
    m_world.setInternalTickCallback(nullptr, nullptr, true);
    m_world.setInternalTickCallback(nullptr, nullptr, false);
    if (m_trace) std::fclose(m_trace);
}

// Without the environment variable, or when the file cannot be opened, m_trace gets no file and
// on_end skips the tracing. The order of the boxes matters: a box's position in the vector is the
// index written in the trace.
void StepClock::trace(const char* side, std::vector<const btRigidBody*> boxes) {
    const char* prefix = std::getenv("BOXES3D_TRACE");
    if (!prefix) return;
    m_trace = std::fopen((std::string(prefix) + "." + side).c_str(), "w");
    m_traced = std::move(boxes);
}

void StepClock::write_trace() {
    // Up to 200 boxes each is written, with the broadphase's trees and the manifolds (bodies
    // by box index, -1 for the ground); for more, a digest of every box's state a step.
    const bool full = m_traced.size() <= 200;
    // An FNV-1a hash: each byte is xored in and then multiplied, so the result depends on the
    // order of the boxes as well as on their values.
    std::uint64_t digest = 14695981039346656037ull;
    auto mix = [&digest](const void* p, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            digest = (digest ^ static_cast<const unsigned char*>(p)[i]) * 1099511628211ull;
    };
    for (std::size_t i = 0; i < m_traced.size(); ++i) {
        const btRigidBody& b = *m_traced[i];
        const btTransform& t = b.getWorldTransform();
        const btVector3 &p = t.getOrigin(), &v = b.getLinearVelocity(), &w = b.getAngularVelocity();
        const btMatrix3x3& r = t.getBasis();
        const int state = b.getActivationState();
        if (!full) {
            // The components are copied out one by one because btVector3 stores a fourth one,
            // which would otherwise enter the digest without being part of the state.
            float f[] = {p.x(),   p.y(),   p.z(),   r[0][0], r[0][1], r[0][2],
                         r[1][0], r[1][1], r[1][2], r[2][0], r[2][1], r[2][2],
                         v.x(),   v.y(),   v.z(),   w.x(),   w.y(),   w.z()};
            mix(f, sizeof f);
            mix(&state, sizeof state);
            continue;
        }
        // %a prints floats in hexadecimal without rounding, so even a difference in the last bit
        // shows up when two traces are compared.
        std::fprintf(m_trace, "%d %zu %d p %a %a %a r %a %a %a %a v %a %a %a w %a %a %a\n", m_steps,
                     i, state, p.x(), p.y(), p.z(), r[0][0], r[0][1], r[1][0], r[2][2], v.x(),
                     v.y(), v.z(), w.x(), w.y(), w.z());
    }
    btDispatcher& d = *m_world.getDispatcher();
    if (!full) {
        std::fprintf(m_trace, "%d digest %016llx manifolds %d\n", m_steps,
                     static_cast<unsigned long long>(digest), d.getNumManifolds());
        return;
    }
    // A linear search, affordable because only the full trace, with at most 200 boxes, gets this
    // far. Anything not in the list gives -1.
    auto index = [this](const void* o) {
        for (std::size_t i = 0; i < m_traced.size(); ++i)
            if (m_traced[i] == o) return int(i);
        return -1;
    };
    // The cast is unchecked: tracing needs a world built on a btDbvtBroadphase, which keeps its
    // proxies in two trees.
    auto& bp = static_cast<btDbvtBroadphase&>(*m_world.getBroadphase());
    for (int set = 0; set < 2; ++set) {
        std::string out;
        // The lambda receives itself as an argument in order to recurse. A node over the leaves of
        // boxes 0 and 1 comes out as "(0 1)", and an empty tree as nothing, so the text shows the
        // tree's shape as well as its contents.
        auto walk = [&](auto& self, const btDbvtNode* n) -> void {
            if (!n) return;
            if (n->isleaf()) {
                out +=
                    std::to_string(index(static_cast<btBroadphaseProxy*>(n->data)->m_clientObject));
                return;
            }
            out += "(";
            self(self, n->childs[0]);
            out += " ";
            self(self, n->childs[1]);
            out += ")";
        };
        walk(walk, bp.m_sets[set].m_root);
        std::fprintf(m_trace, "%d t%d %s\n", m_steps, set, out.c_str());
    }
    for (int k = 0; k < d.getNumManifolds(); ++k) {
        const btPersistentManifold& man = *d.getManifoldByIndexInternal(k);
        std::fprintf(m_trace, "%d m %d %d %d", m_steps, index(man.getBody0()),
                     index(man.getBody1()), man.getNumContacts());
        for (int c = 0; c < man.getNumContacts(); ++c)
            std::fprintf(m_trace, " %a", man.getContactPoint(c).getDistance());
        std::fprintf(m_trace, "\n");
    }
}

void StepClock::on_begin(btDynamicsWorld* world, float) {
    static_cast<StepClock*>(world->getWorldUserInfo())->m_start = std::chrono::steady_clock::now();
}

// Adds to the total instead of setting it, since one frame can run several steps; the caller
// zeroes it each frame. The time is taken before the trace and the after callback run, so their
// cost stays out of the step time, though it still counts in the frame time.
void StepClock::on_end(btDynamicsWorld* world, float) {
    auto* self = static_cast<StepClock*>(world->getWorldUserInfo());
    self->m_ms +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - self->m_start)
            .count();
    if (self->m_trace) {
        ++self->m_steps;
        self->write_trace();
    }
    if (self->m_after) self->m_after(self->m_after_context);
}

namespace {

// One script per box, called through its base as the engine calls components.
struct BoxScript {
    virtual ~BoxScript() = default;
    virtual void on_frame() = 0;
};

struct PushScript : BoxScript {
    btRigidBody* body;
    explicit PushScript(btRigidBody* b) : body(b) {}
    void on_frame() override {
        const btVector3& p = body->getWorldTransform().getOrigin();
        float ix, iz;
        if (push_for(p.x(), p.z(), ix, iz)) {
            // Applying an impulse does not wake a sleeping body in Bullet, so the box is activated
            // first. This also restarts its sleep timer, so a box that is pushed every frame does
            // not fall asleep.
            body->activate(true);
            body->applyCentralImpulse({ix, 0, iz});
        }
    }
};

// The baseline's world and its per-frame work, so that a frame is one call.
struct BulletRun {
    // Declaration order matters: the world is built from the four members above it and destroyed
    // before them. The shapes, bodies and scripts come later and so are destroyed before the
    // world, which is why the destructor has to take the bodies out first.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape ground_shape{{100, 0.5f, 100}};
    // Mass 0 makes the body static. The shape takes half extents, so with its centre at y = -0.5
    // the ground's top is at y = 0.
    btRigidBody ground{btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &ground_shape)};
    btBoxShape box_shape{{0.5f, 0.5f, 0.5f}};
    std::vector<std::unique_ptr<btRigidBody>> boxes;
    std::vector<std::int64_t> begins;
    // Touching pairs by object index (ground = -1), as the engine diffs them.
    std::unordered_set<std::uint64_t> touching, now;
    std::vector<std::unique_ptr<BoxScript>> scripts;

    explicit BulletRun(int n) : begins(n, 0) {
        // Sleeping and static bodies keep their bounds instead of being refitted every step.
        world.setForceUpdateAllAabbs(false);
        // Set before any body is added, because addRigidBody copies the world's gravity into the
        // body.
        world.setGravity({0, k_gravity, 0});
        ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), {0, -0.5f, 0}));
        ground.setFriction(k_friction);
        ground.setRestitution(0);
        ground.setUserIndex(-1);
        world.addRigidBody(&ground);
        btVector3 inertia;
        // Computed once, as all boxes share shape and mass: (1 + 1) / 12 = 1/6 about each axis.
        box_shape.calculateLocalInertia(1, inertia);
        boxes.reserve(n);
        for (int i = 0; i < n; ++i) {
            float x, z;
            box_xz(i, n, x, z);
            auto b = std::make_unique<btRigidBody>(
                btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &box_shape, inertia));
            // Placed before being added, so that the broadphase gets its bounds at the right
            // position. With no motion state, the body's own transform is the one to set and read.
            b->setWorldTransform(btTransform(btQuaternion::getIdentity(), {x, k_drop_height, z}));
            b->setFriction(k_friction);
            b->setRestitution(0);
            b->setDamping(k_damping, k_damping);
            b->setSleepingThresholds(k_sleep_threshold, k_sleep_threshold);
            // The index doubles as the box's slot in begins.
            b->setUserIndex(i);
            world.addRigidBody(b.get());
            scripts.push_back(std::make_unique<PushScript>(b.get()));
            boxes.push_back(std::move(b));
        }
    }
    ~BulletRun() {
        for (auto& b : boxes) world.removeRigidBody(b.get());
        world.removeRigidBody(&ground);
    }

    // Gives the same key for either order of the pair. The + 1 moves the ground's -1 to 0: key(3,
    // -1) sorts to (-1, 3) and packs 0 in the high half and 4 in the low.
    static std::uint64_t key(int a, int b) {
        if (a > b) std::swap(a, b);
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a + 1)) << 32) |
               static_cast<std::uint32_t>(b + 1);
    }

    // Bullet's own fixed steps: 1/50 s steps taken out of 1/60 s frames, at most 8 a frame;
    // then each box's script.
    void frame() {
        // A frame may run no step at all: the first adds 1/60 s, less than the 1/50 s a step
        // needs, and the second brings the total to 1/30 s and runs one. The scripts run once a
        // frame regardless.
        world.stepSimulation(float(k_frame_time), 8, k_fixed_step);
        for (auto& s : scripts) s->on_frame();
    }

    // After each internal step (through the step clock).
    static void after_step(void* run) { static_cast<BulletRun*>(run)->count_begins(); }
    void count_begins() {
        now.clear();
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            btPersistentManifold* man = dispatcher.getManifoldByIndexInternal(m);
            if (man->getNumContacts() == 0) continue;
            int a = man->getBody0()->getUserIndex(), b = man->getBody1()->getUserIndex();
            std::uint64_t k = key(a, b);
            // Touching: the first point penetrates, or it touched before and has points.
            const bool before = touching.count(k) != 0;
            // A new pair whose first point is 0.01 apart is skipped. At -0.001 it counts as a
            // begin, and back at 0.01 it stays touching without a second begin, until a step finds
            // it with no points.
            if (!before && man->getContactPoint(0).getDistance() > 0) continue;
            now.insert(k);
            if (!before) {
                if (a >= 0) ++begins[a];
                if (b >= 0) ++begins[b];
            }
        }
        // This step's pairs become the previous ones for the next call, which clears the old set
        // and reuses its storage.
        std::swap(touching, now);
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
    // Declared after run and step_ms, so it is destroyed before both.
    StepClock step_clock(run.world, step_ms, &BulletRun::after_step, &run);
    std::vector<const btRigidBody*> traced;
    for (auto& b : run.boxes) traced.push_back(b.get());
    step_clock.trace("bullet", std::move(traced));
    for (int f = 0; f < frames; ++f) {
        step_clock.trace_frame(f);
        auto t0 = std::chrono::steady_clock::now();
        // A frame that runs no step therefore records 0.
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
        // A body that is ready to sleep but not yet put to sleep still counts as awake.
        if (run.boxes[i]->isActive()) ++out.awake;
        out.mean_y += run.boxes[i]->getWorldTransform().getOrigin().y();
    }
    out.mean_y /= n;
    return out;
}

} // namespace bench3d
