// SPDX-License-Identifier: MIT
#include "games/obstacle/obstacle.hpp"

#include <cmath>

#include "frame/recurring_motion.hpp"

namespace game {

using engine::ClassInfo;
using engine::Quat;
using engine::Vec3;

namespace {

/// Forward along its own z and turned about the vertical by the horizontal axis: the steering
/// the runner and the car share.
float steer(engine::SceneObject& o, float forward_speed, float rot_speed) {
    auto& rt = o.runtime();
    float h = rt.input().axis("Horizontal");
    // The step comes before the turn, so each frame moves along the heading left by the previous
    // one and the new heading counts from the next frame. At speed 10 and a frame time of 0.02 the
    // step is 0.2 units.
    o.translate({0, 0, forward_speed * rt.frame_time()});
    o.rotate({0, rot_speed * h * rt.frame_time(), 0});
    return h;
}

// A collision may carry no object, so the pointer is tested first and such a contact matches no
// tag. Callers may dereference c.object once this has returned true.
bool from(const engine::Collision& c, std::string_view tag) {
    return c.object && c.object->compare_tag(tag);
}

} // namespace

// obstacle_char -------------------------------------------------------------------------------

void obstacle_char::on_create() {
    // Both references are fetched at creation because the frame and collision handlers use them
    // without a test.
    a = get_component<engine::AnimationController>();
    rb = get_component<engine::RigidBody>();
}

void obstacle_char::on_frame() {
    h = steer(object(), s_multiplier * speed, rot_speed);
    a->set_bool("run", true);
    const auto& in = runtime().input();
    // This comes after the unconditional "run" above, so a held Z wins within the frame and the
    // animation controller ends up with "run2" alone.
    if (in.key(engine::Key::z)) {
        a->set_bool("run", false);
        a->set_bool("run2", true);
        s_multiplier = 1;
    }
    if (in.key_up(engine::Key::z)) {
        a->set_bool("run", true);
        a->set_bool("run2", false);
        s_multiplier = 1;
    }
}

void obstacle_char::on_collision_begin(const engine::Collision& c) {
    auto& rt = runtime();
    // Landing restores the ground speed and freezes the body; steering still works because it
    // moves the object directly and not through forces. From a position of (4, 0, 7) the smoke
    // appears at (5, 1, 7) and the crack at (4, 0.1, 7).
    if (from(c, "ground")) {
        a->set_bool("run", true);
        a->set_bool("is_in_air", false);
        speed = k_ground_speed;
        rb->freeze_all(true);
        Vec3 p = object().position();
        rt.instantiate(*land_smoke, p + Vec3{1, 1, 0}, Quat::identity());
        rt.instantiate(*first_crack, p + Vec3{0, 0.1f, 0}, Quat::identity());
    }
    // i is set along with the impulse, so a further contact with an "obs_jump" neither pushes
    // again nor changes the speed. Nothing in this class clears it.
    if (from(c, "obs_jump") && !i) {
        a->set_bool("is_in_air", true);
        a->set_bool("run", false);
        speed = k_air_speed;
        rb->add_force({0, k_jump_impulse, 0}, engine::ForceMode::impulse);
        i = true;
    }
}

void obstacle_char::describe(ClassInfo& c) {
    c.field("speed", &obstacle_char::speed)
        .field("rot_speed", &obstacle_char::rot_speed)
        .field("h", &obstacle_char::h)
        .field("s_multiplier", &obstacle_char::s_multiplier)
        .field("i", &obstacle_char::i)
        .field("first_crack", &obstacle_char::first_crack)
        .field("land_smoke", &obstacle_char::land_smoke)
        .private_field("a", &obstacle_char::a)
        .private_field("rb", &obstacle_char::rb);
}

// obstacle_player -----------------------------------------------------------------------------

void obstacle_player::on_create() { rb = get_component<engine::RigidBody>(); }

void obstacle_player::on_frame() { h = steer(object(), speed, rot_speed); }

void obstacle_player::describe(ClassInfo& c) {
    c.field("speed", &obstacle_player::speed)
        .field("rot_speed", &obstacle_player::rot_speed)
        .field("h", &obstacle_player::h)
        .private_field("rb", &obstacle_player::rb);
}

// obstacle_cam --------------------------------------------------------------------------------

void obstacle_cam::on_frame() { object().set_position(car->position() + k_offset); }

void obstacle_cam::describe(ClassInfo& c) { c.field("car", &obstacle_cam::car); }

// obstacle_enemy ------------------------------------------------------------------------------

void obstacle_enemy::on_create() {
    a = get_component<engine::AnimationController>();
    rb = get_component<engine::RigidBody>();
}

// The enemy has three zones, measured separately along x and z, so they are squares and not
// circles. With dist_ball 10 and d2 2, offsets of 6 and 1 make it chase, 1 and 1 make it stand,
// and 12 and 1 leave it where it is.
void obstacle_enemy::on_frame() {
    engine::SceneObject& me = object();
    Vec3 target = player_ball->position();
    Vec3 p = me.position();
    float dx = std::fabs(target.x - p.x), dz = std::fabs(target.z - p.z);
    if (dx < dist_ball && dz < dist_ball) {
        // One axis beyond d2 is enough to keep running; both must be within it to stop. Outside
        // the larger square the "run" flag is not touched and keeps its last value.
        if (dx > d2 || dz > d2) {
            me.set_position(engine::move_towards(p, target, move * runtime().frame_time()));
            a->set_bool("run", true);
        } else {
            a->set_bool("run", false);
        }
    }
    // Turning lies outside the distance tests, so the enemy faces the ball from any distance, even
    // while standing.
    turn_towards(me, target, runtime().frame_time() * RotationSpeed);
}

// Both kinds of hit end here. The body is thrown up and twice as hard along the world z axis:
// force 5 gives 5 up and 10 along z, plus x_force sideways.
void obstacle_enemy::knocked() {
    a->set_trigger("death");
    rb->add_force({x_force, force, 2 * force}, engine::ForceMode::impulse);
    // The enemy still exists for a second after a hit and can be hit again; aaaa keeps a second
    // text from appearing.
    if (!aaaa) {
        runtime().instantiate(*p_text, object().position() + Vec3{0, 1, 0}, Quat::identity());
        aaaa = true;
    }
    // The delay of one second leaves time for the death animation and the throw to be seen.
    runtime().destroy(object(), 1);
}

void obstacle_enemy::on_collision_begin(const engine::Collision& c) {
    if (from(c, "Player")) knocked();
    // A bullet is used up by the hit, while the player in the test above is left alone.
    if (from(c, "bullet")) {
        knocked();
        runtime().destroy(*c.object);
    }
}

void obstacle_enemy::describe(ClassInfo& c) {
    c.field("player_ball", &obstacle_enemy::player_ball)
        .field("dist_ball", &obstacle_enemy::dist_ball)
        .field("d2", &obstacle_enemy::d2)
        .field("move", &obstacle_enemy::move)
        .field("RotationSpeed", &obstacle_enemy::RotationSpeed)
        .field("force", &obstacle_enemy::force)
        .field("x_force", &obstacle_enemy::x_force)
        .field("p_text", &obstacle_enemy::p_text)
        .field("aaaa", &obstacle_enemy::aaaa)
        .private_field("a", &obstacle_enemy::a)
        .private_field("rb", &obstacle_enemy::rb);
}

// obstacle_wall, obstaclez_scriptz ------------------------------------------------------------

void obstacle_wall::on_create() { rb = get_component<engine::RigidBody>(); }

void obstacle_wall::on_collision_begin(const engine::Collision& c) {
    // Equal parts up and along the world z axis throw the wall at 45 degrees, at a speed that
    // depends on its mass because the force is an impulse.
    if (from(c, "Player")) rb->add_force({0, force, force}, engine::ForceMode::impulse);
}

void obstacle_wall::describe(ClassInfo& c) {
    c.field("force", &obstacle_wall::force).private_field("rb", &obstacle_wall::rb);
}

void obstaclez_scriptz::on_collision_begin(const engine::Collision& c) {
    if (from(c, "Player")) cubez->set_active(true);
}

void obstaclez_scriptz::describe(ClassInfo& c) { c.field("cubez", &obstaclez_scriptz::cubez); }

// obs_bullet, obs_shooter, obs_end ------------------------------------------------------------

void obs_bullet::on_frame() {
    engine::SceneObject& me = object();
    // The player's position is read each frame, so the bullet homes in and does not fly to where
    // the player stood when it was fired.
    me.set_position(engine::move_towards(me.position(), player_ball->position(),
                                         move * runtime().frame_time()));
    // Without a parent the bullet is no longer carried along by whatever it was attached to.
    // Repeating the call on later frames changes nothing.
    me.set_parent(nullptr);
}

void obs_bullet::on_collision_begin(const engine::Collision& c) {
    if (!from(c, "Player")) return;
    // The effect is created from the bullet's own position before the bullet is destroyed.
    runtime().instantiate(*boom, object().position(), Quat::identity());
    runtime().destroy(object());
}

void obs_bullet::describe(ClassInfo& c) {
    c.field("player_ball", &obs_bullet::player_ball)
        .field("move", &obs_bullet::move)
        .field("boom", &obs_bullet::boom);
}

void obs_shooter::on_frame() {
    // The distance is signed and taken along z alone: a shooter at z 50 and a player at 30 are 20
    // apart. A player already past the shooter gives a negative value, which also counts as in
    // range. aaaa limits the shooter to one activation.
    if (object().position().z - player->position().z < k_range && !aaaa) {
        bullet->set_active(true);
        aaaa = true;
    }
}

void obs_shooter::describe(ClassInfo& c) {
    c.field("bullet", &obs_shooter::bullet)
        .field("player", &obs_shooter::player)
        .field("aaaa", &obs_shooter::aaaa);
}

void obs_end::on_trigger_enter(engine::Collider& other) {
    // Other objects may pass through the trigger without ending the run.
    if (!other.object().compare_tag("Player")) return;
    p->set_active(true);
    l->set_active(true);
}

void obs_end::describe(ClassInfo& c) { c.field("p", &obs_end::p).field("l", &obs_end::l); }

// Decals and props ----------------------------------------------------------------------------

void obs_crack::on_create() { object().set_euler_angles({90, -90, object().euler_angles().z}); }

void obs_firstcrack::on_create() {
    Vec3 e = object().euler_angles();
    // A pitch of 90 degrees lays the decal flat while its yaw and roll are kept; obs_crack fixes
    // the yaw at -90 as well.
    object().set_euler_angles({90, e.y, e.z});
}

// The rotation is written every frame, so a turn picked up in between, for example from a rotating
// parent, is overwritten.
void obs_sp::on_frame() { object().set_euler_angles({k_pitch, 0, 0}); }

ONESCREEN_COMPONENT(obstacle_char);
ONESCREEN_COMPONENT(obstacle_player);
ONESCREEN_COMPONENT(obstacle_cam);
ONESCREEN_COMPONENT(obstacle_enemy);
ONESCREEN_COMPONENT(obstacle_wall);
ONESCREEN_COMPONENT(obstaclez_scriptz);
ONESCREEN_COMPONENT(obs_bullet);
ONESCREEN_COMPONENT(obs_shooter);
ONESCREEN_COMPONENT(obs_end);
ONESCREEN_COMPONENT(obs_crack);
ONESCREEN_COMPONENT(obs_firstcrack);
ONESCREEN_COMPONENT(obs_sp);

} // namespace game
