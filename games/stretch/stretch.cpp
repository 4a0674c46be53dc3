// SPDX-License-Identifier: MIT
#include "games/stretch/stretch.hpp"

#include "engine/render/renderers.hpp"

namespace game {

using engine::ClassInfo;
using engine::Vec2;
using engine::Vec3;

namespace {
// Measured from the cube's position to the point its ray hit, not between surfaces. A cube held
// further away than this never counts as arrived and goes on ignoring swipes.
constexpr float k_arrival = 1;
constexpr float k_ray_length = 100;
// Applied to a unit vector, so below 0.5 on one axis means within 30 degrees of the other axis.
// Both tests can't pass at once, because the squares add up to 1. A diagonal such as (0.6, 0.8)
// passes neither and starts no slide.
constexpr float k_axis_band = 0.5f;
} // namespace

// stretch_slider -----------------------------------------------------------------------------

void stretch_slider::setdestination(Vec3 direction) {
    traveldirection = direction;
    auto& physics = engine::Physics3D::of(runtime());
    if (auto hit = physics.ray_cast(object().position(), direction, k_ray_length))
        nextcollisionposition = hit->point;
    istravelling = true;
}

// Works as two states. While `istravelling` is set the slide drives the body and input is ignored;
// otherwise the drag is read and may call setdestination(), whose velocity is first applied on the
// next call.
void stretch_slider::slide_and_swipe() {
    auto& rt = runtime();
    const auto& in = rt.input();
    // Written anew in every frame of the slide, so speed gained from gravity or a knock since the
    // last frame is replaced.
    if (istravelling) rb->set_velocity(traveldirection * speed);
    // The zero vector stands for "no destination". Without this test a cube near the world origin
    // would count as arrived at once.
    if (nextcollisionposition != Vec3{} &&
        (object().position() - nextcollisionposition).length() < k_arrival) {
        // Arrival ends the renewal of the velocity but doesn't zero it: the body keeps the value
        // written just above until something else changes it.
        istravelling = false;
        traveldirection = {};
        nextcollisionposition = {};
    }
    if (istravelling) return;
    // A press always starts a fresh drag: one released during a slide (input is not read
    // then) must not leave its point behind for the next press to be measured from.
    if (in.mouse_button_down(0)) swipeposlastframe = {};
    if (in.mouse_button(0)) {
        swipeposcurrentframe = in.pointer_position();
        // The first frame of a press has no earlier point to compare with, so it only records one.
        if (swipeposlastframe != Vec2{}) {
            currentswipe = swipeposcurrentframe - swipeposlastframe;
            // Returning here leaves the stored point where it was, so a slow drag adds up over
            // several frames. At the default of 500 and 10 pixels a frame, the squared lengths are
            // 100, 400 and 900, and the third passes.
            if (dot(currentswipe, currentswipe) < float(minswiperecognition)) return;
            currentswipe = currentswipe.normalized();
            if (currentswipe.x > -k_axis_band && currentswipe.x < k_axis_band)
                setdestination(currentswipe.y > 0 ? Vec3::up() : Vec3::down());
            if (currentswipe.y > -k_axis_band && currentswipe.y < k_axis_band)
                setdestination(currentswipe.x > 0 ? Vec3::right() : Vec3::left());
        }
        // A button still held when the slide ends is measured from this point, so one long drag
        // can start another slide without a new press.
        swipeposlastframe = swipeposcurrentframe;
    }
    if (in.mouse_button_up(0)) {
        swipeposlastframe = {};
        currentswipe = {};
    }
}

void stretch_slider::describe_slider(ClassInfo& c) {
    c.field("rb", &stretch_slider::rb)
        .field("speed", &stretch_slider::speed)
        .field("minswiperecognition", &stretch_slider::minswiperecognition)
        .private_field("istravelling", &stretch_slider::istravelling)
        .private_field("traveldirection", &stretch_slider::traveldirection)
        .private_field("nextcollisionposition", &stretch_slider::nextcollisionposition)
        .private_field("swipeposlastframe", &stretch_slider::swipeposlastframe)
        .private_field("swipeposcurrentframe", &stretch_slider::swipeposcurrentframe)
        .private_field("currentswipe", &stretch_slider::currentswipe);
}

// stretch_cube, stretch_cube_2 ---------------------------------------------------------------

bool stretch_cube::yoyo = false;
bool stretch_cube_2::yoyo = false;

void stretch_cube::on_frame() {
    if (yoyo) {
        // The flag is class-wide and read every frame, so every `stretch_cube` that runs freezes,
        // in the first frame after the hand sets it.
        get_component<engine::RigidBody>()->set_kinematic(true);
        // Dropping the connection also makes `stretch_arm` pass over this cube, since it looks for
        // a joint that holds the hand's body. A cube without a joint is still frozen.
        if (auto* joint = get_component<engine::BallJoint>()) joint->connected_body = nullptr;
    }
    slide_and_swipe();
}

void stretch_cube::describe(ClassInfo& c) {
    describe_slider(c);
    c.static_field("yoyo", &stretch_cube::yoyo);
}

void stretch_cube_2::on_frame() {
    if (yoyo) get_component<engine::RigidBody>()->set_kinematic(true);
    slide_and_swipe();
}

void stretch_cube_2::describe(ClassInfo& c) {
    describe_slider(c);
    c.static_field("yoyo", &stretch_cube_2::yoyo);
}

// stretch_hand -------------------------------------------------------------------------------

void stretch_hand::on_create() { rb = get_component<engine::RigidBody>(); }

// `d` remembers which side of the cube's height the hand is on, so only a crossing changes the
// flight: upwards starts it, downwards ends it and restores gravity. Equal heights change nothing.
// Because `d` stays set while the hand is above, a wall contact that clears `b` isn't undone in
// the next frame.
void stretch_hand::on_frame() {
    auto& rt = runtime();
    engine::SceneObject& o = object();
    float y = o.position().y, cube_y = cube->position().y;
    if (y > cube_y && !d) b = d = true;
    if (y < cube_y && d) {
        b = d = false;
        rb->use_gravity = true;
    }
    // One press is enough: `b` keeps the flight going after the key is released, until the hand
    // drops below the cube or sticks to a wall.
    if (rt.input().key_down(engine::Key::z))
        b = true;
    else if (!b)
        return;
    o.set_position(engine::move_towards(o.position(), cube->position(), move * rt.frame_time()));
    // Comes after the crossing test, so pressing Z in the very frame the hand drops below the cube
    // still leaves gravity off.
    rb->use_gravity = false;
}

// The handover happens once, since `c` is never cleared here. The hand's body is joined to the
// second cube before that cube's swipe component is enabled, and clearing `b` stops the hand from
// flying on.
void stretch_hand::on_collision_begin(const engine::Collision& col) {
    if (!col.object->compare_tag("wall") || c) return;
    cube->get_component<engine::BallJoint>()->connected_body = rb.get();
    b = false;
    c = true;
    stretch_cube::yoyo = true;
    rb->use_gravity = true;
    cube->get_component<stretch_cube_2>()->set_enabled(true);
}

void stretch_hand::describe(ClassInfo& c) {
    c.field("cube", &stretch_hand::cube)
        .field("move", &stretch_hand::move)
        .private_field("rb", &stretch_hand::rb)
        .private_field("b", &stretch_hand::b)
        .private_field("c", &stretch_hand::c)
        .private_field("d", &stretch_hand::d);
}

// stretch_arm --------------------------------------------------------------------------------

void stretch_arm::on_late_frame() {
    auto* line = get_component<engine::LineRenderer>();
    if (!line) return;
    for (const auto& cube : cubes) {
        auto* joint = cube->get_component<engine::BallJoint>();
        // The null test has to stay in front of the comparison; otherwise an unset `hand` could
        // match a joint that is connected to nothing.
        if (!joint || !joint->connected_body || !(joint->connected_body == hand.get())) continue;
        line->set_points({cube->position(), hand->object().position()});
        line->set_enabled(true);
        return;
    }
    // Reached only when no cube holds the hand, so a line from an earlier frame doesn't stay
    // visible.
    line->set_enabled(false);
}

void stretch_arm::describe(ClassInfo& c) {
    c.field("hand", &stretch_arm::hand).field("cubes", &stretch_arm::cubes);
}

// stretch_red_obstacle -----------------------------------------------------------------------

void stretch_red_obstacle::on_frame() {
    // Scaled by the frame time to keep the rate steady: 90 degrees per second over a 0.02 s frame
    // turns it 1.8 degrees.
    object().rotate(Vec3{0, 0, speed * runtime().frame_time()});
}

void stretch_red_obstacle::describe(ClassInfo& c) {
    c.field("speed", &stretch_red_obstacle::speed);
}

ONESCREEN_COMPONENT(stretch_cube);
ONESCREEN_COMPONENT(stretch_cube_2);
ONESCREEN_COMPONENT(stretch_hand);
ONESCREEN_COMPONENT(stretch_arm);
ONESCREEN_COMPONENT(stretch_red_obstacle);

} // namespace game
