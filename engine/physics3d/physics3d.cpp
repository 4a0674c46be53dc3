// SPDX-License-Identifier: MIT
// Components and module of the 3D physics. Fields are plain public members that game code
// writes directly, so the module reads them (and the objects' poses) before every step and
// passes on only what changed; bad values are refused there with an engine error. That read
// is the one thing done for every body and collider each step, so it compares fields in place
// and builds nothing; the rest follows what the world reports: bodies it moved, pairs that
// began or ended, and stays only for colliders whose components still take them.
// This file holds the module: its making, the step (fields read, the world stepped, poses
// written back, contacts delivered) and the layer settings; the components live in
// physics3d_bodies.cpp, physics3d_colliders.cpp, physics3d_joints.cpp and physics3d_mover.cpp,
// contact delivery in physics3d_contacts.cpp and ray casts in physics3d_queries.cpp.
#include "engine/physics3d/physics3d_detail.hpp"

#include "engine/core/scene_loader.hpp"

namespace engine {

using namespace physics3d;
using namespace physics3d::detail;

// Physics3D ------------------------------------------------------------------------------

ONESCREEN_MODULE(Physics3D);

namespace {
// Triggers have no stay moment: the world need not report their stays.
physics3d::WorldDef world_def() {
    physics3d::WorldDef d;
    d.trigger_stays = false;
    return d;
}
} // namespace

Physics3D::Physics3D(Runtime& runtime)
    : Module(runtime), m_world(world_def()), m_gravity(runtime.gravity()) {
    // The starting gravity has to be sent here, because sync_before_step sends it only when it
    // differs from m_gravity, which already holds the same value.
    m_world.set_gravity(m_gravity);
}

// Clears the ids so that the components read as being outside the world, and their getters answer
// from pending values or zero.
Physics3D::~Physics3D() {
    for (RigidBody* b : m_bodies) b->m_id = {};
    for (Collider* c : m_colliders) c->m_id = {};
    for (Joint* j : m_joints) j->m_id = {};
}

Physics3D& Physics3D::of(Runtime& runtime) { return *runtime.module<Physics3D>(); }

void Physics3D::report(const Component& c, const std::string& what) {
    log_error("engine error: " + std::string(c.class_name()) + " on '" + c.object().path() +
              "': " + what);
}

void Physics3D::sync_before_step() {
    Vec3 g = runtime().gravity();
    // When the new gravity is refused, the world goes on with the last one it accepted.
    if (!same(g, m_gravity)) {
        m_gravity = g;
        if (finite(g))
            m_world.set_gravity(g);
        else
            log_error("engine error: gravity " + to_string(g) + " refused");
    }
    // Bodies, colliders and their objects lie apart on the heap: fetching ahead what is read of
    // them (the fields and what follows them, the objects' transforms) hides the misses.
    auto fetch = [](const void* p, std::size_t from, std::size_t to) {
        for (std::size_t at = from; at < to; at += 64)
            __builtin_prefetch(static_cast<const char*>(p) + at);
    };
    const std::vector<SceneObject*>& moved = runtime().take_moved();
    // The counter tells that some field was written, not which one or whose, so a single write is
    // enough to send the step through the full pass below.
    if (PhysicsFieldWrites::writes == m_seen_writes) {
        // No field was written: only what moved (or joined, or lost its body) needs a look.
        ++m_step;
        m_moved_bodies.clear();
        m_moved_colliders.clear();
        for (SceneObject* o : moved)
            if (o) queue_moved(*o);
        // Bodies go before colliders in both passes. A body with a bad pose puts its object back
        // first, and its colliders then read a good one.
        for (RigidBody* b : m_moved_bodies) sync_pose(*b);
        for (Collider* c : m_moved_colliders) sync_collider(*c);
        m_looked_at = m_moved_bodies.size() + m_moved_colliders.size();
    } else {
        // Stored before the loops, so a write counted while they run makes the next step take the
        // full pass again.
        m_seen_writes = PhysicsFieldWrites::writes;
        m_looked_at = m_bodies.size() + m_colliders.size();
        const std::size_t n = m_bodies.size();
        for (std::size_t i = 0; i < n; ++i) {
            // Two distances because the object is reached through a pointer inside the component:
            // the component is fetched 32 ahead, so that it has likely arrived when its object is
            // asked for 16 ahead.
            if (i + 32 < n) fetch(m_bodies[i + 32], 0, 192);
            if (i + 16 < n) fetch(&m_bodies[i + 16]->object(), 128, 192);
            RigidBody* b = m_bodies[i];
            if (b->params_changed()) sync_body(*b);
            sync_pose(*b);
        }
        const std::size_t nc = m_colliders.size();
        for (std::size_t i = 0; i < nc; ++i) {
            if (i + 32 < nc) {
                fetch(m_colliders[i + 32], 0, 192);
                // A subclass's shape fields follow the base's.
                fetch(m_colliders[i + 32], sizeof(Collider), sizeof(Collider) + 1);
            }
            if (i + 16 < nc) fetch(&m_colliders[i + 16]->object(), 64, 192);
            sync_collider(*m_colliders[i]);
        }
    }
    // Last, because linking a joint takes the bodies' placement at that moment, so the bodies must
    // already be where their objects are.
    for (Joint* j : m_joints) sync_joint(*j);
}

void Physics3D::on_physics_step(float dt) {
    // The order is fixed: the world must have the current fields and poses before it steps, and
    // the objects must have the new poses before handlers read them.
    sync_before_step();
    m_world.step(dt);
    sync_after_step();
    // Handlers may add or remove colliders: the event list stays as it is until the next step.
    auto events = m_world.contact_events();
    auto points = m_world.contact_points();
    for (const ContactEvent& e : events) deliver(e, points, nullptr);
    m_removed.clear();
}

// The counterpart of the switch-off at the end of send: without it, a component added or enabled
// later would never hear of a contact whose stays had already been stopped.
void Physics3D::on_component_live_changed(Component& c) {
    // A component that may take continue moments is now on an object: that object's colliders,
    // and those of a body on it, report stays again.
    if (m_colliders.empty() || !c.wants_collision_continue() || !c.enabled()) return;
    SceneObject& o = c.object();
    if (!o.active_in_hierarchy()) return;
    for (const auto& x : o.components()) {
        if (auto* col = dynamic_cast<Collider*>(x.get())) {
            if (col->m_id) m_world.set_stay_reports(col->m_id, true);
        } else if (auto* rb = dynamic_cast<RigidBody*>(x.get())) {
            if (rb->m_id) m_world.set_stay_reports(rb->m_id, true);
        }
    }
}

void Physics3D::set_layers_collide(int a, int b, bool collide) {
    // Checked here so that a bad number from game code or from a scene ends in an error and does
    // not reach the world's layer table.
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        log_error("engine error: layers " + std::to_string(a) + " and " + std::to_string(b) +
                  " refused: layers are 0..31");
        return;
    }
    m_world.set_layers_collide(a, b, collide);
}

bool Physics3D::layers_collide(int a, int b) const { return m_world.layers_collide(a, b); }

// The inner loop starts at `a`, so the pair (3, 5) is set but (5, 3) is not, which relies on the
// order of a pair not mattering to the world. Pairs of a layer with itself are included.
void Physics3D::on_scene_unloaded() {
    // The next scene brings its own layer settings.
    for (int a = 0; a < 32; ++a)
        for (int b = a; b < 32; ++b) m_world.set_layers_collide(a, b, true);
}

namespace {
// The constant exists for its initialiser, which registers the section as the program starts;
// nothing reads the value. Loading only switches the listed pairs off, so all others keep the
// state that on_scene_unloaded restored.
[[maybe_unused]] const bool k_layers_section = register_scene_section(
    SceneSection{"physics", check_layer_pairs,
                 [](Runtime& runtime, const Json& value) {
                     for (auto [a, b] : read_layer_pairs(value))
                         Physics3D::of(runtime).set_layers_collide(a, b, false);
                 },
                 "ignore_layers"});
} // namespace

Physics3D& RigidBody::physics() const {
    if (!m_physics) m_physics = &Physics3D::of(runtime());
    return *m_physics;
}
Physics3D& Collider::physics() const {
    if (!m_physics) m_physics = &Physics3D::of(runtime());
    return *m_physics;
}
Physics3D& Joint::physics() const {
    if (!m_physics) m_physics = &Physics3D::of(runtime());
    return *m_physics;
}

} // namespace engine
