// SPDX-License-Identifier: MIT
#include "games/surfer/surfer.hpp"

#include "frame/recruit.hpp"
#include "frame/stacked_boxes.hpp"
#include "frame/turn_towards.hpp"
#include "games/surfer/stack_shooters.hpp"

namespace game {

using engine::ClassInfo;
using engine::Vec3;

namespace {
// The physics step at normal speed: 50 steps per second.
constexpr float k_base_step = 0.02f;
constexpr float k_end_slow_motion = 0.2f;
constexpr float k_kick_slow_motion = 0.7f;
constexpr float k_stack_step = 0.35f; ///< the rider's rise per stacked box
constexpr float k_rider_lift = 0.2f;  ///< the rider above the top box
constexpr float k_figure_lift = 0.7f;
constexpr float k_follow_distance = 6;

// Shrinks the physics step along with the time scale, so slowed motion still gets as many steps
// per real second and stays smooth. A scale of 0.2 gives a step of 0.004 s, and 0.7 gives 0.014 s.
void slow_motion(engine::Runtime& rt, float scale) {
    rt.set_time_scale(scale);
    rt.set_fixed_step(rt.time_scale() * k_base_step);
}
} // namespace

void stack_base_block::on_create() { rb = get_component<engine::RigidBody>(); }

// `h` is a reference so that each variant publishes the input in its own static member.
void stack_base_block::drive(float& h) {
    auto& rt = runtime();
    h = rt.input().axis("Horizontal");
    float dt = rt.frame_time();
    // The factors are multiplied by the frame time although this is a velocity, so they must be
    // large: 500 at 0.02 s gives 10 units per second. The vertical part is passed through,
    // otherwise gravity would be cancelled on every call.
    rb->set_velocity({h * x_speed * dt, rb->velocity().y, speed * dt});
    // Tested after the velocity was written, so the block runs at its old speed until the next
    // call writes 0. Raising the flags repeatedly doesn't repeat the jump, because `ceiling_char`
    // keeps its own done flag.
    if (object().position().z > k_surfer_end_line) {
        speed = 0;
        ceiling_collect::oooo = false;
        ceiling_char::b = true;
        ceiling_camera::a = true;
    }
}

void stack_base_block::describe_block(ClassInfo& c) {
    c.field("speed", &stack_base_block::speed)
        .field("x_speed", &stack_base_block::x_speed)
        .private_field("rb", &stack_base_block::rb);
}

void stack_box::on_create() { rb = get_component<engine::RigidBody>(); }

void stack_box::kick(bool kick_all) {
    // `d` limits each box to one kick. Stacked or not makes no difference: `b` isn't tested, so
    // loose boxes are kicked as well.
    if (!(kick_all || runtime().input().key_down(engine::Key::z)) || d) return;
    object().set_parent(nullptr);
    // The constraints must go before the impulse, since a frozen body wouldn't move under it.
    rb->freeze_all(false);
    rb->add_force({0, 0, final_force}, engine::ForceMode::impulse);
    d = true;
}

// Doesn't test `b` itself; callers must, or a second contact would count and shrink the box again.
void stack_box::join(engine::SceneObject& player, Vec3 base, float shrink) {
    engine::SceneObject& o = object();
    // Counted before the height is worked out, so the first box already sits one step above the
    // base. With the base at y 1 and the default step of 0.35, the third box lands at 1 + 0.35 × 3
    // = 2.05 and the rider at 2.25.
    ++ceiling_position::aaaa;
    ceiling_surfer::b = true;
    o.set_parent(player.parent());
    // Read after the new parent is set, so the division applies to the scale the box has under
    // that parent.
    Vec3 s = o.local_scale();
    o.set_local_scale({s.x, s.y / shrink, s.z});
    o.set_position({base.x, base.y + stack_constant * float(ceiling_position::aaaa), base.z});
    Vec3 rider = top_char->position();
    // Only the height changes; the rider keeps its own x and z.
    top_char->set_position({rider.x, o.position().y + k_rider_lift, rider.z});
    b = true;
}

void stack_box::describe_box(ClassInfo& c) {
    c.field("stack_constant", &stack_box::stack_constant)
        .field("final_force", &stack_box::final_force)
        .field("top_char", &stack_box::top_char)
        .field("b", &stack_box::b)
        .field("c", &stack_box::c)
        .field("d", &stack_box::d)
        .private_field("rb", &stack_box::rb);
}

// ceiling_move_stick -------------------------------------------------------------------------

float ceiling_move_stick::h = 0;

void ceiling_move_stick::describe(ClassInfo& c) {
    describe_block(c);
    c.static_field("h", &ceiling_move_stick::h);
}

// ceiling_collect ----------------------------------------------------------------------------

bool ceiling_collect::oooo = false;

void ceiling_collect::on_collision_begin(const engine::Collision& col) {
    engine::SceneObject& other = *col.object;
    // Stacks over the object that was touched, and a shrink of 1 leaves the box at full size.
    if (other.compare_tag("Player") && !b) join(other, other.position(), 1);
    if (other.compare_tag("obstacle") && !c) {
        // Once detached, the box no longer moves with the stack's parent. Boxes above it aren't
        // lowered here; only the count drops, which also lowers the place of the next box to join.
        object().set_parent(nullptr);
        --ceiling_position::aaaa;
        c = true;
    }
}

void ceiling_collect::describe(ClassInfo& c) {
    describe_box(c);
    c.static_field("oooo", &ceiling_collect::oooo);
}

// ceiling_position ---------------------------------------------------------------------------

int& ceiling_position::aaaa = stacked_boxes;

// `aaaa` is a reference to `stacked_boxes`, so this resets the count for everything that reads it.
// Boxes that joined before this runs would no longer be counted.
void ceiling_position::on_create() { aaaa = 0; }

// A count of 1 changes nothing, so the result depends on the way there: climbing 0, 1, 2 starts
// fire at 2, while falling 2, 1, 0 keeps it going until 0.
void ceiling_position::on_frame() {
    // Fire starts at two boxes and stops only when the stack is empty.
    if (aaaa == 0)
        stack_shooter_bullets::b = true;
    else if (aaaa >= 2)
        stack_shooter_bullets::b = false;
}

void ceiling_position::describe(ClassInfo& c) { c.static_field("aaaa", &ceiling_position::aaaa); }

// ceiling_top_char ---------------------------------------------------------------------------

void ceiling_top_char::on_frame() {
    engine::SceneObject& o = object();
    o.set_position(o.position() + Vec3{0, float(ceiling_position::aaaa) * k_stack_step, 0});
}

// ceiling_surfer -----------------------------------------------------------------------------

bool ceiling_surfer::b = false;
bool ceiling_surfer::c = false;

void ceiling_surfer::on_create() {
    // An object without a renderer leaves `r` unset.
    if (auto* renderer = switch_on_first_renderer(object())) r = renderer;
    a = get_component<engine::AnimationController>();
    rb = get_component<engine::RigidBody>();
}

void ceiling_surfer::on_frame() {
    auto& rt = runtime();
    engine::SceneObject& o = object();
    h = rt.input().axis("Horizontal");
    // At 90 degrees per second and half input, a 0.02 s frame turns the figure 0.9 degrees.
    o.rotate(Vec3{0, rot_speed * h * rt.frame_time(), 0});
    // The flag is shared by all figures and cleared by the first to see it, so one stacked box
    // lifts one figure. The height comes from that figure's own `pppp`, which is zero until a
    // contact has been remembered, giving y 0.7.
    if (b) {
        Vec3 p = o.position();
        o.set_position({p.x, pppp.y + k_figure_lift, p.z});
        b = false;
    }
}

void ceiling_surfer::on_collision_begin(const engine::Collision& col) {
    engine::SceneObject& other = *col.object;
    join_or_trade(object(), other, r, m, defender, a);
    // Clearing `c` makes this a single capture: later contacts leave the remembered position alone
    // until the flag is set again.
    if (other.compare_tag("green_balls") && c) {
        pppp = other.position();
        c = false;
    }
}

void ceiling_surfer::describe(ClassInfo& c) {
    c.field("m", &ceiling_surfer::m)
        .field("defender", &ceiling_surfer::defender)
        .field("rot_speed", &ceiling_surfer::rot_speed)
        .field("h", &ceiling_surfer::h)
        .private_field("r", &ceiling_surfer::r)
        .private_field("a", &ceiling_surfer::a)
        .private_field("rb", &ceiling_surfer::rb)
        .private_field("pppp", &ceiling_surfer::pppp)
        .static_field("b", &ceiling_surfer::b)
        .static_field("c", &ceiling_surfer::c);
}

// ceiling_char -------------------------------------------------------------------------------

bool ceiling_char::b = false;
bool ceiling_char::c = false;

void ceiling_char::on_create() {
    a = get_component<engine::AnimationController>();
    rb = get_component<engine::RigidBody>();
}

void ceiling_char::on_frame() {
    // `b` stays set after the end line, so `c` is what keeps the jump from starting again in every
    // frame.
    if (!b || c) return;
    engine::SceneObject& o = object();
    slow_motion(runtime(), k_end_slow_motion);
    // Needed before the impulse below, which a body with frozen axes would not follow.
    rb->freeze_all(false);
    o.set_position(o.position() + Vec3{-0.3f, 0, 0});
    Vec3 e = o.euler_angles();
    // Adds a quarter turn about y to the current heading: 30 degrees becomes 120.
    o.set_euler_angles({e.x, e.y + 90, e.z});
    rb->add_force({0, force, 0}, engine::ForceMode::impulse);
    a->set_trigger("attack_1");
    c = true;
}

void ceiling_char::describe(ClassInfo& c) {
    c.field("force", &ceiling_char::force)
        .private_field("a", &ceiling_char::a)
        .private_field("rb", &ceiling_char::rb)
        .static_field("b", &ceiling_char::b)
        .static_field("c", &ceiling_char::c);
}

// ceiling_camera -----------------------------------------------------------------------------

bool ceiling_camera::a = false;
bool ceiling_camera::b = false;
bool ceiling_camera::qq = false;

// Picks one of three modes per frame: following the block, the end view once `a` is set, or the
// kick view once `b` is set. The kick view wins over the end view, and nothing here clears `b`, so
// the camera doesn't go back.
void ceiling_camera::on_frame() {
    auto& rt = runtime();
    engine::SceneObject& o = object();
    // Handled first, so the kick view starts in the frame of the press. Its slow motion replaces
    // the stronger one from the end line, going from 0.2 to 0.7. Boxes read the same key for
    // themselves in kick().
    if (rt.input().key_down(engine::Key::z)) {
        b = true;
        slow_motion(rt, k_kick_slow_motion);
        kick_effect->set_active(true);
    }
    float dt = rt.frame_time();
    if (!a && !b) {
        Vec3 p = o.position();
        // Only z follows the block, so steering doesn't sway the camera: a block at z 50 puts it
        // at 44.
        o.set_position({p.x, p.y, main_block->position().z - k_follow_distance});
    }
    if (a && !b) {
        turn_towards(o, point2->position(), dt * RotationSpeed, _direction, _lookRotation);
        o.set_position(engine::move_towards(o.position(), point1->position(), move * dt));
    }
    if (b) {
        turn_towards(o, point4->position(), dt * RotationSpeed2, _direction, _lookRotation);
        // The kick path has two legs, first to `point3`, then to `point5`, while the camera keeps
        // turning towards `point4` throughout.
        if (!qq) {
            o.set_position(engine::move_towards(o.position(), point3->position(), move2 * dt));
            // The exact comparison works only if move_towards() ends precisely on its target
            // instead of close to it; otherwise the second leg would never begin.
            if (o.position() == point3->position()) qq = true;
        }
        // A separate test instead of an else, so the second leg starts in the same frame that
        // reaches `point3`.
        if (qq) o.set_position(engine::move_towards(o.position(), point5->position(), move3 * dt));
    }
}

void ceiling_camera::describe(ClassInfo& c) {
    c.field("main_block", &ceiling_camera::main_block)
        .field("point1", &ceiling_camera::point1)
        .field("point2", &ceiling_camera::point2)
        .field("point3", &ceiling_camera::point3)
        .field("point4", &ceiling_camera::point4)
        .field("point5", &ceiling_camera::point5)
        .field("kick_effect", &ceiling_camera::kick_effect)
        .field("move", &ceiling_camera::move)
        .field("move2", &ceiling_camera::move2)
        .field("move3", &ceiling_camera::move3)
        .field("RotationSpeed", &ceiling_camera::RotationSpeed)
        .field("RotationSpeed2", &ceiling_camera::RotationSpeed2)
        .private_field("_lookRotation", &ceiling_camera::_lookRotation)
        .private_field("_direction", &ceiling_camera::_direction)
        .static_field("a", &ceiling_camera::a)
        .static_field("b", &ceiling_camera::b)
        .static_field("qq", &ceiling_camera::qq);
}

// The shared bases `stack_base_block` and `stack_box` aren't registered; their fields are exposed
// through the classes that derive from them.
ONESCREEN_COMPONENT(ceiling_move_stick);
ONESCREEN_COMPONENT(ceiling_collect);
ONESCREEN_COMPONENT(ceiling_position);
ONESCREEN_COMPONENT(ceiling_top_char);
ONESCREEN_COMPONENT(ceiling_surfer);
ONESCREEN_COMPONENT(ceiling_char);
ONESCREEN_COMPONENT(ceiling_camera);

} // namespace game
