// SPDX-License-Identifier: MIT
#include "games/referee/referee.hpp"

#include "frame/turn_towards.hpp"

namespace game {

using engine::ClassInfo;
using engine::Vec3;

namespace {
// Plays a scripted chase whose stages hand over through static flags. A click starts the player
// and the cart; markers along z then trigger flips and jumps, and coming close to the referee
// triggers the kick. When the referee's body enters a wall, `referee_referee` lets go of its
// animator and `referee_body` takes an impulse. Passing a cube turns the camera to the referee, a
// goal activates the back cube, and that cube touching the ground sends the camera back to the
// player for the ending. The flags belong to the classes, so all instances share them.
constexpr float k_base_step = 0.02f;
constexpr float k_slow = 0.5f;
constexpr float k_kick_distance = 1.8f;
constexpr float k_sprint_speed = 300;
const Vec3 k_gravity{0, -20, 0};
const Vec3 k_wow_offset{0, 4, 5};
const Vec3 k_perfect_offset{0, 2, 3};
constexpr float k_fling_x = -40;
constexpr float k_cam_high = 3, k_cam_low = 4.1f, k_cam_sink = 1500;
} // namespace

// Scales the physics step with time so that slow motion keeps the same number of steps per real
// second. At 0.5 the step is 0.01 s of game time, still 50 steps a real second; changing only the
// time scale would halve that and make movement look jerky.
void referee_time_scale(engine::Runtime& rt, float v) {
    rt.set_time_scale(v);
    rt.set_fixed_step(k_base_step * v);
}

// Player --------------------------------------------------------------------------------------

bool referee_player::h = false;
bool referee_player::i = false;
bool referee_player::g = false;

void referee_player::on_create() {
    a = get_component<engine::AnimationController>();
    rb = get_component<engine::RigidBody>();
    runtime().set_gravity(k_gravity);
}

// Compares z alone and strictly, so a marker counts as passed at any height or sideways offset. It
// stays true afterwards, which is why each caller pairs it with a flag of its own.
bool referee_player::beyond(const engine::Ref<engine::SceneObject>& marker) const {
    return object().position().z > marker->position().z;
}

void referee_player::on_frame() {
    engine::Runtime& rt = runtime();
    engine::SceneObject& o = object();
    // Speed and playback grow per frame, not per second: 60 frames in the "Run" state add 1.2 to
    // `speed` and 0.36 to the playback rate. `anim_s` remembers the last rate for the second jump
    // line; setting `j` stops the growth.
    if (a->state_name(0) == "Run" && !j) {
        a->set_playback_speed(a->playback_speed() + 0.006f);
        speed += 0.02f;
        s = speed;
        anim_s = a->playback_speed();
    }
    if (b) {
        // The body's own x and y speeds are kept, so gravity and the jump impulse still act while
        // running. This write comes before the marker tests, so a speed they set reaches the body
        // in the next frame.
        Vec3 v = rb->velocity();
        rb->set_velocity({v.x, v.y, speed * rt.frame_time()});
        a->set_bool("run", true);
    }
    // `c` is never cleared here, so after the kick this overrules the run flag in each later
    // frame.
    if (c) a->set_bool("run", false);
    distance = engine::distance(o.position(), referee->position());
    // Takes the player off its parent and stops the cart through its static flag. With `speed` at
    // 0, root motion lets the flip animation carry the player forward.
    if (beyond(flip1) && !k) {
        o.set_parent(nullptr, true);
        a->set_trigger("flip1");
        referee_time_scale(rt, 1);
        speed = 0;
        trail_objects->set_active(false);
        referee_car::b = false;
        a->set_root_motion(true);
        upright();
        k = true;
    }
    if (beyond(flip2) && !l) {
        a->set_trigger("flip2");
        referee_time_scale(rt, 1);
        speed = 0;
        a->set_root_motion(true);
        upright();
        l = true;
    }
    if (beyond(jump_line) && !e) {
        // Root motion goes off so that the impulse and the sprint speed move the body, not the
        // clip. `e` makes the impulse a single one.
        a->set_root_motion(false);
        a->set_trigger("attack2");
        speed = k_sprint_speed;
        referee_time_scale(rt, 1);
        rb->add_force({0, jump_force, 0}, engine::ForceMode::impulse);
        rt.instantiate(*wow_text, o.position() + k_wow_offset, engine::Quat::identity());
        upright();
        e = true;
    }
    if (beyond(jump_line2) && !f) {
        // Slows the run to one below the last rate seen in "Run": 1.5 becomes 0.5. The rate must
        // have been above 1 for the clip to play forwards.
        a->set_playback_speed(anim_s - 1);
        a->set_bool("run", true);
        upright();
        f = true;
    }
    // `h` is raised when the referee's body enters a wall. `i` limits this to one frame, so root
    // motion is not forced off again afterwards.
    if (h && !i) {
        a->set_root_motion(false);
        i = true;
    }
    if (distance < k_kick_distance && !d) {
        // Clearing `b` ends the velocity writes, leaving the kick animation's root motion to carry
        // the player, at half speed.
        b = false;
        c = true;
        a->set_trigger("attack_1");
        a->set_root_motion(true);
        referee_time_scale(rt, k_slow);
        d = true;
    }
    if (rt.input().mouse_button_down(0) && !b) {
        referee_car::b = true;
        b = true;
    }
    // Raised by the camera once it is back at the player; from then on the cover pose is requested
    // every frame.
    if (g) {
        a->set_trigger("cover");
        a->set_playback_speed(1);
    }
}

void referee_player::describe(ClassInfo& cl) {
    cl.field("speed", &referee_player::speed)
        .field("s", &referee_player::s)
        .field("anim_s", &referee_player::anim_s)
        .field("distance", &referee_player::distance)
        .field("jump_force", &referee_player::jump_force)
        .private_field("a", &referee_player::a)
        .private_field("rb", &referee_player::rb)
        .field("b", &referee_player::b)
        .field("c", &referee_player::c)
        .field("d", &referee_player::d)
        .field("e", &referee_player::e)
        .field("f", &referee_player::f)
        .field("j", &referee_player::j)
        .field("k", &referee_player::k)
        .field("l", &referee_player::l)
        .field("referee", &referee_player::referee)
        .field("flip1", &referee_player::flip1)
        .field("flip2", &referee_player::flip2)
        .field("jump_line", &referee_player::jump_line)
        .field("jump_line2", &referee_player::jump_line2)
        .field("wow_text", &referee_player::wow_text)
        .field("trail_objects", &referee_player::trail_objects)
        .static_field("h", &referee_player::h)
        .static_field("i", &referee_player::i)
        .static_field("g", &referee_player::g);
}

// Cart ----------------------------------------------------------------------------------------

bool referee_car::b = false;

void referee_car::on_frame() {
    if (b) object().translate({0, 0, speed * runtime().frame_time()});
}

void referee_car::describe(ClassInfo& c) {
    c.field("speed", &referee_car::speed).static_field("b", &referee_car::b);
}

// Referee -------------------------------------------------------------------------------------

bool referee_referee::b = false;

void referee_referee::on_physics_step() {
    // `c` makes this happen once. The animator lets go before the body is told to fly, so that the
    // clip does not hold the figure against the impulse.
    if (!b || c) return;
    a->clear_controller();
    referee_body::b = true;
    c = true;
}

void referee_referee::describe(ClassInfo& cl) {
    cl.private_field("a", &referee_referee::a)
        .field("c", &referee_referee::c)
        .static_field("b", &referee_referee::b);
}

bool referee_body::b = false;

void referee_body::on_physics_step() {
    engine::Runtime& rt = runtime();
    // The fling comes from the flag or from the F key, whichever is first; `c` then blocks the
    // other, so the impulse is applied once.
    if ((b || rt.input().key_down(engine::Key::f)) && !c) {
        rb->add_force({k_fling_x, force_y, force_z}, engine::ForceMode::impulse);
        c = true;
    }
    // Tested apart from the fling, so the camera switches and time returns to normal whenever the
    // body gets past the cube, whatever moved it there.
    if (object().position().z > follow_referee_cube->position().z && !d) {
        referee_cam::b = true;
        referee_time_scale(rt, 1);
        d = true;
    }
}

void referee_body::on_trigger_enter(engine::Collider& other) {
    engine::Runtime& rt = runtime();
    engine::SceneObject& o = other.object();
    if (o.compare_tag("wall") && !e) {
        referee_time_scale(rt, k_slow);
        // The body does not raise its own flag here: going through `referee_referee` gets the
        // animator released first.
        referee_referee::b = true;
        referee_player::h = true;
        rt.instantiate(*perfect_text, o.position() + k_perfect_offset, engine::Quat::identity());
        e = true;
    }
    // Unlike the wall branch this has no flag, so each entry into a goal adds three splashes. A
    // goal at x 10 gets them at 10, 13 and 15.
    if (o.compare_tag("goal")) {
        referee_time_scale(rt, 1);
        Vec3 p = o.position();
        for (Vec3 off : {Vec3{0, 0, 0}, Vec3{3, 0, 0}, Vec3{5, 0, 0}})
            rt.instantiate(*splash, p + off, engine::Quat::identity());
        back_cube->set_active(true);
    }
}

void referee_body::describe(ClassInfo& cl) {
    cl.private_field("rb", &referee_body::rb)
        .field("force_y", &referee_body::force_y)
        .field("force_z", &referee_body::force_z)
        .field("c", &referee_body::c)
        .field("d", &referee_body::d)
        .field("e", &referee_body::e)
        .field("splash", &referee_body::splash)
        .field("back_cube", &referee_body::back_cube)
        .field("follow_referee_cube", &referee_body::follow_referee_cube)
        .field("perfect_text", &referee_body::perfect_text)
        .static_field("b", &referee_body::b);
}

void referee_back_cube::on_collision_begin(const engine::Collision& c) {
    if (c.object->compare_tag("ground")) referee_cam::c = true;
}

// Camera --------------------------------------------------------------------------------------

bool referee_cam::b = false;
bool referee_cam::c = false;

void referee_cam::on_frame() {
    engine::SceneObject& o = object();
    const float dt = runtime().frame_time();
    Vec3 p = o.position();
    if (!b) {
        // If the back cube lands before the camera has turned to the referee, the camera waits
        // where it is until `b` is raised.
        if (c) return;
        // The camera sinks as the player advances: 30 units past `x_p` lowers the target by 0.02
        // per frame. The second test runs last and wins, so below 4.1 the sinking stops even
        // though the first test has just computed a value.
        if (p.y > k_cam_high) {
            xx = player->position().z - x_p;
            yy = xx / k_cam_sink;
        }
        if (p.y < k_cam_low) yy = 0;
        o.set_position(engine::move_towards(p, {p.x, p.y - yy, player->position().z - z_offset},
                                            player_cam_move1 * dt));
    } else if (!c) {
        turn_towards(o, referee->position(), dt * RotationSpeed, _direction, _lookRotation);
        // Keeps the camera's own x and height and trails the referee by 10 units in z.
        o.set_position(engine::move_towards(p, {p.x, p.y, referee->position().z - 10}, move * dt));
    } else {
        Vec3 pp = player->position();
        turn_towards(o, pp, dt * RotationSpeed, _direction, _lookRotation);
        // Two units above the player and 10 beyond it in z, so the camera looks back at the
        // player's front side of the course.
        Vec3 target{p.x, pp.y + 2, pp.z + 10};
        o.set_position(engine::move_towards(p, target, move * dt));
        // The exact comparison needs `move_towards` to land on the target itself in its last step,
        // not merely near it. While the player still moves in z the target moves too, so the
        // ending waits until the camera has caught up.
        if (o.position().z == target.z) {
            referee_player::g = true;
            final->set_active(true);
        }
    }
}

void referee_cam::describe(ClassInfo& cl) {
    cl.field("player", &referee_cam::player)
        .field("referee", &referee_cam::referee)
        .field("final", &referee_cam::final)
        .field("z_offset", &referee_cam::z_offset)
        .field("player_cam_move1", &referee_cam::player_cam_move1)
        .field("move", &referee_cam::move)
        .field("x_p", &referee_cam::x_p)
        .field("xx", &referee_cam::xx)
        .field("yy", &referee_cam::yy)
        .private_field("_direction", &referee_cam::_direction)
        .private_field("_lookRotation", &referee_cam::_lookRotation)
        .field("RotationSpeed", &referee_cam::RotationSpeed)
        .static_field("b", &referee_cam::b)
        .static_field("c", &referee_cam::c);
}

ONESCREEN_COMPONENT(referee_player);
ONESCREEN_COMPONENT(referee_car);
ONESCREEN_COMPONENT(referee_referee);
ONESCREEN_COMPONENT(referee_body);
ONESCREEN_COMPONENT(referee_back_cube);
ONESCREEN_COMPONENT(referee_cam);
ONESCREEN_COMPONENT(referee_right_leg);

} // namespace game
