// SPDX-License-Identifier: MIT
// Bullet side of the 3D physics. A body is one btRigidBody whose shape holds its solid
// colliders (a compound when there are several or one is offset from the centre of mass);
// static colliders, triggers and character movers are collision objects of their own, so a
// trigger on a body can overlap without pushing. Colliders of the same shape and size share one
// Bullet shape. Contacts are read from the manifolds after each step and diffed against the
// pairs of the step before through a hash of pair keys, in manifold order: a step costs about
// what Bullet's own step costs plus a look-up per touching pair.
// This file holds the world itself: its making, gravity, the layer filter and the step; the
// other bullet_*.cpp files each hold one concern (see bullet_world_impl.hpp).
#include "engine/physics3d/bullet_world_impl.hpp"

namespace engine::physics3d {

bool LayerFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    bool collides = (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
                    (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
    if (!collides || m->all_layers_meet) return collides;
    const int hint = p0->m_collisionFilterGroup & k_hint_bits;
    if (hint && hint == (p1->m_collisionFilterGroup & k_hint_bits)) return false;
    return m->layers_meet(static_cast<const btCollisionObject*>(p0->m_clientObject),
                          static_cast<const btCollisionObject*>(p1->m_clientObject));
}

bool child_layers_meet(const btCollisionShape* a, const btCollisionShape* b) {
    const BulletWorld::Impl* m = t_filtering;
    return !m || m->all_layers_meet || m->layer_pair_meets(a->getUserIndex(), b->getUserIndex());
}

// Bullet's world (its pools are megabytes, written through) is made when first needed: a
// scene without 3D physics never pays for it.
BulletWorld::BulletWorld(const WorldDef& def) : def_(def) {}

BulletWorld::~BulletWorld() = default;

BulletWorld::Impl& BulletWorld::im() const {
    if (!impl_) {
        impl_ = std::make_unique<Impl>();
        impl_->def = def_;
        impl_->gravity = to_bt(def_.gravity);
        impl_->world.setGravity(impl_->gravity);
    }
    return *impl_;
}

void BulletWorld::set_gravity(Vec3 g) {
    if (!finite(g)) return;
    if (!impl_) {
        def_.gravity = g;
        return;
    }
    impl_->gravity = to_bt(g);
    impl_->gravity_dirty = true;
}

Vec3 BulletWorld::gravity() const { return impl_ ? from_bt(impl_->gravity) : def_.gravity; }

btDiscreteDynamicsWorld* BulletWorld::native() { return &im().world; }

void BulletWorld::step(float dt) {
    if (!impl_) return; // nothing was ever put in the world
    Impl& m = *impl_;
    if (m.gravity_dirty) {
        m.world.setGravity(m.gravity);
        // Sleeping bodies wake to feel the new gravity.
        for (std::uint32_t i = 0; i < m.bodies.size(); ++i) {
            if (!m.bodies.alive[i]) continue;
            BodyRec& b = m.bodies.values[i];
            m.apply_gravity(b);
            if (!b.def.kinematic && b.def.use_gravity) b.rb->activate(true);
        }
        m.gravity_dirty = false;
    }
    refused_.clear();
    for (std::uint32_t slot : m.pending) {
        if (!m.bodies.alive[slot]) continue;
        if (!m.apply_pending(m.bodies.values[slot], dt)) refused_.push_back(m.body_id(slot));
    }
    for (const Impl::PendingImpulse& p : m.impulses) {
        BodyRec* b = m.bodies.get(p.body);
        if (b && b->impulses_pass) b->rb->applyCentralImpulse(p.amount);
    }
    m.impulses.clear();
    for (std::uint32_t slot : m.pending)
        if (m.bodies.alive[slot]) m.bodies.values[slot].impulses_pass = false;
    m.pending.clear();
    m.sweep_kinematic();
    m.sync_all_triggers();
    for (std::uint32_t slot : m.continuous) {
        BodyRec& b = m.bodies.values[slot];
        b.ccd_awake = b.rb->isActive();
        b.ccd_from = b.rb->getWorldTransform();
    }
    if (dt > 0) {
        Filtering filtering(&m);
        m.world.stepSimulation(dt, 0, dt);
    }

    // A body that left the finite numbers goes back to where it was, at rest, before its
    // contacts are read, so that no other body sees it.
    moved_.clear();
    btAlignedObjectArray<btRigidBody*>& moving = m.world.getNonStaticRigidBodies();
    const int nb = moving.size();
    for (int i = 0; i < nb; ++i) {
        // Bullet's own passes over its bodies are out of the nearest caches by now: the state
        // of the bodies ahead is fetched first, then the pose, velocities and record of those
        // awake.
        if (i + 16 < nb) {
            const btRigidBody* ahead = moving[i + 16];
            __builtin_prefetch(&(ahead->*ObjectFields::activation));
            __builtin_prefetch(&(ahead->*ObjectFields::user_index2));
        }
        if (i + 8 < nb && moving[i + 8]->isActive()) {
            const btRigidBody* ahead = moving[i + 8];
            const char* pose = reinterpret_cast<const char*>(&ahead->getWorldTransform());
            __builtin_prefetch(pose);
            __builtin_prefetch(pose + 63);
            __builtin_prefetch(&ahead->getLinearVelocity());
            __builtin_prefetch(&ahead->getAngularVelocity());
            const char* rec = reinterpret_cast<const char*>(
                &m.bodies.values[std::uint32_t(ahead->getUserIndex2())]);
            __builtin_prefetch(rec, 1);
            __builtin_prefetch(rec + 64, 1);
        }
        btRigidBody* rb = moving[i];
        if (!rb->isActive()) continue;
        const std::uint32_t slot = std::uint32_t(rb->getUserIndex2());
        BodyRec& b = m.bodies.values[slot];
        if (finite(rb->getWorldTransform()) && finite(rb->getLinearVelocity()) &&
            finite(rb->getAngularVelocity())) {
            b.last_good = rb->getWorldTransform();
            if (!rb->isKinematicObject()) m.add_moved(moved_, slot);
            continue;
        }
        refused_.push_back(m.body_id(slot));
        rb->setWorldTransform(b.last_good);
        rb->setInterpolationWorldTransform(b.last_good);
        rb->setLinearVelocity({0, 0, 0});
        rb->setAngularVelocity({0, 0, 0});
        rb->clearForces();
        m.world.updateSingleAabb(rb);
        if (!rb->isKinematicObject()) m.add_moved(moved_, slot);
    }
    m.sync_all_triggers();
    m.sweep_continuous();

    events_.clear();
    points_.clear();
    events_.insert(events_.end(), m.ends.begin(), m.ends.end());
    m.ends.clear();
    m.collect_contacts(events_, points_);
}

void BulletWorld::set_layers_collide(int a, int b, bool collide) {
    if (!impl_ && collide) return; // a new world has every pair of layers meet
    Impl& m = im();
    const std::uint32_t ba = layer_bit(a), bb = layer_bit(b);
    if (!ba || !bb || layers_collide(a, b) == collide) return;
    if (collide) {
        m.layer_rows[a] |= bb;
        m.layer_rows[b] |= ba;
    } else {
        m.layer_rows[a] &= ~bb;
        m.layer_rows[b] &= ~ba;
    }
    m.all_layers_meet = std::all_of(m.layer_rows.begin(), m.layer_rows.end(),
                                    [](std::uint32_t row) { return row == ~0u; });
    // Pairs are only sought when proxies appear or move: renew those on the two layers, and
    // wake the bodies, whose pairs with the renewed statics would otherwise stay lost.
    btCollisionObjectArray& objects = m.world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        btCollisionObject* o = objects[i];
        m.set_hint(o);
        if (m.object_layers(o) & (ba | bb)) m.world.refreshBroadphaseProxy(o);
    }
    btAlignedObjectArray<btRigidBody*>& moving = m.world.getNonStaticRigidBodies();
    for (int i = 0; i < moving.size(); ++i)
        if (!moving[i]->isKinematicObject()) moving[i]->activate(true);
}

bool BulletWorld::layers_collide(int a, int b) const {
    const std::uint32_t ba = layer_bit(a), bb = layer_bit(b);
    return !ba || !bb || !impl_ || (impl_->layer_rows[a] & bb) != 0;
}

} // namespace engine::physics3d
