// SPDX-License-Identifier: MIT
#include "games/knife/knife_scenery.hpp"

#include <string>

#include "engine/physics3d/physics3d.hpp"
#include "games/knife/knife_run.hpp"

namespace game {

using engine::ClassInfo;
using engine::Vec3;

namespace {

// Gives the props their small independent behaviours: spinning, pulsing, wobbling, following the
// knife, tearing on contact and paying out money. Most recompute a pose each frame from
// knife_swing or from another object's position, and so hold little state of their own. Coins and
// the counter label meet in the static money_score, which a coin raises on arrival and the label
// reads every frame. Derived classes run their base's on_frame first and then add a spawn or a
// timed destruction.
void turn_about_own_y(engine::Component& c, float degrees_per_second) {
    c.object().rotate(Vec3{0, degrees_per_second * c.runtime().frame_time(), 0});
}

// The scale is written outright, not multiplied, so whatever scale the object had is replaced: a
// swing of 0.5 gives 1.5 on all three axes.
void pulse(engine::Component& c, float speed) {
    c.object().set_local_scale(
        engine::lerp(Vec3::one(), Vec3{2, 2, 2}, knife_swing(c.runtime(), speed)));
}

} // namespace

void knife_main::on_frame() {
    engine::SceneObject& o = object();
    const Vec3 e = o.euler_angles();
    o.set_euler_angles({engine::lerp(-40.0f, 30.0f, knife_swing(runtime(), speed)), e.y, e.z});
}

void knife_main::describe(ClassInfo& c) { c.field("speed", &knife_main::speed); }

// Other tags are ignored. A second touch by the knife sets the same two states again and changes
// nothing.
void knife_hit_object::on_collision_begin(const engine::Collision& collision) {
    if (!collision.object->compare_tag("knife")) return;
    paper->set_active(false);
    paper_pieces->set_active(true);
}

void knife_hit_object::describe(ClassInfo& c) {
    c.field("paper", &knife_hit_object::paper)
        .field("paper_pieces", &knife_hit_object::paper_pieces);
}

void knife_paper_pieces::on_frame() { turn_about_own_y(*this, rot_speed); }

void knife_paper_pieces::describe(ClassInfo& c) {
    c.field("rot_speed", &knife_paper_pieces::rot_speed);
}

void knife_rock::on_frame() { turn_about_own_y(*this, speed); }

void knife_rock::describe(ClassInfo& c) { c.field("speed", &knife_rock::speed); }

void knife_jelly::on_start() {
    call_repeating("tick", 1, 1, [this] {
        // c advances on every second tick: the ticks find a at 0, 1, 2, 3 and leave c at 0, 1, 1,
        // 2. Testing a before raising it makes the first wobble last until the second tick.
        if (a % 2 != 0) ++c;
        ++a;
    });
}

void knife_jelly::on_frame() {
    // While resting, the jelly keeps the scale it last had instead of returning to a neutral
    // shape.
    if (c % 2 != 0) return;
    engine::SceneObject& o = object();
    const float z = o.local_scale().z;
    // The jelly widens as it flattens: a swing of 0.5 gives x 1.1 and y 1.5. Its z scale is left
    // as it is.
    o.set_local_scale(
        engine::lerp(Vec3{1, 1.6f, z}, Vec3{1.2f, 1.4f, z}, knife_swing(runtime(), speed)));
}

void knife_jelly::describe(ClassInfo& c) {
    c.field("speed", &knife_jelly::speed)
        .private_field("a", &knife_jelly::a)
        .private_field("c", &knife_jelly::c);
}

void knife_money::on_frame() {
    engine::SceneObject& o = object();
    // The target is read each frame, so the coin keeps homing in if the counter moves.
    const Vec3 target = main_money->position();
    o.set_position(engine::move_towards(o.position(), target, move * runtime().frame_time()));
    // b makes the payment happen once per coin, even if the coin is activated again while still on
    // the counter.
    if (o.position() == target && !b) {
        knife_money_text::money_score += 90;
        b = true;
        o.set_active(false);
    }
}

void knife_money::describe(ClassInfo& c) {
    c.field("main_money", &knife_money::main_money)
        .field("move", &knife_money::move)
        .private_field("b", &knife_money::b);
}

int knife_money_text::money_score = 0;

void knife_money_text::on_start() { t.reset(get_component<engine::TextLabel>()); }

// The label is rebuilt from the shared total each frame, so coins need no reference to it; before
// the first coin it reads "+0".
void knife_money_text::on_frame() { t->set_text("+" + std::to_string(money_score)); }

void knife_money_text::describe(ClassInfo& c) {
    c.private_field("t", &knife_money_text::t)
        .static_field("money_score", &knife_money_text::money_score);
}

void knife_follower::on_frame() {
    engine::SceneObject& o = object();
    const Vec3 p = o.position();
    // With the knife at z 12, a follower built with 0.6 stands at 12.6.
    o.set_position({p.x, p.y, knife->position().z + m_z_ahead});
}

void knife_follower::describe_base(ClassInfo& c) { c.field("knife", &knife_follower::knife); }

void knife_wave_sphere::on_frame() {
    knife_follower::on_frame();
    if (m_doomed) return;
    m_doomed = true;
    // The destruction is requested once but takes effect half a second later, so the sphere goes
    // on following until then.
    runtime().destroy(object(), 0.5f);
}

// The limits are taken once at the start, z in local and y in world space. Taking them again each
// frame would add the swing to itself and let the wave wander off.
void knife_wave::on_start() {
    engine::SceneObject& o = object();
    pz1 = o.local_position().z;
    pz2 = pz1 + 1;
    py1 = o.position().y;
    py2 = py1 + 0.3f;
}

void knife_wave::on_frame() {
    engine::SceneObject& o = object();
    engine::Runtime& rt = runtime();
    Vec3 w = o.position();
    o.set_local_position({w.x, w.y, engine::lerp(pz1, pz2, knife_swing(rt, speed_z))});
    // The z write has just moved the object, so the position is read again; the older copy would
    // put the previous z back when y is written.
    w = o.position();
    o.set_position({w.x, engine::lerp(py1, py2, knife_swing(rt, speed_y)), w.z});
}

void knife_wave::describe(ClassInfo& c) {
    c.field("speed_z", &knife_wave::speed_z)
        .field("speed_y", &knife_wave::speed_y)
        .private_field("pz1", &knife_wave::pz1)
        .private_field("pz2", &knife_wave::pz2)
        .private_field("py1", &knife_wave::py1)
        .private_field("py2", &knife_wave::py2);
}

void knife_wave2::on_frame() {
    // The base moves the wave first, so the copy appears at this frame's position and not the last
    // one's.
    knife_wave::on_frame();
    runtime().instantiate(*wave_balls, object().position(), engine::Quat::identity());
}

void knife_wave2::describe(ClassInfo& c) {
    // The base's fields are described first, so this class carries them as well as its own.
    knife_wave::describe(c);
    c.field("wave_balls", &knife_wave2::wave_balls);
}

void knife_wow_text::on_frame() {
    pulse(*this, speed);
    if (m_doomed) return;
    m_doomed = true;
    runtime().destroy(object(), 2.4f);
}

void knife_wow_text::describe(ClassInfo& c) { c.field("speed", &knife_wow_text::speed); }

void knile_smile::on_frame() { pulse(*this, speed); }

void knile_smile::describe(ClassInfo& c) { c.field("speed", &knile_smile::speed); }

ONESCREEN_COMPONENT(knife_main);
ONESCREEN_COMPONENT(knife_hit_object);
ONESCREEN_COMPONENT(knife_paper_pieces);
ONESCREEN_COMPONENT(knife_rock);
ONESCREEN_COMPONENT(knife_jelly);
ONESCREEN_COMPONENT(knife_money);
ONESCREEN_COMPONENT(knife_money_text);
ONESCREEN_COMPONENT(knife_spark_move);
ONESCREEN_COMPONENT(knife_wave_follow);
ONESCREEN_COMPONENT(knife_wave_sphere);
ONESCREEN_COMPONENT(knife_wave);
ONESCREEN_COMPONENT(knife_wave2);
ONESCREEN_COMPONENT(knife_wow_text);
ONESCREEN_COMPONENT(knile_smile);

} // namespace game
