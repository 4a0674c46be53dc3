// SPDX-License-Identifier: MIT
// Contacts and triggers: the world's begins, stays and ends delivered to the components of
// both colliders' objects, the ends of a removed collider while its object still exists.
#include "engine/physics3d/physics3d_detail.hpp"

namespace engine {

using namespace physics3d;
using namespace physics3d::detail;

void Physics3D::deliver(const ContactEvent& e, std::span<const ContactPoint> points,
                        Collider* dying) {
    if (e.trigger && e.phase == ContactPhase::stay) return; // no stay moment for triggers
    // A removed side is found through its handle (it may be gone), or is the dying collider.
    auto side = [&](bool removed, ColliderId id, void* user) -> Collider* {
        if (!removed) return static_cast<Collider*>(user);
        if (user == dying) return dying;
        auto it = m_removed.find(key(id));
        return it == m_removed.end() ? nullptr : it->second.raw();
    };
    Collider* a = side(e.a_removed, e.a, e.user_a);
    Collider* b = side(e.b_removed, e.b, e.user_b);
    if (!a || !b) return;
    std::span<const ContactPoint> pts;
    if (e.point_count && e.first_point + e.point_count <= points.size())
        pts = points.subspan(e.first_point, e.point_count);
    // A stay comes when either side reports them; the other side's components have none to take.
    const bool stay = e.phase == ContactPhase::stay;
    if (!stay || m_world.stay_reports(e.a)) send(*a, *b, e, pts, true);
    if (!stay || m_world.stay_reports(e.b)) send(*b, *a, e, pts, false);
}

void Physics3D::send(Collider& self, Collider& other, const ContactEvent& e,
                     std::span<const ContactPoint> points, bool self_is_a) {
    if (self.object().destroying()) return;
    // Recipients: the collider's object and, when elsewhere, its body's object. Handlers may
    // add components (removal waits for the end of the frame), so the lists are read by index.
    SceneObject* objects[2] = {&self.object(), nullptr};
    RigidBody* own_body = self.m_body;
    if (own_body && &own_body->object() != &self.object()) objects[1] = &own_body->object();
    auto for_each_target = [&](auto&& fn) {
        for (SceneObject* o : objects) {
            if (!o) continue;
            const auto& list = o->components();
            for (std::size_t i = 0; i < list.size(); ++i) {
                Component* c = list[i].get();
                if (c->enabled() && o->active_in_hierarchy()) fn(c);
            }
        }
    };
    if (e.trigger) {
        for_each_target([&](Component* c) {
            if (e.phase == ContactPhase::begin)
                runtime().guarded(*c, [&] { c->on_trigger_enter(other); });
            else
                runtime().guarded(*c, [&] { c->on_trigger_exit(other); });
        });
        return;
    }

    std::array<Contact, 16> local;
    std::size_t count = std::min(points.size(), local.size());
    for (std::size_t i = 0; i < count; ++i) {
        const ContactPoint& p = points[i];
        local[i] = {p.point, self_is_a ? p.normal : -p.normal, p.separation};
    }
    Collision col;
    col.collider = &other;
    col.body = other.m_body;
    col.object = &other.object();
    col.own_collider = &self;
    col.contacts = std::span<const Contact>(local.data(), count);
    Vec3 v_self = own_body ? m_world.velocity(own_body->m_id) : Vec3{};
    Vec3 v_other = col.body ? m_world.velocity(col.body->m_id) : Vec3{};
    col.relative_velocity = v_self - v_other;
    bool continues = false; // a recipient still takes continue moments
    for_each_target([&](Component* c) {
        switch (e.phase) {
        case ContactPhase::begin:
            runtime().guarded(*c, [&] { c->on_collision_begin(col); });
            break;
        case ContactPhase::stay:
            if (!c->wants_collision_continue()) break;
            runtime().guarded(*c, [&] { c->on_collision_continue(col); });
            continues = continues || c->wants_collision_continue();
            break;
        case ContactPhase::end:
            runtime().guarded(*c, [&] { c->on_collision_end(col); });
            break;
        }
    });
    // None left: the world stops reporting this collider's stays until a component joins.
    if (e.phase == ContactPhase::stay && !continues && self.m_id)
        m_world.set_stay_reports(self.m_id, false);
}

} // namespace engine
