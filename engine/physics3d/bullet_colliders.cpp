// SPDX-License-Identifier: MIT
// Colliders and their shapes: static colliders, solids on a body (its compound's children) and
// triggers riding on a body, their hot records for the contact pass, and the per-collider
// report of stays.
#include "engine/physics3d/bullet_world_impl.hpp"

namespace engine::physics3d {

// Creates, replaces and removes colliders, keeping the record, the hot record and the pair list
// head in step by slot. attach takes one of two ways: a solid on a live body joins that body's
// solids and the body is rebuilt, while a trigger or a bodiless collider gets a collision object
// of its own in the world. detach undoes whichever was done, told apart by whether that object
// exists. Replacing a definition must run detach, assign, attach in that order, since detach finds
// the body through the old definition.
void BulletWorld::Impl::new_hot(std::uint32_t slot) {
    if (hot.size() < colliders.size()) {
        hot.resize(colliders.size());
        pair_heads.resize(colliders.size());
    }
    hot[slot] = ColliderHot{};
    // Pair keys are built from serials, not slots, so a new collider in a used slot cannot match a
    // pair of the one before it.
    hot[slot].serial = next_serial++;
    pair_heads[slot] = 0;
}

void BulletWorld::Impl::update_hot(std::uint32_t slot) {
    const ColliderRec& c = colliders.values[slot];
    ColliderHot& h = hot[slot];
    h.layer = c.def.layer;
    h.trigger = !c.is_mover && c.def.trigger;
    h.has_body = c.has_body();
    // Stored as slot + 1 so that 0 means no body: slot 4 gives 5, and two bodiless colliders do
    // not count as sharing one.
    h.body = c.def.body ? c.def.body.index + 1 : 0;
    const BodyRec* b = bodies.get(c.def.body);
    h.dynamic = b && b->rb && !c.is_mover && !c.def.trigger && !b->rb->isStaticOrKinematicObject();
}

void BulletWorld::Impl::attach(std::uint32_t slot) {
    ColliderRec& c = colliders.values[slot];
    c.shape = shapes.acquire(c.def.shape, c.def.layer);
    BodyRec* b = bodies.get(c.def.body);
    // A stale id is cleared before update_hot, which would record a body from it; the collider
    // then goes on as a static one.
    if (!b) c.def.body = {};
    update_hot(slot);
    if (b && !c.def.trigger) {
        b->solids.push_back(slot);
        rebuild_body(c.def.body.index);
        return;
    }
    c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.shape);
    c.object->setUserIndex(kind_collider);
    c.object->setUserIndex2(int(slot));
    // A non-negative index here tells the contact pass that the whole object is one collider, so
    // it need not resolve each point.
    c.object->setUserIndex3(int(slot));
    c.object->setUserPointer(c.def.user);
    c.object->setFriction(c.def.friction);
    c.object->setRestitution(c.def.bounciness);
    int flags = 0;
    if (c.def.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    int group = k_group_static, mask = k_group_dynamic | k_group_kinematic;
    if (b) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        c.object->setWorldTransform(object_pose(*b) *
                                    pose(c.def.shape.position, c.def.shape.rotation));
        c.object->forceActivationState(DISABLE_DEACTIVATION);
        // The trigger rides within its own body, so without this the two would keep being paired.
        c.object->setIgnoreCollisionCheck(b->rb.get(), true);
        // A body is listed once, with its first trigger; detach drops it with the last.
        if (b->triggers.empty()) trigger_bodies.push_back(c.def.body.index);
        b->triggers.push_back(slot);
        group = k_group_kinematic;
        mask = k_mask_all;
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        c.object->setWorldTransform(pose(c.def.shape.position, c.def.shape.rotation));
        // As Bullet does for static bodies: pairs of a static and a sleeping body rest.
        c.object->forceActivationState(ISLAND_SLEEPING);
    }
    c.object->setCollisionFlags(flags);
    world.addCollisionObject(c.object.get(), group, mask);
    set_hint(c.object.get());
}

// Links hold pair index + 1 and 0 ends the list: a head of 3 reads pairs[2]. A pair sits in two
// lists, so the next link must be taken from this slot's side.
void BulletWorld::Impl::wake_touching(std::uint32_t slot) {
    for (std::uint32_t p = pair_heads[slot]; p;) {
        const PairRec& r = pairs[p - 1];
        const int side = side_of(r, slot);
        BodyRec* other = bodies.get(colliders.values[side ? r.a.index : r.b.index].def.body);
        if (other && other->rb && !other->def.kinematic) other->rb->activate(true);
        p = r.next[side];
    }
}

void BulletWorld::Impl::detach(std::uint32_t slot) {
    ColliderRec& c = colliders.values[slot];
    BodyRec* b = bodies.get(c.def.body);
    if (c.object) {
        wake_touching(slot);
        world.removeCollisionObject(c.object.get());
        c.object.reset();
        if (b) {
            std::erase(b->triggers, slot);
            if (b->triggers.empty()) std::erase(trigger_bodies, c.def.body.index);
        }
    } else if (b) {
        std::erase(b->solids, slot);
        rebuild_body(c.def.body.index); // before the shape goes: the body points to it
    }
    shapes.release(c.shape);
    c.shape = nullptr;
}

// Colliders ------------------------------------------------------------------------------

ColliderId BulletWorld::create_collider(const ColliderDef& def) {
    Impl& m = im();
    ColliderRec rec;
    rec.def = def;
    ColliderId id = m.colliders.insert<ColliderId>(std::move(rec));
    m.new_hot(id.index);
    m.attach(id.index);
    return id;
}

void BulletWorld::destroy_collider(ColliderId id) {
    Impl& m = im();
    if (!m.colliders.get(id)) return;
    // Ends are queued while the slot is still this collider's; new_hot resets the list head, so
    // pairs left linked would be lost to it.
    m.end_pairs_of(id.index);
    m.detach(id.index);
    m.colliders.erase(id.index);
    m.hot[id.index] = ColliderHot{};
}

bool BulletWorld::valid(ColliderId id) const { return im().colliders.get(id) != nullptr; }

// The serial and the stay setting survive, as new_hot is not called, so a pair still touching
// keeps its key and goes on without a new begin.
void BulletWorld::set_collider(ColliderId id, const ColliderDef& def) {
    Impl& m = im();
    ColliderRec* c = m.colliders.get(id);
    if (!c || c->is_mover) return;
    m.detach(id.index);
    c->def = def;
    m.attach(id.index);
}

void BulletWorld::set_static_pose(ColliderId id, Vec3 position, Quat rotation) {
    Impl& m = im();
    ColliderRec* c = m.colliders.get(id);
    if (!c || c->def.body || c->is_mover || !c->object) return;
    if (!finite(position) || !finite(rotation)) return;
    c->def.shape.position = position;
    c->def.shape.rotation = rotation;
    c->object->setWorldTransform(pose(position, rotation));
    // Refits the broadphase box at once, so queries made before the next step find the collider in
    // its new place.
    m.world.updateSingleAabb(c->object.get());
    // A body asleep on the collider would otherwise stay hanging where the collider used to be.
    m.wake_touching(id.index);
}

BodyId BulletWorld::collider_body(ColliderId id) const {
    const ColliderRec* c = im().colliders.get(id);
    return c ? c->def.body : BodyId{};
}

void* BulletWorld::collider_user(ColliderId id) const {
    const ColliderRec* c = im().colliders.get(id);
    return c ? c->def.user : nullptr;
}

void BulletWorld::set_stay_reports(ColliderId id, bool on) {
    if (im().colliders.get(id)) im().hot[id.index].stays = on;
}

bool BulletWorld::stay_reports(ColliderId id) const {
    return im().colliders.get(id) && im().hot[id.index].stays;
}

// Sets the colliders on the body at this moment; one attached later keeps its own setting.
void BulletWorld::set_stay_reports(BodyId id, bool on) {
    const BodyRec* b = im().bodies.get(id);
    if (!b) return;
    for (std::uint32_t s : b->solids) im().hot[s].stays = on;
    for (std::uint32_t s : b->triggers) im().hot[s].stays = on;
}

} // namespace engine::physics3d
