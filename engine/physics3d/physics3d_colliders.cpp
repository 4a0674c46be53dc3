// SPDX-License-Identifier: MIT
// Colliders and their shapes: the box, sphere and capsule components, each found its body
// among its object and ancestors, and its shape, trigger flag, layer and material passed to
// the world when they change.
#include "engine/physics3d/physics3d_detail.hpp"

namespace engine {

using namespace physics3d;
using namespace physics3d::detail;

// Colliders ------------------------------------------------------------------------------

void Collider::describe_base(ClassInfo& c) {
    c.field("trigger", &Collider::trigger)
        .field("center", &Collider::center)
        .range(-limits::coordinate, limits::coordinate)
        .field("friction", &Collider::friction)
        .field("bounciness", &Collider::bounciness)
        .field("layer", &Collider::layer);
}

// Zero is a real layer of its own; only a negative value falls back to the object's layer.
int Collider::effective_layer() const { return layer >= 0 ? layer.get() : object().layer(); }

void Collider::on_enable() { physics().add_collider(*this); }
void Collider::on_disable() { physics().remove_collider(*this, false); }
// When on_disable has already run, m_id is empty and this call only delivers the ends still filed
// in m_removed.
void Collider::on_destroy() { physics().remove_collider(*this, true); }

RigidBody* Collider::attached_body() const { return m_body; }

// Builds the complete definition from the object's present state: pose in the body's frame when
// there is a body, otherwise in the world. Both add_collider and sync_collider use it, so a
// created and an updated collider follow the same clamping rules.
ColliderDef Collider::def(RigidBody* body) {
    SceneObject& o = object();
    Vec3 scale = abs(o.lossy_scale());
    ColliderDef d;
    d.shape = shape(scale);
    // Sizes: clamped away from zero, with one error until the value is fixed.
    bool bad = false;
    // For example 0.0004 becomes 0.001, while NaN or infinity becomes 1.
    auto fix = [&](float& v) {
        if (!std::isfinite(v) || v < k_min_size) {
            bad = true;
            v = std::isfinite(v) ? std::max(std::fabs(v), k_min_size) : 1.0f;
        }
    };
    fix(d.shape.size.x);
    fix(d.shape.size.y);
    fix(d.shape.size.z);
    fix(d.shape.radius);
    fix(d.shape.height);
    if (bad && !m_warned)
        Physics3D::report(*this, "zero, negative or non-finite size clamped (scale " +
                                     to_string(o.lossy_scale()) + ")");
    m_warned = bad;
    Vec3 c = finite(center) ? center.get() : Vec3{};
    Vec3 at;
    Quat turn;
    if (body && pose_in(body->object(), o, at, turn)) {
        // The signed scale is used here, unlike the absolute one given to shape(), so a mirrored
        // object keeps its centre on the mirrored side: scale x of -2 with centre x of 1 gives an
        // offset of -2.
        d.shape.position = at + turn * engine::scale(o.lossy_scale(), c);
        d.shape.rotation = turn.normalized();
        d.body = body->m_id;
    } else if (body) {
        // Reached when pose_in gives up, for instance more than 16 levels below the body. The pose
        // is then the difference of two world poses, which can vary by rounding as the body moves.
        Vec3 world_centre = o.transform_point(c);
        Quat world_rot = o.rotation();
        SceneObject& bo = body->object();
        Quat inv = bo.rotation().inverse();
        d.shape.position = inv * (world_centre - bo.position());
        d.shape.rotation = (inv * world_rot).normalized();
        d.body = body->m_id;
    } else {
        d.shape.position = o.transform_point(c);
        d.shape.rotation = o.rotation();
    }
    d.trigger = trigger;
    d.layer = effective_layer();
    d.friction = std::isfinite(friction.get()) ? std::max(friction.get(), 0.0f) : 0.6f;
    d.bounciness = std::isfinite(bounciness.get()) ? clamp(bounciness, 0.0f, 1.0f) : 0.0f;
    // The way back from the world to the component: collider_of and deliver cast this pointer to
    // Collider.
    d.user = this;
    return d;
}

// The early exit of sync_collider, comparing live values with those remember() stored. Comparison
// is exact, so a NaN friction never equals itself and goes on to the full comparison each time,
// where def() has replaced it with 0.6.
bool Collider::unchanged() const {
    const SceneObject& o = object();
    const Seen& s = m_seen;
    if (!s.valid || o.parent() != m_parent || effective_layer() != s.layer ||
        trigger != s.trigger || !same(center, s.center) || friction != s.friction ||
        bounciness != s.bounciness)
        return false;
    // On its body's own object only the scale counts (the body moves it); elsewhere any move.
    // An object whose transform is as it was (a sleeping body's) has its scale as it was.
    if (m_body && &m_body->object() == &o) {
        const std::uint64_t version = o.world_transform_version();
        if (version != s.version) {
            if (!same(o.lossy_scale(), s.scale)) return false;
            // The move left the scale alone, so the new version is stored and the next call can
            // skip reading the scale until the object moves again.
            s.version = version;
        }
    } else if (o.world_transform_version() != s.version) {
        return false;
    }
    // Unit scale isolates the component's own size fields; scale changes were already caught by
    // the checks above.
    ShapeDef now = shape(Vec3::one());
    return now.type == s.type && same(now.size, s.size) && now.radius == s.radius &&
           now.height == s.height && now.direction == s.direction;
}

// Stores raw field values, not the clamped ones of def(), because unchanged() compares against the
// raw fields.
void Collider::remember() {
    const SceneObject& o = object();
    m_seen.valid = true;
    m_seen.version = o.world_transform_version();
    m_seen.scale = o.lossy_scale();
    m_seen.center = center;
    m_seen.friction = friction;
    m_seen.bounciness = bounciness;
    m_seen.layer = effective_layer();
    m_seen.trigger = trigger;
    ShapeDef now = shape(Vec3::one());
    m_seen.type = now.type;
    m_seen.direction = now.direction;
    m_seen.size = now.size;
    m_seen.radius = now.radius;
    m_seen.height = now.height;
}

void BoxCollider::describe(ClassInfo& c) {
    describe_base(c);
    c.field("size", &BoxCollider::size).range(-limits::extent, limits::extent);
}
ONESCREEN_ENGINE_COMPONENT(BoxCollider);

ShapeDef BoxCollider::shape(Vec3 s) const {
    ShapeDef d;
    d.type = ShapeType::box;
    // The absolute value lets a negative size or scale act as its positive counterpart: size (-2,
    // 1, 1) at scale 3 gives (6, 3, 3).
    d.size = abs(scale(size, s));
    return d;
}

void SphereCollider::describe(ClassInfo& c) {
    describe_base(c);
    c.field("radius", &SphereCollider::radius).range(-limits::extent, limits::extent);
}
ONESCREEN_ENGINE_COMPONENT(SphereCollider);

ShapeDef SphereCollider::shape(Vec3 s) const {
    ShapeDef d;
    d.type = ShapeType::sphere;
    // A sphere cannot stretch, so the largest axis decides: radius 0.5 at scale (1, 3, 2) gives
    // 1.5.
    d.radius = std::fabs(radius) * std::max({s.x, s.y, s.z});
    return d;
}

void CapsuleCollider::describe(ClassInfo& c) {
    describe_base(c);
    c.field("radius", &CapsuleCollider::radius)
        .range(-limits::extent, limits::extent)
        .field("height", &CapsuleCollider::height)
        .range(-limits::extent, limits::extent)
        .field("direction", &CapsuleCollider::direction);
}
ONESCREEN_ENGINE_COMPONENT(CapsuleCollider);

ShapeDef CapsuleCollider::shape(Vec3 s) const {
    ShapeDef d;
    d.type = ShapeType::capsule;
    // Axes are 0 for x, 1 for y and 2 for z; any other value is taken as y.
    int axis = direction < 0 || direction > 2 ? 1 : direction.get();
    float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
    float across = axis == 0   ? std::max(s.y, s.z)
                   : axis == 1 ? std::max(s.x, s.z)
                               : std::max(s.x, s.y);
    d.direction = axis;
    d.radius = std::fabs(radius) * across;
    // Height counts the round ends, so it may not fall below the diameter. With direction 1,
    // radius 0.5, height 2 and scale (3, 1, 1), the radius becomes 1.5 and the height 3 instead of
    // 2.
    d.height = std::max(std::fabs(height) * along, 2 * d.radius);
    return d;
}

// Enters a collider or character mover into the world; a second call while it has an id does
// nothing. The recorded poses and definition are the baseline that sync_collider compares with
// later.
void Physics3D::add_collider(Collider& c) {
    if (c.m_id) return;
    if (c.m_mover) {
        MoverDef d = static_cast<CharacterMover&>(c).mover_def();
        if (!finite(d.position)) {
            report(c, "non-finite position refused");
            d.position = {};
        }
        c.m_id = m_world.create_mover(d);
        c.m_last_position = c.object().position();
        c.m_last_scale = c.object().lossy_scale();
    } else {
        RigidBody* body = c.object().get_component_in_parent<RigidBody>();
        // A body that has no id yet cannot be referred to, so the collider is built as one without
        // a body.
        if (body && !body->m_id) body = nullptr;
        c.m_body = body;
        c.m_parent = c.object().parent();
        ColliderDef d = c.def(body);
        if (!finite(d.shape.position) || !finite(d.shape.rotation)) {
            report(c, "non-finite pose refused");
            d.shape.position = {};
            d.shape.rotation = {};
        }
        c.m_id = m_world.create_collider(d);
        c.m_applied = d;
        // Forces the first sync_collider past unchanged() into a full comparison, after which
        // remember() fills the record.
        c.m_seen.valid = false;
        c.m_last_position = c.object().position();
        c.m_last_rotation = c.object().rotation();
        c.m_last_scale = c.object().lossy_scale();
    }
    m_colliders.push_back(&c);
    c.object().watch_placement(c, k_watch_collider);
}

// Disabling and destroying differ in when contact ends go out. A disabled collider is filed in
// m_removed so that later ends can still find it; a destroyed one takes its pending ends now,
// while the component can still be passed to handlers.
void Physics3D::remove_collider(Collider& c, bool destroyed) {
    if (c.m_id) {
        // Copied because c.m_id is cleared before the id is needed again as a key or for the
        // pending ends.
        ColliderId id = c.m_id;
        m_world.destroy_collider(id);
        c.m_id = {};
        c.m_body = nullptr;
        std::erase(m_colliders, &c);
        c.object().unwatch_placement(c);
        if (!destroyed) {
            m_removed[key(id)] = Ref<Collider>(&c);
            return;
        }
        for (const ContactEvent& e : m_world.take_pending_ends(id)) deliver(e, {}, &c);
        return;
    }
    if (!destroyed) return;
    // Disabled earlier, destroyed now: its ends go out while it still exists.
    for (auto it = m_removed.begin(); it != m_removed.end();) {
        if (it->second.raw_unchecked() == &c) {
            // Undoes key(): the index is in the upper 32 bits and the generation in the lower, so
            // 0x500000002 is index 5, generation 2. The loop runs to the end because one collider
            // can be filed under several ids, one for each time it was disabled.
            ColliderId id{std::uint32_t(it->first >> 32), std::uint32_t(it->first)};
            for (const ContactEvent& e : m_world.take_pending_ends(id)) deliver(e, {}, &c);
            it = m_removed.erase(it);
        } else {
            ++it;
        }
    }
}

// Live colliders resolve through the world's user pointer, disabled ones through m_removed; null
// when neither knows the id.
Collider* Physics3D::collider_of(ColliderId id) const {
    if (void* u = m_world.collider_user(id)) return static_cast<Collider*>(u);
    auto it = m_removed.find(key(id));
    return it == m_removed.end() ? nullptr : it->second.raw();
}

// Brings the world up to date with the component, choosing the cheapest call that covers the
// change. Movers are handled first and return early; other colliders pass unchanged(), then a
// comparison of whole definitions.
void Physics3D::sync_collider(Collider& c) {
    SceneObject& o = c.object();
    if (c.m_mover) {
        Vec3 p = o.position();
        Vec3 s = o.lossy_scale();
        MoverDef d = static_cast<CharacterMover&>(c).mover_def();
        ShapeDef& applied = c.m_applied.shape;
        if (!same(s, c.m_last_scale) || d.radius != applied.radius || d.height != applied.height ||
            !same(d.centre, applied.position) || d.layer != c.m_applied.layer ||
            d.step_height != c.m_applied_step) {
            // A bad position must not block a change of size or layer, so the mover stays where
            // the world has it.
            if (!finite(d.position)) d.position = m_world.mover_position(c.m_id);
            m_world.set_mover(c.m_id, d);
            applied.radius = d.radius;
            applied.height = d.height;
            applied.position = d.centre;
            c.m_applied.layer = d.layer;
            c.m_applied_step = d.step_height;
            c.m_last_scale = s;
        } else if (!same(p, c.m_last_position)) {
            if (finite(p)) {
                m_world.set_mover_position(c.m_id, p);
            } else {
                report(c, "non-finite position refused");
                // The world still holds the last accepted position, so the object is put back
                // there.
                o.set_position(m_world.mover_position(c.m_id));
            }
        }
        // Read again rather than reusing p, since the object may just have been put back.
        c.m_last_position = o.position();
        return;
    }
    if (c.unchanged()) return;
    if (c.m_parent != o.parent()) {
        // The body is searched for again only when the direct parent differs from the stored one.
        c.m_parent = o.parent();
        RigidBody* body = o.get_component_in_parent<RigidBody>();
        c.m_body = body && body->m_id ? body : nullptr;
    }
    // On its body's own object, the body has checked the pose and moves the collider with it.
    if (!c.m_body || &c.m_body->object() != &o) {
        Vec3 p = o.position();
        Quat q = o.rotation();
        if (!finite(p) || !finite(q)) {
            if (!c.m_body) { // a body's object is put back by the body
                report(c, "non-finite position or rotation refused");
                o.set_position(c.m_last_position);
                o.set_rotation(c.m_last_rotation);
            }
            // Leaves before remember(), so the old record stands and the next sync examines the
            // pose again.
            return;
        }
        c.m_last_position = p;
        c.m_last_rotation = q;
    }
    ColliderDef d = c.def(c.m_body);
    // A reference, not a copy: the comparisons with it, including the body check further down,
    // have to come before m_applied is overwritten.
    const ColliderDef& a = c.m_applied;
    bool same_pose =
        same(d.shape.position, a.shape.position) && same(d.shape.rotation, a.shape.rotation);
    const ShapeDef& ds = d.shape;
    const ShapeDef& as = a.shape;
    bool same_rest = ds.type == as.type && same(ds.size, as.size) && ds.radius == as.radius &&
                     ds.height == as.height && ds.direction == as.direction && d.body == a.body &&
                     d.trigger == a.trigger && d.layer == a.layer && d.friction == a.friction &&
                     d.bounciness == a.bounciness;
    // Done even when nothing needs sending, so that a move which yields the same definition is not
    // worked out again next time.
    c.remember();
    if (same_pose && same_rest) return;
    // A static collider follows its object cheaply; anything else is rebuilt.
    if (!c.m_body && same_rest) {
        m_world.set_static_pose(c.m_id, d.shape.position, d.shape.rotation);
    } else {
        m_world.set_collider(c.m_id, d);
        // send() turns stay reports off once no recipient wants them; a different body brings
        // components that were never asked.
        if (d.body != a.body) m_world.set_stay_reports(c.m_id, true); // other recipients now
    }
    c.m_applied = d;
}

} // namespace engine
