// SPDX-License-Identifier: MIT
#include "games/cups/cup_stack.hpp"

#include "engine/physics3d/physics3d.hpp"

namespace game {

using engine::ClassInfo;
using engine::Vec3;

namespace {
// Runs cup stacking as a chain of stages driven by landings. Each landing joins the cup to its
// base and raises the static point index of every stage at once. A slider moves towards the point
// its index names, and when the index equals the number of points it sets the next stage's index
// to 0, wiping out the landings that stage had gathered too early. The hand marker ignores the
// stages and works from the total number of landings alone. The stronger gravity below is set by
// each slider when it is created.
constexpr Vec3 k_stack_gravity{0, -35, 0};
}

void slide_to_point(engine::Component& slider, engine::Key key,
                    const std::vector<engine::Ref<engine::SceneObject>>& points, int x, int limit,
                    float move) {
    auto& rt = slider.runtime();
    // An index at or past the limit must return before `points.at(x)`, which would throw. Landings
    // raise all the indices, so a stage that isn't being played can easily be past its limit.
    if (!rt.input().key(key) || x >= limit) return;
    engine::SceneObject& o = slider.object();
    Vec3 p = o.position();
    // Only x comes from the point; the slider keeps its own height and depth.
    Vec3 target{points.at(static_cast<size_t>(x))->position().x, p.y, p.z};
    o.set_position(engine::move_towards(p, target, move * rt.frame_time()));
}

int move_cup_towards::x = 0;
int move_cup_towards::x_limit = 0;

// The statics survive a scene change, so the index and limit are set again for this scene's
// points.
void move_cup_towards::on_create() {
    x = 0;
    x_limit = static_cast<int>(cup_pointz.size());
    runtime().set_gravity(k_stack_gravity);
}

void move_cup_towards::on_frame() {
    slide_to_point(*this, engine::Key::r, cup_pointz, x, x_limit, move);
    // With 7 points, the seventh landing brings `x` to 7 and completes the stage. The next index
    // is zeroed because it has risen with the same landings.
    if (x != x_limit) return;
    per_t->set_active(true);
    move_cup_towards_red1::x = 0;
    // Gone at the end of this frame, so the hand-over happens once.
    runtime().destroy(*this);
}

void move_cup_towards::describe(ClassInfo& c) {
    c.field("cup_pointz", &move_cup_towards::cup_pointz)
        .static_field("x", &x)
        .static_field("x_limit", &x_limit)
        .field("per_t", &move_cup_towards::per_t)
        .field("move", &move_cup_towards::move);
}

template <class Self, class Next> int later_stage<Self, Next>::x = 0;

template <class Self, class Next> void later_stage<Self, Next>::on_create() {
    x = 0;
    x_limit = static_cast<int>(cup_pointz.size());
    runtime().set_gravity(k_stack_gravity);
}

// While `x` equals the limit, the next index is held at 0 in every frame; the next landing pushes
// `x` past it and lets the other count on. With 6 points, landing 6 holds the next stage at 0, and
// landing 7 makes this index 7 and the next one 1. The last stage names itself, so it returns to
// its own first point.
template <class Self, class Next> void later_stage<Self, Next>::on_frame() {
    slide_to_point(*this, Self::key, cup_pointz, x, x_limit, move);
    if (x != x_limit) return;
    if (auto* first = get_component<move_cup_towards>()) runtime().destroy(*first);
    Next::x = 0;
}

template <class Self, class Next> void later_stage<Self, Next>::describe(ClassInfo& c) {
    c.field("cup_pointz", &Self::cup_pointz)
        .static_field("x", &x)
        .field("x_limit", &Self::x_limit)
        .field("move", &Self::move);
}

// Each pair must match the base class in the header, since it fixes which index a finished stage
// resets.
template class later_stage<move_cup_towards_red1, move_cup_towards_red2>;
template class later_stage<move_cup_towards_red2, move_cup_towards_blue2>;
template class later_stage<move_cup_towards_blue2, move_cup_towards_yellow1>;
template class later_stage<move_cup_towards_yellow1, move_cup_towards_yellow2>;
template class later_stage<move_cup_towards_yellow2, move_cup_towards_yellow3>;
template class later_stage<move_cup_towards_yellow3, move_cup_towards_yellow3>;

int cup_bottom_touch::t_count = 0;

void cup_bottom_touch::on_create() {
    rb = get_component<engine::RigidBody>();
    // Every cup clears the shared count when created, so all cups should exist before the first
    // landing.
    t_count = 0;
}

void cup_bottom_touch::on_trigger_enter(engine::Collider& other) {
    if (!other.object().compare_tag("cup_bottom_touch")) return;
    // The cup joins the parent of the touched object, not the touched object itself, and then
    // moves with that stack.
    object().set_parent(other.object().parent(), true);
    // Removal takes effect at the end of the frame, so the body is made kinematic first to stop it
    // falling until then.
    rb->set_kinematic(true);
    runtime().destroy(*rb);
    ++move_cup_towards::x;
    ++move_cup_towards_red1::x;
    ++move_cup_towards_red2::x;
    ++move_cup_towards_blue2::x;
    ++move_cup_towards_yellow1::x;
    ++move_cup_towards_yellow2::x;
    ++move_cup_towards_yellow3::x;
    ++t_count;
    engine::log_info(std::to_string(t_count));
}

void cup_bottom_touch::describe(ClassInfo& c) {
    c.private_field("rb", &cup_bottom_touch::rb).static_field("t_count", &t_count);
}

void hand_movement::on_frame() {
    struct Step {
        int count;
        engine::Ref<engine::SceneObject> hand_movement::*target;
    };
    // The counts are running totals of rows of 7, 6, 5, 4, 3, 2 and 1 cups: 7, 7 + 6 = 13, 13 + 5
    // = 18, and so on to 28.
    static constexpr Step steps[] = {{7, &hand_movement::r1},       {13, &hand_movement::r2},
                                     {18, &hand_movement::b2},      {22, &hand_movement::y1},
                                     {25, &hand_movement::y2},      {27, &hand_movement::y3},
                                     {28, &hand_movement::last_pos}};
    for (const Step& s : steps) {
        // The hand slides only while the total stands exactly on a listed count. In between it
        // stays attached to its last target and is carried along.
        if (cup_bottom_touch::t_count != s.count) continue;
        engine::SceneObject& to = *(this->*s.target);
        engine::SceneObject& hand = object();
        hand.set_parent(&to, true);
        Vec3 p = hand.position();
        // Aims one unit above the target and keeps the hand's own depth: a target at (2, 3) gives
        // (2, 4).
        Vec3 aim{to.position().x, to.position().y + 1, p.z};
        hand.set_position(engine::move_towards(p, aim, move * runtime().frame_time()));
        if (s.count == 28) {
            splash->set_active(true);
            awesome_next->set_active(true);
        }
    }
}

void hand_movement::describe(ClassInfo& c) {
    c.field("r1", &hand_movement::r1)
        .field("r2", &hand_movement::r2)
        .field("b2", &hand_movement::b2)
        .field("y1", &hand_movement::y1)
        .field("y2", &hand_movement::y2)
        .field("y3", &hand_movement::y3)
        .field("last_pos", &hand_movement::last_pos)
        .field("splash", &hand_movement::splash)
        .field("awesome_next", &hand_movement::awesome_next)
        .field("move", &hand_movement::move);
}

void cam_sort::on_frame() {
    Vec3 own = object().position();
    // Only z follows: with `p` at z 5 the camera sits at z -9.
    object().set_position({own.x, own.y, p->position().z - 14});
}

void cam_sort::describe(ClassInfo& c) { c.field("p", &cam_sort::p); }

void move_blue_on_red::on_create() { runtime().set_gravity(k_stack_gravity); }

// There is a single target and no index or limit, so landings have no effect on this slider.
void move_blue_on_red::on_frame() {
    auto& rt = runtime();
    engine::SceneObject& o = object();
    if (rt.input().key(engine::Key::z)) {
        Vec3 p = o.position();
        Vec3 target{pointzzzz->position().x, p.y, p.z};
        o.set_position(engine::move_towards(p, target, move * rt.frame_time()));
    }
    if (rt.input().key(engine::Key::p)) restart_panel->set_active(true);
}

void move_blue_on_red::describe(ClassInfo& c) {
    c.field("pointzzzz", &move_blue_on_red::pointzzzz)
        .field("restart_panel", &move_blue_on_red::restart_panel)
        .field("move", &move_blue_on_red::move);
}

ONESCREEN_COMPONENT(move_cup_towards);
ONESCREEN_COMPONENT(move_cup_towards_red1);
ONESCREEN_COMPONENT(move_cup_towards_red2);
ONESCREEN_COMPONENT(move_cup_towards_blue2);
ONESCREEN_COMPONENT(move_cup_towards_yellow1);
ONESCREEN_COMPONENT(move_cup_towards_yellow2);
ONESCREEN_COMPONENT(move_cup_towards_yellow3);
ONESCREEN_COMPONENT(cup_bottom_touch);
ONESCREEN_COMPONENT(hand_movement);
ONESCREEN_COMPONENT(cam_sort);
ONESCREEN_COMPONENT(move_blue_on_red);

} // namespace game
