// SPDX-License-Identifier: MIT
// The character mover: a capsule moved by displacements, sliding along what it meets, stepping
// onto low ledges and reporting where it touched.
#include "engine/physics3d/bullet_world_impl.hpp"

namespace engine::physics3d {

// Character movers -----------------------------------------------------------------------

ColliderId BulletWorld::create_mover(const MoverDef& def) {
    Impl& m = im();
    ColliderRec rec;
    rec.is_mover = true;
    ColliderId id = m.colliders.insert<ColliderId>(std::move(rec));
    // The insert may reuse a freed slot or move the record array, so the hot entry is set up by
    // index and the record is looked up again instead of keeping a pointer from before.
    m.new_hot(id.index);
    ColliderRec& c = *m.colliders.get(id);
    c.mover = def;
    c.def.layer = def.layer;
    c.def.user = def.user;
    c.def.shape = Impl::mover_shape(def);
    m.update_hot(id.index);
    c.shape = m.shapes.acquire(c.def.shape, c.def.layer);
    c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.shape);
    c.object->setUserIndex(kind_collider);
    c.object->setUserIndex2(int(id.index));
    c.object->setUserIndex3(int(id.index));
    c.object->setUserPointer(def.user);
    c.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    c.object->forceActivationState(DISABLE_DEACTIVATION);
    c.object->setWorldTransform(m.mover_transform(c, def.position));
    m.world.addCollisionObject(c.object.get(), k_group_kinematic, k_mask_all);
    // The layer hint lives in the broadphase proxy, which exists only once the object has been
    // added to the world.
    m.set_hint(c.object.get());
    return id;
}

// Replaces the whole definition, including the position: the mover jumps to def.position without a
// sweep. move() does not write c->mover.position, so a caller changing only the size or layer must
// pass the present position. An unknown id or a collider that is no mover is ignored.
void BulletWorld::set_mover(ColliderId id, const MoverDef& def) {
    Impl& m = im();
    ColliderRec* c = m.colliders.get(id);
    if (!c || !c->is_mover) return;
    const bool relayer = def.layer != c->def.layer;
    c->mover = def;
    c->def.layer = def.layer;
    c->def.user = def.user;
    btCollisionShape* old = c->shape;
    c->def.shape = Impl::mover_shape(def);
    // Acquired before the old one is released: when size and layer are unchanged, the user count
    // goes 1, 2, 1 and the cached shape survives instead of being destroyed and rebuilt.
    c->shape = m.shapes.acquire(c->def.shape, c->def.layer);
    m.shapes.release(old);
    m.update_hot(id.index);
    c->object->setCollisionShape(c->shape);
    c->object->setWorldTransform(m.mover_transform(*c, def.position));
    if (relayer) {
        // The hint goes in before the refresh, because Bullet recreates the proxy with the filter
        // group of the old one.
        m.set_hint(c->object.get());
        m.world.refreshBroadphaseProxy(c->object.get()); // its pairs pass the layer filter anew
    } else {
        m.world.updateSingleAabb(c->object.get());
    }
}

namespace {

// Sweep result that skips the mover itself, triggers, and surfaces it is moving away from.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    const BulletWorld::Impl& m;
    const btCollisionObject* self;
    // Unit direction of the sweep. The end points must differ, which sweep_along ensures by
    // returning early for tiny moves.
    btVector3 dir;
    SweepCallback(const BulletWorld::Impl& impl, const btCollisionObject* s, const btVector3& from,
                  const btVector3& to)
        : ClosestConvexResultCallback(from, to), m(impl), self(s), dir((to - from).normalized()) {
        m_collisionFilterGroup = k_group_kinematic;
        m_collisionFilterMask = k_mask_all;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // This test is per object. A compound can hold children of several layers, so
        // addSingleResult checks the layer again for the child that was hit.
        if (obj == self || !obj->hasContactResponse() || !m.layers_meet(self, obj)) return false;
        return ClosestConvexResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normal_in_world) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const int slot = m.resolve(r.m_hitCollisionObject, child);
        // Returning the current closest fraction leaves the search as it was, so the sweep goes on
        // to whatever lies behind the ignored child. An unresolved slot (-1) skips this test and
        // still counts as solid.
        if (slot >= 0 && !m.layer_pair_meets(m.hot[std::size_t(self->getUserIndex2())].layer,
                                             m.hot[std::size_t(slot)].layer))
            return m_closestHitFraction;
        btVector3 n = normal_in_world ? r.m_hitNormalLocal
                                      : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                            r.m_hitNormalLocal;
        // Only surfaces that face the motion stop it. Walking along a floor gives (0,1,0) ·
        // (1,0,0) = 0, which is above -0.0001, so the floor underfoot does not block a level move.
        if (n.dot(dir) > -1e-4f) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normal_in_world);
    }
};

// Collects how far the mover overlaps solid objects, to push it out.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const BulletWorld::Impl& m;
    const btCollisionObject* self;
    btVector3 push{0, 0, 0};
    OverlapCallback(const BulletWorld::Impl& impl, const btCollisionObject* s) : m(impl), self(s) {
        m_collisionFilterGroup = k_group_kinematic;
        m_collisionFilterMask = k_mask_all;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (obj == self || !obj->hasContactResponse() || !m.layers_meet(self, obj)) return false;
        return ContactResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        float d = cp.getDistance();
        if (d >= -1e-4f) return 0;
        // Bullet's normal points from object B towards A. When the mover is the second of the pair
        // it is flipped, so that the push always leads the mover out.
        btVector3 n = w0->getCollisionObject() == self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        // Keep the deepest push along each direction rather than summing repeated points.
        btVector3 want = n * -d;
        // The maximum is taken per axis: a floor 0.03 deep and a wall 0.02 deep give (0.02, 0.03,
        // 0), and a second floor point just as deep adds nothing.
        for (int i = 0; i < 3; ++i)
            if (std::fabs(want[i]) > std::fabs(push[i])) push[i] = want[i];
        return 0;
    }
};

} // namespace

// Works on a local position: pushes the capsule out of overlaps, then sweeps and slides for up to
// five rounds, each spending part of the displacement and turning the rest along the surface met.
// The object gets the final pose at the end. An unknown id or a collider that is no mover returns
// a default result.
MoveResult BulletWorld::move(ColliderId id, Vec3 displacement) {
    Impl& m = im();
    MoveResult result;
    ColliderRec* c = m.colliders.get(id);
    if (!c || !c->is_mover) return result;
    btCollisionObject* obj = c->object.get();
    const MoverDef& md = c->mover;
    const btConvexShape* shape = static_cast<btConvexShape*>(c->shape);
    const float skin = std::max(md.skin, 1e-4f);
    // Smallest upward part of a normal that counts as ground: a limit of 45 degrees gives about
    // 0.707, so flatter surfaces pass and steeper ones are treated as walls.
    const float walkable = std::cos(clamp(md.slope_limit, 0.0f, 90.0f) * k_deg2rad);

    Filtering filtering(&m);
    btVector3 pos = obj->getWorldTransform().getOrigin();
    // Out of anything that moved into it first, or the sweeps would start inside.
    for (int pass = 0; pass < 2; ++pass) {
        OverlapCallback overlap(m, obj);
        m.world.contactTest(obj, overlap);
        if (overlap.push.length2() < 1e-10f) break;
        pos += overlap.push * 1.01f;
        // Written back in each pass because contactTest reads the pose from the object, not from
        // pos.
        obj->setWorldTransform(btTransform(btQuaternion::getIdentity(), pos));
    }

    // How far the capsule gets along `delta` from `at` before it meets something (keeping the
    // skin), and the normal of what it met (zero when nothing).
    auto sweep_along = [&](const btVector3& at, const btVector3& delta, btVector3& r_normal) {
        const float len = delta.length();
        r_normal.setZero();
        if (len < 1e-6f) return 0.0f;
        const btVector3 dir = delta / len;
        btTransform from(btQuaternion::getIdentity(), at);
        // The sweep reaches one skin past the target so that a surface just beyond it is noticed
        // too. A normal can therefore come back even when the full length is travelled.
        btTransform to(btQuaternion::getIdentity(), at + dir * (len + skin));
        SweepCallback sweep(m, obj, from.getOrigin(), to.getOrigin());
        m.world.convexSweepTest(shape, from, to, sweep);
        if (!sweep.hasHit()) return len;
        r_normal = sweep.m_hitNormalWorld.normalized();
        // With len 1, skin 0.02 and a hit at fraction 0.5, the capsule meets the surface after
        // 0.51 and stops at 0.49. The clamp keeps a hit closer than the skin from moving it
        // backwards.
        return std::min(std::max(sweep.m_closestHitFraction * (len + skin) - skin, 0.0f), len);
    };
    // Up by the step height, on along the ground, and down onto walkable ground: the landing
    // point, when the ledge in the way is low enough to step onto.
    auto step_up = [&](const btVector3& at, const btVector3& flat) -> std::optional<btVector3> {
        btVector3 n;
        const float rise = sweep_along(at, btVector3(0, md.step_height, 0), n);
        const btVector3 raised = at + btVector3(0, rise, 0);
        const float ahead = sweep_along(raised, flat, n);
        if (ahead < 1e-4f) return std::nullopt;
        const btVector3 over = raised + flat.normalized() * ahead;
        const float drop = sweep_along(over, btVector3(0, -(rise + skin), 0), n);
        // Landing must be on walkable ground and higher than the start. With a rise of 0.3 and a
        // ledge of 0.2 the drop is about 0.1, so the mover gains 0.2. A ceiling that allows no
        // rise always ends here, since no drop is below 0.
        if (n.isZero() || n.y() < walkable || drop >= rise) return std::nullopt;
        return over - btVector3(0, drop, 0);
    };

    // A non-finite displacement counts as none; the push out of overlaps above still takes effect.
    btVector3 remaining = finite(displacement) ? to_bt(displacement) : btVector3(0, 0, 0);
    const btVector3 wanted = remaining;
    for (int iter = 0; iter < 5; ++iter) {
        float len = remaining.length();
        if (len < 1e-6f) break;
        btVector3 dir = remaining / len;
        btVector3 n;
        const float travel = sweep_along(pos, remaining, n);
        pos += dir * travel;
        if (n.isZero()) break;
        btVector3 left = remaining - dir * travel;
        const btVector3 along(left.x(), 0, left.z());
        // Stepping is tried only against walls and steep slopes, and only from the ground, as
        // found by the last move or earlier in this one; in the air a ledge stays a wall.
        if (n.y() < walkable && n.y() > -0.5f && md.step_height > 0 &&
            (c->grounded || result.below) && along.length2() > 1e-10f) {
            if (std::optional<btVector3> landed = step_up(pos, along)) {
                pos = *landed;
                result.below = true;
                // Whatever is left of the displacement after a step is dropped.
                break;
            }
        }
        if (n.y() >= walkable) {
            result.below = true;
            // Standing: no sliding down a walkable slope, horizontal motion follows it.
            left.setY(std::max(left.y(), 0.0f));
            // On a 30 degree slope with normal (-0.5, 0.866, 0), a rest of (1, -0.2, 0) first
            // loses its fall and then becomes (0.75, 0.433, 0), which climbs along the surface.
            left -= n * left.dot(n);
        } else {
            if (n.y() < -0.5f)
                result.above = true;
            else
                result.sides = true;
            btVector3 slid = left - n * left.dot(n);
            // Not up a wall or a too-steep slope unless the move itself rose.
            if (slid.y() > std::max(wanted.y(), 0.0f)) {
                btVector3 nh(n.x(), 0, n.z());
                if (nh.length2() > 1e-8f) nh.normalize();
                btVector3 flat(left.x(), 0, left.z());
                // Treats the slope as an upright wall and removes only the part heading into it.
                // Moving (1,0,0) against normal (-0.866, 0.5, 0) would slide up by 0.433; here it
                // becomes zero, while motion along z would remain.
                slid = flat - nh * std::min(flat.dot(nh), 0.0f);
                slid.setY(std::min(left.y(), 0.0f));
            }
            left = slid;
        }
        remaining = left;
    }
    obj->setWorldTransform(btTransform(btQuaternion::getIdentity(), pos));
    m.world.updateSingleAabb(obj);
    // Ground is judged from this move alone: a zero displacement sweeps nothing and clears the
    // flag, so the next move cannot step up unless it first finds ground itself.
    c->grounded = result.below;
    result.position = from_bt(pos) - md.centre;
    return result;
}

// Places the mover without sweeping. An overlap at the new place is resolved by the next move(),
// and the grounded flag keeps its value until then. Non-finite positions are refused.
void BulletWorld::set_mover_position(ColliderId id, Vec3 position) {
    Impl& m = im();
    ColliderRec* c = m.colliders.get(id);
    if (!c || !c->is_mover || !finite(position)) return;
    c->mover.position = position;
    c->object->setWorldTransform(m.mover_transform(*c, position));
    m.world.updateSingleAabb(c->object.get());
}

Vec3 BulletWorld::mover_position(ColliderId id) const {
    // Read from the object's pose, since move() updates that and not the position stored in the
    // definition.
    const ColliderRec* c = im().colliders.get(id);
    if (!c || !c->is_mover) return {};
    return from_bt(c->object->getWorldTransform().getOrigin()) - c->mover.centre;
}

} // namespace engine::physics3d
