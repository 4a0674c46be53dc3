// SPDX-License-Identifier: MIT
#include "engine/physics2d/physics_2d.hpp"

#include "engine/core/scene_loader.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/log.hpp"
#include "engine/physics2d/pose_2d.hpp"

namespace engine {

using physics2d::ContactEvent;
using physics2d::ContactPhase;
using physics2d::ShapeDef;
using physics2d::twist_degrees;

ONESCREEN_MODULE(Physics2D);

namespace {

bool same_shape(const ShapeDef& a, const ShapeDef& b) {
    return a.radius == b.radius && a.size.x == b.size.x && a.size.y == b.size.y &&
           a.offset.x == b.offset.x && a.offset.y == b.offset.y && a.angle == b.angle &&
           a.friction == b.friction && a.bounciness == b.bounciness && a.trigger == b.trigger &&
           a.layer == b.layer;
}

// Root objects are most bodies: read their placement without walking up.
Vec3 world_position(const SceneObject& o) { return o.parent() ? o.position() : o.local_position(); }
Quat world_rotation(const SceneObject& o) { return o.parent() ? o.rotation() : o.local_rotation(); }
Vec3 world_scale(const SceneObject& o) { return o.parent() ? o.lossy_scale() : o.local_scale(); }

// Changes exactly when an object between `o` and `body` (`o` included) is moved, turned,
// rescaled or re-parented: the placement of a collider relative to its body. None when `body`
// is no longer above `o`.
std::optional<std::uint64_t> placement_version(const SceneObject& o, const SceneObject& body) {
    std::uint64_t v = 0;
    for (const SceneObject* p = &o; p; p = p->parent()) {
        if (p == &body) return v;
        v += p->transform_version();
    }
    return std::nullopt;
}

} // namespace

template <class T> void Physics2D::swap_remove(std::vector<T*>& list, T& item) {
    auto i = static_cast<std::size_t>(item.m_index);
    if (item.m_index < 0 || i >= list.size() || list[i] != &item) return;
    list[i] = list.back();
    list[i]->m_index = item.m_index;
    list.pop_back();
    item.m_index = -1;
}

Physics2D::Physics2D(Runtime& runtime) : Module(runtime), m_world(runtime.gravity_2d()) {}

Physics2D::~Physics2D() {
    // The Runtime destroys its objects before its modules; this only guards against a
    // component outliving us.
    for (RigidBody2D* b : m_bodies) {
        b->m_physics = nullptr;
        b->m_index = -1;
        b->m_body = {};
        b->m_attached.clear();
    }
    for (Collider2D* c : m_colliders) {
        c->m_physics = nullptr;
        c->m_index = -1;
        c->m_shape = {};
        c->m_fixed_body = {};
        c->m_body = nullptr;
    }
    for (Joint2D* j : m_joints) {
        j->m_physics = nullptr;
        j->m_index = -1;
        j->m_joint = {};
    }
}

Physics2D* Physics2D::of(Runtime& runtime) {
    Physics2D* p = runtime.module<Physics2D>();
    if (!p) {
        static bool told = false;
        if (!told) log_error("engine error: the 2D physics module is not linked in");
        told = true;
    }
    return p;
}

// ---------------------------------------------------------------------------------------------
// Membership

void Physics2D::add(RigidBody2D& rb) {
    if (!(rb.m_mass > 0)) {
        log_error("engine error: " + rb.object().path() + ": RigidBody2D mass " +
                  std::to_string(rb.m_mass) + " refused (must be positive), 1 used");
        rb.m_mass = 1;
    }
    SceneObject& o = rb.object();
    rb.m_synced_position = o.position();
    rb.m_synced_rotation = o.rotation();
    rb.m_synced_scale = world_scale(o);
    rb.m_body = m_world.create_body({.type = rb.m_body_type,
                                     .position = rb.m_synced_position.xy(),
                                     .angle = twist_degrees(rb.m_synced_rotation),
                                     .velocity = rb.m_velocity,
                                     .angular_velocity = rb.m_angular_velocity,
                                     .mass = rb.m_mass,
                                     .gravity_scale = rb.m_gravity_scale,
                                     .linear_drag = rb.m_linear_drag,
                                     .angular_drag = rb.m_angular_drag,
                                     .freeze_rotation = rb.m_freeze_rotation,
                                     .can_sleep = rb.m_can_sleep,
                                     .bullet = rb.m_continuous,
                                     .user = reinterpret_cast<std::uintptr_t>(&rb)});
    if (!rb.m_center_of_mass.automatic) {
        Vec2 c = rb.m_center_of_mass.point;
        m_world.set_mass(rb.m_body, rb.m_mass, &c);
    }
    rb.m_simulated = true;
    rb.m_index = static_cast<int>(m_bodies.size());
    m_bodies.push_back(&rb);
    // Only colliders below the new body can now belong to it.
    for (Collider2D* c : o.get_components_in_children<Collider2D>(true)) {
        c->m_needs_attach = true;
        queue(*c);
    }
}

void Physics2D::remove(RigidBody2D& rb) {
    // The shapes go with the body; their colliders find a new one at the next sync.
    for (Collider2D* c : rb.m_attached) {
        c->m_body = nullptr;
        c->m_shape = {};
        c->m_needs_attach = true;
        queue(*c);
    }
    rb.m_attached.clear();
    m_world.destroy_body(rb.m_body);
    rb.m_body = {};
    rb.m_simulated = false;
    swap_remove(m_bodies, rb);
}

void Physics2D::add(Collider2D& c) {
    c.m_needs_attach = true;
    c.m_dirty = true;
    c.m_index = static_cast<int>(m_colliders.size());
    m_colliders.push_back(&c);
    queue(c);
}

void Physics2D::remove(Collider2D& c) {
    detach(c);
    swap_remove(m_colliders, c);
    if (c.m_queued) std::erase(m_pending, &c);
    if (c.m_watched) std::erase(m_watched, &c);
    c.m_queued = c.m_watched = false;
}

void Physics2D::queue(Collider2D& c) {
    if (c.m_queued || c.m_index < 0) return;
    c.m_queued = true;
    m_pending.push_back(&c);
}

void Physics2D::detach(Collider2D& c) {
    if (c.m_shape) m_world.destroy_shape(c.m_shape);
    c.m_shape = {};
    if (c.m_fixed_body) m_world.destroy_body(c.m_fixed_body);
    c.m_fixed_body = {};
    if (c.m_body) std::erase(c.m_body->m_attached, &c);
    c.m_body = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Scene -> world

ShapeDef Physics2D::world_shape(const Collider2D& c) const {
    ShapeDef d = c.local_shape();
    d.trigger = c.m_trigger;
    d.friction = c.m_friction;
    d.bounciness = c.m_bounciness;
    d.enabled = c.active_and_enabled();
    d.layer = c.effective_layer();
    d.user = reinterpret_cast<std::uintptr_t>(&c);
    const SceneObject& o = c.object();
    Vec3 ls = o.lossy_scale();
    Vec2 s{std::fabs(ls.x), std::fabs(ls.y)};
    d.radius *= std::max(s.x, s.y);
    d.size = {d.size.x * s.x, d.size.y * s.y};
    Vec2 offset{c.m_offset.x * ls.x, c.m_offset.y * ls.y};
    if (c.m_body && &c.m_body->object() != &o) {
        // A collider on a descendant sits in the body's space where its object is.
        const SceneObject& bo = c.m_body->object();
        float body_angle = twist_degrees(bo.rotation());
        float angle = twist_degrees(o.rotation()) - body_angle;
        Vec2 rel = physics2d::rotated((o.position() - bo.position()).xy(), -body_angle);
        d.offset = rel + physics2d::rotated(offset, angle);
        d.angle = angle;
    } else {
        d.offset = offset;
        d.angle = 0;
    }
    if (const char* field = physics2d::unsafe_shape_field(d); field && !c.m_reported_unsafe) {
        // The world clamps it; say so once rather than every step the shape is re-posed.
        c.m_reported_unsafe = true;
        log_error("engine error: object '" + o.path() + "', component '" +
                  std::string(c.class_name()) + "', field '" + field +
                  "': the shape is too large or too far from its body for 2D physics; clamped");
    }
    return d;
}

void Physics2D::attach(Collider2D& c) {
    c.m_needs_attach = false;
    c.m_seen_parent = c.object().parent();
    RigidBody2D* target = nullptr;
    for (SceneObject* o = &c.object(); o && !target; o = o->parent()) {
        for (auto& comp : o->components()) {
            auto* rb = dynamic_cast<RigidBody2D*>(comp.get());
            if (rb && rb->m_physics == this && rb->m_body) {
                target = rb;
                break;
            }
        }
    }
    if (c.m_shape && target == c.m_body && (target || c.m_fixed_body)) return;

    if (c.m_body != target) {
        if (c.m_body) std::erase(c.m_body->m_attached, &c);
        c.m_body = target;
        if (target) target->m_attached.push_back(&c);
    }
    physics2d::BodyId dest;
    if (target) {
        dest = target->m_body;
    } else {
        if (!c.m_fixed_body) {
            c.m_synced_position = c.object().position();
            c.m_synced_rotation = c.object().rotation();
            c.m_fixed_body = m_world.create_body({.type = BodyType2D::fixed,
                                                  .position = c.m_synced_position.xy(),
                                                  .angle = twist_degrees(c.m_synced_rotation)});
        }
        dest = c.m_fixed_body;
    }
    ShapeDef def = world_shape(c);
    if (c.m_shape) {
        m_world.move_shape(c.m_shape, dest);
        m_world.update_shape(c.m_shape, def);
        // Another body's object may hold components that take continue moments.
        m_world.set_stay_reports(c.m_shape, true);
    } else {
        c.m_shape = m_world.create_shape(dest, def);
    }
    c.m_applied = def;
    c.m_fitted_scale = c.object().lossy_scale();
    if (target) c.m_fitted_version = placement_version(c.object(), target->object()).value_or(0);
    c.m_dirty = false;
    if (target && c.m_fixed_body) {
        m_world.destroy_body(c.m_fixed_body);
        c.m_fixed_body = {};
    }
}

void Physics2D::refit(Collider2D& c, bool told) {
    if (told) c.m_dirty = true;
    if (c.m_fixed_body) {
        Vec3 p = c.object().position();
        Quat q = c.object().rotation();
        if (!physics2d::same_placement(p, c.m_synced_position) ||
            !physics2d::same_placement(q, c.m_synced_rotation)) {
            m_world.set_pose(c.m_fixed_body, p.xy(), twist_degrees(q));
            c.m_synced_position = p;
            c.m_synced_rotation = q;
        }
    }
    // Standing alone, only the fields and the scale shape the collider; on a descendant of
    // its body, its placement relative to the body does too. A body that moves carries its
    // shapes: re-reading their placement from the world transforms would only pick up
    // rounding, and reshape them every step.
    Vec3 scale = world_scale(c.object());
    std::uint64_t version = 0;
    bool moved_on_body = false;
    if (c.m_body && &c.m_body->object() != &c.object()) {
        std::optional<std::uint64_t> v = placement_version(c.object(), c.m_body->object());
        // An object between them went to another parent: the collider finds its body anew.
        if (!v) {
            c.m_needs_attach = true;
            queue(c);
        }
        version = v.value_or(0);
        moved_on_body = !v || version != c.m_fitted_version;
    }
    if (!c.m_dirty && !moved_on_body && physics2d::same_placement(scale, c.m_fitted_scale)) return;
    ShapeDef def = world_shape(c);
    if (c.m_dirty || !same_shape(def, c.m_applied)) {
        m_world.update_shape(c.m_shape, def);
        c.m_applied = def;
    }
    c.m_fitted_scale = scale;
    c.m_fitted_version = version;
    c.m_dirty = false;
}

void Physics2D::push_transforms() {
    // No object was placed anew since the last step's bodies were written back: none of the
    // bodies' objects can have moved, and at rest that is most steps.
    if (runtime().placement_epoch() == m_synced_epoch) return;
    for (RigidBody2D* rb : m_bodies) {
        if (!rb->m_simulated) continue;
        const SceneObject& o = rb->object();
        // A root object that kept its version kept its place, turn and scale: most bodies at
        // rest, which need not be read and compared every step.
        if (o.transform_version() == rb->m_synced_version && !o.parent()) continue;
        rb->m_synced_version = o.parent() ? RigidBody2D::k_unsynced : o.transform_version();
        Vec3 p = world_position(o);
        Quat q = world_rotation(o);
        if (!physics2d::same_placement(p, rb->m_synced_position) ||
            !physics2d::same_placement(q, rb->m_synced_rotation)) {
            m_world.set_pose(rb->m_body, p.xy(), twist_degrees(q));
            rb->m_synced_position = p;
            rb->m_synced_rotation = q;
        }
        // A rescaled body object reshapes every collider that moves with it.
        Vec3 scale = world_scale(o);
        if (!physics2d::same_placement(scale, rb->m_synced_scale)) {
            rb->m_synced_scale = scale;
            for (Collider2D* c : rb->m_attached) queue(*c);
        }
    }
    m_synced_epoch = runtime().placement_epoch();
}

void Physics2D::sync() {
    push_transforms();
    // A collider moved to another parent may now belong to another body, or to none.
    for (Collider2D* c : m_watched) {
        if (c->object().parent() == c->m_seen_parent) continue;
        c->m_needs_attach = true;
        queue(*c);
    }
    // Colliders are refitted when told to (new, changed, re-enabled, body rescaled); only
    // those that can move by themselves relative to their body are looked at every step.
    if (!m_pending.empty()) {
        bool watch_changed = false;
        for (std::size_t i = 0; i < m_pending.size(); ++i) {
            Collider2D* c = m_pending[i];
            c->m_queued = false;
            if (c->m_needs_attach || !c->m_shape) {
                attach(*c);
                watch_changed = true;
            }
            if (c->m_shape && c->active_and_enabled()) refit(*c, true);
        }
        m_pending.clear();
        if (watch_changed) {
            m_watched.clear();
            for (Collider2D* c : m_colliders) {
                c->m_watched = c->m_shape && (c->m_fixed_body ||
                                              (c->m_body && &c->m_body->object() != &c->object()));
                if (c->m_watched) m_watched.push_back(c);
            }
        }
    }
    for (Collider2D* c : m_watched)
        if (c->active_and_enabled()) refit(*c, false);
}

// ---------------------------------------------------------------------------------------------
// World -> scene

void Physics2D::pull_transforms() {
    for (physics2d::BodyId id : m_world.moved()) {
        auto* rb = reinterpret_cast<RigidBody2D*>(m_world.user(id));
        // Colliders' own fixed bodies never move; a body of ours always has its owner.
        if (!rb) continue;
        SceneObject& o = rb->object();
        Vec2 p = m_world.position(rb->m_body);
        o.set_position({p.x, p.y, rb->m_synced_position.z});
        o.set_rotation(physics2d::with_twist(rb->m_synced_rotation, m_world.angle(rb->m_body)));
        rb->m_synced_position = world_position(o);
        rb->m_synced_rotation = world_rotation(o);
        rb->m_synced_version = o.parent() ? RigidBody2D::k_unsynced : o.transform_version();
        rb->m_velocity = m_world.velocity(rb->m_body);
        rb->m_angular_velocity = m_world.angular_velocity(rb->m_body);
    }
}

void Physics2D::deliver(Collider2D& self, Collider2D& other, const ContactEvent& e,
                        bool self_is_a) {
    if (!self.active_and_enabled() || self.object().destroying()) return;
    // An object on its way out causes no more notifications, so that one destroyed by a
    // notification cannot also hit something else in a later step of the same frame.
    if (other.object().destroying()) return;

    Collision2D col;
    col.collider = &other;
    col.rigid_body = other.m_body;
    col.object = &other.object();
    col.own_collider = &self;
    // The world's normal and relative velocity are a's view of b.
    float sign = self_is_a ? -1.0f : 1.0f;
    col.relative_velocity = e.relative_velocity * sign;
    col.contact_count = e.point_count;
    for (int i = 0; i < e.point_count; ++i)
        col.contacts[i] = {e.points[i], e.normal * sign, e.separations[i]};

    SceneObject* receivers[2] = {&self.object(), nullptr};
    if (self.m_body && &self.m_body->object() != &self.object())
        receivers[1] = &self.m_body->object();
    std::vector<Component*>& comps = m_receivers;
    const bool stay = e.phase == ContactPhase::stay && !e.trigger;
    bool continues = false; // a receiver still takes continue moments
    for (SceneObject* o : receivers) {
        if (!o) continue;
        // A moment may add components: walk a copy.
        comps.clear();
        for (auto& c : o->components()) comps.push_back(c.get());
        for (Component* c : comps) {
            if (!c->alive() || !c->active_and_enabled()) continue;
            if (stay && !c->wants_collision_continue_2d()) continue;
            runtime().guarded(*c, [&] {
                if (e.trigger) {
                    if (e.phase == ContactPhase::begin) c->on_trigger_enter_2d(other);
                    if (e.phase == ContactPhase::end) c->on_trigger_exit_2d(other);
                } else if (e.phase == ContactPhase::begin) {
                    c->on_collision_begin_2d(col);
                } else if (e.phase == ContactPhase::stay) {
                    c->on_collision_continue_2d(col);
                } else {
                    c->on_collision_end_2d(col);
                }
            });
            continues = continues || (stay && c->wants_collision_continue_2d());
        }
    }
    // None left: the world stops sending this collider's stays until a component joins.
    if (stay && !continues && m_world.is_valid(self.m_shape))
        m_world.set_stay_reports(self.m_shape, false);
}

void Physics2D::on_component_live_changed(Component& c) {
    // A component that may take continue moments is now on an object: that object's
    // colliders, and those moving with a body on it, get stays again.
    if (m_colliders.empty() || !c.wants_collision_continue_2d() || !c.enabled()) return;
    SceneObject& o = c.object();
    if (!o.active_in_hierarchy()) return;
    for (const auto& x : o.components()) {
        if (auto* col = dynamic_cast<Collider2D*>(x.get())) {
            if (m_world.is_valid(col->m_shape)) m_world.set_stay_reports(col->m_shape, true);
        } else if (auto* rb = dynamic_cast<RigidBody2D*>(x.get())) {
            for (Collider2D* a : rb->attached_colliders())
                if (m_world.is_valid(a->m_shape)) m_world.set_stay_reports(a->m_shape, true);
        }
    }
}

void Physics2D::dispatch() {
    // Notifications may break pairs (a collider disabled, an object deactivated): the world
    // appends their end events, which this walk then reaches too.
    for (std::size_t i = 0; i < m_world.events().size(); ++i) {
        ContactEvent e = m_world.events()[i];
        if (!m_world.is_valid(e.a) || !m_world.is_valid(e.b)) continue;
        auto* a = reinterpret_cast<Collider2D*>(m_world.user(e.a));
        auto* b = reinterpret_cast<Collider2D*>(m_world.user(e.b));
        deliver(*a, *b, e, true);
        if (!m_world.is_valid(e.a) || !m_world.is_valid(e.b)) continue;
        deliver(*b, *a, e, false);
    }
    m_world.clear_events();
}

void Physics2D::add(Joint2D& j) {
    if (j.m_index >= 0) return;
    j.m_index = static_cast<int>(m_joints.size());
    m_joints.push_back(&j);
}

void Physics2D::remove(Joint2D& j) {
    m_world.destroy_joint(j.m_joint);
    j.m_joint = {};
    swap_remove(m_joints, j);
}

void Physics2D::sync_joints() {
    for (Joint2D* j : m_joints) {
        auto* own = j->object().get_component<RigidBody2D>();
        if (own && !m_world.is_valid(own->m_body)) own = nullptr;
        // A connected body that is gone or out of the world leaves the joint slack; none given
        // ties it to the world.
        RigidBody2D* to = j->connected_body.raw();
        const bool wants_body = j->connected_body.raw_unchecked() != nullptr;
        if (to && !m_world.is_valid(to->m_body)) to = nullptr;
        physics2d::JointDef d = j->joint_def();
        d.collide_connected = j->collide_connected;
        const physics2d::JointDef& m = j->m_made;
        const bool same = m_world.is_valid(j->m_joint) && own && own->m_body == m.body &&
                          to == j->m_made_to && d.kind == m.kind && d.use_limits == m.use_limits &&
                          d.lower == m.lower && d.upper == m.upper &&
                          d.collide_connected == m.collide_connected &&
                          j->anchor.x == j->m_made_anchor.x && j->anchor.y == j->m_made_anchor.y;
        if (same) continue;
        m_world.destroy_joint(j->m_joint);
        j->m_joint = {};
        if (!own || (wants_body && !to)) continue;
        d.body = own->m_body;
        d.connected = to ? to->m_body : physics2d::BodyId{};
        d.anchor = j->object().transform_point({j->anchor.x, j->anchor.y, 0}).xy();
        j->m_joint = m_world.create_joint(d);
        j->m_made = d;
        j->m_made_to = to;
        j->m_made_anchor = j->anchor;
    }
}

void Physics2D::on_physics_step(float dt) {
    sync();
    sync_joints();
    m_world.set_gravity(runtime().gravity_2d());
    m_world.step(dt);
    pull_transforms();
    m_synced_epoch = runtime().placement_epoch();
    dispatch();
}

void Physics2D::on_component_destroyed(Component& c) {
    if (auto* rb = dynamic_cast<RigidBody2D*>(&c); rb && rb->m_physics == this && rb->m_index >= 0)
        remove(*rb);
    else if (auto* col = dynamic_cast<Collider2D*>(&c);
             col && col->m_physics == this && col->m_index >= 0)
        remove(*col);
}

void Physics2D::on_scene_unloaded() {
    // Only pairs of objects that are gone can be pending here.
    m_world.clear_events();
    // The next scene brings its own layer settings.
    for (int a = 0; a < 32; ++a)
        for (int b = a; b < 32; ++b) m_world.set_layers_collide(a, b, true);
}

void Physics2D::set_layers_collide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        log_error("engine error: 2D layers " + std::to_string(a) + " and " + std::to_string(b) +
                  " refused: layers are 0..31");
        return;
    }
    m_world.set_layers_collide(a, b, collide);
}

namespace {
[[maybe_unused]] const bool k_layers_section =
    register_scene_section(SceneSection{"physics", check_layer_pairs,
                                        [](Runtime& runtime, const Json& value) {
                                            if (Physics2D* p = runtime.module<Physics2D>())
                                                for (auto [a, b] : read_layer_pairs(value))
                                                    p->set_layers_collide(a, b, false);
                                        },
                                        "ignore_layers_2d"});
} // namespace

} // namespace engine
