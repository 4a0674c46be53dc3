// SPDX-License-Identifier: MIT
#include "games/knife/knife_run.hpp"

#include <cmath>

#include "frame/recurring_motion.hpp"

namespace game {

using engine::ClassInfo;
using engine::Key;
using engine::Vec3;

// Drives a knife along world z from held and released keys, with a hand that bobs and a camera
// that passes through stages. The components talk through static flags: the knife's frame update
// raises those of the hand and the camera, and the camera can open the knife's key handling in
// return. Touching the end target stops the run, moves the camera to its closing stages and lets
// the win panel be scheduled. This function gives the swings a common clock, the scene time.
float knife_swing(const engine::Runtime& rt, float k) { return oscillation(k, rt.scene_time()); }

// Gates the steering and the run in on_frame. It is opened by on_start and again by the camera
// when it reaches cam_point3.
bool knife_rotate::bbbb = false;
bool knife_rotate::dddd = false;
// True while M is held, which suspends the pitch swing.
bool knife_rotate::eeee = false;
bool knife_rotate::ffff = false;
bool knife_rotate::yo = false;
// Factor on the forward step: 1 lets the knife run, and 0 stops it at the end target even though
// front_speed goes on growing.
int knife_rotate::yyyy = 1;
// Counts presses of M, not the frames it is held.
int knife_rotate::abcd = 0;

// Clearing b makes the knife wait for a release of Z before it runs forward.
void knife_rotate::on_start() {
    bbbb = true;
    b = false;
}

void knife_rotate::on_frame() {
    engine::Runtime& rt = runtime();
    const engine::Input& in = rt.input();
    engine::SceneObject& o = object();
    const float dt = rt.frame_time();

    if (in.key(Key::n)) money->set_active(true);

    if (o.position().z > end_cam_change->position().z) {
        // Done once, so the fire that knife_main1 switches off at the end target is not lit again
        // by this block on the next frame.
        if (!g) {
            fire->set_active(true);
            knife_cam::bbbb = true;
            g = true;
        }
        // Past the mark time runs at 0.7 until the end target is hit, then at full speed.
        const float scale = ffff ? 1.0f : 0.7f;
        rt.set_time_scale(scale);
        // The fixed step shrinks with the time scale, 0.7 * 0.02 = 0.014, so the ratio between the
        // two stays the same.
        rt.set_fixed_step(scale * 0.02f);
    }

    if (in.key(Key::t)) {
        dddd = true;
        knife_cam::aaaa = true;
        wow_text->set_active(true);
    }
    // Stands before the gate below, so the pull towards cam_point_run goes on even while the gate
    // is shut.
    if (dddd) {
        const Vec3 target = cam_point_run->position();
        o.set_position(engine::move_towards(o.position(), target, move * dt));
        // An exact comparison works here because the last step of move_towards lands on the target
        // itself instead of passing it.
        if (o.position().x == target.x) dddd = false;
    }

    if (!bbbb) return;

    h = in.axis("Vertical");
    o.rotate(Vec3{h * speed * dt, 0, 0}, engine::Space::self);

    if (in.key(Key::m)) {
        // Added on every frame the key is held: ten frames take 9 to 10, apart from the slower
        // growth of the run below.
        front_speed += 0.1f;
        const Vec3 e = o.euler_angles();
        // Levels the pitch but keeps the other two angles; eeee then stops the swing below from
        // overwriting it in the same frame.
        o.set_euler_angles({0, e.y, e.z});
        eeee = true;
        knife_hand::b = true;
        // Past the end mark g is true, so the praise stays hidden there.
        smile->set_active(!g);
        perfect_text->set_active(!g);
        side_wave->set_active(false);
        // yo latches until the key is released, so a press held for 60 frames adds 1 to abcd.
        if (!yo) {
            ++abcd;
            yo = true;
        }
        // Shown during the fifth press only, and not past the end mark.
        if (abcd == 5 && !g) lol->set_active(true);
    }
    if (in.key_up(Key::m)) {
        // Drops whatever speed was gained, both from holding M and from the run itself.
        front_speed = 9;
        eeee = false;
        knife_hand::b = false;
        smile->set_active(false);
        perfect_text->set_active(false);
        lol->set_active(false);
        side_wave->set_active(true);
        yo = false;
    }
    if (!eeee) {
        const Vec3 e = o.euler_angles();
        // Writes the pitch outright between -40 and 30 degrees; a swing value of 0.5 gives -5.
        o.set_euler_angles({engine::lerp(-40.0f, 30.0f, knife_swing(rt, lerp2_speed)), e.y, e.z});
    }

    if (in.key_up(Key::z)) {
        b = true;
        // Past the mark the block at the top owns the time scale, so the 0.9 is applied only
        // before it. The fixed step follows as 0.9 * 0.02 = 0.018.
        if (!g) {
            rt.set_time_scale(0.9f);
            rt.set_fixed_step(0.9f * 0.02f);
        }
    }
    // Once started, the run goes on every frame, since only on_start clears b.
    if (b) {
        front_speed += 0.005f;
        // World space keeps the run on z whatever the blade's pitch.
        o.translate(Vec3{0, 0, dt * front_speed * static_cast<float>(yyyy)}, engine::Space::world);
    }

    if (in.key_down(Key::a)) fire->set_active(true);
}

void knife_rotate::describe(ClassInfo& c) {
    c.field("h", &knife_rotate::h)
        .field("speed", &knife_rotate::speed)
        .field("front_speed", &knife_rotate::front_speed)
        .field("lerp2_speed", &knife_rotate::lerp2_speed)
        .field("move", &knife_rotate::move)
        .private_field("b", &knife_rotate::b)
        .private_field("g", &knife_rotate::g)
        .field("fire", &knife_rotate::fire)
        .field("wow_text", &knife_rotate::wow_text)
        .field("money", &knife_rotate::money)
        .field("smile", &knife_rotate::smile)
        .field("side_wave", &knife_rotate::side_wave)
        .field("perfect_text", &knife_rotate::perfect_text)
        .field("lol", &knife_rotate::lol)
        .field("cam_point_run", &knife_rotate::cam_point_run)
        .field("end_cam_change", &knife_rotate::end_cam_change)
        .static_field("bbbb", &knife_rotate::bbbb)
        .static_field("dddd", &knife_rotate::dddd)
        .static_field("eeee", &knife_rotate::eeee)
        .static_field("ffff", &knife_rotate::ffff)
        .static_field("yo", &knife_rotate::yo)
        .static_field("yyyy", &knife_rotate::yyyy)
        .static_field("abcd", &knife_rotate::abcd);
}

void knife_main1::on_start() { rb.reset(get_component<engine::RigidBody>()); }

void knife_main1::on_frame() {
    engine::Runtime& rt = runtime();
    const engine::Input& in = rt.input();
    engine::SceneObject& o = object();
    if (in.key(Key::e)) {
        const Vec3 e = o.euler_angles();
        // While E is held this angle swings between 0 and -71 degrees, with the other two kept.
        o.set_euler_angles(
            {e.x, engine::lerp(0.0f, -71.0f, knife_swing(rt, knife_sharp_rotate_speed)), e.z});
    }
    // Releasing E starts a spin about the knife's own z axis, and c stays set from then on.
    if (in.key_up(Key::e)) c = true;
    if (c) {
        o.rotate(Vec3{0, 0, rotate * rt.frame_time()}, engine::Space::self);
        if (in.key(Key::r)) {
            // Stops the spin for good: c remains true, but later frames rotate by 0.
            rotate = 0;
            knife_spark->set_active(false);
        }
    }
}

void knife_main1::on_collision_begin(const engine::Collision& collision) {
    // The roller test stands beside the target's, not inside it: a "roller" is never the
    // "end_target", and the sparks are what touching a roller shows.
    if (collision.object->compare_tag("end_target")) {
        // The knife is moved both by physics and by knife_rotate's translation, so both are
        // halted: the body becomes kinematic and yyyy takes the forward step to 0.
        rb->set_kinematic(true);
        knife_rotate::yyyy = 0;
        crack->set_active(true);
        spark->set_active(true);
        confetti->set_active(true);
        // Halves the camera's follow step for the closing stages.
        knife_cam::hhhh = 2;
        fire->set_active(false);
        // Read in two places: knife_rotate returns to full time scale, and knife_won schedules its
        // panel.
        knife_rotate::ffff = true;
        knife_cam::cccc = true;
        knife_hand::c = true;
    }
    if (collision.object->compare_tag("roller")) knife_spark->set_active(true);
}

void knife_main1::describe(ClassInfo& c) {
    c.field("knife_sharp_rotate_speed", &knife_main1::knife_sharp_rotate_speed)
        .field("rotate", &knife_main1::rotate)
        .private_field("c", &knife_main1::c)
        .private_field("rb", &knife_main1::rb)
        .field("crack", &knife_main1::crack)
        .field("spark", &knife_main1::spark)
        .field("confetti", &knife_main1::confetti)
        .field("fire", &knife_main1::fire)
        .field("knife_spark", &knife_main1::knife_spark);
}

bool knife_hand::b = false;
bool knife_hand::c = false;

void knife_hand::on_frame() {
    engine::Runtime& rt = runtime();
    engine::SceneObject& o = object();
    h = rt.input().axis("Vertical");
    o.translate(Vec3{h * speed * rt.frame_time(), 0, 0}, engine::Space::self);
    // After the end target the hand can still slide along its own x axis, but its height is no
    // longer driven.
    if (c) return;
    const Vec3 p = o.position();
    // Holding M fixes the hand at the middle height; otherwise it swings between top and bottom.
    const float yy =
        b ? middle->position().y
          : engine::lerp(top->position().y, bottom->position().y, knife_swing(rt, lerp2_speed));
    o.set_position({p.x, yy, p.z});
}

void knife_hand::describe(ClassInfo& c) {
    c.field("top", &knife_hand::top)
        .field("bottom", &knife_hand::bottom)
        .field("middle", &knife_hand::middle)
        .field("h", &knife_hand::h)
        .field("speed", &knife_hand::speed)
        .field("lerp2_speed", &knife_hand::lerp2_speed)
        .static_field("b", &knife_hand::b)
        .static_field("c", &knife_hand::c);
}

bool knife_cam::x = false;
bool knife_cam::y = false;
bool knife_cam::aaaa = false;
bool knife_cam::bbbb = false;
bool knife_cam::cccc = false;
bool knife_cam::dddd = false;
// Divisor of the follow step, so it must never be 0.
int knife_cam::hhhh = 1;

void knife_cam::on_start() { x = true; }

// Turns part of the way each frame, by RotationSpeed times the frame time, so the view eases
// round. The target must differ from the camera's own position, or there is no direction to look
// in.
void knife_cam::look_at(Vec3 target) {
    engine::SceneObject& o = object();
    const Vec3 dir = (target - o.position()).normalized();
    o.set_rotation(engine::slerp(o.rotation(), engine::Quat::look_rotation(dir),
                                 runtime().frame_time() * RotationSpeed));
}

// step is the largest distance for this call; callers have already multiplied it by the frame
// time.
void knife_cam::move_to(Vec3 target, float step) {
    engine::SceneObject& o = object();
    o.set_position(engine::move_towards(o.position(), target, step));
}

// The stages are tested in order and their flags may change on the way, so a stage that finishes
// can hand over to a later one within the same frame. Raising bbbb shuts out the first three
// stages.
void knife_cam::on_frame() {
    engine::SceneObject& o = object();
    const float dt = runtime().frame_time();
    const float follow = dt * knife_follow / static_cast<float>(hhhh);

    if (runtime().input().key_down(Key::q)) y = true;
    if (y && !aaaa && !bbbb) {
        look_at(cam_point2->position());
        move_to(cam_point->position(), move * dt);
    }
    if (aaaa && !bbbb) {
        look_at(cam_point4->position());
        move_to(cam_point3->position(), move * dt);
        // Arrival is judged by x alone. It turns the follow stage on, ends both approach stages
        // and opens the knife's key handling.
        if (o.position().x == cam_point3->position().x) {
            x = true;
            aaaa = false;
            y = false;
            knife_rotate::bbbb = true;
        }
    }
    if (x && !bbbb) {
        const Vec3 p = o.position();
        // Only z changes: with the knife at z = 20 and an offset of 5, the camera heads for 15 and
        // keeps its height and side position.
        move_to({p.x, p.y, knife->position().z - z_offset}, follow);
    }
    if (bbbb && !cccc) {
        look_at(end_cam_dir->position());
        move_to(end_cam_moveto->position(), follow);
    }
    if (cccc && !dddd) {
        look_at(end_cam_dir->position());
        move_to(final_moveto->position(), follow);
        // Compares the whole position, so the last stage starts only once the camera stands
        // exactly on final_moveto.
        if (o.position() == final_moveto->position()) dddd = true;
    }
    if (dddd) {
        look_at(end_cam_dir->position());
        move_to(f2_move->position(), follow);
    }
}

void knife_cam::describe(ClassInfo& c) {
    c.field("knife", &knife_cam::knife)
        .field("cam_point", &knife_cam::cam_point)
        .field("cam_point2", &knife_cam::cam_point2)
        .field("cam_point3", &knife_cam::cam_point3)
        .field("cam_point4", &knife_cam::cam_point4)
        .field("end_cam_moveto", &knife_cam::end_cam_moveto)
        .field("end_cam_dir", &knife_cam::end_cam_dir)
        .field("final_moveto", &knife_cam::final_moveto)
        .field("f2_move", &knife_cam::f2_move)
        .field("move", &knife_cam::move)
        .field("knife_follow", &knife_cam::knife_follow)
        .field("z_offset", &knife_cam::z_offset)
        .field("RotationSpeed", &knife_cam::RotationSpeed)
        .static_field("x", &knife_cam::x)
        .static_field("y", &knife_cam::y)
        .static_field("aaaa", &knife_cam::aaaa)
        .static_field("bbbb", &knife_cam::bbbb)
        .static_field("cccc", &knife_cam::cccc)
        .static_field("dddd", &knife_cam::dddd)
        .static_field("hhhh", &knife_cam::hhhh);
}

void knife_won::on_frame() {
    // ffff stays true after the hit, so m_shown is what keeps the panel from being scheduled again
    // every frame.
    if (m_shown || !knife_rotate::ffff) return;
    m_shown = true;
    // The callback captures this, so the component has to be alive when the delay runs out.
    call_later("show", delay, [this] { panel->set_active(true); });
}

void knife_won::describe(ClassInfo& c) {
    c.field("panel", &knife_won::panel).field("delay", &knife_won::delay);
}

ONESCREEN_COMPONENT(knife_rotate);
ONESCREEN_COMPONENT(knife_main1);
ONESCREEN_COMPONENT(knife_hand);
ONESCREEN_COMPONENT(knife_cam);
ONESCREEN_COMPONENT(knife_won);

} // namespace game
