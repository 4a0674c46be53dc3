// SPDX-License-Identifier: MIT
#include "games/surfer/stack_shooters.hpp"

#include <cmath>

namespace game {

using engine::ClassInfo;
using engine::Vec3;

namespace {
constexpr float k_first_shot = 0.5f;
// 20 shots per second.
constexpr float k_shot_interval = 0.05f;
constexpr float k_bullet_life = 1.5f;
constexpr float k_lost_box_life = 1;
constexpr float k_shrink = 1.2f;
} // namespace

// crossy_stack -------------------------------------------------------------------------------

float crossy_stack::h = 0;

// The base version has to run too, because it fetches the body that drive() moves. The scene's
// speed is saved here, before a press can set it to 0.
void crossy_stack::on_create() {
    stack_base_block::on_create();
    speed1 = speed;
}

void crossy_stack::on_frame() {
    const auto& in = runtime().input();
    // Both tests come before drive(), so halting and resuming reach the velocity in the same
    // frame.
    if (in.button("Jump")) speed = 0;
    if (in.button_up("Jump")) speed = speed1;
    drive(h);
}

void crossy_stack::describe(ClassInfo& c) {
    describe_block(c);
    c.field("speed1", &crossy_stack::speed1).static_field("h", &crossy_stack::h);
}

// crossy_stack_enemy -------------------------------------------------------------------------

void crossy_stack_enemy::on_frame() {
    engine::SceneObject& o = object();
    // Maps the sine from -1..1 to 0..1, so an enemy is midway at scene time 0 and swings between
    // the two points. A speed of 2 gives a full cycle in about 3.14 s. Enemies of equal speed move
    // in step, as they share the scene time.
    float s = (std::sin(speed * float(runtime().scene_time())) + 1) / 2;
    Vec3 p = o.position();
    o.set_position({engine::lerp(lerp_pos1->position().x, lerp_pos2->position().x, s), p.y, p.z});
}

void crossy_stack_enemy::describe(ClassInfo& c) {
    c.field("speed", &crossy_stack_enemy::speed)
        .field("lerp_pos1", &crossy_stack_enemy::lerp_pos1)
        .field("lerp_pos2", &crossy_stack_enemy::lerp_pos2);
}

// wall_shoot_main ----------------------------------------------------------------------------

float wall_shoot_main::h = 0;

void wall_shoot_main::describe(ClassInfo& c) {
    describe_block(c);
    c.static_field("h", &wall_shoot_main::h);
}

// wall_shoot_collects ------------------------------------------------------------------------

bool wall_shoot_collects::oooo = false;

void wall_shoot_collects::on_collision_begin(const engine::Collision& col) {
    engine::SceneObject& other = *col.object;
    // The stack is built over `boxx`, not over whatever was touched, so the boxes line up in x and
    // z. Each is shrunk once, on joining: a y scale of 1.2 becomes 1.
    if (other.compare_tag("Player") && !b) join(other, boxx->position(), k_shrink);
    // The box exists for another second and may touch the base again in that time; `c` keeps it
    // from being counted off twice.
    if (other.compare_tag("stack_base") && !c) {
        --ceiling_position::aaaa;
        runtime().destroy(object(), k_lost_box_life);
        c = true;
    }
}

void wall_shoot_collects::describe(ClassInfo& c) {
    describe_box(c);
    c.field("boxx", &wall_shoot_collects::boxx).static_field("oooo", &wall_shoot_collects::oooo);
}

// wall_shoot_points --------------------------------------------------------------------------

void wall_shoot_points::on_create() {
    t = get_component<engine::TextLabel>();
    runtime().destroy(object(), destroy_time);
    object().set_euler_angles({20, 0, 0});
}

void wall_shoot_points::on_frame() {
    float dt = runtime().frame_time();
    // Climbs three times as fast as it moves along z. With the defaults, speed 2 for 0.5 s, that
    // makes 3 units up and 1 along z.
    object().translate({0, 3 * speed * dt, speed * dt});
}

void wall_shoot_points::describe(ClassInfo& c) {
    c.field("speed", &wall_shoot_points::speed)
        .field("destroy_time", &wall_shoot_points::destroy_time)
        .private_field("t", &wall_shoot_points::t);
}

// stack_shooter_bullets ----------------------------------------------------------------------

bool stack_shooter_bullets::b = true;

void stack_shooter_bullets::on_create() {
    // The timer keeps running whether or not firing is allowed, and bullets() checks the flag at
    // each tick. Fire therefore starts or stops at the next tick, not at the moment the flag
    // changes.
    call_repeating("bullets", k_first_shot, k_shot_interval, [this] { bullets(); });
}

void stack_shooter_bullets::bullets() {
    if (b) return;
    // Spawned without rotation, so the bullet's own z, along which it flies, is the world's z
    // however the shooter is turned.
    runtime().instantiate(*bullets_prefab, object().position() + Vec3{0, -0.1f, 0},
                          engine::Quat::identity());
}

void stack_shooter_bullets::describe(ClassInfo& c) {
    c.field("bullets_prefab", &stack_shooter_bullets::bullets_prefab)
        .static_field("b", &stack_shooter_bullets::b)
        .operation("bullets", &stack_shooter_bullets::bullets);
}

// stack_shooter_bulletzz ---------------------------------------------------------------------

void stack_shooter_bulletzz::on_create() { runtime().destroy(object(), k_bullet_life); }

void stack_shooter_bulletzz::on_physics_step() {
    object().translate({0, 0, speed * runtime().frame_time()});
}

void stack_shooter_bulletzz::on_collision_begin(const engine::Collision& col) {
    engine::SceneObject& other = *col.object;
    // Contact with anything else is ignored, and the bullet flies on until its lifetime runs out.
    if (!other.compare_tag("obstacle")) return;
    auto& rt = runtime();
    rt.destroy(object());
    rt.destroy(other);
    // `other` is read after its destruction was requested, so this order relies on destroy() not
    // removing the object before the function ends.
    rt.instantiate(*points, other.position() + Vec3{0, 0, -1}, engine::Quat::identity());
}

void stack_shooter_bulletzz::describe(ClassInfo& c) {
    c.field("speed", &stack_shooter_bulletzz::speed)
        .field("points", &stack_shooter_bulletzz::points);
}

ONESCREEN_COMPONENT(crossy_stack);
ONESCREEN_COMPONENT(crossy_stack_enemy);
ONESCREEN_COMPONENT(wall_shoot_main);
ONESCREEN_COMPONENT(wall_shoot_collects);
ONESCREEN_COMPONENT(wall_shoot_points);
ONESCREEN_COMPONENT(stack_shooter_bullets);
ONESCREEN_COMPONENT(stack_shooter_bulletzz);

} // namespace game
