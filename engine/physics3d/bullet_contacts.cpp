// SPDX-License-Identifier: MIT
// Contacts and triggers: after each step the manifolds are read and diffed against the pairs
// touching the step before (a flat hash of pair keys, in manifold order), giving begins, stays
// and ends; triggers crossed by a continuous body's sweep get an enter and an exit.
#include "engine/physics3d/bullet_world_impl.hpp"

namespace engine::physics3d {

void BulletWorld::Impl::end_pairs_of(std::uint32_t slot) {
    while (std::uint32_t head = pair_heads[slot]) {
        const std::uint32_t pi = head - 1;
        ContactEvent e = end_event(pairs[pi], pair_state[pi].trigger);
        e.a_removed = e.a.index == slot;
        e.b_removed = e.b.index == slot;
        ends.push_back(e);
        remove_pair(pi);
    }
}

std::vector<ContactEvent> BulletWorld::take_pending_ends(ColliderId id) {
    std::vector<ContactEvent> out;
    auto& ends = im().ends;
    for (const ContactEvent& e : ends)
        if (e.a == id || e.b == id) out.push_back(e);
    std::erase_if(ends, [&](const ContactEvent& e) { return e.a == id || e.b == id; });
    return out;
}

bool BulletWorld::Impl::classify(std::uint32_t s0, std::uint32_t s1, Candidate& c) const {
    if (s0 == s1) return false;
    const ColliderHot& c0 = hot[s0];
    const ColliderHot& c1 = hot[s1];
    if (c0.body && c0.body == c1.body) return false;
    c.trigger = c0.trigger || c1.trigger;
    if (c.trigger ? !c0.has_body && !c1.has_body : !c0.dynamic && !c1.dynamic) return false;
    c.swap = c1.serial < c0.serial;
    c.a = c.swap ? s1 : s0;
    c.b = c.swap ? s0 : s1;
    c.key = (std::uint64_t(hot[c.a].serial) << 32) | hot[c.b].serial;
    c.found = 0;
    return true;
}

namespace {

// Whether two objects overlap where they stand now (not where the last step found them).
bool overlaps_now(btCollisionWorld& world, btCollisionObject* a, btCollisionObject* b) {
    struct AnyPoint : btCollisionWorld::ContactResultCallback {
        bool hit = false;
        btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            if (p.getDistance() <= 0) hit = true;
            return 0;
        }
    } any;
    world.contactPairTest(a, b, any);
    return any.hit;
}

// Every trigger a sweep passes through, but those riding on the swept body.
struct TriggerSweep : btCollisionWorld::ConvexResultCallback {
    const BulletWorld::Impl& m;
    const btCollisionObject* self;
    std::uint32_t body; // slot + 1
    std::vector<std::uint32_t> hits;
    TriggerSweep(const BulletWorld::Impl& impl, const btCollisionObject* s, std::uint32_t b)
        : m(impl), self(s), body(b) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (obj == self || obj->hasContactResponse() || obj->getUserIndex() != kind_collider)
            return false;
        return m.hot[std::size_t(obj->getUserIndex2())].body != body && m.layers_meet(self, obj);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        hits.push_back(std::uint32_t(r.m_hitCollisionObject->getUserIndex2()));
        return m_closestHitFraction; // on: every one counts
    }
};

} // namespace

void BulletWorld::Impl::sweep_continuous() {
    crossings.clear();
    for (std::uint32_t slot : continuous) {
        BodyRec& b = bodies.values[slot];
        if (!b.ccd_awake || b.solids.empty()) continue;
        const btVector3 from = b.ccd_from.getOrigin();
        const btVector3 to = b.rb->getWorldTransform().getOrigin();
        const float threshold = b.rb->getCcdMotionThreshold();
        if ((to - from).length2() <= threshold * threshold) continue;
        btSphereShape sphere(b.rb->getCcdSweptSphereRadius());
        TriggerSweep sweep(*this, b.rb.get(), slot + 1);
        const btQuaternion upright = btQuaternion::getIdentity();
        world.convexSweepTest(&sphere, btTransform(upright, from), btTransform(upright, to), sweep);
        for (std::uint32_t t : sweep.hits) crossings.emplace_back(t, b.solids[0]);
    }
}

std::uint32_t BulletWorld::Impl::touch(Candidate& c, std::vector<ContactEvent>& ends) {
    const bool trigger = c.trigger;
    // Looked up ahead, unless absent then: an earlier candidate may have added it since.
    if (!c.found) c.found = pair_index.find(c.key);
    // Apart, and not touching before. Read only then: a resting pair's points lie in another
    // cache line than what the pass reads of its manifold.
    if (!c.found &&
        dispatcher.getManifoldByIndexInternal(c.manifold)->getContactPoint(c.first).getDistance() >
            def.contact_tolerance)
        return k_no_event;
    ContactPhase phase = ContactPhase::begin;
    std::uint32_t pi;
    if (c.found) {
        pi = c.found - 1;
        PairState& st = pair_state[pi];
        if (st.stamp == stamp) return st.trigger ? k_no_event : st.event; // seen already
        if (st.trigger == trigger) {
            phase = ContactPhase::stay;
        } else {
            ends.push_back(end_event(pairs[pi], st.trigger)); // it became or stopped being one
            st.trigger = trigger;
        }
    } else {
        pi = add_pair(c.key, c.a, c.b, trigger);
    }
    PairState& st = pair_state[pi];
    st.stamp = stamp;
    st.event = k_no_event;
    ++seen;
    touching_next.push_back(pi);
    if (phase == ContactPhase::stay &&
        ((trigger && !def.trigger_stays) || (!hot[c.a].stays && !hot[c.b].stays)))
        return k_no_event;
    const PairRec& p = pairs[pi];
    ContactEvent e;
    e.phase = phase;
    e.trigger = trigger;
    e.a = p.a;
    e.b = p.b;
    e.user_a = colliders.values[c.a].def.user;
    e.user_b = colliders.values[c.b].def.user;
    st.event = static_cast<std::uint32_t>(fresh.size());
    fresh.push_back(e);
    return trigger ? k_no_event : st.event;
}

void BulletWorld::Impl::add_point(std::uint32_t event, const btManifoldPoint& p, bool swap,
                                  std::vector<ContactPoint>& points) {
    // Normal from body1 towards body0, turned to point from b towards a.
    ContactPoint cp;
    cp.point = from_bt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
    cp.normal = from_bt(swap ? -p.m_normalWorldOnB : p.m_normalWorldOnB);
    cp.separation = p.getDistance();
    ContactEvent& e = fresh[event];
    if (e.point_count > 0 && event != last_event) {
        late_points.push_back({event, cp});
        return;
    }
    if (e.point_count == 0) e.first_point = static_cast<std::uint32_t>(points.size());
    points.push_back(cp);
    ++e.point_count;
    last_event = event;
}

void BulletWorld::Impl::collect_contacts(std::vector<ContactEvent>& events,
                                         std::vector<ContactPoint>& points) {
    ++stamp;
    seen = 0;
    fresh.clear();
    touching_next.clear();
    late_points.clear();
    last_event = k_no_event;
    const float tolerance = def.contact_tolerance;
    const int n = dispatcher.getNumManifolds();
    // First the touching pairs, in manifold order; then their look-ups, each fetched ahead:
    // the index is larger than the caches that Bullet's step has just gone through.
    candidates.clear();
    for (int mi = 0; mi < n; ++mi) {
        btPersistentManifold* man = dispatcher.getManifoldByIndexInternal(mi);
        const int count = man->getNumContacts();
        if (count == 0) continue;
        const btCollisionObject* o0 = man->getBody0();
        const btCollisionObject* o1 = man->getBody1();
        const int f0 = o0->getUserIndex3(), f1 = o1->getUserIndex3();
        Candidate c;
        c.manifold = mi;
        // A pair touches when its first point penetrates, or while it touched the step before
        // and still has points: a resting contact whose points drift just apart and back
        // stays one touch.
        if (f0 >= 0 && f1 >= 0) {
            // One collider on each side: a single pair for the whole manifold.
            if (!classify(std::uint32_t(f0), std::uint32_t(f1), c)) continue;
            c.first = 0;
            c.compound = false;
            candidates.push_back(c);
            continue;
        }
        const std::size_t from = candidates.size();
        for (int k = 0; k < count; ++k) {
            const btManifoldPoint& p = man->getContactPoint(k);
            int s0 = resolve(o0, p.m_index0);
            int s1 = resolve(o1, p.m_index1);
            if (s0 < 0 || s1 < 0 || !classify(std::uint32_t(s0), std::uint32_t(s1), c)) continue;
            if (std::any_of(candidates.begin() + std::ptrdiff_t(from), candidates.end(),
                            [&](const Candidate& x) { return x.key == c.key; }))
                continue; // its points are gathered from its first
            c.first = k;
            c.compound = true;
            candidates.push_back(c);
        }
    }
    constexpr std::size_t k_far = 48, k_near = 16;
    const std::size_t nc = candidates.size();
    for (std::size_t i = 0; i < nc && i < k_far; ++i) pair_index.prefetch(candidates[i].key);
    for (std::size_t i = 0; i < nc; ++i) {
        if (i + k_far < nc) pair_index.prefetch(candidates[i + k_far].key);
        if (i + k_near < nc) {
            Candidate& ahead = candidates[i + k_near];
            ahead.found = pair_index.find(ahead.key);
            if (ahead.found) __builtin_prefetch(&pair_state[ahead.found - 1]);
        }
        Candidate& c = candidates[i];
        const std::uint32_t e = touch(c, events);
        if (e == k_no_event) continue;
        btPersistentManifold* man = dispatcher.getManifoldByIndexInternal(c.manifold);
        const btCollisionObject* o0 = man->getBody0();
        const btCollisionObject* o1 = man->getBody1();
        const std::uint32_t s0 = c.swap ? c.b : c.a, s1 = c.swap ? c.a : c.b;
        auto ours = [&](const btManifoldPoint& p) {
            return !c.compound ||
                   (resolve(o0, p.m_index0) == int(s0) && resolve(o1, p.m_index1) == int(s1));
        };
        // The penetrating points; a carried pair with none gives all it has.
        bool any = false;
        for (int k = c.first; k < man->getNumContacts(); ++k) {
            const btManifoldPoint& p = man->getContactPoint(k);
            if (p.getDistance() > tolerance || !ours(p)) continue;
            add_point(e, p, c.swap, points);
            any = true;
        }
        if (any) continue;
        for (int k = c.first; k < man->getNumContacts(); ++k) {
            const btManifoldPoint& p = man->getContactPoint(k);
            if (ours(p)) add_point(e, p, c.swap, points);
        }
    }

    // Triggers a continuous body went through between two steps: an enter and an exit, unless
    // the pair touches now or did before (the diff has those).
    std::vector<ContactEvent> crossed;
    for (auto [t, s] : crossings) {
        Candidate c;
        const btCollisionObject* to = colliders.values[t].object.get();
        const BodyRec& b = bodies.values[hot[s].body - 1];
        if (!to || !classify(t, s, c) || pair_index.find(c.key)) continue;
        // Ending the step inside the trigger is no crossing: the overlap found at the start of
        // the next step is that entry, and reporting it here too would enter twice.
        if (overlaps_now(world, b.rb.get(), const_cast<btCollisionObject*>(to))) continue;
        if (std::any_of(crossed.begin(), crossed.end(), [&](const ContactEvent& e) {
                return e.a.index == c.a && e.b.index == c.b;
            }))
            continue;
        ContactEvent e;
        e.phase = ContactPhase::begin;
        e.trigger = true;
        e.a = collider_id(c.a);
        e.b = collider_id(c.b);
        e.user_a = colliders.values[c.a].def.user;
        e.user_b = colliders.values[c.b].def.user;
        crossed.push_back(e);
        e.phase = ContactPhase::end;
        crossed.push_back(e);
    }

    // Pairs that touched before and not now end; when all were seen again, none did.
    if (seen < pair_index.size()) {
        for (std::uint32_t pi : touching) {
            // Skipped: freed since (a removed collider's), or seen again.
            if (pairs[pi].key == 0 || pair_state[pi].stamp == stamp) continue;
            events.push_back(end_event(pairs[pi], pair_state[pi].trigger));
            remove_pair(pi);
        }
    }
    touching.swap(touching_next);

    // A pair's points from several places (a compound child's among another's): regroup.
    if (!late_points.empty()) {
        std::vector<LatePoint> all;
        all.reserve(points.size() + late_points.size());
        for (std::uint32_t i = 0; i < fresh.size(); ++i)
            for (std::uint32_t k = 0; k < fresh[i].point_count; ++k)
                all.push_back({i, points[fresh[i].first_point + k]});
        all.insert(all.end(), late_points.begin(), late_points.end());
        std::stable_sort(all.begin(), all.end(),
                         [](const LatePoint& x, const LatePoint& y) { return x.event < y.event; });
        points.clear();
        for (ContactEvent& e : fresh) e.point_count = 0;
        for (const LatePoint& lp : all) {
            ContactEvent& e = fresh[lp.event];
            if (e.point_count == 0) e.first_point = static_cast<std::uint32_t>(points.size());
            points.push_back(lp.point);
            ++e.point_count;
        }
    }
    events.insert(events.end(), fresh.begin(), fresh.end());
    events.insert(events.end(), crossed.begin(), crossed.end());
}

} // namespace engine::physics3d
