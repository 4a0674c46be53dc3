// SPDX-License-Identifier: MIT
#include "games/cricket/cricket.hpp"

#include <cmath>

#include "engine/core/log.hpp"
#include "frame/turn_towards.hpp"

namespace game {

using engine::ClassInfo;
using engine::Key;
using engine::Vec2;
using engine::Vec3;

namespace {
const Vec3 k_gravity{0, -20, 0};
constexpr float k_delivery_x = 0.5f;
// Distances from the batsman along z, used in this order: below 5 the ball is struck, then beyond
// 8 the second camera takes over, and beyond 20 the chase begins.
constexpr float k_strike = 5, k_second_cam = 8, k_follow = 20;
constexpr float k_slow_motion = 0.4f;
// Compared with the components of a unit vector, so a swipe counts when it lies within 30 degrees
// of an axis, as sin 30 = 0.5.
constexpr float k_band = 0.5f;
// Where the chasing camera heads, relative to the ball: for a ball at (0, 2, 30) it makes for
// (-15, 2, 40).
const Vec3 k_follow_offset{-15, 0, 10};
} // namespace

// cricket_ball --------------------------------------------------------------------------------

void cricket_ball::on_create() {
    rb = get_component<engine::RigidBody>();
    runtime().set_gravity(k_gravity);
}

// Runs the shot as a chain of latches: b near the batsman, c struck, d cameras switched, e chase
// started. Each step needs an earlier one and nothing in this class clears them, so one ball
// object plays one shot.
void cricket_ball::on_frame() {
    auto& rt = runtime();
    engine::SceneObject& o = object();
    const engine::Input& in = rt.input();
    if (in.key_down(Key::z)) {
        o.set_parent(nullptr, true);
        // The body has to leave its kinematic state before the impulse, because physics does not
        // move a kinematic body by forces. cricket_round reads the same state to tell that the
        // ball has left the hand.
        rb->set_kinematic(false);
        rb->add_force({k_delivery_x, force_y, force_z}, engine::ForceMode::impulse);
    }
    if (in.key_down(Key::x)) finish_panel->set_active(true);
    // The absolute value serves both legs: it shrinks as the ball arrives and grows again after
    // the strike. Height and sideways offset play no part.
    float dz = std::fabs(o.position().z - batsman->position().z);
    // Raised on each frame the ball is this near; cricket_swipe has its own latch and swings once.
    // With ball_distance = 9 the swing starts just under 9 and the strike comes just under 5.
    if (dz < ball_distance) cricket_swipe::b = true;
    if (dz < k_strike) b = true;
    if (b && !c) {
        // The impulse adds to the speed the ball arrives with, so the hit forces must first cancel
        // the delivery before they send it back.
        rb->add_force({hit_force_x, hit_force_y, hit_force_z}, engine::ForceMode::impulse);
        rt.instantiate(*hit_effect, o.position(), engine::Quat::identity());
        // Ends the slow motion that cricket_swipe began with the swing.
        rt.set_time_scale(1);
        c = true;
    }
    // Needs b, since a ball still waiting far from the batsman is beyond this distance too and
    // would switch the cameras before the delivery.
    if (b && dz > k_second_cam && !d) {
        cam1->set_active(false);
        fire->set_active(true);
        cam2->set_active(true);
        d = true;
    }
    // The class-wide flag starts the follow camera, while e tells cricket_round to schedule the
    // finish panel.
    if (d && dz > k_follow && !e) {
        cricket_hit_follow::b = true;
        e = true;
    }
}

void cricket_ball::describe(ClassInfo& cl) {
    cl.private_field("rb", &cricket_ball::rb)
        .field("force_y", &cricket_ball::force_y)
        .field("force_z", &cricket_ball::force_z)
        .field("hit_force_x", &cricket_ball::hit_force_x)
        .field("hit_force_y", &cricket_ball::hit_force_y)
        .field("hit_force_z", &cricket_ball::hit_force_z)
        .field("batsman", &cricket_ball::batsman)
        .field("hit_effect", &cricket_ball::hit_effect)
        .field("cam1", &cricket_ball::cam1)
        .field("cam2", &cricket_ball::cam2)
        .field("fire", &cricket_ball::fire)
        .field("finish_panel", &cricket_ball::finish_panel)
        .field("ball_distance", &cricket_ball::ball_distance)
        .field("b", &cricket_ball::b)
        .field("c", &cricket_ball::c)
        .field("d", &cricket_ball::d)
        .field("e", &cricket_ball::e);
}

// cricket_swipe -------------------------------------------------------------------------------

bool cricket_swipe::b = false;

// Expects a unit vector. Then at most one axis can lie within the band, so the order of the tests
// does not matter. (0.9, 0.44) is right, (0.71, 0.71) is none, and a zero vector fails all four
// tests and is none as well. The band's edges are excluded.
swipe_dir classify_swipe(Vec2 s) {
    bool across = s.x > -k_band && s.x<k_band, level = s.y> - k_band && s.y < k_band;
    if (s.y > 0 && across) return swipe_dir::up;
    if (s.y < 0 && across) return swipe_dir::down;
    if (s.x < 0 && level) return swipe_dir::left;
    if (s.x > 0 && level) return swipe_dir::right;
    return swipe_dir::none;
}

// The press stores the start point and the release classifies the whole stroke, so the path
// between them has no effect. Only a right swipe plays the swing; it leaves b and c alone, so the
// automatic swing still comes when the ball is near.
void cricket_swipe::Swipe() {
    const engine::Input& in = runtime().input();
    if (in.mouse_button_down(0)) firstPressPos = in.pointer_position();
    if (in.mouse_button(0)) m_pos = in.pointer_position();
    if (!in.mouse_button_up(0)) return;
    secondPressPos = in.pointer_position();
    currentSwipe = (secondPressPos - firstPressPos).normalized();
    switch (classify_swipe(currentSwipe)) {
    case swipe_dir::up:
        engine::log_info("up swipe");
        break;
    case swipe_dir::down:
        engine::log_info("down swipe");
        break;
    case swipe_dir::left:
        engine::log_info("left swipe");
        break;
    case swipe_dir::right:
        engine::log_info("right swipe");
        a->set_trigger("attack_1");
        break;
    case swipe_dir::none:
        break;
    }
}

void cricket_swipe::on_frame() {
    Swipe();
    // c is needed because cricket_ball leaves b raised: without it the slow motion would be set
    // again on each frame and undo the strike's return to normal speed.
    if (b && !c) {
        runtime().set_time_scale(k_slow_motion);
        a->set_trigger("attack_1");
        c = true;
    }
}

void cricket_swipe::describe(ClassInfo& cl) {
    cl.private_field("a", &cricket_swipe::a)
        .field("c", &cricket_swipe::c)
        .private_field("firstPressPos", &cricket_swipe::firstPressPos)
        .private_field("secondPressPos", &cricket_swipe::secondPressPos)
        .private_field("m_pos", &cricket_swipe::m_pos)
        .private_field("currentSwipe", &cricket_swipe::currentSwipe)
        .static_field("b", &cricket_swipe::b);
}

// Cameras -------------------------------------------------------------------------------------

bool cricket_start_cam::b = false;

void cricket_start_cam::on_frame() {
    auto& rt = runtime();
    engine::SceneObject& o = object();
    Vec3 end = start_cam_postion->position();
    // The step is scaled by the time scale and not by frame time, so the glide depends on the
    // frame rate and stands still at time scale 0.
    if (b) o.set_position(engine::move_towards(o.position(), end, speed * rt.time_scale()));
    // Compares z exactly, so it relies on the last step landing on the target itself. c makes the
    // arrival a single event, and cricket_round waits for it before offering the bowl control.
    if (o.position().z == end.z && !c) {
        if (auto* anim = baller->get_component<engine::AnimationController>())
            anim->set_enabled(true);
        swipe_text->set_active(true);
        c = true;
    }
}

void cricket_start_cam::describe(ClassInfo& cl) {
    cl.field("start_cam_postion", &cricket_start_cam::start_cam_postion)
        .field("baller", &cricket_start_cam::baller)
        .field("swipe_text", &cricket_start_cam::swipe_text)
        .field("speed", &cricket_start_cam::speed)
        .field("c", &cricket_start_cam::c)
        .static_field("b", &cricket_start_cam::b);
}

bool cricket_hit_follow::b = false;

void cricket_hit_follow::on_frame() {
    if (!b) return;
    auto& rt = runtime();
    engine::SceneObject& o = object();
    Vec3 target = ball->position();
    o.set_position(
        engine::move_towards(o.position(), target + k_follow_offset, speed * rt.time_scale()));
    // The camera turns to the ball itself, while its position heads for the offset point.
    turn_towards(o, target, rt.time_scale() * RotationSpeed, _direction, _lookRotation);
}

void cricket_hit_follow::describe(ClassInfo& c) {
    c.field("ball", &cricket_hit_follow::ball)
        .field("speed", &cricket_hit_follow::speed)
        .field("RotationSpeed", &cricket_hit_follow::RotationSpeed)
        .private_field("_direction", &cricket_hit_follow::_direction)
        .private_field("_lookRotation", &cricket_hit_follow::_lookRotation)
        .static_field("b", &cricket_hit_follow::b);
}

// The round ----------------------------------------------------------------------------------

void cricket_round::on_frame() {
    const auto* body = ball->get_component<engine::RigidBody>();
    // A ball without a rigid body counts as not in hand, which keeps the bowl control hidden.
    const bool in_hand = body && body->kinematic;
    const bool can_bowl = opening->c && in_hand;
    if (bowl->active_self() != can_bowl) bowl->set_active(can_bowl);
    if (ball->e && !m_finishing) {
        m_finishing = true;
        // The callback gets its own reference to the panel, so it needs neither this component nor
        // the ball when it runs.
        engine::Ref<engine::SceneObject> panel = ball->finish_panel;
        call_later("finish", finish_delay, [panel] { panel->set_active(true); });
    }
}

void cricket_round::describe(ClassInfo& c) {
    c.field("ball", &cricket_round::ball)
        .field("opening", &cricket_round::opening)
        .field("bowl", &cricket_round::bowl)
        .field("finish_delay", &cricket_round::finish_delay)
        .range(0, 60);
}

ONESCREEN_COMPONENT(cricket_ball);
ONESCREEN_COMPONENT(cricket_swipe);
ONESCREEN_COMPONENT(cricket_start_cam);
ONESCREEN_COMPONENT(cricket_hit_follow);
ONESCREEN_COMPONENT(cricket_round);

} // namespace game
