// SPDX-License-Identifier: MIT
#include "games/roller/roller.hpp"

#include "frame/recurring_motion.hpp"

namespace game {

using engine::ClassInfo;
using engine::Vec3;

// rollerball_move -----------------------------------------------------------------------------

void rollerball_move::on_create() { rb = get_component<engine::RigidBody>(); }

// The stages are tested one after another in the same frame, not as exclusive states, so several
// can act together. Position decides the early ones; zzzz, set by the first waypoint, then shuts
// off boost and launch, and from there the count x decides. Nothing here clears zzzz, so the
// launch block cannot turn gravity off again after the ninth waypoint restores it.
void rollerball_move::on_frame() {
    auto& rt = runtime();
    engine::SceneObject& me = object();
    // Reads the position anew at each call, because the flight step below moves the ball: the jump
    // test then sees the z after that move.
    auto z = [&] { return me.position().z; };

    // Both zones push forward with 2 and differ in the sideways part. At z -3 the ball is pushed
    // towards -x, at z 0 towards +x, and at z 5 neither applies. The bounds are exclusive, so
    // exactly at the turn there is no push.
    if (z() > k_slalom_start && z() < k_slalom_turn) rb->add_force({-1, 0, 2});
    if (z() > k_slalom_turn && z() < k_slalom_end) rb->add_force({1.2f, 0, 2});

    float h = rt.input().axis("Horizontal");
    // The minus sign makes positive input roll a ball on the floor towards +x. The push torques
    // used here were set in an earlier frame, since the stages below change them only after this
    // call.
    rb->add_torque({push_force_z, push_force_y, -h * speed});

    const float launch_z = force1_end->position().z;
    // Boost zone, from z 6 to the launch line. It repeats each frame, which is harmless for the
    // flag and the torque because they are assigned, not added to.
    if (z() > k_boost_start && z() < launch_z && !zzzz) {
        rb->add_force({1.6f, 0, 1});
        fire->set_active(true);
        push_force_z = k_boost_torque;
    }
    // With the launch line at z 20 the holder disappears once the ball is past z 8.
    if (z() > launch_z - k_holder_lead && !zzzz) holder->set_active(false);
    // Runs every frame from the launch line until the first waypoint sets zzzz. Gravity belongs to
    // the runtime, not to the ball, so other bodies lose it as well until the ninth waypoint.
    if (z() > launch_z && !zzzz) {
        rb->add_force({0.2f, 0, 0});
        fire->set_active(true);
        push_force_z = k_launch_torque;
        push_force_y = 0;
        rollerball_cam::cccc = true;
        rt.set_gravity({0, 0, 0});
    }
    // x doubles as the index of the next target. The first trigger sets zzzz and makes x 1, so
    // point[0] is never a flight target. At x 9 the condition fails and the ball is left to
    // physics again. The list must hold at least nine entries, because at() throws on a missing
    // index.
    if (zzzz && x <= k_last_flight_point) {
        me.set_position(engine::move_towards(
            me.position(), point.at(static_cast<size_t>(x))->position(), move * rt.frame_time()));
    }
    // Depends on z alone, so it can fall into any stage; qqqq keeps it to one jump even if the
    // ball crosses the line again. The impulse acts at once, unlike the zone pushes, which are
    // continuous forces.
    if (z() > k_jump_z && !qqqq) {
        xx = 1.2f;
        rollerball_cam::eeee = false;
        rollerball_cam::move2 = 5;
        rb->add_force({0, 1.8f, 2}, engine::ForceMode::impulse);
        qqqq = true;
    }
    // Lasts for the ninth and tenth waypoints and ends when the count reaches 11. Until then dddd
    // is set again each frame, even after the camera has cleared it.
    if (x == 9 || x == 10) {
        rb->add_force({xx, 0, 2});
        holder->set_active(false);
        rollerball_cam::cccc = false;
        rollerball_cam::dddd = true;
    }
}

// Counts entries into "point" triggers, not distinct waypoints: the trigger stays active, so
// entering the same one twice raises x twice.
void rollerball_move::on_trigger_enter(engine::Collider& other) {
    if (!other.object().compare_tag("point")) return;
    zzzz = true;
    ++x;
    // The same step that ends the flight, since 9 is past k_last_flight_point. Gravity has to
    // return here or the ball would drift on.
    if (x == 9) {
        runtime().set_gravity(k_gravity_back);
        end_wall->set_active(true);
    }
    if (x == 4) move = 5;
}

void rollerball_move::describe(ClassInfo& c) {
    c.field("speed", &rollerball_move::speed)
        .private_field("rb", &rollerball_move::rb)
        .field("fire", &rollerball_move::fire)
        .field("push_force_z", &rollerball_move::push_force_z)
        .field("push_force_y", &rollerball_move::push_force_y)
        .field("force1_end", &rollerball_move::force1_end)
        .field("holder", &rollerball_move::holder)
        .field("end_wall", &rollerball_move::end_wall)
        .field("zzzz", &rollerball_move::zzzz)
        .field("qqqq", &rollerball_move::qqqq)
        .field("point", &rollerball_move::point)
        .field("move", &rollerball_move::move)
        .field("xx", &rollerball_move::xx)
        .field("x", &rollerball_move::x);
}

// rollerball_cam ------------------------------------------------------------------------------

float rollerball_cam::move2 = 6;
// Switched on by the ball at launch and off at the ninth waypoint, where dddd takes over.
bool rollerball_cam::cccc = false;
bool rollerball_cam::dddd = false;
bool rollerball_cam::eeee = false;

// The results are kept in fields for describe; this class does not read them back, so they do not
// influence the next turn.
void rollerball_cam::look(Vec3 target, float t) {
    LookStep s = turn_towards(object(), target, t);
    _direction = s.direction;
    _lookRotation = s.look;
}

// The views are separate tests in a fixed order. If cccc and dddd are both set, both blocks move
// the camera, the cinematic one last. When the catch-up block clears dddd, the follow view starts
// in the next frame at the earliest, as its test has already been passed.
void rollerball_cam::on_frame() {
    engine::SceneObject& cam = object();
    const float dt = runtime().frame_time();
    // The offset is along world axes and ignores the player's rotation. A player at (1, 0, 10)
    // with y_offset 2 and z_offset 5 gives (1, 2, 5).
    const Vec3 behind = player->position() + Vec3{0, y_offset, -z_offset};
    if (!cccc && !dddd && !eeee) {
        cam.set_position(behind);
        look(ball->position() + k_look_ahead, dt * RotationSpeed);
    }
    // The follow view jumps straight to its place, so this block first closes the distance left by
    // the cinematic view. At move2 5 and a frame of 0.02 s it covers 0.1 units.
    if (dddd && !eeee) {
        cam.set_position(engine::move_towards(cam.position(), behind, move2 * dt));
        look(ball->position(), dt * RotationSpeed2);
        // The exact comparison relies on move_towards ending on the target itself once it is
        // within one step.
        if (cam.position() == behind) dddd = false;
    }
    if (cccc) {
        cam.set_position(engine::move_towards(cam.position(), point1->position(), move * dt));
        look(point2->position(), dt * RotationSpeed);
    }
}

void rollerball_cam::describe(ClassInfo& c) {
    c.field("player", &rollerball_cam::player)
        .field("ball", &rollerball_cam::ball)
        .field("point1", &rollerball_cam::point1)
        .field("point2", &rollerball_cam::point2)
        .field("z_offset", &rollerball_cam::z_offset)
        .field("y_offset", &rollerball_cam::y_offset)
        .field("move", &rollerball_cam::move)
        .field("RotationSpeed", &rollerball_cam::RotationSpeed)
        .field("RotationSpeed2", &rollerball_cam::RotationSpeed2)
        .private_field("_lookRotation", &rollerball_cam::_lookRotation)
        .private_field("_direction", &rollerball_cam::_direction)
        .static_field("move2", &rollerball_cam::move2)
        .static_field("cccc", &rollerball_cam::cccc)
        .static_field("dddd", &rollerball_cam::dddd)
        .static_field("eeee", &rollerball_cam::eeee);
}

// Riders --------------------------------------------------------------------------------------

void rollerball_holder::on_frame() {
    Vec3 b = ball->position();
    object().set_position({object().position().x, b.y + 0.1f, b.z});
}

void rollerball_holder::describe(ClassInfo& c) { c.field("ball", &rollerball_holder::ball); }

void roller_fire::on_frame() { object().set_position(ball->position()); }

void roller_fire::describe(ClassInfo& c) { c.field("ball", &roller_fire::ball); }

// x is the index of the point being faced. After the fifth point it is 5, the turning stops and
// the last heading is kept, while the position still follows the ball.
void rollerball_car::on_frame() {
    object().set_position(ball->position());
    if (x <= k_last_point) {
        LookStep s = turn_towards(object(), points.at(static_cast<size_t>(x))->position(),
                                  runtime().frame_time() * RotationSpeed);
        _direction = s.direction;
        _lookRotation = s.look;
    }
}

// The point is switched off so that it cannot be counted again, and the guard keeps x from going
// past 5.
void rollerball_car::on_trigger_enter(engine::Collider& other) {
    if (!other.object().compare_tag("point")) return;
    if (x <= k_last_point) ++x;
    other.object().set_active(false);
}

void rollerball_car::describe(ClassInfo& c) {
    c.field("ball", &rollerball_car::ball)
        .field("points", &rollerball_car::points)
        .field("RotationSpeed", &rollerball_car::RotationSpeed)
        .private_field("x", &rollerball_car::x)
        .private_field("_lookRotation", &rollerball_car::_lookRotation)
        .private_field("_direction", &rollerball_car::_direction);
}

// Goal and wall -------------------------------------------------------------------------------

void roller_final_cube::on_collision_begin(const engine::Collision& c) {
    // The object is checked before its tag because a collision may carry none; the body is checked
    // separately below for the same reason.
    if (!c.object || !c.object->compare_tag("Player")) return;
    splash->set_active(true);
    awesome->set_active(true);
    if (c.body) c.body->set_kinematic(true);
}

void roller_final_cube::describe(ClassInfo& c) {
    c.field("splash", &roller_final_cube::splash).field("awesome", &roller_final_cube::awesome);
}

void roller_wall::on_create() { rb = get_component<engine::RigidBody>(); }

void roller_wall::on_frame() {
    h = runtime().input().axis("Horizontal");
    // The current velocity is read first so that only x is replaced; falling and motion along z
    // carry on.
    Vec3 v = rb->velocity();
    rb->set_velocity({h * speed * runtime().frame_time(), v.y, v.z});
}

void roller_wall::describe(ClassInfo& c) {
    c.field("speed", &roller_wall::speed)
        .field("h", &roller_wall::h)
        .private_field("rb", &roller_wall::rb);
}

ONESCREEN_COMPONENT(rollerball_move);
ONESCREEN_COMPONENT(rollerball_cam);
ONESCREEN_COMPONENT(rollerball_holder);
ONESCREEN_COMPONENT(roller_fire);
ONESCREEN_COMPONENT(rollerball_car);
ONESCREEN_COMPONENT(roller_final_cube);
ONESCREEN_COMPONENT(roller_wall);

} // namespace game
